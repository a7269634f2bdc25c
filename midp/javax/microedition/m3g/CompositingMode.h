#pragma once
// CompositingMode: blending, alpha test, depth offset and the depth and write masks of
// an Appearance. So far the data and its defaults, which the rendering queue sorts
// by; the file read and the copy come with the appearance work.

#include <cstdint>

#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class CompositingMode : public Object3D {
public:
    M3G_CLASS(CompositingMode, Object3D, 0x4D330006)

    static constexpr std::int32_t ALPHA = 64;
    static constexpr std::int32_t ALPHA_ADD = 65;
    static constexpr std::int32_t MODULATE = 66;
    static constexpr std::int32_t MODULATE_X2 = 67;
    static constexpr std::int32_t REPLACE = 68;

    CompositingMode();

    void setBlending(std::int32_t mode) { blending = mode; }
    void setAlphaThreshold(float threshold) { alphaThreshold = threshold; }
    void setDepthWriteEnable(bool enable) { depthWriteEnabled = enable; }

    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t blending;
    float alphaThreshold;
    float depthOffsetFactor;
    float depthOffsetUnits;
    bool depthTestEnabled;
    bool depthWriteEnabled;
    bool colorWriteEnabled;
    bool alphaWriteEnabled;
};

} // namespace javax::microedition::m3g

#pragma once
// CompositingMode: how an Appearance's fragments reach the target: the blending
// mode, the alpha test threshold (0 to 1; 0 tests nothing), the depth offset, and the
// depth test and the depth, colour and alpha write switches. A data holder: the
// renderer reads the fields directly. Nothing of it animates.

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

    // REPLACE, no alpha test or depth offset, depth test and every write on.
    CompositingMode();

    // The setters store the value without checks.
    void setBlending(std::int32_t mode) { blending = mode; }
    void setAlphaThreshold(float threshold) { alphaThreshold = threshold; }
    void setDepthWriteEnable(bool enable) { depthWriteEnabled = enable; }

    // The file's threshold byte is stored as byte / 255; an unknown blending mode
    // rejects the file.
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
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

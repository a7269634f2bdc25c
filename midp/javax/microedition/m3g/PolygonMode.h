#pragma once
// PolygonMode: how an Appearance's polygons are rasterised: face culling, winding,
// shading, two-sided and local-camera lighting and perspective correction. A data
// holder: the renderer reads the fields directly. Nothing of it animates.

#include <cstdint>

#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class PolygonMode : public Object3D {
public:
    M3G_CLASS(PolygonMode, Object3D, 0x4D330008)

    static constexpr std::int32_t CULL_BACK = 160;
    static constexpr std::int32_t CULL_FRONT = 161;
    static constexpr std::int32_t CULL_NONE = 162;
    static constexpr std::int32_t SHADE_FLAT = 164;
    static constexpr std::int32_t SHADE_SMOOTH = 165;
    static constexpr std::int32_t WINDING_CCW = 168;
    static constexpr std::int32_t WINDING_CW = 169;

    // Back faces of counter-clockwise polygons culled, smooth shading, switches off.
    PolygonMode();

    // The setters store the value without checks.
    void setCulling(std::int32_t mode) { culling = mode; }
    void setWinding(std::int32_t mode) { winding = mode; }
    void setShading(std::int32_t mode) { shading = mode; }
    void setPerspectiveCorrectionEnable(bool enable) { perspectiveCorrectionEnabled = enable; }

    // A culling, shading or winding value outside its constants rejects the file.
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t culling;
    std::int32_t winding;
    std::int32_t shading;
    bool twoSidedLightingEnabled;
    bool localCameraLightingEnabled;
    bool perspectiveCorrectionEnabled;
};

} // namespace javax::microedition::m3g

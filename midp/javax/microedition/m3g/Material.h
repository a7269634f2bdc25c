#pragma once
// Material: the lighting colours of an Appearance: ambient, diffuse (0xAARRGGBB; its
// alpha is the only alpha that means anything), emissive and specular (0x00RRGGBB as
// read; an animated colour keeps the alpha getColor gives), the shininess and
// whether vertex colours stand in for ambient and diffuse. The renderer reads the
// fields directly.
//
// Animated properties: ALPHA (diffuse alpha only), AMBIENT_COLOR, DIFFUSE_COLOR
// (red, green, blue; the alpha stays), EMISSIVE_COLOR, SHININESS (clamped to 0..128)
// and SPECULAR_COLOR.

#include <cstdint>

#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class Material : public Object3D {
public:
    M3G_CLASS(Material, Object3D, 0x4D33000D)

    static constexpr std::int32_t AMBIENT = 1024;
    static constexpr std::int32_t DIFFUSE = 2048;
    static constexpr std::int32_t EMISSIVE = 4096;
    static constexpr std::int32_t SPECULAR = 8192;

    // Ambient 0x333333, diffuse 0xFFCCCCCC, black emissive and specular, shininess 0,
    // no vertex colour tracking.
    Material();

    bool isVertexColorTrackingEnabled() const { return vertexColorTrackingEnabled; }
    void setVertexColorTrackingEnable(bool enable) { vertexColorTrackingEnabled = enable; }
    // Sets each colour named in the mask (AMBIENT, DIFFUSE, EMISSIVE, SPECULAR).
    void setColor(std::int32_t target, std::int32_t argb);
    void setShininess(float value) { shininess = value; }

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    bool vertexColorTrackingEnabled;
    std::int32_t ambientColor;
    std::int32_t diffuseColor;
    std::int32_t emissiveColor;
    std::int32_t specularColor;
    float shininess;
};

} // namespace javax::microedition::m3g

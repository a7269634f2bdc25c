#pragma once
// Light: a Node with a lighting mode, a colour with an intensity, attenuation factors
// and spot parameters. Both rendering paths light with the scaled components: each
// colour byte times the intensity in 8.8 fixed point, recomputed whenever the colour
// or the intensity changes. Values read from files are not clamped.

#include <cstdint>

#include "javax/microedition/m3g/Node.h"
#include "javax/microedition/m3g/Transform.h"

namespace javax::microedition::m3g {

class Light : public Node {
public:
    M3G_CLASS(Light, Node, 0x4D33000C)

    static constexpr std::int32_t AMBIENT = 128;
    static constexpr std::int32_t DIRECTIONAL = 129;
    static constexpr std::int32_t OMNI = 130;
    static constexpr std::int32_t SPOT = 131;

    // DIRECTIONAL, white, intensity 1, no attenuation, spot angle 45, exponent 0.
    Light();
    ~Light() override;

    std::int32_t getMode() const { return mode; }
    void setMode(std::int32_t value) { mode = value; }
    std::int32_t getColor() const { return color; }
    void setColor(std::int32_t rgb);
    float getIntensity() const { return intensity; }
    void setIntensity(float value);

    // OpenGL ES set-up of GL light `light` (GL_LIGHT0 + k) placed by its node-to-world
    // transform, in the scaled colour: an AMBIENT light lights ambient only; the
    // others diffuse and specular, OMNI and SPOT at the transform's origin (SPOT
    // without cut-off or exponent, as the software path lights it), DIRECTIONAL
    // from its +z axis, the light shining along -z. Then the light is enabled.
    void enable(unsigned light, const Transform& transform);

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t mode;
    std::int32_t color; // 0x00RRGGBB
    float intensity;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
    float spotAngle;
    float spotExponent;
    std::int32_t scaledRed;
    std::int32_t scaledGreen;
    std::int32_t scaledBlue;

private:
    void updateScaledColor();
};

} // namespace javax::microedition::m3g

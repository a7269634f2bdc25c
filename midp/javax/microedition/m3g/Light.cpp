/*
 * Gives Light its colour scaling, its OpenGL ES light set-up, its animation hooks, file reading
 * and duplication. scaledRed, scaledGreen and scaledBlue derive from color and intensity, so every
 * path that changes either calls updateScaledColor. enable turns those components and the node's
 * world transform into GL light state.
 */
#include "javax/microedition/m3g/Light.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "platform/gl.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::m3g::Utils;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

// The scaled components start at 255, matching white at intensity 1 without a call to
// updateScaledColor.
Light::Light()
    : mode(DIRECTIONAL), color(0x00FFFFFF), intensity(1.0f), constantAttenuation(0), linearAttenuation(0),
      quadraticAttenuation(0), spotAngle(45.0f), spotExponent(0), scaledRed(255), scaledGreen(255),
      scaledBlue(255) {}

Light::~Light() = default;

// Intensity becomes 8.8 fixed point: 1.0 gives 256, so 255 x 256 >> 8 = 255, and 0.5 gives 128, so
// 255 becomes 127.
void Light::updateScaledColor() {
    // 64-bit products: a large intensity wraps instead of overflowing.
    std::int64_t factor = Utils::floatToIntShifted(intensity, 8);
    auto scaled = [&](int shift) {
        return static_cast<std::int32_t>(((color >> shift) & 0xFF) * factor >> 8);
    };
    scaledRed = scaled(16);
    scaledGreen = scaled(8);
    scaledBlue = scaled(0);
}

void Light::enable(unsigned light, const Transform& transform) {
    GLenum name = static_cast<GLenum>(light);
    // Each scaled byte times 256 is 16.16 fixed point: 255 becomes 65280, just under 1.0, while
    // alpha is 0xFFFF.
    const GLfixed color[4] = {scaledRed * 256, scaledGreen * 256, scaledBlue * 256, 0xFFFF};
    static const GLfixed none[4] = {0, 0, 0, 0};
    static const GLfixed noAmbient[4] = {0, 0, 0, 0xFFFF};
    // AMBIENT adds only ambient light, with diffuse and specular zeroed; the other modes zero
    // ambient and use the colour for both diffuse and specular.
    if (mode == AMBIENT) {
        glLightxv(name, GL_AMBIENT, color);
        glLightxv(name, GL_DIFFUSE, none);
        glLightxv(name, GL_SPECULAR, none);
    } else {
        glLightxv(name, GL_AMBIENT, noAmbient);
        glLightxv(name, GL_DIFFUSE, color);
        glLightxv(name, GL_SPECULAR, color);
    }
    glLightx(name, GL_CONSTANT_ATTENUATION, Utils::floatToIntShifted(constantAttenuation, 16));
    glLightx(name, GL_LINEAR_ATTENUATION, Utils::floatToIntShifted(linearAttenuation, 16));
    glLightx(name, GL_QUADRATIC_ATTENUATION, Utils::floatToIntShifted(quadraticAttenuation, 16));
    // Translation comes from matrix entries 12..14 and the z axis from 8..10, matching a
    // column-major layout.
    const float* m = transform.matrix;
    auto fixed = [](float f) { return Utils::floatToIntShifted(f, 16); };
    if (mode == OMNI || mode == SPOT) {
        const GLfixed position[4] = {fixed(m[12]), fixed(m[13]), fixed(m[14]), 0xFFFF};
        glLightxv(name, GL_POSITION, position);
        if (mode == SPOT) {
            // The spot points along the node's -z axis in world space.
            const GLfixed direction[3] = {fixed(-m[8]), fixed(-m[9]), fixed(-m[10])};
            glLightxv(name, GL_SPOT_DIRECTION, direction);
        }
    } else if (mode == DIRECTIONAL) {
        // w = 0: a direction towards the light, which shines along its -z axis.
        const GLfixed towards[4] = {fixed(m[8]), fixed(m[9]), fixed(m[10]), 0};
        glLightxv(name, GL_POSITION, towards);
    }
    // Called per light per draw; an AMBIENT light sets no position.
    glEnable(name);
}

void Light::setColor(std::int32_t rgb) {
    color = rgb & 0x00FFFFFF;
    updateScaledColor();
}

void Light::setIntensity(float value) {
    intensity = value;
    updateScaledColor();
}

// The four light properties are accepted here; all others are left to Node.
bool Light::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::COLOR:
    case AnimationTrack::INTENSITY:
    case AnimationTrack::SPOT_ANGLE:
    case AnimationTrack::SPOT_EXPONENT:
        return true;
    default:
        return Node::isCompatible(track);
    }
}

void Light::updateProperty(std::int32_t property, ArrayReference<float> values) {
    switch (property) {
    // Assigns the colour directly and then rescales it, since this path does not go through
    // setColor.
    case AnimationTrack::COLOR:
        color = Object3D::getColor(values);
        updateScaledColor();
        break;
    case AnimationTrack::INTENSITY:
        setIntensity(values[0]);
        break;
    case AnimationTrack::SPOT_ANGLE:
        // Animated spot values are clamped to 0..90 degrees and 0..128, unlike values read from
        // files.
        spotAngle = clamp(values[0], 0.0f, 90.0f);
        break;
    case AnimationTrack::SPOT_EXPONENT:
        spotExponent = clamp(values[0], 0.0f, 128.0f);
        break;
    default:
        Node::updateProperty(property, values);
        break;
    }
}

// setColor and setIntensity recompute the scaled colour as the fields arrive. The mode is checked
// only when the stream has not already failed.
void Light::read(M3GInputStream* s, M3GObjectList* objects) {
    Node::read(s, objects);
    constantAttenuation = s->readFloat32();
    linearAttenuation = s->readFloat32();
    quadraticAttenuation = s->readFloat32();
    setColor(s->readColorRGB());
    mode = s->readByte();
    setIntensity(s->readFloat32());
    spotAngle = s->readFloat32();
    spotExponent = s->readFloat32();
    if (!s->failed() && (mode < AMBIENT || mode > SPOT))
        s->fail(M3GInputStream::kEnumeration, "light mode " + std::to_string(mode));
}

Reference<Object3D> Light::getDublicate() {
    Reference<Light> copy(new Light());
    copy->mode = mode;
    copy->color = color;
    copy->intensity = intensity;
    copy->constantAttenuation = constantAttenuation;
    copy->linearAttenuation = linearAttenuation;
    copy->quadraticAttenuation = quadraticAttenuation;
    copy->spotAngle = spotAngle;
    copy->spotExponent = spotExponent;
    // The scaled components are recomputed from the copied colour and intensity rather than
    // copied.
    copy->updateScaledColor();
    return copy;
}

} // namespace javax::microedition::m3g

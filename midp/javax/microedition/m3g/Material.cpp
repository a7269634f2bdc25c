/*
 * Holds a Material's colours and shininess and fills them from an M3G file record in read.
 * updateProperty lets AnimationTrack values overwrite them for the properties isCompatible
 * accepts. Colours are packed 0xAARRGGBB ints, and mix lets the ALPHA and DIFFUSE_COLOR animations
 * each change only their own part of the diffuse colour.
 */
#include "javax/microedition/m3g/Material.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "javax/microedition/m3g/AnimationTrack.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

// Takes the bits set in fromMask from from and the rest from into. With into 0xFFCCCCCC, from
// 0x80112233 and mask 0xFF000000, the result is 0x80CCCCCC.
std::int32_t mix(std::int32_t into, std::int32_t from, std::uint32_t fromMask) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(into) & ~fromMask) |
                                     (static_cast<std::uint32_t>(from) & fromMask));
}

} // namespace

Material::Material()
    : vertexColorTrackingEnabled(false), ambientColor(0x00333333),
      diffuseColor(static_cast<std::int32_t>(0xFFCCCCCC)), emissiveColor(0), specularColor(0), shininess(0) {}

// target is a bit mask, so one call can set several colours; bits outside the four constants are
// ignored.
void Material::setColor(std::int32_t target, std::int32_t argb) {
    if (target & AMBIENT)
        ambientColor = argb;
    if (target & DIFFUSE)
        diffuseColor = argb;
    if (target & EMISSIVE)
        emissiveColor = argb;
    if (target & SPECULAR)
        specularColor = argb;
}

// Properties not listed fall through to Object3D's own check.
bool Material::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::ALPHA:
    case AnimationTrack::AMBIENT_COLOR:
    case AnimationTrack::DIFFUSE_COLOR:
    case AnimationTrack::EMISSIVE_COLOR:
    case AnimationTrack::SHININESS:
    case AnimationTrack::SPECULAR_COLOR:
        return true;
    default:
        return Object3D::isCompatible(track);
    }
}

void Material::updateProperty(std::int32_t property, ArrayReference<float> values) {
    switch (property) {
    case AnimationTrack::ALPHA:
        // Only the alpha byte of the animated colour is kept, leaving the diffuse RGB as it was.
        diffuseColor = mix(diffuseColor, getColor(values), 0xFF000000u);
        break;
    case AnimationTrack::AMBIENT_COLOR:
        ambientColor = getColor(values);
        break;
    case AnimationTrack::DIFFUSE_COLOR:
        // The animated colour's RGB replaces the diffuse RGB, while the diffuse alpha set by ALPHA
        // or the file stays.
        diffuseColor = mix(diffuseColor, getColor(values), 0x00FFFFFFu);
        break;
    case AnimationTrack::EMISSIVE_COLOR:
        emissiveColor = getColor(values);
        break;
    case AnimationTrack::SHININESS:
        // Only the first value is used.
        shininess = clamp(values[0], 0.0f, 128.0f);
        break;
    case AnimationTrack::SPECULAR_COLOR:
        specularColor = getColor(values);
        break;
    default:
        Object3D::updateProperty(property, values);
        break;
    }
}

void Material::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    // The three RGB colours have their top byte cleared, so they hold 0x00RRGGBB whatever
    // readColorRGB returns in it; diffuse keeps its alpha.
    ambientColor = s->readColorRGB() & 0x00FFFFFF;
    diffuseColor = s->readColorRGBA();
    emissiveColor = s->readColorRGB() & 0x00FFFFFF;
    specularColor = s->readColorRGB() & 0x00FFFFFF;
    shininess = s->readFloat32();
    vertexColorTrackingEnabled = s->readBoolean();
}

Reference<Object3D> Material::getDublicate() {
    Reference<Material> copy(new Material());
    copy->vertexColorTrackingEnabled = vertexColorTrackingEnabled;
    copy->ambientColor = ambientColor;
    copy->diffuseColor = diffuseColor;
    copy->emissiveColor = emissiveColor;
    copy->specularColor = specularColor;
    copy->shininess = shininess;
    return copy;
}

} // namespace javax::microedition::m3g

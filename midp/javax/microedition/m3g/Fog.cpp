/*
 * Gives the fog attribute its defaults, its animation hooks, its file loading and its duplication.
 * Tracks aimed at colour, density, far or near distance are accepted by isCompatible and applied
 * by updateProperty; any other property goes to Object3D. read fills the fields after Object3D's
 * own part. It reads the two distances only for LINEAR and the density only for EXPONENTIAL, so
 * the unused fields keep the constructor's values.
 */
#include "javax/microedition/m3g/Fog.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "javax/microedition/m3g/AnimationTrack.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Fog::Fog() : mode(LINEAR), density(1.0f), nearDistance(0), farDistance(1.0f), color(0) {}

Fog::~Fog() = default;

bool Fog::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::COLOR:
    case AnimationTrack::DENSITY:
    case AnimationTrack::FAR_DISTANCE:
    case AnimationTrack::NEAR_DISTANCE:
        return true;
    default:
        return Object3D::isCompatible(track);
    }
}

void Fog::updateProperty(std::int32_t property, ArrayReference<float> values) {
    switch (property) {
    case AnimationTrack::COLOR:
        color = Object3D::getColor(values);
        break;
    case AnimationTrack::DENSITY:
        // A negative animated density is clamped, so a keyframe value of -0.5 stores 0; the
        // distances are stored unchecked.
        density = max(0.0f, values[0]);
        break;
    case AnimationTrack::FAR_DISTANCE:
        farDistance = values[0];
        break;
    case AnimationTrack::NEAR_DISTANCE:
        nearDistance = values[0];
        break;
    default:
        Object3D::updateProperty(property, values);
        break;
    }
}

void Fog::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    // The top byte of the read colour is dropped, so a colour loaded from a file is always
    // 0x00RRGGBB.
    color = s->readColorRGB() & 0x00FFFFFF;
    mode = s->readByte();
    // After a failed read the mode byte is not checked, so no enumeration fault is added on top of
    // the stream's own.
    if (s->failed())
        return;
    if (mode == LINEAR) {
        nearDistance = s->readFloat32();
        farDistance = s->readFloat32();
    } else if (mode == EXPONENTIAL) {
        density = s->readFloat32();
    } else {
        // Any other mode byte fails the stream, and mode keeps the unknown value.
        s->fail(M3GInputStream::kEnumeration, "fog mode " + std::to_string(mode));
    }
}

Reference<Object3D> Fog::getDublicate() {
    // Only the five fog fields are set on the new Fog here; nothing of Object3D's own state is
    // copied in this method.
    Reference<Fog> copy(new Fog());
    copy->mode = mode;
    copy->density = density;
    copy->nearDistance = nearDistance;
    copy->farDistance = farDistance;
    copy->color = color;
    return copy;
}

} // namespace javax::microedition::m3g

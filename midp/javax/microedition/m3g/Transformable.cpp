/*
 * Keeps a node's translation, orientation, scale and optional general matrix, each behind a flag
 * or a null check, and builds their product on demand. The setters and the animation path store a
 * component and set its flag only when it differs from the identity value, so
 * getCompositeTransform multiplies only what is in use. read fills the same fields from the file
 * through those setters, the component block first and the general matrix second.
 */
#include "javax/microedition/m3g/Transformable.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "javax/microedition/m3g/AnimationTrack.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Transformable::Transformable()
    : scale{1, 1, 1}, translation{0, 0, 0}, hasTranslation(false), hasOrientation(false), hasScale(false) {}

Transformable::~Transformable() {
    generalTransform = nullptr;
}

void Transformable::setTransform(Reference<Transform> transform) {
    // The matrix is made once and then only overwritten, so from the first call on
    // hasCompositeTransform stays true.
    if (!generalTransform)
        generalTransform = new Transform();
    if (transform)
        generalTransform->set(*transform);
    else
        generalTransform->setIdentity();
}

bool Transformable::hasCompositeTransform() const {
    return hasTranslation || hasOrientation || hasScale || generalTransform;
}

void Transformable::getCompositeTransform(Transform& out) const {
    // Each post step multiplies on the right, so after the four steps out = T x R x S x M and a
    // point meets M first.
    out.setIdentity();
    if (hasTranslation)
        out.postTranslate(translation[0], translation[1], translation[2]);
    if (hasOrientation)
        out.postRotateQuat(orientation.x, orientation.y, orientation.z, orientation.w);
    if (hasScale)
        out.postScale(scale[0], scale[1], scale[2]);
    if (generalTransform)
        out.mulLeft(*generalTransform);
}

void Transformable::setTranslation(float x, float y, float z) {
    translation[0] = x;
    translation[1] = y;
    translation[2] = z;
    // Exact float comparisons: -0.0 equals 0, so (-0, 0, 0) leaves the flag clear.
    hasTranslation = x != 0 || y != 0 || z != 0;
}

void Transformable::setScale(float x, float y, float z) {
    scale[0] = x;
    scale[1] = y;
    scale[2] = z;
    hasScale = x != 1 || y != 1 || z != 1;
}

void Transformable::setOrientation(float angle, float ax, float ay, float az) {
    orientation.setAngleAxis(angle, ax, ay, az);
    hasOrientation = !orientation.isIdentity();
}

bool Transformable::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::ORIENTATION:
    case AnimationTrack::SCALE:
    case AnimationTrack::TRANSLATION:
        return true;
    default:
        return Object3D::isCompatible(track);
    }
}

void Transformable::updateProperty(std::int32_t property, ArrayReference<float> values) {
    switch (property) {
    case AnimationTrack::SCALE:
        // A one-value track scales uniformly: (2) becomes (2, 2, 2).
        if (values->length == 1)
            setScale(values[0], values[0], values[0]);
        else
            setScale(values[0], values[1], values[2]);
        break;
    case AnimationTrack::TRANSLATION:
        setTranslation(values[0], values[1], values[2]);
        break;
    case AnimationTrack::ORIENTATION:
        // The keyframe values are taken as the quaternion's elements and renormalised before the
        // identity test decides the flag.
        orientation = com::velmora::m3g::Quaternion(values->elements);
        orientation.normalize();
        hasOrientation = !orientation.isIdentity();
        break;
    default:
        Object3D::updateProperty(property, values);
        break;
    }
}

void Transformable::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    // The component block holds translation, then scale, then angle and axis, and all of it is
    // read before any setter runs.
    if (s->readBoolean()) {
        float t[3], k[3];
        for (float& v : t)
            v = s->readFloat32();
        for (float& v : k)
            v = s->readFloat32();
        float angle = s->readFloat32();
        float ax = s->readFloat32(), ay = s->readFloat32(), az = s->readFloat32();
        setTranslation(t[0], t[1], t[2]);
        setScale(k[0], k[1], k[2]);
        setOrientation(angle, ax, ay, az);
    }
    if (s->readBoolean()) {
        Reference<Transform> matrix = s->readMatrix();
        setTransform(matrix);
    }
}

} // namespace javax::microedition::m3g

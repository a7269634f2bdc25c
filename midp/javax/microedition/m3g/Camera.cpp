/*
 * Implements Camera. setPerspective and setParallel store the four parameters and rebuild the
 * projection matrix from them, which also sets the projection type and the depth offset.
 * updateProperty lets tracks change fovy, near and far on a parallel or perspective camera and
 * rebuilds the matrix after each change. A generic camera passes every property on to Node. read
 * takes either a whole matrix or the four parameters, and getDublicate rebuilds the copy's
 * projection in the same way.
 */
#include "javax/microedition/m3g/Camera.h"

#include <cmath>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/m3g/AnimationTrack.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::m3g::Utils;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Camera::Camera() : projectionType(PARALLEL), fovy(0), aspectRatio(0), near(0.1f), far(1.0f), depthOffset(0) {}

Camera::~Camera() = default;

void Camera::setPerspective(float fovyValue, float aspect, float nearValue, float farValue) {
    fovy = fovyValue;
    aspectRatio = aspect;
    near = nearValue;
    far = farValue;
    buildPerspective();
}

void Camera::setParallel(float fovyValue, float aspect, float nearValue, float farValue) {
    fovy = fovyValue;
    aspectRatio = aspect;
    near = nearValue;
    far = farValue;
    buildParallel();
}

void Camera::buildPerspective() {
    // With near 1 and far 100, element 10 becomes -101/99, about -1.0202, and element 14 becomes
    // -200/99, about -2.0202.
    float t = std::tan(fovy * 0.008726646f);
    projection.setIdentity();
    float* e = projection.matrix;
    e[0] = 1 / (aspectRatio * t);
    e[5] = 1 / t;
    e[10] = -(near + far) / (far - near);
    e[11] = -1;
    e[14] = -2 * near * far / (far - near);
    e[15] = 0;
    // The mask is recomputed from the elements just written into the matrix, so that it matches
    // them.
    projection.classMask = projection.computeMask();
    projectionType = PERSPECTIVE;
    // For example, near 1 and far 100 give 0.01 x 98304, about 983.
    depthOffset = Utils::toIntSaturated(double(near / far) * 98304.0);
}

void Camera::buildParallel() {
    projection.setIdentity();
    float* e = projection.matrix;
    // For example, fovy 10, aspect 2, near 1 and far 11 give 0.1, 0.2, -0.2 and -1.2 at indices 0,
    // 5, 10 and 14.
    e[0] = 2 / (fovy * aspectRatio);
    e[5] = 2 / fovy;
    e[10] = -2 / (far - near);
    e[14] = -(near + far) / (far - near);
    projection.classMask = projection.computeMask();
    projectionType = PARALLEL;
    depthOffset = 65536;
}

bool Camera::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::FAR_DISTANCE:
    case AnimationTrack::FIELD_OF_VIEW:
    case AnimationTrack::NEAR_DISTANCE:
        return true;
    default:
        return Node::isCompatible(track);
    }
}

void Camera::updateProperty(std::int32_t property, ArrayReference<float> values) {
    bool perspective = projectionType == PERSPECTIVE;
    // A generic matrix has no parameters to change, so every property, including field of view,
    // near and far, goes to Node.
    if (projectionType == GENERIC) {
        Node::updateProperty(property, values);
        return;
    }
    switch (property) {
    case AnimationTrack::FIELD_OF_VIEW:
        // A perspective camera keeps fovy within 0..180 and near and far at 0 or more. A parallel
        // camera only keeps fovy at 0 or more.
        fovy = perspective ? clamp(values[0], 0.0f, 180.0f) : max(0.0f, values[0]);
        break;
    case AnimationTrack::NEAR_DISTANCE:
        near = perspective ? max(0.0f, values[0]) : values[0];
        break;
    case AnimationTrack::FAR_DISTANCE:
        far = perspective ? max(0.0f, values[0]) : values[0];
        break;
    default:
        // Any other property returns before the rebuild, leaving the projection untouched.
        Node::updateProperty(property, values);
        return;
    }
    if (perspective)
        buildPerspective();
    else
        buildParallel();
}

void Camera::read(M3GInputStream* s, M3GObjectList* objects) {
    Node::read(s, objects);
    projectionType = s->readByte();
    if (s->failed())
        return;
    // A generic camera keeps the default fovy, aspect ratio, near and far; only the matrix and a
    // depth offset of 65536 are set.
    if (projectionType == GENERIC) {
        Reference<Transform> matrix = s->readMatrix();
        projection.set(*matrix);
        depthOffset = 65536;
        return;
    }
    if (projectionType != PARALLEL && projectionType != PERSPECTIVE)
        return s->fail(M3GInputStream::kEnumeration, "projection type " + std::to_string(projectionType));
    // The values are fovy, aspect ratio, near and far, in file order. The setter then builds the
    // matrix and sets the type.
    float values[4];
    for (float& v : values)
        v = s->readFloat32();
    if (projectionType == PERSPECTIVE)
        setPerspective(values[0], values[1], values[2], values[3]);
    else
        setParallel(values[0], values[1], values[2], values[3]);
}

Reference<Object3D> Camera::getDublicate() {
    Reference<Camera> copy(new Camera());
    switch (projectionType) {
    case PARALLEL:
        copy->setParallel(fovy, aspectRatio, near, far);
        break;
    case PERSPECTIVE:
        copy->setPerspective(fovy, aspectRatio, near, far);
        break;
    case GENERIC:
        copy->projection.set(projection);
        copy->projectionType = GENERIC;
        copy->depthOffset = 65536;
        break;
    default:
        // An unknown type leaves the copy with the default parallel setup from the constructor.
        break;
    }
    return copy;
}

} // namespace javax::microedition::m3g

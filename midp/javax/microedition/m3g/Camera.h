#pragma once
// Camera: a Node holding a projection matrix, parallel, perspective or generic (a
// whole matrix from the file). Rendering inverts the camera's transform into the
// view matrix and uses the projection as it is; the software path also takes the
// depth offset, in 16.16: 1.0 after a parallel or generic projection, 1.5 x near/far
// after a perspective one.
//
// Values from files are taken as they come: a parallel camera with fovy or aspect
// ratio 0, or near equal to far, has infinite projection elements.

#include <cstdint>

#include "javax/microedition/m3g/Node.h"
#include "javax/microedition/m3g/Transform.h"

namespace javax::microedition::m3g {

class Camera : public Node {
public:
    M3G_CLASS(Camera, Node, 0x4D330005)

    static constexpr std::int32_t GENERIC = 48;
    static constexpr std::int32_t PARALLEL = 49;
    static constexpr std::int32_t PERSPECTIVE = 50;

    // PARALLEL with the identity projection, near 0.1, far 1.0, depth offset 0.
    Camera();
    ~Camera() override;

    void setPerspective(float fovy, float aspectRatio, float near, float far);
    void setParallel(float fovy, float aspectRatio, float near, float far);
    // The camera's own projection, not a copy.
    Transform* getProjection() { return &projection; }
    std::int32_t getProjectionType() const { return projectionType; }
    std::int32_t getDepthOffset() const { return depthOffset; }
    float getFovy() const { return fovy; }
    float getAspectRatio() const { return aspectRatio; }
    float getNear() const { return near; }
    float getFar() const { return far; }

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t projectionType;
    Transform projection;
    float fovy;
    float aspectRatio;
    float near;
    float far;
    std::int32_t depthOffset;

private:
    void buildPerspective();
    void buildParallel();
};

} // namespace javax::microedition::m3g

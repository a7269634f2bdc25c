/*
 * Forwards each 3D call of a match frame to AppZEBKROX::m3gG, dropping it while that renderer is
 * null, and tracks which Pass3D instance pass3D() hands out.
 */
#include "defaultpkg/matchview/Pass3D.h"

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/Node.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The default pass: a plain Pass3D, so its calls go straight to the renderer.
Pass3D rendererPass;
// Not owned: the caller must keep an installed pass alive until it is replaced or cleared.
Pass3D* installed = nullptr;

} // namespace

void Pass3D::bindTarget(Ref<java::lang::Object> target, bool depthBuffer, std::int32_t hints) {
    // Each forwarder checks the renderer on every call, so a frame drawn before m3gG exists does
    // nothing instead of failing.
    if (A::m3gG != nullptr)
        A::m3gG->bindTarget(target, depthBuffer, hints);
}

void Pass3D::render(Ref<World> world) {
    if (A::m3gG != nullptr)
        A::m3gG->render(world);
}

void Pass3D::render(Ref<Node> node, Ref<Transform> transform) {
    if (A::m3gG != nullptr)
        A::m3gG->render(node, transform);
}

void Pass3D::render(Ref<VertexBuffer> vertices, Ref<IndexBuffer> indices, Ref<Appearance> appearance,
                    Ref<Transform> transform) {
    if (A::m3gG != nullptr)
        A::m3gG->render(vertices, indices, appearance, transform);
}

void Pass3D::releaseTarget() {
    if (A::m3gG != nullptr)
        A::m3gG->releaseTarget();
}

Pass3D& pass3D() {
    // A null installed pass, the state after usePass3D(nullptr), selects the default pass.
    return installed != nullptr ? *installed : rendererPass;
}

void usePass3D(Pass3D* pass) {
    installed = pass;
}

} // namespace defaultpkg

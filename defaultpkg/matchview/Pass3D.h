#pragma once
// The 3D calls of a match frame: binding the renderer to the screen, the arena world,
// the wrestlers' and weapons' models, the light beams' immediate geometry, and the
// release before any 2D drawing. Graphics3D is one concrete renderer, so the match
// frame and the wrestler models reach it only through pass3D(), which a test may
// replace with a recorder.
//
//     pass3D().bindTarget(AppZEBKROX::graphics, true, Graphics3D::ANTIALIAS);
//     pass3D().render(AppZEBKROX::m3gWorld);
//     pass3D().releaseTarget();
//
// The renderer's own pass forwards every call to AppZEBKROX::m3gG and does nothing
// while that is null.

#include <cstdint>

#include "com/velmora/memory/Reference.h"

namespace java::lang {
class Object;
}
namespace javax::microedition::m3g {
class Appearance;
class IndexBuffer;
class Node;
class Transform;
class VertexBuffer;
class World;
} // namespace javax::microedition::m3g

namespace defaultpkg {

class Pass3D {
public:
    template <class T> using Ref = com::velmora::memory::Reference<T>;
    using Appearance = javax::microedition::m3g::Appearance;
    using IndexBuffer = javax::microedition::m3g::IndexBuffer;
    using Node = javax::microedition::m3g::Node;
    using Transform = javax::microedition::m3g::Transform;
    using VertexBuffer = javax::microedition::m3g::VertexBuffer;
    using World = javax::microedition::m3g::World;

    virtual ~Pass3D() = default;
    virtual void bindTarget(Ref<java::lang::Object> target, bool depthBuffer, std::int32_t hints);
    virtual void render(Ref<World> world);
    virtual void render(Ref<Node> node, Ref<Transform> transform);
    virtual void render(Ref<VertexBuffer> vertices, Ref<IndexBuffer> indices, Ref<Appearance> appearance,
                        Ref<Transform> transform);
    virtual void releaseTarget();
};

// The pass in use: the renderer's own unless another was installed.
Pass3D& pass3D();
// Installs `pass` (kept by the caller); null puts the renderer's own back.
void usePass3D(Pass3D* pass);

} // namespace defaultpkg

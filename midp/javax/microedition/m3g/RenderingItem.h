#pragma once
// RenderingItem: one queued submesh or sprite of a Graphics3D pass, a pooled record
// reused from frame to frame. The pointers are not counted: the queue lives only
// between the traversal and the drawing of one render call, while the scene holds the
// objects; the transform is counted and released once the item is drawn.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Transform.h"

namespace javax::microedition::m3g {

class Appearance;
class IndexBuffer;
class Mesh;
class SkinnedMesh;
class Sprite3D;
class VertexBuffer;

struct RenderingItem {
    Sprite3D* sprite; // null for a mesh item
    Mesh* mesh;       // null for a sprite item
    std::int32_t submesh;
    com::velmora::memory::Reference<Transform> transform; // node to world
    SkinnedMesh* skinnedMesh;
    std::int32_t scope;
    std::int32_t layer; // sort key 1
    bool blended;       // sort key 2: blending other than REPLACE
    // Sort key 3: the serial of the texture in slot 0 of a mesh item's appearance, 0
    // without one; never an address, which would make the order differ between runs.
    std::uint64_t textureSerial;
    // A mesh item's submesh as queued, so that drawing need not reach into the mesh.
    VertexBuffer* vertexBuffer;
    IndexBuffer* indexBuffer;
    Appearance* appearance;
};

} // namespace javax::microedition::m3g

#pragma once
// Mesh: the drawable leaf of the scene tree, one VertexBuffer shared by submeshes that
// each have an IndexBuffer and an Appearance. Rendering queues one item per submesh
// whose appearance is set (the game hides a submesh by setting a null appearance);
// picking tests a ray against the triangles of every submesh, in the stored position
// units, with the culling of the submesh's PolygonMode.
//
// The submesh arrays are shared objects: the constructor and getDublicate take the
// given arrays themselves, so a setAppearance on a duplicate shows in the original.
// The file reader rejects a mesh without a vertex buffer or submeshes, a null index
// buffer, and strip indices at or beyond the vertex buffer's count.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Node.h"
#include "javax/microedition/m3g/RayIntersection.h"

namespace javax::microedition::m3g {

class Appearance;
class IndexBuffer;
class VertexBuffer;

class Mesh : public Node {
public:
    M3G_CLASS(Mesh, Node, 0x4D33000E)

    using IndexBuffers = com::velmora::memory::ArrayReference<com::velmora::memory::Reference<IndexBuffer>>;
    using Appearances = com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Appearance>>;

    Mesh();
    Mesh(com::velmora::memory::Reference<VertexBuffer> vertices, IndexBuffers submeshes, Appearances looks);
    ~Mesh() override;

    void init(com::velmora::memory::Reference<VertexBuffer> vertices, IndexBuffers submeshes,
              Appearances looks);
    std::int32_t getSubmeshCount() const;
    const com::velmora::memory::Reference<VertexBuffer>& getVertexBuffer() const { return vertexBuffer; }
    IndexBuffer* getIndexBuffer(std::int32_t index) const;
    Appearance* getAppearance(std::int32_t index) const;
    void setAppearance(std::int32_t index, com::velmora::memory::Reference<Appearance> appearance);

    std::int32_t getReferences(
        com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A plain Mesh sharing the vertex buffer and both arrays (also for skinned and
    // morphing meshes).
    com::velmora::memory::Reference<Object3D> getDublicate() override;
    void render(Graphics3D* g3d, com::velmora::memory::Reference<Transform> transform) override;
    void pick(std::int32_t scope, float ox, float oy, float oz, float dx, float dy, float dz,
              RayIntersection* result, Transform* transform) override;
    bool pickable() override { return pickingEnabled; }

    // The culling sign of a submesh for picking: 0 tests both sides, +1 keeps the
    // triangles whose normal (B - A) x (C - A) faces along the ray, -1 those facing
    // against it; for odd triangles of a strip the sign flips. A submesh without an
    // appearance or polygon mode culls as the default mode does (back faces of
    // counter-clockwise triangles: -1).
    std::int32_t cullingSign(std::int32_t submesh) const;

    com::velmora::memory::Reference<VertexBuffer> vertexBuffer;
    IndexBuffers indexBuffers;
    Appearances appearances;
};

// The ray parameter at which the ray from the triangle's first vertex offset t along d
// meets the triangle with edges e1 and e2 from that vertex, or -1 for no hit.
float rayTriangleIntersect(float e1x, float e1y, float e1z, float e2x, float e2y, float e2z, float dx,
                           float dy, float dz, float tx, float ty, float tz);

} // namespace javax::microedition::m3g

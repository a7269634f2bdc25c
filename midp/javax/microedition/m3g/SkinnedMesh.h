#pragma once
// SkinnedMesh: a Mesh deformed by a skeleton, a Group whose descendants are the bones
// (the skeleton's parent link names the mesh, so getTransformTo runs from the mesh
// into its bones). Every vertex has up to two bone influences; the vertex buffer
// skins on the CPU (VertexBuffer::updateBuffer) with the bone matrices of the
// skinning pass (calculateFinalSkinMatrix) and the weights normalised to 256 here.
//
// A bone's rest transform (mesh to bone at rest) is computed when the bone is first
// added; bones are plain pointers into the skeleton, which keeps them alive. The file
// reader rejects a transform reference whose bone is null, not a Node or not in the
// skeleton, and a vertex range beyond the vertex buffer, so addTransform from a file
// never reaches a bone it cannot compute or a vertex the buffer does not have.
//
// render notes which vertices the submeshes it queues use (spans of vertex indices,
// from each submesh's strips, kept per index buffer once computed: index lists do not
// change once a mesh draws them), so that the buffer skins those alone: a look that
// shows a few of many alternative submeshes skins only theirs.

#include <cstdint>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Mesh.h"

namespace javax::microedition::m3g {

// The influences on one vertex: two slots, each a bone (null when empty), the weight
// given to addTransform and that weight x 256 / the sum of the two.
struct BoneInfluence {
    Node* bones[2];
    std::int32_t weights[2];
    std::int32_t normalizedWeights[2];
};

class SkinnedMesh : public Mesh {
public:
    M3G_CLASS(SkinnedMesh, Mesh, 0x4D330010)

    SkinnedMesh();
    ~SkinnedMesh() override;

    const com::velmora::memory::Reference<Group>& getSkeleton() const { return skeleton; }
    // Makes the influence table hold at least n entries: it grows to
    // max(2 x the old count, n) and the new entries are cleared.
    void needWeights(std::int32_t n);
    // Adds `bone` with `weight` to vertices firstVertex .. firstVertex + vertexCount - 1:
    // each takes the slot with the smaller weight when that is below `weight`, and its
    // weights are normalised again. The bone must not be null.
    void addTransform(com::velmora::memory::Reference<Node> bone, std::int32_t weight,
                      std::int32_t firstVertex, std::int32_t vertexCount);

    std::int32_t applyAnimation(std::int32_t time) override;
    // The skinning pass: the skeleton's bones from this mesh's skinMatrix, then this
    // mesh's own matrix (used by vertices without a bone).
    void calculateFinalSkinMatrix(Transform& meshTransform, int inputBits) override;
    // Queues the submeshes as skinned items (their positions and normals are skinned
    // again) and renders the skeleton, so meshes attached to bones are drawn.
    void render(Graphics3D* g3d, com::velmora::memory::Reference<Transform> transform) override;
    // Picks the skeleton's meshes; the skinned triangles themselves are not tested.
    void pick(std::int32_t scope, float ox, float oy, float oz, float dx, float dy, float dz,
              RayIntersection* result, Transform* transform) override;
    std::int32_t getReferences(
        com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;

    // Sets the skeleton and its parent link (for code that builds skinned meshes).
    void setSkeleton(com::velmora::memory::Reference<Group> value);

    // Vertices first .. end - 1.
    struct VertexSpan {
        std::int32_t first, end;
    };
    // The vertices of the submeshes the last render queued, in order and apart, while
    // the buffer's positions are still those that render stamped (`version`); null
    // otherwise (no render since, or the positions changed): then every vertex counts.
    const std::vector<VertexSpan>* drawnVertices(std::int32_t version) const {
        return version == drawnVersion ? &drawnSpans : nullptr;
    }

    com::velmora::memory::Reference<Group> skeleton;
    BoneInfluence* boneInfluences;
    std::int32_t boneInfluenceCount;

private:
    // Notes submesh i's vertices among the drawn ones.
    void addDrawnSubmesh(std::int32_t i);

    struct SubmeshSpan {
        const IndexBuffer* of; // the index buffer the span was computed for
        VertexSpan span;
    };
    std::vector<SubmeshSpan> submeshSpans;
    std::vector<VertexSpan> drawnSpans;
    std::int64_t drawnVersion = -1; // the positions' version when drawnSpans were noted
};

} // namespace javax::microedition::m3g

/*
 * Implements a mesh skinned by a skeleton Group: reading builds a per-vertex table of up to two
 * bone influences, and animation, skin matrices, rendering and picking are each passed on to the
 * skeleton. read sets the skeleton before it adds bones, because addTransform computes each bone's
 * rest transform through the skeleton's parent link to this mesh. render queues the submeshes,
 * bumps the version of the vertex buffer's positions and normals, and records under the new
 * positions version which vertex spans those submeshes use; drawnVertices hands these out. Each
 * submesh's span is cached against the index buffer it came from.
 */
#include "javax/microedition/m3g/SkinnedMesh.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/memory/Checks.h"
#include "com/velmora/memory/HeapOwner.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

SkinnedMesh::SkinnedMesh() : boneInfluences(nullptr), boneInfluenceCount(0) {}

// The skeleton may still be held elsewhere, so its parent link is cleared to keep it from naming a
// destroyed mesh.
SkinnedMesh::~SkinnedMesh() {
    delete[] boneInfluences;
    if (skeleton && skeleton->parent == this)
        skeleton->parent = nullptr;
    skeleton = nullptr;
}

// The old skeleton is unlinked only if its parent is still this mesh; passing null detaches the
// skeleton without linking another.
void SkinnedMesh::setSkeleton(Reference<Group> value) {
    if (skeleton && skeleton->parent == this)
        skeleton->parent = nullptr;
    skeleton = std::move(value);
    if (skeleton)
        skeleton->parent = this;
}

// With no table the size is exactly n. Otherwise it at least doubles: for example, count 10 and n
// 12 gives 20, while count 10 and n 30 gives 30. When n is not above the count, nothing changes,
// including when n is zero or negative.
void SkinnedMesh::needWeights(std::int32_t n) {
    if (boneInfluenceCount >= n)
        return;
    const std::int32_t size = boneInfluences ? std::max(2 * boneInfluenceCount, n) : n;
    const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
    auto* table = new BoneInfluence[static_cast<std::size_t>(size)];
    if (boneInfluences)
        std::memcpy(table, boneInfluences,
                    sizeof(BoneInfluence) * static_cast<std::size_t>(boneInfluenceCount));
    // The cleared entries have null bones and zero weights, so a vertex that no bone reaches keeps
    // both slots empty.
    std::memset(table + boneInfluenceCount, 0,
                sizeof(BoneInfluence) * static_cast<std::size_t>(size - boneInfluenceCount));
    delete[] boneInfluences;
    boneInfluences = table;
    boneInfluenceCount = size;
}

void SkinnedMesh::addTransform(Reference<Node> bone, std::int32_t weight, std::int32_t firstVertex,
                               std::int32_t vertexCount) {
    KROX_CHECK_NOT_NULL(bone.get());
    // The table must reach the last vertex touched, firstVertex + vertexCount - 1.
    needWeights(firstVertex + vertexCount);
    for (std::int32_t v = firstVertex; v < firstVertex + vertexCount; ++v) {
        BoneInfluence& entry = boneInfluences[v];
        // The slot with the smaller weight, slot 0 on a tie, when that is below `weight`.
        const int slot = entry.weights[1] < entry.weights[0] ? 1 : 0;
        // Example: weights {5, 3} and a new weight of 4 pick slot 1 and give {5, 4}. A new weight
        // of 2 changes nothing, though the vertex is still normalised again below.
        if (entry.weights[slot] < weight) {
            entry.bones[slot] = bone.get();
            entry.weights[slot] = weight;
            entry.normalizedWeights[slot] = 0;
        }
        // 64-bit arithmetic keeps the sum and the product with 256 from overflowing. Example: {5,
        // 4} normalises to 5*256/9 = 142 and 4*256/9 = 113. When both weights are zero, the
        // normalised values are left as they are.
        const std::int64_t sum = std::int64_t(entry.weights[0]) + entry.weights[1];
        if (sum != 0)
            for (int k = 0; k < 2; ++k)
                entry.normalizedWeights[k] =
                    static_cast<std::int32_t>(std::int64_t(entry.weights[k]) * 256 / sum);
    }
    // The rest transform is recomputed whenever a different mesh last claimed the bone, so the
    // mesh that added the bone most recently owns its boneRestTransform.
    if (bone->restTransformOwner != this) {
        getTransformTo(bone.get(), bone->boneRestTransform);
        bone->restTransformOwner = this;
    }
}

std::int32_t SkinnedMesh::applyAnimation(std::int32_t time) {
    // The mesh counts as valid only as long as both it and its skeleton are valid.
    std::int32_t validity = Object3D::applyAnimation(time);
    if (skeleton)
        validity = std::min(validity, skeleton->applyAnimation(time));
    return validity;
}

void SkinnedMesh::calculateFinalSkinMatrix(Transform& meshTransform, int inputBits) {
    if (skeleton) {
        // The skeleton's skinMatrix must be set before the recursive call, which builds its bones'
        // matrices from it. The skeleton's own composite transform is applied only when it has
        // one; otherwise the skeleton's matrix is a copy of the mesh's.
        if (skeleton->hasCompositeTransform()) {
            skeleton->getCompositeTransform(skeleton->skinMatrix);
            skeleton->skinMatrix.mulRight(skinMatrix);
        } else {
            skeleton->skinMatrix.set(skinMatrix);
        }
        skeleton->calculateFinalSkinMatrix(meshTransform, inputBits);
    }
    Node::calculateFinalSkinMatrix(meshTransform, inputBits);
}

void SkinnedMesh::addDrawnSubmesh(std::int32_t i) {
    // The index buffer is read as a TriangleStripArray to get its first index or its explicit
    // index list; a null buffer adds no span.
    const auto* strips = static_cast<const TriangleStripArray*>(indexBuffers[i].get());
    if (!strips)
        return;
    // A change in the submesh count resets every cached span.
    if (submeshSpans.size() != static_cast<std::size_t>(getSubmeshCount()))
        submeshSpans.assign(static_cast<std::size_t>(getSubmeshCount()), SubmeshSpan{nullptr, {0, 0}});
    SubmeshSpan& known = submeshSpans[static_cast<std::size_t>(i)];
    // A span is recomputed only when the submesh's index buffer object has changed.
    if (known.of != strips) {
        known.of = strips;
        const std::int32_t used = strips->getIndexCount();
        std::int64_t lo = 0, hi = -1;
        // Implicit strips use consecutive indices: for example, firstIndex 10 and 6 indices give
        // lo 10 and hi 15, so the span is {10, 16}.
        if (used > 0 && !strips->isExplicit()) {
            lo = strips->firstIndex;
            hi = std::int64_t(strips->firstIndex) + used - 1;
        } else if (used > 0) {
            // Explicit indices are read as unsigned and are bounded by both the used count and the
            // array length. If no index is read, hi stays -1, below lo, and the span comes out
            // empty.
            lo = INT32_MAX;
            for (std::int32_t k = 0; k < used && k < strips->indices->length; ++k) {
                const std::int64_t index = static_cast<std::uint32_t>(strips->indices[k]);
                lo = std::min(lo, index);
                hi = std::max(hi, index);
            }
        }
        // Both ends are capped at INT32_MAX, so an index read as a large unsigned value cannot
        // wrap into the 32-bit span.
        known.span = hi < lo
                         ? VertexSpan{0, 0}
                         : VertexSpan{static_cast<std::int32_t>(std::min<std::int64_t>(lo, INT32_MAX)),
                                      static_cast<std::int32_t>(std::min<std::int64_t>(hi + 1, INT32_MAX))};
    }
    // An empty span is not recorded.
    if (known.span.first < known.span.end)
        drawnSpans.push_back(known.span);
}

void SkinnedMesh::render(Graphics3D* g3d, Reference<Transform> transform) {
    // Bumping the versions marks positions and normals as changed, so the buffer skins them again
    // for this frame.
    if (vertexBuffer) {
        if (vertexBuffer->positions)
            ++vertexBuffer->positions->version;
        if (vertexBuffer->normals)
            ++vertexBuffer->normals->version;
    }
    const std::int32_t n = getSubmeshCount();
    drawnSpans.clear();
    // Only submeshes with an appearance are queued, and only those add to the drawn spans.
    for (std::int32_t i = 0; i < n; ++i)
        if (appearances[i]) {
            g3d->addRenderingItem(this, i, transform, -1, this);
            addDrawnSubmesh(i);
        }
    // In order, overlapping and touching spans joined.
    std::sort(drawnSpans.begin(), drawnSpans.end(),
              [](const VertexSpan& a, const VertexSpan& b) { return a.first < b.first; });
    // Merging in place: for example, {0,10}, {5,12}, {12,20} and {30,40} become {0,20} and
    // {30,40}, because a span starting at or before the previous end is joined.
    std::size_t kept = 0;
    for (const VertexSpan& span : drawnSpans) {
        if (kept > 0 && span.first <= drawnSpans[kept - 1].end)
            drawnSpans[kept - 1].end = std::max(drawnSpans[kept - 1].end, span.end);
        else
            drawnSpans[kept++] = span;
    }
    drawnSpans.resize(kept);
    // The stamp is taken after the bump above, so drawnVertices matches only until the positions'
    // version changes again. Without positions it stays -1.
    drawnVersion = vertexBuffer && vertexBuffer->positions ? vertexBuffer->positions->version : -1;
    // The spans and the stamp are recorded even when no skeleton is drawn.
    if (!skeleton || !skeleton->renderingEnabled)
        return;
    if (skeleton->hasCompositeTransform()) {
        // The skeleton's composite is combined with the mesh transform in a transform taken from
        // the Graphics3D queue, so it outlives this call for the queued items.
        Reference<Transform> composite = g3d->queueTransform();
        skeleton->getCompositeTransform(*composite);
        composite->mulRight(*transform);
        skeleton->render(g3d, composite);
    } else {
        skeleton->render(g3d, transform);
    }
}

void SkinnedMesh::pick(std::int32_t pickScope, float ox, float oy, float oz, float dx, float dy, float dz,
                       RayIntersection* result, Transform* transform) {
    // Picking needs a pickable skeleton whose scope shares a bit with pickScope; the mesh's own
    // triangles are never tested.
    if (!skeleton || !skeleton->pickable() || (skeleton->scope & pickScope) == 0)
        return;
    Transform inverse;
    skeleton->getCompositeTransform(inverse);
    // The ray is brought into the skeleton's space: the origin by the full inverse, the direction
    // by transformNormal, which ignores translation.
    inverse.invert();
    inverse.transform(ox, oy, oz);
    inverse.transformNormal(dx, dy, dz);
    skeleton->pick(pickScope, ox, oy, oz, dx, dy, dz, result, transform);
}

std::int32_t SkinnedMesh::getReferences(ArrayReference<Reference<Object3D>> refs) {
    // n counts Mesh's references and then the skeleton.
    std::int32_t n = Mesh::getReferences(refs);
    addReference(refs, n, skeleton.get());
    return n;
}

void SkinnedMesh::read(M3GInputStream* s, M3GObjectList* objects) {
    Mesh::read(s, objects);
    // The skeleton index is resolved with false and may yield null, while bones below are resolved
    // with true.
    Reference<Group> group = objects->resolve<Group>(s, s->readObjectIndex(), "skeleton", false);
    if (s->failed())
        return;
    if (group) {
        // The skeleton hangs below this mesh: it must not be in a tree already.
        if (group->parent)
            return s->fail(M3GInputStream::kParent, "the skeleton already has a parent");
        if (group->instanceOf(World::CLASS_ID))
            return s->fail(M3GInputStream::kParent, "the skeleton is a World");
        setSkeleton(group);
    }
    const std::int32_t vertexCount = vertexBuffer->getVertexCount();
    // The table size is checked in 64 bits before anything is allocated.
    if (!s->reserve(std::int64_t(sizeof(BoneInfluence)) * vertexCount, "bone influences"))
        return;
    // Every vertex gets an entry, even one that no bone touches.
    needWeights(vertexCount);
    const std::int32_t count = s->readInt32();
    // The count is read as unsigned for the size check, 16 bytes per reference, so a negative
    // count becomes a value over 2^31 and fails here.
    const auto n = static_cast<std::int64_t>(static_cast<std::uint32_t>(count));
    if (!s->fits(16 * n, "transform references"))
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        Reference<Node> bone = objects->resolve<Node>(s, s->readObjectIndex(), "bone", true);
        const auto first = static_cast<std::uint32_t>(s->readInt32());
        const auto vertices = static_cast<std::uint32_t>(s->readInt32());
        const std::int32_t weight = s->readInt32();
        if (s->failed())
            return;
        const std::string what = "transform reference " + std::to_string(i);
        // Only bones below the skeleton get matrices from the skinning pass.
        Node* up = bone.get();
        // The walk stops at the skeleton itself, which also counts as a bone. Without a skeleton
        // it runs out at null, so any transform reference then fails.
        while (up && up != skeleton.get())
            up = up->parent;
        if (!up)
            return s->fail(M3GInputStream::kParent, what + ": the bone is not in the skeleton");
        // The sum is taken in 64 bits so it cannot wrap. For example, with 100 vertices, first 90
        // and 20 vertices give 110 and fail.
        if (std::uint64_t(first) + vertices > static_cast<std::uint64_t>(vertexCount))
            return s->fail(M3GInputStream::kCount, what + ": vertices " + std::to_string(first) + " + " +
                                                       std::to_string(vertices) + " pass the " +
                                                       std::to_string(vertexCount) + " of the vertex buffer");
        // A weight of zero or below is read but ignored.
        if (weight > 0)
            addTransform(bone, weight, static_cast<std::int32_t>(first), static_cast<std::int32_t>(vertices));
    }
}

} // namespace javax::microedition::m3g

/*
 * Stores a vertex buffer with parallel arrays of index buffers and appearances, one entry per
 * submesh, filled by the constructor, init or read. read checks every strip index against the
 * vertex count. render queues an item for each submesh that has an appearance. pick converts the
 * ray into stored position units and walks each strip's triangles with walkStrips. It tests every
 * triangle with rayTriangleIntersect and the facing rule from cullingSign, and keeps the nearest
 * hit in the RayIntersection.
 */
#include "javax/microedition/m3g/Mesh.h"

#include <algorithm>
#include <string>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/memory/Checks.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

// Calls visit(index) for every vertex index of the strips in order, and
// stripStart() before each strip's first index.
template <class StripStart, class Visit>
void walkStrips(const TriangleStripArray& strips, StripStart stripStart, Visit visit) {
    // A strip array without lengths yields no indices.
    if (!strips.stripLengths)
        return;
    // Explicit strips read the indices array from 0; implicit ones count on from firstIndex, so
    // strips of lengths 3 and 4 from firstIndex 10 visit 10..12 and then 13..16.
    std::int32_t next = strips.isExplicit() ? 0 : strips.firstIndex;
    for (std::int32_t s = 0; s < strips.stripLengths->length; ++s) {
        stripStart();
        for (std::int32_t i = 0; i < strips.stripLengths[s]; ++i, ++next)
            visit(strips.isExplicit() ? strips.indices[next] : next);
    }
}

} // namespace

Mesh::Mesh() = default;

Mesh::Mesh(Reference<VertexBuffer> vertices, IndexBuffers submeshes, Appearances looks) {
    init(std::move(vertices), std::move(submeshes), std::move(looks));
}

Mesh::~Mesh() {
    vertexBuffer = nullptr;
    indexBuffers = nullptr;
    appearances = nullptr;
}

void Mesh::init(Reference<VertexBuffer> vertices, IndexBuffers submeshes, Appearances looks) {
    vertexBuffer = std::move(vertices);
    indexBuffers = std::move(submeshes);
    appearances = std::move(looks);
}

std::int32_t Mesh::getSubmeshCount() const {
    // A mesh made by the default constructor and not yet filled has no arrays and reports 0
    // submeshes.
    return indexBuffers ? indexBuffers->length : 0;
}

IndexBuffer* Mesh::getIndexBuffer(std::int32_t index) const {
    return indexBuffers[index].get();
}

Appearance* Mesh::getAppearance(std::int32_t index) const {
    return appearances[index].get();
}

void Mesh::setAppearance(std::int32_t index, Reference<Appearance> appearance) {
    appearances[index] = std::move(appearance);
}

// Passes the vertex buffer, then every index buffer, then every appearance to addReference after
// the references Object3D reports; n is the running count.
std::int32_t Mesh::getReferences(ArrayReference<Reference<Object3D>> refs) {
    std::int32_t n = Object3D::getReferences(refs);
    addReference(refs, n, vertexBuffer.get());
    for (std::int32_t i = 0; indexBuffers && i < indexBuffers->length; ++i)
        addReference(refs, n, indexBuffers[i].get());
    for (std::int32_t i = 0; appearances && i < appearances->length; ++i)
        addReference(refs, n, appearances[i].get());
    return n;
}

void Mesh::read(M3GInputStream* s, M3GObjectList* objects) {
    Node::read(s, objects);
    vertexBuffer = objects->resolve<VertexBuffer>(s, s->readObjectIndex(), "vertex buffer", true);
    const std::int32_t count = s->readInt32();
    if (s->failed())
        return;
    // The count is taken as unsigned, so a stored value of 2^31 or more reaches the size checks as
    // a large positive number rather than a negative one.
    const auto n = static_cast<std::int64_t>(static_cast<std::uint32_t>(count));
    if (n == 0)
        return s->fail(M3GInputStream::kCount, "a mesh without submeshes");
    // Each submesh takes two object indices in the stream (8 bytes), checked before the arrays are
    // made; reserve charges 16 bytes per submesh.
    if (!s->fits(8 * n, "submeshes") || !s->reserve(16 * n, "submeshes"))
        return;
    indexBuffers = IndexBuffers::create(count);
    appearances = Appearances::create(count);
    const std::int32_t vertexCount = vertexBuffer->getVertexCount();
    for (std::int32_t i = 0; i < count && !s->failed(); ++i) {
        indexBuffers[i] = objects->resolve<IndexBuffer>(s, s->readObjectIndex(), "index buffer", true);
        appearances[i] = objects->resolve<Appearance>(s, s->readObjectIndex(), "appearance", false);
        if (s->failed())
            return;
        // The only IndexBuffer is a TriangleStripArray; an implicit one may start at
        // an index read as 2^31 or more.
        auto* strips = static_cast<TriangleStripArray*>(indexBuffers[i].get());
        // Checking each submesh here gives render and pick strips within the vertex buffer; with
        // 100 vertices, a strip reaching index 100 is rejected.
        const std::int64_t largest = strips->getMaxIndex();
        // A non-empty implicit strip with a negative firstIndex would address negative vertices,
        // so it is rejected with the same error.
        const bool negativeStart =
            !strips->isExplicit() && strips->firstIndex < 0 && strips->getIndexCount() > 0;
        if (largest >= vertexCount || negativeStart)
            return s->fail(M3GInputStream::kIndex, "submesh " + std::to_string(i) + " uses vertex " +
                                                       std::to_string(largest) + " of " +
                                                       std::to_string(vertexCount));
    }
}

Reference<Object3D> Mesh::getDublicate() {
    // The duplicate shares the vertex buffer and both arrays with this mesh rather than copying
    // them.
    return new Mesh(vertexBuffer, indexBuffers, appearances);
}

void Mesh::render(Graphics3D* g3d, Reference<Transform> transform) {
    const std::int32_t n = getSubmeshCount();
    // A submesh whose appearance is null is not drawn.
    for (std::int32_t i = 0; i < n; ++i)
        if (appearances[i])
            g3d->addRenderingItem(this, i, transform, -1, nullptr);
}

std::int32_t Mesh::cullingSign(std::int32_t submesh) const {
    Appearance* appearance = appearances ? appearances[submesh].get() : nullptr;
    PolygonMode* mode = appearance ? appearance->polygonMode.get() : nullptr;
    const std::int32_t culling = mode ? mode->culling : PolygonMode::CULL_BACK;
    const std::int32_t winding = mode ? mode->winding : PolygonMode::WINDING_CCW;
    // The default mode (CULL_BACK, WINDING_CCW) gives 1 and the counter-clockwise winding flips it
    // to -1. CULL_FRONT with clockwise winding stays -1, and any other culling value gives 0.
    std::int32_t sign = culling == PolygonMode::CULL_FRONT ? -1 : culling == PolygonMode::CULL_BACK ? 1 : 0;
    return winding == PolygonMode::WINDING_CCW ? -sign : sign;
}

void Mesh::pick(std::int32_t, float ox, float oy, float oz, float dx, float dy, float dz,
                RayIntersection* result, Transform*) {
    VertexArray* positions = vertexBuffer ? vertexBuffer->positions.get() : nullptr;
    if (!positions)
        return;
    // The ray in the stored, unscaled position units.
    Transform p;
    // The inverse of the vertex buffer's position transform moves the ray's origin as a point and
    // its direction through transformNormal into the units of the position array, so stored
    // positions are used as they are.
    vertexBuffer->positionTransform(p);
    p.invert();
    p.transform(ox, oy, oz);
    p.transformNormal(dx, dy, dz);

    const std::int32_t vertexCount = positions->getVertexCount();
    for (std::int32_t i = 0; i < getSubmeshCount(); ++i) {
        auto* strips = static_cast<TriangleStripArray*>(indexBuffers[i].get());
        if (!strips)
            continue;
        const std::int32_t sign = cullingSign(i);
        // window holds the last three indices of the current strip; filled counts how many have
        // arrived and k numbers the strip's triangles, both reset at each strip start.
        std::int32_t window[3] = {0, 0, 0};
        std::int32_t filled = 0;
        std::int32_t k = 0;
        walkStrips(
            *strips, [&] { filled = k = 0; },
            [&](std::int32_t index) {
                window[0] = window[1];
                window[1] = window[2];
                window[2] = index;
                if (++filled < 3)
                    return;
                // Triangles alternate winding along a strip, so the culling sign is flipped below
                // for odd-numbered ones.
                const std::int32_t triangle = k++;
                float v[3][3];
                for (int corner = 0; corner < 3; ++corner) {
                    const std::int32_t at = window[corner];
                    // A triangle with an index outside the position array is skipped.
                    if (at < 0 || at >= vertexCount)
                        return;
                    for (int c = 0; c < 3; ++c)
                        v[corner][c] = static_cast<float>(positions->get(at, c));
                }
                const float e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
                const float e2[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
                // facing is the normal (B - A) x (C - A) dotted with the ray direction; c = 1
                // keeps triangles with facing >= 0, and c = -1 keeps those with facing < 0.
                if (sign != 0) {
                    const float nx = e1[1] * e2[2] - e1[2] * e2[1];
                    const float ny = e1[2] * e2[0] - e1[0] * e2[2];
                    const float nz = e1[0] * e2[1] - e1[1] * e2[0];
                    const float facing = nx * dx + ny * dy + nz * dz;
                    const std::int32_t c = (triangle & 1) ? -sign : sign;
                    if ((c == 1 && facing < 0) || (c == -1 && facing >= 0))
                        return;
                }
                const float t = rayTriangleIntersect(e1[0], e1[1], e1[2], e2[0], e2[1], e2[2], dx, dy, dz,
                                                     ox - v[0][0], oy - v[0][1], oz - v[0][2]);
                // A hit counts if t is non-negative and either nearer than the stored hit or there
                // is none yet (distance below 0).
                if (t >= 0 && (t < result->distance || result->distance < 0)) {
                    result->intersected = this;
                    result->submeshIndex = i;
                    result->distance = t;
                }
            });
    }
}

float rayTriangleIntersect(float e1x, float e1y, float e1z, float e2x, float e2y, float e2z, float dx,
                           float dy, float dz, float tx, float ty, float tz) {
    // p = e1 x e2, the triangle's normal.
    const float px = e1y * e2z - e1z * e2y;
    const float py = e1z * e2x - e1x * e2z;
    const float pz = e1x * e2y - e1y * e2x;
    // det is zero when the ray runs parallel to the triangle's plane or the triangle has no area;
    // both give no hit.
    const float det = dx * px + dy * py + dz * pz;
    if (det == 0.0f)
        return -1.0f;
    const float f = 1.0f / det;
    // u = f (d . (t x e2)), v = f (d . (e1 x t)).
    const float u =
        f * (dx * (ty * e2z - tz * e2y) + dy * (tz * e2x - tx * e2z) + dz * (tx * e2y - ty * e2x));
    // u and v weigh e1 and e2; the point lies inside the triangle only when both are in 0..1 and
    // their sum is at most 1.
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const float v =
        f * (dx * (e1y * tz - e1z * ty) + dy * (e1z * tx - e1x * tz) + dz * (e1x * ty - e1y * tx));
    if (v < 0.0f || v > 1.0f || u + v > 1.0f)
        return -1.0f;
    // For e1 (1,0,0), e2 (0,1,0), d (0,0,-1) and offset (0.25,0.25,1), p is (0,0,1), det is -1 and
    // f is -1. Then u and v are 0.25 and the result is 1, a hit one unit along d.
    return -f * (tx * px + ty * py + tz * pz);
}

} // namespace javax::microedition::m3g

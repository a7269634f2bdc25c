// VertexBuffer on the software path: the integer view and screen transforms that fill
// the VertexBuffer::Vertex records.
//
// Both multiply integer coordinates with Transform::Ints of the mesh transform times
// the position scale and bias, made for inputs of no magnitude bits: every element
// then keeps up to 30 bits, products reach 2^45 (inputs have at most 15 magnitude
// bits) and the row sums, taken in 64 bits, stay below 2^47. Screen positions are
// divided from these sums; clipX, clipY and clipW are narrowed from them to the
// scale of Ints made for the input's magnitude bits plus two (each product then stays
// below 2^28, so the sums never wrap); every narrowing saturates. Skinned meshes are first skinned into 16.16
// mesh coordinates (as on the GL path), cut down to 15 magnitude bits, and then take the same route.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::Utils;

namespace javax::microedition::m3g {

namespace {

using Vertex = VertexBuffer::Vertex;

constexpr int kHeadroomBits = 2;

inline std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// 16 x / w in sixteenths of a pixel, from sums in 2^shiftXY (x) and 2^(shiftXY +
// shiftWOut - 4) (w), truncated toward zero; w is not 0.
inline std::int32_t project(std::int64_t x, std::int64_t w, int shiftWOut) {
    const std::int64_t magnitude = x < 0 ? -x : x;
    if (shiftWOut >= 0 && shiftWOut < 62 && magnitude < (std::int64_t(1) << (62 - shiftWOut)))
        return saturate(x * (std::int64_t(1) << shiftWOut) / w);
    const double q = std::ldexp(double(x), shiftWOut) / double(w);
    return q == q ? saturate(static_cast<std::int64_t>(std::clamp(q, -4e18, 4e18))) : 0;
}
constexpr int kEyeFractionBits = 8;

// v brought from 2^s to 2^(s - by): right by `by`, or left when it is negative.
inline std::int64_t rescale(std::int64_t v, int by) {
    if (by >= 0)
        return v >> std::min(by, 63);
    const int up = std::min(-by, 32); // |v| < 2^31: the product stays in 64 bits
    return v * (std::int64_t(1) << up);
}

inline std::int64_t rowSum(const Transform::Ints& m, int row, std::int64_t x, std::int64_t y,
                           std::int64_t z) {
    const std::int32_t* e = m.elements;
    return e[row] * x + e[4 + row] * y + e[8 + row] * z + e[12 + row];
}

inline std::int64_t directionSum(const Transform::Ints& m, int row, std::int64_t x, std::int64_t y,
                                 std::int64_t z) {
    const std::int32_t* e = m.elements;
    return e[row] * x + e[4 + row] * y + e[8 + row] * z;
}

// The mesh-space input of one vertex: the stored components, or the skinned 16.16
// coordinates cut by `drop` bits.
struct PositionInput {
    const VertexArray* array;
    const InterleavedVertex* skinned;
    int drop;

    void get(std::int32_t v, std::int64_t out[3]) const {
        if (skinned) {
            out[0] = skinned[v].x >> drop;
            out[1] = skinned[v].y >> drop;
            out[2] = skinned[v].z >> drop;
            return;
        }
        const std::int32_t c = array->getComponentCount();
        out[0] = array->get(v, 0);
        out[1] = c > 1 ? array->get(v, 1) : 0;
        out[2] = c > 2 ? array->get(v, 2) : 0;
    }
};

// T = outer x (the skinned coordinates' scale, or the position scale and bias).
void inputTransform(const VertexBuffer& vb, const Transform& outer, int drop, bool skinned, Transform& out) {
    Transform s;
    if (skinned) {
        s.matrix[0] = s.matrix[5] = s.matrix[10] = std::ldexp(1.0f, drop - 16);
        s.classMask = s.computeMask();
    } else {
        vb.positionTransform(s);
    }
    out.set(outer);
    if (s.classMask != Transform::kIdentityMask)
        out.mulLeft(s);
}

} // namespace

int VertexBuffer::skinForSoftware(SkinnedMesh& skinned, bool withNormals) {
    const std::int32_t n = getVertexCount();
    if (skinScratchCount < n) {
        delete[] skinScratch;
        skinScratch = new InterleavedVertex[static_cast<std::size_t>(n)]();
        skinScratchCount = n;
    }
    skin(skinned, withNormals, skinScratch);
    std::uint32_t most = 0;
    for (std::int32_t v = 0; v < n; ++v)
        for (std::int32_t c : {skinScratch[v].x, skinScratch[v].y, skinScratch[v].z})
            most |= c < 0 ? ~static_cast<std::uint32_t>(c) : static_cast<std::uint32_t>(c);
    return std::max(static_cast<int>(std::bit_width(most)) - 15, 0);
}

void VertexBuffer::transformToView(Transform& modelview, bool positionsWanted, bool normalsWanted,
                                   SkinnedMesh* skinned) {
    checkVersions();
    reserveVertices(builtVertexCount);
    if (((positionsWanted && !positionsDirty) || (normalsWanted && !normalsDirty)) &&
        viewTransform.compare(modelview) != 0)
        positionsDirty = normalsDirty = true;
    if (skinned)
        positionsDirty = normalsDirty = true; // the pose may have moved
    const bool doPositions = positionsWanted && positionsDirty && positions;
    const bool doNormals = normalsWanted && normalsDirty && normals;
    if (!doPositions && !doNormals)
        return;
    const std::int32_t n = builtVertexCount;

    int drop = 0;
    const InterleavedVertex* skinnedVertices = nullptr;
    if (skinned && positions) {
        drop = skinForSoftware(*skinned, doNormals);
        skinnedVertices = skinScratch;
    }
    Transform t;
    inputTransform(*this, modelview, drop, skinnedVertices != nullptr, t);
    Transform::Ints m;
    m.calc(t, 0);

    if (doPositions) {
        const PositionInput input{positions.get(), skinnedVertices, drop};
        for (std::int32_t v = 0; v < n; ++v) {
            std::int64_t p[3];
            input.get(v, p);
            Vertex& r = vertices[v];
            r[Vertex::eyeX] = saturate(rescale(rowSum(m, 0, p[0], p[1], p[2]), m.shiftXY - kEyeFractionBits));
            r[Vertex::eyeY] = saturate(rescale(rowSum(m, 1, p[0], p[1], p[2]), m.shiftXY - kEyeFractionBits));
            r[Vertex::eyeZ] = saturate(rescale(rowSum(m, 2, p[0], p[1], p[2]), m.shiftZ - kEyeFractionBits));
        }
        positionsDirty = false;
    }
    if (doNormals) {
        for (std::int32_t v = 0; v < n; ++v) {
            std::int64_t d[3] = {0, 0, 0};
            if (skinnedVertices) {
                for (int k = 0; k < 3; ++k)
                    d[k] = skinnedVertices[v].normal[k];
            } else {
                for (int k = 0; k < std::min(normals->getComponentCount(), 3); ++k)
                    d[k] = normals->get(v, k);
            }
            // Rows x and y share a shift, z has its own: the sums in one scale before
            // the length is taken.
            const double x = std::ldexp(double(directionSum(m, 0, d[0], d[1], d[2])), -m.shiftXY);
            const double y = std::ldexp(double(directionSum(m, 1, d[0], d[1], d[2])), -m.shiftXY);
            const double z = std::ldexp(double(directionSum(m, 2, d[0], d[1], d[2])), -m.shiftZ);
            const double length = std::sqrt(x * x + y * y + z * z);
            Vertex& r = vertices[v];
            if (length > 0) {
                const double scale = 256.0 / length;
                r[Vertex::eyeNormalX] = static_cast<std::int32_t>(std::lround(x * scale));
                r[Vertex::eyeNormalY] = static_cast<std::int32_t>(std::lround(y * scale));
                r[Vertex::eyeNormalZ] = static_cast<std::int32_t>(std::lround(z * scale));
            } else {
                r[Vertex::eyeNormalX] = r[Vertex::eyeNormalY] = r[Vertex::eyeNormalZ] = 0;
            }
        }
        normalsDirty = false;
    }
    viewTransform.set(modelview);
}

void VertexBuffer::transformToScreen(Transform& screen, int texUnitCount, const int* texUnits,
                                     bool colorsWanted, bool lightingWanted, unsigned int baseColor,
                                     SkinnedMesh* skinned) {
    checkVersions();
    reserveVertices(builtVertexCount);
    const std::int32_t n = builtVertexCount;
    if (!screenPositionsDirty && screenTransform.compare(screen) != 0)
        screenPositionsDirty = true;
    if (skinned)
        screenPositionsDirty = true;

    if (screenPositionsDirty && positions) {
        int drop = 0;
        const InterleavedVertex* skinnedVertices = nullptr;
        const std::int32_t* twins = nullptr;
        if (skinned) {
            // Twins may have different bones: every vertex is skinned and transformed.
            drop = skinForSoftware(*skinned, false);
            skinnedVertices = skinScratch;
        } else {
            positions->updateReferenceIndices();
            if (!positions->referenceIndicesDirty && positions->referenceIndices)
                twins = positions->referenceIndices;
        }
        Transform t;
        inputTransform(*this, screen, drop, skinnedVertices != nullptr, t);
        Transform::Ints m;
        m.calc(t, 0);
        // clipX, clipY and clipW in the scale Ints made for the input's magnitude bits
        // plus two would give: row sums below 2^31.
        Transform::Ints narrowed;
        narrowed.calc(t, (skinnedVertices ? 15 : positions->precisionBits) + kHeadroomBits);
        const int narrow = std::max(m.shiftXY - narrowed.shiftXY, 0);
        const PositionInput input{positions.get(), skinnedVertices, drop};
        for (std::int32_t v = 0; v < n; ++v) {
            Vertex& r = vertices[v];
            if (twins && twins[v] != v && twins[v] >= 0 && twins[v] < v) {
                const Vertex& twin = vertices[twins[v]];
                for (int k = Vertex::clipX; k <= Vertex::screenY; ++k)
                    r[k] = twin[k];
                continue;
            }
            std::int64_t p[3];
            input.get(v, p);
            const std::int64_t x = rowSum(m, 0, p[0], p[1], p[2]);
            const std::int64_t y = rowSum(m, 1, p[0], p[1], p[2]);
            const std::int64_t w = rowSum(m, 3, p[0], p[1], p[2]);
            r[Vertex::clipX] = saturate(x >> narrow);
            r[Vertex::clipY] = saturate(y >> narrow);
            r[Vertex::clipZ] = saturate(rescale(rowSum(m, 2, p[0], p[1], p[2]), m.shiftZOut));
            r[Vertex::clipW] = saturate(rescale(w, m.shiftWOut + narrow));
            if (r[Vertex::clipW] == 0 || w == 0) {
                r[Vertex::screenX] = r[Vertex::screenY] = 0;
            } else {
                r[Vertex::screenX] = project(x, w, m.shiftWOut);
                r[Vertex::screenY] = project(y, w, m.shiftWOut);
            }
        }
        screenTransform.set(screen);
        screenPositionsDirty = false;
    }

    if (colorsDirty && colorsWanted) {
        const VertexArray* c = colors.get();
        const std::int32_t count = c ? c->getComponentCount() : 0;
        for (std::int32_t v = 0; v < n; ++v) {
            std::uint32_t argb = static_cast<std::uint32_t>(defaultColor);
            if (c) {
                auto byte = [&](int k) { return static_cast<std::uint32_t>(c->get(v, k)) & 0xFF; };
                argb = (count >= 4 ? byte(3) : 0xFFu) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
            }
            vertices[v][Vertex::color] = static_cast<std::int32_t>(argb);
        }
        colorsDirty = false;
    }

    if (lightingWanted) {
        const std::int32_t red = baseColor >> 16 & 0xFF, green = baseColor >> 8 & 0xFF,
                           blue = baseColor & 0xFF;
        for (std::int32_t v = 0; v < n; ++v) {
            Vertex& r = vertices[v];
            const std::uint32_t alphaSource =
                colorsWanted ? static_cast<std::uint32_t>(r[Vertex::color]) : baseColor;
            r[Vertex::litRed] = red << 8;
            r[Vertex::litGreen] = green << 8;
            r[Vertex::litBlue] = blue << 8;
            r[Vertex::litAlpha] = static_cast<std::int32_t>((alphaSource >> 24) << 8);
        }
    }

    for (int k = 0; k < texUnitCount; ++k) {
        if (!texUnits || texUnits[k] != 0 || !texCoordsDirty)
            continue; // one unit has storage
        if (texCoords) {
            const TexCoordFixed fixed(*this);
            for (std::int32_t v = 0; v < n; ++v) {
                vertices[v][Vertex::s + k] = fixed(texCoords->get(v, 0), fixed.biasS);
                vertices[v][Vertex::t + k] = fixed(texCoords->get(v, 1), fixed.biasT);
            }
        } else {
            for (std::int32_t v = 0; v < n; ++v)
                vertices[v][Vertex::s + k] = vertices[v][Vertex::t + k] = 0;
        }
        texCoordsDirty = false;
    }
}

} // namespace javax::microedition::m3g

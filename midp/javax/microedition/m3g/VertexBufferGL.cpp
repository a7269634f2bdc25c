// VertexBuffer on the OpenGL ES path: the interleaved records, CPU skinning, the
// buffer object and the client arrays.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/Utils.h"
#include "com/velmora/memory/Checks.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::Utils;

namespace javax::microedition::m3g {

namespace {

// [SECTION] Skinning arithmetic

// A row sum in the matrix's fixed-point scale (2^shift) brought to 2^(shift - by):
// right by `by`, or left when `by` is negative. Sums wrap as unsigned 32-bit values.
inline std::int32_t rescale(std::uint32_t sum, int by) {
    return by >= 0 ? static_cast<std::int32_t>(sum) >> by : static_cast<std::int32_t>(sum << -by);
}

struct Point {
    std::int32_t x, y, z;
};

// p + w2 (q - p) / 256, w2 the second bone's share of 256.
inline std::int32_t blend(std::int32_t p, std::int32_t q, std::int32_t w2) {
    return static_cast<std::int32_t>(p + ((std::int64_t(w2) * (std::int64_t(q) - p)) >> 8));
}

// (256 - w2) / 256 x A + w2 / 256 x B in fixed point, each row at the smaller of the
// two matrices' shifts: one matrix product per vertex instead of two blended results.
struct Blended {
    std::int32_t elements[16]; // as Transform::Ints; row 3 unused
    std::int32_t shiftXY;
    std::int32_t shiftZ;
};

inline void blendMatrices(const Transform::Ints& a, const Transform::Ints* b, std::int32_t w2, Blended& out) {
    if (!b || w2 == 0) {
        std::memcpy(out.elements, a.elements, sizeof out.elements);
        out.shiftXY = a.shiftXY;
        out.shiftZ = a.shiftZ;
        return;
    }
    out.shiftXY = std::min(a.shiftXY, b->shiftXY);
    out.shiftZ = std::min(a.shiftZ, b->shiftZ);
    for (int row = 0; row < 3; ++row) {
        const int shift = row < 2 ? out.shiftXY : out.shiftZ;
        const int da = std::min((row < 2 ? a.shiftXY : a.shiftZ) - shift, 31);
        const int db = std::min((row < 2 ? b->shiftXY : b->shiftZ) - shift, 31);
        for (int c = 0; c < 4; ++c) {
            const std::int32_t ea = a.elements[4 * c + row] >> da;
            const std::int32_t eb = b->elements[4 * c + row] >> db;
            out.elements[4 * c + row] = blend(ea, eb, w2);
        }
    }
}

// The normal scaled to length 127 (a component of 128 would not fit a signed byte).
// In float: the squares of 32-bit components overflow 32-bit integers, and a
// reciprocal root is cheaper than an integer division per vertex.
inline void packNormal(Point n, std::int8_t* out) {
    const float x = static_cast<float>(n.x), y = static_cast<float>(n.y), z = static_cast<float>(n.z);
    const float squared = x * x + y * y + z * z;
    if (!(squared > 0.0f)) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const float scale = 127.0f / std::sqrt(squared);
    auto component = [&](float c) {
        const float v = c * scale; // rounded half away from zero
        return static_cast<std::int8_t>(std::clamp(static_cast<int>(v + std::copysign(0.5f, v)), -127, 127));
    };
    out[0] = component(x);
    out[1] = component(y);
    out[2] = component(z);
}

template <class T> struct Components {
    const T* data;
    // 16-bit input for the matrices: bytes as they are for positions, x 256 for normals.
    std::int32_t position(std::int32_t i) const { return data[i]; }
    std::int32_t normal(std::int32_t i) const { return sizeof(T) == 1 ? data[i] * 256 : data[i]; }
};

// Row sums of m brought from the matrix's scale to `shift` fewer bits: by the run's
// constant shifts, right shifts only in the usual case (Down), either way otherwise.
template <bool Down> inline std::int32_t scaleDown(std::uint32_t sum, int by) {
    return Down ? static_cast<std::int32_t>(sum) >> by : rescale(sum, by);
}

// Vertices first .. end - 1, which share one blended matrix.
template <bool Down, class P, class N> void skinRun(const Blended& m, Components<P> positions,
                                                    const Components<N>* normals, std::int32_t first,
                                                    std::int32_t end, InterleavedVertex* out) {
    const std::int32_t* e = m.elements;
    const int px = m.shiftXY - 16, pz = m.shiftZ - 16, nx = m.shiftXY - 12, nz = m.shiftZ - 12;
    auto row = [&](int r, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        return static_cast<std::uint32_t>(e[r]) * x + static_cast<std::uint32_t>(e[4 + r]) * y +
               static_cast<std::uint32_t>(e[8 + r]) * z;
    };
    for (std::int32_t v = first; v < end; ++v) {
        const std::int32_t i = 3 * v;
        const auto x = static_cast<std::uint32_t>(positions.position(i));
        const auto y = static_cast<std::uint32_t>(positions.position(i + 1));
        const auto z = static_cast<std::uint32_t>(positions.position(i + 2));
        InterleavedVertex& record = out[v];
        record.x = scaleDown<Down>(row(0, x, y, z) + static_cast<std::uint32_t>(e[12]), px);
        record.y = scaleDown<Down>(row(1, x, y, z) + static_cast<std::uint32_t>(e[13]), px);
        record.z = scaleDown<Down>(row(2, x, y, z) + static_cast<std::uint32_t>(e[14]), pz);
        if (!normals)
            continue;
        const auto a = static_cast<std::uint32_t>(normals->normal(i));
        const auto b = static_cast<std::uint32_t>(normals->normal(i + 1));
        const auto c = static_cast<std::uint32_t>(normals->normal(i + 2));
        packNormal({scaleDown<Down>(row(0, a, b, c), nx), scaleDown<Down>(row(1, a, b, c), nx),
                    scaleDown<Down>(row(2, a, b, c), nz)},
                   record.normal);
        record.pad = 0;
    }
}

template <class P, class N> void skin(const BoneInfluence* influences, const Transform::Ints& own,
                                      Components<P> positions, const Components<N>* normals,
                                      std::int32_t count, InterleavedVertex* out) {
    // Neighbouring vertices mostly share their bones and weights: the blended matrix
    // is made once per run of them.
    Blended m;
    for (std::int32_t v = 0; v < count;) {
        const BoneInfluence& influence = influences[v];
        const Node* first = influence.bones[0];
        const Node* second = influence.bones[1];
        const std::int32_t w2 = second ? influence.normalizedWeights[1] : 0;
        std::int32_t end = v + 1;
        while (end < count && influences[end].bones[0] == first && influences[end].bones[1] == second &&
               (!second || influences[end].normalizedWeights[1] == w2))
            ++end;
        blendMatrices(first ? first->skinMatrixInts : own, second ? &second->skinMatrixInts : nullptr, w2, m);
        if (m.shiftXY >= 16 && m.shiftZ >= 16)
            skinRun<true>(m, positions, normals, v, end, out);
        else
            skinRun<false>(m, positions, normals, v, end, out);
        v = end;
    }
}

template <class P> void skinWith(const BoneInfluence* influences, const Transform::Ints& own,
                                 Components<P> positions, const VertexArray* normals, std::int32_t count,
                                 InterleavedVertex* out) {
    if (!normals) {
        skin<P, std::int8_t>(influences, own, positions, nullptr, count, out);
    } else if (normals->byteData) {
        const Components<std::int8_t> n{normals->byteData};
        skin(influences, own, positions, &n, count, out);
    } else {
        const Components<std::int16_t> n{normals->shortData};
        skin(influences, own, positions, &n, count, out);
    }
}

} // namespace

void VertexBuffer::skinVertices(const SkinnedMesh& mesh, const VertexArray& positions,
                                const VertexArray* normals, std::int32_t count, InterleavedVertex* out) {
    KROX_ASSERT(positions.getComponentCount() == 3 && (!normals || normals->getComponentCount() == 3),
                "skinned positions and normals have three components");
    KROX_ASSERT(mesh.boneInfluenceCount >= count, "an influence per vertex");
    if (positions.byteData)
        skinWith(mesh.boneInfluences, mesh.skinMatrixInts, Components<std::int8_t>{positions.byteData},
                 normals, count, out);
    else
        skinWith(mesh.boneInfluences, mesh.skinMatrixInts, Components<std::int16_t>{positions.shortData},
                 normals, count, out);
}

void VertexBuffer::positionTransform(Transform& out) const {
    out.setIdentity();
    out.matrix[0] = out.matrix[5] = out.matrix[10] = positionScale;
    if (positionBias) {
        out.matrix[12] = positionBias[0];
        out.matrix[13] = positionBias[1];
        out.matrix[14] = positionBias[2];
    }
    out.classMask = out.computeMask();
}

void VertexBuffer::skin(SkinnedMesh& skinned, bool withNormals, InterleavedVertex* out) {
    // The bone matrices map the stored components (16 magnitude bits) through the
    // position scale and bias, the rest pose and the current pose into the mesh.
    Transform t;
    positionTransform(t);
    skinned.skinMatrix.setIdentity();
    skinned.calculateFinalSkinMatrix(t, 16);
    const std::int32_t n = getVertexCount();
    skinned.needWeights(n);
    skinVertices(skinned, *positions, withNormals ? normals.get() : nullptr, n, out);
}

// [SECTION] Interleaved records

void VertexBuffer::buildUnskinned(std::int32_t n, bool normalsWanted, bool& changed) {
    if (positionsDirty && positions) {
        const std::int32_t c = std::min(positions->getComponentCount(), 3);
        const int shift = positions->byteData ? 8 : 0;
        for (std::int32_t v = 0; v < n; ++v) {
            std::int32_t xyz[3] = {0, 0, 0};
            for (std::int32_t k = 0; k < c; ++k)
                xyz[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(positions->get(v, k)) << shift);
            glData[v].x = xyz[0];
            glData[v].y = xyz[1];
            glData[v].z = xyz[2];
        }
        positionsDirty = false;
        changed = true;
    }
    if (normalsDirty && normalsWanted && normals) {
        const std::int32_t c = std::min(normals->getComponentCount(), 3);
        const int shift = normals->byteData ? 0 : 8;
        for (std::int32_t v = 0; v < n; ++v) {
            for (std::int32_t k = 0; k < 3; ++k)
                glData[v].normal[k] = static_cast<std::int8_t>(k < c ? normals->get(v, k) >> shift : 0);
            glData[v].pad = 0;
        }
        normalsDirty = false;
        changed = true;
    }
}

void VertexBuffer::buildColors(std::int32_t n, bool& changed) {
    if (!colorsDirty || !colors)
        return;
    const std::int32_t c = colors->getComponentCount();
    for (std::int32_t v = 0; v < n; ++v) {
        std::uint8_t* rgba = glData[v].color;
        for (std::int32_t k = 0; k < 3; ++k)
            rgba[k] = static_cast<std::uint8_t>(colors->get(v, k));
        rgba[3] = c >= 4 ? static_cast<std::uint8_t>(colors->get(v, 3)) : 255;
    }
    colorsDirty = false;
    changed = true;
}

void VertexBuffer::buildTexCoords(std::int32_t n, bool& changed) {
    if (!texCoordsDirty)
        return;
    if (texCoords) {
        const TexCoordFixed fixed(*this);
        for (std::int32_t v = 0; v < n; ++v) {
            glData[v].s = fixed(texCoords->get(v, 0), fixed.biasS);
            glData[v].t = fixed(texCoords->get(v, 1), fixed.biasT);
        }
    } else {
        for (std::int32_t v = 0; v < n; ++v)
            glData[v].s = glData[v].t = 0;
    }
    texCoordsDirty = false;
    changed = true;
}

VertexBuffer::TexCoordFixed::TexCoordFixed(const VertexBuffer& vb) {
    const int shift = Utils::getShift(vb.texCoordScale);
    scale = Utils::floatToIntShifted(vb.texCoordScale, shift);
    biasS = vb.texCoordBias ? Utils::floatToIntShifted(vb.texCoordBias[0], 16) : 0;
    biasT =
        vb.texCoordBias && vb.texCoordBias->length > 1 ? Utils::floatToIntShifted(vb.texCoordBias[1], 16) : 0;
    down = std::min(std::max(shift - 16, 0), 31);
    up = std::min(std::max(16 - shift, 0), 31);
}

// Unsigned arithmetic: out-of-range coordinates wrap as GL_FIXED would.
std::int32_t VertexBuffer::TexCoordFixed::operator()(std::int32_t component, std::int32_t bias) const {
    const std::int32_t scaled =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(scale) * static_cast<std::uint32_t>(component));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bias) +
                                     (static_cast<std::uint32_t>(scaled >> down) << up));
}

// [SECTION] updateBuffer

void VertexBuffer::updateBuffer(Graphics3D*, SkinnedMesh* skinned, bool normalsWanted,
                                const Transform* meshTransform) {
    if (checkVersions() || !glData) {
        delete[] glData;
        glData = new InterleavedVertex[static_cast<std::size_t>(builtVertexCount)]();
        setAllDirty();
    }
    const std::int32_t n = builtVertexCount;
    bool changed = false;
    float glScale = positionScale;

    if (!skinned) {
        if (positions)
            glScale = positionScale * (positions->byteData ? 256.0f : 65536.0f);
        buildUnskinned(n, normalsWanted, changed);
    } else {
        // Skinned positions and normals live in client memory: they do not count as a
        // change of the buffer object. Normals are skinned with the positions.
        const bool skinNormals = normalsDirty && normalsWanted && normals;
        if ((positionsDirty || skinNormals) && positions) {
            skin(*skinned, skinNormals, glData);
            positionsDirty = false;
            if (skinNormals)
                normalsDirty = false;
        }
    }
    buildColors(n, changed);
    buildTexCoords(n, changed);

    // Buffer object and client arrays, through the GL cache.
    if (bufferName == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        bufferName = name;
        changed = true;
    }
    auto upload = [&] {
        GL::setArrayBuffer(bufferName);
        if (changed)
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InterleavedVertex)) * n, glData,
                         GL_STATIC_DRAW);
    };
    const char* base = nullptr;
    if (!skinned)
        upload();
    else {
        GL::setArrayBuffer(0);
        base = reinterpret_cast<const char*>(glData);
    }
    const GLsizei stride = sizeof(InterleavedVertex);
    if (positions) {
        GL::setVertexPointer(3, GL_FIXED, stride, base + offsetof(InterleavedVertex, x));
        GL::setState(GL::kVertexArrayState, true);
    } else {
        GL::setState(GL::kVertexArrayState, false);
    }
    if (normals && normalsWanted) {
        GL::setNormalPointer(GL_BYTE, stride, base + offsetof(InterleavedVertex, normal));
        GL::setState(GL::kNormalArrayState, true);
    } else {
        GL::setState(GL::kNormalArrayState, false);
    }
    if (skinned) {
        upload();
        base = nullptr;
    }
    if (colors) {
        GL::setColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(InterleavedVertex, color));
        GL::setState(GL::kColorArrayState, true);
    } else {
        GL::setState(GL::kColorArrayState, false);
        const auto argb = static_cast<std::uint32_t>(defaultColor);
        GL::setColor(static_cast<GLfixed>(((argb >> 16) & 0xFF) << 8),
                     static_cast<GLfixed>(((argb >> 8) & 0xFF) << 8),
                     static_cast<GLfixed>((argb & 0xFF) << 8), static_cast<GLfixed>((argb >> 24) << 8));
    }
    GL::setClientActiveTexture(GL_TEXTURE0);
    if (texCoords) {
        GL::setTexCoordPointer(2, GL_FIXED, stride, base + offsetof(InterleavedVertex, s));
        GL::setTexCoordArray(true);
    } else {
        GL::setTexCoordArray(false);
    }
    GL::setRescaleNormal(true);

    if (!skinned && (glScale != 1.0f || positionBias)) {
        // The scale on the fixed-point components and the bias; only its elements are
        // used, so its mask is left promising nothing.
        Transform t;
        t.matrix[0] = t.matrix[5] = t.matrix[10] = glScale;
        if (positionBias) {
            t.matrix[12] = positionBias[0];
            t.matrix[13] = positionBias[1];
            t.matrix[14] = positionBias[2];
        }
        t.classMask = 0;
        if (meshTransform) {
            float product[16];
            Transform::product(*meshTransform, t, product);
            glMultMatrixf(product);
        } else {
            Graphics3D::transformGL(t);
        }
    } else if (meshTransform) {
        Graphics3D::transformGL(*meshTransform);
    }
}

} // namespace javax::microedition::m3g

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
#include "com/velmora/memory/HeapOwner.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::Utils;

namespace javax::microedition::m3g {

namespace {} // namespace

// Elements 0, 5 and 10 form the diagonal and 12 to 14 the translation. With scale 0.5 and bias (1,
// 2, 3), component 100 maps to (51, 52, 53). The mask is recomputed because the elements are
// written directly.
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
    // The skin matrix is reset before the final bone matrices are computed from t, with 16 input
    // bits.
    skinned.skinMatrix.setIdentity();
    skinned.calculateFinalSkinMatrix(t, 16);
    const std::int32_t n = getVertexCount();
    skinned.needWeights(n);
    const VertexArray* withThese = withNormals ? normals.get() : nullptr;
    // The vertices of the submeshes being drawn; the others are not looked at.
    if (const auto* drawn = skinned.drawnVertices(positions->version)) {
        for (const SkinnedMesh::VertexSpan& span : *drawn)
            skinVertices(skinned, *positions, withThese, std::min(span.first, n), std::min(span.end, n), out);
        return;
    }
    skinVertices(skinned, *positions, withThese, 0, n, out);
}

// [SECTION] Interleaved records

void VertexBuffer::buildUnskinned(std::int32_t n, bool normalsWanted, bool& changed) {
    // Byte components are shifted left 8, short ones are not, and both go into GL_FIXED. glScale
    // multiplies by 256 or 65536 to undo this: byte 3 is stored as 768, and 768/65536 × 256 gives
    // 3 stored units. The shift is done unsigned so negative values shift without undefined
    // behaviour.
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
        // Byte normals are taken as they are, and 16-bit ones drop 8 bits to fit GL_BYTE; for
        // example, 32767 becomes 127. Missing components and the pad byte are written as 0.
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
    // get returns signed values, and the byte cast restores 0 to 255, so -1 becomes 255.
    // Three-component colours get alpha 255.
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
        // Without coordinates, both fields are still written as 0, so the uploaded data is
        // defined.
        for (std::int32_t v = 0; v < n; ++v)
            glData[v].s = glData[v].t = 0;
    }
    texCoordsDirty = false;
    changed = true;
}

VertexBuffer::TexCoordFixed::TexCoordFixed(const VertexBuffer& vb) {
    // The scale has `shift` fraction bits and the biases 16. down and up bring the scale ×
    // component product to 16 fraction bits: shift 20 gives down 4 and up 0, shift 12 gives up 4.
    // Both are clamped to 0..31 so every shift amount is defined.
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
    // checkVersions runs first, so builtVertexCount is current. The block is zero-initialised and
    // everything is marked dirty, so a new count or a first call rebuilds every part.
    if (checkVersions() || !glData) {
        delete[] glData;
        const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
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
        // Skinning writes positions and normals together, so either one being needed re-skins
        // both. changed is left alone because these fields are read from client memory, not the
        // buffer object.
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
    // Where the interleaved vertices start: an offset of 0 into the bound buffer
    // object, or the client array's address. Kept as an integer: with a buffer bound,
    // GL takes each field's offset cast to a pointer, and offsetting a null pointer
    // is undefined.
    std::uintptr_t base = 0;
    // Array pointers take the binding current when they are set. Skinned positions and normals are
    // therefore pointed at glData with no buffer bound. The buffer is then bound and base reset,
    // so colours and coordinates read offsets in the buffer object.
    if (!skinned)
        upload();
    else {
        GL::setArrayBuffer(0);
        base = reinterpret_cast<std::uintptr_t>(glData);
    }
    auto field = [&base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    const GLsizei stride = sizeof(InterleavedVertex);
    if (positions) {
        GL::setVertexPointer(3, GL_FIXED, stride, field(offsetof(InterleavedVertex, x)));
        GL::setState(GL::kVertexArrayState, true);
    } else {
        GL::setState(GL::kVertexArrayState, false);
    }
    if (normals && normalsWanted) {
        GL::setNormalPointer(GL_BYTE, stride, field(offsetof(InterleavedVertex, normal)));
        GL::setState(GL::kNormalArrayState, true);
    } else {
        GL::setState(GL::kNormalArrayState, false);
    }
    if (skinned) {
        upload();
        base = 0;
    }
    if (colors) {
        GL::setColorPointer(4, GL_UNSIGNED_BYTE, stride, field(offsetof(InterleavedVertex, color)));
        GL::setState(GL::kColorArrayState, true);
    } else {
        GL::setState(GL::kColorArrayState, false);
        const auto argb = static_cast<std::uint32_t>(defaultColor);
        // With no colour array, each channel byte is shifted left 8 into 16.16, so 0xFF gives
        // 0xFF00.
        GL::setColor(static_cast<GLfixed>(((argb >> 16) & 0xFF) << 8),
                     static_cast<GLfixed>(((argb >> 8) & 0xFF) << 8),
                     static_cast<GLfixed>((argb & 0xFF) << 8), static_cast<GLfixed>((argb >> 24) << 8));
    }
    GL::setClientActiveTexture(GL_TEXTURE0);
    if (texCoords) {
        GL::setTexCoordPointer(2, GL_FIXED, stride, field(offsetof(InterleavedVertex, s)));
        GL::setTexCoordArray(true);
    } else {
        GL::setTexCoordArray(false);
    }
    GL::setRescaleNormal(true);

    // Skinned positions already carry the scale and bias, through skin's positionTransform, so
    // nothing is multiplied for them.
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
        // The mesh transform and the scale-and-bias matrix go onto the modelview as one product,
        // with one glMultMatrixf instead of two.
        if (meshTransform) {
            float product[16];
            Transform::product(*meshTransform, t, product);
            glMultMatrixf(product);
        } else {
            Graphics3D::transformGL(t);
        }
    } else if (meshTransform) {
        // With no scale or bias to apply, only the mesh transform is multiplied on.
        Graphics3D::transformGL(*meshTransform);
    }
}

} // namespace javax::microedition::m3g

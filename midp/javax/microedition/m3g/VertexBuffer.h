#pragma once
// VertexBuffer: the vertex arrays of one mesh (positions with scale and bias, normals,
// colours, texture coordinates of unit 0 with scale and bias, a default colour) and
// what the active rendering path makes of them.
//
// - OpenGL ES path (updateBuffer): an interleaved array of 28-byte InterleavedVertex
//   records in a buffer object, rebuilt part by part when an array changes (version
//   stamps and dirty flags) and uploaded with the static-draw hint only when
//   something changed. Unskinned positions keep their stored units and the position
//   scale and bias go onto the modelview; a skinned mesh is skinned on the CPU into
//   16.16 positions and normals used from client memory, two bones per vertex.
// - Software path: a block of VertexBuffer::Vertex records (21 ints each) that the
//   software transforms fill and the rasteriser reads, made by the first of them
//   (the OpenGL ES path has none) and grown only for more vertices.
//
// The vertex count is that of the first array present of positions, normals, colours
// and texture coordinates. The file reader makes sure that every present array has
// that many vertices (and positions and normals three components, colours 3 or 4
// bytes, texture coordinates 2 or 3 components); code that builds buffers keeps the
// same rules (checked in debug builds where updateBuffer reads them).
//
// The GL buffer name is made on the first updateBuffer, so buffers load and live
// without a GL context; it is deleted with the buffer while a context exists.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Object3D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBufferVertex.h"

namespace javax::microedition::m3g {

class Graphics3D;
class SkinnedMesh;

// One vertex as OpenGL ES reads it, stride 28: positions and texture coordinates
// GL_FIXED, the normal GL_BYTE, the colour GL_UNSIGNED_BYTE R, G, B, A.
struct InterleavedVertex {
    std::int32_t x, y, z;
    std::int8_t normal[3];
    std::int8_t pad;
    std::uint8_t color[4];
    std::int32_t s, t;
};
static_assert(sizeof(InterleavedVertex) == 28, "the GL layout is 28 bytes");

class VertexBuffer : public Object3D {
public:
    M3G_CLASS(VertexBuffer, Object3D, 0x4D330015)

    // The software vertex record (see VertexBufferVertex.h for its 21 ints).
    using Vertex = VertexBufferVertex;

    VertexBuffer();
    ~VertexBuffer() override;

    std::int32_t getVertexCount() const;
    com::velmora::memory::Reference<VertexArray> getPositions() const { return positions; }
    com::velmora::memory::Reference<VertexArray> getNormals() const { return normals; }
    com::velmora::memory::Reference<VertexArray> getColors() const { return colors; }
    com::velmora::memory::Reference<VertexArray> getTexCoords() const { return texCoords; }
    std::int32_t getDefaultColor() const { return defaultColor; }

    // Installs the positions with their scale and bias (the bias array is shared, may
    // be null).
    void setPositions(com::velmora::memory::Reference<VertexArray> array, float scale,
                      com::velmora::memory::ArrayReference<float> bias);
    // Installs the coordinates of unit `index` (only unit 0 is kept) with their scale;
    // a non-null bias is copied, a null one keeps the previous bias.
    void setTexCoords(std::int32_t index, com::velmora::memory::Reference<VertexArray> array, float scale,
                      com::velmora::memory::ArrayReference<float> bias);
    void setDefaultColor(std::int32_t argb);

    bool isCompatible(AnimationTrack* track) override;
    // ALPHA replaces the default colour's alpha, COLOR its RGB.
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A new buffer sharing the arrays and bias arrays, with (later) vertex records and
    // a GL buffer of its own.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    // OpenGL ES path: rebuilds what changed, uploads it and sets the client arrays
    // through the GL cache, with the modelview of the mesh loaded (the position scale
    // and bias of an unskinned buffer are multiplied onto it). `skinned` names the
    // skinned mesh whose skeleton deforms the positions and normals, or is null. With
    // `meshTransform` the modelview is not loaded yet: the mesh transform and the
    // scale and bias go onto it as one product, one glMultMatrixf.
    void updateBuffer(Graphics3D* g3d, SkinnedMesh* skinned, bool normalsWanted,
                      const Transform* meshTransform = nullptr);

    // Software path. Eye space for lighting: eyeX..eyeZ (8 fraction bits) and the
    // normals (length 256) of every record, recomputed only when the modelview, the
    // data or the vertex count changed (or the mesh is skinned).
    void transformToView(Transform& modelview, bool positionsWanted, bool normalsWanted,
                         SkinnedMesh* skinned);
    // Software path. clipX..screenY of every record through `screen` (each distinct
    // position computed once, twins copied through the duplicate-vertex map), the
    // colour, the lighting seeds from baseColor (lightingWanted) and the coordinates
    // of the texUnitCount units texUnits[k] at ints 19 + k, 20 + k; each part only
    // when its data, the transform or the vertex count changed.
    void transformToScreen(Transform& screen, int texUnitCount, const int* texUnits, bool colorsWanted,
                           bool lightingWanted, unsigned int baseColor, SkinnedMesh* skinned);

    // The transform from stored components to mesh coordinates: the position scale on
    // the diagonal, the bias (when there is one) as translation.
    void positionTransform(Transform& out) const;
    // The skinning pass of `skinned` over this buffer's positions, then the vertices
    // of the submeshes its last render queued (every vertex when that render is not the
    // positions' last change) skinned into `out`, with the normals when asked.
    void skin(SkinnedMesh& skinned, bool withNormals, InterleavedVertex* out);
    // Skins vertices first .. end - 1 into `out` (stride 28, record v for vertex v):
    // 16.16 positions from the stored components, and with `normals` the normals
    // scaled to length 127. Bone matrices must be valid
    // (SkinnedMesh::calculateFinalSkinMatrix with 16 input bits).
    static void skinVertices(const SkinnedMesh& mesh, const VertexArray& positions,
                             const VertexArray* normals, std::int32_t first, std::int32_t end,
                             InterleavedVertex* out);
    static void skinVertices(const SkinnedMesh& mesh, const VertexArray& positions,
                             const VertexArray* normals, std::int32_t count, InterleavedVertex* out) {
        skinVertices(mesh, positions, normals, 0, count, out);
    }

    // The form of skinVertices' loop: one vertex at a time, or eight at a time in AVX2
    // on x86-64 processors that have it (chosen at first use). Both give the same
    // records bit for bit; tests run each in turn.
    enum class SkinningVariant { Generic, Avx2 };
    static SkinningVariant skinningVariant();
    // Skins with `v` from now on; false (and no change) when this processor cannot.
    static bool useSkinningVariant(SkinningVariant v);

    Transform viewTransform;
    Transform screenTransform;
    com::velmora::memory::ArrayReference<float> positionBias;
    float positionScale;
    com::velmora::memory::ArrayReference<float> texCoordBias;
    float texCoordScale;
    com::velmora::memory::Reference<VertexArray> positions;
    com::velmora::memory::Reference<VertexArray> normals;
    com::velmora::memory::Reference<VertexArray> colors;
    com::velmora::memory::Reference<VertexArray> texCoords;
    std::int32_t defaultColor;
    std::uint32_t bufferName;
    InterleavedVertex* glData;
    Vertex* vertices;            // null until the software path first transforms
    std::int32_t vertexCapacity; // records in `vertices`
    std::int32_t builtVertexCount;
    bool positionsDirty;
    bool screenPositionsDirty;
    bool normalsDirty;
    bool colorsDirty;
    bool texCoordsDirty;
    std::int32_t positionsVersion;
    std::int32_t normalsVersion;
    std::int32_t colorsVersion;
    std::int32_t texCoordsVersion;

    // Sets the dirty flags of arrays whose version moved on, and all of them when the
    // vertex count differs from builtVertexCount (which then takes it). True when the
    // count changed.
    bool checkVersions();

private:
    void setAllDirty();
    // Makes `vertices` hold at least n records (reallocated, contents not kept).
    void reserveVertices(std::int32_t n);
    void buildUnskinned(std::int32_t n, bool normalsWanted, bool& changed);
    void buildColors(std::int32_t n, bool& changed);
    void buildTexCoords(std::int32_t n, bool& changed);
    // A texture coordinate in 16.16 as both paths compute it (unsigned, wrapping).
    struct TexCoordFixed {
        std::int32_t scale, biasS, biasT;
        int down, up;
        explicit TexCoordFixed(const VertexBuffer& vb);
        std::int32_t operator()(std::int32_t component, std::int32_t bias) const;
    };
    // Skinned 16.16 mesh-space positions (and normals of length 127) of every vertex
    // in `skinScratch`; the number of fraction bits to drop so that every coordinate
    // fits 15 magnitude bits.
    int skinForSoftware(SkinnedMesh& skinned, bool withNormals);
    InterleavedVertex* skinScratch = nullptr;
    std::int32_t skinScratchCount = 0;
};

} // namespace javax::microedition::m3g

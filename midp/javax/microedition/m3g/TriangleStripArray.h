#pragma once
// TriangleStripArray: triangle strips over a VertexBuffer, given implicitly
// (consecutive vertex indices from firstIndex) or explicitly (an index list, consumed
// strip after strip), with the length of each strip. The software path walks the
// strips themselves.
//
// On the OpenGL ES path (OpenGL::instance non-null when update runs) the strips are
// also joined into one strip of 16-bit indices, each strip after the first starting
// at an even position (so its winding holds) with repeated indices at the joins (so
// they add only degenerate triangles), and uploaded to an element-array buffer of
// the array's own: a submesh is one glDrawElements of GL_TRIANGLE_STRIP. The buffer
// name is made on the first upload, so arrays load and work without a GL context.
//
// Strips are at least 3 indices long and an explicit list holds at least the sum of
// the strip lengths: the file reader rejects other arrays, the constructors assert.
// Indices are kept below 65536 by the Mesh, which checks them against its vertex
// count (getMaxIndex).

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "javax/microedition/m3g/IndexBuffer.h"

namespace javax::microedition::m3g {

class TriangleStripArray : public IndexBuffer {
public:
    M3G_CLASS(TriangleStripArray, IndexBuffer, 0x4D33000B)

    // Explicit: copies of both arrays, then update.
    TriangleStripArray(com::velmora::memory::ArrayReference<std::int32_t> indices,
                       com::velmora::memory::ArrayReference<std::int32_t> stripLengths);
    // Implicit: strips of consecutive indices from firstIndex, then update.
    TriangleStripArray(std::int32_t firstIndex,
                       com::velmora::memory::ArrayReference<std::int32_t> stripLengths);
    // Empty, for the file reader: firstIndex -1, no arrays.
    TriangleStripArray();
    ~TriangleStripArray() override;

    bool isExplicit() const { return static_cast<bool>(indices); }
    // The number of strips and of indices they use.
    std::int32_t getStripCount() const { return stripLengths ? stripLengths->length : 0; }
    std::int32_t getIndexCount() const;
    // The largest vertex index of the strips, -1 when there are none.
    std::int64_t getMaxIndex() const;
    // OpenGL ES path: builds the joined strip and uploads it; nothing otherwise.
    void update();

    // Encodings 0-2 (implicit start as UInt32, Byte, UInt16) and 128-130 (explicit
    // indices likewise). Rejected: other encodings, strips shorter than 3, more
    // indices in the strips than the explicit list holds.
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A new array with its own buffer sharing the very same arrays.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t firstIndex;
    unsigned int glBufferName; // 0 until the first upload
    com::velmora::memory::ArrayReference<std::uint16_t> joinedStrip;
    com::velmora::memory::ArrayReference<std::int32_t> indices;
    com::velmora::memory::ArrayReference<std::int32_t> stripLengths;

private:
    // Whether the strips fit the rules above.
    bool valid() const;
};

} // namespace javax::microedition::m3g

/*
 * Holds the strips of an index buffer and, when an OpenGL ES renderer exists, one joined strip in
 * a GL buffer. Both constructors copy the caller's arrays, assert the strip rules through valid
 * and call update; read fills the same fields from a file, applying the same strip rules plus a
 * 16-bit limit on implicit strips, and then calls update. update makes the GL buffer name on first
 * use and refills it on each call, and the destructor deletes it when a context is present.
 */
#include "javax/microedition/m3g/TriangleStripArray.h"

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/HeapOwner.h"
#include "java/lang/System.h"
#include "platform/gl.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

ArrayReference<std::int32_t> copyOf(const ArrayReference<std::int32_t>& source) {
    // A null array stays null, so an implicit array keeps indices null and isExplicit false.
    if (!source)
        return nullptr;
    auto copy = ArrayReference<std::int32_t>::create(source->length);
    java::lang::System::arraycopy(source, 0, copy, 0, source->length);
    return copy;
}

} // namespace

TriangleStripArray::TriangleStripArray() : firstIndex(-1), glBufferName(0) {}

TriangleStripArray::TriangleStripArray(ArrayReference<std::int32_t> indexList,
                                       ArrayReference<std::int32_t> lengths)
    : TriangleStripArray() {
    KROX_CHECK_NOT_NULL(indexList.get());
    indices = copyOf(indexList);
    stripLengths = copyOf(lengths);
    KROX_ASSERT(valid(), "strips shorter than 3 or longer than the index list");
    update();
}

TriangleStripArray::TriangleStripArray(std::int32_t first, ArrayReference<std::int32_t> lengths)
    : TriangleStripArray() {
    firstIndex = first;
    stripLengths = copyOf(lengths);
    KROX_ASSERT(valid() && first >= 0, "strips shorter than 3 or a negative first index");
    update();
}

TriangleStripArray::~TriangleStripArray() {
    if (glBufferName != 0 && GL::hasContext())
        glDeleteBuffers(1, &glBufferName);
    stripLengths = nullptr;
    indices = nullptr;
    joinedStrip = nullptr;
}

std::int32_t TriangleStripArray::getIndexCount() const {
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < getStripCount(); ++i)
        total += stripLengths[i];
    return static_cast<std::int32_t>(total);
}

std::int64_t TriangleStripArray::getMaxIndex() const {
    const std::int32_t used = getIndexCount();
    if (used <= 0)
        return -1;
    // Implicit strips use firstIndex up to firstIndex + used - 1: first 10 with strips of 3 and 4
    // gives 16.
    if (!indices)
        return std::int64_t(firstIndex) + used - 1;
    std::int64_t most = -1;
    // Entries are taken as unsigned, so a negative one counts as 2^31 or more and exceeds any
    // vertex count; only the first used entries, within the list's length, are scanned.
    for (std::int32_t i = 0; i < used && i < indices->length; ++i)
        most = std::max<std::int64_t>(most, static_cast<std::uint32_t>(indices[i]));
    return most;
}

bool TriangleStripArray::valid() const {
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < getStripCount(); ++i) {
        if (stripLengths[i] < 3)
            return false;
        total += stripLengths[i];
    }
    // A null or empty stripLengths passes; the total is checked against the list only for explicit
    // arrays.
    return !indices || total <= indices->length;
}

void TriangleStripArray::update() {
    if (!com::velmora::m3g::OpenGL::instance)
        return;
    const std::int32_t n = getStripCount();
    // Sizes the joined strip with the same steps as the fill below. For each strip: one repeat of
    // its first index unless it is the first strip, another when that leaves an odd position, the
    // strip itself, and one repeat of its last index unless it is the last strip. Lengths 3 and 4:
    // 3 + 1, then 1 + 1 + 4, 10 in all.
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (i > 0)
            ++total;
        if (total & 1)
            ++total;
        total += stripLengths[i];
        if (i < n - 1)
            ++total;
    }
    const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
    joinedStrip = ArrayReference<std::uint16_t>::create(total);
    std::int32_t at = 0;
    std::int32_t source = 0;
    // The source index of strip entry k; past an explicit list's end (only possible
    // when the asserts are off) the last entry repeats, so nothing is read outside it.
    auto index = [&](std::int32_t k) -> std::int32_t {
        if (!indices)
            return firstIndex + k;
        if (indices->length == 0)
            return 0;
        return indices[std::min(k, indices->length - 1)];
    };
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t length = stripLengths[i];
        if (length <= 0)
            continue;
        // With strips a0 a1 a2 and b0 b1 b2 b3 the result is a0 a1 a2 a2 b0 b0 b0 b1 b2 b3: b0
        // starts its strip at the even position 6, and every triangle that touches a repeat has
        // two equal corners.
        if (i > 0)
            joinedStrip[at++] = static_cast<std::uint16_t>(index(source));
        if (at & 1)
            joinedStrip[at++] = static_cast<std::uint16_t>(index(source));
        // The cast keeps only the low 16 bits of each index.
        for (std::int32_t k = 0; k < length; ++k)
            joinedStrip[at++] = static_cast<std::uint16_t>(index(source + k));
        if (i < n - 1)
            joinedStrip[at++] = static_cast<std::uint16_t>(index(source + length - 1));
        source += length;
    }
    if (glBufferName == 0)
        glGenBuffers(1, &glBufferName);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, glBufferName);
    // Two bytes per entry; an empty joined strip uploads a zero-size buffer with no data pointer,
    // and the binding is reset to 0 afterwards.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total) * 2,
                 total > 0 ? joinedStrip->elements : nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TriangleStripArray::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    const int encoding = s->readByte();
    if (s->failed())
        return;
    if (encoding < 128) {
        switch (encoding) {
        case 0:
            firstIndex = s->readInt32();
            break;
        case 1:
            firstIndex = s->readByte();
            break;
        case 2:
            firstIndex = s->readUInt16();
            break;
        default:
            return s->fail(M3GInputStream::kEnumeration, "strip encoding " + std::to_string(encoding));
        }
        // A 32-bit start of 2^31 or more reads as negative and is rejected; the message shows it
        // unsigned.
        if (!s->failed() && firstIndex < 0)
            return s->fail(M3GInputStream::kIndex,
                           "first index " + std::to_string(std::uint32_t(firstIndex)) + " is beyond 2^31");
    } else {
        // Explicit encodings index this table by encoding - 128: 128 gives 4-byte, 129 1-byte and
        // 130 2-byte entries.
        static constexpr int kSizes[3] = {4, 1, 2};
        if (encoding > 130)
            return s->fail(M3GInputStream::kEnumeration, "strip encoding " + std::to_string(encoding));
        const int size = kSizes[encoding - 128];
        const auto count = static_cast<std::uint32_t>(s->readUInt32());
        // Both checks use 64-bit products and run before the array is created: count x size for
        // the stored entries, count x 4 for the int32 array.
        if (!s->fits(std::int64_t(count) * size, "strip indices") ||
            !s->reserve(std::int64_t(count) * 4, "strip indices"))
            return;
        indices = ArrayReference<std::int32_t>::create(static_cast<std::int32_t>(count));
        for (std::uint32_t i = 0; i < count; ++i)
            indices[static_cast<std::int32_t>(i)] = size == 4   ? s->readInt32()
                                                    : size == 1 ? s->readByte()
                                                                : s->readUInt16();
    }
    const auto strips = static_cast<std::uint32_t>(s->readUInt32());
    if (!s->fits(std::int64_t(strips) * 4, "strip lengths") ||
        !s->reserve(std::int64_t(strips) * 4, "strip lengths"))
        return;
    stripLengths = ArrayReference<std::int32_t>::create(static_cast<std::int32_t>(strips));
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < strips; ++i) {
        const std::int32_t length = s->readInt32();
        if (s->failed())
            return;
        if (length < 3)
            return s->fail(M3GInputStream::kCount, "strip " + std::to_string(i) + " has " +
                                                       std::to_string(std::uint32_t(length)) +
                                                       " indices, fewer than 3");
        stripLengths[static_cast<std::int32_t>(i)] = length;
        total += length;
    }
    // Checked once after all lengths are in, on their 64-bit sum.
    if (indices && total > indices->length)
        return s->fail(M3GInputStream::kCount, "the strips use " + std::to_string(total) +
                                                   " indices, the list holds " +
                                                   std::to_string(indices->length));
    // Implicit strips end at firstIndex + total - 1: first 65533 with 3 indices ends at 65535 and
    // passes, first 65534 would reach 65536 and fails.
    if (!indices && std::int64_t(firstIndex) + total > 65536)
        return s->fail(M3GInputStream::kIndex, "implicit strips from " + std::to_string(firstIndex) + " of " +
                                                   std::to_string(total) + " indices pass 65535");
    update();
}

Reference<Object3D> TriangleStripArray::getDublicate() {
    // The index arrays are shared, but update gives the copy its own buffer name and, on the GL
    // path, a freshly built joined strip in place of the shared one.
    Reference<TriangleStripArray> copy(new TriangleStripArray());
    copy->firstIndex = firstIndex;
    copy->joinedStrip = joinedStrip;
    copy->indices = indices;
    copy->stripLengths = stripLengths;
    copy->update();
    return copy;
}

} // namespace javax::microedition::m3g

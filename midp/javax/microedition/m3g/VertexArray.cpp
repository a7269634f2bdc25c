/*
 * Stores vertex components as 8- or 16-bit integers and, for the software path, a map from each
 * vertex to the lowest-indexed vertex with equal components. allocate, set and read all mark the
 * map dirty, and updateReferenceIndices rebuilds it on demand, by hashing for up to four
 * components and by a stable merge sort otherwise. read validates the header, reserves memory,
 * allocates and decodes, undoing delta encoding as it goes.
 */
#include "javax/microedition/m3g/VertexArray.h"

#include <cstring>
#include <string>
#include <vector>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/Checks.h"
#include "com/velmora/memory/HeapOwner.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

// Vertex a's components compared with vertex b's: negative, 0 or positive.
template <class T> int compareVertices(const T* data, std::int32_t n, std::int32_t a, std::int32_t b) {
    // Lexicographic: the first differing component decides.
    const T* x = data + a * n;
    const T* y = data + b * n;
    for (std::int32_t c = 0; c < n; ++c)
        if (x[c] != y[c])
            return x[c] < y[c] ? -1 : 1;
    return 0;
}

template <class T>
void mergeSort(const T* data, std::int32_t n, std::int32_t* dst, std::int32_t* src, std::int32_t count) {
    // Sorts src's count vertex indices into dst: the halves are sorted into dst, copied back into
    // src and merged into dst, so src is scratch and ends up overwritten.
    if (count <= 1) {
        if (count == 1)
            dst[0] = src[0];
        return;
    }
    const std::int32_t half = count / 2;
    mergeSort(data, n, dst, src, half);
    mergeSort(data, n, dst + half, src + half, count - half);
    std::memcpy(src, dst, sizeof(std::int32_t) * static_cast<std::size_t>(count));
    std::int32_t l = 0, r = half, out = 0;
    // Ties take the left element, so the sort is stable and equal vertices keep their index order.
    while (l < half && r < count)
        dst[out++] = compareVertices(data, n, src[l], src[r]) <= 0 ? src[l++] : src[r++];
    while (l < half)
        dst[out++] = src[l++];
    while (r < count)
        dst[out++] = src[r++];
}

template <class T> void findReferences(const T* data, std::int32_t n, const std::int32_t* sorted,
                                       std::int32_t count, std::int32_t* references) {
    std::int32_t first = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // A new run starts at each change of components; with a stable sort of 0..count-1 the
        // run's first entry is its lowest index, which every member takes. Sorted order 2, 0, 5
        // with 0 and 5 equal maps 2 to 2 and both 0 and 5 to 0.
        if (i == 0 || compareVertices(data, n, sorted[first], sorted[i]) != 0)
            first = i;
        references[sorted[i]] = sorted[first];
    }
}

// A vertex's components (at most four of 16 bits) packed into one key.
template <class T> std::uint64_t vertexKey(const T* data, std::int32_t n, std::int32_t v) {
    std::uint64_t key = 0;
    // Each component keeps its 16-bit pattern, a byte sign-extended first (-1 gives 0xFFFF), so
    // vertices of up to four components get equal keys only when all components are equal.
    for (std::int32_t c = 0; c < n; ++c)
        key = key << 16 | static_cast<std::uint16_t>(data[v * n + c]);
    return key;
}

// The duplicate-vertex map in one pass: vertices in index order go into a hash table
// of their components, each taking the index of the first that went in with its
// components, which is the lowest index among its equals (the vertex itself when it is
// the first). The same map as sorting and walking the runs of equal vertices.
template <class T>
void mapTwins(const T* data, std::int32_t n, std::int32_t count, std::int32_t* references) {
    std::uint32_t capacity = 16;
    // A power of two, at least 16 and at least twice the vertex count, so the table is at most
    // half full and probing always reaches an empty slot: 100 vertices give 256 slots.
    while (capacity < 2 * static_cast<std::uint32_t>(count))
        capacity *= 2;
    const std::uint32_t mask = capacity - 1;
    std::vector<std::int32_t> slots(capacity, -1);
    for (std::int32_t v = 0; v < count; ++v) {
        const std::uint64_t key = vertexKey(data, n, v);
        // A multiplicative hash: the shift keeps high bits of the product and the mask fits them
        // to the table.
        std::uint32_t slot = static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
        // Linear probing compares full keys, so a slot collision only moves on to the next slot.
        while (slots[slot] >= 0 && vertexKey(data, n, slots[slot]) != key)
            slot = (slot + 1) & mask;
        if (slots[slot] < 0)
            slots[slot] = v;
        references[v] = slots[slot];
    }
}

} // namespace

VertexArray::VertexArray()
    : byteData(nullptr), shortData(nullptr), referenceIndices(nullptr), vertexCount(0), componentSize(0),
      componentCount(0), version(0), precisionBits(0), referenceIndicesDirty(true) {}

VertexArray::VertexArray(std::int32_t numVertices, std::int32_t numComponents, std::int32_t size)
    : VertexArray() {
    allocate(numVertices, numComponents, size);
}

VertexArray::~VertexArray() {
    release();
}

void VertexArray::allocate(std::int32_t numVertices, std::int32_t numComponents, std::int32_t size) {
    // Frees any previous data and the twin map, so the map is later allocated at the new vertex
    // count.
    release();
    vertexCount = numVertices;
    componentCount = numComponents;
    componentSize = size;
    const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
    const auto values = static_cast<std::size_t>(numVertices) * static_cast<std::size_t>(numComponents);
    // Exactly one of byteData and shortData is non-null after this; the trailing () fills the new
    // array with zeros.
    if (size == 1)
        byteData = new std::int8_t[values]();
    else
        shortData = new std::int16_t[values]();
    referenceIndicesDirty = true;
}

void VertexArray::release() {
    delete[] byteData;
    delete[] shortData;
    delete[] referenceIndices;
    byteData = nullptr;
    shortData = nullptr;
    referenceIndices = nullptr;
}

void VertexArray::set(std::int32_t firstVertex, std::int32_t numVertices,
                      ArrayReference<std::int16_t> values) {
    KROX_ASSERT(shortData != nullptr, "set on a byte VertexArray");
    KROX_CHECK_RANGE(firstVertex, firstVertex + numVertices, vertexCount);
    // values must hold numVertices x componentCount entries; vertex v starts at v x
    // componentCount.
    const std::int32_t n = numVertices * componentCount;
    KROX_CHECK_RANGE(0, n, values->length);
    std::memcpy(shortData + firstVertex * componentCount, values->elements,
                sizeof(std::int16_t) * static_cast<std::size_t>(n));
    // Set data counts as full 16-bit precision, the same as a 2-byte array from a file.
    precisionBits = 15;
    ++version;
    referenceIndicesDirty = true;
}

void VertexArray::updateReferenceIndices() {
    // The map is built only when no OpenGL ES renderer exists and the data changed since the last
    // build.
    if (com::velmora::m3g::OpenGL::instance || !referenceIndicesDirty)
        return;
    // Allocated once per data allocation; the release in allocate drops it.
    if (!referenceIndices) {
        const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
        referenceIndices = new std::int32_t[static_cast<std::size_t>(vertexCount)]();
    }
    if (componentCount <= 0) {
        // No components to tell vertices apart: every one is the first's twin.
        for (std::int32_t v = 0; v < vertexCount; ++v)
            referenceIndices[v] = 0;
    } else if (componentCount <= 4) {
        if (byteData)
            mapTwins(byteData, componentCount, vertexCount, referenceIndices);
        else if (shortData)
            mapTwins(shortData, componentCount, vertexCount, referenceIndices);
    } else {
        // More components than a key holds: sorted, then walked run by run.
        std::vector<std::int32_t> sorted(static_cast<std::size_t>(vertexCount) + 1),
            work(static_cast<std::size_t>(vertexCount) + 1);
        // work starts as the identity order 0..vertexCount-1, which the stable sort needs for
        // lowest-index twins.
        for (std::int32_t v = 0; v < vertexCount; ++v)
            work[static_cast<std::size_t>(v)] = v;
        if (byteData) {
            sortByteComponents(byteData, componentCount, sorted.data(), work.data(), vertexCount);
            findReferences(byteData, componentCount, sorted.data(), vertexCount, referenceIndices);
        } else if (shortData) {
            sortShortComponents(shortData, componentCount, sorted.data(), work.data(), vertexCount);
            findReferences(shortData, componentCount, sorted.data(), vertexCount, referenceIndices);
        }
    }
    referenceIndicesDirty = false;
}

void VertexArray::sortByteComponents(const std::int8_t* data, std::int32_t n, std::int32_t* dst,
                                     std::int32_t* src, std::int32_t count) {
    mergeSort(data, n, dst, src, count);
}

void VertexArray::sortShortComponents(const std::int16_t* data, std::int32_t n, std::int32_t* dst,
                                      std::int32_t* src, std::int32_t count) {
    mergeSort(data, n, dst, src, count);
}

void VertexArray::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    const std::int32_t size = s->readByte();
    const std::int32_t count = s->readByte();
    const std::int32_t encoding = s->readByte();
    const std::int32_t vertices = s->readUInt16();
    if (s->failed())
        return;
    if (size != 1 && size != 2)
        return s->fail(M3GInputStream::kEnumeration,
                       "component size " + std::to_string(size) + " is not 1 or 2");
    if (count < 2 || count > 4)
        return s->fail(M3GInputStream::kCount, "component count " + std::to_string(count) + " is not 2 to 4");
    if (encoding != 0 && encoding != 1)
        return s->fail(M3GInputStream::kEnumeration,
                       "encoding " + std::to_string(encoding) + " is not 0 or 1");
    // At most 65535 x 4 x 2 bytes: allocated before the data is read, so a short
    // object fails on the overrun like any other.
    const std::int64_t values = std::int64_t(vertices) * count;
    // Asks for the data bytes plus 4 bytes per vertex, the size of the int32 twin map: 1000
    // vertices of 3 shorts ask for 6000 + 4000 bytes.
    if (!s->reserve(values * size + 4 * vertices, "vertices"))
        return;
    allocate(vertices, count, size);
    std::int32_t running[4] = {0, 0, 0, 0};
    // Decoded in place when all the values are there, else read one by one up to where
    // the data ends (which fails there).
    const std::uint8_t* p = s->take(static_cast<int>(values * size));
    for (std::int64_t i = 0; i < values; ++i) {
        std::int32_t value;
        // 16-bit values are little-endian: bytes 0x34, 0x12 give 0x1234.
        if (p)
            value = size == 1 ? static_cast<std::int8_t>(p[i])
                              : static_cast<std::int16_t>(p[2 * i] | p[2 * i + 1] << 8);
        else
            value = size == 1 ? static_cast<std::int8_t>(s->readByte()) : s->readInt16();
        // Encoding 1 stores deltas per component; i % count picks that component's running sum,
        // which wraps at the component width: byte deltas 100 and 100 give 100 and then -56.
        if (encoding == 1) {
            std::int32_t& sum = running[i % count];
            sum = size == 1 ? static_cast<std::int8_t>(sum + value) : static_cast<std::int16_t>(sum + value);
            value = sum;
        }
        if (size == 1)
            byteData[i] = static_cast<std::int8_t>(value);
        else
            shortData[i] = static_cast<std::int16_t>(value);
    }
    precisionBits = size == 1 ? 8 : 15;
    // version counts every data change; the twin map is rebuilt on its next use.
    ++version;
    referenceIndicesDirty = true;
}

Reference<Object3D> VertexArray::getDublicate() {
    // The constructor allocates a zero-filled array of the same shape; the data is copied over it,
    // followed by the twin map and its dirty state.
    Reference<VertexArray> copy(new VertexArray(vertexCount, componentCount, componentSize));
    const auto values = static_cast<std::size_t>(vertexCount) * static_cast<std::size_t>(componentCount);
    if (byteData)
        std::memcpy(copy->byteData, byteData, values);
    if (shortData)
        std::memcpy(copy->shortData, shortData, 2 * values);
    if (referenceIndices) {
        copy->referenceIndices = new std::int32_t[static_cast<std::size_t>(vertexCount)];
        std::memcpy(copy->referenceIndices, referenceIndices, 4 * static_cast<std::size_t>(vertexCount));
    }
    copy->referenceIndicesDirty = referenceIndicesDirty;
    return copy;
}

} // namespace javax::microedition::m3g

#include "javax/microedition/m3g/VertexArray.h"

#include <cstring>
#include <string>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/Checks.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

// Vertex a's components compared with vertex b's: negative, 0 or positive.
template <class T> int compareVertices(const T* data, std::int32_t n, std::int32_t a, std::int32_t b) {
    const T* x = data + a * n;
    const T* y = data + b * n;
    for (std::int32_t c = 0; c < n; ++c)
        if (x[c] != y[c])
            return x[c] < y[c] ? -1 : 1;
    return 0;
}

template <class T>
void mergeSort(const T* data, std::int32_t n, std::int32_t* dst, std::int32_t* src, std::int32_t count) {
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
        if (i == 0 || compareVertices(data, n, sorted[first], sorted[i]) != 0)
            first = i;
        references[sorted[i]] = sorted[first];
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
    release();
    vertexCount = numVertices;
    componentCount = numComponents;
    componentSize = size;
    const auto values = static_cast<std::size_t>(numVertices) * static_cast<std::size_t>(numComponents);
    if (size == 1)
        byteData = new std::int8_t[values]();
    else
        shortData = new std::int16_t[values]();
    referenceIndices = new std::int32_t[static_cast<std::size_t>(numVertices)]();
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
    const std::int32_t n = numVertices * componentCount;
    KROX_CHECK_RANGE(0, n, values->length);
    std::memcpy(shortData + firstVertex * componentCount, values->elements,
                sizeof(std::int16_t) * static_cast<std::size_t>(n));
    precisionBits = 15;
    ++version;
    referenceIndicesDirty = true;
    updateReferenceIndices();
}

void VertexArray::updateReferenceIndices() {
    if (com::velmora::m3g::OpenGL::instance || !referenceIndicesDirty)
        return;
    auto* sorted = new std::int32_t[static_cast<std::size_t>(vertexCount) + 1]();
    auto* work = new std::int32_t[static_cast<std::size_t>(vertexCount) + 1]();
    for (std::int32_t v = 0; v < vertexCount; ++v)
        work[v] = v;
    if (byteData) {
        sortByteComponents(byteData, componentCount, sorted, work, vertexCount);
        findReferences(byteData, componentCount, sorted, vertexCount, referenceIndices);
    } else if (shortData) {
        sortShortComponents(shortData, componentCount, sorted, work, vertexCount);
        findReferences(shortData, componentCount, sorted, vertexCount, referenceIndices);
    }
    delete[] sorted;
    delete[] work;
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
    if (!s->reserve(values * size + 4 * vertices, "vertices"))
        return;
    allocate(vertices, count, size);
    std::int32_t running[4] = {0, 0, 0, 0};
    for (std::int64_t i = 0; i < values; ++i) {
        std::int32_t value = size == 1 ? static_cast<std::int8_t>(s->readByte()) : s->readInt16();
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
    ++version;
    referenceIndicesDirty = true;
    updateReferenceIndices();
}

Reference<Object3D> VertexArray::getDublicate() {
    Reference<VertexArray> copy(new VertexArray(vertexCount, componentCount, componentSize));
    const auto values = static_cast<std::size_t>(vertexCount) * static_cast<std::size_t>(componentCount);
    if (byteData)
        std::memcpy(copy->byteData, byteData, values);
    if (shortData)
        std::memcpy(copy->shortData, shortData, 2 * values);
    std::memcpy(copy->referenceIndices, referenceIndices, 4 * static_cast<std::size_t>(vertexCount));
    copy->referenceIndicesDirty = referenceIndicesDirty;
    return copy;
}

} // namespace javax::microedition::m3g

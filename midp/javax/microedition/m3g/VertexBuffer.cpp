/*
 * Handles the VertexBuffer state that does not depend on the rendering path: construction and
 * teardown, the setters, animation of the default colour, loading from an M3G stream, duplication,
 * and the version check. Setters and read record each array's version stamp and raise dirty flags.
 * checkVersions later compares those stamps with the arrays, so changes made through an array
 * itself are seen too. It also marks everything dirty when the vertex count changes. Path code
 * such as updateBuffer then rebuilds only the parts whose flags are set and clears them.
 */
#include "javax/microedition/m3g/VertexBuffer.h"

#include <string>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/memory/Checks.h"
#include "com/velmora/memory/HeapOwner.h"
#include "javax/microedition/m3g/AnimationTrack.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

// The default colour starts as opaque white, with all four bytes 0xFF. There is no GL name, no
// record block and a built count of 0, so the first updateBuffer allocates and builds everything.
VertexBuffer::VertexBuffer()
    : positionScale(1.0f), texCoordScale(0.0f), defaultColor(static_cast<std::int32_t>(0xFFFFFFFFu)),
      bufferName(0), glData(nullptr), vertices(nullptr), vertexCapacity(0), builtVertexCount(0),
      positionsDirty(false), screenPositionsDirty(false), normalsDirty(false), colorsDirty(false),
      texCoordsDirty(false), positionsVersion(0), normalsVersion(0), colorsVersion(0), texCoordsVersion(0) {}

VertexBuffer::~VertexBuffer() {
    // The GL name is deleted only while a context exists. If the cached binding still names this
    // buffer, it is reset to 0 first, so the cache never holds a deleted name.
    if (bufferName != 0 && GL::hasContext()) {
        if (GL::_arrayBuffer == bufferName)
            GL::setArrayBuffer(0);
        GLuint name = bufferName;
        glDeleteBuffers(1, &name);
    }
    delete[] glData;
    delete[] skinScratch;
    delete[] vertices;
    positions = nullptr;
    normals = nullptr;
    colors = nullptr;
    texCoords = nullptr;
    positionBias = nullptr;
    texCoordBias = nullptr;
}

// The count comes from the first array present, in the order positions, normals, colours, texture
// coordinates. For example, a buffer with only 12 colours reports 12; a buffer with no arrays
// reports 0.
std::int32_t VertexBuffer::getVertexCount() const {
    for (const Reference<VertexArray>* array : {&positions, &normals, &colors, &texCoords})
        if (*array)
            return (*array)->getVertexCount();
    return 0;
}

// An existing block is kept when it is large enough. Otherwise it is freed before the new one is
// made, so earlier records are lost. The new block is counted against the MODELS heap owner.
void VertexBuffer::reserveVertices(std::int32_t n) {
    if (vertices && n <= vertexCapacity)
        return;
    delete[] vertices;
    const com::velmora::memory::HeapOwner::Scope models(com::velmora::memory::HeapOwner::MODELS);
    vertices = new Vertex[static_cast<std::size_t>(n)];
    vertexCapacity = n;
}

void VertexBuffer::setAllDirty() {
    positionsDirty = screenPositionsDirty = normalsDirty = colorsDirty = texCoordsDirty = true;
}

// Positions mark both the eye-space and the screen positions dirty. The stamp is taken now, so
// checkVersions flags only later changes to the array.
void VertexBuffer::setPositions(Reference<VertexArray> array, float scale, ArrayReference<float> bias) {
    positions = std::move(array);
    positionsDirty = screenPositionsDirty = true;
    positionScale = scale;
    positionBias = std::move(bias);
    positionsVersion = positions ? positions->version : 0;
}

void VertexBuffer::setTexCoords(std::int32_t index, Reference<VertexArray> array, float scale,
                                ArrayReference<float> bias) {
    // Units other than 0 are ignored entirely, array and bias alike.
    if (index != 0)
        return; // one texture unit
    texCoords = std::move(array);
    texCoordScale = scale;
    if (bias) {
        // The copy has one float per component of the new coordinates. A shorter bias fills only
        // its first entries; for example, 3 components with a 2-float bias copies 2. A null bias
        // leaves texCoordBias as it was.
        const std::int32_t n = texCoords ? texCoords->getComponentCount() : bias->length;
        texCoordBias = ArrayReference<float>::create(n);
        for (std::int32_t i = 0; i < n && i < bias->length; ++i)
            texCoordBias[i] = bias[i];
    }
    texCoordsDirty = true;
    texCoordsVersion = texCoords ? texCoords->version : 0;
}

void VertexBuffer::setDefaultColor(std::int32_t argb) {
    defaultColor = argb;
    colorsDirty = true;
}

// Besides Object3D's properties, ALPHA and COLOR animate the default colour.
bool VertexBuffer::isCompatible(AnimationTrack* track) {
    const std::int32_t property = track->getTargetProperty();
    return property == AnimationTrack::ALPHA || property == AnimationTrack::COLOR ||
           Object3D::isCompatible(track);
}

void VertexBuffer::updateProperty(std::int32_t property, ArrayReference<float> values) {
    // The animated value is packed as an ARGB int. ALPHA keeps only its top byte and COLOR only
    // its low three bytes. For example, with current 0xFF102030, an ALPHA of 0x80 in the top byte
    // gives 0x80102030.
    const auto color = static_cast<std::uint32_t>(getColor(values));
    const auto current = static_cast<std::uint32_t>(defaultColor);
    switch (property) {
    case AnimationTrack::ALPHA:
        defaultColor = static_cast<std::int32_t>((current & 0x00FFFFFFu) | (color & 0xFF000000u));
        colorsDirty = true;
        break;
    case AnimationTrack::COLOR:
        defaultColor = static_cast<std::int32_t>((current & 0xFF000000u) | (color & 0x00FFFFFFu));
        colorsDirty = true;
        break;
    default:
        Object3D::updateProperty(property, values);
        break;
    }
}

namespace {

// The three floats of a bias (scale and bias of positions and texture coordinates).
ArrayReference<float> readBias(M3GInputStream* s) {
    ArrayReference<float> bias = ArrayReference<float>::create(3);
    for (std::int32_t i = 0; i < 3; ++i)
        bias[i] = s->readFloat32();
    return bias;
}

} // namespace

void VertexBuffer::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    defaultColor = s->readColorRGBA();
    positions = objects->resolve<VertexArray>(s, s->readObjectIndex(), "positions", false);
    positionBias = readBias(s);
    positionScale = s->readFloat32();
    normals = objects->resolve<VertexArray>(s, s->readObjectIndex(), "normals", false);
    colors = objects->resolve<VertexArray>(s, s->readObjectIndex(), "colors", false);
    const std::int32_t texCoordArrays = s->readInt32();
    // The count is widened as unsigned, so -1 becomes 4294967295 and asks fits for an enormous
    // byte count rather than a negative one. Each array takes 20 bytes.
    const auto arrays = static_cast<std::int64_t>(static_cast<std::uint32_t>(texCoordArrays));
    if (!s->fits(20 * arrays, "texture coordinate arrays"))
        return;
    for (std::int32_t i = 0; i < texCoordArrays && !s->failed(); ++i) {
        // Only unit 0 has storage: later arrays are resolved (so they count as
        // referenced) and dropped.
        Reference<VertexArray> array =
            objects->resolve<VertexArray>(s, s->readObjectIndex(), "texCoords", false);
        ArrayReference<float> bias = readBias(s);
        float scale = s->readFloat32();
        if (i == 0) {
            texCoords = std::move(array);
            texCoordBias = std::move(bias);
            texCoordScale = scale;
        }
    }
    if (s->failed())
        return;

    // Every array must cover the buffer's vertices, in a form the paths can read.
    const std::int32_t n = getVertexCount();
    const struct {
        const char* name;
        VertexArray* array;
        int minComponents, maxComponents;
        bool bytesOnly;
    } rules[] = {{"positions", positions.get(), 3, 3, false},
                 {"normals", normals.get(), 3, 3, false},
                 {"colors", colors.get(), 3, 4, true},
                 {"texCoords", texCoords.get(), 2, 3, false}};
    for (const auto& rule : rules) {
        if (!rule.array)
            continue;
        if (rule.array->getVertexCount() != n)
            return s->fail(M3GInputStream::kCount, std::string(rule.name) + " have " +
                                                       std::to_string(rule.array->getVertexCount()) +
                                                       " vertices, the buffer " + std::to_string(n));
        const std::int32_t c = rule.array->getComponentCount();
        if (c < rule.minComponents || c > rule.maxComponents)
            return s->fail(M3GInputStream::kCount,
                           std::string(rule.name) + " have " + std::to_string(c) + " components");
        if (rule.bytesOnly && rule.array->getComponentType() != 1)
            return s->fail(M3GInputStream::kClass, std::string(rule.name) + " are not bytes");
    }
    // A failed reserve ends the read before the stamps and flags are set.
    if (!s->reserve(std::int64_t(n) * (sizeof(Vertex) + sizeof(InterleavedVertex)), "vertex records"))
        return;
    // Stamps are taken only after validation, so the first checkVersions sees no array change;
    // setAllDirty forces the full first build anyway.
    positionsVersion = positions ? positions->version : 0;
    normalsVersion = normals ? normals->version : 0;
    colorsVersion = colors ? colors->version : 0;
    texCoordsVersion = texCoords ? texCoords->version : 0;
    setAllDirty();
}

// The copy shares the arrays and bias arrays by reference. Its glData, vertices and bufferName
// stay empty from the constructor, so it builds its own.
Reference<Object3D> VertexBuffer::getDublicate() {
    Reference<VertexBuffer> copy(new VertexBuffer());
    copy->positions = positions;
    copy->normals = normals;
    copy->colors = colors;
    copy->texCoords = texCoords;
    copy->positionBias = positionBias;
    copy->texCoordBias = texCoordBias;
    copy->positionScale = positionScale;
    copy->texCoordScale = texCoordScale;
    copy->defaultColor = defaultColor;
    copy->setAllDirty();
    return copy;
}

// Arrays that are null leave their stamp alone. Positions go through a local flag because one
// change must raise both positionsDirty and screenPositionsDirty.
bool VertexBuffer::checkVersions() {
    auto check = [](const Reference<VertexArray>& array, std::int32_t& stamp, bool& dirty) {
        if (array && array->version != stamp) {
            stamp = array->version;
            dirty = true;
        }
    };
    bool positionsMoved = false;
    check(positions, positionsVersion, positionsMoved);
    if (positionsMoved)
        positionsDirty = screenPositionsDirty = true;
    check(normals, normalsVersion, normalsDirty);
    check(colors, colorsVersion, colorsDirty);
    check(texCoords, texCoordsVersion, texCoordsDirty);
    const std::int32_t n = getVertexCount();
    // A new buffer has builtVertexCount 0, so its first call with 10 vertices returns true.
    // updateBuffer relies on that to reallocate glData.
    if (n == builtVertexCount)
        return false;
    builtVertexCount = n;
    setAllDirty();
    return true;
}

} // namespace javax::microedition::m3g

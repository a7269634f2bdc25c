#pragma once
// VertexArray: one per-vertex attribute of a mesh, componentCount (2-4) signed
// components of componentSize bytes (1 or 2) for each of vertexCount vertices.
//
// `version` counts every change of the data (read, set), so the vertex buffers that
// use the array notice changes by comparing stamps. For the software path the array
// also keeps a duplicate-vertex map: referenceIndices[v] is the lowest index whose
// components equal v's, so the screen transform computes each distinct position
// once. The map is made (and its storage allocated) only when the software path asks
// for it (updateReferenceIndices while no OpenGL surface exists), after the data
// changed: the OpenGL path keeps no map.
//
// The file reader rejects a component size other than 1 or 2, a count outside 2-4
// and an encoding other than 0 or 1; code that builds arrays keeps to the same.
// `set` writes 16-bit arrays only, within the array (checked in debug builds).

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class VertexArray : public Object3D {
public:
    M3G_CLASS(VertexArray, Object3D, 0x4D330014)

    // Empty: no storage, all counts 0.
    VertexArray();
    // Zeroed storage for numVertices x numComponents components; byte storage for
    // componentSize 1, 16-bit storage otherwise.
    VertexArray(std::int32_t numVertices, std::int32_t numComponents, std::int32_t componentSize);
    ~VertexArray() override;

    std::int32_t getVertexCount() const { return vertexCount; }
    std::int32_t getComponentCount() const { return componentCount; }
    std::int32_t getComponentType() const { return componentSize; }

    // Copies numVertices x componentCount values into the 16-bit storage from
    // firstVertex on; precisionBits 15, a new version, the map stale.
    void set(std::int32_t firstVertex, std::int32_t numVertices,
             com::velmora::memory::ArrayReference<std::int16_t> values);
    // Component c of vertex v as a signed value, whatever the storage.
    std::int32_t get(std::int32_t v, std::int32_t c) const {
        const std::int32_t i = v * componentCount + c;
        return byteData ? byteData[i] : shortData[i];
    }

    // Rebuilds referenceIndices when it is stale, on the software path only.
    void updateReferenceIndices();

    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A new array with the same counts, data and map; version and precisionBits 0.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    // Stable merge sorts of the vertex indices src[0 .. count) into dst, comparing the
    // components of two vertices in order as signed values. src is used as work space.
    static void sortByteComponents(const std::int8_t* data, std::int32_t componentCount, std::int32_t* dst,
                                   std::int32_t* src, std::int32_t count);
    static void sortShortComponents(const std::int16_t* data, std::int32_t componentCount, std::int32_t* dst,
                                    std::int32_t* src, std::int32_t count);

    std::int8_t* byteData;
    std::int16_t* shortData;
    std::int32_t* referenceIndices; // null until the software path first asks
    std::int32_t vertexCount;
    std::int32_t componentSize;
    std::int32_t componentCount;
    std::int32_t version;
    std::int32_t precisionBits;
    bool referenceIndicesDirty;

private:
    void allocate(std::int32_t numVertices, std::int32_t numComponents, std::int32_t size);
    void release();
};

} // namespace javax::microedition::m3g

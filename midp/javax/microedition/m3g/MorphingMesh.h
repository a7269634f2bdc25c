#pragma once
// MorphingMesh: a Mesh with morph targets (vertex buffers) and one weight per target,
// read from files and animated through MORPH_WEIGHTS. Drawing uses the base vertex
// buffer only: the weights are kept, not applied.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Mesh.h"

namespace javax::microedition::m3g {

class MorphingMesh : public Mesh {
public:
    M3G_CLASS(MorphingMesh, Mesh, 0x4D33000F)

    using Targets = com::velmora::memory::ArrayReference<com::velmora::memory::Reference<VertexBuffer>>;

    MorphingMesh();
    ~MorphingMesh() override;

    std::int32_t getMorphTargetCount() const { return morphTargets ? morphTargets->length : 0; }
    VertexBuffer* getMorphTarget(std::int32_t index) const;
    float getWeight(std::int32_t index) const { return morphWeights[index]; }

    bool isCompatible(AnimationTrack* track) override;
    // MORPH_WEIGHTS: weight i = values[i] (0 past the values), baseWeight = 1 - their sum.
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;

    Targets morphTargets;
    com::velmora::memory::ArrayReference<float> morphWeights;
    float baseWeight;
};

} // namespace javax::microedition::m3g

/*
 * Adds morph targets and one weight per target to Mesh. read reads them after the Mesh record, and
 * updateProperty rewrites the weights from a MORPH_WEIGHTS animation and recomputes baseWeight,
 * passing other properties to Node.
 */
#include "javax/microedition/m3g/MorphingMesh.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

MorphingMesh::MorphingMesh() : baseWeight(0.0f) {}

MorphingMesh::~MorphingMesh() {
    morphTargets = nullptr;
    morphWeights = nullptr;
}

VertexBuffer* MorphingMesh::getMorphTarget(std::int32_t index) const {
    return morphTargets[index].get();
}

bool MorphingMesh::isCompatible(AnimationTrack* track) {
    return track->getTargetProperty() == AnimationTrack::MORPH_WEIGHTS || Node::isCompatible(track);
}

void MorphingMesh::updateProperty(std::int32_t property, ArrayReference<float> values) {
    if (property != AnimationTrack::MORPH_WEIGHTS) {
        Node::updateProperty(property, values);
        return;
    }
    // baseWeight starts at 1 and loses each target's weight. Values {0.25, 0.5} for two targets
    // give baseWeight 0.25; for three targets, the third gets 0 and baseWeight is still 0.25.
    // Values beyond the target count are ignored.
    baseWeight = 1.0f;
    for (std::int32_t i = 0; i < getMorphTargetCount(); ++i) {
        const float weight = i < values->length ? values[i] : 0.0f;
        morphWeights[i] = weight;
        baseWeight -= weight;
    }
}

void MorphingMesh::read(M3GInputStream* s, M3GObjectList* objects) {
    Mesh::read(s, objects);
    const std::int32_t count = s->readInt32();
    // A count of 0 or less leaves both arrays null, so getMorphTargetCount gives 0.
    if (s->failed() || count <= 0)
        return;
    // Each target takes an object index and a float32, 8 bytes per entry in the stream.
    if (!s->fits(8 * std::int64_t(count), "morph targets") ||
        !s->reserve(12 * std::int64_t(count), "morph targets"))
        return;
    morphTargets = Targets::create(count);
    morphWeights = ArrayReference<float>::create(count);
    for (std::int32_t i = 0; i < count && !s->failed(); ++i) {
        morphTargets[i] = objects->resolve<VertexBuffer>(s, s->readObjectIndex(), "morph target", false);
        morphWeights[i] = s->readFloat32();
    }
}

} // namespace javax::microedition::m3g

/*
 * Implements a scene node's own behaviour: finding the transform to another node by walking the
 * parent chain, animating visibility, pickability and alpha, reading those fields from a file
 * after the Transformable part, and finishing a bone's skin matrix. The render and pick forms here
 * do nothing, and pickable answers false.
 */
#include "javax/microedition/m3g/Node.h"

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Group.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Node::Node()
    : parent(nullptr), renderingEnabled(true), pickingEnabled(true), scope(-1), alphaFactor(1.0f),
      skinMatrixInts(), restTransformOwner(nullptr), visiting(false) {}

Node::~Node() = default;

bool Node::getTransformTo(Node* target, Transform& out) {
    if (visiting)
        return false;
    // Set before any recursion and cleared on every path, so a search that comes back to this node
    // returns false instead of looping, and later calls are not refused.
    visiting = true;
    bool found = true;
    if (target == this) {
        out.setIdentity();
    } else if (target == parent) {
        getCompositeTransform(out);
    } else if (parent && parent->getTransformTo(target, out)) {
        Transform own;
        getCompositeTransform(own);
        // out holds the parent-to-target transform, and this node's composite transform is
        // combined on the left.
        out.mulLeft(own);
    } else if (target->getTransformTo(this, out)) {
        // Reached when the target is not on this node's parent chain: the target's own walk may
        // reach this node, and its result is inverted.
        out.invert();
    } else {
        found = false;
    }
    visiting = false;
    return found;
}

bool Node::isCompatible(AnimationTrack* track) {
    switch (track->getTargetProperty()) {
    case AnimationTrack::ALPHA:
    case AnimationTrack::PICKABILITY:
    case AnimationTrack::VISIBILITY:
        return true;
    default:
        return Transformable::isCompatible(track);
    }
}

void Node::updateProperty(std::int32_t property, ArrayReference<float> values) {
    switch (property) {
    case AnimationTrack::PICKABILITY:
        // A track value of 0.5 or more turns picking on, so a sample of 0.4 turns it off.
        pickingEnabled = values[0] >= 0.5f;
        break;
    case AnimationTrack::VISIBILITY:
        renderingEnabled = values[0] >= 0.5f;
        break;
    case AnimationTrack::ALPHA:
        // A blended value above 1, such as 1.3, becomes 1.0.
        alphaFactor = clamp(values[0], 0.0f, 1.0f);
        break;
    default:
        Transformable::updateProperty(property, values);
        break;
    }
}

void Node::read(M3GInputStream* s, M3GObjectList* objects) {
    Transformable::read(s, objects);
    renderingEnabled = s->readBoolean();
    pickingEnabled = s->readBoolean();
    // A stored byte of 51 gives an alpha factor of 0.2.
    alphaFactor = static_cast<float>(s->readByte()) / 255.0f;
    scope = s->readInt32();
    if (s->readBoolean()) {
        // Alignment is never applied: the targets are dropped and the reference nodes
        // only count as referred to.
        s->readByte();
        s->readByte();
        objects->resolve<Node>(s, s->readObjectIndex(), "alignment reference", false);
        objects->resolve<Node>(s, s->readObjectIndex(), "alignment reference", false);
    }
}

void Node::calculateFinalSkinMatrix(Transform& meshTransform, int inputBits) {
    skinMatrix.mulLeft(boneRestTransform);
    skinMatrix.mulLeft(meshTransform);
    // Converted only after both products, so the fixed-point copy matches the final matrix.
    skinMatrixInts.calc(skinMatrix, inputBits);
}

void Node::render(Graphics3D*, Reference<Transform>) {}

void Node::pick(std::int32_t, float, float, float, float, float, float, RayIntersection*, Transform*) {}

bool Node::pickable() {
    return false;
}

} // namespace javax::microedition::m3g

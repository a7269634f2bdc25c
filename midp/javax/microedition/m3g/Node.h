#pragma once
// Node: a Transformable that is a member of a scene tree. It knows its parent (not
// counted: a group holds its children, not the other way round), can be left out of
// rendering and picking, carries a scope mask and an alpha factor, and keeps the
// per-node state of the skinning pass: the rest transform of a bone, its working and
// final skin matrix, and that matrix's fixed-point copy.
//
// It adds four virtual operations after Object3D's: calculateFinalSkinMatrix (the
// skinning pass), render (queue this subtree under a node-to-world transform), pick
// (test a ray given in the parent's coordinates) and pickable (whether Group::pick
// descends into the node). The Node forms do nothing, and a plain Node is not
// pickable.

#include <cstdint>

#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/Transformable.h"

namespace javax::microedition::m3g {

class Graphics3D;
class Group;
class RayIntersection;
class SkinnedMesh;

class Node : public Transformable {
public:
    M3G_CLASS(Node, Transformable, 0x4D330102)

    Node();
    ~Node() override;

    Node* getParent() const { return parent; }
    // The transform from this node's coordinates to the target's: identity for the
    // node itself, false for a node of another tree (out is then undefined).
    bool getTransformTo(Node* target, Transform& out);
    void setRenderingEnable(bool enable) { renderingEnabled = enable; }
    void setPickingEnable(bool enable) { pickingEnabled = enable; }
    bool isRenderingEnabled() const { return renderingEnabled; }
    bool isPickingEnabled() const { return pickingEnabled; }
    void setScope(std::int32_t value) { scope = value; }
    std::int32_t getScope() const { return scope; }
    float getAlphaFactor() const { return alphaFactor; }

    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;

    // skinMatrix = skinMatrix x boneRestTransform x meshTransform, and its Ints.
    virtual void calculateFinalSkinMatrix(Transform& meshTransform, int inputBits);
    virtual void render(Graphics3D* g3d, com::velmora::memory::Reference<Transform> transform);
    virtual void pick(std::int32_t scope, float ox, float oy, float oz, float dx, float dy, float dz,
                      RayIntersection* result, Transform* transform);
    virtual bool pickable();

    Node* parent; // a Group, or the SkinnedMesh of a skeleton
    bool renderingEnabled;
    bool pickingEnabled;
    std::int32_t scope;
    float alphaFactor;
    Transform boneRestTransform;
    Transform skinMatrix;
    Transform::Ints skinMatrixInts;
    SkinnedMesh* restTransformOwner;
    bool visiting; // true while getTransformTo runs on this node
};

} // namespace javax::microedition::m3g

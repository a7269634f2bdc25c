#pragma once
// Group: a Node with an ordered list of children, each held with one count. It passes
// composite transforms down when the tree is rendered, carries a pick ray into its
// children, animates them and runs the skinning pass over them.
//
// addChild sets the child's parent link and tests nothing (a node may be added to a
// second group by code; the file reader rejects files that do it). A group that dies
// clears the parent link of each child that still names it, so a child kept alive
// elsewhere never points at a dead group.

#include <cstdint>

#include "javax/microedition/m3g/Node.h"

namespace javax::microedition::m3g {

class Group : public Node {
public:
    M3G_CLASS(Group, Node, 0x4D330009)

    // Tree depth the file reader accepts, counting the root as level 1.
    static constexpr std::int32_t kMaxDepth = 256;

    Group();
    ~Group() override;

    void addChild(com::velmora::memory::Reference<Node> child);
    std::int32_t getChildCount() const { return childCount; }
    Node* getChild(std::int32_t index) const;

    std::int32_t applyAnimation(std::int32_t worldTime) override;
    std::int32_t getReferences(
        com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Object3D>> refs) override;
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A plain Group with the Node defaults holding duplicates of the children.
    com::velmora::memory::Reference<Object3D> getDublicate() override;
    void calculateFinalSkinMatrix(Transform& meshTransform, int inputBits) override;
    void render(Graphics3D* g3d, com::velmora::memory::Reference<Transform> transform) override;
    void pick(std::int32_t scope, float ox, float oy, float oz, float dx, float dy, float dz,
              RayIntersection* result, Transform* transform) override;
    bool pickable() override { return pickingEnabled; }

    // Levels of the tree below and including `node` (1 for a leaf), counting no
    // further than limit + 1.
    static std::int32_t depthOf(Node* node, std::int32_t limit);

    com::velmora::memory::Reference<Node>* children;
    std::int32_t childCount;
    std::int32_t childCapacity;
};

} // namespace javax::microedition::m3g

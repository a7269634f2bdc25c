/*
 * Keeps a group's children in a growable array of references and walks that array for every
 * per-tree pass. Animation, reference listing, skinning, rendering and picking each visit the
 * children in index order and skip null slots. Each child's parent field points back at the group,
 * and the file reader relies on it to refuse a node that already has a parent. Rendering and
 * skinning push the group's accumulated matrix down the tree; picking pulls the ray into each
 * child's own space. depthOf measures the tree, stepping into a skinned mesh's skeleton as well as
 * into group children.
 */
#include "javax/microedition/m3g/Group.h"

#include <algorithm>

#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/memory/Growable.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/World.h"

using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Group::Group() : children(nullptr), childCount(0), childCapacity(0) {}

// A child whose parent was changed by a later addChild to another group keeps that link.
Group::~Group() {
    for (std::int32_t i = 0; i < childCount; ++i) {
        if (children[i] && children[i]->parent == this)
            children[i]->parent = nullptr;
        children[i] = nullptr;
    }
    delete[] children;
    children = nullptr;
}

void Group::addChild(Reference<Node> child) {
    KROX_CHECK_NOT_NULL(child.get());
    // The link is set before the slot is grown and the reference is moved in, so the group holds
    // exactly one reference per add.
    child->parent = this;
    com::velmora::memory::growForOne(children, childCount, childCapacity);
    children[childCount++] = std::move(child);
}

Node* Group::getChild(std::int32_t index) const {
    KROX_CHECK_INDEX(index, childCount);
    return children[index].get();
}

std::int32_t Group::applyAnimation(std::int32_t worldTime) {
    // The result is the smallest validity over the group and all its children, so the earliest
    // time any of them needs updating wins.
    std::int32_t validity = Object3D::applyAnimation(worldTime);
    for (std::int32_t i = 0; i < childCount; ++i)
        if (children[i])
            validity = std::min(validity, children[i]->applyAnimation(worldTime));
    return validity;
}

std::int32_t Group::getReferences(ArrayReference<Reference<Object3D>> refs) {
    // The group's own references come first and the children are appended after them, with n
    // counting the total.
    std::int32_t n = Object3D::getReferences(refs);
    for (std::int32_t i = 0; i < childCount; ++i)
        addReference(refs, n, children[i].get());
    return n;
}

void Group::read(M3GInputStream* s, M3GObjectList* objects) {
    Node::read(s, objects);
    std::int32_t count = s->readInt32();
    // The count goes through an unsigned cast, so a negative value such as -1 becomes 4294967295
    // and the fits check rejects it instead of looping.
    const auto n = static_cast<std::int64_t>(static_cast<std::uint32_t>(count));
    // The stream must hold 4 bytes per child and 16 bytes per child must be reservable before any
    // child is resolved.
    if (!s->fits(4 * n, "children") || !s->reserve(16 * n, "children"))
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        Reference<Node> child = objects->resolve<Node>(s, s->readObjectIndex(), "child", false);
        if (s->failed())
            return;
        // A null index is skipped and adds no slot, so child numbers in later messages still count
        // file entries.
        if (!child)
            continue;
        // One parent per node: a second group, a repeated child or a World below a
        // group would make the tree a graph.
        if (child->parent)
            return s->fail(M3GInputStream::kParent, "child " + std::to_string(i) + " already has a parent");
        if (child->instanceOf(World::CLASS_ID))
            return s->fail(M3GInputStream::kParent, "child " + std::to_string(i) + " is a World");
        addChild(child);
    }
}

Reference<Object3D> Group::getDublicate() {
    // Null slots are left out, so the copy's child indices close up behind them; each kept child
    // is copied through its own duplicate().
    Reference<Group> copy(new Group());
    for (std::int32_t i = 0; i < childCount; ++i)
        if (children[i])
            copy->addChild(Reference<Node>(static_cast<Node*>(children[i]->duplicate().get())));
    return copy;
}

void Group::calculateFinalSkinMatrix(Transform& meshTransform, int inputBits) {
    for (std::int32_t i = 0; i < childCount; ++i) {
        Node* child = children[i].get();
        if (!child)
            continue;
        // The child's matrix is its own composite transform multiplied on the right by this
        // group's skinMatrix, so the product reaches from the child's space up to the group's.
        if (child->hasCompositeTransform()) {
            child->getCompositeTransform(child->skinMatrix);
            child->skinMatrix.mulRight(skinMatrix);
        } else {
            child->skinMatrix.set(skinMatrix);
        }
        // Children are finished before the group's own Node step runs.
        child->calculateFinalSkinMatrix(meshTransform, inputBits);
    }
    Node::calculateFinalSkinMatrix(meshTransform, inputBits);
}

void Group::render(Graphics3D* g3d, Reference<Transform> transform) {
    // The count is read again after every child: rendering may add children.
    for (std::int32_t i = 0; i < childCount; ++i) {
        Node* child = children[i].get();
        if (!child || !child->renderingEnabled)
            continue;
        if (child->hasCompositeTransform()) {
            // From the renderer's pool; a traversal without one (a test's) allocates.
            Reference<Transform> composite =
                g3d ? g3d->queueTransform() : Reference<Transform>(new Transform());
            child->getCompositeTransform(*composite);
            // The child's transform is put on the left of the parent's accumulated one, so the
            // child's vertices pass through its own transform first.
            composite->mulRight(*transform);
            child->render(g3d, composite);
        } else {
            // With no composite transform of its own, the child renders with the parent's matrix
            // unchanged.
            child->render(g3d, transform);
        }
    }
}

void Group::pick(std::int32_t pickScope, float ox, float oy, float oz, float dx, float dy, float dz,
                 RayIntersection* result, Transform* transform) {
    for (std::int32_t i = 0; i < childCount; ++i) {
        Node* child = children[i].get();
        // A child is visited only if its scope shares at least one bit with pickScope.
        if (!child || !child->pickable() || (child->scope & pickScope) == 0)
            continue;
        Transform inverse;
        child->getCompositeTransform(inverse);
        inverse.invert();
        // The ray is copied for each child, so one child's local coordinates never leak into its
        // siblings.
        float x = ox, y = oy, z = oz, u = dx, v = dy, w = dz;
        inverse.transform(x, y, z);
        // The direction uses transformNormal, so translation moves only the origin.
        inverse.transformNormal(u, v, w);
        child->pick(pickScope, x, y, z, u, v, w, result, transform);
    }
}

std::int32_t Group::depthOf(Node* node, std::int32_t limit) {
    // Recursion stops here: with limit 0 the node counts as one level whatever hangs below it.
    if (limit <= 0)
        return 1;
    // A skeleton hangs below its skinned mesh.
    if (node->instanceOf(SkinnedMesh::CLASS_ID)) {
        Group* skeleton = static_cast<SkinnedMesh*>(node)->skeleton.get();
        return skeleton ? 1 + depthOf(skeleton, limit - 1) : 1;
    }
    if (!node->instanceOf(CLASS_ID))
        return 1;
    auto* group = static_cast<Group*>(node);
    std::int32_t deepest = 0;
    // The loop stops as soon as a child reaches the limit, since no sibling can raise the result
    // past limit + 1. For example, a group holding one leaf gives 1 + 1 = 2.
    for (std::int32_t i = 0; i < group->childCount && deepest < limit; ++i)
        if (group->children[i])
            deepest = std::max(deepest, depthOf(group->children[i].get(), limit - 1));
    return 1 + deepest;
}

} // namespace javax::microedition::m3g

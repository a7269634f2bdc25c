/*
 * Tests the scene tree: Transformable's composite matrix, Node's animated properties and
 * getTransformTo, Group's child list with its render, pick, skinning and animation passes, World's
 * duplicate, and a Node read from a file. RecordingNode is a leaf that logs the Transform each
 * render call receives and the local ray each pick call receives. The tests build small trees of
 * Groups and RecordingNodes and compare the logged values or the resulting matrices with values
 * computed here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/KeyframeSequence.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// A leaf that records what the traversals hand it.
class RecordingNode : public Node {
public:
    M3G_CLASS(RecordingNode, Node, 0x7E570001)
    struct Call {
        // The pointer shows whether the traversal passed the caller's own Transform. value copies
        // the matrix at the time of the call.
        RecordingNode* node;
        Transform* transform;
        Transform value;
    };
    struct Ray {
        RecordingNode* node;
        float o[3], d[3];
    };
    explicit RecordingNode(std::vector<Call>* calls, std::vector<Ray>* rays = nullptr)
        : calls(calls), rays(rays) {}
    void render(Graphics3D*, Reference<Transform> transform) override {
        calls->push_back({this, transform.get(), *transform});
    }
    void pick(std::int32_t, float ox, float oy, float oz, float dx, float dy, float dz, RayIntersection*,
              Transform*) override {
        // The ray is logged in this node's local coordinates, as the traversal hands it over.
        rays->push_back({this, {ox, oy, oz}, {dx, dy, dz}});
    }
    // Only the enable flag is tested here. The scope test in PickTraversal calls Node::pickable
    // directly.
    bool pickable() override { return pickingEnabled; }
    Reference<Object3D> getDublicate() override { return new RecordingNode(calls, rays); }
    std::vector<Call>* calls;
    std::vector<Ray>* rays;
};

// The matrices are compared element by element within the tolerance.
void expectMatrix(const Transform& t, const Transform& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(t.matrix[i], expected.matrix[i], tolerance) << "element " << i;
}

// With no components, hasCompositeTransform is false, and getCompositeTransform resets c to
// identity (classMask 0xFFF) even though c held a scale.
TEST(Transformable, CompositeIsTranslateRotateScaleMatrix) {
    Group g;
    EXPECT_FALSE(g.hasCompositeTransform());
    Transform c;
    c.postScale(5, 5, 5);
    g.getCompositeTransform(c);
    EXPECT_EQ(c.classMask, 0xFFF);
    EXPECT_EQ(c.compare(Transform()), 0);

    // Setting a null matrix marks a component as present, but the composite is still identity.
    g.setTransform(nullptr);
    EXPECT_TRUE(g.hasCompositeTransform());
    g.getCompositeTransform(c);
    EXPECT_EQ(c.compare(Transform()), 0);

    Reference<Transform> m(new Transform());
    m->postTranslate(0, 0, 7);
    g.setTransform(m);
    m->postTranslate(100, 0, 0); // copied, not kept
    g.setTranslation(1, 2, 3);
    g.setOrientation(90, 0, 0, 1);
    g.setScale(2, 2, 2);
    g.getCompositeTransform(c);
    // (1, 0, 0) is moved by M (z + 7), scaled (2, 0, 14), turned (0, 2, 14), translated.
    float x = 1, y = 0, z = 0;
    c.transform(x, y, z);
    EXPECT_NEAR(x, 1, 1e-5);
    EXPECT_NEAR(y, 4, 1e-5);
    EXPECT_NEAR(z, 17, 1e-5);
}

// A single SCALE value scales uniformly, and all ones clears hasScale. ALPHA is clamped to [0, 1].
// VISIBILITY and PICKABILITY switch at 0.5: 0.49 disables rendering and 0.5 enables it.
TEST(Node, AnimatedProperties) {
    Group n;
    const struct {
        std::int32_t property;
        std::vector<float> values;
        float alpha;
        bool rendering, picking, scaled;
    } steps[] = {
        {AnimationTrack::SCALE, {2}, 1, true, true, true},
        {AnimationTrack::SCALE, {1}, 1, true, true, false},
        {AnimationTrack::SCALE, {1, 3, 1}, 1, true, true, true},
        {AnimationTrack::ALPHA, {1.5f}, 1, true, true, true},
        {AnimationTrack::ALPHA, {-0.2f}, 0, true, true, true},
        {AnimationTrack::ALPHA, {0.25f}, 0.25f, true, true, true},
        {AnimationTrack::VISIBILITY, {0.49f}, 0.25f, false, true, true},
        {AnimationTrack::VISIBILITY, {0.5f}, 0.25f, true, true, true},
        {AnimationTrack::PICKABILITY, {0.2f}, 0.25f, true, false, true},
    };
    for (auto& s : steps) {
        n.updateProperty(s.property, floats(s.values));
        EXPECT_EQ(n.getAlphaFactor(), s.alpha) << s.property;
        EXPECT_EQ(n.isRenderingEnabled(), s.rendering) << s.property;
        EXPECT_EQ(n.isPickingEnabled(), s.picking) << s.property;
        EXPECT_EQ(n.hasScale, s.scaled) << s.property;
    }
    EXPECT_EQ(n.scale[1], 3);
    n.updateProperty(AnimationTrack::TRANSLATION, floats({0, 0, 0}));
    EXPECT_FALSE(n.hasTranslation);
    // A quaternion with a zero vector part counts as no orientation. (0, 0, 3, 4) has length 5 and
    // is normalized to z 0.6 and w 0.8.
    n.updateProperty(AnimationTrack::ORIENTATION, floats({0, 0, 0, 2}));
    EXPECT_FALSE(n.hasOrientation);
    n.updateProperty(AnimationTrack::ORIENTATION, floats({0, 0, 3, 4}));
    EXPECT_TRUE(n.hasOrientation);
    EXPECT_FLOAT_EQ(n.orientation.z, 0.6f);
    EXPECT_FLOAT_EQ(n.orientation.w, 0.8f);
}

TEST(Node, GetTransformTo) {
    Reference<Group> root(new Group()), other(new Group());
    Reference<Group> a(new Group()), b(new Group()), c(new Group());
    a->setTranslation(1, 0, 0);
    b->setTranslation(0, 2, 0);
    b->setScale(2, 2, 2);
    c->setOrientation(90, 0, 0, 1);
    root->addChild(a);
    root->addChild(b);
    a->addChild(c);
    Transform t;
    // The transform to the node itself is identity.
    EXPECT_TRUE(a->getTransformTo(a.get(), t));
    EXPECT_EQ(t.classMask, 0xFFF);
    EXPECT_TRUE(a->getTransformTo(root.get(), t));
    Transform ca;
    a->getCompositeTransform(ca);
    expectMatrix(t, ca);
    // Sibling: (composite of b)^-1 x (composite of a).
    EXPECT_TRUE(a->getTransformTo(b.get(), t));
    Transform expected;
    b->getCompositeTransform(expected);
    expected.invert();
    expected.mulLeft(ca);
    expectMatrix(t, expected);
    // Grandchild to the root, and back.
    EXPECT_TRUE(c->getTransformTo(root.get(), t));
    float x = 1, y = 0, z = 0;
    t.transform(x, y, z);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    EXPECT_TRUE(root->getTransformTo(c.get(), t));
    t.transform(x, y, z);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // Another tree.
    EXPECT_FALSE(a->getTransformTo(other.get(), t));
    EXPECT_FALSE(other->getTransformTo(c.get(), t));
    EXPECT_FALSE(a->visiting);
    EXPECT_FALSE(other->visiting);
}

// The child capacity doubles as needed: 1, 2, 4, 4, 8 over five adds.
TEST(Group, ChildrenGrowAndParentLinksStaySound) {
    Reference<Group> g(new Group());
    const std::int32_t capacities[] = {1, 2, 4, 4, 8};
    std::vector<Reference<Node>> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(new Group());
        g->addChild(kids.back());
        EXPECT_EQ(g->childCapacity, capacities[i]);
        EXPECT_EQ(kids.back()->getParent(), g.get());
    }
    // The group refers only to its five children.
    EXPECT_EQ(g->getReferences(nullptr), 5);
    // Two references: the vector and the group.
    EXPECT_EQ(kids[0]->refCount, 2);
    // A child that outlives its group forgets it.
    g = nullptr;
    for (auto& k : kids) {
        EXPECT_EQ(k->getParent(), nullptr);
        EXPECT_EQ(k->refCount, 1);
    }
}

// plain, turned and underMoved are rendered. hidden and invisible have rendering disabled, and
// hidden's child is skipped with it.
TEST(Group, RenderTraversal) {
    std::vector<RecordingNode::Call> calls;
    Reference<Group> root(new Group()), hidden(new Group()), moved(new Group());
    Reference<RecordingNode> plain(new RecordingNode(&calls)), turned(new RecordingNode(&calls));
    Reference<RecordingNode> underHidden(new RecordingNode(&calls)), underMoved(new RecordingNode(&calls));
    Reference<RecordingNode> invisible(new RecordingNode(&calls));
    turned->setOrientation(90, 0, 0, 1);
    moved->setTranslation(5, 0, 0);
    invisible->setRenderingEnable(false);
    hidden->setRenderingEnable(false);
    root->addChild(plain);
    root->addChild(turned);
    root->addChild(hidden);
    root->addChild(moved);
    root->addChild(invisible);
    hidden->addChild(underHidden);
    moved->addChild(underMoved);

    Reference<Transform> world(new Transform());
    world->postTranslate(0, 0, -10);
    root->render(nullptr, world);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].node, plain.get());
    EXPECT_EQ(calls[0].transform, world.get()); // no components: the very same Transform
    EXPECT_EQ(calls[1].node, turned.get());
    EXPECT_NE(calls[1].transform, world.get());
    Transform expected;
    turned->getCompositeTransform(expected);
    // turned gets its own Transform, built from its composite and the world matrix.
    expected.mulRight(*world);
    expectMatrix(calls[1].value, expected);
    EXPECT_EQ(calls[2].node, underMoved.get());
    // underMoved carries moved's x of 5 and the world's z of -10.
    EXPECT_EQ(calls[2].value.matrix[12], 5);
    EXPECT_EQ(calls[2].value.matrix[14], -10);
    // A hidden group's own flag is tested only by its parent.
    calls.clear();
    hidden->render(nullptr, world);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].node, underHidden.get());
}

// Only moved and the group's child get a ray. The scope-2 node is skipped under scope 1, and
// unpickable is skipped. A Group passes the ray through unchanged.
TEST(Group, PickTraversal) {
    std::vector<RecordingNode::Call> calls;
    std::vector<RecordingNode::Ray> rays;
    Reference<Group> root(new Group());
    Reference<RecordingNode> moved(new RecordingNode(&calls, &rays)),
        outOfScope(new RecordingNode(&calls, &rays));
    Reference<RecordingNode> unpickable(new RecordingNode(&calls, &rays));
    Reference<Group> group(new Group());
    moved->setTranslation(1, 0, 0);
    moved->setScale(2, 2, 2);
    outOfScope->setScope(2);
    unpickable->setPickingEnable(false);
    root->addChild(moved);
    root->addChild(outOfScope);
    root->addChild(unpickable);
    root->addChild(group);
    group->addChild(new RecordingNode(&calls, &rays));
    root->pick(1, 3, 0, 0, 0, 0, -4, nullptr, nullptr);
    ASSERT_EQ(rays.size(), 2u);
    EXPECT_EQ(rays[0].node, moved.get());
    EXPECT_FLOAT_EQ(rays[0].o[0], 1.0f); // (3 - 1) / 2
    // The direction -4 is divided by moved's scale of 2.
    EXPECT_FLOAT_EQ(rays[0].d[2], -2.0f);
    EXPECT_FLOAT_EQ(rays[1].o[0], 3.0f); // through the group, unchanged
    EXPECT_FALSE(static_cast<Node*>(outOfScope.get())->Node::pickable());
}

// The skin matrices are composed from the skeleton root downwards, starting from skeleton's
// skinMatrix and using the mesh transform.
TEST(Group, SkinningPassComposesDownTheTree) {
    Reference<Group> skeleton(new Group());
    Reference<Group> upper(new Group());
    Reference<Group> lower(new Group());
    Reference<Group> plainBone(new Group());
    skeleton->addChild(upper);
    upper->addChild(lower);
    upper->addChild(plainBone);
    upper->setTranslation(0, 1, 0);
    lower->setTranslation(0, 2, 0);
    lower->boneRestTransform.postTranslate(0, -3, 0);
    Transform mesh;
    mesh.postScale(2, 2, 2);
    skeleton->skinMatrix.setIdentity();
    skeleton->skinMatrix.postTranslate(10, 0, 0);
    skeleton->calculateFinalSkinMatrix(mesh, 8);
    // lower: start x upper x lower x rest x mesh, applied to (0, 1, 0) -> (0, 2, 0)
    // -> (0, -1, 0) -> (0, 1, 0) -> (0, 2, 0) -> (10, 2, 0).
    float x = 0, y = 1, z = 0;
    lower->skinMatrix.transform(x, y, z);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 2);
    // The fixed-point copy, shifted by shiftXY, holds the same x translation of 10.
    EXPECT_EQ(lower->skinMatrixInts.elements[12] >> lower->skinMatrixInts.shiftXY, 10);
    // A bone without components starts from its group's matrix.
    x = 0, y = 0, z = 0;
    plainBone->skinMatrix.transform(x, y, z);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 1);
    // The group itself is finished after its children.
    x = 0, y = 0, z = 0;
    skeleton->skinMatrix.transform(x, y, z);
    EXPECT_FLOAT_EQ(x, 10);
}

// The child's track is reached through the root's animate. At 500 the interpolation halfway
// between 0 and 30 gives z = 15, and the step reports a validity of 1.
TEST(Group, AnimationReachesTheChildren) {
    Reference<Group> root(new Group());
    Reference<Group> child(new Group());
    root->addChild(child);
    Reference<KeyframeSequence> s(new KeyframeSequence(2, 3, KeyframeSequence::LINEAR));
    const float a[3] = {0, 0, 0}, b[3] = {10, 20, 30};
    s->setKeyframe(0, 0, a);
    s->setKeyframe(1, 1000, b);
    Reference<AnimationController> c(new AnimationController());
    c->setActiveInterval(0, 700);
    Reference<AnimationTrack> t(new AnimationTrack(s, AnimationTrack::TRANSLATION));
    t->setController(c);
    child->addAnimationTrack(t);
    EXPECT_EQ(root->animate(500), 1);
    EXPECT_TRUE(child->hasTranslation);
    EXPECT_FLOAT_EQ(child->translation[2], 15);
    // The controller's interval ended at 700, so the validity is FOREVER.
    EXPECT_EQ(root->animate(800), Object3D::FOREVER);
    child->userID = 99;
    EXPECT_EQ(root->find(99).get(), child.get());
}

// A World duplicates as a plain Group. It keeps userID, but drops its transform components and
// scope (-1) and the camera and background it refers to.
TEST(World, DuplicateIsAPlainGroupOfCopies) {
    Reference<World> world(new World());
    world->setTranslation(1, 2, 3);
    world->setScope(4);
    world->userID = 9;
    Reference<Camera> camera(new Camera());
    world->addChild(camera);
    world->setActiveCamera(camera);
    world->setBackground(new Background());
    Reference<Group> child(new Group());
    child->setTranslation(0, 1, 0);
    world->addChild(child);
    // The active camera and the background are not counted; only the two children are.
    EXPECT_EQ(world->getReferences(nullptr), 2); // children only
    Reference<Object3D> copy = world->duplicate();
    EXPECT_FALSE(copy->instanceOf(World::CLASS_ID));
    ASSERT_TRUE(copy->instanceOf(Group::CLASS_ID));
    auto* group = static_cast<Group*>(copy.get());
    EXPECT_EQ(group->getUserID(), 9);
    EXPECT_FALSE(group->hasCompositeTransform());
    EXPECT_EQ(group->getScope(), -1);
    ASSERT_EQ(group->getChildCount(), 2);
    // The children are copied, not shared, and each copy is linked to the new group.
    EXPECT_NE(group->getChild(0), camera.get());
    EXPECT_TRUE(group->getChild(0)->instanceOf(Camera::CLASS_ID));
    EXPECT_EQ(group->getChild(1)->getParent(), group);
    // Copies of nodes take none of the node's own fields.
    EXPECT_FALSE(group->getChild(1)->hasCompositeTransform());
}

// The node's fields follow its userID and transform: rendering off, picking on, alpha 128, scope
// 6, and then the alignment fields.
TEST(Node, ReadFromAFile) {
    M3GFields f;
    f.object3D(3).transformable(1, 2, 3, 1, 1, 1, 90, 0, 0, 1);
    f.boolean(false).boolean(true).u8(128).u32(6).boolean(true).u8(144).u8(144).index(0).index(2);
    f.u32(0);
    M3GObject node = {9, f.bytes};
    Bytes file = m3gFile({{{m3g::group({}, 4), node}}});
    Loader::ObjectArray roots = loadFile(file);
    ASSERT_TRUE(roots) << Loader::errorMessage();
    // The alignment reference counts as referred to: one root.
    ASSERT_EQ(roots->length, 1);
    auto* g = static_cast<Group*>(roots[0].get());
    EXPECT_EQ(g->getUserID(), 3);
    EXPECT_FALSE(g->isRenderingEnabled());
    EXPECT_TRUE(g->isPickingEnabled());
    // The alpha byte is divided by 255.
    EXPECT_FLOAT_EQ(g->getAlphaFactor(), 128.0f / 255.0f);
    EXPECT_EQ(g->getScope(), 6);
    EXPECT_TRUE(g->hasTranslation);
    // A scale of (1, 1, 1) is stored as no scale.
    EXPECT_FALSE(g->hasScale);
    // 90 degrees about z gives a quaternion z of sin 45 degrees.
    EXPECT_FLOAT_EQ(g->orientation.z, 0.70710677f);
}

} // namespace

// Graphics3D without a GL surface: the queue's sort order, the portrait viewport
// mapping, where render(World) places a camera, and the faults of a render without
// a target, camera or background.
#include "javax/microedition/m3g/Graphics3D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using namespace javax::microedition::m3g;
using krox::test::blankImage;

namespace {

// One queued item's sort inputs plus the name that spells the sorted order; `blended` becomes an
// ALPHA_ADD compositing mode and `textureSerial` is written onto the queued record.
struct SortKey {
    const char* name;
    int layer;
    bool blended;
    std::uint64_t textureSerial;
};

// Queues one sprite item per key (sprites carry no texture; the key's serial is set on
// the record), sorts, and names the items in sorted order.
std::string sortedNames(const std::vector<SortKey>& keys) {
    // The shared instance keeps its queue between calls, so the reset at the end is what keeps one
    // case's items out of the next case's sort.
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    std::vector<Reference<Sprite3D>> sprites;
    for (const SortKey& key : keys) {
        Reference<Appearance> look(new Appearance());
        look->setLayer(key.layer);
        // An unblended key gets no compositing mode at all, so only blending, not the mode's other
        // settings, separates the two kinds.
        if (key.blended) {
            Reference<CompositingMode> mode(new CompositingMode());
            mode->setBlending(CompositingMode::ALPHA_ADD);
            look->setCompositingMode(mode);
        }
        sprites.push_back(new Sprite3D(false, blankImage(2, 2), look));
        // The new record is the last one, at itemCount - 1; its serial is overwritten because a
        // sprite item brings none of its own.
        g3d->addRenderingItem(sprites.back().get(), new Transform());
        g3d->items[g3d->itemCount - 1]->textureSerial = key.textureSerial;
    }
    // The sort fills sortedItems and leaves items in queue order, so the names are read from
    // sortedItems.
    g3d->sortRenderingItems(0, g3d->itemCount);
    std::string names;
    for (std::int32_t i = 0; i < g3d->itemCount; ++i) {
        // Each sprite is a distinct object, so every sorted item matches exactly one key and adds
        // one name.
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (g3d->sortedItems[i]->sprite == sprites[k].get())
                names += keys[k].name;
    }
    // Dropping each record's transform and zeroing its serial keeps reused records from carrying
    // them into later tests; setting itemCount to 0 empties the queue without drawing.
    for (std::int32_t i = 0; i < g3d->itemCount; ++i) {
        g3d->items[i]->transform = nullptr;
        g3d->items[i]->textureSerial = 0;
    }
    g3d->itemCount = 0;
    return names;
}

// The order is layer ascending, then opaque before blended, then serial ascending, and equal keys
// come out right to left. In the last case, the 0x10 group is b and d, giving "db", and the 0x20
// group is a and c, giving "ca", so the result is "dbca".
TEST(Graphics3DQueue, SortsByLayerThenBlendingThenTexture) {
    struct Case {
        const char* what;
        std::vector<SortKey> keys;
        const char* order;
    } cases[] = {
        {"layers ascending", {{"a", 2, false, 0}, {"b", 0, false, 0}, {"c", 1, false, 0}}, "bca"},
        {"opaque before blended, whatever the texture",
         {{"a", 0, true, 0x10}, {"b", 0, false, 0x90}, {"c", 0, false, 0x50}},
         "cba"},
        {"a lower layer's blended item first", {{"a", 1, false, 0}, {"b", 0, true, 0}}, "ba"},
        {"texture serials ascending",
         {{"a", 0, false, 0x30}, {"b", 0, false, 0x10}, {"c", 0, false, 0x20}},
         "bca"},
        {"equal keys: the right half first", {{"a", 0, false, 0}, {"b", 0, false, 0}}, "ba"},
        {"equal keys in four",
         {{"a", 0, false, 0}, {"b", 0, false, 0}, {"c", 0, false, 0}, {"d", 0, false, 0}},
         "dcba"},
        {"grouped by texture",
         {{"a", 0, false, 0x20}, {"b", 0, false, 0x10}, {"c", 0, false, 0x20}, {"d", 0, false, 0x10}},
         "dbca"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortedNames(c.keys), c.order) << c.what;
}

// Mesh items go by the order their textures were made, not by where they lie in
// memory: the newer texture most likely reuses one of the blocks freed just before it
// (more than the allocator's per-thread cache keeps), below the older one, where an
// order by address would put it first. Addresses change from run to run, and with them
// the drawing order and the pixels where items meet at equal depth.
TEST(Graphics3DQueue, MeshItemsFollowTheOrderTheirTexturesWereMade) {
    std::vector<Reference<Texture2D>> freed(16);
    for (auto& texture : freed)
        texture = new Texture2D();
    Reference<Texture2D> older(new Texture2D());
    // The 16 textures are freed only after the older one exists, so the newer one may land at a
    // lower address; serials still rise in creation order, as the next line checks.
    freed.clear();
    Reference<Texture2D> newer(new Texture2D());
    EXPECT_LT(older->serial, newer->serial);
    auto looks = Mesh::Appearances::create(4);
    // Submeshes 0 and 2 share the newer texture, 1 has the older one and 3 has none. The expected
    // "3120" puts 3 first, then 1, then the equal pair 0 and 2 with the right one first.
    Texture2D* textures[4] = {newer.get(), older.get(), newer.get(), nullptr};
    for (int i = 0; i < 4; ++i) {
        looks[i] = new Appearance();
        looks[i]->setTexture(0, textures[i]);
    }
    // A null vertex buffer and empty index buffer slots are enough here, because only the
    // appearances feed the sort and the items are never drawn.
    Reference<Mesh> mesh(new Mesh(nullptr, Mesh::IndexBuffers::create(4), looks));
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    for (int i = 0; i < 4; ++i)
        g3d->addRenderingItem(mesh.get(), i, new Transform(), -1, nullptr);
    g3d->sortRenderingItems(0, g3d->itemCount);
    std::string order;
    for (std::int32_t i = 0; i < g3d->itemCount; ++i)
        order += std::to_string(g3d->sortedItems[i]->submesh);
    EXPECT_EQ(order, "3120") << "none, the older texture, then the newer's two (equal keys: right first)";
    // Releasing each record's transform and zeroing the count leave the shared queue empty.
    for (std::int32_t i = 0; i < g3d->itemCount; ++i)
        g3d->items[i]->transform = nullptr;
    g3d->itemCount = 0;
}

TEST(Graphics3DQueue, NineItemsGrowThePoolToSixteenAndRenderingEmptiesIt) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    Reference<Group> root(new Group());
    for (int i = 0; i < 9; ++i)
        root->addChild(new Sprite3D(false, blankImage(2, 2), new Appearance()));
    Reference<Transform> world(new Transform());
    root->render(g3d.get(), world);
    EXPECT_EQ(g3d->itemCount, 9);
    EXPECT_EQ(g3d->itemCapacity, 16);
    // The count is taken before drawing; the later check expects it to fall by 9, one for each
    // queued item.
    std::int32_t counted = world->refCount;
    // The record addresses are kept so the second traversal can show that it reuses the same
    // records.
    std::set<RenderingItem*> records(g3d->items, g3d->items + 9);
    g3d->renderItems();
    EXPECT_EQ(g3d->itemCount, 0);
    EXPECT_EQ(world->refCount, counted - 9) << "each item's transform is released once drawn";
    root->render(g3d.get(), world);
    EXPECT_EQ(std::set<RenderingItem*>(g3d->items, g3d->items + 9), records) << "records are reused";
    // Drawing the second batch empties the shared queue again for the tests that follow.
    g3d->renderItems();
}

TEST(Graphics3DQueue, TraversalTransformsAreReusedOnceNothingElseHoldsThem) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    // Resetting the cursor to 0 starts a fresh pass over the pool.
    g3d->transformPoolNext = 0;
    Reference<Transform> kept = g3d->queueTransform();
    kept->postTranslate(1, 2, 3);
    Reference<Transform> dropped = g3d->queueTransform();
    Transform* keptAddress = kept.get();
    Transform* droppedAddress = dropped.get();
    EXPECT_NE(keptAddress, droppedAddress);
    dropped->postScale(2, 2, 2);
    // After this line the pool holds the only reference to `dropped`.
    dropped = nullptr;

    // The next pass skips the one still held and hands out the released one, reset.
    g3d->transformPoolNext = 0;
    // The pool skips `kept`, which is still referenced, and hands back `dropped`. It comes back
    // reset to identity, even though postScale(2, 2, 2) was applied to it before it was released.
    Reference<Transform> next = g3d->queueTransform();
    EXPECT_EQ(next.get(), droppedAddress);
    EXPECT_EQ(next->classMask, Transform::kIdentityMask);
    EXPECT_EQ(next->matrix[0], 1);
    // matrix[12] holds the x of kept's postTranslate(1, 2, 3), so an unchanged 1 shows that the
    // pool did not reset it.
    EXPECT_EQ(kept->matrix[12], 1) << "a transform someone holds is left alone";
    kept = nullptr;
    next = nullptr;
    g3d->transformPoolNext = 0;
    // Once nothing holds either transform, the first slot, `kept`, is the one handed out first.
    EXPECT_EQ(g3d->queueTransform().get(), keptAddress);
}

// Portrait x is surfaceWidth - (y + h), portrait y is surfaceHeight - (x + w), and the width and
// height swap. A negative size counts as 0: for (5, 5, -4, 10) this gives x = 320 - 15 = 305, y =
// 480 - 5 = 475, width 10 and height 0.
TEST(Graphics3DViewport, LandscapeRectanglesMapOntoThePortraitSurface) {
    struct Case {
        int x, y, w, h;
        Graphics3D::Viewport expected;
    } cases[] = {
        {0, 0, 480, 320, {0, 0, 320, 480}},
        // Landscape (x, y) lies on portrait (320 - y, x): the rectangle's bottom edge
        // (y 70) is the portrait left edge 250, its right edge (x 110) the portrait
        // row 110 from the top, 370 from the bottom.
        {10, 20, 100, 50, {250, 370, 50, 100}},
        {0, 0, 0, 0, {320, 480, 0, 0}},
        {470, 310, 10, 10, {0, 0, 10, 10}},
        {5, 5, -4, 10, {305, 475, 10, 0}},
    };
    for (const Case& c : cases) {
        Graphics3D::Viewport v = Graphics3D::portraitViewport(c.x, c.y, c.w, c.h, 320, 480);
        EXPECT_EQ(v.x, c.expected.x) << c.x << ", " << c.y;
        EXPECT_EQ(v.y, c.expected.y) << c.x << ", " << c.y;
        EXPECT_EQ(v.width, c.expected.width) << c.x << ", " << c.y;
        EXPECT_EQ(v.height, c.expected.height) << c.x << ", " << c.y;
    }
}

// Each test asserts that no OpenGL instance exists, so Graphics3D takes its software path, drawing
// into a 480 x 320, 24-bit pixel array.
class Graphics3DSoftwareTarget : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr); }
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(480 * 320);
    Reference<Graphics> graphics = new Graphics(pixels.data(), 480, 320, 24, false);
};

// The viewport equals the clip rectangle as passed; the translate(5, 6) does not show up in
// viewportX or viewportY.
TEST_F(Graphics3DSoftwareTarget, BindTakesTheClipAsViewport) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    graphics->translate(5, 6);
    graphics->setClip(10, 20, 100, 50);
    g3d->bindTarget(graphics, true, Graphics3D::ANTIALIAS);
    EXPECT_TRUE(g3d->isBound());
    EXPECT_EQ(g3d->graphicsTarget, graphics.get());
    EXPECT_EQ(g3d->viewportX, 10);
    EXPECT_EQ(g3d->viewportY, 20);
    EXPECT_EQ(g3d->viewportWidth, 100);
    EXPECT_EQ(g3d->viewportHeight, 50);
    // ANTIALIAS is requested, but the software path leaves antialiasing off.
    EXPECT_FALSE(g3d->antialias) << "no antialiasing on the software path";
    g3d->releaseTarget();
    EXPECT_FALSE(g3d->isBound());
    EXPECT_EQ(g3d->graphicsTarget, nullptr);
}

TEST_F(Graphics3DSoftwareTarget, AnImageTargetTakesItsSizeAndItsTexturesRebuildAfterThePass) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    Reference<Image2D> image(new Image2D(Image2D::RGBA, 32, 16));
    Reference<Texture2D> texture(new Texture2D(image));
    // The flag is cleared by hand so that the true read after release can only come from the pass
    // itself.
    texture->levelsDirty = false;
    g3d->bindTarget(image, true, 0);
    EXPECT_EQ(g3d->imageTarget, image.get());
    EXPECT_EQ(g3d->graphicsTarget, nullptr);
    EXPECT_EQ(g3d->viewportWidth, 32);
    EXPECT_EQ(g3d->viewportHeight, 16);
    g3d->releaseTarget();
    EXPECT_TRUE(texture->levelsDirty);
    EXPECT_EQ(g3d->imageTarget, nullptr);
}

// The camera at (1, 2, 0) inside the rig at z 10 stands at (1, 2, 10) in the world, so the view,
// which is its inverse, puts the world origin at (-1, -2, -10).
TEST_F(Graphics3DSoftwareTarget, ACameraInsideGroupsSeesFromItsPlaceInTheWorld) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    Reference<World> world(new World());
    world->setBackground(new Background());
    Reference<Group> rig(new Group());
    rig->setTranslation(0, 0, 10);
    Reference<Camera> camera(new Camera());
    camera->setTranslation(1, 2, 0);
    rig->addChild(camera);
    world->addChild(rig);
    world->setActiveCamera(camera);
    g3d->bindTarget(graphics, true, 0);
    g3d->render(world);
    g3d->releaseTarget();
    // The view is the inverse of camera to world: the world origin seen at (-1, -2, -10).
    float x = 0, y = 0, z = 0;
    g3d->view.transform(x, y, z);
    EXPECT_FLOAT_EQ(x, -1);
    EXPECT_FLOAT_EQ(y, -2);
    EXPECT_FLOAT_EQ(z, -10);
    EXPECT_EQ(g3d->camera.get(), camera.get());

    // A camera outside the World is placed by its own transform.
    Reference<Camera> outside(new Camera());
    // This camera has no parent in the World, so only its own translation, z 3, places it, and the
    // origin is seen at z -3.
    outside->setTranslation(0, 0, 3);
    world->setActiveCamera(outside);
    g3d->bindTarget(graphics, true, 0);
    g3d->render(world);
    g3d->releaseTarget();
    x = y = z = 0;
    g3d->view.transform(x, y, z);
    EXPECT_FLOAT_EQ(z, -3);
}

using Graphics3DFaultsDeathTest = Graphics3DSoftwareTarget;

// Each failing render must die with the quoted message. The bindings happen inside the death
// statements, so they run only in the child process, and the fixture's graphics is never left
// bound here.
TEST_F(Graphics3DFaultsDeathTest, RenderWithoutTargetCameraOrBackgroundIsSaid) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    Reference<World> world(new World());
    world->setBackground(new Background());
    world->setActiveCamera(new Camera());
    EXPECT_DEATH(g3d->render(world), "without a bound target");
    Reference<World> noCamera(new World());
    noCamera->setBackground(new Background());
    EXPECT_DEATH(
        {
            g3d->bindTarget(graphics, true, 0);
            g3d->render(noCamera);
        },
        "without a camera");
    Reference<World> noBackground(new World());
    noBackground->setActiveCamera(new Camera());
    EXPECT_DEATH(
        {
            g3d->bindTarget(graphics, true, 0);
            g3d->render(noBackground);
        },
        "without a background");
}

} // namespace

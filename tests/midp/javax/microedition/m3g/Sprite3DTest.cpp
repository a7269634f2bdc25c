/*
 * Checks Sprite3D without a GL surface. It covers crop defaults and the CROP and ALPHA animation
 * targets, and which sprites can be picked. It also checks how rendering a group queues sprites as
 * rendering items in the shared Graphics3D, and what duplicate shares with its source.
 */
#include "javax/microedition/m3g/Sprite3D.h"

#include <gtest/gtest.h>

#include <vector>

#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Group.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using krox::test::blankImage;
using krox::test::floats;

namespace {

TEST(Sprite3D, CropAndPicking) {
    Reference<Sprite3D> s(new Sprite3D(false, blankImage(64, 32), nullptr));
    EXPECT_EQ(s->cropX, 0);
    EXPECT_EQ(s->cropWidth, 64);
    EXPECT_EQ(s->cropHeight, 32);
    // Two CROP values move only the origin: 1.5 and 2.4 both become 2, and the width stays 64.
    s->updateProperty(AnimationTrack::CROP, floats({1.5f, 2.4f}));
    EXPECT_EQ(s->cropX, 2);
    EXPECT_EQ(s->cropY, 2);
    EXPECT_EQ(s->cropWidth, 64);
    // Four values also set the size, held to plus or minus 1024 with the sign kept: 5000 gives
    // 1024 and -3000 gives -1024.
    s->updateProperty(AnimationTrack::CROP, floats({0, 0, 5000, -3000}));
    EXPECT_EQ(s->cropWidth, 1024);
    EXPECT_EQ(s->cropHeight, -1024);
    s->updateProperty(AnimationTrack::ALPHA, floats({0.5f}));
    EXPECT_EQ(s->getAlphaFactor(), 0.5f);

    // An unscaled sprite is not pickable, and a scaled one is until picking is disabled.
    EXPECT_FALSE(s->pickable());
    Reference<Sprite3D> scaled(new Sprite3D(true, blankImage(4, 4), nullptr));
    EXPECT_TRUE(scaled->pickable());
    scaled->setPickingEnable(false);
    EXPECT_FALSE(scaled->pickable());
}

TEST(Sprite3D, QueuedOnlyWithAnAppearance) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    // The instance from getInstance is shared, so the queue must start empty. The cleanup at the
    // end keeps it empty for later tests.
    ASSERT_EQ(g3d->itemCount, 0);
    Reference<Appearance> look(new Appearance());
    look->setLayer(2);
    Reference<CompositingMode> blend(new CompositingMode());
    blend->setBlending(CompositingMode::ALPHA);
    look->setCompositingMode(blend);
    Reference<Group> root(new Group());
    Reference<Sprite3D> shown(new Sprite3D(true, blankImage(8, 8), look));
    shown->setScope(5);
    root->addChild(shown);
    // Ten sprites are added, but the one with no appearance is not queued, which leaves nine
    // items.
    root->addChild(new Sprite3D(false, blankImage(8, 8), nullptr));
    for (int i = 0; i < 8; ++i)
        root->addChild(new Sprite3D(false, blankImage(2, 2), new Appearance()));
    Reference<Transform> world(new Transform());
    root->render(g3d.get(), world);
    ASSERT_EQ(g3d->itemCount, 9);
    EXPECT_EQ(g3d->itemCapacity, 16);
    RenderingItem* item = g3d->items[0];
    EXPECT_EQ(item->sprite, shown.get());
    EXPECT_EQ(item->mesh, nullptr);
    EXPECT_EQ(item->transform.get(), world.get());
    EXPECT_EQ(item->scope, 5);
    EXPECT_EQ(item->layer, 2);
    // ALPHA blending on the appearance marks the item blended, and a default Appearance does not.
    EXPECT_TRUE(item->blended);
    EXPECT_EQ(item->textureSerial, 0u);
    EXPECT_FALSE(g3d->items[1]->blended);
    // Records are kept for the next frame.
    for (std::int32_t i = 0; i < g3d->itemCount; ++i)
        g3d->items[i]->transform = nullptr;
    g3d->itemCount = 0;
    RenderingItem* first = g3d->items[0];
    root->render(g3d.get(), world);
    EXPECT_EQ(g3d->items[0], first);
    for (std::int32_t i = 0; i < g3d->itemCount; ++i)
        g3d->items[i]->transform = nullptr;
    g3d->itemCount = 0;
}

TEST(Sprite3D, DuplicateSharesImageAndAppearance) {
    Reference<Appearance> look(new Appearance());
    Reference<Sprite3D> s(new Sprite3D(true, blankImage(16, 16), look));
    s->setCrop(1, 2, -3, 4);
    s->setTranslation(1, 1, 1);
    Reference<Object3D> copy = s->duplicate();
    auto* d = static_cast<Sprite3D*>(copy.get());
    EXPECT_TRUE(d->isScaledSprite());
    EXPECT_EQ(d->getImage().get(), s->getImage().get());
    EXPECT_EQ(d->getAppearance().get(), look.get());
    // A negative crop width is copied unchanged, and the copy is expected to have no composite
    // transform even though the source was translated.
    EXPECT_EQ(d->cropWidth, -3);
    EXPECT_EQ(d->cropHeight, 4);
    EXPECT_FALSE(d->hasCompositeTransform());
}

} // namespace

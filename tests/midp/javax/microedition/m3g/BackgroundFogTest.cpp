/*
 * Checks Background and Fog for their defaults, setters, animated properties, reads from M3G bytes
 * through Loader, and duplicate. Properties change either by calling updateProperty directly with
 * a float array or by calling animate(time) on a loaded object, whose AnimationTrack samples its
 * KeyframeSequence. The loaded background is then changed and copied to show which fields the copy
 * carries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

TEST(Background, ImageCropAndAnimation) {
    Background b;
    EXPECT_TRUE(b.isColorClearEnabled());
    EXPECT_TRUE(b.isDepthClearEnabled());
    EXPECT_EQ(b.getColor(), 0);
    EXPECT_FALSE(b.getImage());
    EXPECT_EQ(b.getImageModeX(), Background::BORDER);

    b.setImage(blankImage(64, 32));
    // setImage resets the crop to the image's size. Clearing the image afterwards keeps the last
    // crop.
    EXPECT_EQ(b.getCropWidth(), 64);
    EXPECT_EQ(b.getCropHeight(), 32);
    b.setImage(nullptr);
    EXPECT_FALSE(b.getImage());
    EXPECT_EQ(b.getCropWidth(), 64);

    // A two-value CROP sets only X and Y, rounding halves away from zero, so 10.5 gives 11 and
    // -10.5 gives -11. The width is left as it was.
    b.updateProperty(AnimationTrack::CROP, floats({10.5f, -10.5f}));
    EXPECT_EQ(b.getCropX(), 11);
    EXPECT_EQ(b.getCropY(), -11);
    EXPECT_EQ(b.getCropWidth(), 64);
    // A four-value CROP also sets the size, and a negative width such as -3 is clamped to 0.
    b.updateProperty(AnimationTrack::CROP, floats({0, 0, -3, 7}));
    EXPECT_EQ(b.getCropWidth(), 0);
    EXPECT_EQ(b.getCropHeight(), 7);

    b.setColor(0x80112233);
    // ALPHA 0 clears the top byte. The COLOR that follows replaces only the RGB, so the alpha
    // stays 0.
    b.updateProperty(AnimationTrack::ALPHA, floats({0}));
    EXPECT_EQ(std::uint32_t(b.getColor()), 0x00112233u);
    b.updateProperty(AnimationTrack::COLOR, floats({1, 0, 0}));
    EXPECT_EQ(std::uint32_t(b.getColor()), 0x00FF0000u);
}

TEST(Background, ReadAnimateAndCopy) {
    // 2 sequence, 3 controller, 4 CROP track, 5 background with the track.
    std::vector<M3GObject> objects = {
        m3g::sequence(176, 192, 0, 0, 1, {{0, {0, 0, 8, 8}}, {1000, {10, 20, 28, 48}}}),
        m3g::controller(1, 1, 0, 0, 0, 0),
        m3g::track(2, 3, AnimationTrack::CROP),
        m3g::background(0x40102030, 0, Background::REPEAT, Background::BORDER, 1, 2, 3, 4, false, true, {4}),
    };
    Loader::ObjectArray roots = loadFile(m3gFile({{objects}}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 1);
    auto* b = static_cast<Background*>(roots[0].get());
    EXPECT_EQ(std::uint32_t(b->getColor()), 0x40102030u);
    EXPECT_EQ(b->getImageModeX(), Background::REPEAT);
    EXPECT_EQ(b->getCropX(), 1);
    EXPECT_EQ(b->getCropHeight(), 4);
    EXPECT_FALSE(b->isDepthClearEnabled());
    EXPECT_TRUE(b->isColorClearEnabled());
    // Halfway between the keys, each value is linear: X (0 + 10) / 2 = 5, Y 10, width (8 + 28) / 2
    // = 18, height (8 + 48) / 2 = 28.
    b->animate(500);
    EXPECT_EQ(b->getCropX(), 5);
    EXPECT_EQ(b->getCropY(), 10);
    EXPECT_EQ(b->getCropWidth(), 18);
    EXPECT_EQ(b->getCropHeight(), 28);

    b->setImage(blankImage(64, 32));
    b->updateProperty(AnimationTrack::CROP, floats({1, 2, 3, 4}));
    // The copy shares the image, keeps the animated crop rather than resetting it to the image
    // size, and carries the animation track over.
    Reference<Object3D> copy = b->duplicate();
    auto* c = static_cast<Background*>(copy.get());
    EXPECT_EQ(c->getImage().get(), b->getImage().get());
    EXPECT_EQ(c->getCropWidth(), 3); // the source's crop, not the whole image
    EXPECT_EQ(c->getImageModeX(), Background::REPEAT);
    EXPECT_FALSE(c->isDepthClearEnabled());
    EXPECT_EQ(c->getAnimationTrackCount(), 1);
}

TEST(Fog, ReadAnimateAndCopy) {
    Fog f;
    EXPECT_EQ(f.getMode(), Fog::LINEAR);
    EXPECT_EQ(f.getNearDistance(), 0);
    EXPECT_EQ(f.getFarDistance(), 1);
    EXPECT_EQ(f.getDensity(), 1);
    EXPECT_EQ(f.getColor(), 0);

    // The object length check shows how many floats each mode reads.
    Loader::ObjectArray roots = loadFile(
        m3gFile({{{m3g::fog(0xA0B0C0, Fog::EXPONENTIAL, 0.25f), m3g::fog(0x010203, Fog::LINEAR, 2, 9)}}}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 2);
    auto* exponential = static_cast<Fog*>(roots[0].get());
    auto* linear = static_cast<Fog*>(roots[1].get());
    EXPECT_EQ(exponential->getMode(), Fog::EXPONENTIAL);
    EXPECT_EQ(exponential->getDensity(), 0.25f);
    EXPECT_EQ(exponential->getColor(), 0xA0B0C0);
    EXPECT_EQ(linear->getNearDistance(), 2);
    EXPECT_EQ(linear->getFarDistance(), 9);
    EXPECT_EQ(linear->getDensity(), 1);

    // Density is clamped at 0, but the near and far distances are stored as given, even negative
    // and with far below near.
    linear->updateProperty(AnimationTrack::DENSITY, floats({-1}));
    EXPECT_EQ(linear->getDensity(), 0);
    linear->updateProperty(AnimationTrack::NEAR_DISTANCE, floats({-4}));
    linear->updateProperty(AnimationTrack::FAR_DISTANCE, floats({-5}));
    EXPECT_EQ(linear->getNearDistance(), -4);
    EXPECT_EQ(linear->getFarDistance(), -5);
    linear->updateProperty(AnimationTrack::COLOR, floats({0, 1, 0}));
    // An animated colour gets an opaque 0xFF top byte.
    EXPECT_EQ(std::uint32_t(linear->getColor()), 0xFF00FF00u);
    Reference<Object3D> copy = exponential->duplicate();
    auto* c = static_cast<Fog*>(copy.get());
    EXPECT_EQ(c->getMode(), Fog::EXPONENTIAL);
    EXPECT_EQ(c->getDensity(), 0.25f);
    EXPECT_EQ(c->getColor(), 0xA0B0C0);
}

} // namespace

// Test scenes drawn by the software path (no GL surface) into a plain 480 x 320
// Graphics, compared with golden frames: the sprite scene's background image (REPEAT
// across, BORDER down) and its scaled and unscaled sprites with exponential fog.

#include <gtest/gtest.h>

#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/World.h"
#include "support/Golden.h"
#include "support/M3GFixtures.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TestScenes.h"

using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using namespace javax::microedition::m3g;
namespace scenes = bundle::scenes;

namespace {

// The scene is serialised and loaded, then the root whose user ID matches is taken; if several
// match, the last one wins. On a load or lookup failure, an empty frame comes back after a
// non-fatal EXPECT failure, and each test's ASSERT_FALSE(frame.empty()) then stops it before the
// golden comparison.
host::Frame renderSoftware(const bundle::m3g::File& scene, std::uint32_t worldId) {
    std::vector<std::uint8_t> bytes = bundle::m3g::write(scene);
    Loader::ObjectArray roots = krox::test::loadFile(bytes);
    EXPECT_TRUE(roots) << Loader::errorMessage();
    host::Frame frame;
    if (!roots)
        return frame;
    Reference<World> world;
    for (std::int32_t i = 0; i < roots->length; ++i)
        if (roots[i]->getUserID() == std::int32_t(worldId))
            world = static_cast<World*>(roots[i].get());
    EXPECT_TRUE(world);
    if (!world)
        return frame;
    // The Graphics object draws straight into this buffer of 480 x 320 packed pixels.
    std::vector<std::uint32_t> pixels(480 * 320);
    Reference<Graphics> graphics(new Graphics(pixels.data(), 480, 320, 24, false));
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    // The target must be bound before render and released afterwards; rendering reaches the pixels
    // only through the bound Graphics.
    g3d->bindTarget(graphics, true, 0);
    g3d->render(world);
    g3d->releaseTarget();
    frame.width = 480;
    frame.height = 320;
    // Each packed pixel is split into bytes: red from bits 16-23, green from 8-15 and blue from
    // 0-7, and the top byte is dropped for an opaque alpha. For example, 0x00FF8000 becomes FF 80
    // 00 FF.
    for (std::uint32_t p : pixels)
        frame.rgba.insert(frame.rgba.end(),
                          {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xFF});
    return frame;
}

TEST(SoftwareScene, SpriteScene) {
    // With no OpenGL instance present, the frame can only have come from the software renderer.
    ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr);
    host::Frame frame = renderSoftware(scenes::spriteScene(), scenes::sprite::kWorld);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(testing_support::matchesGolden(frame, "software-sprite-scene"));
}

TEST(SoftwareScene, CubeScene) {
    host::Frame frame = renderSoftware(scenes::cubeScene(), scenes::cube::kWorld);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(testing_support::matchesGolden(frame, "software-cube-scene"));
}

TEST(SoftwareScene, ArmScene) {
    host::Frame frame = renderSoftware(scenes::armScene(), scenes::arm::kWorld);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(testing_support::matchesGolden(frame, "software-arm-scene"));
}

} // namespace

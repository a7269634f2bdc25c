// Graphics3D's software path (no GL surface): the buffers, the clear with and
// without a background image, the fog table and the sprite drawing.

#include <gtest/gtest.h>

#include <vector>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Sprite3D.h"

using com::velmora::m3g::Filler;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using namespace javax::microedition::m3g;

namespace {

// A software Graphics of width x height 24-bit pixels.
struct Target {
    Target(int w, int h)
        : pixels(std::size_t(w) * h), graphics(new Graphics(pixels.data(), w, h, 24, false)) {}
    std::vector<std::uint32_t> pixels;
    Reference<Graphics> graphics;
};

// An RGBA image whose pixel (x, y) is 0xFF000000 | x << 8 | y.
Reference<Image2D> coordinates(int w, int h) {
    auto argb = ArrayReference<std::int32_t>::create(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[y * w + x] = std::int32_t(0xFF000000u | std::uint32_t(x) << 8 | std::uint32_t(y));
    Reference<Image2D> image(new Image2D(Image2D::RGBA, w, h));
    image->set(argb);
    return image;
}

class Graphics3DSoftwareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr);
        g3d = new Graphics3D();
    }
    void TearDown() override {
        if (g3d->isBound())
            g3d->releaseTarget();
        g3d = nullptr;
    }
    std::uint32_t pixel(int x, int y) const { return g3d->targetPixels[y * g3d->bufferWidth + x]; }

    Reference<Graphics3D> g3d;
};

TEST_F(Graphics3DSoftwareTest, ExponentialFog) {
    const std::pair<int, int> rows[] = {{0, 65536},  {128, 64528}, {256, 63520}, {8192, 24109},
                                        {65279, 23}, {65280, 0},   {-1, 65536}};
    for (auto [x, expected] : rows)
        EXPECT_EQ(Graphics3D::exponentialFog(x), expected) << x;
}

TEST_F(Graphics3DSoftwareTest, BuffersOnlyGrow) {
    Target small(100, 100), large(200, 200);
    g3d->bindTarget(small.graphics, true, 0);
    EXPECT_EQ(g3d->colorCapacity, 10000);
    g3d->releaseTarget();
    Reference<Image2D> image(new Image2D(Image2D::RGBA, 200, 200));
    g3d->bindTarget(image, true, 0);
    EXPECT_EQ(g3d->colorCapacity, 10000); // an image target draws into its own pixels
    EXPECT_EQ(g3d->depthCapacity, 40000);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(g3d->targetPixels), image->pixels);
    g3d->releaseTarget();
    g3d->bindTarget(large.graphics, true, 0);
    EXPECT_EQ(g3d->colorCapacity, 40000);
    g3d->releaseTarget();
    g3d->bindTarget(small.graphics, true, 0);
    EXPECT_EQ(g3d->colorCapacity, 40000);
    EXPECT_EQ(g3d->pixelCount, 10000);
    g3d->releaseTarget();
}

TEST_F(Graphics3DSoftwareTest, ClearWritesTheColourWithoutAlphaAndBlitsOnRelease) {
    Target t(8, 4);
    g3d->bindTarget(t.graphics, true, 0);
    std::fill(g3d->depthBuffer, g3d->depthBuffer + g3d->depthCapacity, std::int16_t(7));
    Reference<Background> b(new Background());
    b->setColor(int(0xFF123456));
    b->depthClearEnabled = false;
    g3d->clear(b);
    for (int i = 0; i < 32; ++i) {
        ASSERT_EQ(g3d->colorBuffer[i], 0x00123456u);
        ASSERT_EQ(g3d->depthBuffer[i], 7); // the disabled depth clear leaves it
    }
    b->depthClearEnabled = true;
    g3d->clear(b);
    EXPECT_EQ(g3d->depthBuffer[5], 0);
    g3d->releaseTarget();
    EXPECT_EQ(t.pixels[0] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(t.pixels[31] & 0xFFFFFF, 0x123456u);
}

// A 2 x 2 image over a 4 x 4 target: crop 0, 0, 2, 2 doubles each pixel; crop
// 0, 0, 4, 4 in REPEAT shows it twice each way; in BORDER once, the rest the clear
// colour; an empty crop shows no image.
TEST_F(Graphics3DSoftwareTest, BackgroundImageStretchedAndTiled) {
    Target t(4, 4);
    g3d->bindTarget(t.graphics, true, 0);
    Reference<Background> b(new Background());
    b->setColor(0x0000FF);
    b->setImage(coordinates(2, 2));
    const std::uint32_t clear = 0x0000FF;
    auto texel = [](int x, int y) { return 0xFF000000u | std::uint32_t(x) << 8 | std::uint32_t(y); };

    g3d->clear(b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(x, y), texel(x / 2, y / 2)) << x << ", " << y;

    b->cropWidth = b->cropHeight = 4;
    b->imageModeX = b->imageModeY = Background::REPEAT;
    g3d->clear(b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(x, y), texel(x % 2, y % 2)) << "repeat " << x << ", " << y;

    b->imageModeY = Background::BORDER;
    g3d->clear(b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(x, y), y < 2 ? texel(x % 2, y) : clear) << "border " << x << ", " << y;

    b->cropWidth = 0;
    g3d->clear(b);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g3d->targetPixels[i], clear);
    g3d->releaseTarget();
}

// The default camera's identity projection: a point at (x, y, z) lands on the target
// at ((x + 1) w / 2, (1 - y) h / 2) with depth 0.5 z + 0.5.
class SpriteSoftwareTest : public Graphics3DSoftwareTest {
protected:
    void SetUp() override {
        Graphics3DSoftwareTest::SetUp();
        g3d->bindTarget(target.graphics, true, 0);
        Reference<Background> b(new Background());
        b->setColor(0x000000);
        g3d->clear(b);
        g3d->setCamera(new Camera(), nullptr);
    }
    void drawAt(Sprite3D& sprite, float z) {
        Reference<Transform> t(new Transform());
        t->postTranslate(0, 0, z);
        sprite.draw(g3d.get(), t);
    }
    // The drawn pixels' bounding box, {-1} when nothing was drawn.
    std::vector<int> box() const {
        int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                if (pixel(x, y) != 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0)
            return {-1};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    Target target{100, 60};
};

TEST_F(SpriteSoftwareTest, UnscaledSpriteCentredOnItsOrigin) {
    Sprite3D sprite(false, coordinates(20, 10), new Appearance());
    sprite.setCrop(20, 0, -20, 10); // mirrored: from x 20 back, the image's columns 19 to 0
    drawAt(sprite, 0);
    EXPECT_EQ(box(), (std::vector<int>{40, 25, 20, 10}));
    // Mirrored: the left edge shows the image's last column.
    EXPECT_EQ(pixel(40, 25), 0xFF000000u | 19u << 8);
    EXPECT_EQ(pixel(59, 25), 0xFF000000u);
}

TEST_F(SpriteSoftwareTest, BehindTheCameraOrBeyondFarIsNotDrawn) {
    Sprite3D sprite(false, coordinates(4, 4), new Appearance());
    drawAt(sprite, -3); // depth below 0
    EXPECT_EQ(box(), std::vector<int>{-1});
    drawAt(sprite, 2); // beyond the far distance 1.0
    EXPECT_EQ(box(), std::vector<int>{-1});
    drawAt(sprite, 0.5f);
    EXPECT_EQ(box(), (std::vector<int>{48, 28, 4, 4}));
}

TEST_F(SpriteSoftwareTest, FlagsFromTheAppearance) {
    Reference<Appearance> look(new Appearance());
    Sprite3D sprite(false, coordinates(4, 4), look);
    unsigned int threshold, fogColour;
    std::int32_t depthOffset;
    EXPECT_EQ(sprite.fillFlags(65536, threshold, depthOffset, fogColour), 0x60003u);
    Reference<CompositingMode> c(new CompositingMode());
    c->setAlphaThreshold(0.5f);
    c->setBlending(CompositingMode::ALPHA);
    c->depthOffsetUnits = 2;
    look->setCompositingMode(c);
    look->setFog(new Fog());
    const com::velmora::m3g::FillerFlags flags = sprite.fillFlags(1000, threshold, depthOffset, fogColour);
    EXPECT_EQ(flags, 0x60003u | Filler::FILL_ALPHA_TEST | Filler::FILL_BLEND | Filler::FILL_FOG | 1u << 19);
    EXPECT_EQ(threshold, 127u);
    EXPECT_EQ(depthOffset, -2 * 65536);
    // No fog bit at the fog factor 65536.
    EXPECT_EQ(sprite.fillFlags(65536, threshold, depthOffset, fogColour) & Filler::FILL_FOG, 0u);

    // A linear fog whose near and far distances meet gives 65536: drawn unfogged.
    Reference<Fog> fog(new Fog());
    fog->nearDistance = fog->farDistance = 0.5f;
    fog->color = 0xFFFFFF;
    look->setFog(fog);
    look->setCompositingMode(nullptr);
    drawAt(sprite, 0);
    EXPECT_EQ(pixel(50, 30), 0xFF000202u);
}

} // namespace

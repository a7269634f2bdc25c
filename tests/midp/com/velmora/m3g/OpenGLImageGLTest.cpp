// Images on the surface: anchors, the eight region transforms, the scaled, rotated
// and faded region, and a composite frame written as PNG (kept when
// KROX_KEEP_FRAMES names a directory).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "OpenGLSurface.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A w x h image whose quadrants are red (top left), green (top right), blue (bottom
// left) and white (bottom right).
Reference<Image> quadrants(int w, int h) {
    ArrayReference<int> pixels = ArrayReference<int>::create(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = y >= h / 2;
            std::uint32_t c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            pixels[y * w + x] = static_cast<int>(0xFF000000u | c);
        }
    return Reference<Image>(new Image(pixels, w, h));
}

class OpenGLImageGLTest : public krox::test::SurfaceGLTest {};

TEST_F(OpenGLImageGLTest, DrawImageIsPlacedByItsAnchor) {
    Reference<Image> image = quadrants(10, 10);
    surface->drawImage(image, 100, 100, Graphics::RIGHT | Graphics::BOTTOM); // covers (90, 90)-(100, 100)
    surface->drawImage(image, 200, 100, Graphics::HCENTER | Graphics::VCENTER);
    surface->translate(5, 5);
    surface->drawImage(image, 300, 100, 0);
    surface->translate(-5, -5);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 90, 90, kRed));
    EXPECT_TRUE(near(f, 99, 99, kWhite));
    EXPECT_TRUE(near(f, 89, 90, 0));
    EXPECT_TRUE(near(f, 100, 99, 0));
    EXPECT_TRUE(near(f, 195, 95, kRed));
    EXPECT_TRUE(near(f, 204, 104, kWhite));
    EXPECT_TRUE(near(f, 305, 105, kRed));
    EXPECT_TRUE(near(f, 304, 105, 0));
}

TEST_F(OpenGLImageGLTest, TheEightRegionTransforms) {
    // The screen corners (top left, top right, bottom left, bottom right) of a 20 x 10
    // region drawn with each transform show these corners of the region.
    const std::uint32_t expected[8][4] = {
        {kRed, kGreen, kBlue, kWhite}, // 0 none
        {kBlue, kWhite, kRed, kGreen}, // 1 mirror, rotate 180
        {kGreen, kRed, kWhite, kBlue}, // 2 mirror
        {kWhite, kBlue, kGreen, kRed}, // 3 rotate 180
        {kRed, kBlue, kGreen, kWhite}, // 4 mirror, rotate 270
        {kBlue, kRed, kWhite, kGreen}, // 5 rotate 90
        {kGreen, kWhite, kRed, kBlue}, // 6 rotate 270
        {kWhite, kGreen, kBlue, kRed}, // 7 mirror, rotate 90
    };
    Reference<Image> image = quadrants(40, 20);
    for (int t = 0; t < 8; ++t)
        surface->drawRegion(image, 10, 5, 20, 10, t, 10 + 50 * t, 50, Graphics::TOP | Graphics::LEFT);
    host::Frame f = frame();
    for (int t = 0; t < 8; ++t) {
        int x = 10 + 50 * t, y = 50;
        int w = t & 4 ? 10 : 20, h = t & 4 ? 20 : 10;
        EXPECT_TRUE(near(f, x, y, expected[t][0])) << "transform " << t;
        EXPECT_TRUE(near(f, x + w - 1, y, expected[t][1])) << "transform " << t;
        EXPECT_TRUE(near(f, x, y + h - 1, expected[t][2])) << "transform " << t;
        EXPECT_TRUE(near(f, x + w - 1, y + h - 1, expected[t][3])) << "transform " << t;
        EXPECT_TRUE(near(f, x + w, y, 0)) << "transform " << t; // the size swaps for 4-7
        EXPECT_TRUE(near(f, x, y + h, 0)) << "transform " << t;
    }
}

TEST_F(OpenGLImageGLTest, ScaledRotatedAndFadedRegions) {
    Reference<Image> image = quadrants(20, 10);
    surface->drawRegion(image, 0, 0, 20, 10, 0, 10, 10, 0, 8192, 8192, 0, 255);     // twice the size
    surface->drawRegion(image, 0, 0, 20, 10, 0, 100, 10, 0, 4096, 4096, 0, 128);    // half faded
    surface->drawRegion(image, 0, 0, 20, 10, 0, 200, 200, 0, 4096, 4096, 128, 255); // a quarter turn
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 10, 10, kRed));
    EXPECT_TRUE(near(f, 49, 29, kWhite));
    EXPECT_TRUE(near(f, 50, 29, 0));
    EXPECT_TRUE(near(f, 100, 10, 0x800000, 1));
    // Local (a, b) lands at (200 + b, 200 - a): counter-clockwise on the screen.
    EXPECT_TRUE(near(f, 201, 198, kRed));
    EXPECT_TRUE(near(f, 208, 181, kWhite));
    EXPECT_TRUE(near(f, 212, 190, 0));
}

TEST_F(OpenGLImageGLTest, ImagesWithAlphaAreBlended) {
    ArrayReference<int> pixels = ArrayReference<int>::create(4);
    pixels[0] = static_cast<int>(0xFFFF0000u);
    pixels[1] = static_cast<int>(0x00FF0000u);
    pixels[2] = static_cast<int>(0x800000FFu);
    pixels[3] = static_cast<int>(0xFF00FF00u);
    Reference<Image> image(new Image(pixels, 2, 2));
    ASSERT_TRUE(image->hasAlpha());
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 0, 10, 10);
    surface->drawImage(image, 0, 0, 0);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 0, 0, kRed));
    EXPECT_TRUE(near(f, 1, 0, kWhite));
    EXPECT_TRUE(near(f, 0, 1, 0x7F7FFF, 1));
    EXPECT_TRUE(near(f, 1, 1, kGreen));
}

TEST_F(OpenGLImageGLTest, ACompositeFrameGrabbedAsPng) {
    surface->setColor(0x203040);
    surface->fillRect(0, 0, 480, 320);
    surface->fillVerticalGradient(0, 0, 480, 60, static_cast<int>(0xFF4060C0), static_cast<int>(0xFF203040));
    Reference<Image> image = quadrants(64, 64);
    surface->drawImage(image, 240, 160, Graphics::HCENTER | Graphics::VCENTER);
    surface->drawRegion(image, 0, 0, 64, 64, 5, 40, 160, Graphics::LEFT | Graphics::VCENTER);
    surface->setARGBColor(static_cast<int>(0x80FFFFFFu));
    surface->fillTriangle(380, 200, 460, 200, 420, 130);
    surface->setColor(0xFFFF00);
    surface->fillArc(400, 240, 60, 60, 0, 270);
    surface->setColor(0xFFFFFF);
    surface->drawString(Reference<java::lang::String>(new java::lang::String(u"KROX")), 240, 20,
                        Graphics::HCENTER | Graphics::TOP);
    surface->setColor(0xFF0000);
    surface->fillRect(0, 0, 1, 1);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 0, 0, kRed));
    EXPECT_TRUE(near(f, 208, 128, kRed));     // the image's top-left quadrant
    EXPECT_TRUE(near(f, 271, 191, kWhite));   // its bottom-right
    EXPECT_TRUE(near(f, 40, 128, kBlue));     // rotated a quarter: the region's bottom left
    EXPECT_TRUE(near(f, 425, 255, 0xFFFF00)); // inside the arc's filled three quarters
    EXPECT_TRUE(near(f, 442, 282, 0x203040)); // its open quarter (lower right)

    std::string directory =
        std::getenv("KROX_KEEP_FRAMES") ? std::getenv("KROX_KEEP_FRAMES") : testing::TempDir();
    std::string path = directory + "/composite-frame.png";
    std::string error;
    ASSERT_TRUE(f.writePng(path, &error)) << error;
}

} // namespace

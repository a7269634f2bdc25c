// Pixel tests of the surface's drawing operations on the real headless context: each
// family drawn on a cleared frame and read back at chosen pixels in landscape
// coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "OpenGLSurface.h"
#include "com/velmora/m3g/GL.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Font.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using krox::test::BoxText;

namespace {

class OpenGLDrawingGLTest : public krox::test::SurfaceGLTest {};

TEST_F(OpenGLDrawingGLTest, ARedPixelAtLandscapeOriginIsTheTopLeftOfThePresentedFrame) {
    host::Frame presented;
    context().setPresentObserver([&](std::uint64_t) { presented = host::FrameGrabber::grab(context()); });
    surface->setColor(0x000000);
    surface->fillRect(0, 0, 480, 320);
    surface->setColor(0xFF0000);
    surface->fillRect(0, 0, 1, 1);
    surface->flush();
    context().setPresentObserver(nullptr);
    ASSERT_FALSE(presented.empty());
    EXPECT_TRUE(near(presented, 0, 0, 0xFF0000));
    EXPECT_TRUE(near(presented, 1, 0, 0x000000));
    EXPECT_TRUE(near(presented, 0, 1, 0x000000));
}

TEST_F(OpenGLDrawingGLTest, FillRectCoversExactlyItsPixelsAfterTranslation) {
    surface->translate(10, 5);
    surface->setColor(0x00FF00);
    surface->fillRect(100, 50, 30, 20); // pixels (110, 55) .. (139, 74)
    surface->translate(-10, -5);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 110, 55, 0x00FF00));
    EXPECT_TRUE(near(f, 139, 74, 0x00FF00));
    EXPECT_TRUE(near(f, 109, 55, 0));
    EXPECT_TRUE(near(f, 140, 55, 0));
    EXPECT_TRUE(near(f, 110, 54, 0));
    EXPECT_TRUE(near(f, 110, 75, 0));
    // The corners of the canvas.
    surface->setColor(0x0000FF);
    surface->fillRect(0, 0, 480, 320);
    f = frame();
    for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {0, 319}, {479, 319}})
        EXPECT_TRUE(near(f, x, y, 0x0000FF)) << x << "," << y;
}

TEST_F(OpenGLDrawingGLTest, ClipBecomesTheRotatedScissor) {
    surface->setClip(0, 0, 480, 320);
    surface->setColor(0x202020);
    surface->fillRect(0, 0, 1, 1); // loads the scissor for the whole canvas
    EXPECT_EQ(GL::_scissorX, 0);
    EXPECT_EQ(GL::_scissorY, 0);
    EXPECT_EQ(GL::_scissorWidth, 320);
    EXPECT_EQ(GL::_scissorHeight, 480);

    surface->setClip(50, 40, 100, 60); // (50, 40) .. (149, 99)
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 0, 480, 320);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 50, 40, 0xFFFFFF));
    EXPECT_TRUE(near(f, 149, 99, 0xFFFFFF));
    EXPECT_TRUE(near(f, 49, 40, 0));
    EXPECT_TRUE(near(f, 150, 40, 0));
    EXPECT_TRUE(near(f, 50, 39, 0));
    EXPECT_TRUE(near(f, 50, 100, 0));
    // x = 320 - bottom, y = 480 - right, width = bottom - top, height = right - left.
    EXPECT_EQ(GL::_scissorX, 320 - 100);
    EXPECT_EQ(GL::_scissorY, 480 - 150);
    EXPECT_EQ(GL::_scissorWidth, 60);
    EXPECT_EQ(GL::_scissorHeight, 100);
}

TEST_F(OpenGLDrawingGLTest, LinesAndOutlinesLandOnTheirPixels) {
    surface->setColor(0xFFFFFF);
    surface->drawLine(20, 10, 60, 10);
    surface->drawRect(100, 100, 20, 10); // outline of 21 x 11 pixels
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 20, 10, 0xFFFFFF));
    EXPECT_TRUE(near(f, 40, 10, 0xFFFFFF));
    EXPECT_TRUE(near(f, 40, 11, 0));
    for (auto [x, y] : {std::pair{100, 100}, {120, 100}, {100, 110}, {120, 110}, {110, 100}, {100, 105}})
        EXPECT_TRUE(near(f, x, y, 0xFFFFFF)) << x << "," << y;
    EXPECT_TRUE(near(f, 110, 105, 0)); // inside stays empty
}

TEST_F(OpenGLDrawingGLTest, TranslucentTrianglesBlendAndKeepTheirOwnColours) {
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 0, 200, 100);
    surface->fillTriangle(0, 0, 100, 0, 0, 100, static_cast<int>(0x80FF0000)); // red over white
    surface->fillTriangle(100, 0, 200, 0, 200, 100, static_cast<int>(0x800000FF));
    EXPECT_EQ(static_cast<std::uint32_t>(surface->getColor()), 0x800000FFu);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 10, 10, 0xFF7F7F, 1));
    EXPECT_TRUE(near(f, 190, 10, 0x7F7FFF, 1));
    EXPECT_TRUE(near(f, 100, 90, 0xFFFFFF)); // between the two
    // Either winding paints the same.
    surface->setColor(0x00FF00);
    surface->fillTriangle(300, 10, 300, 60, 350, 10);
    f = frame();
    EXPECT_TRUE(near(f, 305, 15, 0x00FF00));
    EXPECT_TRUE(near(f, 345, 55, 0));
}

TEST_F(OpenGLDrawingGLTest, GradientsInterpolateAcrossTheirSpan) {
    surface->fillVerticalGradient(0, 0, 10, 256, 0xFF000000 | 0xFF0000, 0xFF000000 | 0x0000FF);
    surface->fillHorizontalGradient(100, 0, 256, 10, static_cast<int>(0xFF000000),
                                    static_cast<int>(0xFF00FF00));
    surface->fillGradientTriangle(300, 100, 400, 100, 300, 200, static_cast<int>(0xFFFF0000),
                                  static_cast<int>(0xFF00FF00), static_cast<int>(0xFF0000FF));
    host::Frame f = frame();
    // GL samples landscape pixel j at j + 0.125 (the surface's 0.375 offset).
    for (int row : {0, 64, 128, 255}) {
        int blue = static_cast<int>((row + 0.125) * 255 / 256 + 0.5);
        EXPECT_TRUE(near(f, 5, row, static_cast<std::uint32_t>((255 - blue) << 16 | blue), 1)) << row;
    }
    for (int column : {0, 100, 255}) {
        int green = static_cast<int>((column + 0.125) * 255 / 256 + 0.5);
        EXPECT_TRUE(near(f, 100 + column, 5, static_cast<std::uint32_t>(green << 8), 1)) << column;
    }
    EXPECT_TRUE(near(f, 300, 100, 0xFF0000, 3)); // the corners keep their colours
    EXPECT_TRUE(near(f, 398, 100, 0x00FF00, 6));
    EXPECT_TRUE(near(f, 300, 198, 0x0000FF, 6));
}

TEST_F(OpenGLDrawingGLTest, ArcsAndRoundedRectangles) {
    surface->setColor(0xFFFFFF);
    surface->fillArc(0, 0, 100, 100, 0, 360);    // full disc, centre (50, 50)
    surface->fillArc(200, 0, 100, 100, 90, -90); // the sector from 0 to 90 degrees: upper right
    surface->fillArc(0, 150, 100, 100, 0, 720);  // more than a turn: the full disc
    surface->fillRoundRect(300, 150, 100, 60, 40, 40);
    surface->drawArc(150, 250, 40, 40, 0, 360);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 50, 50, 0xFFFFFF));
    EXPECT_TRUE(near(f, 2, 2, 0));
    EXPECT_TRUE(near(f, 270, 30, 0xFFFFFF)); // upper right of centre (250, 50)
    EXPECT_TRUE(near(f, 230, 30, 0));        // upper left
    EXPECT_TRUE(near(f, 270, 70, 0));        // lower right
    EXPECT_TRUE(near(f, 50, 200, 0xFFFFFF));
    EXPECT_TRUE(near(f, 350, 180, 0xFFFFFF));
    EXPECT_TRUE(near(f, 301, 151, 0)); // the rounded corner is cut
    EXPECT_TRUE(near(f, 320, 151, 0xFFFFFF));
    EXPECT_TRUE(near(f, 170, 270, 0)); // an arc outline leaves its inside empty
    EXPECT_TRUE(near(f, 189, 270, 0xFFFFFF, 0) || near(f, 190, 270, 0xFFFFFF, 0));
}

TEST_F(OpenGLDrawingGLTest, StripsLongerThanTheBatchAreDrawnWhole) {
    // A zigzag of 3000 points over a 1500 x 20 band, squeezed into x 0..299: far more
    // than the 2048 vertices a batch holds.
    const int count = 3000;
    ArrayReference<int> xs = ArrayReference<int>::create(count), ys = ArrayReference<int>::create(count);
    for (int i = 0; i < count; ++i) {
        xs[i] = i / 10;
        ys[i] = i % 2 == 0 ? 100 : 120;
    }
    surface->setColor(0x00FFFF);
    surface->fillTriangleStrip(xs, ys, 0, count);
    ArrayReference<int> lx = ArrayReference<int>::create(count), ly = ArrayReference<int>::create(count);
    for (int i = 0; i < count; ++i) {
        lx[i] = i % 300;
        ly[i] = 200 + i / 300; // rows 200..209, drawn back and forth
    }
    surface->drawLineStrip(lx, ly, 0, count);
    surface->drawTriangleStrip(xs, ys, 0, count); // outlines: 6000 segments
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 5, 110, 0x00FFFF));
    EXPECT_TRUE(near(f, 150, 110, 0x00FFFF)); // where the first batch ends
    EXPECT_TRUE(near(f, 295, 110, 0x00FFFF)); // the far end
    EXPECT_TRUE(near(f, 150, 209, 0x00FFFF)); // the line strip's last row
    EXPECT_TRUE(near(f, 150, 130, 0));
}

TEST_F(OpenGLDrawingGLTest, RgbBlocksHonourTheirAlphaOnlyWhenAsked) {
    ArrayReference<int> block = ArrayReference<int>::create(4 * 4);
    for (int i = 0; i < 16; ++i)
        block[i] =
            static_cast<int>(i < 8 ? 0xFFFF0000 : 0x000000FF); // top half opaque red, bottom transparent blue
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 0, 40, 10);
    surface->drawRGB(block, 0, 4, 0, 0, 4, 4, false);
    surface->drawRGB(block, 0, 4, 10, 0, 4, 4, true);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 0, 0, 0xFF0000));
    EXPECT_TRUE(near(f, 3, 3, 0x0000FF)); // alpha ignored: drawn as it is
    EXPECT_TRUE(near(f, 10, 0, 0xFF0000));
    EXPECT_TRUE(near(f, 13, 3, 0xFFFFFF)); // alpha honoured: nothing shows
    EXPECT_TRUE(near(f, 4, 0, 0xFFFFFF));
}

// [Text] BoxText: 10 pixels per unit, line height 16, ink in columns 1-8, rows 2-13.

TEST_F(OpenGLDrawingGLTest, TextIsPlacedByItsAnchor) {
    struct Case {
        const char* name;
        int anchor;
        int left, top; // where the line box lands for "AB" (20 x 16) drawn at (200, 100)
    };
    const Case cases[] = {
        {"top left", Graphics::TOP | Graphics::LEFT, 200, 100},
        {"none", 0, 200, 100},
        {"right top", Graphics::RIGHT | Graphics::TOP, 180, 100},
        {"hcenter top: no baseline lift", Graphics::HCENTER | Graphics::TOP, 190, 100},
        {"left bottom", Graphics::LEFT | Graphics::BOTTOM, 200, 84},
        {"left vcenter", Graphics::LEFT | Graphics::VCENTER, 200, 92},
        {"centred on the point", Graphics::HCENTER | Graphics::VCENTER, 190, 92},
        {"baseline: as top, since the baseline position is 0", Graphics::LEFT | Graphics::BASELINE, 200, 100},
    };
    Reference<java::lang::String> ab(new java::lang::String(u"AB"));
    for (const Case& c : cases) {
        surface->setColor(0x000000);
        surface->fillRect(0, 0, 480, 320);
        surface->setColor(0xFFFF00);
        surface->drawString(ab, 200, 100, c.anchor);
        host::Frame f = frame();
        int inkLeft = c.left + BoxText::kInkLeft, inkTop = c.top + BoxText::kInkTop;
        EXPECT_TRUE(near(f, inkLeft, inkTop, 0xFFFF00)) << c.name;
        EXPECT_TRUE(near(f, inkLeft - 1, inkTop, 0)) << c.name;
        EXPECT_TRUE(near(f, inkLeft, inkTop - 1, 0)) << c.name;
        EXPECT_TRUE(near(f, c.left + 10 + BoxText::kInkRight - 1, c.top + BoxText::kInkBottom - 1, 0xFFFF00))
            << c.name;
        EXPECT_TRUE(near(f, c.left + 10 + BoxText::kInkRight, c.top + BoxText::kInkBottom - 1, 0)) << c.name;
    }
}

TEST_F(OpenGLDrawingGLTest, TextEntryPointsAgreeAndTransparentTextShowsNothing) {
    surface->translate(5, 5);
    surface->setColor(0x00FF00);
    surface->drawChar(u'X', 0, 0, 0);
    ArrayReference<char16_t> chars = ArrayReference<char16_t>::create(3);
    surface->drawChars(chars, 1, 1, 0, 20, 0);
    Reference<java::lang::String> s(new java::lang::String(u"abc"));
    surface->drawSubstring(s, 2, 1, 0, 40, 0);
    surface->drawString(s, 0, 60, 0);
    surface->setARGBColor(0x00FF0000); // alpha 0
    surface->drawString(s, 100, 0, 0);
    surface->translate(-5, -5);
    host::Frame f = frame();
    for (int y : {5, 25, 45, 65})
        EXPECT_TRUE(near(f, 5 + BoxText::kInkLeft, y + BoxText::kInkTop, 0x00FF00)) << y;
    EXPECT_TRUE(near(f, 5 + 20 + BoxText::kInkLeft, 65 + BoxText::kInkTop, 0x00FF00)); // third unit of "abc"
    EXPECT_TRUE(near(f, 5 + 10 + BoxText::kInkLeft, 45 + BoxText::kInkTop, 0)); // substring of length 1
    EXPECT_TRUE(near(f, 105 + BoxText::kInkLeft, 5 + BoxText::kInkTop, 0));     // transparent: nothing
}

TEST_F(OpenGLDrawingGLTest, TranslucentTextBlendsOverTheFrame) {
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 0, 100, 40);
    surface->setARGBColor(static_cast<int>(0x800000FF));
    surface->drawString(Reference<java::lang::String>(new java::lang::String(u"A")), 10, 10, 0);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 10 + BoxText::kInkLeft, 10 + BoxText::kInkTop, 0x7F7FFF, 1));
}

TEST_F(OpenGLDrawingGLTest, SystemFontTextStaysInsideItsMeasuredBox) {
    host::Text::install(nullptr); // the real text system: FreeType with DejaVu Sans
    surface->setFont(javax::microedition::lcdui::Font::getDefaultFont());
    Reference<java::lang::String> label(new java::lang::String(u"Main menu"));
    int w = surface->getFont()->stringWidth(label), h = surface->getFont()->getHeight();
    ASSERT_GT(w, 0);
    surface->setColor(0xFFFFFF);
    surface->drawString(label, 240, 160, Graphics::HCENTER | Graphics::TOP);
    host::Frame f = frame();
    int left = 480, right = -1, top = 320, bottom = -1;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if ((f.pixel(x, y) & 0xFFFFFF) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_GE(left, 240 - w / 2);
    EXPECT_LT(right, 240 - w / 2 + w);
    EXPECT_GE(top, 160); // the line's top at y: no lift by the baseline
    EXPECT_LT(bottom, 160 + h);
    EXPECT_GT(right - left, w / 2);
    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        f.writePng(std::string(directory) + "/system-font-text.png");
}

// A light over a grey floor with one box between it and a point (that point keeps the
// floor) and one beside it; its coverage; nothing at all from inside a tall box; and
// the batch drawing afterwards as before.
TEST_F(OpenGLDrawingGLTest, LightIsShadowedByBoxesAndLeavesTheBatchStateAsItWas) {
    surface->setColor(0x202020);
    surface->fillRect(0, 0, 480, 320);
    surface->flush(); // a whole frame: the coverage starts again at 0
    surface->setColor(0x202020);
    surface->fillRect(0, 0, 480, 320);
    const int covered = surface->PresentCoverage;
    auto boxes = ArrayReference<int>::create(10);
    // x, y, height, width, length: right of the light, and far down-left, off its square.
    const int values[10] = {270, 150, 10, 10, 20, 100, 290, 10, 20, 20};
    std::copy(values, values + 10, boxes->elements);
    surface->setColor(0xFFFFFF);
    surface->drawLight(240, 160, 50, 80, boxes, 10);
    EXPECT_EQ(surface->PresentCoverage, covered); // its square was painted already
    host::Frame f = frame();
    if (const char* directory = std::getenv("KROX_KEEP_FRAMES"))
        f.writePng(std::string(directory) + "/light.png");
    EXPECT_TRUE(near(f, 300, 160, 0x202020)) << "behind the box";
    EXPECT_TRUE(near(f, 275, 160, 0x202020)) << "the box itself";
    EXPECT_TRUE(near(f, 315, 165, 0x202020)) << "the shadow widens";
    EXPECT_GT(f.pixel(240, 200) & 0xFF, 0x50u) << "beside the box: lit";
    EXPECT_GT(f.pixel(200, 160) & 0xFF, 0x50u);
    EXPECT_GT(f.pixel(240, 160) & 0xFF, 0xF0u) << "the centre: the colour";
    EXPECT_TRUE(near(f, 330, 160, 0x202020)) << "past the radius";

    // The coverage on a fresh frame: radius x radius.
    surface->flush();
    ASSERT_EQ(surface->PresentCoverage, 0);
    surface->drawLight(100, 100, 5, 30, ArrayReference<int>(), 0);
    EXPECT_EQ(surface->PresentCoverage, 900);
    // Inside a box at least as high as the light: counted, nothing drawn.
    surface->flush();
    surface->setColor(0x000000);
    surface->fillRect(0, 0, 480, 320);
    surface->flush();
    const int tall[5] = {380, 100, 50, 40, 40};
    std::copy(tall, tall + 5, boxes->elements);
    surface->setColor(0xFFFFFF);
    surface->drawLight(400, 120, 50, 60, boxes, 5);
    EXPECT_EQ(surface->PresentCoverage, 3600);
    f = frame();
    EXPECT_TRUE(near(f, 400, 120, 0));
    EXPECT_TRUE(near(f, 350, 120, 0));

    // The batch drawing goes on as before: no depth test, writes or left-over blending.
    EXPECT_EQ(GL::glState & GL::kDepthTestState, 0);
    EXPECT_FALSE(GL::_depthMask);
    surface->setARGBColor(static_cast<int>(0x80FF0000));
    surface->fillRect(290, 150, 20, 20); // over the box's shadow: blended as usual
    surface->setColor(0x00FF00);
    surface->fillRect(10, 10, 5, 5);
    f = frame();
    EXPECT_TRUE(near(f, 300, 160, 0x800000, 2)); // half red over the black frame
    EXPECT_TRUE(near(f, 12, 12, 0x00FF00));
}

} // namespace

#pragma once
// RecordingGraphics: a Graphics that draws nothing and records every drawing call, for
// tests of painters. It keeps the base's translation and clip, and the colour as the
// screen's surface keeps it (setColor makes the colour opaque, setARGBColor and the
// ARGB triangle keep the alpha). Each call is recorded in screen coordinates with the
// clip and colour in force.
//
//     Reference<RecordingGraphics> g = new RecordingGraphics();
//     AppZEBKROX::prePaint(g);
//     ... paint ...
//     EXPECT_EQ(g->calls[0].kind, DrawKind::FillRect) << g->listing();
//
// Like every counted object it lives on the heap, held by references.
//
// Text records carry the font slot whose system font was selected (by looking it up in
// AppZEBKROX::_systemFonts), or -1. The surface is 480 x 320 unless given.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/lcdui/Font.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/Image.h"

namespace testing_support {

enum class DrawKind {
    FillRect,
    DrawRect,
    FillRoundRect,
    DrawRoundRect,
    DrawLine,
    FillTriangle,
    FillArc,
    DrawArc,
    DrawImage,  // a whole image
    DrawRegion, // a source region of an image
    DrawRGB,
    Text,     // drawString, drawSubstring, drawChar, drawChars
    Gradient, // gradient triangles and rectangles
    Strip,    // triangle and line strips
    Light,
};

const char* kindName(DrawKind kind);

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
// The whole 480 x 320 screen.
inline constexpr ScreenRect kScreen{0, 0, 480, 320};
std::ostream& operator<<(std::ostream& out, const ScreenRect& r);

struct DrawCall {
    DrawKind kind;
    // Fills, outlines, arcs, gradients: the rectangle given, translated. Images and
    // regions: the screen rectangle they cover, anchor and transform applied. Text:
    // the anchor point, with no size.
    ScreenRect rect;
    // Lines and triangles: the end points or corners, translated (x1, y1, x2, y2, ...).
    std::vector<int> points;
    ScreenRect clip; // in force, in screen coordinates
    int color = 0;   // 0xAARRGGBB in force (for ARGB triangles, the colour given)
    // Images.
    com::velmora::memory::Reference<javax::microedition::lcdui::Image> image;
    ScreenRect source; // the source region; the whole image for drawImage
    int transform = 0;
    int anchor = 0;
    int x = 0, y = 0; // the anchor point as given, translated (images and text)
    // Text.
    std::u16string text;
    com::velmora::memory::Reference<javax::microedition::lcdui::Font> font;
    int fontSlot = -1;
    // Arcs.
    int startAngle = 0, arcAngle = 0;

    std::string describe() const;
};

class RecordingGraphics : public javax::microedition::lcdui::Graphics {
public:
    using Graphics::drawRegion;
    using Graphics::drawString;
    using Graphics::fillTriangle;
    using Graphics::setColor;

    explicit RecordingGraphics(int width = 480, int height = 320);

    std::vector<DrawCall> calls;
    void clear() { calls.clear(); }
    std::vector<DrawCall> ofKind(DrawKind kind) const;
    // One call per line, for failure messages.
    std::string listing() const;

    // The screen clip in force now.
    ScreenRect clipRectangle() const;

    // Colour as the screen's surface keeps it.
    void setColor(int rgb) override;
    void setARGBColor(int argb) override;

    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argb) override;
    void drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) override;
    void drawChar(char16_t ch, int x, int y, int anchor) override;
    void drawChars(com::velmora::memory::ArrayReference<char16_t> chars, int offset, int length, int x, int y,
                   int anchor) override;
    void drawImage(com::velmora::memory::Reference<javax::microedition::lcdui::Image> image, int x, int y,
                   int anchor) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRect(int x, int y, int w, int h) override;
    void drawRegion(com::velmora::memory::Reference<javax::microedition::lcdui::Image> image, int srcX,
                    int srcY, int w, int h, int transform, int x, int y, int anchor) override;
    void drawRGB(com::velmora::memory::ArrayReference<int> rgb, int offset, int scanLength, int x, int y,
                 int w, int h, bool processAlpha) override;
    void drawRoundRect(int x, int y, int w, int h, int arcW, int arcH) override;
    void drawString(com::velmora::memory::Reference<java::lang::String> string, int x, int y,
                    int anchor) override;
    void drawSubstring(com::velmora::memory::Reference<java::lang::String> string, int offset, int length,
                       int x, int y, int anchor) override;
    void fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) override;
    void fillRect(int x, int y, int w, int h) override;
    void fillRoundRect(int x, int y, int w, int h, int arcW, int arcH) override;
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
    void drawRegion(com::velmora::memory::Reference<javax::microedition::lcdui::Image> image, int srcX,
                    int srcY, int w, int h, int transform, int x, int y, int anchor, int scaleX, int scaleY,
                    int angle, int alpha) override;
    void drawLight(int x, int y, int z, int radius, com::velmora::memory::ArrayReference<int> boxes,
                   int count) override;
    void fillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int c1, int c2,
                              int c3) override;
    void fillVerticalGradient(int x, int y, int w, int h, int top, int bottom) override;
    void fillHorizontalGradient(int x, int y, int w, int h, int left, int right) override;
    void drawTriangleStrip(com::velmora::memory::ArrayReference<int> xs,
                           com::velmora::memory::ArrayReference<int> ys, int offset, int count) override;
    void fillTriangleStrip(com::velmora::memory::ArrayReference<int> xs,
                           com::velmora::memory::ArrayReference<int> ys, int offset, int count) override;
    void drawLineStrip(com::velmora::memory::ArrayReference<int> xs,
                       com::velmora::memory::ArrayReference<int> ys, int offset, int count) override;
    void flush() override {}

private:
    DrawCall start(DrawKind kind);
    void box(DrawKind kind, int x, int y, int w, int h);
    void text(const std::u16string& text, int x, int y, int anchor);
    void image(DrawKind kind, com::velmora::memory::Reference<javax::microedition::lcdui::Image> image,
               int srcX, int srcY, int w, int h, int transform, int x, int y, int anchor);
};

// The screen rectangle an image region of w x h covers when drawn at (x, y) with the
// anchor and transform (transforms 4-7 swap width and height).
ScreenRect placedRegion(int x, int y, int w, int h, int transform, int anchor);

} // namespace testing_support

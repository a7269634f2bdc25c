/*
 * Tests the Graphics context's state rather than its pixels: clip clamping and intersection under
 * translation, colour conversion to each depth's native form, font ownership by reference count,
 * string routing, and class ids. Probe is built on a null surface and only inspects state. It
 * exposes nativeColor and overrides setClip and drawSubstring to record which virtual slots the
 * base class calls. EXPECT_CLIP reads all four clip getters, so a failure names the field that
 * differs.
 */
#include "javax/microedition/lcdui/Graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "com/nokia/mid/ui/DirectUtils.h"
#include "java/lang/String.h"

using com::nokia::mid::ui::DirectGraphics;
using com::nokia::mid::ui::DirectUtils;
using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;

namespace {

// Exposes the native colour and records the clips and strings that reach the
// virtual slots, as the screen surface sees them.
class Probe : public Graphics {
public:
    // Null pixel memory with packed storage; no test here draws pixels through it.
    Probe(int w, int h, int bpp) : Graphics(nullptr, w, h, bpp, true) {}
    std::uint32_t native() const { return nativeColor; }
    using Graphics::drawString;
    // Counts each call, then forwards to the base so the clip still changes.
    void setClip(int x, int y, int w, int h) override {
        ++setClipCalls;
        Graphics::setClip(x, y, w, h);
    }
    // Records the string and length instead of drawing, since there is no surface.
    void drawSubstring(Reference<String> string, int offset, int length, int x, int y, int anchor) override {
        drawn = string;
        drawnLength = length;
    }
    int setClipCalls = 0;
    Reference<String> drawn;
    int drawnLength = -1;
};

struct Clip {
    int x, y, w, h;
};
Clip clipOf(Graphics& g) {
    return {g.getClipX(), g.getClipY(), g.getClipWidth(), g.getClipHeight()};
}

// do/while (0) lets the macro stand as a single statement, for example after an if.
#define EXPECT_CLIP(g, ex, ey, ew, eh)                                                                       \
    do {                                                                                                     \
        Clip got_ = clipOf(g);                                                                               \
        EXPECT_EQ(got_.x, ex);                                                                               \
        EXPECT_EQ(got_.y, ey);                                                                               \
        EXPECT_EQ(got_.w, ew);                                                                               \
        EXPECT_EQ(got_.h, eh);                                                                               \
    } while (0)

TEST(GraphicsTest, NewContextClipsToTheSurfaceWithTheDefaultFont) {
    Reference<Probe> g(new Probe(480, 320, 24));
    EXPECT_CLIP(*g, 0, 0, 480, 320);
    EXPECT_EQ(g->getColor(), 0);
    EXPECT_EQ(g->getTranslateX(), 0);
    ASSERT_TRUE(g->getFont());
    EXPECT_EQ(g->getFont()->getSize(), Font::SIZE_MEDIUM);
    EXPECT_EQ(g->surfaceWidth(), 480);
    EXPECT_EQ(g->surfaceHeight(), 320);
}

TEST(GraphicsTest, SetClipClampsToTheSurface) {
    Reference<Probe> g(new Probe(480, 320, 24));
    // Width 100 from x −10 ends at 90, so the clamped clip is x 0 with width 90.
    g->setClip(-10, 0, 100, 50);
    EXPECT_CLIP(*g, 0, 0, 90, 50);
    // A clip starting past the right edge is clamped to x 480 with width 0; the height 20 stays.
    g->setClip(500, 0, 20, 20);
    EXPECT_CLIP(*g, 480, 0, 0, 20);
    // The surface edges cut the sizes: 480 − 400 = 80 wide and 320 − 300 = 20 high.
    g->setClip(400, 300, 200, 200);
    EXPECT_CLIP(*g, 400, 300, 80, 20);
    g->setClip(10, 10, -5, 5); // a negative size draws nothing and reads back negative
    EXPECT_EQ(g->getClipWidth(), -5);
    g->translate(5, 7);
    // Under the translation (5, 7), this clip starts at (5, 7) on the surface, so after undoing
    // the translation it reads back as 5, 7.
    g->setClip(0, 0, 10, 10);
    EXPECT_CLIP(*g, 0, 0, 10, 10);
    g->translate(-5, -7);
    EXPECT_CLIP(*g, 5, 7, 10, 10);
}

TEST(GraphicsTest, ClipRectIntersectsAndNeverWidens) {
    Reference<Probe> g(new Probe(480, 320, 24));
    // The clamped clip is 90 wide; the 100 requested earlier must not widen it.
    g->setClip(-10, 0, 100, 50);
    g->clipRect(0, 0, 95, 50);
    EXPECT_CLIP(*g, 0, 0, 90, 50);

    struct Case {
        Clip before, rect, after;
    } cases[] = {
        {{10, 10, 100, 100}, {50, 50, 100, 100}, {50, 50, 60, 60}}, // overlap
        {{10, 10, 100, 100}, {0, 0, 480, 320}, {10, 10, 100, 100}}, // larger
        {{10, 10, 100, 100}, {20, 30, 5, 6}, {20, 30, 5, 6}},       // inside
    };
    for (const Case& c : cases) {
        g->setClip(c.before.x, c.before.y, c.before.w, c.before.h);
        int calls = g->setClipCalls;
        g->clipRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        EXPECT_EQ(g->setClipCalls, calls + 1) << "clipRect goes through the virtual setClip";
        EXPECT_CLIP(*g, c.after.x, c.after.y, c.after.w, c.after.h);
    }
    g->setClip(10, 10, 100, 100);
    // The exact non-positive size is not fixed, only that the clip is empty.
    g->clipRect(200, 200, 10, 10); // disjoint: empty
    EXPECT_LE(g->getClipWidth(), 0);
    EXPECT_LE(g->getClipHeight(), 0);

    // Under a translation the result comes back in the caller's coordinates.
    g->setClip(0, 0, 480, 320);
    g->translate(100, 50);
    // On the surface the clip is at (80, 40); the getters subtract the translation again.
    g->clipRect(-20, -10, 40, 30);
    EXPECT_CLIP(*g, -20, -10, 40, 30);
}

TEST(GraphicsTest, ColourKeepsTheValueAndConvertsToTheDepth) {
    struct Case {
        int bpp;
        int rgb;
        std::uint32_t native;
    } cases[] = {
        {12, 0x12345678, 0x0F000357}, {16, 0x12345678, 0x1F0032AF}, {18, 0x12345678, 0x3F00D55E},
        {24, 0x12345678, 0xFF345678}, {24, 0x00FFFFFF, 0xFFFFFFFF},
    };
    // The same native forms as in the raster test, plus white, which becomes 0xFFFFFFFF at 24
    // bits.
    for (const Case& c : cases) {
        Reference<Probe> g(new Probe(4, 4, c.bpp));
        g->setColor(c.rgb);
        // getColor returns the argument as given, top byte 0x12 included.
        EXPECT_EQ(g->getColor(), c.rgb);
        EXPECT_EQ(g->native(), c.native) << c.bpp;
    }
    Reference<Probe> g(new Probe(4, 4, 16));
    g->setColor(0x12345678);
    EXPECT_EQ(g->getRedComponent(), 0x34);
    EXPECT_EQ(g->getGreenComponent(), 0x56);
    EXPECT_EQ(g->getBlueComponent(), 0x78);
    // 0x1FF becomes 0xFF, 0x102 becomes 0x02 and −1 becomes 0xFF.
    g->setColor(0x1FF, 0x102, -1); // channels are masked to a byte
    EXPECT_EQ(g->getColor(), 0xFF02FF);

    Reference<Probe> odd(new Probe(4, 4, 15)); // unsupported depth: native colour unchanged
    odd->setColor(0xFFFFFF);
    EXPECT_EQ(odd->native(), 0u);
    EXPECT_EQ(odd->getColor(), 0xFFFFFF);
}

TEST(GraphicsTest, HoldsItsFont) {
    Reference<Probe> g(new Probe(4, 4, 24));
    Reference<Font> f = Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_SMALL);
    g->setFont(f);
    EXPECT_EQ(g->getFont(), f);
    // Two references: the local `f` and the context.
    EXPECT_EQ(f->refCount, 2);
    Font* raw = f.get();
    f = nullptr; // the context keeps it alive
    EXPECT_EQ(g->getFont().get(), raw);
    EXPECT_EQ(raw->getStyle(), Font::STYLE_BOLD);
    // The temporary returned by getFont is released again, so the count is back to 1.
    g->setFont(g->getFont()); // same object: no change
    EXPECT_EQ(raw->refCount, 1);
}

TEST(GraphicsTest, StringsReachTheVirtualSubstring) {
    Reference<Probe> g(new Probe(4, 4, 24));
    // The literal arrives at drawSubstring as a String with its full length of 3.
    g->drawString(u"abc", 1, 2, 0);
    ASSERT_TRUE(g->drawn);
    EXPECT_EQ(g->drawn->length(), 3);
    EXPECT_EQ(g->drawn->charAt(2), u'c');
    EXPECT_EQ(g->drawnLength, 3);
}

TEST(GraphicsTest, ClassIdsAndDirectGraphics) {
    Reference<Graphics> g(new Graphics(nullptr, 4, 4, 24, true));
    // The context answers class ids 3 and 1 but not 2.
    EXPECT_TRUE(g->instanceOf(3));
    EXPECT_TRUE(g->instanceOf(1));
    EXPECT_FALSE(g->instanceOf(2));
    EXPECT_EQ(g->queryInterface(3), static_cast<void*>(g.get()));
    // Id 1 yields the Object subobject, whose address is compared after an explicit cast.
    EXPECT_EQ(g->queryInterface(1), static_cast<void*>(static_cast<java::lang::Object*>(g.get())));
    EXPECT_EQ(g->queryInterface(2), nullptr);

    // Returns the same object as a DirectGraphics and adds a reference, hence the count of 2.
    Reference<DirectGraphics> direct = DirectUtils::getDirectGraphics(g);
    EXPECT_EQ(static_cast<void*>(direct.get()), static_cast<void*>(g.get()));
    EXPECT_EQ(g->refCount, 2);
    // A null context gives a null result.
    EXPECT_FALSE(DirectUtils::getDirectGraphics(nullptr));
}

} // namespace

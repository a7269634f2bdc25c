// The software bodies of the 2D operations, drawn into small surfaces and compared
// as pictures ('#' = drawn).
#include "javax/microedition/lcdui/Graphics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;

namespace {

// A packed 24-bit surface of w × h words, drawn in white.
struct Canvas {
    // Packed depths up to 16 draw into 16-bit `halves`, all other forms into 32-bit `words`. The
    // unused vector stays zero, which `at` depends on. White is set so that drawn pixels are
    // non-zero.
    Canvas(int w, int h, int bpp = 24, bool packed = true)
        : w(w), h(h), words(static_cast<std::size_t>(w) * h), halves(static_cast<std::size_t>(w) * h),
          g(new Graphics(bpp <= 16 && packed ? static_cast<void*>(halves.data()) : words.data(), w, h, bpp,
                         packed)) {
        g->setColor(0xFFFFFF);
    }
    std::uint32_t at(int x, int y) const {
        std::size_t i = static_cast<std::size_t>(y) * w + x;
        // Only one vector is ever written, so the non-zero one holds the pixel; a pixel stored as
        // 0 reads as undrawn.
        return halves[i] ? halves[i] : words[i];
    }
    // One line per row, ending in a newline, so row y starts at offset y × (w + 1) in the string.
    std::string art() const {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                s += at(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    int count() const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += at(x, y) != 0;
        return n;
    }
    // Resets both vectors so a reused surface starts blank between iterations.
    void clear() {
        std::fill(words.begin(), words.end(), 0);
        std::fill(halves.begin(), halves.end(), 0);
    }
    int w, h;
    std::vector<std::uint32_t> words;
    std::vector<std::uint16_t> halves;
    Reference<Graphics> g;
};

// Builds the expected picture in the same layout as `art`.
std::string picture(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows)
        s += std::string(r) + "\n";
    return s;
}

TEST(GraphicsRasterTest, FillRectClipsAndSkipsEmptySizes) {
    Canvas c(8, 6);
    // A zero width and, on the next line, a negative height draw nothing.
    c.g->fillRect(2, 2, 0, 3);
    c.g->fillRect(2, 2, 3, -1);
    c.g->setClip(4, 0, 4, 6);
    c.g->fillRect(0, 0, 3, 3); // entirely left of the clip
    EXPECT_EQ(c.count(), 0);
    // Covers x 2..5 on rows 1..2; the clip from x 4 leaves columns 4..5.
    c.g->fillRect(2, 1, 4, 2);
    c.g->setClip(0, 0, 8, 6);
    c.g->translate(-1, 2);
    // With the translation (−1, 2) the rectangle covers x −6..0 and y 4..12; the surface cuts it
    // to column 0 on rows 4..5.
    c.g->fillRect(-5, 2, 7, 9); // translated and cut by the surface
    EXPECT_EQ(c.art(), picture({"........", "....##..", "....##..", "........", "#.......", "#......."}));
}

TEST(GraphicsRasterTest, EveryDepthAndStorageFormStoresItsNativeForm) {
    struct Case {
        int bpp;
        bool packed;
        std::uint32_t stored;
    } cases[] = {
        {12, true, 0x0357},      {16, true, 0x32AF},      {18, true, 0xD55E},      {24, true, 0x345678},
        {12, false, 0x0F000357}, {16, false, 0x1F0032AF}, {18, false, 0x3F00D55E}, {24, false, 0xFF345678},
    };
    // Colour 0x12345678 in each native form. For 16 bits: 0x34 >> 3 = 6, 0x56 >> 2 = 21 and 0x78
    // >> 3 = 15 give (6 << 11) | (21 << 5) | 15 = 0x32AF. Unpacked forms add the depth's full
    // alpha mask in the top byte (0x0F, 0x1F, 0x3F or 0xFF).
    for (const Case& k : cases) {
        Canvas c(4, 4, k.bpp, k.packed);
        c.g->setColor(0x12345678);
        c.g->fillRect(1, 1, 2, 2);
        c.g->drawLine(0, 3, 3, 3);
        EXPECT_EQ(c.at(1, 1), k.stored) << k.bpp << " packed " << k.packed;
        EXPECT_EQ(c.at(3, 3), k.stored) << k.bpp << " packed " << k.packed;
        EXPECT_EQ(c.at(0, 0), 0u);
    }
    // At depth 15 neither the fill nor the line writes anything.
    Canvas odd(4, 4, 15);
    odd.g->fillRect(0, 0, 4, 4);
    odd.g->drawLine(0, 0, 3, 2);
    EXPECT_EQ(odd.count(), 0);
}

TEST(GraphicsRasterTest, Lines) {
    Canvas c(12, 6);
    c.g->drawLine(3, 1, 3, 1);  // one pixel
    // The ends are given in reverse; the line still covers x 5 to 10.
    c.g->drawLine(10, 0, 5, 0); // x 5 to 10
    c.g->drawLine(0, 5, 0, 2);
    // dx 8 and dy 3 give runs x 1–2, 3–5, 5–7 and 8–9 on rows 2 to 5; column 5 appears on rows 3
    // and 4.
    c.g->drawLine(1, 2, 9, 5);
    // At the exact tie in the middle both half-walks plot their own pixel.
    EXPECT_EQ(c.art(), picture({".....######.", "...#........", "###.........", "#..###......",
                                "#....###....", "#.......##.."}));
}

TEST(GraphicsRasterTest, ClippedLinesStayInsideTheClipAndKeepTheirCourse) {
    Canvas full(40, 30), clipped(40, 30);
    // The clip covers x 5..34 and y 4..23 inside the 40 × 30 surface.
    clipped.g->setClip(5, 4, 30, 20);
    // A fixed seed makes any failure repeat with the same coordinates.
    std::mt19937 random(7);
    // The range reaches well past the surface on every side, so many lines start or end
    // off-surface or outside the clip.
    std::uniform_int_distribution<int> coordinate(-60, 100);
    for (int i = 0; i < 300; ++i) {
        int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random),
            y2 = coordinate(random);
        full.clear();
        clipped.clear();
        full.g->drawLine(x1, y1, x2, y2);
        clipped.g->drawLine(x1, y1, x2, y2);
        int outside = 0, astray = 0, inFull = 0, inClipped = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                bool in = x >= 5 && x < 35 && y >= 4 && y < 24;
                inFull += in && full.at(x, y);
                inClipped += clipped.at(x, y) != 0;
                if (!clipped.at(x, y))
                    continue;
                outside += !in;
                // The clipped walk restarts at rounded ends, so it may run one pixel
                // beside the unclipped one, never further.
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || (x + dx >= 0 && x + dx < 40 && y + dy >= 0 && y + dy < 30 &&
                                        full.at(x + dx, y + dy));
                astray += !near;
            }
        EXPECT_EQ(outside, 0) << x1 << "," << y1 << " " << x2 << "," << y2;
        EXPECT_EQ(astray, 0) << x1 << "," << y1 << " " << x2 << "," << y2;
        // The clipped line may differ from the unclipped one's part inside the clip by at most 4
        // pixels.
        EXPECT_NEAR(inClipped, inFull, 4) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
    // Far-away ends on a clip at the surface edge must not write outside the memory.
    Canvas edge(8, 8);
    edge.g->drawLine(-100000, -99999, 100000, 100003);
    // Ends near the int limits, on a nearly horizontal line across the 8-pixel surface.
    edge.g->drawLine(2000000000, 3, -2000000000, 4);
    // Some pixels must still land, so the far-away lines are not simply dropped.
    EXPECT_GT(edge.count(), 0);
}

TEST(GraphicsRasterTest, RectanglesAndRoundedRectangles) {
    Canvas c(12, 7);
    // drawRect covers width + 1 by height + 1 pixels: x 0..10 and y 0..5.
    c.g->drawRect(0, 0, 10, 5);
    c.g->drawRect(0, 0, 0, 5); // nothing for a zero size
    EXPECT_EQ(c.art(), picture({"###########.", "#.........#.", "#.........#.", "#.........#.",
                                "#.........#.", "###########.", "............"}));

    Canvas r(12, 10);
    // The corner arcs differ (8 wide, 6 high), so both calls draw nothing.
    r.g->drawRoundRect(0, 0, 10, 8, 8, 6);
    r.g->fillRoundRect(0, 0, 10, 8, 8, 6);
    EXPECT_EQ(r.count(), 0) << "unequal corner sizes draw nothing";

    // A filled rounded rectangle is solid: every row one run, symmetric, widest in the middle.
    Canvas f(24, 20);
    // The fill covers x 1..20 and y 1..16; rows 1..9 run from the top edge down to the middle.
    f.g->fillRoundRect(1, 1, 20, 16, 10, 10);
    int previous = 0;
    for (int y = 1; y <= 9; ++y) {
        // Each art row is 24 characters plus a newline, so row y starts at y × 25.
        std::string row = f.art().substr(static_cast<std::size_t>(y) * 25, 24);
        std::size_t first = row.find('#'), last = row.rfind('#');
        ASSERT_NE(first, std::string::npos) << "row " << y << "\n" << f.art();
        EXPECT_EQ(row.substr(first, last - first + 1).find('.'), std::string::npos) << f.art();
        // Symmetric about the middle of x 1..20: the left margin first − 1 equals the right margin
        // 20 − last.
        EXPECT_EQ(first - 1, 20 - last) << "symmetric, row " << y << "\n" << f.art();
        EXPECT_GE(static_cast<int>(last - first), previous);
        previous = static_cast<int>(last - first);
    }
    // Row 8 lies on the straight sides, so it spans the full width x 1..20.
    EXPECT_EQ(f.art().substr(8 * 25, 24), ".####################...") << f.art();

    // The outline lies on the filled shape's border; like drawRect it is one pixel
    // wider than the fill on the right.
    Canvas o(24, 20);
    o.g->drawRoundRect(1, 1, 20, 16, 10, 10);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            if (o.at(x, y)) {
                // Each outline pixel lies on the fill or one to the right of it.
                EXPECT_TRUE(f.at(x, y) || f.at(x - 1, y)) << x << "," << y << "\n" << o.art() << f.art();
            }
}

TEST(GraphicsRasterTest, ArcsOfWidthOrHeightOneAreRectangles) {
    Canvas a(6, 6), b(6, 6);
    // A 1-wide box gives column 1 on y 1..4, and a 1-high box gives row 1 on x 1..4; the 30-degree
    // extent does not shorten either.
    a.g->drawArc(1, 1, 1, 4, 0, 30);
    b.g->fillArc(1, 1, 4, 1, 0, 30);
    EXPECT_EQ(a.art(), picture({"......", ".#....", ".#....", ".#....", ".#....", "......"}));
    EXPECT_EQ(b.art(), picture({"......", ".####.", "......", "......", "......", "......"}));
}

TEST(GraphicsRasterTest, DrawArcAnglesFollowTheBoxProportions) {
    Canvas c(11, 11);
    // An 11 × 11 box centred on (5, 5), so 0 degrees points at (10, 5).
    c.g->drawArc(0, 0, 11, 11, 0, 90);
    EXPECT_TRUE(c.at(10, 5)) << "0 degrees";
    EXPECT_FALSE(c.at(5, 0)) << "90 degrees is 64 units past the extent\n" << c.art();
    EXPECT_TRUE(c.at(8, 1) || c.at(9, 2) || c.at(8, 2)) << c.art();
    for (int y = 6; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_FALSE(c.at(x, y)) << "nothing below the centre row\n" << c.art();

    Canvas full(11, 11), reversed(11, 11);
    full.g->drawArc(0, 0, 11, 11, 0, 360);
    // Start 90 with extent −450: an extent beyond a full turn draws the same full circle as
    // 0..360.
    reversed.g->drawArc(0, 0, 11, 11, 90, -450);
    EXPECT_EQ(full.art(), reversed.art());
    EXPECT_EQ(full.art(), picture({"...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#",
                                   "#.........#", "#.........#", "#.........#", ".#.......#.", "..#.....#..",
                                   "...#####..."}));

    // An even width draws the right half one pixel closer: a 10 × 6 ellipse is 10 wide.
    Canvas even(12, 8);
    // The box covers x 1..10 and y 1..6; its centre 5.5 matches the surface's, so each row must
    // read the same reversed.
    even.g->drawArc(1, 1, 10, 6, 0, 360);
    std::string art = even.art();
    for (int y = 0; y < 8; ++y) {
        std::string row = art.substr(static_cast<std::size_t>(y) * 13, 12);
        std::string mirrored(row.rbegin(), row.rend());
        EXPECT_EQ(row, mirrored) << art;
    }
    // The right edge is column 10; column 11 stays empty.
    EXPECT_FALSE(even.at(11, 3));
    EXPECT_TRUE(even.at(10, 3) || even.at(10, 4)) << art;
}

TEST(GraphicsRasterTest, FillArcFillsTheSectorBetweenItsRays) {
    Canvas whole(21, 21);
    // A 21 × 21 disc centred on (10, 10).
    whole.g->fillArc(0, 0, 21, 21, 0, 360);
    Canvas outline(21, 21);
    outline.g->drawArc(0, 0, 21, 21, 0, 360);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (outline.at(x, y)) {
                // Every pixel of the outline lies inside the filled disc.
                EXPECT_TRUE(whole.at(x, y)) << x << "," << y << "\n" << whole.art();
            }
    EXPECT_TRUE(whole.at(10, 10));

    Canvas quarter(21, 21), negative(21, 21);
    quarter.g->fillArc(0, 0, 21, 21, 0, 90);
    // Start 90 with extent −90 covers the same sector as 0 to 90.
    negative.g->fillArc(0, 0, 21, 21, 90, -90);
    EXPECT_EQ(quarter.art(), negative.art());
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            // The upper-right quadrant includes the centre row and column.
            bool upperRight = x >= 10 && y <= 10;
            if (quarter.at(x, y))
                EXPECT_TRUE(upperRight) << x << "," << y << "\n" << quarter.art();
            else if (upperRight && whole.at(x, y))
                ADD_FAILURE() << "hole at " << x << "," << y << "\n" << quarter.art();
        }

    Canvas reflex(21, 21);
    reflex.g->fillArc(0, 0, 21, 21, 0, -90 + 360 + 360); // 630 is a full turn or more: whole
    EXPECT_EQ(reflex.art(), whole.art());
    reflex.clear();
    reflex.g->fillArc(0, 0, 21, 21, 0, -270);
    // Clockwise from 0° by 270°: the sector runs from 90° to 360°, upper right empty.
    EXPECT_FALSE(reflex.at(15, 5)) << reflex.art();
    EXPECT_TRUE(reflex.at(5, 5));
    EXPECT_TRUE(reflex.at(15, 15));
    EXPECT_TRUE(reflex.at(5, 15));
}

TEST(GraphicsRasterTest, Triangles) {
    Canvas c(10, 6);
    // All three corners have y 2, so the triangle has no area.
    c.g->fillTriangle(0, 2, 9, 2, 4, 2); // flat: nothing
    // (4, 2) lies on the segment from (0, 0) to (8, 4), so the corners are collinear.
    c.g->fillTriangle(0, 0, 4, 2, 8, 4); // the middle corner lies on the long edge: nothing
    EXPECT_EQ(c.count(), 0);
    // The bottom edge at y 4 is not filled; rows 0..3 grow along the slanted edge from (1, 0) to
    // (8, 4).
    c.g->fillTriangle(1, 0, 8, 4, 1, 4);
    EXPECT_EQ(c.art(),
              picture({".#........", ".##.......", ".####.....", ".######...", "..........", ".........."}));
    // The winding does not matter.
    Canvas d(10, 6);
    // The same corners in the opposite order.
    d.g->fillTriangle(8, 4, 1, 0, 1, 4);
    EXPECT_EQ(c.art(), d.art());
}

TEST(GraphicsRasterTest, DrawRGBShowsTheSamePartOfTheSourceWhenClipped) {
    // A 4 × 2 block holding the values 1..8, each fully opaque.
    ArrayReference<int> block = ArrayReference<int>::create(4 * 2);
    for (int i = 0; i < 8; ++i)
        block[i] = static_cast<int>(0xFF000000u | static_cast<std::uint32_t>(i + 1));
    Canvas c(6, 3);
    c.g->setClip(3, 0, 3, 3);
    // Offset 0 and scan length 4 place the block at x 1..4 and y 1..2. The clip from x 3 keeps
    // source columns 2..3, values 3, 4, 7 and 8, stored without their alpha byte.
    c.g->drawRGB(block, 0, 4, 1, 1, 4, 2, false);
    EXPECT_EQ(c.at(2, 1), 0u);
    EXPECT_EQ(c.at(3, 1), 3u);
    EXPECT_EQ(c.at(4, 1), 4u);
    EXPECT_EQ(c.at(3, 2), 7u);
    EXPECT_EQ(c.at(4, 2), 8u);
}

TEST(GraphicsRasterTest, DrawRGBBlendsAtTheDepthsAlphaPrecision) {
    ArrayReference<int> pixels = ArrayReference<int>::create(3);
    pixels[0] = 0x00FF0000;                    // alpha 0: untouched
    pixels[1] = static_cast<int>(0xFF00FF00u); // full: replaced
    pixels[2] = static_cast<int>(0x80FFFFFFu); // half
    Canvas c(3, 1);
    // Background 0x204060, so the alpha cases have something to blend with.
    c.g->setColor(0x204060);
    c.g->fillRect(0, 0, 3, 1);
    c.g->drawRGB(pixels, 0, 3, 0, 0, 3, 1, true);
    EXPECT_EQ(c.at(0, 0), 0x204060u);
    EXPECT_EQ(c.at(1, 0), 0x00FF00u);
    // d + a(s − d) / 256 per channel with a = 0x80.
    EXPECT_EQ(c.at(2, 0), static_cast<std::uint32_t>((0x20 + (0x80 * (0xFF - 0x20) >> 8)) << 16 |
                                                     (0x40 + (0x80 * (0xFF - 0x40) >> 8)) << 8 |
                                                     (0x60 + (0x80 * (0xFF - 0x60) >> 8))));

    // A 16-bit 5-6-5 surface on black; pure green 0x00FF00 becomes 0x07E0.
    Canvas h(3, 1, 16);
    h.g->setColor(0x000000);
    h.g->fillRect(0, 0, 3, 1);
    h.g->drawRGB(pixels, 0, 3, 0, 0, 3, 1, true);
    EXPECT_EQ(h.at(0, 0), 0u);
    EXPECT_EQ(h.at(1, 0), 0x07E0u);
    // alpha 0x80 → 16 of 31 (5 bits): 31·16/32 = 15 red and blue, 63·16/32 = 31 green.
    EXPECT_EQ(h.at(2, 0), (15u << 11) | (31u << 5) | 15u);

    Canvas u(1, 1, 24, false); // unpacked targets keep their alpha byte
    // Offset 2 picks 0x80FFFFFF. With alpha processing off its colour is copied, and the stored
    // top byte is 0xFF rather than the source's 0x80.
    u.g->drawRGB(pixels, 2, 1, 0, 0, 1, 1, false);
    EXPECT_EQ(u.at(0, 0), 0xFFFFFFFFu);
}

TEST(GraphicsRasterTest, BlockCopiesWriteEveryDepth) {
    std::vector<std::uint32_t> source = {0x102030, 0x405060, 0x708090, 0xA0B0C0};

    Canvas one(3, 3);
    // The one-pixel clip does not stop the 2 × 2 copy below.
    one.g->setClip(0, 0, 1, 1); // ignored by block copies
    one.g->blit(source.data(), 1, 1, 2, 2);
    EXPECT_EQ(one.at(1, 1), 0x102030u);
    EXPECT_EQ(one.at(2, 2), 0xA0B0C0u);
    EXPECT_EQ(one.at(0, 0), 0u);

    Canvas down(2, 1);
    // Masking with 0xFCFCFC clears the two low bits of each channel, so the four-pixel sum cannot
    // carry into the next channel. Red: 0x10 + 0x40 + 0x70 + 0xA0 = 0x160, and >> 2 gives 0x58;
    // green and blue likewise give 0x68 and 0x78.
    down.g->blit2x2(source.data(), 1, 0, 1, 1); // a 2 × 2 source: one averaged pixel
    std::uint32_t sum = 0;
    for (std::uint32_t s : source)
        sum += s & 0xFCFCFC;
    EXPECT_EQ(down.at(1, 0), sum >> 2);
    EXPECT_EQ(down.at(1, 0), 0x586878u);

    Canvas up(4, 4);
    // Each source pixel fills a 2 × 2 block. (3, 0) comes from source (1, 0) and (2, 3) from
    // source (1, 1).
    up.g->blit1_2x1_2(source.data(), 0, 0, 4, 4);
    EXPECT_EQ(up.at(0, 0), 0x102030u);
    EXPECT_EQ(up.at(1, 1), 0x102030u);
    EXPECT_EQ(up.at(3, 0), 0x405060u);
    EXPECT_EQ(up.at(2, 3), 0xA0B0C0u);

    Canvas unpacked(1, 1, 16, false);
    unpacked.g->blit(source.data(), 0, 0, 1, 1);
    // The unpacked 16-bit form is 0xFF in the top byte above the 5-6-5 value of 0x102030.
    EXPECT_EQ(unpacked.at(0, 0), 0xFF000000u | (0x10 >> 3) << 11 | (0x20 >> 2) << 5 | (0x30 >> 3));

    Canvas edge(2, 2); // copies reaching past the surface are cut at its edge
    edge.g->blit(source.data(), 1, 1, 2, 2);
    // Starting at (−1, −1), output (0, 0) still comes from source (0, 0), and (1, 1) from source
    // (1, 1), overwriting the blit above.
    edge.g->blit1_2x1_2(source.data(), -1, -1, 4, 4);
    EXPECT_EQ(edge.at(0, 0), 0x102030u);
    EXPECT_EQ(edge.at(1, 1), 0xA0B0C0u);
}

} // namespace

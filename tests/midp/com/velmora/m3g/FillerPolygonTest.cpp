// Untextured triangles: the set-up and edge walk (exact pixels per row, ties, flat
// tops and bottoms, degenerate triangles, clipping on every side), the depth value and
// fog of one pixel, and every flag value of FillPolygon against its invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "FillerCanvas.h"
#include "com/velmora/m3g/FillerCore.h"
#include "support/IntMaths.h"

using com::velmora::m3g::Filler;
using krox::test::FillCanvas;
using krox::test::fillVertex;
using krox::test::FillVertex;

namespace {

constexpr unsigned int kFlat = Filler::FILL_STORE;
constexpr unsigned int kGouraudDepth =
    Filler::FILL_STORE | Filler::FILL_GOURAUD | Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;
constexpr unsigned int kReplaceCA = Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA;

using krox::test::floorDiv;

// Each expected value follows depth = (2^30 / max(w + wBias, 4096)) * 4096 + offset, with w signed
// and the sum not wrapping at 32 bits. For example, w 12288 gives 2^30 / 12288 = 87381 and then
// 87381 * 4096 = 357912576, while any w + wBias of 2^31 or more leaves only the offset.
TEST(FillerPixel, DepthValueOfAVertex) {
    using com::velmora::m3g::fill::polygonDepth;
    struct Case {
        int w;
        unsigned int wBias;
        int offset;
        int want;
    };
    const Case cases[] = {
        {4096, 0, 0, 1 << 30},    // one unit beyond the near plane
        {100, 0, 0, 1 << 30},     // w below 4096 counts as 4096
        {-5000, 0, 0, 1 << 30},   // compared as a signed number
        {8192, 0, 0, 1 << 29},    //
        {4096, 4096, 0, 1 << 29}, // the bias adds to w
        {12288, 0, 0, (0x40000000 / 12288) * 4096},
        {8192, 0, -0x10000, (1 << 29) - 0x10000}, // a negative offset
        {1 << 30, 1 << 30, 77, 77},               // the reciprocal vanishes
        {4096, 0xFFFFF000u, 5, 5},                // bias + w = 2^32: no wrap to 0
        {0x7FFFFFFF, 0xFFFFFFFFu, -3, -3},
    };
    for (const Case& c : cases) {
        // Only w reaches the depth here, so position and colour are left at zero.
        FillVertex v = fillVertex(0, 0, 0, c.w);
        EXPECT_EQ(polygonDepth(v, c.wBias, c.offset), c.want) << c.w << " " << c.wBias;
    }
}

// Checks fogMix against a reference for every pairing of five colours, four fog colours and six
// factors from 0 to 256.
TEST(FillerPixel, FogMixPerChannel) {
    using com::velmora::m3g::fill::fogMix;
    const std::uint32_t colours[] = {0x80204060, 0x00FF00FF, 0xFFFFFFFF, 0x12000000, 0xFF0A0B0C};
    const std::uint32_t fogs[] = {0x00FFFFFF, 0xFF000000, 0x00804020, 0x00000000};
    for (std::uint32_t c : colours)
        for (std::uint32_t fog : fogs)
            for (int f : {0, 1, 64, 128, 255, 256}) {
                // The colour's alpha passes through and the fog's alpha byte is dropped.
                std::uint32_t want = c & 0xFF000000;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const int cc = (c >> shift) & 0xFF, fc = (fog >> shift) & 0xFF;
                    // Each channel is fog + floor(f * (colour - fog) / 256), so a factor of 256
                    // gives the colour and 0 gives the fog. floorDiv matters when the colour is
                    // below the fog: with colour 0x20, fog 0xFF and f 1, the result is 255 +
                    // floor(-223 / 256) = 254, where truncation would give 255.
                    want |= static_cast<std::uint32_t>(fc + floorDiv(f * (cc - fc), 256)) << shift;
                }
                EXPECT_EQ(fogMix(c, fog, f), want) << std::hex << c << " " << fog << " " << std::dec << f;
            }
    // The two ends of the factor range: 256 returns the colour unchanged, and 0 returns the fog's
    // RGB under the colour's alpha 0x80.
    EXPECT_EQ(fogMix(0x80204060, 0x00FFFFFF, 256), 0x80204060u);
    EXPECT_EQ(fogMix(0x80204060, 0x11FFEEDD, 0), 0x80FFEEDDu);
}

TEST(FillerPolygon, RightTriangleRowByRow) {
    FillCanvas canvas;
    canvas.fillPolygon(fillVertex(0, 0), fillVertex(8, 0), fillVertex(0, 8), kFlat);
    // Row y holds 8 - y pixels, which is what the hypotenuse x = 8 - y gives when taken at integer
    // y and filled up to but not including x. Row 8, where the two edges meet, stays empty.
    EXPECT_EQ(canvas.picture(), "########........\n"
                                "#######.........\n"
                                "######..........\n"
                                "#####...........\n"
                                "####............\n"
                                "###.............\n"
                                "##..............\n"
                                "#...............\n"
                                "................\n"
                                "................\n"
                                "................\n"
                                "................\n");
    EXPECT_TRUE(canvas.canariesIntact());
}

TEST(FillerPolygon, FlatTopDrawsTheLowerHalfFromTheMiddleRow) {
    FillCanvas canvas;
    // The top edge lies on one row, so the whole triangle is drawn as a lower half, starting at
    // row 1. The bottom vertex's row 9 is empty.
    canvas.fillPolygon(fillVertex(2, 1), fillVertex(10, 1), fillVertex(6, 9), kFlat);
    EXPECT_EQ(canvas.picture(), "................\n"
                                "..########......\n"
                                "..#######.......\n"
                                "...######.......\n"
                                "...#####........\n"
                                "....####........\n"
                                "....###.........\n"
                                ".....##.........\n"
                                ".....#..........\n"
                                "................\n"
                                "................\n"
                                "................\n");
}

TEST(FillerPolygon, FlatBottomNeverDrawsTheBottomRowNorTheRightColumn) {
    FillCanvas canvas;
    // The widest row is 8. Row 9, which holds the bottom edge, stays empty, and no row reaches the
    // right vertex's column 10.
    canvas.fillPolygon(fillVertex(6, 1), fillVertex(2, 9), fillVertex(10, 9), kFlat);
    EXPECT_EQ(canvas.picture(), "................\n"
                                "................\n"
                                ".....#..........\n"
                                ".....##.........\n"
                                "....###.........\n"
                                "....####........\n"
                                "...#####........\n"
                                "...######.......\n"
                                "..#######.......\n"
                                "................\n"
                                "................\n"
                                "................\n");
}

TEST(FillerPolygon, TiesBetweenVertex0AndVertex2MakeVertex0TheUpperOne) {
    // A and C share a row; the four orders that make A the upper vertex draw the same
    // pixels, and so do the two that make C the upper one.
    const FillVertex a = fillVertex(1, 1, 0xFF0000FF), b = fillVertex(7, 11, 0xFF00FF00),
                     c = fillVertex(14, 1, 0xFFFF0000);
    // The six orders are covered through two pairs. abc and acb make A the upper vertex, and cba
    // and bac make C the upper one.
    FillCanvas abc, acb, cba, bac;
    abc.fillPolygon(a, b, c, kGouraudDepth);
    acb.fillPolygon(a, c, b, kGouraudDepth);
    cba.fillPolygon(c, b, a, kGouraudDepth);
    bac.fillPolygon(b, a, c, kGouraudDepth);
    EXPECT_TRUE(abc.sameAs(acb));
    EXPECT_TRUE(cba.sameAs(bac));
    // picture() compares coverage only, so the two choices of upper vertex must cover the same
    // pixels even though their colours are not compared.
    EXPECT_EQ(abc.picture(), cba.picture());
}

TEST(FillerPolygon, DegenerateTrianglesDrawNothing) {
    const std::array<std::array<FillVertex, 3>, 4> cases = {{
        {fillVertex(1, 3), fillVertex(9, 3.5), fillVertex(14, 3.9)}, // one scanline
        {fillVertex(0, 0), fillVertex(4, 4), fillVertex(8, 8)},      // middle vertex on the long edge
        {fillVertex(3, 2), fillVertex(3, 2), fillVertex(3, 9)},      // no width
        {fillVertex(5, 5), fillVertex(5, 5), fillVertex(5, 5)},
    }};
    for (const auto& t : cases) {
        FillCanvas canvas;
        // Depth, Gouraud and fog are all on, so none of the per-pixel paths may touch either
        // buffer for a triangle with no area.
        canvas.fillPolygon(t[0], t[1], t[2], kGouraudDepth | Filler::FILL_FOG);
        EXPECT_EQ(canvas.picture(), FillCanvas().picture());
        EXPECT_EQ(canvas.depthPicture(), FillCanvas().depthPicture());
        EXPECT_TRUE(canvas.canariesIntact());
    }
}

TEST(FillerPolygon, RightEdgeIsClampedOnEveryRow) {
    // The span clamp applies whether or not the left edge was clipped.
    FillCanvas canvas;
    // The triangle reaches x = 40 on a 16-wide canvas, so every row from 0 to 9 must be cut at the
    // last column.
    canvas.fillPolygon(fillVertex(10, 0), fillVertex(40, 0), fillVertex(10, 12), kFlat);
    EXPECT_TRUE(canvas.canariesIntact());
    // The right edge x = 40 - 2.5 y passes column 16 below row 9.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(canvas.pixel(15, y), 0xFFFFFFFFu) << y;
}

// A triangle clipped by the small canvas equals the same triangle drawn, shifted by
// whole pixels, inside a canvas large enough to hold it: colours and depths alike.
struct ClipCase {
    const char* name;
    // Vertex positions in pixels on the 16 x 12 canvas. Each case pushes part of the triangle past
    // the named sides.
    double x[3], y[3];
};

class FillerClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(FillerClipping, ClippedTriangleEqualsTheShiftedUnclippedOne) {
    const ClipCase& c = GetParam();
    const std::uint32_t colours[3] = {0xFF1040F0, 0x80F02010, 0xFF20F080};
    const int w[3] = {4096, 9000, 20000};
    // Whole-pixel shifts keep every sub-pixel fraction, so both draws step the same edges. The 64
    // x 52 canvas holds every case once shifted: x from -12.5 to 27.3, for example, becomes 11.5
    // to 51.3.
    const int shiftX = 24, shiftY = 20;
    for (unsigned int flags : {kGouraudDepth, kGouraudDepth | Filler::FILL_FOG}) {
        FillCanvas small(16, 12), large(16 + 2 * shiftX, 12 + 2 * shiftY);
        FillVertex v[3], shifted[3];
        for (int i = 0; i < 3; ++i) {
            // Distinct colours, w values and a fifth argument for each vertex make the colour and
            // depth vary across the triangle, so a wrong start after clipping shows.
            v[i] = fillVertex(c.x[i], c.y[i], colours[i], w[i], 20000 * i);
            shifted[i] = fillVertex(c.x[i] + shiftX, c.y[i] + shiftY, colours[i], w[i], 20000 * i);
        }
        // Both draws take identical arguments apart from the shift, so any difference in colour or
        // depth comes from clipping.
        small.fillPolygon(v[0], v[1], v[2], flags, 0, 0, 0, 0, 0x00336699);
        large.fillPolygon(shifted[0], shifted[1], shifted[2], flags, 0, 0, 0, 0, 0x00336699);
        EXPECT_TRUE(small.canariesIntact()) << c.name;
        int drawn = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(small.pixel(x, y), large.pixel(x + shiftX, y + shiftY))
                    << c.name << " " << x << "," << y;
                ASSERT_EQ(small.depthAt(x, y), large.depthAt(x + shiftX, y + shiftY)) << c.name;
                // Counting drawn pixels keeps a case that draws nothing from passing trivially.
                drawn += small.pixel(x, y) != 0xFF000000;
            }
        EXPECT_GT(drawn, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FillerPolygon, FillerClipping,
    ::testing::Values(ClipCase{"left", {-9.3, 6.2, -3.1}, {1.2, 5.7, 10.4}},
                      ClipCase{"top", {2.4, 13.1, 7.7}, {-7.6, -2.2, 8.8}},
                      ClipCase{"bottom", {1.5, 14.2, 6.6}, {3.3, 9.1, 19.9}},
                      ClipCase{"right", {8.2, 22.7, 12.1}, {0.4, 6.6, 11.3}},
                      ClipCase{"all sides", {-12.5, 27.3, 5.9}, {-9.9, 4.4, 23.2}},
                      ClipCase{"middle row above", {-3.0, 20.0, 4.0}, {-15.5, -6.25, 7.5}},
                      ClipCase{"middle row below", {3.0, 10.0, -6.0}, {2.5, 14.5, 19.0}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
        std::string name = info.param.name;
        // Parameterised test names may not contain spaces.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(FillerPolygon, FarOutsideVerticesNeverWriteOutsideTheClip) {
    // Coordinates whose 16.16 forms wrap: whatever is drawn stays inside.
    const double far[] = {-200000, -40000, -33000, 0, 7, 33000, 40000, 200000};
    for (double x0 : far)
        for (double x1 : far)
            for (double y1 : {-100000.0, -3.0, 6.0, 100000.0}) {
                FillCanvas canvas;
                // The top vertex is at y -5000 and the bottom at 5000, so every triangle is
                // clipped at the top and bottom as well as the sides.
                canvas.fillPolygon(fillVertex(x0, -5000), fillVertex(x1, y1), fillVertex(8, 5000),
                                   kGouraudDepth);
                ASSERT_TRUE(canvas.canariesIntact()) << x0 << " " << x1 << " " << y1;
            }
}

// Every value of flags & 0xFFFF: which buffer changes and how.
TEST(FillerPolygon, EveryFlagValueAgainstItsInvariants) {
    const std::uint32_t background = 0xFF102030, colour = 0x80C0D0E0, fogColour = 0x00405060;
    const FillVertex a0 = fillVertex(1, 1, colour, 8192), b0 = fillVertex(14, 3, colour, 8192),
                     c0 = fillVertex(5, 11, colour, 8192);
    // The stored entry for w 8192 is the depth 2^29 shifted right by 16, which is 8192.
    const std::int16_t z = static_cast<std::int16_t>((1 << 29) >> 16);
    FillCanvas reference(16, 12, background);
    reference.fillPolygon(a0, b0, c0, kFlat, colour);
    // '#' marks the pixels a plain store covers. Each row of the string is 17 characters long
    // because of its newline.
    const std::string covered = reference.picture(background);

    int loops = 0;
    for (unsigned int low = 0; low < 0x100; ++low) {
        // A flag value runs a pixel loop when it is 1, 2 or 3, or when it is below 64 and has
        // FILL_STORE set. Every other value must leave both buffers untouched.
        const bool hasLoop = (low >= 1 && low <= 3) || (low < 64 && (low & Filler::FILL_STORE));
        loops += hasLoop;
        const bool writesColour = hasLoop && (low & Filler::FILL_STORE);
        const bool writesDepth = hasLoop && (low & Filler::FILL_DEPTH_STORE);
        for (std::int16_t stored : {z, static_cast<std::int16_t>(z + 1)}) {
            // An entry equal to the fragment's depth passes and one above it fails, so the
            // polygon's depth test accepts equal depths.
            const bool passes = !(low & Filler::FILL_DEPTH_TEST) || stored <= z;
            // The fog factor is either 65536, which keeps the colour, or 0, which gives the fog
            // colour when FILL_FOG is set.
            for (int fog : {65536, 0}) {
                FillVertex a = a0, b = b0, c = c0;
                a[FillVertex::fog] = b[FillVertex::fog] = c[FillVertex::fog] = fog;
                FillCanvas canvas(16, 12, background, stored);
                // Replace of all four channels through the blend function equals the
                // direct store.
                canvas.fillPolygon(a, b, c, low | kReplaceCA, colour, 0, 0, 0, fogColour);
                ASSERT_TRUE(canvas.canariesIntact()) << low;
                const std::uint32_t fragment =
                    (low & Filler::FILL_FOG) && fog == 0 ? (colour & 0xFF000000) | fogColour : colour;
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 16; ++x) {
                        const bool inside = covered[static_cast<std::size_t>(y * 17 + x)] == '#';
                        const std::uint32_t wantColour =
                            inside && writesColour && passes ? fragment : background;
                        const std::int16_t wantDepth = inside && writesDepth && passes ? z : stored;
                        ASSERT_EQ(canvas.pixel(x, y), wantColour)
                            << "flags " << low << " at " << x << "," << y;
                        ASSERT_EQ(canvas.depthAt(x, y), wantDepth)
                            << "flags " << low << " at " << x << "," << y;
                    }
            }
        }
    }
    // Pins the number of flag values judged to have a loop, so the hasLoop rule above cannot drift
    // unnoticed.
    EXPECT_EQ(loops, 35);
}

TEST(FillerPolygon, GouraudWithEqualColoursIsTheFlatColour) {
    const std::uint32_t colour = 0xC3A5817F;
    FillCanvas flat, gouraud;
    const FillVertex a = fillVertex(0.3, 0.6, colour, 5000), b = fillVertex(15.2, 4.1, colour, 9000),
                     c = fillVertex(4.4, 11.9, colour, 30000);
    // Clearing only FILL_GOURAUD keeps the depth test and store identical between the two
    // canvases.
    flat.fillPolygon(a, b, c, kGouraudDepth & ~Filler::FILL_GOURAUD, colour);
    // The colour argument here differs from the vertex colour, so sameAs holds only if Gouraud
    // shading takes its colour from the vertices alone.
    gouraud.fillPolygon(a, b, c, kGouraudDepth, 0x12345678);
    EXPECT_TRUE(flat.sameAs(gouraud));
}

TEST(FillerPolygon, AlphaTestedBlendStoresDepthOnlyForPassingPixelsInTheirOwnEntries) {
    // Alpha runs from 0 at the left vertices to 0xFF at b, so the threshold 0x80 splits the
    // triangle into passing and failing pixels.
    const FillVertex a = fillVertex(0, 0, 0x00FFFFFF, 4096), b = fillVertex(16, 0, 0xFFFFFFFF, 40000),
                     c = fillVertex(0, 12, 0x00FFFFFF, 9000);
    FillCanvas direct, tested;
    direct.fillPolygon(a, b, c, kGouraudDepth);
    const unsigned int threshold = 0x80;
    tested.fillPolygon(a, b, c, kGouraudDepth | Filler::FILL_BLEND | Filler::FILL_ALPHA_TEST | kReplaceCA, 0,
                       threshold);
    int passed = 0, failed = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixels left at the background lie outside the triangle and tell nothing about the
            // test.
            if (direct.pixel(x, y) == 0xFF000000)
                continue;
            // The direct draw's interpolated alpha decides the outcome. Pixels that pass must
            // match it in colour and depth, and pixels that fail keep both the background and the
            // depth of 0.
            if ((direct.pixel(x, y) >> 24) >= threshold) {
                ++passed;
                EXPECT_EQ(tested.pixel(x, y), direct.pixel(x, y));
                EXPECT_EQ(tested.depthAt(x, y), direct.depthAt(x, y));
            } else {
                ++failed;
                EXPECT_EQ(tested.pixel(x, y), 0xFF000000u);
                EXPECT_EQ(tested.depthAt(x, y), 0);
            }
        }
    // Both counts must be above ten, so the test exercises both sides of the threshold.
    EXPECT_GT(passed, 10);
    EXPECT_GT(failed, 10);
}

TEST(FillerPolygon, ZeroWriteMaskWithBlendKeepsColourAndStoresDepthLikeTheDepthOnlyTest) {
    const FillVertex a = fillVertex(0, 0, 0x00FFFFFF, 4096), b = fillVertex(16, 0, 0xFFFFFFFF, 40000),
                     c = fillVertex(0, 12, 0x00FFFFFF, 9000);
    // FILL_STORE and FILL_BLEND with mode 2 but no depth test: the colour must stay while depth is
    // stored unconditionally.
    const unsigned int zeroMask = Filler::FILL_STORE | Filler::FILL_BLEND | Filler::FILL_GOURAUD |
                                  Filler::FILL_DEPTH_STORE | (2u << Filler::FILL_MODE_SHIFT);
    FillCanvas depthOnly, untested, tested;
    depthOnly.fillPolygon(a, b, c, Filler::FILL_DEPTH_STORE);
    untested.fillPolygon(a, b, c, zeroMask);
    EXPECT_EQ(untested.picture(), FillCanvas().picture());
    // Without the alpha test, the depth buffer must equal what FILL_DEPTH_STORE alone writes.
    EXPECT_EQ(untested.depthPicture(), depthOnly.depthPicture());
    tested.fillPolygon(a, b, c, zeroMask | Filler::FILL_ALPHA_TEST, 0, 0x80);
    EXPECT_EQ(tested.picture(), FillCanvas().picture());
    // With the alpha test, depth is stored only where alpha passes, so the result differs from
    // both the full store and the untouched buffer.
    EXPECT_NE(tested.depthPicture(), depthOnly.depthPicture());
    EXPECT_NE(tested.depthPicture(), FillCanvas().depthPicture());
    // A blending mode above 4 has no function at all: nothing is drawn.
    for (unsigned int mode = 5; mode < 8; ++mode) {
        FillCanvas canvas;
        canvas.fillPolygon(
            a, b, c, kGouraudDepth | Filler::FILL_BLEND | kReplaceCA | (mode << Filler::FILL_MODE_SHIFT));
        EXPECT_EQ(canvas.picture(), FillCanvas().picture());
        EXPECT_EQ(canvas.depthPicture(), FillCanvas().depthPicture());
    }
}

TEST(FillerPolygon, GouraudChannelsInterpolateBetweenTheVertexColours) {
    // A horizontal red ramp. The middle-row width rounds away from zero (17 for a
    // 16-pixel edge), so red grows by 255 / 17 per pixel.
    FillCanvas canvas;
    canvas.fillPolygon(fillVertex(0, 0, 0xFF000000), fillVertex(16, 0, 0xFFFF0000),
                       fillVertex(0, 12, 0xFF000000), Filler::FILL_STORE | Filler::FILL_GOURAUD);
    int previous = -1;
    // Only row 0 is checked, and only up to column 14.
    for (int x = 0; x < 15; ++x) {
        const int red = (canvas.pixel(x, 0) >> 16) & 0xFF;
        EXPECT_GE(red, previous);
        // 255 / 17 is exactly 15, so pixel x expects red 15 x, within one for rounding.
        EXPECT_NEAR(red, x * 15, 1) << x;
        previous = red;
    }
}

} // namespace

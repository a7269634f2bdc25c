/*
 * Checks CoverageMask, which counts the pixels of a canvas sized by resize() that rectangles and
 * convex polygons cover, clipped to a (left, top, right, bottom) rectangle whose right and bottom
 * edges are exclusive. covered() counts each pixel once however often it is painted, complete()
 * reports full coverage, and clear() resets the count to zero.
 */
#include "com/velmora/m3g/CoverageMask.h"

#include <gtest/gtest.h>

using com::velmora::m3g::CoverageMask;

namespace {

constexpr CoverageMask::Clip kWholeScreen{0, 0, 480, 320};

TEST(CoverageMaskTest, RectanglesCountEachPixelOnceAndTilesComplete) {
    CoverageMask mask;
    mask.resize(480, 320);
    mask.coverRect(0, 0, 300, 320, kWholeScreen);
    // Painting the same rectangle again adds nothing to the count.
    mask.coverRect(0, 0, 300, 320, kWholeScreen);
    EXPECT_EQ(mask.covered(), 300 * 320);
    EXPECT_FALSE(mask.complete());
    // Columns 299 to 479 add 180 new columns to the 300 already covered, which makes 480.
    mask.coverRect(299, 0, 480, 320, kWholeScreen); // overlaps one column
    EXPECT_EQ(mask.covered(), 480 * 320);
    EXPECT_TRUE(mask.complete());
    mask.clear();
    EXPECT_EQ(mask.covered(), 0);
}

TEST(CoverageMaskTest, ShapesAreClippedToTheClipAndTheCanvas) {
    CoverageMask mask;
    mask.resize(480, 320);
    mask.coverRect(-100, -100, 1000, 1000, {10, 20, 30, 60});
    // The clip {10, 20, 30, 60} spans 20 columns and 40 rows.
    EXPECT_EQ(mask.covered(), 20 * 40);
    mask.clear();
    mask.coverRect(INT64_MIN / 4, 0, INT64_MAX / 4, 1, kWholeScreen);
    EXPECT_EQ(mask.covered(), 480);
    mask.clear();
    const float far[6] = {-2e9f, -2e9f, 2e9f, -2e9f, 0, 2e9f}; // as far as ints reach
    mask.coverConvex(far, 3, {0, 0, 10, 10});
    EXPECT_EQ(mask.covered(), 100);
}

TEST(CoverageMaskTest, TrianglesSplittingARectangleCoverItExactly) {
    // Both windings; shared edges count once, and the two halves tile the square.
    CoverageMask mask;
    mask.resize(480, 320);
    const float lower[6] = {0, 0, 0, 100, 100, 100};
    const float upper[6] = {0, 0, 100, 100, 100, 0};
    mask.coverConvex(lower, 3, kWholeScreen);
    int half = mask.covered();
    // How the pixels on the diagonal split between the two halves is left open; only the total
    // after the second triangle must be exact.
    EXPECT_NEAR(half, 5000, 100);
    mask.coverConvex(upper, 3, kWholeScreen);
    EXPECT_EQ(mask.covered(), 100 * 100);
    // A degenerate triangle paints nothing.
    mask.clear();
    const float line[6] = {0, 0, 50, 50, 100, 100};
    mask.coverConvex(line, 3, kWholeScreen);
    EXPECT_EQ(mask.covered(), 0);
}

} // namespace

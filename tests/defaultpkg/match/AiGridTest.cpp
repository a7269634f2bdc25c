// The computer's path grid: 13 x 13 cells, the ring's 7 x 7 narrower than the floor's;
// points to cells as ring points or floor points, cells to their centres, and the
// path targets. A floor point over the ring goes to the outside cell beside the ring
// on its own side.

#include <gtest/gtest.h>

#include <random>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"

namespace {

using A = defaultpkg::AppZEBKROX;

class AiGridTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    static int cell(int row, int column) { return row * 13 + column; }
};

TEST_F(AiGridTest, EveryCellsCentreConvertsBackToTheCell) {
    for (int c = 0; c < 169; ++c) {
        const std::int64_t centre = A::aiConvertToVector(c);
        const int x = A::x(centre);
        const int y = A::y(centre);
        const bool ring = A::aiIsGridIndexInsideRing(c);
        EXPECT_EQ(ring, c % 13 >= 3 && c % 13 <= 9 && c / 13 >= 3 && c / 13 <= 9) << c;
        EXPECT_EQ(A::aiConvertToGridIndex(x, y, ring), c) << c << " at (" << x << ", " << y << ")";
        A::aiSetTarget(x, y);
        EXPECT_EQ(A::aiPathTargetIndex, c) << "classified by itself: " << c;
    }
    // The ring's cells are 69632 / 7 wide, the floor's 12288.
    EXPECT_EQ(A::x(A::aiConvertToVector(cell(6, 3))), 9947 * 0 - 34816 + 4973);
    EXPECT_EQ(A::x(A::aiConvertToVector(cell(6, 9))), 9947 * 6 - 34816 + 4973);
    EXPECT_EQ(A::x(A::aiConvertToVector(cell(0, 0))), -79872 + 6144);
    EXPECT_EQ(A::y(A::aiConvertToVector(cell(12, 0))), 12288 * 12 - 79872 + 6144);
}

TEST_F(AiGridTest, RingPointsAndFloorPoints) {
    struct Case {
        int x, y;
        bool ring;
        int cell;
        const char* what;
    } cases[] = {
        {0, 0, true, 6 * 13 + 6, "the ring's centre"},
        {-34816, -34816, true, 3 * 13 + 3, "its corner"},
        {-90000, 90000, true, 9 * 13 + 3, "clamped to the ring"},
        {40959, 0, true, 6 * 13 + 9, ""},
        {-79872, -79872, false, 0, "the floor's corner"},
        {200000, -200000, false, 12, "clamped to the floor"},
        {79871, 60000, false, 11 * 13 + 12, ""},
        {0, 60000, false, 11 * 13 + 6, "beside the ring"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A::aiConvertToGridIndex(c.x, c.y, c.ring), c.cell) << c.what;

    // Without being told, |x| and |y| up to 40959 make a ring point.
    A::aiSetTarget(40959, 0);
    EXPECT_EQ(A::aiPathTargetIndex, cell(6, 9));
    A::aiSetTarget(40960, 0);
    EXPECT_EQ(A::aiPathTargetIndex, cell(6, 10)) << "a floor point over the ring, on the +x side";
    A::aiSetTarget(-20000, -40960);
    EXPECT_EQ(A::aiPathTargetIndex, cell(2, 4));
    A::aiSetTarget(0, 0, false);
    EXPECT_EQ(A::aiPathTargetIndex, cell(6, 10)) << "0 counts as positive; the column moves on a tie";
    A::aiSetTarget(4000, -4000, true);
    EXPECT_EQ(A::aiPathTargetIndex, cell(6, 6));
    A::aiSetTarget(77);
    EXPECT_EQ(A::aiPathTargetIndex, 77);
}

// A floor point whose column and row both fall in the ring goes to the outside cell
// next to the ring on its own side: the larger axis steps out (the column on a tie),
// the other keeps its cell.
TEST_F(AiGridTest, FloorPointsOverTheRingLandBesideItOnTheirSide) {
    struct Case {
        int x, y, cell;
    } cases[] = {
        {-20000, 5000, cell(6, 2)},  {3000, -30000, cell(2, 6)},  {10000, 10000, cell(7, 10)},
        {-42000, 42000, cell(9, 2)}, {40000, -43000, cell(2, 9)}, {-43007, -43006, cell(3, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A::aiConvertToGridIndex(c.x, c.y, false), c.cell) << c.x << ", " << c.y;

    std::mt19937 random(5);
    std::uniform_int_distribution<int> over(-43007, 43007);
    for (int i = 0; i < 20000; ++i) {
        const int x = over(random);
        const int y = over(random);
        const int c = A::aiConvertToGridIndex(x, y, false);
        const int column = c % 13;
        const int row = c / 13;
        ASSERT_FALSE(A::aiIsGridIndexInsideRing(c)) << x << ", " << y;
        const int plainColumn = 13 * (x + 79872) / 159744;
        const int plainRow = 13 * (y + 79872) / 159744;
        if (plainColumn < 3 || plainColumn > 9 || plainRow < 3 || plainRow > 9) {
            ASSERT_EQ(c, cell(plainRow, plainColumn)) << "not over the ring: " << x << ", " << y;
            continue;
        }
        if (std::abs(x) >= std::abs(y)) {
            ASSERT_EQ(column, x < 0 ? 2 : 10) << x << ", " << y;
            ASSERT_EQ(row, plainRow);
        } else {
            ASSERT_EQ(row, y < 0 ? 2 : 10) << x << ", " << y;
            ASSERT_EQ(column, plainColumn);
        }
    }
}

} // namespace

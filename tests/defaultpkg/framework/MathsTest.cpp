// The fixed-point and geometry helpers: their exact integer results, the sine table
// against the real sine, the square root exhaustively, and angle() against rotation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"

namespace {

using A = defaultpkg::AppZEBKROX;

// Each test runs between __clinit and __clfinalize, so the helpers see freshly built statics.
class MathsTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }
};

// The long double estimate can be off by one either way, and the two loops correct it to the exact
// floor. For the largest input here, INT32_MAX * 4096 < 2^43, r stays below 2^22, so (r + 1)^2
// cannot overflow.
std::int64_t floorSqrt(std::uint64_t n) {
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return static_cast<std::int64_t>(r);
}

TEST_F(MathsTest, ExactResults) {
    const std::int32_t MIN = INT32_MIN;
    const struct {
        const char* what;
        std::int64_t result, expected;
    } cases[] = {
        {"abs(-5)", A::abs(-5), 5},
        {"abs(MIN)", A::abs(MIN), MIN},
        {"max(3, 7)", A::max(3, 7), 7},
        {"min(3, 7)", A::min(3, 7), 3},
        {"limitBetween(5, 10, 0)", A::limitBetween(5, 10, 0), 10},
        {"limitBetween(15, 0, 10)", A::limitBetween(15, 0, 10), 10},
        {"limitBetween(-3, 0, 10)", A::limitBetween(-3, 0, 10), 0},
        {"positive(-2)", A::positive(-2), 0},
        {"positive(2)", A::positive(2), 2},
        {"countBits(-1)", A::countBits(-1), 32},
        {"countBits(0b1011)", A::countBits(0b1011), 3},
        {"setFlags(0b1001, 0b0110, true)", A::setFlags(0b1001, 0b0110, true), 0b1111},
        {"setFlags(0b1111, 0b0110, false)", A::setFlags(0b1111, 0b0110, false), 0b1001},
        {"x(pack(-3, 7))", A::x(A::pack(-3, 7)), -3},
        {"y(pack(-3, 7))", A::y(A::pack(-3, 7)), 7},
        {"y(pack(7, -3))", A::y(A::pack(7, -3)), -3},
        {"fixedToInt(-1)", A::fixedToInt(-1), -1},
        {"fixedToInt(8191)", A::fixedToInt(8191), 1},
        {"intToFixed(-2)", A::intToFixed(-2), -8192},
        {"sqrtF(4096)", A::sqrtF(4096), 4096},
        {"sqrtF(8192)", A::sqrtF(8192), 5792},
        {"sqrtF(1)", A::sqrtF(1), 64},
        {"sqrtF(0)", A::sqrtF(0), 0},
        {"sin(0)", A::sin(0), 0},
        {"sin(64)", A::sin(64), 46341},
        {"sin(128)", A::sin(128), 65536},
        {"sin(256)", A::sin(256), 0},
        {"sin(384)", A::sin(384), -65536},
        {"sin(-128)", A::sin(-128), -65536},
        {"cos(0)", A::cos(0), 65536},
        {"cos(256)", A::cos(256), -65536},
        {"sin(64, 100)", A::sin(64, 100), 70},
        {"sin(320, 100)", A::sin(320, 100), -71},
        {"cos(192, 100)", A::cos(192, 100), -71},
        {"getNearestCardinalAngle(63)", A::getNearestCardinalAngle(63), 0},
        {"getNearestCardinalAngle(64)", A::getNearestCardinalAngle(64), 128},
        {"getNearestCardinalAngle(448)", A::getNearestCardinalAngle(448), 0},
        {"angleDifference(10, 500)", A::angleDifference(10, 500), 22},
        {"angleDifference(0, 256)", A::angleDifference(0, 256), 256},
        {"angleDifference(0, 257)", A::angleDifference(0, 257), 255},
        {"angleDifference(500, 10)", A::angleDifference(500, 10), -22},
        {"angle(1, 0)", A::angle(1, 0), 0},
        {"angle(1, 1)", A::angle(1, 1), 64},
        {"angle(0, 1)", A::angle(0, 1), 129},
        {"angle(-1, 0)", A::angle(-1, 0), 257},
        {"angle(-1, -1)", A::angle(-1, -1), 320},
        {"angle(0, -1)", A::angle(0, -1), 383},
        {"angle(3, 4)", A::angle(3, 4), 76},
        {"angle(1000, 1)", A::angle(1000, 1), 1},
        {"angle(0, 0)", A::angle(0, 0), 0},
        {"circleCollision(0, 0, 640, 0, 704)", A::circleCollision(0, 0, 640, 0, 704), 1},
        {"circleCollision(0, 0, 640, 0, 640)", A::circleCollision(0, 0, 640, 0, 640), 0},
        // The differences are shifted towards minus infinity: -63 >> 6 is -1, 63 >> 6 is 0.
        {"circleCollision(0, 0, 63, 0, 64)", A::circleCollision(0, 0, 63, 0, 64), 0},
        {"circleCollision(63, 0, 0, 0, 64)", A::circleCollision(63, 0, 0, 0, 64), 1},
        {"x(rotateCW((100, 0), 128))", A::x(A::rotateCW(A::pack(100, 0), 128)), 0},
        {"y(rotateCW((100, 0), 128))", A::y(A::rotateCW(A::pack(100, 0), 128)), 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(MathsTest, SortMovesFlagsAlongAndNeverMovesMinusOneBackItself) {
    // Each flag byte travels with its value, so the flag strings show where each value went. For
    // 4, 2, 3, 1 with "abcd", d follows 1 to the front and a follows 4 to the end, giving "dbca".
    // For 2, 2, 1, the two 2s keep a before b.
    const struct {
        std::vector<std::int32_t> values, sorted;
        std::string flags, sortedFlags;
    } cases[] = {
        {{3, -1, 1}, {3, -1, 1}, "abc", "abc"},
        {{5, -1, -3}, {-3, 5, -1}, "abc", "cab"},
        {{4, 2, 3, 1}, {1, 2, 3, 4}, "abcd", "dbca"},
        {{2, 2, 1}, {1, 2, 2}, "abc", "cab"},
        {{}, {}, "", ""},
        {{7}, {7}, "a", "a"},
    };
    for (const auto& c : cases) {
        auto values = A::Array<std::int32_t>::create(static_cast<std::int32_t>(c.values.size()));
        auto flags = A::Array<std::int8_t>::create(static_cast<std::int32_t>(c.flags.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            values[static_cast<std::int32_t>(i)] = c.values[i];
            flags[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(c.flags[i]);
        }
        A::sort(values, flags);
        // The arrays' elements and length are read directly, so the check covers the whole storage
        // the sort left.
        std::vector<std::int32_t> sorted(values->elements, values->elements + values->length);
        std::string sortedFlags(flags->elements, flags->elements + flags->length);
        EXPECT_EQ(sorted, c.sorted) << c.flags;
        EXPECT_EQ(sortedFlags, c.sortedFlags) << c.flags;
    }
}

TEST_F(MathsTest, SineAndCosineWithinOneUnitOverTheWholeTurn) {
    // One unit of the 65536 scale is allowed, over every one of the 512 angles. The table must
    // also repeat after a full turn, and the scaled form must equal the shifted product.
    for (int a = 0; a < 512; ++a) {
        const double turn = 2 * M_PI * a / 512;
        EXPECT_NEAR(A::sin(a), 65536 * std::sin(turn), 1.0) << a;
        EXPECT_NEAR(A::cos(a), 65536 * std::cos(turn), 1.0) << a;
        EXPECT_EQ(A::sin(a + 512), A::sin(a)) << a;
        EXPECT_EQ(A::sin(a, 1000), (1000LL * A::sin(a)) >> 16) << a;
    }
}

TEST_F(MathsTest, SquareRootIsTheFloorOfTheRootOf4096Times) {
    // Every value up to 65536 is checked, then 100000 random ones from fixed seed 7, so a failure
    // repeats. ASSERT stops at the first mismatch rather than flooding the output.
    for (std::int32_t v = 0; v <= (1 << 16); ++v)
        ASSERT_EQ(A::sqrtF(v), floorSqrt(std::uint64_t(v) * 4096)) << v;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(0, INT32_MAX);
    for (int i = 0; i < 100000; ++i) {
        std::int32_t v = any(random);
        ASSERT_EQ(A::sqrtF(v), floorSqrt(std::uint64_t(v) * 4096)) << v;
    }
    // INT32_MAX is the top end, where 4096 * v needs the 64-bit product.
    EXPECT_EQ(A::sqrtF(INT32_MAX), floorSqrt(std::uint64_t(INT32_MAX) * 4096));
}

TEST_F(MathsTest, TheAngleOfARotatedVectorIsTheRotation) {
    // The radii range up to 2^20, and every third angle is tried. Rotating (r, 0) by a and taking
    // its angle must give back a within two units, the slack that cases like angle(0, 1) = 129
    // need.
    for (std::int32_t r : {1000, 5000, 65536, 1 << 20}) {
        for (std::int32_t a = 0; a < 512; a += 3) {
            std::int64_t v = A::rotateCW(A::pack(r, 0), a);
            std::int32_t error = A::angleDifference(A::angle(v), a);
            EXPECT_LE(std::abs(error), 2) << "r " << r << ", a " << a;
        }
    }
}

} // namespace

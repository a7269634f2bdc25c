/*
 * Checks the fixed-point helpers of Utils against plain arithmetic. The square-root, log2 and
 * interpolation tests derive every expected value from the tables' formulas. The shift and
 * float-to-int tests pin edge cases such as signs, zeros, infinities, NaN, wrapping and oversized
 * shifts, then compare against floor(f * 2^shift) on random inputs. The tests share no state.
 */
#include "com/velmora/m3g/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using com::velmora::m3g::Utils;

namespace {

TEST(Utils, TablesFollowTheirFormulas) {
    for (int i = 0; i <= 256; ++i)
        EXPECT_EQ(Utils::INT_SQRT[i], std::lround(4096.0 * std::sqrt(double(i)))) << i;
    EXPECT_EQ(Utils::INT_LOG2_32[0], 0);
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(Utils::INT_LOG2_32[i], std::lround(256.0 * std::log2(double(i)))) << i;
    for (int j = 0; j < 32; ++j)
        EXPECT_EQ(Utils::INT_LOG2_1024[j], std::lround(256.0 * std::log2(32.0 * (j + 1)))) << j;
    // 4096 * 1.41421 = 5792.6, which rounds to 5793.
    EXPECT_EQ(Utils::INT_SQRT[2], 5793);
    // 256 * log2(3) = 405.7, which rounds to 406. The next line's entry is 256 * log2(96) =
    // 1685.7, which rounds to 1686.
    EXPECT_EQ(Utils::INT_LOG2_32[3], 406);
    EXPECT_EQ(Utils::INT_LOG2_1024[2], 1686);
}

// The interpolation of the tables written out as plain arithmetic, range by range.
std::uint64_t referenceSqrt(std::uint64_t n) {
    auto T = [](std::uint64_t i) { return std::uint64_t(Utils::INT_SQRT[i]); };
    // Below 256 the table gives the root directly: T(n) / 4096 truncates 4096 * sqrt(n).
    if (n < 256)
        return T(n) / 4096;
    if (n < 65536)
        return (T(n / 256) + (T(n / 256 + 1) - T(n / 256)) * (n % 256) / 256) / 256;
    if (n < 16777216)
        return (T(n / 65536) + (T(n / 65536 + 1) - T(n / 65536)) * (n % 65536) / 65536) / 16;
    // At the top, sqrt(n) = 4096 * sqrt(n / 2^24) = T itself. The fraction keeps bits 8 to 23 of n
    // and drops the low 8, so 0xFFFFFFFF gives 65408 + 128 * 65535 / 65536 = 65535.
    std::uint64_t i = n / 16777216, f = (n / 256) % 65536;
    return T(i) + (T(i + 1) - T(i)) * f / 65536;
}

TEST(Utils, FastSqrt) {
    const struct {
        std::uint32_t n, root;
    } cases[] = {{0, 0},        {2, 1},       {15, 3},      {16, 4},          {255, 15},
                 {256, 16},     {65535, 255}, {65536, 256}, {16777216, 4096}, {0xFFFFFFFF, 65535},
                 {1000000, 999}};
    for (auto c : cases)
        EXPECT_EQ(Utils::fastSqrt(c.n), c.root) << c.n;

    // Equal to the interpolation everywhere, non-decreasing across every range boundary,
    // and near the true root by the error the interpolation allows in each range.
    std::uint32_t previous = 0;
    auto check = [&](std::uint32_t n) {
        std::uint32_t r = Utils::fastSqrt(n);
        ASSERT_EQ(r, referenceSqrt(n)) << n;
        ASSERT_GE(r, previous) << n;
        previous = r;
        // The allowed error grows with the range, as each range interpolates between table entries
        // that lie farther apart.
        double error = n < 65536 ? 1.3 : n < 16777216 ? 5.6 : 74;
        ASSERT_NEAR(double(r), std::sqrt(double(n)), error) << n;
    };
    // Every value is checked up to 300000, and beyond that every 4099th value, so the run stays
    // short.
    for (std::uint32_t n = 0; n < 300000; ++n)
        check(n);
    for (std::uint64_t n = 300000; n <= 0xFFFFFFFFull; n += 4099)
        check(std::uint32_t(n));
    // Windows of 600 values around 2^8, 2^16 and 2^24, where fastSqrt changes formula.
    for (int k = 8; k < 32; k += 8)
        for (std::uint32_t n = (1u << k) - 300; n < (1u << k) + 300; ++n) {
            // previous is reset for each value, so only the step from n - 1 to n is checked for
            // monotonicity.
            previous = Utils::fastSqrt(n - 1);
            check(n);
        }
}

TEST(Utils, FastLog2) {
    const struct {
        std::uint32_t n, log;
    } cases[] = {{0, 0},     {1, 0},       {2, 256},     {31, 1268},  {32, 1536},
                 {63, 1536}, {1023, 2560}, {1024, 2560}, {5000, 2560}};
    for (auto c : cases)
        EXPECT_EQ(Utils::fastLog2_1024(c.n), c.log) << c.n;
}

TEST(Utils, Shifts) {
    EXPECT_EQ(Utils::getShift(1.0f), 15);
    EXPECT_EQ(Utils::getShift(0.75f), 16);
    // The sign does not change the shift.
    EXPECT_EQ(Utils::getShift(-1.0f), 15);
    EXPECT_EQ(Utils::getShift(0.0f), 142);
    EXPECT_EQ(Utils::getMatrixRowShift(1.0f, 0, 0, 0, 15), 14);
    // The fourth element limits the shift when it is the larger by more than inputBits.
    EXPECT_EQ(Utils::getMatrixRowShift(1.0f, 0, 0, 65536.0f, 8), 156 - 143);
    EXPECT_EQ(Utils::getMatrixRowShift(0.5f, -2.0f, 1.0f, 1.0f, 8), 156 - 8 - 128);
}

TEST(Utils, FloatToIntShifted) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float f;
        int shift;
        std::int32_t value;
    } cases[] = {
        {1.0f, 16, 65536},
        {0.5f, 8, 128},
        {3.75f, 4, 60},
        {-0.25f, 2, -1},
        {-1.5f, 0, -2},
        {1e-10f, 16, 0},
        {-1e-10f, 16, 0},
        {0.0f, 20, 0},
        {-0.0f, 3, 0},
        {inf, 0, 0},
        {-inf, 4, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {std::numeric_limits<float>::denorm_min(), 160, 0},
        // Beyond 2^31 the value wraps: 2^31 itself becomes INT_MIN, 3 * 2^31 too.
        {2147483648.0f, 0, INT32_MIN},
        {6442450944.0f, 0, INT32_MIN},
        {4294967296.0f, 0, 0},
        // The significand shifted left by more than 31 leaves nothing.
        {1.0f, 32, 0},
        {1.0f, 31, INT32_MIN},
        {1.0f, -8, 0},
        {-1.0f, -8, -1},
        {-1.0f, -9, 0}, // a right shift by 32 or more gives 0, also for negative values
        {1.0f, 2000000000, 0},
        {1.0f, -2000000000, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(Utils::floatToIntShifted(c.f, c.shift), c.value) << c.f << " << " << c.shift;

    // floor(f * 2^shift) wherever that fits.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    std::uniform_int_distribution<int> shift(-20, 20);
    for (int i = 0; i < 20000; ++i) {
        float f = value(random);
        int s = shift(random);
        // The product of a float and a power of two is exact in double, so floor gives the true
        // answer.
        double exact = std::floor(double(f) * std::ldexp(1.0, s));
        // Pairs whose shift out reaches 32 bits are skipped, because they give 0 where floor of a
        // negative value gives -1.
        bool shiftedOut = Utils::exponentOf(f) + s - 150 <= -32;
        if (std::fabs(exact) < 2147483648.0 && !shiftedOut) {
            ASSERT_EQ(Utils::floatToIntShifted(f, s), std::int64_t(exact)) << f << " " << s;
        }
    }
}

TEST(Utils, ToIntSaturated) {
    // Truncates toward zero, clamps to the int range, and turns NaN into 0.
    EXPECT_EQ(Utils::toIntSaturated(2.9), 2);
    EXPECT_EQ(Utils::toIntSaturated(-2.9), -2);
    EXPECT_EQ(Utils::toIntSaturated(3e9), INT32_MAX);
    EXPECT_EQ(Utils::toIntSaturated(-3e9), INT32_MIN);
    EXPECT_EQ(Utils::toIntSaturated(std::nan("")), 0);
}

} // namespace

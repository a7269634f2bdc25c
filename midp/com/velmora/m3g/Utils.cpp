/*
 * Implements the fixed-point helpers: float bits are read by memcpy, square roots and logarithms
 * are looked up in the header's constexpr tables with linear interpolation, and shifts are derived
 * from biased exponents.
 */
#include "com/velmora/m3g/Utils.h"

#include <algorithm>
#include <cstring>

namespace com::velmora::m3g {

std::uint32_t Utils::floatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// T(i) is 4096 * sqrt(i); in each range n is split into a table index i and a fraction f, and
// since sqrt(i * 2^(2k)) = 2^k * sqrt(i), the interpolated entry is shifted right by 12 - k.
// INT_SQRT has 257 entries so T(i + 1) exists for i = 255.
std::uint32_t Utils::fastSqrt(std::uint32_t n) {
    const auto T = [](std::uint32_t i) { return static_cast<std::uint32_t>(INT_SQRT[i]); };
    if (n <= 0xFF)
        return T(n) >> 12;
    if (n <= 0xFFFF) {
        std::uint32_t i = n >> 8, f = n & 0xFF;
        // Example n = 1024: i = 4, f = 0, T(4) = 8192, and 8192 >> 8 = 32.
        return (T(i) + (((T(i + 1) - T(i)) * f) >> 8)) >> 8;
    }
    if (n <= 0xFFFFFF) {
        std::uint32_t i = n >> 16, f = n & 0xFFFF;
        return (T(i) + (((T(i + 1) - T(i)) * f) >> 16)) >> 4;
    }
    // The lowest 8 bits of n are dropped so that the fraction f fits in 16 bits.
    std::uint32_t i = n >> 24, f = (n >> 8) & 0xFFFF;
    return T(i) + (((T(i + 1) - T(i)) * f) >> 16);
}

std::uint32_t Utils::fastLog2_1024(std::uint32_t n) {
    if (n >= 1024)
        return 2560;
    if (n < 32)
        return static_cast<std::uint32_t>(INT_LOG2_32[n]);
    return static_cast<std::uint32_t>(INT_LOG2_1024[n >> 5]);
}

int Utils::getShift(float f) {
    return 142 - exponentOf(f);
}

int Utils::getMatrixRowShift(float a, float b, float c, float d, int inputBits) {
    int e = std::max({exponentOf(a), exponentOf(b), exponentOf(c)});
    return 156 - inputBits - std::max(e, exponentOf(d) - inputBits);
}

std::int32_t Utils::floatToIntShifted(float f, int shift) {
    std::uint32_t bits = floatBits(f);
    int e = static_cast<int>((bits >> 23) & 0xFF);
    if (e == 0 || e == 255)
        return 0;
    // Restores the implicit leading 1, so |f| = m * 2^(e - 150), and k is the total left shift;
    // for example 1.0 with shift 4 gives k = -19 and 2^23 >> 19 = 16.
    std::uint32_t m = (bits & 0x7FFFFF) | 0x800000;
    if (bits & 0x80000000u)
        m = 0u - m;
    // Computed in 64 bits so that an extreme shift cannot overflow the sum.
    std::int64_t k = static_cast<std::int64_t>(e) + shift - 150;
    if (k >= 0)
        return k > 31 ? 0 : static_cast<std::int32_t>(m << k);
    if (k <= -32)
        return 0;
    // Arithmetic shift: negative values round toward minus infinity.
    return static_cast<std::int32_t>(m) >> -k;
}

std::int32_t Utils::toIntSaturated(double v) {
    // True only for NaN, which compares unequal to itself.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 0x7FFFFFFF;
    if (v <= -2147483648.0)
        return static_cast<std::int32_t>(0x80000000u);
    return static_cast<std::int32_t>(v);
}

} // namespace com::velmora::m3g

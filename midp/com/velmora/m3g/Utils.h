#pragma once
// Fixed-point helpers of the 3D library: floats turned into scaled integers straight
// from their bit patterns, the power-of-two scale of a matrix row that keeps integer
// products within 32 bits, and table-driven square roots and logarithms for the
// software path. Everything is pure and integer-only apart from reading a float's
// bits: no state, no allocation, no division.
//
// 32-bit results wrap as two's complement where the value does not fit (for
// example floatToIntShifted of a large float); the wrapping is done in unsigned
// arithmetic, so no signed overflow happens.

#include <array>
#include <cstdint>

namespace com::velmora::m3g {

class Utils {
public:
    Utils() = delete;

    // Entry i = round(4096 * sqrt(i)), i = 0..256.
    static constexpr std::array<std::int32_t, 257> INT_SQRT = {
        0,     4096,  5793,  7094,  8192,  9159,  10033, 10837, 11585, 12288, 12953, 13585, 14189, 14768,
        15326, 15864, 16384, 16888, 17378, 17854, 18318, 18770, 19212, 19644, 20066, 20480, 20886, 21283,
        21674, 22058, 22435, 22806, 23170, 23530, 23884, 24232, 24576, 24915, 25249, 25580, 25905, 26227,
        26545, 26859, 27170, 27477, 27780, 28081, 28378, 28672, 28963, 29251, 29537, 29819, 30099, 30377,
        30652, 30924, 31194, 31462, 31727, 31991, 32252, 32511, 32768, 33023, 33276, 33527, 33776, 34024,
        34270, 34514, 34756, 34996, 35235, 35472, 35708, 35942, 36175, 36406, 36636, 36864, 37091, 37316,
        37540, 37763, 37985, 38205, 38424, 38642, 38858, 39073, 39287, 39500, 39712, 39923, 40132, 40341,
        40548, 40755, 40960, 41164, 41368, 41570, 41771, 41972, 42171, 42369, 42567, 42763, 42959, 43154,
        43348, 43541, 43733, 43925, 44115, 44305, 44494, 44682, 44869, 45056, 45242, 45427, 45611, 45795,
        45977, 46160, 46341, 46522, 46702, 46881, 47059, 47237, 47415, 47591, 47767, 47942, 48117, 48291,
        48465, 48637, 48809, 48981, 49152, 49322, 49492, 49661, 49830, 49998, 50166, 50332, 50499, 50665,
        50830, 50995, 51159, 51323, 51486, 51649, 51811, 51972, 52134, 52294, 52454, 52614, 52773, 52932,
        53090, 53248, 53405, 53562, 53719, 53874, 54030, 54185, 54340, 54494, 54647, 54801, 54954, 55106,
        55258, 55410, 55561, 55712, 55862, 56012, 56162, 56311, 56459, 56608, 56756, 56903, 57051, 57198,
        57344, 57490, 57636, 57781, 57926, 58071, 58215, 58359, 58503, 58646, 58789, 58931, 59073, 59215,
        59357, 59498, 59639, 59779, 59919, 60059, 60199, 60338, 60477, 60615, 60753, 60891, 61029, 61166,
        61303, 61440, 61576, 61712, 61848, 61984, 62119, 62254, 62388, 62523, 62657, 62790, 62924, 63057,
        63190, 63323, 63455, 63587, 63719, 63850, 63982, 64113, 64243, 64374, 64504, 64634, 64763, 64893,
        65022, 65151, 65279, 65408, 65536,
    };
    // Entry i = round(256 * log2(i)) for i = 1..31; entry 0 = 0.
    static constexpr std::array<std::int32_t, 32> INT_LOG2_32 = {
        0,    0,    256,  406,  512,  594,  662,  719,  768,  812,  850,  886,  918,  947,  975,  1000,
        1024, 1046, 1068, 1087, 1106, 1124, 1142, 1158, 1174, 1189, 1203, 1217, 1231, 1244, 1256, 1268,
    };
    // Entry j = round(256 * log2(32 * (j + 1))): the log of the next multiple of 32.
    static constexpr std::array<std::int32_t, 32> INT_LOG2_1024 = {
        1280, 1536, 1686, 1792, 1874, 1942, 1999, 2048, 2092, 2130, 2166, 2198, 2227, 2255, 2280, 2304,
        2326, 2348, 2367, 2386, 2404, 2422, 2438, 2454, 2469, 2483, 2497, 2511, 2524, 2536, 2548, 2560,
    };

    // About floor(sqrt(n)), by linear interpolation between INT_SQRT entries in four
    // ranges (below 2^8, 2^16, 2^24 and above); within a range the result can fall a
    // little below the true root.
    static std::uint32_t fastSqrt(std::uint32_t n);
    // About 256 * log2(n), at most 2560 (n >= 1024); 0 for n <= 1. From 32 to 1023 it
    // is the log of the next multiple of 32 above n.
    static std::uint32_t fastLog2_1024(std::uint32_t n);
    // 142 - the biased exponent of f: the shift s for which |f| * 2^s lies in
    // [2^15, 2^16) (1.0 gives 15; 0 gives 142).
    static int getShift(float f);
    // The largest shift that keeps a, b and c scaled below 2^(30 - inputBits) and d
    // below 2^30: 156 - inputBits - max(E, Ed - inputBits), E the largest biased
    // exponent of a, b, c and Ed that of d (zeros, infinities and NaN not special).
    static int getMatrixRowShift(float a, float b, float c, float d, int inputBits);
    // floor(f * 2^shift) from the float's bits: exact while |f| * 2^shift < 2^31,
    // wrapping above; 0 for zeros, denormals, infinities, NaN, and when the shifted
    // significand leaves the 32 bits entirely (left by more than 31, right by 32 or
    // more).
    static std::int32_t floatToIntShifted(float f, int shift);

    // The bit pattern of f.
    static std::uint32_t floatBits(float f);
    // The biased exponent of f (bits 23-30).
    static int exponentOf(float f) { return static_cast<int>((floatBits(f) >> 23) & 0xFF); }
    // A float converted to int without undefined behaviour: truncated toward zero,
    // saturated at the int range, 0 for NaN. For values read from files or animated,
    // which may lie anywhere.
    static std::int32_t toIntSaturated(double v);
};

} // namespace com::velmora::m3g

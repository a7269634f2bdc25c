#include "com/velmora/zip/Adler32.h"

namespace com::velmora::zip {

namespace {

constexpr std::uint32_t kModulus = 65521;
// The most bytes that can be summed before the 32-bit sums must be reduced.
constexpr std::size_t kMaxRun = 5552;

} // namespace

std::uint32_t Adler32::update(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    while (size > 0) {
        std::size_t run = size < kMaxRun ? size : kMaxRun;
        size -= run;
        // Per 8 bytes: b grows by 8a plus the bytes weighted 8, 7, ..., 1.
        for (; run >= 8; run -= 8, data += 8) {
            std::uint32_t s = 0, w = 0;
            for (unsigned i = 0; i < 8; ++i) {
                s += data[i];
                w += (8 - i) * data[i];
            }
            b += 8 * a + w;
            a += s;
        }
        for (; run > 0; --run) {
            a += *data++;
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
    }
    return b << 16 | a;
}

} // namespace com::velmora::zip

#include "com/velmora/zip/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace com::velmora::zip {

namespace {

constexpr std::uint32_t kModulus = 65521;
// The most bytes that can be summed before the 32-bit sums must be reduced.
constexpr std::size_t kMaxRun = 5552;

void updateScalar(std::uint32_t& a, std::uint32_t& b, const std::uint8_t* data, std::size_t size) {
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
}

#if defined(__SSE2__)
std::uint64_t sumLanes(__m128i v) {
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return std::uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
}

// Whole 16-byte chunks, up to kMaxRun bytes per reduction. Over a chunk p[0..15], b
// grows by 16a + 16 p[0] + 15 p[1] + ... + 1 p[15]; the 16a terms are the sum of `a`
// at each chunk start, kept apart in `prefix`. No lane can overflow within a run.
void updateVector(std::uint32_t& a, std::uint32_t& b, const std::uint8_t*& data, std::size_t& size) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        std::size_t chunks = size / 16;
        if (chunks > kMaxRun / 16)
            chunks = kMaxRun / 16;
        size -= chunks * 16;
        std::uint64_t b64 = b + std::uint64_t(a) * 16 * chunks;
        __m128i sum = zero, prefix = zero, weighted = zero;
        for (std::size_t i = 0; i < chunks; ++i, data += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            prefix = _mm_add_epi32(prefix, sum);
            sum = _mm_add_epi32(sum, _mm_sad_epu8(v, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsHigh));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsLow));
        }
        b64 += sumLanes(weighted) + 16 * sumLanes(prefix);
        a = std::uint32_t((a + sumLanes(sum)) % kModulus);
        b = std::uint32_t(b64 % kModulus);
    }
}
#endif

} // namespace

std::uint32_t Adler32::update(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
#if defined(__SSE2__)
    updateVector(a, b, data, size);
#endif
    updateScalar(a, b, data, size);
    return b << 16 | a;
}

} // namespace com::velmora::zip

#include "com/velmora/zip/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "com/velmora/platform/VariantChoice.h"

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

#if defined(__x86_64__) && defined(__GNUC__)
#define KROX_ADLER_AVX2 1
__attribute__((target("avx2"))) std::uint64_t sumLanes256(__m256i v) {
    alignas(32) std::uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
    std::uint64_t total = 0;
    for (std::uint32_t lane : lanes)
        total += lane;
    return total;
}

// The same over 32-byte chunks: per chunk, b grows by 32a + 32 p[0] + ... + 1 p[31].
// The weighted bytes are summed in pairs of 16 bits (at most 2 * 32 * 255) and then
// in 32-bit lanes.
__attribute__((target("avx2"))) void updateAvx2(std::uint32_t& a, std::uint32_t& b, const std::uint8_t*& data,
                                                std::size_t& size) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                             16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    while (size >= 32) {
        std::size_t chunks = size / 32;
        if (chunks > kMaxRun / 32)
            chunks = kMaxRun / 32;
        size -= chunks * 32;
        std::uint64_t b64 = b + std::uint64_t(a) * 32 * chunks;
        __m256i sum = zero, prefix = zero, weighted = zero;
        for (std::size_t i = 0; i < chunks; ++i, data += 32) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
            prefix = _mm256_add_epi32(prefix, sum);
            sum = _mm256_add_epi32(sum, _mm256_sad_epu8(v, zero));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
        }
        b64 += sumLanes256(weighted) + 32 * sumLanes256(prefix);
        a = std::uint32_t((a + sumLanes256(sum)) % kModulus);
        b = std::uint32_t(b64 % kModulus);
    }
}

#endif

using Variant = Adler32::Variant;

bool supports(Variant v) {
    switch (v) {
    case Variant::Scalar:
        return true;
    case Variant::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case Variant::Avx2:
#ifdef KROX_ADLER_AVX2
        return platform::processorHasAvx2();
#else
        return false;
#endif
    }
    return false;
}

platform::VariantChoice<Variant>& choice() {
    static platform::VariantChoice<Variant> chosen{supports, {Variant::Avx2, Variant::Sse2, Variant::Scalar}};
    return chosen;
}

} // namespace

Adler32::Variant Adler32::variant() {
    return choice().get();
}

bool Adler32::useVariant(Variant v) {
    return choice().use(v);
}

std::uint32_t Adler32::update(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    // The wide loops take whole chunks; what is left goes to the narrower ones.
    [[maybe_unused]] const Variant v = choice().get();
#ifdef KROX_ADLER_AVX2
    if (v == Variant::Avx2)
        updateAvx2(a, b, data, size);
#endif
#if defined(__SSE2__)
    if (v != Variant::Scalar)
        updateVector(a, b, data, size);
#endif
    updateScalar(a, b, data, size);
    return b << 16 | a;
}

} // namespace com::velmora::zip

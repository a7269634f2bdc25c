#pragma once
// Adler-32 checksum of RFC 1950, as the zlib format's trailer carries it. Start with
// kInitial and feed the data in any number of pieces.

#include <cstddef>
#include <cstdint>

namespace com::velmora::zip {

class Adler32 {
public:
    static constexpr std::uint32_t kInitial = 1;

    static std::uint32_t update(std::uint32_t adler, const std::uint8_t* data, std::size_t size);

    // The summing loop: the widest this processor runs (SSE2 on x86-64, AVX2 where
    // present), chosen at first use. All give the same sums; tests run each in turn.
    enum class Variant { Scalar, Sse2, Avx2 };
    static Variant variant();
    // Sums with `v` from now on, in every thread; false (and no change) when this
    // processor or build cannot run it.
    static bool useVariant(Variant v);
};

} // namespace com::velmora::zip

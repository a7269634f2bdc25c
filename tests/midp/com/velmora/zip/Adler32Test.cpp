#include "com/velmora/zip/Adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "support/DeflateFixtures.h"

using com::velmora::zip::Adler32;
using namespace krox::test;

namespace {

// Lengths around the 16- and 32-byte chunks and the reduction runs (5552 bytes, 5536
// in 32-byte chunks), on random bytes and on 0xFF bytes (the largest sums), whole and
// in uneven pieces, with every summing loop this processor runs.
TEST(Adler32Test, EveryVariantMatchesZlib) {
    const Adler32::Variant chosen = Adler32::variant();
    int ran = 0;
    for (Adler32::Variant v : {Adler32::Variant::Scalar, Adler32::Variant::Sse2, Adler32::Variant::Avx2}) {
        if (!Adler32::useVariant(v))
            continue;
        ++ran;
        SCOPED_TRACE("variant " + std::to_string(int(v)));
        for (bool ones : {false, true})
            for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 63, 5535, 5536, 5537, 5551, 5552, 5553,
                                     5568, 100000, 300001}) {
                Bytes data = ones ? Bytes(size, 0xFF) : randomBytes(size, std::uint32_t(size));
                std::uint32_t expected = std::uint32_t(adler32(1, data.data(), uInt(size)));
                EXPECT_EQ(Adler32::update(Adler32::kInitial, data.data(), size), expected)
                    << size << " ones " << ones;
                std::uint32_t pieces = Adler32::kInitial;
                for (std::size_t at = 0, step = 1; at < size; at += step, step = step * 3 % 7919 + 1)
                    pieces = Adler32::update(pieces, data.data() + at, std::min(step, size - at));
                EXPECT_EQ(pieces, expected) << size << " ones " << ones;
            }
    }
#if defined(__x86_64__)
    EXPECT_GE(ran, 2); // scalar and SSE2 everywhere on x86-64
#else
    EXPECT_GE(ran, 1);
#endif
    EXPECT_TRUE(Adler32::useVariant(chosen));
}

} // namespace

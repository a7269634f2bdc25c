/*
 * Steps the 48-bit state, held split across seedLow and seedHigh, by multiply, add and mask; next
 * gives its top bits and nextInt(n) builds on 31-bit draws.
 */
#include "java/util/Random.h"

#include "com/velmora/memory/Checks.h"
#include "java/lang/System.h"

namespace java::util {

namespace {
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kAddend = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;
} // namespace

Random::Random() {
    setSeed(java::lang::System::currentTimeMillis());
}

void Random::setSeed(std::int64_t seed) {
    // Example: seed 0 gives 0x5DEECE66D, already under 48 bits.
    std::uint64_t s = (static_cast<std::uint64_t>(seed) ^ kMultiplier) & kMask;
    seedLow = static_cast<std::uint32_t>(s);
    seedHigh = static_cast<std::int32_t>(s >> 32);
}

std::int32_t Random::next(std::int32_t bits) {
    KROX_ASSERT(bits >= 1 && bits <= 32, "random bit count outside 1..32");
    std::uint64_t s = (seed() * kMultiplier + kAddend) & kMask;
    seedLow = static_cast<std::uint32_t>(s);
    seedHigh = static_cast<std::int32_t>(s >> 32);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s >> (48 - bits)));
}

std::int32_t Random::nextInt() {
    return next(32);
}

std::int32_t Random::nextInt(std::int32_t n) {
    auto bits = static_cast<std::uint32_t>(n);
    // For n = 8, a draw r gives (8 * r) >> 31, its top three bits.
    if ((bits & (0u - bits)) == bits) // a power of two, 0 or the most negative int
        return static_cast<std::int32_t>((static_cast<std::int64_t>(n) * next(31)) >> 31);
    std::int32_t r;
    std::int32_t v;
    // Redraws when r lies in the last, partial block of n values, where r - v + n - 1 wraps
    // negative, so each remainder stays equally likely.
    do {
        r = next(31);
        v = r % n;
    } while (static_cast<std::int32_t>(static_cast<std::uint32_t>(r) - static_cast<std::uint32_t>(v) +
                                       static_cast<std::uint32_t>(n - 1)) < 0);
    return v;
}

} // namespace java::util

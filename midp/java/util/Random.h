#pragma once
// The 48-bit linear congruential generator of the profile (multiplier 0x5DEECE66D,
// addend 11), so a seed gives exactly the profile's sequence. A new generator is
// seeded from System::currentTimeMillis, so two made in the same millisecond agree.

#include <cstdint>

#include "java/lang/Object.h"

namespace java::util {

class Random : public java::lang::Object {
public:
    Random();

    // Any int.
    virtual std::int32_t nextInt();
    // 0 .. n - 1 for n > 0, without modulo bias.
    virtual std::int32_t nextInt(std::int32_t n);
    // The seed becomes (seed ^ 0x5DEECE66D) & (2^48 - 1).
    virtual void setSeed(std::int64_t seed);
    // Steps the generator and returns its top `bits` bits (1..32).
    virtual std::int32_t next(std::int32_t bits);

private:
    std::uint64_t seed() const { return (static_cast<std::uint64_t>(seedHigh) << 32) | seedLow; }

    std::uint32_t seedLow;
    std::int32_t seedHigh; // bits 32..47
};

} // namespace java::util

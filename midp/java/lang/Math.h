#pragma once
// The four maths functions the system uses.

#include <cmath>
#include <cstdint>

namespace java::lang {

class Math {
public:
    // The most negative int has no positive counterpart and comes back unchanged.
    static std::int32_t abs(std::int32_t a) {
        return a < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a)) : a;
    }
    static std::int32_t max(std::int32_t a, std::int32_t b) { return a >= b ? a : b; }
    static std::int32_t min(std::int32_t a, std::int32_t b) { return a <= b ? a : b; }
    static double sqrt(double a) { return std::sqrt(a); }
};

} // namespace java::lang

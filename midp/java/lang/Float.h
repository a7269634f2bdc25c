#pragma once
// The float constants of the profile, by their exact bit patterns. Constant
// initialisation: they exist before any dynamic initialiser of the runtime runs.

#include <bit>
#include <cstdint>

namespace java::lang {

class Float {
public:
    static constexpr float MAX_VALUE = std::bit_cast<float>(std::uint32_t{0x7F7FFFFF});
    // The smallest positive denormal.
    static constexpr float MIN_VALUE = std::bit_cast<float>(std::uint32_t{0x00000001});
    static constexpr float POSITIVE_INFINITY = std::bit_cast<float>(std::uint32_t{0x7F800000});
    static constexpr float NEGATIVE_INFINITY = std::bit_cast<float>(std::uint32_t{0xFF800000});
    static constexpr float NaN = std::bit_cast<float>(std::uint32_t{0x7FC00000});
};

} // namespace java::lang

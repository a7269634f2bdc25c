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
};

} // namespace com::velmora::zip

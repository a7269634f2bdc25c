#pragma once
// The two layout types of the user interface.
//
// PackedElement: one screen element's place and size as four unsigned 16-bit fields
// of a 64-bit value: x in bits 48-63, y in 32-47, width in 16-31, height in 0-15. The
// high 32 bits are the position half (x << 16 | y), the low 32 bits the size half
// (w << 16 | h). Every element the game lays out lies in 0..32767; pack() masks each
// field to 16 bits and checked builds assert that it lies in that range. wrap() masks
// without asserting, for values that are read back as a frame's place.
//
// ItemFrame: one open drawing frame, six ints on the frame stack _itemStack after its
// two-int base record (the screen's width and height).

#include <cstdint>

#include "com/velmora/memory/Checks.h"

namespace defaultpkg {

using PackedElement = std::int64_t;

namespace element {

constexpr std::int32_t MAX_FIELD = 32767;

constexpr PackedElement wrap(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return static_cast<PackedElement>(static_cast<std::uint64_t>(static_cast<std::uint16_t>(x)) << 48 |
                                      static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 32 |
                                      static_cast<std::uint64_t>(static_cast<std::uint16_t>(w)) << 16 |
                                      static_cast<std::uint64_t>(static_cast<std::uint16_t>(h)));
}

constexpr bool inRange(std::int32_t v) {
    return v >= 0 && v <= MAX_FIELD;
}

constexpr PackedElement pack(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    KROX_ASSERT(inRange(x) && inRange(y) && inRange(w) && inRange(h), "element field outside 0..32767");
    return wrap(x, y, w, h);
}

// From a position half (x << 16 | y) and a size half (w << 16 | h).
constexpr PackedElement fromHalves(std::int32_t position, std::int32_t size) {
    return static_cast<PackedElement>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(position)) << 32 |
                                      static_cast<std::uint32_t>(size));
}

constexpr std::int32_t x(PackedElement e) {
    return static_cast<std::int32_t>((e >> 48) & 0xFFFF);
}
constexpr std::int32_t y(PackedElement e) {
    return static_cast<std::int32_t>((e >> 32) & 0xFFFF);
}
constexpr std::int32_t w(PackedElement e) {
    return static_cast<std::int32_t>((e >> 16) & 0xFFFF);
}
constexpr std::int32_t h(PackedElement e) {
    return static_cast<std::int32_t>(e & 0xFFFF);
}
constexpr std::int32_t position(PackedElement e) {
    return static_cast<std::int32_t>(e >> 32);
}
constexpr std::int32_t size(PackedElement e) {
    return static_cast<std::int32_t>(e);
}

} // namespace element

// Entry offsets of one ItemFrame on the frame stack.
namespace ItemFrame {
enum : std::int32_t {
    X = 0,  // translation applied to graphics, relative to the enclosing drawn origin
    Y = 1,  //
    DX = 2, // move of the logical origin, without the drawing offset
    DY = 3, //
    W = 4,  // frame size
    H = 5,  //
    SIZE = 6,
    BASE = 2, // the base record [screen width, screen height] before the first frame
};
} // namespace ItemFrame

} // namespace defaultpkg

#pragma once
// The text areas of the string check: for 22 string ids, the width and height in pixels
// of the place on screen where that string is shown. The check file of the bundle names
// an area by its string id, so a check can measure any string against any of these
// places; an id without an entry has no limit. The game's string validation and the
// bundle builder (tools/bundle) share this list.
//
// This header holds numbers only; it includes nothing of the runtime.

#include <cstdint>

// X(string id, width, height)
#define KROX_TEXT_AREAS(X)                                                                                   \
    X(4, 314, 76)                                                                                            \
    X(8, 428, 64)                                                                                            \
    X(10, 428, 146)                                                                                          \
    X(19, 340, 30)                                                                                           \
    X(33, 298, 42)                                                                                           \
    X(50, 480, 320)                                                                                          \
    X(52, 476, 39)                                                                                           \
    X(108, 416, 34)                                                                                          \
    X(109, 348, 30)                                                                                          \
    X(113, 416, 83)                                                                                          \
    X(121, 372, 154)                                                                                         \
    X(123, 372, 92)                                                                                          \
    X(124, 372, 30)                                                                                          \
    X(125, 372, 30)                                                                                          \
    X(130, 372, 124)                                                                                         \
    X(132, 416, 30)                                                                                          \
    X(135, 480, 34)                                                                                          \
    X(139, 480, 44)                                                                                          \
    X(142, 480, 40)                                                                                          \
    X(149, 372, 60)                                                                                          \
    X(150, 372, 30)                                                                                          \
    X(154, 416, 146)

namespace defaultpkg {

struct TextArea {
    std::int32_t id;
    std::int32_t width;
    std::int32_t height;
};

#define KROX_TEXT_AREA_ENTRY(id, width, height) TextArea{id, width, height},
inline constexpr TextArea kTextAreas[] = {KROX_TEXT_AREAS(KROX_TEXT_AREA_ENTRY)};
#undef KROX_TEXT_AREA_ENTRY

// Width and height of the area of string `id`; 65,535 x 65,535 (no limit) without an entry.
constexpr TextArea textAreaOf(std::int32_t id) {
    for (const TextArea& area : kTextAreas)
        if (area.id == id)
            return area;
    return TextArea{id, 0xFFFF, 0xFFFF};
}

} // namespace defaultpkg

// A created wrestler's look: the colours of colour entries, the wrestler filled from
// a slot with its submesh mask and texture pieces, the editor's preview load, and the
// slot a career is played with.
//
// Sections:
//   [SECTION] Colours of colour entries

#include "defaultpkg/editor/EditorLocal.h"

namespace defaultpkg {

// ---------------------------------------------------------------------------
// [SECTION] Colours of colour entries
// ---------------------------------------------------------------------------
// A shade s lies in row s / 5 and column s % 5 of the shade grid. The neutral main
// colour 0 blends, by row, between two end colours that depend on the column, with
// greys in column 4; the hue colours 1-7 are an integer HSV conversion with 256 hue
// units. All divisions truncate, as the grid's painter computes them.

std::int32_t AppZEBKROX::colorPickerValuesToColor(std::int32_t main, std::int32_t shade) {
    const std::int32_t row = shade / 5;
    const std::int32_t column = shade % 5;
    if (main == 0) {
        if (shade == 0)
            return -1; // untinted: the pieces keep their own colours
        const std::int32_t t = 255 * shade / 30;
        if (column == 4)
            return (t - 21) * 0x010101;
        const std::int32_t g = (0xBA00 - column * 0x3278) >> 8;
        const std::int32_t r = (0x2200 + column * 0x3278) >> 8;
        // Each channel from B towards A by t / 256, the quotient floored.
        auto blend = [t](std::int32_t a, std::int32_t b) { return b + (((a - b) * t) >> 8); };
        return blend(r, g) << 16 | blend(g, g) << 8 | blend(0x22, 0xBA);
    }

    const std::int32_t hue = 255 * (main - 1) / 7 + 36 * column / 5;
    const std::int32_t saturation = row <= 2 ? 190 : 100;
    // Values by row: 75, 130, 216, 182, 96, 45.
    std::int32_t value = 2 * (255 * (5 - row) / 6) + 42;
    if (value > 255)
        value = 256 - value % 256;
    if (value <= 49)
        value = 75;
    if (row > 2)
        value -= 30;

    const std::int32_t sector = (6 * hue) >> 8;
    const std::int32_t f = (6 * hue) & 255;
    const std::int32_t p = value * (255 - saturation) / 255;
    const std::int32_t q = value * (255 - (saturation * f >> 8)) / 255;
    const std::int32_t u = value * (255 - (saturation * (255 - f) >> 8)) / 255;
    auto rgb = [](std::int32_t r, std::int32_t g, std::int32_t b) { return r << 16 | g << 8 | b; };
    switch (sector) {
    case 0:
        return rgb(value, u, p);
    case 1:
        return rgb(q, value, p);
    case 2:
        return rgb(p, value, u);
    case 3:
        return rgb(p, q, value);
    case 4:
        return rgb(u, p, value);
    case 5:
        return rgb(value, p, q);
    default:
        return 0;
    }
}

} // namespace defaultpkg

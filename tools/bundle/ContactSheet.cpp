// The contact sheet of the compiled outfits: every outfit's images in a row, each
// recoloured the way the game's loader does it (the outfit palette's colours over the
// PNG's own transparency), on a checkerboard, labelled "id Name".

#include <algorithm>

#include "platform/Text.h"
#include "tools/bundle/Outfits.h"

namespace bundle {

namespace {

// The width is fixed; only the height grows with the number of outfits.
constexpr int kSheetWidth = 1400;
constexpr int kGap = 6;
constexpr int kLabelHeight = 14;

// x and y are set by renderContactSheet; width, height and the image offsets are set by layOut.
struct Placed {
    int outfit;
    int x, y, width, height;
    std::vector<std::pair<int, int>> images; // positions inside the cell, below the label
};

// Images of one outfit side by side, wrapping into more lines when wider than the sheet.
Placed layOut(const OutfitTables& t, int outfit) {
    // The value layout as read here: v[7] is the frame count, read unsigned, four values per frame
    // follow from v[8], then the image count, then that many image spec indices.
    const std::vector<std::int16_t>& v = t.records[outfit].values;
    int frames = static_cast<std::uint16_t>(v[7]);
    int images = v[8 + 4 * frames];
    // A cell is at least 96 pixels wide, even with no images.
    Placed cell{outfit, 0, 0, 96, 0, {}};
    int x = 0, y = 0, lineHeight = 0;
    for (int m = 0; m < images; ++m) {
        const OutfitTables::Png& png = t.pngs[t.specs[v[9 + 4 * frames + m]].dataIndex];
        // Wraps only when the line already holds an image, so an image wider than the sheet sits
        // alone on its own line.
        if (x > 0 && x + png.width > kSheetWidth - 2 * kGap) {
            x = 0;
            y += lineHeight + 2;
            lineHeight = 0;
        }
        cell.images.emplace_back(x, y);
        // Images are 2 pixels apart; the width leaves out the trailing spacing.
        x += png.width + 2;
        lineHeight = std::max(lineHeight, png.height);
        cell.width = std::max(cell.width, x - 2);
    }
    cell.height = y + lineHeight + kLabelHeight;
    return cell;
}

// The pixels of image spec `spec` as the game decodes them, 0xAARRGGBB.
std::vector<std::uint32_t> specPixels(const OutfitTables& t, int spec) {
    const OutfitTables::Png& png = t.pngs[t.specs[spec].dataIndex];
    // Images without indexed colours are used as decoded.
    if (png.colours.empty())
        return png.argb;
    std::vector<std::uint32_t> colours = png.colours;
    int q = t.specs[spec].palette;
    // Unless the spec keeps the PNG's own colours, each palette entry replaces the RGB of the same
    // index and the PNG's alpha is kept. Indices past the shorter list keep the PNG colour.
    // Example: 0x80FF0000 with entry 0x0000FF00 gives 0x8000FF00.
    if (q != kOwnColours)
        for (std::size_t i = 0; i < colours.size() && i < t.palettes[q].colours.size(); ++i)
            colours[i] = (colours[i] & 0xFF000000u) | (t.palettes[q].colours[i] & 0xFFFFFF);
    std::vector<std::uint32_t> out;
    out.reserve(png.indices.size());
    for (std::uint8_t i : png.indices)
        out.push_back(colours[i]);
    return out;
}

} // namespace

// Returns row-major RGBA bytes, width × height × 4, and reports the size through the out
// parameters.
std::vector<std::uint8_t> renderContactSheet(const OutfitTables& t, int& width, int& height) {
    // Lay the outfits out in rows.
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (std::size_t n = 0; n < t.records.size(); ++n) {
        Placed cell = layOut(t, static_cast<int>(n));
        // Starts a new row when a cell would pass the right margin, unless it is the first cell in
        // its row.
        if (x + cell.width > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        cell.x = x;
        cell.y = y;
        placed.push_back(cell);
        x += cell.width + kGap;
        rowHeight = std::max(rowHeight, cell.height);
    }
    width = kSheetWidth;
    height = y + rowHeight + kGap;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    auto pixel = [&](int px, int py) { return &rgba[(static_cast<std::size_t>(py) * width + px) * 4]; };
    // Fills the whole sheet with opaque dark grey before any cell is drawn.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            std::uint8_t* p = pixel(px, py);
            p[0] = p[1] = p[2] = 0x18;
            p[3] = 0xFF;
        }

    host::Text& text = host::Text::current();
    const host::SystemFont* font = text.font(10, host::Text::PLAIN);
    for (const Placed& cell : placed) {
        // A checkerboard of 4×4 squares lies behind the images only, not behind the label strip.
        for (int py = cell.y + kLabelHeight; py < cell.y + cell.height; ++py)
            for (int px = cell.x; px < cell.x + cell.width; ++px) {
                std::uint8_t* p = pixel(px, py);
                p[0] = p[1] = p[2] = ((px / 4 + py / 4) & 1) ? 0x3A : 0x30;
            }
        const OutfitTables::Record& r = t.records[cell.outfit];
        if (font) {
            std::string label = std::to_string(cell.outfit) + " " + r.name;
            // Each byte becomes one UTF-16 unit, so only single-byte characters map one to one.
            std::u16string units(label.begin(), label.end());
            // Draws at the cell's corner with the sheet's row stride of width × 4 bytes, limited
            // to the rest of the row and the label height.
            text.draw(*font, units.data(), static_cast<int>(units.size()), 0xFFC8C8C8, pixel(cell.x, cell.y),
                      width - cell.x, kLabelHeight, width * 4);
        }
        const std::vector<std::int16_t>& v = r.values;
        int frames = static_cast<std::uint16_t>(v[7]);
        int images = v[8 + 4 * frames];
        for (int m = 0; m < images; ++m) {
            int ix = cell.x + cell.images[m].first, iy = cell.y + kLabelHeight + cell.images[m].second;
            int spec = v[9 + 4 * frames + m];
            const OutfitTables::Png& png = t.pngs[t.specs[spec].dataIndex];
            std::vector<std::uint32_t> argb = specPixels(t, spec);
            for (int py = 0; py < png.height; ++py)
                for (int px = 0; px < png.width; ++px) {
                    std::uint32_t c = argb[static_cast<std::size_t>(py) * png.width + px];
                    std::uint8_t* p = pixel(ix + px, iy + py);
                    int a = static_cast<int>(c >> 24);
                    // Blends straight ARGB over the background; k = 0, 1, 2 takes R, G and B from
                    // bits 16, 8 and 0, and p[3] stays 0xFF. Example: a = 128, s = 255 over 0x30
                    // gives (32640 + 48 × 127) / 255 = 151.
                    for (int k = 0; k < 3; ++k) {
                        int s = static_cast<int>((c >> (16 - 8 * k)) & 0xFF);
                        p[k] = static_cast<std::uint8_t>((s * a + p[k] * (255 - a)) / 255);
                    }
                }
        }
    }
    return rgba;
}

} // namespace bundle

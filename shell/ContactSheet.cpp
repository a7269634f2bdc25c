/*
 * Reduces frames to tiles by averaging each shrink-by-shrink block of pixels, one channel at a
 * time, and keeps the tiles in the order they were added. render lays them out on one opaque
 * sheet, in rows of at most the column count, with each label drawn under its tile. render only
 * reads the tiles, so it can be called more than once.
 */
#include "shell/ContactSheet.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

namespace shell {

void ContactSheet::add(const std::string& label, const host::Frame& frame) {
    Tile out{host::CLibraryString(label.begin(), label.end()), 0, 0, {}};
    // The division truncates: a frame 1279 pixels wide at shrink 2 gives a 639-pixel tile, and the
    // frame's last column is dropped.
    out.width = frame.width / shrink_;
    out.height = frame.height / shrink_;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const int area = shrink_ * shrink_;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // The sum is rounded to the nearest value. With shrink 2 the area is 4, so a sum
                // of 6 gives (6 + 2) / 4 = 2.
                int sum = 0;
                for (int dy = 0; dy < shrink_; ++dy)
                    for (int dx = 0; dx < shrink_; ++dx)
                        sum += frame.rgba[((static_cast<std::size_t>(y) * shrink_ + dy) * frame.width +
                                           x * shrink_ + dx) *
                                              4 +
                                          c];
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + area / 2) / area);
            }
    tiles_.push_back(std::move(out));
}

host::Frame ContactSheet::render() const {
    int cellWidth = 0, cellHeight = 0;
    for (const Tile& tile : tiles_) {
        cellWidth = std::max(cellWidth, tile.width);
        cellHeight = std::max(cellHeight, tile.height);
    }
    const int count = static_cast<int>(tiles_.size());
    // There are never more columns than tiles, so two tiles with four columns make a sheet two
    // cells wide. With no tiles there is one column and no rows, which gives a 16 by 8 sheet of
    // background.
    const int columns = std::max(1, std::min(columns_, count));
    // This rounds the division up: five tiles in four columns take two rows.
    const int rows = (count + columns - 1) / columns;
    host::Frame sheet;
    sheet.width = kGap + columns * (cellWidth + kGap);
    sheet.height = kGap + rows * (cellHeight + kLabelHeight + kGap);
    const std::size_t stride = static_cast<std::size_t>(sheet.width) * 4;
    sheet.rgba.resize(stride * sheet.height);
    // Bits 16-23, 8-15 and 0-7 of kBackground give red, green and blue. Its top byte is ignored
    // and alpha is set to 0xFF.
    const std::uint8_t background[4] = {static_cast<std::uint8_t>(kBackground >> 16),
                                        static_cast<std::uint8_t>(kBackground >> 8),
                                        static_cast<std::uint8_t>(kBackground), 0xFF};
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4)
        std::memcpy(&sheet.rgba[i], background, 4);

    host::Text& text = host::Text::current();
    const host::SystemFont* font = text.font(12, host::Text::PLAIN);
    for (int n = 0; n < count; ++n) {
        const Tile& tile = tiles_[n];
        const int left = kGap + n % columns * (cellWidth + kGap);
        const int top = kGap + n / columns * (cellHeight + kLabelHeight + kGap);
        for (int y = 0; y < tile.height; ++y) {
            std::uint8_t* row = &sheet.rgba[(top + y) * stride + left * 4];
            std::memcpy(row, &tile.rgba[static_cast<std::size_t>(y) * tile.width * 4],
                        static_cast<std::size_t>(tile.width) * 4);
            // Each tile's alpha is forced to 0xFF, so the sheet stays opaque whatever alpha the
            // frame had.
            for (int x = 0; x < tile.width; ++x)
                row[x * 4 + 3] = 0xFF;
        }
        // Without a 12-point plain font, the label rows stay the background colour.
        if (font) {
            const host::CLibraryString& label = tile.label;
            const std::u16string units(label.begin(), label.end());
            // The label is drawn two rows below the cell, cellWidth wide and kLabelHeight - 2 rows
            // high, using the sheet's stride.
            text.draw(*font, units.data(), static_cast<int>(units.size()), kLabelColour,
                      &sheet.rgba[(top + cellHeight + 2) * stride + left * 4], cellWidth, kLabelHeight - 2,
                      static_cast<int>(stride));
        }
    }
    return sheet;
}

} // namespace shell

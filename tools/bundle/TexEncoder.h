#pragma once
// Writes texture pieces as a ".tex" texture resource (the format is described in
// defaultpkg/content/TexDecoder.h, whose decoder the game uses).
//
// A piece is a rectangle of 0xAARRGGBB pixels placed at (x, y) of the texture, with
// the base colour its tints move. Alpha 0 leaves the texture as it was, 255 paints,
// anything between blends. The encoder
// - gives each piece a palette of its distinct colours (at most 255);
// - cuts it into blocks of at most 128 × 128 pixels, cropped to what they draw
//   (blocks that draw nothing are left out), so every entry stays below 65,535 bytes;
// - codes opaque runs as (255, k) then literals, transparency as a skip (escaped in
//   literal mode), alpha edges as (a, k);
// - ends the file with an empty entry, at which the index points for missing pieces.

#include <cstdint>
#include <optional>
#include <vector>

namespace bundle::tex {

struct Piece {
    int x = 0, y = 0; // left column and top row in the texture, 0-65535
    int width = 0, height = 0;
    std::uint32_t base = 0;            // 0xRRGGBB
    std::vector<std::uint32_t> pixels; // width × height, 0xAARRGGBB, rows top to bottom
};

// Pieces by id (an empty slot is a missing piece). Throws bundle::Error naming the
// piece when it cannot be written.
std::vector<std::uint8_t> encode(const std::vector<std::optional<Piece>>& pieces);

// Which texels of a size × size texture the pieces `ids` draw (alpha above 0): one
// byte per texel, row-major, 1 when drawn. Ids without a piece draw nothing.
std::vector<std::uint8_t> coverage(const std::vector<std::optional<Piece>>& pieces,
                                   const std::vector<int>& ids, int size);

} // namespace bundle::tex

/*
 * Turns texture pieces into one buffer of length-prefixed entries. encode passes each present
 * piece to encodePiece. encodePiece builds a palette of the piece's distinct RGB colours, cuts the
 * piece into 128-pixel tiles cropped to their drawn pixels, and codes each row with encodeRow. The
 * file holds an index of entry numbers by piece id, then each piece's head entry and block
 * entries, then one empty entry. coverage reads the same pieces to report which texels they draw.
 */
#include "tools/bundle/TexEncoder.h"

#include <algorithm>
#include <map>
#include <string>

#include "tools/bundle/Source.h"

namespace bundle::tex {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kBlockSide = 128;
constexpr int kMaxColours = 255; // N is a byte, and literal 255 is the escape
constexpr int kMaxBlocks = 255;
// Entry lengths and entry numbers are written as 16-bit values, so neither may exceed this.
constexpr std::size_t kMaxEntry = 0xFFFF;

void be16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

[[noreturn]] void fail(std::size_t id, const std::string& message) {
    throw Error("texture piece " + std::to_string(id) + ": " + message);
}

std::uint8_t alphaOf(std::uint32_t argb) {
    return static_cast<std::uint8_t>(argb >> 24);
}

// One row of a block, starting in command mode.
void encodeRow(Bytes& out, const std::uint32_t* row, int width, const std::map<std::uint32_t, int>& palette) {
    // In command mode, (0, k) skips k + 1 transparent pixels, (a, i) blends palette index i at
    // alpha a, and 255 switches to literal mode. In literal mode each byte is an opaque index
    // until another 255 switches back; indices stay below 255, so the escape is unambiguous.
    // Example: [opaque 0, opaque 1, three transparent, alpha 128 index 0] gives 255 0 1 255 0 2
    // 128 0.
    bool literal = false;
    for (int i = 0; i < width;) {
        const std::uint8_t a = alphaOf(row[i]);
        if (a == 0) {
            int run = 1;
            // A skip covers at most 256 pixels because its count byte holds run - 1.
            while (i + run < width && run < 256 && alphaOf(row[i + run]) == 0)
                ++run;
            if (literal)
                out.push_back(255);
            literal = false;
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(run - 1));
            i += run;
            continue;
        }
        // Palette keys drop alpha, so one RGB at several alphas shares one index; encodePiece
        // entered every non-transparent colour, so at() finds it.
        const auto index = static_cast<std::uint8_t>(palette.at(row[i] & 0xFFFFFF));
        if (a == 255) {
            if (!literal)
                out.push_back(255);
            out.push_back(index);
            literal = true;
        } else {
            if (literal)
                out.push_back(255);
            literal = false;
            out.push_back(a);
            out.push_back(index);
        }
        ++i;
    }
}

// The palette entry and block entries of one piece.
std::vector<Bytes> encodePiece(std::size_t id, const Piece& piece) {
    // The pixel count must equal width × height, and blocks carry 16-bit coordinates, so the piece
    // must end by column and row 65,536.
    if (piece.width < 0 || piece.height < 0 ||
        piece.pixels.size() != static_cast<std::size_t>(piece.width) * piece.height)
        fail(id, "the pixels are not width x height");
    if (piece.x < 0 || piece.y < 0 || piece.x + piece.width > 0x10000 || piece.y + piece.height > 0x10000)
        fail(id, "lies outside columns and rows 0-65535");

    std::map<std::uint32_t, int> palette;
    Bytes colours;
    // Indices follow first appearance in row order, and transparent pixels take no entry. The size
    // check runs before emplace, so the 256th distinct colour fails.
    for (std::uint32_t argb : piece.pixels) {
        if (alphaOf(argb) == 0 || palette.count(argb & 0xFFFFFF))
            continue;
        if (palette.size() == kMaxColours)
            fail(id, "has more than " + std::to_string(kMaxColours) + " colours");
        palette.emplace(argb & 0xFFFFFF, static_cast<int>(palette.size()));
        colours.insert(colours.end(),
                       {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb)});
    }

    // entries[0] is the head, filled in once the blocks are counted; the blocks follow it.
    std::vector<Bytes> entries(1);
    for (int ty = 0; ty < piece.height; ty += kBlockSide)
        for (int tx = 0; tx < piece.width; tx += kBlockSide) {
            // The tile cropped to the pixels it draws.
            int x0 = kBlockSide, y0 = kBlockSide, x1 = -1, y1 = -1;
            // This finds the bounding box of pixels with alpha above 0 inside this tile; the last
            // tiles may be narrower. x1 stays -1 when the tile draws nothing, and such a tile is
            // dropped.
            for (int y = 0; y < std::min(kBlockSide, piece.height - ty); ++y)
                for (int x = 0; x < std::min(kBlockSide, piece.width - tx); ++x)
                    if (alphaOf(piece.pixels[(ty + y) * piece.width + tx + x])) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            if (x1 < 0)
                continue;
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            Bytes block;
            // Block positions are absolute texture coordinates. Example: piece x 10, second tile
            // (tx 128), crop x0 5 gives 143. w and h are 1-128, so each fits a byte.
            be16(block, piece.x + tx + x0);
            be16(block, piece.y + ty + y0);
            block.push_back(static_cast<std::uint8_t>(w));
            block.push_back(static_cast<std::uint8_t>(h));
            for (int y = 0; y < h; ++y)
                encodeRow(block, &piece.pixels[(ty + y0 + y) * piece.width + tx + x0], w, palette);
            entries.push_back(std::move(block));
        }
    if (entries.size() - 1 > kMaxBlocks)
        fail(id, "needs more than " + std::to_string(kMaxBlocks) + " blocks of 128 x 128");

    // The head holds the colour count, the base as three RGB bytes, the block count (hence the
    // 255-block limit), then three bytes per palette colour.
    Bytes& head = entries[0];
    head.push_back(static_cast<std::uint8_t>(palette.size()));
    head.push_back(static_cast<std::uint8_t>(piece.base >> 16));
    head.push_back(static_cast<std::uint8_t>(piece.base >> 8));
    head.push_back(static_cast<std::uint8_t>(piece.base));
    head.push_back(static_cast<std::uint8_t>(entries.size() - 1));
    head.insert(head.end(), colours.begin(), colours.end());
    return entries;
}

} // namespace

std::vector<std::uint8_t> encode(const std::vector<std::optional<Piece>>& pieces) {
    // The index entry takes two bytes per piece and must itself have a 16-bit length.
    if (pieces.size() * 2 > kMaxEntry)
        throw Error("a texture file holds at most " + std::to_string(kMaxEntry / 2) + " pieces");
    std::vector<Bytes> entries(1);
    std::vector<std::size_t> first(pieces.size(), 0);
    for (std::size_t id = 0; id < pieces.size(); ++id) {
        if (!pieces[id])
            continue;
        first[id] = entries.size();
        for (Bytes& e : encodePiece(id, *pieces[id]))
            entries.push_back(std::move(e));
    }
    // Example: pieces A (two blocks), missing, B (one block) give entries 0 index, 1-3 A, 4-5 B, 6
    // empty, and the index 1, 6, 4.
    const std::size_t empty = entries.size();
    entries.emplace_back();
    if (empty > 0xFFFF)
        throw Error("the pieces need more than 65,535 entries");
    for (std::size_t id = 0; id < pieces.size(); ++id)
        be16(entries[0], pieces[id] ? first[id] : empty);

    Bytes file;
    // Each entry is written as a big-endian 16-bit length followed by its bytes.
    for (const Bytes& e : entries) {
        be16(file, static_cast<std::uint32_t>(e.size()));
        file.insert(file.end(), e.begin(), e.end());
    }
    return file;
}

std::vector<std::uint8_t> coverage(const std::vector<std::optional<Piece>>& pieces,
                                   const std::vector<int>& ids, int size) {
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(size) * size, 0);
    // Ids out of range or without a piece are skipped, and drawn texels past the right or bottom
    // edge are dropped.
    for (int id : ids) {
        if (id < 0 || static_cast<std::size_t>(id) >= pieces.size() || !pieces[id])
            continue;
        const Piece& p = *pieces[id];
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (alphaOf(p.pixels[y * p.width + x]) && p.x + x < size && p.y + y < size)
                    covered[(p.y + y) * size + p.x + x] = 1;
    }
    return covered;
}

} // namespace bundle::tex

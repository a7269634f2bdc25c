#pragma once
// Texture pieces: palette-indexed, run-length-coded patches drawn at fixed places of a
// square RGB or RGBA texture, optionally recoloured by a tint. The texture resources
// (".tex") hold them, and the bundle builder writes them (tools/bundle/TexEncoder.h).
//
// A .tex file is a run of entries, each a big-endian u16 length L and L bytes,
// numbered from 0; an empty entry ends the entries (readers see nothing after it).
//   entry 0     the index: L/2 big-endian u16 values, value p = the entry number of
//               piece p's palette entry
//   palette     u8 N colours, u8 base R, G, B, u8 M blocks, then N × (R, G, B);
//               followed by its M block entries
//   block       u16 BE X, u16 BE Y, u8 W, u8 H, then the pixel stream for H rows of
//               W pixels, running on across rows; each row starts in command mode
// Command mode reads (a, k): a = 0 skips k + 1 pixels; a = 255 writes palette[k]
// opaque and switches to literal mode; 1-254 blends palette[k] over the pixel as
// e + ⌊(p − e)·a/256⌋ per channel and sets an RGBA pixel's alpha byte to a. Literal
// mode reads c: c ≠ 255 writes palette[c] opaque; 255 escapes to one command, after
// which the decoder is in command mode.
//
// Tint: −1 keeps the piece's colours; otherwise each channel becomes palette + tint −
// base, clamped to 0-255, so the piece keeps its shading around the tint.
//
// The drawing trusts nothing in the data: blocks are clipped to the target, a stream
// stops at its entry's end, an entry running past the file is no entry, colours past
// N are black, and nothing is read or written outside the buffers given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace defaultpkg {

// A size × size texture, 4 bytes R, G, B, A per pixel when `alpha`, else 3 bytes R, G,
// B; rows back to back. Pixels that would lie past `capacity` bytes are not written.
struct TextureTarget {
    std::uint8_t* pixels = nullptr;
    std::size_t capacity = 0;
    std::int32_t size = 0;
    bool alpha = false;
};

// The tinted colours of one piece (0xRRGGBB) and the number of its block entries.
struct TexturePiecePalette {
    std::int32_t colours[256] = {};
    std::int32_t blockCount = 0;
};

// Builds the palette of a palette entry with `tint` (−1: own colours). False, with the
// palette cleared, when the entry is shorter than its header and N colours.
bool readTexturePiecePalette(const std::uint8_t* entry, std::size_t length, std::int32_t tint,
                             TexturePiecePalette& palette);

// Draws one block entry with `palette` into `target`.
void drawTexturePieceBlock(const std::uint8_t* entry, std::size_t length, const TexturePiecePalette& palette,
                           const TextureTarget& target);

// What keeps a whole .tex file from being as the bundle builder writes it: an entry
// that runs past the end of the file, no empty entry at its end, bytes after that
// entry, or an index naming an entry the file does not have. Empty for a whole file.
// The drawing copes with all of these; the text is for the report.
std::string texturePieceFileDamage(const std::uint8_t* data, std::size_t length);

// A whole .tex file held in memory, read as the game's entry reader reads it.
class TexturePieceFile {
public:
    // The caller keeps the bytes alive.
    TexturePieceFile(const std::uint8_t* data, std::size_t length);

    std::size_t entryCount() const { return entries_.size(); }
    // Entry n's bytes; false when the file has no entry n (an entry after an empty one
    // reads as empty).
    bool entry(std::size_t n, const std::uint8_t*& data, std::size_t& length) const;
    // The number of pieces the index lists.
    std::size_t pieceCount() const;
    // Draws piece `piece` with `tint`: nothing when the piece is not in the index or
    // its palette entry is missing, empty or short; the blocks that exist are drawn.
    void draw(std::int32_t piece, std::int32_t tint, const TextureTarget& target) const;

private:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };
    const std::uint8_t* data_;
    std::vector<Span> entries_;
};

} // namespace defaultpkg

/*
 * Decodes texture pieces from .tex bytes into a caller's pixel buffer. TexturePieceFile splits the
 * file into entry spans once. Its draw looks a piece up in entry 0, builds the palette with
 * readTexturePiecePalette and hands each following block entry to drawTexturePieceBlock. That
 * function runs a BlockDecoder, whose run, command, put and blend share a read cursor and the
 * current pixel (x_, y_). texturePieceFileDamage walks the same entry layout on its own and
 * describes anything that differs from a whole file.
 */
#include "defaultpkg/content/TexDecoder.h"

#include <algorithm>

namespace defaultpkg {

namespace {

constexpr std::size_t kPaletteHeader = 5;
constexpr std::size_t kBlockHeader = 6;

std::uint32_t be16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 8 | p[1];
}

// The decoder of one block's pixel stream. Reads stop at the entry's end; writes land
// only on pixels inside both the texture and the buffer.
class BlockDecoder {
public:
    BlockDecoder(const std::uint8_t* entry, std::size_t length, const TexturePiecePalette& palette,
                 const TextureTarget& target)
        : in_(entry), end_(entry + length), palette_(palette), target_(target), bpp_(target.alpha ? 4 : 3) {}

    void run() {
        if (end_ - in_ < static_cast<std::ptrdiff_t>(kBlockHeader))
            return;
        // Left and top go up to 65,535 and width and height up to 255. They are held in 64 bits,
        // so x_ + k + 1 and y_ * size + x_ in pixel() cannot overflow.
        const std::int64_t left = be16(in_), top = be16(in_ + 2);
        const std::int64_t width = in_[4], height = in_[5];
        in_ += kBlockHeader;
        // Each row restarts at `left` in command mode. A skip that carries x_ past the row's end
        // is not carried over: with width 4, a skip of 6 at left + 2 ends the row, and the next
        // row still starts at left.
        for (y_ = top; y_ < top + height; ++y_) {
            bool literal = false;
            for (x_ = left; x_ < left + width;) {
                if (literal) {
                    if (in_ == end_)
                        return;
                    std::uint8_t c = *in_++;
                    // In literal mode only 255 is special; every other byte is a palette index
                    // written opaque.
                    if (c != 255) {
                        put(palette_.colours[c]);
                        ++x_;
                        continue;
                    }
                    // An escaped (255, k) command writes its pixel, but the decoder stays in
                    // command mode because the next line clears the flag command() set.
                    if (!command(literal))
                        return;
                    literal = false; // an escaped command always returns to command mode
                } else if (!command(literal)) {
                    return;
                }
            }
        }
    }

private:
    const std::uint8_t* in_;
    const std::uint8_t* end_;
    const TexturePiecePalette& palette_;
    const TextureTarget& target_;
    const int bpp_;
    std::int64_t x_ = 0, y_ = 0;

    // Reads and applies one (a, k) command; false when the stream has ended.
    bool command(bool& literal) {
        // A lone trailing byte is half a command, so the stream ends there.
        if (end_ - in_ < 2)
            return false;
        const std::uint8_t a = in_[0], k = in_[1];
        in_ += 2;
        if (a == 0) {
            // k = 0 skips one pixel and k = 255 skips 256, so a single skip can end the row.
            x_ += k + 1;
        } else if (a == 255) {
            // The palette was zeroed before it was read, so any k past the piece's N colours
            // writes black.
            put(palette_.colours[k]);
            ++x_;
            literal = true;
        } else {
            blend(palette_.colours[k], a);
            ++x_;
        }
        return true;
    }

    // The pixel at (x_, y_), or null outside the texture or the buffer.
    std::uint8_t* pixel() const {
        // x_ and y_ start from unsigned header fields and only grow, so only the upper bounds need
        // checking.
        const std::int64_t size = target_.size;
        if (x_ >= size || y_ >= size)
            return nullptr;
        // For example, size 256 with RGBA at (3, 2) gives (2·256 + 3)·4 = 2060, and the pixel is
        // written only if 2064 ≤ capacity.
        const std::uint64_t at = static_cast<std::uint64_t>(y_ * size + x_) * bpp_;
        if (at + bpp_ > target_.capacity)
            return nullptr;
        return target_.pixels + at;
    }

    void put(std::int32_t rgb) const {
        std::uint8_t* p = pixel();
        if (!p)
            return;
        p[0] = static_cast<std::uint8_t>(rgb >> 16);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb);
        if (bpp_ == 4)
            p[3] = 255;
    }

    void blend(std::int32_t rgb, std::uint8_t a) const {
        std::uint8_t* p = pixel();
        if (!p)
            return;
        for (int c = 0; c < 3; ++c) {
            const int e = p[c];
            const int q = (rgb >> (16 - 8 * c)) & 0xFF;
            // For e = 200, q = 100, a = 128: (−100·128) >> 8 = −50, which gives 150.
            p[c] = static_cast<std::uint8_t>(e + (((q - e) * a) >> 8)); // >> floors negative differences
        }
        if (bpp_ == 4)
            p[3] = a;
    }
};

} // namespace

bool readTexturePiecePalette(const std::uint8_t* entry, std::size_t length, std::int32_t tint,
                             TexturePiecePalette& palette) {
    // The palette is cleared before anything else, so a failed read leaves it empty and an
    // unfilled colour reads as black.
    palette = TexturePiecePalette();
    if (length < kPaletteHeader)
        return false;
    const std::size_t n = entry[0];
    // For example, N = 2 needs 5 + 6 = 11 bytes.
    if (length < kPaletteHeader + 3 * n)
        return false;
    const int base[3] = {entry[1], entry[2], entry[3]};
    const int shade[3] = {(tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF};
    const std::uint8_t* colours = entry + kPaletteHeader;
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            int v = colours[3 * i + c];
            if (tint != -1)
                v = std::clamp(v + shade[c] - base[c], 0, 255);
            rgb = rgb << 8 | v;
        }
        palette.colours[i] = rgb;
    }
    palette.blockCount = entry[4];
    return true;
}

void drawTexturePieceBlock(const std::uint8_t* entry, std::size_t length, const TexturePiecePalette& palette,
                           const TextureTarget& target) {
    // A null buffer or a size of 0 or less draws nothing.
    if (!target.pixels || target.size <= 0)
        return;
    BlockDecoder(entry, length, palette, target).run();
}

std::string texturePieceFileDamage(const std::uint8_t* data, std::size_t length) {
    std::size_t at = 0, entries = 0;
    for (;; ++entries) {
        // `at` never passes `length`, because each entry is checked to fit before it is skipped.
        if (length - at < 2)
            return at == length ? "it ends without its closing empty entry"
                                : "it ends inside an entry's length";
        const std::size_t l = be16(data + at);
        if (l > length - at - 2)
            return "entry " + std::to_string(entries) + " runs past the end of the file";
        at += 2 + l;
        // The loop breaks before `entries` is incremented, so `entries` is the number of the empty
        // entry, and that is why the message below counts entries + 1.
        if (l == 0)
            break;
    }
    if (at < length)
        return std::to_string(length - at) + " bytes follow its closing empty entry";
    // If entry 0 is itself the empty entry, the file has no index and no pieces; otherwise
    // be16(data) is entry 0's length.
    const std::size_t pieces = entries == 0 ? 0 : be16(data) / 2;
    for (std::size_t p = 0; p < pieces; ++p)
        if (const std::size_t first = be16(data + 2 + 2 * p); first > entries)
            return "piece " + std::to_string(p) + " starts at entry " + std::to_string(first) + " of " +
                   std::to_string(entries + 1);
    return "";
}

// The empty entry, when it is reached, is kept as the last span with length 0; a truncated entry
// is left out.
TexturePieceFile::TexturePieceFile(const std::uint8_t* data, std::size_t length) : data_(data) {
    for (std::size_t at = 0; length - at >= 2;) {
        const std::size_t l = be16(data + at);
        if (l > length - at - 2)
            break; // cut short: no entry
        entries_.push_back({at + 2, l});
        at += 2 + l;
        if (l == 0)
            break; // the game's entry reader sees nothing after an empty entry
    }
}

bool TexturePieceFile::entry(std::size_t n, const std::uint8_t*& data, std::size_t& length) const {
    if (n >= entries_.size()) {
        // Reads past the end return the empty span only when the file ended properly; a file that
        // was cut short has no further entries.
        if (entries_.empty() || entries_.back().length != 0)
            return false;
        n = entries_.size() - 1; // past the empty entry: empty
    }
    data = data_ + entries_[n].offset;
    length = entries_[n].length;
    return true;
}

std::size_t TexturePieceFile::pieceCount() const {
    // An odd index length drops its last byte.
    return entries_.empty() ? 0 : entries_[0].length / 2;
}

void TexturePieceFile::draw(std::int32_t piece, std::int32_t tint, const TextureTarget& target) const {
    if (piece < 0 || static_cast<std::size_t>(piece) >= pieceCount())
        return;
    const std::size_t first = be16(data_ + entries_[0].offset + 2 * piece);
    const std::uint8_t* bytes;
    std::size_t length;
    TexturePiecePalette palette;
    if (!entry(first, bytes, length) || !readTexturePiecePalette(bytes, length, tint, palette))
        return;
    // Block entries follow the palette at first + 1 through first + blockCount. Entries after the
    // empty one read with length 0, and BlockDecoder returns at once on them.
    for (std::int32_t j = 1; j <= palette.blockCount; ++j) {
        if (!entry(first + j, bytes, length))
            return;
        drawTexturePieceBlock(bytes, length, palette, target);
    }
}

} // namespace defaultpkg

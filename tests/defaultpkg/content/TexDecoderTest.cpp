/*
 * Exercises the .tex decoder with files built byte by byte. A file is a run of entries, each
 * behind a 16-bit big-endian length, and closed by an empty entry. Entry 0 lists each piece's
 * first entry as 16-bit numbers; there a palette (count, base RGB, block count, colours) leads its
 * blocks (16-bit x and y, 8-bit width and height, pixel stream). TexturePieceFile::draw writes a
 * piece into a TextureTarget, an RGB or RGBA buffer. The tests check that bad data never writes
 * outside that buffer, and that texturePieceFileDamage names each flaw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defaultpkg/content/TexDecoder.h"

using defaultpkg::TexturePieceFile;
using defaultpkg::TexturePiecePalette;
using defaultpkg::TextureTarget;
using TexBytes = std::vector<std::uint8_t>;

namespace {

// A .tex file from its entries.
TexBytes texFile(const std::vector<TexBytes>& entries) {
    TexBytes out;
    for (const TexBytes& e : entries) {
        out.push_back(static_cast<std::uint8_t>(e.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(e.size()));
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

// A palette entry with base (128, 0, 0) and colours 0 .. 9 where colour i is
// (10 i, 20 + i, 30 + i), except colour 3 = (200, 0, 11) and colour 7 = (250, 250, 0).
TexBytes paletteEntry(std::uint8_t blocks, std::uint8_t n = 10) {
    // Bytes are n, the base colour 128, 0, 0, the block count, then n three-byte colours.
    TexBytes e = {n, 128, 0, 0, blocks};
    for (int i = 0; i < n; ++i) {
        TexBytes c = {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(20 + i),
                      static_cast<std::uint8_t>(30 + i)};
        if (i == 3)
            c = {200, 0, 11};
        if (i == 7)
            c = {250, 250, 0};
        e.insert(e.end(), c.begin(), c.end());
    }
    return e;
}

TexBytes block(int x, int y, int w, int h, const TexBytes& stream) {
    TexBytes e = {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
                  static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y),
                  static_cast<std::uint8_t>(w),      static_cast<std::uint8_t>(h)};
    e.insert(e.end(), stream.begin(), stream.end());
    return e;
}

// A texture of size × size filled with grey 64 (alpha 32 in RGBA), with a guard of
// 0xEE bytes after it that must stay untouched.
struct Texture {
    // The buffer is size² × bpp bytes plus 64 guard bytes. The target's length excludes the guard,
    // so any write into the guard is an overrun.
    Texture(int size, bool alpha) : size(size), bpp(alpha ? 4 : 3), bytes(size * size * bpp + 64, 0xEE) {
        for (int i = 0; i < size * size; ++i)
            for (int c = 0; c < bpp; ++c)
                bytes[i * bpp + c] = c == 3 ? 32 : 64;
        target = {bytes.data(), static_cast<std::size_t>(size * size * bpp), size, alpha};
    }
    TexBytes at(int x, int y) const {
        return TexBytes(bytes.begin() + (y * size + x) * bpp, bytes.begin() + (y * size + x + 1) * bpp);
    }
    bool guardIntact() const {
        return std::all_of(bytes.end() - 64, bytes.end(), [](std::uint8_t b) { return b == 0xEE; });
    }
    int size, bpp;
    TexBytes bytes;
    TextureTarget target;
};

} // namespace

TEST(TexDecoderTest, TintMovesTheBaseColourAndClamps) {
    // Two colours, (200, 10, 10) and (20, 0, 0), on base (128, 0, 0). Each channel becomes colour
    // + tint − base, clamped to 0-255. With tint FF0000: 200 + 127 = 327 clamps to 255, and 20 +
    // 127 = 147 = 0x93.
    TexBytes entry = {2, 128, 0, 0, 0, 200, 10, 10, 20, 0, 0};
    TexturePiecePalette p;
    ASSERT_TRUE(defaultpkg::readTexturePiecePalette(entry.data(), entry.size(), 0xFF0000, p));
    EXPECT_EQ(p.colours[0], 0xFF0A0A); // red clamped
    EXPECT_EQ(p.colours[1], 0x930000);
    EXPECT_EQ(p.colours[2], 0); // past N
    ASSERT_TRUE(defaultpkg::readTexturePiecePalette(entry.data(), entry.size(), 0x800000, p));
    EXPECT_EQ(p.colours[0], 0xC80A0A); // the base colour as tint reproduces the palette
    // Tint −1 leaves the stored colours as they are: 20 = 0x14.
    ASSERT_TRUE(defaultpkg::readTexturePiecePalette(entry.data(), entry.size(), -1, p));
    EXPECT_EQ(p.colours[1], 0x140000);
    ASSERT_TRUE(defaultpkg::readTexturePiecePalette(entry.data(), entry.size(), 0x000000, p));
    EXPECT_EQ(p.colours[0], 0x480A0A); // 200 − 128 = 72; 10 stays
    // One byte short of the last colour: reading fails and leaves blockCount at 0.
    EXPECT_FALSE(
        defaultpkg::readTexturePiecePalette(entry.data(), entry.size() - 1, -1, p)); // a colour short
    EXPECT_EQ(p.blockCount, 0);
}

// The stream (0, 4), (255, 7), 9, 255, (128, 3) in a row of 8 starting in command mode,
// then a second row that must start in command mode again: (0, 7) skips it whole.
TEST(TexDecoderTest, CommandsLiteralsEscapesAndBlends) {
    for (bool alpha : {false, true}) {
        // The block sits at y 1 with height 2, so rows 0 and 2 must stay grey. (0, 4) leaves x 0-4
        // untouched, so a skip of n covers n + 1 pixels; the second row's (0, 7) covers all 8.
        TexBytes file =
            texFile({{0, 1}, paletteEntry(1), block(0, 1, 8, 2, {0, 4, 255, 7, 9, 255, 128, 3, 0, 7}), {}});
        Texture t(8, alpha);
        TexturePieceFile(file.data(), file.size()).draw(0, -1, t.target);
        TexBytes grey = alpha ? TexBytes{64, 64, 64, 32} : TexBytes{64, 64, 64};
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(t.at(x, 1), grey) << x;
        // Opaque pixels get alpha 255 in RGBA; colour 9 is (90, 29, 39).
        EXPECT_EQ(t.at(5, 1), alpha ? TexBytes({250, 250, 0, 255}) : TexBytes({250, 250, 0}));
        EXPECT_EQ(t.at(6, 1), alpha ? TexBytes({90, 29, 39, 255}) : TexBytes({90, 29, 39}));
        // 64 + ⌊(200 − 64)·128/256⌋ = 132; 64 + ⌊−64·128/256⌋ = 32; 64 + ⌊−53·128/256⌋ = 64 − 27
        EXPECT_EQ(t.at(7, 1), alpha ? TexBytes({132, 32, 37, 128}) : TexBytes({132, 32, 37}));
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(t.at(x, 0), grey);
            EXPECT_EQ(t.at(x, 2), grey);
        }
    }
}

// Nothing in the data is trusted: each row draws what it can and nothing else.
TEST(TexDecoderTest, BadDataStaysInsideTheTarget) {
    const TexBytes opaque4 = {255, 1, 1, 1, 1};
    // Each row is expected to paint exactly `drawn` with colour 1 and leave every other pixel
    // grey.
    struct Row {
        const char* name;
        TexBytes file;
        std::vector<std::pair<int, int>> drawn; // pixels painted with colour 1
    };
    const Row rows[] = {
        {"block clipped at the right edge",
         texFile({{0, 1}, paletteEntry(1), block(6, 0, 4, 1, opaque4), {}}),
         {{6, 0}, {7, 0}}},
        {"block clipped at the bottom",
         texFile({{0, 1}, paletteEntry(1), block(0, 7, 1, 4, {255, 1, 255, 1, 255, 1, 255, 1}), {}}),
         {{0, 7}}},
        {"block far outside",
         texFile({{0, 1}, paletteEntry(1), block(65535, 65535, 255, 255, opaque4), {}}),
         {}},
        {"stream cut short",
         texFile({{0, 1}, paletteEntry(1), block(0, 0, 4, 2, {255, 1, 1}), {}}),
         {{0, 0}, {1, 0}}},
        {"command cut short",
         texFile({{0, 1}, paletteEntry(1), block(0, 0, 4, 1, {255, 1, 255, 0}), {}}),
         {{0, 0}}},
        {"block header short", texFile({{0, 1}, paletteEntry(1), {0, 0, 0}, {}}), {}},
        {"more blocks announced than exist",
         texFile({{0, 1}, paletteEntry(3), block(0, 0, 1, 1, {255, 1})}),
         {{0, 0}}},
        {"block entry runs past the file",
         [] {
             // Dropping the last byte cuts the block's stream, and the file loses its closing
             // empty entry as well.
             TexBytes f = texFile({{0, 1}, paletteEntry(1), block(0, 0, 1, 1, {255, 1})});
             f.pop_back();
             return f;
         }(),
         {}},
        {"index points past the file", texFile({{0, 9}, paletteEntry(1), block(0, 0, 1, 1, {255, 1})}), {}},
        {"index cut to one byte", texFile({{0}, paletteEntry(1), block(0, 0, 1, 1, {255, 1})}), {}},
        {"palette short of its colours",
         [] {
             // The palette has n = 10 but only 29 colour bytes, so the tenth colour is short.
             TexBytes palette = paletteEntry(1);
             palette.pop_back();
             return texFile({{0, 1}, palette, block(0, 0, 1, 1, {255, 1})});
         }(),
         {}},
        {"entries after an empty entry are empty",
         texFile({{0, 2}, {}, paletteEntry(1), block(0, 0, 1, 1, {255, 1})}),
         {}},
    };
    // Colour 1 is (10, 21, 31). RGB rows compare only the first three bytes of these.
    const TexBytes colour1 = {10, 21, 31, 255}, grey = {64, 64, 64, 32};
    for (const Row& row : rows)
        for (bool alpha : {false, true}) {
            Texture t(8, alpha);
            TexturePieceFile(row.file.data(), row.file.size()).draw(0, -1, t.target);
            EXPECT_TRUE(t.guardIntact()) << row.name;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool painted =
                        std::find(row.drawn.begin(), row.drawn.end(), std::pair(x, y)) != row.drawn.end();
                    const TexBytes& full = painted ? colour1 : grey;
                    TexBytes expected(full.begin(), full.begin() + t.bpp);
                    EXPECT_EQ(t.at(x, y), expected) << row.name << " at " << x << ", " << y;
                }
        }
}

TEST(TexDecoderTest, ABufferSmallerThanTheTextureIsNotOverrun) {
    TexBytes stream;
    // Each row is (255, 1) and then seven literal 1s, so all 8 × 8 pixels would be colour 1.
    for (int y = 0; y < 8; ++y) // every row: (255, 1) then seven literal 1s
        stream.insert(stream.end(), {255, 1, 1, 1, 1, 1, 1, 1, 1});
    TexBytes file = texFile({{0, 1}, paletteEntry(1), block(0, 0, 8, 8, stream), {}});
    // 72 bytes hold three 8-pixel RGB rows; the rows after those have nowhere to go.
    TexBytes buffer(8 * 3 * 3 + 10, 0xEE); // three rows' worth, guard after
    TextureTarget target{buffer.data(), 8 * 3 * 3, 8, false};
    TexturePieceFile(file.data(), file.size()).draw(0, -1, target);
    EXPECT_EQ(buffer[0], 10);
    // The last byte of row 2 is the blue of colour 1, so the third row was drawn to its end and
    // not past it.
    EXPECT_EQ(buffer[8 * 3 * 3 - 1], 31);
    EXPECT_TRUE(std::all_of(buffer.end() - 10, buffer.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

TEST(TexDecoderTest, MissingPiecesAndEntries) {
    // The index names entries 2 and 3. Entry 1 is empty and ends the entries, so the palette after
    // it never counts.
    TexBytes file = texFile({{0, 2, 0, 3}, {}, paletteEntry(0), {}});
    TexturePieceFile f(file.data(), file.size());
    EXPECT_EQ(f.pieceCount(), 2u);
    EXPECT_EQ(f.entryCount(), 2u); // the empty entry ends them
    const std::uint8_t* data;
    std::size_t length;
    // An entry number past the count reads as an empty entry, not as a failure.
    EXPECT_TRUE(f.entry(7, data, length));
    EXPECT_EQ(length, 0u);
    TexBytes cut = texFile({{0, 1}, {1, 2, 3}});
    // The second entry's length promises 3 bytes but only 2 remain, so only the index counts.
    cut.pop_back();
    TexturePieceFile g(cut.data(), cut.size());
    EXPECT_EQ(g.entryCount(), 1u);
    EXPECT_FALSE(g.entry(1, data, length));
    Texture t(4, true);
    // Negative, missing and far-off pieces, and pieces whose entries are empty, all draw nothing.
    for (int piece : {-1, 0, 1, 2, 1000})
        f.draw(piece, -1, t.target);
    EXPECT_TRUE(
        std::all_of(t.bytes.begin(), t.bytes.end() - 64, [](std::uint8_t b) { return b == 64 || b == 32; }));
}

// What keeps a .tex file from being whole, as the report names it; the drawing copes
// with each.
TEST(TexDecoderTest, NamesWhatKeepsAFileFromBeingWhole) {
    const TexBytes whole = texFile({{0, 1}, paletteEntry(1), block(0, 0, 1, 1, {255, 3}), {}});
    TexBytes longer = whole;
    longer.insert(longer.end(), {9, 9, 9});
    TexBytes farIndex = whole;
    // Byte 3 is the low byte of piece 0's entry number, after the index's 2-byte length. The whole
    // file has 4 entries: index, palette, block and the closing empty one.
    farIndex[3] = 9; // piece 0 starts at entry 9 of 4
    // Cutting 3 bytes removes the closing entry and one stream byte, so the block runs past the
    // end. Cutting 1 leaves half a length, and cutting 2 leaves no closing entry. A file that is
    // only a closing entry counts as whole, and an empty file lacks its closing entry.
    const std::pair<const char*, TexBytes> cases[] = {
        {"", whole},
        {"", texFile({{}})}, // an empty file of pieces
        {"entry 2 runs past the end of the file", TexBytes(whole.begin(), whole.end() - 3)},
        {"it ends inside an entry's length", TexBytes(whole.begin(), whole.end() - 1)},
        {"it ends without its closing empty entry", TexBytes(whole.begin(), whole.end() - 2)},
        {"3 bytes follow its closing empty entry", longer},
        {"piece 0 starts at entry 9 of 4", farIndex},
        {"it ends without its closing empty entry", TexBytes{}},
    };
    for (const auto& [damage, file] : cases)
        EXPECT_EQ(defaultpkg::texturePieceFileDamage(file.data(), file.size()), damage) << damage;
}

/*
 * Tests the texture-piece encoder against the decoder in defaultpkg. Random pieces are encoded,
 * decoded and drawn into textures with and without alpha and tint, and each result must equal what
 * reference computes from the piece description alone. Further tests pin the exact byte layout,
 * the splitting of large pieces into blocks, the pieces the encoder refuses, and coverage, which
 * marks the texels a set of pieces touches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "defaultpkg/content/TexDecoder.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TexEncoder.h"

using bundle::tex::Piece;
using Bytes = std::vector<std::uint8_t>;
using Pieces = std::vector<std::optional<Piece>>;

namespace {

// Random pieces: opaque areas, holes and soft edges, with `colours` distinct colours.
Piece randomPiece(std::mt19937& random, int size, int colours) {
    Piece p;
    // Width runs from 1 to 200 and height from 1 to 150, with a position anywhere in the texture,
    // so many pieces run past the right or bottom edge.
    p.width = 1 + random() % 200;
    p.height = 1 + random() % 150;
    p.x = random() % size;
    p.y = random() % size;
    p.base = random() & 0xFFFFFF;
    std::vector<std::uint32_t> palette(colours);
    for (auto& c : palette)
        c = random() & 0xFFFFFF;
    for (int i = 0; i < p.width * p.height; ++i) {
        // A quarter of the pixels are holes; of the rest, two thirds are opaque and one third
        // soft, with alpha 1 to 254.
        std::uint32_t alpha = random() % 4 == 0 ? 0 : random() % 3 ? 255 : 1 + random() % 254;
        p.pixels.push_back(alpha << 24 | palette[random() % colours]);
    }
    return p;
}

// What drawing `p` should leave in a texture, pixel by pixel from the description.
void reference(const Piece& p, std::int32_t tint, Bytes& texture, int size, bool alpha) {
    const int bpp = alpha ? 4 : 3;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Texels past the texture's edge are dropped, not wrapped.
            if (p.x + x >= size || p.y + y >= size)
                continue;
            const std::uint32_t argb = p.pixels[y * p.width + x];
            const int a = argb >> 24;
            std::uint8_t* t = &texture[((p.y + y) * size + p.x + x) * bpp];
            // A pixel with alpha 0 leaves the texel as it is.
            for (int c = 0; c < 3 && a; ++c) {
                const int shift = 16 - 8 * c;
                int v = (argb >> shift) & 0xFF;
                // Tinting shifts each channel by the tint minus the piece's base colour, clamped
                // to 0..255: a value 0x40 with tint 0x80 and base 0x20 becomes 0x40 + 0x80 - 0x20
                // = 0xA0.
                if (tint != -1)
                    v = std::clamp(v + ((tint >> shift) & 0xFF) - int((p.base >> shift) & 0xFF), 0, 255);
                const int e = t[c];
                // Partial alpha blends by floor((v - e) * a / 256). From e = 200 towards v = 100
                // at a = 128 this gives 200 - 50 = 150, and floor rounds negative steps down, not
                // toward zero.
                t[c] = static_cast<std::uint8_t>(
                    a == 255 ? v : e + static_cast<int>(std::floor((v - e) * a / 256.0)));
            }
            // The alpha channel, when there is one, takes the pixel's alpha as it is instead of
            // blending.
            if (alpha && a)
                t[3] = static_cast<std::uint8_t>(a);
        }
}

} // namespace

TEST(TexEncoderTest, RandomPiecesDecodeToTheirPixels) {
    std::mt19937 random(7);
    const int size = 256;
    Pieces pieces;
    for (int i = 0; i < 12; ++i)
        pieces.push_back(i == 4 ? std::nullopt : std::optional<Piece>(randomPiece(random, size, 1 + i * 23)));
    const Bytes file = bundle::tex::encode(pieces);
    defaultpkg::TexturePieceFile decoded(file.data(), file.size());
    ASSERT_EQ(decoded.pieceCount(), pieces.size());

    for (bool alpha : {false, true})
        for (std::int32_t tint : {-1, 0x3080C0}) {
            const int bpp = alpha ? 4 : 3;
            Bytes expected(size * size * bpp);
            // The start pattern i * 7 gives the texels varied old values, so blended and untouched
            // texels are checked against real data.
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<std::uint8_t>(i * 7);
            Bytes actual = expected;
            defaultpkg::TextureTarget target{actual.data(), actual.size(), size, alpha};
            for (std::size_t id = 0; id < pieces.size(); ++id) {
                // Pieces overlap, so decoder and reference must draw in the same id order; drawing
                // the missing piece 4 must leave the texture unchanged.
                decoded.draw(static_cast<std::int32_t>(id), tint, target);
                if (pieces[id])
                    reference(*pieces[id], tint, expected, size, alpha);
            }
            EXPECT_EQ(actual, expected) << "alpha " << alpha << " tint " << tint;
        }
}

TEST(TexEncoderTest, FileLayout) {
    Piece p;
    p.x = 2;
    p.y = 1;
    p.width = 3;
    p.height = 2;
    p.base = 0x102030;
    p.pixels = {0x00000000, 0xFFAA0000, 0xFFAA0000,  // skip, opaque run
                0x80000011, 0x00000000, 0xFFAA0000}; // alpha edge, hole, opaque
    // Piece 0 is missing, so its index entry points at the empty entry at the end.
    const Bytes file = bundle::tex::encode({std::nullopt, p});
    const Bytes expected = {
        0,   4,  0,   3,    0,    1, // index: piece 0 missing (entry 3), piece 1 at entry 1
        0,   11, 2,   0x10, 0x20, 0x30, 1, 0xAA, 0, 0, 0, 0, 0x11, // palette: 2 colours, base, 1 block
        0,   17, 0,   2,    0,    1,    3, 2,                      // block at (2, 1), 3 × 2
        0,   0,  255, 0,    0,                                     // row 0: skip 1, (255, 0), literal 0
        128, 1,  0,   0,    255,  0,                               // row 1: (128, 1), skip 1, (255, 0)
        0,   0};                                                   // the empty entry
    EXPECT_EQ(file, expected);

    // Transparency after opaque pixels is an escaped skip.
    p.pixels = {0xFFAA0000, 0x00000000, 0xFFAA0000, 0xFFAA0000, 0xFFAA0000, 0x00000000};
    const Bytes escaped = bundle::tex::encode({p});
    // The last two bytes are the empty entry; the 13 before them are the block's two rows.
    EXPECT_EQ(Bytes(escaped.end() - 15, escaped.end() - 2),
              Bytes({255, 0, 255, 0, 0, 255, 0, // opaque, escaped skip, opaque
                     255, 0, 0, 255, 0, 0}));   // opaque, literal, escaped skip
}

TEST(TexEncoderTest, LargePiecesSplitIntoBlocksBelowTheEntryLimit) {
    std::mt19937 random(3);
    Piece p;
    p.width = 300;
    p.height = 260;
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back((1 + random() % 254) << 24 | (random() % 255)); // all soft: the longest stream
    p.pixels[0] |= 0xFF000000;
    const Bytes file = bundle::tex::encode({p});
    defaultpkg::TexturePieceFile f(file.data(), file.size());
    // A 300 × 260 piece splits into blocks of at most 128 × 128, three columns by three rows.
    EXPECT_EQ(f.entryCount(), 1 + 1 + 9 + 1u); // index, palette, 3 × 3 blocks, empty
    const std::uint8_t* data;
    std::size_t length;
    for (std::size_t e = 0; f.entry(e, data, length) && e < f.entryCount(); ++e)
        EXPECT_LE(length, 6 + 128 * 128 * 3u);
}

TEST(TexEncoderTest, PiecesThatCannotBeWritten) {
    Piece many;
    many.width = 256;
    many.height = 1;
    for (std::uint32_t i = 0; i < 256; ++i)
        many.pixels.push_back(0xFF000000 | i);
    // 256 distinct colours are too many; dropping one, down to 255, is accepted.
    EXPECT_THROW(bundle::tex::encode({many}), bundle::Error);
    many.pixels.pop_back();
    many.width = 255;
    EXPECT_NO_THROW(bundle::tex::encode({many}));

    Piece outside;
    // From x = 65535 the second pixel would lie at 65536, past a 16-bit position.
    outside.x = 65535;
    outside.width = 2;
    outside.height = 1;
    outside.pixels = {0xFF000000, 0xFF000000};
    EXPECT_THROW(bundle::tex::encode({outside}), bundle::Error);
    Piece ragged;
    ragged.width = 2;
    ragged.height = 2;
    ragged.pixels = {0, 0, 0};
    try {
        bundle::tex::encode({std::nullopt, ragged});
        ADD_FAILURE();
    } catch (const bundle::Error& e) {
        // The message names the piece by its index in the list, counting the missing piece 0.
        EXPECT_STREQ(e.what(), "texture piece 1: the pixels are not width x height");
    }
}

TEST(TexEncoderTest, CoverageOfAPieceSet) {
    Piece a;
    a.width = 2;
    a.height = 1;
    a.pixels = {0xFF000000, 0x00000000};
    Piece b = a;
    b.x = 3;
    b.y = 3;
    b.pixels = {0x01000000, 0xFF000000}; // the second texel lies outside a 4 × 4 texture
    const Pieces pieces = {a, std::nullopt, b};
    // Only pixels with non-zero alpha count. a covers texel 0 but not its transparent second
    // pixel. b covers texel 15 with alpha 1, and its second pixel falls outside. The missing piece
    // 1 and the id 9 add nothing.
    const Bytes covered = bundle::tex::coverage(pieces, {0, 1, 2, 9}, 4);
    Bytes expected(16, 0);
    expected[0] = expected[15] = 1;
    EXPECT_EQ(covered, expected);
    // Only the texels of the listed ids are marked.
    EXPECT_EQ(bundle::tex::coverage(pieces, {2}, 4)[0], 0);
}

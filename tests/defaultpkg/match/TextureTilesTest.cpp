// Texture pieces drawn into the game's texture buffer from a fixture ".tex" resource:
// the index read once per resource name, the RGBA clear, knee pads, tints, pieces
// outside the index or without an entry, a missing resource, and catalogue pieces
// appended to a list.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "support/ArenaTest.h"

namespace {

namespace arena = testing_support::arena;
using Pieces = std::vector<std::optional<bundle::tex::Piece>>;

// Two different colours, so a pixel check tells whether piece 0 or piece 81 drew it.
constexpr std::uint32_t BODY = 0x406080, KNEE_PADS = 0x202020;

// Piece 0 covers a 16 x 16 texture; piece 1 is two pixels at (2, 3), (200, 10, 10) and
// (20, 0, 0) around base (128, 0, 0); piece 2 is missing; 81 the knee pads at (8, 8).
Pieces characterPieces() {
    // With 82 entries the index length is 82 and 81 is the last piece; slots 2 to 80 are left
    // without an entry.
    Pieces pieces(82);
    pieces[0] = arena::flatPiece(0, 0, 16, 16, BODY);
    bundle::tex::Piece tinted = arena::flatPiece(2, 3, 2, 1, 0, 0x800000);
    // The two pixels are opaque ARGB, so with no tint they read back as 0xC80A0A and 0x140000.
    tinted.pixels = {0xFFC80A0A, 0xFF140000};
    pieces[1] = tinted;
    pieces[81] = arena::flatPiece(8, 8, 4, 4, KNEE_PADS);
    return pieces;
}

class TextureTilesTest : public testing_support::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Runs before every test; a test that calls addFile again replaces the file under the same
        // name.
        addFile("character.tex", bundle::tex::encode(characterPieces()));
    }
    // The RGB(A) pixel (x, y) of the texture being assembled, as 0xRRGGBB(AA).
    static std::uint32_t pixel(int x, int y) {
        // A pixel takes 4 bytes in an alpha buffer and 3 otherwise, in rows textureSize wide; (15,
        // 15) at size 16 in RGBA starts at byte (15 * 16 + 15) * 4 = 1020.
        const int bpp = A::textureBufferAlpha ? 4 : 3;
        const auto* p = reinterpret_cast<const std::uint8_t*>(A::textureBuffer->elements) +
                        (y * A::textureSize + x) * bpp;
        std::uint32_t v = 0;
        for (int c = 0; c < bpp; ++c)
            v = v << 8 | p[c];
        return v;
    }
    // Every byte is set, so any area left untouched reads back 0x5A in each channel.
    static void fillBuffer(std::uint8_t value) {
        std::fill(A::textureBuffer->elements, A::textureBuffer->elements + A::textureBuffer->length,
                  static_cast<std::int8_t>(value));
    }
};

TEST_F(TextureTilesTest, TheIndexIsReadOncePerResourceName) {
    A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, false, 16);
    auto index = A::texturePieceIndices;
    ASSERT_TRUE(index);
    EXPECT_EQ(index->length, 82);
    // The file changes on disk: the same name keeps the index it read.
    addFile("character.tex", bundle::tex::encode(Pieces(3)));
    // The alpha flag differs from the first call; only the name decides whether the index is read
    // again.
    A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, true, 16);
    EXPECT_EQ(A::texturePieceIndices, index);
    // The stage file does not exist, so exactly one report line is expected.
    EXPECT_EQ(reports([] { A::initTexturePieces(A::STAGE_TEXTURE_M3G, false, 16); }).size(), 1u);
    EXPECT_EQ(A::texturePieceIndices->length, 0) << "no such file: an empty index";
    A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, false, 16);
    EXPECT_EQ(A::texturePieceIndices->length, 3) << "another name in between: read again";
}

TEST_F(TextureTilesTest, AnRgbaTextureStartsTransparentAndAnRgbOneAsItWas) {
    fillBuffer(0x5A);
    A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, false, 16);
    EXPECT_EQ(pixel(5, 5), 0x5A5A5Au);
    // The RGBA start clears only 16 * 16 * 4 = 1024 bytes, so byte 1024 still holds the fill.
    A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, true, 16);
    EXPECT_EQ(pixel(15, 15), 0u);
    EXPECT_EQ(static_cast<std::uint8_t>(A::textureBuffer[16 * 16 * 4]), 0x5A) << "only size x size x 4 bytes";
    A::loadTexturePiece(0, -1);
    EXPECT_EQ(pixel(15, 15), BODY << 8 | 0xFF);
}

TEST_F(TextureTilesTest, KneePadsAreDrawnUnlessSkipped) {
    for (bool skip : {false, true}) {
        // Set to true before init to show that init clears it; the loop's value is applied only
        // after that.
        A::skipKneePads = true;
        A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, false, 16);
        EXPECT_FALSE(A::skipKneePads) << "the start of a texture resets the flag";
        A::skipKneePads = skip;
        A::loadTexturePiece(0, -1);
        A::loadTexturePiece(81, -1);
        EXPECT_EQ(pixel(9, 9), skip ? BODY : KNEE_PADS) << "skip " << skip;
        // The knee pads cover (8, 8) to (11, 11), so (9, 9) depends on the flag and (7, 7) is
        // always the body colour.
        EXPECT_EQ(pixel(7, 7), BODY);
    }
}

TEST_F(TextureTilesTest, ATintMovesTheBaseColour) {
    const struct {
        std::int32_t tint;
        // The tint moves each channel by its difference from base 0x800000; for 0xFF0000 red moves
        // up 127, so 200 becomes 255 after clamping and 20 becomes 147, while green and blue stay
        // the same.
        std::uint32_t first, second;
    } rows[] = {
        {-1, 0xC80A0A, 0x140000},       // own colours
        {0x800000, 0xC80A0A, 0x140000}, // the base colour itself
        {0xFF0000, 0xFF0A0A, 0x930000}, // red clamped; 20 + 255 - 128 = 147
        {0x000000, 0x480A0A, 0x000000}, // clamped at 0
    };
    for (const auto& r : rows) {
        A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, false, 16);
        A::loadTexturePiece(0, -1);
        A::loadTexturePiece(1, r.tint);
        EXPECT_EQ(pixel(2, 3), r.first) << std::hex << r.tint;
        EXPECT_EQ(pixel(3, 3), r.second) << std::hex << r.tint;
        // (4, 3) lies just past the 2 x 1 tinted piece, so it keeps piece 0's colour.
        EXPECT_EQ(pixel(4, 3), BODY);
    }
}

TEST_F(TextureTilesTest, PiecesOutsideTheIndexOrWithoutAnEntryDrawNothing) {
    // These cover piece 2, which has no entry, 82, the first index past the end, a negative index
    // and very large values; the cleared RGBA buffer must stay all zero.
    for (std::int32_t piece : {2, 82, 1000, -1, 0x7FFFFFFF}) {
        fillBuffer(0x5A);
        A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, true, 16);
        A::loadTexturePiece(piece, -1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(pixel(x, y), 0u) << "piece " << piece << " at " << x << ", " << y;
    }
}

TEST_F(TextureTilesTest, AMissingResourceIsReportedAndDrawsNothing) {
    fillBuffer(0x5A);
    // init is called twice and a piece is drawn in between, but only one line is expected for the
    // missing file.
    std::vector<std::string> lines = reports([] {
        A::initTexturePieces(A::STAGE_TEXTURE_M3G, false, 16);
        A::loadTexturePiece(0, -1);
        A::initTexturePieces(A::STAGE_TEXTURE_M3G, false, 16);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "krox: /stage.tex cannot be read: its textures are drawn without pieces"}));
    // The buffer is RGB and nothing was drawn, so the fill is still there.
    EXPECT_EQ(pixel(0, 0), 0x5A5A5Au);
}

TEST_F(TextureTilesTest, CataloguePiecesKeepOrTakeTheirTint) {
    auto row = [](std::vector<std::int32_t> values) {
        auto a = A::Array<std::int32_t>::create(static_cast<std::int32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            a[static_cast<std::int32_t>(i)] = values[i];
        return a;
    };
    auto catalogue = A::Array<A::Array<std::int32_t>>::create(3);
    catalogue[0] = row({0x34});
    catalogue[1] = row({0x34, 31, 41, 53});
    catalogue[2] = row({0x88, 35, 43, 54, 29});
    auto list = A::Array<std::int32_t>::create(12);
    // A filler of 7 makes any slot no call wrote visible at the end.
    for (std::int32_t& v : *list.get())
        v = 7;
    const std::int32_t tint = 0x123456;
    // Each call returns the offset just past the pairs it wrote; a piece takes two slots, the
    // piece and then its tint.
    EXPECT_EQ(A::appendCawTexturePieces(catalogue, 0, list, 0, tint), 0) << "a row with no pieces";
    EXPECT_EQ(A::appendCawTexturePieces(catalogue, 1, list, 4, tint), 10);
    // Row 2 fills slots 0 to 7 and writes over the first pairs of the row-1 call, so only its last
    // pair (53, 0xFFFFFF) is left in slots 8 and 9; in row 2 the first three pieces get -1 and 29
    // gets the given tint.
    EXPECT_EQ(A::appendCawTexturePieces(catalogue, 9, list, 0, tint), 8) << "beyond the end: the last row";
    const std::vector<std::int32_t> expected = {35, -1, 43, -1, 54, -1, 29, tint, 53, 0xFFFFFF, 7, 7};
    EXPECT_EQ(std::vector<std::int32_t>(list->elements, list->elements + list->length), expected);
}

} // namespace

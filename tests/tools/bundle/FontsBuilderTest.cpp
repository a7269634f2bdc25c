// The fonts of the bundle: the font file's layout, data/fonts.txt compiled into records,
// maps and glyph sheets, the source errors, and the glyph-coverage check.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "defaultpkg/editor/KeyboardKeys.h"
#include "javax/microedition/lcdui/PngDecoder.h"
#include "platform/PngWriter.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Fonts.h"

namespace {

using bundle::CompiledFonts;
using bundle::Error;
using bundle::FontFileData;
using bundle::FontRecordData;
using bundle::MapBlock;
using Bytes = std::vector<std::uint8_t>;

const std::string kSampleFonts = std::string(KROX_SOURCE_DIR) + "/data/fonts.txt";

class FontsBuilderTest : public testing::Test {
protected:
    // The message of compiling `text` as fonts.txt, without the directory; "" on success.
    std::string error(const std::string& text) {
        try {
            bundle::compileFonts(dir.write("fonts.txt", text));
        } catch (const Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }
    testing_support::TempDirectory dir{"fonts-test"};
};

TEST_F(FontsBuilderTest, TheFileLayout) {
    FontFileData file;
    bundle::FontMapSet set;
    set.glyphs.blocks = {MapBlock{}, MapBlock{2, {5, -6}}};
    set.languages = {{{0x0102, 7, -1}}};
    file.sets = {set};
    file.records = {FontRecordData{{1, 2, 3}, bundle::CharacterMapData{{MapBlock{0, {9}}}}},
                    FontRecordData{{0, 0}, std::nullopt}};
    const Bytes expected = {
        0, 0,    0,    1,                // header, one map set
        0, 0,                            // not read
        0, 2,    0,    2, 2,    5, 0xFA, // glyph map: 2 blocks, absent, {n 2, start 2, 5, -6}
        0, 0,                            // no accent map
        1, 0x01, 0x02, 7, 0xFF,          // one override
        2,                               // two records
        0, 0,    0,    3, 1,    2, 3,    // a record
        0, 1,    1,    0, 9,             // its width map
        0, 0,    0,    2, 0,    0,       // a record without a width map
    };
    EXPECT_EQ(bundle::packFontFile(file), expected);
}

TEST_F(FontsBuilderTest, TheSampleFontsHaveTheRecordsAndMapsTheGameExpects) {
    CompiledFonts fonts = bundle::compileFonts(kSampleFonts);
    ASSERT_EQ(fonts.file.records.size(), 8u);
    ASSERT_EQ(fonts.file.sets.size(), 1u);
    // Map set 0: "!" to "?" are glyphs 0-30, "@" to "~" glyphs 31-93; no accents or overrides.
    const auto& glyphs = fonts.file.sets[0].glyphs.blocks;
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].start, 33);
    EXPECT_EQ(glyphs[0].entries.size(), 31u);
    EXPECT_EQ(glyphs[1].start, 0);
    EXPECT_EQ(glyphs[1].entries.size(), 63u);
    EXPECT_EQ(glyphs[1].entries.back(), 93);
    EXPECT_TRUE(fonts.file.sets[0].accents.blocks.empty());
    ASSERT_EQ(fonts.file.sets[0].languages.size(), 1u);
    EXPECT_TRUE(fonts.file.sets[0].languages[0].empty());

    const int outfits[8] = {107, 108, 109, -1, 108, -1, -1, 110};
    // The spacing below the lines: none where the outline's rows keep them apart.
    const int bottoms[8] = {2, 2, 0, 0, 2, 0, 0, 0};
    for (int slot : {0, 1, 2, 4, 7}) {
        SCOPED_TRACE(slot);
        const FontRecordData& r = fonts.file.records[slot];
        ASSERT_EQ(r.bytes.size(), 15u);
        EXPECT_EQ(r.bytes[0], 1);
        EXPECT_GT(r.bytes[1], 0);                       // W
        EXPECT_NEAR(r.bytes[2], r.bytes[1] / 2.0, 2.0); // G about W / 2
        EXPECT_EQ(r.bytes[3], 0);                       // T
        EXPECT_EQ(r.bytes[4], bottoms[slot]);           // B
        EXPECT_LT(r.bytes[5], 0);                       // L: the rows below the baseline
        EXPECT_EQ(r.bytes[6], 0);
        EXPECT_EQ((r.bytes[7] & 0xFF) | r.bytes[8] << 8, outfits[slot]);
        EXPECT_EQ(r.bytes[9], 0);
        EXPECT_EQ((r.bytes[10] & 0xFF) | r.bytes[11] << 8, outfits[slot]);
        EXPECT_EQ(r.bytes[12], 1);
        EXPECT_EQ(r.bytes[13], 0);
        EXPECT_EQ(r.bytes[14], 0);
        ASSERT_TRUE(r.widths);
        ASSERT_EQ(r.widths->blocks.size(), 2u);
        EXPECT_EQ(r.widths->blocks[0].start, 33);
        EXPECT_EQ(r.widths->blocks[1].entries.size(), 63u);
    }
    EXPECT_EQ(fonts.file.records[4].bytes, fonts.file.records[1].bytes);
    EXPECT_EQ(fonts.file.records[3].bytes, (std::vector<std::int8_t>{0, 0, 0x33, 0x33, 0x33, 0, 0}));
    EXPECT_EQ(fonts.file.records[5].bytes, (std::vector<std::int8_t>{0, 0, 0x00, 0x6A, -0x5A, 0, 0}));
    EXPECT_EQ(fonts.file.records[6].bytes, (std::vector<std::int8_t>{0, 0, -1, -1, -1, 0, 0}));

    // Sheets of 16 glyphs a row that decode; slot 2's lines are at most 15 pixels high.
    // Every sheet is outlined: each glyph's ink has a dark rim, and the sheet without
    // the outline (for the textures) has the ink alone, in cells a row smaller each way.
    ASSERT_EQ(fonts.sheets.size(), 4u);
    for (const CompiledFonts::Sheet& s : fonts.sheets) {
        SCOPED_TRACE(s.outfit);
        EXPECT_EQ(s.sheet.width, 16 * s.sheet.tileWidth);
        EXPECT_EQ(s.sheet.height, 6 * s.sheet.tileHeight);
        if (s.outfit == 109) {
            EXPECT_LE(s.sheet.tileHeight + 0 + 0, 15);
        }
        EXPECT_GE(s.sheet.tileWidth, s.plain.tileWidth + 1);
        EXPECT_EQ(s.plain.tileHeight + 2, s.sheet.tileHeight);
        int light = 0, dark = 0, plainDark = 0;
        for (std::size_t i = 0; i < s.sheet.rgba.size(); i += 4) {
            if (s.sheet.rgba[i + 3] < 200)
                continue;
            (s.sheet.rgba[i] > 128 ? light : dark) += 1;
        }
        for (std::size_t i = 0; i < s.plain.rgba.size(); i += 4)
            plainDark += s.plain.rgba[i + 3] >= 200 && s.plain.rgba[i] <= 128;
        EXPECT_GT(2 * dark, light) << "an opaque dark rim round the light glyphs";
        EXPECT_GT(light, 500);
        EXPECT_EQ(plainDark, 0);
        Bytes png = host::encodePng(s.sheet.width, s.sheet.height, s.sheet.rgba.data(), true);
        EXPECT_TRUE(javax::microedition::lcdui::PngDecoder::decode(png.data(), png.size()));
        // The tile of "H" (glyph 39) has ink; the space has no glyph.
        int x0 = 39 % 16 * s.sheet.tileWidth, y0 = 39 / 16 * s.sheet.tileHeight, ink = 0;
        for (int y = 0; y < s.sheet.tileHeight; ++y)
            for (int x = 0; x < s.sheet.tileWidth; ++x)
                ink += s.sheet.rgba[((y0 + y) * s.sheet.width + x0 + x) * 4 + 3] > 128;
        EXPECT_GT(ink, 10);
        if (const char* keep = std::getenv("KROX_KEEP_FRAMES")) {
            // The white glyphs over a dark ground, for people to look at.
            std::vector<std::uint8_t> shown(s.sheet.rgba.size());
            for (std::size_t i = 0; i < shown.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    shown[i + c] = static_cast<std::uint8_t>(
                        (s.sheet.rgba[i + c] * s.sheet.rgba[i + 3] + 0x30 * (255 - s.sheet.rgba[i + 3])) /
                        255);
            for (std::size_t i = 3; i < shown.size(); i += 4)
                shown[i] = 255;
            host::writePng(std::string(keep) + "/glyph-sheet-" + std::to_string(s.outfit) + ".png",
                           s.sheet.width, s.sheet.height, shown.data(), false, nullptr);
        }
    }
}

TEST_F(FontsBuilderTest, SourceErrorsNameTheirLine) {
    const std::string maps = "map 0 33-126\n";
    std::string slots;
    for (int slot = 1; slot < 8; ++slot)
        slots += "slot " + std::to_string(slot) + " system request=0 colour=0xFFFFFF\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {maps + slots, "fonts.txt: slot 0 is not defined (the game reads all eight)"},
        {maps + "slot 0 bitmap outfit=107 size=16\n" + slots, "fonts.txt:2: \"colour=\" is missing"},
        {maps + "slot 0 bitmap outfit=107 size=16 colour=0xFFFFFF map=1\n" + slots,
         "fonts.txt:2: map set 1 is not defined"},
        {maps + "slot 0 bitmap outfit=112 size=16 colour=0xFFFFFF\n" + slots,
         "fonts.txt:2: outfit must lie within 0 to 111"},
        {maps + "slot 0 bitmap outfit=107 size=16 colour=0xFFFFFF spin=2\n" + slots,
         "fonts.txt:2: unknown key \"spin\""},
        {maps + "slot 0 bitmap outfit=107 size=16 colour=0xFFFFFF max-height=10\n" + slots,
         "fonts.txt:2: the font is"},
        {maps + "slot 0 same=3\n" + slots, "fonts.txt:2: same= names a slot defined above this one"},
        {maps + "slot 8 same=1\n", "fonts.txt:2: slots are numbered 0 to 7"},
        {maps + "slot 1 same=0\nslot 1 same=0\n", "fonts.txt:3: slot 1 is defined twice"},
        {"map 0 33-200\n",
         "fonts.txt:1: a map set holds at most 128 glyphs (glyph numbers are signed bytes)"},
        {"map 1 33-40\n" + slots, "fonts.txt:1: map sets are numbered 0, 1, 2 ... without gaps"},
        {maps + "glyph 1\n", "fonts.txt:2: expected \"map\" or \"slot\""},
        {maps +
             "slot 0 bitmap outfit=107 size=16 colour=0xFFFFFF\nslot 1 bitmap outfit=107 size=12 colour=0\n",
         "fonts.txt:3: outfit 107 already holds another slot's glyphs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error(c.text).substr(0, c.error.size()), c.error) << c.text;
}

TEST_F(FontsBuilderTest, EveryTextAndKeyOfTheBundleHasItsGlyphs) {
    CompiledFonts fonts = bundle::compileFonts(kSampleFonts);
    const char16_t keys[] = {KROX_KEY_IDS};
    std::u16string keyboard(keys, std::size(keys));
    EXPECT_NO_THROW(bundle::checkGlyphCoverage(
        fonts, bundle::readStrings(std::string(KROX_SOURCE_DIR) + "/data/strings/en.txt"), keyboard, "keys"));

    // A character outside the map set fails, naming the string's line or the keys.
    std::vector<bundle::StringEntry> strings = {{1, "ok {c}|", {}, bundle::Line{"en.txt", 1, {}}},
                                                {2, "Tab\there", {}, bundle::Line{"en.txt", 2, {}}}};
    try {
        bundle::checkGlyphCoverage(fonts, strings, keyboard, "keys");
        ADD_FAILURE() << "a tab has no glyph";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 52),
                  "en.txt:2: string 2: character U+0009 has no glyph in");
    }
    try {
        bundle::checkGlyphCoverage(fonts, {}, keyboard + u'\u00E9', "defaultpkg/editor/KeyboardKeys.h");
        ADD_FAILURE() << "no glyph for e acute";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, 73),
                  "defaultpkg/editor/KeyboardKeys.h: keyboard key: character U+00E9 has no g");
    }
}

} // namespace

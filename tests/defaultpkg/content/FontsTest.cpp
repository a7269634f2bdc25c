// The font slots: reading the font file (with the faults of damaged files), text
// metrics in system and bitmap slots, and the drawing of runs, observed through a
// recording Graphics. System fonts measure with the fixed BoxText metrics (10 pixels a
// unit, 16 a line).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "javax/microedition/lcdui/Font.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "support/BoxText.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"
#include "tools/bundle/Fonts.h"

namespace {

using bundle::CharacterMapData;
using bundle::FontFileData;
using bundle::FontMapSet;
using bundle::FontRecordData;
using bundle::MapBlock;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using krox::test::str;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::OutfitBuilder;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
using A = AppZEBKROX;

constexpr int GLYPHS = 100;  // the glyph outfit of the test fonts
constexpr int ACCENTS = 101; // their accent outfit
constexpr int TILE_W = 8, TILE_H = 12;

using krox::test::bytesOf;

MapBlock block(int start, std::vector<int> entries) {
    MapBlock b;
    b.start = start;
    for (int e : entries)
        b.entries.push_back(static_cast<std::int8_t>(e));
    return b;
}
MapBlock absent() {
    return {};
}

// A bitmap record; fields as the font file numbers them.
struct Bitmap {
    int W = 6, G = 3, T = 1, B = 2, L = -1, accentY = 0, glyphs = GLYPHS, accentsOn = 0, accents = ACCENTS,
        widthMap = 1, set = 0, K = 0;
    std::vector<std::int8_t> bytes() const {
        auto b = [](int v) { return static_cast<std::int8_t>(v); };
        return {1,
                b(W),
                b(G),
                b(T),
                b(B),
                b(L),
                b(accentY),
                b(glyphs),
                b(glyphs >> 8),
                b(accentsOn),
                b(accents),
                b(accents >> 8),
                b(widthMap),
                b(set),
                b(K)};
    }
};

std::vector<std::int8_t> systemRecord(int request, int rgb, int spacing = 0, int offset = 0) {
    auto b = [](int v) { return static_cast<std::int8_t>(v); };
    return {0, b(request), b(rgb >> 16), b(rgb >> 8), b(rgb), b(spacing), b(offset)};
}

// Characters "A" (65) to "z" (122) are glyphs 0 to 57, except "Q", which is listed as
// missing; "@" (64) and "{" to "~" are unlisted in their block; block 0 is absent, so
// "!" to "?" are not covered and characters from 128 lie beyond the map. Widths: "W" is
// 9, "i" 3, every other listed character 5.
CharacterMapData testGlyphs() {
    std::vector<int> glyphs;
    for (int c = 'A'; c <= 'z'; ++c)
        glyphs.push_back(c == 'Q' ? -2 : c - 'A');
    return {{absent(), block(1, glyphs)}};
}
CharacterMapData testWidths() {
    std::vector<int> widths;
    for (int c = 'A'; c <= 'z'; ++c)
        widths.push_back(c == 'W' ? 9 : c == 'i' ? 3 : 5);
    return {{absent(), block(1, widths)}};
}
// "e" has accent 4.
CharacterMapData testAccents() {
    return {{absent(), block('e' - 64, {4})}};
}

FontFileData testFile() {
    FontFileData file;
    FontMapSet set;
    set.glyphs = testGlyphs();
    set.accents = testAccents();
    set.languages = {{}};
    file.sets = {set};
    file.records.resize(8);
    file.records[0] = {Bitmap{}.bytes(), testWidths()};
    file.records[1] = {systemRecord(0, 0x123456), std::nullopt};
    file.records[2] = {systemRecord(0, 0x00FF00, 1, 3), std::nullopt};
    Bitmap kerned;
    kerned.K = 1;
    file.records[3] = {kerned.bytes(), testWidths()};
    Bitmap typeTwo;
    std::vector<std::int8_t> other = typeTwo.bytes();
    other[0] = 2;
    file.records[4] = {other, std::nullopt};
    Bitmap accented;
    accented.K = 2;
    accented.accentsOn = 1;
    accented.accentY = -3;
    file.records[5] = {accented.bytes(), testWidths()};
    file.records[6] = {systemRecord(0, 0xFFFFFF), std::nullopt};
    file.records[7] = {Bitmap{}.bytes(), testWidths()};
    return file;
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Text::install(&boxText);
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX();
        installOutfits();
        g = new RecordingGraphics();
        A::prePaint(g);
    }
    void TearDown() override {
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        host::Text::install(nullptr);
    }

    // The glyph sheet (16 tiles a row) and the accent sheet.
    static void installOutfits() {
        testing_support::resetOutfits();
        OutfitBuilder()
            .anchor(Graphics::TOP | Graphics::LEFT)
            .tile(TILE_W, TILE_H)
            .image(16 * TILE_W, 4 * TILE_H)
            .install(GLYPHS);
        OutfitBuilder()
            .anchor(Graphics::TOP | Graphics::LEFT)
            .tile(TILE_W, 4)
            .image(16 * TILE_W, 4)
            .install(ACCENTS);
    }
    // Installs the file and reads it; what was reported on stderr.
    std::string load(const std::string& bytes) {
        platform.addResource("fnt", bytes);
        testing::internal::CaptureStderr();
        A::_initFontSupport();
        return testing::internal::GetCapturedStderr();
    }
    std::string load(const FontFileData& file) { return load(bytesOf(bundle::packFontFile(file))); }

    static std::vector<int> record(int slot) {
        std::vector<int> bytes;
        if (A::_fonts[slot] != nullptr)
            for (std::int8_t b : *A::_fonts[slot].get())
                bytes.push_back(b);
        return bytes;
    }
    static int glyph(int set, char16_t ch) { return A::_getGlyphForChar(A::_byteCharacterData[set], ch); }
    static int accent(int set, char16_t ch) {
        return A::_getAccentForChar(A::_accentedCharacterData[set], ch);
    }

    krox::test::BoxText boxText;
    testing_support::VirtualPlatform platform;
    Reference<RecordingGraphics> g;
};

// ---------------------------------------------------------------------------
// The font file
// ---------------------------------------------------------------------------

TEST_F(FontsTest, MapsGiveTheirEntriesAndTheirDefaultsElsewhere) {
    FontFileData file = testFile();
    // Set 1: a 0-block glyph map and an accent map whose block 2 comes from an override.
    FontMapSet second;
    second.accents = {{absent(), absent(), absent()}};
    second.languages = {{{130, 7, 3}}};
    file.sets.push_back(second);
    // The override's glyph has no map to go into.
    EXPECT_EQ(load(file),
              "krox: font file /fnt: a language override lies outside its character map; it is skipped\n");

    struct Case {
        int set;
        char16_t ch;
        int glyph, accent;
    };
    const Case cases[] = {
        {0, u'A', 0, -1},                       // listed
        {0, u'z', 57, -1},   {0, u'e', 36, 4},  // with an accent
        {0, u'Q', -2, -1},                      // listed as missing
        {0, u'@', -2, -1},                      // unlisted in a present block: the block's default
        {0, u'~', -2, -1},   {0, u'!', -2, -1}, // absent block
        {0, 0x00E9, -2, -1},                    // beyond the map
        {0, u' ', -1, -1},                      // the space is blank whatever the map says
        {1, u'A', -2, -1},                      // a 0-block map is absent
        {1, 130, -2, 3},                        // the override made block 2 of the accent map
        {1, 129, -2, -1},                       // ... with defaults elsewhere
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph(c.set, c.ch), c.glyph) << c.set << " " << int(c.ch);
        EXPECT_EQ(accent(c.set, c.ch), c.accent) << c.set << " " << int(c.ch);
    }
    EXPECT_EQ(A::_byteCharacterData[1], nullptr);
    ASSERT_NE(A::_accentedCharacterData[1][2], nullptr);
    EXPECT_EQ(A::_accentedCharacterData[1][2][130 & 63], 3);
    EXPECT_EQ(A::_accentedCharacterData[1][2][0], -1);
}

TEST_F(FontsTest, RecordsFillTheSlotsWithTheirWidthMaps) {
    FontFileData file = testFile();
    // Without byte 12 the next record follows the record bytes directly.
    Bitmap noWidths;
    noWidths.widthMap = 0;
    file.records[7] = {noWidths.bytes(), std::nullopt};
    file.records[1] = {systemRecord(0x41, 0), std::nullopt};
    file.records[6] = {systemRecord(0x08, 0), std::nullopt};
    EXPECT_EQ(load(file), "");

    EXPECT_EQ(record(0), (std::vector<int>{1, 6, 3, 1, 2, -1, 0, GLYPHS, 0, 0, ACCENTS, 0, 1, 0, 0}));
    EXPECT_NE(A::_adjustedCharSpacingData[0], nullptr);
    EXPECT_EQ(A::_adjustedCharSpacingData[1], nullptr);
    EXPECT_EQ(A::_adjustedCharSpacingData[7], nullptr);
    EXPECT_EQ(record(7)[12], 0);
    // System fonts are made for system records only, with the requested face, style and size.
    ASSERT_NE(A::_systemFonts[1], nullptr);
    EXPECT_EQ(A::_systemFonts[1]->getFace(), Font::FACE_PROPORTIONAL);
    EXPECT_EQ(A::_systemFonts[1]->getStyle(), Font::STYLE_BOLD);
    EXPECT_EQ(A::_systemFonts[1]->getSize(), Font::SIZE_MEDIUM);
    ASSERT_NE(A::_systemFonts[6], nullptr);
    EXPECT_EQ(A::_systemFonts[6]->getFace(), Font::FACE_SYSTEM);
    EXPECT_EQ(A::_systemFonts[6]->getStyle(), Font::STYLE_PLAIN);
    EXPECT_EQ(A::_systemFonts[6]->getSize(), Font::SIZE_SMALL);
    EXPECT_EQ(A::_systemFonts[0], nullptr);
}

TEST_F(FontsTest, FontDataReadsBytesAndLittleEndianOutfitIds) {
    FontFileData file = testFile();
    Bitmap b;
    b.glyphs = 0x1234;
    b.G = -2; // 0xFE
    file.records[0].bytes = b.bytes();
    load(file);
    EXPECT_EQ(A::getFontData(0, 7), 0x1234);
    EXPECT_EQ(A::getFontData(0, 2), -2);
    EXPECT_EQ(A::getFontData(0, 10), ACCENTS);
    EXPECT_EQ(A::getFontData(0, 14), 0);
    EXPECT_EQ(A::getFontData(1, 20), 0); // past the record
    EXPECT_EQ(A::getFontData(9, 1), 0);  // no such slot
}

TEST_F(FontsTest, PlatformFontsAreRegisteredAndThenReplacedByTheFile) {
    A::_initPlatformBasicData();
    EXPECT_EQ(record(5), (std::vector<int>{0, 0, 0x00, 0x6A, -0x5A, 0, 0}));
    EXPECT_EQ(record(6), (std::vector<int>{0, 0, -1, -1, -1, 0, 0}));
    ASSERT_NE(A::_systemFonts[5], nullptr);
    Reference<Font> registered = A::_systemFonts[5];

    FontFileData file = testFile();
    file.records[5] = {systemRecord(0, 0x006AA6), std::nullopt};
    load(file);
    EXPECT_EQ(record(5), (std::vector<int>{0, 0, 0x00, 0x6A, -0x5A, 0, 0}));
    // Step 6 makes the font again.
    EXPECT_NE(A::_systemFonts[5], registered);
    EXPECT_NE(A::_systemFonts[5], nullptr);

    // A file of five records leaves the registered slots as they were.
    defaultpkg::StaticData::__clfinalize();
    defaultpkg::StaticData::__clinit();
    A::Instance = new AppZEBKROX();
    A::_initPlatformBasicData();
    file.records.resize(5);
    std::string errors = load(file);
    EXPECT_EQ(record(6), (std::vector<int>{0, 0, -1, -1, -1, 0, 0}));
    EXPECT_NE(errors.find("has no record for slot 7"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("slot 6"), std::string::npos) << errors;
}

TEST_F(FontsTest, DamagedFilesAreReportedOnceAndLeaveNoUnsafeSlot) {
    const std::string prefix = "krox: font file /fnt: ";
    auto withRecord = [](int slot, std::vector<std::int8_t> bytes) {
        FontFileData file = testFile();
        file.records[slot] = {bytes, std::nullopt};
        return bytesOf(bundle::packFontFile(file));
    };
    Bitmap badSet;
    badSet.set = 3;
    std::vector<std::int8_t> shortBitmap = Bitmap{}.bytes();
    shortBitmap.resize(14);
    std::vector<std::int8_t> shortSystem = systemRecord(0, 0);
    shortSystem.resize(5);

    FontFileData nine = testFile();
    nine.records.push_back(nine.records[0]);
    FontFileData farOverride = testFile();
    farOverride.sets[0].languages = {{{0x0200, 1, -1}, {u'A', 9, -1}}};
    FontFileData bigBlock = testFile();
    bigBlock.sets[0].glyphs.blocks[0] = block(60, {1, 2, 3, 4, 5, 6});
    const std::string whole = bytesOf(bundle::packFontFile(testFile()));
    // The high byte of the first record's length.
    std::string negative = whole;
    negative[bundle::packFontFile(FontFileData{testFile().sets, {}}).size() + 2] = static_cast<char>(0xFF);
    // The last record's entry: 4 + 15 bytes and a width map of 2 + 1 + 2 + 58 bytes.
    const std::string lastRecordCut = whole.substr(0, whole.size() - 70);

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> reports;
        std::vector<int> silentSlots; // slots that draw nothing afterwards
    };
    const Case cases[] = {
        {"nine records", bytesOf(bundle::packFontFile(nine)), {"more than 8 font records"}, {}},
        {"map set beyond the sets",
         withRecord(3, badSet.bytes()),
         {"the record of slot 3 names a map set the file does not have"},
         {3}},
        {"short bitmap record",
         withRecord(0, shortBitmap),
         {"the record of slot 0 is shorter than a bitmap"},
         {0}},
        {"short system record",
         withRecord(1, shortSystem),
         {"the record of slot 1 is shorter than a system"},
         {1}},
        {"empty record", withRecord(2, {}), {"the record of slot 2 is empty"}, {2}},
        {"override beyond the block count",
         bytesOf(bundle::packFontFile(farOverride)),
         {"a language override lies outside its character map"},
         {}},
        {"block past its 64 entries", bytesOf(bundle::packFontFile(bigBlock)), {"a map block runs past"}, {}},
        {"cut inside a width map", whole.substr(0, whole.size() - 20), {"cut short"}, {}},
        {"cut inside the records", lastRecordCut, {"cut short", "has no record for slot 7"}, {7}},
        {"cut inside the maps",
         whole.substr(0, 30),
         {"cut short", "has no record for slot 0"},
         {0, 1, 2, 3, 7}},
        {"header only", whole.substr(0, 2), {"cut short"}, {0, 1, 2, 3, 7}},
        {"negative record length", negative, {"cut short", "has no record for slot 0"}, {0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaultpkg::StaticData::__clfinalize();
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX();
        installOutfits();
        std::string errors = load(c.bytes);
        for (const std::string& r : c.reports) {
            std::size_t at = errors.find(prefix + r);
            EXPECT_NE(at, std::string::npos) << errors;
            EXPECT_EQ(errors.find(prefix + r, at + 1), std::string::npos) << "reported twice: " << errors;
        }
        for (int slot : c.silentSlots) {
            EXPECT_EQ(A::stringWidth(slot, str(u"Abc")), 0) << slot;
            EXPECT_EQ(A::getFontHeight(slot), 0) << slot;
            EXPECT_EQ(A::drawString(slot, g, str(u"Abc"), 0, 0, 20), 0) << slot;
        }
        // Every slot answers its metrics and draws without touching memory it lacks.
        for (int slot = 0; slot < 8; ++slot) {
            A::stringWidth(slot, str(u"Ae\u00E9 {t}|"));
            A::drawString(slot, g, str(u"Ae\u00E9 x"), 10, 10, Graphics::BASELINE | Graphics::HCENTER);
        }
    }
    // What could be read before the cut stays.
    EXPECT_EQ(glyph(0, u'A'), 0);

    // A missing file leaves only the registered fonts.
    defaultpkg::StaticData::__clfinalize();
    defaultpkg::StaticData::__clinit();
    A::Instance = new AppZEBKROX();
    A::_initPlatformBasicData();
    std::filesystem::remove(platform.files.bundleDirectory() + "/fnt");
    testing::internal::CaptureStderr();
    A::_initFontSupport();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(prefix + "missing"), std::string::npos) << errors;
    EXPECT_EQ(A::stringWidth(5, str(u"ab")), 20);
    EXPECT_EQ(A::stringWidth(1, str(u"ab")), 0);
}

TEST_F(FontsTest, TheFontCheckWalksTheBitmapSlotsWithLoadedImages) {
    FontFileData file = testFile();
    Bitmap unloaded;
    unloaded.glyphs = 102; // listed, but its image is not loaded
    unloaded.accents = 102;
    file.records[3] = {unloaded.bytes(), testWidths()};
    load(file);
    OutfitBuilder().tile(TILE_W, TILE_H).unloadedImage().install(102);

    std::vector<int> visited;
    do {
        A::_checkBitmapFonts();
        visited.push_back(A::_fontToCheck);
        if (A::_fontToCheck == 0) {
            ASSERT_NE(A::_fontCheckString, nullptr);
            std::u16string covered = krox::test::units(A::_fontCheckString);
            EXPECT_EQ(covered.size(), 57u); // "A" to "z" less "Q"
            EXPECT_EQ(covered.front(), u'A');
            EXPECT_EQ(covered.find(u'Q'), std::u16string::npos);
            EXPECT_EQ(A::_fontCheckYOffset, 0);
        }
    } while (A::_fontToCheck != -1 && visited.size() < 10);
    // Slots 1, 2 and 6 are system fonts, 3 has no image, 4 is of type 2.
    EXPECT_EQ(visited, (std::vector<int>{0, 5, 7, -1}));
    EXPECT_EQ(A::_fontCheckString, nullptr);
    EXPECT_TRUE(A::_repaintRequested);
    EXPECT_TRUE(A::_fullRepaintInternal);
}

// ---------------------------------------------------------------------------
// Metrics
// ---------------------------------------------------------------------------

TEST_F(FontsTest, Metrics) {
    load(testFile());
    // Slot 0: bitmap, W 6, G 3, T 1, B 2, L -1, K 0; slot 3 the same with K 1; slot 1 system
    // (10 pixels a unit); slot 2 system with 1 pixel between characters and y offset 3;
    // slot 4 of type 2.
    struct Char {
        int slot;
        char16_t ch;
        int width, spacing;
    };
    const Char chars[] = {
        {0, u' ', 0, 3},                    // the space: width 0, the gap G
        {0, u'A', 5, 0},                    // listed
        {0, u'W', 9, 0},   {0, u'@', 6, 0}, // unlisted in a present block: W, no gap
        {0, u'!', 6, 3},                    // absent block: W and G
        {0, 0x00E9, 6, 3},                  // beyond the map
        {1, u'A', 10, 0},                   // system: the font's width, no gap
        {4, u'A', 0, 0},                    // type 2
    };
    for (const Char& c : chars) {
        EXPECT_EQ(A::charWidth(c.slot, c.ch), c.width) << c.slot << " " << int(c.ch);
        EXPECT_EQ(A::charSpacing(c.slot, c.ch), c.spacing) << c.slot << " " << int(c.ch);
    }

    struct Run {
        int slot;
        std::u16string text;
        int width;
    };
    const Run runs[] = {
        {0, u"", 0},
        {0, u"AW", 14},
        {0, u"A W", 17},    // 5 + G + 9
        {0, u"A{t}W|", 14}, // tags and bars are not measured
        {0, u"A\u00ADW\u200B", 14},
        {3, u"AW", 13}, // K 1 between two glyphs
        {3, u"AW z", 5 + 9 - 1 + 3 + 5},
        {3, u"A|W", 13},
        {3, u"A{t}W", 13},
        {3, u"A\u00ADW", 13},
        {3, u"A\u200BW", 13},
        {1, u"{h}Title", 50}, // leading tags are skipped
        {1, u"Title ", 50},   // one trailing space is not measured
        {1, u"  x", 30},
        {1, u"{h}", 0}, // only tags: nothing left to measure
        {1, u"{h}{c}", 0},
        {1, u"{unclosed", 0},
        {1, u"a{t}b", 50}, // later tags count in a system font
        {2, u"abc", 32},   // one extra pixel between characters
        {2, u"{h}", 0},
        {4, u"AW", 0},
    };
    for (const Run& r : runs)
        EXPECT_EQ(A::stringWidth(r.slot, str(r.text)), r.width)
            << r.slot << " \"" << std::string(r.text.begin(), r.text.end()) << "\"";
    // Character arrays measure as strings do.
    auto chars16 = ArrayReference<char16_t>::create(3);
    chars16[0] = u'A';
    chars16[1] = u' ';
    chars16[2] = u'W';
    EXPECT_EQ(A::substringWidth(0, chars16, 0, 3), 17);
    EXPECT_EQ(A::substringWidth(1, chars16, 1, 2), 20);
    EXPECT_EQ(A::substringWidth(1, chars16, 0, 2), 10);
    EXPECT_EQ(A::stringWidth(0, nullptr), 0);

    EXPECT_EQ(A::getFontHeight(0), 15);       // TH 12 + T 1 + B 2
    EXPECT_EQ(A::getBaselinePosition(0), 12); // TH 12 + T 1 + L -1
    EXPECT_EQ(A::getFontHeight(1), krox::test::BoxText::kHeight);
    EXPECT_EQ(A::getBaselinePosition(1), 0);
    EXPECT_EQ(A::getBaselinePosition(2), 3); // the record's y offset
    EXPECT_EQ(A::getFontHeight(4), 0);
    EXPECT_EQ(A::getBaselinePosition(4), 0);
}

// ---------------------------------------------------------------------------
// Drawing runs
// ---------------------------------------------------------------------------

class FontsDrawTest : public FontsTest {
protected:
    void SetUp() override {
        FontsTest::SetUp();
        load(testFile());
    }
    // The glyph tiles drawn: x, y and the tile's number on the sheet (16 a row).
    struct Tile {
        int x, y, glyph;
        bool operator==(const Tile&) const = default;
    };
    std::vector<Tile> tiles(int sheetWidth = 16 * TILE_W) const {
        std::vector<Tile> found;
        for (const DrawCall& c : g->ofKind(DrawKind::DrawRegion))
            found.push_back({c.rect.x, c.rect.y,
                             c.source.y / c.source.h * (sheetWidth / c.source.w) + c.source.x / c.source.w});
        return found;
    }
};

TEST_F(FontsDrawTest, BitmapRunsAreAnchoredByTheirWidthAndHeight) {
    const int A_ = 0, W = 'W' - 'A', i = 'i' - 'A';
    struct Case {
        const char* name;
        int anchor;
        std::vector<Tile> tiles;
    };
    // "AWi" is 5 + 9 + 3 = 17 wide; the font 15 high (TH 12, T 1, B 2).
    const Case cases[] = {
        {"top left", Graphics::TOP | Graphics::LEFT, {{100, 51, A_}, {105, 51, W}, {114, 51, i}}},
        {"no bits", 0, {{100, 51, A_}, {105, 51, W}, {114, 51, i}}},
        {"right", Graphics::TOP | Graphics::RIGHT, {{83, 51, A_}, {88, 51, W}, {97, 51, i}}},
        {"centre", Graphics::TOP | Graphics::HCENTER, {{91, 51, A_}, {96, 51, W}, {105, 51, i}}},
        {"bottom", Graphics::BOTTOM | Graphics::LEFT, {{100, 36, A_}, {105, 36, W}, {114, 36, i}}},
        {"vcentre", Graphics::VCENTER | Graphics::LEFT, {{100, 44, A_}, {105, 44, W}, {114, 44, i}}},
        // The tiles' bottom edge at y: 50 + T - (15 - B) = 38, and 38 + 12 = 50.
        {"baseline", Graphics::BASELINE | Graphics::LEFT, {{100, 38, A_}, {105, 38, W}, {114, 38, i}}},
    };
    for (const Case& c : cases) {
        g->clear();
        EXPECT_EQ(A::drawString(0, g, str(u"AWi"), 100, 50, c.anchor), 17) << c.name;
        EXPECT_EQ(tiles(), c.tiles) << c.name << "\n" << g->listing();
    }
    // Centring takes the floor: "Ai" with K 1 is 7 wide and starts at x - 4.
    g->clear();
    A::drawString(3, g, str(u"Ai"), 100, 50, Graphics::TOP | Graphics::HCENTER);
    EXPECT_EQ(tiles().front().x, 96) << g->listing();
    // An empty run draws nothing.
    g->clear();
    EXPECT_EQ(A::drawString(0, g, str(u""), 0, 0, 20), 0);
    EXPECT_EQ(A::drawString(1, g, str(u""), 0, 0, 20), 0);
    EXPECT_EQ(A::drawString(0, g, nullptr, 0, 0, 20), 0);
    EXPECT_TRUE(g->calls.empty());
}

TEST_F(FontsDrawTest, AMissingGlyphIsARedBoxAndTheColourComesBack) {
    A::setColor(g, 0x0000FF);
    // "!" is in an absent block: W + G = 9; "Q" is listed as missing: its width 5.
    EXPECT_EQ(A::drawString(0, g, str(u"!QA"), 10, 20, 20), 9 + 5 + 5);
    std::vector<DrawCall> boxes = g->ofKind(DrawKind::FillRect);
    ASSERT_EQ(boxes.size(), 2u) << g->listing();
    EXPECT_EQ(boxes[0].rect, (ScreenRect{10, 21, TILE_W, 15}));
    EXPECT_EQ(boxes[1].rect, (ScreenRect{19, 21, TILE_W, 15}));
    EXPECT_EQ(boxes[0].color, static_cast<int>(0xFFFF0000));
    EXPECT_EQ(tiles(), (std::vector<Tile>{{24, 21, 0}}));
    // What is drawn after the box keeps the caller's colour.
    EXPECT_EQ(g->getColor(), static_cast<int>(0xFF0000FF));
    A::fillRect(g, 0, 0, 1, 1);
    EXPECT_EQ(g->calls.back().color, static_cast<int>(0xFF0000FF));
}

TEST_F(FontsDrawTest, KerningAndAccents) {
    // Slot 5: K 2, accents on, 3 pixels up. In "AW e" each glyph but the last takes the
    // kerning off, the blank gives it back, and e is drawn with its accent 4.
    EXPECT_EQ(A::drawString(5, g, str(u"AW e"), 0, 0, 20), 5 - 2 + 9 - 2 + 2 + 3 + 5);
    const int e = 'e' - 'A';
    std::vector<DrawCall> regions = g->ofKind(DrawKind::DrawRegion);
    ASSERT_EQ(regions.size(), 4u) << g->listing();
    EXPECT_EQ(tiles()[0], (Tile{0, 1, 0}));
    EXPECT_EQ(tiles()[1], (Tile{3, 1, 'W' - 'A'}));
    EXPECT_EQ(tiles()[2], (Tile{15, 1, e}));
    // The accent: outfit 101's tile 4, at the glyph's x and 3 pixels higher.
    EXPECT_EQ(regions[3].rect, (ScreenRect{15, -2, TILE_W, 4}));
    EXPECT_EQ(regions[3].source.x, 4 * TILE_W);
    // Slot 0 has accents off.
    g->clear();
    A::drawString(0, g, str(u"e"), 0, 0, 20);
    EXPECT_EQ(g->ofKind(DrawKind::DrawRegion).size(), 1u);
    // A soft hyphen is neither drawn nor measured.
    g->clear();
    EXPECT_EQ(A::drawString(0, g, str(u"A\u00ADW"), 0, 0, 20), 14);
    EXPECT_EQ(tiles(), (std::vector<Tile>{{0, 1, 0}, {5, 1, 'W' - 'A'}}));
}

TEST_F(FontsDrawTest, SystemRuns) {
    // Slot 1: drawn in one call, in the record's colour.
    EXPECT_EQ(A::drawString(1, g, str(u"abc"), 10, 20, Graphics::TOP | Graphics::LEFT), 30);
    ASSERT_EQ(g->calls.size(), 1u);
    EXPECT_EQ(g->calls[0].text, u"abc");
    EXPECT_EQ(g->calls[0].color, static_cast<int>(0xFF123456));
    EXPECT_EQ(g->calls[0].fontSlot, 1);
    // VCENTER becomes TOP, half the height higher.
    g->clear();
    A::drawString(1, g, str(u"abc"), 10, 20, Graphics::VCENTER | Graphics::HCENTER);
    EXPECT_EQ(g->calls[0].y, 20 - 8);
    EXPECT_EQ(g->calls[0].anchor, Graphics::TOP | Graphics::HCENTER);
    // Slot 2: one pixel between characters, 3 pixels lower.
    g->clear();
    EXPECT_EQ(A::drawString(2, g, str(u"abc"), 10, 20, Graphics::TOP | Graphics::LEFT), 32);
    ASSERT_EQ(g->calls.size(), 3u) << g->listing();
    EXPECT_EQ(g->calls[0].x, 10);
    EXPECT_EQ(g->calls[1].x, 21);
    EXPECT_EQ(g->calls[2].x, 32);
    EXPECT_EQ(g->calls[2].y, 23);
    // Character arrays are drawn as arrays; other types draw nothing.
    g->clear();
    auto chars = ArrayReference<char16_t>::create(2);
    chars[0] = u'x';
    chars[1] = u'y';
    EXPECT_EQ(A::drawSubstring(1, g, chars, 0, 2, 0, 0, 20), 20);
    EXPECT_EQ(g->calls.back().text, u"xy");
    g->clear();
    EXPECT_EQ(A::drawString(4, g, str(u"abc"), 0, 0, 20), 0);
    EXPECT_TRUE(g->calls.empty());
}

// ---------------------------------------------------------------------------
// One laid-out line
// ---------------------------------------------------------------------------

// The runs a line drew in the system slot 1 (10 pixels a unit): text, x and anchor.
struct Piece {
    std::u16string text;
    int x, anchor;
    bool operator==(const Piece&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Piece& p) {
    return out << "\"" << std::string(p.text.begin(), p.text.end()) << "\" at " << p.x << " anchor "
               << p.anchor;
}

class SingleLineTest : public FontsDrawTest {
protected:
    std::vector<Piece> line(const std::u16string& text, int alignment = 0, int width = 480, int x = 0,
                            int anchor = Graphics::TOP | Graphics::LEFT, bool hyphenate = false,
                            int visible = -1, int slot = 1) {
        g->clear();
        A::_currentAlignment = static_cast<std::int16_t>(alignment);
        A::_drawSingleLine(g, slot, str(text), 0, static_cast<int>(text.size()), visible, x, 5, anchor,
                           hyphenate, width);
        EXPECT_EQ(A::_currentAlignment, alignment) << "the alignment comes back";
        std::vector<Piece> pieces;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            pieces.push_back({c.text, c.x, c.anchor});
        return pieces;
    }
    static constexpr int TL = Graphics::TOP | Graphics::LEFT;
};

TEST_F(SingleLineTest, TrimsResolvesSoftHyphensAndCutsTagsOut) {
    struct Case {
        const char* name;
        std::u16string text;
        bool hyphenate;
        int visible;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"trailing blanks and bar", u"word \t|", false, -1, {{u"word", 0, TL}}},
        {"inner tags", u"{c}ab{xyz}cd", false, -1, {{u"ab", 0, TL}, {u"cd", 20, TL}}},
        {"unclosed tag", u"ab{cd", false, -1, {{u"ab", 0, TL}}},
        {"brace before a tag", u"a}b{h}c", false, -1, {{u"a}b", 0, TL}, {u"c", 30, TL}}},
        {"soft hyphens kept", u"ab\u00ADcd", false, -1, {{u"ab\u00ADcd", 0, TL}}},
        {"soft hyphen at the break", u"ab\u00ADcd\u00AD", true, -1, {{u"abcd-", 0, TL}}},
        {"zero-width space at the break", u"ab\u200Bcd\u200B", true, -1, {{u"abcd ", 0, TL}}},
        {"partly shown", u"abcdef", false, 3, {{u"abc", 0, TL}}},
        {"partly shown, trailing blank", u"abc def", false, 4, {{u"abc", 0, TL}}},
        {"partly shown, hyphen inside", u"ab\u00ADcdef", true, 3, {{u"ab-", 0, TL}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line(c.text, 0, 480, 0, TL, c.hyphenate, c.visible), c.pieces) << c.name;
}

TEST_F(SingleLineTest, AlignmentIndentTabsAndTheRightAlignedTail) {
    constexpr int R = Graphics::RIGHT | Graphics::TOP;
    constexpr int C = Graphics::TOP | Graphics::HCENTER;
    // Centred in 480: a line 100 wide starts at 190 (trailing blanks not measured).
    EXPECT_EQ(line(u"0123456789  ", 'c'), (std::vector<Piece>{{u"0123456789", 190, TL}}));
    EXPECT_EQ(line(u"0123456789", 0, 480, 10, C), (std::vector<Piece>{{u"0123456789", 200, TL}}));
    // 'l' and 'i' take the line to the left; 'i' indents it by 48.
    EXPECT_EQ(line(u"abc", 'l', 480, 0, R), (std::vector<Piece>{{u"abc", 0, TL | Graphics::TOP}}));
    EXPECT_EQ(line(u"{i}abc", 'i'), (std::vector<Piece>{{u"abc", 48, TL}}));
    EXPECT_EQ(line(u"{l}{i}abc", 'i'), (std::vector<Piece>{{u"abc", 48, TL}}));
    EXPECT_EQ(line(u"abc", 'i'), (std::vector<Piece>{{u"abc", 48, TL}}));
    // An indent tag after text indents from the next line on.
    EXPECT_EQ(line(u"ab{i}c", 'i'), (std::vector<Piece>{{u"ab", 0, TL}, {u"c", 20, TL}}));
    // RIGHT without alignment: the line ends at the frame's width.
    EXPECT_EQ(line(u"abc", 0, 300, 0, R), (std::vector<Piece>{{u"abc", 300, R}}));
    // A tail after {r} ends at the frame's width, drawn without alignment. (Centring
    // measures the whole line, and a system font counts the inner tag.)
    EXPECT_EQ(line(u"Wins{r}12", 'c', 300), (std::vector<Piece>{{u"Wins", 105, TL}, {u"12", 300, R}}));
    EXPECT_EQ(line(u"Wins{r}12", 0, 300, 20), (std::vector<Piece>{{u"Wins", 20, TL}, {u"12", 300, R}}));
}

TEST_F(SingleLineTest, TabsMoveToTheNextStopOf48) {
    // In bitmap slot 0: "WWWWWA" ends at 50, "WWWWWi" at exactly 48; both go on at 96.
    for (const std::u16string& text : {std::u16string(u"WWWWWA{t}i"), std::u16string(u"WWWWWi{t}i")}) {
        g->clear();
        A::_currentAlignment = 0;
        A::_drawSingleLine(g, 0, str(text), 0, static_cast<int>(text.size()), -1, 0, 0, TL, false, 480);
        ASSERT_EQ(tiles().size(), 7u) << g->listing();
        EXPECT_EQ(tiles().back().x, 96);
    }
    // Any tag ending in 't' is a tab.
    EXPECT_EQ(line(u"ab{xt}c"), (std::vector<Piece>{{u"ab", 0, TL}, {u"c", 48, TL}}));
    EXPECT_EQ(line(u"a{t}{t}c"), (std::vector<Piece>{{u"a", 0, TL}, {u"c", 96, TL}}));
}

TEST(MarkupLookupTest, TagsAlignmentAndLineFonts) {
    defaultpkg::StaticData::__clinit();
    auto t = str(u"ab{r}c");
    EXPECT_EQ(A::_findTag(t, u'r', 0, 6), 2);
    EXPECT_EQ(A::_findTag(t, u'r', 0, 5), 2);  // "}" is the last unit before `to`
    EXPECT_EQ(A::_findTag(t, u'r', 0, 4), -1); // "}" at `to`
    EXPECT_EQ(A::_findTag(t, u'r', 3, 6), -1);
    EXPECT_EQ(A::_findTag(t, u'c', 0, 6), -1);
    EXPECT_EQ(A::_findTag(str(u"{x}{r}"), u'r', 0, 6), 3);

    struct Alignment {
        std::u16string text;
        int pos, alignment;
    };
    const Alignment alignments[] = {
        {u"x|{c}word", 8, 'c'}, {u"{c}word|more", 11, 0}, {u"{l}a{i}b", 7, 'i'}, {u"{l}ab", 4, 'l'},
        {u"{c}ab", 1, 0},       {u"{c}ab", -1, 0},        {u"{h}ab", 4, 0},      {u"{c}ab", 40, 'c'},
    };
    for (const Alignment& a : alignments) {
        A::_currentAlignment = 'x';
        A::_updateCurrentAlignment(str(a.text), a.pos);
        EXPECT_EQ(A::_currentAlignment, a.alignment)
            << std::string(a.text.begin(), a.text.end()) << " " << a.pos;
    }

    const int H = 7, N = 2;
    struct LineFont {
        int prev;
        std::u16string text;
        int start, font;
    };
    const LineFont fonts[] = {
        {-1, u"{h}Title|body", 0, H},
        {-1, u"{h}Title wraps|body", 9, H}, // the first line drawn, inside a header paragraph
        {-1, u"{h}Title|body", 9, N},
        {-1, u"ab", 0, N},              // two units or fewer
        {-1, u"x{h}Title", 1, N},       // "{h}" not at a paragraph's start
        {N, u"{h}Title|{h}Next", 9, H}, // a later line starting a header paragraph
        {H, u"{h}Title wraps|x", 9, H}, // a wrapped line keeps its font
        {H, u"{h}Title|body", 9, N},
        {H, u"{h}", 0, H},
    };
    for (const LineFont& f : fonts)
        EXPECT_EQ(A::_getFontForLine(f.prev, str(f.text), f.start, H, N), f.font)
            << std::string(f.text.begin(), f.text.end()) << " " << f.start;
    EXPECT_TRUE(A::_isSoftHyphenedString(str(u"a\u200Bb")));
    EXPECT_TRUE(A::_isSoftHyphenedString(str(u"a\u00ADb")));
    EXPECT_FALSE(A::_isSoftHyphenedString(str(u"a-b")));
    EXPECT_FALSE(A::_isSoftHyphenedString(nullptr));
    defaultpkg::StaticData::__clfinalize();
}

} // namespace

// Line breaking, multi-line text, the text box on the virtual clock, the text boxes of
// views, and string validation. The test fonts: slot 0 the system font with the fixed
// BoxText metrics (10 pixels a unit, 16 a line), slot 2 a bitmap font of 10-pixel
// characters 20 pixels high (the header font), slot 3 its copy with one character of no
// width ("~") and one missing ("`"), slot 4 a bitmap font 1 pixel high.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/TextBox.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "support/BoxText.h"
#include "support/DatabaseFiles.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"
#include "tools/bundle/Fonts.h"

namespace {

using bundle::FontFileData;
using bundle::MapBlock;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::TextBox;
using javax::microedition::lcdui::Graphics;
using krox::test::str;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using A = AppZEBKROX;
namespace element = defaultpkg::element;

constexpr int SYSTEM = 0, TALL = 2, GAPS = 3, FLAT = 4;
constexpr int LINE = krox::test::BoxText::kHeight; // 16
constexpr int TL = Graphics::TOP | Graphics::LEFT;

std::u16string repeat(const std::u16string& s, int n) {
    std::u16string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

FontFileData testFonts() {
    auto b = [](int v) { return static_cast<std::int8_t>(v); };
    FontFileData file;
    bundle::FontMapSet set;
    std::vector<std::int8_t> glyphs0, glyphs1;
    for (int c = 33; c < 64; ++c)
        glyphs0.push_back(b(c - 33));
    for (int c = 64; c < 127; ++c)
        glyphs1.push_back(b(c == '`' ? -2 : c - 33));
    set.glyphs.blocks = {MapBlock{33, glyphs0}, MapBlock{0, glyphs1}};
    set.languages = {{}};
    file.sets = {set};
    auto bitmap = [&](int outfit, bool widths) {
        return std::vector<std::int8_t>{1, 10, 10,        0, 0,         0, 0, b(outfit),
                                        0, 0,  b(outfit), 0, b(widths), 0, 0};
    };
    std::vector<std::int8_t> system = {0, 0, 0, 0, 0, 0, 0};
    file.records.resize(8, {system, std::nullopt});
    file.records[TALL] = {bitmap(100, false), std::nullopt};
    bundle::CharacterMapData zeroTilde{{MapBlock{}, MapBlock{'~' - 64, {0}}}};
    file.records[GAPS] = {bitmap(100, true), zeroTilde};
    file.records[FLAT] = {bitmap(101, false), std::nullopt};
    return file;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Text::install(&boxText);
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX();
        testing_support::resetOutfits();
        testing_support::OutfitBuilder().tile(10, 20).image(160, 120).install(100);
        testing_support::OutfitBuilder().tile(10, 1).image(160, 6).install(101);
        platform.addResource("fnt", [] {
            std::vector<std::uint8_t> bytes = bundle::packFontFile(testFonts());
            return std::string(bytes.begin(), bytes.end());
        }());
        A::_initFontSupport();
        A::_clock->start();
        // Half a millisecond in, so that millisecond readings never truncate to one less.
        platform.loop.virtualClock().advance(0.0005);
        g = new RecordingGraphics();
        A::prePaint(g);
    }
    void TearDown() override {
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        host::Text::install(nullptr);
    }

    // Moves the game clock on.
    void advance(int ms) {
        platform.loop.virtualClock().advance(ms / 1000.0);
        A::_clock->update();
    }
    // The lines a paint drew in the system slot: text and y.
    std::vector<std::pair<std::u16string, int>> drawnLines() const {
        std::vector<std::pair<std::u16string, int>> lines;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            lines.push_back({c.text, c.y});
        return lines;
    }

    krox::test::BoxText boxText;
    testing_support::VirtualPlatform platform;
    Reference<RecordingGraphics> g;
};

// ---------------------------------------------------------------------------
// Line breaking
// ---------------------------------------------------------------------------

TEST_F(TextLayoutTest, NextLine) {
    struct Case {
        const char* name;
        std::u16string text;
        int start, width, font, length;
    };
    // 100 pixels hold 9 units of the system slot: the tenth reaches the width.
    const Case cases[] = {
        {"digits around a blank stay together", u"abcd 12 345", 0, 100, SYSTEM, 5},
        {"a word, a blank, a digit", u"abcdefg 12 34", 0, 100, SYSTEM, 8},
        {"no break before '!'", u"ab cdefg !xyz", 0, 100, SYSTEM, 3},
        {"no break before ':' or '?'", u"ab cde ?f :ghij", 0, 100, SYSTEM, 3},
        {"a hyphen after a letter", u"abc-defghijk", 0, 100, SYSTEM, 4},
        {"a hyphen after a blank", u"ab -cdefghij", 0, 100, SYSTEM, 3},
        {"a hyphen after a tag", u"ab {c}-defghijk", 0, 100, SYSTEM, 3},
        {"a blank and a tab tag", u"ab {t}cdefgh", 0, 100, SYSTEM, 3},
        {"a soft hyphen inside a long word", u"abcde\u00ADfghijkl", 0, 100, SYSTEM, 6},
        {"a soft hyphen adds nothing", u"abcd\u00ADefgh", 0, 100, SYSTEM, 9},
        {"a zero-width space", u"abcde\u200Bfghijkl", 0, 100, SYSTEM, 6},
        {"two blanks at the overflow", u"abcdefghi  jk", 0, 100, SYSTEM, 11},
        {"a word longer than the line", u"abcdefghijklmn", 0, 100, SYSTEM, 9},
        {"a bar ends the line", u"ab|cd", 0, 100, SYSTEM, 3},
        {"the last line", u"ab cd", 3, 100, SYSTEM, 2},
        {"at the end", u"ab", 2, 100, SYSTEM, 0},
        {"a blank at the text's end", u"abcdefgh x", 0, 100, SYSTEM, 9},
        {"the line after {i} is indented", u"{i}abcdefgh ijklm", 12, 100, SYSTEM, 5},
        {"a first character wider than the line", u"abc", 0, 5, SYSTEM, 1},
        {"a first character of no width", u"~abc", 0, 100, GAPS, 1},
        {"bitmap widths", u"abcdefghij", 0, 100, TALL, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A::nextLine(c.font, c.width, str(c.text), c.start), c.length) << c.name;
    EXPECT_EQ(A::nextLine(SYSTEM, 100, nullptr, 0), 0);
}

TEST_F(TextLayoutTest, TextHeightStopsAtTwentyLinesOrTheHeight) {
    // Exactly 20 lines that fit: their real height, all 20 entries filled.
    EXPECT_EQ(A::getTextHeight(100, 1000, str(repeat(u"abc|", 20)), TALL, SYSTEM), 20 * LINE);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(A::_noScrollLineLengths[n], 4) << n;
    // 21 lines: maxHeight + 1.
    EXPECT_EQ(A::getTextHeight(100, 1000, str(repeat(u"abc|", 21)), TALL, SYSTEM), 1001);
    // A height reached exactly: the lines after it are not measured.
    EXPECT_EQ(A::getTextHeight(100, 3 * LINE, str(repeat(u"abc|", 10)), TALL, SYSTEM), 3 * LINE);
    EXPECT_EQ(A::_noScrollLineLengths[2], 4);
    EXPECT_EQ(A::_noScrollLineLengths[3], -1);
    // A header paragraph's lines are in the header font; wrapped lines keep it.
    EXPECT_EQ(A::getTextHeight(100, 1000, str(u"{h}Heading wraps|body"), TALL, SYSTEM), 20 + 20 + LINE);
    EXPECT_EQ(A::getTextHeight(100, 1000, str(u""), TALL, SYSTEM), 0);
    EXPECT_EQ(A::getTextHeight(100, 0, str(u"abc"), TALL, SYSTEM), 0);
    EXPECT_EQ(A::_noScrollLineLengths[0], -1);
}

TEST_F(TextLayoutTest, TextInABoxIsPlacedByItsAnchor) {
    const auto text = str(u"one|two");
    A::drawMultiLineStringNoScroll(g, 10, 50, 200, 100, text, TALL, SYSTEM, TL | Graphics::VCENTER);
    EXPECT_EQ(drawnLines(),
              (std::vector<std::pair<std::u16string, int>>{{u"one", 50 + 34}, {u"two", 50 + 50}}));
    g->clear();
    A::drawMultiLineStringNoScroll(g, 10, 50, 200, 100, text, TALL, SYSTEM, TL | Graphics::BOTTOM);
    EXPECT_EQ(drawnLines(),
              (std::vector<std::pair<std::u16string, int>>{{u"one", 50 + 68}, {u"two", 50 + 84}}));
    EXPECT_EQ(g->ofKind(DrawKind::Text)[0].anchor, TL);
    // Past 20 lines the height is maxHeight + 1, and the first line starts a pixel above y.
    g->clear();
    A::drawMultiLineStringNoScroll(g, 0, 10, 200, 1000, str(repeat(u"abc|", 21)), TALL, SYSTEM,
                                   TL | Graphics::VCENTER);
    ASSERT_EQ(g->ofKind(DrawKind::Text).size(), 20u);
    EXPECT_EQ(g->ofKind(DrawKind::Text)[0].y, 9);
    // Every line is drawn with the alignment that the last measuring left: that of the
    // tags before the last line's start - 2, none for a text of one line.
    g->clear();
    A::drawMultiLineStringNoScroll(g, 0, 0, 200, 100, str(u"{c}ab|cd"), TALL, SYSTEM, TL);
    EXPECT_EQ(g->ofKind(DrawKind::Text)[0].x, 90) << g->listing();
    EXPECT_EQ(g->ofKind(DrawKind::Text)[1].x, 90) << g->listing();
    g->clear();
    A::drawMultiLineStringNoScroll(g, 0, 0, 200, 100, str(u"{c}ab cd"), TALL, SYSTEM, TL);
    EXPECT_EQ(g->ofKind(DrawKind::Text)[0].x, 0) << g->listing();
    // Soft hyphens are resolved where a line breaks at one.
    g->clear();
    A::drawMultiLineStringNoScroll(g, 0, 0, 100, 100, str(u"abcde\u00ADfghijkl"), TALL, SYSTEM, TL);
    EXPECT_EQ(drawnLines()[0].first, u"abcde-");
    EXPECT_EQ(drawnLines()[1].first, u"fghijkl");
}

// ---------------------------------------------------------------------------
// The text box
// ---------------------------------------------------------------------------

class TextBoxTest : public TextLayoutTest {
protected:
    // A box at (0, 0) of the given size, body in the system slot, headers in TALL.
    Reference<TextBox> box(int type, int height, int width = 100) {
        Reference<TextBox> b = new TextBox(type);
        b->_init(element::pack(0, 0, width, height), SYSTEM, TALL, 11);
        return b;
    }
    std::vector<std::pair<std::u16string, int>> paint(const Reference<TextBox>& b) {
        g->clear();
        b->paint(g);
        return drawnLines();
    }
};

TEST_F(TextBoxTest, LinePagesEndAtTheBoxAndTrailingBlanksMakeNoPage) {
    // Three lines of 16 pixels fill a 48-pixel box exactly.
    Reference<TextBox> b = box(TextBox::TYPE_LINE, 48);
    b->_setText(str(u"aaa|bbb|ccc| | |  "));
    EXPECT_EQ(TextBox::_visibleLineCount, 3);
    EXPECT_FALSE(b->canScrollDown());
    EXPECT_EQ(b->_getMoreCommand(), -128);
    // One pixel short: the last line goes to the next page.
    b = box(TextBox::TYPE_LINE, 47);
    b->_setText(str(u"aaa|bbb|ccc"));
    EXPECT_EQ(TextBox::_visibleLineCount, 2);
    EXPECT_TRUE(b->canScrollDown());
    EXPECT_EQ(b->_getMoreCommand(), 11);
    EXPECT_EQ(paint(b), (std::vector<std::pair<std::u16string, int>>{{u"aaa", 0}, {u"bbb", 16}}));
    b->nextPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 2);
    EXPECT_EQ(paint(b), (std::vector<std::pair<std::u16string, int>>{{u"ccc", 0}}));
    EXPECT_FALSE(b->canScrollDown());
    // No page past the last.
    b->nextPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 2);
    b->previousPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 0);
    b->previousPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 0);
}

TEST_F(TextBoxTest, APixelBoxCountsItsPartlyShownBottomLine) {
    // The third line ends exactly at the bottom edge: it is partly visible, so more text.
    Reference<TextBox> b = box(TextBox::TYPE_PIXEL, 48);
    b->_setText(str(u"aaa|bbb|ccc"));
    EXPECT_EQ(TextBox::_visibleLineCount, 3);
    EXPECT_TRUE(b->canScrollDown());
    b = box(TextBox::TYPE_PIXEL, 40);
    b->_setText(str(u"aaa|bbb|ccc|ddd|eee"));
    EXPECT_EQ(TextBox::_visibleLineCount, 3);
    EXPECT_EQ(paint(b).back(), (std::pair<std::u16string, int>{u"ccc", 32}));
    // The partly shown line becomes the top line.
    b->nextPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 2);
    EXPECT_EQ(TextBox::_firstVisibleLineOffset, -1);
    EXPECT_EQ(paint(b).front(), (std::pair<std::u16string, int>{u"ccc", 0}));
    EXPECT_TRUE(b->canScrollUp());
    b->previousPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 0);
}

TEST_F(TextBoxTest, NoMoreThan256LinesAreLaidOut) {
    const auto text = str(repeat(u"a|", 300));
    for (int type : {TextBox::TYPE_LINE, TextBox::TYPE_PIXEL, TextBox::TYPE_TYPEWRITER}) {
        SCOPED_TRACE(type);
        Reference<TextBox> b = box(type, 16 * 300);
        b->_setText(text);
        EXPECT_EQ(TextBox::_visibleLineCount, 256);
        EXPECT_EQ(TextBox::_lineLengths[255], 2);
        EXPECT_FALSE(b->canScrollDown());
        b->nextPage();
        b->nextPage();
        for (int i = 0; i < 300; ++i)
            b->_tick();
        EXPECT_LE(TextBox::_firstVisibleLine, 256);
        EXPECT_LE(TextBox::_currentLine, 255);
    }
    // A crawling box stops when its 256 lines have gone.
    Reference<TextBox> crawl = A::createTextBox_AutoPixelCenter();
    crawl->_init(element::pack(0, 0, 100, 32), SYSTEM, TALL, -128);
    crawl->_setText(text);
    for (int i = 0; i < 2000 && crawl->canScrollDown(); ++i) {
        advance(600); // 10 pixels a tick
        crawl->_tick();
    }
    EXPECT_FALSE(crawl->canScrollDown());
    EXPECT_EQ(TextBox::_firstVisibleLine, 256);
    paint(crawl);
}

TEST_F(TextBoxTest, AutoScrollKeepsTimeAndTheSlidingBoxOffersNoMore) {
    Reference<TextBox> b = box(TextBox::TYPE_PIXEL, 32);
    b->setAutoScroll(true);
    b->_setText(str(u"aaa|bbb|ccc|ddd"));
    EXPECT_EQ(b->_getMoreCommand(), -128);
    advance(300);
    b->_tick();
    EXPECT_EQ(TextBox::_firstVisibleLineOffset, -1 - 5); // 300 / 60
    b->_tick();                                          // no time passed: still a pixel
    EXPECT_EQ(TextBox::_firstVisibleLineOffset, -7);
    advance(60 * 10);
    b->_tick();
    // The top line left the box: the next one is on top, 1 pixel above the edge.
    EXPECT_EQ(TextBox::_firstVisibleLine, 1);
    EXPECT_EQ(TextBox::_firstVisibleLineOffset, -17 + 16);

    // Box 0: starts one screen below and crawls up, centred, never offering more.
    A::_initTextBoxSupport();
    Reference<TextBox> full = A::_textBoxes[0];
    full->_setText(str(u"Credits|line"));
    EXPECT_EQ(TextBox::_extraOffset, 320);
    EXPECT_EQ(full->_getMoreCommand(), -128);
    // Its body is in slot 2: here the tall bitmap font, 10 pixels a character.
    paint(full);
    ASSERT_FALSE(g->ofKind(DrawKind::DrawRegion).empty());
    EXPECT_EQ(g->ofKind(DrawKind::DrawRegion)[0].rect.y, 320);
    EXPECT_EQ(g->ofKind(DrawKind::DrawRegion)[0].rect.x, (480 - 70) / 2);
    advance(600);
    full->_tick();
    EXPECT_EQ(TextBox::_extraOffset, 310);
    full->nextPage(); // jumps into place
    EXPECT_EQ(TextBox::_extraOffset, 0);
    EXPECT_EQ(full->_getMoreCommand(), -128);
}

TEST_F(TextBoxTest, ATypewriterRevealsTenCharactersIn300Ms) {
    // Two lines a page: "abcdefghijklmnop|" (17 units), "second|" (7), then "third".
    Reference<TextBox> b = box(TextBox::TYPE_TYPEWRITER, 32, 200);
    b->_setText(str(u"abcdefghijklmnop|second|third"));
    EXPECT_FALSE(b->isPageFull());
    EXPECT_EQ(b->_getMoreCommand(), 11);
    advance(300);
    b->_tick();
    EXPECT_EQ(TextBox::_currentChar, 10);
    EXPECT_EQ(paint(b), (std::vector<std::pair<std::u16string, int>>{{u"abcdefghij", 0}}));
    // nextPage completes the page instead of turning it.
    b->nextPage();
    EXPECT_TRUE(b->isPageFull());
    EXPECT_EQ(TextBox::_firstVisibleLine, 0);
    EXPECT_EQ(TextBox::_currentLine, 1);
    EXPECT_EQ(TextBox::_currentChar, 7);
    EXPECT_EQ(TextBox::_currentLineStart, 17);
    EXPECT_EQ(paint(b),
              (std::vector<std::pair<std::u16string, int>>{{u"abcdefghijklmnop", 0}, {u"second", 16}}));
    EXPECT_EQ(b->_getMoreCommand(), 11); // the third line waits
    b->nextPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 2);
    EXPECT_EQ(TextBox::_currentLine, 2);
    EXPECT_EQ(TextBox::_currentChar, 0);
    EXPECT_EQ(TextBox::_currentLineStart, 24);
    b->previousPage();
    EXPECT_EQ(TextBox::_firstVisibleLine, 0);
    EXPECT_EQ(TextBox::_currentLine, 0);
    EXPECT_EQ(TextBox::_currentLineStart, 0);
    // A page without lines is full: nothing to reveal, the cursor stays.
    b->_setText(str(u"  | |"));
    EXPECT_TRUE(b->isPageFull());
    for (int i = 0; i < 300; ++i) {
        advance(60);
        b->_tick();
    }
    EXPECT_EQ(TextBox::_currentLine, 0);
}

TEST_F(TextBoxTest, DraggingSmoothsTheVelocityAndStopsAtBothEnds) {
    Reference<TextBox> b = box(TextBox::TYPE_PIXEL, 48);
    b->_setText(str(repeat(u"line|", 10)));
    // A finger moving up 8 pixels a frame: the velocity follows at 130/256, the text moves up.
    b->dragging = true;
    b->dragLastY = 40;
    A::py = 32;
    b->paint(g);
    EXPECT_EQ(b->dragVelocity, (-8 * 256 * 130) >> 8);
    EXPECT_EQ(TextBox::_firstVisibleLineOffset, -1 - 4);
    // Let go: the velocity falls off at 60/256 a frame while the text glides on.
    b->dragging = false;
    int previous = b->dragVelocity;
    b->paint(g);
    EXPECT_EQ(b->dragVelocity, previous + ((0 - previous) * 60 >> 8));
    for (int i = 0; i < 100; ++i)
        b->paint(g);
    EXPECT_EQ(b->dragVelocity, 0);
    // Thrown far down: it stops at the end of the text.
    b->dragging = true;
    for (int i = 0; i < 40; ++i) {
        b->dragLastY = 200;
        A::py = 100;
        b->paint(g);
    }
    EXPECT_FALSE(b->canScrollDown());
    EXPECT_EQ(b->dragVelocity, 0);
    // And back up: it stops at the top.
    for (int i = 0; i < 40; ++i) {
        b->dragLastY = 0;
        A::py = 100;
        b->paint(g);
    }
    EXPECT_EQ(TextBox::_firstVisibleLine, 0);
    EXPECT_EQ(TextBox::_firstVisibleLineOffset, -1);
    EXPECT_EQ(b->dragVelocity, 0);
    // A font 1 pixel high still drags by whole pixels.
    Reference<TextBox> flat = new TextBox(TextBox::TYPE_PIXEL);
    flat->_init(element::pack(0, 0, 100, 4), FLAT, FLAT, 11);
    flat->_setText(str(repeat(u"a|", 50)));
    flat->dragging = true;
    flat->dragLastY = 20;
    A::py = 10;
    flat->paint(g);
    EXPECT_LT(TextBox::_firstVisibleLineOffset + TextBox::_firstVisibleLine, 0 + 10);
    EXPECT_GT(TextBox::_firstVisibleLine, 0);
}

TEST_F(TextBoxTest, ANullTextShowsAsEmpty) {
    Reference<TextBox> b = box(TextBox::TYPE_PIXEL, 48);
    b->_setText(nullptr);
    EXPECT_NE(b->_getText(), nullptr);
    EXPECT_EQ(b->_getText()->length(), 0);
    EXPECT_FALSE(b->canScrollDown());
    EXPECT_TRUE(paint(b).empty());
    b->_empty();
    EXPECT_EQ(b->_getText(), nullptr);
}

// ---------------------------------------------------------------------------
// The text boxes of views
// ---------------------------------------------------------------------------

TEST_F(TextBoxTest, ViewsGiveTheirBoxALoadedStringOrTheirProvidersText) {
    testing_support::ViewTables tables;
    tables.view(defaultpkg::View::Help) = {.component = 1, .componentParameter = 1, .componentText = 3};
    tables.view(defaultpkg::View::AboutView) = {.component = 1, .componentParameter = 4};
    tables.view(defaultpkg::View::Rules) = {.component = 1, .componentParameter = 2, .componentText = 9};
    testing_support::DatabaseFiles files;
    tables.addTo(files);
    files.install(platform);
    ASSERT_TRUE(A::_initializeDatabase());
    A::_initTextBoxSupport();
    A::_loadedStrings[452] = str(u"String 452");

    A::_currentView = defaultpkg::View::Help;
    A::_setUpTextBoxForCurrentState();
    EXPECT_EQ(A::_textBox, A::_textBoxes[1]);
    EXPECT_EQ(krox::test::units(TextBox::_text), u"String 452");
    EXPECT_EQ(A::_textBoxes[1]->element, element::pack(54, 90, 372, 154));
    EXPECT_EQ(A::_textBoxes[1]->headerFont, 7);
    EXPECT_EQ(A::_textBoxes[1]->_getMoreCommand(), -128);
    // A provider that gives nothing yet, and a string that is not loaded: empty texts.
    A::_currentView = defaultpkg::View::AboutView;
    A::_setUpTextBoxForCurrentState();
    EXPECT_EQ(A::_textBox, A::_textBoxes[4]);
    EXPECT_EQ(TextBox::_text->length(), 0);
    A::_currentView = defaultpkg::View::Rules;
    A::_setUpTextBoxForCurrentState();
    EXPECT_EQ(TextBox::_text->length(), 0);
    // A view without a text box has none.
    A::_currentView = defaultpkg::View::MainMenu;
    EXPECT_EQ(A::getTextBoxComponent(), nullptr);
    A::_setUpTextBoxForCurrentState();
    EXPECT_EQ(A::_textBox, nullptr);
    // The five boxes of the table.
    const int rects[5][4] = {
        {0, 0, 480, 320}, {54, 90, 372, 154}, {26, 88, 428, 146}, {54, 152, 372, 92}, {54, 92, 372, 124}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(A::_textBoxes[i]->element,
                  element::pack(rects[i][0], rects[i][1], rects[i][2], rects[i][3]));
        EXPECT_EQ(A::_textBoxes[i]->type, TextBox::TYPE_PIXEL);
        EXPECT_EQ(A::_textBoxes[i]->font, 2);
        EXPECT_EQ(A::_textBoxes[i]->moreCommand, i == 0 ? -128 : 11);
        EXPECT_EQ(A::_textBoxes[i]->autoScroll, i == 0);
    }
}

TEST_F(TextBoxTest, LeavingATextBoxViewLeavesNoBox) {
    testing_support::ViewTables tables;
    tables.view(defaultpkg::View::Help) = {.component = 1, .componentParameter = 2, .componentText = 3};
    testing_support::DatabaseFiles files;
    tables.addTo(files);
    files.install(platform);
    ASSERT_TRUE(A::_initializeDatabase());
    A::_initTextBoxSupport();
    A::_loadedStrings[452] = str(u"Some help");
    A::enterView(defaultpkg::View::Help, false);
    ASSERT_EQ(A::_textBox, A::_textBoxes[2]);
    A::enterView(defaultpkg::View::MainMenu, false);
    EXPECT_EQ(A::_textBox, nullptr);
    EXPECT_EQ(TextBox::_text, nullptr);
}

// ---------------------------------------------------------------------------
// String validation
// ---------------------------------------------------------------------------

TEST_F(TextLayoutTest, ValidationCodes) {
    struct Case {
        const char* name;
        std::u16string text;
        int header, font, id;
        bool multi, box;
        int code;
    };
    // Area 109 is 348 x 30; 124 is 372 x 30; 130 is 372 x 124; 121 is 372 x 154; id 7
    // has no area (65,535 x 65,535).
    const std::u16string line20 = repeat(u"abc|", 20), line21 = repeat(u"abc|", 21);
    const std::u16string word = u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopq"; // 43 units, 430 px
    const Case cases[] = {
        {"fits", u"Hello", TALL, SYSTEM, 109, false, false, 0},
        {"too wide", word, TALL, SYSTEM, 109, false, false, 4},
        {"no area: never too wide", word, TALL, SYSTEM, 7, false, false, 0},
        {"no area: still a missing glyph", u"a`b", TALL, GAPS, 7, false, false, 2},
        {"a system font is never code 2", u"a`b", TALL, SYSTEM, 109, false, false, 0},
        {"too tall for one line", u"ab", SYSTEM, TALL, 4, false, false, 0},
        {"a tag's letters are looked up", u"{`}", TALL, GAPS, 7, false, false, 2},
        {"multi-line fits", u"abc|def", TALL, SYSTEM, 130, true, false, 0},
        {"multi-line too tall", line20, TALL, SYSTEM, 124, true, false, 5},
        {"20 lines", line20, TALL, SYSTEM, 7, true, false, 0},
        {"21 lines: taller than 20 lines allow", line21, TALL, SYSTEM, 7, true, false, 5},
        {"a cut word", word, TALL, SYSTEM, 130, true, false, 3},
        {"ends without a cut", u"abc def", TALL, SYSTEM, 130, true, false, 0},
        {"a missing glyph in a line", u"ab|c`d", TALL, GAPS, 130, true, false, 2},
        {"256 lines in a box", repeat(u"a|", 256), TALL, SYSTEM, 121, true, true, 0},
        {"257 lines in a box", repeat(u"a|", 257), TALL, SYSTEM, 121, true, true, 6},
        {"a word wider than a box", word, TALL, SYSTEM, 121, true, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A::_validateString(str(c.text), c.header, c.font, c.id, c.multi, c.box), c.code) << c.name;
    // Through the line check alone, 21 lines are too many.
    EXPECT_EQ(A::_isValidTextBoxContent(str(line21), 372, TALL, SYSTEM, false), 6);
    EXPECT_EQ(A::_isValidTextBoxContent(str(line20), 372, TALL, SYSTEM, false), 0);
    EXPECT_EQ(A::_isValidTextBoxContent(str(u""), 372, TALL, SYSTEM, true), 0);
    EXPECT_FALSE(A::_refersToUndefinedGlyphs(str(u"a{b}|\u00AD\u200B"), 0, 9, GAPS));
    EXPECT_TRUE(A::_refersToUndefinedGlyphs(str(u"a\u00E9"), 0, 2, GAPS));
    EXPECT_FALSE(A::_refersToUndefinedGlyphs(str(u"a\u00E9"), 0, 1, GAPS));
}

} // namespace

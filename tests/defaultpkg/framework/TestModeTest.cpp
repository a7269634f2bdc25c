// The developer test mode under scripted touches and keys: the keypad's opening
// gesture, its cells and the keys they send, the code decoder and the test aids it
// starts, and the string check over the sample bundle and over fixture check files,
// damaged ones included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/DeveloperCodes.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/lang/String.h"
#include "support/PointerScript.h"
#include "support/RecordingGraphics.h"
#include "support/SampleBundle.h"
#include "support/VirtualPlatform.h"

namespace fs = std::filesystem;

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
using A = AppZEBKROX;

// The game with the codes offered to the match cheats logged.
class CodeGame : public AppZEBKROX {
public:
    void cheat(std::int32_t code) override { cheats.push_back(code); }
    std::vector<int> cheats;
};

class TestModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        game = new CodeGame();
        A::Instance = game;
    }
    // The sample bundle, or a copy of it with files replaced.
    void loadBundle(const std::vector<std::pair<std::string, std::string>>& replaced = {}) {
        if (replaced.empty()) {
            bundle = std::make_unique<testing_support::SampleBundle>();
        } else {
            copy = fs::temp_directory_path() / ("krox-testmode-" + std::to_string(::getpid()));
            fs::remove_all(copy);
            fs::copy(testing_support::SampleBundle::directory(), copy, fs::copy_options::recursive);
            for (const auto& [name, bytes] : replaced)
                std::ofstream(copy / name, std::ios::binary) << bytes;
            bundle = std::make_unique<testing_support::SampleBundle>(copy.string());
        }
        ASSERT_TRUE(bundle->load()) << bundle->error;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        touch.emplace(platform.loop);
        g = new RecordingGraphics();
    }
    void TearDown() override {
        touch.reset();
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        if (!copy.empty())
            fs::remove_all(copy);
    }

    // One frame as _paintAppCanvas ends it: the overlays after the view.
    void frame() {
        touch->onFrame = [&] {
            g->clear();
            A::_paintView(g);
            A::_paintFontCheckResults(g, 480, 320);
            A::_paintStringCheckResults(g, 480, 320);
            A::_paintPointerDebugEntryScreen(g);
        };
        touch->frame();
        touch->onFrame = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    static void type(const std::string& keys) {
        for (char c : keys)
            A::_checkCheat(c);
    }
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            out.push_back(c.text);
        return out;
    }

    testing_support::VirtualPlatform platform;
    std::unique_ptr<testing_support::SampleBundle> bundle;
    fs::path copy;
    CodeGame* game = nullptr;
    std::optional<testing_support::PointerScript> touch;
    Reference<RecordingGraphics> g;
};

// ---------------------------------------------------------------------------
// The opening gesture
// ---------------------------------------------------------------------------

TEST_F(TestModeTest, TheGestureOpensTheKeypadOnlyWhenEachStepFits) {
    loadBundle();
    enum Kind { PRESS, RELEASE };
    struct Step {
        Kind kind;
        int x, y;
        int framesAfter; // 60 ms each
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool opens;
    } cases[] = {
        {"the gesture",
         {{PRESS, 10, 10, 26}, {RELEASE, 10, 10, 2}, {PRESS, 12, 8, 2}, {RELEASE, 12, 8, 2}},
         true},
        {"at the region's far corner",
         {{PRESS, 47, 47, 26}, {RELEASE, 47, 47, 1}, {PRESS, 0, 0, 1}, {RELEASE, 0, 0, 1}},
         true},
        {"the first press released too early",
         {{PRESS, 10, 10, 20}, {RELEASE, 10, 10, 2}, {PRESS, 10, 10, 2}, {RELEASE, 10, 10, 2}},
         false},
        {"the second press too late",
         {{PRESS, 10, 10, 26}, {RELEASE, 10, 10, 8}, {PRESS, 10, 10, 2}, {RELEASE, 10, 10, 2}},
         false},
        {"the second release too late",
         {{PRESS, 10, 10, 26}, {RELEASE, 10, 10, 2}, {PRESS, 10, 10, 8}, {RELEASE, 10, 10, 2}},
         false},
        {"a stray press in between",
         {{PRESS, 10, 10, 26},
          {RELEASE, 10, 10, 1},
          {PRESS, 300, 200, 1},
          {RELEASE, 300, 200, 1},
          {PRESS, 10, 10, 1},
          {RELEASE, 10, 10, 2}},
         false},
        {"the first press outside the corner",
         {{PRESS, 48, 10, 26}, {RELEASE, 48, 10, 2}, {PRESS, 10, 10, 2}, {RELEASE, 10, 10, 2}},
         false},
        {"the long press released outside",
         {{PRESS, 10, 10, 26}, {RELEASE, 100, 100, 2}, {PRESS, 10, 10, 2}, {RELEASE, 10, 10, 2}},
         false},
        // A press that breaks the sequence may begin it again.
        {"a fresh start after a failed try",
         {{PRESS, 10, 10, 5},
          {RELEASE, 10, 10, 3},
          {PRESS, 10, 10, 26},
          {RELEASE, 10, 10, 2},
          {PRESS, 10, 10, 2},
          {RELEASE, 10, 10, 2}},
         true},
    };
    for (const Case& c : cases) {
        A::_pointerCheatState = 0;
        A::_pointerCheatTime = 0;
        frames(3);
        for (const Step& s : c.steps) {
            if (s.kind == PRESS)
                touch->press(s.x, s.y);
            else
                touch->release(s.x, s.y);
            frames(s.framesAfter);
        }
        EXPECT_EQ(A::_pointerCheatState == 4, c.opens) << c.what << ": state " << A::_pointerCheatState;
    }
}

// ---------------------------------------------------------------------------
// The keypad
// ---------------------------------------------------------------------------

TEST_F(TestModeTest, KeypadCellsAndTheKeysTheySend) {
    loadBundle();
    A::_pointerCheatState = 4;
    frame();
    // Cell n: column n mod 3, row n div 3, 90 x 40 in the keypad's 360 x 240 at (60, 40).
    const char16_t* labels[] = {u"1", u"2", u"3", u"4", u"5",    u"6",  u"7",   u"8",
                                u"9", u"*", u"0", u"#", nullptr, u"ok", nullptr};
    std::vector<ScreenRect> cells;
    for (int n = 0; n < 15; ++n)
        cells.push_back({60 + n % 3 * 112 + 22, 40 + 6 + n / 3 * 46, 90, 40});
    std::vector<ScreenRect> fills;
    for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
        if (c.color == static_cast<int>(0xFF000000u) && c.rect.w == 90)
            fills.push_back(c.rect);
    std::vector<ScreenRect> drawnCells;
    for (int n = 0; n < 15; ++n)
        if (labels[n])
            drawnCells.push_back(cells[n]);
    EXPECT_EQ(fills, drawnCells) << g->listing();
    std::vector<std::u16string> expectedLabels;
    for (const char16_t* l : labels)
        if (l)
            expectedLabels.push_back(l);
    EXPECT_EQ(texts(), expectedLabels);
    for (const DrawCall& c : g->ofKind(DrawKind::Text))
        EXPECT_EQ(c.color, static_cast<int>(0xFFFFFFFFu));

    // A press on each key cell sends its key and ends the touch; the empty cells do nothing.
    const int keys[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '*', '0', '#', 0, 0, 0};
    for (int n = 0; n < 15; ++n) {
        if (n == 13)
            continue;
        A::_lastKeyPress = 0;
        touch->press(cells[n].x + 45, cells[n].y + 20);
        frame();
        EXPECT_EQ(A::_lastKeyPress, keys[n]) << "cell " << n;
        EXPECT_EQ(A::_pointerCount, keys[n] ? 0 : 1) << "cell " << n;
        touch->release(cells[n].x + 45, cells[n].y + 20);
        frames(2);
        EXPECT_EQ(A::_pointerCheatState, 4);
    }
    // A pressed cell shows no label while it is held.
    touch->press(cells[14].x + 45, cells[14].y + 20); // empty: the touch stays
    frame();
    touch->move(cells[4].x + 45, cells[4].y + 20);
    frame();
    EXPECT_EQ(texts().size(), expectedLabels.size() - 1);
    touch->release(cells[4].x + 45, cells[4].y + 20);
    frames(2);
    // "ok" closes it and its touch ends too: over the main menu it lies on Exit, whose
    // list must not act on the release.
    A::_currentView = defaultpkg::View::MainMenu;
    A::_lastTrigger = defaultpkg::Trigger::NONE;
    touch->press(cells[13].x + 45, cells[13].y + 20);
    frame();
    EXPECT_EQ(A::_pointerCheatState, 0);
    EXPECT_EQ(A::_pointerCheatTime, 0);
    EXPECT_EQ(A::_pointerCount, 0);
    touch->release(cells[13].x + 45, cells[13].y + 20);
    frames(2);
    EXPECT_EQ(A::_lastTrigger, defaultpkg::Trigger::NONE);
}

// ---------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------

TEST_F(TestModeTest, CodesAreStarDigitsPound) {
    loadBundle();
    struct Case {
        const char* keys;
        std::vector<int> offered;
        int fontOffset;
    } cases[] = {
        {"*#", {}, 0},           {"#", {}, 0},
        {"369#", {}, 0},                                   // no "*"
        {"*0#", {}, 0},                                    // nothing but a leading zero
        {"*369#", {0x369}, 1},                             // the font check's next page
        {"*0369#", {0x369}, 1},  {"*3690#", {0x3690}, 0},  // a digit more: another code
        {"*363#", {0x363}, -1},  {"*12*369#", {0x369}, 1}, // a new "*" starts over
        {"*1234#", {0x1234}, 0},                           // offered to the cheats, no test aid
    };
    for (const Case& c : cases) {
        game->cheats.clear();
        A::_fontCheckYOffset = 0;
        type(c.keys);
        EXPECT_EQ(game->cheats, c.offered) << c.keys;
        EXPECT_EQ(A::_fontCheckYOffset, c.fontOffset) << c.keys;
        EXPECT_EQ(A::_cheatCode, -1) << c.keys;
    }
}

TEST_F(TestModeTest, TheTestModeCodeTwiceShowsTrueThenFalse) {
    loadBundle();
    frames(2);
    type("*8378#");
    ASSERT_NE(A::_testModeOverHead, nullptr);
    EXPECT_EQ(A::_testModeOverHead->length, 2048);
    frame();
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"TST true"}));
    frames(40); // 2400 ms: still shown
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"TST true"}));
    frames(3);
    EXPECT_TRUE(texts().empty());
    type("*8378#");
    EXPECT_EQ(A::_testModeOverHead, nullptr);
    frame();
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"TST false"}));
}

TEST_F(TestModeTest, TheFontCheckShowsABitmapFontAndPagesThroughIt) {
    loadBundle();
    type("*366#");
    EXPECT_EQ(A::_fontToCheck, 0); // slot 0, the first bitmap font
    ASSERT_NE(A::_fontCheckString, nullptr);
    EXPECT_GT(A::_fontCheckString->length(), 90);
    frame();
    ASSERT_FALSE(g->calls.empty());
    EXPECT_EQ(g->calls[0].kind, DrawKind::FillRect) << g->listing();
    EXPECT_EQ(g->calls[0].rect, (ScreenRect{0, 0, 480, 320}));
    EXPECT_EQ(g->calls[0].color, static_cast<int>(0xFF666666u));
    ASSERT_GE(g->calls.size(), 2u);
    const int firstTop = g->calls[1].rect.y;
    type("*369#");
    EXPECT_EQ(A::_fontCheckYOffset, 1);
    frame();
    ASSERT_GE(g->calls.size(), 2u);
    EXPECT_EQ(g->calls[1].rect.y, firstTop - 160); // the next page
    type("*363#");
    EXPECT_EQ(A::_fontCheckYOffset, 0);
}

TEST_F(TestModeTest, TheKeypadFeedsTheCodes) {
    loadBundle();
    A::_pointerCheatState = 4;
    auto tapCell = [&](int n) {
        int x = 60 + n % 3 * 112 + 22 + 45, y = 40 + 6 + n / 3 * 46 + 20;
        touch->press(x, y);
        frame();
        touch->release(x, y);
        frames(2);
    };
    for (int cell : {9, 7, 2, 6, 7, 11}) // * 8 3 7 8 #
        tapCell(cell);
    EXPECT_NE(A::_testModeOverHead, nullptr);
    // The keys were tapped, not left held: released within the tick of their press.
    const int byte = ('8' & 0x1FF) >> 3, bit = 1 << ('8' & 7);
    EXPECT_NE(A::_keyReleases[byte] & bit, 0);
}

// ---------------------------------------------------------------------------
// The string check
// ---------------------------------------------------------------------------

// The string file: three skipped bytes, a count, then per entry id, L and the text as
// a u16 length and its bytes.
std::string stringFile(const std::vector<std::pair<int, std::string>>& entries) {
    auto u16 = [](int v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };
    std::string out = "KRS" + u16(static_cast<int>(entries.size()));
    for (const auto& [id, text] : entries)
        out += u16(id) + u16(static_cast<int>(text.size()) + 2) + u16(static_cast<int>(text.size())) + text;
    return out;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Records: string 12 too tall in area 19 (kind 1) and cut in area 10 (kind 2); string
// 40 with a character the bitmap font lacks (kind 0, font 1) and fine in a system
// font; string 41 fine; a string number out of range and a font out of range skipped.
const std::string kFailingChecks = bytes({0,    12,   2, 1, 19, 1, 1, 2,  10, 1, 1, // 12: 0:5, 1:3
                                          0,    40,   2, 0, 19, 1, 0, 52, 6,        // 40: 0:2
                                          0,    41,   1, 0, 19, 6,                  // 41: passes
                                          0x02, 0x58, 1, 0, 19, 1,                  // 600: no such string
                                          0,    41,   1, 1, 19, 9, 1,               // font 9: skipped
                                          0xFF, 0xFF});

class StringCheckTest : public TestModeTest {
protected:
    void loadFixture(const std::string& checks) {
        loadBundle({{"kroxen", stringFile({{12, std::string(70, 'a')}, {40, "Caf\xC3\xA9"}, {41, "Fine"}})},
                    {"$check", checks}});
    }
    static std::string run(const std::string& file) {
        auto data = A::Array<std::int8_t>::create(static_cast<std::int32_t>(file.size()));
        for (std::size_t i = 0; i < file.size(); ++i)
            data[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(file[i]);
        Reference<java::io::DataInputStream> in(new java::io::DataInputStream(
            Reference<java::io::InputStream>(new java::io::ByteArrayInputStream(data))));
        return A::_runStringChecks(in, static_cast<std::int32_t>(file.size()))->toUtf8();
    }
};

TEST_F(StringCheckTest, FailingChecksAreReportedByStringAndCheck) {
    loadFixture(kFailingChecks);
    type("*7874#");
    ASSERT_NE(A::_stringCheckResult, nullptr);
    EXPECT_EQ(A::_stringCheckResult->toUtf8(), "12=0:5,1:3; 40=0:2");
    frame();
    // Red, over the whole screen.
    auto text = g->ofKind(DrawKind::Text);
    ASSERT_FALSE(text.empty()) << g->listing();
    EXPECT_EQ(text[0].color, static_cast<int>(0xFFFF0000u));
    EXPECT_EQ(text[0].clip, (ScreenRect{0, 0, 480, 320}));
    // The same code hides it.
    type("*7874#");
    EXPECT_EQ(A::_stringCheckResult, nullptr);
    frame();
    EXPECT_TRUE(g->ofKind(DrawKind::Text).empty());
}

TEST_F(StringCheckTest, ADamagedFileSaysWhereItStopped) {
    loadFixture(kFailingChecks);
    struct Case {
        std::size_t length;
        const char* report;
    } cases[] = {
        {0, "check file damaged at byte 0"},
        {1, "check file damaged at byte 0"},
        {2, "check file damaged at byte 2"},           // no count
        {5, "check file damaged at byte 3"},           // a check cut short
        {10, "12=0:5; check file damaged at byte 10"}, // the second check's second font missing
        {11, "12=0:5,1:3; check file damaged at byte 11"},
        {kFailingChecks.size() - 2, "12=0:5,1:3; 40=0:2; check file damaged at byte 39"}, // no end mark
        {kFailingChecks.size(), "12=0:5,1:3; 40=0:2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(kFailingChecks.substr(0, c.length)), c.report) << c.length << " bytes";
    // A count larger than the file: stops at its end, no more.
    EXPECT_EQ(run(bytes({0, 41, 127, 0, 19, 6})), "check file damaged at byte 6");
}

TEST_F(StringCheckTest, TheSampleBundlePassesAndKeepsItsStrings) {
    loadBundle();
    std::vector<std::string> before;
    for (int id = 0; id < A::LOADED_STRING_COUNT; ++id)
        before.push_back(A::getString(id) ? A::getString(id)->toUtf8() : "<none>");
    auto groups = A::_resourceGroupsToLoadLoader;
    type("*7874#");
    ASSERT_NE(A::_stringCheckResult, nullptr);
    EXPECT_EQ(A::_stringCheckResult->toUtf8(), "");
    EXPECT_EQ(A::_resourceGroupsToLoadLoader, groups);
    for (int id = 0; id < A::LOADED_STRING_COUNT; ++id)
        EXPECT_EQ(A::getString(id) ? A::getString(id)->toUtf8() : "<none>", before[id]) << id;
    frame();
    EXPECT_TRUE(g->calls.empty()) << g->listing();
}

TEST_F(StringCheckTest, AMissingFileAndABusyLoaderAreSaidSo) {
    loadBundle();
    A::_STRING_CHECK_RESOURCE_NAME = new java::lang::String(u"/$nothing");
    type("*7874#");
    EXPECT_EQ(A::_stringCheckResult->toUtf8(), "check file missing");
    type("*7874#");
    A::_resourceLoadingState = 2;
    type("*7874#");
    EXPECT_EQ(A::_stringCheckResult->toUtf8(), "string check refused while loading");
    A::_resourceLoadingState = 0;
}

} // namespace

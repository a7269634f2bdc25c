// The name keyboard: its keys under scripted touches (a press highlights, a release
// types once, the enter key's four cells, the space bar), the 12-unit buffer, and the
// name check with its reasons.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "java/lang/StringBuffer.h"
#include "support/CareerFixture.h"
#include "support/PointerScript.h"

namespace {

namespace Trigger = defaultpkg::Trigger;
using krox::test::str;

struct Point {
    int x, y;
};
// The centre of key cell (row, column) with the default layout.
constexpr Point cell(int row, int column) {
    return {77 + 29 * column + 14, 72 + 31 * row + 15};
}
constexpr Point Q = cell(0, 0), W = cell(0, 1), A_KEY = cell(1, 0), BACKSPACE = cell(0, 10);
constexpr Point ENTER_LOWER_RIGHT = {395, 164}; // the last pixel of the cell of id 32
// The space bar's probe is (236, 180).
constexpr Point SPACE = {164 + 72, 165 + 15};

class NameKeyboardTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // These two strings and the second slot's name are the names the check later rejects as
        // taken, while slot 0's own name ACE is accepted.
        A::_loadedStrings[150] = str(u"GRIMHOLD");
        A::_loadedStrings[160] = str(u"VREK");
        A::cawCount = 2;
        A::CAW_NAME[0] = str(u"ACE");
        A::CAW_NAME[1] = str(u"BLAZE");
        A::selectedCawIndex = 0;
        A::currentItemGroup = 0;
        // The keyboard's statics keep their values across the tests of one process.
        A::selectedKeyId = 0;
        A::pointerSelect = false;
        A::cawNameInvalidReasonStringIndex = 0;
        // The keyboard is opened after the stored name is set, so its buffer starts on that name.
        game->hook_initCawVirtualKeyboard();
        touch.emplace(platform.loop);
    }
    // The pointer script is dropped before the fixture's own teardown runs.
    void TearDown() override {
        touch.reset();
        CareerFixture::TearDown();
    }

    std::u16string buffer() { return krox::test::units(A::sb->toString()); }
    void setBuffer(const std::u16string& text) { A::initStringBuffer(str(text)); }
    // One frame of the keyboard's tick after the pointer update.
    void tick() {
        // The hook is cleared after the frame, so later frames of the script do not tick the
        // keyboard.
        touch->onFrame = [this] { game->hook_tickCawVirtualKeyboard(); };
        touch->frame();
        touch->onFrame = nullptr;
    }
    void tap(Point p) {
        touch->press(p.x, p.y);
        tick();
        touch->release(p.x, p.y);
        tick();
        tick();
    }

    std::optional<testing_support::PointerScript> touch;
};

// A null stored name opens the keyboard on an empty buffer.
TEST_F(NameKeyboardTest, OpensOnTheStoredName) {
    EXPECT_EQ(buffer(), u"ACE");
    EXPECT_EQ(A::selectedKeyId, 0);
    EXPECT_TRUE(A::secondCawEditorLevel);
    A::CAW_NAME[0] = nullptr;
    game->hook_initCawVirtualKeyboard();
    EXPECT_EQ(buffer(), u"");
}

TEST_F(NameKeyboardTest, KeysTypeOnRelease) {
    const struct {
        const char* what;
        std::u16string before;
        std::vector<Point> taps;
        std::u16string after;
        bool enter;
    } cases[] = {
        {"a letter", u"AB", {Q}, u"ABQ", false},
        {"the 13th unit is ignored", u"ABCDEFGHIJKL", {W}, u"ABCDEFGHIJKL", false},
        {"then backspace removes the 12th", u"ABCDEFGHIJKL", {W, BACKSPACE}, u"ABCDEFGHIJK", false},
        {"backspace on nothing", u"", {BACKSPACE}, u"", false},
        {"space", u"A", {SPACE, A_KEY}, u"A A", false},
        {"enter on an empty buffer", u"", {cell(1, 9)}, u"", true},
        {"the enter key's lower right cell", u"X", {ENTER_LOWER_RIGHT}, u"X", true},
        {"the screen corner", u"X", {{0, 0}}, u"X", false},
        {"the first column of the next key", u"X", {{77 + 29, 80}}, u"XW", false},
    };
    for (const auto& c : cases) {
        // Each case reuses the same keyboard, so the buffer is reset before its taps.
        setBuffer(c.before);
        bool entered = false;
        for (Point p : c.taps) {
            touch->press(p.x, p.y);
            tick();
            touch->release(p.x, p.y);
            // The trigger is cleared before the release tick, so entered records only a
            // KEYBOARD_INPUT raised by that tick.
            A::_lastTrigger = Trigger::NONE;
            tick();
            entered = entered || A::_lastTrigger == Trigger::KEYBOARD_INPUT;
            // The third tick runs after the release has been handled; the selection is -1 by then,
            // as the highlight test shows.
            tick();
        }
        EXPECT_EQ(buffer(), c.after) << c.what;
        EXPECT_EQ(entered, c.enter) << c.what;
    }
}

// A press only highlights key 0, Q, and sets pointerSelect; sliding to W moves the highlight to
// key 1, and the release types W once and clears the highlight to -1.
TEST_F(NameKeyboardTest, APressHighlightsAndOnlyTheReleaseKeyTypes) {
    setBuffer(u"");
    touch->press(Q.x, Q.y);
    tick();
    EXPECT_EQ(A::selectedKeyId, 0);
    EXPECT_TRUE(A::pointerSelect);
    EXPECT_EQ(buffer(), u"");
    // Slid to another key and released there: that key, once.
    touch->move(W.x, W.y);
    tick();
    EXPECT_EQ(A::selectedKeyId, 1);
    touch->release(W.x, W.y);
    tick();
    tick();
    EXPECT_EQ(buffer(), u"W");
    EXPECT_EQ(A::selectedKeyId, -1);
    // Released outside every key: nothing, and no highlight.
    touch->press(Q.x, Q.y);
    tick();
    // The release at (10, 10) lies outside every key, so nothing is typed.
    touch->move(10, 10);
    touch->release(10, 10);
    tick();
    EXPECT_EQ(buffer(), u"W");
    EXPECT_EQ(A::selectedKeyId, -1);
}

TEST_F(NameKeyboardTest, TheNameCheckAndItsReasons) {
    const struct {
        std::u16string typed;
        bool valid;
        int reason;
    } cases[] = {
        {u"   ", false, 88},      {u"GRIMHOLD", false, 89}, {u"VREK", false, 89}, {u"BLAZE", false, 89},
        {u"ACE", true, 89},       {u" Z ", true, 89},       {u"", false, 88},     {u"NEWNAME", true, 88},
        {u"grimhold", false, 89}, // upper-cased before the check
    };
    // The reason index keeps its last value when a name is valid: ACE passes yet reads 89, left
    // from BLAZE, and NEWNAME reads 88, left from the empty name.
    for (const auto& c : cases) {
        setBuffer(c.typed);
        EXPECT_EQ(game->hook_isCawNameValid(), c.valid) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(A::cawNameInvalidReasonStringIndex, c.reason)
            << std::string(c.typed.begin(), c.typed.end());
    }
    A::_loadedStrings[89] = str(u"TAKEN");
    // The invalid-name view's text is the string at the current reason index, here 89.
    EXPECT_EQ(krox::test::units(game->getTextForView_CawNameInvalid()), u"TAKEN");
    // Applying stores the name trimmed and upper-cased; declining restores the buffer.
    setBuffer(u" Z ");
    // Applying stores the buffer trimmed and upper-cased, so " Z " becomes "Z" in slot 0.
    game->hook_applyCawVirtualKeyboardChanges();
    EXPECT_EQ(krox::test::units(A::CAW_NAME[0]), u"Z");
    A::sb->append(u'Q');
    // Declining drops the appended Q and brings back the applied "Z".
    game->hook_declineCawVirtualKeyboardChanges();
    EXPECT_EQ(buffer(), u"Z");
}

TEST_F(NameKeyboardTest, TheTypingOperationTypesTheSelectedKey) {
    setBuffer(u"");
    // Key 29 types '.' and key 30 types '-', while an id of -1 types nothing.
    A::selectedKeyId = 29;
    game->hook_inputChar();
    A::selectedKeyId = 30;
    game->hook_inputChar();
    A::selectedKeyId = -1;
    game->hook_inputChar();
    EXPECT_EQ(buffer(), u".-");
    EXPECT_TRUE(game->hook_isCawVirtualKeyboardNeeded() || A::getEffectiveCawItemGroup() != 0);
    EXPECT_FALSE(game->hook_isCawEditorVirtualKeyboardSelectNeeded());
}

} // namespace

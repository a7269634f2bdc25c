// The fame tally painted on a stepped clock with the sample strings: the lines that do
// not apply passed one a frame, the stepped multiplier, the counter's ease to the
// total, the skip to the total, one booking per state and the band's rise.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "support/RecordingGraphics.h"
#include "support/SampleGameTest.h"

namespace {

using A = defaultpkg::AppZEBKROX;
using testing_support::DrawKind;

class FameTallyPainterTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        if (HasFatalFailure())
            return;
        // Texts drawn as strings, so that the recording holds them.
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
        A::fcTitleWon = A::fcSignatureMovePerformed = false;
        A::fcWinStreak = A::fcComebackVictoryCounter = A::fcStyleActionCounter = 0;
        A::fcReversals = A::fcShowboatCounter = A::fcEscapePinOrSubmissionCount = 0;
        A::fameBase = 500;
        A::fameTotal = 500;
        A::_clock->_time = 10000;
        start(0, 2000);
    }
    // The tally entering `state` now, as the outro starts it.
    static void start(int state, int duration) {
        A::fameCalculatorState = state;
        A::fameCalculatorStateDuration = duration;
        A::fameCalculatorStateStartTime = A::_clock->getTime();
        A::fameCalculatorStateFirstEnter = true;
        A::fameStateDividedTime = 500;
    }
    // One frame: the clock moves `ms`, the outro's tick moves to the next state when
    // this one's time is over, then the tally paints in the whole-screen frame.
    void frame(int ms = 40) {
        A::_clock->_time += ms;
        if (A::fameCalculatorState < 11 &&
            A::_clock->getTime() - A::fameCalculatorStateStartTime >= A::fameCalculatorStateDuration)
            A::advanceFameCalculatorState(0);
        g->clear();
        A::prePaint(g);
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
        A::paintFameCalculator();
        A::_endIf();
    }
    std::string texts() const {
        std::string all;
        for (const auto& c : g->ofKind(DrawKind::Text)) {
            all += std::string(c.text.begin(), c.text.end());
            all += '|';
        }
        return all;
    }
    // The y of the first text drawn whose content starts with `prefix`.
    int textY(const std::string& prefix) const {
        for (const auto& c : g->ofKind(DrawKind::Text))
            if (std::string(c.text.begin(), c.text.end()).rfind(prefix, 0) == 0)
                return c.y;
        return -1;
    }
};

TEST_F(FameTallyPainterTest, NoBonusLinePassesOneStateAFrameDrawingNothing) {
    frame();
    EXPECT_NE(texts().find("Fame 500"), std::string::npos) << texts();
    A::_clock->_time += 2000;
    for (int state = 1; state <= 8; ++state) {
        frame(1);
        EXPECT_EQ(A::fameCalculatorState, state + 1) << "skipped in its first frame";
        EXPECT_TRUE(g->calls.empty()) << state << "\n" << g->listing();
        if (state < 8) {
            EXPECT_EQ(A::fameCalculatorStateDuration, 1000);
        }
    }
    frame(1);
    EXPECT_EQ(A::fameCalculatorState, 9) << "eight frames after state 0";
    EXPECT_NE(texts().find("Fame 500"), std::string::npos);
    EXPECT_EQ(A::fameCalculatorBonus, 0);
}

TEST_F(FameTallyPainterTest, TheMultiplierStepsEveryHalfSecond) {
    // One reversal: 2 with no multiplier.
    A::fcReversals = 1;
    start(6, 1000);
    frame(0);
    EXPECT_EQ(texts().rfind("Reversals: 2|", 0), 0u) << texts();
    EXPECT_EQ(texts().find("Bonus"), std::string::npos) << texts();

    // Four: 2, 4, 6, 8 from 0, 500, 1000 and 1500 ms (the step lands in the first
    // millisecond after each), held to the end at 2500.
    A::fcReversals = 4;
    A::fameCalculatorBonus = 0;
    start(6, 2500);
    const struct {
        int at;
        const char* shown;
    } steps[] = {{0, "Reversals: 2 Bonus 1%"},    {499, "Reversals: 2 Bonus 1%"},
                 {501, "Reversals: 4 Bonus 2%"},  {1001, "Reversals: 6 Bonus 3%"},
                 {1500, "Reversals: 8 Bonus 4%"}, {2499, "Reversals: 8 Bonus 4%"}};
    const int t0 = A::_clock->getTime();
    for (const auto& s : steps) {
        A::_clock->_time = t0 + s.at;
        frame(0);
        EXPECT_EQ(texts().rfind(s.shown, 0), 0u) << s.at << ": " << texts();
    }
    EXPECT_EQ(A::fameCalculatorBonus, 500 * 8 / 100) << "booked once: 2 % per reversal";
}

TEST_F(FameTallyPainterTest, TheCounterEasesUpToTheTotalAndEachStateBooksOnce) {
    A::fameBase = 50;
    A::fcSignatureMovePerformed = true; // 20 %: 10
    A::fcShowboatCounter = 1;           // 3 %: 1
    A::fameTotal = 61;
    frame();
    EXPECT_NE(texts().find("Fame 50|"), std::string::npos) << texts();
    int frames = 0;
    while (A::fameCalculatorState < 10 && frames < 400) {
        frame();
        ++frames;
    }
    EXPECT_EQ(A::fameCalculatorBonus, 11) << "10 and 1, each booked once";
    EXPECT_NE(texts().find("Fame 61|"), std::string::npos) << "reached: " << texts();
}

TEST_F(FameTallyPainterTest, ASkipToTheTotalShowsOnlyIt) {
    A::fameTotal = 1234;
    start(11, 1000);
    frame();
    EXPECT_EQ(texts(), "Total fame 1234|") << g->listing();
    EXPECT_EQ(A::fameCalculatorBonus, 0);
}

TEST_F(FameTallyPainterTest, TheBandRisesToTheMiddleInState10) {
    start(9, 1000);
    frame(0);
    EXPECT_EQ(A::fcFameY, 240);
    const int atRest = textY("Fame");
    ASSERT_GE(atRest, 240);
    ASSERT_LT(atRest, 272);
    start(10, 400);
    frame(200);
    EXPECT_EQ(textY("Fame"), atRest - 40) << "halfway";
    A::_clock->_time += 199;
    frame(0);
    EXPECT_LT(textY("Fame"), atRest - 78);
    // The end of state 10: the band at 160.
    A::_clock->_time = A::fameCalculatorStateStartTime + 400;
    g->clear();
    A::prePaint(g);
    A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
    A::paintFameCalculator();
    A::_endIf();
    EXPECT_EQ(textY("Fame"), atRest - 80);
}

} // namespace

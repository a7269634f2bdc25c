// The set-up of the pin and submission struggles: the message, where the bar starts,
// how often the pad asked for changes (by the health of the wrestler underneath) and
// the bar's speeds; and the reversal pie's animation.

#include <gtest/gtest.h>

#include <array>

#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::MatchRule::STANDARD;
using defaultpkg::MatchRule::TIME_LIMIT;
using defaultpkg::MatchRule::TIMED_HOLDS;
using A = AppZEBKROX;
namespace Text = defaultpkg::Text;

// Each test runs against a fresh match from MatchFixture and reads back the battle fields on A
// that initPin, initSubmission and setPieAnim leave behind.
class StrugglesTest : public testing_support::MatchFixture {
protected:
    // initPin and initSubmission change static state on A, so a full tear-down and set-up puts
    // each case back on an unchanged match.
    void restart() {
        TearDown();
        SetUp();
    }
    // The string of the live game message, -1 for none.
    static int message() {
        // Slots are scanned in order and the first game message found wins, so a case expects
        // exactly one message to be live.
        for (int i = 0; i < A::FX_SLOTS; ++i)
            if (A::fxType[i] == A::FX_GAME_MESSAGE)
                return A::fxPar1[i];
        return -1;
    }
};

TEST_F(StrugglesTest, PinsAndSubmissions) {
    enum Kind { PIN, SUBMISSION };
    struct Case {
        const char* what;
        Kind kind;
        bool byPlayer;
        int rules;
        // For a player pinned on STANDARD rules, the health changes only the interval: 1000 gives
        // 126 and 500 gives 47.
        int health;                         // of the wrestler underneath
        int heldAttribute, holderAttribute; // attribute 2, submissions only
        // The expected message, starting bar position, interval between pad changes, speed with no
        // key and with a wrong key (checked against the same value), and speed with the right key.
        int message, position, interval, noKey, correct;
    } cases[] = {
        {"the player pins a fresh opponent", PIN, true, STANDARD, 1000, 0, 0, Text::PLAYER_PINS, 999, 14, -38,
         -8},
        {"the player pins a spent opponent", PIN, true, STANDARD, 0, 0, 0, Text::PLAYER_PINS, 999, 151, -38,
         -8},
        {"the player is pinned at full health", PIN, false, STANDARD, 1000, 0, 0, Text::PLAYER_PINNED, 1, 126,
         6, 28},
        {"at half health", PIN, false, STANDARD, 500, 0, 0, Text::PLAYER_PINNED, 1, 47, 6, 28},
        {"a pin that scores", PIN, true, TIME_LIMIT, 1000, 0, 0, Text::PIN_SCORED, 999, 14, -38, -8},
        {"the player holds", SUBMISSION, true, STANDARD, 1000, 0, 0, Text::PLAYER_HOLDS, 500, 14, -30, 20},
        {"the player is held", SUBMISSION, false, STANDARD, 1000, 0, 0, Text::PLAYER_HELD, 500, 100, -36, 22},
        {"a hold that scores", SUBMISSION, false, TIME_LIMIT, 1000, 0, 0, Text::HOLD_SCORED, 500, 100, -36,
         22},
        {"in a timed-holds match too", SUBMISSION, true, TIMED_HOLDS, 1000, 0, 0, Text::HOLD_SCORED, 500, 14,
         -30, 20},
        {"a weak holder: beyond 1000 counts as 1000", SUBMISSION, true, STANDARD, 1000, 10, 0,
         Text::PLAYER_HOLDS, 500, 14, -30, 20},
        {"a strong holder on a spent wrestler: below 0 counts as 0", SUBMISSION, true, STANDARD, 0, 0, 10,
         Text::PLAYER_HOLDS, 500, 86, -30, 20},
        {"a held player at 500: squared, 250", SUBMISSION, false, STANDARD, 500, 0, 0, Text::PLAYER_HELD, 500,
         57, -36, 22},
        {"the attributes weigh 12 each", SUBMISSION, true, STANDARD, 440, 5, 0, Text::PLAYER_HOLDS, 500, 68,
         -30, 20},
    };
    for (const Case& c : cases) {
        // The first case runs on the state SetUp built; every later one restarts first.
        if (&c != &cases[0])
            restart();
        A::matchRules = c.rules;
        // A non-zero tick shows that both inits take the current gameTick as
        // battleDirectionChangeTick.
        A::gameTick = 64;
        // Starting at 5 shows that a pin resets the counter to 0 and a submission leaves it alone.
        A::pinCounter = 5;
        // byPlayer decides who is underneath, whose health is set, and who holds, whose attribute
        // 2 is set.
        Wrestler& under = c.byPlayer ? opponent() : player();
        Wrestler& over = c.byPlayer ? player() : opponent();
        under.health = c.health;
        under.attributes[2] = c.heldAttribute;
        over.attributes[2] = c.holderAttribute;
        if (c.kind == PIN)
            A::initPin(c.byPlayer);
        else
            A::initSubmission(c.byPlayer);
        EXPECT_EQ(message(), c.message) << c.what;
        EXPECT_EQ(A::battlePosition, c.position) << c.what;
        EXPECT_EQ(A::battleDirectionChangeInterval, c.interval) << c.what;
        EXPECT_EQ(A::battleNoKeySpeed, c.noKey) << c.what;
        EXPECT_EQ(A::battleWrongKeySpeed, c.noKey) << c.what;
        EXPECT_EQ(A::battleCorrectKeySpeed, c.correct) << c.what;
        EXPECT_EQ(A::battleDirectionChangeTick, 64) << c.what;
        EXPECT_EQ(A::pinCounter, c.kind == PIN ? 0 : 5) << c.what;
    }
}

// The pad asked for first is right, down or left, never up.
TEST_F(StrugglesTest, TheFirstPromptIsNeverUp) {
    // Counts how often each pad index from 0 to 3 is asked for first over 300 inits that alternate
    // which side pins; index 3 must never appear.
    std::array<int, 4> seen{};
    for (int i = 0; i < 300; ++i) {
        A::initPin(i % 2 == 0);
        ASSERT_GE(A::battleDirection, 0);
        ASSERT_LE(A::battleDirection, 3);
        ++seen[A::battleDirection];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(seen[3], 0);
}

TEST_F(StrugglesTest, ThePieStartsFromItsFirstFrame) {
    // Non-zero values before the call show that setPieAnim resets the state to 0 and both the
    // frame time and the timer to 1.
    A::pieAnimState = 4;
    A::pieAnimFrameTime = 9;
    A::pieAnimTimer = 7;
    A::setPieAnim(2);
    EXPECT_EQ(A::pieAnim, 2);
    EXPECT_EQ(A::pieAnimState, 0);
    EXPECT_EQ(A::pieAnimFrameTime, 1);
    EXPECT_EQ(A::pieAnimTimer, 1);
}

} // namespace

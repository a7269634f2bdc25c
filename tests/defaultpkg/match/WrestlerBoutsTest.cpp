// The longer rows of the state machine on the match fixture: runs (rebounds, the stop
// after the second, crashes and the running attacks), the dive from the corner (its
// stretched clip and its landing, reversed or not), the pin's count and the ends of
// pins and holds, the finisher's exits of both wrestlers, and the carry's throw.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/String.h"
#include "support/MatchFixture.h"
#include "support/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Clock;
using defaultpkg::Wrestler;
using testing_support::collide;
using testing_support::place;
using testing_support::QueuedMove;
using testing_support::queuedMoves;
namespace Flag = defaultpkg::CollisionFlag;
namespace Property = defaultpkg::WrestlerProperty;
namespace Sound = defaultpkg::Sound;
using A = AppZEBKROX;
using W = Wrestler;
using C = defaultpkg::CAnimations;

class WrestlerBoutsTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        A::matchState = A::MATCH_STATE_STARTED;
        A::battlePosition = 500;
    }
    static void clearEffects() {
        for (int i = 0; i < A::FX_SLOTS; ++i)
            A::fxType[i] = 0;
        A::firstEmptyFx = 0;
        A::lastActiveFx = 0;
    }
    // The states w goes through in `steps` steps (a new entry at each change), with the
    // tick of each change.
    std::vector<std::pair<int, int>> track(Wrestler& w, int steps) {
        std::vector<std::pair<int, int>> seen{{w.state, A::gameTick}};
        for (int i = 0; i < steps; ++i) {
            step();
            if (w.state != seen.back().first)
                seen.push_back({w.state, A::gameTick});
        }
        return seen;
    }
};

// ---------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------

// Off the ropes twice: the run goes on after the first rebound, and stops 36 ticks
// into the run that follows the second.
TEST_F(WrestlerBoutsTest, ARunStopsAfterItsSecondRebound) {
    Wrestler& p = player();
    place(p, 0, 0, 0);
    place(opponent(), 0, 70000, 384, false);
    p.setState(W::STATE_RUN);
    collide();
    const auto seen = track(p, 200);
    ASSERT_EQ(seen.size(), 6u);
    const int expected[] = {2, 7, 2, 7, 2, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(seen[i].first, expected[i]) << i;
    EXPECT_GT(seen[3].second - seen[2].second, 36) << "the run between the rebounds is longer";
    EXPECT_EQ(seen[5].second - seen[4].second, 38) << "the first step more than 36 ticks in";
    EXPECT_FALSE(p.isProperty(Property::REBOUNDED_ODD | Property::REBOUNDED_TWICE));
}

// Where a run meets a limit: the ropes rebound it, a corner, the barrier and the
// apron stop it; whipped (recovering) it is knocked there, and crashes outside.
TEST_F(WrestlerBoutsTest, ARunMeetsTheLimits) {
    Wrestler& p = player();
    const struct {
        const char* what;
        int x, y, direction;
        bool inRing, whipped;
        int next;
    } cases[] = {
        {"the ropes", 30000, 0, 0, true, false, W::STATE_ROPE_REBOUND},
        {"the ropes, whipped", 30000, 0, 0, true, true, W::STATE_ROPE_REBOUND},
        {"a corner", 30000, 33000, 0, true, false, W::STATE_STAND},
        {"a corner, whipped", 30000, 33000, 0, true, true, W::STATE_STAND},
        {"the barrier", 70000, 0, 0, false, false, W::STATE_STAND},
        {"the barrier, whipped", 70000, 0, 0, false, true, W::STATE_CRASH},
        {"the apron", 56000, 0, 256, false, false, W::STATE_STAND},
        {"the apron, whipped", 56000, 0, 256, false, true, W::STATE_CRASH},
    };
    for (const auto& c : cases) {
        A::gameTick = 1000;
        p.setState(W::STATE_STAND);
        p.knockedUntilTick = 0;
        p.recoveryUntilTick = c.whipped ? 1200 : 0;
        place(p, c.x, c.y, c.direction, c.inRing);
        place(opponent(), -60000, 60000, 0, !c.inRing);
        p.setState(W::STATE_RUN);
        collide();
        const auto seen = track(p, 20);
        ASSERT_GE(seen.size(), 2u) << c.what;
        EXPECT_EQ(seen[1].first, c.next) << c.what;
        EXPECT_EQ(p.knockedUntilTick, c.whipped && c.next != W::STATE_ROPE_REBOUND ? 1200 : 0) << c.what;
    }
    // Running along the ropes goes on.
    p.setState(W::STATE_STAND);
    p.recoveryUntilTick = 0;
    place(p, 34816, -20000, 128);
    p.setState(W::STATE_RUN);
    collide();
    const auto along = track(p, 8);
    EXPECT_EQ(along.size(), 1u);
}

// The running attacks: the computer at a near opponent it faces, either runner when
// they touch; the player with the button held and an attack loaded, or without one
// (the opponent ducks the run). A runner's contact zone is stretched along the run:
// 9000 ahead is near, 5000 touching.
TEST_F(WrestlerBoutsTest, RunnersAttackOnContact) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    auto runAt = [&](Wrestler& runner, Wrestler& other, int gap, int otherState) {
        A::gameTick = 1000;
        clearEffects();
        runner.recoveryUntilTick = other.recoveryUntilTick = 0;
        runner.setState(W::STATE_STAND);
        other.setState(otherState);
        place(runner, -gap / 2, 0, 0);
        place(other, gap - gap / 2, 0, 256);
        runner.setState(W::STATE_RUN_AT_OPPONENT);
        collide();
    };
    // The computer (AI 3) near a standing opponent: a clothesline (charging, not yet
    // touching), a spear one time in five.
    A::aiState = 3;
    int spears = 0;
    int clotheslines = 0;
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        runAt(o, p, 9000, W::STATE_STAND);
        Clock::_Random->setSeed(seed);
        step();
        spears += o.state == W::STATE_SPEAR ? 1 : 0;
        clotheslines += o.state == W::STATE_CLOTHESLINE_CHARGE ? 1 : 0;
    }
    EXPECT_EQ(spears + clotheslines, 40);
    EXPECT_GT(spears, 2);
    EXPECT_GT(clotheslines, 2 * spears);
    // At a lying opponent it drops the elbow.
    runAt(o, p, 9000, W::STATE_LYING_ON_BACK);
    step();
    EXPECT_EQ(o.state, W::STATE_ELBOW_DROP_CHARGE);
    EXPECT_EQ(p.state, W::STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_BACK);
    // Other intentions stop the run or walk on.
    A::aiState = 0;
    runAt(o, p, 40000, W::STATE_STAND);
    step();
    EXPECT_EQ(o.state, W::STATE_STAND);
    A::aiState = 1;
    runAt(o, p, 40000, W::STATE_STAND);
    step();
    EXPECT_EQ(o.state, W::STATE_WALK);
    A::aiState = 0;

    // The player touching with no attack loaded: the opponent ducks, and whips the
    // runner by at once.
    runAt(p, o, 5000, W::STATE_STAND);
    A::gameLoadedAction = 0;
    step();
    EXPECT_EQ(o.state, W::STATE_WHIP);
    EXPECT_EQ(o.previousState, W::STATE_DUCK);
    EXPECT_EQ(p.state, W::STATE_RECEIVE_WHIP);
    EXPECT_EQ(p.recoveryUntilTick, A::gameTick + 108);
    // With a clothesline loaded and the button held: the clothesline at the swipe's
    // power, the loaded action spent.
    runAt(p, o, 5000, W::STATE_STAND);
    A::gameLoadedAction = A::ACTION_CLOTHESLINE;
    A::gameActionButtonPressed = true;
    A::collarAngle = 300;
    A::aiPrimaryReversalPossibility = 0;
    step();
    EXPECT_EQ(p.state, W::STATE_CLOTHESLINE);
    EXPECT_EQ(o.state, W::STATE_RECEIVE_CLOTHESLINE);
    EXPECT_EQ(A::gameLoadedAction, 0);
    ASSERT_FALSE(queuedMoves().empty());
    EXPECT_EQ(queuedMoves()[0].power, 300 << 3);
    // The joystick takes a free runner into a walk.
    runAt(p, o, 40000, W::STATE_STAND);
    A::gameKeys = 1;
    A::gameKeyAngle = 200;
    step();
    EXPECT_EQ(p.state, W::STATE_WALK);
    EXPECT_EQ(p.direction, 200);
}

// A whipped runner shows the tired run until its recovery ends.
TEST_F(WrestlerBoutsTest, AWhippedRunWakesUp) {
    Wrestler& p = player();
    place(p, -30000, 0, 0);
    place(opponent(), 0, 70000, 0, false);
    p.recoveryUntilTick = 6;
    p.setState(W::STATE_RUN);
    EXPECT_EQ(p.animation, C::RUN_INACTIVE);
    step();
    step();
    EXPECT_EQ(p.animation, C::RUN_INACTIVE) << "tick 4";
    step();
    EXPECT_EQ(p.animation, C::RUN_ACTIVE) << "tick 6";
    EXPECT_EQ(p.animationTime, 512) << "started again";
}

// ---------------------------------------------------------------------------
// The dive
// ---------------------------------------------------------------------------

// In the air the clip lasts as long as the flight still does: the dive aims at half the
// reach, 20480 / 2 from a standing opponent and 16384 / 2 from a lying one, covering
// 2808 a step. Started k steps from there, after one step k - 1 steps remain.
TEST_F(WrestlerBoutsTest, TheDivesClipFollowsTheFlight) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    for (auto [lying, reach] : {std::pair{false, 20480}, {true, 16384}}) {
        for (int k : {3, 6, 9}) {
            A::gameTick = 500;
            o.setState(lying ? W::STATE_LYING_ON_BACK : W::STATE_STAND);
            const int distance = reach / 2 + 2808 * k;
            place(o, 20000, 0, 256);
            place(p, 20000 - distance, 0, 0);
            collide();
            p.setState(W::STATE_DIVE);
            step();
            const int e = A::gameTick - p.stateStartTick;
            EXPECT_EQ(p.x, 20000 - distance + 2808) << reach << " " << k;
            EXPECT_EQ(p.animationLength, (k - 1 + e) * 1000 / 36) << (lying ? "lying, " : "standing, ") << k;
            EXPECT_EQ(p.animationTime, e * 89600 / 1000);
        }
    }
}

// Landing: the diver lands (45) turned round, its clip at 4147, with sound 11. Not
// reversed, the opponent goes down (42 standing, 33 lying) letting go of its weapon and
// the dive's hit (move 8) is queued; reversed, the opponent sidesteps or rolls away and
// the reversed dive (move 28) lands on the diver.
TEST_F(WrestlerBoutsTest, ADiveLandsOrIsReversed) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    struct Case {
        const char* what;
        bool computerDives;
        bool lying;
        int chance;         // the computer's reversal chance (the player's dives)
        bool reversedFirst; // the player reversed the computer's dive (state 43)
        bool armed;
        std::vector<int> next; // the opponent's state after the landing
        int move;
    } cases[] = {
        {"onto a standing computer", false, false, 0, false, false, {W::STATE_KNOCKED_DOWN}, 8},
        {"onto a lying computer", false, true, 0, false, false, {W::STATE_RECEIVE_STOMP}, 8},
        {"onto an armed computer", false, false, 0, false, true, {W::STATE_KNOCKED_DOWN}, 8},
        {"the computer reverses", false, false, 1000, false, false, {W::STATE_SIDESTEP}, 28},
        {"the lying computer rolls away", false, true, 1000, false, false, {25, 29}, 28},
        {"the computer dives on the player", true, false, 1000, false, false, {W::STATE_KNOCKED_DOWN}, 8},
        {"the player reversed it", true, false, 0, true, false, {W::STATE_SIDESTEP}, 28},
    };
    for (const Case& c : cases) {
        Wrestler& diver = c.computerDives ? o : p;
        Wrestler& target = c.computerDives ? p : o;
        A::gameTick = 800;
        clearEffects();
        target.setState(c.lying ? W::STATE_LYING_ON_BACK : W::STATE_STAND);
        target.setProperty(Property::HOLDS_WEAPON, c.armed);
        target.weaponIndex = 1;
        A::weaponState[1] = 2;
        place(target, 10000, 0, 256);
        place(diver, -4000, 0, 0);
        diver.setState(W::STATE_DIVE);
        collide();
        A::aiPrimaryReversalPossibility = c.chance;
        if (c.reversedFirst) {
            p.collarMode = 6;
            ASSERT_TRUE(p.canReverse()) << c.what;
            testing::internal::CaptureStderr();
            ASSERT_TRUE(p.reverse()) << c.what;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "previous state for reverse turnbuckle: 0\n");
            EXPECT_EQ(p.state, W::STATE_DIVE_REVERSED);
        }
        sounds.clear();
        // In the air until it meets the opponent.
        int steps = 0;
        while (diver.state == W::STATE_DIVE && steps < 10) {
            step();
            ++steps;
        }
        ASSERT_EQ(diver.state, W::STATE_DIVE_LANDING) << c.what;
        EXPECT_EQ(diver.animationTime, 4147 + 512 * 0) << c.what;
        EXPECT_TRUE(sounds.played(Sound::DIVE_LANDING)) << c.what;
        EXPECT_NE(std::find(c.next.begin(), c.next.end(), target.state), c.next.end())
            << c.what << ": " << target.state;
        EXPECT_FALSE(target.isProperty(Property::HOLDS_WEAPON)) << c.what;
        if (c.armed) {
            EXPECT_EQ(A::weaponState[1], A::WEAPON_DROPPED) << c.what;
        }
        const int diverFlag = diver.isPlayer ? A::FX_TRUE : A::FX_FALSE;
        const int targetFlag = target.isPlayer ? A::FX_TRUE : A::FX_FALSE;
        const int delay = A::max(1, A::readDatabase(defaultpkg::Table::MOVES, c.move, 0) * 36 / 1000);
        const std::vector<QueuedMove> expected =
            c.move == 8
                ? std::vector<QueuedMove>{{1, 8, diverFlag, 4096, delay}, {2, 8, targetFlag, 4096, delay}}
                : std::vector<QueuedMove>{{1, 28, targetFlag, 4096, delay}, {2, 28, diverFlag, 4096, delay}};
        EXPECT_EQ(queuedMoves(), expected) << c.what;
        if (!c.computerDives) {
            EXPECT_EQ(A::aiPrimaryReversalPossibility,
                      c.chance == 0 ? 15 : 1000 - A::aiReversalPossibilityPenalty(0))
                << c.what;
        }
    }
}

// ---------------------------------------------------------------------------
// Pins and holds
// ---------------------------------------------------------------------------

class WrestlerPinTest : public WrestlerBoutsTest {
protected:
    void SetUp() override {
        WrestlerBoutsTest::SetUp();
        A::_loadedStrings[320] = krox::test::str(u"{0}!");
    }
    // The pair in a pin (or a hold) with `attacker` on top, in the middle of the ring.
    void start(Wrestler& attacker, bool hold) {
        Wrestler& defender = *attacker.opponent;
        place(attacker, 0, 0, 0);
        place(defender, 6000, 0, 256);
        defender.setState(hold ? W::STATE_IN_HOLD : W::STATE_PINNED);
        attacker.setState(hold ? W::STATE_HOLD : W::STATE_PIN);
        collide();
    }
    // The texts of the sliding messages on show.
    std::vector<std::u16string> counts() {
        std::vector<std::u16string> out;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            if (A::fxType[i] == A::FX_SLIDING_MESSAGE)
                out.push_back(krox::test::units(A::fxDynamicStrings[A::fxPar1[i]]));
        return out;
    }
    // Steps, noting the match-end bell each time it rings (the bell's own once-only
    // flag reset after each step, so every win shows).
    void stepCountingBells(int n) {
        for (int i = 0; i < n; ++i) {
            step();
            bells += sounds.count(Sound::RING_BELL);
            sounds.clear();
            A::matchOutroBellPlayed = false;
        }
    }
    int bells = 0;
};

// The count: "1" after a third of the pin, "2" after two thirds, "3" at its end, then
// the win (the bell, once) and both roll apart.
TEST_F(WrestlerPinTest, ThePinCountsToThree) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    start(p, false);
    const int d = p.stateDuration;
    const int third = d / 3;
    std::vector<std::pair<int, std::u16string>> shown;
    int lastId = -1;
    while (p.state == W::STATE_PIN && A::gameTick < 1000) {
        const std::size_t before = counts().size();
        stepCountingBells(1);
        if (counts().size() > before && p.state == W::STATE_PIN) {
            shown.push_back({A::gameTick - p.stateStartTick, counts().back()});
            EXPECT_EQ(A::lastCounterMessageId, A::currentMaxId - 1);
            lastId = A::lastCounterMessageId;
        } else if (counts().size() > before) {
            shown.push_back({A::gameTick - p.previousStateStartTick, counts().back()});
            lastId = A::lastCounterMessageId;
        }
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::pair<int, std::u16string>{third / 2 * 2 + 2, u"1!"}));
    EXPECT_EQ(shown[1], (std::pair<int, std::u16string>{2 * third / 2 * 2 + 2, u"2!"}));
    EXPECT_EQ(shown[2], (std::pair<int, std::u16string>{d / 2 * 2 + 2, u"3!"}));
    EXPECT_EQ(A::pinCounter, 3);
    EXPECT_EQ(A::lastCounterMessageId, lastId);
    EXPECT_EQ(p.state, W::STATE_ROLL_OUT_OF_PIN);
    EXPECT_EQ(o.state, W::STATE_LYING_ON_BACK);
    EXPECT_EQ(o.recoveryUntilTick, A::gameTick + 72);
    stepCountingBells(60);
    EXPECT_EQ(bells, 1) << "the win once";
}

// Escapes and wins at either end of the battle: both roll apart, a win rings the bell.
TEST_F(WrestlerPinTest, EscapesAndWinsAtEitherEnd) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    const struct {
        const char* what;
        bool playerOnTop, hold;
        int battle;
        bool won;
    } cases[] = {
        {"the player pins, the computer kicks out", true, false, 0, false},
        {"the computer pins, the player kicks out", false, false, 1000, false},
        {"the player's hold wins", true, true, 1000, true},
        {"the player's hold broken", true, true, 0, false},
        {"the computer's hold wins", false, true, 0, true},
        {"the computer's hold broken", false, true, 1000, false},
    };
    for (const auto& c : cases) {
        Wrestler& top = c.playerOnTop ? p : o;
        Wrestler& bottom = c.playerOnTop ? o : p;
        A::fcEscapePinOrSubmissionCount = 0;
        bells = 0;
        A::battlePosition = 500;
        start(top, c.hold);
        stepCountingBells(3);
        EXPECT_EQ(top.state, c.hold ? W::STATE_HOLD : W::STATE_PIN) << c.what;
        A::battlePosition = c.battle;
        stepCountingBells(1);
        EXPECT_EQ(top.state, c.hold ? W::STATE_ROLL_AWAY_ON_BACK : W::STATE_ROLL_OUT_OF_PIN) << c.what;
        EXPECT_EQ(bottom.state, c.hold ? W::STATE_LYING_ON_STOMACH : W::STATE_LYING_ON_BACK) << c.what;
        EXPECT_EQ(bottom.recoveryUntilTick, A::gameTick + 72) << c.what;
        EXPECT_EQ(bells, c.won ? 1 : 0) << c.what;
        // Leaving 58 or 62 counts as the player's escape, whoever won.
        EXPECT_EQ(A::fcEscapePinOrSubmissionCount, c.playerOnTop ? 0 : 1) << c.what;
        stepCountingBells(40);
    }
    // In the tutorials the pin and the hold hand over to the tutorial: no bell.
    for (auto [state, hold] : {std::pair{11, false}, {19, true}}) {
        A::tutorialState = state;
        bells = 0;
        start(p, hold);
        A::battlePosition = 1000; // after entering the state, which sets up its struggle
        stepCountingBells(hold ? 2 : p.stateDuration / 2 + 2);
        EXPECT_EQ(bells, 0) << "tutorial " << state;
        EXPECT_NE(p.state, hold ? W::STATE_HOLD : W::STATE_PIN) << "tutorial " << state;
    }
}

// ---------------------------------------------------------------------------
// The finisher's exits
// ---------------------------------------------------------------------------

// How each of the eleven finishers leaves its two wrestlers: the state first, then the
// turns and steps in order ('t' a turn, 'f' a step forward, 'b' back). The performer's
// exit from 89 has stepped it back 6144 before.
struct Exit {
    int state;
    std::vector<std::pair<char, int>> moves;
};

struct FinisherCase {
    Exit performer, receiver;
};

const FinisherCase kFinishers[11] = {
    {{0, {{'f', 6144}}}, {23, {{'t', -128}}}},
    {{24, {{'t', 256}, {'b', 3072}}}, {23, {{'t', -128}}}},
    {{23, {{'f', 6144}}}, {23, {{'b', 3072}}}},
    {{24, {{'t', 256}, {'b', 21504}}}, {23, {{'f', 24576}}}},
    {{23, {{'t', 256}, {'b', 6144}}}, {24, {{'t', 256}, {'f', 6144}}}},
    {{23, {}}, {24, {{'t', 256}}}},
    {{23, {}}, {23, {{'t', 256}, {'f', 6144}}}},
    {{23, {{'b', 6144}}}, {23, {}}},
    {{23, {{'f', 3072}}}, {24, {{'t', 256}}}},
    {{23, {}}, {23, {{'t', -128}}}},
    {{23, {{'f', 6144}, {'t', 256}}}, {24, {{'t', 256}, {'f', 6144}}}},
};

TEST_F(WrestlerBoutsTest, EachFinisherLeavesBothInItsOwnPose) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // One side at a time, the other far outside the ring: its end alone moves it.
    auto leave = [&](Wrestler& w, int state, const Exit& exit, bool performer, int k) {
        A::gameTick = 0;
        w.setState(state);
        place(w, 0, 0, 96);
        place(*w.opponent, 0, 70000, 0, false);
        w.opponent->setState(W::STATE_STAND);
        collide();
        while (A::gameTick + 2 - w.stateStartTick <= w.stateDuration)
            step();
        int x = w.x;
        int y = w.y;
        int d = w.direction;
        if (performer) {
            x -= A::cos(d, 6144);
            y -= A::sin(d, 6144);
        }
        for (auto [kind, amount] : exit.moves) {
            if (kind == 't') {
                d = (d + amount) & 511;
            } else if (kind == 'f') {
                x += A::cos(d, amount);
                y += A::sin(d, amount);
            } else {
                x -= A::cos(d, amount);
                y -= A::sin(d, amount);
            }
        }
        step();
        const std::string what =
            std::string(performer ? "performer" : "receiver") + " of finisher " + std::to_string(k);
        EXPECT_EQ(w.state, exit.state) << what;
        EXPECT_EQ(w.direction, d) << what;
        EXPECT_EQ(w.displayDirection, d) << what;
        EXPECT_EQ(w.x, x) << what;
        EXPECT_EQ(w.y, y) << what;
    };
    for (int k = 0; k < 11; ++k) {
        p.signatureMove = static_cast<std::int8_t>(k);
        o.signatureMove = static_cast<std::int8_t>(10 - k); // the receiver's own is not read
        leave(p, W::STATE_FINISHER, kFinishers[k].performer, true, k);
        leave(o, W::STATE_RECEIVE_FINISHER, kFinishers[k].receiver, false, k);
    }
}

// ---------------------------------------------------------------------------
// The carry
// ---------------------------------------------------------------------------

// Whoever carries, and however, the carried wrestler is thrown no later than the first
// step at least 109 ticks after the carry began (steps are 2 ticks).
TEST_F(WrestlerBoutsTest, TheCarryEndsInAThrow) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    int longest = 0;
    int walks = 0;
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        for (bool computerCarries : {true, false}) {
            Wrestler& carrier = computerCarries ? o : p;
            Wrestler& carried = computerCarries ? p : o;
            A::gameTick = 2000;
            carrier.setState(W::STATE_STAND);
            carried.setState(W::STATE_STAND);
            place(carrier, static_cast<int>(seed * 1000) - 20000, 0, static_cast<int>(seed * 37) & 511);
            place(carried, static_cast<int>(seed * 1000) - 8000, 0, 256);
            collide();
            Clock::_Random->setSeed(seed);
            A::aiState = static_cast<int>(seed % 13);
            A::aiPathCount = 0;
            A::aiPath[0] = static_cast<int>(seed * 7 % 169);
            carrier.setState(W::STATE_LIFT);
            carried.setState(W::STATE_LIFTED);
            int carryStart = -1;
            for (int i = 0; i < 200 && carrier.state != W::STATE_THROW; ++i) {
                // The player walks with the opponent on and off.
                A::gameKeys = (i / 10) % 2;
                A::gameKeyAngle = static_cast<int>(seed * 53) & 511;
                step();
                if (carrier.state == W::STATE_CARRY && carryStart < 0)
                    carryStart = carrier.carryStartTick;
                walks += carrier.state == W::STATE_CARRY_WALK ? 1 : 0;
                if (carrier.state == W::STATE_CARRY_WALK || carrier.state == W::STATE_CARRY) {
                    ASSERT_EQ(carried.state,
                              carrier.state == W::STATE_CARRY ? W::STATE_CARRIED : W::STATE_CARRIED_WALK);
                }
            }
            ASSERT_EQ(carrier.state, W::STATE_THROW) << "seed " << seed;
            ASSERT_GE(carryStart, 0);
            EXPECT_EQ(carried.state, W::STATE_THROWN);
            const int carried_for = A::gameTick - carryStart;
            EXPECT_LE(carried_for, 110)
                << "seed " << seed << (computerCarries ? ", the computer" : ", the player");
            longest = std::max(longest, carried_for);
        }
    }
    EXPECT_EQ(longest, 110) << "the player's carry lasts to the limit";
    EXPECT_GT(walks, 0);
    A::gameKeys = 0;
}

} // namespace

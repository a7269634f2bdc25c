// The wrestler's logic step on the match fixture: two-wrestler scenarios (start states
// and places, inputs per step -> the states of both at given steps), every timed
// state's end, the tick's own bookkeeping (the collar's sounds, the thrown fall, the
// eased facing, the animation clock), the player's joystick in the standing, walking
// and lying states, walking beside a near opponent, and a whip into the barrier.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/ConstantHolders.h"
#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
namespace Flag = defaultpkg::CollisionFlag;
namespace Property = defaultpkg::WrestlerProperty;
namespace Sound = defaultpkg::Sound;
using A = AppZEBKROX;
using W = Wrestler;
using testing_support::collide;
using testing_support::place;

class WrestlerLogicTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        A::matchState = A::MATCH_STATE_STARTED;
        A::battlePosition = 500;
    }
    // Steps until w leaves state `from` (at most `limit`); the number taken.
    int stepsUntilLeft(Wrestler& w, int from, int limit = 400) {
        int n = 0;
        while (w.state == from && n < limit) {
            step();
            ++n;
        }
        return n;
    }
};

// ---------------------------------------------------------------------------
// Scenarios
// ---------------------------------------------------------------------------

struct Expect {
    int steps;
    int player, opponent;
};

struct Scenario {
    const char* name;
    std::function<void(Wrestler& p, Wrestler& o)> setUp;
    std::vector<Expect> expect;
    std::function<void(int step)> input = nullptr;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// The pair 40000 apart across the ring's centre, facing each other, in the states
// given.
void apart(Wrestler& p, Wrestler& o, int ps, int os) {
    testing_support::place(p, -20000, 0, 0);
    testing_support::place(o, 20000, 0, 256);
    p.setState(ps);
    o.setState(os);
}

const Scenario kScenarios[] = {
    // The waiting states leave in the next tick unless the opponent runs at them (3);
    // their charges (13, 18, 63) are no run.
    {"WaitingForAClotheslineEndsAtOnce", [](auto& p, auto& o) { apart(p, o, 13, 14); }, {{1, 13, 0}}},
    {"WaitingWhileTheOpponentRuns", [](auto& p, auto& o) { apart(p, o, 3, 14); }, {{1, 3, 14}}},
    {"ThePlayerWaitingLeavesFirst", [](auto& p, auto& o) { apart(p, o, 14, 13); }, {{1, 0, 13}}},
    {"WaitingForAnElbowDropOnTheBack", [](auto& p, auto& o) { apart(p, o, 18, 19); }, {{1, 18, 23}}},
    {"WaitingOnTheBackWhileTheOpponentRuns", [](auto& p, auto& o) { apart(p, o, 3, 19); }, {{1, 3, 19}}},
    {"WaitingForAnElbowDropOnTheStomach", [](auto& p, auto& o) { apart(p, o, 18, 20); }, {{1, 18, 24}}},
    {"WaitingForASpear", [](auto& p, auto& o) { apart(p, o, 63, 64); }, {{1, 63, 0}}},
    // A charge ends against an opponent on the other side of the ropes.
    {"AChargeAcrossTheRopesEnds",
     [](auto& p, auto& o) {
         apart(p, o, 13, 0);
         testing_support::place(o, 60000, 0, 256, false);
     },
     {{1, 0, 0}}},
    // A charge that reaches the opponent strikes: the clothesline and its receiver.
    {"AChargeReachesTheOpponent",
     [](auto& p, auto& o) {
         apart(p, o, 13, 0);
         testing_support::place(p, -5000, 0, 0);
         testing_support::place(o, 10000, 0, 256);
     },
     {{1, 13, 0}, {2, 15, 16}}},
    // Under rule 3 a pin ends at once; under rules 3 and 5 a submission does.
    {"ATimeLimitPinEndsAtOnce",
     [](auto& p, auto& o) {
         A::matchRules = 3;
         apart(p, o, W::STATE_PIN, W::STATE_PINNED);
     },
     {{1, 27, 23}}},
    {"AStandardPinGoesOn",
     [](auto& p, auto& o) { apart(p, o, W::STATE_PIN, W::STATE_PINNED); },
     {{1, 61, 62}}},
    {"TheComputersTimeLimitPinEndsAtOnce",
     [](auto& p, auto& o) {
         A::matchRules = 3;
         apart(p, o, W::STATE_PINNED, W::STATE_PIN);
     },
     {{1, 23, 27}}},
    {"ATimeLimitSubmissionEndsAtOnce",
     [](auto& p, auto& o) {
         A::matchRules = 3;
         apart(p, o, W::STATE_HOLD, W::STATE_IN_HOLD);
     },
     {{1, 26, 24}}},
    {"ATimedHoldsSubmissionEndsAtOnce",
     [](auto& p, auto& o) {
         A::matchRules = 5;
         apart(p, o, W::STATE_HOLD, W::STATE_IN_HOLD);
     },
     {{1, 26, 24}}},
    {"ASubmissionMatchHoldGoesOn",
     [](auto& p, auto& o) {
         A::matchRules = 4;
         apart(p, o, W::STATE_HOLD, W::STATE_IN_HOLD);
     },
     {{1, 57, 58}}},
    // A duck turns into a whip once the runner is near (a runner's contact zone is
    // stretched along its run: 8000 ahead counts double).
    {"ADuckWhipsANearRunner",
     [](auto& p, auto& o) {
         apart(p, o, 3, 4);
         testing_support::place(p, 12000, 0, 0);
     },
     {{1, 74, 73}}},
    // Dodging an elbow drop: the dodger rolls, the attacker drops into the floor.
    {"ADodgeFromTheBackRolls",
     [](auto& p, auto& o) {
         apart(p, o, 18, 5);
         testing_support::place(p, 5000, 0, 0);
     },
     {{1, 21, 25}}},
    // Hold and pin set-ups move both on when they end.
    {"AHoldSetUpBecomesTheHold", [](auto& p, auto& o) { apart(p, o, 55, 56); }, {{18, 55, 56}, {19, 57, 58}}},
    {"APinSetUpBecomesThePin", [](auto& p, auto& o) { apart(p, o, 59, 60); }, {{18, 59, 60}, {19, 61, 62}}},
    // A lift becomes the carry; the carrier walks while the joystick is held.
    {"ALiftBecomesTheCarry",
     [](auto& p, auto& o) { apart(p, o, 75, 78); },
     {{27, 75, 78}, {28, 76, 77}, {29, 79, 80}, {33, 76, 77}},
     [](int step) { A::gameKeys = step == 28 ? 1 : 0; }},
};

class WrestlerScenarioTest : public WrestlerLogicTest, public testing::WithParamInterface<Scenario> {};

TEST_P(WrestlerScenarioTest, StatesOfBothFollow) {
    const Scenario& s = GetParam();
    Wrestler& p = player();
    Wrestler& o = opponent();
    s.setUp(p, o);
    collide();
    int done = 0;
    for (const Expect& e : s.expect) {
        while (done < e.steps) {
            if (s.input)
                s.input(done);
            step();
            ++done;
        }
        EXPECT_EQ(p.state, e.player) << s.name << ": the player after " << e.steps << " steps";
        EXPECT_EQ(o.state, e.opponent) << s.name << ": the opponent after " << e.steps << " steps";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WrestlerScenarioTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Timed states
// ---------------------------------------------------------------------------

// Each state that ends by its length, entered by the player alone (the opponent far
// outside the ring): the state it leaves for, on the first step past its length.
TEST_F(WrestlerLogicTest, TimedStatesEndIntoTheirNextState) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    struct Case {
        int from;
        std::vector<int> next; // any of these (leaving 84, 86, 88 may roll away)
        int before = 0;        // entered after this state (0: from standing)
    } cases[] = {
        {7, {2}},           {9, {0}},   {10, {0}},          {11, {0}},  {12, {0}},          {15, {0}},
        {15, {2}, 2},       {16, {23}}, {17, {0}},          {21, {28}}, {22, {24}, 24},     {25, {24}, 23},
        {25, {23}, 24},     {26, {23}}, {27, {23}},         {28, {24}}, {29, {24}, 23},     {30, {0}},
        {31, {0}},          {32, {0}},  {33, {23}, 23},     {35, {0}},  {36, {0}},          {37, {0}},
        {38, {0}},          {42, {23}}, {44, {0}},          {45, {24}}, {47, {0}},          {48, {0}},
        {49, {0}},          {53, {0}},  {54, {0}},          {65, {24}}, {66, {23}},         {67, {0}},
        {68, {0}},          {69, {0}},  {70, {0}},          {71, {0}},  {72, {0}},          {83, {0}},
        {84, {23, 25, 29}}, {85, {23}}, {86, {24, 25, 29}}, {87, {0}},  {88, {23, 25, 29}}, {91, {23}},
        {40, {41}},         {81, {0}},
    };
    for (const Case& c : cases) {
        p.init();
        o.init();
        A::gameTick = 0;
        place(p, 0, 0, 128);
        place(o, 0, 70000, 384, false);
        collide();
        p.setState(c.before);
        p.setState(c.from);
        const int length = p.stateDuration;
        const int steps = stepsUntilLeft(p, c.from);
        EXPECT_NE(std::find(c.next.begin(), c.next.end(), p.state), c.next.end())
            << c.from << " left for " << p.state;
        // The first step at which more than `length` ticks have passed.
        EXPECT_EQ(steps, length / 2 + 1) << c.from << " lasting " << length << " ticks";
    }
}

// What a timed state does to the place and facing as it ends: steps along the facing
// (forward positive) and turns, after the exit hook of the state left.
TEST_F(WrestlerLogicTest, EndingStatesStepAndTurn) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    struct Case {
        int from, next;
        int forward, turn; // the step is taken along the facing after the turn
    } cases[] = {
        {16, 23, -3072, 0}, {42, 23, -6144, 0}, {66, 23, -6144, 0}, {91, 23, -6144, 0}, {85, 23, -6144, 0},
        {88, 23, -6144, 0}, {84, 23, 0, 256},   {86, 24, 0, 256},   {7, 2, 2808, 256},
    };
    // A seed whose first draw keeps a wrestler leaving 84, 86 or 88 from rolling away.
    std::int64_t steady = 1;
    for (;; ++steady) {
        defaultpkg::Clock::_Random->setSeed(steady);
        if (A::getPositiveRandom(100) >= 50)
            break;
    }
    for (const Case& c : cases) {
        A::gameTick = 0;
        p.setState(0);
        place(p, 0, 0, 128);
        place(o, 0, 70000, 384, false);
        collide();
        p.setState(c.from);
        // Run to the last step before the end, then note the place.
        while (A::gameTick + 2 - p.stateStartTick <= p.stateDuration)
            step();
        const int x = p.x;
        const int y = p.y;
        const int d = (p.direction + c.turn) & 511;
        defaultpkg::Clock::_Random->setSeed(steady);
        step();
        ASSERT_EQ(p.state, c.next) << c.from;
        // A step back is the forward step subtracted, rounded as the game rounds it.
        const int ex = x + (c.forward >= 0 ? A::cos(d, c.forward) : -A::cos(d, -c.forward));
        const int ey = y + (c.forward >= 0 ? A::sin(d, c.forward) : -A::sin(d, -c.forward));
        EXPECT_EQ(p.x, ex) << c.from;
        EXPECT_EQ(p.y, ey) << c.from;
        EXPECT_EQ(p.direction, d) << c.from;
    }
}

// ---------------------------------------------------------------------------
// The tick's own bookkeeping
// ---------------------------------------------------------------------------

// A new collar mode is announced to the player once: grapples (2, 3) with sound 20,
// the pin and hold battles (4, 5) with sound 21; the press tick moves two ticks on.
TEST_F(WrestlerLogicTest, ANewCollarModeIsAnnouncedOnce) {
    Wrestler& p = player();
    const struct {
        int state, mode, sound;
    } cases[] = {
        {W::STATE_GRAPPLE, 2, Sound::COLLAR_GRAPPLE},
        {W::STATE_HARD_GRAPPLE, 3, Sound::COLLAR_GRAPPLE},
        {W::STATE_PIN, 4, Sound::BATTLE_PROMPT},
        {W::STATE_HOLD, 5, Sound::BATTLE_PROMPT},
        {W::STATE_LYING_ON_BACK, 1, -1},
    };
    for (const auto& c : cases) {
        p.setState(W::STATE_STAND);
        p.previousCollarMode = 0;
        place(p, -20000, 0, 0);
        p.setState(c.state);
        sounds.clear();
        step();
        EXPECT_EQ(p.collarMode, c.mode) << c.state;
        EXPECT_EQ(p.previousCollarMode, c.mode) << c.state;
        EXPECT_EQ(A::gameActionButtonPressedTick, A::gameTick + 2) << c.state;
        EXPECT_EQ(sounds.count(Sound::COLLAR_GRAPPLE) + sounds.count(Sound::BATTLE_PROMPT),
                  c.sound == -1 ? 0 : 1)
            << c.state;
        if (c.sound != -1) {
            EXPECT_TRUE(sounds.played(c.sound)) << c.state;
        }
        sounds.clear();
        step();
        EXPECT_EQ(sounds.count(Sound::COLLAR_GRAPPLE) + sounds.count(Sound::BATTLE_PROMPT), 0) << c.state;
    }
    // Before the bell only getting up is offered.
    A::matchState = A::MATCH_STATE_NONE;
    p.setState(W::STATE_STAND);
    place(p, -6000, 0, 0);
    place(opponent(), 6000, 0, 256);
    collide();
    step();
    EXPECT_EQ(p.availableActions, 0);
    EXPECT_EQ(p.collarMode, 0);
    p.setState(W::STATE_LYING_ON_BACK);
    step();
    EXPECT_EQ(p.availableActions, A::ACTION_STAND_UP);
    EXPECT_EQ(p.collarMode, 1);
}

// Thrown out over the ropes: at the ring floor's height for 3/8 of the state, down to
// the floor at 7/8, falling all the way between.
TEST_F(WrestlerLogicTest, AWrestlerThrownOutFalls) {
    Wrestler& p = player();
    place(p, 0, 50000, 0, false);
    place(opponent(), 0, 20000, 0);
    p.setState(W::STATE_THROWN);
    const int d = p.stateDuration;
    int last = 15872;
    for (int i = 0; i < d / 2; ++i) {
        step();
        const int e = A::gameTick - p.stateStartTick;
        if (8 * e <= 3 * d)
            EXPECT_EQ(p.height, 15872) << e;
        else if (8 * e >= 7 * d)
            EXPECT_EQ(p.height, 0) << e;
        else
            EXPECT_LT(p.height, last) << e;
        last = p.height;
    }
    // Otherwise the floor under the wrestler.
    opponent().collisionFlags = 0;
    step();
    EXPECT_EQ(p.height, 0);
    p.collisionFlags = Flag::IN_RING;
    step();
    EXPECT_EQ(p.height, 15872);
}

TEST_F(WrestlerLogicTest, TheDrawnFacingEasesTowardTheFacing) {
    Wrestler& p = player();
    place(p, -20000, 0, 0);
    const struct {
        int direction, shown;
        std::vector<int> eased;
    } cases[] = {
        {100, 0, {50, 75, 87, 93}},
        {10, 500, {511, 4, 7, 8}},      // across 0
        {300, 0, {404, 351, 325, 312}}, // the short way round, down from 512
    };
    for (const auto& c : cases) {
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            if (i == 0) {
                p.direction = c.direction;
                p.displayDirection = c.shown;
            }
            step();
            p.direction = c.direction; // the standing state keeps it
            seen.push_back(p.displayDirection);
        }
        EXPECT_EQ(seen, c.eased) << c.direction << " from " << c.shown;
    }
}

// The clip's clock runs 512 a tick, except in the tick that entered the state.
TEST_F(WrestlerLogicTest, TheAnimationClockSkipsTheEntryTick) {
    Wrestler& p = player();
    place(p, -20000, 0, 0);
    p.setState(W::STATE_STRIKE);
    const int steps = p.stateDuration / 2;
    std::vector<int> times;
    for (int i = 0; i < steps + 2; ++i) {
        step();
        times.push_back(p.animationTime);
    }
    EXPECT_EQ(times[0], 512);
    EXPECT_EQ(times[std::size_t(steps - 1)], 512 * steps);
    EXPECT_EQ(p.state, W::STATE_STAND);
    EXPECT_EQ(times[std::size_t(steps)], 0) << "the strike ended: standing from this tick";
    EXPECT_EQ(times[std::size_t(steps + 1)], 512);
}

// ---------------------------------------------------------------------------
// The player's joystick
// ---------------------------------------------------------------------------

TEST_F(WrestlerLogicTest, TheJoystickWalksRunsAndRolls) {
    Wrestler& p = player();
    const struct {
        const char* what;
        int state;
        int keys, angle, flick;
        int properties;
        int next, direction;
    } cases[] = {
        {"held: walks", 0, 1, 100, 0, 0, 1, 0},
        {"released: stands", 1, 0, 0, 0, 0, 0, 0},
        {"a flick left: runs left", 0, 0, 0, 16, 0, 2, 256},
        {"a flick down from a walk: runs down", 1, 0, 0, 4, 0, 2, 128},
        {"the lowest flick counts", 0, 0, 0, 64 | 1, 0, 2, 0},
        {"armed: no run", 0, 0, 0, 16, Property::HOLDS_WEAPON, 0, 0},
        {"tired: no run", 0, 0, 0, 16, Property::TIRED, 0, 0},
        {"knocked: stays", 0, 1, 100, 0, Property::KNOCKED, 0, 0},
        {"lying, pushed 100 left: rolls left", 23, 1, 412, 0, 0, 25, 0},
        {"lying, pushed 100 right: rolls right", 23, 1, 100, 0, 0, 29, 0},
        {"lying, pushed 198 left", 24, 1, 314, 0, 0, 25, 0},
        {"lying, pushed 199 left: stays", 24, 1, 313, 0, 0, 24, 0},
        {"lying, pushed 59 right: stays", 23, 1, 59, 0, 0, 23, 0},
        {"lying, pushed 60 right", 23, 1, 60, 0, 0, 29, 0},
    };
    for (const auto& c : cases) {
        A::gameTick += 100;
        p.setState(c.state);
        p.properties = c.properties | (W::isStandingState(c.state) ? Property::STANDING : 0);
        p.knockedUntilTick = A::gameTick + 100;
        p.stamina = c.properties & Property::TIRED ? 100 : 1000;
        place(p, -20000, 0, 0);
        A::gameKeys = c.keys;
        A::gameKeyAngle = c.angle;
        A::gameKeysDoubleTapped = c.flick;
        step();
        EXPECT_EQ(p.state, c.next) << c.what;
        if (c.next == W::STATE_RUN) {
            EXPECT_EQ(p.direction, c.direction) << c.what;
        }
    }
    // Walking: one step of the wrestler's speed along the joystick, facing it.
    p.setState(W::STATE_WALK);
    p.properties = Property::STANDING;
    place(p, -20000, 0, 0);
    A::gameKeys = 1;
    A::gameKeyAngle = 100;
    A::gameKeysDoubleTapped = 0;
    step();
    EXPECT_EQ(p.x, -20000 + A::cos(100, p.calculateSpeed(1517)));
    EXPECT_EQ(p.y, A::sin(100, p.calculateSpeed(1517)));
    EXPECT_EQ(p.direction, 100);
    EXPECT_EQ(p.animation, 5);
}

// Beside a near opponent the walker keeps facing it: stepping sideways at full pace,
// backing away at 1208, each with its strafe.
TEST_F(WrestlerLogicTest, WalkingBesideANearOpponentStrafes) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    using C = defaultpkg::CAnimations;
    const struct {
        int angle; // from the opponent's direction (0)
        int animation, base;
    } cases[] = {
        {0, 5, 1517},
        {64, 5, 1517},
        {65, C::STRAFE_RIGHT, 1517},
        {128, C::STRAFE_RIGHT, 1517},
        {129, C::STRAFE_LEFT, 1208},
        {-65, C::STRAFE_LEFT, 1517},
        {-200, C::STRAFE_RIGHT, 1208},
        {256, C::STRAFE_LEFT, 1208},
    };
    for (const auto& c : cases) {
        p.setState(W::STATE_WALK);
        place(p, -8000, 0, 300);
        place(o, 8000, 0, 256);
        collide();
        const int m = c.angle & 511;
        A::gameKeys = 1;
        A::gameKeyAngle = m;
        step();
        EXPECT_EQ(p.animation, c.animation) << c.angle;
        EXPECT_EQ(p.direction, 0) << c.angle << ": facing the opponent";
        EXPECT_EQ(p.x, -8000 + A::cos(m, c.base)) << c.angle;
        EXPECT_EQ(p.y, A::sin(m, c.base)) << c.angle;
    }
}

// Whipped into the barrier the runner crashes (91), knocked while the whip's recovery
// lasts, and lies there until it ends.
TEST_F(WrestlerLogicTest, AWrestlerWhippedIntoTheBarrierCrashes) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    place(p, 0, 0, 0);
    place(o, 0, 60000, 128, false);
    o.recoveryUntilTick = 240;
    o.setState(W::STATE_RUN);
    collide();
    stepsUntilLeft(o, W::STATE_RUN);
    EXPECT_EQ(o.state, W::STATE_CRASH);
    EXPECT_EQ(o.y, 79872);
    EXPECT_EQ(o.knockedUntilTick, 240);
    EXPECT_EQ(sounds.count(Sound::ARMED_STRIKE), 1);
    stepsUntilLeft(o, W::STATE_CRASH);
    EXPECT_EQ(o.state, W::STATE_LYING_ON_BACK);
    while (A::gameTick < 238) {
        step();
        ASSERT_EQ(o.state, W::STATE_LYING_ON_BACK) << "recovering at " << A::gameTick;
    }
    step();
    EXPECT_EQ(o.state, W::STATE_STAND_UP_BACK) << "up as soon as the recovery ends";

    // Not recovering it just stops; running into the apron from outside likewise.
    for (int from : {60000, 50000}) {
        o.setState(W::STATE_STAND);
        place(o, 0, from, from == 60000 ? 128 : 384, false);
        o.recoveryUntilTick = 0;
        o.setState(W::STATE_RUN);
        A::aiState = 3;
        collide();
        stepsUntilLeft(o, W::STATE_RUN);
        EXPECT_EQ(o.state, W::STATE_STAND) << from;
    }
}

// A whip at the ropes (or at the barrier) turns both away from each other and puts the
// runner half a contact distance ahead of the whipper: never past the limit of the
// area it is in, where the ropes or the barrier would leave it for a frame.
TEST_F(WrestlerLogicTest, AWhipAtTheLimitStartsTheRunnerInsideIt) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    const struct {
        int x, y, facing; // the whipper, facing the whipped one
        bool inRing;
        int limit;
    } cases[] = {
        {34816, 0, 256, true, 34816},  {-34816, 0, 0, true, 34816},   {0, 34816, 384, true, 34816},
        {0, -34816, 128, true, 34816}, {79872, 0, 256, false, 79872}, {20000, 0, 256, true, 34816},
    };
    for (const auto& c : cases) {
        A::gameTick = 0;
        p.setState(W::STATE_STAND);
        o.setState(W::STATE_STAND);
        place(o, c.x, c.y, c.facing, c.inRing);
        place(p, c.x + A::cos(c.facing, 12288), c.y + A::sin(c.facing, 12288), (c.facing + 256) & 511,
              c.inRing);
        collide();
        o.setState(W::STATE_WHIP);
        p.setState(W::STATE_RECEIVE_WHIP);
        stepsUntilLeft(o, W::STATE_WHIP);
        ASSERT_EQ(p.state, W::STATE_RUN) << c.x << "," << c.y;
        EXPECT_LE(std::abs(p.x), c.limit) << c.x << "," << c.y;
        EXPECT_LE(std::abs(p.y), c.limit) << c.x << "," << c.y;
        EXPECT_EQ(p.direction, (c.facing + 256) & 511) << "runs off away from the whipper";
    }
}

} // namespace

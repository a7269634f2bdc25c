// The player's touch controls, played as gestures of fingers on the match fixture: the
// joystick (dead zone, flicks and the run-swipe arrow, found again when tracks move),
// the action button (tap, hold, slide-off, drop, resume), the computer's reversal
// roll, and the reversal, struggle and grapple pads. The wrestlers' logic stands
// still (their tick does nothing), so what the controls read is what a test sets;
// their actions and reversals are recorded and then go their real way.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "defaultpkg/match/TouchControls.h"
#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
using A = AppZEBKROX;
using Move = std::pair<int, int>; // (ACTION bits, power) of Wrestler::action
namespace Property = defaultpkg::WrestlerProperty;

// An action bit offered next to the punch in AChangedActionDropsThePress. Swapping it in for the
// grapple under a held press is what makes the press drop.
constexpr int FINISHER = 0x800000;
// collarAngle 100: power 100 << 12 >> 9.
constexpr int COLLAR_ANGLE = 100, COLLAR_POWER = 800;
// Centre of the action button. The pads of the later tests sit around it: 78 px away for the
// reversal and struggle pads (458 and 302 across, 85 and 241 down), and 73 px away for the grapple
// pads.
constexpr int BUTTON_X = 380, BUTTON_Y = 163;

// A wrestler whose logic stands still: collarMode, availableActions and the state
// stay as the test sets them. Actions and reversals are noted.
class ScriptedWrestler final : public Wrestler {
public:
    // Forwards isPlayer to the base; SetUp builds one player and one computer wrestler from it.
    explicit ScriptedWrestler(bool isPlayer) : Wrestler(isPlayer) {}
    // Left empty so that collarMode, availableActions and the state a test sets are exactly what
    // the controls read on the next frame.
    void tick() override {}
    // The move is recorded first and then passed on, so the base action still takes effect. Tests
    // compare the list of (bits, power) pairs.
    void action(std::int32_t bit, std::int32_t power) override {
        actions.push_back({bit, power});
        Wrestler::action(bit, power);
    }
    // Counts each call and answers with reverses without calling the base, so a test decides
    // whether the player's reversal succeeds.
    bool reverse() override {
        ++reversals;
        return reverses;
    }

    std::vector<Move> actions;
    int reversals = 0;
    // True by default; ReversalPads sets it false to see a reversal that fails and shows no pie.
    bool reverses = true;
};

// Swaps the fixture's wrestlers for two ScriptedWrestlers and starts the match with a fixed collar
// angle, so every test begins from the same known frame.
class TouchControlsTest : public testing_support::MatchFixture {
protected:
    static constexpr int PUNCH = A::ACTION_PUNCH, KICK = A::ACTION_KICK, GRAPPLE = A::ACTION_GRAPPLE,
                         SHOWBOAT = A::ACTION_SHOWBOAT;

    // The base SetUp comes first, then the swap; restart() reruns this whole sequence.
    void SetUp() override {
        MatchFixture::SetUp();
        // After a fatal failure in the base SetUp, the fixture's player and opponent cannot be
        // relied on, so nothing is swapped.
        if (HasFatalFailure())
            return;
        // The fixture's pair lets go of each other before the scripted pair moves in.
        A::player->opponent = nullptr;
        A::opponent->opponent = nullptr;
        // The new pair replaces A::player and A::opponent, and each wrestler points at the other.
        me = new ScriptedWrestler(true);
        cpu = new ScriptedWrestler(false);
        A::player = me;
        A::opponent = cpu;
        me->opponent = A::opponent;
        cpu->opponent = A::player;
        // The casts give the braced list a single element type. For each wrestler, init runs
        // before findCollisions.
        for (Wrestler* w : {static_cast<Wrestler*>(me), static_cast<Wrestler*>(cpu)}) {
            w->init();
            w->findCollisions();
        }
        // Tests expect a started match; the matchState 0 rows of Gestures show the button ignored
        // and gameKeys left as they were.
        A::matchState = A::MATCH_STATE_STARTED;
        // This feeds the tap power: 100 << 12 is 409600, and 409600 >> 9 is 800, which is
        // COLLAR_POWER.
        A::collarAngle = COLLAR_ANGLE;
        // The player's default collarMode; the reversal, struggle and grapple tests set their own
        // values over it.
        me->collarMode = 1;
    }

    // A fresh match for the next case of a table.
    void restart() {
        // TearDown runs before SetUp so the fixture's own cleanup happens, and every global the
        // last case changed is set afresh.
        TearDown();
        SetUp();
    }

    // The run-swipe effect: (x, y, frame), or (-1, -1, -1) when none is live.
    static std::tuple<int, int, int> swipe() {
        // Only the first run-swipe slot is reported. The tuple form lets Outcome::swipe be
        // compared in one EXPECT_EQ.
        for (int i = 0; i < A::FX_SLOTS; ++i)
            if (A::fxType[i] == A::FX_RUN_SWIPE)
                return {A::fxPar1[i], A::fxPar2[i], A::fxPar3[i]};
        return {-1, -1, -1};
    }

    ScriptedWrestler* me = nullptr;
    ScriptedWrestler* cpu = nullptr;
};

// The defaults give a standing player in a started match, with no actions offered and no keys
// held; a row names only what it changes.
struct Setup {
    int actions = 0;
    int state = Wrestler::STATE_STAND;
    int properties = Property::STANDING;
    int matchState = A::MATCH_STATE_STARTED;
    int gameKeys = 0;
};

// The defaults expect an idle frame: no keys, no flicks, no swipe, and nothing loaded, pressed or
// performed.
struct Outcome {
    int keys = 0;
    int angle = -1; // -1: not looked at
    int flicks = 0;
    std::tuple<int, int, int> swipe = {-1, -1, -1};
    // Compared with gameLoadedAction: the punch after a short hold, the grapple once the press is
    // held long enough.
    int loaded = 0;
    bool secondary = false;
    bool pressed = false;
    std::vector<Move> performed = {};
    int state = -1; // the player's, -1: not looked at
};

// One row of the Gestures table: the touches, how many frames play runs, the setup applied before,
// and the outcome checked after.
struct Gesture {
    const char* what;
    std::vector<testing_support::MatchFixture::Touch> touches;
    int frames;
    Setup setup;
    Outcome expect;
};

// The swipe arrow lands 60 px right of and 40 px above the release point: a release at (109, 200)
// gives (169, 160). Its frame follows the direction: 0 right, 1 up, 2 left, 3 down, and 4 for a
// tired player's blocked arrow. A release at (400, 70) would give (460, 30), but the arrow is kept
// on the screen at (448, 32).
TEST_F(TouchControlsTest, Gestures) {
    constexpr auto DOWN = MatchFixture::DOWN, MOVE = MatchFixture::MOVE, UP = MatchFixture::UP;
    // A finger on the button for exactly one frame: DOWN at frame, UP at frame + 1.
    const auto tap = [&](int frame, int id = 5) {
        return std::vector<Touch>{{id, frame, DOWN, BUTTON_X, BUTTON_Y},
                                  {id, frame + 1, UP, BUTTON_X, BUTTON_Y}};
    };
    // A finger put on the button and never lifted.
    const std::vector<Touch> press = {{5, 0, DOWN, BUTTON_X, BUTTON_Y}};
    // Distances to trace: 9 and 12 px make sqrt(81 + 144) = 15, the smallest push. A flick is
    // measured at release; 150 to 109 is 41 px, while 150 to 110 is 40 and too short. 41 down with
    // 41 across counts as down; 50 across with 45 down counts as across. A press held 11 frames
    // still loads the punch, and one held 12 frames loads the grapple; the titles count these as
    // 20 and 22 ticks.
    const Gesture gestures[] = {
        {"a push beyond the dead zone", {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 130, 200}}, 2, {}, {1, 0}},
        {"down the screen: about a quarter turn (the approximation gives 129)",
         {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 100, 230}},
         2,
         {},
         {1, A::angle(0, 30)}},
        {"exactly 15 px from the landing point pushes",
         {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 109, 212}},
         2,
         {},
         {1, A::angle(9, 12)}},
        {"14 px does not", {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 114, 200}}, 2, {}, {0}},
        {"a still joystick stops a run",
         {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 105, 200}},
         2,
         {.state = Wrestler::STATE_RUN},
         {.state = Wrestler::STATE_STAND}},
        {"a flick of 41 px to the left",
         {{0, 0, DOWN, 150, 200}, {0, 1, UP, 109, 200}},
         2,
         {},
         {.flicks = A::KEY_4, .swipe = {169, 160, 2}}},
        {"40 px is no flick", {{0, 0, DOWN, 150, 200}, {0, 1, UP, 110, 200}}, 2, {}, {}},
        {"41 px up",
         {{0, 0, DOWN, 150, 200}, {0, 1, UP, 150, 159}},
         2,
         {},
         {.flicks = A::KEY_2, .swipe = {210, 119, 1}}},
        {"41 px right by a tired player: the blocked arrow",
         {{0, 0, DOWN, 150, 200}, {0, 1, UP, 191, 200}},
         2,
         {.properties = Property::STANDING | Property::TIRED},
         {.flicks = A::KEY_6, .swipe = {251, 160, 4}}},
        {"41 down and 41 across is down",
         {{0, 0, DOWN, 150, 200}, {0, 1, UP, 191, 241}},
         2,
         {},
         {.flicks = A::KEY_8, .swipe = {251, 201, 3}}},
        {"more across than down is across",
         {{0, 0, DOWN, 150, 200}, {0, 1, UP, 100, 245}},
         2,
         {},
         {.flicks = A::KEY_4, .swipe = {160, 205, 2}}},
        {"against the average of the last five positions",
         {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 120, 200}, {0, 2, MOVE, 140, 200}, {0, 3, UP, 160, 200}},
         4,
         {},
         {.flicks = A::KEY_6, .swipe = {220, 160, 0}}},
        {"the arrow stays on the screen",
         {{0, 0, DOWN, 230, 70}, {0, 1, UP, 400, 70}},
         2,
         {},
         {.flicks = A::KEY_6, .swipe = {448, 32, 0}}},
        {"a tap on the button performs the punch",
         tap(0),
         2,
         {.actions = PUNCH},
         {.loaded = PUNCH, .performed = {{PUNCH, COLLAR_POWER}}}},
        {"a press loads the primary actions",
         press,
         1,
         {.actions = PUNCH | GRAPPLE},
         {.loaded = PUNCH, .pressed = true, .state = Wrestler::STATE_COLLAR}},
        {"held 20 ticks: still the punch",
         press,
         11,
         {.actions = PUNCH | GRAPPLE},
         {.loaded = PUNCH, .pressed = true}},
        {"held 22 ticks: the grapple",
         press,
         12,
         {.actions = PUNCH | GRAPPLE},
         {.loaded = GRAPPLE, .secondary = true, .pressed = true}},
        {"released then, the grapple at full power",
         {{5, 0, DOWN, BUTTON_X, BUTTON_Y}, {5, 12, UP, BUTTON_X, BUTTON_Y}},
         13,
         {.actions = PUNCH | GRAPPLE},
         {.loaded = GRAPPLE, .performed = {{GRAPPLE, 4096}}}},
        {"sliding off a held punch strikes",
         {{5, 0, DOWN, BUTTON_X, BUTTON_Y}, {5, 1, MOVE, BUTTON_X, 250}},
         2,
         {.actions = PUNCH},
         {.loaded = PUNCH, .performed = {{PUNCH, COLLAR_POWER}}}},
        {"sliding off a showboat drops it, and its release performs nothing",
         {{5, 0, DOWN, BUTTON_X, BUTTON_Y}, {5, 1, MOVE, BUTTON_X, 250}, {5, 2, UP, BUTTON_X, 250}},
         3,
         {.actions = SHOWBOAT},
         {.loaded = SHOWBOAT}},
        {"sliding onto the button presses it",
         {{5, 0, DOWN, BUTTON_X, 250}, {5, 1, MOVE, BUTTON_X, BUTTON_Y}},
         2,
         {.actions = PUNCH},
         {.loaded = PUNCH, .pressed = true}},
        {"a tap while pushing: no push while the button is down",
         {{0, 0, DOWN, 100, 200},
          {0, 1, MOVE, 130, 200},
          {5, 1, DOWN, BUTTON_X, BUTTON_Y},
          {5, 2, UP, BUTTON_X, BUTTON_Y}},
         3,
         {.actions = PUNCH},
         {.keys = 0, .loaded = PUNCH, .performed = {{PUNCH, COLLAR_POWER}}}},
        {"and pushes again after it",
         {{0, 0, DOWN, 100, 200},
          {0, 1, MOVE, 130, 200},
          {5, 1, DOWN, BUTTON_X, BUTTON_Y},
          {5, 2, UP, BUTTON_X, BUTTON_Y}},
         4,
         {.actions = PUNCH},
         {.keys = 1, .angle = 0, .loaded = PUNCH, .performed = {{PUNCH, COLLAR_POWER}}}},
        {"the joystick found again when the track before it ends",
         {{5, 0, DOWN, BUTTON_X, BUTTON_Y},
          {0, 1, DOWN, 100, 200},
          {5, 2, UP, BUTTON_X, BUTTON_Y},
          {0, 3, MOVE, 100, 170}},
         4,
         {.actions = PUNCH},
         {.keys = 1, .angle = A::angle(0, -30), .loaded = PUNCH, .performed = {{PUNCH, COLLAR_POWER}}}},
        {"matchState 0: the joystick is tracked, gameKeys kept",
         {{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 130, 200}},
         2,
         {.matchState = 0, .gameKeys = 7},
         {.keys = 7, .angle = 0}},
        {"matchState 0: the button is not pressed",
         press,
         1,
         {.actions = PUNCH, .matchState = 0, .gameKeys = 7},
         {.keys = 7}},
    };
    // The first row uses the match SetUp already built; each later row starts from restart(), so
    // no state carries over between rows.
    for (const Gesture& g : gestures) {
        if (&g != &gestures[0])
            restart();
        // Applied after restart, so these values override the fixture's defaults for this row
        // only.
        me->availableActions = g.setup.actions;
        me->setState(g.setup.state);
        me->properties = g.setup.properties;
        A::matchState = g.setup.matchState;
        A::gameKeys = g.setup.gameKeys;
        play(g.touches, g.frames);

        const Outcome& e = g.expect;
        EXPECT_EQ(A::gameKeys, e.keys) << g.what;
        // Rows that leave angle at -1 skip the angle check, as rows with state -1 skip the state
        // check below.
        if (e.angle >= 0) {
            EXPECT_EQ(A::gameKeyAngle, e.angle) << g.what;
        }
        EXPECT_EQ(A::gameKeysDoubleTapped, e.flicks) << g.what;
        // No row expects a joystick tap to register, so gameKeysTapped is checked against 0 in
        // every row.
        EXPECT_EQ(A::gameKeysTapped, 0) << g.what;
        EXPECT_EQ(swipe(), e.swipe) << g.what;
        EXPECT_EQ(A::gameLoadedAction, e.loaded) << g.what;
        EXPECT_EQ(A::gameSecondaryAction, e.secondary) << g.what;
        EXPECT_EQ(A::gameActionButtonPressed, e.pressed) << g.what;
        EXPECT_EQ(me->actions, e.performed) << g.what;
        if (e.state >= 0) {
            EXPECT_EQ(me->state, e.state) << g.what;
        }
    }
}

// Drives fireAction directly: kind 1 presses the button, kind 2 releases it, and kind 3 is
// answered with 0. Each press sets the hold time from the offered action and may put the player
// into a collar or a run at the opponent.
TEST_F(TouchControlsTest, TheButtonsHoldTimeAndTheStatesOfItsPress) {
    struct Case {
        int actions, state;
        int newState, ticks;
    } cases[] = {
        {PUNCH, 0, Wrestler::STATE_COLLAR, 21},
        {KICK, 1, Wrestler::STATE_COLLAR, 21},
        {256, 0, Wrestler::STATE_COLLAR, 36},
        {PUNCH | GRAPPLE, 0, Wrestler::STATE_COLLAR, 21},
        {PUNCH | KICK, 0, 0, 40}, // two strikes: no collar, the hold time kept
        {A::ACTION_ELBOW_DROP, 2, Wrestler::STATE_RUN_AT_OPPONENT, 25},
        {A::ACTION_CLOTHESLINE, 2, Wrestler::STATE_RUN_AT_OPPONENT, 10},
        {A::ACTION_CLOTHESLINE, 0, 0, 10},
        {SHOWBOAT, 0, 0, 36},
        {A::ACTION_RECOVER, 0, 0, 36},
    };
    // No restart between cases. Each case sets the state, actions, hold time and gameTick itself,
    // and ends by releasing the button, so the next press starts fresh.
    for (const Case& c : cases) {
        me->setState(c.state);
        me->availableActions = c.actions;
        // No press in this table sets 40, so the PUNCH | KICK row shows the value kept; every
        // other row shows the time its action chose.
        A::gamePrimaryActionTickCount = 40;
        // The press is expected to record this tick as gameActionButtonPressedTick.
        A::gameTick = 90;
        EXPECT_EQ(A::fireAction(1), 0);
        EXPECT_EQ(me->state, c.newState) << c.actions;
        EXPECT_EQ(A::gamePrimaryActionTickCount, c.ticks) << c.actions;
        EXPECT_EQ(A::gameActionButtonPressedTick, 90);
        EXPECT_EQ(A::gameLoadedAction, c.actions & 0x1403B27);
        EXPECT_TRUE(A::gameActionButtonPressed);
        EXPECT_EQ(A::fireAction(3), 0) << "no such kind";
        // The first release reports 1 and clears gameActionButtonPressed; a second release reports
        // 0.
        EXPECT_EQ(A::fireAction(2), 1);
        EXPECT_EQ(A::fireAction(2), 0) << "released already";
        EXPECT_FALSE(A::gameActionButtonPressed);
    }
}

// What the held button would perform changes under it: the press is dropped, and a
// collar it prepared ends.
TEST_F(TouchControlsTest, AChangedActionDropsThePress) {
    // With only the punch offered, the press enters a collar, as the frame 0 check confirms,
    // before the offer is switched to the kick.
    me->availableActions = PUNCH;
    // The callback runs after each frame's step, so a change made at frame 0 is seen by the step
    // of frame 1.
    play({{5, 0, DOWN, BUTTON_X, BUTTON_Y}}, 2, [&](int frame) {
        if (frame == 0) {
            EXPECT_EQ(me->state, Wrestler::STATE_COLLAR);
            me->availableActions = KICK;
        }
    });
    // The press is dropped rather than performed: nothing was recorded, and the collar ended in a
    // stand.
    EXPECT_FALSE(A::gameActionButtonPressed);
    EXPECT_EQ(me->state, Wrestler::STATE_STAND);
    EXPECT_TRUE(me->actions.empty());

    // Switched to the grapple, then the finisher is offered in its place. A finger
    // kept on the button presses it again on the next step.
    restart();
    me->availableActions = PUNCH | GRAPPLE;
    // By frame 11 the hold has reached the grapple. The offer then changes, frame 12 drops the
    // press, and the finger still on the button presses again, loading the punch as the primary
    // action.
    play({{5, 0, DOWN, BUTTON_X, BUTTON_Y}}, 14, [&](int frame) {
        if (frame == 11) {
            EXPECT_TRUE(A::gameSecondaryAction);
            me->availableActions = PUNCH | FINISHER;
        } else if (frame == 12) {
            EXPECT_FALSE(A::gameActionButtonPressed);
            EXPECT_EQ(me->state, Wrestler::STATE_STAND);
        }
    });
    EXPECT_TRUE(A::gameActionButtonPressed);
    EXPECT_EQ(A::gameLoadedAction, PUNCH);
    EXPECT_FALSE(A::gameSecondaryAction);
    EXPECT_TRUE(me->actions.empty());
}

// Setting gameResumed during a held press makes the next frame clear the flag and release the
// button. The release performs the punch at collar power.
TEST_F(TouchControlsTest, AResumeReleasesTheButton) {
    me->availableActions = PUNCH;
    play({{5, 0, DOWN, BUTTON_X, BUTTON_Y}}, 3, [&](int frame) {
        if (frame == 1)
            A::gameResumed = true;
    });
    EXPECT_FALSE(A::gameResumed);
    EXPECT_FALSE(A::gameActionButtonPressed);
    EXPECT_EQ(me->actions, (std::vector<Move>{{PUNCH, COLLAR_POWER}}));
}

// The player's tap meets an open reversal window of the computer: the computer rolls
// against its primary chance.
TEST_F(TouchControlsTest, TheComputerMayReverseAPrimaryAttack) {
    // chance and unbeatable go in. reversals is how often the computer's reverse is called, and
    // chanceAfter is the primary chance left after the tap.
    struct Case {
        int chance;
        bool unbeatable;
        int reversals;
        int chanceAfter;
    } cases[] = {
        {1000, false, 1, 700}, // reverses for sure: the penalty of attribute 6 = 0 is 300
        {1000, true, 1, 1000}, // no penalty with unbeatableSergeant
        {0, false, 0, 15},     // never: the attack goes through and the chance rises
    };
    for (const Case& c : cases) {
        if (&c != &cases[0])
            restart();
        A::aiPrimaryReversalPossibility = c.chance;
        A::unbeatableSergeant = c.unbeatable;
        // The computer in collarMode 6 meeting the player's tap is the case the roll is made for.
        cpu->collarMode = 6;
        me->availableActions = PUNCH;
        play({{5, 0, DOWN, BUTTON_X, BUTTON_Y}, {5, 1, UP, BUTTON_X, BUTTON_Y}}, 2);
        EXPECT_EQ(cpu->reversals, c.reversals) << c.chance;
        // A reversal takes the place of the punch: exactly one of the two happens.
        EXPECT_EQ(me->actions.size(), c.reversals == 0 ? 1u : 0u) << c.chance;
        // Traced: 1000 - 300 = 700 after a reversal, and 0 + 15 = 15 after the punch lands.
        EXPECT_EQ(A::aiPrimaryReversalPossibility, c.chanceAfter) << c.chance;
    }
}

// A single frame with no touches is enough for all three chances to be clamped: 1200 and 1001 come
// down to 1000, and -5 goes up to 0.
TEST_F(TouchControlsTest, TheChancesAreKeptWithin0And1000) {
    A::aiPrimaryReversalPossibility = 1200;
    A::aiSecondaryReversalPossibility = -5;
    A::aiGrappleReversalPossibility = 1001;
    play({}, 1);
    EXPECT_EQ(A::aiPrimaryReversalPossibility, 1000);
    EXPECT_EQ(A::aiSecondaryReversalPossibility, 0);
    EXPECT_EQ(A::aiGrappleReversalPossibility, 1000);
}

// The computer's attack asks for pads; each right one answers a bit, a wrong one asks
// for one more, the last one reverses.
TEST_F(TouchControlsTest, ReversalPads) {
    constexpr auto DOWN = MatchFixture::DOWN, MOVE = MatchFixture::MOVE, UP = MatchFixture::UP;
    // DOWN, MOVE at the same point, then UP, on frames 0, 1 and 2. Played for 4 frames, the fourth
    // shows the pad released.
    const auto tapAt = [](int x, int y) {
        return std::vector<Touch>{{1, 0, DOWN, x, y}, {1, 1, MOVE, x, y}, {1, 2, UP, x, y}};
    };
    me->collarMode = 6;
    // Direction bits: 1 right, 2 down, 4 left, 8 up. The matching pads are up (380, 85), right
    // (458, 163), down (380, 241) and left (302, 163).
    cpu->reverseDirections = 1 | 2; // right and down
    A::lastReversedDir = 0;

    // Records downReversalKey after each frame: set on DOWN, kept through MOVE and UP, and cleared
    // the frame after.
    std::vector<int> down;
    play(tapAt(380, 85), 4, [&](int) { down.push_back(A::downReversalKey); });
    EXPECT_EQ(cpu->reverseDirections, 1 | 2 | 8) << "up was not asked: one pad more";
    EXPECT_EQ(down, (std::vector<int>{A::KEY_2, A::KEY_2, A::KEY_2, 0})) << "pressed, held, released, gone";
    EXPECT_EQ(A::lastPressedReversalKey, 0);

    play(tapAt(458, 163), 4); // right
    EXPECT_EQ(cpu->reverseDirections, 2 | 8) << "the release of a pad that answered does not answer again";
    EXPECT_EQ(A::lastReversedDir, 1);
    play(tapAt(380, 241), 4); // down
    EXPECT_EQ(cpu->reverseDirections, 8);
    // Two answered pads still leave one asked, so neither wrestler reverses yet; the pads do not
    // press the joystick either.
    EXPECT_EQ(cpu->reversals, 0);
    EXPECT_EQ(A::gameKeys, 0);

    const int reversalsBefore = A::fcReversals;
    // Cleared first so the 3 seen afterwards comes from this reversal.
    A::pieAnim = 0;
    play(tapAt(380, 85), 4); // up, the last
    EXPECT_EQ(cpu->reverseDirections, 0);
    EXPECT_EQ(me->reversals, 1);
    EXPECT_EQ(A::fcReversals, reversalsBefore + 1);
    EXPECT_EQ(A::pieAnim, 3);
    EXPECT_EQ(A::lastReversedDir, 8);

    // A finger pressed outside every pad and released on one answers on its release.
    cpu->reverseDirections = 4;
    play({{1, 0, DOWN, 470, 300}, {1, 1, MOVE, 302, 163}, {1, 2, UP, 302, 163}}, 3);
    EXPECT_EQ(cpu->reverseDirections, 0);
    EXPECT_EQ(me->reversals, 2);

    // No reversal when the player's reverse fails: no pie.
    cpu->reverseDirections = 4;
    // With reverse answering false, the call is still made (the count reaches 3), but pieAnim
    // stays 0.
    me->reverses = false;
    A::pieAnim = 0;
    play(tapAt(302, 163), 3);
    EXPECT_EQ(me->reversals, 3);
    EXPECT_EQ(A::pieAnim, 0);
}

TEST_F(TouchControlsTest, StrugglePads) {
    constexpr auto DOWN = MatchFixture::DOWN, MOVE = MatchFixture::MOVE;
    // The speeds are set so each frame's change can be traced from 500: +28 for the right pad, -38
    // for a wrong one, +6 with no key.
    me->collarMode = 4;
    A::battleDirection = 0; // right
    A::battleCorrectKeySpeed = 28;
    A::battleNoKeySpeed = 6;
    A::battleWrongKeySpeed = -38;
    struct Frame {
        std::vector<Touch> touches;
        int changedTicksAgo; // at the step's tick
        int position;
        bool correct;
        const char* what;
    } frames[] = {
        {{{1, 0, DOWN, 458, 163}}, 20, 528, true, "the right pad"},
        {{{1, 0, MOVE, 460, 165}}, 20, 556, true, "held on it"},
        {{{1, 0, MOVE, 419, 124}}, 20, 518, false, "up and right at once"},
        {{{1, 0, MOVE, 380, 241}}, 8, 524, false, "the wrong pad, 8 ticks after the prompt changed"},
        {{{1, 0, MOVE, 380, 241}}, 10, 486, false, "the wrong pad later"},
        {{{1, 0, MOVE, 458, 163}}, 0, 514, true, "the right pad again"},
    };
    A::battlePosition = 500;
    // Traced: 500 + 28 = 528, then + 28 = 556. Up and right at once is wrong: 556 - 38 = 518. A
    // wrong pad 8 ticks after the change moves by the no-key 6, to 524; 10 ticks after, it moves
    // by -38, to 486. The right pad again gives 486 + 28 = 514.
    for (const Frame& f : frames) {
        // The +2 places the prompt change changedTicksAgo ticks before the tick at which the
        // one-frame step runs.
        A::battleDirectionChangeTick = A::gameTick + 2 - f.changedTicksAgo;
        play(f.touches, 1);
        EXPECT_EQ(A::battlePosition, f.position) << f.what;
        EXPECT_EQ(A::battleDirectionPressed, f.correct) << f.what;
        // Struggle pads never press the joystick.
        EXPECT_EQ(A::gameKeys, 0) << f.what;
    }
    // Submission struggles alike, within 0..1000.
    me->collarMode = 5;
    // 990 + 28 = 1018, held at 1000.
    A::battlePosition = 990;
    A::battleDirectionChangeTick = A::gameTick - 40;
    play({{1, 0, MOVE, 458, 163}}, 1);
    EXPECT_EQ(A::battlePosition, 1000);
    // 20 - 38 = -18, held at 0; with the change 40 ticks back, the left pad counts as wrong.
    A::battlePosition = 20;
    play({{1, 0, MOVE, 302, 163}}, 1);
    EXPECT_EQ(A::battlePosition, 0);
}

// In a grapple a pad performs the move of its direction that the grapple offers.
TEST_F(TouchControlsTest, GrapplePads) {
    constexpr auto DOWN = MatchFixture::DOWN, MOVE = MatchFixture::MOVE, UP = MatchFixture::UP;
    using defaultpkg::GRAPPLE_MOVES, defaultpkg::HARD_GRAPPLE_MOVES;
    constexpr int GRAPPLE = defaultpkg::CollarMode::GRAPPLE, HARD = defaultpkg::CollarMode::HARD_GRAPPLE;
    struct Case {
        int mode, actions, x, y, key, performed;
    } cases[] = {
        {GRAPPLE, GRAPPLE_MOVES, 380, 90, A::KEY_2, A::ACTION_SHOVE},
        {GRAPPLE, GRAPPLE_MOVES, 453, 163, A::KEY_6, A::ACTION_BODY_PUNCH},
        {GRAPPLE, GRAPPLE_MOVES, 380, 236, A::KEY_8, A::ACTION_WHIP},
        {GRAPPLE, GRAPPLE_MOVES, 307, 163, A::KEY_4, A::ACTION_GRAPPLE_MOVE_1},
        {HARD, HARD_GRAPPLE_MOVES, 380, 90, A::KEY_2, A::ACTION_LIFT},
        {HARD, HARD_GRAPPLE_MOVES, 453, 163, A::KEY_6, A::ACTION_HARD_GRAPPLE_MOVE_3},
        {HARD, HARD_GRAPPLE_MOVES, 380, 236, A::KEY_8, A::ACTION_HARD_GRAPPLE_MOVE_2},
        {HARD, HARD_GRAPPLE_MOVES, 307, 163, A::KEY_4, A::ACTION_HARD_GRAPPLE_MOVE_1},
    };
    for (const Case& c : cases) {
        if (&c != &cases[0])
            restart();
        me->collarMode = c.mode;
        me->availableActions = c.actions;
        // 100 rises by 15 to 115 after each grapple move performed, the same rise the primary
        // chance shows in the reversal test.
        A::aiGrappleReversalPossibility = 100;
        // Set nonzero so the frame 0 check shows the pad press clearing _actions.
        A::_actions = 0x10;
        play({{1, 0, DOWN, c.x, c.y}, {1, 1, UP, c.x, c.y}}, 2, [&](int frame) {
            if (frame == 0) {
                EXPECT_EQ(A::downGrappleKey, c.key);
                EXPECT_EQ(A::_actions, 0);
                me->collarMode = 0; // as the move's state would make it
            }
        });
        EXPECT_EQ(me->actions, (std::vector<Move>{{c.performed, 4096}})) << c.x << ", " << c.y;
        EXPECT_EQ(A::aiGrappleReversalPossibility, 115);
    }

    // A finger sliding onto a pad performs nothing.
    restart();
    me->collarMode = 2;
    me->availableActions = GRAPPLE_MOVES;
    // DOWN outside every pad, then a MOVE onto the up pad: a pad answers only a finger that lands
    // on it.
    play({{1, 0, DOWN, 470, 300}, {1, 1, MOVE, 380, 90}}, 2);
    EXPECT_TRUE(me->actions.empty());
    // While the button is held a new touch presses the button again, not a pad.
    restart();
    me->collarMode = 2;
    me->availableActions = GRAPPLE_MOVES;
    // While the button is held, a new touch counts as another press, even on the right pad.
    A::gameActionButtonPressed = true;
    play({{2, 0, DOWN, 453, 163}}, 1);
    EXPECT_TRUE(me->actions.empty());
    EXPECT_EQ(A::downGrappleKey, 0);
    EXPECT_TRUE(A::gameActionButtonPressed);
}

// A variant of the game whose joystick starts anywhere on the screen.
class WideJoystickGame final : public defaultpkg::AppZEBKROX {
public:
    bool isInsideJoystickArea(std::int32_t, std::int32_t) override { return true; }
    void calculateCollarTickCount(std::int32_t) override { A::gamePrimaryActionTickCount = 2; }
};

TEST_F(TouchControlsTest, TheGamesVirtualMembersDecideTheAreaAndTheHoldTime) {
    // Installed before any frame, so the controls reach these overrides.
    A::Instance = new WideJoystickGame();
    constexpr auto DOWN = MatchFixture::DOWN, MOVE = MatchFixture::MOVE;
    // (400, 300) lies outside the game's own joystick area, below y 275 and right of x 234, yet
    // the 30 px push counts here.
    play({{0, 0, DOWN, 400, 300}, {0, 1, MOVE, 430, 300}}, 2);
    EXPECT_EQ(A::gameKeys, 1);
    me->availableActions = PUNCH | GRAPPLE;
    // Three frames hold past the 2 ticks, so the grapple is loaded as the secondary action.
    play({{5, 0, DOWN, BUTTON_X, BUTTON_Y}}, 3);
    EXPECT_TRUE(A::gameSecondaryAction) << "held past 2 ticks";
}

} // namespace

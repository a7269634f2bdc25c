// The computer's intentions: the weights of the 13 AI states as one table of
// situations, the weighted draw, setting and forbidding states, the weapon target and
// the reversal penalty. The rules are weighed through ai::weighStates, the same entry
// the game's calculateAIProbabilities takes with its statics.

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/match/OpponentAi.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/util/Random.h"

namespace {

using defaultpkg::MatchRule::KNOCKOUT;
using defaultpkg::MatchRule::STANDARD;
using defaultpkg::MatchRule::STREET_FIGHT;
using defaultpkg::MatchRule::SUBMISSION;
using defaultpkg::MatchRule::TIME_LIMIT;
using defaultpkg::MatchRule::TIMED_HOLDS;
using A = defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
using Weights = std::array<int, 13>;
namespace ai = defaultpkg::ai;
namespace Flag = defaultpkg::CollisionFlag;
namespace Property = defaultpkg::WrestlerProperty;

constexpr int STANDING = Property::STANDING;
constexpr int IN_RING = Flag::IN_RING;
constexpr int LYING_ON_BACK = Wrestler::STATE_LYING_ON_BACK;
constexpr int LYING_ON_STOMACH = Wrestler::STATE_LYING_ON_STOMACH;

// One wrestler of a situation; by default standing in the ring, fresh, of a style no
// rule names.
struct Fighter {
    // The count-out the situations test is gameTick minus countOutStart: at the default tick of
    // 200, a start of -54 gives 254 ticks and -53 gives 253.
    int state = Wrestler::STATE_STAND;
    int properties = STANDING;
    int flags = IN_RING;
    int health = 1000, stamina = 1000, special = 0;
    int actions = 0;
    int recoveryUntil = 0;
    int countOutStart = -1;
    int collarMode = 0;
    int style = 4;

    // Assigns every field straight onto the wrestler's members; the state is written directly,
    // without setState, so no state length is worked out here.
    void applyTo(Wrestler& w) const {
        w.state = state;
        w.properties = properties;
        w.collisionFlags = flags;
        w.health = health;
        w.stamina = stamina;
        w.special = special;
        w.availableActions = actions;
        w.recoveryUntilTick = recoveryUntil;
        w.countOutStartTick = countOutStart;
        w.collarMode = collarMode;
        // The style is stored narrowed to std::int8_t as the wrestler's aiProfile.
        w.aiProfile = static_cast<std::int8_t>(style);
    }
};

// The match and the computer's AI state around a situation.
struct Setting {
    // With the defaults, the computer has held its AI state for 200 - 150 = 50 ticks.
    int tick = 200;
    int state = ai::STRIKE;
    int change = 150;
    int rules = STANDARD;
    int difficulty = 1;
    std::vector<std::pair<int, int>> forbidden = {}; // (state, until)
    std::vector<int> weapons = {};                   // weaponState of each slot
    // weaponIndex is not an input: apply always resets aiWeaponIndex to 0, and this is the value
    // expected after the weighing.
    int weaponIndex = 0;                             // aiWeaponIndex afterwards
};

struct Situation {
    const char* what;
    Fighter cpu, player;
    Setting setting;
    Weights weights;
};

// Both standing in the ring, a fresh player: strike 50 (health above 800) + 30 (the
// computer stands), grapple 40, showboat 10.
constexpr Weights BASE = {0, 80, 0, 0, 0, 40, 0, 10, 0, 0, 0, 0, 0};

// with copies a table and overwrites only the listed entries. only leaves a single state with a
// positive weight, so the weighing yields that state alone.
Weights with(Weights w, std::initializer_list<std::pair<int, int>> changes) {
    for (auto [state, weight] : changes)
        w[state] = weight;
    return w;
}
Weights only(int state) {
    Weights w{};
    w[state] = 1;
    return w;
}

class OpponentAiTest : public ::testing::Test {
protected:
    // Every test runs between StaticData's __clinit and __clfinalize.
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // Writes a situation into the game's statics. All 13 forbidden entries and aiWeaponIndex are
    // cleared first, so nothing from the previous situation in the loop carries over. Then each
    // (state, until) pair is stamped, and weaponCount is set to the number of listed slots.
    static void apply(const Fighter& cpu, const Fighter& player, const Setting& s) {
        cpu.applyTo(*A::opponent);
        player.applyTo(*A::player);
        A::gameTick = s.tick;
        A::aiState = s.state;
        A::aiStateChangeTick = s.change;
        A::matchRules = s.rules;
        A::difficultyLevel = s.difficulty;
        A::aiWeaponIndex = 0;
        for (int i = 0; i < 13; ++i)
            A::aiStateForbidden[i] = 0;
        for (auto [state, until] : s.forbidden)
            A::aiStateForbidden[state] = until;
        A::weaponCount = static_cast<int>(s.weapons.size());
        for (int i = 0; i < A::weaponCount; ++i)
            A::weaponState[i] = s.weapons[i];
    }
    // Copies aiStateProbability into a std::array so a whole table compares in one EXPECT_EQ and
    // prints on failure.
    static Weights weights() {
        Weights w;
        for (int i = 0; i < 13; ++i)
            w[i] = A::aiStateProbability[i];
        return w;
    }
    // Converts a table into the game's own array type, which chooseState takes.
    static A::Array<int> array(Weights w) {
        auto a = A::Array<int>::create(13);
        for (int i = 0; i < 13; ++i)
            a[i] = w[i];
        return a;
    }
};

TEST_F(OpponentAiTest, WeightsBySituation) {
    // Properties of 0 drop STANDING. The lead counts the health difference in tens: the computer's
    // 1000 against 300 is a lead of 70, against 600 it is 40, and against 99 it is 90.
    const Fighter lyingOnBack{.state = LYING_ON_BACK, .properties = 0, .health = 300};
    const Fighter lyingOnStomach{.state = LYING_ON_STOMACH, .properties = 0, .health = 300};
    // Against a player on the floor at 300 health: strike 30, corner 20, showboat 20;
    // a pin or hold 10 + 20 + 30 for a lead of 70.
    constexpr Weights FLOORED = {0, 30, 0, 0, 20, 0, 0, 20, 0, 0, 0, 0, 0};
    // The waiting times are gameTick minus change. At tick 200, difficulty 0 with change 92 has
    // waited 108 ticks and must go on waiting, while change 90 gives 110 ticks and bars waiting.
    // At other difficulties, change 164 gives 36 ticks and 162 gives 38. A forbidden entry of 200
    // still blocks at tick 200; 199 does not. The count-out weight 16777215 is above the 65536
    // that chooseState treats as forced.
    const Situation situations[] = {
        {"the first 71 ticks only wait", {}, {}, {.tick = 71, .change = 0}, only(ai::WAIT)},
        {"from tick 72 on the computer may act", {}, {}, {.tick = 73, .change = 0}, BASE},
        {"a reversal window open: wait", {.collarMode = 6}, {}, {}, only(ai::WAIT)},
        {"difficulty 0 keeps waiting 108 ticks",
         {},
         {},
         {.state = ai::WAIT, .change = 92, .difficulty = 0},
         only(ai::WAIT)},
        {"then waiting has gone on past 72 ticks",
         {},
         {},
         {.state = ai::WAIT, .change = 90, .difficulty = 0},
         with(BASE, {{ai::WAIT, -1}})},
        {"higher difficulties keep waiting 36 ticks",
         {},
         {},
         {.state = ai::WAIT, .change = 164},
         only(ai::WAIT)},
        {"then the others are drawn", {}, {}, {.state = ai::WAIT, .change = 162}, BASE},
        {"and past 72 ticks waiting cannot be drawn",
         {},
         {},
         {.state = ai::WAIT, .change = 127},
         with(BASE, {{ai::WAIT, -1}})},
        {"waiting forbidden is not kept",
         {},
         {},
         {.state = ai::WAIT, .change = 190, .forbidden = {{ai::WAIT, 200}}},
         BASE},
        {"a forbidden state gets nothing until its tick has passed",
         {},
         {},
         {.forbidden = {{ai::STRIKE, 200}}},
         with(BASE, {{ai::STRIKE, 0}})},
        {"free again a tick later", {}, {}, {.forbidden = {{ai::STRIKE, 199}}}, BASE},
        {"a weapon in hand on the player's side strikes",
         {.properties = STANDING | Property::HOLDS_WEAPON},
         {},
         {},
         only(ai::STRIKE)},
        {"outside together too",
         {.properties = STANDING | Property::HOLDS_WEAPON, .flags = 0},
         {.flags = 0},
         {},
         only(ai::STRIKE)},
        {"with the player across the ropes the weapon blocks most",
         {.properties = STANDING | Property::HOLDS_WEAPON},
         {.flags = 0},
         {},
         {0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a player in the collar: retreat",
         {},
         {.state = Wrestler::STATE_COLLAR},
         {},
         with(BASE, {{ai::RETREAT, 20}})},
        {"a tired-out computer recovers and retreats",
         {.stamina = 300, .actions = A::ACTION_RECOVER},
         {},
         {},
         with(BASE, {{ai::RETREAT, 30}, {ai::RECOVER, 70}})},
        {"retreat only for 144 ticks", {.stamina = 300}, {}, {.change = 55}, BASE},
        {"a player running while recovering: run",
         {},
         {.state = Wrestler::STATE_RUN, .recoveryUntil = 201},
         {},
         only(ai::RUN)},
        {"a high flyer in a corner",
         {.flags = IN_RING | Flag::CORNER_PLUS_X_PLUS_Y, .style = 1},
         {},
         {},
         with(BASE, {{ai::RUN, 30}, {ai::CORNER, 40}})},
        {"a pin against a player on his back", {}, lyingOnBack, {}, with(FLOORED, {{ai::PIN, 60}})},
        {"a lead of 40 is not above 40",
         {},
         {.state = LYING_ON_BACK, .properties = 0, .health = 600},
         {},
         with(FLOORED, {{ai::PIN, 30}})},
        {"nearly out: 70 more",
         {},
         {.state = LYING_ON_BACK, .properties = 0, .health = 99},
         {},
         with(FLOORED, {{ai::STRIKE, 30}, {ai::PIN, 130}})},
        {"time-limit rules force the pin", {}, lyingOnBack, {.rules = TIME_LIMIT}, only(ai::PIN)},
        {"timed holds force the hold", {}, lyingOnStomach, {.rules = TIMED_HOLDS}, only(ai::SUBMISSION)},
        {"submission rules know no pin", {}, lyingOnBack, {.rules = SUBMISSION}, FLOORED},
        {"they weigh the hold",
         {},
         lyingOnStomach,
         {.rules = SUBMISSION},
         with(FLOORED, {{ai::SUBMISSION, 60}})},
        {"and force it on a wrestler without health",
         {},
         {.state = LYING_ON_STOMACH, .properties = 0, .health = 0},
         {.rules = SUBMISSION},
         only(ai::SUBMISSION)},
        {"knockout rules: no pins", {}, lyingOnBack, {.rules = KNOCKOUT}, FLOORED},
        {"no pin outside the ring",
         {},
         {.state = LYING_ON_BACK, .properties = 0, .flags = 0, .health = 300},
         {},
         {0, 30, 0, 0, 20, 0, 0, 20, 0, 0, 0, 0, 0}},
        {"except in a street fight",
         {},
         {.state = LYING_ON_BACK, .properties = 0, .flags = 0, .health = 300},
         {.rules = STREET_FIGHT},
         {0, 30, 0, 0, 20, 0, 0, 20, 0, 60, 0, 0, 0}},
        {"a lying computer pins nobody",
         {.properties = 0},
         lyingOnBack,
         {},
         {0, 0, 30, 0, 20, 0, 0, 20, 0, 0, 0, 0, 0}},
        {"counted out 254 ticks: back to the ring",
         {.flags = 0, .countOutStart = -54},
         {},
         {},
         {0, 80, 0, 0, 0, 40, 0, 10, 0, 0, 0, 16777215, 0}},
        {"253 ticks is not yet forced",
         {.flags = 0, .countOutStart = -53},
         {},
         {},
         {0, 80, 0, 0, 0, 40, 0, 10, 0, 0, 0, 0, 0}},
        {"fetch the lying weapon, far behind in a street fight",
         {.health = 100, .style = 6},
         {},
         {.rules = STREET_FIGHT, .weapons = {0, 1}, .weaponIndex = 1},
         with(BASE, {{ai::WEAPON, 110}})},
        {"not while the player stands on it", {}, {.actions = 4096}, {.weapons = {1}}, BASE},
    };
    // Each situation is applied and weighed from scratch. The weapon target is checked as well: it
    // stays 0 except in the street fight, where slot 1 is the only slot with weaponState 1.
    for (const Situation& s : situations) {
        apply(s.cpu, s.player, s.setting);
        A::calculateAIProbabilities();
        EXPECT_EQ(weights(), s.weights) << s.what;
        EXPECT_EQ(A::aiWeaponIndex, s.setting.weaponIndex) << s.what;
    }
}

// A pilot weighs the player's intentions with arrays and a generator of its own; the
// game's AI statics stay as they were.
TEST_F(OpponentAiTest, EitherSideCanBeWeighedWithoutTouchingTheGame) {
    // The player is floored at 300 health. The game statics set below are sentinels that
    // weighStates must leave as they are.
    apply({}, {.state = LYING_ON_BACK, .properties = 0, .health = 300}, {});
    A::aiStateProbability[3] = 77;
    A::aiWeaponIndex = 1;
    A::weaponCount = 2;
    A::weaponState[0] = 1;

    auto pilotWeights = A::Array<int>::create(13);
    auto pilotForbidden = A::Array<int>::create(13);
    int pilotWeapon = -1;
    // The arguments are the wrestler being weighed, his opponent, the current AI state, its change
    // tick, then the caller's forbidden and weight arrays and the weapon target to fill in. Here
    // the player is weighed against the computer.
    ai::weighStates({*A::player, *A::opponent, ai::STRIKE, 150, pilotForbidden, pilotWeights, pilotWeapon});
    // The player, floored and far behind, against a standing computer: strike 50
    // (the computer's health above 800), retreat 30 (not standing), the weapon 50 (a
    // lead below -80), showboat 10; no pin, as he does not stand himself.
    Weights w;
    for (int i = 0; i < 13; ++i)
        w[i] = pilotWeights[i];
    EXPECT_EQ(w, (Weights{0, 50, 30, 0, 0, 0, 50, 10, 0, 0, 0, 0, 0}));
    // The pilot's target becomes slot 0, the one weapon lying with state 1, while the game's
    // aiWeaponIndex keeps 1.
    EXPECT_EQ(pilotWeapon, 0);
    EXPECT_EQ(A::aiStateProbability[3], 77);
    EXPECT_EQ(A::aiWeaponIndex, 1);
}

TEST_F(OpponentAiTest, TheDrawFollowsTheWeights) {
    // A fixed seed makes the counts repeatable. Over 100000 draws, a tolerance of one percentage
    // point leaves wide room for sampling noise.
    com::velmora::memory::Reference<java::util::Random> generator = new java::util::Random();
    generator->setSeed(47);
    java::util::Random& random = *generator;
    const auto w = array({10, 30, 60, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0});
    std::array<int, 13> counts{};
    constexpr int DRAWS = 100000;
    for (int i = 0; i < DRAWS; ++i) {
        // The current state CORNER (index 4) has weight -1, so it is not kept, and every call
        // draws from the remaining weights.
        const int s = ai::chooseState(w, ai::CORNER, random);
        ASSERT_GE(s, 0);
        ++counts[s];
    }
    EXPECT_NEAR(counts[0] * 100.0 / DRAWS, 10.0, 1.0);
    EXPECT_NEAR(counts[1] * 100.0 / DRAWS, 30.0, 1.0);
    EXPECT_NEAR(counts[2] * 100.0 / DRAWS, 60.0, 1.0);
    // Only indices 0 to 2 carry positive weight, so the three counts must add up to every draw.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], DRAWS) << "no weight of 0 or less is drawn";

    // A state whose weight stays positive is kept, and nothing is drawn.
    com::velmora::memory::Reference<java::util::Random> kept = new java::util::Random();
    // Two generators share seed 5. If chooseState returns -1 while twin and kept still give equal
    // next numbers, the kept path consumed no random number.
    com::velmora::memory::Reference<java::util::Random> twin = new java::util::Random();
    kept->setSeed(5);
    twin->setSeed(5);
    EXPECT_EQ(ai::chooseState(w, ai::STRIKE, *kept), -1);
    EXPECT_EQ(kept->nextInt(), twin->nextInt()) << "no number was drawn";
    // Nothing positive: kept.
    EXPECT_EQ(ai::chooseState(array({-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), ai::WAIT, random), -1);
    // The first forced weight wins, even over a kept state and when it is the current.
    const auto forced = array({0, 5, 70000, 0, 0, 65536, 0, 0, 0, 0, 0, 0, 0});
    // Indices 2 (70000) and 5 (65536) both count as forced. The lower index wins over the kept
    // STRIKE with its weight of 5, and it also wins when it is already the current state.
    EXPECT_EQ(ai::chooseState(forced, ai::STRIKE, random), 2);
    EXPECT_EQ(ai::chooseState(forced, 2, random), 2);
    // 65535 is one short of forced, so the positive current state 5 is simply kept.
    EXPECT_EQ(ai::chooseState(array({0, 0, 0, 0, 0, 65535, 0, 0, 0, 0, 0, 0, 0}), 5, random), -1);
}

TEST_F(OpponentAiTest, TickAISetsForcedAndDrawnStates) {
    // Forced: the return to the ring is set at once, its change stamped.
    apply({.flags = 0, .countOutStart = -60}, {}, {.state = ai::RETURN_TO_RING, .change = 100});
    // The count-out start of -60 gives 260 ticks at tick 200. The return is forced at once: the
    // change is stamped 200, and the previous state and tick keep the old values.
    A::tickAI();
    EXPECT_EQ(A::aiState, ai::RETURN_TO_RING);
    EXPECT_EQ(A::aiStateChangeTick, 200);
    EXPECT_EQ(A::aiPreviousState, ai::RETURN_TO_RING);
    EXPECT_EQ(A::aiPreviousStateChangeTick, 100);

    // Kept while its weight is positive; drawn from the others when it has none.
    apply({}, {}, {.state = ai::GRAPPLE, .change = 150});
    // GRAPPLE has weight 40 in the base table, so it is kept and its change tick stays 150.
    A::tickAI();
    EXPECT_EQ(A::aiState, ai::GRAPPLE);
    EXPECT_EQ(A::aiStateChangeTick, 150);
    // PIN weighs 0 against a standing player, so a new state is drawn from strike, grapple and
    // showboat, the only positive weights; the change is stamped with the current tick.
    apply({}, {}, {.state = ai::PIN, .change = 150});
    A::tickAI();
    EXPECT_TRUE(A::aiState == ai::STRIKE || A::aiState == ai::GRAPPLE || A::aiState == ai::SHOWBOAT)
        << A::aiState;
    EXPECT_EQ(A::aiPreviousState, ai::PIN);
    EXPECT_EQ(A::aiStateChangeTick, 200);
}

TEST_F(OpponentAiTest, SettingAndForbiddingStates) {
    A::gameTick = 300;
    A::aiState = ai::WAIT;
    A::aiPathTargetIndex = 0;
    // The four corner targets are cells of a 13-wide grid, row * 13 + column, at rows and columns
    // 3 and 9.
    const int corners[] = {3 * 13 + 3, 3 * 13 + 9, 9 * 13 + 3, 9 * 13 + 9};
    std::array<int, 4> seen{};
    for (int i = 0; i < 64; ++i) {
        // aiState is reset to WAIT each round because setting CORNER again keeps the old target,
        // as checked below. Over 64 random picks, each corner must turn up at least once.
        A::aiState = ai::WAIT;
        A::setAIState(ai::CORNER);
        int k = 0;
        while (k < 4 && corners[k] != A::aiPathTargetIndex)
            ++k;
        ASSERT_LT(k, 4) << A::aiPathTargetIndex;
        ++seen[k];
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(seen[k], 0) << "corner " << k;
    // Already in the corner state: the target stays, the change is stamped again.
    A::aiPathTargetIndex = 77;
    A::gameTick = 310;
    A::setAIState(ai::CORNER);
    EXPECT_EQ(A::aiPathTargetIndex, 77);
    EXPECT_EQ(A::aiStateChangeTick, 310);
    EXPECT_EQ(A::aiPreviousStateChangeTick, 300);

    // This forbids the current state, CORNER, for 36 ticks from tick 310, which is 346.
    A::setAIStateForbidden(36);
    EXPECT_EQ(A::aiStateForbidden[ai::CORNER], 346);
    A::gameTick = 320;
    // At tick 320, 10 ticks have passed since the change at 310. The state has elapsed more than 9
    // ticks but not more than 10.
    EXPECT_TRUE(A::hasAIStateElapsed(9));
    EXPECT_FALSE(A::hasAIStateElapsed(10));
}

// Weapon states in this test: 1 is lying, 2 is picked up, 4 is broken. The target stays on slot 1
// while it lies there.
TEST_F(OpponentAiTest, TheWeaponTargetStaysOnALyingWeapon) {
    A::gameTick = 100;
    A::aiState = ai::WEAPON;
    A::weaponCount = 2;
    A::weaponState[0] = 1;
    A::weaponState[1] = 1;
    A::aiWeaponIndex = 1;
    A::aiCheckWeaponTarget();
    EXPECT_EQ(A::aiWeaponIndex, 1);
    A::weaponState[1] = 2; // picked up
    A::aiCheckWeaponTarget();
    // When the target is picked up, the check moves it to slot 0, still lying, and forbids
    // nothing.
    EXPECT_EQ(A::aiWeaponIndex, 0);
    EXPECT_EQ(A::aiStateForbidden[ai::WEAPON], 0);
    A::weaponState[0] = 4; // broken
    A::aiCheckWeaponTarget();
    EXPECT_EQ(A::aiWeaponIndex, 0);
    // With no lying weapon left, the index stays 0 and WEAPON is forbidden until 100 + 36 = 136.
    EXPECT_EQ(A::aiStateForbidden[ai::WEAPON], 136) << "nothing to fetch: the intention rests 36 ticks";
    A::aiWeaponIndex = 1;
    A::weaponState[1] = 1;
    A::weaponCount = 0;
    A::aiStateForbidden[ai::WEAPON] = 0;
    // Even with weaponCount set to 0, a target slot still in state 1 leaves the intention
    // unforbidden.
    A::aiCheckWeaponTarget();
    EXPECT_EQ(A::aiStateForbidden[ai::WEAPON], 0) << "a lying weapon in the target slot is kept";
}

TEST_F(OpponentAiTest, ReversalPenalty) {
    // The pairs fit 300 divided by the attribute with truncation: 7 gives 42, 300 gives 1 and 301
    // gives 0. Attributes of 1 or less give the full 300.
    for (auto [attribute, penalty] : {std::pair{0, 300}, {-4, 300}, {1, 300}, {7, 42}, {300, 1}, {301, 0}})
        EXPECT_EQ(A::aiReversalPossibilityPenalty(attribute), penalty) << attribute;
    // With unbeatableSergeant set, both attributes tried give no penalty.
    A::unbeatableSergeant = true;
    EXPECT_EQ(A::aiReversalPossibilityPenalty(0), 0);
    EXPECT_EQ(A::aiReversalPossibilityPenalty(7), 0);
}

} // namespace

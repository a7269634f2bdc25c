// The computer's decisions inside its states, on the match fixture with the AI's
// intention (aiState) and path (aiPath, aiPathCount) set by the test: standing,
// walking, lying, grappling and carrying by intention, and the path with its ring
// crossings and its arrival.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/framework/Clock.h"
#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Clock;
using defaultpkg::Wrestler;
using testing_support::collide;
using testing_support::place;
namespace Flag = defaultpkg::CollisionFlag;
namespace Property = defaultpkg::WrestlerProperty;
using A = AppZEBKROX;
using W = Wrestler;

class WrestlerComputerTest : public testing_support::MatchFixture {
protected:
    // Every test, parameterised or not, starts with the match in the started state before it sets
    // the computer's intention.
    void SetUp() override {
        MatchFixture::SetUp();
        A::matchState = A::MATCH_STATE_STARTED;
    }
};

// One row of the decision table: the intention written to aiState before setUp runs, the number of
// step() calls after collide(), and the computer's state expected after them.
struct Decision {
    const char* name;
    int aiState;
    // Places both and sets the computer's (and the player's) state.
    std::function<void(Wrestler& computer, Wrestler& player)> setUp;
    int steps;
    int state; // the computer's state after them
    // Left null, only the state is compared; otherwise it runs after that comparison with both
    // wrestlers.
    std::function<void(Wrestler& computer, Wrestler& player)> check = nullptr;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Decision& d, std::ostream* os) {
    *os << d.name;
}

// The computer at `cx`, the player at `px` on the x axis, both in the ring facing each
// other, in the states given.
void face(Wrestler& c, Wrestler& p, int cx, int px, int cs, int ps) {
    // Whoever is on the left gets direction 0 and the other 256; face(c, p, 8000, -8000, ...)
    // gives the computer 256 and the player 0.
    place(c, cx, 0, cx < px ? 0 : 256);
    place(p, px, 0, cx < px ? 256 : 0);
    p.setState(ps);
    c.setState(cs);
}

// Each row becomes its own test, named by its first field.
const Decision kDecisions[] = {
    // Standing.
    {"StrikesANearOpponentAfterAPause", 1, [](auto& c, auto& p) { face(c, p, 8000, -8000, 0, 0); }, 4, 0},
    {"StrikesANearOpponent", 1, [](auto& c, auto& p) { face(c, p, 8000, -8000, 0, 0); }, 5, W::STATE_COLLAR,
     [](auto&, auto&) { EXPECT_EQ(A::aiLoadedAction, A::ACTION_PUNCH); }},
    {"StrikesWithTheWeapon", 1,
     [](auto& c, auto& p) {
         face(c, p, 8000, -8000, 0, 0);
         c.setProperty(Property::HOLDS_WEAPON, true);
     },
     5, W::STATE_COLLAR, [](auto&, auto&) { EXPECT_EQ(A::aiLoadedAction, A::ACTION_WEAPON_STRIKE); }},
    {"WalksUpToStrike", 1, [](auto& c, auto& p) { face(c, p, 20000, -20000, 0, 0); }, 5, W::STATE_WALK},
    {"Grapples", 5, [](auto& c, auto& p) { face(c, p, 8000, -8000, 0, 0); }, 5, W::STATE_COLLAR,
     [](auto&, auto&) { EXPECT_EQ(A::aiLoadedAction, A::ACTION_GRAPPLE); }},
    {"GoesForTheFinisherWithAFullMeter", 5,
     [](auto& c, auto& p) {
         face(c, p, 8000, -8000, 0, 0);
         // A full meter, by the row's name, turns the same grapple intention into the finisher.
         c.special = 1000;
     },
     5, W::STATE_COLLAR, [](auto&, auto&) { EXPECT_EQ(A::aiLoadedAction, A::ACTION_FINISHER); }},
    {"WalksUpToGrapple", 5, [](auto& c, auto& p) { face(c, p, 20000, -20000, 0, 0); }, 5, W::STATE_WALK},
    {"WaitsAtItsPost", 12,
     [](auto& c, auto& p) {
         // At 16384 with the player far off, one step leaves it standing and turned to direction
         // 256.
         place(c, 16384, 0, 0);
         place(p, -20000, 0, 0);
         c.setState(0);
     },
     1, W::STATE_STAND, [](auto& c, auto&) { EXPECT_EQ(c.direction, 256); }},
    {"WalksToItsPost", 12, [](auto& c, auto& p) { face(c, p, 30000, -20000, 0, 0); }, 1, W::STATE_WALK},
    {"ShowboatsAfterAWalk", 7,
     [](auto& c, auto& p) {
         // Entering state 1 and then standing makes the same intention 7 showboat at once, while
         // WalksBeforeShowboating, standing from the start, walks first.
         face(c, p, 30000, -30000, 1, 0);
         c.setState(0);
     },
     1, W::STATE_SHOWBOAT},
    {"WalksBeforeShowboating", 7, [](auto& c, auto& p) { face(c, p, 30000, -30000, 0, 0); }, 1,
     W::STATE_WALK},
    {"WaitingStays", 0, [](auto& c, auto& p) { face(c, p, 30000, -30000, 0, 0); }, 20, W::STATE_STAND},
    {"RetreatingStays", 2, [](auto& c, auto& p) { face(c, p, 30000, -30000, 0, 0); }, 20, W::STATE_STAND},
    {"RunningWalksFirst", 3, [](auto& c, auto& p) { face(c, p, 30000, -30000, 0, 0); }, 1, W::STATE_WALK},
    {"KnockedStays", 1,
     [](auto& c, auto& p) {
         face(c, p, 8000, -8000, 0, 0);
         c.setProperty(Property::KNOCKED, true);
         // Far beyond the 20 steps, so the knock lasts the whole row.
         c.knockedUntilTick = 1000;
     },
     20, W::STATE_STAND},
    // Walking.
    {"StopsWhenWaiting", 0, [](auto& c, auto& p) { face(c, p, 30000, -30000, 1, 0); }, 1, W::STATE_STAND},
    // The player's pass pushes it the contact distance away, so the computer's pass
    // finds no contact: it walks in, its own pass finds the contact, and it stops.
    {"StopsOnContact", 1, [](auto& c, auto& p) { face(c, p, 5000, -5000, 1, 0); }, 2, W::STATE_STAND},
    {"RunsOffTheRopesBehind", 3, [](auto& c, auto& p) { face(c, p, 10000, -10000, 1, 0); }, 1, W::STATE_RUN,
     [](auto& c, auto&) { EXPECT_EQ(c.direction, 0) << "away from the opponent"; }},
    {"DivesFromTheCorner", 4,
     [](auto& c, auto& p) {
         // Placed diagonally away from the opponent at the origin, walking, which sends intention
         // 4 up the corner.
         place(c, 30000, 30000, 0);
         place(p, 0, 0, 0);
         c.setState(1);
     },
     1, W::STATE_CLIMB_CORNER},
    {"PicksUpTheWeapon", 6,
     [](auto& c, auto& p) {
         // Outside the ring, on the same spot as the only weapon set up below, so one walking step
         // reaches it.
         place(c, 60000, 0, 0, false);
         place(p, 0, 0, 0);
         A::weaponCount = 1;
         A::weaponState[0] = 1;
         A::weaponX[0] = 60000;
         A::weaponY[0] = 0;
         c.setState(1);
     },
     1, W::STATE_PICK_UP_WEAPON},
    {"ShowboatsFarAway", 7, [](auto& c, auto& p) { face(c, p, 30000, -30000, 1, 0); }, 1, W::STATE_SHOWBOAT},
    {"RecoversFarAway", 8,
     [](auto& c, auto& p) {
         face(c, p, 30000, -30000, 1, 0);
         // Low stamina plus TIRED, far from the opponent, makes intention 8 recover instead of
         // walking.
         c.stamina = 100;
         c.setProperty(Property::TIRED, true);
     },
     1, W::STATE_RECOVER},
    {"KeepsAwayToShowboat", 7, [](auto& c, auto& p) { face(c, p, 15000, -15000, 1, 0); }, 1, W::STATE_WALK},
    {"PinsAnOpponentOnItsBack", 9, [](auto& c, auto& p) { face(c, p, 8000, -8000, 1, 23); }, 1,
     W::STATE_PIN_SETUP, [](auto& c, auto&) { EXPECT_EQ(c.score, 1); }},
    {"HoldsAnOpponentOnItsStomach", 10, [](auto& c, auto& p) { face(c, p, 8000, -8000, 1, 24); }, 1,
     W::STATE_HOLD_SETUP},
    // Lying.
    {"GetsUp", 1, [](auto& c, auto& p) { face(c, p, 20000, -20000, 23, 0); }, 1, W::STATE_STAND_UP_BACK},
    {"GetsUpFromTheStomach", 11, [](auto& c, auto& p) { face(c, p, 20000, -20000, 24, 0); }, 1,
     W::STATE_STAND_UP_STOMACH},
    {"StaysDownWhileRecovering", 1,
     [](auto& c, auto& p) {
         // Still lying after 19 steps, where GetsUp stands up after one.
         face(c, p, 20000, -20000, 23, 0);
         c.recoveryUntilTick = 40;
     },
     19, W::STATE_LYING_ON_BACK},
    {"StaysDownToBePinned", 9, [](auto& c, auto& p) { face(c, p, 20000, -20000, 23, 0); }, 40,
     W::STATE_LYING_ON_BACK},
    {"RollsAwayAfterAWhile", 10,
     [](auto& c, auto& p) {
         // With the player at y -16000 it is still lying after 18 steps; the next row shows the
         // roll on the 19th, to the right, and RollsTheOtherWay with the player at +16000 rolls
         // left.
         place(c, 0, 0, 0);
         place(p, 0, -16000, 0);
         c.setState(23);
     },
     18, W::STATE_LYING_ON_BACK},
    {"RollsAwayFromTheOpponent", 10,
     [](auto& c, auto& p) {
         place(c, 0, 0, 0);
         place(p, 0, -16000, 0);
         c.setState(23);
     },
     19, W::STATE_ROLL_RIGHT},
    {"RollsTheOtherWay", 10,
     [](auto& c, auto& p) {
         place(c, 0, 0, 0);
         place(p, 0, 16000, 0);
         c.setState(23);
     },
     19, W::STATE_ROLL_LEFT},
    {"StaysOnTheStomachForTheHold", 10, [](auto& c, auto& p) { face(c, p, 20000, -20000, 24, 0); }, 40,
     W::STATE_LYING_ON_STOMACH},
    // Carrying.
    {"ThrowsOutsideTheRing", 1,
     [](auto& c, auto& p) {
         // Both outside the ring, the carried player 12000 along y; a carry begun at tick 0 ends
         // in a throw by the 19th step.
         place(c, 60000, 0, 0, false);
         place(p, 60000, 12000, 0, false);
         c.setState(W::STATE_CARRY);
         p.setState(W::STATE_CARRIED);
         c.carryStartTick = 0;
     },
     19, W::STATE_THROW},
    {"ThrowsAtTheRopes", 1,
     [](auto& c, auto& p) {
         // Walking with the carry inside at 34816 facing 200; one step turns it to 0 and throws
         // the player out of the ring.
         place(c, 34816, 0, 200);
         place(p, 22528, 0, 0);
         c.setState(W::STATE_CARRY_WALK);
         p.setState(W::STATE_CARRIED_WALK);
         c.carryStartTick = 0;
     },
     1, W::STATE_THROW,
     [](auto& c, auto& p) {
         EXPECT_EQ(c.direction, 0) << "facing out over the ropes";
         EXPECT_FALSE(p.isCollision(Flag::IN_RING)) << "thrown out over the ropes";
     }},
};

// Combines the match fixture with gtest's parameter interface so each Decision runs on a fresh
// fixture.
class ComputerDecisionTest : public WrestlerComputerTest, public testing::WithParamInterface<Decision> {};

TEST_P(ComputerDecisionTest, FollowsItsIntention) {
    const Decision& d = GetParam();
    Wrestler& c = opponent();
    Wrestler& p = player();
    // The intention is set before setUp, which never changes it, and collide() runs only after
    // both placements and before the first step.
    A::aiState = d.aiState;
    d.setUp(c, p);
    collide();
    for (int i = 0; i < d.steps; ++i)
        step();
    EXPECT_EQ(c.state, d.state) << d.name;
    if (d.check)
        d.check(c, p);
}

// The name generator returns the row's name, so names must stay unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Intentions, ComputerDecisionTest, testing::ValuesIn(kDecisions),
                         [](const testing::TestParamInfo<Decision>& info) {
                             return std::string(info.param.name);
                         });

// The computer's collar lasts 2/4 to 4/4 of its clip, then strikes with what it loaded.
TEST_F(WrestlerComputerTest, ACollarEndsInTheLoadedStrike) {
    Wrestler& c = opponent();
    Wrestler& p = player();
    std::set<int> lengths;
    // Twenty seeds; each resets the tick and the standing pair, then steps until the strike or 40
    // steps.
    for (std::int64_t seed = 1; seed <= 20; ++seed) {
        A::gameTick = 0;
        A::aiState = 1;
        face(c, p, 8000, -8000, 0, 0);
        // Counts the standing time from tick 0, so the pause before the collar is measured from
        // the start.
        c.stateStartTick = 0; // standing since the start
        collide();
        Clock::_Random->setSeed(seed);
        int steps = 0;
        while (c.state != W::STATE_STRIKE && steps < 40) {
            step();
            ++steps;
        }
        ASSERT_EQ(c.state, W::STATE_STRIKE) << seed;
        EXPECT_EQ(c.previousState, W::STATE_COLLAR);
        EXPECT_EQ(p.state, W::STATE_RECEIVE_STRIKE);
        // The time spent in the collar is the current tick minus the tick the collar began; three
        // distinct values are expected over the seeds.
        lengths.insert(A::gameTick - c.previousStateStartTick);
        const auto moves = testing_support::queuedMoves();
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0], (testing_support::QueuedMove{1, 0, A::FX_FALSE, 4096, 10}));
        EXPECT_EQ(moves[1], (testing_support::QueuedMove{2, 0, A::FX_TRUE, 4096, 10}));
        // Back to standing and every effect slot cleared with the first and last indexes reset, so
        // the next seed starts from no effects.
        c.setState(W::STATE_STAND);
        p.setState(W::STATE_STAND);
        for (int i = 0; i < A::FX_SLOTS; ++i)
            A::fxType[i] = 0;
        A::firstEmptyFx = A::lastActiveFx = 0;
    }
    EXPECT_EQ(lengths.size(), 3u) << "three lengths of collar";
}

// At the end of a grapple the computer performs one of the moves offered, drawn
// evenly; a carry inside the ring sometimes walks before the throw.
TEST_F(WrestlerComputerTest, GrapplesAndCarriesVary) {
    Wrestler& c = opponent();
    Wrestler& p = player();
    // For each grapple kind, 40 seeds must together reach exactly the four listed follow-up
    // states, no more and no fewer.
    for (auto [grapple, moves] : {std::pair{W::STATE_GRAPPLE, std::set<int>{67, 69, 71, 73}},
                                  {W::STATE_HARD_GRAPPLE, std::set<int>{75, 83, 85, 87}}}) {
        std::set<int> seen;
        for (std::int64_t seed = 1; seed <= 40; ++seed) {
            A::gameTick = 0;
            // 12288 apart, the same gap as the carry setup below.
            face(c, p, 6144, -6144, 0, 0);
            collide();
            p.setState(W::STATE_GRAPPLED);
            c.setState(grapple);
            Clock::_Random->setSeed(seed);
            // Stops at the first change of state; a grapple still running after 60 steps would put
            // the grapple state itself into the set and fail the comparison.
            for (int i = 0; i < 60 && c.state == grapple; ++i)
                step();
            seen.insert(c.state);
        }
        EXPECT_EQ(seen, moves) << grapple;
    }
    std::set<int> afterCarry;
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        A::gameTick = 0;
        // Reset to standing before placing, as in the path test, then put into the carry.
        c.setState(W::STATE_STAND);
        p.setState(W::STATE_STAND);
        place(c, 0, 0, 0);
        place(p, 12288, 0, 0);
        c.setState(W::STATE_CARRY);
        p.setState(W::STATE_CARRIED);
        c.carryStartTick = 0;
        collide();
        Clock::_Random->setSeed(seed);
        for (int i = 0; i < 40 && c.state == W::STATE_CARRY; ++i)
            step();
        afterCarry.insert(c.state);
    }
    // Over 40 seeds the carry must sometimes walk and sometimes throw straight away.
    EXPECT_EQ(afterCarry, (std::set<int>{W::STATE_CARRY_WALK, W::STATE_THROW}));
}

// The path: the computer walks to the next cell's centre; where the cell lies across
// the ropes it turns to the edge (34) only when it may cross now, and keeps walking
// otherwise; within about 2025 units it has arrived (unless fetching a weapon).
TEST_F(WrestlerComputerTest, ThePathCrossesTheRopesOnlyWhenAllowed) {
    Wrestler& c = opponent();
    Wrestler& p = player();
    // The cell next to the ropes inside and the apron cell outside, whose centre the cases put at
    // 49152.
    const int inside = A::aiConvertToGridIndex(34000, 0, true);
    const int outside = A::aiConvertToGridIndex(50000, 0, false);
    // from is the computer's cell and to the next one; recovering is how many ticks past now the
    // recovery lasts, ai the intention, and state the one expected after one step.
    const struct {
        const char* what;
        int x;
        bool inRing;
        int from, to;
        int recovering;
        int ai;
        int state;
    } cases[] = {
        {"at the ropes inside", 34000, true, inside, outside, 0, 2, W::STATE_APPROACH_RING_EDGE},
        {"at the ropes inside, recovering", 34000, true, inside, outside, 100, 2, W::STATE_WALK},
        {"away from the ropes", 0, true, A::aiConvertToGridIndex(0, 0, true), outside, 0, 2, W::STATE_WALK},
        {"on the apron outside", 47104, false, outside, inside, 0, 2, W::STATE_APPROACH_RING_EDGE},
        {"on the apron, recovering", 47104, false, outside, inside, 100, 2, W::STATE_WALK},
        {"at the cell's centre", 49152 - 2000, false, outside, outside, 0, 2, W::STATE_STAND},
        {"at the weapon's cell", 49152 - 2000, false, outside, outside, 0, 6, W::STATE_WALK},
        {"just short of it", 49152 + 2100, false, outside, outside, 0, 2, W::STATE_WALK},
    };
    for (const auto& k : cases) {
        A::gameTick = 10;
        c.setState(W::STATE_STAND);
        place(c, k.x, 0, 0, k.inRing);
        place(p, -20000, 40000, 0, true);
        // With the tick at 10, 0 means the recovery ends this tick, and 100 keeps it recovering,
        // which blocks the crossing and leaves it walking.
        c.recoveryUntilTick = A::gameTick + k.recovering;
        c.setState(W::STATE_WALK);
        collide();
        A::aiState = k.ai;
        // The two-cell path is stored next cell first, current cell second.
        A::aiPath[0] = k.to;
        A::aiPath[1] = k.from;
        A::aiPathCount = 2;
        // The path stays the test's: it counts as searched for the computer's cell and
        // the cell its intention aims at this step (the retreat's point 61440 away from
        // the player, or the weapon's place), so aiUpdatePath keeps it.
        if (k.ai == 2) {
            // The retreat point lies 61440 units from the player along the angle from the player
            // to the computer.
            const int away = A::angle(c.x - p.x, c.y - p.y);
            A::aiSetTarget(p.x + A::cos(away, 61440), p.y + A::sin(away, 61440));
        } else {
            A::aiSetTarget(A::weaponX[A::aiWeaponIndex], A::weaponY[A::aiWeaponIndex]);
        }
        // Marks the path as searched from the computer's cell to the target cell, so the step does
        // not search again.
        A::aiPathEndIndex = A::aiPathTargetIndex;
        A::aiPathStartIndex = c.gridIndex;
        // Walking cases must also have moved along x; the state alone could be WALK without
        // progress.
        const int x = c.x;
        step();
        EXPECT_EQ(c.state, k.state) << k.what;
        // The 49152 + 2100 case is 2100 from the centre, past the arrival distance, so it walks;
        // 49152 - 2000 is within it and stands, except with intention 6, which keeps walking.
        if (k.state == W::STATE_WALK) {
            EXPECT_NE(c.x, x) << k.what << ": walked";
        }
    }
}

} // namespace

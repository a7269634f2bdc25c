// Actions and moves on the match fixture: every ACTION bit (the states of both, the hit,
// the sound, the player's message, the queued moves), the computer's chance to reverse
// a clothesline, spear or elbow drop, the throw, a move landing on both sides (damage,
// special, knock-outs, recoveries), what the collar offers (tickActions), reversals
// and their conditions, and the reversal directions drawn.

#include <gtest/gtest.h>

#include <algorithm>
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
using testing_support::QueuedMove;
using testing_support::queuedMoves;
using Play = testing_support::SoundLog::Play;
namespace Flag = defaultpkg::CollisionFlag;
namespace Property = defaultpkg::WrestlerProperty;
namespace Sound = defaultpkg::Sound;
namespace Rule = defaultpkg::MatchRule;
using A = AppZEBKROX;
using W = Wrestler;

// The side field of a queued move: the player's entries carry FX_TRUE and the computer's FX_FALSE,
// so the expected lists below can be compared field by field with the fixture's queue.
constexpr int kPlayer = A::FX_TRUE;
constexpr int kComputer = A::FX_FALSE;

// Every test here runs against the fixture's two roster wrestlers, read through player() and
// opponent(), and its effect pool and sound log.
class WrestlerActionsTest : public testing_support::MatchFixture {
protected:
    // Runs after the base set-up so these two values hold over whatever it leaves: a started match
    // at tick 100, so every recovery and knock-out below is checked as 100 plus a count of ticks.
    void SetUp() override {
        MatchFixture::SetUp();
        A::matchState = A::MATCH_STATE_STARTED;
        A::gameTick = 100;
    }
    // Moves 2, 10 and 25 get the same row, so they differ only by what the code does with each id
    // (2 for the weapon, 25 for a reversal). Column 0 is 300 ms, which ticksOf turns into 300 * 36
    // / 1000 = 10 ticks; the 1000 and 500 ms recoveries become the 36 and 18 ticks the damage and
    // cost tests expect.
    void describeMatch(testing_support::MatchTables& t) override {
        // A plain move for the damage arithmetic: 10 health, 5 stamina, 2 cost, 6 special,
        // 10 knock, 3 self-knock, 1000 ms and 500 ms of recovery.
        for (int move : {2, 10, 25})
            t.move(move, {300, 10, 5, 2, 6, 10, 3, 1000, 500});
    }

public:
    // The pair `gap` apart across the centre, facing each other, standing.
    void pose(int gap, int playerState = 0, int opponentState = 0) {
        Wrestler& p = player();
        Wrestler& o = opponent();
        // Both stand while they are placed and collided, so the contact flags are worked out for a
        // standing pair; the wanted states are set only after collide().
        p.setState(W::STATE_STAND);
        o.setState(W::STATE_STAND);
        // -gap / 2 and gap - gap / 2 put them exactly gap apart even when gap is odd: 12287 gives
        // -6143 and 6144, since the division truncates toward zero.
        place(p, -gap / 2, 0, 0);
        // Direction 256 is half of the 512-step turn that the throw test masks with 511, so the
        // opponent faces back at the player, who faces 0.
        place(o, gap - gap / 2, 0, 256);
        collide();
        p.setState(playerState);
        o.setState(opponentState);
        // Effects and sounds that placing and setting states may have left are dropped, so
        // messages() and the sound log show only what the action under test adds.
        clearEffects();
        sounds.clear();
    }

protected:
    // Empties the pool by type alone and resets both slot indices with it; the parameter arrays
    // keep stale values, which messages() ignores because it reads only slots whose type is a game
    // message.
    static void clearEffects() {
        for (int i = 0; i < A::FX_SLOTS; ++i)
            A::fxType[i] = 0;
        A::firstEmptyFx = 0;
        A::lastActiveFx = 0;
    }
    // Returns the first parameter of each game-message effect in slot order; the action table
    // compares it with ids such as 287, so two messages from one action would show as two entries.
    static std::vector<int> messages() {
        std::vector<int> out;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            if (A::fxType[i] == A::FX_GAME_MESSAGE)
                out.push_back(A::fxPar1[i]);
        return out;
    }
    // Column 0 of the move's row in milliseconds, turned into ticks at 36 per 1000 ms and rounded
    // down, with 1 as the floor: 300 ms gives 10 ticks, while 20 ms would give 0 and be raised to
    // 1.
    static int ticksOf(int move) {
        return A::max(1, A::readDatabase(defaultpkg::Table::MOVES, move, 0) * 36 / 1000);
    }
};

// ---------------------------------------------------------------------------
// The action table
// ---------------------------------------------------------------------------

struct ActionCase {
    // The case's name, used both for the printed parameter and as the generated test name, so it
    // has to stay a valid identifier.
    const char* what;
    // The single ACTION bit passed to the player's action(); 0 and 1024 cover a call with no
    // listed bit.
    int bit;
    // Poses the pair through the fixture and then changes what the case needs; the setUp runs
    // after the chance and weapon health are set.
    std::function<void(WrestlerActionsTest& t, Wrestler& p, Wrestler& o)> setUp;
    // The states both wrestlers must be in after the action, given as raw state numbers.
    int playerState, opponentState;
    int move; // queued for the player (-1 none)
    bool hit; // and received by the opponent
    // Every sound the action plays, in order, with its volume; an empty list asserts silence.
    std::vector<Play> sounds;
    // The id of the one game message the action must add, or -1 when it must add none.
    int message = -1;
};

// gtest finds this through argument-dependent lookup and prints the case's name in failure output
// instead of the struct's raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.what;
}

class ActionTableTest : public WrestlerActionsTest, public testing::WithParamInterface<ActionCase> {};

// At 2048 (half) power the strikes' sounds play at volume 50.
const ActionCase kActions[] = {
    {"NoBit", 0, [](auto& t, auto&, auto&) { t.pose(10000); }, 0, 0, -1, false, {}},
    {"BitTenTwentyFourRequeuesTheStatesMove",
     1024,
     [](auto& t, auto&, auto&) { t.pose(10000, 9); },
     9,
     0,
     0,
     false,
     {}},
    {"Showboat",
     A::ACTION_SHOWBOAT,
     [](auto& t, auto& p, auto&) {
         t.pose(30000);
         // Attribute 3 at 7 brings the showboat sound to volume 70; the next case, without it, is
         // heard at the floor of 10.
         p.attributes[3] = 7;
     },
     47,
     0,
     5,
     false,
     {{Sound::SHOWBOAT, 70}}},
    {"ShowboatCheeredAtLeastATenth",
     A::ACTION_SHOWBOAT,
     [](auto& t, auto&, auto&) { t.pose(30000); },
     47,
     0,
     5,
     false,
     {{Sound::SHOWBOAT, 10}}},
    {"ShowboatOutdone",
     A::ACTION_SHOWBOAT,
     [](auto& t, auto& p, auto& o) {
         t.pose(30000, 0, 47);
         // With the opponent already showboating on an equal attribute 3, the player still goes
         // into state 47 and queues move 5, but the sound is left out.
         o.attributes[3] = p.attributes[3];
     },
     47,
     47,
     5,
     false,
     {}},
    {"ClotheslineOnContact",
     A::ACTION_CLOTHESLINE,
     [](auto& t, auto&, auto&) { t.pose(10000); },
     15,
     16,
     3,
     true,
     {{Sound::CLOTHESLINE, 100}}},
    {"ClotheslineCharge",
     A::ACTION_CLOTHESLINE,
     [](auto& t, auto&, auto&) { t.pose(30000); },
     13,
     14,
     -1,
     false,
     {}},
    {"Recover",
     A::ACTION_RECOVER,
     [](auto& t, auto&, auto&) { t.pose(30000); },
     46,
     0,
     -1,
     false,
     {{Sound::RECOVER, 100}}},
    {"SpearNear",
     A::ACTION_SPEAR,
     [](auto& t, auto&, auto&) { t.pose(16000); },
     65,
     66,
     16,
     true,
     {{Sound::SPEAR, 100}}},
    {"SpearCharge", A::ACTION_SPEAR, [](auto& t, auto&, auto&) { t.pose(30000); }, 63, 64, -1, false, {}},
    {"Pin", A::ACTION_PIN, [](auto& t, auto&, auto&) { t.pose(10000, 0, 23); }, 59, 60, 6, true, {}},
    {"StandUpFromTheBack",
     A::ACTION_STAND_UP,
     [](auto& t, auto&, auto&) { t.pose(30000, 23); },
     30,
     0,
     -1,
     false,
     {}},
    {"StandUpFromTheStomach",
     A::ACTION_STAND_UP,
     [](auto& t, auto&, auto&) { t.pose(30000, 24); },
     31,
     0,
     -1,
     false,
     {}},
    {"Hold", A::ACTION_HOLD, [](auto& t, auto&, auto&) { t.pose(10000, 0, 24); }, 55, 56, 7, true, {}},
    {"Grapple", A::ACTION_GRAPPLE, [](auto& t, auto&, auto&) { t.pose(10000); }, 50, 52, -1, true, {}},
    {"HardGrapple",
     A::ACTION_GRAPPLE,
     [](auto& t, auto&, auto& o) {
         t.pose(10000);
         // An opponent recovering until tick 1000, well past the set-up's tick 100, turns the
         // grapple into the hard one: state 51 instead of the 50 of the plain case.
         o.recoveryUntilTick = 1000;
     },
     51,
     52,
     -1,
     true,
     {}},
    {"WeaponStrike",
     A::ACTION_WEAPON_STRIKE,
     [](auto& t, auto& p, auto&) {
         t.pose(10000);
         // The weapon the player holds is the one at its weaponIndex, whose health the test body
         // sets to 20480 before this runs, so the strike wears it without breaking it.
         p.setProperty(Property::HOLDS_WEAPON, true);
     },
     9,
     10,
     2,
     true,
     {{Sound::ARMED_STRIKE, 100}}},
    {"WeaponStrikeOnTheGround",
     A::ACTION_WEAPON_STRIKE,
     [](auto& t, auto& p, auto&) {
         // The same armed strike against a back-lying opponent becomes the ground strike, states
         // 32 and 33, with the weapon-drop sound at half volume instead of the armed strike.
         t.pose(10000, 0, 23);
         p.setProperty(Property::HOLDS_WEAPON, true);
     },
     32,
     33,
     2,
     true,
     {{Sound::WEAPON_DROP, 50}}},
    {"WeaponSwingAtNothing",
     A::ACTION_WEAPON_STRIKE,
     [](auto& t, auto& p, auto&) {
         t.pose(30000);
         // Far from the opponent the swing still queues the performer's move 2 but no receiver's
         // entry and no sound, and the opponent stays standing.
         p.setProperty(Property::HOLDS_WEAPON, true);
     },
     9,
     0,
     2,
     false,
     {}},
    {"TheWeaponBreaks",
     A::ACTION_WEAPON_STRIKE,
     [](auto& t, auto& p, auto&) {
         // Health left exactly at one strike's wear reaches 0 on this strike, so the weapon breaks
         // and the queued move is 0, the punch's, instead of the weapon's 2.
         t.pose(10000);
         p.setProperty(Property::HOLDS_WEAPON, true);
         A::weaponHealth[p.weaponIndex] = 3072; // one strike at half power takes 3072
     },
     9,
     10,
     0,
     true,
     {{Sound::ARMED_STRIKE, 100}}},
    {"Punch",
     A::ACTION_PUNCH,
     [](auto& t, auto&, auto&) { t.pose(10000); },
     9,
     10,
     0,
     true,
     {{Sound::PUNCH, 50}}},
    {"Kick",
     A::ACTION_KICK,
     [](auto& t, auto&, auto&) { t.pose(10000); },
     32,
     33,
     1,
     true,
     {{Sound::KICK, 50}}},
    {"KickAtARecoveringOpponent",
     A::ACTION_KICK,
     [](auto& t, auto&, auto&) { t.pose(10000, 0, 46); },
     32,
     33,
     1,
     true,
     {{Sound::KICK, 50}}},
    {"KickAtAStrikingOpponent",
     A::ACTION_KICK,
     [](auto& t, auto&, auto&) { t.pose(10000, 0, 9); },
     32,
     9,
     1,
     false,
     {}},
    {"KickAtNothing", A::ACTION_KICK, [](auto& t, auto&, auto&) { t.pose(30000); }, 32, 0, 1, false, {}},
    {"PickUpAWeapon",
     A::ACTION_PICK_UP_WEAPON,
     [](auto& t, auto&, auto&) { t.pose(30000); },
     48,
     0,
     -1,
     false,
     {{Sound::WEAPON_PICK_UP, 100}}},
    {"Dive", A::ACTION_DIVE, [](auto& t, auto&, auto&) { t.pose(30000); }, 39, 0, -1, false, {}},
    {"HardGrappleMove3",
     A::ACTION_HARD_GRAPPLE_MOVE_3,
     [](auto& t, auto&, auto&) { t.pose(10000, 51, 52); },
     87,
     88,
     22,
     true,
     {},
     287},
    {"HardGrappleMove2",
     A::ACTION_HARD_GRAPPLE_MOVE_2,
     [](auto& t, auto&, auto&) { t.pose(10000, 51, 52); },
     85,
     86,
     21,
     true,
     {},
     286},
    {"BodyPunch",
     A::ACTION_BODY_PUNCH,
     [](auto& t, auto&, auto&) { t.pose(10000, 50, 52); },
     71,
     72,
     18,
     true,
     {},
     281},
    {"Whip", A::ACTION_WHIP, [](auto& t, auto&, auto&) { t.pose(10000, 50, 52); }, 73, 74, 17, true, {}, 282},
    {"GrappleMove1",
     A::ACTION_GRAPPLE_MOVE_1,
     [](auto& t, auto&, auto&) { t.pose(10000, 50, 52); },
     67,
     68,
     14,
     true,
     {},
     279},
    {"Shove",
     A::ACTION_SHOVE,
     [](auto& t, auto&, auto&) { t.pose(10000, 50, 52); },
     69,
     70,
     15,
     true,
     {},
     280},
    {"HardGrappleMove1",
     A::ACTION_HARD_GRAPPLE_MOVE_1,
     [](auto& t, auto&, auto&) { t.pose(10000, 51, 52); },
     83,
     84,
     20,
     true,
     {},
     285},
    {"Lift",
     A::ACTION_LIFT,
     [](auto& t, auto&, auto&) { t.pose(10000, 51, 52); },
     75,
     78,
     9,
     true,
     {{Sound::LIFT, 100}},
     283},
    {"Throw",
     A::ACTION_THROW,
     [](auto& t, auto&, auto&) { t.pose(12288, 76, 77); },
     81,
     82,
     19,
     true,
     {},
     284},
    {"Finisher",
     A::ACTION_FINISHER,
     [](auto& t, auto& p, auto&) {
         t.pose(10000);
         p.signatureMove = 3;
         // The finisher needs the signature move and a full meter; both fields are set so the
         // displayed meter agrees with the real one.
         p.special = p.displayedSpecial = 1000;
     },
     89,
     90,
     23,
     true,
     {{Sound::SHOWBOAT, 100}},
     291},
    {"ElbowDropOnTheBack",
     A::ACTION_ELBOW_DROP,
     [](auto& t, auto&, auto&) { t.pose(10000, 0, 23); },
     21,
     19,
     24,
     true,
     {}},
    {"ElbowDropOnTheStomach",
     A::ACTION_ELBOW_DROP,
     [](auto& t, auto&, auto&) { t.pose(10000, 0, 24); },
     21,
     20,
     24,
     true,
     {}},
    {"ElbowDropCharge",
     A::ACTION_ELBOW_DROP,
     [](auto& t, auto&, auto&) { t.pose(30000, 0, 23); },
     18,
     19,
     -1,
     false,
     {}},
};

TEST_P(ActionTableTest, SetsBothStatesAndQueuesTheMove) {
    const ActionCase& c = GetParam();
    Wrestler& p = player();
    Wrestler& o = opponent();
    // A chance of 0 keeps the computer from reversing the clothesline, spear and elbow drop rows,
    // so those cases show the actions as performed.
    A::aiPrimaryReversalPossibility = 0;
    // Full weapon health at index 0 keeps the armed rows from breaking the weapon, except the one
    // whose setUp lowers it afterwards.
    A::weaponHealth[0] = 20480;
    c.setUp(*this, p, o);
    // Every row acts at 2048, half of full power, which is why the strikes' sounds play at 50 and
    // the queued entries carry 2048.
    p.action(c.bit, 2048);
    EXPECT_EQ(p.state, c.playerState);
    EXPECT_EQ(o.state, c.opponentState);
    std::vector<QueuedMove> expected;
    if (c.move != -1) {
        // The finisher's length does not come from the move table: 1900 ms gives 1900 * 36 / 1000
        // = 68 ticks, while the table moves take ticksOf(move).
        const int ticks = c.bit == A::ACTION_FINISHER ? 1900 * 36 / 1000 : ticksOf(c.move);
        // The performer's entry, marked 1, is expected first; a hit adds the receiver's entry,
        // marked 2, with the same move, power and ticks.
        expected.push_back({1, c.move, kPlayer, 2048, ticks});
        if (c.hit) {
            expected.push_back({2, c.move, kComputer, 2048, ticks});
        }
    }
    // The queue is compared in order, so an entry for the receiver ahead of the performer's would
    // fail as well.
    EXPECT_EQ(queuedMoves(), expected);
    EXPECT_EQ(sounds.plays, c.sounds);
    EXPECT_EQ(messages(), c.message == -1 ? std::vector<int>{} : std::vector<int>{c.message});
}

// The generator makes each test's name from the case's name, so a failing row is named by what it
// exercises.
INSTANTIATE_TEST_SUITE_P(Bits, ActionTableTest, testing::ValuesIn(kActions),
                         [](const testing::TestParamInfo<ActionCase>& info) {
                             return std::string(info.param.what);
                         });

// The side effects the table leaves out: facings, the score, the meter, the weapon's
// wear and break, the computer's silent messages, the power's floor.
TEST_F(WrestlerActionsTest, ActionsFaceScoreWearAndSpend) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // A clothesline's receiver faces away from the attacker; a charge sets off along the
    // nearest axis toward the opponent.
    pose(10000);
    // The attacker faces 20; the receiver ends at 276 = 20 + 256, turned away from the attacker.
    p.setFacingDirection(20);
    p.action(A::ACTION_CLOTHESLINE, 4096);
    EXPECT_EQ(o.direction, 276);
    pose(30000);
    // From the player at -15000 the opponent is 30000 along x and 14000 along y, so x is the
    // nearer axis and the charge sets off at direction 0.
    place(o, 15000, 14000, 256);
    collide();
    p.action(A::ACTION_CLOTHESLINE, 4096);
    EXPECT_EQ(p.direction, 0);
    // Punches and grapples turn both to each other.
    pose(10000);
    // Both start facing the same way, 100, so only the grapple's turn can bring each round to its
    // opponentDirection.
    p.setFacingDirection(100);
    o.setFacingDirection(100);
    p.action(A::ACTION_GRAPPLE, 4096);
    EXPECT_EQ(p.direction, p.opponentDirection);
    EXPECT_EQ(o.direction, o.opponentDirection);
    // Pins and holds count.
    pose(10000, 0, 23);
    // The score starts at 0, and the pin and the hold add one each, giving the 2 below.
    p.score = 0;
    p.action(A::ACTION_PIN, 4096);
    pose(10000, 0, 24);
    p.action(A::ACTION_HOLD, 4096);
    EXPECT_EQ(p.score, 2);
    // The finisher empties the meter; the player's is noted for the fame tally.
    pose(10000);
    p.special = p.displayedSpecial = 1000;
    // The flag is cleared first, so the check below shows that the player's finisher sets it.
    A::fcSignatureMovePerformed = false;
    p.action(A::ACTION_FINISHER, 4096);
    EXPECT_EQ(p.special, 0);
    EXPECT_EQ(p.displayedSpecial, 0);
    EXPECT_TRUE(A::fcSignatureMovePerformed);
    // The weapon wears by half the power and 2048; at 0 it breaks where it is.
    pose(10000);
    p.setProperty(Property::HOLDS_WEAPON, true);
    // Index 1 is used here, apart from the table's weapon 0. At full power the wear is 4096 / 2 +
    // 2048 = 4096, leaving 16384 of 20480.
    p.weaponIndex = 1;
    A::weaponHealth[1] = 20480;
    p.action(A::ACTION_WEAPON_STRIKE, 4096);
    EXPECT_EQ(A::weaponHealth[1], 20480 - 2048 - 2048);
    pose(10000);
    // 4096 is exactly one full-power strike's wear, so health reaches 0: the player lets go, and
    // the weapon is marked broken at the player's x.
    A::weaponHealth[1] = 4096;
    p.action(A::ACTION_WEAPON_STRIKE, 4096);
    EXPECT_FALSE(p.isProperty(Property::HOLDS_WEAPON));
    EXPECT_EQ(A::weaponState[1], A::WEAPON_BROKEN);
    EXPECT_EQ(A::weaponX[1], p.x);
    // The computer's moves show no message.
    pose(10000, 52, 50);
    o.action(A::ACTION_GRAPPLE_MOVE_1, 4096);
    EXPECT_EQ(o.state, W::STATE_GRAPPLE_MOVE_1);
    EXPECT_TRUE(messages().empty());
    // Below a tenth of full power the power is a tenth.
    pose(10000);
    // 100 is below a tenth of 4096, so the power is raised to 4096 / 10 = 409 in integer division.
    p.action(A::ACTION_PUNCH, 100);
    EXPECT_EQ(queuedMoves().at(0).power, 409);
    // Standing up releases the player's held actions.
    pose(30000, 23);
    // A nonzero held-action value is put in place so the check can see the player's stand-up clear
    // it to 0.
    A::_actions = 5;
    p.action(A::ACTION_STAND_UP, 4096);
    EXPECT_EQ(A::_actions, 0);
}

// ---------------------------------------------------------------------------
// The computer's reversal chance
// ---------------------------------------------------------------------------

// Against the player's clothesline, spear and elbow drop, when the computer may reverse
// now: a roll below the chance turns them round (the first two into the computer's
// whip, the elbow drop by the computer's reverse) and nothing lands; otherwise the
// chance rises by 15. Either way the action button is let go.
TEST_F(WrestlerActionsTest, TheComputerMayReverseTheBigMoves) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // For each big move: the gap and starting states, the states reached when the computer
    // reverses, and those reached when it does not.
    const struct {
        int bit, gap, playerState, opponentState;
        int reversedPlayer, reversedOpponent;
        int playerState2, opponentState2; // not reversed
    } cases[] = {
        {A::ACTION_CLOTHESLINE, 10000, 3, 0, 74, 73, 15, 16},
        {A::ACTION_SPEAR, 16000, 3, 0, 74, 73, 65, 66},
        {A::ACTION_ELBOW_DROP, 10000, 18, 23, 18, 5, 21, 19},
    };
    for (const auto& c : cases) {
        // A chance of 1000 gives a certain reversal and 0 none, so each move is checked once each
        // way without depending on the random roll.
        for (int chance : {1000, 0}) {
            pose(c.gap, c.playerState, c.opponentState);
            o.collarMode = 6; // the player's run or charge is a reversal window
            // The reversal chance is taken only when the computer may reverse now, so the set-up
            // is asserted before anything else is checked.
            ASSERT_TRUE(o.canReverse()) << c.bit;
            A::aiPrimaryReversalPossibility = chance;
            // All three button flags are put in the opposite of their expected state, so the
            // checks below show that action() let the button go on both outcomes.
            A::gameActionButtonPressed = true;
            A::gameSecondaryAction = true;
            A::gameActionButtonPressedFalseSetElsewhere = false;
            // Facing 30 gives the whip's receiver a known direction to check: 30 + 256.
            p.setFacingDirection(30);
            p.action(c.bit, 4096);
            const bool reversed = chance == 1000;
            EXPECT_EQ(p.state, reversed ? c.reversedPlayer : c.playerState2) << c.bit << " " << chance;
            EXPECT_EQ(o.state, reversed ? c.reversedOpponent : c.opponentState2) << c.bit << " " << chance;
            EXPECT_EQ(queuedMoves().empty(), reversed) << c.bit << " " << chance;
            // A reversal lowers the chance from 1000 by the penalty for the computer's attribute
            // 6; a miss raises it from 0 to 15.
            EXPECT_EQ(A::aiPrimaryReversalPossibility,
                      reversed ? 1000 - A::aiReversalPossibilityPenalty(o.attributes[6]) : 15)
                << c.bit;
            EXPECT_FALSE(A::gameActionButtonPressed);
            EXPECT_FALSE(A::gameSecondaryAction);
            EXPECT_TRUE(A::gameActionButtonPressedFalseSetElsewhere);
            // The elbow drop's reversal is not a whip, so it has no facing to check.
            if (reversed && c.bit != A::ACTION_ELBOW_DROP) {
                EXPECT_EQ(o.direction, 30 + 256) << "the whip faces away from the attacker";
            }
        }
    }
    // The computer's own big moves are never reversed by this chance. The pose leaves
    // the pair the contact distance apart after the player's pass: the computer steps
    // in, and its own pass finds them touching.
    pose(10000);
    // Moving the computer 2000 toward the player, from 5000 to 3000, closes the contact distance
    // that pose() left, so the computer's own collision pass finds them touching.
    o.x -= 2000;
    o.findCollisions();
    ASSERT_TRUE(o.isCollision(Flag::TOUCHING));
    // A chance of 1000 would reverse with certainty if it applied, so the clothesline going ahead
    // with the chance unchanged shows it does not apply to the computer's moves.
    A::aiPrimaryReversalPossibility = 1000;
    o.action(A::ACTION_CLOTHESLINE, 4096);
    EXPECT_EQ(o.state, W::STATE_CLOTHESLINE);
    EXPECT_EQ(A::aiPrimaryReversalPossibility, 1000);
}

// ---------------------------------------------------------------------------
// The throw
// ---------------------------------------------------------------------------

TEST_F(WrestlerActionsTest, TheThrowPlacesTheOpponentAheadAndMayThrowItOut) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // The thrower's position, facing and ring flag; the facing it ends with; and whether the throw
    // lands an in-ring opponent beyond 40960, over the ropes.
    const struct {
        const char* what;
        int x, y, direction;
        bool inRing;
        int facing;     // the thrower's facing after the throw
        bool thrownOut; // in the ring, landing beyond 40960
    } cases[] = {
        {"in the ring", 0, 0, 100, true, 100, false},
        {"in the ring, out over the ropes", 30000, 0, 0, true, 0, true},
        {"in the ring, at the ropes but along them", 30000, 0, 128, true, 128, false},
        {"near the barrier: toward its own side, turned round", 70000, 1000, 200, false, 256, false},
        {"near the apron: away from the ring, turned round", 50000, 20000, 200, false, 0, false},
        {"in between: as it faces", 62000, 1000, 200, false, 200, false},
    };
    for (const auto& c : cases) {
        p.setState(W::STATE_STAND);
        o.setState(W::STATE_STAND);
        // The opponent starts 12288 ahead along x whatever the thrower's facing; the throw
        // re-places it along the final facing.
        place(p, c.x, c.y, c.direction, c.inRing);
        place(o, c.x + 12288, c.y, 0, c.inRing);
        // The carry states are set after placing, so placing is done on a standing pair, as in
        // pose().
        p.setState(W::STATE_CARRY);
        o.setState(W::STATE_CARRIED);
        p.action(A::ACTION_THROW, 4096);
        EXPECT_EQ(p.state, W::STATE_THROW) << c.what;
        EXPECT_EQ(o.state, W::STATE_THROWN) << c.what;
        EXPECT_EQ(p.direction, c.facing) << c.what;
        // The landing spot is 12288 along the thrower's final facing, computed with the same
        // A::cos and A::sin: from x 30000 facing 0 that is 42288, beyond 40960, so that case is
        // thrown out.
        EXPECT_EQ(o.x, c.x + A::cos(c.facing, 12288)) << c.what;
        EXPECT_EQ(o.y, c.y + A::sin(c.facing, 12288)) << c.what;
        // Only a thrower that turned has the thrown wrestler's facing checked: opposite to the
        // thrower's, kept in 0 to 511 by the mask.
        if (c.facing != c.direction) {
            EXPECT_EQ(o.direction, (c.facing + 256) & 511) << c.what << ": the thrown faces the thrower";
        }
        // The thrown keeps IN_RING only in the ring and short of the ropes; the throw along the
        // ropes, at facing 128, moves it along y and stays in.
        EXPECT_EQ(o.isCollision(Flag::IN_RING), c.inRing && !c.thrownOut) << c.what;
    }
}

// ---------------------------------------------------------------------------
// A move lands
// ---------------------------------------------------------------------------

// The receiver's side of move 10 (10 health, 5 stamina, 10 knock, 1000 ms of recovery)
// at full power from the player; attributes 0 unless given.
TEST_F(WrestlerActionsTest, DamageFollowsPowerAttributesAndFatigue) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    const struct {
        const char* what;
        // Expected health, stamina and knock rating of the receiver, which starts from init() with
        // every attribute 0 and knock 0.
        int move;
        std::function<void()> setUp;
        int health, stamina, knock;
    } cases[] = {
        {"plain", 10, [] {}, 900, 950, 100},
        {"the attacker's attribute 0", 10, [&] { p.attributes[0] = 10; }, 850, 925, 150},
        {"the receiver's attribute 4", 10, [&] { o.attributes[4] = 10; }, 950, 975, 50},
        {"attribute 5 in the ring", 10, [&] { p.attributes[5] = 10; }, 900, 950, 100},
        {"attribute 5 with the weapon", 2, [&] { p.attributes[5] = 10; }, 850, 925, 150},
        {"attribute 5 outside the ring", 10,
         [&] {
             p.attributes[5] = 10;
             o.collisionFlags = 0;
         },
         850, 925, 150},
        {"attribute 6 on another move", 10, [&] { p.attributes[6] = 15; }, 900, 950, 100},
        {"attribute 6 on a reversal", 25, [&] { p.attributes[6] = 15; }, 850, 925, 150},
        {"a tired attacker", 10,
         [&] {
             p.stamina = 350;
             p.setProperty(Property::TIRED, true);
         },
         938, 969, 62},
        {"all of it", 2,
         [&] {
             p.attributes[0] = 4;
             p.attributes[5] = 8;
             o.attributes[4] = 2;
         },
         // 4096 * 1.2 = 4915; * 1.4 = 6881; - 6881 / 10 = 6193
         849, 925, 151},
        {"health stops at 0", 10, [&] { o.health = 50; }, 0, 950, 100},
    };
    for (const auto& c : cases) {
        // init() puts back the health, stamina and state left by the previous row before the
        // attributes are cleared and the row's own change is made.
        p.init();
        o.init();
        for (Wrestler* w : {&p, &o})
            for (int a = 0; a < 8; ++a)
                w->attributes[a] = 0;
        // The knock rating starts at 0, so the rating after the hit is the move's knock alone.
        o.knockRating = 0;
        c.setUp();
        o.receiveMove(c.move, 4096);
        EXPECT_EQ(o.health, c.health) << c.what;
        EXPECT_EQ(o.stamina, c.stamina) << c.what;
        EXPECT_EQ(o.knockRating, c.knock) << c.what;
        // Every row gives the same 1000 ms of recovery, 36 ticks, whatever the damage.
        EXPECT_EQ(o.recoveryUntilTick, A::gameTick + 36) << c.what;
    }
}

// The attacker's special: 10 x the gain, by attribute 3 / 30 more, times the power; a
// full meter stays full.
TEST_F(WrestlerActionsTest, TheAttackerGainsSpecial) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    const struct {
        int attribute3, power, before, after;
    } cases[] = {
        {0, 4096, 0, 60}, {15, 4096, 0, 90}, {0, 2048, 100, 130}, {0, 4096, 1000, 1000}, {0, 4096, 980, 1000},
    };
    for (const auto& c : cases) {
        p.attributes[3] = c.attribute3;
        p.special = c.before;
        o.receiveMove(10, c.power);
        EXPECT_EQ(p.special, c.after) << c.attribute3 << " " << c.power << " " << c.before;
    }
}

// Knock-outs: a knocked receiver has its rating quartered and wakes; otherwise a draw
// against the rating squared knocks it out for the move's recovery, longer the less
// stamina it has left (and 72 ticks more in the third tutorial).
TEST_F(WrestlerActionsTest, KnockOutsFollowTheRating) {
    Wrestler& o = opponent();
    // A knocked receiver with 800: the rating is quartered to 200 before the move's 100 is added,
    // and KNOCKED is cleared.
    o.knockRating = 800;
    o.setProperty(Property::KNOCKED, true);
    o.knockedUntilTick = 1000;
    o.receiveMove(10, 4096);
    EXPECT_EQ(o.knockRating, 200 + 100);
    EXPECT_FALSE(o.isProperty(Property::KNOCKED)) << "woken";

    // At 900 + 100 every draw knocks out: for 36 ticks and 36 * (1000 - 950) / 333 more.
    for (int rules : {0, static_cast<int>(Rule::TUTORIAL_3)}) {
        // 36 is move 10's 1000 ms recovery; the 5 more is 36 * 50 / 333 with stamina at 950 after
        // the hit, and the third tutorial adds 72.
        A::matchRules = rules;
        o.init();
        o.knockRating = 900;
        o.receiveMove(10, 4096);
        EXPECT_TRUE(o.isProperty(Property::KNOCKED));
        EXPECT_EQ(o.knockedUntilTick, A::gameTick + 36 + 5 + (rules == Rule::TUTORIAL_3 ? 72 : 0));
    }
    // matchRules is a static of A, so it is put back to 0 before the rest of this test relies on
    // ordinary rules.
    A::matchRules = 0;

    // At 400 + 100 a quarter of the draws.
    int knocked = 0;
    // The rating after the hit is 500, a half, and squaring it gives a quarter: about 200 of the
    // 800 seeds, within 50 either way.
    for (std::int64_t seed = 1; seed <= 800; ++seed) {
        o.init();
        o.knockRating = 400;
        // Reseeding the shared generator gives each draw a different but repeatable roll.
        Clock::_Random->setSeed(seed);
        o.receiveMove(10, 4096);
        knocked += o.isProperty(Property::KNOCKED) ? 1 : 0;
    }
    EXPECT_NEAR(knocked, 200, 50);

    // A move without knock leaves the rating and the knock-out alone.
    o.init();
    // A rating of 1000 would make every draw knock out, so an unchanged rating and no KNOCKED show
    // that move 5 adds no knock and makes no draw.
    o.knockRating = 1000;
    o.receiveMove(5, 4096);
    EXPECT_EQ(o.knockRating, 1000);
    EXPECT_FALSE(o.isProperty(Property::KNOCKED));
}

// With the unbeatable sergeant the computer never falls to the player's health, a hit
// never raises its health, nothing knocks it out, and recoveries take half as long.
TEST_F(WrestlerActionsTest, TheUnbeatableComputer) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // The flag is left set for the whole test, so every case below runs against the unbeatable
    // computer.
    A::unbeatableSergeant = true;
    const struct {
        // The computer's health before, the player's health, and the computer's health after a
        // full-power move 10, which takes 100 from a wrestler without the flag.
        int before, playerHealth, after;
    } cases[] = {
        {1000, 950, 951}, // 900 would be below the player's
        {1000, 500, 900},
        {1000, 1000, 1000}, // level: the hit takes nothing (never 1001)
        {600, 800, 600},    // already below: it stays, never rises
    };
    for (const auto& c : cases) {
        o.health = c.before;
        p.health = c.playerHealth;
        // A full knock rating would make every draw knock out; the KNOCKED check shows that none
        // does.
        o.knockRating = 1000;
        o.receiveMove(10, 4096);
        EXPECT_EQ(o.health, c.after) << c.before << " against " << c.playerHealth;
        EXPECT_FALSE(o.isProperty(Property::KNOCKED));
        // Move 10's 36 ticks of recovery, halved to 18.
        EXPECT_EQ(o.recoveryUntilTick, A::gameTick + 18);
    }
    // The player's health has no floor; the recoveries of both are halved.
    p.health = 100;
    o.health = 1000;
    // 100 health less the move's 100 reaches 0; with no floor the player is left at 0, and its
    // recovery is halved as well.
    p.receiveMove(10, 4096);
    EXPECT_EQ(p.health, 0);
    EXPECT_EQ(p.recoveryUntilTick, A::gameTick + 18);
    // performMove's 500 ms gives 18 ticks, halved to 9.
    p.performMove(10, 4096);
    EXPECT_EQ(p.recoveryUntilTick, A::gameTick + 9);
}

// The performer's side: stamina spent (tired below 200), self-knock, recovery.
TEST_F(WrestlerActionsTest, PerformingAMoveCosts) {
    Wrestler& p = player();
    // Move 10 costs ten times its 2 stamina at full power: 215 - 20 = 195, below 200, so TIRED is
    // set; its self-knock of 3 adds 30; its 500 ms gives 18 ticks.
    p.stamina = 215;
    p.knockRating = 0;
    p.performMove(10, 4096);
    EXPECT_EQ(p.stamina, 195);
    EXPECT_TRUE(p.isProperty(Property::TIRED));
    EXPECT_EQ(p.knockRating, 30);
    EXPECT_EQ(p.recoveryUntilTick, A::gameTick + 18);
    // 10 - 20 stops at 0 and 990 + 30 stops at 1000: stamina and knock rating both stay within 0
    // to 1000.
    p.stamina = 10;
    p.knockRating = 990;
    p.performMove(10, 4096);
    EXPECT_EQ(p.stamina, 0);
    EXPECT_EQ(p.knockRating, 1000);
    // A move without self-knock leaves the rating.
    p.knockRating = 0;
    // Move 0 has no self-knock, so the rating stays at 0.
    p.performMove(0, 4096);
    EXPECT_EQ(p.knockRating, 0);
}

// Each move's sound, and the elbow drop's fall into state 22.
TEST_F(WrestlerActionsTest, MovesLandWithTheirSounds) {
    Wrestler& o = opponent();
    const struct {
        int move;
        std::vector<Play> plays;
    } cases[] = {
        {14, {{Sound::KICK, 100}}},
        {15, {{Sound::WHIP, 100}}},
        {16, {{Sound::SPEAR, 100}}},
        {17, {{Sound::WHIP, 100}}},
        {18, {}},
        {19, {{Sound::THROW_SLAM, 100}}},
        {20, {{Sound::THROW_SLAM, 100}}},
        {21, {{Sound::SLAM, 100}}},
        {22, {{Sound::ARMED_STRIKE, 100}}},
        {23, {{Sound::FINISHER_IMPACT, 100}}},
        {24, {{Sound::ELBOW_DROP, 100}}},
        {25, {{Sound::PUNCH, 40}}},
        {0, {}},
    };
    for (const auto& c : cases) {
        // The receiver is put on its back before each move, so only move 24, the elbow drop, is
        // seen moving it into the ground-hit state.
        o.setState(W::STATE_LYING_ON_BACK);
        // The attacker's meter, which each hit raises, starts empty for every move.
        player().special = 0;
        sounds.clear();
        // Full power, yet move 25 is heard at 40, and moves 18 and 0 make no sound.
        o.receiveMove(c.move, 4096);
        EXPECT_EQ(sounds.plays, c.plays) << c.move;
        EXPECT_EQ(o.state, c.move == 24 ? W::STATE_RECEIVE_GROUND_HIT : W::STATE_LYING_ON_BACK) << c.move;
    }
}

// ---------------------------------------------------------------------------
// What the collar offers
// ---------------------------------------------------------------------------

struct Offer {
    const char* what;
    std::function<void(WrestlerActionsTest& t, Wrestler& p, Wrestler& o)> setUp;
    // The collarMode and availableActions bits the chosen wrestler must have after tickActions().
    int mode, actions;
    // Default false: the player's offer is read; true reads the computer's instead.
    bool computer = false; // the computer's offer, else the player's
};

void PrintTo(const Offer& c, std::ostream* os) {
    *os << c.what;
}

class OfferTest : public WrestlerActionsTest, public testing::WithParamInterface<Offer> {};

// Short names for the bits the offer table uses most often.
constexpr int PUNCH = A::ACTION_PUNCH, GRAPPLE = A::ACTION_GRAPPLE, KICK = A::ACTION_KICK,
              PIN = A::ACTION_PIN, HOLD = A::ACTION_HOLD;

// Both outside the ring, 10000 apart at y 60000 and facing each other, so only the ring flag
// differs from the pose.
void outside(Wrestler& p, Wrestler& o) {
    place(p, -5000, 60000, 0, false);
    place(o, 5000, 60000, 256, false);
}

const Offer kOffers[] = {
    {"Pinning", [](auto& t, auto&, auto&) { t.pose(10000, 61, 62); }, 4, 0},
    {"Pinned", [](auto& t, auto&, auto&) { t.pose(10000, 62, 61); }, 4, 0},
    {"Holding", [](auto& t, auto&, auto&) { t.pose(10000, 57, 58); }, 5, 0},
    {"Held", [](auto& t, auto&, auto&) { t.pose(10000, 58, 57); }, 5, 0},
    {"PinningUnderTheTimeLimit",
     [](auto& t, auto&, auto&) {
         // Under the time limit a pin offers mode 0 instead of 4.
         A::matchRules = Rule::TIME_LIMIT;
         t.pose(10000, 61, 62);
     },
     0, 0},
    {"HeldUnderTheTimeLimit",
     [](auto& t, auto&, auto&) {
         // Being held under the time limit likewise offers mode 0 instead of 5.
         A::matchRules = Rule::TIME_LIMIT;
         t.pose(10000, 58, 57);
     },
     0, 0},
    {"ARunAtIt", [](auto& t, auto&, auto&) { t.pose(30000, 0, 3); }, 6, 0},
    {"ACollar", [](auto& t, auto&, auto&) { t.pose(10000, 0, 8); }, 6, 0},
    {"AClimb", [](auto& t, auto&, auto&) { t.pose(30000, 0, 39); }, 6, 0},
    {"OnTheCorner", [](auto& t, auto&, auto&) { t.pose(30000, 0, 40); }, 6, 0},
    {"ADive", [](auto& t, auto&, auto&) { t.pose(30000, 0, 41); }, 6, 0},
    {"Knocked",
     [](auto& t, auto& p, auto&) {
         t.pose(10000);
         // A knocked player is offered nothing, even face to face.
         p.setProperty(Property::KNOCKED, true);
     },
     0, 0},
    {"Recovering",
     [](auto& t, auto& p, auto&) {
         t.pose(10000);
         // Recovery until the next tick still counts as recovering, so nothing is offered.
         p.recoveryUntilTick = A::gameTick + 1;
     },
     0, 0},
    {"Lifting", [](auto& t, auto&, auto&) { t.pose(10000, 75, 78); }, 1, A::ACTION_THROW},
    {"Carrying", [](auto& t, auto&, auto&) { t.pose(12288, 76, 77); }, 1, A::ACTION_THROW},
    {"CarryingOnTheMove", [](auto& t, auto&, auto&) { t.pose(12288, 79, 80); }, 1, A::ACTION_THROW},
    {"Facing", [](auto& t, auto&, auto&) { t.pose(10000); }, 1, PUNCH | GRAPPLE},
    {"FacingInTheCollar", [](auto& t, auto&, auto&) { t.pose(10000, 8); }, 1, PUNCH | GRAPPLE},
    {"FacingAWalker", [](auto& t, auto&, auto&) { t.pose(10000, 1, 1); }, 1, PUNCH | GRAPPLE},
    {"FullMeter",
     [](auto& t, auto& p, auto&) {
         t.pose(10000);
         // A full meter offers the finisher in place of the grapple; the punch stays.
         p.special = 1000;
     },
     1, PUNCH | A::ACTION_FINISHER},
    {"FullMeterOutsideTheRing",
     [](auto& t, auto& p, auto& o) {
         t.pose(10000);
         // Outside the ring the full meter offers no finisher, only the punch and grapple.
         outside(p, o);
         p.special = 1000;
     },
     1, PUNCH | GRAPPLE},
    {"AStruckOpponent", [](auto& t, auto&, auto&) { t.pose(10000, 0, 10); }, 1, 0},
    {"AnOpponentGettingUp", [](auto& t, auto&, auto&) { t.pose(10000, 0, 30); }, 0, 0},
    {"OnItsBack", [](auto& t, auto&, auto&) { t.pose(10000, 0, 23); }, 1, KICK | PIN},
    {"OnItsStomach", [](auto& t, auto&, auto&) { t.pose(10000, 0, 24); }, 1, KICK | HOLD},
    {"RollingAwayIsOutOfReach", [](auto& t, auto&, auto&) { t.pose(10000, 0, 26); }, 1, A::ACTION_SHOWBOAT},
    {"SubmissionRulesOnItsBack",
     [](auto& t, auto&, auto&) {
         // Submission rules leave only the kick against a back-lying opponent: no pin.
         A::matchRules = Rule::SUBMISSION;
         t.pose(10000, 0, 23);
     },
     1, KICK},
    {"TimedHoldsOnItsStomach",
     [](auto& t, auto&, auto&) {
         // Timed holds keep the hold against an opponent on its stomach.
         A::matchRules = Rule::TIMED_HOLDS;
         t.pose(10000, 0, 24);
     },
     1, KICK | HOLD},
    {"KnockoutRulesNoCover",
     [](auto& t, auto&, auto&) {
         // Knockout rules drop the pin.
         A::matchRules = Rule::KNOCKOUT;
         t.pose(10000, 0, 23);
     },
     1, KICK},
    {"ThirdTutorialNoCover",
     [](auto& t, auto&, auto&) {
         // The third tutorial drops the hold.
         A::matchRules = Rule::TUTORIAL_3;
         t.pose(10000, 0, 24);
     },
     1, KICK},
    {"OutsideNoCover",
     [](auto& t, auto& p, auto& o) {
         // Outside the ring there is no pin.
         t.pose(10000, 0, 23);
         outside(p, o);
     },
     1, KICK},
    {"StreetFightCoversOutside",
     [](auto& t, auto& p, auto& o) {
         // Street fight rules keep the pin outside.
         A::matchRules = Rule::STREET_FIGHT;
         t.pose(10000, 0, 23);
         outside(p, o);
     },
     1, KICK | PIN},
    {"WeaponsMatchHoldsOutside",
     [](auto& t, auto& p, auto& o) {
         // The weapons match keeps the hold outside.
         A::matchRules = Rule::WEAPONS;
         t.pose(10000, 0, 24);
         outside(p, o);
     },
     1, KICK | HOLD},
    {"Armed",
     [](auto& t, auto& p, auto&) {
         // Armed against a struck opponent the player is offered the weapon strike, where unarmed
         // it is offered nothing.
         t.pose(10000, 0, 10);
         p.setProperty(Property::HOLDS_WEAPON, true);
     },
     1, A::ACTION_WEAPON_STRIKE},
    {"ArmedComputerAtAStruckOpponent",
     [](auto& t, auto&, auto& o) {
         // The computer, armed against a struck player, is offered nothing.
         t.pose(10000, 10, 0);
         o.setProperty(Property::HOLDS_WEAPON, true);
     },
     1, 0, true},
    {"ArmedComputerAtALyingOpponent",
     [](auto& t, auto&, auto& o) {
         // Armed against a back-lying player, the computer is offered the weapon strike.
         t.pose(10000, 23, 0);
         o.setProperty(Property::HOLDS_WEAPON, true);
     },
     1, A::ACTION_WEAPON_STRIKE, true},
    {"ArmedFarAway",
     [](auto& t, auto& p, auto&) {
         // Armed but far away the player is offered only the showboat, as it would be unarmed.
         t.pose(30000);
         p.setProperty(Property::HOLDS_WEAPON, true);
     },
     1, A::ACTION_SHOWBOAT},
    {"FarAway", [](auto& t, auto&, auto&) { t.pose(30000); }, 1, A::ACTION_SHOWBOAT},
    {"FarAwayTired",
     [](auto& t, auto& p, auto&) {
         // Tired and far away the recover action replaces the showboat.
         t.pose(30000);
         p.setProperty(Property::TIRED, true);
     },
     1, A::ACTION_RECOVER},
    {"OnAWeapon",
     [](auto& t, auto& p, auto& o) {
         t.pose(30000);
         // The player is moved outside the ring to a single weapon lying in state 1 on the same
         // spot, with the opponent at the centre.
         place(p, 60000, 0, 0, false);
         place(o, 0, 0, 0);
         A::weaponCount = 1;
         A::weaponState[0] = 1;
         A::weaponX[0] = 60000;
         A::weaponY[0] = 0;
     },
     1, A::ACTION_PICK_UP_WEAPON},
    {"InACornerWithinReach",
     [](auto& t, auto& p, auto& o) {
         t.pose(30000);
         // From the corner at (30000, 30000) the dive reaches an opponent at the centre.
         place(p, 30000, 30000, 0);
         place(o, 0, 0, 0);
     },
     1, A::ACTION_DIVE},
    {"InACornerOutOfReach",
     [](auto& t, auto& p, auto& o) {
         t.pose(30000);
         // Moved to the far corner at (-20000, -20000), the opponent is out of the dive's reach,
         // and only the showboat is left.
         place(p, 30000, 30000, 0);
         place(o, -20000, -20000, 0);
     },
     1, A::ACTION_SHOWBOAT},
    {"TheOpponentWhippedIntoARun",
     [](auto& t, auto&, auto& o) {
         t.pose(30000, 0, 2);
         // The opponent runs while recovering for 100 more ticks, and only the clothesline is
         // offered.
         o.recoveryUntilTick = A::gameTick + 100;
     },
     1, A::ACTION_CLOTHESLINE},
    {"RunningAtAStandingOpponent", [](auto& t, auto&, auto&) { t.pose(30000, 2); }, 1,
     A::ACTION_CLOTHESLINE | A::ACTION_SPEAR},
    {"ReboundingAtAStandingOpponent", [](auto& t, auto&, auto&) { t.pose(30000, 7); }, 1,
     A::ACTION_CLOTHESLINE | A::ACTION_SPEAR},
    {"RunningAtALyingOpponent", [](auto& t, auto&, auto&) { t.pose(30000, 2, 24); }, 1, A::ACTION_ELBOW_DROP},
    {"RunningAtAnOpponentCrossingTheRopes", [](auto& t, auto&, auto&) { t.pose(30000, 2, 35); }, 0, 0},
    {"RunningAway",
     [](auto& t, auto& p, auto&) {
         t.pose(30000, 2);
         // The running player's FACING_OPPONENT flag is cleared here, and the test body does not
         // recompute it for this case, so the run is away from the opponent and nothing is
         // offered.
         p.setProperty(Property::FACING_OPPONENT, false);
     },
     0, 0},
    {"Grappling", [](auto& t, auto&, auto&) { t.pose(10000, 50, 52); }, 2,
     A::ACTION_GRAPPLE_MOVE_1 | A::ACTION_WHIP | A::ACTION_BODY_PUNCH | A::ACTION_SHOVE},
    {"GrapplingHard", [](auto& t, auto&, auto&) { t.pose(10000, 51, 52); }, 3,
     A::ACTION_HARD_GRAPPLE_MOVE_1 | A::ACTION_HARD_GRAPPLE_MOVE_2 | A::ACTION_HARD_GRAPPLE_MOVE_3 |
         A::ACTION_LIFT},
    {"Down", [](auto& t, auto&, auto&) { t.pose(30000, 23); }, 1, A::ACTION_STAND_UP},
    {"DownOnTheStomach", [](auto& t, auto&, auto&) { t.pose(30000, 24); }, 1, A::ACTION_STAND_UP},
    {"DownUnderAnElbowDrop", [](auto& t, auto&, auto&) { t.pose(30000, 23, 18); }, 0, 0},
    {"Striking", [](auto& t, auto&, auto&) { t.pose(10000, 9, 10); }, 0, 0},
};

TEST_P(OfferTest, ModeAndActions) {
    const Offer& c = GetParam();
    Wrestler& p = player();
    Wrestler& o = opponent();
    c.setUp(*this, p, o);
    // Several setUps move the pair after pose(), so collisions are found again and FACING_OPPONENT
    // is recomputed from the new geometry.
    for (Wrestler* w : {&p, &o}) {
        w->findCollisions();
        if (!(c.what == std::string("RunningAway")))
            w->setProperty(Property::FACING_OPPONENT, w->isFacingOpponent());
    }
    // Starting from 40 lets the check below see the stand-up offer set the count to 36.
    A::gamePrimaryActionTickCount = 40;
    // The offer is read from the computer only in the rows that ask for it.
    Wrestler& w = c.computer ? o : p;
    w.tickActions();
    EXPECT_EQ(w.collarMode, c.mode);
    EXPECT_EQ(w.availableActions, c.actions);
    if (c.actions == A::ACTION_STAND_UP) {
        EXPECT_EQ(A::gamePrimaryActionTickCount, 36);
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, OfferTest, testing::ValuesIn(kOffers),
                         [](const testing::TestParamInfo<Offer>& info) {
                             return std::string(info.param.what);
                         });

// ---------------------------------------------------------------------------
// Reversals
// ---------------------------------------------------------------------------

// The player turns the opponent's attack round, by the attack: from the ground it rolls
// away, standing it counters; a grapple is shoved back, a dive lands on nothing (the
// diver resolves it), a run or an elbow drop is ducked or dodged. The reversal's move
// lands later, the reversal sound plays for the player.
TEST_F(WrestlerActionsTest, ReversalsByTheAttack) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // A reversal's outcome, with a list of allowed player states because the roll from the ground
    // may end in either 25 or 29.
    const struct {
        const char* what;
        int playerState, opponentState;
        bool secondary;
        std::vector<int> playerAfter;
        int opponentAfter;
        int move;    // -1 none
        bool slowed; // the attacker recovers 108 ticks
        std::vector<Play> plays;
    } cases[] = {
        {"a collar, from the ground", 23, 8, false, {25, 29}, 32, 27, false, {{Sound::ROLL, 100}}},
        {"a collar, standing", 0, 8, false, {11}, 12, 25, false, {}},
        {"a collar, holding the button", 0, 8, true, {54}, 12, 25, false, {}},
        {"a grapple", 52, 50, false, {69}, 53, 26, false, {{Sound::GRAPPLE_REVERSAL, 50}}},
        {"a hard grapple", 52, 51, false, {69}, 53, 26, false, {{Sound::GRAPPLE_REVERSAL, 50}}},
        {"a dive", 0, 41, false, {43}, 41, -1, false, {}},
        {"a run, standing", 0, 3, false, {4}, 3, -1, true, {}},
        {"a run, on the back", 23, 3, false, {5}, 3, -1, true, {}},
        {"a run, on the stomach", 24, 3, false, {6}, 3, -1, true, {}},
        {"an elbow drop charge", 23, 18, false, {5}, 18, -1, true, {}},
        {"an elbow drop", 24, 21, false, {6}, 21, -1, true, {}},
    };
    for (const auto& c : cases) {
        pose(10000, c.playerState, c.opponentState);
        // Holding the secondary button turns the standing counter, 11, into state 54.
        A::gameSecondaryAction = c.secondary;
        // stderr is captured because reversing a dive writes one line about the turnbuckle's
        // previous state, and every other reversal must write nothing.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(p.reverse()) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.opponentState == 41 ? "previous state for reverse turnbuckle: 0\n" : "") << c.what;
        EXPECT_NE(std::find(c.playerAfter.begin(), c.playerAfter.end(), p.state), c.playerAfter.end())
            << c.what << ": " << p.state;
        EXPECT_EQ(o.state, c.opponentAfter) << c.what;
        std::vector<QueuedMove> expected;
        if (c.move != -1) {
            // A reversal queues its move for both sides at full power, 4096, whatever power the
            // attack had.
            expected = {{1, c.move, kPlayer, 4096, ticksOf(c.move)},
                        {2, c.move, kComputer, 4096, ticksOf(c.move)}};
        }
        EXPECT_EQ(queuedMoves(), expected) << c.what;
        // A run or an elbow drop that is ducked or dodged leaves the attacker recovering until
        // tick 208, 108 past the start; the other attackers keep the 0 they started with.
        EXPECT_EQ(o.recoveryUntilTick, c.slowed ? A::gameTick + 108 : 0) << c.what;
        // The player's reversal sound comes last, after the sounds particular to the case.
        std::vector<Play> plays = c.plays;
        plays.push_back({Sound::PLAYER_REVERSAL, 100});
        EXPECT_EQ(sounds.plays, plays) << c.what;
    }
    // The computer reverses without the player's sound.
    pose(10000, 50, 52);
    EXPECT_TRUE(o.reverse());
    EXPECT_EQ(o.state, W::STATE_SHOVE);
    EXPECT_EQ(sounds.plays, (std::vector<Play>{{Sound::GRAPPLE_REVERSAL, 50}}));
}

// Against anything else a reversal does nothing at all.
TEST_F(WrestlerActionsTest, NoReversalAgainstOtherStates) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // Standing, walking, running, striking, clotheslining, lying, showboating, grappling, pinning
    // and the finisher: none of these can be reversed.
    for (int s : {0, 1, 2, 9, 13, 15, 23, 47, 52, 61, 89}) {
        pose(10000, 0, s);
        // Positions, facings and the state's start tick are kept so the checks can show that a
        // refused reversal changes none of them.
        const int px = p.x, ox = o.x, pd = p.direction, od = o.direction, start = p.stateStartTick;
        EXPECT_FALSE(p.reverse()) << s;
        EXPECT_EQ(p.state, 0) << s;
        EXPECT_EQ(p.stateStartTick, start) << s;
        EXPECT_EQ(o.state, s) << s;
        EXPECT_EQ(p.x, px);
        EXPECT_EQ(o.x, ox);
        EXPECT_EQ(p.direction, pd);
        EXPECT_EQ(o.direction, od);
        EXPECT_EQ(o.recoveryUntilTick, 0) << s;
        EXPECT_TRUE(queuedMoves().empty()) << s;
        EXPECT_TRUE(sounds.plays.empty()) << s;
    }
}

// When a wrestler may reverse: in the reversal window, free (not knocked, unarmed, not
// recovering), against an unarmed opponent, not ducking, dodging, rebounding, in a
// reversed dive, recovering or showboating, and not against a climb or a grapple; in
// the intro views always.
TEST_F(WrestlerActionsTest, WhenAWrestlerMayReverse) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    const struct {
        const char* what;
        std::function<void()> setUp;
        bool may;
    } cases[] = {
        {"in the window", [] {}, true},
        {"outside the window", [&] { p.collarMode = 1; }, false},
        {"knocked", [&] { p.setProperty(Property::KNOCKED, true); }, false},
        {"armed", [&] { p.setProperty(Property::HOLDS_WEAPON, true); }, false},
        {"recovering", [&] { p.recoveryUntilTick = A::gameTick + 1; }, false},
        {"recovered this tick", [&] { p.recoveryUntilTick = A::gameTick; }, true},
        {"against an armed opponent", [&] { o.setProperty(Property::HOLDS_WEAPON, true); }, false},
        {"ducking", [&] { p.setState(4); }, false},
        {"dodging", [&] { p.setState(6); }, false},
        {"rebounding", [&] { p.setState(7); }, false},
        {"in a reversed dive", [&] { p.setState(43); }, false},
        {"recovering its breath", [&] { p.setState(46); }, false},
        {"showboating", [&] { p.setState(47); }, false},
        {"lying", [&] { p.setState(23); }, true},
        {"against a climb", [&] { o.setState(39); }, false},
        {"against the corner", [&] { o.setState(40); }, false},
        {"against a grapple", [&] { o.setState(50); }, false},
        {"against a dive", [&] { o.setState(41); }, true},
        {"in the intro, knocked",
         [&] {
             p.collarMode = 0;
             p.setProperty(Property::KNOCKED, true);
             // The intro view allows a reversal even with collarMode 0 and the wrestler knocked.
             A::_currentView = defaultpkg::View::GameIntro;
         },
         true},
    };
    // Every case starts from a wrestler that may reverse (Game view, opponent in the collar, state
    // 8, only STANDING set, no recovery, collarMode 6) and changes one thing.
    for (const auto& c : cases) {
        A::_currentView = defaultpkg::View::Game;
        pose(10000, 0, 8);
        p.properties = o.properties = Property::STANDING;
        // recoveryUntilTick equal to gameTick is accepted, so the recovery check is strictly later
        // than the current tick.
        p.recoveryUntilTick = 0;
        p.collarMode = 6;
        c.setUp();
        EXPECT_EQ(p.canReverse(), c.may) << c.what;
    }
}

// The directions asked for a reversal: exactly `count` of the three bits; a count the
// three bits cannot hold stops a checked build (and is taken as 3 otherwise).
TEST_F(WrestlerActionsTest, ReversalDirectionsHoldTheirCount) {
    Wrestler& p = player();
    std::set<int> seen;
    for (int count = 1; count <= 3; ++count) {
        for (std::int64_t seed = 1; seed <= 30; ++seed) {
            Clock::_Random->setSeed(seed);
            // 8 lies outside the three bits, so a 0 afterwards shows that drawing the directions
            // resets the last one reversed.
            A::lastReversedDir = 8;
            p.initializeReverseDirections(count);
            // Exactly count bits set, and nothing above the low three.
            EXPECT_EQ(A::countBits(p.reverseDirections), count);
            EXPECT_EQ(p.reverseDirections & ~7, 0);
            EXPECT_EQ(A::lastReversedDir, 0);
            seen.insert(p.reverseDirections);
        }
    }
    // Thirty seeds at each count reach all seven non-empty subsets of the three directions.
    EXPECT_EQ(seen.size(), 7u) << "every non-empty set of the three";
#ifdef KROX_CHECKS
    EXPECT_DEATH(p.initializeReverseDirections(4), "the count is 1 to 3");
    EXPECT_DEATH(p.initializeReverseDirections(0), "the count is 1 to 3");
#else
    // Without the checks, a count of 4 sets all three bits, 7.
    p.initializeReverseDirections(4);
    EXPECT_EQ(p.reverseDirections, 7);
#endif
}

} // namespace

// The wrestler's bookkeeping on the match fixture: construction and the reset for a
// match, setState with its entry and exit hooks (the roll after a throw on seeded
// draws, durations from table 16 or the clip), the progress through a state, stamina,
// the special meter, the knock rating, and the speed and damage formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "defaultpkg/framework/Clock.h"
#include "java/lang/String.h"
#include "support/MatchFixture.h"
#include "support/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Clock;
using defaultpkg::Wrestler;
namespace Property = defaultpkg::WrestlerProperty;
namespace Sound = defaultpkg::Sound;
using A = AppZEBKROX;

// Logic ticks in one second as these expectations assume. ticksOf and the 36-tick stamina and
// knock steps below are counted in these ticks.
constexpr int kTicksPerSecond = 36;

// Converts milliseconds to ticks with truncating integer division. 700 ms gives 25200 / 1000 = 25
// ticks and 900 ms gives 32. 20 ms gives 0, so a 20 ms state is expected to last the floor of 1
// tick.
int ticksOf(int ms) {
    return ms * kTicksPerSecond / 1000;
}

// Runs every test on the match fixture. The tests drive its player(), opponent(), sounds log and
// the shared AppZEBKROX statics directly. describeMatch below adds the rows and clips from which
// the duration and entry expectations are computed.
class WrestlerStateTest : public testing_support::MatchFixture {
protected:
    // The durations these rows give are what the tests expect. The sidestep's 1500 ms is 54 ticks.
    // The collar clip's 700 ms is 25 ticks. The grapple clip's 1200 ms is 43 ticks, halved to 21
    // for the computer.
    void describeMatch(testing_support::MatchTables& t) override {
        t.actionState(Wrestler::STATE_STAND_POSE, -1, 20); // 0 ticks
        t.actionState(Wrestler::STATE_SIDESTEP, -1, 1500);
        t.clip(44, 10, false);  // state 67's clip: 0 ticks
        t.clip(24, 700, false); // the collar punch
        t.clip(42, 1200, true); // the grapple
    }
    // The next two draws of getPositiveRandom(n) from seed s, leaving the generator at s.
    static std::vector<int> draws(std::int64_t s, std::vector<int> ranges) {
        // Seeding, drawing and reseeding tells the test the exact draws the code under test will
        // make next, because setState then replays the same sequence from s.
        Clock::_Random->setSeed(s);
        std::vector<int> out;
        for (int n : ranges)
            out.push_back(A::getPositiveRandom(n));
        Clock::_Random->setSeed(s);
        return out;
    }
};

TEST_F(WrestlerStateTest, ConstructionLeavesAllButFourFieldsZero) {
    // A computer-side wrestler (false for isPlayer) before init. Besides the preset name, the
    // reverse directions and the 8-slot attributes, its fields start at zero or null.
    com::velmora::memory::Reference<Wrestler> w = new Wrestler(false);
    EXPECT_FALSE(w->isPlayer);
    EXPECT_EQ(w->reverseDirections, 5);
    ASSERT_NE(w->attributes, nullptr);
    EXPECT_EQ(w->attributes->length, 8);
    EXPECT_EQ(krox::test::units(w->name), u"temp");
    EXPECT_EQ(w->opponent, nullptr);
    EXPECT_EQ(w->countOutStartTick, 0) << "-1 only after init";
    EXPECT_EQ(w->health, 0);
    EXPECT_FALSE(w->visible);
    EXPECT_EQ(w->body, nullptr);
    // Type checks: CLASS_ID and id 1 both match and id 2 does not. queryInterface returns the
    // object itself for its own CLASS_ID and null for 2.
    EXPECT_TRUE(w->instanceOf(Wrestler::CLASS_ID));
    EXPECT_TRUE(w->instanceOf(1));
    EXPECT_FALSE(w->instanceOf(2));
    EXPECT_EQ(w->queryInterface(Wrestler::CLASS_ID), w.get());
    EXPECT_EQ(w->queryInterface(2), nullptr);
    // FINISHER_MOVE_INTERVALS is a static 11-entry table, and only its first and last values are
    // pinned here.
    EXPECT_EQ(Wrestler::FINISHER_MOVE_INTERVALS->length, 11);
    EXPECT_EQ(Wrestler::FINISHER_MOVE_INTERVALS[0], 2900);
    EXPECT_EQ(Wrestler::FINISHER_MOVE_INTERVALS[10], 2350);
}

TEST_F(WrestlerStateTest, InitResetsTheMatchAndKeepsTheIdentity) {
    // Every field below is moved away from its start value. The expectations can then tell the
    // identity fields that init keeps (index, name, attributes, signature move) from the match
    // state it resets.
    Wrestler& p = player();
    p.characterIndex = 7;
    p.name = krox::test::str(u"Ace");
    p.attributes[3] = 9;
    p.signatureMove = 4;
    p.x = 1234;
    p.health = p.stamina = 12;
    p.special = p.knockRating = 500;
    p.score = 3;
    p.countOutStartTick = 100;
    p.recoveryUntilTick = 30;
    p.properties = Property::KNOCKED | Property::HOLDS_WEAPON;
    p.collisionFlags = 0;
    p.visible = false;
    // Entering a lying state clears STANDING first. The STANDING seen after init must therefore
    // come from init's own return to state 0.
    p.setState(Wrestler::STATE_LYING_ON_BACK);
    // init stamps standingChangeTick with the current tick, so 40 shows up there.
    A::gameTick = 40;
    p.init();

    EXPECT_EQ(p.characterIndex, 7);
    EXPECT_EQ(krox::test::units(p.name), u"Ace");
    EXPECT_EQ(p.attributes[3], 9);
    EXPECT_EQ(p.signatureMove, 4);
    // The player starts at -15872 on x with height 15872 and direction 0. The opponent below
    // stands mirrored at +15872 facing 256, opposite 0 on the 512-unit circle.
    EXPECT_EQ(p.x, -15872);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.height, 15872);
    EXPECT_EQ(p.direction, 0);
    EXPECT_EQ(p.collisionFlags, defaultpkg::CollisionFlag::IN_RING);
    EXPECT_EQ(p.state, Wrestler::STATE_STAND);
    EXPECT_EQ(p.stateStartTick, 0);
    EXPECT_EQ(p.previousState, 0);
    EXPECT_EQ(p.properties, Property::STANDING) << "weapon and knock-out gone, standing from state 0";
    EXPECT_EQ(p.standingChangeTick, 40);
    EXPECT_EQ(p.countOutStartTick, -1);
    EXPECT_EQ(p.recoveryUntilTick, 0);
    EXPECT_EQ(p.health, 1000);
    EXPECT_EQ(p.displayedHealth, 1000);
    EXPECT_EQ(p.stamina, 1000);
    EXPECT_EQ(p.displayedStamina, 1000);
    EXPECT_EQ(p.special, 0);
    EXPECT_EQ(p.knockRating, 0);
    EXPECT_EQ(p.score, 0);
    EXPECT_TRUE(p.visible);
    // After init the wrestler plays clip 0, 1500 long and looping.
    EXPECT_EQ(p.animation, 0);
    EXPECT_EQ(p.animationLength, 1500);
    EXPECT_TRUE(p.animationLoops);

    Wrestler& o = opponent();
    EXPECT_EQ(o.x, 15872);
    EXPECT_EQ(o.direction, 256);
    EXPECT_EQ(o.displayDirection, 256);
}

TEST_F(WrestlerStateTest, InitParametersSizesTheChoicesByRowOne) {
    // Only row 1 of the CAW tables matters here. Each array's length in that row becomes the
    // length of the matching per-wrestler array, zero included.
    A::CAW_BODY[1] = com::velmora::memory::ArrayReference<std::int16_t>::create(5);
    A::CAW_OUTFIT[1] = com::velmora::memory::ArrayReference<std::int16_t>::create(0);
    A::CAW_TATTOO[1] = com::velmora::memory::ArrayReference<std::int8_t>::create(3);
    player().initParameters(); // CAW_HAIR has no row 1: an empty array
    EXPECT_EQ(player().body->length, 5);
    EXPECT_EQ(player().outfit->length, 0);
    EXPECT_EQ(player().hair->length, 0);
    EXPECT_EQ(player().tattoos->length, 3);
}

TEST_F(WrestlerStateTest, SettingTheCurrentStateChangesNothing) {
    Wrestler& p = player();
    // Values the entry hook would overwrite are planted so a no-op can be told from a real change.
    // Setting STAND while already in STAND must return false and touch none of them.
    A::gameTick = 100;
    p.animationTime = 5000;
    p.stateDuration = 77;
    const int start = p.stateStartTick;
    const int previous = p.previousState;
    EXPECT_FALSE(p.setState(Wrestler::STATE_STAND));
    EXPECT_EQ(p.stateStartTick, start);
    EXPECT_EQ(p.previousState, previous);
    EXPECT_EQ(p.animationTime, 5000) << "no entry hook";
    EXPECT_EQ(p.stateDuration, 77);

    // A real change returns true and moves the old state and its start tick into previousState and
    // previousStateStartTick. The new state starts at gameTick, here 100.
    EXPECT_TRUE(p.setState(Wrestler::STATE_WALK));
    EXPECT_EQ(p.previousState, Wrestler::STATE_STAND);
    EXPECT_EQ(p.previousStateStartTick, start);
    EXPECT_EQ(p.stateStartTick, 100);
}

// Leaving a thrown or grapple-dropped state rolls away on the first draw below 50, to
// the left on a second draw below 50. The state entered in between ran both hooks:
// its entry turned the runner to a cardinal angle, its exit ended the run's rebounds.
TEST_F(WrestlerStateTest, LeavingAThrowRollsAwayHalfOfTheTime) {
    // Four left states times 40 seeds make 160 tries. rolls counts those whose first draw fell
    // below 50.
    int rolls = 0;
    int tries = 0;
    for (int left :
         {Wrestler::STATE_THROWN, Wrestler::STATE_RECEIVE_HARD_GRAPPLE_MOVE_1,
          Wrestler::STATE_RECEIVE_HARD_GRAPPLE_MOVE_2, Wrestler::STATE_RECEIVE_HARD_GRAPPLE_MOVE_3}) {
        for (std::int64_t s = 1; s <= 40; ++s, ++tries) {
            Wrestler& p = player();
            // The thrown state is entered first so the next setState runs its exit hook.
            p.setState(left);
            // Facing 10 before leaving. THROWN's exit turns this to 138, while the grapple-dropped
            // states leave it at 10.
            p.setFacingDirection(10);
            sounds.clear();
            // These are the two draws setState will make from seed s: d[0] decides whether to roll
            // and d[1] decides the side.
            const std::vector<int> d = draws(s, {100, 100});
            // The rebound bits are set so a roll shows the run's exit clearing them, while a plain
            // run keeps them.
            p.setProperty(Property::REBOUNDED_ODD | Property::REBOUNDED_TWICE, true);
            ASSERT_TRUE(p.setState(Wrestler::STATE_RUN));
            const int turned = left == Wrestler::STATE_THROWN ? 138 : 10; // 82 turns by 128 on leaving
            // The run's entry snaps to the nearest axis. 138 + 64 = 202, masked with 384, gives
            // 128. 10 + 64 = 74 gives 0.
            const int cardinal = (turned + 64) & 384;
            EXPECT_EQ(p.direction, cardinal) << left << " seed " << s;
            if (d[0] >= 50) {
                EXPECT_EQ(p.state, Wrestler::STATE_RUN) << left << " seed " << s;
                EXPECT_FALSE(sounds.played(Sound::ROLL));
                EXPECT_TRUE(p.isProperty(Property::REBOUNDED_ODD)) << "the run goes on";
                continue;
            }
            ++rolls;
            EXPECT_EQ(p.state, d[1] < 50 ? Wrestler::STATE_ROLL_LEFT : Wrestler::STATE_ROLL_RIGHT)
                << left << " seed " << s;
            // The roll is entered after the run, so the run is its previous state.
            EXPECT_EQ(p.previousState, Wrestler::STATE_RUN);
            EXPECT_FALSE(p.isProperty(Property::REBOUNDED_ODD | Property::REBOUNDED_TWICE)) << "2's exit ran";
            EXPECT_FALSE(p.isProperty(Property::STANDING));
            EXPECT_EQ(sounds.count(Sound::ROLL), 1);
            EXPECT_EQ(sounds.plays.front(), (testing_support::SoundLog::Play{Sound::ROLL, 100}));
        }
    }
    // With 160 tries, the rolls must number strictly between 40 and 120. This is a loose check
    // that the first draw splits near half.
    EXPECT_GT(rolls, tries / 4);
    EXPECT_LT(rolls, tries * 3 / 4);

    // Other states never roll.
    player().setState(Wrestler::STATE_HARD_GRAPPLE_MOVE_1);
    for (int i = 0; i < 20; ++i) {
        player().setState(Wrestler::STATE_STAND);
        EXPECT_EQ(player().state, Wrestler::STATE_STAND);
        player().setState(Wrestler::STATE_HARD_GRAPPLE_MOVE_1);
    }
}

TEST_F(WrestlerStateTest, StandingFollowsTheState) {
    Wrestler& p = player();
    A::gameTick = 10;
    // Lying clears STANDING and stamps the tick of the change.
    p.setState(Wrestler::STATE_LYING_ON_BACK);
    EXPECT_FALSE(p.isProperty(Property::STANDING));
    EXPECT_EQ(p.standingChangeTick, 10);
    A::gameTick = 20;
    // DIVE_REVERSED leaves STANDING as it found it, whichever value that is.
    p.setState(Wrestler::STATE_DIVE_REVERSED);
    EXPECT_FALSE(p.isProperty(Property::STANDING)) << "43 keeps it";
    // KNOCKED_DOWN is not standing either. Since the flag does not change, standingChangeTick
    // keeps 10.
    p.setState(Wrestler::STATE_KNOCKED_DOWN);
    EXPECT_EQ(p.standingChangeTick, 10) << "unchanged: still not standing";
    A::gameTick = 30;
    // DIVE_LANDING stands again, so the flag and the tick both move, the tick to 30.
    p.setState(Wrestler::STATE_DIVE_LANDING);
    EXPECT_TRUE(p.isProperty(Property::STANDING));
    EXPECT_EQ(p.standingChangeTick, 30);
    p.setState(Wrestler::STATE_DIVE_REVERSED);
    EXPECT_TRUE(p.isProperty(Property::STANDING)) << "43 keeps it";

    // These are the 25 lying states of isStandingState. Every other value from -1 through 92, both
    // ends included, counts as standing.
    const std::vector<int> lying = {5,  6,  19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 33,
                                    37, 38, 42, 55, 56, 57, 58, 59, 60, 61, 62, 91};
    for (int s = -1; s <= 92; ++s) {
        bool isLying = std::find(lying.begin(), lying.end(), s) != lying.end();
        EXPECT_EQ(Wrestler::isStandingState(s), !isLying) << s;
    }
}

TEST_F(WrestlerStateTest, DurationsComeFromTheStateTableOrTheClip) {
    Wrestler& p = player();
    struct Case {
        int state, ticks;
        const char* why;
    } cases[] = {
        {Wrestler::STATE_WALK, ticksOf(900), "-1: clip 5's length"},
        {Wrestler::STATE_SIDESTEP, ticksOf(1500), "1500 ms in table 16"},
        {Wrestler::STATE_RECOVER, ticksOf(3000), "the sample table's 3000 ms"},
        {Wrestler::STATE_STAND_POSE, 1, "20 ms is no tick: at least 1"},
        {Wrestler::STATE_GRAPPLE_MOVE_1, 1, "a 10 ms clip: at least 1"},
    };
    for (const Case& c : cases) {
        // Each setState recomputes stateDuration. WALK's 900 ms gives 32 ticks, SIDESTEP's 1500 ms
        // gives 54 and RECOVER's 3000 ms gives 108. The two sub-tick lengths are raised to 1.
        p.setState(c.state);
        EXPECT_EQ(p.stateDuration, c.ticks) << c.why;
    }
    // A one-tick state has ended two ticks (one logic step) later.
    A::gameTick = 50;
    // The state starts at tick 50 with duration 1. It is still running at 50 and has ended at 52.
    p.setState(Wrestler::STATE_STAND_POSE);
    EXPECT_FALSE(p.hasStateEnded(p.stateDuration));
    A::gameTick = 52;
    EXPECT_TRUE(p.hasStateEnded(p.stateDuration));
}

TEST_F(WrestlerStateTest, StatePositionIsNeverNegative) {
    // Position scales elapsed ticks to 4096 per duration: 25 of 50 ticks gives 25 * 4096 / 50 =
    // 2048. It is not capped at the end, so 100 ticks of 50 gives 8192. Before the start, or with
    // a negative duration, it reads 0. A zero duration counts as one tick, so 10 ticks give 40960.
    // An elapsed count whose shift by 12 overflows 32 bits, as 2,000,000 does, also reads 0.
    Wrestler& p = player();
    struct Case {
        int gameTick, start, ticks, position;
    } cases[] =
        {
            {100, 100, 50, 0},   {125, 100, 50, 2048}, {150, 100, 50, 4096}, {200, 100, 50, 8192},
            {90, 100, 50, 0},    {100, 100, 0, 0},     {110, 100, 0, 40960}, {110, 100, -5, 0},
            {0, -2000000, 1, 0}, // the shift wraps to a negative value
        };
    for (const Case& c : cases) {
        A::gameTick = c.gameTick;
        p.stateStartTick = c.start;
        EXPECT_EQ(p.getStatePosition(c.ticks), c.position)
            << "tick " << c.gameTick << " start " << c.start << " over " << c.ticks;
    }
}

// The entry hook of every state that has one, on a pair placed 20000 apart along x.
TEST_F(WrestlerStateTest, EnteringAStateRunsItsEntry) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // Resets the pair between checks: both standing, 20000 apart on x at y 0, facing 40 and 300.
    // Collisions are recomputed and sounds cleared, so no hook's effects carry into the next
    // check.
    auto place = [&] {
        p.setState(Wrestler::STATE_STAND);
        o.setState(Wrestler::STATE_STAND);
        p.x = -10000;
        o.x = 10000;
        p.y = o.y = 0;
        p.setFacingDirection(40);
        o.setFacingDirection(300);
        p.findCollisions();
        o.findCollisions();
        sounds.clear();
    };
    // These are the angles along +x and -x, the directions each wrestler must face to look at the
    // other.
    const int toOpponent = A::angle(20000, 0);
    const int toPlayer = A::angle(-20000, 0);

    // 2: the run sets off along the nearest axis.
    for (auto [from, to] : {std::pair{40, 0}, {70, 128}, {200, 256}, {450, 0}, {447, 384}}) {
        place();
        p.setFacingDirection(from);
        p.setState(Wrestler::STATE_RUN);
        EXPECT_EQ(p.direction, to) << from;
    }

    // 3: an opponent still ducking returns to what it did before.
    place();
    // LYING_ON_BACK then DUCK leaves lying as the opponent's previous state. The player's
    // RUN_AT_OPPONENT entry sends a ducking opponent back to it.
    o.setState(Wrestler::STATE_LYING_ON_BACK);
    o.setState(Wrestler::STATE_DUCK);
    p.setState(Wrestler::STATE_RUN_AT_OPPONENT);
    EXPECT_EQ(o.state, Wrestler::STATE_LYING_ON_BACK);

    // 8: facing the opponent; the computer's collar is 2/4 to 4/4 of the clip's.
    place();
    // The player's collar takes the clip's full 25 ticks and turns to face the opponent.
    p.setState(Wrestler::STATE_COLLAR);
    EXPECT_EQ(p.direction, toOpponent);
    EXPECT_EQ(p.stateDuration, ticksOf(700));
    for (std::int64_t s = 1; s <= 6; ++s) {
        place();
        // Entering the collar draws the one reversal direction first, then the length.
        Clock::_Random->setSeed(s);
        int directions = 0;
        do
            directions ^= Clock::nextRandomInt() & 7;
        while (A::countBits(directions) != 1);
        const int r = A::getPositiveRandom(3);
        Clock::_Random->setSeed(s);
        o.setState(Wrestler::STATE_COLLAR);
        EXPECT_EQ(o.reverseDirections, directions) << "seed " << s;
        EXPECT_EQ(o.direction, toPlayer);
        // The length is (2 + r) quarters of 25 ticks: r = 0 gives 50 / 4 = 12, and r = 2 gives 100
        // / 4 = 25.
        EXPECT_EQ(o.stateDuration, (2 + r) * ticksOf(700) / 4) << "seed " << s;
        place();
        // With unbeatableSergeant set, both collars last a third. The player's lasts 25 / 3 = 8
        // ticks, and the computer's lasts its drawn length divided by 3.
        A::unbeatableSergeant = true;
        Clock::_Random->setSeed(s);
        o.setState(Wrestler::STATE_COLLAR);
        EXPECT_EQ(o.stateDuration, (2 + r) * ticksOf(700) / 4 / 3) << "a third of it";
        p.setState(Wrestler::STATE_COLLAR);
        EXPECT_EQ(p.stateDuration, ticksOf(700) / 3);
        // The flag is cleared so it does not carry into the next seed.
        A::unbeatableSergeant = false;
    }

    // 9-12, 66, 89, 90: both snap into the contact pose around their midpoint.
    for (int s : {9, 10, 11, 12, 66, 89, 90}) {
        place();
        // Entering a contact state moves both wrestlers to ±6144 around their midpoint at 0. Each
        // also turns half its angle difference toward the other.
        p.setState(s);
        EXPECT_EQ(p.x, -6144) << s;
        EXPECT_EQ(o.x, 6144) << s;
        EXPECT_EQ(p.direction, (40 + ((256 * (A::angleDifference(toOpponent, 40) >> 1)) >> 8)) & 511) << s;
        EXPECT_EQ(o.direction, (300 + ((256 * (A::angleDifference(toPlayer, 300) >> 1)) >> 8)) & 511) << s;
    }

    // 25-29: the roll's sound; 27 rolls out from under the opponent.
    for (int s = 25; s <= 29; ++s) {
        place();
        // Each roll entry logs exactly one ROLL play. Only 27 also moves the player to the
        // opponent's x of 10000.
        p.setState(s);
        EXPECT_EQ(sounds.plays, (std::vector<testing_support::SoundLog::Play>{{Sound::ROLL, 100}})) << s;
        EXPECT_EQ(p.x, s == 27 ? 10000 : -10000) << s;
    }

    // 37, 38: rolling out sideways from the ring side.
    for (auto [s, side, to] : {std::tuple{37, 128, 0}, {38, 128, 256}, {37, 0, 384}, {38, 384, 0}}) {
        place();
        // Only the RING_SIDE bits are replaced with the chosen side, and every other flag is kept.
        // From side 128, 37 and 38 then leave in opposite directions.
        p.collisionFlags = (p.collisionFlags & ~defaultpkg::CollisionFlag::RING_SIDE) | side;
        p.setState(s);
        EXPECT_EQ(p.direction, to) << s << " from side " << side;
    }

    // 50, 51: the computer's grapple is half as long; both snap into the pose.
    for (int s : {50, 51}) {
        place();
        // The player's grapple lasts the clip's 43 ticks. The computer's below lasts 43 / 2 = 21.
        p.setState(s);
        EXPECT_EQ(p.stateDuration, ticksOf(1200)) << s;
        EXPECT_EQ(p.x, -6144);
        place();
        o.setState(s);
        EXPECT_EQ(o.stateDuration, ticksOf(1200) / 2) << s;
        EXPECT_EQ(o.x, 6144);
    }

    // 57: the hold takes the opponent's place, facing the way it faces back.
    place();
    // The hold moves onto the opponent's x and faces (300 + 256) & 511 = 44, the reverse of the
    // opponent's 300.
    p.setState(Wrestler::STATE_HOLD);
    EXPECT_EQ(p.x, 10000);
    EXPECT_EQ(p.direction, (300 + 256) & 511);

    // 40 and 61 have their clips (the reversal directions and the pin come with the
    // controls).
    place();
    // On entry, ON_CORNER and PIN load their clips, 40 and 74.
    p.setState(Wrestler::STATE_ON_CORNER);
    EXPECT_EQ(p.animation, 40);
    p.setState(Wrestler::STATE_PIN);
    EXPECT_EQ(p.animation, 74);
}

TEST_F(WrestlerStateTest, LeavingAStateRunsItsExit) {
    Wrestler& p = player();
    struct Case {
        int from, to;
        int x, y, direction;
        const char* what;
    };
    // From (1000, 2000) facing 128 (along +y).
    const Case cases[] = {
        {41, 0, 1000, 2000, 384, "dive: turned around"},
        {57, 0, 1000, 2000, 384, "hold: turned around"},
        {61, 0, 1000, 2000, 384, "pin: turned around"},
        {42, 0, 1000, 2000 - 6144, 128, "knocked down: a step back"},
        {89, 0, 1000, 2000 - 6144, 128, "finisher: a step back"},
        {72, 0, 1000, 2000 + 6144, 128, "body punch taken: a step forward"},
        {65, 0, 1000, 2000, (128 + 180) & 511, "spear: facing +180"},
        {82, 0, 1000, 2000, 256, "thrown: facing +128"},
        {9, 0, 1000, 2000, 128, "no exit"},
    };
    for (const Case& c : cases) {
        p.setState(c.from);
        p.x = 1000;
        p.y = 2000;
        p.setFacingDirection(128);
        // Leaving runs the exit hook of c.from. State 9 has none, so nothing moves.
        p.setState(c.to);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.direction, c.direction) << c.what;
    }
    // 88 steps back too, whether or not the wrestler then rolls away.
    p.setState(88);
    p.x = 1000;
    p.y = 2000;
    p.setFacingDirection(128);
    p.setState(0);
    EXPECT_EQ(p.y, 2000 - 6144);

    // Rope rebounds: bit 8 on odd rebounds, bit 16 from the second; a run ending
    // other than in a rebound clears both.
    using namespace defaultpkg::WrestlerProperty;
    // Each iteration rebounds and runs again. The two rebound flags are recorded after the first,
    // second and third rebound, in that order.
    p.setState(Wrestler::STATE_RUN);
    std::vector<std::pair<bool, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        p.setState(Wrestler::STATE_ROPE_REBOUND);
        p.setState(Wrestler::STATE_RUN);
        seen.push_back({p.isProperty(REBOUNDED_ODD), p.isProperty(REBOUNDED_TWICE)});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
    // Ending the run in a state other than a rebound clears both rebound bits.
    p.setState(Wrestler::STATE_RUN_AT_OPPONENT);
    EXPECT_FALSE(p.isProperty(REBOUNDED_ODD | REBOUNDED_TWICE));

    // Escaping a pin or a submission counts for the player only.
    A::fcEscapePinOrSubmissionCount = 0;
    // Both wrestlers leave IN_HOLD and PINNED once each. Only the player's two exits raise the
    // count.
    for (Wrestler* w : {&player(), &opponent()}) {
        for (int s : {Wrestler::STATE_IN_HOLD, Wrestler::STATE_PINNED}) {
            w->setState(s);
            w->setState(Wrestler::STATE_STAND);
        }
    }
    EXPECT_EQ(A::fcEscapePinOrSubmissionCount, 2);

    // The computer leaving its collar plays nothing while the player cannot reverse.
    opponent().setState(Wrestler::STATE_COLLAR);
    sounds.clear();
    opponent().setState(Wrestler::STATE_STAND);
    EXPECT_TRUE(sounds.plays.empty());
}

TEST_F(WrestlerStateTest, StaminaThresholds) {
    Wrestler& p = player();
    // TIRED is set once stamina falls below 200 and cleared only above 700. Between those it keeps
    // its old value. Stamina is clamped, so 30 - 100 gives 0 and 990 + 50 gives 1000.
    struct Case {
        int from;
        bool tired;
        int delta, stamina;
        bool tiredAfter;
    } cases[] = {
        {300, false, -101, 199, true}, {300, false, -100, 200, false}, {300, true, -100, 200, true},
        {650, true, 50, 700, true},    {650, true, 51, 701, false},    {650, false, 51, 701, false},
        {30, false, -100, 0, true},    {990, false, 50, 1000, false},
    };
    for (const Case& c : cases) {
        p.stamina = c.from;
        p.setProperty(Property::TIRED, c.tired);
        p.changeStamina(c.delta);
        EXPECT_EQ(p.stamina, c.stamina) << c.from << " + " << c.delta;
        EXPECT_EQ(p.isProperty(Property::TIRED), c.tiredAfter) << c.from << " + " << c.delta;
    }
}

TEST_F(WrestlerStateTest, StaminaRegeneratesEveryThirtySixTicks) {
    Wrestler& p = player();
    // Regeneration runs only when more than 36 ticks have passed since staminaTick, so tick 37
    // counts from 0 and 36 does not; a run then stamps the tick. At full health, states 0 and 1
    // gain 70 and state 9 gains 17. Attribute 7 at 4 gives 140, and zero health gives 1. TIRED
    // clears once the result passes 700, as at 760.
    struct Case {
        int state, health, attribute7, stamina, tick, after;
        bool tiredAfter;
    } cases[] = {
        {0, 1000, 0, 500, 37, 570, true},  {1, 1000, 0, 500, 37, 570, true},
        {9, 1000, 0, 500, 37, 517, true},  {0, 1000, 4, 500, 37, 640, true},
        {0, 0, 0, 500, 37, 501, true},     {0, 1000, 0, 500, 36, 500, true},
        {0, 1000, 0, 690, 37, 760, false}, {0, 1000, 0, 980, 37, 1000, false},
    };
    for (const Case& c : cases) {
        p.setState(c.state);
        p.health = c.health;
        p.attributes[7] = c.attribute7;
        p.stamina = c.stamina;
        p.setProperty(Property::TIRED, true);
        // Setting staminaTick to 0 makes gameTick the elapsed count.
        p.staminaTick = 0;
        A::gameTick = c.tick;
        p.tickStamina();
        EXPECT_EQ(p.stamina, c.after) << "state " << c.state << " health " << c.health << " tick " << c.tick;
        EXPECT_EQ(p.isProperty(Property::TIRED), c.tiredAfter);
        EXPECT_EQ(p.staminaTick, c.tick > 36 ? c.tick : 0);
    }
}

TEST_F(WrestlerStateTest, KnockRatingDecaysAndKnocksOut) {
    Wrestler& p = player();
    p.knockRating = 100;
    p.stamina = 1000;
    // Decay also waits for more than 36 ticks since knockDecayTick. Nothing happens at 36. At 37
    // the rating drops by 40 at full stamina and the tick is stamped.
    A::gameTick = 36;
    p.tickKnockedRating();
    EXPECT_EQ(p.knockRating, 100) << "not yet";
    A::gameTick = 37;
    p.tickKnockedRating();
    EXPECT_EQ(p.knockRating, 60);
    EXPECT_EQ(p.knockDecayTick, 37);
    // At stamina 10 the step falls to its floor of 1.
    p.stamina = 10;
    A::gameTick = 74;
    p.tickKnockedRating();
    EXPECT_EQ(p.knockRating, 59) << "at least 1";
    p.stamina = 1000;
    // 126 ticks later is still a single step of 40, not several.
    A::gameTick = 200;
    p.tickKnockedRating();
    EXPECT_EQ(p.knockRating, 19);
    A::gameTick = 300;
    p.tickKnockedRating();
    EXPECT_EQ(p.knockRating, 0) << "not below 0";

    // KNOCKED lasts through knockedUntilTick itself and clears on the following tick.
    p.setProperty(Property::KNOCKED, true);
    p.knockedUntilTick = 300;
    p.tickKnockedRating();
    EXPECT_TRUE(p.isProperty(Property::KNOCKED)) << "until the tick itself";
    A::gameTick = 301;
    p.tickKnockedRating();
    EXPECT_FALSE(p.isProperty(Property::KNOCKED));

    // addKnockRating caps at 1000, so 700 + 700 still gives 1000.
    p.addKnockRating(700);
    p.addKnockRating(700);
    EXPECT_EQ(p.knockRating, 1000);

    // Counts knockouts over 10000 calls. There are none at 0, all at 1000, near a quarter at 500,
    // and none with unbeatableSergeant set.
    auto knockouts = [&](int rating) {
        p.knockRating = rating;
        int n = 0;
        for (int i = 0; i < 10000; ++i)
            n += p.isKnockout() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(knockouts(0), 0);
    EXPECT_EQ(knockouts(1000), 10000);
    EXPECT_NEAR(knockouts(500), 2500, 200);
    A::unbeatableSergeant = true;
    EXPECT_EQ(knockouts(1000), 0);
}

TEST_F(WrestlerStateTest, TheSpecialMeterFillsOnceWithItsSound) {
    Wrestler& p = player();
    // gainSpecial caps at 1000. SPECIAL_FULL is logged only in the 995 + 10 case, which passes the
    // cap. 990 + 10 lands on 1000 exactly and logs nothing, and neither does an already full
    // meter.
    struct Case {
        int special, gain, after;
        bool sound;
    } cases[] = {
        {0, 300, 300, false},
        {990, 10, 1000, false},
        {995, 10, 1000, true},
        {1000, 50, 1000, false},
    };
    for (const Case& c : cases) {
        sounds.clear();
        p.special = c.special;
        p.gainSpecial(c.gain);
        EXPECT_EQ(p.special, c.after) << c.special << " + " << c.gain;
        EXPECT_EQ(sounds.played(Sound::SPECIAL_FULL), c.sound) << c.special << " + " << c.gain;
    }
}

TEST_F(WrestlerStateTest, SpeedAndDamageFollowTirednessAndAttributes) {
    // Rested, attribute 1 at 8 raises the speed to 1517 + 12136 / 40 = 1517 + 303 = 1820. Damage
    // is left unchanged.
    Wrestler& p = player();
    p.attributes[1] = 8;
    p.setProperty(Property::TIRED, false);
    EXPECT_EQ(p.calculateSpeed(1517), 1517 + 1517 * 8 / 40);
    EXPECT_EQ(p.calculateFatiqueToDamage(400), 400);
    // Tired, the speed loses a quarter (379 = 1517 / 4) and stamina wins part of it back: 1138 +
    // 350 * 379 / 700 = 1138 + 189 = 1327. Damage is 350 * 100 / 700 + 200 = 250.
    p.setProperty(Property::TIRED, true);
    p.stamina = 350;
    EXPECT_EQ(p.calculateSpeed(1517), (1517 - 379) + 350 * 379 / 700);
    EXPECT_EQ(p.calculateFatiqueToDamage(400), 350 * 100 / 700 + 200);
    // At stamina 0 the whole quarter is lost, 1208 - 302 = 906, and damage bottoms out at 200.
    p.stamina = 0;
    EXPECT_EQ(p.calculateSpeed(1208), 1208 - 302);
    EXPECT_EQ(p.calculateFatiqueToDamage(400), 200);
    EXPECT_EQ(p.calculateJumpingDistance(), 53248);
}

} // namespace

// The effects list on the match fixture: the 59 slots and their ids, lifetimes, the
// creators, every end action (delayed moves land, the bell starts the match, a pyro
// launch explodes but not in venue 6, lights keep their end state), the reset, the
// sliding messages' texts, and the per-frame driver with its three time bases, layers
// and removals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaultpkg/framework/Clock.h"
#include "support/MatchFixture.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::Clock;
using defaultpkg::Wrestler;
namespace Property = defaultpkg::WrestlerProperty;
namespace Sound = defaultpkg::Sound;
using A = AppZEBKROX;
using Play = testing_support::SoundLog::Play;

// Short names for the effect kinds these tests create and compare against fxType. They are
// std::int8_t because that is the type fxCreate takes for a kind.
constexpr std::int8_t kPerform = A::FX_PERFORM_MOVE, kReceive = A::FX_RECEIVE_MOVE,
                      kLightMove = A::FX_MOVE_LIGHT, kSetStrobe = A::FX_STROBE_LIGHT_SET,
                      kSetMove = A::FX_MOVE_LIGHT_SET, kSetTwinkle = A::FX_TWINKLE_LIGHT_SET,
                      kFlashes = A::FX_CAMERA_FLASHES, kPyro = A::FX_PYRO_LAUNCH,
                      kExplosion = A::FX_PYRO_EXPLOSION, kGameMessage = A::FX_GAME_MESSAGE;

// A wrestler that notes the moves that land on it.
class MoveLog final : public Wrestler {
public:
    // The log is not owned: it points at a vector the caller keeps, here the fixture's moves.
    explicit MoveLog(bool isPlayer, std::vector<std::string>* log) : Wrestler(isPlayer), log_(log) {}
    // Both overrides only record the call and never reach the base behaviour, so a test sees which
    // delayed moves landed, on whom, in what order and with what power.
    void performMove(std::int32_t move, std::int32_t power) override { note("perform", move, power); }
    void receiveMove(std::int32_t move, std::int32_t power) override { note("receive", move, power); }

private:
    // Entries read like "player perform 7 4096": side, action, move, power. The move tests compare
    // against exactly this format.
    void note(const char* what, int move, int power) {
        log_->push_back(std::string(isPlayer ? "player " : "opponent ") + what + " " + std::to_string(move) +
                        " " + std::to_string(power));
    }
    std::vector<std::string>* log_;
};

// What the driver hands the painters.
struct Painted {
    // The painter's arguments plus the kind: progress on the 0..1024 scale, and time elapsed in
    // the effect's own time base.
    int kind, slot, progress, elapsed;
    bool operator==(const Painted&) const = default;
};
// A global, because the painters are plain functions with no capture; SetUp empties it before each
// test.
std::vector<Painted> painted;

void record(std::int32_t slot, std::int32_t progress, std::int32_t elapsed) {
    // The kind is read from fxType when the painter runs. A slot removed right after painting
    // therefore still reports its kind.
    painted.push_back({A::fxType[slot], slot, progress, elapsed});
}

// Every entry is pointed at record, so any kind that gets painted is logged.
A::FxPainters recordingPainters() {
    A::FxPainters p{};
    for (auto& entry : p)
        entry = record;
    return p;
}

class EffectsTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // painted outlives each test, so without this one test's entries would leak into the next.
        painted.clear();
    }
    // Player and opponent become wrestlers that log what lands on them.
    void logMoves() {
        // The old pair's links to each other are cut before both are replaced, so neither old
        // wrestler keeps a reference to the other.
        A::player->opponent = nullptr;
        A::opponent->opponent = nullptr;
        // The new pair is linked both ways before it is installed as A::player and A::opponent.
        Reference<Wrestler> p = new MoveLog(true, &moves);
        Reference<Wrestler> o = new MoveLog(false, &moves);
        p->opponent = o;
        o->opponent = p;
        A::player = p;
        A::opponent = o;
    }
    // Mask bits 1, 2 and 4 select the layers whose effects are painted, as
    // PaintersRunForTheLayersOfTheMask shows.
    static void paint(int mask) { A::fxPaint(mask, recordingPainters()); }
    // Kind 0 marks a free slot, so this counts the slots in use.
    static int occupied() {
        int n = 0;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            n += A::fxType[i] != 0 ? 1 : 0;
        return n;
    }
    // A game message (kind 65, layer 4) of `ms`.
    static int message(int ms, std::int8_t layer = 4) {
        // The duration goes in par2, which is kind 65's lifetime. The return value is the new id,
        // or -1 when no slot is free.
        return A::fxCreate(kGameMessage, layer, 0, ms, 0, 0, 0);
    }

    std::vector<std::string> moves;
};

// With ids starting at 0, the first 59 creations get ids equal to their slots. Once the table is
// full, a creation returns -1 and stores none of its parameters.
TEST_F(EffectsTest, AFullTableAndARefilledSlot) {
    for (int i = 0; i < A::FX_SLOTS; ++i)
        ASSERT_EQ(message(1000), i);
    EXPECT_EQ(A::lastActiveFx, 58);
    EXPECT_EQ(A::fxCreate(kGameMessage, 4, 99, 1000, 0, 0, 0), -1) << "59 taken";
    for (int i = 0; i < A::FX_SLOTS; ++i)
        EXPECT_NE(A::fxPar1[i], 99) << "nothing stored";
    A::fxRemove(5);
    EXPECT_EQ(A::firstEmptyFx, 5);
    // The freed slot 5 is reused, but its id is 59, because ids keep counting rather than
    // following slots.
    EXPECT_EQ(A::fxCreate(kPerform, 2, 1, 2, 3, 4, 5), 59);
    EXPECT_EQ(A::fxType[5], kPerform);
    EXPECT_EQ(A::fxId[5], 59);
    EXPECT_EQ(A::fxLayer[5], 2);
    EXPECT_EQ(A::fxPar5[5], 5);
    EXPECT_EQ(message(1000), -1);
}

// Removing the topmost effect lowers lastActiveFx to the next occupied slot below it. firstEmptyFx
// always follows the lowest freed slot.
TEST_F(EffectsTest, RemovalsKeepTheBookkeeping) {
    for (int i = 0; i < 5; ++i)
        message(1000);
    A::fxRemove(4);
    EXPECT_EQ(A::lastActiveFx, 3);
    A::fxRemove(2);
    EXPECT_EQ(A::lastActiveFx, 3);
    EXPECT_EQ(A::firstEmptyFx, 2);
    A::fxRemove(3);
    EXPECT_EQ(A::lastActiveFx, 1) << "down past the empty slot 2";
    A::fxRemove(10); // empty: no end action, the bookkeeping still runs
    EXPECT_EQ(A::lastActiveFx, 1);
    EXPECT_EQ(A::firstEmptyFx, 2);
    A::fxRemove(0);
    A::fxRemove(1);
    EXPECT_EQ(A::lastActiveFx, -1);
    EXPECT_EQ(A::firstEmptyFx, 0);
    // The table is empty, yet the next id is 5: five ids were handed out before.
    EXPECT_EQ(message(1000), 5) << "ids go on";
    EXPECT_EQ(A::lastActiveFx, 0);
}

// Slot 3's parameters are 10, 20, 30, 50 (par4 is 0). Kinds 1 and 2 last par1 (10), kind 3 par3
// (30), kind 4 par2 (20), kinds 5 and 8 par2 + par5 (70) and kind 62 par5 (50). Kinds 63, 64 and
// 67 have fixed lifetimes, and any other code gives -1.
TEST_F(EffectsTest, Lifetimes) {
    A::fxPar1[3] = 10;
    A::fxPar2[3] = 20;
    A::fxPar3[3] = 30;
    A::fxPar5[3] = 50;
    struct Case {
        int kind, lifetime;
    } cases[] = {{1, 10},   {2, 10},  {3, 30},  {4, 20},  {5, 70},    {6, 20},    {7, 30},  {8, 70},
                 {9, 20},   {10, 20}, {11, -1}, {62, 50}, {63, 2000}, {64, 1200}, {65, 20}, {66, 20},
                 {67, 200}, {0, -1},  {12, -1}, {61, -1}, {68, -1},   {-3, -1},   {127, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(A::fxGetLifetime(static_cast<std::int8_t>(c.kind), 3), c.lifetime) << "kind " << c.kind;
}

// The delay in ms becomes whole ticks in par1: 10 ms gives 1 (the minimum), 100 ms gives 3 and
// 1000 ms gives 36. fxTime holds the gameTick at creation, and the move lands only when the driver
// removes the effect.
TEST_F(EffectsTest, DelayedMovesLandWhenTheDriverRemovesThem) {
    logMoves();
    A::gameTick = 100;
    EXPECT_EQ(A::createFxMove(kPerform, 10, 7, A::FX_TRUE, 4096), 0);
    EXPECT_EQ(A::fxPar1[0], 1) << "10 ms is no tick: at least 1";
    EXPECT_EQ(A::fxTime[0], 100);
    EXPECT_EQ(A::fxLayer[0], 2);
    A::createFxMove(kReceive, 1000, 7, A::FX_FALSE, 4096);
    EXPECT_EQ(A::fxPar1[1], 36);
    A::createFxMove(kPerform, 100, 3, A::FX_FALSE, 2000);
    // Selector FX_TRUE means the player; any other value means the opponent.
    A::createFxMove(kReceive, 100, 3, 5, 2000); // any selector but 1: the opponent
    EXPECT_EQ(A::fxPar1[2], 3);

    step(); // gameTick 102
    EXPECT_EQ(moves, (std::vector<std::string>{"player perform 7 4096"}));
    // At tick 104 both delay-3 moves are overdue (4 ticks have passed), and they land in slot
    // order: perform before receive.
    step(); // 104: 4 of 3 ticks
    EXPECT_EQ(moves, (std::vector<std::string>{"player perform 7 4096", "opponent perform 3 2000",
                                               "opponent receive 3 2000"}));
    moves.clear();
    steps(15); // 134
    EXPECT_TRUE(moves.empty());
    step(); // 136
    EXPECT_EQ(moves, (std::vector<std::string>{"opponent receive 7 4096"}));
    // Each move's slot is freed once it lands, so nothing is left.
    EXPECT_EQ(occupied(), 0);
}

// A receive move drops the target's weapon when the effect is created, not when it lands. The
// weapon takes the wrestler's x, y, height as z and displayDirection, and weaponHealth takes the
// _clock time (777).
TEST_F(EffectsTest, AReceiverLetsGoOfItsWeaponAtOnce) {
    Wrestler& p = player();
    A::_clock->_time = 777;
    A::weaponState[1] = 2;
    p.weaponIndex = 1;
    p.x = 1000;
    p.y = 2000;
    p.height = 15872;
    p.displayDirection = 99;
    p.setProperty(Property::HOLDS_WEAPON, true);
    A::createFxMove(kPerform, 500, 0, A::FX_TRUE, 4096);
    EXPECT_TRUE(p.isProperty(Property::HOLDS_WEAPON)) << "performing keeps it";
    A::createFxMove(kReceive, 500, 0, A::FX_TRUE, 4096);
    EXPECT_FALSE(p.isProperty(Property::HOLDS_WEAPON));
    EXPECT_EQ(A::weaponState[1], A::WEAPON_DROPPED);
    EXPECT_EQ(A::weaponX[1], 1000);
    EXPECT_EQ(A::weaponY[1], 2000);
    EXPECT_EQ(A::weaponZ[1], 15872);
    EXPECT_EQ(A::weaponDirection[1], 99);
    EXPECT_EQ(A::weaponHealth[1], 777);

    // Weapon 0 on the opponent checks that the drop also works for the opponent side.
    opponent().weaponIndex = 0;
    opponent().setProperty(Property::HOLDS_WEAPON, true);
    A::createFxMove(kReceive, 500, 0, 3, 4096);
    EXPECT_FALSE(opponent().isProperty(Property::HOLDS_WEAPON)) << "selector 3: the opponent";
    EXPECT_EQ(A::weaponState[0], A::WEAPON_DROPPED);
}

// A sliding message runs 2500 ms on gameClock from 1000, so it is still present at 3499 and
// removed at 3500. Only a RING_BELL ending sets matchState to 1 and sets the key buffer read index
// to -1.
TEST_F(EffectsTest, TheBellAtTheEndOfTheMessageStartsTheMatch) {
    struct Case {
        int sound;
        bool starts;
    } cases[] = {{Sound::RING_BELL, true}, {-1, false}, {Sound::PUNCH, false}};
    for (const Case& c : cases) {
        A::matchState = 0;
        A::_keyEventBufferReadIndex = 3;
        A::gameClock->_time = 1000;
        sounds.clear();
        const int id = A::createFxMessageWithHorizontalSlide(krox::test::str(u"Fight!"), 2500, c.sound);
        ASSERT_GE(id, 0);
        // par1 holds the index of the message's text in fxDynamicStrings. Slot 0 is free again on
        // each pass because the previous message ended.
        const int k = A::fxPar1[0];
        EXPECT_EQ(krox::test::units(A::fxDynamicStrings[k]), u"Fight!");
        EXPECT_EQ(A::fxLayer[0], 4);
        A::gameClock->_time = 3499;
        A::fxPaint(6);
        EXPECT_EQ(A::matchState, 0) << "still sliding";
        A::gameClock->_time = 3500;
        A::fxPaint(6);
        EXPECT_EQ(A::fxType[0], 0);
        EXPECT_EQ(A::matchState, c.starts ? 1 : 0) << c.sound;
        EXPECT_EQ(A::_keyEventBufferReadIndex, c.starts ? -1 : 3) << "the key buffer emptied";
        const std::vector<Play> bell =
            c.sound < 0 ? std::vector<Play>() : std::vector<Play>(1, Play{c.sound, 100});
        EXPECT_EQ(sounds.plays, bell);
        EXPECT_TRUE(A::fxDynamicStrings[k] == nullptr) << "the text let go";
    }
    // The game messages of other kinds.
    const int id = A::createFxGameMessage(288);
    // The returned id is the one stored for slot 0. par1 holds the value passed in, and par2 the
    // default 2000 ms.
    EXPECT_EQ(id, A::fxId[0]);
    EXPECT_EQ(A::fxType[0], kGameMessage);
    EXPECT_EQ(A::fxPar1[0], 288);
    EXPECT_EQ(A::fxPar2[0], 2000);
    EXPECT_EQ(A::fxLayer[0], 4);
    // Without a sound argument, par3 holds -1.
    A::createFxGameMessageWithHorizontalSlide(krox::test::str(u"x"), 900);
    EXPECT_EQ(A::fxPar3[1], -1) << "silent";
}

// The same seed is used twice, so r predicts the explosion's draw. If nextRandomInt afterwards
// matches next, the explosion consumed exactly what getPositiveRandom(20) does. The launch ends at
// 1500, 500 ms (par5) after it started.
TEST_F(EffectsTest, APyroLaunchExplodesExceptInVenueSix) {
    for (int venue : {0, 6}) {
        for (int i = 0; i < A::FX_SLOTS; ++i)
            A::fxType[i] = 0;
        A::firstEmptyFx = 0;
        A::matchVenue = venue;
        A::_clock->_time = 1000;
        sounds.clear();
        A::fxCreate(kPyro, 1, 0x12345, 0, 11, 22, 500);
        Clock::_Random->setSeed(venue + 10);
        const int r = A::getPositiveRandom(20);
        const int next = Clock::nextRandomInt();
        Clock::_Random->setSeed(venue + 10);
        A::_clock->_time = 1500;
        A::fxPaint(6);
        EXPECT_EQ(Clock::nextRandomInt(), next) << "the explosion's draw is made in both venues";
        if (venue == 6) {
            EXPECT_EQ(occupied(), 0);
            EXPECT_TRUE(sounds.plays.empty());
            continue;
        }
        // The end action runs while slot 0 is still taken, so the explosion goes into slot 1. It
        // keeps the launch's par1, par4, par5 and layer, and its par3 is 245 + r.
        ASSERT_EQ(A::fxType[1], kExplosion) << "the launch's slot was still taken";
        EXPECT_EQ(A::fxLayer[1], 1) << "the launch's layer";
        EXPECT_EQ(A::fxPar1[1], 0x12345);
        EXPECT_EQ(A::fxPar2[1], 0);
        EXPECT_EQ(A::fxPar3[1], 245 + r);
        EXPECT_EQ(A::fxPar4[1], 11);
        EXPECT_EQ(A::fxPar5[1], 22);
        EXPECT_EQ(A::fxTime[1], 1500);
        EXPECT_EQ(A::fxType[0], 0);
        EXPECT_EQ(sounds.plays, (std::vector<Play>{{Sound::PYRO, 100}}));
    }
}

// Light set 3 holds lights 0 and 1; set 4 holds lights 2 and 9.
TEST_F(EffectsTest, LightsKeepWhereTheirEffectsEnd) {
    for (int set : {3, 4}) {
        A::lightSets[set] = com::velmora::memory::ArrayReference<std::int32_t>::create(2);
        A::lightSets[set][0] = set == 3 ? 0 : 2;
        A::lightSets[set][1] = set == 3 ? 1 : 9;
    }
    // A strobe shorter than one period (800 ms here) is not started.
    EXPECT_EQ(A::createFxStroboSet(3, 700, 0, 0, 400), 3);
    EXPECT_EQ(occupied(), 0);
    EXPECT_EQ(A::createFxStroboSet(3, 800, 0, 0, 400), 0);
    EXPECT_EQ(A::fxType[0], kSetStrobe);
    EXPECT_EQ(A::fxLayer[0], 2);
    EXPECT_EQ(A::fxPar2[0], 800);
    EXPECT_EQ(A::fxPar5[0], 400);
    EXPECT_EQ(A::createFxStroboSet(4, -1, 500, 500, 500), 1) << "endless";

    A::_clock->_time = 0;
    // Both moves end at _clock 100. Their end actions leave light 5 at 700 and every light of set
    // 4 (2 and 9) at 333.
    A::fxCreate(kLightMove, 2, 5, 700, 100, 0, 0);
    A::fxCreate(kSetMove, 2, 4, 333, 100, 0, 0);
    A::_clock->_time = 100;
    A::fxPaint(6);
    EXPECT_EQ(A::lightPos[5], 700);
    EXPECT_EQ(A::lightPos[2], 333);
    EXPECT_EQ(A::lightPos[9], 333);
}

TEST_F(EffectsTest, ATwinkleLivesUntilAReset) {
    A::_clock->_time = 0;
    // A duration of -1 makes the twinkle endless. Even after 10,000,000 ms its progress stays 0
    // and it keeps its slot, until resetSceneLightEffects clears it.
    A::fxCreate(kSetTwinkle, 2, 1, -1, 300, 200, 0);
    A::_clock->_time = 10000000;
    paint(6);
    EXPECT_EQ(painted, (std::vector<Painted>{{kSetTwinkle, 0, 0, 10000000}}));
    EXPECT_EQ(A::fxType[0], kSetTwinkle);
    A::resetSceneLightEffects();
    for (int i = 0; i < A::FX_SLOTS; ++i)
        EXPECT_NE(A::fxType[i], kSetTwinkle);
}

// The reset empties the list without end actions and starts the crowd flashes of the
// scene; ids start again at 0. The texts of sliding messages are let go with it.
TEST_F(EffectsTest, AResetStartsAgainWithTheCrowdFlashes) {
    // Five sliding messages take text elements 0 to 4. Their bell would start the match if it ran,
    // which lets the checks below show that the reset skips end actions.
    for (int i = 0; i < 5; ++i)
        A::createFxMessageWithHorizontalSlide(krox::test::str(u"text"), 1000, Sound::RING_BELL);
    Reference<java::lang::String> kept = A::fxDynamicStrings[2];
    A::SCENE = 2;
    for (int i = 0; i < 8; ++i)
        A::lightFlashesForCameras[2][i] = 100 + i;
    A::resetSceneLightEffects();
    EXPECT_EQ(A::matchState, 0) << "no end action";
    EXPECT_TRUE(sounds.plays.empty());
    EXPECT_EQ(occupied(), 2);
    for (int slot : {0, 1}) {
        EXPECT_EQ(A::fxType[slot], kFlashes);
        EXPECT_EQ(A::fxId[slot], slot);
        EXPECT_EQ(A::fxLayer[slot], 2);
        // The crowd values of scene 2 are split in fours: slot 0 gets values 0 and 3 (100, 103),
        // slot 1 gets values 4 and 7 (104, 107).
        EXPECT_EQ(A::fxPar1[slot], 100 + 4 * slot);
        EXPECT_EQ(A::fxPar4[slot], 103 + 4 * slot);
        EXPECT_EQ(A::fxPar5[slot], 4 * slot) << "the first flash light of the area";
    }
    EXPECT_EQ(A::lastActiveFx, 4) << "left as it was";
    for (int i = 0; i < A::FX_SLOTS; ++i)
        EXPECT_TRUE(A::fxDynamicStrings[i] == nullptr) << i;
    EXPECT_EQ(kept->refCount, 1) << "only the test holds it now";
    // Only slots 0 and 1 are in use after the reset, so the next message lands in slot 2 with id
    // 2.
    EXPECT_EQ(message(1000), 2);
    EXPECT_EQ(A::createFxMessageWithHorizontalSlide(krox::test::str(u"again"), 1000, -1), 3);
    EXPECT_EQ(A::fxPar1[3], 0) << "element 0 is free again";
}

TEST_F(EffectsTest, SlidingMessagesTakeAFreeTextElementOrNone) {
    // Texts are chosen from the lowest free element; an ended message frees its own.
    A::gameClock->_time = 0;
    A::createFxMessageWithHorizontalSlide(krox::test::str(u"A"), 100, -1);
    A::createFxMessageWithHorizontalSlide(krox::test::str(u"B"), 5000, -1);
    A::gameClock->_time = 100;
    A::fxPaint(6);
    EXPECT_TRUE(A::fxDynamicStrings[0] == nullptr);
    A::createFxMessageWithHorizontalSlide(krox::test::str(u"C"), 5000, -1);
    EXPECT_EQ(A::fxPar1[0], 0);
    EXPECT_EQ(krox::test::units(A::fxDynamicStrings[1]), u"B") << "B still shown";

    // Every element taken: nothing is created, and no text is replaced.
    for (int i = 0; i < A::FX_SLOTS; ++i)
        A::fxDynamicStrings[i] = krox::test::str(u"held");
    const int before = occupied();
    const int ids = A::currentMaxId;
    EXPECT_EQ(A::createFxMessageWithHorizontalSlide(krox::test::str(u"D"), 1000, -1), -1);
    EXPECT_EQ(occupied(), before);
    EXPECT_EQ(A::currentMaxId, ids);
    EXPECT_EQ(krox::test::units(A::fxDynamicStrings[0]), u"held");

    // A full table: the text stored for the message is let go again.
    for (int i = 0; i < A::FX_SLOTS; ++i)
        A::fxDynamicStrings[i] = nullptr;
    // Fill every slot, so the next sliding message finds its text element but no slot.
    while (message(1000) != -1) {
    }
    EXPECT_EQ(A::createFxMessageWithHorizontalSlide(krox::test::str(u"E"), 1000, -1), -1);
    for (int i = 0; i < A::FX_SLOTS; ++i)
        EXPECT_TRUE(A::fxDynamicStrings[i] == nullptr) << i;
}

// Each kind's progress in its own time base: match ticks, the application clock, the
// match clock.
TEST_F(EffectsTest, ProgressInThreeTimeBases) {
    // The perform move runs on gameTick, the light move on _clock and the message on gameClock.
    // Each paint below advances only one of these clocks.
    A::gameTick = 100;
    A::_clock->_time = 5000;
    A::gameClock->_time = 7000;
    A::fxCreate(kPerform, 2, 10, 0, 1, 0, 0);     // 10 ticks
    A::fxCreate(kLightMove, 2, 0, 0, 1000, 0, 0); // 1000 ms of _clock
    message(2000, 2);                             // 2000 ms of gameClock
    A::gameTick = 105;
    paint(2);
    A::_clock->_time = 5250;
    paint(2);
    A::gameClock->_time = 7500;
    paint(2);
    // Progress is elapsed / lifetime scaled to 1024: 5 of 10 ticks gives 512, 250 of 1000 ms gives
    // 256, and 500 of 2000 ms gives 256.
    EXPECT_EQ(painted, (std::vector<Painted>{
                           {kPerform, 0, 512, 5},
                           {kLightMove, 1, 0, 0},
                           {kGameMessage, 2, 0, 0},
                           {kPerform, 0, 512, 5},
                           {kLightMove, 1, 256, 250},
                           {kGameMessage, 2, 0, 0},
                           {kPerform, 0, 512, 5},
                           {kLightMove, 1, 256, 250},
                           {kGameMessage, 2, 256, 500},
                       }));
    // Never more than 1024, and removed once there, after the painter ran.
    painted.clear();
    A::gameClock->_time = 1000000;
    paint(2);
    // Progress is capped at 1024 but elapsed is not (993000). The slot is cleared only after this
    // last paint.
    EXPECT_EQ(painted.back(), (Painted{kGameMessage, 2, 1024, 1000000 - 7000}));
    EXPECT_EQ(A::fxType[2], 0);
}

TEST_F(EffectsTest, PaintersRunForTheLayersOfTheMask) {
    // Messages on layers 1, 2 and 4 occupy slots 0, 1 and 2. A mask paints the slots whose layer
    // bit it contains, so mask 8 paints none.
    A::gameClock->_time = 0;
    for (std::int8_t layer : {1, 2, 4})
        message(1000, layer);
    struct Case {
        int mask;
        std::vector<int> slots;
    } cases[] = {{1, {0}}, {2, {1}}, {4, {2}}, {6, {1, 2}}, {7, {0, 1, 2}}, {8, {}}};
    for (const Case& c : cases) {
        painted.clear();
        paint(c.mask);
        std::vector<int> slots;
        for (const Painted& p : painted)
            slots.push_back(p.slot);
        EXPECT_EQ(slots, c.slots) << "mask " << c.mask;
    }
    // A text that ends during the first call of a frame is gone before the second.
    painted.clear();
    // All three messages end at 1000. paint(1) paints only slot 0 yet also removes slots 1 and 2,
    // so expiry does not depend on the mask.
    A::gameClock->_time = 1000;
    paint(1);
    EXPECT_EQ(A::fxType[2], 0);
    EXPECT_EQ(A::fxType[1], 0);
    paint(6);
    EXPECT_TRUE(painted.size() == 1 && painted[0].slot == 0) << "only layer 1 was painted";
}

// Slots freed in one pass, the last among them, lower lastActiveFx without any
// occupied slot below being skipped.
TEST_F(EffectsTest, RemovalsInOnePassSkipNoSlot) {
    // Six layer-2 messages fill slots 0 to 5, and slot 3 is then freed by hand. At 100 the 100 ms
    // ones in slots 2, 4 and 5 are painted and then removed, in slot order.
    A::gameClock->_time = 0;
    for (int ms : {5000, 5000, 100, 5000, 100, 100})
        message(ms, 2);
    A::fxRemove(3);
    A::gameClock->_time = 100;
    paint(2);
    std::vector<int> slots;
    for (const Painted& p : painted)
        slots.push_back(p.slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(occupied(), 2);
    EXPECT_EQ(A::lastActiveFx, 1);
    EXPECT_EQ(A::firstEmptyFx, 2);

    // Codes that are no kind are never painted nor removed.
    A::fxType[7] = 100;
    A::fxLayer[7] = 2;
    A::lastActiveFx = 7;
    painted.clear();
    A::gameClock->_time = 100000;
    paint(2);
    EXPECT_EQ(A::fxType[7], 100);
    for (const Painted& p : painted)
        EXPECT_NE(p.slot, 7);
}

} // namespace

// A match's set-up on the match fixture: initGame from a state that a finished match
// and stray values left behind (every static it resets, as one table), the steps that
// depend on the rule and the venue, the roster wrestler filled from table 12 and
// CHARACTERS, and when entering the match view starts the crowd.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "support/MatchFixture.h"

namespace {

using com::velmora::memory::Reference;
namespace MatchRule = defaultpkg::MatchRule;
using defaultpkg::Wrestler;
using java::lang::String;
using A = defaultpkg::AppZEBKROX;

// CAREER and EXHIBITION are the values given to A::selectedGameMode. In these tests a career keeps
// unbeatableSergeant and may start the crowd at a cut scene where an exhibition would not.
constexpr int CAREER = 0;
constexpr int EXHIBITION = 1;

// Each test either leaves the statics in a dirty state or picks a rule, mode and venue, then runs
// hook_initGame through initGame and checks the statics that result.
class MatchSetupTest : public testing_support::MatchFixture {
protected:
    // Roster row 3 is filled so RosterWrestlers can trace it. The first value becomes
    // signatureMove 9 and the second becomes aiProfile 2. The other eight become attributes, and
    // the computer's attributes are scaled by difficulty.
    void describeMatch(testing_support::MatchTables& t) override {
        // Roster 3: move 9, style 2, attributes 7, -3, 1, 10, 2, 4, 6, 8.
        t.roster.rows.at(3) = {9, 2, 7, -3, 1, 10, 2, 4, 6, 8};
    }

    // What a finished match and stray values leave behind.
    static void dirty() {
        // Each value here differs from the one initGame must restore, so a missed reset shows up
        // as a failing row. For example, gameTick goes from 5000 back to 0.
        A::gameTick = 5000;
        A::unbeatableSergeant = true;
        A::matchState = A::MATCH_STATE_WON;
        A::visibleWeaponType = 2;
        A::gameKeys = 0x55;
        A::gameKeyAngle = 100;
        A::gameActionButtonPressed = A::gameSecondaryAction = A::joystickOn = true;
        A::aiState = 5;
        A::aiPreviousState = 6;
        A::aiStateChangeTick = 700;
        for (int i = 0; i < A::AI_GRID_CELLS; ++i)
            A::aiGrid[i] = 7;
        for (int i = 0; i < A::AI_STATES; ++i)
            A::aiStateForbidden[i] = 900;
        // A sliding message whose end would ring the bell and start a match.
        A::createFxMessageWithHorizontalSlide(new String(u"old"), 2500, defaultpkg::Sound::RING_BELL);
        // Twenty leftover game messages occupy effect slots. If initGame kept them, crowdFlashes
        // would count 100 for each one.
        for (int i = 0; i < 20; ++i)
            A::createFxGameMessage(1);
        // _actions must come back to 0 after initGame.
        A::_actions = 0x1234;
        A::aiPrimaryReversalPossibility = A::aiSecondaryReversalPossibility =
            A::aiGrappleReversalPossibility = 1;
        // Both weapon slots are dirtied because the reset check reads weaponState[0] and
        // weaponState[1].
        A::weaponState[0] = A::weaponState[1] = 2;
        A::matchOutroBellPlayed = true;
        // winner and loser point at real wrestlers here; after initGame both must be null again.
        A::winner = A::player;
        A::loser = A::opponent;
        A::fcSignatureMovePerformed = A::fcTitleWon = true;
        A::fcComebackVictoryCounter = A::fcStyleActionCounter = A::fcShowboatCounter = A::fcReversals =
            A::fcEscapePinOrSubmissionCount = 3;
        A::tutorialCompleteTick = 40;
        A::tutorialActionTick = 9;
        A::tutorialPositionReset = A::tutorialAnimationReset = false;
        A::weaponCount = 2;
        // A stale effect id. initGame restores -1 to it.
        A::lastCounterMessageId = 12;
        A::cameraFlashProbabilityTarget = 99;
        // Health 10 and x 777 only differ from the start values: initGame refills health to 1000
        // and puts the player at x -15872.
        A::player->health = A::opponent->health = 10;
        A::player->x = 777;
    }

    // The rule, mode and venue are stored before hook_initGame because set-up reads them. sounds
    // is cleared first, so later checks see only the sounds played by this set-up. The default
    // mode is an exhibition, which clears unbeatableSergeant.
    void initGame(int rule, int mode = EXHIBITION, int venue = 0) {
        A::matchRules = rule;
        A::selectedGameMode = mode;
        A::matchVenue = venue;
        sounds.clear();
        A::Instance->hook_initGame();
    }

    // A camera-flash slot counts 1 and any other non-empty slot (fxType not 0) counts 100. An
    // expected 2 therefore means exactly two camera-flash effects and nothing else; one stray
    // message would give 102.
    static int crowdFlashes() {
        int n = 0;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            n += A::fxType[i] == A::FX_CAMERA_FLASHES ? 1 : A::fxType[i] != 0 ? 100 : 0;
        return n;
    }
};

// Difficulty 1 fixes all three expected reversal chances at 200. The career test shows 500 and 100
// at difficulty 0.
TEST_F(MatchSetupTest, EveryMatchStaticBackToItsStart) {
    A::difficultyLevel = 1;
    dirty();
    initGame(MatchRule::STANDARD);

    // Each row pairs a label with a getter that is evaluated after initGame. Every value is
    // widened to int64, so bools, ints and computed checks share one expected column.
    struct Row {
        const char* what;
        std::function<std::int64_t()> value;
        std::int64_t expected;
    };
    // Returns true only when the first n elements all equal v.
    auto all = [](auto& array, int n, int v) {
        for (int i = 0; i < n; ++i)
            if (array[i] != v)
                return false;
        return true;
    };
    // currentMaxId reading 2 agrees with the two crowd flashes being the only effects counted
    // after the reset. 0x7FFFFFFF is the tutorialCompleteTick that initGame leaves for a standard
    // match.
    const Row rows[] = {
        {"gameTick", [] { return A::gameTick; }, 0},
        {"unbeatableSergeant outside a career", [] { return A::unbeatableSergeant; }, false},
        {"matchState", [] { return A::matchState; }, A::MATCH_STATE_NONE},
        {"visibleWeaponType", [] { return A::visibleWeaponType; }, -1},
        {"gameKeys", [] { return A::gameKeys; }, 0},
        {"gameKeyAngle", [] { return A::gameKeyAngle; }, 0},
        {"gameActionButtonPressed", [] { return A::gameActionButtonPressed; }, false},
        {"gameSecondaryAction", [] { return A::gameSecondaryAction; }, false},
        {"joystickOn", [] { return A::joystickOn; }, false},
        {"aiState", [] { return A::aiState; }, 0},
        {"aiPreviousState", [] { return A::aiPreviousState; }, 0},
        {"aiStateChangeTick", [] { return A::aiStateChangeTick; }, 0},
        {"aiStateForbidden", [&] { return all(A::aiStateForbidden, A::AI_STATES, 0); }, true},
        {"only the crowd flashes of the scene run", [] { return crowdFlashes(); }, 2},
        {"effect ids from 0 again", [] { return A::currentMaxId; }, 2},
        {"_actions", [] { return A::_actions; }, 0},
        {"aiPrimaryReversalPossibility", [] { return A::aiPrimaryReversalPossibility; }, 200},
        {"aiSecondaryReversalPossibility", [] { return A::aiSecondaryReversalPossibility; }, 200},
        {"aiGrappleReversalPossibility", [] { return A::aiGrappleReversalPossibility; }, 200},
        {"weaponState", [&] { return all(A::weaponState, 2, 0); }, true},
        {"matchOutroBellPlayed", [] { return A::matchOutroBellPlayed; }, false},
        {"winner", [] { return A::winner == nullptr; }, true},
        {"loser", [] { return A::loser == nullptr; }, true},
        {"fcSignatureMovePerformed", [] { return A::fcSignatureMovePerformed; }, false},
        {"fcTitleWon", [] { return A::fcTitleWon; }, false},
        {"fcComebackVictoryCounter", [] { return A::fcComebackVictoryCounter; }, 0},
        {"fcStyleActionCounter", [] { return A::fcStyleActionCounter; }, 0},
        {"fcShowboatCounter", [] { return A::fcShowboatCounter; }, 0},
        {"fcReversals", [] { return A::fcReversals; }, 0},
        {"fcEscapePinOrSubmissionCount", [] { return A::fcEscapePinOrSubmissionCount; }, 0},
        {"tutorialCompleteTick", [] { return A::tutorialCompleteTick; }, 0x7FFFFFFF},
        {"tutorialActionTick", [] { return A::tutorialActionTick; }, 0},
        {"tutorialPositionReset", [] { return A::tutorialPositionReset; }, true},
        {"tutorialAnimationReset", [] { return A::tutorialAnimationReset; }, true},
        {"weaponCount", [] { return A::weaponCount; }, 0},
        {"lastCounterMessageId", [] { return A::lastCounterMessageId; }, -1},
        {"cameraFlashProbabilityTarget", [] { return A::cameraFlashProbabilityTarget; }, 1562},
        {"tutorialState", [] { return A::tutorialState; }, 0},
        {"the player's health", [] { return A::player->health; }, 1000},
        {"the opponent's health", [] { return A::opponent->health; }, 1000},
        {"the player at its start", [] { return A::player->x; }, -15872},
    };
    // Each row is reported with its own label, so one missed reset does not hide the others.
    for (const Row& r : rows)
        EXPECT_EQ(r.value(), r.expected) << r.what;

    // The grid: floor round the ring, three corner cells in each ring corner.
    std::string grid;
    // aiGrid holds 13 rows of 13 cells, read row by row at index row * 13 + column, with each cell
    // printed as one digit. dirty() set every cell to 7, so any cell initGame misses would print
    // as 7.
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 13; ++column)
            grid += static_cast<char>('0' + A::aiGrid[row * 13 + column]);
        grid += '\n';
    }
    // The expected grid has 0 for the floor, 2 inside the ring (rows and columns 3 to 9) and 1 at
    // the corners. The top-left corner, for example, is (3,3), (3,4) and (4,3).
    EXPECT_EQ(grid, "0000000000000\n"
                    "0000000000000\n"
                    "0000000000000\n"
                    "0001122211000\n"
                    "0001222221000\n"
                    "0002222222000\n"
                    "0002222222000\n"
                    "0002222222000\n"
                    "0001222221000\n"
                    "0001122211000\n"
                    "0000000000000\n"
                    "0000000000000\n"
                    "0000000000000\n");
    // The sliding message created in dirty() carries RING_BELL. Because sounds was cleared just
    // before hook_initGame, any bell heard here would have been played during set-up.
    EXPECT_FALSE(sounds.played(defaultpkg::Sound::RING_BELL)) << "the old message's end did not run";
}

// At difficulty 0 a career keeps unbeatableSergeant and sets the primary and grapple reversal
// chances to 500. An exhibition at the same difficulty clears the flag and sets the secondary
// chance to 100.
TEST_F(MatchSetupTest, TheCareerKeepsItsUnbeatableOpponent) {
    A::difficultyLevel = 0;
    A::unbeatableSergeant = true;
    initGame(MatchRule::STANDARD, CAREER);
    EXPECT_TRUE(A::unbeatableSergeant);
    EXPECT_EQ(A::aiPrimaryReversalPossibility, 500);
    EXPECT_EQ(A::aiGrappleReversalPossibility, 500);
    initGame(MatchRule::STANDARD, EXHIBITION);
    EXPECT_FALSE(A::unbeatableSergeant);
    EXPECT_EQ(A::aiSecondaryReversalPossibility, 100);
}

// tutorial is the tutorialState after initGame. weapons is the weaponCount, and the first
// `weapons` of the two weaponState slots read 1 while the rest read 0; STREET_FIGHT, for example,
// gives {1, 0}.
TEST_F(MatchSetupTest, WhatTheRuleAndTheVenueDecide) {
    struct Case {
        int rule;
        int tutorial;
        int opponentHealth;
        int weapons;
    };
    const Case cases[] = {
        {MatchRule::STANDARD, 0, 1000, 0},   {MatchRule::STREET_FIGHT, 0, 1000, 1},
        {MatchRule::WEAPONS, 0, 1000, 2},    {MatchRule::TIME_LIMIT, 0, 1000, 0},
        {MatchRule::SUBMISSION, 0, 1000, 0}, {MatchRule::TIMED_HOLDS, 0, 1000, 0},
        {MatchRule::KNOCKOUT, 0, 1000, 1},   {MatchRule::TUTORIAL_1, 1, 500, 0},
        {MatchRule::TUTORIAL_2, 13, 500, 0}, {MatchRule::TUTORIAL_3, 21, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule));
        // dirty() runs before each rule, so every case starts from leftover values rather than
        // from the previous case's clean set-up.
        dirty();
        initGame(c.rule);
        EXPECT_EQ(A::tutorialState, c.tutorial);
        EXPECT_EQ(A::opponent->health, c.opponentHealth);
        EXPECT_EQ(A::opponent->displayedHealth, c.opponentHealth);
        EXPECT_EQ(A::player->health, 1000);
        EXPECT_EQ(A::weaponCount, c.weapons);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(A::weaponState[i], i < c.weapons ? 1 : 0) << "weapon " << i;
    }
    // Of venues 0 to 6, only venue 6 turns the camera flashes off (target 0); the others get 1562.
    for (int venue = 0; venue <= 6; ++venue) {
        initGame(MatchRule::STANDARD, EXHIBITION, venue);
        EXPECT_EQ(A::cameraFlashProbabilityTarget, venue == 6 ? 0 : 1562) << "venue " << venue;
    }
}

// After initGame both wrestlers stand facing each other, and gameClock is still stopped.
TEST_F(MatchSetupTest, TheStartingPosesAreTicked) {
    initGame(MatchRule::STANDARD);
    EXPECT_EQ(A::player->state, Wrestler::STATE_STAND);
    EXPECT_EQ(A::opponent->state, Wrestler::STATE_STAND);
    EXPECT_TRUE(A::player->isProperty(defaultpkg::WrestlerProperty::FACING_OPPONENT));
    EXPECT_TRUE(A::opponent->isProperty(defaultpkg::WrestlerProperty::FACING_OPPONENT));
    EXPECT_EQ(A::gameClock->_state, defaultpkg::Clock::_STATE_STOPPED) << "the logic clock waits";
}

// Loaded string 150 + i names roster entry i, so roster 3 is named by string 153.
TEST_F(MatchSetupTest, RosterWrestlers) {
    for (int i = 0; i < 17; ++i)
        A::_loadedStrings[150 + i] = String::fromUtf8("Roster " + std::to_string(i));

    struct Brand {
        int index, brand;
    };
    // These pairs check the ends of each brand run: indices 0 and 4 have brand 0, 5 and 9 have
    // brand 1, 10 has brand 2, and 11 and 16 have brand 6.
    for (Brand b :
         {Brand{0, 0}, Brand{4, 0}, Brand{5, 1}, Brand{9, 1}, Brand{10, 2}, Brand{11, 6}, Brand{16, 6}}) {
        A::initNormalWrestler(A::opponent, b.index);
        EXPECT_EQ(A::opponent->brand, b.brand) << "roster " << b.index;
        EXPECT_EQ(A::opponent->characterIndex, b.index);
    }

    struct Scaled {
        bool player;
        int difficulty;
        std::vector<int> attributes;
    };
    // The player keeps row 3's attributes at any difficulty. The computer keeps them at difficulty
    // 1, halves them at 0 and multiplies them by 1.5 at 2, rounding down. So -3 becomes -2 at
    // difficulty 0 and -5 at difficulty 2, and 7 becomes 3 and 10.
    const Scaled cases[] = {
        {true, 0, {7, -3, 1, 10, 2, 4, 6, 8}},    {true, 2, {7, -3, 1, 10, 2, 4, 6, 8}},
        {false, 0, {3, -2, 0, 5, 1, 2, 3, 4}},    {false, 1, {7, -3, 1, 10, 2, 4, 6, 8}},
        {false, 2, {10, -5, 1, 15, 3, 6, 9, 12}},
    };
    for (const Scaled& c : cases) {
        A::difficultyLevel = c.difficulty;
        Reference<Wrestler> w = c.player ? A::player : A::opponent;
        A::initNormalWrestler(w, 3);
        // Copies the first eight elements of the attributes array so they can be compared as one
        // vector.
        std::vector<int> got(w->attributes->elements, w->attributes->elements + 8);
        EXPECT_EQ(got, c.attributes) << (c.player ? "player" : "computer") << " at difficulty "
                                     << c.difficulty;
        EXPECT_EQ(w->signatureMove, 9);
        EXPECT_EQ(w->aiProfile, 2);
        // For roster 3 the mesh mask and character value come from CHARACTERS[6]. The texture
        // pieces are the CHARACTERS[7] object itself, which the pointer comparison checks.
        EXPECT_EQ(w->submeshMask, A::CHARACTERS[6][0]);
        EXPECT_EQ(w->characterValue, A::CHARACTERS[6][1]);
        EXPECT_EQ(w->texturePieces.get(), A::CHARACTERS[7].get()) << "the pieces shared, not copied";
        // The name equals loaded string 153 but is a separate object, so a change to one does not
        // affect the other.
        EXPECT_TRUE(w->name->equals(A::_loadedStrings[153]));
        EXPECT_NE(w->name.get(), A::_loadedStrings[153].get()) << "a copy of the string";
    }

    // The same name again keeps its object; another one replaces it.
    Reference<String> kept = A::player->name;
    // Setting the same roster index again keeps the existing name object; a different index (4)
    // replaces it with a copy of string 154.
    A::initNormalWrestler(A::player, 3);
    EXPECT_EQ(A::player->name.get(), kept.get());
    A::initNormalWrestler(A::player, 4);
    EXPECT_NE(A::player->name.get(), kept.get());
    EXPECT_TRUE(A::player->name->equals(A::_loadedStrings[154]));
}

// The crowd is queued at volume 100 with a 1000 ms delay for exhibitions and career matches. It is
// not queued at career cut scenes 1 to 3, and not in tutorials in either mode. Cut scene 2 still
// starts it in an exhibition.
TEST_F(MatchSetupTest, EnteringTheMatchStartsTheCrowdOutsideTutorialsAndOpeningScenes) {
    struct Case {
        const char* what;
        int rule;
        int mode;
        int cutScene;
        bool music;
    };
    const Case cases[] = {
        {"an exhibition", MatchRule::STANDARD, EXHIBITION, 2, true},
        {"a career match", MatchRule::STANDARD, CAREER, 14, true},
        {"the career's opening scenes", MatchRule::STANDARD, CAREER, 1, false},
        {"", MatchRule::STANDARD, CAREER, 2, false},
        {"", MatchRule::STANDARD, CAREER, 3, false},
        {"the career's fourth scene", MatchRule::STANDARD, CAREER, 4, true},
        {"tutorial 1", MatchRule::TUTORIAL_1, EXHIBITION, 0, false},
        {"tutorial 3", MatchRule::TUTORIAL_3, CAREER, 14, false},
    };
    for (const Case& c : cases) {
        // Stopping the music first means a case that expects no crowd cannot see music queued by
        // the previous case.
        A::stopMusic(0);
        A::matchRules = c.rule;
        A::selectedGameMode = c.mode;
        A::currentCutScene = c.cutScene;
        A::Instance->hook_enterGame();
        if (c.music) {
            EXPECT_EQ(A::_nextMusic, defaultpkg::Sound::CROWD) << c.what;
            EXPECT_EQ(A::_nextMusicVolume, 100);
            EXPECT_EQ(A::_nextMusicDelay, 1000);
        } else {
            EXPECT_EQ(A::_nextMusic, -1) << c.what << " (cut scene " << c.cutScene << ")";
        }
    }
}

} // namespace

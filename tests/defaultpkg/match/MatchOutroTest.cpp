// The match outro on settable clocks: the winner's message and the bell, the fade on
// the application clock and what follows it (the rematch list, the fame tally or, at
// the fame cap, the career's next screen), the skip with the winner's message
// removed by its id, the crowd flashes easing, the view handler's two questions, the
// game-over unlocks over a table-10 fixture, and the result screen on a recording.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "support/MatchFixture.h"
#include "support/Strings.h"

namespace {

namespace Sound = defaultpkg::Sound;
namespace Text = defaultpkg::Text;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;
using testing_support::DrawCall;
using testing_support::DrawKind;
using A = defaultpkg::AppZEBKROX;
using CAnimations = defaultpkg::CAnimations;

// Values of selectedGameMode.
constexpr int CAREER = 0;
constexpr int EXHIBITION = 1;
// Equals the last fame milestone row set in describeMatch, the cap the career's outcome is judged
// against.
constexpr int FAME_CAP = 37000;
// Items of the table-10 fixture by the fame they need; the others need -1.
constexpr int FREE_ITEM = 30, REACHED_ITEM = 31, EXACT_ITEM = 32, NEVER_ITEM = 33, ABOVE_ITEM = 34;
// Slot 0's fame at game over. EXACT_ITEM needs exactly this much, and ABOVE_ITEM needs one more.
constexpr int SLOT_FAME = 3000;

// The game with the career's step recorded.
class OutroGame : public A {
public:
    // Counts calls so the game-over test can see the career step taken exactly once.
    void hook_progressCareer() override { ++progressed; }
    int progressed = 0;
};

class MatchOutroTest : public testing_support::MatchFixture {
protected:
    // Sets 25 milestone rows of 1000, the last raised to FAME_CAP, and 107 item rows that need -1
    // unless named above.
    void describeMatch(testing_support::MatchTables& t) override {
        t.fameMilestones.widths = {4};
        t.fameMilestones.rows.assign(25, {1000});
        t.fameMilestones.rows[24] = {FAME_CAP};
        t.cawItems.widths = {4, 1};
        t.cawItems.rows.assign(107, {-1, -1});
        t.cawItems.rows[FREE_ITEM] = {0, -1};
        t.cawItems.rows[REACHED_ITEM] = {1500, -1};
        t.cawItems.rows[EXACT_ITEM] = {SLOT_FAME, -1};
        t.cawItems.rows[NEVER_ITEM] = {-5, -1};
        t.cawItems.rows[ABOVE_ITEM] = {SLOT_FAME + 1, -1};
    }
    // Installs OutroGame as A::Instance so the hooks run on it. Sets the clock to 10000 so a
    // state's start time is distinguishable from zero.
    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        game = new OutroGame();
        A::Instance = game;
        const std::pair<int, const char16_t*> strings[] = {{Text::WINNER_MESSAGE, u"{0} wins"},
                                                           {Text::MATCH_OUTRO_LIST, u"Rematch"},
                                                           {Text::MATCH_OUTRO_LIST + 1, u"Menu"},
                                                           {Text::RESULT_WON, u"You won"},
                                                           {Text::RESULT_LOST, u"You lost"}};
        for (const auto& [id, text] : strings)
            A::_loadedStrings[id] = krox::test::str(text);
        A::player->name = krox::test::str(u"Ace");
        A::opponent->name = krox::test::str(u"Brute");
        A::player->visible = A::opponent->visible = true;
        A::selectedGameMode = EXHIBITION;
        A::selectedCawIndex = 0;
        A::CAW_FAME[0] = 0;
        A::matchVenue = 0;
        A::_currentView = View::MatchOutro;
        A::_clock->_time = 10000;
    }

    // The result as operations 12 and 13 leave it, then the outro's entry (operation
    // 16).
    void enter(bool won) {
        // The outro's entry reads winner and loser, so they are set first. Sounds are cleared so
        // only this entry's plays are seen.
        A::winner = won ? A::player : A::opponent;
        A::loser = won ? A::opponent : A::player;
        sounds.clear();
        game->hook_initMatchOutro();
    }
    // One outro tick with the application clock at `ms` after the current state began.
    void tickAt(int ms) {
        // Time is set relative to the current state's start. After a tick changes state, the next
        // tickAt counts from the new start: tickAt(4001) then tickAt(750) is 750 ms into state 1.
        A::_clock->_time = A::matchOutroStateStartTime + ms;
        // Clearing the trigger means any trigger seen afterwards came from this tick.
        A::_lastTrigger = Trigger::NONE;
        game->hook_tickMatchOutro();
    }
    // The winner's message faded out: state 1 begun, the cover opaque.
    void fadedOut() {
        // 4001 ms ends the 4000 ms message state. 1500 ms into state 1 the fade has already
        // reached 255.
        tickAt(4001);
        ASSERT_EQ(A::matchOutroState, 1);
        tickAt(1500);
        ASSERT_EQ(A::matchOutroFadeOutAmount, 255);
    }
    // Searches by winnerFxId rather than by slot, so a slot reused by another effect is not
    // mistaken for the message; -1 when absent.
    static int winnerMessageSlot() {
        for (int slot = 0; slot < A::FX_SLOTS; ++slot)
            if (A::fxType[slot] != 0 && A::fxId[slot] == A::winnerFxId)
                return slot;
        return -1;
    }

    com::velmora::memory::Reference<OutroGame> game;
};

TEST_F(MatchOutroTest, TheWinnersMessageAndTheBellOnce) {
    enter(true);
    EXPECT_EQ(A::matchOutroState, 0);
    EXPECT_EQ(A::matchOutroStateDuration, 4000);
    EXPECT_EQ(A::matchOutroStateStartTime, 10000);
    const int slot = winnerMessageSlot();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(A::fxType[slot], A::FX_SLIDING_MESSAGE);
    EXPECT_EQ(krox::test::units(A::fxDynamicStrings[A::fxPar1[slot]]), u"Ace wins");
    // The message lasts 2500 ms.
    EXPECT_EQ(A::fxPar2[slot], 2500);
    EXPECT_EQ(A::fxPar3[slot], -1) << "no sound at its end";
    EXPECT_EQ(sounds.plays, (std::vector<testing_support::SoundLog::Play>{{Sound::RING_BELL, 100},
                                                                          {Sound::SHOWBOAT, 100}}));
    EXPECT_TRUE(A::matchOutroBellPlayed);
    EXPECT_EQ(A::player->animation, CAnimations::SHOWBOATING);

    // A pin has rung the bell already: the computer's win is announced in silence.
    A::matchOutroBellPlayed = true;
    enter(false);
    EXPECT_TRUE(sounds.plays.empty());
    EXPECT_EQ(krox::test::units(A::fxDynamicStrings[A::fxPar1[winnerMessageSlot()]]), u"Brute wins");
    EXPECT_EQ(A::opponent->animation, CAnimations::SHOWBOATING);
}

TEST_F(MatchOutroTest, TheFadeOnTheApplicationClock) {
    enter(true);
    // A state ends only once elapsed time strictly exceeds its duration: 4000 ms stays in state 0
    // and 4001 ms moves on.
    tickAt(4000);
    EXPECT_EQ(A::matchOutroState, 0) << "4000 ms is not past the message's state";
    tickAt(4001);
    ASSERT_EQ(A::matchOutroState, 1);
    EXPECT_EQ(A::matchOutroFadeOutAmount, 0);
    EXPECT_EQ(A::matchOutroStateDuration, 2000);
    EXPECT_EQ(A::matchOutroStateStartTime, A::_clock->_time);

    struct Step {
        int ms, fade, state;
    };
    // Opaque from 1495 ms on; 2000 ms is not yet past the state, 2001 is.
    const Step steps[] = {{750, 128, 1}, {1494, 254, 1}, {1495, 255, 1}, {2000, 255, 1}, {2001, 255, 3}};
    for (const Step& s : steps) {
        tickAt(s.ms);
        EXPECT_EQ(A::matchOutroFadeOutAmount, s.fade) << s.ms << " ms";
        EXPECT_EQ(A::matchOutroState, s.state) << s.ms << " ms";
    }
}

// The tick that makes the cover opaque decides nothing, however late it comes.
TEST_F(MatchOutroTest, TheDecisionWaitsForATickAfterTheOpaqueCover) {
    // 2500 ms is already past state 1's 2000 ms, yet the tick that first makes the cover opaque
    // keeps state 1 and fires no trigger. Only the following tick decides.
    enter(true);
    tickAt(4001);
    tickAt(2500);
    EXPECT_EQ(A::matchOutroFadeOutAmount, 255);
    EXPECT_EQ(A::matchOutroState, 1);
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
    tickAt(2560);
    EXPECT_EQ(A::matchOutroState, 3);
    EXPECT_EQ(A::_lastTrigger, Trigger::MATCH_OUTRO_DONE);
}

TEST_F(MatchOutroTest, WhatFollowsTheFadeAndTheSkip) {
    struct Case {
        const char* what;
        int mode;
        int fame;
        bool skip;
        int state;
        int trigger;
        bool tallyFinished;
    };
    // An exhibition always ends in state 3 with MATCH_OUTRO_DONE, whatever the fame. A career
    // below the cap goes to state 2, the fame tally, with no trigger. A career at or above the cap
    // fires LOADED and is left in state 1 after the fade, or in state 0 on a skip.
    const Case cases[] = {
        {"an exhibition", EXHIBITION, 0, false, 3, Trigger::MATCH_OUTRO_DONE, false},
        {"an exhibition skipped", EXHIBITION, 0, true, 3, Trigger::MATCH_OUTRO_DONE, false},
        {"a career", CAREER, FAME_CAP - 1, false, 2, Trigger::NONE, false},
        {"a career skipped", CAREER, FAME_CAP - 1, true, 2, Trigger::NONE, true},
        {"a career at the fame cap", CAREER, FAME_CAP, false, 1, Trigger::LOADED, false},
        {"a career at the fame cap skipped", CAREER, FAME_CAP + 5, true, 0, Trigger::LOADED, false},
        {"fame above the cap outside the career", EXHIBITION, FAME_CAP, false, 3, Trigger::MATCH_OUTRO_DONE,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        A::selectedGameMode = c.mode;
        A::CAW_FAME[0] = c.fame;
        // A tally state of 5 marks the tally untouched, so cases that start no tally must leave it
        // at 5.
        A::fameCalculatorState = 5;
        enter(true);
        if (c.skip) {
            A::_lastTrigger = Trigger::NONE;
            game->hook_skipMatchOutro();
        } else {
            fadedOut();
            // Cleared so the FAME_TICK count covers only the deciding tick.
            sounds.clear();
            tickAt(2001);
        }
        EXPECT_EQ(A::matchOutroState, c.state);
        EXPECT_EQ(A::_lastTrigger, c.trigger);
        EXPECT_EQ(game->hook_isMatchOutroFinished(), c.tallyFinished);
        // A tally starts with a fresh first-enter flag, a zero bonus and one FAME_TICK. It starts
        // at state 0 for 2000 ms, or on a skip directly at state 11 for 1000 ms, which is why only
        // the skipped career reports finished.
        if (c.state == 2) {
            EXPECT_EQ(A::fameCalculatorState, c.skip ? 11 : 0);
            EXPECT_EQ(A::fameCalculatorStateDuration, c.skip ? 1000 : 2000);
            EXPECT_EQ(A::fameCalculatorStateStartTime, A::_clock->_time);
            EXPECT_TRUE(A::fameCalculatorStateFirstEnter);
            EXPECT_EQ(A::fameCalculatorBonus, 0);
            EXPECT_EQ(sounds.count(Sound::FAME_TICK), 1);
        } else {
            EXPECT_EQ(A::fameCalculatorState, 5) << "no tally";
        }
    }
}

// States 2 and 3 show the player alone at the ring's centre under the orbit shot.
TEST_F(MatchOutroTest, TheResultSetShowsThePlayerAlone) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        A::player->x = 9000;
        A::player->y = -7000;
        A::opponent->visible = true;
        enter(won);
        game->hook_skipMatchOutro();
        // After a skip to the result, camera 17 is used, the player stands at the centre with
        // height 15872 and direction 128, and the opponent is hidden.
        EXPECT_EQ(A::cameraNum, 17);
        EXPECT_EQ(A::player->x, 0);
        EXPECT_EQ(A::player->y, 0);
        EXPECT_EQ(A::player->height, 15872);
        EXPECT_EQ(A::player->direction, 128);
        EXPECT_EQ(A::player->animation, won ? CAnimations::SHOWBOATING : CAnimations::STANDING_FATIGUED);
        EXPECT_FALSE(A::opponent->visible);
        // The animation runs on the application clock: 36 ticks a second, 256 a tick.
        tickAt(1000);
        // Milliseconds become 36 animation ticks a second, truncated before scaling: 11000 ms
        // gives 11000*36/1000 = 396 and 396*256 = 101376.
        EXPECT_EQ(A::player->animationTime, ((A::_clock->_time * 36) / 1000) * 256);
    }
}

TEST_F(MatchOutroTest, TheSkipRemovesTheWinnersMessageWhileItRuns) {
    enter(true);
    ASSERT_GE(winnerMessageSlot(), 0);
    game->hook_skipMatchOutro();
    EXPECT_EQ(winnerMessageSlot(), -1);

    // Ended, its slot taken by another effect: nothing is removed.
    enter(true);
    // The message is removed by hand and a new message is created, possibly in the same slot. A
    // skip must find no live effect with winnerFxId and so remove nothing, keeping the count of
    // occupied slots unchanged.
    const int slot = winnerMessageSlot();
    A::fxRemove(slot);
    const int other = A::createFxGameMessage(Text::RESULT_WON);
    int occupied = 0;
    for (int i = 0; i < A::FX_SLOTS; ++i)
        occupied += A::fxType[i] != 0 ? 1 : 0;
    game->hook_skipMatchOutro();
    int after = 0;
    for (int i = 0; i < A::FX_SLOTS; ++i)
        after += A::fxType[i] != 0 ? 1 : 0;
    EXPECT_EQ(after, occupied);
    EXPECT_GE(other, 0);
}

// Each outro tick moves the flash probability 1/16 of the way to its target. From 1600 toward
// 100000 it becomes 1600 + (98400 >> 4) = 7750. At venue 6 the target is 0, giving 1600 + (-1600
// >> 4) = 1500.
TEST_F(MatchOutroTest, TheCrowdFlashesEase) {
    for (int venue : {0, 6}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        A::matchVenue = venue;
        A::cameraFlashProbability = 1600;
        enter(true);
        EXPECT_EQ(A::cameraFlashProbabilityTarget, venue == 6 ? 0 : 100000);
        int last = A::cameraFlashProbability;
        for (int i = 1; i <= 80; ++i) {
            tickAt(i * 60);
            const int expected = last + ((A::cameraFlashProbabilityTarget - last) >> 4);
            ASSERT_EQ(A::cameraFlashProbability, expected) << "tick " << i;
            last = expected;
        }
        // Eighty ticks bring the probability near the target without reaching it.
        if (venue == 6)
            EXPECT_LT(A::cameraFlashProbability, 100);
        else
            EXPECT_GT(A::cameraFlashProbability, 90000);
    }
}

TEST_F(MatchOutroTest, TheViewHandlersQuestions) {
    struct Rematch {
        int selected;
        bool rematch;
    };
    // Only list entry 0 counts as a rematch; entry 1, entry 2 and an unselected -1 do not.
    for (Rematch r : {Rematch{0, true}, Rematch{1, false}, Rematch{2, false}, Rematch{-1, false}}) {
        A::selectedMatchOutroList = r.selected;
        EXPECT_EQ(game->hook_isRematchSelected(), r.rematch) << r.selected;
    }
    struct Finished {
        int state, tally;
        bool finished;
    };
    // The outro counts as finished only in state 2 with the tally at state 11.
    for (Finished f : {Finished{2, 11, true}, Finished{2, 10, false}, Finished{3, 11, false},
                       Finished{1, 11, false}, Finished{0, 0, false}}) {
        A::matchOutroState = f.state;
        A::fameCalculatorState = f.tally;
        EXPECT_EQ(game->hook_isMatchOutroFinished(), f.finished) << f.state << ", " << f.tally;
    }
    EXPECT_EQ(game->getListItemCount_MatchOutroList(), 2);
    EXPECT_EQ(krox::test::units(game->getListItemLabel_MatchOutroList(0)), u"Rematch");
    EXPECT_EQ(krox::test::units(game->getListItemLabel_MatchOutroList(1)), u"Menu");
    // An index outside the list gives null instead of a label.
    EXPECT_EQ(game->getListItemLabel_MatchOutroList(-400), nullptr);
}

TEST_F(MatchOutroTest, TheGameOverUnlocksWhatTheFameReaches) {
    // Builds the item lock array, then marks every item locked, so any unlock seen afterwards came
    // from the game-over hook.
    A::initializeCawEditorAndCaws();
    for (int i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
        A::CAW_ITEM_LOCKED[i] = static_cast<std::int8_t>(0xFF);
    A::CAW_FAME[0] = SLOT_FAME;
    game->hook_gameOver();
    EXPECT_EQ(game->progressed, 1) << "the career moves on first";
    struct Item {
        int id;
        bool locked, fresh;
    };
    // Unlocking is inclusive: items needing 1500 and exactly 3000 unlock and are marked new, while
    // 3001 stays locked. Negative needs (-5, and -1 for item 0) never unlock. The item needing 0
    // is unlocked but not new.
    for (Item i :
         {Item{FREE_ITEM, false, false}, Item{REACHED_ITEM, false, true}, Item{EXACT_ITEM, false, true},
          Item{NEVER_ITEM, true, false}, Item{ABOVE_ITEM, true, false}, Item{0, true, false}}) {
        EXPECT_EQ(game->isCharacterMenuItemLocked(i.id), i.locked) << "item " << i.id;
        EXPECT_EQ(game->isCharacterMenuItemNew(i.id), i.fresh) << "item " << i.id;
    }
}

// The result screen on a recording, state by state: the black cover with the fade as
// its alpha, and the title over the list or the tally.
TEST_F(MatchOutroTest, TheResultScreen) {
    // Fonts are registered in every slot so text draws are recorded.
    for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
        A::_registerPlatformSystemFont(slot, 0xFFFFFF);
    auto paint = [&] {
        g->clear();
        A::prePaint(g);
        A::paintMatchEndScreen(4);
    };
    // The alpha is the top byte of each filled triangle's colour.
    auto covers = [&] {
        std::vector<int> alphas;
        for (const DrawCall& c : g->ofKind(DrawKind::FillTriangle))
            alphas.push_back(static_cast<int>(static_cast<unsigned>(c.color) >> 24));
        return alphas;
    };
    auto drew = [&](const std::u16string& text) {
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            if (c.text == text)
                return true;
        return false;
    };

    enter(true);
    paint();
    // While the message state runs, there is neither a cover nor a result title.
    EXPECT_TRUE(covers().empty()) << g->listing();
    EXPECT_FALSE(drew(u"You won"));

    tickAt(4001);
    tickAt(750);
    paint();
    // 750 ms into the fade, both cover triangles are drawn with alpha 128, the current fade
    // amount.
    EXPECT_EQ(covers(), (std::vector<int>{128, 128})) << "two triangles over the whole screen";
    for (const DrawCall& c : g->ofKind(DrawKind::FillTriangle))
        EXPECT_EQ(c.clip, (testing_support::ScreenRect{0, 0, 480, 320}));

    // The rematch list under its title.
    A::_currentView = View::MatchOutroDecision;
    // In state 3 under the decision view, the title and the two-entry list are drawn, and the
    // cover is gone.
    A::changeMatchOutroState(3);
    paint();
    EXPECT_TRUE(drew(u"You won")) << g->listing();
    EXPECT_TRUE(drew(u"Rematch"));
    EXPECT_TRUE(drew(u"Menu"));
    EXPECT_TRUE(covers().empty());

    // The title follows whoever is the winner when the screen is painted.
    A::winner = A::opponent;
    paint();
    EXPECT_TRUE(drew(u"You lost"));

    // The tally's state: the title, no list.
    A::_currentView = View::MatchOutro;
    // In state 2 the title stays but the list is not drawn.
    A::changeMatchOutroState(2);
    paint();
    EXPECT_TRUE(drew(u"You lost"));
    EXPECT_FALSE(drew(u"Rematch"));
}

} // namespace

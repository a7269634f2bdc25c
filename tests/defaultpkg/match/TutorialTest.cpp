// The tutorial's rules one at a time on the match fixture: entering a state (texts,
// hints, dialogues, resets, the extra steps), the completion and the bubble's fade,
// the dialogue handover, what each state lets the wrestlers do, the hooks before and
// after an action, the per-state rules, and setting a tutorial up.

#include <gtest/gtest.h>

#include "defaultpkg/StaticData.h"
#include "defaultpkg/match/TouchControls.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "support/SampleBundle.h"
#include "support/TutorialFixture.h"

namespace {

using defaultpkg::NOT_SCHEDULED;
using defaultpkg::Wrestler;
namespace Property = defaultpkg::WrestlerProperty;
namespace Trigger = defaultpkg::Trigger;
namespace tutorial = defaultpkg::tutorial;

// Each action is a single bit, so a state's allowed set is built by OR-ing these, as in KICK |
// PIN, and compared as a whole mask.
constexpr int PUNCH = 512, KICK = 2048, GRAPPLE = 128, PIN = 16, HOLD = 64, STAND_UP = 32;
// Every bit but the sign bit is set, so after tickTutorialActions the remaining mask shows exactly
// which bits a state takes away.
constexpr int ALL = 0x7FFFFFFF;

class TutorialTest : public testing_support::TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        // If the fixture's own set-up already failed fatally, start is not called on a half-built
        // fixture.
        if (HasFatalFailure())
            return;
        // Tests that need another tutorial, such as the weapon lesson with 9, call start again
        // with their own argument.
        start(7);
    }
    // `s` entered from `from`, its completion not yet scheduled, its bubble open.
    static void enter(int s, int from = 0) {
        // The state before is set first because entering can depend on it: state 11 picks its
        // dialogue from the previous state.
        A::tutorialState = from;
        // Cleared because completeTutorialState never replaces a scheduled completion, so a
        // leftover one would hide the entry's own schedule.
        A::tutorialCompleteTick = NOT_SCHEDULED;
        A::setTutorialState(s);
        // 1024 is the fully open bubble, the ceiling of the fade; a closed bubble (0) lets the
        // player do nothing.
        A::tutorialActionTick = 1024;
    }
    static void chances(int c) {
        // All three reversal chances are set together, and chancesAre checks all three, so a rule
        // that touches only one of them fails.
        A::aiPrimaryReversalPossibility = A::aiSecondaryReversalPossibility =
            A::aiGrappleReversalPossibility = c;
    }
    static bool chancesAre(int c) {
        return A::aiPrimaryReversalPossibility == c && A::aiSecondaryReversalPossibility == c &&
               A::aiGrappleReversalPossibility == c;
    }
};

// Hint and action are preset to 777 and 888 so that state 2 keeping the previous texts shows,
// instead of matching by chance. State 11 is entered from 10, and its dialogue is left unchecked
// because it depends on the previous state.
TEST_F(TutorialTest, EachStateShowsItsTextsAndOnlyStateTwoKeepsTheHint) {
    for (int s = 1; s <= 23; ++s) {
        SCOPED_TRACE("state " + std::to_string(s));
        A::tutorialHint = 777;
        A::tutorialAction = 888;
        enter(s, s == 11 ? 10 : s - 1);
        const auto& step = tutorial::kSteps[std::size_t(s)];
        EXPECT_EQ(A::tutorialHint, s == 2 ? 777 : step.hint);
        EXPECT_EQ(A::tutorialAction, s == 2 ? 888 : step.action);
        EXPECT_EQ(A::tutorialState, s);
        EXPECT_EQ(A::tutorialStateChangeTick, A::gameTick);
        if (s != 11) {
            EXPECT_EQ(A::tutorialDialogueRequested, step.dialogue >= 0);
            EXPECT_EQ(A::tutorialDialogueCount, step.dialogue >= 0 ? step.lines : 0);
        }
    }
    // The action text's height in the 314-px bubble.
    enter(13);
    EXPECT_EQ(A::tutorialActionHeight, A::getTextHeight(314, 1000, A::getString(490), 1, 2));
}

TEST_F(TutorialTest, ThePinsDialogueDependsOnTheStateBefore) {
    // Only entry from 10 gives the two-line dialogue starting at string 479. Entry from 9, from 11
    // itself or from 0 gives the single line at 481.
    enter(11, 10);
    EXPECT_EQ(A::tutorialDialogueFirstStringIndex, 479);
    EXPECT_EQ(A::tutorialDialogueCount, 2);
    for (int from : {9, 11, 0}) {
        enter(11, from);
        EXPECT_EQ(A::tutorialDialogueFirstStringIndex, 481) << "from " << from;
        EXPECT_EQ(A::tutorialDialogueCount, 1);
    }
}

TEST_F(TutorialTest, ResetsAndExtraSteps) {
    // States 3-8 stand both wrestlers up again, unless a reset flag was cleared.
    for (Wrestler* w : {A::player.get(), A::opponent.get()}) {
        // Lying, knocked and recovering until tick 9999 make each of the three effects of the
        // reset visible on its own.
        w->setState(Wrestler::STATE_LYING_ON_BACK);
        w->setProperty(Property::KNOCKED, true);
        w->recoveryUntilTick = 9999;
    }
    enter(3);
    for (Wrestler* w : {A::player.get(), A::opponent.get()}) {
        EXPECT_EQ(w->state, Wrestler::STATE_STAND);
        EXPECT_FALSE(w->isProperty(Property::KNOCKED));
        // The reset ends recovery at the current tick, not at 0.
        EXPECT_EQ(w->recoveryUntilTick, A::gameTick);
    }
    A::player->setState(Wrestler::STATE_LYING_ON_BACK);
    enter(9);
    EXPECT_EQ(A::player->state, Wrestler::STATE_LYING_ON_BACK) << "9 keeps the place";
    EXPECT_FALSE(A::tutorialPositionReset);
    // 10 sets tutorialPositionReset but, unlike 3 to 8, leaves the player lying.
    enter(10);
    EXPECT_EQ(A::player->state, Wrestler::STATE_LYING_ON_BACK) << "10 asks for no reset";
    EXPECT_TRUE(A::tutorialPositionReset);

    // With special at 0, entering state 1 is seen to set it to 500.
    A::player->special = 0;
    enter(1);
    EXPECT_EQ(A::player->special, 500);
    enter(12);
    EXPECT_EQ(A::opponent->state, Wrestler::STATE_STAND_UP_BACK);
    // The player still lies from before, and entering 14 stands the player up even with gameKeys
    // nonzero.
    A::gameKeys = 1;
    enter(14);
    EXPECT_EQ(A::player->state, Wrestler::STATE_STAND);
    // 20 is entered without the helper's bubble setting. The completion is cleared first, so the
    // check sees the 36-tick schedule that entry to 20 makes itself.
    A::tutorialCompleteTick = NOT_SCHEDULED;
    A::tutorialState = 19;
    A::setTutorialState(20);
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 36);
    // Entering 22 sets one weapon slot, in state 1.
    enter(22);
    EXPECT_EQ(A::weaponCount, 1);
    EXPECT_EQ(A::weaponState[0], 1) << "a weapon lies by the ring";
}

TEST_F(TutorialTest, ACompletionIsNeverRescheduled) {
    enter(5);
    // Only the first call counts: the later 10 and 200 leave the completion at 72 ticks ahead.
    A::completeTutorialState(72);
    A::completeTutorialState(10);
    A::completeTutorialState(200);
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 72);
}

TEST_F(TutorialTest, TheBubbleFadesInAndOutAroundACompletion) {
    enter(3);
    // The dialogue request is cleared so the bubble only fades, since a pending dialogue makes it
    // close instead.
    A::tutorialDialogueRequested = false;
    A::tutorialActionTick = 0;
    for (int i = 1; i <= 10; ++i) {
        A::tickTutorial();
        // Each tick opens it by 128 up to 1024: 128, 256, and so on, reaching 1024 at the eighth
        // tick, where the ninth and tenth stay.
        EXPECT_EQ(A::tutorialActionTick, std::min(1024, 128 * i));
    }
    A::completeTutorialState(0);
    // The completion set for the current tick becomes due once the clock moves one tick on.
    A::gameTick += 1;
    // It closes in eight steps, then the next state begins.
    for (int i = 7; i >= 0; --i) {
        A::tickTutorial();
        EXPECT_EQ(A::tutorialState, 3);
        EXPECT_EQ(A::tutorialActionTick, 128 * i);
    }
    // Only the tick after the bubble is shut moves to the next state and clears the completion.
    A::tickTutorial();
    EXPECT_EQ(A::tutorialState, 4);
    EXPECT_EQ(A::tutorialCompleteTick, NOT_SCHEDULED);

    // States 1 and 9 go on at once.
    for (int s : {1, 9}) {
        enter(s);
        A::completeTutorialState(0);
        A::gameTick += 1;
        // One tick after the completion is due moves states 1 and 9 on, with no eight-step close.
        A::tickTutorial();
        EXPECT_EQ(A::tutorialState, s + 1);
    }
}

TEST_F(TutorialTest, TheLastStatesEndTheirTutorial) {
    for (int s : {12, 20, 23}) {
        SCOPED_TRACE("state " + std::to_string(s));
        A::_lastTrigger = Trigger::NONE;
        enter(s);
        A::tutorialActionTick = 0;
        A::tutorialDialogueRequested = false;
        // A text is set by hand so that ending the tutorial is seen to clear it to -1.
        A::tutorialAction = 482;
        A::tutorialCompleteTick = A::gameTick; // 20 scheduled its own at entry
        A::gameTick += 1;
        A::tickTutorial();
        // The state stays put: the end is signalled by the trigger alone.
        EXPECT_EQ(A::_lastTrigger, Trigger::TUTORIAL_OVER);
        EXPECT_EQ(A::tutorialState, s) << "no state 13 in the first tutorial";
        EXPECT_EQ(A::tutorialAction, -1);
    }
}

TEST_F(TutorialTest, ADialogueWaitsForThePlayerToStandOrLie) {
    enter(5);
    ASSERT_TRUE(A::tutorialDialogueRequested);
    // From 256 the bubble closes in two ticks, 256 to 128 to 0, before the dialogue is asked for.
    A::tutorialActionTick = 256;
    A::player->setState(Wrestler::STATE_STRIKE);
    A::tickTutorial();
    A::tickTutorial();
    EXPECT_EQ(A::tutorialActionTick, 0) << "the bubble closes first";
    A::tickTutorial();
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE) << "not in the middle of a strike";
    // A walk lets the dialogue start and is turned into a stand. Lying on the stomach, checked
    // next, lets it start and is left as it is.
    A::player->setState(Wrestler::STATE_WALK);
    A::tickTutorial();
    EXPECT_EQ(A::_lastTrigger, Trigger::TUTORIAL_DIALOGUE);
    EXPECT_EQ(A::player->state, Wrestler::STATE_STAND) << "a walk stops for it";
    A::_lastTrigger = Trigger::NONE;
    A::player->setState(Wrestler::STATE_LYING_ON_STOMACH);
    A::tickTutorial();
    EXPECT_EQ(A::_lastTrigger, Trigger::TUTORIAL_DIALOGUE);
    EXPECT_EQ(A::player->state, Wrestler::STATE_LYING_ON_STOMACH);
}

TEST_F(TutorialTest, TheComputerNeverReverses) {
    enter(6);
    chances(400);
    // A tick in a state sets all three chances to -1.
    A::tickTutorial();
    EXPECT_TRUE(chancesAre(-1));
    // An action lets the computer reverse nothing either, save the two actions whose
    // chances the tutorial keeps.
    struct Case {
        int state, action;
        bool kept;
    };
    // A pre-action instead sets them to 0. Only a kick in 11 and a punch in 21 keep the chances as
    // they were; any other pair, such as a pin in 11 or a grapple in 21, zeroes them.
    const Case cases[] = {{11, KICK, true},     {11, PIN, false},  {21, PUNCH, true},
                          {21, GRAPPLE, false}, {1, PUNCH, false}, {13, 2, false}};
    for (const Case& c : cases) {
        enter(c.state);
        chances(300);
        // At distance 1000 none of these pre-actions is taken over, so each returns false.
        EXPECT_FALSE(A::tutorialPreAction(true, c.action, 1000));
        EXPECT_TRUE(chancesAre(c.kept ? 300 : 0)) << "state " << c.state << ", action " << c.action;
    }
}

TEST_F(TutorialTest, WhatEachStateLetsTheWrestlersDo) {
    struct Case {
        int state, player, computer;
    };
    const Case cases[] = {
        {1, PUNCH, 0},
        {2, PUNCH, 0},
        {3, PUNCH, 0},
        {4, 0, STAND_UP | PUNCH},
        {5, 0xF0280, STAND_UP},
        {6, 1, STAND_UP},
        {7, 0xF0AA1, STAND_UP},
        {8, 0x800200, STAND_UP},
        {9, KICK, 0},
        {10, KICK, 0},
        {11, KICK | PIN, 0},
        {12, 0, 0},
        {13, 2, 0},
        {14, 0x1000020, 0},
        {15, STAND_UP, 0},
        {16, 0x2A, STAND_UP},
        {17, 0x2025, 0},
        {18, 0x24, 0},
        {19, 0x860, 0},
        {20, 0, 0},
        {21, 0x70C280, 0},
        {22, 0x1121, STAND_UP},
        {23, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        enter(c.state);
        A::player->availableActions = ALL;
        A::opponent->availableActions = ALL;
        // Both wrestlers start from ALL each time, so each expected mask is exactly what the state
        // allows.
        A::tickTutorialActions(A::player);
        A::tickTutorialActions(A::opponent);
        EXPECT_EQ(A::player->availableActions, c.player);
        EXPECT_EQ(A::opponent->availableActions, c.computer);
        // Once done, nothing more, but in 15 and 21.
        A::completeTutorialState(100);
        A::player->availableActions = ALL;
        A::tickTutorialActions(A::player);
        EXPECT_EQ(A::player->availableActions, c.state == 15 || c.state == 21 ? c.player : 0);
    }
    // A closed bubble allows nothing; a knocked or recovering opponent takes the
    // grapple away in 7 and everything in 8.
    enter(1);
    // With the bubble closed nothing is allowed and collarMode is cleared.
    A::tutorialActionTick = 0;
    A::player->availableActions = ALL;
    A::player->collarMode = 1;
    A::tickTutorialActions(A::player);
    EXPECT_EQ(A::player->availableActions, 0);
    EXPECT_EQ(A::player->collarMode, 0);
    for (int s : {7, 8}) {
        enter(s);
        A::opponent->recoveryUntilTick = A::gameTick + 10;
        A::player->availableActions = ALL;
        A::tickTutorialActions(A::player);
        // In 7 only GRAPPLE goes: 0xF0AA1 without bit 0x80 is 0xF0A21. In 8 everything goes.
        EXPECT_EQ(A::player->availableActions, s == 7 ? 0xF0A21 : 0);
        // Reset so the next state, and the rest of the test, see an opponent who is not
        // recovering.
        A::opponent->recoveryUntilTick = 0;
    }
}

TEST_F(TutorialTest, TheHooksAroundAnAction) {
    // Before: a punch up close is countered in 5, 8 and 19.
    for (int s : {5, 8, 19}) {
        enter(s);
        // At distance 1000 the pre-action takes the punch over: it returns true and both wrestlers
        // go into the counter states.
        EXPECT_TRUE(A::tutorialPreAction(true, PUNCH, 1000)) << s;
        EXPECT_EQ(A::player->state, Wrestler::STATE_RECEIVE_COUNTER_STRIKE);
        EXPECT_EQ(A::opponent->state, Wrestler::STATE_COUNTER_STRIKE);
    }
    struct Before {
        // For example, a grapple in 5 shows text 467 and leaves the completion unscheduled, while
        // action 0x40000 in 5 keeps the text and schedules 72 ticks ahead.
        int state, action, text, completion; // -2: the text kept; -1: not scheduled
    };
    const Before befores[] = {
        {5, GRAPPLE, 467, -1}, {5, 0x40000, -2, 72},   {8, 0x800000, -2, 180}, {11, PIN, 484, -1},
        {19, HOLD, 513, -1},   {21, 0x200000, -1, -1}, {21, 0x4000, -1, 144},  {21, 0x400000, -1, 144},
    };
    for (const Before& b : befores) {
        SCOPED_TRACE("state " + std::to_string(b.state) + ", action " + std::to_string(b.action));
        enter(b.state);
        const int text = A::tutorialAction;
        // At distance 4096, out of the counter's reach, none of these pre-actions takes the action
        // over.
        EXPECT_FALSE(A::tutorialPreAction(true, b.action, 4096));
        EXPECT_EQ(A::tutorialAction, b.text == -2 ? text : b.text);
        // The bubble check applies only when the text actually changes from the one that entry
        // set.
        if (b.text != -2 && b.text != text) {
            EXPECT_EQ(A::tutorialActionTick, 512) << "a new text half-opens the bubble";
        }
        EXPECT_EQ(A::tutorialCompleteTick, b.completion < 0 ? NOT_SCHEDULED : A::gameTick + b.completion);
    }
    enter(22);
    // In 22, action 4096 at distance 0 clears the hint.
    EXPECT_FALSE(A::tutorialPreAction(true, 4096, 0));
    EXPECT_EQ(A::tutorialHint, -1) << "picked up: no more hint";

    // After.
    enter(1);
    A::tutorialPostAction(true, PUNCH, 800, true);
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick);
    EXPECT_EQ(A::opponent->state, Wrestler::STATE_RECEIVE_STRIKE);
    // State 2 completes only when the power is strictly above 2048: 2048 schedules nothing, 2049
    // completes at once.
    for (int power : {2048, 2049}) {
        enter(2);
        A::tutorialPostAction(true, PUNCH, power, true);
        EXPECT_EQ(A::tutorialCompleteTick, power > 2048 ? A::gameTick : NOT_SCHEDULED) << power;
    }
    enter(4);
    // A false first argument marks the computer's action: the player takes the strike.
    A::tutorialPostAction(false, PUNCH, 4096, true);
    EXPECT_EQ(A::player->state, Wrestler::STATE_RECEIVE_STRIKE);
    EXPECT_EQ(A::tutorialCompleteTick, NOT_SCHEDULED) << "the computer's punch completes nothing";
    enter(9);
    A::tutorialPostAction(true, KICK, 800, true);
    EXPECT_EQ(A::opponent->state, Wrestler::STATE_RECEIVE_STOMP);
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 36);
    enter(21);
    // The player is put into a grapple first, so that the post-action breaking it shows in the
    // player's state.
    A::player->setState(Wrestler::STATE_GRAPPLE);
    A::tutorialPostAction(true, GRAPPLE, 4096, true);
    EXPECT_EQ(A::player->state, Wrestler::STATE_COUNTER_STRIKE_2) << "a firm opponent breaks the grapple";
    enter(22);
    A::weaponState[0] = 2; // held
    // While the weapon is held, a hit with it completes nothing. Once state 4 marks it broken, the
    // same hit completes 108 ahead and knocks the opponent for 10 ticks.
    A::tutorialPostAction(true, 256, 2000, true);
    EXPECT_EQ(A::tutorialCompleteTick, NOT_SCHEDULED);
    A::weaponState[0] = 4; // broken
    A::tutorialPostAction(true, 256, 2000, true);
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 108);
    EXPECT_EQ(A::opponent->knockedUntilTick, A::gameTick + 10);
}

TEST_F(TutorialTest, PerStateRules) {
    enter(4);
    A::player->recoveryUntilTick = 500;
    A::player->setState(Wrestler::STATE_COUNTER_STRIKE);
    A::player->stamina = 10;
    // A counter strike in 4 ends the player's recovery, refills stamina from 10 to 1000 and
    // schedules the completion 72 ahead.
    A::tickTutorial();
    EXPECT_EQ(A::player->recoveryUntilTick, 0);
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 72) << "reversed";
    EXPECT_EQ(A::player->stamina, 1000);

    enter(7);
    // With special at 1000, state 7 completes only once the player is out of the grapple.
    A::player->special = 1000;
    A::player->setState(Wrestler::STATE_GRAPPLE);
    A::tickTutorial();
    EXPECT_EQ(A::tutorialCompleteTick, NOT_SCHEDULED) << "not while grappling";
    A::player->setState(Wrestler::STATE_STAND);
    A::tickTutorial();
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 72);

    enter(17);
    A::player->setState(Wrestler::STATE_DIVE);
    // A dive in 17 completes 108 ahead and leaves the player tired at stamina 100 until 36 ticks
    // on.
    A::tickTutorial();
    EXPECT_EQ(A::tutorialCompleteTick, A::gameTick + 108);
    EXPECT_EQ(A::player->stamina, 100);
    EXPECT_TRUE(A::player->isProperty(Property::TIRED));
    EXPECT_EQ(A::player->staminaTick, A::gameTick + 36) << "held tired for the recovery";

    // The knock-out tutorial's texts follow the fight.
    enter(21);
    struct Text {
        int playerState;
        bool knocked;
        int text;
    };
    const Text texts[] = {{Wrestler::STATE_STAND, false, 517},
                          {Wrestler::STATE_STAND, true, 518},
                          {Wrestler::STATE_HARD_GRAPPLE, true, 519},
                          {Wrestler::STATE_CARRY, true, -1}};
    // Each row sets both the player's state and the opponent's knock, so the result does not rest
    // on the row before. Carrying clears the text to -1.
    for (const Text& t : texts) {
        A::player->setState(t.playerState);
        A::opponent->setProperty(Property::KNOCKED, t.knocked);
        A::tickTutorial();
        EXPECT_EQ(A::tutorialAction, t.text) << "state " << t.playerState;
    }
    // The weapon tutorial's steps.
    enter(22);
    struct Step {
        bool inside, armed;
        int text, hint;
    };
    const Step steps[] = {
        {true, false, 522, 523}, {false, false, 524, 527}, {false, true, 525, 527}, {true, true, 526, 527}};
    for (const Step& s : steps) {
        // Inside the ring means the IN_RING collision flag. Outside, the hint is 527 whether armed
        // or not, and only the text follows the weapon.
        A::player->collisionFlags = s.inside ? defaultpkg::CollisionFlag::IN_RING : 0;
        A::player->setProperty(Property::HOLDS_WEAPON, s.armed);
        A::tickTutorial();
        EXPECT_EQ(A::tutorialAction, s.text);
        EXPECT_EQ(A::tutorialHint, s.hint);
    }
}

// On the sample bundle: the trainee's look needs the created wrestlers' catalogues.
TEST(TutorialSetUpTest, FromTheMenuAndFromTheCareer) {
    using A = defaultpkg::AppZEBKROX;
    // The static data is set up by hand and finalized at the end, after the bundle's scope has
    // closed.
    defaultpkg::StaticData::__clinit();
    A::Instance = new A();
    {
        testing_support::SampleBundle bundle;
        ASSERT_TRUE(bundle.load()) << bundle.error;
        A::initializeCawEditorAndCaws();
        A::player->initParameters();
        A::opponent->initParameters();
        A::selectedGameMode = 1; // not the career
        A::_currentView = defaultpkg::View::TutorialSelect;
        // Menu items 0 to 2 give rules 7 to 9 and scenes 29 to 31. Only item 2 plays in venue 1;
        // the others play in venue 6.
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE("item " + std::to_string(m));
            A::_selectedMenuItemIndices[defaultpkg::View::TutorialSelect] = m;
            A::Instance->hook_initTutorial();
            EXPECT_EQ(A::matchRules, 7 + m);
            EXPECT_EQ(A::currentCutScene, 29 + m);
            EXPECT_EQ(A::matchVenue, m == 2 ? 1 : 6);
            const Wrestler& p = *A::player;
            ASSERT_NE(p.name, nullptr);
            // The name is the very string object from getString, not an equal copy.
            EXPECT_EQ(p.name, A::getString(532)) << "the shared string";
            EXPECT_EQ(p.name->toUtf8(), "TRAINEE");
            EXPECT_EQ(p.characterIndex, 17);
            EXPECT_EQ(p.brand, 6);
            EXPECT_EQ(p.aiProfile, 7);
            EXPECT_EQ(p.signatureMove, 0);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(p.attributes[k], 0);
            EXPECT_EQ(p.body->length, A::CAW_BODY[1]->length);
            for (int k = 0; k < p.body->length; ++k)
                EXPECT_EQ(p.body[k], 0);
            EXPECT_GT(p.texturePieces->length, 0) << "the look is built";
        }
        // In the career the lesson's first answer moves on to the tutorial's scene, whose
        // rules follow.
        A::selectedGameMode = 0;
        A::selectedIntroDecisionList = 0;
        // Each pair is a lesson scene and the rules it leads to: lessons 9 and 12 both give rules
        // 9, and the scene becomes 22 plus the rules, so 29, 30, 31 and 31.
        const std::pair<int, int> lessons[] = {{1, 7}, {2, 8}, {9, 9}, {12, 9}};
        for (const auto& [lesson, rules] : lessons) {
            A::currentCutScene = lesson;
            A::Instance->hook_initTutorial();
            EXPECT_EQ(A::currentCutScene, 22 + rules) << "lesson " << lesson;
            EXPECT_EQ(A::matchRules, rules) << "lesson " << lesson;
        }
    }
    defaultpkg::StaticData::__clfinalize();
}

// The weapon lesson sends the trainee out of the ring to the weapon lying by it: wherever
// the weapon lies (the corners and the middles of the three sides it may be placed on)
// and wherever she stands, in the ring or out round it, the match shot, settled, shows
// the weapon and her on the screen, clear of the controls: below the power bars, above
// the buttons at the bottom (her centre a little more), and left of the action ring by
// half a wrestler's width.
TEST_F(TutorialTest, TheWeaponLessonShowsTheWeaponAndTheTraineeClearOfTheControls) {
    namespace Arena = defaultpkg::Arena;
    // kSide is the border of the square the weapon placements lie on. kOut puts the trainee
    // outside the ropes, and kRope puts her near them inside.
    constexpr int kSide = 63488, kOut = 60000, kRope = 30000, kFloor = Arena::RING_FLOOR_HEIGHT;
    constexpr int kLeft = 20, kTop = 45, kButtons = 284;
    // The right limit comes from the action button's x, minus the margin the overview gives.
    constexpr int kRight = defaultpkg::TouchControl::ACTION_BUTTON.x - 48 - 28;
    start(9);
    enter(tutorial::WEAPON_LESSON);
    ASSERT_EQ(A::weaponState[0], 1) << "the weapon lies";
    struct Place {
        int x, y, height;
    };
    const Place weapons[] = {{-kSide, 0, 0},    {-kSide, kSide, 0}, {0, kSide, 0},
                             {kSide, kSide, 0}, {kSide, 0, 0},      {-kSide, kSide / 2, 0}};
    const Place trainee[] = {
        {0, 0, kFloor},    {kRope, 0, kFloor}, {-kRope, 0, kFloor}, {0, kRope, kFloor},
        {kOut, 0, 0},      {kOut, kOut, 0},    {kOut, -kOut, 0},    {-kOut, 0, 0},
        {-kOut, -kOut, 0}, {0, kOut, 0},       {0, -kOut, 0},
    };
    for (const Place& w : weapons) {
        for (const Place& t : trainee) {
            SCOPED_TRACE("weapon at " + std::to_string(w.x) + "," + std::to_string(w.y) + ", trainee at " +
                         std::to_string(t.x) + "," + std::to_string(t.y));
            A::weaponX[0] = w.x;
            A::weaponY[0] = w.y;
            player().x = t.x;
            player().y = t.y;
            player().height = t.height;
            // Inside, she stands on the ring floor with the IN_RING flag. Outside, she stands at
            // height 0 with no flags.
            player().collisionFlags = t.height > 0 ? defaultpkg::CollisionFlag::IN_RING : 0;
            opponent().x = 0;
            opponent().y = 0;
            // The camera is reset for every pair and then ticked 300 times, so that only the
            // settled shot is checked.
            A::cameraDistFactor = 256;
            A::setCamera(5, 256);
            for (int f = 0; f < 300; ++f)
                A::tickCamera(100);
            A::calculateScreenLocation(A::player);
            const int tx = A::screenLocationX, ty = A::screenLocationY;
            // The weapon's x and y go through the three-coordinate form shifted right by four,
            // with y as the third argument and 0 as the second.
            A::calculateScreenLocation(w.x >> 4, 0, w.y >> 4);
            const int wx = A::screenLocationX, wy = A::screenLocationY;
            // The trainee's bottom limit is 8 above the buttons; the weapon only needs to stay
            // above them.
            EXPECT_TRUE(tx >= kLeft && tx <= kRight && ty >= kTop && ty < kButtons - 8)
                << "trainee at " << tx << "," << ty;
            EXPECT_TRUE(wx >= kLeft && wx <= kRight && wy >= kTop && wy < kButtons)
                << "weapon at " << wx << "," << wy;
        }
    }
}
} // namespace

// The three tutorials played through on frames of the match view: a scripted player
// does by touch what each action text asks (shell/TutorialGestures.h), against the
// match logic with the tutorial's control of the computer, the wrestler logic and the
// touch controls. Each tutorial goes through all of its states in order, each one
// completing, shows the dialogues its states ask for, and ends with trigger 69. (The
// scripted player gets through with seeds 1-40 of the game's generator; the tests run
// the fixture's seed.)

#include <gtest/gtest.h>

#include <vector>

#include "defaultpkg/match/MatchVocabulary.h"
#include "support/TutorialFixture.h"

namespace {

using Dialogue = testing_support::TutorialDialogue;

using TutorialRunTest = testing_support::TutorialFixture;

TEST_F(TutorialRunTest, TheFirstTutorial) {
    start(7);
    ASSERT_TRUE(play(6000)) << "stuck in state " << A::tutorialState << " with text " << A::tutorialAction;
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const std::vector<Dialogue> expected = {{1, 451, 2},  {3, 453, 1}, {4, 460, 2}, {5, 464, 2},
                                            {6, 469, 3},  {7, 472, 1}, {8, 476, 1}, {9, 456, 2},
                                            {11, 479, 2}, {12, 482, 1}};
    EXPECT_EQ(dialogues, expected);
    EXPECT_EQ(A::tutorialAction, -1);
}

// The showboat lesson (states 6 and 7): the trainee, of attribute 0, fills the special
// bar by showboating alone, away from the opponent, within a few showboats: the bar
// stands at half at the first state, and each showboat of 2.5 s adds 45.
TEST_F(TutorialRunTest, TheShowboatLessonIsDoneByShowboating) {
    start(7);
    EXPECT_EQ(A::player->attributes[3], 0);
    int showboats = 0, otherActions = 0, frames = 0, lastState = -1, specialBefore = -1;
    ASSERT_TRUE(play(6000,
                     [&] {
                         const defaultpkg::Wrestler& p = *A::player;
                         if (A::tutorialState == 7 && A::tutorialCompleteTick == defaultpkg::NOT_SCHEDULED) {
                             if (specialBefore < 0)
                                 specialBefore = p.special;
                             ++frames;
                             if (p.state != lastState) {
                                 if (p.state == defaultpkg::Wrestler::STATE_SHOWBOAT)
                                     ++showboats;
                                 else if (p.state != defaultpkg::Wrestler::STATE_STAND &&
                                          p.state != defaultpkg::Wrestler::STATE_WALK)
                                     ++otherActions;
                             }
                         }
                         lastState = p.state;
                     }))
        << "stuck in state " << A::tutorialState;
    EXPECT_GE(specialBefore, 500);
    EXPECT_GE(showboats, 1);
    EXPECT_LE(showboats, (1000 - specialBefore) / 40 + 1) << "each showboat fills a part of the bar";
    EXPECT_EQ(otherActions, 0) << "only showboats, from " << specialBefore;
    EXPECT_LT(frames * 0.06, 20.0) << "seconds of showboating and walking away";
}

TEST_F(TutorialRunTest, TheSecondTutorial) {
    start(8);
    ASSERT_TRUE(play(6000)) << "stuck in state " << A::tutorialState << " with text " << A::tutorialAction;
    EXPECT_EQ(states, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20}));
    // State 20 asks for its line too, but both wrestlers' stand-up outlasts its 36-tick
    // completion, which comes first: the tutorial ends without it.
    const std::vector<Dialogue> expected = {{13, 486, 4}, {14, 492, 1}, {15, 497, 1},
                                            {17, 500, 1}, {18, 503, 2}, {19, 507, 3}};
    EXPECT_EQ(dialogues, expected);
    EXPECT_EQ(A::tutorialDialogueFirstStringIndex, 511);
    EXPECT_TRUE(A::tutorialDialogueRequested);
}

TEST_F(TutorialRunTest, TheThirdTutorial) {
    start(9);
    ASSERT_TRUE(play(6000)) << "stuck in state " << A::tutorialState << " with text " << A::tutorialAction;
    EXPECT_EQ(states, (std::vector<int>{21, 22, 23}));
    const std::vector<Dialogue> expected = {{21, 515, 2}, {22, 520, 2}, {23, 528, 3}};
    EXPECT_EQ(dialogues, expected);
}

} // namespace

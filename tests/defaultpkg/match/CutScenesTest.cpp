// Cut scenes on stepped clocks: launching a scene from its row of the table (what a
// dialogue, a monologue and an unknown id set, which wrestlers are reset), dialogues
// line by line to their decision or their end, skipping, the intro text box of each
// kind of line, monologues, the extra character, the intro views' hooks, and the
// director's own step (one gameTick a frame).

#include <gtest/gtest.h>

#include <vector>

#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "support/IntroFixture.h"

namespace {

using defaultpkg::TextBox;
using defaultpkg::Wrestler;
namespace CutScene = defaultpkg::CutScene;
namespace Trigger = defaultpkg::Trigger;

constexpr int NO_BOX = -1;

// A line on screen: the intro state, the line counter, the box's kind (NO_BOX when
// none is shown) and who talks (86) or stands (0).
struct Line {
    int state, line, box;
    int playerClip = -1, opponentClip = -1; // -1: not looked at
    bool operator==(const Line& o) const {
        return state == o.state && line == o.line && box == o.box &&
               (playerClip < 0 || o.playerClip < 0 || playerClip == o.playerClip) &&
               (opponentClip < 0 || o.opponentClip < 0 || opponentClip == o.opponentClip);
    }
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{" << l.state << ", line " << l.line << ", box " << l.box << ", clips " << l.playerClip
              << "/" << l.opponentClip << "}";
}

class CutScenesTest : public testing_support::IntroFixture {
protected:
    static Line now() {
        return {A::introState, A::currentCutSceneLine, A::introTBoxOn ? A::introTBox->type : NO_BOX,
                A::player->animation, A::opponent->animation};
    }
    // Frames until the state changes (at most 100).
    static void untilNextState() {
        const int state = A::introState;
        for (int f = 0; f < 100 && A::introState == state && A::_lastTrigger == Trigger::NONE; ++f)
            introFrame();
    }
    // The player's "next" (operation 18), then the director's frame.
    static Line next() {
        A::Instance->hook_nextIntroState();
        introFrame();
        return now();
    }

    // The statics a launch sets.
    struct Launched {
        int type, first, lines, decision, comments, state;
        bool playerTalks, skipsEstablishing, extra;
        bool operator==(const Launched&) const = default;
    };
    static Launched launched() {
        return {A::currentCutSceneType,
                A::currentCutSceneFirstLine,
                A::currentCutSceneTotalLines,
                A::currentCutSceneDecisionLine,
                A::totalGameIntroDecisionComments,
                A::introState,
                A::playerTalking,
                A::skipDialogEstablishing,
                A::useManInSuitInDialog};
    }
};

TEST_F(CutScenesTest, ThreeLinesThenTheDecision) {
    launch(CutScene::CAREER_OPENING); // 3 lines from 354, the decision at line 3
    EXPECT_EQ(A::introState, 16);
    EXPECT_EQ(A::cameraNum, 16) << "the establishing shot";
    EXPECT_EQ(A::currentCutSceneFirstLine, 354);
    int frames = 0;
    while (A::introState == 16 && frames < 100) {
        introFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 51) << "3 s of the establishing shot at 60 ms a frame";
    // The lines come alternately, the opponent first, typed out.
    EXPECT_EQ(now(), (Line{17, 0, TextBox::TYPE_TYPEWRITER, 0, 86}));
    EXPECT_EQ(next(), (Line{17, 1, TextBox::TYPE_TYPEWRITER, 86, 0}));
    EXPECT_EQ(next(), (Line{17, 2, TextBox::TYPE_TYPEWRITER, 0, 86}));
    // The third "next" brings the decision instead of a fourth line.
    A::Instance->hook_nextIntroState();
    EXPECT_EQ(A::_lastTrigger, Trigger::DECISION_REACHED);
    EXPECT_EQ(now(), (Line{20, 3, NO_BOX}));
    EXPECT_EQ(A::cameraNum, 12);
    introFrame();
    EXPECT_EQ(A::introState, 20) << "a frame for the decision view to come up";
    introFrame();
    EXPECT_EQ(now(), (Line{21, 3, TextBox::TYPE_LINE, 0, 0}))
        << "the question scrolls by lines; nobody talks";
    EXPECT_TRUE(A::isCutSceneInteractiveDecision);

    // The decision view's "next" shows the comment, typed out.
    A::_currentView = defaultpkg::View::GameIntroDecision;
    EXPECT_EQ(next(), (Line{23, 3, TextBox::TYPE_TYPEWRITER}));
    EXPECT_FALSE(A::isCutSceneInteractiveDecision);
    // Leaving the decision: no line is left, so the scene ends.
    A::_currentView = defaultpkg::View::GameIntro;
    A::_lastTrigger = Trigger::NONE;
    A::Instance->hook_exitGameIntroDecision();
    EXPECT_EQ(A::introState, 19);
    EXPECT_FALSE(A::playerTalking);
    introFrame();
    EXPECT_EQ(A::introState, 17);
    EXPECT_EQ(A::_lastTrigger, Trigger::LOADED);
}

TEST_F(CutScenesTest, ADialogueWithoutADecisionEndsAfterItsLastLine) {
    launch(CutScene::SPECIAL_MATCH_BEFORE); // 3 lines from 366, no establishing shot
    introFrame();
    EXPECT_EQ(now(), (Line{17, 0, TextBox::TYPE_TYPEWRITER}));
    EXPECT_EQ(next(), (Line{17, 1, TextBox::TYPE_TYPEWRITER}));
    EXPECT_EQ(next(), (Line{17, 2, TextBox::TYPE_TYPEWRITER}));
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
    EXPECT_EQ(next(), (Line{17, 3, NO_BOX}));
    EXPECT_EQ(A::_lastTrigger, Trigger::LOADED);
}

TEST_F(CutScenesTest, TheCameraFindsTheSpeaker) {
    // Close-up or wide on whoever talks; over a decision never the close-up.
    std::vector<int> shots;
    launch(CutScene::SPECIAL_MATCH_AFTER); // 7 lines, the player first
    introFrame();
    for (int i = 0; i < 7; ++i) {
        shots.push_back(A::cameraNum);
        const bool player = A::playerTalking;
        EXPECT_TRUE(player ? (A::cameraNum == 12 || A::cameraNum == 14)
                           : (A::cameraNum == 13 || A::cameraNum == 15))
            << "line " << i << ": " << A::cameraNum;
        next();
    }
    EXPECT_EQ(A::_lastTrigger, Trigger::LOADED);
}

TEST_F(CutScenesTest, SkippingJumpsToTheDecisionOrEndsTheScene) {
    launch(CutScene::BRAND_CHOICE); // 5 lines, the decision at line 5
    introFrame();
    A::Instance->hook_skipIntro();
    EXPECT_EQ(A::currentCutSceneLine, 5) << "line 4, and on at once";
    EXPECT_EQ(A::introState, 20);
    EXPECT_EQ(A::_lastTrigger, Trigger::DECISION_REACHED);

    for (int scene : {0, 3, 5, 8, 29, 32}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        launch(scene);
        introFrame();
        const int state = A::introState;
        A::Instance->hook_skipIntro();
        EXPECT_EQ(A::_lastTrigger, Trigger::LOADED);
        EXPECT_EQ(A::introState, state);
    }
}

TEST_F(CutScenesTest, AnAlertAndDecisionsScrollByLines) {
    launch(CutScene::CAREER_OPENING_END); // 2 lines, line 1 an alert
    introFrame();
    EXPECT_EQ(now(), (Line{17, 0, TextBox::TYPE_TYPEWRITER}));
    EXPECT_FALSE(A::isCutSceneAlert);
    EXPECT_EQ(next(), (Line{17, 1, TextBox::TYPE_LINE, 0, 0})) << "nobody talks over the alert";
    EXPECT_TRUE(A::isCutSceneAlert);

    // The box itself: at (26, 60), 428 x 64, font 2, paged by command 11, the
    // framework's box.
    const TextBox& box = *A::introTBox;
    EXPECT_EQ(box.element, defaultpkg::element::pack(26, 60, 428, 64));
    EXPECT_EQ(box.font, 2);
    EXPECT_EQ(box.headerFont, 2);
    EXPECT_EQ(box.moreCommand, defaultpkg::Command::TEXT_BOX_MORE);
    EXPECT_EQ(A::_textBox, A::introTBox);
    A::removeIntroTBox();
    EXPECT_FALSE(A::introTBoxOn);
    EXPECT_EQ(A::_textBox, nullptr);
}

TEST_F(CutScenesTest, MonologueLinesOneAfterAnother) {
    A::tutorialDialogueFirstStringIndex = 456;
    A::tutorialDialogueCount = 3;
    A::tutorialPositionReset = true;
    A::tutorialAnimationReset = true;
    launch(CutScene::TUTORIAL_1);
    EXPECT_EQ(A::introState, 26);
    EXPECT_EQ(A::cameraNum, 13) << "on the trainer";
    EXPECT_EQ(A::currentCutSceneFirstLine, 456);
    EXPECT_EQ(A::currentCutSceneTotalLines, 3);
    EXPECT_FALSE(A::playerTalking);
    // The box is made for the line before the counter moves on: the first in state 27,
    // the others in 28.
    std::vector<Line> seen;
    introFrame();
    seen.push_back(now());
    for (int i = 0; i < 3; ++i) {
        A::Instance->hook_nextIntroState();
        seen.push_back(now());
        if (A::introState == 29)
            seen.push_back((introFrame(), now()));
    }
    const std::vector<Line> expected = {
        {27, 1, TextBox::TYPE_TYPEWRITER},
        {28, 1, TextBox::TYPE_TYPEWRITER},
        {29, 2, NO_BOX},
        {28, 2, TextBox::TYPE_TYPEWRITER},
        {29, 3, NO_BOX},
        {28, 3, NO_BOX},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(A::_lastTrigger, Trigger::LOADED);
}

TEST_F(CutScenesTest, ScenesThatRepeatOthers) {
    const std::pair<int, int> pairs[] = {{12, 9}, {13, 10}, {32, 4}};
    for (const auto& [scene, as] : pairs) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        launch(as);
        const Launched original = launched();
        const int shot = A::cameraNum;
        launch(scene);
        EXPECT_EQ(launched(), original);
        EXPECT_EQ(A::cameraNum, shot);
    }
    // Scene 7 answers with two comments, the others with one.
    launch(CutScene::BRAND_CHOICE);
    EXPECT_EQ(A::totalGameIntroDecisionComments, 2);
    launch(CutScene::BRAND1_THIRD_LESSON);
    EXPECT_EQ(A::totalGameIntroDecisionComments, 1);
}

TEST_F(CutScenesTest, TheTutorialScenesResetOnlyWhatTheyAreAskedTo) {
    A::player->moveToStartingLocation();
    const int startX = A::player->x, startY = A::player->y;
    auto setPair = [] {
        for (Wrestler* w : {A::player.get(), A::opponent.get()}) {
            w->x = w == A::player.get() ? 3000 : -5000;
            w->y = 7000;
            w->setState(Wrestler::STATE_LYING_ON_BACK);
            w->setAnimation(14);
        }
        A::tutorialState = 14;
    };
    setPair();
    A::tutorialPositionReset = false;
    A::tutorialAnimationReset = false;
    launch(CutScene::TUTORIAL_2);
    for (Wrestler* w : {A::player.get(), A::opponent.get()}) {
        EXPECT_EQ(w->x, w == A::player.get() ? 3000 : -5000);
        EXPECT_EQ(w->y, 7000);
        EXPECT_EQ(w->state, Wrestler::STATE_LYING_ON_BACK);
        EXPECT_EQ(w->animation, 14);
    }
    EXPECT_EQ(A::tutorialState, 14);

    setPair();
    A::tutorialAnimationReset = true;
    A::tutorialPositionReset = true;
    launch(CutScene::TUTORIAL_2);
    EXPECT_EQ(A::player->x, startX);
    EXPECT_EQ(A::player->y, startY);
    EXPECT_EQ(A::player->animation, 0);
    EXPECT_EQ(A::opponent->animation, 0);
    EXPECT_EQ(A::player->state, Wrestler::STATE_LYING_ON_BACK) << "only clip and place";

    // Any other scene starts both afresh and ends a tutorial.
    setPair();
    launch(CutScene::MATCH_INTRO);
    EXPECT_EQ(A::player->state, Wrestler::STATE_STAND);
    EXPECT_EQ(A::tutorialState, 0);
}

TEST_F(CutScenesTest, AnUnknownSceneOnlyResets) {
    for (int id : {33, 40, 127}) {
        SCOPED_TRACE("id " + std::to_string(id));
        launch(CutScene::CAREER_OPENING);
        next();
        A::introState = 5;
        A::currentCutSceneDecisionLine = 3;
        A::currentCutSceneLine = 2;
        A::isOpponentIntro = false;
        launch(id);
        EXPECT_EQ(A::currentCutScene, id);
        EXPECT_EQ(A::currentCutSceneLine, 0);
        EXPECT_EQ(A::currentCutSceneDecisionLine, -1);
        EXPECT_TRUE(A::isOpponentIntro);
        EXPECT_EQ(A::introState, 5) << "no state is entered";
        A::Instance->hook_skipIntro();
        EXPECT_EQ(A::_lastTrigger, Trigger::LOADED) << "the view's Skip still leaves";
    }
}

TEST_F(CutScenesTest, AnIntroFrameIsOneGameTick) {
    for (int scene : {0, 1, 4, 29}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        launch(scene);
        const int tick = A::gameTick;
        for (int f = 1; f <= 30; ++f) {
            introFrame();
            ASSERT_EQ(A::gameTick, tick + f);
        }
    }
}

TEST_F(CutScenesTest, TheExtraCharacterTalksWhileItsLineIsTyped) {
    launch(CutScene::BRAND_CHOICE); // worn, the opponent first
    EXPECT_TRUE(A::additionalModelSwitched);
    EXPECT_EQ(A::opponent->animation, 83);
    untilNextState();
    ASSERT_EQ(A::introState, 17);
    // The line's text is the career's; a long one types for a while.
    A::introTBox->_setText(new java::lang::String(u"A long line that takes its time to be typed out."));
    A::opponent->setAnimation(83);
    introFrame();
    EXPECT_EQ(A::opponent->animation, 84);
    // It talks on while the page is typed, then goes back to idle once its clip ends.
    for (int f = 0; f < 200 && !A::introTBox->isPageFull(); ++f)
        introFrame();
    ASSERT_TRUE(A::introTBox->isPageFull());
    for (int f = 0; f < 100 && A::opponent->animation == 84; ++f)
        introFrame();
    EXPECT_EQ(A::opponent->animation, 83);
    for (int f = 0; f < 20; ++f)
        introFrame();
    EXPECT_EQ(A::opponent->animation, 83) << "silent once the page is full";

    // Leaving the intro state takes the look off again outside the last scenes.
    A::Instance->hook_exitIntroState();
    EXPECT_FALSE(A::additionalModelSwitched);
    EXPECT_FALSE(A::introTBoxOn);
    for (int last : {CutScene::WINTER_TITLE_WON, CutScene::WINTER_TITLE_LOST}) {
        launch(last);
        A::Instance->hook_exitIntroState();
        EXPECT_TRUE(A::additionalModelSwitched) << "scene " << last << " keeps it on";
        A::additionalModelSwitched = false;
    }
}

TEST_F(CutScenesTest, LeavingATutorialsLines) {
    A::tutorialDialogueRequested = true;
    launch(CutScene::TUTORIAL_3);
    A::cameraNum = 13;
    A::Instance->hook_exitIntroState();
    EXPECT_EQ(A::cameraNum, 5) << "back to the match shot";
    EXPECT_FALSE(A::tutorialDialogueRequested);
}

TEST_F(CutScenesTest, NextMovesOnOneStateSaveFromTheMidwayDeclarationAndADecision) {
    struct Case {
        int scene, view, from, to;
    };
    const Case cases[] = {
        {CutScene::SPECIAL_MATCH_INTRO, defaultpkg::View::GameIntro, 1, 9},
        {CutScene::MATCH_INTRO, defaultpkg::View::GameIntro, 1, 2},
        {CutScene::SPECIAL_MATCH_INTRO, defaultpkg::View::GameIntro, 3, 4},
        {CutScene::CAREER_OPENING, defaultpkg::View::GameIntroDecision, 21, 22},
        {CutScene::CAREER_OPENING, defaultpkg::View::GameIntro, 17, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " from " + std::to_string(c.from));
        launch(c.scene);
        A::_currentView = c.view;
        A::introState = c.from;
        A::Instance->hook_nextIntroState();
        EXPECT_EQ(A::introState, c.to);
    }
}

TEST_F(CutScenesTest, TheLessonsThatLeadIntoATutorial) {
    for (int scene = 0; scene <= 32; ++scene)
        for (int answer : {0, 1}) {
            A::currentCutScene = scene;
            A::selectedIntroDecisionList = answer;
            const bool lesson = scene == 1 || scene == 2 || scene == 9 || scene == 12;
            EXPECT_EQ(A::Instance->hook_isTutorialNeeded(), lesson && answer == 0)
                << "scene " << scene << ", answer " << answer;
        }
}

} // namespace

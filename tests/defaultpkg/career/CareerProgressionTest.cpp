// Career progression: the step after each scene (every scene 0-32 with both answers,
// and nothing outside career mode), the scene predicates without side effects, the
// career menu's choice as a trigger, and the flags around an event.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/CareerFixture.h"

namespace {

namespace CutScene = defaultpkg::CutScene;
namespace Trigger = defaultpkg::Trigger;

// Each test starts from the fixture and then writes only the globals it checks, so a test reads no
// value set by another test.
class CareerProgressionTest : public testing_support::CareerFixture {
protected:
    // What a step may change, as it stands.
    struct State {
        // These six values cover every global the step may write, so comparing two snapshots shows
        // that a step changed nothing.
        int scene, stage, brand, fame, lastGivenFame;
        bool progressed;
        // The defaulted comparison lets EXPECT_EQ compare whole snapshots field by field.
        bool operator==(const State&) const = default;
    };
    static State state() {
        return {A::currentCutScene, A::CAW_CAREER_PROGRESS[0], A::CAW_BRAND[0],
                A::CAW_FAME[0],     A::lastGivenFame,          A::CAW_CAREER_PROGRESSED[0]};
    }
    // Slot 0 at fame 1000 in an unknown stage, before scene `scene` with `answer`.
    static void prepare(int scene, int answer, int brand) {
        A::currentCutScene = scene;
        A::selectedIntroDecisionList = answer;
        A::CAW_BRAND[0] = static_cast<std::int8_t>(brand);
        // Stage 50 is a value no row expects, so a 50 left after the step proves the stage was not
        // written.
        A::CAW_CAREER_PROGRESS[0] = 50;
        A::CAW_CAREER_PROGRESSED[0] = false;
        // Fame 1000 and last award 7 differ from any bonus value, so a bonus of 2500 shows as fame
        // 3500 and last award 2500.
        A::CAW_FAME[0] = 1000;
        A::lastGivenFame = 7;
    }
};

TEST_F(CareerProgressionTest, EachSceneStepsTheCareerByItsRow) {
    // Both sentinels are -1: ANY in the answer column runs the row with answers 0 and 1, and KEEP
    // in the stage column expects the stage to stay at 50.
    constexpr int ANY = -1, KEEP = -1;
    const struct {
        int scene, answer, brand;
        int sceneAfter, stageAfter, brandAfter;
        bool bonus;
    } rows[] = {
        {1, 0, 6, 29, KEEP, 6, false},
        {1, 1, 6, 2, KEEP, 6, false},
        {2, 0, 6, 30, KEEP, 6, false},
        {2, 1, 6, 3, KEEP, 6, false},
        {29, ANY, 6, 2, KEEP, 6, false},
        {30, ANY, 6, 3, KEEP, 6, false},
        {3, ANY, 6, 3, 4, 6, true},
        {4, ANY, 6, 5, KEEP, 6, false},
        {5, ANY, 6, 6, KEEP, 6, false},
        {6, ANY, 6, 6, 7, 6, false},
        {7, 0, 6, 7, 8, 1, true},
        {7, 1, 6, 7, 11, 0, true},
        {8, ANY, 1, 8, 9, 1, false},
        {11, ANY, 0, 11, 12, 0, false},
        {9, 0, 1, 31, KEEP, 1, false},
        {9, 1, 1, 10, KEEP, 1, false},
        {12, 0, 0, 31, KEEP, 0, false},
        {12, 1, 0, 13, KEEP, 0, false},
        // Tutorial 3 returns by the brand alone.
        {31, ANY, 1, 10, KEEP, 1, false},
        {31, ANY, 0, 13, KEEP, 0, false},
        {31, ANY, 6, 13, KEEP, 6, false},
        {10, ANY, 1, 10, 14, 1, false},
        {13, ANY, 0, 13, 14, 0, false},
        {14, ANY, 1, 14, 15, 1, false},
        {15, ANY, 1, 16, KEEP, 1, false},
        // The summer title flips the brand: 1 to 0, anything else to 1.
        {17, ANY, 1, 17, 19, 0, false},
        {17, ANY, 0, 17, 19, 1, false},
        {18, ANY, 6, 18, 19, 1, false},
        {19, ANY, 1, 19, 20, 1, false},
        {20, ANY, 1, 21, KEEP, 1, false},
        {22, 0, 0, 22, 24, 1, false},
        {22, 1, 1, 22, 24, 0, false},
        {23, 0, 6, 23, 24, 1, false},
        {23, 1, 6, 23, 24, 0, false},
        {24, ANY, 1, 24, 25, 1, false},
        {25, ANY, 1, 26, KEEP, 1, false},
    };
    // Scenes that have a row are collected here so the second loop can check that every other
    // scene from 0 to 32 is left alone.
    std::set<int> covered;
    for (const auto& r : rows) {
        covered.insert(r.scene);
        for (int answer : {0, 1}) {
            // A row with a fixed answer runs only that answer; a row with ANY runs twice.
            if (r.answer != ANY && r.answer != answer)
                continue;
            SCOPED_TRACE("scene " + std::to_string(r.scene) + ", answer " + std::to_string(answer) +
                         ", brand " + std::to_string(r.brand));
            prepare(r.scene, answer, r.brand);
            game->hook_progressCareer();
            EXPECT_EQ(A::currentCutScene, r.sceneAfter);
            // For row {3, ANY, 6, 3, 4, 6, true} the step must set stage 4, keep scene 3 and brand
            // 6, and raise fame from 1000 to 3500.
            EXPECT_EQ(A::CAW_CAREER_PROGRESS[0], r.stageAfter == KEEP ? 50 : r.stageAfter);
            // The progressed flag must be set exactly when the row writes a stage, and stay false
            // on KEEP.
            EXPECT_EQ(A::CAW_CAREER_PROGRESSED[0], r.stageAfter != KEEP);
            EXPECT_EQ(A::CAW_BRAND[0], r.brandAfter);
            EXPECT_EQ(A::CAW_FAME[0], r.bonus ? 3500 : 1000);
            EXPECT_EQ(A::lastGivenFame, r.bonus ? 2500 : 7);
        }
    }
    // The scenes without a row change nothing.
    for (int scene = 0; scene <= 32; ++scene) {
        if (covered.count(scene))
            continue;
        // Any scene without a row must be one of these seven, so a new row or a changed scene
        // range fails here until this list is updated.
        EXPECT_TRUE(scene == 0 || scene == 16 || scene == 21 || scene == 26 || scene == 27 || scene == 28 ||
                    scene == 32)
            << scene;
        for (int answer : {0, 1}) {
            prepare(scene, answer, 1);
            const State before = state();
            game->hook_progressCareer();
            // The whole snapshot must match the one taken before the step.
            EXPECT_EQ(state(), before) << "scene " << scene;
        }
    }
}

TEST_F(CareerProgressionTest, OutsideTheCareerNothingSteps) {
    // Mode 1 is not career mode, so no scene may step, including -1 and 33 just outside the range.
    A::selectedGameMode = 1;
    for (int scene = -1; scene <= 33; ++scene)
        for (int answer : {0, 1}) {
            prepare(scene, answer, 1);
            const State before = state();
            game->hook_progressCareer();
            EXPECT_EQ(state(), before) << "scene " << scene;
        }
}

TEST_F(CareerProgressionTest, BonusesPassTheCapAndTheBrandFlipsBack) {
    prepare(CutScene::CAREER_OPENING_END, 1, 6);
    // The bonus is added on top of T(24) + 10, which gives T(24) + 2510, so the step puts no upper
    // bound on fame.
    A::CAW_FAME[0] = T(24) + 10;
    game->hook_progressCareer();
    EXPECT_EQ(A::CAW_FAME[0], T(24) + 2510) << "no cap on the bonus";
    prepare(CutScene::BRAND_CHOICE, 0, 6);
    A::CAW_FAME[0] = T(24);
    game->hook_progressCareer();
    EXPECT_EQ(A::CAW_FAME[0], T(24) + 2500);

    prepare(CutScene::SUMMER_TITLE_LOST, 1, 1);
    game->hook_progressCareer();
    // The second call steps from whatever scene the first call left, and brand 1 is expected after
    // both.
    game->hook_progressCareer();
    EXPECT_EQ(A::CAW_BRAND[0], 1) << "two steps flip the brand back";
}

// A damaged game file may hold any fame: the bonus wraps as a 32-bit int does.
TEST_F(CareerProgressionTest, TheBonusOnAnyFameWraps) {
    prepare(CutScene::CAREER_OPENING_END, 1, 6);
    A::CAW_FAME[0] = 0x7FFFFFF0;
    game->hook_progressCareer();
    // The sum is taken in unsigned arithmetic and then cast, because the 32-bit wrap is defined
    // there: 2147483632 + 2500 wraps to -2147481164.
    EXPECT_EQ(A::CAW_FAME[0], static_cast<std::int32_t>(0x7FFFFFF0u + 2500u));
}

TEST_F(CareerProgressionTest, ScenePredicatesOverEveryScene) {
    // Each set lists the scenes where one predicate must be true; it must be false at every other
    // scene from 0 to 32.
    const std::set<int> last = {27, 28};
    const std::set<int> style = {10, 13};
    const std::set<int> afterOutro = {6, 17, 18, 22, 23, 27, 28};
    const std::set<int> back = {4, 15, 20, 25};
    // For these scenes, going back to the intro also depends on the answer, and only answer 1 goes
    // back.
    const std::set<int> backOnSecondAnswer = {1, 2, 9, 12};
    const std::set<int> gameOver = {3, 6, 7, 10, 13, 17, 18, 22, 23};
    for (int scene = 0; scene <= 32; ++scene)
        for (int answer : {0, 1}) {
            SCOPED_TRACE("scene " + std::to_string(scene) + ", answer " + std::to_string(answer));
            prepare(scene, answer, 1);
            const State before = state();
            EXPECT_EQ(game->hook_isLastCutScene(), last.count(scene) == 1);
            EXPECT_EQ(game->hook_isWrestlingStyleMenuNeeded(), style.count(scene) == 1);
            EXPECT_EQ(game->hook_isCutSceneNeededAfterMatchOutro(), afterOutro.count(scene) == 1);
            EXPECT_EQ(game->hook_isBackToGameIntro(),
                      back.count(scene) == 1 || (answer == 1 && backOnSecondAnswer.count(scene) == 1));
            EXPECT_EQ(game->hook_isGameOverAfterGameIntro(), gameOver.count(scene) == 1);
            // The predicates only read state: neither the snapshot nor the answer may change after
            // all five calls.
            EXPECT_EQ(state(), before) << "no side effects";
            EXPECT_EQ(A::selectedIntroDecisionList, answer);
        }
}

TEST_F(CareerProgressionTest, ModesSlotsAndTheEventFlag) {
    for (int mode = 0; mode < 4; ++mode) {
        A::selectedGameMode = mode;
        // Of modes 0 to 3, only mode 0 counts as career mode for both predicates.
        EXPECT_EQ(game->hook_isCareerMode(), mode == 0);
        EXPECT_EQ(game->hook_isCareerModeSelected(), mode == 0);
    }
    for (int count : {0, 1, 5}) {
        A::cawCount = static_cast<std::int8_t>(count);
        // An existing career needs at least one slot: a count of 0 gives false, and 1 or 5 give
        // true.
        EXPECT_EQ(game->hook_isExistingCareerExist(), count > 0);
    }
    A::CAW_CAREER_PROGRESSED[0] = true;
    // The next event clears the progressed flag set by the previous step.
    game->hook_nextEvent();
    EXPECT_FALSE(A::CAW_CAREER_PROGRESSED[0]);
}

TEST_F(CareerProgressionTest, TheCareerMenuChoiceBecomesATrigger) {
    const struct {
        int selection, trigger;
    } cases[] = {{0, Trigger::CAREER_MENU_FIRST},
                 {1, Trigger::CAREER_MENU_SECOND},
                 {2, Trigger::CAREER_MENU_THIRD},
                 {3, Trigger::NONE},
                 {-1, Trigger::NONE}};
    for (const auto& c : cases) {
        // The trigger is reset before each case, so the NONE expected for 3 and -1 may also mean
        // the trigger was not written at all.
        A::_lastTrigger = Trigger::NONE;
        A::selectedCareerMenuList = c.selection;
        game->hook_checkCareerMenuSelection();
        EXPECT_EQ(A::_lastTrigger, c.trigger) << c.selection;
    }
    // Starting from LOADED separates those two cases: selection 3 must leave the trigger
    // unwritten.
    A::_lastTrigger = Trigger::LOADED;
    A::selectedCareerMenuList = 3;
    game->hook_checkCareerMenuSelection();
    EXPECT_EQ(A::_lastTrigger, Trigger::LOADED) << "a fourth entry leaves the trigger as it was";
}

} // namespace

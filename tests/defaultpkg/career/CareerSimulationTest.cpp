// A whole career without GL: the view handler over the graph compiled from data/
// (the built bundle's database, with its tables 10 and 13), the career's operations and
// predicates real, and what they stand on stood in as the views' contracts say: the
// intro plays its scene at once with every decision answered "go on" (1), the match
// ends as the script says (the special match is always lost, as its opponent cannot be
// beaten), the outro's tally and the rewards end at once (at the fame cap the outro
// goes straight to its cut-scene junction), loads finish at once, the game-over
// operation steps the career and opens the items the fame reached, the wrestling
// style is chosen when asked and the attribute points owed are spent automatically
// (the attribute and style hooks real). Each walk starts a new career on the career
// menu and runs event after event until the closing scene's credits; one walk does so
// on the short fame table of the end-to-end career.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "platform/ShellServices.h"
#include "support/RecordingGame.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
namespace C = defaultpkg::Command;
namespace P = defaultpkg::Predicate;
namespace T = defaultpkg::Trigger;
namespace V = defaultpkg::View;
namespace CutScene = defaultpkg::CutScene;

// The recording game with the career's hooks put back, and the stand-ins above.
class CareerGame : public testing_support::RecordingGame {
public:
#define KROX_REAL_OPERATION(name)                                                                            \
    void hook_##name() override {                                                                            \
        log.push_back("op:" #name);                                                                          \
        AppZEBKROX::hook_##name();                                                                           \
    }
    KROX_REAL_OPERATION(progressCareer)
    KROX_REAL_OPERATION(initCareerMenu)
    KROX_REAL_OPERATION(initCareerEvent)
    KROX_REAL_OPERATION(nextEvent)
    KROX_REAL_OPERATION(checkCareerMenuSelection)
    KROX_REAL_OPERATION(setMatchWin)
    KROX_REAL_OPERATION(setMatchLose)
    KROX_REAL_OPERATION(setWrestlingStyle)
    KROX_REAL_OPERATION(giveNotAssignedAttributePointsRemaining)
    KROX_REAL_OPERATION(autoAssignPrimaryAttributes)
    KROX_REAL_OPERATION(autoAssignAttributes)
    KROX_REAL_OPERATION(initAddAttributes)
    KROX_REAL_OPERATION(initAddAttributesMenu)
    KROX_REAL_OPERATION(setAttributes)
#undef KROX_REAL_OPERATION
#define KROX_REAL_PREDICATE(name)                                                                            \
    bool hook_##name() override {                                                                            \
        return AppZEBKROX::hook_##name();                                                                    \
    }
    KROX_REAL_PREDICATE(isCareerMode)
    KROX_REAL_PREDICATE(isCareerModeSelected)
    KROX_REAL_PREDICATE(isExistingCareerExist)
    KROX_REAL_PREDICATE(isLastCutScene)
    KROX_REAL_PREDICATE(isWrestlingStyleMenuNeeded)
    KROX_REAL_PREDICATE(isCutSceneNeededAfterMatchOutro)
    KROX_REAL_PREDICATE(isBackToGameIntro)
    KROX_REAL_PREDICATE(isGameOverAfterGameIntro)
    KROX_REAL_PREDICATE(isWrestlingStyleNotSelectedButShouldBe)
    KROX_REAL_PREDICATE(isNotAssignedAttributePointsRemaining)
    KROX_REAL_PREDICATE(isAttributePointsLeft)
#undef KROX_REAL_PREDICATE

    // The match's game over: the career's step, then the items the fame reached.
    void hook_gameOver() override {
        log.push_back("op:gameOver");
        hook_progressCareer();
        unlockCawItemsByFame(CAW_FAME[selectedCawIndex], true);
    }
    // A career tutorial steps past its scene first.
    void hook_initTutorial() override {
        log.push_back("op:initTutorial");
        if (hook_isCareerMode())
            hook_progressCareer();
    }
    bool hook_isGameIntroNeeded() override {
        return currentCutScene < CutScene::TUTORIAL_1 || currentCutScene > CutScene::TUTORIAL_3;
    }
    bool hook_isTutorialNeeded() override {
        const int s = currentCutScene;
        return (s == 1 || s == 2 || s == 9 || s == 12) && selectedIntroDecisionList == 0;
    }
};

class CareerSimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.loop.virtualClock().advance(0.0005);
        defaultpkg::StaticData::__clinit();
        game = new CareerGame();
        A::Instance = game;
        testing_support::SampleBundle::installDatabase(platform);
        ASSERT_TRUE(A::_initializeDatabase());
        A::_clock->start();
        // Every stood-in predicate false but the ends of the outro's tally and the
        // rewards' animation.
        for (const defaultpkg::IdName& p : defaultpkg::kPredicateNames)
            game->predicates[p.id] = false;
        game->predicates[P::isMatchOutroFinished] = true;
        game->predicates[P::hasRewardsAnimationEnded] = true;
        A::_initializeViewHandler(nullptr);

        A::initializeCawEditorAndCaws();
        A::_loadedStrings[defaultpkg::Text::DEFAULT_CAW_NAMES] = krox::test::str(u"Ace");
        A::selectedGameMode = 0;
        A::selectedCawIndex = 0;
        A::cawCount = 1;
        startCareer();
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // A new career in slot 0, on the career menu.
    static void startCareer() {
        A::initCareer();
        A::enterView(V::CareerMenu, false);
    }

    // What a walk saw: the scene of every intro, the results, and how it ended.
    struct Career {
        std::vector<int> scenes;
        int events = 0, matches = 0;
        int attributeMenus = 0; // entries of the add-attributes question
        bool credits = false;
        int lastScene = -1;
    };

    // Plays events from the career menu until the credits' save, or `maxEvents`.
    // `win(n)` decides match n (from 0).
    Career play(const std::function<bool(int)>& win, int maxEvents) {
        Career career;
        const int cap = A::readDatabase(defaultpkg::Table::FAME_MILESTONES, 24, 0);
        for (int steps = 0; steps < 100000; ++steps) {
            const int view = A::_currentView;
            int trigger = T::LOADED;
            switch (view) {
            case V::CareerMenu:
                if (career.credits || career.events == maxEvents)
                    return career;
                ++career.events;
                A::selectedCareerMenuList = 0;
                trigger = C::CHOOSE;
                break;
            case V::EventConfirmation:
                trigger = C::NEXT;
                break;
            case V::GameIntro:
                career.scenes.push_back(A::currentCutScene);
                A::selectedIntroDecisionList = 1;
                break;
            case V::Game:
                trigger = !A::unbeatableSergeant && win(career.matches) ? T::WIN : T::LOSE;
                ++career.matches;
                break;
            case V::MatchOutro:
                // At the cap the outro shows no tally and no rewards.
                trigger = A::CAW_FAME[A::selectedCawIndex] >= cap ? int(T::LOADED) : int(C::OK);
                break;
            case V::Rewards:
            case V::WrestlingStyleMenuEnter:
                trigger = C::OK;
                break;
            case V::WrestlingStyleMenu:
                trigger = C::CHOOSE;
                break;
            case V::WrestlingStyleAlert:
                trigger = C::ANSWER_YES;
                break;
            case V::AddAttributesEnter:
                ++career.attributeMenus;
                trigger = C::ANSWER_YES;
                break;
            case V::AddAttributesMenu:
                // Every point left spent automatically, then done.
                if (game->hook_isAttributePointsLeft())
                    A::_triggerNow(C::AUTO_ASSIGN);
                trigger = C::DONE;
                break;
            case V::AttributesAssigned:
                trigger = C::OK;
                break;
            case V::EndingCredits:
                career.credits = true;
                career.lastScene = career.scenes.back();
                break;
            case V::LoadGame:
            case V::OpenGame:
            case V::LoadRewards:
            case V::LoadWrestlingStyleMenu:
            case V::SaveGame:
            case V::LoadCareerMenu:
            case V::LoadAddAttributesMenu:
            case V::SaveAttributes:
                break;
            default:
                ADD_FAILURE() << "the career reached view " << view;
                return career;
            }
            A::_triggerNow(trigger);
            // A hook's trigger fires after the frame, as the main loop fires it.
            if (A::_lastTrigger != T::NONE)
                A::_triggerNow(A::_lastTrigger);
            if (A::_currentView == view && view != V::CareerMenu) {
                ADD_FAILURE() << "view " << view << " did not move on trigger " << trigger;
                return career;
            }
        }
        ADD_FAILURE() << "the walk did not end";
        return career;
    }

    // The scenes other than the plain and amateur match intros.
    static std::vector<int> stageScenes(const std::vector<int>& scenes) {
        std::vector<int> out;
        for (int s : scenes)
            if (s != CutScene::MATCH_INTRO && s != CutScene::AMATEUR_MATCH)
                out.push_back(s);
        return out;
    }

    testing_support::VirtualPlatform platform;
    com::velmora::memory::Reference<CareerGame> game;
};

// No career on the built table 13 needs more events than one that loses every match
// (about 300); a walk that has not ended by then is stuck.
constexpr int kEventBound = 400;

TEST_F(CareerSimulationTest, LosingEveryMatchReachesEveryStageInOrder) {
    const Career career = play([](int) { return false; }, kEventBound);
    ASSERT_TRUE(career.credits) << career.events << " events";
    // Each stage's scene in the order of the stages, the brand chosen with answer 1
    // (brand 0: scenes 11-13), every title match lost.
    EXPECT_EQ(stageScenes(career.scenes), (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14,
                                                            15, 16, 18, 19, 20, 21, 23, 24, 25, 26, 28}));
    EXPECT_EQ(career.lastScene, CutScene::WINTER_TITLE_LOST);
    EXPECT_EQ(A::CAW_TITLE_MATCH_COUNT[0], 3);
    EXPECT_EQ(A::CAW_TITLE_MATCHES_WON[0], 0);
    EXPECT_EQ(A::CAW_MATCHES_WON[0], 0);
    EXPECT_EQ(A::CAW_TOTAL_MATCH_COUNT[0], career.matches);
    EXPECT_EQ(A::CAW_CAREER_PROGRESS[0], 25);
    EXPECT_EQ(A::CAW_BRAND[0], 0) << "brand 1 after the summer title, 0 by the autumn decision";
    EXPECT_GE(A::CAW_FAME[0], A::readDatabase(defaultpkg::Table::FAME_MILESTONES, 24, 0));
    // The style chosen at its scene, every point owed spent.
    EXPECT_EQ(A::CAW_WRESTLING_STYLE[0], 0);
    EXPECT_EQ(A::getAttributesAssignedCount(), 68);
    EXPECT_GT(career.attributeMenus, 0);
    std::printf("[ career   ] all lost: %d events, %d matches, fame %d\n", career.events, career.matches,
                A::CAW_FAME[0]);
}

// The short career of the end-to-end walk: table 13's milestones and thresholds close
// together (the items' table unchanged), every match lost.
TEST_F(CareerSimulationTest, AShortCareerLostThroughoutTakesTwelveEvents) {
    const int milestones[] = {1500,  3000,  4000,  4500,  6000,  7500,  8000,  9000,
                              11000, 12000, 13000, 15000, 16000, 17500, 20000, 21000};
    const int thresholds[] = {2500, 2550, 5200, 5300, 5400, 5500, 5700, 5900};
    auto& cells = A::_dbTables[defaultpkg::Table::FAME_MILESTONES];
    auto set = [&](int row, int fame) {
        for (int b = 0; b < 4; ++b)
            cells[4 * row + b] = static_cast<std::int8_t>(fame >> (24 - 8 * b));
    };
    for (int r = 0; r < 16; ++r)
        set(r, milestones[r]);
    for (int r = 17; r < 25; ++r)
        set(r, thresholds[r - 17]);
    startCareer();
    const Career career = play([](int) { return false; }, kEventBound);
    ASSERT_TRUE(career.credits) << career.events << " events";
    EXPECT_EQ(career.events, 12);
    EXPECT_EQ(career.matches, 9);
    EXPECT_EQ(stageScenes(career.scenes), (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14,
                                                            15, 16, 18, 19, 20, 21, 23, 24, 25, 26, 28}));
    EXPECT_EQ(A::CAW_CAREER_PROGRESS[0], 25);
    EXPECT_EQ(A::CAW_FAME[0], 5950);
    EXPECT_EQ(A::CAW_BRAND[0], 0);
    EXPECT_EQ(A::CAW_WRESTLING_STYLE[0], 0);
    // Rows 0-3 reached (4500 <= 5950 < 6000) and the style scene: 20 points.
    EXPECT_EQ(A::getAttributesAssignedCount(), 20);
}

TEST_F(CareerSimulationTest, WinningEveryMatchEndsInTheWonFinal) {
    const Career career = play([](int) { return true; }, kEventBound);
    ASSERT_TRUE(career.credits) << career.events << " events";
    EXPECT_EQ(stageScenes(career.scenes), (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14,
                                                            15, 16, 17, 19, 20, 21, 22, 24, 25, 26, 27}));
    EXPECT_EQ(career.lastScene, CutScene::WINTER_TITLE_WON);
    EXPECT_EQ(A::CAW_TITLE_MATCHES_WON[0], 3);
    EXPECT_EQ(A::CAW_MATCHES_WON[0], career.matches - 1) << "all but the special match";
    EXPECT_LE(career.events, 60);
    std::printf("[ career   ] all won: %d events, %d matches\n", career.events, career.matches);
}

TEST_F(CareerSimulationTest, AlternatingResultsEndInAClosingScene) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first ? "won first" : "lost first");
        startCareer();
        const Career career = play([first](int n) { return (n + first) % 2 == 1; }, kEventBound);
        ASSERT_TRUE(career.credits) << career.events << " events";
        EXPECT_TRUE(career.lastScene == CutScene::WINTER_TITLE_WON ||
                    career.lastScene == CutScene::WINTER_TITLE_LOST);
        EXPECT_LE(career.events, kEventBound);
        std::printf("[ career   ] alternating: %d events, closing scene %d\n", career.events,
                    career.lastScene);
    }
}

} // namespace

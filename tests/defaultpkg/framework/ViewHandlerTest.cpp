// The view handler, its commands and the frame, driven through small in-test
// database tables with a recording stand-in for the game's hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "support/DatabaseFiles.h"
#include "support/RecordingGame.h"
#include "support/Strings.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace Command = defaultpkg::Command;
namespace CommandSlot = defaultpkg::CommandSlot;
namespace Operation = defaultpkg::Operation;
namespace Predicate = defaultpkg::Predicate;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;
using Log = std::vector<std::string>;
using testing_support::ViewTables;

// The views of the test tables.
constexpr int kFirst = View::InitialWait;
constexpr int kMenu = View::MainMenu;       // commands 6, 34, 35, 36, 40, 42, 44, 45
constexpr int kOptions = View::OptionsMenu; // commands 6, 7, 17, 31, 48
constexpr int kHelpMenu = View::HelpMenu;
constexpr int kHelp = View::Help;
constexpr int kPause = View::Pause;

// A predicate the tests switch off.
constexpr int kFalse = Predicate::showHint;

class ViewHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Half a millisecond into the clock's start, so that millisecond readings of
        // the virtual time never truncate to one less.
        platform.loop.virtualClock().advance(0.0005);
        AppZEBKROX::__clinit();
        game = new testing_support::RecordingGame();
        AppZEBKROX::Instance = game;
        game->predicates[kFalse] = false;
        game->predicates[Predicate::isGetMoreGamesSimpleEnabled] = false;

        tables.view(kMenu) = {.tick = Operation::tickVerticalMenu,
                              .exit = Operation::disableBrowser,
                              .enter = Operation::enterMenu,
                              .once = Operation::initialize};
        tables.view(kOptions).enter = Operation::enterAboutScreen;
        tables.view(kHelpMenu).enter = Operation::initRules;
        tables.view(kHelp).enter = Operation::initGameMode;

        tables.transition(kFirst, Trigger::PLATFORM_INITIALIZED, 0, 0, kMenu);
        // Every target kind, from the menu.
        tables.transition(kMenu, 6, 0, Operation::playMenuMusic, kOptions);
        tables.transition(kMenu, 7, 0, Operation::toggleSounds, 0);
        tables.transition(kMenu, 8, 0, Operation::enableBrowser, -3);
        tables.transition(kMenu, 10, 0, 0, -1);
        tables.transition(kMenu, 12, 0, 0, 100);
        tables.transition(kMenu, 13, 0, 0, -2);
        tables.transition(kMenu, 14, kFalse, Operation::tryOpenBrowser, kHelp);
        tables.transition(kMenu, 15, kFalse | Predicate::NEGATE, Operation::tryOpenBrowser, kHelp);
        tables.transition(kMenu, 16, Predicate::NEGATE, Operation::tryOpenBrowser, kHelp);
        tables.transition(kMenu, 17, 0, Operation::setRules, kHelpMenu);
        tables.transition(kMenu, 18, 0, 0, kHelpMenu); // the first of two rows wins
        tables.transition(kMenu, 18, 0, 0, kHelp);
        tables.transition(kMenu, 19, 0, 0, 101);
        tables.transition(kMenu, 35, 0, 0, kHelp);
        tables.transition(kMenu, 42, Predicate::isGetMoreGamesSimpleEnabled, 0, kHelp);
        tables.transition(kMenu, -2, 0, Operation::setVenue, -3);
        tables.junction(100,
                        {{kFalse, Operation::initTutorial, kHelp}, {0, Operation::initSaveGame, kOptions}});
        tables.junction(101, {{0, Operation::setDifficulty, kHelpMenu}});
        // Back history: first -> menu -> options -> help menu -> menu, back.
        tables.transition(kOptions, 6, 0, 0, kHelpMenu);
        tables.transition(kHelpMenu, 6, 0, 0, kMenu);
        tables.transition(kMenu, Command::BACK, 0, 0, -4);
        // Commands of the menu.
        for (int menuItem : {34, 35, 36, 42})
            tables.command(menuItem, CommandSlot::MENU_ITEM);
        tables.command(6, CommandSlot::PRIMARY);
        tables.command(40, CommandSlot::SECONDARY);
        tables.command(44, CommandSlot::FIRE);
        tables.command(45, CommandSlot::FIRE);
    }
    void TearDown() override { AppZEBKROX::__clfinalize(); }

    // Loads the tables, starts the clock and enters the first view.
    void start() {
        tables.addTo(files);
        files.install(platform);
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        AppZEBKROX::_clock->start();
        AppZEBKROX::_initializeViewHandler(nullptr);
    }
    // Starts and goes to the menu; the log starts empty there.
    void startInMenu() {
        start();
        AppZEBKROX::_triggerNow(Trigger::PLATFORM_INITIALIZED);
        ASSERT_EQ(AppZEBKROX::_currentView, kMenu);
        game->log.clear();
    }
    // One frame of the main loop, 60 ms after the last.
    void frame() {
        platform.loop.virtualClock().advance(0.060);
        game->_paintFrame(screen, AppZEBKROX::SCREEN_WIDTH, AppZEBKROX::SCREEN_HEIGHT);
    }
    Log takeLog() {
        Log log = std::move(game->log);
        game->log.clear();
        return log;
    }

    testing_support::VirtualPlatform platform;
    testing_support::DatabaseFiles files;
    ViewTables tables;
    com::velmora::memory::Reference<testing_support::RecordingGame> game;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(480 * 320);
    AppZEBKROX::Ref<javax::microedition::lcdui::Graphics> screen{
        new javax::microedition::lcdui::Graphics(pixels.data(), 480, 320, 24, false)};
};

TEST_F(ViewHandlerTest, StartEntersTheFirstViewWithNoPredecessor) {
    start();
    EXPECT_EQ(AppZEBKROX::_currentView, kFirst);
    EXPECT_EQ(AppZEBKROX::_lastView[kFirst], 0);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, -1);
}

TEST_F(ViewHandlerTest, TargetKinds) {
    startInMenu();
    struct Case {
        const char* what;
        int trigger;
        bool result;
        int view;
        Log log;
    };
    const Log toOptions = {"op:initialize", "op:disableBrowser", "op:enterAboutScreen"};
    auto then = [](Log first, const Log& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    const Case cases[] = {
        {"no transition", 9, false, kMenu, {}},
        {"target 0", 7, false, kMenu, {"op:toggleSounds"}},
        {"target -3", 8, true, kMenu, {"op:enableBrowser"}},
        {"a view: predicate, operation, once, exit, enter", 6, true, kOptions,
         then({"op:playMenuMusic"}, toOptions)},
        {"a junction: its first holding candidate", 12, true, kOptions, then({"op:initSaveGame"}, toOptions)},
        {"false predicate", 14, false, kMenu, {}},
        {"negated false predicate",
         15,
         true,
         kHelp,
         {"op:tryOpenBrowser", "op:initialize", "op:disableBrowser", "op:initGameMode"}},
        {"negated 'always' never holds", 16, false, kMenu, {}},
        {"two rows, the first wins",
         18,
         true,
         kHelpMenu,
         {"op:initialize", "op:disableBrowser", "op:initRules"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppZEBKROX::enterView(kMenu, false);
        game->log.clear();
        EXPECT_EQ(AppZEBKROX::_triggerNow(c.trigger), c.result);
        EXPECT_EQ(AppZEBKROX::_currentView, c.view);
        EXPECT_EQ(takeLog(), c.log);
    }
}

TEST_F(ViewHandlerTest, TargetSelectedMenuItemFiresThatItemsCommand) {
    AppZEBKROX::_selectedMenuItemIndices[kMenu] = 1;
    startInMenu();
    ASSERT_EQ(AppZEBKROX::_menuItemCount, 3);
    EXPECT_TRUE(AppZEBKROX::_triggerNow(13));
    EXPECT_EQ(AppZEBKROX::_currentView, kHelp); // command 35's transition
}

TEST_F(ViewHandlerTest, AnOperationThatChangesTheViewDecidesInATransitionButNotInAJunction) {
    startInMenu();
    game->onOperation[Operation::setRules] = [] { AppZEBKROX::enterView(kPause, false); };
    EXPECT_FALSE(AppZEBKROX::_triggerNow(17));
    EXPECT_EQ(AppZEBKROX::_currentView, kPause);

    AppZEBKROX::enterView(kMenu, false);
    game->onOperation[Operation::setDifficulty] = [] { AppZEBKROX::enterView(kPause, false); };
    EXPECT_TRUE(AppZEBKROX::_triggerNow(19));
    EXPECT_EQ(AppZEBKROX::_currentView, kHelpMenu);
}

TEST_F(ViewHandlerTest, QuitDestroysTheGameAndLeavesTheRunLoop) {
    startInMenu();
    EXPECT_TRUE(AppZEBKROX::_triggerNow(10));
    EXPECT_EQ(AppZEBKROX::_currentView, View::NONE);
    EXPECT_EQ(AppZEBKROX::_menuItemCount, 0);
    for (int slot = 0; slot < CommandSlot::COUNT; ++slot)
        EXPECT_EQ(AppZEBKROX::_currentCommands[slot], Command::EMPTY);
    EXPECT_EQ(takeLog(), Log{"destroyApp(true)"});
    EXPECT_TRUE(game->destroyed);

    bool ran = false;
    platform.loop.addTimer(platform.now() + 0.001, 0, [&] { ran = true; });
    platform.loop.runFor(1.0);
    EXPECT_FALSE(ran) << "the run loop was asked to end";

    frame(); // frames after quitting paint nothing
    EXPECT_EQ(takeLog(), Log{"tick"});
}

TEST_F(ViewHandlerTest, ReturningToAViewInTheHistoryForgetsTheViewsSince) {
    startInMenu();
    AppZEBKROX::_triggerNow(6);
    AppZEBKROX::_triggerNow(6);
    ASSERT_EQ(AppZEBKROX::_currentView, kHelpMenu);
    EXPECT_EQ(AppZEBKROX::_lastView[kOptions], kMenu);
    EXPECT_EQ(AppZEBKROX::_lastView[kHelpMenu], kOptions);

    AppZEBKROX::_triggerNow(6); // help menu -> menu, which is in the history
    ASSERT_EQ(AppZEBKROX::_currentView, kMenu);
    EXPECT_EQ(AppZEBKROX::_lastView[kHelpMenu], 0);
    EXPECT_EQ(AppZEBKROX::_lastView[kOptions], 0);
    EXPECT_EQ(AppZEBKROX::_lastView[kMenu], kFirst);

    EXPECT_TRUE(AppZEBKROX::_triggerNow(Command::BACK));
    EXPECT_EQ(AppZEBKROX::_currentView, kFirst);
    EXPECT_EQ(AppZEBKROX::_lastView[kMenu], 0) << "the view left backwards forgets its predecessor";
}

TEST_F(ViewHandlerTest, TimeoutsFireAfterTheViewsDeadline) {
    tables.view(kOptions).timeout = 500;
    tables.transition(kOptions, Trigger::TIMEOUT, 0, 0, kHelp);
    startInMenu();
    AppZEBKROX::_triggerNow(6);
    int entered = AppZEBKROX::_entryTime;
    EXPECT_EQ(AppZEBKROX::_timeout, entered + 500);
    int frames = 0;
    while (AppZEBKROX::_currentView == kOptions && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(AppZEBKROX::_currentView, kHelp);
    // The deadline is checked against the previous frame's paint time.
    EXPECT_EQ(frames, 10); // paints at 60 .. 540 ms; the 10th frame sees 540 >= 500
}

TEST_F(ViewHandlerTest, ATimeoutThatLeadsNowhereFiresEveryFrame) {
    tables.view(kOptions).timeout = 100;
    tables.transition(kOptions, Trigger::TIMEOUT, 0, Operation::skipIntro, -3);
    startInMenu();
    AppZEBKROX::_triggerNow(6);
    for (int i = 0; i < 6; ++i)
        frame();
    int fired = 0;
    for (const std::string& entry : game->log)
        fired += entry == "op:skipIntro";
    EXPECT_EQ(fired, 4); // from the frame after the paint at 120 ms on
    EXPECT_EQ(AppZEBKROX::_currentView, kOptions);
}

TEST_F(ViewHandlerTest, ViewsWithoutADeadlineNeverTimeOut) {
    tables.view(kOptions).timeout = 300;
    tables.transition(kOptions, Trigger::TIMEOUT, 0, 0, kHelp);
    tables.transition(kOptions, 7, 0, 0, kHelpMenu);
    tables.transition(kHelpMenu, Trigger::TIMEOUT, 0, 0, kHelp); // timeout 0: none
    tables.transition(kHelpMenu, 7, 0, 0, kPause);
    tables.view(kPause).timeout = 100;
    tables.transition(kPause, Trigger::TIMEOUT, kFalse, 0, kHelp); // does not hold at entry
    startInMenu();
    AppZEBKROX::_triggerNow(6);
    AppZEBKROX::_triggerNow(7); // leaves the options before their deadline
    EXPECT_EQ(AppZEBKROX::_timeout, AppZEBKROX::NO_TIMEOUT);
    AppZEBKROX::_triggerNow(7);
    EXPECT_EQ(AppZEBKROX::_timeout, AppZEBKROX::NO_TIMEOUT)
        << "a false timeout predicate keeps no old deadline";
    game->predicates[kFalse] = true;
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(AppZEBKROX::_currentView, kPause);
}

TEST_F(ViewHandlerTest, FrameOrderTickViewTickKeyClearingPaintTrigger) {
    startInMenu();
    frame(); // the first paint of the menu; its once-operation follows on the next tick
    game->log.clear();
    AppZEBKROX::_keyPresses[3] = 0x11;
    AppZEBKROX::_keyReleases[3] = 0x01;
    AppZEBKROX::_actions = 0b110;
    AppZEBKROX::_actionReleases = 0b010;
    int tickBefore = AppZEBKROX::tickNumber;
    game->onOperation[Operation::tickVerticalMenu] = [&] {
        game->log.push_back("keys " + std::to_string(AppZEBKROX::_keyPresses[3]));
        game->log.push_back("time " + std::to_string(AppZEBKROX::getGlobalTime()));
    };
    game->onPaint[kMenu] = [&] {
        game->log.push_back("keys " + std::to_string(AppZEBKROX::_keyPresses[3]));
        game->log.push_back(AppZEBKROX::isFullRepaint() ? "full" : "partial");
        AppZEBKROX::_lastTrigger = 7;
    };
    frame();
    const std::string time = "time " + std::to_string(AppZEBKROX::_clock->getTime());
    EXPECT_EQ(takeLog(), (Log{"tick", "op:tickVerticalMenu", "keys 17", time, "op:initialize",
                              "paint:MainMenu", "keys 16", "full", "op:toggleSounds"}));
    EXPECT_EQ(AppZEBKROX::tickNumber, tickBefore + 1);
    EXPECT_EQ(AppZEBKROX::_actions, 0b100);
    EXPECT_EQ(AppZEBKROX::_keyReleases[3], 0);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, -1);

    frame(); // the once-operation ran once
    EXPECT_EQ(std::count(game->log.begin(), game->log.end(), "op:initialize"), 0);
}

// A touch belongs to the view it began on: the view it leads to sees neither its release
// nor a tap that lands before that view is first shown; the next tap it sees.
TEST_F(ViewHandlerTest, ATouchNeverReachesTheViewAfterTheOneItBeganOn) {
    constexpr int PRESS = 1, RELEASE = 4;
    // Frames until the view entered last takes new touches.
    const auto settle = [&] {
        do
            frame();
        while (AppZEBKROX::_clock->getTime() < AppZEBKROX::_viewChangeTime + AppZEBKROX::NEW_VIEW_SETTLE_MS);
    };
    startInMenu();
    settle();
    // "view: (touch id, state)..." as each painter sees the tracks.
    Log seen;
    auto record = [&] {
        std::string line = std::to_string(AppZEBKROX::_currentView) + ":";
        for (int t = 0; t < AppZEBKROX::_pointerCount; ++t)
            line += " " + std::to_string(AppZEBKROX::_pointerData[t][1]) + "/" +
                    std::to_string(AppZEBKROX::_pointerData[t][0]);
        seen.push_back(line);
    };
    auto pointerFrame = [&] {
        AppZEBKROX::_updatePointerState();
        frame();
    };
    game->onPaint[kMenu] = [&] {
        record();
        if (AppZEBKROX::_pointerCount > 0)
            AppZEBKROX::_lastTrigger = 6; // a press on the menu leads to the options
    };
    game->onPaint[kOptions] = record;
    AppZEBKROX::_setPointer(240, 300, PRESS, 1);
    pointerFrame();
    EXPECT_EQ(AppZEBKROX::_currentView, kOptions);
    EXPECT_EQ(AppZEBKROX::_pointerCount, 0);
    // Its release, and a quick second tap before the options were painted.
    AppZEBKROX::_setPointer(240, 300, RELEASE, 1);
    AppZEBKROX::_setPointer(240, 300, PRESS, 2);
    AppZEBKROX::_setPointer(240, 300, RELEASE, 2);
    pointerFrame();
    pointerFrame();
    // Once the options have settled, a tap on them as shown, held while the view is
    // entered again (the frames of the wait, like the two before, show no touch).
    settle();
    ASSERT_EQ(std::count(seen.begin(), seen.end(), "1:"), static_cast<long>(seen.size()) - 1);
    seen.resize(3);
    AppZEBKROX::_setPointer(240, 300, PRESS, 3);
    pointerFrame();
    AppZEBKROX::enterView(kOptions, false);
    pointerFrame();
    EXPECT_EQ(seen, (Log{"18: 1/1", "1:", "1:", "1: 3/1", "1: 3/2"}));
}

// After a change of view a new touch waits until the view has settled (450 ms of the
// application clock, from the first frame painted that late on): a tap in that time,
// such as the second of a double tap on the view before, never reaches the view; a
// finger still down once it has settled, held longer than a tap (three frames), starts
// there as a press, where the finger then is; a tap after that goes through.
TEST_F(ViewHandlerTest, ATouchBegunWhileANewViewSettlesWaitsForIt) {
    constexpr int PRESS = 1, MOVE = 2, RELEASE = 4;
    struct Case {
        const char* what;
        int down, up; // ms after the change of view; up 0: still down at the end
        Log seen;     // "ms: x/state" for each frame (every 60 ms) that shows the touch
    };
    const Case cases[] = {
        {"a tap 160 ms on", 160, 260, {}},
        {"a tap 300 ms on", 300, 400, {}},
        {"a tap 440 ms on", 440, 540, {}},
        {"a tap 470 ms on, before the frame that settles the view", 470, 570, {}},
        {"a tap 500 ms on", 500, 600, {"540: 240/1", "600: 240/2", "660: 240/4"}},
        {"a finger put down 200 ms on and kept there", 200, 0, {"540: 250/1", "600: 250/2", "660: 250/2"}},
        {"a finger put down 440 ms on and kept there", 440, 0, {"600: 250/1", "660: 250/2"}},
        {"a finger down 100 ms on, lifted at 460 ms", 100, 460, {}},
    };
    startInMenu();
    frame();
    int view = kMenu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = view == kMenu ? kOptions : kMenu;
        AppZEBKROX::enterView(view, false);
        const int changed = AppZEBKROX::_viewChangeTime;
        Log seen;
        for (int now = 60; now <= 660; now += 60) {
            // The events of the 60 ms before this frame, then its pointer update.
            if (c.down < now && c.down >= now - 60) {
                AppZEBKROX::_setPointer(240, 300, PRESS, 7);
                if (c.up == 0)
                    AppZEBKROX::_setPointer(250, 300, MOVE, 7);
            }
            if (c.up < now && c.up >= now - 60)
                AppZEBKROX::_setPointer(240, 300, RELEASE, 7);
            AppZEBKROX::_updatePointerState();
            frame();
            ASSERT_EQ(AppZEBKROX::_clock->getTime() - changed, now);
            for (int t = 0; t < AppZEBKROX::_pointerCount; ++t) {
                const int* d = AppZEBKROX::_pointerData[t]->elements;
                seen.push_back(std::to_string(now) + ": " +
                               std::to_string(AppZEBKROX::getPointerX(t, d[4] - 1)) + "/" +
                               std::to_string(d[0]));
            }
        }
        EXPECT_EQ(seen, c.seen);
        AppZEBKROX::_dropPointerTracks();
    }
}

TEST_F(ViewHandlerTest, ASuspendedFramePaintsAndFiresButDoesNotTick) {
    startInMenu();
    AppZEBKROX::_applicationSuperState = AppZEBKROX::SUPER_STATE_SUSPENDED;
    AppZEBKROX::_clock->pause(); // as a pause does
    AppZEBKROX::_keyPresses[0] = 1;
    AppZEBKROX::_keyReleases[0] = 1;
    int tickBefore = AppZEBKROX::tickNumber;
    int timeBefore = AppZEBKROX::getGlobalTime();
    game->onPaint[kMenu] = [&] {
        game->log.push_back(AppZEBKROX::isFullRepaint() ? "full" : "partial");
        AppZEBKROX::_lastTrigger = 6;
    };
    frame();
    EXPECT_EQ(takeLog(), (Log{"paint:MainMenu", "full", "op:playMenuMusic", "op:initialize",
                              "op:disableBrowser", "op:enterAboutScreen"}));
    EXPECT_EQ(AppZEBKROX::tickNumber, tickBefore);
    EXPECT_EQ(AppZEBKROX::getGlobalTime(), timeBefore);
    EXPECT_EQ(AppZEBKROX::_keyPresses[0], 1);
}

TEST_F(ViewHandlerTest, AListViewSelectsItsRememberedItemWithinItsCount) {
    tables.view(View::GameModeMenu).component = defaultpkg::Component::LIST;
    tables.view(View::CareerMenu).component = defaultpkg::Component::LIST;
    tables.view(View::MatchOutroDecision).component = defaultpkg::Component::LIST;
    tables.transition(kMenu, 9, 0, 0, View::GameModeMenu);
    tables.transition(View::GameModeMenu, 9, 0, 0, View::CareerMenu);
    tables.view(View::GameIntroDecision).component = defaultpkg::Component::LIST;
    tables.transition(View::CareerMenu, 9, 0, 0, View::MatchOutroDecision);
    tables.transition(View::MatchOutroDecision, 9, 0, 0, View::GameIntroDecision);
    startInMenu();
    AppZEBKROX::selectedGameMode = 6; // the game-mode menu remembers its own selection
    AppZEBKROX::_triggerNow(9);
    ASSERT_EQ(AppZEBKROX::_currentView, View::GameModeMenu);
    EXPECT_EQ(AppZEBKROX::_listItemCount, 4);
    EXPECT_EQ(AppZEBKROX::_selectedListItemIndex, 3) << "the last of the four modes";
    EXPECT_EQ(AppZEBKROX::selectedGameMode, 3);

    AppZEBKROX::selectedCareerMenuList = 7;
    AppZEBKROX::_triggerNow(9);
    ASSERT_EQ(AppZEBKROX::_currentView, View::CareerMenu);
    EXPECT_EQ(AppZEBKROX::_listItemCount, 3);
    EXPECT_EQ(AppZEBKROX::_selectedListItemIndex, 2) << "the last of the career menu's three entries";

    AppZEBKROX::selectedMatchOutroList = 2;
    AppZEBKROX::_triggerNow(9);
    ASSERT_EQ(AppZEBKROX::_currentView, View::MatchOutroDecision);
    EXPECT_EQ(AppZEBKROX::_listItemCount, 2);
    EXPECT_EQ(AppZEBKROX::_selectedListItemIndex, 1) << "the last of the rematch list's two items";

    AppZEBKROX::selectedIntroDecisionList = 2;
    AppZEBKROX::_triggerNow(9);
    ASSERT_EQ(AppZEBKROX::_currentView, View::GameIntroDecision);
    EXPECT_EQ(AppZEBKROX::_listItemCount, 2);
    EXPECT_EQ(AppZEBKROX::_selectedListItemIndex, 1) << "the last of the decision's two answers";
}

TEST_F(ViewHandlerTest, TheTestModeBannerCoversEveryPainterFor2500ms) {
    startInMenu();
    frame();
    AppZEBKROX::_testModeToggleTime = AppZEBKROX::_clock->getTime();
    frame();
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu) << "white over the painter";
    EXPECT_EQ(AppZEBKROX::_testModeToggleTime, AppZEBKROX::_clock->getTime() - 60);
    EXPECT_EQ(AppZEBKROX::graphics, nullptr) << "released after the paint";
    while (AppZEBKROX::_testModeToggleTime > 0 && AppZEBKROX::_clock->getTime() < 5000)
        frame();
    EXPECT_GT(AppZEBKROX::_clock->getTime(), 2500);
    EXPECT_LE(AppZEBKROX::_clock->getTime(), 2500 + 2 * 60 + 60);
}

TEST_F(ViewHandlerTest, CommandsOfAView) {
    AppZEBKROX::_selectedMenuItemIndices[kMenu] = 5;
    AppZEBKROX::_selectedMenuItemIndices[kOptions] = 5;
    startInMenu();
    // Menu items in id order, only those whose transition predicate holds.
    ASSERT_EQ(AppZEBKROX::_menuItemCount, 3);
    EXPECT_EQ(AppZEBKROX::_menuItems[0], 34);
    EXPECT_EQ(AppZEBKROX::_menuItems[1], 35);
    EXPECT_EQ(AppZEBKROX::_menuItems[2], 36);
    EXPECT_EQ(AppZEBKROX::_selectedMenuItemIndices[kMenu], 2) << "clamped to the last item";
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::PRIMARY], 6);
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::SECONDARY], 40);
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::FIRE], 45) << "the higher id wins a shared slot";
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::KEY], Command::EMPTY);

    // A command appears once its predicate holds and the commands are refreshed.
    game->predicates[Predicate::isGetMoreGamesSimpleEnabled] = true;
    AppZEBKROX::refreshCommands();
    ASSERT_EQ(AppZEBKROX::_menuItemCount, 4);
    EXPECT_EQ(AppZEBKROX::_menuItems[3], Command::GET_MORE_GAMES);

    AppZEBKROX::removeCommand(35);
    ASSERT_EQ(AppZEBKROX::_menuItemCount, 3);
    EXPECT_EQ(AppZEBKROX::_menuItems[1], 36);
    AppZEBKROX::removeCommand(40);
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::SECONDARY], Command::EMPTY);

    AppZEBKROX::_triggerNow(6); // the options have no menu items
    EXPECT_EQ(AppZEBKROX::_selectedMenuItemIndices[kOptions], -1);
}

TEST_F(ViewHandlerTest, CommandsChangeWithTheirPredicates) {
    tables.command(7, CommandSlot::SECONDARY);
    tables.command(17, CommandSlot::SECONDARY_ALTERNATIVE);
    tables.command(31, CommandSlot::KEY);
    tables.command(48, CommandSlot::FIRE);
    tables.transition(kOptions, 17, kFalse, 0, -3);
    startInMenu();
    AppZEBKROX::_triggerNow(6);
    ASSERT_EQ(AppZEBKROX::_currentView, kOptions);
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::SECONDARY_ALTERNATIVE], Command::EMPTY);
    EXPECT_FALSE(AppZEBKROX::areCommandsChanged());
    game->predicates[kFalse] = true;
    EXPECT_TRUE(AppZEBKROX::areCommandsChanged());
    AppZEBKROX::refreshCommands();
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::SECONDARY_ALTERNATIVE], 17);
    EXPECT_FALSE(AppZEBKROX::areCommandsChanged());

    // While a view is being left and entered, refreshing waits.
    game->predicates[kFalse] = false;
    AppZEBKROX::_inTransition = true;
    AppZEBKROX::refreshCommands();
    EXPECT_EQ(AppZEBKROX::_currentCommands[CommandSlot::SECONDARY_ALTERNATIVE], 17);
}

TEST_F(ViewHandlerTest, SoftKeysAndActions) {
    startInMenu();
    EXPECT_FALSE(game->_handleSoftKey(1));
    EXPECT_TRUE(game->_handleSoftKey(0)); // slot 0: command 6
    EXPECT_EQ(AppZEBKROX::_currentView, kOptions);

    AppZEBKROX::enterView(kMenu, false);
    AppZEBKROX::_currentCommands[CommandSlot::PRIMARY] = Command::EMPTY;
    game->log.clear();
    EXPECT_TRUE(game->_handleSoftKey(0)); // slot 5 stands in: command 45
    EXPECT_EQ(AppZEBKROX::_currentView, kMenu);

    EXPECT_TRUE(AppZEBKROX::_sendActionEvent(8));  // fire: slot 5
    EXPECT_FALSE(AppZEBKROX::_sendActionEvent(0)); // slot 4 is empty and -0 has no transition
    game->log.clear();
    EXPECT_TRUE(AppZEBKROX::_sendActionEvent(2)); // the transition on -2
    EXPECT_EQ(takeLog(), Log{"op:setVenue"});

    AppZEBKROX::_applicationSuperState = AppZEBKROX::SUPER_STATE_SUSPENDED;
    EXPECT_TRUE(game->_handleSoftKey(7)) << "every key is taken while suspended";
}

TEST_F(ViewHandlerTest, CommandLabels) {
    startInMenu();
    AppZEBKROX::_loadedStrings[173] = krox::test::str(u"Options");
    AppZEBKROX::_loadedStrings[219] = krox::test::str(u"string 219");
    AppZEBKROX::_platformStrings[3] = krox::test::str(u"Select");
    AppZEBKROX::_loadedStrings[207] = krox::test::str(u"Secondary");
    EXPECT_EQ(krox::test::units(AppZEBKROX::getCommandLabel(52)), u"string 219");
    EXPECT_EQ(krox::test::units(AppZEBKROX::getCommandLabel(Command::SELECT)), u"Select");
    EXPECT_EQ(krox::test::units(AppZEBKROX::getPrimarySoftKeyLabel()), u"Options");
    EXPECT_EQ(krox::test::units(AppZEBKROX::getSecondarySoftKeyLabel()), u"Secondary");
    AppZEBKROX::_currentCommands[CommandSlot::SECONDARY] = Command::EMPTY;
    EXPECT_EQ(AppZEBKROX::getSecondarySoftKeyLabel(), nullptr);
}

TEST_F(ViewHandlerTest, OperationAndPredicateNumbersWithoutAHook) {
    startInMenu();
    for (int id : {0, 97, 100, 126, 255, -1})
        AppZEBKROX::performOperation(id);
    EXPECT_EQ(takeLog(), Log{});
    AppZEBKROX::performOperation(Operation::playCrowdAmbience);
    EXPECT_EQ(takeLog(), Log{"op:playCrowdAmbience"});

    EXPECT_TRUE(AppZEBKROX::invokePredicate(0));
    EXPECT_FALSE(AppZEBKROX::invokePredicate(Predicate::NEGATE));
    EXPECT_FALSE(AppZEBKROX::invokePredicate(56));
    EXPECT_TRUE(AppZEBKROX::invokePredicate(56 | Predicate::NEGATE));
    EXPECT_TRUE(AppZEBKROX::invokePredicate(66)) << "numbers above 65 hold";
    EXPECT_FALSE(AppZEBKROX::invokePredicate(kFalse));
    EXPECT_TRUE(AppZEBKROX::invokePredicate(kFalse | Predicate::NEGATE));
}

// Table mistakes that would read past a table or strand the game and that only the
// game's state shows: checked builds stop and name them, other builds stay in the
// view. Targets that are neither a view nor a junction are refused with the database
// (DatabaseTest).
TEST_F(ViewHandlerTest, TableMistakesStayInTheView) {
    tables.transition(kMenu, 20, 0, 0, 102); // a junction whose candidates all fail
    tables.junction(102, {{kFalse, 0, kHelp}});
    tables.transition(kOptions, 13, 0, 0, -2); // no menu items in the options
    tables.transition(kFirst, 59, 0, 0, -4);   // the first view has no predecessor
    startInMenu();
    struct Case {
        const char* what;
        int view;
        int trigger;
    };
    const Case cases[] = {
        {"no candidate of the junction holds", kMenu, 20},
        {"selected-menu-item target in a view without that menu item", kOptions, 13},
        {"back target in a view without a predecessor", kFirst, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.view == kFirst)
            AppZEBKROX::enterView(kFirst, true);
        else
            AppZEBKROX::enterView(c.view, false);
#ifdef KROX_CHECKS
        EXPECT_DEATH(AppZEBKROX::_triggerNow(c.trigger), c.what);
#else
        EXPECT_FALSE(AppZEBKROX::_triggerNow(c.trigger));
        EXPECT_EQ(AppZEBKROX::_currentView, c.view);
#endif
    }
}

TEST_F(ViewHandlerTest, MoreMenuCommandsThanTheMenuHoldsAreDropped) {
    startInMenu();
    for (int command = 0; command < 17; ++command) {
        AppZEBKROX::_viewCommands[kPause][command >> 3] |= static_cast<std::int8_t>(1 << (command & 7));
        tables.command(command, CommandSlot::MENU_ITEM);
    }
    // Reload the command table with every one of the 17 commands a menu item.
    AppZEBKROX::_dbTables[1] = nullptr;
    files = {};
    tables.addTo(files);
    files.install(platform);
    ASSERT_TRUE(AppZEBKROX::_loadDatabaseTables(0));
#ifdef KROX_CHECKS
    EXPECT_DEATH(AppZEBKROX::enterView(kPause, false), "more menu items than the menu holds");
#else
    AppZEBKROX::enterView(kPause, false);
    EXPECT_EQ(AppZEBKROX::_menuItemCount, AppZEBKROX::MENU_ITEM_CAPACITY);
#endif
}

} // namespace

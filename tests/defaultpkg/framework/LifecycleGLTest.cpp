// The game's start, main loop, pause, show and destroy on the real canvas: the
// frames come from the Timer on the virtual run loop and are presented through the
// headless GL context.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/TickerTask.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "support/DatabaseFiles.h"
#include "support/HeadlessGL.h"
#include "support/RecordingGame.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace Operation = defaultpkg::Operation;
namespace View = defaultpkg::View;
using Log = std::vector<std::string>;

// The fixture adds the view tables and files to the GL test base, after GLTest::SetUp. InitialWait
// ticks tickPlatformInitialization, enters through loadSplashResources, and runs toggleSounds on
// trigger 7. The game's log gets "flush" at each present, so presents line up with the game's own
// entries.
class LifecycleTest : public krox::test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Half a millisecond into the clock's start, so that millisecond readings of
        // the virtual time never truncate to one less.
        start = platform.now();
        platform.loop.virtualClock().advance(0.0005);
        testing_support::ViewTables tables;
        tables.view(View::InitialWait) = {.tick = Operation::tickPlatformInitialization,
                                          .enter = Operation::loadSplashResources};
        tables.transition(View::InitialWait, 7, 0, Operation::toggleSounds, -3);
        tables.addTo(files);
        files.install(platform);

        defaultpkg::StaticData::__clinit();
        game = new testing_support::RecordingGame();
        // The painter covers the canvas, so every painted frame is presented.
        game->onPaint[View::InitialWait] = [] {
            AppZEBKROX::graphics->setColor(0x204060);
            AppZEBKROX::graphics->fillRect(0, 0, 480, 320);
        };
        // The observer logs one "flush" each time the context presents, between the game's own
        // entries.
        context().setPresentObserver([this](std::uint64_t) { game->log.push_back("flush"); });
    }
    void TearDown() override {
        // The observer is removed before the game is destroyed.
        context().setPresentObserver(nullptr);
        game->invokeDestroyApp(false);
        defaultpkg::StaticData::__clfinalize();
        game = nullptr;
    }

    // Runs the loop until `ms` after the start, frames due then included.
    void runTo(int ms) { platform.loop.runFor(start + (ms + 0.7) / 1000.0 - platform.now()); }
    Log takeLog() {
        Log log = std::move(game->log);
        // A moved-from vector's contents are unspecified, so clear() makes sure the log starts
        // empty.
        game->log.clear();
        return log;
    }
    static int count(const Log& log, const std::string& entry) {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    testing_support::VirtualPlatform platform;
    double start = 0;
    testing_support::DatabaseFiles files;
    com::velmora::memory::Reference<testing_support::RecordingGame> game;
};

// Entries of one running frame, in order: tick, the view's tick operation, the paint, then the
// present.
const Log kTickingFrame = {"tick", "op:tickPlatformInitialization", "paint:InitialWait", "flush"};
// While suspended, a frame only paints and presents.
const Log kSuspendedFrame = {"paint:InitialWait", "flush"};

TEST_F(LifecycleTest, StartPaintsAFrameBeforeTheFirstViewThenTicksEvery60ms) {
    game->startApp();
    // The first frame ticks with no view yet, so no painter runs; then the view
    // handler enters the first view.
    Log first = takeLog();
    // Only the order of the game's entries is checked here, not how many presents start made.
    std::erase(first, "flush");
    EXPECT_EQ(first, (Log{"tick", "op:loadSplashResources"}));
    EXPECT_EQ(AppZEBKROX::_applicationSuperState, AppZEBKROX::SUPER_STATE_RUNNING);
    EXPECT_EQ(AppZEBKROX::Instance, game);
    EXPECT_EQ(AppZEBKROX::display->getCurrent(), AppZEBKROX::appCanvas);
    // The shell finds the game's screen to be a canvas.
    EXPECT_EQ(AppZEBKROX::appCanvas->queryInterface(javax::microedition::lcdui::Canvas::CLASS_ID),
              static_cast<javax::microedition::lcdui::Canvas*>(AppZEBKROX::appCanvas.get()));
    EXPECT_NE(game->_mainLoopTask, nullptr);
    EXPECT_EQ(AppZEBKROX::_currentView, View::InitialWait);

    runTo(59);
    EXPECT_EQ(takeLog(), Log{}) << "the first timer frame comes after 60 ms";
    runTo(60);
    EXPECT_EQ(takeLog(), kTickingFrame);
    // Frames fall every 60 ms from 120 to 660, ten in all.
    runTo(660);
    EXPECT_EQ(count(takeLog(), "tick"), 10);

    game->startApp(); // a second start changes nothing
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(LifecycleTest, FrameOrderTickViewTickKeyClearingPaintTriggerFlush) {
    game->startApp();
    runTo(60);
    game->log.clear();
    // The key sets' slot 1 holds 0x03 with release 0x01. The tick sees 3 and the paint sees 2,
    // which places the key clearing between them.
    AppZEBKROX::_keyPresses[1] = 0x03;
    AppZEBKROX::_keyReleases[1] = 0x01;
    game->onOperation[Operation::tickPlatformInitialization] = [this] {
        game->log.push_back("held " + std::to_string(AppZEBKROX::_keyPresses[1]));
    };
    auto paint = game->onPaint[View::InitialWait];
    game->onPaint[View::InitialWait] = [this, paint] {
        paint();
        game->log.push_back("held " + std::to_string(AppZEBKROX::_keyPresses[1]));
        // Trigger 7, set during the paint, runs toggleSounds before the frame presents.
        AppZEBKROX::_lastTrigger = 7;
    };
    runTo(120);
    EXPECT_EQ(takeLog(), (Log{"tick", "op:tickPlatformInitialization", "held 3", "paint:InitialWait",
                              "held 2", "op:toggleSounds", "flush"}));
}

TEST_F(LifecycleTest, PauseFreezesTheApplicationTimeAndShowResumesIt) {
    game->startApp();
    runTo(300);
    game->log.clear();
    int atStart = AppZEBKROX::getGlobalTime();
    EXPECT_EQ(atStart, 300);

    game->pauseApp();
    EXPECT_EQ(AppZEBKROX::_applicationSuperState, AppZEBKROX::SUPER_STATE_SUSPENDED);
    EXPECT_EQ(game->_mainLoopTask, nullptr);
    // Pausing paints one suspended frame at once and drops the main-loop task.
    EXPECT_EQ(takeLog(), kSuspendedFrame);
    runTo(1300);
    EXPECT_EQ(takeLog(), Log{}) << "no frames while suspended";
    game->pauseApp();
    EXPECT_EQ(takeLog(), Log{}) << "a second pause does nothing";
    EXPECT_EQ(AppZEBKROX::getGlobalTime(), atStart);

    // Showing paints a suspended frame, then at once a ticking one, and starts a new task.
    AppZEBKROX::appCanvas->showNotify();
    Log resumed = kSuspendedFrame;
    resumed.insert(resumed.end(), kTickingFrame.begin(), kTickingFrame.end());
    EXPECT_EQ(takeLog(), resumed);
    EXPECT_EQ(AppZEBKROX::_applicationSuperState, AppZEBKROX::SUPER_STATE_RUNNING);
    EXPECT_EQ(AppZEBKROX::getGlobalTime(), atStart) << "the time goes on from the pause";
    // The show came at about 1300.7 ms, so the new task's first frame, near 1360.7, falls before
    // this point and the next, near 1420.7, after it. Only one tick adds 60.
    runTo(1400); // the first frame of the new task, 60 ms after the show
    EXPECT_EQ(AppZEBKROX::getGlobalTime(), atStart + 60);

    game->log.clear();
    AppZEBKROX::appCanvas->showNotify(); // while running: one more ticking frame
    EXPECT_EQ(takeLog(), kTickingFrame);
}

TEST_F(LifecycleTest, PauseIsIgnoredWhileEitherIgnoreFlagIsSet) {
    game->startApp();
    // Each flag alone must block the pause. It is cleared again before the next one is tried.
    for (bool* flag : {&AppZEBKROX::_ignorePauseEvents, &AppZEBKROX::_systemIgnorePauseEvents}) {
        *flag = true;
        game->pauseApp();
        EXPECT_EQ(AppZEBKROX::_applicationSuperState, AppZEBKROX::SUPER_STATE_RUNNING);
        *flag = false;
    }
    runTo(120);
    // A global time of 120 shows the ignored pauses never froze the clock.
    EXPECT_EQ(AppZEBKROX::getGlobalTime(), 120);
    game->pauseApp();
    EXPECT_EQ(AppZEBKROX::_applicationSuperState, AppZEBKROX::SUPER_STATE_SUSPENDED);
}

TEST_F(LifecycleTest, DestroyAfterAPauseStopsTheClockAndKeepsTheState) {
    game->startApp();
    runTo(120);
    game->pauseApp();
    game->destroyApp(false);
    // After destroy the global time reads 0, but the super state stays at the paused value.
    EXPECT_EQ(AppZEBKROX::getGlobalTime(), 0);
    EXPECT_EQ(AppZEBKROX::_applicationSuperState, AppZEBKROX::SUPER_STATE_SUSPENDED);
    EXPECT_EQ(game->_mainLoopTask, nullptr);
    game->log.clear();
    runTo(600);
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(LifecycleTest, AMissingDatabaseEndsTheRunInsteadOfStarting) {
    // An empty "dbmeta" resource makes the database start fail.
    platform.addResource("dbmeta", "");
    EXPECT_FALSE(game->_frameworkStartApp());
    EXPECT_EQ(AppZEBKROX::_currentView, View::NONE);
    EXPECT_EQ(game->_mainLoopTask, nullptr);
    bool ran = false;
    // This timer would fire within a millisecond if the loop kept running, so ran staying false
    // shows the loop ended.
    platform.loop.addTimer(platform.now() + 0.001, 0, [&] { ran = true; });
    runTo(1000);
    EXPECT_FALSE(ran) << "the run loop was asked to end";
}

} // namespace

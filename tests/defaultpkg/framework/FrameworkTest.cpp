// The game class's static data lifecycle, type tests and small members.

#include <gtest/gtest.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/MIDletEnvironment.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/Config.h"
#include "defaultpkg/framework/TickerTask.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/RecordingGame.h"
#include "support/SampleBundle.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;

// Each test runs with all statics set up by StaticData::__clinit and finalised afterwards, so
// values written in one test do not reach the next.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    testing_support::VirtualPlatform platform;
};

TEST_F(FrameworkTest, ClassInitialisationGivesTheInitialValuesOnce) {
    // StaticData's initialiser also initialises these classes.
    EXPECT_TRUE(AppZEBKROX::__initialized);
    EXPECT_TRUE(defaultpkg::Config::__initialized);
    EXPECT_TRUE(defaultpkg::Clock::__initialized);
    EXPECT_TRUE(defaultpkg::IViewHandlerHooks::__initialized);
    EXPECT_EQ(AppZEBKROX::tickInterval, 60);
    EXPECT_EQ(AppZEBKROX::_currentView, 0);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, -1);
    EXPECT_EQ(AppZEBKROX::_timeout, 0x7FFFFFFF);
    EXPECT_EQ(AppZEBKROX::_lastComponentPrimaryCommand, -128);
    EXPECT_EQ(AppZEBKROX::resourceBuffer->length, 1679274);
    EXPECT_EQ(AppZEBKROX::_loadedStrings->length, 533);
    EXPECT_EQ(AppZEBKROX::_platformStrings->length, 19);
    EXPECT_EQ(AppZEBKROX::_viewCommands->length, 100);
    EXPECT_EQ(AppZEBKROX::_viewCommands[99]->length, 9);
    EXPECT_EQ(AppZEBKROX::fxType->length, 59);
    // gameClock is a child of _clock, which has no parent and so reads the platform clock.
    EXPECT_EQ(AppZEBKROX::gameClock->_parent, AppZEBKROX::_clock);
    EXPECT_EQ(AppZEBKROX::_clock->_parent, nullptr);

    // A second run changes nothing: every initialiser returns on its flag.
    auto clock = AppZEBKROX::_clock;
    auto buffer = AppZEBKROX::resourceBuffer;
    auto projectName = defaultpkg::Config::PROJECT_NAME;
    // A scalar changed here shows that the second run does not reset values already set.
    AppZEBKROX::tickNumber = 5;
    defaultpkg::StaticData::__clinit();
    EXPECT_EQ(AppZEBKROX::_clock, clock);
    EXPECT_EQ(AppZEBKROX::resourceBuffer, buffer);
    EXPECT_EQ(defaultpkg::Config::PROJECT_NAME, projectName);
    EXPECT_EQ(AppZEBKROX::tickNumber, 5);
}

TEST_F(FrameworkTest, FinalisationReleasesEveryReferenceAndKeepsTheScalars) {
    // An instance is set so that finalisation can be seen to release it too.
    AppZEBKROX::Instance = new testing_support::RecordingGame();
    defaultpkg::StaticData::__clfinalize();
    EXPECT_FALSE(AppZEBKROX::__initialized);
    EXPECT_FALSE(defaultpkg::Clock::__initialized);
    EXPECT_EQ(AppZEBKROX::Instance, nullptr);
    EXPECT_EQ(AppZEBKROX::_clock, nullptr);
    EXPECT_EQ(AppZEBKROX::gameClock, nullptr);
    EXPECT_EQ(AppZEBKROX::resourceBuffer, nullptr);
    EXPECT_EQ(AppZEBKROX::_viewCommands, nullptr);
    EXPECT_EQ(AppZEBKROX::_DATABASE_METADATA_NAME, nullptr);
    EXPECT_EQ(AppZEBKROX::tickInterval, 60);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, -1);

    // Finalising again, and initialising again, start from the same place.
    defaultpkg::StaticData::__clfinalize();
    defaultpkg::StaticData::__clinit();
    EXPECT_NE(AppZEBKROX::_clock, nullptr);
}

TEST(MIDletEnvironmentTest, InitialisesTheStaticsBeforeMakingTheGameAndFinalisesThem) {
    testing_support::VirtualPlatform platform;
    // Initialises the statics and returns the game object, which is checked below to be an
    // AppZEBKROX.
    auto midlet = defaultpkg::MIDletEnvironment::initializeMIDletEnvironment();
    EXPECT_TRUE(AppZEBKROX::__initialized);
    EXPECT_TRUE(midlet->instanceOf(AppZEBKROX::CLASS_ID));
    EXPECT_EQ(AppZEBKROX::Instance, nullptr) << "set by the framework start, not here";
    // Finalising through the environment clears the statics and their flag.
    defaultpkg::MIDletEnvironment::finalizeMIDletEnvironment(midlet);
    EXPECT_FALSE(AppZEBKROX::__initialized);
    EXPECT_EQ(AppZEBKROX::_clock, nullptr);
}

TEST_F(FrameworkTest, TheGameAnswersForItsOwnIdAndItsInterfacesOnly) {
    com::velmora::memory::Reference<AppZEBKROX> game(new testing_support::RecordingGame());
    const ClassId interfaces[] = {0x70000011, 0x70000044, 0x7000006b, 0x70000039, 0x70000026,
                                  0x7000003c, 0x70000028, 0x7000005d, 0x70000024, 0x70000051,
                                  0x70000004, 0x7000000f, 0x70000021, 0x7000002d, 0x7000004d};
    EXPECT_TRUE(game->instanceOf(AppZEBKROX::CLASS_ID));
    EXPECT_EQ(game->queryInterface(AppZEBKROX::CLASS_ID), game.get());
    // Every listed interface id is answered by both instanceOf and queryInterface.
    for (ClassId id : interfaces) {
        EXPECT_TRUE(game->instanceOf(id)) << std::hex << id;
        EXPECT_NE(game->queryInterface(id), nullptr) << std::hex << id;
    }
    // For an interface, queryInterface returns the pointer cast to that interface type.
    EXPECT_EQ(game->queryInterface(defaultpkg::IViewHandlerHooks::CLASS_ID),
              static_cast<defaultpkg::IViewHandlerHooks*>(game.get()));
    EXPECT_EQ(game->queryInterface(defaultpkg::_IMainControl::CLASS_ID),
              static_cast<defaultpkg::_IMainControl*>(game.get()));
    // Id 1 is answered with the object as java::lang::Object, as it is for Clock and TickerTask.
    EXPECT_TRUE(game->instanceOf(1));
    EXPECT_EQ(game->queryInterface(1), static_cast<java::lang::Object*>(game.get()));
    EXPECT_FALSE(game->instanceOf(defaultpkg::_IAppCanvas::CLASS_ID)) << "the canvas's interface";
    EXPECT_EQ(game->queryInterface(defaultpkg::_IAppCanvas::CLASS_ID), nullptr);
    EXPECT_FALSE(game->instanceOf(defaultpkg::Clock::CLASS_ID));

    com::velmora::memory::Reference<defaultpkg::TickerTask> task(new defaultpkg::TickerTask());
    EXPECT_TRUE(task->instanceOf(0x7000002f));
    EXPECT_TRUE(task->instanceOf(1));
    EXPECT_FALSE(task->instanceOf(0x70000019));
}

// A full request followed by a partial one: the flags must keep the full request.
TEST_F(FrameworkTest, RepaintRequestsAndTheSuspendedStateMakeFullRepaints) {
    AppZEBKROX::requestRepaint(true);
    AppZEBKROX::requestRepaint(false);
    EXPECT_TRUE(AppZEBKROX::_repaintRequested);
    EXPECT_TRUE(AppZEBKROX::_fullRepaintInternal) << "a later partial request keeps the full one";
    // isFullRepaint answers false while running even with the internal flag set, and the suspended
    // super state makes it true.
    EXPECT_FALSE(AppZEBKROX::isFullRepaint());
    AppZEBKROX::_applicationSuperState = AppZEBKROX::SUPER_STATE_SUSPENDED;
    EXPECT_TRUE(AppZEBKROX::isFullRepaint());
    EXPECT_TRUE(AppZEBKROX::isApplicationSuspended());
}

TEST_F(FrameworkTest, PositiveRandomNumbersStayInRange) {
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(AppZEBKROX::getPositiveRandom(1), 0);
    // The ranges include the int maximum, where n - 1 is the largest allowed result.
    for (int n : {2, 7, 1000, 0x7FFFFFFF}) {
        for (int i = 0; i < 200; ++i) {
            int r = AppZEBKROX::getPositiveRandom(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
}

TEST_F(FrameworkTest, TheInitialiseHookResetsTheEffectsAndTheLoadingScreen) {
    // The created wrestlers' set-up reads the item tree of the database.
    testing_support::SampleBundle::installDatabase(platform);
    ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    AppZEBKROX::Instance = new testing_support::RecordingGame();
    // Values that the hook must reset.
    AppZEBKROX::firstEmptyFx = 7;
    AppZEBKROX::fxType[0] = 3;
    AppZEBKROX::fxType[58] = 4;
    AppZEBKROX::currentMaxId = 9;
    AppZEBKROX::loadingBarType = 2;
    // The qualified call runs AppZEBKROX's own hook_initialize without virtual dispatch, so no
    // RecordingGame override is used.
    AppZEBKROX::Instance->AppZEBKROX::hook_initialize();
    EXPECT_EQ(AppZEBKROX::firstEmptyFx, 0);
    EXPECT_EQ(AppZEBKROX::fxType[0], 0);
    EXPECT_EQ(AppZEBKROX::fxType[58], 0);
    EXPECT_EQ(AppZEBKROX::currentMaxId, 0);
    EXPECT_EQ(AppZEBKROX::loadingBackground, 2);
    EXPECT_EQ(AppZEBKROX::loadingBarType, 0);
    EXPECT_EQ(AppZEBKROX::cawCount, 0);
    // The hook also builds the CAW_OUTFIT entries and the player and opponent wrestlers read
    // below.
    ASSERT_NE(AppZEBKROX::CAW_OUTFIT[0], nullptr);
    EXPECT_EQ(AppZEBKROX::CAW_OUTFIT[0]->length, 8);
    EXPECT_EQ(AppZEBKROX::player->outfit->length, 8);
    EXPECT_EQ(AppZEBKROX::opponent->tattoos->length, 4);
}

} // namespace

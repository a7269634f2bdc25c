// Operation 119, the staged platform initialisation, one stage per call and then the
// load of group 1; operation 65, the splash resources; the inert thread slots.
//
// The fixture's database puts custom resource 0 in group 1 and resource 1 in group 2,
// so the loader's work shows in the recorded actions; sounds and strings come from a
// small "/audio" and string file, so their stages show in the statics.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "java/lang/Thread.h"
#include "support/DatabaseFiles.h"
#include "support/MediaPlatform.h"
#include "tools/bundle/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace Trigger = defaultpkg::Trigger;

class PlatformGame : public AppZEBKROX {
public:
    bool _loadLowPriorityCustomResource(std::int32_t id) override {
        log.push_back("L" + std::to_string(id));
        return AppZEBKROX::_loadLowPriorityCustomResource(id);
    }
    std::vector<std::string> log;
};

class PlatformInitializationTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        game = new PlatformGame();
        AppZEBKROX::Instance = game;
        using Rows = std::vector<std::vector<std::int32_t>>;
        Rows custom;
        for (int id = 0; id < 22; ++id)
            custom.push_back({id < 2 ? id + 1 : 0});
        testing_support::DatabaseFiles db;
        db.addResourceTables(10,
                             {{defaultpkg::Table::STRING_GROUPS, Rows(AppZEBKROX::LOADED_STRING_COUNT, {1})},
                              {defaultpkg::Table::OUTFIT_GROUPS, Rows(112, {1})},
                              {defaultpkg::Table::SOUNDS, Rows(defaultpkg::Sound::COUNT, {1})},
                              {defaultpkg::Table::CUSTOM_RESOURCES, custom},
                              {defaultpkg::Table::RESOURCE_GROUPS, db.groupMaskRows({0, 1, 2})}});
        db.install(platform);
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        std::vector<std::uint8_t> strings = bundle::packStringFile({{0, "zero"}, {1, "one"}});
        platform.addResource("kroxen", std::string(strings.begin(), strings.end()));
        platform.addResource("audio", std::string{'\x01', '\x02', '\x03', '\x00'});
        // The music switch acts once the runtime has decided whether music may play.
        defaultpkg::AudioPlayer::canPlayMp3();
        defaultpkg::AudioPlayer::setCanPlayMp3(false);
    }
    void TearDown() override {
        defaultpkg::AudioPlayer::setCanPlayMp3(true);
        defaultpkg::StaticData::__clfinalize();
    }
    // One frame's call of operation 119, then 60 ms pass.
    void tick119() {
        AppZEBKROX::_lastTrigger = Trigger::NONE;
        game->hook_tickPlatformInitialization();
        platform.loop.virtualClock().advance(0.060);
    }

    testing_support::MediaPlatform platform;
    PlatformGame* game = nullptr;
};

TEST_F(PlatformInitializationTest, OneStagePerCallThenTheGroupOneLoadThenNothing) {
    std::vector<int> states;
    // What each stage left behind, after the call that ran it.
    std::vector<std::string> done;
    auto note = [&] {
        std::string d;
        if (AppZEBKROX::_outfitsShortData != nullptr)
            d += "outfits ";
        if (AppZEBKROX::_soundsInitialized)
            d += "sounds ";
        if (AppZEBKROX::_stringOffsets[1] != 0)
            d += "strings ";
        done.push_back(d);
    };
    testing::internal::CaptureStderr();
    for (int call = 1; call <= 7; ++call) {
        tick119();
        states.push_back(AppZEBKROX::_platformInitializationState);
        note();
        EXPECT_EQ(AppZEBKROX::_lastTrigger, Trigger::NONE);
    }
    // Without sprites the game runs on, and says so.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/outfits is missing"), std::string::npos);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(done, (std::vector<std::string>{"", "", "outfits ", "outfits ", "outfits sounds ",
                                              "outfits sounds strings ", "outfits sounds strings "}));
    EXPECT_FALSE(AppZEBKROX::_musicOn); // from the runtime's answer
    EXPECT_EQ(AppZEBKROX::getString(0), nullptr);

    // The load of group 1: the state follows its progress from 7 to 19.
    int calls = 7;
    std::vector<int> loading;
    while (AppZEBKROX::_lastTrigger != Trigger::PLATFORM_INITIALIZED && calls < 100) {
        tick119();
        ++calls;
        loading.push_back(AppZEBKROX::_platformInitializationState);
    }
    EXPECT_GE(calls, 8);
    EXPECT_EQ(calls, 7 + 18); // three loader calls at least, and a second from its start tick
    EXPECT_EQ(loading.back(), 20);
    loading.pop_back();
    EXPECT_TRUE(std::is_sorted(loading.begin(), loading.end()));
    EXPECT_GE(loading.front(), 7);
    EXPECT_EQ(loading.back(), 19);
    EXPECT_TRUE(AppZEBKROX::_platformInitialized);
    EXPECT_EQ(AppZEBKROX::getString(1)->length(), 3);
    EXPECT_EQ(game->log, std::vector<std::string>{"L0"}); // group 1's custom resource ran once

    // Done for good: no new load starts.
    for (int call = 0; call < 30; ++call)
        tick119();
    EXPECT_EQ(AppZEBKROX::_platformInitializationState, 20);
    EXPECT_EQ(AppZEBKROX::_resourceLoadingState, 0);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, Trigger::NONE);
    EXPECT_EQ(game->log.size(), 1u);
}

TEST_F(PlatformInitializationTest, TheSplashResourcesPost92WhenLoaded) {
    int calls = 0;
    while (AppZEBKROX::_lastTrigger == Trigger::NONE && calls < 100) {
        game->hook_loadSplashResources();
        platform.loop.virtualClock().advance(0.060);
        ++calls;
    }
    EXPECT_EQ(calls, 18);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, Trigger::LOADED);
    EXPECT_EQ(game->log, std::vector<std::string>{"L1"});
}

TEST_F(PlatformInitializationTest, ThreadSlotsAreBookkeepingOnly) {
    AppZEBKROX::startThread(4, 1);
    auto stored = AppZEBKROX::_threads[4];
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(AppZEBKROX::_platformInitializationState, 0); // the job never ran
    AppZEBKROX::startThread(4, 1);
    EXPECT_NE(AppZEBKROX::_threads[4], stored); // a newer thread replaces it
    EXPECT_TRUE(AppZEBKROX::stopRequestedForCurrentThread(4));
    game->run(); // no slot's thread is the current one
    EXPECT_NE(AppZEBKROX::_threads[4], nullptr);
    EXPECT_EQ(AppZEBKROX::_platformInitializationState, 0);
}

} // namespace

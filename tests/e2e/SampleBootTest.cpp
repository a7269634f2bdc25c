// The sample bundle through the platform initialisation: operation 119 frame by frame
// on the virtual clock until trigger 91, with every sound, sprite and text of the
// bundle in place afterwards; the resource-group table as data/groups.txt gives it;
// and the headless program reaching trigger 91.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "platform/Files.h"
#include "shell/Headless.h"
#include "support/MediaPlatform.h"
#include "support/SampleBundle.h"

namespace {

using defaultpkg::AppZEBKROX;

class SampleBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        bundle = std::make_unique<testing_support::SampleBundle>();
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    }
    void TearDown() override {
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
        host::Files::install(&platform.files);
    }
    static std::vector<int> mask(int group) {
        auto m = AppZEBKROX::readResourceGroupFromDatabase(group);
        return std::vector<int>(m->elements, m->elements + 6);
    }

    testing_support::MediaPlatform platform;
    std::unique_ptr<testing_support::SampleBundle> bundle; // the files backend over the bundle
};

TEST_F(SampleBootTest, OperationOneNineteenLoadsTheWholeBundleAndPosts91) {
    int calls = 0;
    while (AppZEBKROX::_platformInitializationState != 20 && calls < 200) {
        AppZEBKROX::_lastTrigger = defaultpkg::Trigger::NONE;
        AppZEBKROX::Instance->hook_tickPlatformInitialization();
        platform.loop.virtualClock().advance(0.060);
        ++calls;
    }
    EXPECT_EQ(AppZEBKROX::_lastTrigger, defaultpkg::Trigger::PLATFORM_INITIALIZED);
    EXPECT_TRUE(AppZEBKROX::_platformInitialized);
    EXPECT_EQ(calls, 7 + 18);
    for (int i = 0; i < defaultpkg::Sound::COUNT; ++i) {
        EXPECT_NE(AppZEBKROX::_soundFiles[i], nullptr) << i;
        EXPECT_NE(AppZEBKROX::_soundPlayers[i], nullptr) << i;
    }
    int images = 0;
    for (int i = 0; i < AppZEBKROX::_outfitImages->length; ++i)
        images += AppZEBKROX::_outfitImages[i] != nullptr;
    EXPECT_EQ(images, AppZEBKROX::_outfitImages->length);
    EXPECT_GT(images, 0);
    int strings = 0, indexed = 0;
    for (int id = 0; id < AppZEBKROX::LOADED_STRING_COUNT; ++id) {
        indexed += AppZEBKROX::_stringOffsets[id] != 0;
        strings += AppZEBKROX::getString(id) != nullptr;
    }
    EXPECT_GT(indexed, 100);
    EXPECT_EQ(strings, indexed);
    EXPECT_EQ(AppZEBKROX::_resourceLoadingState, 0);
}

TEST_F(SampleBootTest, TheGroupTableIsDataGroupsTxt) {
    EXPECT_EQ(AppZEBKROX::_dbTables[defaultpkg::Table::RESOURCE_GROUPS]->length, 49 * 6);
    EXPECT_EQ(mask(30), (std::vector<int>{0x03, 0x00, -0x5F, 0x30, 0x00, 0x00})); // A1 as a signed byte
    EXPECT_EQ(mask(33), (std::vector<int>{0x11, 0x00, 0x0F, 0x00, 0x00, 0x00}));
    EXPECT_EQ(mask(34), (std::vector<int>{-0x0F, 0x00, 0x00, 0x00, 0x00, 0x00})); // F1
    for (int group : {1, 4, 48})
        EXPECT_EQ(mask(group), (std::vector<int>{1, 0, 0, 0, 0, 0})) << group;
    EXPECT_EQ(mask(2), (std::vector<int>{0x01, 0x10, 0, 0, 0, 0})); // RES SPLASH
    // Every loading view names a group of the table.
    for (int view = 0; view < defaultpkg::View::COUNT; ++view) {
        int component = AppZEBKROX::readDatabase(defaultpkg::Table::VIEWS, view, 2);
        if ((component & 0xFF) == defaultpkg::Component::LOADING) {
            EXPECT_LT((component >> 8) & 0xFF, 49) << view;
        }
    }
}

TEST(SampleBootProgramTest, TheHeadlessGameReachesTrigger91) {
    testing_support::SampleBundle bundle;
    shell::HeadlessOptions options;
    options.frames = 200;
    bool initialized = false;
    options.stopWhen = [&] { return initialized = AppZEBKROX::_platformInitialized; };
    shell::HeadlessApplication app(options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(initialized);
    // The first frame at launch and InitialWait's two frames (100 ms); EnterInitialLoad
    // runs the seven stages from the third frame, then at least a second of loading,
    // and the frame at 1.62 s posts trigger 91.
    EXPECT_EQ(app.presentedFrames(), 28);
    EXPECT_NEAR(app.presentedSeconds(), 1.62, 1e-3);
}

} // namespace

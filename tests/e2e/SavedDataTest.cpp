// The headless game over a documents folder that already holds saves: the options
// restored on the way to the main menu, and a damaged options record left alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "shell/Headless.h"
#include "shell/Script.h"

namespace fs = std::filesystem;

namespace {

using defaultpkg::AppZEBKROX;

class SavedDataTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-saves-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // An options store holding one record.
    void writeOptions(const std::string& record) {
        std::string bytes = {1, 0, static_cast<char>(record.size())};
        std::ofstream(dir / "kroxgd.rs", std::ios::binary) << bytes + record;
    }
    std::string options() const {
        std::ifstream in(dir / "kroxgd.rs", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    struct Menu {
        bool reached = false;
        int cawCount = -1, musicLevel = -1, effectLevel = -1;
    };
    // Boots to the main menu and reads the restored options there, then runs `more`
    // (script lines after the menu). Views without a painter present no frame, so a
    // timer of the run loop looks at every tick.
    Menu boot(const std::string& more = "") {
        host::PosixFiles files(std::string(KROX_BINARY_DIR) + "/shell/bundle", dir.string());
        host::Files::install(&files);
        Menu menu;
        shell::HeadlessOptions run;
        std::string error;
        run.script = shell::parseScript("0 await SplashScreen 10\n"
                                        "+13.5 tap 240 300\n"
                                        "+0 await MainMenu 10\n" +
                                            more + "+0.1 quit\n",
                                        &error);
        EXPECT_EQ(error, "");
        bool watching = false;
        run.stopWhen = [&] {
            if (!watching) {
                host::RunLoop& loop = host::RunLoop::main();
                loop.addTimer(loop.clock().now(), 0.01, [&] {
                    if (!menu.reached && AppZEBKROX::_currentView == defaultpkg::View::MainMenu)
                        menu = {true, AppZEBKROX::cawCount, AppZEBKROX::_musicVolumeLevel,
                                AppZEBKROX::_effectVolumeLevel};
                });
                watching = true;
            }
            return false;
        };
        {
            shell::HeadlessApplication app(run);
            EXPECT_EQ(app.run(), 0);
        }
        host::Files::install(nullptr);
        return menu;
    }

    fs::path dir;
};

TEST_F(SavedDataTest, TheMainMenuComesUpWithTheSavedOptions) {
    writeOptions({2, 0, 2});
    Menu menu = boot();
    ASSERT_TRUE(menu.reached);
    EXPECT_EQ(menu.cawCount, 2);
    EXPECT_EQ(menu.musicLevel, 2);
    EXPECT_EQ(menu.effectLevel, 2);
}

TEST_F(SavedDataTest, TheVolumeSetInTheOptionsComesBackAtTheNextStart) {
    // Options, the plus button of the volume item (3 -> 4), back: the options are saved.
    Menu first = boot("+0.5 tap 240 160\n"
                      "+0 await OptionsMenu 3\n"
                      "+0.5 tap 459 166\n"
                      "+0.5 tap 35 300\n"
                      "+0 await SaveOptions 3\n"
                      "+0 await MainMenu 5\n");
    ASSERT_TRUE(first.reached);
    EXPECT_EQ(first.musicLevel, 3);
    EXPECT_EQ(options(), std::string({1, 0, 3, 0, 0, 4}));
    Menu second = boot();
    ASSERT_TRUE(second.reached);
    EXPECT_EQ(second.musicLevel, 4);
    EXPECT_EQ(second.effectLevel, 4);
}

TEST_F(SavedDataTest, ADamagedOptionsRecordGivesTheDefaultsAndIsLeftAsItWas) {
    writeOptions({9, 0, 2}); // nine created wrestlers in five slots
    const std::string before = options();
    testing::internal::CaptureStderr();
    Menu menu = boot();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(menu.reached);
    EXPECT_EQ(menu.cawCount, 0);
    EXPECT_EQ(menu.musicLevel, 3);
    EXPECT_EQ(menu.effectLevel, 3);
    EXPECT_NE(err.find("kroxgd.rs"), std::string::npos) << err;
    EXPECT_EQ(options(), before);
}

} // namespace

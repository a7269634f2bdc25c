// The headless game over a documents folder that already holds saves: the options
// restored on the way to the main menu, a damaged options record left alone and the
// created wrestlers kept beside it, and folders the game may not read or write (faked
// through the test files backend, since root ignores modes) said at start, with a
// changed option leading to the save-failed view. Captures go to $KROX_KEEP_FRAMES/saves
// when that is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "shell/Headless.h"
#include "shell/Script.h"
#include "support/RealClock.h"
#include "support/SavedGames.h"
#include "support/TempDirectory.h"
#include "support/Unprivileged.h"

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
    static std::string bundle() { return std::string(KROX_BINARY_DIR) + "/shell/bundle"; }
    // Boots to the main menu and reads the restored options there, then runs `more`
    // (script lines after the menu). Views without a painter present no frame, so a
    // timer of the run loop looks at every tick.
    Menu boot(const std::string& more = "") {
        host::PosixFiles files(bundle(), dir.string());
        return boot(files, more);
    }
    Menu boot(host::Files& files, const std::string& more) {
        host::Files::install(&files);
        Menu menu;
        shell::HeadlessOptions run;
        const char* keep = std::getenv("KROX_KEEP_FRAMES");
        run.captureDir = keep ? std::string(keep) + "/saves" : (dir / "frames").string();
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
    testing_support::SavedGame saved;
    saved.slots.resize(2);
    saved.slots[1].name = "BLAZE";
    saved.volumeLevel = 2;
    ASSERT_EQ(testing_support::SavedGames::write(dir.string(), saved), "");
    Menu menu = boot();
    ASSERT_TRUE(menu.reached);
    EXPECT_EQ(menu.cawCount, 2);
    EXPECT_EQ(menu.musicLevel, 2);
    EXPECT_EQ(menu.effectLevel, 2);
    // Options alone count no wrestler: without a game file none was ever saved.
    fs::remove(dir / "kroxkroxgf.rs");
    menu = boot();
    ASSERT_TRUE(menu.reached);
    EXPECT_EQ(menu.cawCount, 0);
    EXPECT_EQ(menu.musicLevel, 2);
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

// An empty options file beside a game file of two wrestlers: said, the defaults apply,
// and both wrestlers are in use.
TEST_F(SavedDataTest, AnEmptyOptionsFileKeepsTheCreatedWrestlers) {
    testing_support::SavedGame saved;
    saved.slots.resize(2);
    saved.slots[1].name = "BLAZE";
    ASSERT_EQ(testing_support::SavedGames::write(dir.string(), saved), "");
    std::ofstream(dir / "kroxgd.rs", std::ios::binary).flush();
    testing::internal::CaptureStderr();
    Menu menu = boot();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(menu.reached);
    EXPECT_EQ(menu.cawCount, 2);
    EXPECT_NE(err.find("\"kroxgd.rs\" is damaged and was not read; the defaults apply (the game file's 2 "
                       "created wrestlers are kept)"),
              std::string::npos)
        << err;
}

// A game file cut in half beside options counting two wrestlers: said, with the
// wrestlers it cost, and none is in use (the slots would be blanks); the file stays.
TEST_F(SavedDataTest, AGameFileCutInHalfLeavesNoWrestlerInUse) {
    testing_support::SavedGame saved;
    saved.slots.resize(2);
    saved.slots[1].name = "BLAZE";
    ASSERT_EQ(testing_support::SavedGames::write(dir.string(), saved), "");
    std::string game;
    {
        std::ifstream in(dir / "kroxkroxgf.rs", std::ios::binary);
        game.assign(std::istreambuf_iterator<char>(in), {});
    }
    game.resize(game.size() / 2);
    std::ofstream(dir / "kroxkroxgf.rs", std::ios::binary | std::ios::trunc) << game;
    testing::internal::CaptureStderr();
    Menu menu = boot();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(menu.reached);
    EXPECT_EQ(menu.cawCount, 0);
    EXPECT_NE(err.find("\"kroxkroxgf.rs\" is damaged and was not read, so the created wrestlers could not be "
                       "loaded; the defaults apply until the next save replaces it, which keeps it as " +
                       (dir / "kroxkroxgf.rs.damaged").string() + " first"),
              std::string::npos)
        << err;
    EXPECT_EQ(fs::file_size(dir / "kroxkroxgf.rs"), game.size());
}

// A folder the game may read but not write: said at start; leaving the options after
// a change shows the save-failed view and says why; nothing is written.
TEST_F(SavedDataTest, AFolderThatCannotBeWrittenIsSaidAndItsSavesFailAloud) {
    host::TempFiles files(bundle());
    files.denyWriting(files.documentsDirectory());
    testing::internal::CaptureStderr();
    Menu menu = boot(files, "+0.5 tap 240 160\n"
                            "+0 await OptionsMenu 3\n"
                            "+0.5 tap 459 166\n"
                            "+0.5 tap 35 300\n"
                            "+0 await SaveOptionsFailed 5\n"
                            "+0.5 capture save-options-failed.png\n"
                            "+0.5 tap 240 300\n"
                            "+0 await MainMenu 5\n");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(menu.reached) << err;
    const std::string folder = files.documentsDirectory();
    EXPECT_NE(err.find("krox: the documents folder " + folder +
                       " cannot be written (Permission denied): saves will fail there\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("saving is not possible: no save can be made in the documents folder " + folder +
                       " (Permission denied)"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_empty(folder));
}

// A folder the game may neither read nor write, holding a career: one line at start
// names it and the reason; no store is read as never saved without a word.
TEST_F(SavedDataTest, AFolderThatCannotBeReadIsSaidOnce) {
    host::TempFiles files(bundle());
    testing_support::SavedGame saved;
    saved.slots.resize(1);
    ASSERT_EQ(testing_support::SavedGames::write(files.documentsDirectory(), saved), "");
    files.denyReading(files.documentsDirectory());
    files.denyWriting(files.documentsDirectory());
    testing::internal::CaptureStderr();
    Menu menu = boot(files, "");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(menu.reached) << err;
    EXPECT_EQ(menu.cawCount, 0);
    EXPECT_EQ(err, "krox: the documents folder " + files.documentsDirectory() +
                       " cannot be read or written (Permission denied): saved games there are not loaded and "
                       "saves will fail\n");
}

// The program, as a user whom modes bind, over a documents folder it may not write
// (555) or not even read (000): one line at start says so and why, and the run goes on.
TEST_F(SavedDataTest, TheProgramSaysAtStartWhenTheFolderWillNotTakeSaves) {
    testing_support::TempDirectory root("saves-program");
    const fs::path folder = root.path() / "documents";
    fs::create_directories(folder);
    const struct {
        fs::perms mode;
        std::string line;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
             fs::perms::others_read | fs::perms::others_exec,
         "cannot be written (Permission denied): saves will fail there"},
        {fs::perms::none, "cannot be read or written (Permission denied): saved games there are not loaded "
                          "and saves will fail"},
    };
    for (const auto& c : cases) {
        fs::permissions(folder, c.mode);
        std::string why, output;
        // The child's stderr comes back in `output`: the program writes there.
        const int status = testing_support::runUnprivileged(
            [&] {
                const std::string command = krox::test::killAfterPatience() + std::string(KROX_BINARY_DIR) +
                                            "/shell/krox --headless --frames 3 --documents " +
                                            folder.string() + " 1>&2";
                const int run = std::system(command.c_str());
                return WIFEXITED(run) ? WEXITSTATUS(run) : 99;
            },
            &why, &output);
        fs::permissions(folder, fs::perms::owner_all);
        if (status < 0)
            GTEST_SKIP() << why;
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "krox: the documents folder " + folder.string() + " " + c.line + "\n");
    }
}

} // namespace

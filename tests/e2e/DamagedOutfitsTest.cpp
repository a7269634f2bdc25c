// The headless game, checks on, over copies of the sample bundle whose outfit file is
// damaged four ways: the file is refused with one line, and the boot still runs
// through the splash screens (which draw outfits) to the main menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "shell/Headless.h"
#include "shell/Script.h"

namespace fs = std::filesystem;

namespace {

using defaultpkg::AppZEBKROX;

class DamagedOutfitsTest : public testing::Test {
protected:
    // Each run gets a folder named by its process id, cleared first so nothing left from an
    // earlier run with the same id remains; the documents folder the game writes to is made inside
    // it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-outfits-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "documents");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Boots over `bundle` to the main menu (Start tapped on the last splash); whether
    // the menu was reached.
    bool bootToMainMenu(const fs::path& bundle) {
        // The files layer is installed process-wide over this bundle and taken out after the run,
        // since `files` is a local that ends with this call.
        host::PosixFiles files(bundle.string(), (dir / "documents").string());
        host::Files::install(&files);
        shell::HeadlessOptions run;
        std::string error;
        // The script waits for the first splash, taps Start 13.5 s later, waits up to 10 s for the
        // main menu, then quits.
        run.script = shell::parseScript("0 await SplashScreen 10\n"
                                        "+13.5 tap 240 300\n"
                                        "+0 await MainMenu 10\n"
                                        "+0.5 quit\n",
                                        &error);
        EXPECT_EQ(error, "");
        bool reached = false, watching = false;
        // The stop hook never stops the run; its first call arms a repeating 10 ms timer on the
        // main run loop that latches whether the current view was ever MainMenu, and `watching`
        // keeps that timer from being added twice.
        run.stopWhen = [&] {
            if (!watching) {
                host::RunLoop& loop = host::RunLoop::main();
                loop.addTimer(loop.clock().now(), 0.01, [&] {
                    reached = reached || AppZEBKROX::_currentView == defaultpkg::View::MainMenu;
                });
                watching = true;
            }
            return false;
        };
        int status;
        {
            shell::HeadlessApplication app(run);
            status = app.run();
        }
        host::Files::install(nullptr);
        // A refused outfit file must still give a normal exit, status 0.
        EXPECT_EQ(status, 0);
        return reached;
    }

    fs::path dir;
};

TEST_F(DamagedOutfitsTest, ARefusedOutfitFileStillBootsToTheMainMenu) {
    const fs::path original = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";
    const auto size = static_cast<std::size_t>(fs::file_size(original / "outfits"));
    std::vector<char> bytes(size);
    std::ifstream(original / "outfits", std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(size));
    // Seeded noise of the file's own size, so the "random" damage is the same on every run.
    std::mt19937 random(7);
    std::vector<char> noise(size);
    for (char& c : noise)
        c = static_cast<char>(random());

    // Each damage rewrites or replaces the copied outfit file; the lambdas capture nothing, so
    // they convert to the plain function pointer.
    struct Damage {
        const char* name;
        void (*apply)(const fs::path& file, const std::vector<char>& bytes, const std::vector<char>& noise);
    } damages[] = {
        {"empty", [](const fs::path& f, const auto&, const auto&) { std::ofstream(f, std::ios::binary); }},
        {"halved",
         [](const fs::path& f, const auto& b, const auto&) {
             std::ofstream(f, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size() / 2));
         }},
        {"random",
         [](const fs::path& f, const auto&, const auto& n) {
             std::ofstream(f, std::ios::binary).write(n.data(), static_cast<std::streamsize>(n.size()));
         }},
        {"a folder",
         [](const fs::path& f, const auto&, const auto&) {
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    for (const Damage& damage : damages) {
        const fs::path bundle = dir / "bundle";
        // A fresh copy for each damage, so one damage never carries into the next.
        fs::remove_all(bundle);
        fs::copy(original, bundle, fs::copy_options::recursive);
        damage.apply(bundle / "outfits", bytes, noise);
        // The refusal line is read from stderr, captured across the whole boot.
        testing::internal::CaptureStderr();
        const bool reached = bootToMainMenu(bundle);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(reached) << damage.name << "\n" << err;
        EXPECT_NE(err.find("/outfits is"), std::string::npos) << damage.name << "\n" << err;
        EXPECT_NE(err.find("the game runs without sprites"), std::string::npos) << damage.name << "\n" << err;
    }
}

} // namespace

// The get-more-games entry end to end: the headless game on a copy of the sample
// bundle with the entry switched on shows it in the main menu; a tap on it, two
// confirmations, and the page's address reaches the shell's browser as the game ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Files.h"
#include "shell/Headless.h"
#include "shell/Script.h"

namespace fs = std::filesystem;

namespace {

TEST(GetMoreGamesTest, TheEntryOpensItsPageAndTheGameEnds) {
    const fs::path dir = fs::temp_directory_path() / ("krox-gmg-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "documents");
    fs::copy(std::string(KROX_BINARY_DIR) + "/shell/bundle", dir / "bundle", fs::copy_options::recursive);
    std::ofstream(dir / "bundle" / "get-more-games-simple.txt")
        << "GetMoreGamesSimpleEnabled = TRUE\n"
           "MenuItem-en=More games\n"
           "Url-en=http://www.example.invalid/games\n";
    host::PosixFiles files((dir / "bundle").string(), (dir / "documents").string());
    host::Files::install(&files);

    shell::HeadlessOptions options;
    std::string error;
    // The menu: Play, About, Options, More games (the fourth item, at y 203), Help.
    options.script = shell::parseScript("0 await SplashScreen 10\n"
                                        "+13.5 tap 240 300\n"
                                        "+0 await MainMenu 10\n"
                                        "+0.5 tap 240 203\n"
                                        "+0 await OpenBrowserConfirm 5\n"
                                        "+0.5 tap 240 266\n" // yes
                                        "+0 await ExitToOpenBrowserConfirm 3\n"
                                        "+0.5 tap 240 266\n", // yes: the game ends
                                        &error);
    ASSERT_EQ(error, "");
    {
        shell::HeadlessApplication app(options);
        testing::internal::CaptureStderr();
        EXPECT_EQ(app.run(), 0);
        testing::internal::GetCapturedStderr(); // headless, no browser takes the address
        EXPECT_EQ(app.browserRequests(), std::vector<std::string>{"http://www.example.invalid/games"});
    }
    host::Files::install(nullptr);
    fs::remove_all(dir);
}

} // namespace

// The real game, headless: the krox program run on a script, and the same shell run
// in this process so its end state can be inspected.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Display.h"
#include "platform/Files.h"
#include "shell/Headless.h"
#include "shell/kroxAppDelegate.h"
#include "support/PngFixtures.h"
#include "support/RealClock.h"

namespace fs = std::filesystem;

namespace {

class HeadlessBootTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-e2e-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "documents");
        binaryDir = KROX_BINARY_DIR;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs krox with the arguments; the exit status, or -1 when it did not exit. A run
    // that hangs is ended after a minute.
    int krox(const std::string& arguments, std::string* output = nullptr, const std::string& prefix = "") {
        std::string command = prefix + krox::test::killAfterPatience() + binaryDir + "/shell/krox " +
                              arguments + " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(command.c_str());
        if (output) {
            std::ifstream in(dir / "out.txt");
            output->assign(std::istreambuf_iterator<char>(in), {});
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // krox in a window with the environment variable `name` unset.
    int kroxWithout(const char* name, std::string* output) {
        return krox("--documents " + (dir / "documents").string(), output,
                    std::string("env -u ") + name + " ");
    }

    fs::path dir;
    std::string binaryDir;
};

TEST_F(HeadlessBootTest, BootsCapturesAFrameAndQuits) {
    // InitialWait, the first view, lasts 100 ms: its first frame is presented at 60 ms.
    std::ofstream(dir / "boot.txt") << "# boot, capture the first frame, quit\n"
                                       "0 capture sub/boot.png\n"
                                       "1.5 quit\n";
    std::string output;
    ASSERT_EQ(krox("--headless --script " + (dir / "boot.txt").string() + " --documents " +
                       (dir / "documents").string() + " --capture-dir " + (dir / "frames").string(),
                   &output),
              0)
        << output;
    const fs::path frame = dir / "frames" / "sub" / "boot.png";          // the subfolder is made
    EXPECT_NE(output.find(frame.string()), std::string::npos) << output; // the written files are listed
    std::vector<std::uint8_t> png = krox::test::readFile(frame.string());
    krox::test::LibpngImage image = krox::test::decodeWithLibpng(png.data(), png.size());
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.width, 480);
    EXPECT_EQ(image.height, 320);
    // The first view is a white screen.
    for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {0, 319}, {479, 319}, {240, 160}})
        EXPECT_EQ(image.argb[y * 480 + x], 0xFFFFFFFFu) << x << "," << y;
}

// A run given its save folder creates and writes nothing elsewhere: a home folder
// without XDG_DATA_HOME, where the default save folder would be, stays empty through
// the start-up's restores to the main menu.
TEST_F(HeadlessBootTest, NothingIsMadeOutsideTheGivenSaveFolder) {
    fs::create_directories(dir / "home");
    std::ofstream(dir / "menu.txt") << "0 await SplashScreen 10\n"
                                       "+13.5 tap 240 300\n"
                                       "+0 await MainMenu 10\n"
                                       "+0.5 quit\n";
    std::string output;
    ASSERT_EQ(krox("--headless --script " + (dir / "menu.txt").string() + " --documents " +
                       (dir / "documents").string(),
                   &output, "env -u XDG_DATA_HOME HOME=" + (dir / "home").string() + " "),
              0)
        << output;
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir / "home"))
        made.push_back(e.path().string());
    EXPECT_EQ(made, std::vector<std::string>{}) << output;
}

// Scripts that wait for views, and the trace of the views entered.
TEST_F(HeadlessBootTest, AwaitHoldsTheScriptAndFailsWhenTheViewIsNotReached) {
    auto run = [&](const std::string& script, std::string* output) {
        std::ofstream(dir / "await.txt") << script;
        return krox("--headless --trace-views --script " + (dir / "await.txt").string() + " --documents " +
                        (dir / "documents").string(),
                    output);
    };
    std::string output;
    // InitialWait was entered at launch, before the first line: met at once.
    EXPECT_EQ(run("0 await InitialWait 0.01\n"
                  "+0 await EnterInitialLoad 1\n"
                  "+0.03 quit\n",
                  &output),
              0)
        << output;
    EXPECT_EQ(output.rfind("0.000 view 14 InitialWait\n0.180 view 94 EnterInitialLoad\n", 0), 0u) << output;
    EXPECT_EQ(output.find("view", output.find("EnterInitialLoad")), std::string::npos)
        << output; // quit at 0.21

    // Awaits that fail, and what they say: a view the game left, and one it shows but
    // entered before the line before ran (given with the time of that entry).
    struct Failure {
        const char* script;
        std::string message;
    } failures[] = {
        {"0.5 await EnterInitialLoad 1\n" // entered at 0.18, before this line ran: met
         "+0 await InitialWait 0.5\n",    // not entered again
         "line 2: view InitialWait not reached (the game shows EnterInitialLoad)"},
        {"0 await SplashScreen 10\n"
         "+13 tap 240 300\n"
         "+3 await MainMenu 5\n"
         "+1 await MainMenu 2\n",
         "line 4: view MainMenu was not entered again since line 3 (the game shows it since "},
        {"0 await SplashScreen 10\n"
         "+13 tap 240 300\n"
         "+3 tap 1 1\n" // the menu was entered before this line ran
         "+0 await MainMenu 2\n",
         "line 4: view MainMenu was not entered again since line 3 (the game shows it since "},
    };
    for (const Failure& f : failures) {
        EXPECT_EQ(run(f.script, &output), 1) << f.script << output;
        const std::size_t said = output.find(f.message);
        ASSERT_NE(said, std::string::npos) << f.script << output;
        const std::size_t entered = output.find(" view 18 MainMenu\n");
        if (entered == std::string::npos)
            continue;
        // The entry's time as --trace-views printed it.
        const std::size_t line = output.rfind('\n', entered) + 1;
        EXPECT_EQ(output.substr(said + f.message.size()), output.substr(line, entered - line) + " s)\n")
            << output;
    }
}

// What a new user meets: each way of starting krox wrong ends with its status and a
// message that says what is wrong; none hangs.
TEST_F(HeadlessBootTest, ExitStatusesAndRefusals) {
    const std::string bundle = binaryDir + "/shell/bundle";
    const std::string documents = " --documents " + (dir / "documents").string();
    // A copy of the bundle with one file replaced: "" removes it, "fifo" makes a FIFO.
    auto bundleWith = [&](const std::string& name, const std::string& file, const std::string& contents) {
        const fs::path copy = dir / name;
        fs::copy(bundle, copy, fs::copy_options::recursive);
        fs::remove(copy / file);
        if (contents == "fifo")
            EXPECT_EQ(::mkfifo((copy / file).c_str(), 0600), 0);
        else if (!contents.empty())
            std::ofstream(copy / file) << contents;
        return " --bundle " + copy.string();
    };
    // The bundle's file `file` with its byte at `at` replaced, or cut `at` bytes short
    // when `byte` is negative.
    auto damaged = [&](const std::string& file, std::size_t at, int byte) {
        std::ifstream in(bundle + "/" + file, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (byte < 0)
            bytes.resize(bytes.size() - at);
        else
            bytes[at] = static_cast<char>(byte);
        return bytes;
    };
    const int baseTables = static_cast<unsigned char>(damaged("dbmeta", 0, -1)[3]);
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return " --script " + (dir / name).string();
    };
    // A folder the run cannot read: as root, whom modes do not stop, the run is made
    // as nobody.
    const fs::path unreadable = dir / "unreadable";
    fs::copy(bundle, unreadable, fs::copy_options::recursive);
    fs::permissions(unreadable, fs::perms::none);
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // HOME under a plain file: the default save folder cannot be made.
    std::ofstream(dir / "plain-file") << "x";
    const std::string homeInAFile =
        "env -u XDG_DATA_HOME HOME=" + (dir / "plain-file" / "home").string() + " ";
    struct Case {
        const char* what;
        std::string arguments;
        int status;
        std::string message;
        std::string prefix = ""; // before the command: a user, an environment
    } cases[] = {
        {"a normal run", "--headless --frames 3" + documents, 0, ""},
        {"help", "--help", 0, "one second after the script's last command"},
        {"no bundle folder", "--headless --bundle " + (dir / "nowhere").string() + documents, 1,
         "the bundle folder " + (dir / "nowhere").string() + " does not exist"},
        {"a file as bundle folder", "--headless --bundle " + (dir / "plain-file").string() + documents, 1,
         "the bundle folder " + (dir / "plain-file").string() + " is not a folder"},
        {"a blank bundle folder", "--headless --bundle ''" + documents, 2, "--bundle needs a directory"},
        {"an unreadable bundle folder", "--headless --bundle " + unreadable.string() + documents, 1,
         "cannot read the bundle folder " + unreadable.string() + ": Permission denied", asUser},
        {"a blank documents folder", "--headless --documents ''", 2, "--documents needs a directory"},
        {"a default documents folder that cannot be made", "--headless --frames 3", 1,
         "cannot create the documents folder " + (dir / "plain-file" / "home").string() +
             "/.local/share/krox: Not a directory; choose one with --documents",
         homeInAFile},
        {"a folder as script", "--headless --script " + dir.string() + documents, 1,
         "cannot read the script " + dir.string() + ": it is a folder"},
        {"an await that times out", "--headless" + script("late.txt", "0 await MainMenu 0.5\n") + documents,
         1, "late.txt: line 1: view MainMenu not reached (the game shows "},
        {"a contact sheet with nothing on it",
         "--headless --frames 3 --contact-sheet " + (dir / "sheet.png").string() + documents, 1,
         "the script captured nothing for the contact sheet " + (dir / "sheet.png").string()},
        {"a seed without autoplay", "--headless --seed 4", 2, "need --autoplay"},
        {"a skill without autoplay", "--headless --skill 2", 2, "need --autoplay"},
        {"tutorials without autoplay", "--headless --tutorial-every 3", 2, "need --autoplay"},
        {"missing table file", "--headless" + bundleWith("no-db", "db", "") + documents, 1,
         "the database file \"db\" is missing in the bundle folder " + (dir / "no-db").string()},
        {"damaged catalogue", "--headless" + bundleWith("bad-meta", "dbmeta", "x") + documents, 1,
         "the database file \"dbmeta\" is damaged in the bundle folder"},
        // A catalogue header counting one table fewer or more than "db" holds is the
        // catalogue's damage; a "db" cut short is its own.
        {"a catalogue counting one table fewer",
         "--headless" + bundleWith("fewer", "dbmeta", damaged("dbmeta", 3, baseTables - 1)) + documents, 1,
         "the database file \"dbmeta\" is damaged in the bundle folder"},
        {"a catalogue counting one table more",
         "--headless" + bundleWith("more", "dbmeta", damaged("dbmeta", 3, baseTables + 1)) + documents, 1,
         "the database file \"dbmeta\" is damaged in the bundle folder"},
        {"a catalogue counting no tables",
         "--headless" + bundleWith("none", "dbmeta", damaged("dbmeta", 3, 0)) + documents, 1,
         "the database file \"dbmeta\" is damaged in the bundle folder"},
        {"a table file cut short",
         "--headless" + bundleWith("short-db", "db", damaged("db", 5, -1)) + documents, 1,
         "the database file \"db\" is damaged in the bundle folder"},
        {"a FIFO as table file", "--headless" + bundleWith("fifo-db", "db", "fifo") + documents, 1,
         "the database file \"db\" cannot be read"},
        {"a capture outside the capture folder",
         "--headless" + script("escape.txt", "1 capture ../../x.png\n") + documents, 1,
         "escape.txt: line 1: capture takes a file name inside the capture folder"},
        {"an absolute capture", "--headless" + script("absolute.txt", "1 capture /tmp/x.png\n") + documents,
         1, "line 1: capture takes a file name inside the capture folder"},
        {"times out of order", "--headless" + script("order.txt", "2 tap 1 1\n1 quit\n") + documents, 1,
         "line 2: the time 1 comes before the time of an earlier line"},
        // --frames ends the run at 1.2 s: a script that would run on is cut short, and
        // says where; one that ends by then is not.
        {"--frames ending a script's timed line",
         "--headless --frames 20" + script("long.txt", "0 tap 1 1\n0.5 tap 2 2\n3 capture late.png\n") +
             documents,
         1, "long.txt: line 3 did not run: --frames 20 ended the run first"},
        {"--frames ending a script's wait",
         "--headless --frames 20" + script("wait.txt", "0 await MainMenu 30\n+0 capture menu.png\n") +
             documents,
         1,
         "wait.txt: lines 1 to 2 did not run: --frames 20 ended the run first (line 1 was waiting for "
         "MainMenu)"},
        {"--frames after a script's end",
         "--headless --frames 20 --capture-dir " + (dir / "early").string() +
             script("short.txt", "0.5 capture early.png\n") + documents,
         0, ""},
        // The files written at the end: their folders are made at the start, or the run
        // refuses at once.
        {"a recording in a new folder",
         "--headless --frames 3 --record-audio " + (dir / "new" / "sound" / "a.wav").string() + documents, 0,
         ""},
        {"a report where no folder can be made",
         "--headless --autoplay --report " + (dir / "plain-file" / "r.txt").string() + documents, 1,
         "cannot create the folder of the report " + (dir / "plain-file" / "r.txt").string() +
             ": Not a directory"},
        {"a recording where no folder can be made",
         "--headless --frames 3 --record-audio " + (dir / "plain-file" / "a.wav").string() + documents, 1,
         "cannot create the folder of the recording " + (dir / "plain-file" / "a.wav").string() +
             ": Not a directory"},
        {"no frames", "--headless --frames 0", 2,
         "--frames needs a count from 1 to 1000000 (see krox --help)"},
        {"too many frames", "--headless --frames 99999999999", 2, "--frames needs a count from 1 to 1000000"},
        {"a scale of 0", "--scale 0", 2, "--scale needs a whole factor from 1 to 100"},
        {"a scale headless", "--headless --scale 2", 2, "--scale is for the window"},
        {"fullscreen headless", "--headless --fullscreen", 2, "--fullscreen is for the window"},
        {"capture-every without a folder", "--headless --capture-every 5", 2,
         "--capture-every needs --capture-dir"},
        {"capture-every in a window", "--capture-every 5 --capture-dir x", 2, "need --headless"},
        {"a script in a window", "--script x.txt", 2, "need --headless"},
        {"a contact sheet in a window", "--contact-sheet x.png", 2, "need --headless"},
        {"an unknown option", "--fast", 2, "unknown option --fast (see krox --help)"},
        {"no display", "", 1, "krox --headless runs the game without one"},
    };
    for (const Case& c : cases) {
        std::string output;
        // The window case runs without a display whatever the test's environment.
        int status =
            c.arguments.empty() ? kroxWithout("DISPLAY", &output) : krox(c.arguments, &output, c.prefix);
        EXPECT_EQ(status, c.status) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.what << "\n" << output;
        if (c.status == 2) { // the error alone, not the whole usage text under it
            EXPECT_EQ(output.find("usage:"), std::string::npos) << c.what << "\n" << output;
        }
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x.png"));
    EXPECT_FALSE(fs::exists(dir / "sheet.png"));
    EXPECT_FALSE(fs::exists(dir / "late.png"));
    EXPECT_TRUE(fs::exists(dir / "early" / "early.png"));
    EXPECT_GT(fs::file_size(dir / "new" / "sound" / "a.wav"), 44u); // a header and samples
    fs::permissions(unreadable, fs::perms::owner_all);              // for the clean-up
}

// An autoplay run that fails before its pilot's checks could (the game cannot start)
// sums up as failed, with the reason, on the standard output and in the report, whose
// folder is made at the start.
TEST_F(HeadlessBootTest, AnAutoplayRunThatFailsSaysSoInItsSummary) {
    fs::create_directories(dir / "empty");
    const fs::path report = dir / "new" / "report.txt";
    struct Case {
        const char* what;
        std::string arguments, prefix, reason;
    } cases[] = {
        {"an empty bundle", "--headless --bundle " + (dir / "empty").string(), "",
         "the database file \"dbmeta\" is missing in the bundle folder " + (dir / "empty").string()},
        {"no display", "", "env -u DISPLAY ", "no display"},
    };
    for (const Case& c : cases) {
        fs::remove_all(report.parent_path());
        std::string output;
        EXPECT_EQ(krox(c.arguments + " --autoplay --report " + report.string() + " --documents " +
                           (dir / "documents").string(),
                       &output, c.prefix),
                  1)
            << c.what << "\n"
            << output;
        const std::string summary = "summary: 0 matches played, seed 1, FAILED: " + c.reason;
        EXPECT_NE(output.find(summary), std::string::npos) << c.what << "\n" << output;
        EXPECT_EQ(output.find("every check held"), std::string::npos) << c.what << "\n" << output;
        std::ifstream in(report);
        const std::string written(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(written.rfind(summary, 0), 0u) << c.what << "\n" << written;
    }
}

TEST_F(HeadlessBootTest, ABundleWithoutSpritesStillRuns) {
    // Every reader of the outfit records copes with missing records and images.
    fs::copy(binaryDir + "/shell/bundle", dir / "bundle", fs::copy_options::recursive);
    fs::remove(dir / "bundle" / "outfits");
    std::string output;
    EXPECT_EQ(krox("--headless --frames 60 --bundle " + (dir / "bundle").string() + " --documents " +
                       (dir / "documents").string(),
                   &output),
              0)
        << output;
}

TEST_F(HeadlessBootTest, TheGameIsDestroyedAndFinalisedAtTheEnd) {
    host::PosixFiles files(std::string(binaryDir) + "/shell/bundle", (dir / "documents").string());
    host::Files::install(&files);
    shell::HeadlessOptions options;
    options.frames = 20;
    {
        shell::HeadlessApplication app(options);
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(app.presentedFrames(), 1);
    }
    host::Files::install(nullptr);
    EXPECT_TRUE(shell::kroxAppDelegate::_midlet == nullptr);
    EXPECT_TRUE(defaultpkg::AppZEBKROX::Instance == nullptr); // the statics are finalised
    EXPECT_TRUE(javax::microedition::lcdui::Display::_display == nullptr);
}

} // namespace

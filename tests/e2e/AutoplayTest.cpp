// The headless program's autoplay: with a fixed seed the pilot plays a time-limit, a
// knockout and a standard match at three venues, each set up by --match and entered
// by FIGHT or Rematch, then reaches a tutorial through the menus and plays it to its
// end; every check holds and each match gets its report line. Played again with the
// same seed and one match, the first match's line (the measured figures aside) and its
// frames come out the same, pixel for pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/PngFixtures.h"

namespace fs = std::filesystem;

namespace {

const char* const kSetups = " --match 3,1,1,0,5 --match 6,2,1,3,8 --match 0,3,0,6,2";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The report's match lines ("match <n> seed ..."), not its summary.
std::vector<std::string> matchLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("match ", 0) == 0 && line.size() > 6 &&
            std::isdigit(static_cast<unsigned char>(line[6])))
            out.push_back(line);
    return out;
}

// How many pixels of two frames differ; every one when either cannot be read.
int differingPixels(const fs::path& a, const fs::path& b) {
    const std::vector<std::uint8_t> fa = krox::test::readFile(a.string()),
                                    fb = krox::test::readFile(b.string());
    const krox::test::LibpngImage ia = krox::test::decodeWithLibpng(fa.data(), fa.size()),
                                  ib = krox::test::decodeWithLibpng(fb.data(), fb.size());
    if (!ia.ok || !ib.ok || ia.argb.size() != ib.argb.size())
        return 480 * 320;
    int n = 0;
    for (std::size_t i = 0; i < ia.argb.size(); ++i)
        n += ia.argb[i] != ib.argb[i] ? 1 : 0;
    return n;
}

// A report line without its measured heap, RSS and CPU figures.
std::string played(const std::string& line) {
    return line.substr(0, line.find(" heap "));
}

struct AutoplayRun {
    int status = -1;
    std::string output, report;
    fs::path dir;
};

AutoplayRun autoplay(const fs::path& dir, const std::string& options) {
    AutoplayRun run;
    run.dir = dir;
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    const std::string command = std::string(KROX_BINARY_DIR) + "/shell/krox --headless --autoplay --seed 5" +
                                options + " --documents " + (run.dir / "documents").string() +
                                " --capture-dir " + (run.dir / "frames").string() + " --report " +
                                (run.dir / "report.txt").string() + " > " + (run.dir / "out.log").string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readAll(run.dir / "out.log");
    run.report = readAll(run.dir / "report.txt");
    return run;
}

// The four matches, played once for both tests: ctest runs each test in a process of
// its own, so the first to come plays them in the build tree under a lock and the
// other reads what it left (for the krox program it was played with).
const AutoplayRun& whole() {
    static AutoplayRun run;
    static bool done = false;
    if (done)
        return run;
    const fs::path root = fs::path(KROX_BINARY_DIR) / "autoplay-test";
    fs::create_directories(root);
    const int lock = ::open((root / "lock").c_str(), O_CREAT | O_RDWR, 0644);
    ::flock(lock, LOCK_EX);
    const fs::path krox = fs::path(KROX_BINARY_DIR) / "shell" / "krox";
    const std::string stamp = std::to_string(fs::last_write_time(krox).time_since_epoch().count());
    run.dir = root / "whole";
    if (readAll(root / "played-by") == stamp) {
        run.status = std::stoi(readAll(root / "status"));
        run.output = readAll(run.dir / "out.log");
        run.report = readAll(run.dir / "report.txt");
    } else {
        fs::remove(root / "played-by");
        run = autoplay(run.dir, std::string(kSetups) + " --matches 4 --tutorial-every 4 --capture-every 250");
        std::ofstream(root / "status") << run.status;
        std::ofstream(root / "played-by") << stamp;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    done = true;
    return run;
}

TEST(AutoplayTest, ThreeMatchesAndATutorialPlayThemselves) {
    ASSERT_EQ(whole().status, 0) << whole().output;
    const std::vector<std::string> lines = matchLines(whole().report);
    ASSERT_EQ(lines.size(), 4u) << whole().report;
    struct Expected {
        const char* setup;
        std::vector<std::string> endings;
    };
    const Expected expected[] = {
        {"set-up 3,1,1,0,5 ", {"time", "count-out"}},              // time limit
        {"set-up 6,2,1,3,8 ", {"health", "count-out"}},            // knockout
        {"set-up 0,3,0,6,2 ", {"pin", "submission", "count-out"}}, // standard
        {"set-up 7,", {"tutorial"}},                               // tutorial 1, reached by the menus
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(
            lines[i].rfind("match " + std::to_string(i + 1) + " seed " + std::to_string(5 + i) + " ", 0), 0u);
        EXPECT_NE(lines[i].find(expected[i].setup), std::string::npos);
        const std::size_t at = lines[i].find(" ending ") + 8;
        const std::string ending = lines[i].substr(at, lines[i].find(' ', at) - at);
        EXPECT_NE(std::find(expected[i].endings.begin(), expected[i].endings.end(), ending),
                  expected[i].endings.end());
        EXPECT_EQ(lines[i].find("winner none"), std::string::npos);
    }
    EXPECT_NE(whole().report.find("summary: 4 matches played, seed 5, every check held"), std::string::npos)
        << whole().report;
    for (const auto& entry : fs::directory_iterator(whole().dir / "frames"))
        EXPECT_NE(entry.path().filename().string().rfind("failure-", 0), 0u) << "no failure's frames";
}

TEST(AutoplayTest, TheFirstMatchReplaysAlone) {
    const fs::path dir = fs::temp_directory_path() / ("krox-autoplay-alone-" + std::to_string(::getpid()));
    const AutoplayRun alone =
        autoplay(dir, std::string(kSetups) + " --matches 1 --tutorial-every 4 --capture-every 250");
    ASSERT_EQ(alone.status, 0) << alone.output;
    ASSERT_EQ(whole().status, 0) << whole().output;
    const std::vector<std::string> first = matchLines(whole().report), again = matchLines(alone.report);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(again.size(), 1u) << alone.report;
    EXPECT_EQ(played(again[0]), played(first[0]));

    std::vector<fs::path> frames;
    for (const auto& entry : fs::directory_iterator(alone.dir / "frames"))
        if (entry.path().extension() == ".png")
            frames.push_back(entry.path().filename());
    std::sort(frames.begin(), frames.end());
    EXPECT_GE(frames.size(), 8u) << "a frame every 15 s of the boot, the menus and the match";
    for (const fs::path& frame : frames) {
        ASSERT_TRUE(fs::exists(whole().dir / "frames" / frame)) << frame;
        EXPECT_EQ(differingPixels(alone.dir / "frames" / frame, whole().dir / "frames" / frame), 0)
            << frame << " differs";
    }
    fs::remove_all(alone.dir);
}

} // namespace

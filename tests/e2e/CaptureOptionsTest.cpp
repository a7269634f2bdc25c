// The options that capture, report or trace an autoplay run only look on: one seed's
// match played with none of them and once more with every one (frames every so often,
// the contact sheet with a frame every second of the match, the audio recording, the
// report, the views' trace, the match trace and the heap by owner) ends the same way,
// at the same tick, for the same winner, and the run's summary reads the same.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// A knockout against the hard AI: the pilot skips its intro and wins in about a
// minute of match time.
const char* const kKnockout = " --seed 1 --matches 1 --tutorial-every 0 --match 6,0,2,0,5";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct WatchedRun {
    int status = -1;
    std::string output;
};

// krox --headless --autoplay on kKnockout in `dir`, with `environment` set (and the
// autoplay's own variables otherwise unset) and `options` added.
WatchedRun playKnockout(const fs::path& dir, const std::string& environment, const std::string& options) {
    fs::create_directories(dir);
    const std::string command = "env -u KROX_AUTOPLAY_TRACE -u KROX_HEAP_OWNERS " + environment + " " +
                                std::string(KROX_BINARY_DIR) + "/shell/krox --headless --autoplay" +
                                kKnockout + " --documents " + (dir / "documents").string() + options + " > " +
                                (dir / "out.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(dir / "out.log")};
}

// What was played, as the report lines tell it: each match's line without its measured
// heap, RSS and CPU figures, and the summary's lines of the outcome.
std::string outcome(const std::string& output) {
    std::string out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const bool matchLine = line.rfind("match ", 0) == 0 && line.size() > 6 &&
                               std::isdigit(static_cast<unsigned char>(line[6]));
        if (matchLine)
            out += line.substr(0, line.find(" heap ")) + "\n";
        else if (line.rfind("summary:", 0) == 0 || line.rfind("endings:", 0) == 0 ||
                 line.rfind("winners:", 0) == 0 || line.rfind("match length", 0) == 0)
            out += line + "\n";
    }
    return out;
}

TEST(CaptureOptionsTest, EveryCaptureReportAndTraceOptionLeavesTheMatchAsPlayed) {
    testing_support::TempDirectory dir("capture-options");
    const WatchedRun plain = playKnockout(dir.path() / "plain", "", "");
    ASSERT_EQ(plain.status, 0) << plain.output;
    const std::string expected = outcome(plain.output);
    ASSERT_NE(expected.find("match 1 seed 1 set-up 6,0,2,0,5 winner "), std::string::npos) << plain.output;
    ASSERT_NE(expected.find("every check held"), std::string::npos) << plain.output;

    const fs::path all = dir.path() / "all";
    const WatchedRun watched = playKnockout(
        all, "KROX_AUTOPLAY_TRACE=1 KROX_HEAP_OWNERS=1",
        " --trace-views --capture-dir " + (all / "frames").string() + " --capture-every 10" +
            " --contact-sheet " + (all / "sheet.png").string() + " --sheet-every 1 --record-audio " +
            (all / "played.wav").string() + " --report " + (all / "report.txt").string());
    ASSERT_EQ(watched.status, 0) << watched.output;
    EXPECT_EQ(outcome(watched.output), expected);
    // Each option did its work.
    EXPECT_EQ(outcome(fileText(all / "report.txt")), expected);
    for (const char* file : {"frames/frame-00010.png", "frames/match-1-intro.png", "frames/match-1-001s.png",
                             "frames/match-1-outro-list.png", "sheet.png", "played.wav"})
        EXPECT_TRUE(fs::exists(all / file)) << file;
    for (const char* line : {"trace 1: ", " view 9 GameIntro", "own heap "})
        EXPECT_NE(watched.output.find(line), std::string::npos) << line;
}

} // namespace

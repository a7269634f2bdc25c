// The tour scripts/run plays for a new user without a display (shell/demo/tour.txt):
// every screen it names is entered and captured, the autoplay pilot plays a quick match
// of about a minute from the script's last screen, and the contact sheet of them all is
// written last.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/ContactSheet.h"
#include "support/Walk.h"

namespace fs = std::filesystem;

namespace {

using krox::test::LibpngImage;

class TourTest : public krox::test::WalkTest {};

// The pilot's options as scripts/run passes them.
const char* const kTourPilot =
    "--autoplay --seed 2 --matches 1 --match 6,0,0,0,5 --skill 2 --tutorial-every 0 "
    "--sheet-every 15";

TEST_F(TourTest, EveryScreenItNamesIsEnteredAndCapturedAndTheSheetComesLast) {
    std::ifstream in(std::string(KROX_SOURCE_DIR) + "/shell/demo/tour.txt");
    ASSERT_TRUE(in);
    std::stringstream script;
    script << in.rdbuf();
    // The views it awaits and the files it captures.
    std::vector<std::string> views, captures;
    std::istringstream lines(script.str());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string time, command, operand;
        if (!(words >> time >> command >> operand))
            continue;
        if (command == "await")
            views.push_back(operand);
        else if (command == "capture")
            captures.push_back(operand);
    }
    ASSERT_GE(views.size(), 10u);
    std::ifstream run(std::string(KROX_SOURCE_DIR) + "/scripts/run");
    std::stringstream runText;
    runText << run.rdbuf();
    ASSERT_NE(runText.str().find(kTourPilot), std::string::npos) << "scripts/run passes other pilot options";

    const fs::path folder = frames / "tour", sheet = folder / "tour.png";
    ASSERT_EQ(runScript(script.str(), 300,
                        " --capture-dir " + folder.string() + " --contact-sheet " + sheet.string() + " " +
                            kTourPilot),
              0)
        << output;
    // Entered in the order awaited, then the match the pilot plays from the last of them,
    // which ends the run at the outro's list.
    std::vector<std::string> entered = allViews();
    auto next = entered.begin();
    for (const std::string& view : views) {
        next = std::find(next, entered.end(), view);
        ASSERT_NE(next, entered.end()) << view << " was not entered in turn\n" << output;
        ++next;
    }
    for (const char* view : {"LoadGame", "Game", "MatchOutro", "MatchOutroDecision"}) {
        next = std::find(next, entered.end(), view);
        ASSERT_NE(next, entered.end()) << view << " was not entered after the script\n" << output;
    }
    EXPECT_EQ(entered.back(), "MatchOutroDecision") << output;
    // One match, every check held, of about a minute of game time (60 ms frames).
    ASSERT_NE(output.find("summary: 1 matches played, seed 2, every check held"), std::string::npos)
        << output;
    const std::size_t framesAt = output.find(" frames ", output.find("match 1 seed 2 set-up 6,0,0,0,5"));
    ASSERT_NE(framesAt, std::string::npos) << output;
    const double seconds = std::stoi(output.substr(framesAt + 8)) * 0.06;
    EXPECT_GT(seconds, 40) << output;
    EXPECT_LT(seconds, 120) << output;
    // Each awaited screen is captured under its name ("NN-View[-more].png"), and every
    // capture is a frame.
    auto screenOf = [](const std::string& capture) {
        const std::size_t start = capture.find('-') + 1;
        return capture.substr(start, capture.find_first_of("-.", start) - start);
    };
    for (const std::string& view : views)
        EXPECT_TRUE(std::any_of(captures.begin(), captures.end(),
                                [&](const std::string& c) { return screenOf(c) == view; }))
            << view << " has no capture";
    // The pilot's captures, as printed: the intro, a frame every 15 s, the outro and its list.
    std::vector<std::string> match;
    std::istringstream printed(output);
    for (std::string line; std::getline(printed, line);)
        if (line.rfind((folder / "match-1-").string(), 0) == 0)
            match.push_back(fs::path(line).filename().string());
    for (const char* name :
         {"match-1-intro.png", "match-1-015s.png", "match-1-outro.png", "match-1-outro-list.png"})
        EXPECT_NE(std::find(match.begin(), match.end(), name), match.end()) << name << "\n" << output;
    captures.insert(captures.end(), match.begin(), match.end());
    for (const std::string& c : captures) {
        LibpngImage image = frame("tour/" + c);
        EXPECT_EQ(image.width, 480) << c;
        EXPECT_EQ(image.height, 320) << c;
    }
    // The sheet, printed last: the captures at half size, four to a row, named under them.
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.substr(output.rfind('\n', output.size() - 2) + 1), sheet.string() + "\n");
    LibpngImage image = frame("tour/tour.png");
    const int rows = static_cast<int>(captures.size() + 3) / 4, gap = shell::ContactSheet::kGap;
    EXPECT_EQ(image.width, gap + 4 * (240 + gap));
    EXPECT_EQ(image.height, gap + rows * (160 + shell::ContactSheet::kLabelHeight + gap));
}

} // namespace

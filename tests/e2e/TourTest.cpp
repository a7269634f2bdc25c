// The tour scripts/run plays for a new user without a display (shell/demo/tour.txt):
// every screen it names is entered and captured, and the contact sheet of them all is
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

    const fs::path folder = frames / "tour", sheet = folder / "tour.png";
    ASSERT_EQ(runScript(script.str(), 60,
                        " --capture-dir " + folder.string() + " --contact-sheet " + sheet.string()),
              0)
        << output;
    // Entered in the order awaited; the game ends itself after the outro.
    std::vector<std::string> entered = allViews();
    auto next = entered.begin();
    for (const std::string& view : views) {
        next = std::find(next, entered.end(), view);
        ASSERT_NE(next, entered.end()) << view << " was not entered in turn\n" << output;
        ++next;
    }
    EXPECT_EQ(entered.back(), "Outro") << output;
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

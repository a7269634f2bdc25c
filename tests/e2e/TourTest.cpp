// The tour scripts/run plays for a new user without a display (shell/demo/tour.txt):
// every screen it names is entered and captured, the autoplay pilot fights the match
// whose summary is the script's last screen, a minute and a half of it, the summary's names
// on the match's HUD, and the contact sheet of them all is written last.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

class TourTest : public krox::test::WalkTest {
protected:
    // The bounds of the light pixels (each channel above 0xA0: text in the name font on
    // a dark panel or band) in [x0, x1) x [y0, y1), but for the row `skip`.
    struct Ink {
        int x0 = 480, y0 = 320, x1 = -1, y1 = -1;
    };
    static bool lit(const LibpngImage& f, int x, int y) {
        const std::uint32_t p = pixel(f, x, y);
        return (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0;
    }
    static Ink ink(const LibpngImage& f, int x0, int y0, int x1, int y1, int skip = -1) {
        Ink k;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (y != skip && lit(f, x, y)) {
                    k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x);
                    k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
                }
        return k;
    }
    // The text lines of the summary's panel (54, 90) 372 x 154, top to bottom.
    static std::vector<Ink> summaryLines(const LibpngImage& f) {
        std::vector<Ink> lines;
        bool inLine = false;
        for (int y = 90; y < 244; ++y) {
            const Ink row = ink(f, 56, y, 424, y + 1);
            if (row.x1 < 0) {
                inLine = false;
                continue;
            }
            if (!inLine)
                lines.push_back(row);
            Ink& line = lines.back();
            line.x0 = std::min(line.x0, row.x0), line.x1 = std::max(line.x1, row.x1);
            line.y1 = y;
            inLine = true;
        }
        return lines;
    }
    // The share of the pixels lit in either that are lit in both, the two texts laid on
    // each other by their top left corners; the HUD's edge row, across its name, left out.
    static double sameText(const LibpngImage& a, const Ink& ia, const LibpngImage& b, const Ink& ib,
                           int bSkip) {
        int either = 0, both = 0;
        for (int dy = 0; dy <= std::max(ia.y1 - ia.y0, ib.y1 - ib.y0); ++dy)
            for (int dx = 0; dx <= std::max(ia.x1 - ia.x0, ib.x1 - ib.x0); ++dx) {
                if (ib.y0 + dy == bSkip)
                    continue;
                const bool la = lit(a, ia.x0 + dx, ia.y0 + dy), lb = lit(b, ib.x0 + dx, ib.y0 + dy);
                either += la || lb ? 1 : 0;
                both += la && lb ? 1 : 0;
            }
        return either == 0 ? 0 : double(both) / either;
    }
};

// The pilot's options as scripts/run passes them.
const char* const kTourPilot =
    "--autoplay --seed 2 --matches 1 --skill 2 --tutorial-every 0 --sheet-every 15";
// The HUD's names: the player's from x 2 at the left, the opponent's ending at the right,
// on the band above the edge at y 7, which crosses them.
constexpr int kHudEdgeRow = 7;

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
    // One match, every check held, of a minute and a half of game time (60 ms frames).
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
    // The match the summary announced: its two names, in the same font on the HUD.
    const auto summary = std::find_if(captures.rbegin(), captures.rend(),
                                      [&](const std::string& c) { return screenOf(c) == "Summary"; });
    ASSERT_NE(summary, captures.rend());
    const LibpngImage announced = frame("tour/" + *summary), played = frame("tour/match-1-015s.png");
    const std::vector<Ink> summaryText = summaryLines(announced);
    ASSERT_GE(summaryText.size(), 3u) << "the player, \"against\", the opponent";
    const struct {
        const char* who;
        Ink onSummary, onHud;
    } names[] = {{"the player", summaryText[0], ink(played, 0, 0, 160, 12, kHudEdgeRow)},
                 {"the opponent", summaryText[2], ink(played, 320, 0, 480, 12, kHudEdgeRow)}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.who);
        EXPECT_EQ(n.onSummary.x1 - n.onSummary.x0, n.onHud.x1 - n.onHud.x0) << "the name's width";
        EXPECT_GT(sameText(announced, n.onSummary, played, n.onHud, kHudEdgeRow), 0.9)
            << "the name's letters";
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

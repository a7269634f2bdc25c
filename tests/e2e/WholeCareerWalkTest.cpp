// A whole career played to its credits in the headless game (tests/support/Walk.h), on
// a copy of the built bundle (tests/support/BundleVariant.h) whose krox.cfg enables the
// cheats and whose fame table 13 is short: its thresholds close together, so that a
// career that loses every match ends after twelve events and nine matches. The wrestler
// is created with the editor's defaults and saved by its save key; from the first
// career menu on, rules of the script play: the next event, the intros and dialogues
// by Next and Skip, every decision's second answer, each match lost by the lose code
// on the developer keypad, the outros and rewards skipped, the wrestling style and the
// attribute points taken as offered. Each rule's view is captured at each entry it stays
// on as career/whole-<View>-<n>.png (kept under $KROX_KEEP_FRAMES).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/BundleVariant.h"
#include "support/SavedGames.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
namespace at = shell::at;

// The career takes some 330 s of game time (about 5500 frames, nine matches with the
// 3D pass) and about 30 s of wall time on two loaded cores; a hung run is ended well
// before ctest's 600 s.
constexpr int kWholeCareerSeconds = 300;
// The game time the career may take from its first menu to the credits.
constexpr int kCareerGameSeconds = 900;

// Table 13 of the short career: attribute milestones 0-15 (values the built table has
// too, so the fame stars stay as many), the unused row 16, thresholds 17-24.
constexpr int kShortMilestones[16] = {1500,  3000,  4000,  4500,  6000,  7500,  8000,  9000,
                                      11000, 12000, 13000, 15000, 16000, 17500, 20000, 21000};
constexpr int kShortThresholds[8] = {2500, 2550, 5200, 5300, 5400, 5500, 5700, 5900};

std::string shortFameTable() {
    std::ostringstream text;
    text << "# The short career's fame milestones (see data/tables/13-fame-milestones.tbl).\n"
         << "table Table.FAME_MILESTONES FameMilestoneTable\ncolumns 4\nrows 25\n";
    for (int r = 0; r < 16; ++r)
        text << r << ": " << kShortMilestones[r] << "\n";
    text << "16: 0\n";
    for (int r = 0; r < 8; ++r)
        text << 17 + r << ": " << kShortThresholds[r] << "\n";
    return text.str();
}

std::string careerTap(Point p) {
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// The lose code: its "#" ends the match at once, so the keypad is closed ("ok") on the
// outro, where its frame covers nothing of the outro's.
constexpr const char* kLoseCode = "*5673#";

// The rules that play the career from its menu on; each view they handle is also
// captured at each entry.
void armCareerRules(Walk& walk) {
    struct Capture {
        const char* view;
        double after;
    };
    // Captured before the rule's first tap.
    const Capture captures[] = {{"CareerMenu", 0.3},
                                {"EventConfirmation", 0.3},
                                {"GameIntro", 0.3},
                                {"GameIntroDecision", 0.3},
                                {"GameIntroDecisionComment", 0.3},
                                {"Game", 2.5},
                                {"MatchOutro", 0.8},
                                {"Rewards", 0.8},
                                {"SomethingUnlocked", 0.3},
                                {"CharacterMenu", 0.3},
                                {"AddAttributesEnter", 0.3},
                                {"AddAttributesMenu", 0.3},
                                {"AttributesAssigned", 0.3},
                                {"WrestlingStyleMenuEnter", 0.3},
                                {"WrestlingStyleMenu", 0.3},
                                {"WrestlingStyleAlert", 0.3},
                                {"EndingCredits", 2.5}};
    for (const Capture& c : captures)
        walk.onCapture(c.view, c.view, c.after);

    walk.onTap("CareerMenu", at::careerListItem(0, 3))
        .onTap("EventConfirmation", at::centreButton)
        .on("GameIntro", careerTap(at::centreButton), 0.5, 0.5)
        .onTap("GameIntro", at::forwardKey, 3)
        .onTap("GameIntroDecision", at::decisionItem(1, 2)) // the second answer
        .on("GameIntroDecisionComment", careerTap(at::centreButton), 0.5, 0.5)
        .typeCode("Game", kLoseCode, 3)
        .onTap("MatchOutro", at::keypadKey('k'), 0.5)
        .on("MatchOutro", careerTap(at::forwardKey), 1, 1)
        .on("MatchOutro", careerTap(at::centreButton), 1.5, 1)
        .on("Rewards", careerTap(at::forwardKey), 1, 1)
        .on("Rewards", careerTap(at::centreButton), 1.5, 1)
        .onTap("SomethingUnlocked", at::centreButton)
        .onTap("CharacterMenu", at::backKey)
        .onTap("AddAttributesEnter", at::upperSoftkey)
        .onTap("AddAttributesMenu", at::centreButton)    // Auto
        .onTap("AddAttributesMenu", at::forwardKey, 1.5) // Done
        .onTap("AttributesAssigned", at::centreButton)
        .onTap("WrestlingStyleMenuEnter", at::centreButton)
        .onTap("WrestlingStyleMenu", at::centreButton) // the first style
        .onTap("WrestlingStyleAlert", at::upperSoftkey)
        .onTap("EndingCredits", at::forwardKey, 3);
}

class WholeCareerWalkTest : public krox::test::WalkTest {
protected:
    std::string documents() const { return (dir / "documents").string(); }

    // Each nonzero scene once, in the order first played: a scene's intro and decision
    // views come back several times, scene 0 (a match's entrances) between scenes.
    std::vector<int> careerScenes() const {
        std::vector<int> scenes;
        for (int s : cutScenesEntered())
            if (s != 0 && (scenes.empty() || scenes.back() != s))
                scenes.push_back(s);
        return scenes;
    }
    struct Match {
        int scene;      // the last career scene before it
        double seconds; // game time from the match view to its outro
    };
    std::vector<Match> matches() const {
        std::vector<Match> found;
        std::vector<int> scenes = cutScenesEntered();
        std::size_t sceneIndex = 0;
        int lastScene = 0;
        double gameEntered = -1;
        for (const Entry& e : entries()) {
            if (e.view == "GameIntro" || e.view == "GameIntroDecision" ||
                e.view == "GameIntroDecisionComment") {
                if (sceneIndex < scenes.size() && scenes[sceneIndex] != 0)
                    lastScene = scenes[sceneIndex];
                ++sceneIndex;
            } else if (e.view == "Game") {
                gameEntered = e.time;
            } else if (e.view == "MatchOutro" && gameEntered >= 0) {
                found.push_back({lastScene, e.time - gameEntered});
                gameEntered = -1;
            }
        }
        return found;
    }
};

// From an empty documents folder: 18 -> Play -> 87 -> Career -> 49 -> Yes -> 70 -> 71
// -> the save key -> 62 -> 30 -> 37, then the rules to the credits and back to the
// career menu. The game file then holds the career's end: stage 25, fame 5950 (the
// last threshold plus the final's), brand 0 (the second answers), style 0 (the first
// offered); a restart with the same documents lists the wrestler.
TEST_F(WholeCareerWalkTest, ACareerLostThroughoutReachesTheCredits) {
    testing_support::BundleVariant bundle("whole-career");
    bundle.enableCheats();
    ASSERT_EQ(bundle.compileDatabase({{"13-fame-milestones.tbl", shortFameTable()}}), "");
    const std::string withBundle = " --bundle " + bundle.directory();

    Walk walk("career", "whole", kWholeCareerSeconds);
    armCareerRules(walk);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(0, 4), "FirstCareerAlert")
        .tap(at::upperSoftkey, "LoadCawEditor", false)
        .await("CawEditor", true, 30)
        .tap(at::forwardKey, "SaveCharacter", false)
        .await("LoadCareerMenu", false)
        .await("CareerMenu", false)
        .await("EndingCredits", false, kCareerGameSeconds)
        .off("CareerMenu")
        .await("SaveGame", false, 60)
        .await("LoadCareerMenu", false)
        .await("CareerMenu")
        .quit();
    const auto start = std::chrono::steady_clock::now();
    const int status = run(walk, withBundle);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(status, 0) << output;
    expectCaptures(walk);
    const std::vector<std::string> created = viewsAfterBoot();
    ASSERT_GE(created.size(), 7u) << output;
    EXPECT_EQ(std::vector<std::string>(created.begin(), created.begin() + 7),
              std::vector<std::string>(walk.views().begin(), walk.views().begin() + 7))
        << "the wrestler created and saved, then the career menu";

    // The career scenes in the order of the stages, brand 0's (11-13) after the
    // decision of scene 7, every title match lost (18, 23, 28).
    EXPECT_EQ(careerScenes(), (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14,
                                                15, 16, 18, 19, 20, 21, 23, 24, 25, 26, 28}))
        << output;
    const std::vector<Match> played = matches();
    EXPECT_EQ(played.size(), 9u) << output;
    const std::vector<std::string> views = allViews();
    EXPECT_EQ(std::count(views.begin(), views.end(), "EventConfirmation"), 12) << "twelve events";
    EXPECT_EQ(std::count(views.begin(), views.end(), "EndingCredits"), 1);
    EXPECT_EQ(std::count(views.begin(), views.end(), "WrestlingStyleMenu"), 1);
    EXPECT_EQ(views.back(), "CareerMenu");
    // Each rule's view captured at each entry it stayed on.
    struct Captured {
        const char* view;
        int count;
    };
    for (const Captured& c :
         {Captured{"EventConfirmation", 12}, Captured{"Game", 9}, Captured{"MatchOutro", 9},
          Captured{"WrestlingStyleMenu", 1}, Captured{"EndingCredits", 1}})
        for (int n = 1; n <= c.count; ++n) {
            const LibpngImage f = frame(walk.ruleCapture(c.view, n));
            EXPECT_EQ(f.width, 480) << walk.ruleCapture(c.view, n);
            EXPECT_EQ(f.height, 320) << walk.ruleCapture(c.view, n);
        }

    const auto read = testing_support::SavedGames::read(documents());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->slots.size(), 1u);
    const testing_support::SavedSlot& slot = read->slots[0];
    EXPECT_EQ(slot.stage, 25);
    EXPECT_EQ(slot.fame, 5950);
    EXPECT_EQ(slot.brand, 0);
    EXPECT_EQ(slot.style, 0);
    EXPECT_EQ(slot.matches, 9);
    EXPECT_EQ(slot.matchesWon, 0);

    std::printf("[ career   ] wall time %.1f s; matches (after scene: seconds):", wall);
    for (const Match& m : played)
        std::printf(" %d: %.1f", m.scene, m.seconds);
    std::printf("\n");

    // A restart with the same documents lists the wrestler, with the new-wrestler entry.
    Walk again("career", "whole-restart", 90);
    again.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(0, 4), "LoadWrestlerMenu")
        .await("WrestlerMenu", true, 20)
        .quit();
    ASSERT_EQ(run(again, withBundle), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), again.views()) << output;
    expectCaptures(again);
    // The row of dots over the carousel: the wrestler's and the new entry's, 22 px apart
    // around x 240, with the background between them (a third would be there).
    const LibpngImage menu = frame(again.captureOf("WrestlerMenu"));
    const std::uint32_t between = pixel(menu, 240, 11);
    EXPECT_TRUE(close(between, pixel(menu, 240, 2))) << "no dot at x 240";
    for (int x : {229, 251})
        EXPECT_FALSE(close(pixel(menu, x, 11), between, 40)) << "a dot at x " << x;
}

} // namespace

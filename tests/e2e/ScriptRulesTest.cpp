// The headless script's rules (`on <View> ...`) in the real game: when they fire, how
// often, what `off` and the end of the run stop, and a touch sequence made of several.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Walk.h"

namespace fs = std::filesystem;

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
namespace at = shell::at;

constexpr int kSeconds = 60;

class ScriptRulesTest : public krox::test::WalkTest {
protected:
    bool captured(const std::string& name) const { return fs::exists(frames / name); }
};

// The main menu opens help one second after each entry, help goes back after half a
// second, and a capture of the menu follows each entry: a loop that `off MainMenu`
// ends, with the menu's captures numbered by entry. The splashes' Start is tapped by a
// rule too, every second until the button takes it.
TEST_F(ScriptRulesTest, ARuleFiresAfterEachEntryUntilItsViewIsTurnedOff) {
    Walk walk("rules", "entry", kSeconds);
    walk.on("SplashScreen", "tap 240 300", 1, 1)
        .onTap("MainMenu", at::menuItem(3, 5), 1)
        .onTap("HelpMenu", at::backKey)
        .onCapture("MainMenu", "menu")
        .await("MainMenu", false, 30)
        .await("HelpMenu", false)
        .await("MainMenu", false)
        .await("HelpMenu", false)
        .off("MainMenu")
        .quit(3);
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), (std::vector<std::string>{"HelpMenu", "MainMenu", "HelpMenu", "MainMenu"}))
        << output;
    // Each help entry follows its menu entry by the rule's second, its tap's 0.1 s and
    // the frames the game takes to act on it.
    std::vector<Entry> views = entries();
    for (std::size_t i = 1; i < views.size(); ++i)
        if (views[i].view == "HelpMenu") {
            EXPECT_EQ(views[i - 1].view, "MainMenu");
            EXPECT_GE(views[i].time - views[i - 1].time, 1.1) << output;
            EXPECT_LE(views[i].time - views[i - 1].time, 1.3) << output;
        }
    EXPECT_TRUE(captured(walk.ruleCapture("menu", 1)));
    EXPECT_TRUE(captured(walk.ruleCapture("menu", 2)));
    EXPECT_FALSE(captured(walk.ruleCapture("menu", 3))) << "the third entry came after off";
    EXPECT_EQ(frame(walk.ruleCapture("menu", 1)).argb, frame(walk.ruleCapture("menu", 2)).argb);
}

// A rule with `every` fires while its view stays; one armed while its view is shown
// counts that moment as the entry; one whose view is left before its time does not
// fire; the run's end stops them (a quit, or one second after the last line), and
// they do not keep it going.
TEST_F(ScriptRulesTest, EveryRepeatsWhileTheViewStaysUntilTheRunEnds) {
    ASSERT_EQ(runScript("0 on StartSplashShow after 2 capture rules/left\n" // shown for 1.08 s
                        "0 on SplashScreen after 0.5 every 1 capture rules/every\n"
                        "0 await SplashScreen 10\n"
                        "+1 on SplashScreen after 0.25 capture rules/armed.png\n"
                        "+2.2 quit\n", // 3.2 s into the splash
                        kSeconds),
              0)
        << output;
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(captured("rules/every-" + std::to_string(n) + ".png")) << n;
    EXPECT_FALSE(captured("rules/every-4.png")) << "a firing after the quit";
    EXPECT_TRUE(captured("rules/armed-1.png"));
    EXPECT_FALSE(captured("rules/armed-2.png"));
    EXPECT_FALSE(captured("rules/left-1.png")) << "a firing after its view was left";
    EXPECT_EQ(frame("rules/every-1.png").argb, frame("rules/armed-1.png").argb) << "the first splash";

    // No quit: the run ends one second after the await was met, at 0.5 and 0.85 s of
    // the rule's firings, not at its third.
    ASSERT_EQ(runScript("0 on SplashScreen every 0.35 capture rules/end\n"
                        "0 await SplashScreen 10\n",
                        kSeconds),
              0)
        << output;
    EXPECT_TRUE(captured("rules/end-1.png"));
    EXPECT_TRUE(captured("rules/end-2.png"));
    EXPECT_FALSE(captured("rules/end-3.png"));
    EXPECT_EQ(allViews().back(), "SplashScreen") << output;
}

// Several rules on one view make a sequence: the keypad's gesture in the corner and
// the test-mode code typed on its keys, answered by the "TST true" banner on white.
TEST_F(ScriptRulesTest, SeveralRulesOnOneViewMakeAGestureAndTypeACode) {
    Walk walk("rules", "code", kSeconds);
    walk.typeCode("SplashScreen", "*8378#k").onCapture("SplashScreen", "banner", 4.6);
    walk.await("SplashScreen", false).quit(5);
    ASSERT_EQ(run(walk), 0) << output;
    LibpngImage banner = frame(walk.ruleCapture("banner", 1));
    EXPECT_EQ(pixel(banner, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(banner, 474, 314), 0xFFFFFFu);
    int dark = 0;
    for (int y = 160; y < 180; ++y)
        for (int x = 200; x < 280; ++x)
            dark += pixel(banner, x, y) < 0x404040;
    EXPECT_GT(dark, 30) << "the banner's text";
}

} // namespace

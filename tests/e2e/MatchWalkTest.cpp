// Matches set up and played by touch in the headless game (tests/support/Walk.h),
// captured as select/<walk>-<step>-<View>.png and match/<walk>-<step>-<View>.png (kept
// under $KROX_KEEP_FRAMES): the exhibition's wrestler menu with its previews and locked
// pick, the match settings, and the quick match's random set-up, each into the match;
// and tutorial 2 from the main menu into its match. Each walk checks the views entered
// in order, by name, and the pixels the screens fix: the wrestler menu's grey
// gradient, the dots' decoded art along their row, the locked notice's strip and the
// busy sign; the match's load on black and the busy indicator of its opening.
//
// The preview's loading view (LoadWrestler) appears wherever the highlighted wrestler's
// preview is due: 800 ms after the last arrow step, and on entering the sub menu with
// a wrestler not shown yet.
//
// The exhibition is played through: its entrance skipped, a whole match under the time
// limit in which the player touches nothing, the rematch, and out through the pause
// menu's quit; the quick match goes from its intro through the pause menu's quit. The
// tutorial's whole walk goes through its match, first dialogue, hint, pause menu,
// in-match help and the quit back to the main menu.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/SampleBundle.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
namespace at = shell::at;

// Menu walks end within seconds; a hung one is ended after a minute.
constexpr int kWalkSeconds = 60;
// The exhibition's carousel of the eleven roster wrestlers, in a fresh game.
constexpr int kRoster = 11;

// The centre pixel of the bundle's carousel dots as the game decodes them: plain and
// locked, each idle (image 0) and highlighted (image 1).
struct DotColours {
    std::uint32_t plain[2] = {}, locked[2] = {};
    std::string error;

    DotColours() {
        using defaultpkg::AppZEBKROX;
        defaultpkg::StaticData::__clinit();
        {
            testing_support::SampleBundle bundle;
            AppZEBKROX::Instance = new AppZEBKROX();
            if (!bundle.load()) {
                error = bundle.error;
            } else {
                for (int k = 0; k < 2; ++k) {
                    plain[k] = centre(defaultpkg::Outfit::DotPlain, k);
                    locked[k] = centre(defaultpkg::Outfit::DotLocked, k);
                }
            }
        }
        defaultpkg::StaticData::__clfinalize();
    }
    static std::uint32_t centre(int outfit, int k) {
        auto image = defaultpkg::AppZEBKROX::getOutfitImage(outfit, k);
        if (image == nullptr)
            return 0xFF00FF;
        auto rgb = defaultpkg::AppZEBKROX::Array<int>::create(1);
        image->getRGB(rgb, 0, 1, image->getWidth() / 2, image->getHeight() / 2, 1, 1);
        return static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF;
    }
};

const DotColours& dots() {
    static const DotColours colours;
    return colours;
}

// About a minute of game time with the 3D pass; a hung walk is ended after three.
constexpr int kMatchWalkSeconds = 180;
// A whole match under the time limit and a rematch's start, about 3200 frames: some
// 15 s of wall time on two idle cores, under 40 s with four such walks sharing them; a
// hung walk is ended after five minutes, within ctest's limit.
constexpr int kWholeMatchWalkSeconds = 300;
// The time limit's match lasts 4320 ticks, two a frame of 60 ms of game time.
constexpr double kTimeLimitSeconds = 4320 / 2 * 0.06;
// The player's health bar at the top left, red while full up to x 190.
constexpr Point kPlayerHealthEnd{180, 17};
constexpr std::uint32_t kHealthRed = 0xE53218;

// What the game draws from the bundle, read in-process once: the busy indicator's dot
// colours (the dot at (27, 16) of each of outfit 106's images) and the width of the
// tutorial trainee's name (string 532) in the HUD's name font.
struct SampleLooks {
    std::set<std::uint32_t> dot;
    int traineeNameWidth = 0;
    std::string error;

    SampleLooks() {
        using defaultpkg::AppZEBKROX;
        defaultpkg::StaticData::__clinit();
        {
            testing_support::SampleBundle bundle;
            AppZEBKROX::Instance = new AppZEBKROX();
            if (!bundle.load()) {
                error = bundle.error;
            } else {
                for (int k = 0; k < 8; ++k)
                    if (auto image = AppZEBKROX::getOutfitImage(106, k)) {
                        auto rgb = AppZEBKROX::Array<int>::create(1);
                        image->getRGB(rgb, 0, 1, 27, 16, 1, 1);
                        dot.insert(static_cast<std::uint32_t>(rgb[0]) & 0xFFFFFF);
                    }
                traineeNameWidth =
                    AppZEBKROX::stringWidth(defaultpkg::CFonts::NAME, AppZEBKROX::getString(532));
            }
        }
        defaultpkg::StaticData::__clfinalize();
    }
};

const SampleLooks& sampleLooks() {
    static const SampleLooks looks;
    return looks;
}

class MatchWalkTest : public krox::test::WalkTest {
protected:
    // The busy indicator (outfit 106) at the centre: one of its dots.
    void expectBusyIndicator(const LibpngImage& f, const std::string& what) const {
        ASSERT_EQ(sampleLooks().error, "");
        bool dot = false;
        for (std::uint32_t c : sampleLooks().dot)
            dot = dot || close(pixel(f, 240 - 16 + 27, 160 - 16 + 16), c);
        EXPECT_TRUE(dot) << what << ": the busy indicator at the centre";
    }
    // The match's load on black, and the busy indicator at the centre of its opening.
    void expectLoadAndOpening(const Walk& walk) const {
        LibpngImage load = frame(walk.captureOf("LoadGame"));
        for (Point p : {Point{0, 0}, Point{479, 0}, Point{0, 319}, Point{479, 319}})
            EXPECT_EQ(pixel(load, p.x, p.y), 0u) << "the match's load on black";
        expectBusyIndicator(frame(walk.captureOf("OpenGame")), "the match's opening");
    }
    // The pause menu's quit: the question, Yes, and the menu's load into the main menu.
    static void quitFromPause(Walk& walk) {
        walk.tap(at::forwardKey, "Pause")
            .tap(at::listItem(3, 4), "ConfirmQuitToMenu")
            .tap(at::upperSoftkey, "LoadMenu", false)
            .await("MainMenu");
    }
    void expectNoWrestlerMenu() const {
        for (const std::string& view : viewsAfterBoot())
            EXPECT_NE(view, "WrestlerMenu") << "no career wrestler menu on the way";
    }
    // Something of the match shows at `p` of a screen standing on it.
    void expectMatchBehind(const Walk& walk, const std::string& view, Point p) const {
        EXPECT_NE(pixel(frame(walk.captureOf(view)), p.x, p.y), 0u) << view << ": the match behind";
    }
    void expectGreyGradient(const LibpngImage& f, const std::string& what) const {
        EXPECT_TRUE(close(pixel(f, 420, 0), 0x212121, 4)) << what << ": the gradient's top row";
        EXPECT_TRUE(close(pixel(f, 420, 319), 0xC8C8C8, 4)) << what << ": its bottom row";
    }
    // The sub menu's row of eleven dots with `highlighted` lit, `taken` (or -1) drawn
    // locked, and the single inactive dot on top.
    void expectDots(const LibpngImage& f, int highlighted, int taken, const std::string& what) const {
        ASSERT_TRUE(dots().error.empty()) << dots().error;
        for (int i = 0; i < kRoster; ++i) {
            const Point p = at::carouselDot(i, kRoster, at::wrestlerSubMenuDots);
            const int k = i == highlighted ? 1 : 0;
            const std::uint32_t want = i == taken ? dots().locked[k] : dots().plain[k];
            EXPECT_TRUE(close(pixel(f, p.x, p.y), want)) << what << ": dot " << i;
        }
        const Point top = at::carouselDot(0, 1, 4);
        EXPECT_TRUE(close(pixel(f, top.x, top.y), dots().locked[1])) << what << ": the inactive top dot";
    }
    // The coloured pixels in [x0, x1) x [y0, y1) over the grey gradient: by default
    // around the screen's centre, the busy sign's or the model's.
    int busyPixels(const LibpngImage& f, int x0 = 220, int y0 = 140, int x1 = 260, int y1 = 180) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = pixel(f, x, y);
                const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                n += std::abs(r - b) > 24 || std::abs(g - b) > 24 ? 1 : 0;
            }
        return n;
    }
    // Those of the model's head and shoulders, above the locked notice's strip.
    int modelTopPixels(const LibpngImage& f) const { return busyPixels(f, 200, 64, 280, 128); }
    // Seconds between the first entries into `from` and then `to` after it, from the
    // n-th entry of `from` (0 the first).
    double gap(const std::string& from, int nth, const std::string& to) const {
        double start = -1;
        for (const Entry& e : entries()) {
            if (start < 0 && e.view == from && nth-- == 0)
                start = e.time;
            else if (start >= 0 && e.view == to)
                return e.time - start;
        }
        return -1;
    }
};

// The exhibition by touch: the player's pick after two arrow steps (one preview
// load), the opponent's pick past the player's own (locked, grey, no load, Select not
// offered), difficulty, rules 3, venue 1, the summary, into the match; the entrance
// skipped, the match left to the computer until the clock ends it, the rematch list,
// the rematch into its match and out through the pause menu's quit.
TEST_F(MatchWalkTest, ExhibitionPlayedThrough) {
    Walk walk("select", "exhibition", kWholeMatchWalkSeconds);
    // The match's last seconds, its clock at 0:04.
    walk.onCapture("Game", "late", kTimeLimitSeconds - 4.6)
        .boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(1, 4), "LoadWrestlerMenu")
        .await("WrestlerSubMenu", true, 20) // roster 0 loaded with the menu, picking the player
        .tapOnly(at::carouselRight)
        .tapOnly(at::carouselRight, 0.3)
        .await("LoadWrestler") // 800 ms after the second step: entry 2 only
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "WrestlerSubMenu", false) // the player is entry 2; entry 0 not shown yet
        .await("LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tapOnly(at::carouselRight)
        .tapHere(at::carouselRight, "WrestlerSubMenu") // entry 2: the player's own
        .tap(at::carouselRight, "LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "Difficulty")
        .tap(at::nextSection, "Difficulty")
        .tap(at::centreButton, "Rules")
        .tap(at::nextSection, "Rules", false)
        .tap(at::nextSection, "Rules", false)
        .tap(at::nextSection, "Rules")
        .tap(at::centreButton, "Venue")
        .tap(at::nextSection, "Venue")
        .tap(at::centreButton, "Summary")
        .tap(at::centreButton, "LoadGame")
        .await("OpenGame")
        .await("GameIntro")          // the entrance
        .tap(at::forwardKey, "Game") // skipped; then no touch until the clock ends the match
        .await("MatchOutro", true, int(kTimeLimitSeconds) + 10)
        .await("MatchOutroDecision")
        .tap(at::decisionItem(0, 2), "LoadGame", false) // Rematch
        .await("OpenGame", false)
        .await("GameIntro", false)
        .tap(at::forwardKey, "Game");
    quitFromPause(walk);
    walk.quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectNoWrestlerMenu();

    // Picking the player: the gradient, entry 0 lit; then entry 2 lit, loading.
    const LibpngImage first = frame(walk.captureOf("WrestlerSubMenu", 0));
    expectGreyGradient(first, "the first pick");
    expectDots(first, 0, -1, "the first pick");
    const LibpngImage loading = frame(walk.captureOf("LoadWrestler", 0));
    expectGreyGradient(loading, "loading");
    expectDots(loading, 2, -1, "loading");
    EXPECT_GT(busyPixels(loading), 40) << "the busy sign at the centre, no model behind it";
    expectBusyIndicator(loading, "loading the preview");
    EXPECT_GT(busyPixels(first), 1000) << "the turning model at the centre";
    const double load = gap("WrestlerSubMenu", 0, "LoadWrestler");
    // The capture 0.5 s after the entry, the taps 0.5 and 0.8 s after it.
    EXPECT_GE(load, 0.5 + 0.5 + 0.3 + 0.8) << "800 ms after the second of two taps 0.3 s apart";
    EXPECT_LT(load, 0.5 + 0.5 + 0.3 + 0.8 + 0.3);
    const double shown = gap("LoadWrestler", 0, "WrestlerSubMenu");
    EXPECT_GT(shown, 1.0) << "the loading view stays over a second";
    EXPECT_LT(shown, 1.2);

    // The opponent's pick on the player's own: the locked notice over the model's place,
    // the pick's dot locked, no Select button.
    const LibpngImage locked = frame(walk.captureOf("WrestlerSubMenu", 3));
    expectDots(locked, 2, 2, "the player's own pick");
    EXPECT_EQ(pixel(locked, 2, 150), 0u) << "the notice's black strip";
    const LibpngImage offered = frame(walk.captureOf("WrestlerSubMenu", 2));
    EXPECT_NE(pixel(offered, at::centreButton.x, at::centreButton.y),
              pixel(locked, at::centreButton.x, at::centreButton.y))
        << "Select is offered for entry 0 and not for the player's own";
    EXPECT_TRUE(close(pixel(locked, at::centreButton.x, at::centreButton.y), pixel(locked, 420, 300), 6))
        << "only the gradient where Select was";
    EXPECT_EQ(modelTopPixels(locked), 0) << "the pick's model untextured: grey";
    EXPECT_GT(modelTopPixels(offered), 1000) << "entry 0's model textured";

    // The match: its load and opening; the clock, not a pin, ends it 2160 frames after
    // the match view is entered (the last steps let the winner get up).
    expectLoadAndOpening(walk);
    const double match = gap("Game", 0, "MatchOutro");
    EXPECT_GE(match, kTimeLimitSeconds) << "the time limit's 2:00";
    EXPECT_LT(match, kTimeLimitSeconds + 1.5);
    // The player's health full at the start, worn down by the end, full again in the
    // rematch.
    const Point h = kPlayerHealthEnd;
    EXPECT_TRUE(close(pixel(frame(walk.captureOf("Game", 0)), h.x, h.y), kHealthRed)) << "the first start";
    EXPECT_FALSE(close(pixel(frame(walk.ruleCapture("late", 1)), h.x, h.y), kHealthRed)) << "the end";
    EXPECT_TRUE(close(pixel(frame(walk.captureOf("Game", 1)), h.x, h.y), kHealthRed)) << "the rematch";
    expectMatchBehind(walk, "MatchOutroDecision", {20, 20});
    expectMatchBehind(walk, "Pause", {20, 20});
    expectMatchBehind(walk, "ConfirmQuitToMenu", {20, 20});
}

// The exhibition set-up's back keys: from the difficulty back to the opponent's pick
// (Leave offered), back to the player's pick, and out to the game modes.
TEST_F(MatchWalkTest, ExhibitionBackKeys) {
    Walk walk("select", "exhibition-back", kWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(1, 4), "LoadWrestlerMenu", false)
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "WrestlerSubMenu", false) // the player is entry 0; entry 1 is shown
        .await("LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tap(at::centreButton, "Difficulty")
        .tap(at::backKey, "WrestlerSubMenu")        // picking the opponent again: Leave
        .tap(at::backKey, "WrestlerSubMenu", false) // picking the player: entry 0 again
        .await("LoadWrestler", false)
        .await("WrestlerSubMenu")
        .tap(at::backKey, "GameModeMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectDots(frame(walk.captureOf("WrestlerSubMenu", 2)), 1, 0, "back from the difficulty");
    expectDots(frame(walk.captureOf("WrestlerSubMenu", 3)), 0, -1, "picking the player again");
}

// The quick match: its summary and back, again, then into the match, its entrance
// skipped, and out through the pause menu's quit.
TEST_F(MatchWalkTest, QuickMatch) {
    Walk walk("select", "quick", kMatchWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(2, 4), "Summary")
        .tap(at::backKey, "GameModeMenu")
        .tap(at::menuItem(2, 4), "Summary")
        .tap(at::centreButton, "LoadGame")
        .await("OpenGame")
        .await("GameIntro")
        .tap(at::forwardKey, "Game");
    quitFromPause(walk);
    walk.quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectNoWrestlerMenu();
    expectLoadAndOpening(walk);
    expectMatchBehind(walk, "Pause", {20, 20});
    expectMatchBehind(walk, "ConfirmQuitToMenu", {20, 20});
}

// Tutorial 2 into its match's load (99, on black) and opening (10, the busy indicator
// over the match).
TEST_F(MatchWalkTest, TheTutorialsLoadAndOpening) {
    Walk walk("match", "tutorial-opening", kMatchWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(3, 4), "TutorialSelect")
        .tap(at::menuItem(1, 3), "LoadGame")
        .await("OpenGame")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectLoadAndOpening(walk);
}

// Taps meant for a cut scene act on it alone. Next and Skip share their places with the
// match's Hint and Pause: the dialogue is tapped on with Next while a second finger rests
// on Skip; as the last Next brings the match back, a quick second tap lands on Next's
// place before the match shows and the resting finger lifts over Pause. Neither opens
// the hint or pauses; the hint waiting then opens for a tap on the match as shown.
TEST_F(MatchWalkTest, ATapOnACutSceneDoesNotCarryIntoTheMatch) {
    Walk walk("match", "carried-tap", kMatchWalkSeconds);
    const auto point = [](Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(3, 4), "TutorialSelect")
        .tap(at::menuItem(1, 3), "LoadGame", false)
        .await("OpenGame", false, 30)
        .await("Game", false, 60)
        .await("GameIntro", false, 60)
        .on("GameIntro", "down 5 " + point(at::forwardKey), 0.5)
        .on("GameIntro", "tap " + point(at::centreButton), 1.5, 1.5)
        .on("Game", "tap " + point(at::centreButton), 0.02)
        .on("Game", "up 5 " + point(at::forwardKey), 0.3)
        .onCapture("Game", "back", 0.45)
        .await("Game", false, 60)
        .off("GameIntro")
        .tap(at::centreButton, "Hint")
        .off("Game")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    // The match as the scene left it, its Hint button up at the centre as Next was.
    const LibpngImage back = frame(walk.ruleCapture("back", 1));
    const LibpngImage hint = frame(walk.captureOf("Hint"));
    EXPECT_GT(differing(back, hint, 0, 0, 480, 280), 1000) << "the hint's panel over the match";
}

// An ordinary double tap on a cut scene's Skip, 0.3 s apart: the first ends the scene,
// the second lands on the match's Pause in the same place while the match settles and
// does nothing. A deliberate tap on Pause a second later pauses the match.
TEST_F(MatchWalkTest, ADoubleTapOnSkipLeavesTheMatchRunning) {
    Walk walk("match", "double-tap", kMatchWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu", false)
        .tap(at::menuItem(3, 4), "TutorialSelect", false)
        .tap(at::menuItem(1, 3), "LoadGame", false)
        .await("OpenGame", false, 30)
        .await("Game", false, 60)
        .await("GameIntro", false, 60)
        .tapOnly(at::forwardKey, 1.5)
        .tapOnly(at::forwardKey, 0.3)
        .tapOnly(at::forwardKey, 1.0)
        .await("Pause")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), (std::vector<std::string>{"GameModeMenu", "TutorialSelect", "LoadGame",
                                                          "OpenGame", "Game", "GameIntro", "Game", "Pause"}))
        << output;
    const std::vector<Entry> seen = entries();
    ASSERT_GE(seen.size(), 2u);
    const Entry& match = seen[seen.size() - 2];
    const Entry& pause = seen.back();
    ASSERT_EQ(match.view, "Game");
    EXPECT_GT(pause.time - match.time, 1.0) << "paused by the tap a second on, not by the double tap";
}

// The whole walk: the match, its first dialogue (Next until the match is back), the
// hint it offers, the pause menu with the sound switch, the in-match help's two
// chapters, back into the match and out through the quit question to the main menu.
TEST_F(MatchWalkTest, TheTutorialMatch) {
    Walk walk("match", "tutorial", kMatchWalkSeconds);
    const Point sound = at::listItem(1, 4), help = at::listItem(2, 4), quit = at::listItem(3, 4);
    walk.onCapture("Game", "instruction", 1.5)
        .boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(3, 4), "TutorialSelect")
        .tap(at::menuItem(1, 3), "LoadGame")
        .await("OpenGame")
        .await("Game", false)
        // The first dialogue: Next until the match is back.
        .await("GameIntro")
        .on("GameIntro",
            "tap " + std::to_string(at::centreButton.x) + " " + std::to_string(at::centreButton.y), 1.5, 1.5)
        .await("Game", true, 60)
        .off("GameIntro")
        // The hint, when the tutorial offers it.
        .on("Game", "tap " + std::to_string(at::centreButton.x) + " " + std::to_string(at::centreButton.y), 1,
            1)
        .await("Hint", true, 60)
        .off("Game")
        .tap(at::centreButton, "Game")
        .tap(at::forwardKey, "Pause")
        .tap(sound, "PauseSoundSelected", false)
        .await("Pause")
        .tap(help, "HelpMenu")
        .tap(at::listItem(0, 2), "Help")
        .tap(at::backKey, "HelpMenu", false)
        .tap(at::backKey, "Pause", false)
        .tap(at::listItem(0, 4), "Game", false)
        .tap(at::forwardKey, "Pause", false)
        .tap(quit, "ConfirmQuitToMenu")
        .tap(at::upperSoftkey, "LoadMenu", false)
        .await("MainMenu", false)
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);

    expectLoadAndOpening(walk);
    const SampleLooks& looks = sampleLooks();

    // The HUD's band and edge between the player's name (from x 2) and the badge (from
    // x 240 - 54).
    LibpngImage match = frame(walk.captureOf("Game"));
    const int between = (2 + looks.traineeNameWidth + 240 - 54) / 2;
    ASSERT_LT(2 + looks.traineeNameWidth, between);
    EXPECT_TRUE(close(pixel(match, between, 3), 0x1E1E1E, 2)) << "the HUD's band";
    EXPECT_TRUE(close(pixel(match, between, 7), 0xC0C7CD, 2)) << "its edge";
    LibpngImage instruction = frame(walk.ruleCapture("instruction", 1));
    EXPECT_TRUE(close(pixel(instruction, 26, 54), 0xE3E3E3, 2)) << "the instruction bubble's rim";
    EXPECT_TRUE(close(pixel(instruction, 26, 55), 0x111111, 2)) << "its body";

    LibpngImage dialogue = frame(walk.captureOf("GameIntro"));
    EXPECT_EQ(pixel(dialogue, 240, 20), 0u) << "the letterbox";
    EXPECT_EQ(pixel(dialogue, 100, 300), 0u);

    EXPECT_TRUE(close(pixel(frame(walk.captureOf("Hint")), 28, 62), 0x707070)) << "the hint's panel edge";

    expectMatchBehind(walk, "Pause", {20, 20});
    expectMatchBehind(walk, "ConfirmQuitToMenu", {20, 20});
    expectMatchBehind(walk, "HelpMenu", {20, 20});
    expectMatchBehind(walk, "Help", {20, 20});
}

} // namespace

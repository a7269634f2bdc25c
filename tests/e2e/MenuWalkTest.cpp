// The menus walked by touch in the headless game (tests/support/Walk.h), captured as
// menu-flow/<walk>-<step>-<View>.png (kept under $KROX_KEEP_FRAMES). Each walk checks
// the views entered in order and a few pixels the screens fix (colours from the code,
// or from the bundle's own decoded sprites). And the boot to the main menu heard through --record-audio:
// silence, then the menu music fading in.
//
// Where the walks stop: career at the first-career alert (view 49), where
// CareerWalkTest goes on; the tutorial list, from which MatchWalkTest goes into the
// tutorial match. The exhibition's wrestler menus and the match settings are walked in
// MatchWalkTest.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AudioFile.h"
#include "support/SampleSprites.h"
#include "support/Walk.h"

namespace fs = std::filesystem;

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
using testing_support::sampleSprites;
namespace at = shell::at;

// Menu walks end within seconds; a hung one is ended after a minute.
constexpr int kMenuWalkSeconds = 60;

class MenuWalkTest : public krox::test::WalkTest {
protected:
    // The light top edge of the text and list panels.
    void expectPanel(const Walk& walk, const std::string& view) const {
        EXPECT_TRUE(close(pixel(frame(walk.captureOf(view)), 40, 64), 0x707070))
            << view << ": the panel's edge";
    }
    // The menu picture behind a menu of `count` items, and the first button's fill.
    void expectMenu(const Walk& walk, const std::string& view, int count) const {
        ASSERT_EQ(sampleSprites().error, "");
        LibpngImage f = frame(walk.captureOf(view));
        EXPECT_TRUE(close(pixel(f, 0, 0), sampleSprites().menuCorner))
            << view << ": the menu picture's corner";
        Point fill = at::menuButtonFill(count);
        EXPECT_TRUE(close(pixel(f, fill.x, fill.y), sampleSprites().menuButton))
            << view << ": the first button's fill";
    }
    // The vertical grey gradient behind the selection screens: its top and bottom rows.
    void expectGreyGradient(const Walk& walk, const std::string& view) const {
        LibpngImage f = frame(walk.captureOf(view));
        EXPECT_TRUE(close(pixel(f, 420, 0), 0x212121, 4)) << view << ": the gradient's top row";
        EXPECT_TRUE(close(pixel(f, 420, 319), 0xC8C8C8, 4)) << view << ": its bottom row";
    }
};

// The boot, from the first frame to the main menu, every screen captured: the platform
// initialisation's bar on white, the white splash load, the four splashes and the
// Start button, the black pause, the menu's load with its full bar, the menu.
TEST_F(MenuWalkTest, BootThroughTheSplashesToTheMainMenu) {
    Walk walk("menu-flow", "boot", kMenuWalkSeconds);
    walk.bootCapturingEveryScreen().quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(allViews(), (std::vector<std::string>{"InitialWait", "EnterInitialLoad", "StartSplashShow",
                                                    "EnterSplashScreens", "SplashScreen",
                                                    "SplashScreensShown", "LoadMenuFirst", "MainMenu"}))
        << output;
    expectCaptures(walk);
    ASSERT_EQ(sampleSprites().error, "");

    LibpngImage initial = frame(walk.captureOf("EnterInitialLoad"));
    EXPECT_EQ(pixel(initial, 2, 2), 0xFFFFFFu) << "the initialisation's screen is white";
    EXPECT_NE(pixel(initial, at::barEnd.x, at::barEnd.y), 0xFFFFFFu) << "with the bar's empty end on it";
    LibpngImage white = frame(walk.captureOf("StartSplashShow"));
    EXPECT_EQ(pixel(white, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(white, 240, 160), 0xFFFFFFu);
    LibpngImage black = frame(walk.captureOf("SplashScreensShown"));
    EXPECT_EQ(pixel(black, 240, 160), 0u);

    // Four different splashes, then the last one again with its Start button.
    std::vector<LibpngImage> splashes;
    for (int i = 0; i < 5; ++i)
        splashes.push_back(frame(walk.captureOf("SplashScreen", i)));
    for (int i = 1; i < 4; ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_NE(splashes[i].argb, splashes[j].argb) << "splashes " << j << " and " << i;
    EXPECT_EQ(pixel(splashes[4], 240, 20), pixel(splashes[3], 240, 20)) << "the last splash stays";
    EXPECT_NE(pixel(splashes[4], at::centreButton.x, at::centreButton.y),
              pixel(splashes[3], at::centreButton.x, at::centreButton.y))
        << "the Start button";

    // The menu's load fills its bar (the loads are done at once; the view stays a second).
    LibpngImage load = frame(walk.captureOf("LoadMenuFirst"));
    EXPECT_TRUE(close(pixel(load, at::barStart.x, at::barStart.y), sampleSprites().barFilled))
        << "the bar's fill";
    EXPECT_TRUE(close(pixel(load, at::barEnd.x, at::barEnd.y), sampleSprites().barFilled))
        << "filled to its end";
    EXPECT_EQ(pixel(load, 2, 2), 0u) << "on black";
    expectMenu(walk, "MainMenu", 5);
}

// The main menu, the help chapters one by one, both about pages, and back.
TEST_F(MenuWalkTest, HelpAndAbout) {
    Walk walk("menu-flow", "help", kMenuWalkSeconds);
    walk.boot().tap(at::menuItem(3, 5), "HelpMenu");
    for (int chapter = 0; chapter < 4; ++chapter)
        walk.tap(at::listItem(chapter, 4), "Help").tap(at::backKey, "HelpMenu", false);
    walk.tap(at::backKey, "MainMenu")
        .tap(at::menuItem(1, 5), "AboutView")
        .tap(at::nextSection, "AboutView")
        .tap(at::backKey, "MainMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectPanel(walk, "HelpMenu");
    expectPanel(walk, "Help");
    expectPanel(walk, "AboutView");
    // The main menu stands on the menu picture, as the game-mode menu does.
    LibpngImage menu = frame(walk.captureOf("MainMenu"));
    EXPECT_TRUE(close(pixel(menu, 0, 0), pixel(frame(walk.captureOf("AboutView")), 0, 0)));
}

// The options: sound off and on again, the volume down and up, a reset declined and
// then done, and the way out through the options save, which leaves the options record.
TEST_F(MenuWalkTest, Options) {
    Walk walk("menu-flow", "options", kMenuWalkSeconds);
    const Point sound = at::listItem(1, 3), reset = at::listItem(2, 3);
    walk.boot()
        .tap(at::menuItem(2, 5), "OptionsMenu")
        .tap(sound, "SoundSelected", false)
        .await("OptionsMenu")
        .tap(sound, "SoundSelected", false)
        .await("OptionsMenu")
        .tapHere(at::volumeMinus(sound), "OptionsMenu")
        .tapHere(at::volumePlus(sound), "OptionsMenu")
        .tap(reset, "ConfirmResetGame")
        .tap(at::lowerSoftkey, "OptionsMenu")
        .tap(reset, "ConfirmResetGame")
        .tap(at::upperSoftkey, "ResetGame")
        .await("OptionsMenu")
        .tap(at::backKey, "SaveOptions")
        .await("MainMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectPanel(walk, "OptionsMenu");
    // The reset and the save show their loading bars over the menu picture.
    for (const char* view : {"ResetGame", "SaveOptions"}) {
        LibpngImage f = frame(walk.captureOf(view));
        EXPECT_TRUE(close(pixel(f, 0, 0), sampleSprites().menuCorner)) << view;
        EXPECT_TRUE(close(pixel(f, at::barFirstPiece.x, at::barFirstPiece.y), sampleSprites().barFilled))
            << view << ": the bar";
    }
    EXPECT_TRUE(fs::exists(dir / "documents" / "kroxgd.rs")) << "the options record";
}

// A question asked again is answered by a rule: the reset's question, captured and
// declined each time it comes up, so the game never resets.
// The developer keypad's "ok" lies over the main menu's Exit and the reset question's
// Yes: closing the keypad must not press them, nor reset the saved game.
TEST_F(MenuWalkTest, TheKeypadsOkPressesNothingBeneathIt) {
    const struct {
        const char* name;
        bool reset; // on the reset question rather than the main menu
        const char* keys;
    } cases[] = {
        {"keypad-ok-menu", false, "k"}, {"keypad-ok-reset", true, "k"}, {"keypad-ok-after-0", false, "0k"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* view = c.reset ? "ConfirmResetGame" : "MainMenu";
        Walk walk("menu-flow", c.name, kMenuWalkSeconds);
        walk.typeCode(view, c.keys).onCapture(view, "closed", 4).boot();
        if (c.reset)
            walk.tap(at::menuItem(2, 5), "OptionsMenu").tap(at::listItem(2, 3), "ConfirmResetGame");
        walk.quit(5);
        ASSERT_EQ(run(walk), 0) << output;
        EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
        EXPECT_FALSE(std::filesystem::exists(dir / "documents" / "kroxgd.rs"));
        EXPECT_EQ(frame(walk.ruleCapture("closed", 1)).width, 480);
    }
}

TEST_F(MenuWalkTest, ARuleAnswersTheResetQuestionEachTime) {
    Walk walk("menu-flow", "declined", kMenuWalkSeconds);
    const Point reset = at::listItem(2, 3);
    walk.onCapture("ConfirmResetGame", "question")
        .onTap("ConfirmResetGame", at::lowerSoftkey, 1)
        .boot()
        .tap(at::menuItem(2, 5), "OptionsMenu")
        .tap(reset, "ConfirmResetGame", false)
        .await("OptionsMenu", false)
        .tap(reset, "ConfirmResetGame", false)
        .await("OptionsMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    LibpngImage first = frame(walk.ruleCapture("question", 1));
    EXPECT_EQ(first.width, 480);
    EXPECT_EQ(first.argb, frame(walk.ruleCapture("question", 2)).argb);
    EXPECT_NE(first.argb, frame(walk.captureOf("OptionsMenu", 1)).argb);
}

// The play menus: the game modes, the tutorial list and back, the quick match's summary
// and back, the career as far as its first alert.
TEST_F(MenuWalkTest, PlayMenus) {
    Walk walk("menu-flow", "play", kMenuWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(3, 4), "TutorialSelect")
        .tap(at::backKey, "GameModeMenu")
        .tap(at::menuItem(2, 4), "Summary")
        .tap(at::backKey, "GameModeMenu")
        .tap(at::menuItem(0, 4), "FirstCareerAlert", false)
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    expectMenu(walk, "GameModeMenu", 4);
    expectMenu(walk, "TutorialSelect", 3);
    expectPanel(walk, "Summary");
    expectGreyGradient(walk, "Summary");
}

// The main menu's exit through the outro's load and the outro with its logo ends
// the program with status 0.
TEST_F(MenuWalkTest, ExitThroughTheOutro) {
    Walk walk("menu-flow", "exit", kMenuWalkSeconds);
    walk.boot().tap(at::menuItem(4, 5), "LoadOutro").await("Outro");
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    LibpngImage load = frame(walk.captureOf("LoadOutro"));
    EXPECT_EQ(pixel(load, 2, 2), 0u) << "the outro's load on black";
    EXPECT_TRUE(close(pixel(load, at::barFirstPiece.x, at::barFirstPiece.y), sampleSprites().barFilled))
        << "with its bar";
    LibpngImage outro = frame(walk.captureOf("Outro"));
    EXPECT_EQ(pixel(outro, 2, 2), 0u);
    EXPECT_NE(pixel(outro, 2, 100), 0u) << "the publisher's logo band, loaded again for the outro";
}

// The boot heard: nothing until the main menu, then the menu music fading in.
TEST_F(MenuWalkTest, BootIsSilentUntilTheMenuMusicFadesIn) {
    Walk walk("menu-flow", "audio", kMenuWalkSeconds);
    walk.boot().quit(4);
    const fs::path wav = dir / "boot.wav";
    ASSERT_EQ(run(walk, " --record-audio " + wav.string()), 0) << output;
    double menu = 0;
    viewsAfterBoot(&menu);
    ASSERT_GT(menu, 10) << output;

    auto file = host::AudioFile::open(wav.string());
    ASSERT_TRUE(file);
    std::vector<std::int16_t> heard(static_cast<std::size_t>(file->packetCount()));
    ASSERT_EQ(file->readPackets(0, static_cast<std::int32_t>(heard.size()), heard.data()),
              static_cast<std::int32_t>(heard.size()));
    const double rate = 22050;
    auto index = [&](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    auto rms = [&](double from, double to) {
        double sum = 0;
        for (std::size_t i = index(from); i < index(to); ++i)
            sum += double(heard[i]) * heard[i];
        return std::sqrt(sum / double(index(to) - index(from)));
    };
    ASSERT_GT(heard.size(), index(menu + 3.5));
    for (std::size_t i = 0; i < index(menu); ++i)
        ASSERT_EQ(heard[i], 0) << "a sound at " << double(i) / rate << " s, before the menu";
    // The track starts with the menu's first frames and fades in over a second.
    EXPECT_GT(rms(menu, menu + 0.2), 0);
    EXPECT_GT(rms(menu + 2, menu + 3.5), 300);
    EXPECT_GT(rms(menu + 2, menu + 3.5), 3 * rms(menu, menu + 0.2));

    // What is heard is track 31 at the music level: after the fade the samples follow
    // the decoded file, started where the sound begins.
    auto track = host::AudioFile::open(std::string(KROX_BINARY_DIR) + "/shell/bundle/au31.ogg");
    ASSERT_TRUE(track);
    std::vector<std::int16_t> decoded(static_cast<std::size_t>(track->packetCount()));
    ASSERT_EQ(track->readPackets(0, static_cast<std::int32_t>(decoded.size()), decoded.data()),
              static_cast<std::int32_t>(decoded.size()));
    std::size_t start = index(menu);
    while (start < heard.size() && heard[start] == 0)
        ++start;
    double dot = 0, heardSquares = 0, fileSquares = 0;
    for (std::size_t i = index(1.5); i < index(3.0); ++i) {
        dot += double(heard[start + i]) * decoded[i];
        heardSquares += double(heard[start + i]) * heard[start + i];
        fileSquares += double(decoded[i]) * decoded[i];
    }
    EXPECT_GT(dot / std::sqrt(heardSquares * fileSquares), 0.95) << "the correlation with track 31";
}

} // namespace

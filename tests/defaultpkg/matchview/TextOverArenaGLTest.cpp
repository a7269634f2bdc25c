// Text over the arena stands out from what lies behind it, on the headless screen with
// the sample arena: each screen is painted by its view painter twice, with its texts
// and without them (the same frame otherwise), and every bright pixel the texts put
// down must have, within two pixels, one darker than itself by a clear margin: the
// glyphs' dark rim, whatever the arena shows behind them. Looked at: the first lines of tutorial
// 1's cut scene in the gym, before its wall and windows, with the speaker's name
// across the letterbox's edge; the announcer's line of a match's intro over the lit
// arena; the outro's fame tally over the arena and the wrestler. Frames (with and
// without the texts) are kept under $KROX_KEEP_FRAMES/text-over-arena/.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/EntrancePaths.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "support/ArenaFrames.h"

namespace {

using A = defaultpkg::AppZEBKROX;
using java::lang::String;
namespace View = defaultpkg::View;

// A pixel is the texts' when they change it to the brightness of a glyph's body
// (luminance 0-255; the glyphs' faint edges and their dark rims aside) ...
constexpr int kGlyphBody = 200;
// ... and it stands out when a pixel within two of it is darker by this much ...
constexpr int kStandsOut = 100;
// ... which this share of the texts' pixels must do.
constexpr double kReadableShare = 0.95;
// Enough pixels to be texts.
constexpr int kFewestTextPixels = 300;

int lum(std::uint32_t argb) {
    return (299 * int(argb >> 16 & 0xFF) + 587 * int(argb >> 8 & 0xFF) + 114 * int(argb & 0xFF)) / 1000;
}

class TextOverArenaGLTest : public testing_support::ArenaFramesFixture {
protected:
    TextOverArenaGLTest() : ArenaFramesFixture("text-over-arena") {}

    void SetUp() override {
        ArenaFramesFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::_clock->_time = 1000;
        A::gameClock->_time = 1000;
        A::tickNumber = 10;
        A::cameraFlashProbability = A::cameraFlashProbabilityTarget = 0;
        A::additionalModelSwitched = false;
        A::_lastTrigger = defaultpkg::Trigger::NONE;
    }

    void venue(int v, int player, int opponent) {
        dressVenue(v);
        A::SCENE = defaultpkg::entrance::sceneOfVenue(v);
        A::createSceneLights();
        dressWrestler(*A::player, player);
        dressWrestler(*A::opponent, opponent);
        A::player->name = new String(u"TRAINEE");
        A::opponent->name = new String(u"GORVAN");
    }
    static void settleCamera() {
        for (int i = 0; i < 200; ++i)
            A::tickCamera(100);
        A::updateStadiumVisibleParts();
        A::updateStadiumAlphaVisibleParts();
    }
    host::Frame painted(const std::function<void()>& painter) {
        A::prePaint(surface);
        painter();
        return frame();
    }

    // `with` and `without` the texts: every bright pixel the texts change must have a
    // much darker one within two pixels in `with`.
    void expectReadable(const host::Frame& with, const host::Frame& without, const std::string& name) {
        keepFrame(with, name);
        keepFrame(without, name + "-without-texts");
        int texts = 0, standing = 0;
        for (int y = 2; y < kHeight - 2; ++y)
            for (int x = 2; x < kWidth - 2; ++x) {
                const int l = lum(with.pixel(x, y));
                if (l < kGlyphBody || (with.pixel(x, y) & 0xFFFFFF) == (without.pixel(x, y) & 0xFFFFFF))
                    continue;
                ++texts;
                int darkest = 255;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        darkest = std::min(darkest, lum(with.pixel(x + dx, y + dy)));
                standing += l - darkest >= kStandsOut;
            }
        EXPECT_GE(texts, kFewestTextPixels) << name << ": the texts are shown";
        EXPECT_GE(standing, kReadableShare * texts)
            << name << ": " << standing << " of the texts' " << texts << " pixels stand out";
    }
};

// Tutorial 1's first dialogue as the match hands it over: the trainer close, the gym's
// wall and windows behind the line; the line typed out, under the trainer's name.
TEST_F(TextOverArenaGLTest, ATutorialsCutSceneInTheGym) {
    venue(6, 0, 11);
    A::matchRules = defaultpkg::MatchRule::TUTORIAL_1;
    A::_currentView = View::GameIntro;
    A::_entryTime = A::_clock->getTime();
    A::_timeout = A::NO_TIMEOUT;
    const defaultpkg::tutorial::Step& first = defaultpkg::tutorial::kSteps[1];
    A::tutorialDialogueFirstStringIndex = first.dialogue;
    A::tutorialDialogueCount = first.lines;
    A::tutorialPositionReset = A::tutorialAnimationReset = true;
    A::currentCutScene = defaultpkg::CutScene::TUTORIAL_1;
    A::Instance->hook_initIntro();
    for (int f = 0; f < 300 && !(A::introTBoxOn && A::introTBox->isPageFull()); ++f) {
        A::_clock->_time += 60;
        A::gameClock->_time += 60;
        A::Instance->hook_tickGameIntro();
        if (A::_textBox)
            A::_textBox->_tick();
    }
    ASSERT_TRUE(A::introTBoxOn);
    settleCamera();
    const auto painter = [] { A::Instance->paintView_GameIntro(); };
    const host::Frame with = painted(painter);
    A::introTBoxOn = false;
    const host::Frame without = painted(painter);
    A::introTBoxOn = true;
    expectReadable(with, without, "tutorial-cut-scene");
}

// A match's intro in an arena of the annual events: the announcer's line over the lit
// arena, the whole of it in view.
TEST_F(TextOverArenaGLTest, TheAnnouncersLineOverTheArena) {
    venue(3, 0, 3);
    A::matchRules = defaultpkg::MatchRule::STANDARD;
    A::_currentView = View::GameIntro;
    A::_entryTime = 0;
    A::_timeout = A::NO_TIMEOUT;
    A::introNameplateAppearTime = 0x80000000;
    A::battleDirection = 1;
    A::startLightProgram(2);
    A::currentCutScene = defaultpkg::CutScene::MATCH_INTRO;
    A::currentCutSceneType = 0;
    A::introTBox = new defaultpkg::TextBox(defaultpkg::TextBox::TYPE_PIXEL);
    A::introTBox->_init(defaultpkg::element::pack(26, 60, 428, 64), 2, 7, defaultpkg::TextBox::NO_COMMAND);
    A::introTBox->_setText(A::getTextForView_GameIntro());
    A::introTBoxOn = true;
    A::cameraDistFactor = 256;
    A::setCamera(7, 256);
    settleCamera();
    const auto painter = [] { A::Instance->paintView_GameIntro(); };
    const host::Frame with = painted(painter);
    A::introTBoxOn = false;
    const host::Frame without = painted(painter);
    expectReadable(with, without, "announcer");
}

// The outro's fame tally to its end, with the title above it, over the arena and the
// player showboating in the middle of the ring.
TEST_F(TextOverArenaGLTest, TheOutrosFameTally) {
    venue(0, 0, 3);
    A::matchRules = defaultpkg::MatchRule::STANDARD;
    A::_currentView = View::MatchOutro;
    A::winner = A::player;
    A::fameBase = A::fameTotal = 54;
    A::fcEscapePinOrSubmissionCount = 5;
    A::changeMatchOutroState(2);
    for (int f = 0; f < 400 && A::fameCalculatorState < 11; ++f) {
        A::_clock->_time += 60;
        if (A::_clock->getTime() - A::fameCalculatorStateStartTime >= A::fameCalculatorStateDuration)
            A::advanceFameCalculatorState(0);
        A::prePaint(surface);
        A::_enterScreenFrame(0, 0, kWidth, kHeight);
        A::paintFameCalculator();
        A::_endIf();
    }
    EXPECT_EQ(A::fameCalculatorState, 11);
    A::_clock->_time += 3000;
    settleCamera();
    const auto painter = [] { A::Instance->paintView_MatchOutro(); };
    const host::Frame with = painted(painter);
    A::matchOutroState = 0; // the winner's message: the arena alone, no effect started
    const host::Frame without = painted(painter);
    A::matchOutroState = 2;
    expectReadable(with, without, "outro");
}

} // namespace

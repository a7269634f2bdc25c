// The intro and cut-scene screens on recordings: whether a match start plays an intro
// (predicate 9), the intro's set-up for a career scene and for a tutorial scene, the
// nameplate's slide on the view's clock, the struggle demonstration, and the dialogue
// box against the decision and alert panel. The 3D pass is a RecordingPass3D.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "support/MatchViewFixture.h"
#include "support/OutfitFixtures.h"
#include "support/RecordingPass3D.h"

namespace {

using defaultpkg::TextBox;
using java::lang::String;
using testing_support::DrawCall;
using testing_support::DrawKind;
namespace View = defaultpkg::View;
namespace CutScene = defaultpkg::CutScene;

// The game with its pause of the match logic counted.
class PauseCountingGame : public defaultpkg::AppZEBKROX {
public:
    // Counts each call of the match-logic pause hook; TheIntrosSetUp zeroes pauses before each
    // case and expects 1 for the tutorial scenes and 0 for the others.
    void hook_pauseGameLogic() override { ++pauses; }
    int pauses = 0;
};

// Each test starts in view GameIntro with no timeout, no nameplate (appear time INT32_MIN) and
// battleDirection 1, so the struggle demonstration is drawn only where a test sets battleDirection
// to 0.
class IntroScreensTest : public testing_support::MatchViewFixture {
protected:
    void SetUp() override {
        MatchViewFixture::SetUp();
        // A fatal failure in the base set-up leaves the fixture unfinished, so nothing below may
        // run on it.
        if (HasFatalFailure())
            return;
        // Outfits 69 and 79 each get three 1x1 images, so the painter finds images under the ids
        // that the tests look up with drawn(): 69 for the struggle arrows and 79 for the
        // nameplate.
        for (int id : {69, 79}) {
            testing_support::OutfitBuilder b;
            for (int i = 0; i < 3; ++i)
                b.image(1, 1);
            b.install(id);
        }
        // The counting game becomes A::Instance, so hook calls made through A::Instance reach the
        // overrides above; the Reference member keeps it alive.
        game = new PauseCountingGame();
        A::Instance = game;
        A::m3gG = javax::microedition::m3g::Graphics3D::getInstance();
        // The pass is built on g, so the intro's 3D calls are recorded next to the 2D calls.
        pass = std::make_unique<testing_support::RecordingPass3D>(g);
        A::player->name = new String(u"Kavorath");
        A::opponent->name = new String(u"Beldrakon");
        A::_currentView = View::GameIntro;
        A::_entryTime = 0;
        A::_timeout = A::NO_TIMEOUT;
        A::introNameplateAppearTime = INT32_MIN;
        A::battleDirection = 1;
        A::matchFrameReported = true; // no arena here
    }
    void TearDown() override {
        // The pass is dropped before the fixture's own TearDown, the reverse of the set-up order.
        pass.reset();
        MatchViewFixture::TearDown();
    }
    // Paints one intro frame. The loops below expect exactly one plate or name per frame, so the
    // checks read only the calls of the latest paint.
    void intro() {
        paint([] { A::Instance->paintView_GameIntro(); });
    }
    // Matches a substring, so a text can be found inside a longer drawn string; every matching
    // Text call is returned, in drawing order.
    std::vector<DrawCall> texts(const std::u16string& text) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            if (c.text.find(text) != std::u16string::npos)
                out.push_back(c);
        return out;
    }
    // Compares only the low 24 bits, so the alpha of the recorded colour is ignored; true at the
    // first FillRect of that colour.
    bool filled(int rgb) const {
        for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
            if ((c.color & 0xFFFFFF) == rgb)
                return true;
        return false;
    }
    // Builds a fresh pixel TextBox at (26, 60), 428x64, each time. A null text reaches _setText as
    // nullptr for the "no text" case. The talker's name is always set, so the cases can check when
    // it is left undrawn.
    static void showBox(const char16_t* text) {
        A::introTBox = new TextBox(TextBox::TYPE_PIXEL);
        A::introTBox->_init(defaultpkg::element::pack(26, 60, 428, 64), 2, 1, TextBox::NO_COMMAND);
        A::introTBox->_setText(text ? new String(text) : nullptr);
        A::introTBoxOn = true;
        A::introTalkerName = new String(u"Coach Veyra");
    }

    com::velmora::memory::Reference<PauseCountingGame> game;
    std::unique_ptr<testing_support::RecordingPass3D> pass;
};

// Only the three tutorial scenes skip the intro; the failure message names the scene that broke.
TEST_F(IntroScreensTest, AMatchStartPlaysAnIntroButForTheTutorialScenes) {
    const std::pair<int, bool> cases[] = {
        {CutScene::MATCH_INTRO, true}, {CutScene::WINTER_TITLE_LOST, true}, {CutScene::TUTORIAL_1, false},
        {CutScene::TUTORIAL_2, false}, {CutScene::TUTORIAL_3, false},       {CutScene::AMATEUR_MATCH, true},
    };
    for (const auto& [scene, intro] : cases) {
        A::currentCutScene = scene;
        EXPECT_EQ(A::Instance->hook_isGameIntroNeeded(), intro) << "scene " << scene;
    }
}

TEST_F(IntroScreensTest, TheIntrosSetUp) {
    struct Case {
        const char* name;
        int scene, tutorialState;
        // keepsWeapons: weaponCount stays 2. rebuildsLights: light 5 ends off and gameTick and
        // both camera-shake ticks return to 0. pauses: the pause hook is called once.
        bool keepsWeapons, rebuildsLights, pauses;
    };
    const Case cases[] = {
        {"career scene", CutScene::BRAND1_FIRST_MATCH, 0, false, true, false},
        {"match intro", CutScene::MATCH_INTRO, 22, false, true, false},
        {"tutorial scene", CutScene::TUTORIAL_2, 14, false, false, true},
        {"tutorial scene in state 22", CutScene::TUTORIAL_3, 22, true, false, true},
    };
    // Each case first sets every watched field to a non-default value, so the checks show exactly
    // what hook_initIntro resets. TUTORIAL_3 in state 22 keeps the weapons while MATCH_INTRO in
    // state 22 clears them, so keeping them depends on both the scene and the state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::currentCutScene = c.scene;
        A::tutorialState = c.tutorialState;
        A::weaponCount = 2;
        A::gameTick = 500;
        A::cameraShakeTick = 40;
        A::cameraShakeStartTick = 30;
        A::cameraFlashProbability = 700;
        A::battleDirection = 0;
        A::introNameplateAppearTime = 1000;
        A::isLightOn[5] = true;
        game->pauses = 0;
        A::Instance->hook_initIntro();
        EXPECT_EQ(A::cameraFlashProbability, 0);
        EXPECT_EQ(A::battleDirection, 1);
        EXPECT_EQ(A::introNameplateAppearTime, INT32_MIN) << "no nameplate until the director sets one";
        EXPECT_EQ(A::weaponCount, c.keepsWeapons ? 2 : 0);
        EXPECT_EQ(A::isLightOn[5], !c.rebuildsLights) << "the arena lights built anew, all off";
        EXPECT_EQ(A::gameTick, c.rebuildsLights ? 0 : 500);
        EXPECT_EQ(A::cameraShakeTick, c.rebuildsLights ? 0 : 40);
        EXPECT_EQ(A::cameraShakeStartTick, c.rebuildsLights ? 0 : 30);
        EXPECT_EQ(game->pauses, c.pauses ? 1 : 0) << "the tutorial's match logic paused";
    }
}

// Traced from the table: the plate enters at its appear time and slides 313 px in 300 ms. At 1150,
// 150 ms in, it is at -313 + 156 = -156 (truncated). It rests at 0 until 2700 ms after appearing,
// then slides out over 300 ms. It waits off screen at -480 until 3300 ms after appearing, and is
// not drawn from then on.
TEST_F(IntroScreensTest, TheNameplateSlidesInRestsAndLeaves) {
    struct Case {
        const char* name;
        int appear, timeout, now;
        int x; // the plate's left edge; INT32_MIN: not drawn
        const char16_t* who = u"Beldrakon";
    };
    // kNone marks a case where no plate is drawn; kOut is the plate parked a full screen width off
    // the left edge.
    constexpr int kNone = INT32_MIN, kOut = -480;
    const Case cases[] = {
        {"before its time", 1000, A::NO_TIMEOUT, 999, -314},
        {"enters", 1000, A::NO_TIMEOUT, 1000, -313},
        {"halfway in", 1000, A::NO_TIMEOUT, 1150, -156},
        {"in", 1000, A::NO_TIMEOUT, 1300, 0},
        {"resting", 1000, A::NO_TIMEOUT, 3700, 0},
        {"halfway out", 1000, A::NO_TIMEOUT, 3850, -156},
        {"out", 1000, A::NO_TIMEOUT, 4000, -313},
        {"out of sight", 1000, A::NO_TIMEOUT, 4299, kOut},
        {"gone", 1000, A::NO_TIMEOUT, 4300, kNone},
        {"the player's (odd)", 1001, A::NO_TIMEOUT, 2000, 0, u"Kavorath"},
        {"held at the timeout", 1000, 1200, 9000, -104},
        {"never set", INT32_MIN, A::NO_TIMEOUT, 2000, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::introNameplateAppearTime = c.appear;
        A::_timeout = c.timeout;
        // The slide runs on the view's clock; gameTick plays no part here.
        A::_clock->_time = c.now;
        intro();
        const auto plates = drawn(79);
        if (c.x == kNone) {
            EXPECT_TRUE(plates.empty());
            continue;
        }
        ASSERT_EQ(plates.size(), 1u);
        EXPECT_EQ(plates[0].rect.x, c.x);
        EXPECT_EQ(plates[0].rect.y, 229);
        const auto names = texts(c.who);
        ASSERT_EQ(names.size(), 1u);
        // With the plate at rest (x 0) the name is drawn at 0 + 71 + 102 = 173. Its y, like the
        // plate's, stays the same throughout the slide.
        EXPECT_EQ(names[0].x, c.x + 71 + 205 / 2) << "centred in the name field";
        EXPECT_EQ(names[0].y, 249);
    }
}

TEST_F(IntroScreensTest, TheStruggleDemonstration) {
    struct Case {
        // Each case sets tickNumber to battleDirectionChangeTick (100) plus its tick count. The
        // pads close in from 55 to 0 and the arrows spread from 0 to 64 by tick 6. At tick 20 the
        // values are the same as at tick 6, so the motion stops there.
        int ticks, pads, arrows; // pads at 380 -+ pads, arrows at 380 +- arrows
    };
    const Case cases[] = {{0, 55, 0}, {1, 45, 10}, {3, 27, 32}, {6, 0, 64}, {20, 0, 64}};
    A::battleDirectionChangeTick = 100;
    A::battleDirection = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("tick " + std::to_string(c.ticks));
        A::tickNumber = 100 + c.ticks;
        intro();
        const auto right = drawn(63), left = drawn(65), arrows = drawn(69);
        ASSERT_EQ(right.size(), 1u);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(right[0].rect.x, 380 - c.pads);
        EXPECT_EQ(left[0].rect.x, 380 + c.pads);
        ASSERT_EQ(arrows.size(), 2u);
        // The arrows are drawn image 1 first, on the right, then image 0 on the left, mirrored
        // about x 380.
        EXPECT_EQ(arrows[0].index, 1);
        EXPECT_EQ(arrows[0].rect.x, 380 + c.arrows);
        EXPECT_EQ(arrows[1].index, 0);
        EXPECT_EQ(arrows[1].rect.x, 380 - c.arrows);
        // Outfit 57 is drawn twice and outfit 60 once in every frame, whatever the tick.
        EXPECT_EQ(drawn(57).size(), 2u);
        EXPECT_EQ(drawn(60).size(), 1u);
    }
    // A non-zero battleDirection removes both the pads and the arrows.
    A::battleDirection = 1;
    intro();
    EXPECT_TRUE(drawn(63).empty() && drawn(69).empty()) << "only while battleDirection is 0";
}

TEST_F(IntroScreensTest, DialogueAgainstDecisionAndAlert) {
    struct Case {
        const char* name;
        const char16_t* text;
        bool on, decision, alert;
        bool box, panel, talker;
    };
    // The table's rules: the text is drawn only when the box is on and its text is non-empty. The
    // panel (rim E3E3E3 with body 111111) goes with a decision or an alert. The talker's name
    // appears only in plain dialogue. With no text, a decision draws no panel either.
    const Case cases[] = {
        {"dialogue", u"Welcome to the ring.", true, false, false, true, false, true},
        {"decision", u"Will you train?", true, true, false, true, true, false},
        {"alert", u"The match is over.", true, false, true, true, true, false},
        {"box not shown", u"Welcome to the ring.", false, false, false, false, false, false},
        {"empty box", u"", true, false, false, false, false, false},
        {"no text", nullptr, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showBox(c.text);
        A::introTBoxOn = c.on;
        A::isCutSceneInteractiveDecision = c.decision;
        A::isCutSceneAlert = c.alert;
        intro();
        // A null text becomes "", so the box check then expects false whatever was drawn.
        const std::u16string text = c.text ? c.text : u"";
        // Only the first four characters are searched, so the check needs just the start of the
        // text in a single drawn call.
        EXPECT_EQ(!text.empty() && !texts(text.substr(0, 4)).empty(), c.box);
        EXPECT_EQ(filled(0xE3E3E3) && filled(0x111111), c.panel);
        const auto talker = texts(u"Coach Veyra");
        EXPECT_EQ(talker.size(), c.talker ? 1u : 0u);
        if (c.talker) {
            EXPECT_EQ(talker[0].x, 26);
            // The name sits at the box's left edge (26). Its y is 44 less a third of the height of
            // font 7, above the box's top at 60.
            EXPECT_EQ(talker[0].y, 44 - A::getFontHeight(7) / 3);
        }
    }
}

// Before any cut scene has made the box, nothing is drawn, even when told to show it.
TEST_F(IntroScreensTest, NoBoxYet) {
    // A null box with the on flag set leaves the panel and every text undrawn.
    A::introTBox = nullptr;
    A::introTBoxOn = true;
    intro();
    EXPECT_FALSE(filled(0xE3E3E3));
    EXPECT_TRUE(g->ofKind(DrawKind::Text).empty());
}

// The letterbox: two black bands of 40 rows over the arena.
TEST_F(IntroScreensTest, Letterbox) {
    intro();
    std::vector<testing_support::ScreenRect> bands;
    for (const DrawCall& c : g->ofKind(DrawKind::FillRect))
        if ((c.color & 0xFFFFFF) == 0)
            bands.push_back(c.rect);
    ASSERT_GE(bands.size(), 2u);
    // The bands span the full 480 px width: rows 0–39 and rows 280–319 of the 320-row screen.
    EXPECT_EQ(bands[0], (testing_support::ScreenRect{0, 0, 480, 40}));
    EXPECT_EQ(bands[1], (testing_support::ScreenRect{0, 280, 480, 40}));
    const auto fills = g->ofKind(DrawKind::FillRect);
    EXPECT_EQ(fills[0].color & 0xFFFFFF, 0x0F100F) << "over the arena (here its background alone)";
}

} // namespace

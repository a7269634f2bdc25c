// The intro and cut-scene screens (views 9, 52 and 53, and the ending credits behind
// their text): the arena through the cut scene's camera between black letterbox
// bands, the entrant's nameplate sliding in and out, the struggle demonstration of
// the tutorial scenes, and the dialogue box with its speaker or the decision and
// alert panel. Operation 6 prepares the arena and launches the cut scene, which the
// intro director then runs; this file only shows what it leaves in the statics.

#include <algorithm>
#include <climits>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "defaultpkg/matchview/MatchViewLocal.h"
#include "defaultpkg/ui/TextBox.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The nameplate: in over 300 ms, resting until 2700, out until 3000, drawn out of
// sight until 3300; 313 pixels of travel.
constexpr std::int32_t PLATE_W = 313, PLATE_H = 63, PLATE_Y = 229;
constexpr std::int32_t PLATE_SLIDE = 300, PLATE_LEAVES = 2700, PLATE_SHOWN = 3000, PLATE_GONE = 3300;
constexpr std::int32_t NAME_X = 71, NAME_Y = 20, NAME_W = 205, NAME_H = 31;
constexpr std::int32_t NAME_FONT = 1;

// The struggle demonstration at the action ring's place.
constexpr std::int32_t DEMO_TICKS = 6, PAD_TRAVEL = 55, ARROW_STEP = 64;

// The dialogue box and its panel.
constexpr std::int32_t BOX_X = 26, BOX_Y = 60, BOX_W = 428, BOX_H = 64;
constexpr std::int32_t PANEL_X = 16, PANEL_Y = 44, PANEL_W = 448, PANEL_H = 84;
constexpr std::int32_t PANEL_RIM = 0xE3E3E3, PANEL_BODY = 0x111111;
constexpr std::int32_t TALKER_FONT = 7, TALKER_Y = 44;
constexpr std::int32_t TOP_LEFT = 20;

// A frame at screen position (x, y), its logical origin there too.
void enterScreenElement(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    A::__if(x - A::_translatedX, y - A::_translatedY, w, h, x - A::_translatedX, y - A::_translatedY);
}

void paintLetterbox() {
    enterScreenElement(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
    A::setColor(A::graphics, 0x000000);
    A::fillRect(A::graphics, 0, 0, A::cw, A::ch >> 3);
    A::fillRect(A::graphics, 0, A::ch - (A::ch >> 3), A::cw, A::ch >> 3);
    A::_endIf();
}

void paintNameplate() {
    // The view's own time, held at its timeout; 64 bits, as the timeout may be none.
    const std::int64_t now = A::_clock->getTime();
    const std::int64_t e = std::min(now - A::_entryTime, std::int64_t{A::_timeout} - A::_entryTime);
    const std::int64_t appear = A::introNameplateAppearTime;
    if (e - PLATE_GONE >= appear)
        return;
    const std::int64_t d = e - appear;
    std::int64_t s = 0;
    if (d < PLATE_SLIDE)
        s = (PLATE_SLIDE - d) * PLATE_W;
    else if (PLATE_SHOWN - d <= PLATE_SLIDE)
        s = (d - PLATE_LEAVES) * PLATE_W;
    // Before its time the plate waits further left, out of sight all the same.
    const auto slide = static_cast<std::int32_t>(std::min<std::int64_t>(s / PLATE_SLIDE, A::SCREEN_WIDTH));
    A::__if(-A::_translatedX - slide, PLATE_Y - A::_translatedY, PLATE_W, PLATE_H, -A::_translatedX,
            PLATE_Y - A::_translatedY);
    A::drawOutfit(A::graphics, Outfit::Nameplate, 0, 0, 0);
    A::__if(NAME_X - A::_translatedX, PLATE_Y + NAME_Y - A::_translatedY, NAME_W, NAME_H,
            NAME_X - A::_translatedX, PLATE_Y + NAME_Y - A::_translatedY);
    const A::Ref<Wrestler> entrant = (A::introNameplateAppearTime & 1) != 0 ? A::player : A::opponent;
    if (entrant != nullptr && entrant->name != nullptr)
        A::drawString(NAME_FONT, entrant->name, A::cw >> 1, 0, A::Graphics::HCENTER);
    A::_endIf();
    A::_endIf();
}

// The pads closing in on the ring and the arrows moving out over six ticks.
void paintStruggleDemonstration() {
    const std::int32_t t = A::tickNumber - A::battleDirectionChangeTick;
    const std::int32_t k = t <= DEMO_TICKS ? DEMO_TICKS - t : 0;
    const std::int32_t u = t <= DEMO_TICKS ? ARROW_STEP * t : ARROW_STEP * DEMO_TICKS;
    const std::int32_t a = PAD_TRAVEL * k / DEMO_TICKS, b = u / DEMO_TICKS;
    const auto& g = A::graphics;
    A::drawOutfit(g, Outfit::PadRight, RING_X - a, RING_Y, 0);
    A::drawOutfit(g, Outfit::PadLeft, RING_X + a, RING_Y, 0);
    A::drawOutfit(g, Outfit::RingBase, RING_X, RING_Y, 0);
    A::drawOutfit(g, Outfit::PadOverlay, RING_X - a, RING_Y, 0);
    A::drawOutfit(g, Outfit::PadOverlay, RING_X + a, RING_Y, 2);
    A::drawOutfit(g, Outfit::DemoArrows, RING_X + b, RING_Y, 1);
    A::drawOutfit(g, Outfit::DemoArrows, RING_X - b, RING_Y, 0);
    A::drawOutfit(g, Outfit::RingBase, RING_X, RING_Y, 0);
    A::drawCompass(RING_X, RING_Y, A::battlePosition);
    A::drawOutfit(g, Outfit::RingRim, RING_X, RING_Y, 0);
}

} // namespace

void AppZEBKROX::hook_initIntro() {
    cameraFlashProbability = 0;
    battleDirection = 1;
    if (!isTutorialScene(currentCutScene)) {
        weaponCount = 0;
        createSceneLights();
        gameTick = 0;
        cameraShakeTick = 0;
        cameraShakeStartTick = 0;
    } else {
        if (!tutorial::keepsWeapons())
            weaponCount = 0;
        hook_pauseGameLogic();
    }
    introNameplateAppearTime = INT32_MIN;
    launchCutScene(currentCutScene);
}

bool AppZEBKROX::hook_isGameIntroNeeded() {
    return !isTutorialScene(currentCutScene);
}

bool AppZEBKROX::hook_isIntroTextBoxShown() {
    return introTBoxOn;
}

void AppZEBKROX::paintGameIntro() {
    paintViewport(false);
    paintLetterbox();
    paintNameplate();
    if (battleDirection == 0)
        paintStruggleDemonstration();
    if (Instance->hook_isIntroTextBoxShown())
        paintIntroTextBox();
    if (isCutSceneInteractiveDecision)
        paintListBox(2, 0);
    paintButtons(false);
}

void AppZEBKROX::paintIntroTextBox() {
    // Nothing before a cut scene has made the box, nor while it holds no text.
    const Ref<String> text = introTBox != nullptr ? introTBox->_getText() : nullptr;
    if (text == nullptr || text->length() == 0)
        return;
    requestRepaint(true);
    const bool dialogue = !isCutSceneInteractiveDecision && !isCutSceneAlert;
    if (!dialogue) {
        enterScreenElement(PANEL_X, PANEL_Y, PANEL_W, PANEL_H);
        drawRoundedFill(PANEL_RIM);
        __if(1, 1, cw - 2, ch - 2, 1, 1);
        drawRoundedFill(PANEL_BODY);
        _endIf();
        _endIf();
    }
    enterScreenElement(BOX_X, BOX_Y, BOX_W, BOX_H);
    introTBox->paint(graphics, 0, 0);
    _endIf();
    if (dialogue && introTalkerName != nullptr)
        drawString(TALKER_FONT, introTalkerName, BOX_X, TALKER_Y - getFontHeight(TALKER_FONT) / 3, TOP_LEFT);
}

void AppZEBKROX::paintView_GameIntro() {
    paintGameIntro();
    paintPointerFlash();
}

void AppZEBKROX::paintView_GameIntroDecision() {
    paintGameIntro();
    paintPointerFlash();
}

void AppZEBKROX::paintView_GameIntroDecisionComment() {
    paintGameIntro();
    paintPointerFlash();
}

} // namespace defaultpkg

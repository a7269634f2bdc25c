// The match frame: the compositor that lays the effects, HUD, action ring, joystick
// and tutorial bubble over the 3D image of the arena, and the 3D pass itself (the
// world, both wrestlers, the loose weapons and, in the intro and outro views, the
// arena lights' beams). The match (5) and opening (10) views paint it; the pause,
// help and quit screens, the intro screens and the ending credits stand on it. Also
// the loading view (99) before a match.
//
// The pass reaches the renderer only through pass3D() (Pass3D.h). An engine object
// that a failed load left null is skipped: without renderer, world or background the
// 3D image is the background colour alone, and the 2D layers still draw; without the
// weapon model or the beams' appearance those are left out. The first frame that
// misses something says so in one line.

#include <algorithm>
#include <string>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/matchview/MatchViewLocal.h"
#include "defaultpkg/matchview/Pass3D.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::m3g::AnimationController;
using javax::microedition::m3g::Graphics3D;
using javax::microedition::m3g::TriangleStripArray;
using javax::microedition::m3g::VertexArray;
using javax::microedition::m3g::VertexBuffer;

constexpr std::int32_t BACKGROUND = 0x0F100F;
constexpr std::int32_t CAMERA_EASING = 100;
// Match units to model units.
constexpr float WEAPON_SCALE = 0.000075f;
constexpr std::int32_t LYING_CONTROLLER = 10;
constexpr float BEAM_POSITION_SCALE = 0.0096f;
constexpr float BEAM_UV_SCALE = 1.0f / 256;

A::Ref<AnimationController> weaponController(std::int32_t userId) {
    A::Ref<javax::microedition::m3g::Object3D> found = A::m3gWeapon->find(userId);
    if (found == nullptr || !found->instanceOf(AnimationController::CLASS_ID))
        return nullptr;
    return static_cast<AnimationController*>(found.get());
}

// One line for the first frame that misses an engine object.
void reportMissingObjects() {
    if (A::matchFrameReported)
        return;
    std::string missing;
    auto add = [&missing](bool absent, const char* name) {
        if (!absent)
            return;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    };
    add(A::m3gG == nullptr || A::m3gTransform == nullptr, "the renderer");
    add(A::m3gWorld == nullptr, "the arena world");
    add(A::m3gBg == nullptr, "the background");
    add(A::m3gWeapon == nullptr, "the weapon model");
    add(A::m3gLightmapAppearance == nullptr, "the light beams' appearance");
    if (missing.empty())
        return;
    A::matchFrameReported = true;
    reportProblem("the match is drawn without " + missing);
}

void renderWeapon(std::int32_t i) {
    const std::int32_t state = A::weaponState[i];
    const bool falling = state == A::WEAPON_DROPPED || state == A::WEAPON_BROKEN;
    if (state != WEAPON_LYING && !falling)
        return;
    const float x = static_cast<float>(A::weaponX[i]) * WEAPON_SCALE;
    const float y = static_cast<float>(A::weaponY[i]) * WEAPON_SCALE;
    A::m3gTransform->setIdentity();
    if (state == WEAPON_LYING) {
        A::m3gTransform->postTranslate(x, 0.0f, y);
        const A::Ref<AnimationController> controller = weaponController(LYING_CONTROLLER);
        A::setAnimationM3G(A::m3gWeapon, controller, false);
        A::setVisibleWeapon(A::weaponType[i]);
        const std::int32_t end = controller ? controller->getActiveIntervalEnd() : 0;
        if (end > 0)
            A::m3gWeapon->animate(
                static_cast<std::int32_t>((std::int64_t{A::tickNumber} * 36 % end + end) % end));
        pass3D().render(A::m3gWeapon, A::m3gTransform);
        return;
    }
    A::m3gTransform->postTranslate(x, static_cast<float>(A::weaponZ[i]) * WEAPON_SCALE, y);
    A::m3gTransform->postRotate(static_cast<float>(90 - ((A::weaponDirection[i] * 360) >> 9)), 0.0f, 1.0f,
                                0.0f);
    const A::Ref<AnimationController> controller = weaponController(
        state == A::WEAPON_DROPPED ? CWeapons::ANIM_WEAPON_DROP : CWeapons::ANIM_WEAPON_BREAK);
    A::setAnimationM3G(A::m3gWeapon, controller, false);
    A::setVisibleWeapon(A::weaponType[i]);
    // The last frame is held; without the clip the weapon is back at once.
    const std::int32_t end = (controller ? controller->getActiveIntervalEnd() : 0) - 1;
    const std::int32_t t = std::min(A::_clock->getTime() - A::weaponHealth[i], end);
    if (controller)
        A::m3gWeapon->animate(t);
    pass3D().render(A::m3gWeapon, A::m3gTransform);
    if (t >= end && !A::unbeatableSergeant)
        A::insertWeapon(i);
}

bool showsLightBeams() {
    switch (A::_currentView) {
    case View::MatchOutro:
    case View::MatchOutroDecision:
    case View::GameIntro:
    case View::EndingCredits:
    case View::GameIntroDecision:
    case View::GameIntroDecisionComment:
        return A::matchVenue != TRAINING_VENUE;
    default:
        return false;
    }
}

// Every light a triangle strip of its own over the two light arrays, built for this
// frame and dropped with it.
void renderLightBeams() {
    const std::int32_t vertices = A::lightPositions->length / 3;
    auto indices = A::Array<std::int32_t>::create(vertices);
    for (std::int32_t i = 0; i < vertices; ++i)
        indices[i] = i;
    auto lengths = A::Array<std::int32_t>::create(vertices / 3);
    for (std::int32_t i = 0; i < lengths->length; ++i)
        lengths[i] = 3;
    A::Ref<VertexArray> positions(new VertexArray(vertices, 3, 2));
    positions->set(0, vertices, A::lightPositions);
    A::Ref<VertexArray> uvs(new VertexArray(vertices, 2, 2));
    uvs->set(0, vertices, A::lightUvs);
    A::Ref<TriangleStripArray> strips(new TriangleStripArray(indices, lengths));
    A::Ref<VertexBuffer> buffer(new VertexBuffer());
    buffer->setPositions(positions, BEAM_POSITION_SCALE, nullptr);
    buffer->setTexCoords(0, uvs, BEAM_UV_SCALE, nullptr);
    A::m3gTransform->setIdentity();
    pass3D().render(buffer, strips, A::m3gLightmapAppearance, A::m3gTransform);
}

} // namespace

void AppZEBKROX::paintViewport(bool hud) {
    // The intro director and the credits move the camera from their own ticks.
    if (!isGameIntro())
        tickCamera(CAMERA_EASING);
    __if(-_translatedX, -_translatedY, SCREEN_WIDTH, SCREEN_HEIGHT, -_translatedX, -_translatedY);
    paintGameM3G();
    fxPaint(FX_LAYER_BEFORE_HUD);
    if (hud) {
        paintHud();
        paintCollar();
    }
    if (_currentView == View::Game && joystickOn) {
        const bool enabled = player != nullptr && player->canMove() && matchState == MATCH_STATE_STARTED;
        setColor(graphics,
                 enabled ? CColors::JOYSTICK_ARROW_OUTLINE : CColors::JOYSTICK_ARROW_DISABLED_OUTLINE);
        drawJoystick(1);
        setColor(graphics, enabled ? CColors::JOYSTICK_ARROW_FILL : CColors::JOYSTICK_ARROW_DISABLED_FILL);
        drawJoystick(0);
    }
    fxPaint(FX_LAYER_AFTER_HUD | FX_LAYER_TEXT);
    _endIf();
    paintTutorialAction();
}

void AppZEBKROX::paintGameM3G() {
    reportMissingObjects();
    if (m3gG == nullptr || m3gTransform == nullptr || m3gWorld == nullptr || m3gBg == nullptr) {
        // A render without the world's camera would be refused: the clear colour alone.
        setColor(graphics, BACKGROUND);
        fillRect(graphics, 0, 0, cw, ch);
        return;
    }
    Pass3D& pass = pass3D();
    pass.bindTarget(graphics, true, Graphics3D::ANTIALIAS);
    m3gBg->setColor(BACKGROUND);
    m3gBg->setColorClearEnable(true);
    pass.render(m3gWorld);
    renderWrestler(player);
    renderWrestler(opponent);
    if (m3gWeapon != nullptr) {
        const std::int32_t weapons = std::min(weaponCount, weaponState->length);
        for (std::int32_t i = 0; i < weapons; ++i)
            renderWeapon(i);
    }
    if (m3gLightmapAppearance != nullptr && showsLightBeams())
        renderLightBeams();
    pass.releaseTarget();
}

void AppZEBKROX::paintView_Game() {
    paintViewport(true);
    paintButtons(false);
}

void AppZEBKROX::paintView_OpenGame() {
    paintViewport(true);
    paintButtons(false);
    __if(-_translatedX, -_translatedY, SCREEN_WIDTH, SCREEN_HEIGHT, -_translatedX, -_translatedY);
    drawOutfit(graphics, Outfit::Busy, cw / 2, ch / 2, tickNumber);
    _endIf();
    paintPointerFlash();
}

void AppZEBKROX::paintView_LoadGame() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::BLANK);
}

} // namespace defaultpkg

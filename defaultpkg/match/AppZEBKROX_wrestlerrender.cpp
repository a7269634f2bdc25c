// The wrestlers' models. Both wrestlers and the menus' preview share one character
// mesh with one appearance and one table of clips (m3gAnims), and one weapons mesh,
// so every render sets up again what belongs to the wrestler it draws: the active
// clip and its model time, the placement, the texture and the visible submeshes.
//
// A model is placed at match units * 7.7e-5 (the floor's x and y on the model's x and
// z axes, the height on its y axis) and turned by the wrestler's displayDirection.
// An engine object left null by a failed load is skipped: nothing is drawn with it.
// The match frame's models are drawn through its pass (matchview/Pass3D.h).

#include <algorithm>
#include <limits>

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/matchview/Pass3D.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/VertexBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::m3g::AnimationController;
using javax::microedition::m3g::Graphics3D;

constexpr float MODEL_SCALE = 7.7e-5f;
constexpr std::int32_t UNTEXTURED_COLOR = static_cast<std::int32_t>(0xFFC8C8C8);
constexpr std::int32_t PREVIEW_BACKGROUND = 0xCCCCCC;
constexpr float PREVIEW_FOV = 60.0f;
// The move's clips stand beside the target of the preview camera.
constexpr float PREVIEW_MOVE_TARGET_X = 100.0f;

// The weapon's clip for the wrestler's clip while it holds one; -1 for the clips in
// which the held weapon is not drawn.
std::int32_t heldWeaponController(std::int32_t animation) {
    switch (animation) {
    case CAnimations::STANDING_ACTIVE:
    case CAnimations::STANDING_FATIGUED:
        return 11;
    case 5:
        return 12;
    case CAnimations::STRAFE_RIGHT:
        return 7;
    case CAnimations::STRAFE_LEFT:
        return 14;
    case CAnimations::COLLAR_PUNCH:
    case 37:
        return 2;
    case CAnimations::PUNCH:
    case CAnimations::WEAPON_RELEASE:
        return 3;
    case CAnimations::WEAPON_RELEASE_GROUND:
        return 4;
    case 68:
        return 8;
    case 69:
        return 9;
    default:
        return -1;
    }
}

AnimationController* asController(const A::Ref<java::lang::Object>& object) {
    if (object == nullptr || !object->instanceOf(AnimationController::CLASS_ID))
        return nullptr;
    return static_cast<AnimationController*>(object->queryInterface(AnimationController::CLASS_ID));
}

A::Ref<AnimationController> findController(const A::Ref<A::Mesh>& mesh, std::int32_t userId) {
    return asController(mesh->find(userId));
}

// Makes `controller`, one of the mesh's own, the mesh's only active clip. The user
// object is the controller activated last, unless the model file gave the mesh user
// parameters of its own, which are no controller and are replaced.
void activate(const A::Ref<A::Mesh>& mesh, const A::Ref<AnimationController>& controller) {
    if (AnimationController* last = asController(mesh->getUserObject()))
        last->setWeight(0.0f);
    controller->setWeight(1.0f);
    mesh->setUserObject(controller);
}

// The controller of clip `animation`; null without a table or an entry. The table holds
// the character's own controllers, found by their ids once when it was made, so they
// are activated without searching the mesh again.
A::Ref<AnimationController> clip(std::int32_t animation) {
    if (A::m3gAnims == nullptr || animation < 0 || animation >= A::m3gAnims->length)
        return nullptr;
    return A::m3gAnims[animation];
}

std::int32_t endOf(const A::Ref<AnimationController>& controller) {
    return controller == nullptr ? 0 : controller->getActiveIntervalEnd();
}

// A preview's time within a clip: 0 without a clip.
std::int32_t capped(std::int32_t t, std::int32_t end) {
    return end <= 0 ? 0 : std::min(t, end - 1);
}

void setUntextured() {
    A::m3gCharacterApp->setTexture(0, nullptr);
    A::m3gCharacter->getVertexBuffer()->setDefaultColor(UNTEXTURED_COLOR);
}

void renderHeldWeapon(const A::Ref<Wrestler>& wrestler, std::int32_t modelTime) {
    if (A::m3gWeapon == nullptr || !wrestler->isProperty(WrestlerProperty::HOLDS_WEAPON))
        return;
    const std::int32_t id = heldWeaponController(wrestler->animation);
    if (id < 0)
        return;
    const A::Ref<AnimationController> controller = A::getWeaponAnimation(id);
    if (controller == nullptr)
        return;
    if (wrestler->weaponIndex >= 0 && wrestler->weaponIndex < A::weaponType->length)
        A::setVisibleWeapon(A::weaponType[wrestler->weaponIndex]);
    activate(A::m3gWeapon, controller);
    A::m3gWeapon->animate(std::min(modelTime, controller->getActiveIntervalEnd() - 1));
    pass3D().render(A::m3gWeapon, A::m3gTransform);
}

} // namespace

void AppZEBKROX::setAnimationM3G(Ref<Mesh> mesh, Ref<AnimationController> controller, bool) {
    if (mesh == nullptr || controller == nullptr)
        return;
    if (const Ref<AnimationController> found = findController(mesh, controller->getUserID()))
        activate(mesh, found);
}

void AppZEBKROX::activateAnimationM3G(Ref<Mesh> mesh, Ref<AnimationController> controller) {
    if (mesh != nullptr && controller != nullptr)
        activate(mesh, controller);
}

AppZEBKROX::Ref<AnimationController> AppZEBKROX::getWeaponAnimation(std::int32_t userId) {
    if (m3gWeaponAnims != nullptr && userId >= 0 && userId < m3gWeaponAnims->length)
        return m3gWeaponAnims[userId];
    return m3gWeapon == nullptr ? nullptr : findController(m3gWeapon, userId);
}

std::int32_t AppZEBKROX::getModelTime(std::int32_t end, std::int32_t length, bool loops, std::int32_t time) {
    if (end <= 0)
        return 0;
    const std::int64_t ticks = std::max<std::int64_t>(static_cast<std::int64_t>(length) * 36 / 1000, 1);
    // 64 bits: end * time passes 2^31 after a minute and a half on the application
    // clock (the outro and the credits).
    std::int64_t t = ((static_cast<std::int64_t>(end) * time) >> 8) / ticks;
    if (loops)
        t %= end;
    else if (t >= end)
        t = end - 1;
    if (t < 0)
        t += end;
    t = std::min<std::int64_t>(t, end - 1);
    return static_cast<std::int32_t>(std::max<std::int64_t>(t, std::numeric_limits<std::int32_t>::min()));
}

void AppZEBKROX::renderWrestler(Ref<Wrestler> wrestler) {
    if (wrestler == nullptr || !wrestler->visible || m3gCharacter == nullptr || m3gTransform == nullptr ||
        m3gCharacterApp == nullptr)
        return;
    m3gTransform->setIdentity();
    std::int32_t modelTime = 0;
    if (const Ref<AnimationController> controller = clip(wrestler->animation)) {
        activate(m3gCharacter, controller);
        modelTime = getModelTime(controller->getActiveIntervalEnd(), wrestler->animationLength,
                                 wrestler->animationLoops, wrestler->animationTime);
        m3gCharacter->animate(modelTime);
    }
    m3gTransform->postTranslate(static_cast<float>(wrestler->x) * MODEL_SCALE,
                                static_cast<float>(wrestler->height) * MODEL_SCALE,
                                static_cast<float>(wrestler->y) * MODEL_SCALE);
    m3gTransform->postRotate(static_cast<float>(90 - ((wrestler->displayDirection * 360) >> 9)), 0.0f, 1.0f,
                             0.0f);
    m3gCharacterApp->setTexture(0, wrestler->isPlayer ? m3gCharacter1Texture : m3gCharacter2Texture);
    showSubmeshes(A::m3gCharacter.get(), wrestler->submeshMask, A::m3gCharacterApp);
    pass3D().render(m3gCharacter, m3gTransform);
    renderHeldWeapon(wrestler, modelTime);
}

void AppZEBKROX::paintCAWEditorM3G(bool untextured) {
    if (m3gG == nullptr || m3gCamera == nullptr || m3gTransform == nullptr || m3gCharacter == nullptr ||
        m3gCharacterApp == nullptr || m3gBg == nullptr || player == nullptr || graphics == nullptr)
        return;
    // The orbit camera.
    m3gCamera->setPerspective(PREVIEW_FOV, 1.5f, 1.0f, 1000.0f);
    const auto eyeX = static_cast<float>(sin(cawCameraAngle, cawCameraDistance));
    const auto eyeY = static_cast<float>(cawCameraY);
    const auto eyeZ = static_cast<float>(sin(cawCameraAngle - 128, cawCameraDistance));
    const float targetX = cawAnimation != 0 ? PREVIEW_MOVE_TARGET_X : 0.0f;
    lookAt(m3gTransform, eyeX, eyeY, eyeZ, targetX - eyeX, static_cast<float>(cawLookAtY) - eyeY, -eyeZ, 0.0f,
           1.0f, 0.0f);
    m3gG->setCamera(m3gCamera, m3gTransform);

    // The clip: the standing loop at a third of real time; a move at three quarters,
    // over the longer of its two sides.
    const Ref<AnimationController> controller = clip(cawAnimation);
    const std::int32_t end = endOf(controller);
    const std::int32_t now = _clock->getTime();
    std::int32_t t = 0;
    if (controller != nullptr) {
        if (cawAnimation == 0) {
            t = end > 0 ? (now / 3) % end : 0;
        } else {
            const std::int32_t length = std::max(end, endOf(clip(cawAnimation + 1)));
            t = length > 0 ? static_cast<std::int32_t>((static_cast<std::int64_t>(now) * 3 / 4) % length) : 0;
        }
        activate(m3gCharacter, controller);
        m3gCharacter->animate(capped(t, end));
    }

    // Depth only: the menu drawn behind stays.
    m3gBg->setColorClearEnable(false);
    m3gBg->setColor(PREVIEW_BACKGROUND);
    m3gG->bindTarget(graphics, true, Graphics3D::TRUE_COLOR | Graphics3D::ANTIALIAS);
    m3gG->clear(m3gBg);

    m3gTransform->setIdentity();
    const auto scale = static_cast<float>(player->characterValue);
    m3gTransform->postScale(scale, scale, scale);
    // The caller chose the texture (the wrestler's or one being built); it is put back.
    const Ref<Texture2D> texture = m3gCharacterApp->getTexture(0);
    if (untextured)
        setUntextured();
    m3gG->render(m3gCharacter, m3gTransform);

    if (cawAnimation == 0) {
        // A reflection on the floor: upside down at half height, grey.
        m3gTransform->postScale(1.0f, -0.5f, 1.0f);
        setUntextured();
        m3gG->render(m3gCharacter, m3gTransform);
    } else {
        // The receiving side of the move, grey, facing the wrestler.
        if (const Ref<AnimationController> partner = clip(cawAnimation + 1)) {
            activate(m3gCharacter, partner);
            m3gCharacter->animate(capped(t, endOf(partner)));
        }
        setUntextured();
        m3gTransform->postRotate(180.0f, 0.0f, 1.0f, 0.0f);
        m3gTransform->postTranslate(0.0f, 0.0f, -1.0f);
        m3gG->render(m3gCharacter, m3gTransform);
    }
    m3gCharacterApp->setTexture(0, texture);
    m3gG->releaseTarget();
}

} // namespace defaultpkg

// The arena engine: the scene objects every match and 3D preview shares, loaded one
// piece per loader step (SteppedLoad, MatchLocal.h) by custom resource 9, with the
// loading view's operation 123 sizing its bar. Once loaded they stay until the game
// ends: nothing sets them back to null, so later loads find nothing missing.
//
// Model files are outside input. A file that is missing or refused, a user id that
// finds nothing, or an object of another class than the piece needs (tested with
// instanceOf, so the character's SkinnedMesh is a Mesh) is reported in one line naming
// the file and the id, and marks the piece failed: its static stays null, the loader
// moves on, and the users of the engine skip what is missing.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "com/velmora/m3g/M3GObjectList.h"
#include "defaultpkg/match/MatchLocal.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/World.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::m3g::AnimationController;
using javax::microedition::m3g::Appearance;
using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Mesh;
using javax::microedition::m3g::Object3D;

constexpr std::int32_t STAGE_ID = 10;
constexpr std::int32_t MESH_ID = 1;
constexpr std::int32_t ANIMATIONS = 111;
// The weapons' clips have user ids below this (2 to 14).
constexpr std::int32_t WEAPON_ANIMATION_IDS = 16;

// Weights of the engine pieces.
namespace Weight {
constexpr std::int32_t CAMERA_SET = 5, STAGE = 45, STAGE_ALPHA = 45, CHARACTER = 80, ANIMATION_TABLE = 5,
                       WEAPONS = 25, WORLD = 1;
}

std::string className(Object3D* object) {
    using com::velmora::m3g::M3GObjectList;
    return M3GObjectList::typeName(M3GObjectList::typeOf(object));
}

// "/stage.m3g user id 10: <what>; <consequence>"
void reportModel(const A::Ref<A::String>& file, std::int32_t id, const std::string& what,
                 const std::string& consequence) {
    reportProblem(file->toUtf8() + " user id " + std::to_string(id) + ": " + what + "; " + consequence);
}

// The Mesh with user id `id` found from the first root of the model file `file`, or null
// after one line saying what was found instead.
A::Ref<Mesh> loadModelMesh(const A::Ref<A::String>& file, std::int32_t id, const char* consequence) {
    Loader::ObjectArray roots = Loader::load(file);
    if (roots == nullptr) {
        const char* key = Loader::errorKey();
        const bool missing = key != nullptr && std::string_view(key) == "missing";
        reportModel(file, id,
                    missing ? "no such file" : "the file is refused (" + Loader::errorMessage() + ")",
                    consequence);
        return nullptr;
    }
    if (!Loader::notice().empty() && firstCheckOf(file->toUtf8()))
        reportProblem(Loader::notice());
    if (roots->length == 0 || roots[0] == nullptr) {
        reportModel(file, id, "the file holds no object", consequence);
        return nullptr;
    }
    A::Ref<Object3D> found = roots[0]->find(id);
    if (found == nullptr) {
        reportModel(file, id, "no such object", consequence);
        return nullptr;
    }
    if (!found->instanceOf(Mesh::CLASS_ID)) {
        reportModel(file, id, "a " + className(found.get()) + ", not a Mesh", consequence);
        return nullptr;
    }
    return static_cast<Mesh*>(found.get());
}

// The appearance of submesh 0, or null after one line.
Appearance* firstAppearance(Mesh* mesh, const A::Ref<A::String>& file, std::int32_t id,
                            const char* consequence) {
    Appearance* appearance = mesh->getSubmeshCount() > 0 ? mesh->getAppearance(0) : nullptr;
    if (appearance == nullptr)
        reportModel(file, id, "submesh 0 has no Appearance", consequence);
    return appearance;
}

// Every object reachable from `root` through getReferences, each once.
template <class Visit> void forEachReachable(Object3D* root, Visit&& visit) {
    std::unordered_set<Object3D*> seen{root};
    std::vector<Object3D*> pending{root};
    while (!pending.empty()) {
        Object3D* object = pending.back();
        pending.pop_back();
        visit(object);
        const std::int32_t n = object->getReferences(nullptr);
        if (n == 0)
            continue;
        auto refs = A::Array<A::Ref<Object3D>>::create(n);
        object->getReferences(refs);
        for (std::int32_t i = 0; i < n; ++i)
            if (seen.insert(refs[i].get()).second)
                pending.push_back(refs[i].get());
    }
}

// A controller keeps its file weight until the game first activates it, so every clip
// of a model whose file gives weights would blend at once: all start at 0.
void zeroControllerWeights(Object3D* root) {
    forEachReachable(root, [](Object3D* object) {
        if (object->instanceOf(AnimationController::CLASS_ID))
            static_cast<AnimationController*>(object)->setWeight(0.0f);
    });
}

void makeCameraSet() {
    A::m3gTransform = new javax::microedition::m3g::Transform();
    A::m3gG = javax::microedition::m3g::Graphics3D::getInstance();
    A::m3gCamera = new javax::microedition::m3g::Camera();
    A::m3gBg = new javax::microedition::m3g::Background();
}

void loadStageMesh() {
    const char* consequence = "the arena has no stage";
    A::Ref<Mesh> stage = loadModelMesh(A::STAGE_MODEL_M3G, STAGE_ID, consequence);
    Appearance* appearance =
        stage ? firstAppearance(stage.get(), A::STAGE_MODEL_M3G, STAGE_ID, consequence) : nullptr;
    if (appearance == nullptr) {
        A::m3gStageFailed = true;
        return;
    }
    A::m3gStage = stage;
    A::m3gStageAppearance = appearance;
}

void loadStageAlphaMesh() {
    A::m3gStageAlpha =
        loadModelMesh(A::STAGE_ALPHA_MODEL_M3G, STAGE_ID, "the arena has no stage-alpha parts");
    A::m3gStageAlphaFailed = A::m3gStageAlpha == nullptr;
}

void loadCharacterMesh() {
    const char* consequence = "the wrestlers are not drawn";
    A::Ref<Mesh> character = loadModelMesh(A::CHARACTER_MODEL_M3G, MESH_ID, consequence);
    if (character == nullptr) {
        A::m3gCharacterFailed = true;
        return;
    }
    if (A::m3gCharacterApp == nullptr) {
        Appearance* appearance =
            firstAppearance(character.get(), A::CHARACTER_MODEL_M3G, MESH_ID, consequence);
        if (appearance == nullptr) {
            A::m3gCharacterFailed = true;
            return;
        }
        A::m3gCharacterApp = appearance;
        auto compositing = A::Ref<javax::microedition::m3g::CompositingMode>(
            new javax::microedition::m3g::CompositingMode());
        compositing->setBlending(javax::microedition::m3g::CompositingMode::REPLACE);
        A::m3gCharacterApp->setCompositingMode(compositing);
        auto polygon =
            A::Ref<javax::microedition::m3g::PolygonMode>(new javax::microedition::m3g::PolygonMode());
        polygon->setCulling(javax::microedition::m3g::PolygonMode::CULL_BACK);
        polygon->setPerspectiveCorrectionEnable(false);
        A::m3gCharacterApp->setPolygonMode(polygon);
    }
    A::m3gCharacter = character;
}

// The entry a missing animation takes: its neighbour in kind, and in the end the
// standing animation. Finishers from 91 fall back to the chokeslam pair, even ids to
// the receiving side.
std::int32_t fallbackOf(std::int32_t id) {
    switch (id) {
    case CAnimations::FALL:
    case 4:
        return 36;
    case CAnimations::STRAFE_RIGHT:
    case CAnimations::STRAFE_LEFT:
    case CAnimations::SHOWBOAT_WALK1:
    case CAnimations::SHOWBOAT_WALK2:
    case 88:
        return 5;
    case 9:
    case CAnimations::RUN_INACTIVE:
        return CAnimations::RUN_ACTIVE;
    case CAnimations::DOWN_BACK_INACTIVE:
        return CAnimations::DOWN_BACK_ACTIVE;
    case CAnimations::DOWN_STOMACH_INACTIVE:
        return CAnimations::DOWN_STOMACH_ACTIVE;
    case 82:
    case 85:
        return CAnimations::SHOWBOATING;
    case 84:
        return 83;
    default:
        if (id >= 91)
            return id % 2 == 0 ? CAnimations::FINISHER_RECEIVE_CHOKESLAM : CAnimations::FINISHER_CHOKESLAM;
        return CAnimations::STANDING_ACTIVE;
    }
}

void loadAnimationTable() {
    if (A::m3gCharacter == nullptr) {
        A::m3gAnimsFailed = true; // the character's own line said why
        return;
    }
    zeroControllerWeights(A::m3gCharacter.get());
    auto anims = A::Array<A::Ref<AnimationController>>::create(ANIMATIONS);
    std::int32_t standingId = 0;
    for (std::int32_t i = 0; i < ANIMATIONS; ++i) {
        const std::int32_t id = A::readDatabase(Table::ANIMATIONS, i, 0);
        if (i == CAnimations::STANDING_ACTIVE)
            standingId = id;
        A::Ref<Object3D> found = A::m3gCharacter->find(id);
        if (found == nullptr)
            continue;
        if (!found->instanceOf(AnimationController::CLASS_ID)) {
            reportModel(A::CHARACTER_MODEL_M3G, id,
                        "animation " + std::to_string(i) + " names a " + className(found.get()) +
                            ", not an AnimationController",
                        "it falls back");
            continue;
        }
        anims[i] = static_cast<AnimationController*>(found.get());
    }
    if (anims[CAnimations::STANDING_ACTIVE] == nullptr) {
        reportModel(A::CHARACTER_MODEL_M3G, standingId, "no AnimationController for animation 0",
                    "the wrestlers have no animations");
        A::m3gAnimsFailed = true;
        return;
    }
    // In increasing order: a gap takes the first filled entry along its fallbacks, so
    // one whose fallback comes later (3 and 4 take 36) still ends at a controller.
    for (std::int32_t i = 0; i < ANIMATIONS; ++i) {
        std::int32_t from = i;
        while (anims[from] == nullptr)
            from = fallbackOf(from);
        anims[i] = anims[from];
    }
    A::m3gAnims = anims;
}

void loadWeaponsMesh() {
    A::Ref<Mesh> weapon = loadModelMesh(A::WEAPONS_MODEL_M3G, MESH_ID, "no weapons are drawn");
    if (weapon == nullptr) {
        A::m3gWeaponFailed = true;
        return;
    }
    zeroControllerWeights(weapon.get());
    // The weapons' clips by user id, so that a frame finds them without a search.
    auto anims = A::Array<A::Ref<AnimationController>>::create(WEAPON_ANIMATION_IDS);
    for (std::int32_t id = 0; id < WEAPON_ANIMATION_IDS; ++id) {
        A::Ref<Object3D> found = weapon->find(id);
        if (found != nullptr && found->instanceOf(AnimationController::CLASS_ID))
            anims[id] = static_cast<AnimationController*>(found.get());
    }
    A::m3gWeaponAnims = anims;
    A::m3gWeapon = weapon;
}

// The character and weapon meshes are no children: they are drawn one by one.
void makeWorld() {
    A::m3gWorld = new javax::microedition::m3g::World();
    A::m3gWorld->setBackground(A::m3gBg);
    if (A::m3gStage)
        A::m3gWorld->addChild(A::m3gStage);
    if (A::m3gStageAlpha)
        A::m3gWorld->addChild(A::m3gStageAlpha);
    A::m3gWorld->addChild(A::m3gCamera);
    A::m3gWorld->setActiveCamera(A::m3gCamera);
}

} // namespace

std::int32_t AppZEBKROX::loadM3GEngine(std::int32_t step) {
    SteppedLoad load(step);
    load.piece(m3gCamera == nullptr, Weight::CAMERA_SET, Weight::CAMERA_SET, makeCameraSet);
    load.piece(m3gStage == nullptr && !m3gStageFailed, Weight::STAGE, Weight::STAGE, loadStageMesh);
    load.piece(m3gStageAlpha == nullptr && !m3gStageAlphaFailed, Weight::STAGE_ALPHA, Weight::STAGE_ALPHA,
               loadStageAlphaMesh);
    load.piece(m3gCharacter == nullptr && !m3gCharacterFailed, Weight::CHARACTER, Weight::CHARACTER,
               loadCharacterMesh);
    load.piece(m3gAnims == nullptr && !m3gAnimsFailed, Weight::ANIMATION_TABLE, Weight::ANIMATION_TABLE,
               loadAnimationTable);
    load.piece(m3gWeapon == nullptr && !m3gWeaponFailed, Weight::WEAPONS, Weight::WEAPONS, loadWeaponsMesh);
    load.piece(m3gWorld == nullptr, Weight::WORLD, 0, makeWorld);
    return load.result();
}

std::int32_t AppZEBKROX::loadEngine(bool work) {
    const std::int32_t step = work ? 0 : 1;
    return loadM3GEngine(step) - step;
}

void AppZEBKROX::execute_loadEngine() {
    if (loadEngine(true) > 0)
        _forceCustomResourceReload = true;
}

void AppZEBKROX::hook_initLoadEngine() {
    setProgressBarAdd(loadEngine(false));
}

} // namespace defaultpkg

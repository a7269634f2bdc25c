// Cut scenes: launching a scene from its row of the table (CutScenes.h) and the intro
// director, operation 7, which runs every frame of the intro views until the scene
// posts trigger 92. During the intro the match logic does not run: the director moves
// gameTick on by one a frame, runs the animations on the application clock, keeps the
// entering wrestler facing the way it walks and eases both wrestlers' drawn facing.

#include "defaultpkg/match/CutScenes.h"
#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/ui/TextBox.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Completed cycles of a walk clip on its clock, or -1 when it plays no walk.
std::int32_t walkCycles(const Wrestler& w) {
    if (!isIntroWalk(w.animation))
        return -1;
    // A clip shorter than a tick counts no cycles.
    const std::int32_t cycle = A::max(1, msToTicks(w.animationLength));
    return (w.animationTime >> 8) / cycle;
}

// The clip's clock from the application clock: ticks since the clip started, in 1/256.
void runClipOnClock(Wrestler& w) {
    const std::int64_t elapsed = introElapsed(w.introAnimationStartTime);
    w.animationTime = static_cast<std::int32_t>(elapsed * 36 / 1000 * 256);
}

void easeDisplayDirection(Wrestler& w) {
    w.displayDirection =
        (w.displayDirection + ((A::angleDifference(w.direction, w.displayDirection) * 100) >> 8)) & 511;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Launching a scene
// ---------------------------------------------------------------------------

void AppZEBKROX::launchCutScene(std::int32_t id) {
    // The tutorial's scenes come between its states: the wrestlers stay as the state
    // left them unless it asked for a fresh start.
    if (isTutorialScene(id)) {
        if (tutorialAnimationReset) {
            player->setAnimation(IntroClip::STANDING);
            opponent->setAnimation(IntroClip::STANDING);
        }
        if (tutorialPositionReset) {
            player->moveToStartingLocation();
            opponent->moveToStartingLocation();
        }
    } else {
        player->init();
        opponent->init();
        tutorialState = 0;
    }

    currentCutSceneLine = 0;
    currentCutSceneDecisionLine = -1;
    skipDialogEstablishing = false;
    useManInSuitInDialog = false;
    isCutSceneInteractiveDecision = false;
    isCutSceneAlert = false;
    currentGameIntroDecisionComment = 0;
    totalGameIntroDecisionComments = 1;
    isOpponentIntro = true;
    isFirstWrestlerIntro = true;
    currentCutScene = id;

    if (id < 0 || id >= cutscene::COUNT)
        return;
    const cutscene::Scene& scene = cutscene::kScenes[static_cast<std::size_t>(id)];
    switch (scene.type) {
    case cutscene::DIALOGUE:
        initCutScene(cutscene::DIALOGUE);
        playerTalking = scene.playerFirst;
        currentCutSceneDecisionLine = scene.decisionLine;
        currentCutSceneTotalLines = scene.lines;
        currentCutSceneFirstLine = scene.firstLine;
        skipDialogEstablishing = !scene.establishingShot;
        useManInSuitInDialog = scene.extraCharacter;
        if (id == cutscene::TWO_COMMENT_SCENE)
            totalGameIntroDecisionComments = 2;
        break;
    case cutscene::ENTRANCES:
    case cutscene::ENTRANCES_MIDWAY:
        if (scene.playerFirst)
            isOpponentIntro = false;
        initCutScene(scene.type);
        // A tutorial's match goes straight to the entrances.
        if (id == CutScene::MATCH_INTRO && isTutorialRule(matchRules))
            setIntroState(2);
        break;
    case cutscene::MONOLOGUE:
        initCutScene(cutscene::MONOLOGUE);
        currentCutSceneTotalLines = tutorialDialogueCount;
        currentCutSceneFirstLine = tutorialDialogueFirstStringIndex;
        playerTalking = false;
        skipDialogEstablishing = true;
        break;
    }

    if (useManInSuitInDialog) {
        if (!additionalModelSwitched)
            switchSecondaryCharacter();
        opponent->setAnimation(IntroClip::EXTRA_IDLE);
    }
}

void AppZEBKROX::initCutScene(std::int32_t type) {
    currentCutSceneType = type;
    introTBox = nullptr;
    switch (type) {
    case cutscene::ENTRANCES:
    case cutscene::ENTRANCES_MIDWAY:
        setIntroState(0);
        break;
    case cutscene::DIALOGUE:
        setIntroState(16);
        break;
    case cutscene::MONOLOGUE:
        setIntroState(26);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The director
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_tickGameIntro() {
    const Ref<Wrestler> entering = isOpponentIntro ? opponent : player;
    const Ref<Wrestler> other = isOpponentIntro ? player : opponent;
    entering->previousX = entering->x;
    entering->previousY = entering->y;
    ++gameTick;

    switch (currentCutSceneType) {
    case cutscene::ENTRANCES:
    case cutscene::ENTRANCES_MIDWAY:
        tickIntroState_declarationAndEntrances(entering, other);
        break;
    case cutscene::DIALOGUE:
        tickIntroState_dialog(entering);
        break;
    case cutscene::MONOLOGUE:
        if (introState == 26)
            setIntroState(27);
        else if (introState == 29)
            setIntroState(28);
        break;
    default:
        break;
    }

    // A walk switches to another walk each time its cycle comes round.
    const std::int32_t cycles = walkCycles(*entering);
    runClipOnClock(*player);
    runClipOnClock(*opponent);
    if (cycles >= 0 && walkCycles(*entering) != cycles)
        entering->animation = nextIntroWalkAnimation(entering->animation);

    for (Wrestler* w : {player.get(), opponent.get()})
        if (w->animation == IntroClip::TALKING && introClipEnded(*w))
            w->setAnimation(IntroClip::STANDING);

    if (entering->x != entering->previousX || entering->y != entering->previousY)
        entering->setFacingDirection(
            angle(entering->x - entering->previousX, entering->y - entering->previousY));

    tickLightPrograms();
    tickCamera(256);
    introStateFirstEnter = false;

    easeDisplayDirection(*player);
    easeDisplayDirection(*opponent);

    cameraFlashProbability += (cameraFlashProbabilityTarget - cameraFlashProbability) >> 4;

    // The decision list, when it is shown.
    hook_tickVerticalMenu();
}

} // namespace defaultpkg

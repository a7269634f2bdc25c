// The talking scenes of the intro: dialogue states 16-25 (the establishing shot, one
// line after another with the camera on the speaker, the decision and its comment),
// monologue states 26-29 (the tutorial's lines), the intro text box the lines appear
// in, and the intro views' hooks: skip (operation 8), next (18), leaving an intro
// state (19) and leaving a decision (55). The texts come from
// getTextForView_GameIntro, which reads the line counters kept here.

#include "defaultpkg/match/CutScenes.h"
#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/ui/TextBox.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t SHOT_SPEED = 256;
constexpr std::int32_t SHOT_ESTABLISHING = 16;
constexpr std::int32_t SHOT_PLAYER_CLOSE = 12;
constexpr std::int32_t SHOT_OPPONENT_CLOSE = 13;
constexpr std::int32_t SHOT_PLAYER_WIDE = 14;
constexpr std::int32_t SHOT_OPPONENT_WIDE = 15;
constexpr std::int32_t SHOT_MATCH = 5;

// The cut scenes whose skip jumps to their decision (bits 0-23).
constexpr std::int32_t SKIP_TO_DECISION_SCENES = 0xC01286;

// The alert line: the second line of the scene that ends the career's opening.
constexpr std::int32_t ALERT_SCENE = CutScene::CAREER_OPENING_END;
constexpr std::int32_t ALERT_LINE = 1;

// The intro text box.
constexpr PackedElement INTRO_BOX = element::pack(26, 60, 428, 64);
constexpr std::int32_t INTRO_BOX_FONT = 2;

void shot(std::int32_t camera) {
    A::setCamera(camera, SHOT_SPEED);
}

bool timedOut() {
    return introElapsed(A::introStateStartTime) > A::introStateDuration;
}

// The speaker talks and the other listens; nobody talks over an alert or a decision.
void animateTalkers() {
    Wrestler& talker = A::playerTalking ? *A::player : *A::opponent;
    Wrestler& listener = A::playerTalking ? *A::opponent : *A::player;
    if (A::isCutSceneAlert || A::isCutSceneInteractiveDecision) {
        talker.setAnimation(IntroClip::STANDING);
        listener.setAnimation(IntroClip::STANDING);
    } else {
        talker.setAnimation(IntroClip::TALKING);
        listener.setAnimation(IntroClip::STANDING);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Dialogue states
// ---------------------------------------------------------------------------

void AppZEBKROX::setIntroState_dialog() {
    switch (introState) {
    case 16:
        introStateDuration = 3000;
        shot(SHOT_ESTABLISHING);
        break;
    case 17:
        if (currentCutSceneLine < currentCutSceneTotalLines) {
            // A close-up half of the time, never over a decision.
            if (getPositiveRandom(100) < 50 && !isCutSceneInteractiveDecision)
                shot(playerTalking ? SHOT_PLAYER_CLOSE : SHOT_OPPONENT_CLOSE);
            else
                shot(playerTalking ? SHOT_PLAYER_WIDE : SHOT_OPPONENT_WIDE);
            initIntroTBox();
            introStateDuration = 4000;
        } else {
            _lastTrigger = Trigger::LOADED; // the scene is over
            introStateDuration = 0;
        }
        break;
    case 18:
        ++currentCutSceneLine;
        playerTalking = !playerTalking;
        if (currentCutSceneLine == currentCutSceneDecisionLine) {
            shot(SHOT_PLAYER_CLOSE);
            _lastTrigger = Trigger::DECISION_REACHED;
            setIntroState(20);
        }
        break;
    case 19:
        playerTalking = false;
        break;
    case 21:
        isCutSceneInteractiveDecision = true;
        initIntroTBox();
        break;
    case 23:
        isCutSceneInteractiveDecision = false;
        initIntroTBox();
        break;
    case 25:
        playerTalking = false;
        shot(SHOT_OPPONENT_CLOSE);
        initIntroTBox();
        break;
    default: // 20, 22 and 24 only pass on
        break;
    }
    animateTalkers();
}

void AppZEBKROX::tickIntroState_dialog(Ref<Wrestler>) {
    switch (introState) {
    case 16:
        if (skipDialogEstablishing || timedOut())
            setIntroState(17);
        break;
    case 18:
    case 19:
        setIntroState(17);
        break;
    case 20:
        // One frame for the decision view to come up.
        if (!introStateFirstEnter)
            setIntroState(21);
        break;
    case 22:
        setIntroState(23);
        break;
    case 24:
        setIntroState(25);
        break;
    default: // 17, 21, 23 and 25 wait for the player
        break;
    }
    // The extra character talks while its line is being typed.
    if (useManInSuitInDialog && introTBoxOn) {
        if (!introTBox->isPageFull() && opponent->animation == IntroClip::EXTRA_IDLE && !playerTalking)
            opponent->setAnimation(IntroClip::EXTRA_TALKING);
        else if (opponent->animation == IntroClip::EXTRA_TALKING && introClipEnded(*opponent))
            opponent->setAnimation(IntroClip::EXTRA_IDLE);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Monologue states
// ---------------------------------------------------------------------------

void AppZEBKROX::setIntroState_monologue() {
    switch (introState) {
    case 26:
        if (isTutorialScene(currentCutScene) && tutorialPositionReset)
            shot(SHOT_OPPONENT_CLOSE);
        break;
    case 27:
        initIntroTBox();
        ++currentCutSceneLine;
        break;
    case 28:
        if (currentCutSceneLine >= currentCutSceneTotalLines)
            _lastTrigger = Trigger::LOADED; // no line left
        else
            initIntroTBox();
        break;
    case 29:
        ++currentCutSceneLine;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The intro text box
// ---------------------------------------------------------------------------

void AppZEBKROX::initIntroTBox() {
    isCutSceneAlert = currentCutScene == ALERT_SCENE && currentCutSceneLine == ALERT_LINE;
    introTBoxOn = true;
    // Alerts and decisions are read a line at a time; what is said is typed out.
    introTBox = new TextBox(isCutSceneAlert || isCutSceneInteractiveDecision ? TextBox::TYPE_LINE
                                                                             : TextBox::TYPE_TYPEWRITER);
    introTBox->_init(INTRO_BOX, INTRO_BOX_FONT, INTRO_BOX_FONT, Command::TEXT_BOX_MORE);
    _textBox = introTBox;
    introTBox->_setText(getTextForView_GameIntro());
    refreshCommands();
}

void AppZEBKROX::removeIntroTBox() {
    introTBoxOn = false;
    _textBox = nullptr;
    removeCommand(Command::TEXT_BOX_MORE);
    refreshCommands();
}

// ---------------------------------------------------------------------------
// [SECTION] Hooks of the intro views
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_skipIntro() {
    // A scene with a decision skips to it; any other is skipped whole.
    if (currentCutScene >= 0 && currentCutScene <= 23 &&
        ((SKIP_TO_DECISION_SCENES >> currentCutScene) & 1) != 0) {
        currentCutSceneLine = currentCutSceneDecisionLine - 1;
        setIntroState(18);
    } else {
        _lastTrigger = Trigger::LOADED;
    }
}

void AppZEBKROX::hook_nextIntroState() {
    if (currentCutSceneType == cutscene::ENTRANCES_MIDWAY && introState == 1)
        setIntroState(9);
    else if (_currentView == View::GameIntroDecision)
        setIntroState(22);
    else
        setIntroState(introState + 1);
}

void AppZEBKROX::hook_exitIntroState() {
    // The extra character's look stays on only for the career's last scenes.
    if (hook_isLastCutScene() != additionalModelSwitched)
        switchSecondaryCharacter();
    if (isTutorialScene(currentCutScene)) {
        shot(SHOT_MATCH);
        tutorialDialogueRequested = false;
    }
    removeIntroTBox();
}

void AppZEBKROX::hook_exitGameIntroDecision() {
    removeIntroTBox();
    isCutSceneInteractiveDecision = false;
    setIntroState(19);
}

} // namespace defaultpkg

// A match's set-up: entering the match view silences everything and resets every
// match static (initGame, operation 14), its entry starts the crowd (operation 21),
// and a roster wrestler is filled from the roster table and CHARACTERS before that.
// After the set-up nothing is decided yet: matchState is NONE and the logic clock
// stays stopped until operation 2 starts it.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/OpponentAi.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The brand a roster wrestler belongs to, by roster index.
std::int32_t brandOf(std::int32_t index) {
    if (index <= 4)
        return 0;
    if (index <= 9)
        return 1;
    if (index == 10)
        return 2;
    return 6;
}

constexpr std::int32_t UNBEATABLE_REVERSAL_CHANCE = 500;
constexpr std::int32_t CAMERA_START_SHOT = 1;
constexpr std::int32_t CAMERA_MATCH_SHOT = 5;
constexpr std::int32_t CAMERA_CUT = 256;
constexpr std::int32_t CROWD_FLASH_CHANCE = 1562;
constexpr std::int32_t CROWD_FADE_IN_MS = 1000;

std::int32_t tutorialOfRule(std::int32_t rule) {
    switch (rule) {
    case MatchRule::TUTORIAL_1:
        return 1;
    case MatchRule::TUTORIAL_2:
        return 13;
    case MatchRule::TUTORIAL_3:
        return 21;
    default:
        return 0;
    }
}

std::int32_t weaponsOfRule(std::int32_t rule) {
    switch (rule) {
    case MatchRule::STREET_FIGHT:
    case MatchRule::KNOCKOUT:
        return 1;
    case MatchRule::WEAPONS:
        return 2;
    default:
        return 0;
    }
}

} // namespace

void AppZEBKROX::hook_initGame() {
    _stopAllSoundsInstantly();
    Instance->initGame();
}

void AppZEBKROX::initGame() {
    gameTick = 0;
    // The career's special match keeps its unbeatable opponent; anywhere else it ends.
    if (!Instance->hook_isCareerMode())
        unbeatableSergeant = false;
    matchState = MATCH_STATE_NONE;
    visibleWeaponType = -1;
    gameKeys = 0;
    gameKeyAngle = 0;
    gameActionButtonPressed = gameSecondaryAction = joystickOn = false;
    resetGameKeyPressings();
    player->init();
    opponent->init();

    aiState = aiPreviousState = aiStateChangeTick = 0;
    const ai::CellKinds& kinds = ai::arenaCellKinds();
    for (std::int32_t cell = 0; cell < AI_GRID_CELLS; ++cell)
        aiGrid[cell] = kinds[cell];
    for (std::int32_t s = 0; s < AI_STATES; ++s)
        aiStateForbidden[s] = 0;

    // The effects of the last match vanish without their end actions.
    firstEmptyFx = 0;
    for (std::int32_t slot = FX_SLOTS - 1; slot >= 0; --slot)
        fxType[slot] = 0;
    currentMaxId = 0;

    resetAllKeys();
    _actions = 0;
    const std::int32_t reversalChance =
        unbeatableSergeant ? UNBEATABLE_REVERSAL_CHANCE : 100 * (difficultyLevel + 1);
    aiPrimaryReversalPossibility = aiSecondaryReversalPossibility = aiGrappleReversalPossibility =
        reversalChance;
    resetKeyEventBuffer();

    weaponState[0] = weaponState[1] = 0;
    matchOutroBellPlayed = false;
    winner = nullptr;
    loser = nullptr;

    fcSignatureMovePerformed = fcTitleWon = false;
    fcComebackVictoryCounter = fcStyleActionCounter = fcShowboatCounter = fcReversals =
        fcEscapePinOrSubmissionCount = 0;

    tutorialCompleteTick = NOT_SCHEDULED;
    setTutorialState(tutorialOfRule(matchRules));
    tutorialActionTick = 0;
    tutorialPositionReset = tutorialAnimationReset = true;
    // The first two tutorials give the player the easier half of the opponent.
    if (matchRules == MatchRule::TUTORIAL_1 || matchRules == MatchRule::TUTORIAL_2) {
        opponent->health >>= 1;
        opponent->displayedHealth >>= 1;
    }

    setCamera(CAMERA_START_SHOT, CAMERA_CUT);
    // One logic step places both wrestlers.
    player->tick();
    opponent->tick();

    weaponCount = weaponsOfRule(matchRules);
    for (std::int32_t i = 0; i < weaponCount; ++i)
        insertWeapon(i);
    lastCounterMessageId = -1;
    setCamera(CAMERA_MATCH_SHOT, CAMERA_CUT);

    resetSceneLightEffects();
    for (std::int32_t light = 0; light < LIGHT_COUNT; ++light) {
        setSceneLightColor(light, 0xFFFFFF, true);
        setSceneLightBrightness(light, 0);
        turnSceneLightOff(light);
    }
    cameraFlashProbabilityTarget = matchVenue == TRAINING_VENUE ? 0 : CROWD_FLASH_CHANCE;
}

void AppZEBKROX::hook_enterGame() {
    if (isTutorialRule(matchRules))
        return;
    // The career's opening scenes run their first matches without the crowd.
    if (Instance->hook_isCareerMode() && currentCutScene >= CutScene::CAREER_OPENING &&
        currentCutScene <= CutScene::CAREER_OPENING_END)
        return;
    playMusic(Sound::CROWD, 100, CROWD_FADE_IN_MS);
}

void AppZEBKROX::initNormalWrestler(Ref<Wrestler> wrestler, std::int32_t index) {
    // An equal name is kept as the same object.
    Ref<String> name = Text::ROSTER_NAMES + index >= 0 ? getString(Text::ROSTER_NAMES + index) : nullptr;
    if (wrestler->name == nullptr || !wrestler->name->equals(name))
        wrestler->name = name == nullptr ? nullptr : Ref<String>(new String(name));
    wrestler->characterIndex = index;
    wrestler->brand = brandOf(index);
    wrestler->signatureMove = static_cast<std::int8_t>(readDatabase(Table::ROSTER, index, 0));
    wrestler->aiProfile = static_cast<std::int8_t>(readDatabase(Table::ROSTER, index, 1));
    // The player plays the table's values; the computer (difficulty + 1) / 2 of them.
    const std::int32_t scale = wrestler->isPlayer ? 2 : difficultyLevel + 1;
    for (std::int32_t k = 0; k < ATTRIBUTE_COUNT; ++k) {
        const std::int32_t v = static_cast<std::int8_t>(readDatabase(Table::ROSTER, index, k + 2));
        wrestler->attributes[k] = (v * scale) >> 1;
    }
    const Array<std::int32_t>& header = CHARACTERS[2 * index];
    wrestler->submeshMask = header[0];
    wrestler->characterValue = header[1];
    wrestler->texturePieces = CHARACTERS[2 * index + 1];
}

} // namespace defaultpkg

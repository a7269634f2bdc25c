// After the result: the winner showboats while its name slides past and the bell
// rings, the picture fades to black, and then a career shows the fame tally and an
// exhibition the rematch list over the player alone in the ring; the result screen
// of views 7 and 8, the view handler's questions about the outro, and the game-over
// operation that unlocks the created-wrestler items the fame reaches.
//
// Sections:
//   [SECTION] Outro states
//   [SECTION] Operations and predicates
//   [SECTION] The rematch list
//   [SECTION] The result screen
//
// The outro runs on the application clock (_clock): the match clock has stopped.

#include "defaultpkg/match/MatchLocal.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// matchOutroState.
constexpr std::int32_t WINNER_MESSAGE = 0;
constexpr std::int32_t FADE_OUT = 1;
constexpr std::int32_t FAME_TALLY = 2;
constexpr std::int32_t REMATCH_LIST = 3;

constexpr std::int32_t WINNER_MESSAGE_STATE_MS = 4000;
constexpr std::int32_t WINNER_MESSAGE_SLIDE_MS = 2500;
constexpr std::int32_t FADE_OUT_MS = 2000;
constexpr std::int32_t OPAQUE = 255;
constexpr std::int32_t TALLY_FIRST_LINE_MS = 2000;
constexpr std::int32_t TALLY_SKIPPED_MS = 1000;
constexpr std::int32_t TALLY_FINISHED = 11;
// The outro's orbit round the ring centre, cut to at once.
constexpr std::int32_t CAMERA_OUTRO_ORBIT = 17;
constexpr std::int32_t CAMERA_CUT = 256;
constexpr std::int32_t FACING_CAMERA = 128;
// cameraFlashProbability: a flash from every flash light in every frame.
constexpr std::int32_t EVERY_FRAME = 100000;
constexpr std::int32_t RESULT_SCREEN_BACKGROUND = CUIBackground::MATCH_VIEWPORT;
// ListBoxKind of the rematch list, and the title bar's style.
constexpr std::int32_t LIST_KIND_DECISION = 2;
constexpr std::int32_t TITLE_STYLE = 2;
constexpr std::int32_t REMATCH = 0;
constexpr std::int32_t MATCH_OUTRO_ITEMS = 2;

std::int32_t now() {
    return A::_clock->getTime();
}

bool careerAtFameCap() {
    return A::Instance->hook_isCareerMode() && fameCap() <= A::CAW_FAME[A::selectedCawIndex];
}

// The wrestler the outro animates in its state; null for none.
Wrestler* animatedWrestler() {
    switch (A::matchOutroState) {
    case WINNER_MESSAGE:
    case FADE_OUT:
        return A::winner.get();
    case FAME_TALLY:
    case REMATCH_LIST:
        return A::player.get();
    default:
        return nullptr;
    }
}

A::Ref<java::lang::String> resultTitle() {
    return A::getString(A::winner == A::player ? Text::RESULT_WON : Text::RESULT_LOST);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Outro states
// ---------------------------------------------------------------------------

void AppZEBKROX::changeMatchOutroState(std::int32_t state) {
    matchOutroState = state;
    switch (state) {
    case WINNER_MESSAGE:
        matchOutroStateDuration = WINNER_MESSAGE_STATE_MS;
        matchOutroStateStartTime = now();
        initStringBuffer(getString(Text::WINNER_MESSAGE));
        expandTag(sb, 0, winner->name);
        winnerFxId = createFxMessageWithHorizontalSlide(sb->toString(), WINNER_MESSAGE_SLIDE_MS, Sound::NONE);
        // A pin or submission has rung the bell already.
        if (!matchOutroBellPlayed) {
            playSoundEffect(Sound::RING_BELL, 100);
            playSoundEffect(Sound::SHOWBOAT, 100);
            matchOutroBellPlayed = true;
        }
        winner->setAnimation(CAnimations::SHOWBOATING);
        break;
    case FADE_OUT:
        matchOutroFadeOutAmount = 0;
        matchOutroStateStartTime = now();
        matchOutroStateDuration = FADE_OUT_MS;
        break;
    case FAME_TALLY:
    case REMATCH_LIST:
        setCamera(CAMERA_OUTRO_ORBIT, CAMERA_CUT);
        // The player alone in the middle of the ring, facing the camera.
        player->x = 0;
        player->y = 0;
        player->height = Arena::RING_FLOOR_HEIGHT;
        player->setFacingDirection(FACING_CAMERA);
        player->setAnimation(winner == player ? CAnimations::SHOWBOATING : CAnimations::STANDING_FATIGUED);
        opponent->visible = false;
        if (state == FAME_TALLY) {
            fameCalculatorState = 0;
            fameCalculatorStateDuration = TALLY_FIRST_LINE_MS;
            fameCalculatorStateStartTime = now();
            fameCalculatorBonus = 0;
            oldFameCalculatorBonus = 0;
            fameCalculatorStateFirstEnter = true;
            playSoundEffect(Sound::FAME_TICK, 100);
        }
        break;
    default:
        break;
    }
}

void AppZEBKROX::chooseMatchOutroEnd() {
    if (careerAtFameCap()) {
        // Nothing more to tally: the view moves on, the outro stays faded out.
        _lastTrigger = Trigger::LOADED;
    } else if (Instance->hook_isCareerMode()) {
        changeMatchOutroState(FAME_TALLY);
    } else {
        changeMatchOutroState(REMATCH_LIST);
        _lastTrigger = Trigger::MATCH_OUTRO_DONE;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Operations and predicates
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initMatchOutro() {
    cameraFlashProbabilityTarget = matchVenue == TRAINING_VENUE ? 0 : EVERY_FRAME;
    changeMatchOutroState(WINNER_MESSAGE);
}

void AppZEBKROX::hook_tickMatchOutro() {
    gameClock->update();
    const std::int32_t t = now();
    switch (matchOutroState) {
    case WINNER_MESSAGE:
        if (t - matchOutroStateStartTime > matchOutroStateDuration)
            changeMatchOutroState(FADE_OUT);
        break;
    case FADE_OUT:
        // Opaque after three quarters of the state; the rest is black.
        if (matchOutroFadeOutAmount < OPAQUE) {
            const std::int32_t fade =
                ((now() - matchOutroStateStartTime) * 256) / ((matchOutroStateDuration * 3) >> 2);
            matchOutroFadeOutAmount = min(fade, OPAQUE);
        } else if (t - matchOutroStateStartTime > matchOutroStateDuration) {
            Instance->chooseMatchOutroEnd();
        }
        break;
    case FAME_TALLY:
        if (t - fameCalculatorStateStartTime > fameCalculatorStateDuration)
            advanceFameCalculatorState(0);
        break;
    default:
        break;
    }
    // The outro's animations run on the application clock.
    if (Wrestler* w = animatedWrestler())
        w->animationTime = ((now() * 36) / 1000) * 256;
    tickCamera(CAMERA_CUT);
    cameraFlashProbability += (cameraFlashProbabilityTarget - cameraFlashProbability) >> 4;
    Instance->hook_tickVerticalMenu();
}

void AppZEBKROX::hook_skipMatchOutro() {
    if (careerAtFameCap()) {
        _lastTrigger = Trigger::LOADED;
    } else if (Instance->hook_isCareerMode()) {
        changeMatchOutroState(FAME_TALLY);
        // The tally shows its last line at once.
        fameCalculatorState = TALLY_FINISHED;
        fameCalculatorStateDuration = TALLY_SKIPPED_MS;
        fameCalculatorStateStartTime = now();
        fameCalculatorStateFirstEnter = true;
    } else {
        changeMatchOutroState(REMATCH_LIST);
        _lastTrigger = Trigger::MATCH_OUTRO_DONE;
    }
    // The winner's message leaves with the outro; one that has ended is not found.
    if (winnerFxId >= 0) {
        const std::int32_t slot = fxSlotOf(winnerFxId);
        if (slot >= 0)
            fxRemove(slot);
    }
}

void AppZEBKROX::hook_gameOver() {
    Instance->hook_progressCareer();
    // Free items come without the "new" mark; a negative fame is never reached.
    unlockCawItemsByFame(CAW_FAME[selectedCawIndex], true);
}

bool AppZEBKROX::hook_isMatchOutroFinished() {
    return matchOutroState == FAME_TALLY && fameCalculatorState == TALLY_FINISHED;
}

bool AppZEBKROX::hook_isRematchSelected() {
    return selectedMatchOutroList == REMATCH;
}

// ---------------------------------------------------------------------------
// [SECTION] The rematch list
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_MatchOutroList() {
    return MATCH_OUTRO_ITEMS;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_MatchOutroList(std::int32_t index) {
    const std::int32_t id = Text::MATCH_OUTRO_LIST + index;
    return id >= 0 ? getString(id) : nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] The result screen
// ---------------------------------------------------------------------------

void AppZEBKROX::paintMatchEndScreen(std::int32_t background) {
    paintBackground(background);
    switch (matchOutroState) {
    case WINNER_MESSAGE:
        break;
    case FADE_OUT:
        fillTransparentRect(graphics, 0, 0, cw, ch, matchOutroFadeOutAmount << 24);
        break;
    case REMATCH_LIST:
        paintTitleBar(resultTitle(), TITLE_STYLE);
        paintListBox(LIST_KIND_DECISION, 0);
        break;
    default:
        paintTitleBar(resultTitle(), TITLE_STYLE);
        paintFameCalculator();
        break;
    }
    paintButtons(false);
}

void AppZEBKROX::paintView_MatchOutro() {
    paintMatchEndScreen(RESULT_SCREEN_BACKGROUND);
    paintPointerFlash();
}

void AppZEBKROX::paintView_MatchOutroDecision() {
    paintMatchEndScreen(RESULT_SCREEN_BACKGROUND);
    paintPointerFlash();
}

} // namespace defaultpkg

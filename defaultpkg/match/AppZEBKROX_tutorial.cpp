// The three tutorials: matches under rules 7, 8 and 9 that step through tutorial
// states (TutorialSteps.h) teaching one control at a time. A state shows its action
// text in the bubble, maybe a hint, may first ask for its dialogue (trigger 70: the
// match view hands over to the tutorial's cut scene once the player stands or lies),
// limits what both wrestlers may do, and schedules its completion when the player did
// what it asks; once the completion tick has passed and the bubble has closed, the
// next state begins, or the tutorial ends with trigger 69.
//
// The match logic step calls tickTutorial after the opponent's control; the wrestler
// logic calls tickTutorialActions every tick and the hooks around each action. What the
// lessons change in the match logic itself (the keys, the computer, the ends of pins
// and holds, the knock-out lesson's knocks) is here too, under the last section.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/OpponentAi.h"
#include "defaultpkg/match/TutorialSteps.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using namespace tutorial;
namespace Property = WrestlerProperty;

// The action bubble opens and closes in steps of 128; a text changed while it is open
// shows it half open again.
constexpr std::int32_t BUBBLE_STEP = 128;
constexpr std::int32_t BUBBLE_OPEN = 1024;
constexpr std::int32_t BUBBLE_REOPEN = 512;
constexpr std::int32_t ACTION_TEXT_WIDTH = 314;
constexpr std::int32_t ACTION_TEXT_MAX_HEIGHT = 1000;

// The trainee.
constexpr std::int32_t TRAINEE_CHARACTER = 17;
constexpr std::int32_t TRAINEE_BRAND = 6;
constexpr std::int32_t TRAINEE_AI_PROFILE = 7;
constexpr std::int32_t ATTRIBUTES = 8;
constexpr std::int32_t TEMPLATE_SLOT = 1; // whose look lists give the lengths

// State 21 completes on the throw of a carried opponent or a hard grapple move (the
// lift only leads to the throw).
constexpr std::int32_t THROW_OR_HARD_MOVES = (HARD_GRAPPLE_MOVES & ~A::ACTION_LIFT) | A::ACTION_THROW;
static_assert(THROW_OR_HARD_MOVES == 0x50C000);
// State 7 on a knocked or recovering opponent: no grapple, only its moves, strikes,
// showboats and getting up.
constexpr std::int32_t STATE_7_KNOCKED_ACTIONS =
    GRAPPLE_MOVES | A::ACTION_KICK | A::ACTION_PUNCH | A::ACTION_STAND_UP | A::ACTION_SHOWBOAT;
static_assert(STATE_7_KNOCKED_ACTIONS == 0xF0A21);

// The states whose rules reach into the match logic.
constexpr std::int32_t REVERSAL_STATE = 4;
constexpr std::int32_t GRAPPLE_STATE = 5;
constexpr std::int32_t PIN_STATE = 11;
constexpr std::int32_t GET_UP_STATE = 15;
constexpr std::int32_t HOLD_STATE = 19;
constexpr std::int32_t KNOCKOUT_STATE = 21;
constexpr std::int32_t WEAPON_STATE = 22;
// The reversal lesson's opponent walks in once the state has lasted this long.
constexpr std::int32_t WALK_IN_TICKS = TICKS_PER_SECOND;
// A pin or a hold won in its lesson completes the state this much later.
constexpr std::int32_t BOUT_COMPLETION = 2 * TICKS_PER_SECOND;
// The knock-out lesson: each hit knocks harder, and a knock-out lasts longer.
constexpr std::int32_t KNOCK_BONUS = 200;
constexpr std::int32_t KNOCKED_BONUS_TICKS = 2 * TICKS_PER_SECOND;

constexpr std::int32_t SPECIAL_AT_START = 500;
constexpr std::int32_t STAMINA_AFTER_COUNTER = 1000;
constexpr std::int32_t STAMINA_AFTER_DIVE = 100;
constexpr std::int32_t CHARGED_PUNCH = FULL_POWER / 2; // state 2 needs a punch stronger than this

bool completionScheduled() {
    return A::tutorialCompleteTick != NOT_SCHEDULED;
}

bool isRecovering(const Wrestler& w) {
    return A::gameTick < w.recoveryUntilTick;
}

bool knockedOrRecovering(Wrestler& w) {
    return w.isProperty(Property::KNOCKED) || isRecovering(w);
}

// A text the state switches to while it runs: the open bubble shrinks to half.
void changeAction(std::int32_t stringId) {
    if (A::tutorialAction == stringId)
        return;
    A::setTutorialAction(stringId);
    if (A::tutorialActionTick != 0)
        A::tutorialActionTick = BUBBLE_REOPEN;
}

void setReversalChances(std::int32_t chance) {
    A::aiPrimaryReversalPossibility = chance;
    A::aiSecondaryReversalPossibility = chance;
    A::aiGrappleReversalPossibility = chance;
}

// The player can be shown a dialogue: standing, walking, running or lying.
bool canTakeDialogue(std::int32_t state) {
    return (state >= Wrestler::STATE_STAND && state <= Wrestler::STATE_RUN_AT_OPPONENT) ||
           state == Wrestler::STATE_COLLAR || state == Wrestler::STATE_LYING_ON_BACK ||
           state == Wrestler::STATE_LYING_ON_STOMACH;
}

template <class T> void zeroList(A::Array<T>& list, const A::Array<T>& like) {
    const std::int32_t n = like == nullptr ? 0 : like->length;
    if (list == nullptr || list->length != n)
        list = A::Array<T>::create(n);
    for (std::int32_t i = 0; i < n; ++i)
        list[i] = 0;
}

// The per-state rules of tickTutorial.
void tickStateRules() {
    Wrestler& p = *A::player;
    Wrestler& o = *A::opponent;
    switch (A::tutorialState) {
    case 4:
        // Reversing the computer's punch is what counts.
        p.recoveryUntilTick = 0;
        if (p.state == Wrestler::STATE_COUNTER_STRIKE) {
            A::completeTutorialState(72);
            p.stamina = STAMINA_AFTER_COUNTER;
        }
        break;
    case 7:
        if (p.special >= METER_FULL && p.state != Wrestler::STATE_GRAPPLE)
            A::completeTutorialState(72);
        break;
    case 12:
    case 20:
    case 23:
        A::completeTutorialState(36);
        break;
    case 15:
        if (p.state == Wrestler::STATE_STAND)
            A::completeTutorialState(36);
        break;
    case 17:
        // The dive leaves the player out of breath for the next state's recovery.
        if (p.state == Wrestler::STATE_DIVE) {
            A::completeTutorialState(108);
            p.stamina = STAMINA_AFTER_DIVE;
            p.setProperty(Property::TIRED, true);
        }
        [[fallthrough]];
    case 18:
        p.staminaTick = A::gameTick + 36;
        break;
    case 21:
        if (p.state == Wrestler::STATE_LIFT || p.state == Wrestler::STATE_CARRY ||
            p.state == Wrestler::STATE_CARRY_WALK || p.state == Wrestler::STATE_THROW)
            changeAction(NONE);
        else if (p.state == Wrestler::STATE_HARD_GRAPPLE)
            changeAction(DO_HARD_MOVE);
        else if (!completionScheduled())
            changeAction(o.isProperty(Property::KNOCKED) ? DO_HARD_GRAPPLE : DO_STRIKE_DOWN);
        break;
    case 22: {
        if (completionScheduled())
            break;
        const bool inside = p.isCollision(CollisionFlag::IN_RING);
        const bool armed = p.isProperty(Property::HOLDS_WEAPON);
        if (!armed && !inside) {
            changeAction(DO_TO_WEAPON);
            A::tutorialHint = HINT_TO_WEAPON;
        } else if (armed) {
            changeAction(inside ? DO_STRIKE_WEAPON : DO_BACK_IN);
        } else {
            changeAction(kSteps[22].action);
        }
        break;
    }
    default:
        break;
    }
}

// The player's actions in `state`, before a scheduled completion takes them away.
std::int32_t playerActions(std::int32_t state) {
    Wrestler& o = *A::opponent;
    if (state == 7 && knockedOrRecovering(o))
        return STATE_7_KNOCKED_ACTIONS;
    if (state == 8 && knockedOrRecovering(o))
        return 0;
    return state >= 1 && state < STATES ? kSteps[static_cast<std::size_t>(state)].playerActions : 0;
}

// The opponent counters a punch thrown too close.
void counterPunch() {
    A::player->setState(Wrestler::STATE_RECEIVE_COUNTER_STRIKE);
    A::opponent->setState(Wrestler::STATE_COUNTER_STRIKE);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Starting a tutorial
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initTutorial() {
    if (!hook_isCareerMode()) {
        const std::int32_t m = _selectedMenuItemIndices[_currentView];
        matchRules = MatchRule::TUTORIAL_1 + m;
        currentCutScene = CutScene::TUTORIAL_1 + m;
        initTutorialWrestler(player);
        for (const Tutorial& t : kTutorials) {
            if (t.rule != matchRules)
                continue;
            initNormalWrestler(opponent, t.opponent);
            matchVenue = t.venue;
        }
        return;
    }
    // The career has chosen the scene and set up both wrestlers.
    hook_progressCareer();
    for (const Tutorial& t : kTutorials)
        if (t.cutScene == currentCutScene)
            matchRules = t.rule;
}

void AppZEBKROX::initTutorialWrestler(Ref<Wrestler> w) {
    w->name = getString(TRAINEE_NAME);
    w->characterIndex = TRAINEE_CHARACTER;
    w->brand = TRAINEE_BRAND;
    zeroList(w->body, CAW_BODY[TEMPLATE_SLOT]);
    zeroList(w->outfit, CAW_OUTFIT[TEMPLATE_SLOT]);
    zeroList(w->hair, CAW_HAIR[TEMPLATE_SLOT]);
    zeroList(w->tattoos, CAW_TATTOO[TEMPLATE_SLOT]);
    w->signatureMove = 0;
    w->aiProfile = TRAINEE_AI_PROFILE;
    if (w->attributes == nullptr || w->attributes->length != ATTRIBUTES)
        w->attributes = Array<std::int32_t>::create(ATTRIBUTES);
    for (std::int32_t k = 0; k < ATTRIBUTES; ++k)
        w->attributes[k] = 0;
    createCawCharacter(w);
}

bool AppZEBKROX::hook_isTutorialNeeded() {
    // The career's lessons offer a tutorial; the first answer takes it.
    switch (currentCutScene) {
    case CutScene::CAREER_OPENING:
    case CutScene::CAREER_SECOND_LESSON:
    case CutScene::BRAND1_THIRD_LESSON:
    case CutScene::BRAND0_THIRD_LESSON:
        return selectedIntroDecisionList == 0;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Tutorial states
// ---------------------------------------------------------------------------

void AppZEBKROX::setTutorialState(std::int32_t s) {
    tutorialDialogueCount = 0;
    if (s != 2)
        tutorialHint = NONE;
    tutorialPositionReset = true;
    tutorialAnimationReset = true;
    tutorialDialogueRequested = false;

    const bool known = s >= 1 && s < STATES;
    const Step step = known ? kSteps[static_cast<std::size_t>(s)] : Step{};
    if (known) {
        if (step.action != UNCHANGED)
            setTutorialAction(step.action);
        if (s == 11 && tutorialState == 10)
            setTutorialDialogues(PIN_DIALOGUE_AFTER_STOMPS, 2);
        else if (s == 11)
            setTutorialDialogues(PIN_DIALOGUE_RETRY, 1);
        else if (step.dialogue != NONE)
            setTutorialDialogues(step.dialogue, step.lines);
        if (step.hint != UNCHANGED)
            tutorialHint = step.hint;
        if (step.keepsPlace) {
            tutorialPositionReset = false;
            tutorialAnimationReset = false;
        }
    }
    switch (s) {
    case 1:
        player->special = SPECIAL_AT_START;
        break;
    case 12:
        opponent->setState(Wrestler::STATE_STAND_UP_BACK);
        break;
    case 14:
        player->setState(Wrestler::STATE_STAND);
        resetAllKeys();
        _actions = 0;
        break;
    case 20:
        player->action(ACTION_STAND_UP, 0);
        opponent->action(ACTION_STAND_UP, 0);
        completeTutorialState(36);
        break;
    case 22:
        weaponCount = 1;
        insertWeapon(0);
        break;
    default:
        break;
    }

    tutorialStateChangeTick = gameTick;
    tutorialState = s;

    if (step.resetsWrestlers && tutorialPositionReset && tutorialAnimationReset) {
        for (Wrestler* w : {player.get(), opponent.get()}) {
            w->setState(Wrestler::STATE_STAND);
            w->recoveryUntilTick = gameTick;
            w->setProperty(Property::KNOCKED, false);
        }
    }
}

void AppZEBKROX::tickTutorial() {
    if (tutorialState == 0)
        return;
    // The computer never reverses while it teaches.
    setReversalChances(-1);

    if (tutorialCompleteTick < gameTick) {
        // The bubble closes before the next state; states 1 and 9 go on at once.
        if (tutorialState == 1 || tutorialState == 9 || tutorialActionTick < 1) {
            tutorialCompleteTick = NOT_SCHEDULED;
            if (isLastState(tutorialState)) {
                tutorialAction = NONE;
                _lastTrigger = Trigger::TUTORIAL_OVER;
            } else {
                setTutorialState(tutorialState + 1);
            }
        } else {
            tutorialActionTick -= BUBBLE_STEP;
        }
    } else if (!tutorialDialogueRequested) {
        if (tutorialActionTick < BUBBLE_OPEN)
            tutorialActionTick += BUBBLE_STEP;
    } else if (tutorialActionTick > 0) {
        tutorialActionTick -= BUBBLE_STEP;
    } else if (canTakeDialogue(player->state)) {
        _lastTrigger = Trigger::TUTORIAL_DIALOGUE;
        if (player->state >= Wrestler::STATE_WALK && player->state <= Wrestler::STATE_RUN_AT_OPPONENT)
            player->setState(Wrestler::STATE_STAND);
    }

    tickStateRules();
}

// ---------------------------------------------------------------------------
// [SECTION] What the wrestlers may do
// ---------------------------------------------------------------------------

void AppZEBKROX::tickTutorialActions(Ref<Wrestler> w) {
    if (tutorialState == 0)
        return;
    const std::int32_t s = tutorialState;
    if (!w->isPlayer) {
        const std::int32_t allowed =
            s >= 1 && s < STATES ? kSteps[static_cast<std::size_t>(s)].computerActions : 0;
        w->availableActions &= allowed;
    } else if (tutorialActionTick == 0) {
        w->availableActions = 0;
    } else {
        w->availableActions &= playerActions(s);
        // Done: nothing more until the next state, except where the state goes on.
        if (!tutorial::takesActions())
            w->availableActions = 0;
    }
    if (w->collarMode == CollarMode::FREE && w->availableActions == 0)
        w->collarMode = CollarMode::IDLE;
}

bool AppZEBKROX::tutorialPreAction(bool, std::int32_t action, std::int32_t) {
    bool takenOver = false;
    bool keepChances = false;
    const std::int32_t s = tutorialState;
    switch (s) {
    case 5:
    case 8:
    case 19:
        if ((action & ACTION_PUNCH) != 0) {
            counterPunch();
            takenOver = true;
        } else if (s == 19) {
            if ((action & ACTION_HOLD) != 0)
                changeAction(DO_KEEP_HOLD);
        } else if ((action & ACTION_FINISHER) != 0) {
            completeTutorialState(180);
        } else if ((action & ACTION_GRAPPLE) != 0) {
            changeAction(DO_GRAPPLE_MOVE);
        } else if ((action & GRAPPLE_MOVES) != 0) {
            completeTutorialState(72);
        }
        break;
    case 11:
        if ((action & ACTION_KICK) != 0)
            keepChances = true;
        else if ((action & ACTION_PIN) != 0)
            changeAction(DO_KEEP_PIN);
        break;
    case 21:
        if ((action & ACTION_PUNCH) != 0) {
            keepChances = true;
        } else if ((action & ACTION_GRAPPLE) != 0) {
            if (opponent->isProperty(Property::KNOCKED))
                changeAction(DO_HARD_GRAPPLE);
        } else if ((action & ACTION_LIFT) != 0) {
            changeAction(NONE);
        } else if ((action & THROW_OR_HARD_MOVES) != 0) {
            changeAction(NONE);
            completeTutorialState(144);
        }
        break;
    case 22:
        if ((action & ACTION_PICK_UP_WEAPON) != 0)
            tutorialHint = NONE;
        break;
    default:
        break;
    }
    if (!takenOver && !keepChances)
        setReversalChances(0);
    return takenOver;
}

void AppZEBKROX::tutorialPostAction(bool isPlayer, std::int32_t action, std::int32_t power, bool) {
    Wrestler& p = *player;
    Wrestler& o = *opponent;
    switch (tutorialState) {
    case 1:
        completeTutorialState(0);
        o.setState(Wrestler::STATE_RECEIVE_STRIKE);
        break;
    case 2:
        o.setState(Wrestler::STATE_RECEIVE_STRIKE);
        if (power > CHARGED_PUNCH)
            completeTutorialState(0);
        break;
    case 3:
        // The opponent shows the reversal.
        p.setState(Wrestler::STATE_COLLAR);
        o.reverse();
        completeTutorialState(36);
        break;
    case 4:
        if (isPlayer)
            completeTutorialState(72);
        else
            p.setState(Wrestler::STATE_RECEIVE_STRIKE);
        break;
    case 6:
        completeTutorialState(p.stateDuration + 36);
        break;
    case 9:
        o.setState(Wrestler::STATE_RECEIVE_STOMP);
        completeTutorialState(36);
        break;
    case 10:
        if ((action & ACTION_KICK) != 0)
            completeTutorialState(72);
        break;
    case 13:
        if (o.state == Wrestler::STATE_RECEIVE_CLOTHESLINE)
            completeTutorialState(72);
        break;
    case 14:
        if (o.state == Wrestler::STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_BACK)
            completeTutorialState(72);
        break;
    case 15:
        completeTutorialState(36);
        break;
    case 16:
        if (o.state == Wrestler::STATE_RECEIVE_SPEAR)
            completeTutorialState(72);
        break;
    case 18:
        if ((action & ACTION_RECOVER) != 0) {
            completeTutorialState(p.stateDuration + 72);
            o.setState(Wrestler::STATE_ROLL_RIGHT);
        }
        break;
    case 21:
        // A grapple on an opponent still standing firm is broken off.
        if (p.state == Wrestler::STATE_GRAPPLE) {
            p.setState(Wrestler::STATE_COUNTER_STRIKE_2);
            o.setState(Wrestler::STATE_COUNTER_STRIKE);
        }
        break;
    case 22:
        if ((action & ACTION_WEAPON_STRIKE) != 0 && weaponState[0] != WEAPON_HELD) {
            o.recoveryUntilTick = gameTick;
            o.knockedUntilTick = gameTick + 10;
            completeTutorialState(108);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The lessons' rules inside the match logic
// ---------------------------------------------------------------------------

namespace tutorial {

void gateKeys() {
    if (A::matchState != A::MATCH_STATE_STARTED || A::tutorialState == 0)
        return;
    const std::int32_t s = A::tutorialState;
    const bool teachesMoving = (s >= 1 && s <= 11) || (s >= 13 && s <= 19) || s == 21 || s == 22;
    if (!teachesMoving || completionScheduled())
        A::gameKeys = 0;
}

void controlOpponent() {
    const bool walkIn = A::tutorialState == REVERSAL_STATE && !completionScheduled() &&
                        A::gameTick - A::tutorialStateChangeTick > WALK_IN_TICKS;
    const std::int32_t s = walkIn ? ai::STRIKE : ai::TUTORIAL_POST;
    // The bookkeeping of setAIState, but never its corner.
    if (A::aiState == s)
        return;
    A::aiPreviousState = A::aiState;
    A::aiState = s;
    A::aiPreviousStateChangeTick = A::aiStateChangeTick;
    A::aiStateChangeTick = A::gameTick;
}

bool takesActions() {
    const std::int32_t s = A::tutorialState;
    return !completionScheduled() || s == GET_UP_STATE || s == KNOCKOUT_STATE;
}

bool completesBout(bool hold) {
    if (A::tutorialState != (hold ? HOLD_STATE : PIN_STATE))
        return false;
    A::completeTutorialState(BOUT_COMPLETION);
    return true;
}

void retryBout(bool hold) {
    if (hold && A::tutorialState == HOLD_STATE) {
        A::setTutorialDialogues(SAY_HOLD_AGAIN, 1);
        A::setTutorialAction(DO_HOLD);
    } else if (!hold && A::tutorialState == PIN_STATE) {
        A::setTutorialDialogues(SAY_PIN_AGAIN, 1);
        A::setTutorialAction(DO_PIN);
    }
}

bool getsUpAfterPin(const Wrestler& w) {
    return A::tutorialState == PIN_STATE && w.isPlayer;
}

void grappleBroken() {
    if (A::tutorialState == GRAPPLE_STATE)
        A::setTutorialAction(DO_GRAPPLE);
}

std::int32_t knockBonus() {
    return A::matchRules == MatchRule::TUTORIAL_3 && A::tutorialState == KNOCKOUT_STATE ? KNOCK_BONUS : 0;
}

std::int32_t knockedBonusTicks() {
    return A::matchRules == MatchRule::TUTORIAL_3 ? KNOCKED_BONUS_TICKS : 0;
}

bool keepsWeapons() {
    return A::tutorialState == WEAPON_STATE;
}

} // namespace tutorial

// ---------------------------------------------------------------------------
// [SECTION] Texts and completion
// ---------------------------------------------------------------------------

void AppZEBKROX::setTutorialAction(std::int32_t stringId) {
    tutorialAction = stringId;
    if (stringId != NONE)
        tutorialActionHeight =
            getTextHeight(ACTION_TEXT_WIDTH, ACTION_TEXT_MAX_HEIGHT, getString(stringId), 1, 2);
}

void AppZEBKROX::setTutorialDialogues(std::int32_t firstString, std::int32_t count) {
    currentCutSceneLine = 0;
    tutorialDialogueRequested = true;
    tutorialDialogueFirstStringIndex = firstString;
    tutorialDialogueCount = count;
}

void AppZEBKROX::completeTutorialState(std::int32_t ticks) {
    if (completionScheduled())
        return;
    tutorialCompleteTick = gameTick + ticks;
}

} // namespace defaultpkg

// The player's touch controls, read once per match logic step before the wrestlers
// tick: a joystick that appears where a touch lands in the joystick area (a flick
// orders a run), the action button with its tap (primary) and hold (secondary)
// actions, and the pads around it for reversals, grapple moves and the pin and
// submission struggles. The result is left in the statics the wrestler logic reads:
// gameKeys with gameKeyAngle, the flick bits, the loaded action, the pads touched,
// battlePosition. When the player's attack meets an open reversal window of the
// computer, the computer's reversal chance is rolled here.
//
// With matchState other than 1 the joystick and the button are still tracked, but
// nothing is performed and gameKeys keeps its value.
//
// At the end of the step, after the wrestlers have moved, measureCharge leaves the
// charge of a held action (collarAngle): the power the next step's release performs
// and the action ring shows.
//
// Also the joystick area and the hold time of a loaded action, both virtual so that a
// variant of the game can change them.

#include <climits>

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/TouchControls.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using namespace TouchControl;

constexpr std::int32_t PRESS = 1, RELEASE = 2;
// What a chance rises by when the player's attack goes through.
constexpr std::int32_t CHANCE_GAIN = 15;
constexpr std::int32_t CHANCE_ROLL = 500;
constexpr std::int32_t CHANCE_MAX = 1000;
// For this long after the prompt changed, a missing pad costs the no-key speed.
constexpr std::int32_t BATTLE_GRACE_TICKS = 8;
constexpr std::int32_t MATCH_RUNNING = A::MATCH_STATE_STARTED;
// A remembered key press counts this long (ticks of the frame, ms of the clock).
constexpr std::int32_t KEY_PRESS_TICKS = 2;
constexpr std::int32_t KEY_PRESS_MS = 60;
// Where the run-swipe arrow may be drawn, and its offset from the release.
constexpr std::int32_t SWIPE_DX = 60, SWIPE_DY = -40;
constexpr std::int32_t SWIPE_LEFT = 32, SWIPE_RIGHT = 448, SWIPE_TOP = 32, SWIPE_BOTTOM = 288;
// Arrow frames 0 right, 1 up, 2 left, 3 down; 4 more when the player cannot run.
constexpr std::int32_t ARROW_RIGHT = 0, ARROW_UP = 1, ARROW_LEFT = 2, ARROW_DOWN = 3, ARROW_BLOCKED = 4;

std::int32_t trackState(std::int32_t t) {
    return t >= 0 && t < A::_pointerCount ? A::_pointerData[t][PointerTrack::STATE] : 0;
}

// The non-joystick touch of this step the pads are tested with: the last one seen.
struct Touch {
    std::int32_t x = 0, y = 0, track = -1;
    bool any() const { return track >= 0; }
    bool in(const Circle& c) const { return any() && c.contains(x, y); }
};

// The first pad of `pads` holding the touch, -1 none.
std::int32_t padAt(const PerPad<Circle>& pads, const Touch& touch) {
    for (std::int32_t p = 0; p < Pad::COUNT; ++p)
        if (touch.in(pads[p]))
            return p;
    return -1;
}

bool keeps(std::int32_t t, std::int32_t x, std::int32_t y) {
    const std::int32_t n = A::_pointerData[t][PointerTrack::COUNT];
    for (std::int32_t i = 0; i < n; ++i)
        if (A::getPointerX(t, i) == x && A::getPointerY(t, i) == y)
            return true;
    return false;
}

void keepJoystickPosition(std::int32_t x, std::int32_t y) {
    A::joystickPointerX = x;
    A::joystickPointerY = y;
    for (std::int32_t i = 0; i + 1 < FLICK_POSITIONS; ++i) {
        A::prevPointerX[i] = A::prevPointerX[i + 1];
        A::prevPointerY[i] = A::prevPointerY[i + 1];
    }
    A::prevPointerX[FLICK_POSITIONS - 1] = x;
    A::prevPointerY[FLICK_POSITIONS - 1] = y;
}

// The flick bit of a joystick released at (x, y), 0 for none; a flick shows the
// run-swipe arrow.
std::int32_t flick(std::int32_t x, std::int32_t y) {
    std::int32_t sumX = 0, sumY = 0;
    for (std::int32_t i = 0; i < FLICK_POSITIONS; ++i) {
        sumX += A::prevPointerX[i];
        sumY += A::prevPointerY[i];
    }
    const std::int32_t dx = x - sumX / FLICK_POSITIONS;
    const std::int32_t dy = y - sumY / FLICK_POSITIONS;
    const std::int32_t ax = A::abs(dx), ay = A::abs(dy);
    if (ax < FLICK_DISTANCE && ay < FLICK_DISTANCE)
        return 0;
    std::int32_t bit, arrow;
    if (ax < FLICK_DISTANCE || (ay >= FLICK_DISTANCE && ay >= ax)) {
        bit = dy <= 0 ? A::KEY_2 : A::KEY_8;
        arrow = dy <= 0 ? ARROW_UP : ARROW_DOWN;
    } else {
        bit = dx <= 0 ? A::KEY_4 : A::KEY_6;
        arrow = dx <= 0 ? ARROW_LEFT : ARROW_RIGHT;
    }
    A::fxCreate(A::FX_RUN_SWIPE, A::FX_LAYER_AFTER_HUD,
                A::limitBetween(x + SWIPE_DX, SWIPE_LEFT, SWIPE_RIGHT),
                A::limitBetween(y + SWIPE_DY, SWIPE_TOP, SWIPE_BOTTOM),
                arrow + (A::player->canRun() ? 0 : ARROW_BLOCKED), 0, 0);
    return bit;
}

// The button is let go without performing anything; a collar it prepared ends.
void dropPress() {
    A::gameActionButtonPressed = false;
    if (A::player->state == Wrestler::STATE_COLLAR)
        A::player->setState(Wrestler::STATE_STAND);
}

// The computer's roll against the player's attack: true when it reverses, paying the
// penalty of its attribute 6 from `chance`.
bool computerReverses(std::int32_t& chance) {
    Wrestler& cpu = *A::opponent;
    if (cpu.collarMode != CollarMode::REVERSAL || !cpu.canReverse() ||
        A::getPositiveRandom(CHANCE_ROLL) >= chance)
        return false;
    chance -= A::aiReversalPossibilityPenalty(cpu.attributes[6]);
    cpu.reverse();
    return true;
}

void performLoadedAction() {
    Wrestler& p = *A::player;
    if (!A::gameSecondaryAction) {
        if (!computerReverses(A::aiPrimaryReversalPossibility)) {
            // The swipe around the ring sets the power: collarAngle in 1/8 of 4096.
            const std::int32_t power =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(A::collarAngle) << 12) >> 9;
            p.action(p.availableActions & PRIMARY_ACTIONS, power);
            A::aiPrimaryReversalPossibility += CHANCE_GAIN;
        }
    } else {
        const bool reversible = (p.availableActions & A::ACTION_GRAPPLE) != 0;
        if (!reversible || !computerReverses(A::aiSecondaryReversalPossibility)) {
            p.action(p.availableActions & SECONDARY_ACTIONS, FULL_POWER);
            A::aiSecondaryReversalPossibility += CHANCE_GAIN;
        }
        A::gameSecondaryAction = false;
    }
    A::gameActionButtonPressed = false;
}

// A button still held: after long enough it switches to the secondary actions; a
// change of what it would perform drops it.
void trackHeldButton() {
    const std::int32_t available = A::player->availableActions;
    if (!A::gameSecondaryAction) {
        if ((available & PRIMARY_ACTIONS) != A::gameLoadedAction) {
            dropPress();
        } else if ((available & SECONDARY_ACTIONS) != 0 &&
                   A::gameTick - A::gameActionButtonPressedTick > A::gamePrimaryActionTickCount) {
            A::gameSecondaryAction = true;
            A::gameLoadedAction = available & SECONDARY_ACTIONS;
            A::Instance->calculateCollarTickCount(A::gameLoadedAction);
        }
    } else if ((available & SECONDARY_ACTIONS) != A::gameLoadedAction) {
        dropPress();
    }
}

// One pad of the reversal asked for: a wrong one asks for one more, the last right
// one reverses.
void answerReversal(std::int32_t bit) {
    Wrestler& cpu = *A::opponent;
    std::int32_t& asked = cpu.reverseDirections;
    if ((asked & bit) == 0) {
        asked |= bit;
        return;
    }
    asked &= ~bit;
    A::lastReversedDir = bit;
    if (asked != 0)
        return;
    A::fcReversals += 1;
    if (A::player->reverse())
        A::setPieAnim(3);
    A::resetGameKeyPressings();
}

void reversalPads(const Touch& touch) {
    const std::int32_t first = trackState(0);
    const std::int32_t mine = touch.any() ? trackState(touch.track) : 0;
    const bool press = first == PointerTrack::PRESSED || mine == PointerTrack::PRESSED;
    const bool release = first == PointerTrack::RELEASED || mine == PointerTrack::RELEASED;
    const bool held =
        (first == PointerTrack::PRESSED || first == PointerTrack::HELD) && (touch.x != 0 || touch.y != 0);
    const std::int32_t pad = padAt(REVERSAL_PADS, touch);
    if (pad < 0) {
        if (press || release)
            A::lastPressedReversalKey = 0;
        return;
    }
    const std::int32_t key = PAD_KEYS[pad];
    if (press) {
        answerReversal(REVERSAL_BITS[pad]);
        A::lastPressedReversalKey = key;
    } else if (release) {
        // A pad whose press already answered does not answer again on its release.
        if (A::lastPressedReversalKey != key)
            answerReversal(REVERSAL_BITS[pad]);
        A::lastPressedReversalKey = 0;
    } else if (!held) {
        return;
    }
    A::downReversalKey = key;
}

void battlePads(const Touch& touch) {
    A::battleDirectionPressed = false;
    std::int32_t keys = 0;
    const std::int32_t first = trackState(0);
    if (A::_pointerCount > 0 &&
        (first == PointerTrack::PRESSED || first == PointerTrack::HELD || A::_pointerCount > 1))
        for (std::int32_t p = 0; p < Pad::COUNT; ++p)
            if (touch.in(REVERSAL_PADS[p]))
                keys |= PAD_KEYS[p];
    if (keys == PAD_KEYS[BATTLE_PADS[A::battleDirection & 3]]) {
        A::battleDirectionPressed = true;
        A::battlePosition += A::battleCorrectKeySpeed;
    } else if (A::gameTick - A::battleDirectionChangeTick <= BATTLE_GRACE_TICKS) {
        A::battlePosition += A::battleNoKeySpeed;
    } else {
        A::battlePosition += A::battleWrongKeySpeed;
    }
    A::battlePosition = A::limitBetween(A::battlePosition, 0, BATTLE_WON);
}

// True when a pad performed its grapple move.
bool grapplePads(const Touch& touch) {
    const std::int32_t first = trackState(0);
    const std::int32_t mine = touch.any() ? trackState(touch.track) : 0;
    const auto counts = [](std::int32_t s) {
        return s == PointerTrack::PRESSED || s == PointerTrack::RELEASED;
    };
    if (!counts(first) && !counts(mine))
        return false;
    const std::int32_t pad = padAt(GRAPPLE_PADS, touch);
    if (pad < 0)
        return false;
    A::downGrappleKey = PAD_KEYS[pad];
    A::player->action(A::player->availableActions & GRAPPLE_PAD_ACTIONS[pad], FULL_POWER);
    A::aiGrappleReversalPossibility += CHANCE_GAIN;
    A::resetGameKeyPressings();
    A::resetAllKeys();
    A::_actions = 0;
    return true;
}

AppZEBKROX::GameKeyPressing noKeyPressing() {
    return {0, INT_MIN, INT_MIN};
}

// What the touches of one step leave for the match logic: the button released (1), the
// joystick pushed (1 in keys, its angle in gameKeyAngle), the flick bits, and the touch
// the pads are tested with.
struct StepInput {
    std::int32_t released = 0;
    std::int32_t keys = 0;
    std::int32_t flicks = 0;
    Touch touch;
};

// A touch going down: in the joystick area it starts the joystick there; while the
// match runs it presses the button (or holds it on), or else touches the pads.
void touchDown(std::int32_t t, std::int32_t x, std::int32_t y, StepInput& in) {
    if (!A::joystickOn && A::Instance->isInsideJoystickArea(x, y)) {
        A::joystickOn = true;
        A::joystickPointerPressedX = A::joystickPointerX = x;
        A::joystickPointerPressedY = A::joystickPointerY = y;
        for (std::int32_t i = 0; i < FLICK_POSITIONS; ++i) {
            A::prevPointerX[i] = x;
            A::prevPointerY[i] = y;
        }
    } else if (A::matchState == MATCH_RUNNING) {
        if (A::gameActionButtonPressed || ACTION_BUTTON.contains(x, y))
            A::fireAction(PRESS);
        else
            in.touch = {x, y, t};
    }
}

// A touch let go: the joystick's ends it, a flick ordering a run; another releases the
// button, and off the button touches the pads.
void touchUp(std::int32_t t, std::int32_t x, std::int32_t y, bool joystick, StepInput& in) {
    const bool running = A::matchState == MATCH_RUNNING;
    if (joystick) {
        A::joystickOn = false;
        if (running)
            in.flicks |= flick(x, y);
    } else if (running) {
        if (in.released == 0)
            in.released = A::fireAction(RELEASE);
        if (!ACTION_BUTTON.contains(x, y))
            in.touch = {x, y, t};
    }
}

// A touch held: the joystick's pushes beyond its dead zone (inside it a run stops);
// another on the button presses it, and off it lets it go, or performs a held strike
// that it slides off.
void touchHeld(std::int32_t t, std::int32_t x, std::int32_t y, bool joystick, StepInput& in) {
    if (joystick) {
        keepJoystickPosition(x, y);
        const std::int32_t dx = x - A::joystickPointerPressedX;
        const std::int32_t dy = y - A::joystickPointerPressedY;
        if (dx * dx + dy * dy < DEAD_ZONE_R2) {
            if (A::player->state == Wrestler::STATE_RUN)
                A::player->setState(Wrestler::STATE_STAND);
        } else {
            A::gameKeyAngle = A::angle(dx, dy);
            in.keys = 1;
        }
        return;
    }
    if (A::matchState != MATCH_RUNNING)
        return;
    if (ACTION_BUTTON.contains(x, y)) {
        if (!A::gameActionButtonPressed && !A::gameActionButtonPressedFalseSetElsewhere)
            A::fireAction(PRESS);
    } else if (!A::gameActionButtonPressed || (A::player->availableActions & CHARGED_ACTIONS) == 0) {
        A::gameActionButtonPressed = false;
    } else if (in.released == 0) {
        // Sliding off a held strike performs it.
        in.released = A::fireAction(RELEASE);
    }
    in.touch = {x, y, t};
}

// Every track at its latest position. Tracks move as others end: the joystick's is the
// one that kept its position.
void readTouches(StepInput& in) {
    bool identified = false;
    for (std::int32_t t = 0; t < A::_pointerCount; ++t) {
        const std::int32_t latest = A::_pointerData[t][PointerTrack::COUNT] - 1;
        const std::int32_t x = A::getPointerX(t, latest);
        const std::int32_t y = A::getPointerY(t, latest);
        if (A::joystickOn && !identified && keeps(t, A::joystickPointerX, A::joystickPointerY)) {
            A::joystickPointerIndex = t;
            identified = true;
        }
        const bool joystick = t == A::joystickPointerIndex;
        switch (A::_pointerData[t][PointerTrack::STATE]) {
        case PointerTrack::PRESSED:
            touchDown(t, x, y, in);
            break;
        case PointerTrack::RELEASED:
            touchUp(t, x, y, joystick, in);
            break;
        default:
            touchHeld(t, x, y, joystick, in);
            break;
        }
    }
}

// A key press remembered a moment ago waits (the keypad is not used here, so the
// records stay empty).
void waitForRememberedPress(StepInput& in) {
    const AppZEBKROX::GameKeyPressing& pressing = A::Instance->gameKeyPressings[0];
    if (pressing.key == in.keys &&
        (std::int64_t{pressing.tick} > std::int64_t{A::tickNumber} - KEY_PRESS_TICKS ||
         std::int64_t{pressing.time} > std::int64_t{A::_clock->getTime()} - KEY_PRESS_MS)) {
        A::gameKeyWaiting = pressing.key;
        in.keys = 0;
    }
}

// What the collar mode does with the step's touches: the reversal pads, the struggle's
// pads, or in the free and grapple modes the button's action and the grapple pads; the
// joystick is still while any of them acts.
void actInCollarMode(StepInput& in) {
    const std::int32_t mode = A::player->collarMode;
    if (mode != CollarMode::REVERSAL)
        A::lastPressedReversalKey = 0;
    switch (mode) {
    case CollarMode::REVERSAL:
        if (A::player->canReverse())
            reversalPads(in.touch);
        A::Instance->gameKeyPressings[1] = noKeyPressing();
        in.keys = 0;
        break;
    case CollarMode::PIN:
    case CollarMode::SUBMISSION:
        battlePads(in.touch);
        in.keys = 0;
        break;
    case CollarMode::IDLE:
        break;
    default:
        if (in.released != 0) {
            performLoadedAction();
            in.keys = 0;
        } else if (A::gameActionButtonPressed) {
            trackHeldButton();
            in.keys = 0;
        } else if (isGrappleMode(mode) && grapplePads(in.touch)) {
            in.keys = 0;
        }
        break;
    }
}

} // namespace

void AppZEBKROX::measureCharge() {
    const Wrestler& p = *A::player;
    if (p.collarMode != CollarMode::FREE)
        return;
    // A held secondary action takes the centre, and none of them charges.
    const bool secondaryHeld =
        (p.availableActions & SECONDARY_ACTIONS) != 0 && A::gameActionButtonPressed && A::gameSecondaryAction;
    if (secondaryHeld || (p.availableActions & PRIMARY_ACTIONS & CHARGED_ACTIONS) == 0)
        return;
    if (!A::gameActionButtonPressed) {
        A::collarAngle = 0;
        return;
    }
    const std::int32_t ticks = A::gamePrimaryActionTickCount - 3;
    const std::int32_t held = A::gameTick - A::gameActionButtonPressedTick + 1;
    // A charge of 3 ticks or less is full at once.
    A::collarAngle = ticks > 0 ? A::min(TURN, held * TURN / ticks) : TURN;
}

void AppZEBKROX::tickControls() {
    gameKeyWaiting = 0;
    downGrappleKey = 0;
    downReversalKey = 0;
    StepInput in;
    if (_pointerCount == 0) {
        joystickOn = false;
        if (gameActionButtonPressed)
            in.released = fireAction(RELEASE);
    }
    if (!joystickOn)
        joystickPointerIndex = -1;
    readTouches(in);

    gameActionButtonPressedFalseSetElsewhere = false;
    if (matchState != MATCH_RUNNING)
        return;
    if (gameResumed) {
        in.released = fireAction(RELEASE);
        gameResumed = false;
    }
    waitForRememberedPress(in);
    actInCollarMode(in);
    aiPrimaryReversalPossibility = limitBetween(aiPrimaryReversalPossibility, 0, CHANCE_MAX);
    aiSecondaryReversalPossibility = limitBetween(aiSecondaryReversalPossibility, 0, CHANCE_MAX);
    aiGrappleReversalPossibility = limitBetween(aiGrappleReversalPossibility, 0, CHANCE_MAX);

    gameKeys = in.keys;
    gameKeysTapped = 0;
    gameKeysDoubleTapped = in.flicks;
}

std::int32_t AppZEBKROX::fireAction(std::int32_t kind) {
    if (kind == PRESS) {
        gameSecondaryAction = false;
        gameActionButtonPressed = true;
        gameActionButtonPressedTick = gameTick;
        gameLoadedAction = player->availableActions & PRIMARY_ACTIONS;
        // A strike is prepared in the collar; a running attack starts its charge.
        if (gameLoadedAction == ACTION_WEAPON_STRIKE || gameLoadedAction == ACTION_PUNCH ||
            gameLoadedAction == ACTION_KICK)
            player->setState(Wrestler::STATE_COLLAR);
        else if (gameLoadedAction == ACTION_ELBOW_DROP ||
                 (gameLoadedAction == ACTION_CLOTHESLINE && player->state == Wrestler::STATE_RUN))
            player->setState(Wrestler::STATE_RUN_AT_OPPONENT);
        Instance->calculateCollarTickCount(gameLoadedAction);
        return 0;
    }
    if (kind == RELEASE && gameActionButtonPressed) {
        gameActionButtonPressed = false;
        return 1;
    }
    return 0;
}

void AppZEBKROX::resetGameKeyPressings() {
    Instance->gameKeyPressings = {noKeyPressing(), noKeyPressing()};
}

bool AppZEBKROX::isInsideJoystickArea(std::int32_t x, std::int32_t y) {
    const std::int32_t top = getFontHeight(JOYSTICK_FONT_SLOT) + JOYSTICK_TOP_BELOW_FONT;
    return x >= 0 && x <= JOYSTICK_RIGHT && y >= top && y < JOYSTICK_BOTTOM;
}

void AppZEBKROX::calculateCollarTickCount(std::int32_t action) {
    struct Hold {
        std::int32_t action, ms;
    };
    static constexpr Hold holds[] = {
        {ACTION_SHOWBOAT, 1000}, {ACTION_RECOVER, 1000},   {ACTION_WEAPON_STRIKE, 1000}, {ACTION_PUNCH, 600},
        {ACTION_KICK, 600},      {ACTION_ELBOW_DROP, 700}, {ACTION_CLOTHESLINE, 300},
    };
    for (const Hold& h : holds)
        if (h.action == action)
            gamePrimaryActionTickCount = msToTicks(h.ms);
}

} // namespace defaultpkg

// Key and pointer input: keys as bit sets of held, newly pressed and quickly released
// codes and game actions, with a ring of key events; touches as up to eight tracks
// with a history of positions, advanced once per frame (a touch begun while a new
// view settles waits, off the tracks); and the pointer actions that
// lists and buttons ask for while they paint.
//
// Sections:
//   [SECTION] Keys
//   [SECTION] Pointer tracks
//   [SECTION] Pointer actions
//
// Key code k (-255 to 255) owns bit k & 7 of byte (k & 0x1FF) >> 3 of the 64-byte
// sets, so negative codes use bytes 32 to 63; game action a (1 to 63) owns bit a of
// the 64-bit sets. A KeyEvent is 16 bits: the absolute code in bits 0-13, bit 14 for
// a press, bit 15 for a negative code.
//
// PointerTrack (int[256]): [0] state (0 gone, 1 pressed, 2 held, 4 released), [1] the
// touch id, [2] a press not yet shown, [3] a release not yet shown, [4] history
// count (at most 124), [5] history write index, [6] [7] where the press started,
// [8 + 2n] [9 + 2n] history entry n.

#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/framework/FrameworkLocal.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t KEY_EVENTS = 16;
constexpr std::int32_t MAX_KEY_CODE = 255;
constexpr std::int32_t KEY_EVENT_PRESS = 0x4000;
constexpr std::int32_t KEY_EVENT_NEGATIVE = 0x8000;
constexpr std::int32_t KEY_EVENT_CODE = 0x3FFF;
constexpr std::int32_t ACTION_FIRE = 8;

using namespace PointerTrack;
constexpr std::int32_t REPEAT_MS = 500;

bool suspended() {
    return AppZEBKROX::_applicationSuperState == AppZEBKROX::SUPER_STATE_SUSPENDED;
}

bool recordable(std::int32_t k) {
    return k >= -MAX_KEY_CODE && k <= MAX_KEY_CODE;
}
std::int32_t keyByte(std::int32_t k) {
    return (k & 0x1FF) >> 3;
}
std::int8_t keyBit(std::int32_t k) {
    return static_cast<std::int8_t>(1 << (k & 7));
}
bool isSet(const AppZEBKROX::Array<std::int8_t>& set, std::int32_t k) {
    return (set[keyByte(k)] & keyBit(k)) != 0;
}
void setBit(const AppZEBKROX::Array<std::int8_t>& set, std::int32_t k) {
    set[keyByte(k)] = static_cast<std::int8_t>(set[keyByte(k)] | keyBit(k));
}
void clearBit(const AppZEBKROX::Array<std::int8_t>& set, std::int32_t k) {
    set[keyByte(k)] = static_cast<std::int8_t>(set[keyByte(k)] & ~keyBit(k));
}
std::int64_t actionBit(std::int32_t a) {
    return std::int64_t{1} << a;
}

// Appends a KeyEvent unless the ring is full.
void appendKeyEvent(std::int32_t k, bool press) {
    if (AppZEBKROX::_keyEventBufferWriteIndex == AppZEBKROX::_keyEventBufferReadIndex)
        return;
    std::int32_t magnitude = (k < 0 ? -k : k) & KEY_EVENT_CODE;
    std::int32_t event = magnitude | (press ? KEY_EVENT_PRESS : 0) | (k < 0 ? KEY_EVENT_NEGATIVE : 0);
    AppZEBKROX::_keyEventBuffer[AppZEBKROX::_keyEventBufferWriteIndex] = static_cast<std::int16_t>(event);
    if (AppZEBKROX::_keyEventBufferReadIndex == -1)
        AppZEBKROX::_keyEventBufferReadIndex = AppZEBKROX::_keyEventBufferWriteIndex;
    AppZEBKROX::_keyEventBufferWriteIndex = (AppZEBKROX::_keyEventBufferWriteIndex + 1) % KEY_EVENTS;
}

std::int32_t* track(std::int32_t t) {
    return AppZEBKROX::_pointerData->elements[t]->elements;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Keys
// ---------------------------------------------------------------------------

bool AppZEBKROX::_keyPressed(std::int32_t k) {
    if (!suspended())
        appendKeyEvent(k, true);
    if (k == 0)
        return false;
    _lastKeyPress = k;
    _lastKeyPressTime = _clock->getTime();
    if (recordable(k)) {
        setBit(_keyPressesOnCurrentTick, k);
        setBit(_keyPresses, k);
        clearBit(_keyReleases, k);
    }
    if (suspended() && getGameAction(k) == ACTION_FIRE) {
        _resumeFromSuspendedState();
        Instance->_commandsChanged();
        return false;
    }
    if (Instance->_handleSoftKey(k))
        return true;
    std::int32_t a = getGameAction(k);
    bool action = a != 0 && a != ACTION_FIRE;
    if (action) {
        _actionsOnCurrentTick |= actionBit(a);
        _actions |= actionBit(a);
        _actionReleases &= ~actionBit(a);
    }
    _checkCheat(k);
    if (_lastTrigger != Trigger::NONE && _triggerNow(_lastTrigger))
        return true;
    if (action && _sendActionEvent(a))
        return true;
    return _triggerNow(Trigger::ANY_KEY);
}

void AppZEBKROX::_keyReleased(std::int32_t k) {
    if (!suspended())
        appendKeyEvent(k, false);
    if (k == 0)
        return;
    _lastKeyReleaseTime = _clock->getTime();
    if (recordable(k)) {
        // A key released in the tick of its press stays held until the tick ends.
        if (isSet(_keyPressesOnCurrentTick, k))
            setBit(_keyReleases, k);
        else
            clearBit(_keyPresses, k);
    }
    std::int32_t a = getGameAction(k);
    if (a == 0 || a == ACTION_FIRE)
        return;
    if (_actionsOnCurrentTick & actionBit(a))
        _actionReleases |= actionBit(a);
    else
        _actions &= ~actionBit(a);
}

void AppZEBKROX::resetAllKeys() {
    for (std::int32_t k = -MAX_KEY_CODE; k <= MAX_KEY_CODE; ++k)
        if (isSet(_keyPresses, k) && !isSet(_keyReleases, k))
            appendKeyEvent(k, false);
    for (std::int32_t i = 0; i < KEY_SLOTS; ++i)
        _keyPresses[i] = 0;
}

void AppZEBKROX::resetAllActions() {
    _actions = 0;
}

void AppZEBKROX::resetKeyEventBuffer() {
    _keyEventBufferReadIndex = -1;
    _keyEventBufferWriteIndex = 0;
}

std::int32_t AppZEBKROX::getGameAction(std::int32_t keyCode) {
    if (keyCode == 0)
        return ACTION_FIRE;
    return appCanvas ? appCanvas->getGameAction(keyCode) : 0;
}

std::int32_t AppZEBKROX::getKeyDirection(std::int32_t mask) {
    std::int32_t bit = 0;
    while (bit < 32 && ((static_cast<std::uint32_t>(mask) >> bit) & 1) == 0)
        ++bit;
    return 64 * bit;
}

std::int32_t AppZEBKROX::getControl() {
    return 0;
}

std::int32_t AppZEBKROX::getCustomCurrentDirection() {
    return 0;
}

std::int32_t AppZEBKROX::getAllCustomCurrentDirections() {
    return 0;
}

bool AppZEBKROX::isCustomFireKey(std::int32_t) {
    return false;
}

std::int32_t AppZEBKROX::shouldDoDelayedKeyDrivenAction(std::int32_t pressTime, std::int32_t delay) {
    const std::int32_t pressed = _lastKeyPressTime;
    if (pressed != pressTime)
        return pressed;
    if (pressed >= _lastKeyReleaseTime && _clock->getTime() - pressed >= delay)
        return pressed;
    return -pressed;
}

// ---------------------------------------------------------------------------
// [SECTION] Pointer tracks
// ---------------------------------------------------------------------------

namespace {

// While a new view settles, a new touch waits instead of making a track: it may be the
// second tap of a double tap aimed at the view before, which 0.16-0.42 s on lands on
// whatever the new view has in that place. NEW_VIEW_SETTLE_MS (450) covers that pace and
// stays under the time a player takes to see a new screen and aim at it. A waiting
// touch lifted before the view takes it never reaches the view; one still down once
// the view has settled and held through HOLD_FRAMES pointer updates, longer than a
// tap lasts (a thumb put on the joystick as the match comes back), starts then, as a
// press where the finger is. Waiting touches are (id, x, y, updates) quadruples.
constexpr std::int32_t WAITING = 4;
constexpr std::int32_t HOLD_FRAMES = 3;

bool holdTouch(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t id) {
    if (suspended())
        return false;
    const AppZEBKROX::Array<std::int32_t>& held = AppZEBKROX::_heldTouches;
    std::int32_t i = 0;
    while (i < AppZEBKROX::_heldTouchCount && held[WAITING * i] != id)
        ++i;
    if (i == AppZEBKROX::_heldTouchCount) {
        if (type != PRESSED || !AppZEBKROX::_viewSettling)
            return false;
        if (i == AppZEBKROX::POINTER_TRACKS)
            return true; // a ninth waiting touch is dropped
        ++AppZEBKROX::_heldTouchCount;
        held[WAITING * i] = id;
        held[WAITING * i + 3] = 0;
    }
    if (type == RELEASED) {
        // The last waiting touch fills its place.
        const std::int32_t last = --AppZEBKROX::_heldTouchCount;
        for (std::int32_t k = 0; k < WAITING; ++k)
            held[WAITING * i + k] = held[WAITING * last + k];
        return true;
    }
    held[WAITING * i + 1] = x;
    held[WAITING * i + 2] = y;
    return true;
}

} // namespace

void AppZEBKROX::_setPointer(std::int32_t x, std::int32_t y, std::int32_t type) {
    _setPointer(x, y, type, 0);
}

void AppZEBKROX::_setPointer(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t id) {
    std::int32_t t = 0;
    while (t < _pointerCount && track(t)[ID] != id)
        ++t;
    if (t == _pointerCount) {
        if (holdTouch(x, y, type, id))
            return;
        if (type != PRESSED)
            return;
        // A ninth touch takes over the first track.
        t = _pointerCount < POINTER_TRACKS ? _pointerCount++ : 0;
        std::int32_t* d = track(t);
        d[STATE] = 0;
        d[ID] = id;
        d[NEW_PRESS] = d[RELEASE_PENDING] = 0;
        d[COUNT] = d[WRITE] = 0;
    }
    std::int32_t* d = track(t);
    if (suspended()) {
        px = x;
        py = y;
        d[STATE] = type;
        if (appCanvas)
            appCanvas->_repaintGraphics();
        d = track(t); // the repaint may have moved the tracks
        // Entry 0 is the one entry, so the next one goes to 1 (the getters read the
        // entry before the write index as the latest).
        d[COUNT] = 1;
        d[WRITE] = 1;
        d[PRESS_X] = d[HISTORY] = x;
        d[PRESS_Y] = d[HISTORY + 1] = y;
        d[STATE] = type;
        return;
    }
    // Moves between a press and the frame that shows it do not count as history.
    if (!d[NEW_PRESS]) {
        d[HISTORY + 2 * d[WRITE]] = x;
        d[HISTORY + 2 * d[WRITE] + 1] = y;
        d[WRITE] = (d[WRITE] + 1) % HISTORY_LENGTH;
        if (d[COUNT] < HISTORY_LENGTH)
            ++d[COUNT];
    }
    if (type == PRESSED) {
        d[NEW_PRESS] = 1;
        d[PRESS_X] = x;
        d[PRESS_Y] = y;
    } else if (type == RELEASED) {
        d[RELEASE_PENDING] = 1;
    }
}

void AppZEBKROX::_updatePointerState() {
    _releaseHeldTouches();
    for (std::int32_t t = 0; t < _pointerCount; ++t) {
        std::int32_t* d = track(t);
        std::int32_t old = d[STATE];
        std::int32_t next;
        if (old != PRESSED && d[NEW_PRESS]) {
            d[NEW_PRESS] = 0;
            next = PRESSED;
        } else if (old == RELEASED) {
            next = 0;
        } else if (d[RELEASE_PENDING]) {
            d[RELEASE_PENDING] = 0;
            next = RELEASED;
        } else {
            next = old != 0 ? HELD : 0;
        }
        if (old != 0 || next != 0)
            requestRepaint(true);
        d[STATE] = next;
    }
    // Gone tracks leave the live range; their arrays wait at the end for reuse.
    std::int32_t live = 0;
    for (std::int32_t t = 0; t < POINTER_TRACKS; ++t) {
        if (t < _pointerCount && track(t)[STATE] != 0) {
            if (t != live) {
                Array<std::int32_t> kept = _pointerData[t];
                for (std::int32_t k = t; k > live; --k)
                    _pointerData[k] = _pointerData[k - 1];
                _pointerData[live] = kept;
            }
            ++live;
        }
    }
    _pointerCount = live;
    _tx = -_translatedX;
    _ty = -_translatedY;
    if (_pointerCount > 0) {
        std::int32_t latest = track(0)[COUNT] - 1;
        px = getPointerX(0, latest);
        py = getPointerY(0, latest);
    }
}

void AppZEBKROX::_dropPointerTracks() {
    for (std::int32_t t = 0; t < _pointerCount; ++t) {
        std::int32_t* d = track(t);
        d[STATE] = d[NEW_PRESS] = d[RELEASE_PENDING] = 0;
    }
    _pointerCount = 0;
    _heldTouchCount = 0;
}

void AppZEBKROX::_releaseHeldTouches() {
    if (suspended())
        return;
    for (std::int32_t i = 0; i < _heldTouchCount;) {
        std::int32_t* w = _heldTouches->elements + WAITING * i;
        if (++w[3] < HOLD_FRAMES || _viewSettling) {
            ++i;
            continue;
        }
        const std::int32_t id = w[0], x = w[1], y = w[2];
        const std::int32_t last = --_heldTouchCount;
        for (std::int32_t k = 0; k < WAITING; ++k)
            w[k] = _heldTouches[WAITING * last + k];
        _setPointer(x, y, PRESSED, id);
    }
}

std::int32_t AppZEBKROX::getPointerX(std::int32_t t, std::int32_t n) {
    const std::int32_t* d = track(t);
    std::int32_t entry = (d[WRITE] - d[COUNT] + n + HISTORY_LENGTH) % HISTORY_LENGTH;
    return d[HISTORY + 2 * entry] + _tx;
}

std::int32_t AppZEBKROX::getPointerY(std::int32_t t, std::int32_t n) {
    const std::int32_t* d = track(t);
    std::int32_t entry = (d[WRITE] - d[COUNT] + n + HISTORY_LENGTH) % HISTORY_LENGTH;
    return d[HISTORY + 2 * entry + 1] + _ty;
}

bool AppZEBKROX::isPointerPressed() {
    return _pointerCount > 0 && track(0)[STATE] == PRESSED;
}

bool AppZEBKROX::isPointerReleased() {
    return _pointerCount > 0 && track(0)[STATE] == RELEASED;
}

// ---------------------------------------------------------------------------
// [SECTION] Pointer actions
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::resolvePointerActions(std::int64_t element, std::int64_t item,
                                               PointerOptions options) {
    const auto [hover, pressActs, actOnDown, actOnRelease, lockItem, margin] = options;
    if (!lockItem)
        item = 0;
    const bool inside = px + margin >= 0 && py + margin >= 0 && px - margin <= cw && py - margin <= ch;
    const std::int32_t state = _pointerCount > 0 ? track(0)[STATE] : 0;
    std::int32_t result = 0;
    if (inside && state == PRESSED) {
        // The press locks the element and item it started on.
        _pointerActOnRelease = actOnRelease;
        _pointerActOnDown = actOnDown;
        _pointerLockElement = element;
        if (lockItem)
            _pointerLocker = item;
        _pointerActionLockElement = item;
        _pointerActTime = 0;
        result = pressActs ? 3 : 1;
    } else if (inside && element == _pointerLockElement && _pointerCount > 0) {
        if (state == HELD) {
            result = hover || actOnDown || actOnRelease ? 1 : 0;
            // Leaving the item loses this touch's activation for good.
            if (item != _pointerActionLockElement)
                _pointerActionLockElement = 0;
            if (_pointerActOnDown && item == _pointerActionLockElement) {
                result |= POINTERACTION_ACT;
                requestRepaint(true);
            }
        } else if (state == RELEASED && item == _pointerActionLockElement) {
            result = hover || actOnRelease ? 1 : 0;
            if (_pointerActOnRelease)
                result |= POINTERACTION_ACT;
        }
    }
    if (result & POINTERACTION_ACT) {
        if (item != _pointerActionLockElement) {
            result &= ~POINTERACTION_ACT;
        } else if (_pointerActOnDown) {
            const std::int32_t now = _clock->getTime();
            if (now - _pointerActTime <= REPEAT_MS)
                result &= ~POINTERACTION_ACT;
            else
                _pointerActTime = now;
        }
        requestRepaint(true);
    }
    return result;
}

} // namespace defaultpkg

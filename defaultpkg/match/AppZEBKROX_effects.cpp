// The effects list: 59 slots of short-lived timed jobs (delayed moves, light effects,
// crowd flashes, pyros, sparkles, game messages, the run swipe) in the parallel fx*
// arrays, their creators, their removal with each kind's end action, and the per-frame
// driver that ages them, runs their painters by layer and removes the finished ones.
//
// Time bases by kind: delayed moves (1, 2) count gameTick; light effects (3-10), pyros
// and sparkles (62-64) the application clock; every other kind the match clock. A slot
// whose lifetime is 0 or less lives until resetSceneLightEffects.

#include <algorithm>

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t GAME_MESSAGE_MS = 2000;
constexpr std::int32_t EXPLOSION_MS = 2000;
constexpr std::int32_t SPARKLES_MS = 1200;
constexpr std::int32_t RUN_SWIPE_MS = 200;
constexpr std::int32_t FULL_PROGRESS = 1024;

std::int32_t elapsedSince(std::int32_t now, std::int32_t start) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

// Selector 1 (FX_TRUE) is the player, any other value the opponent.
A::Ref<Wrestler> wrestlerOf(std::int32_t who) {
    return who == A::FX_TRUE ? A::player : A::opponent;
}

std::int32_t nowFor(std::int8_t kind) {
    if (kind == A::FX_PERFORM_MOVE || kind == A::FX_RECEIVE_MOVE)
        return A::gameTick;
    if ((kind >= A::FX_MOVE_LIGHT && kind <= A::FX_CYCLE_LIGHT_SET) ||
        (kind >= A::FX_PYRO_LAUNCH && kind <= A::FX_SPARKLES))
        return A::_clock->getTime();
    return A::gameClock->getTime();
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Slots
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::fxCreate(std::int8_t kind, std::int8_t layer, std::int32_t p1, std::int32_t p2,
                                  std::int32_t p3, std::int32_t p4, std::int32_t p5) {
    std::int32_t c = firstEmptyFx;
    while (c < FX_SLOTS && fxType[c] != 0)
        ++c;
    if (c >= FX_SLOTS) {
        ++fxTableFullCount; // the effect is lost; the headless pilot's soak counts these
        return -1;
    }
    firstEmptyFx = c + 1;
    if (lastActiveFx < c)
        lastActiveFx = c;
    fxId[c] = currentMaxId++;
    fxType[c] = kind;
    fxLayer[c] = layer;
    fxTime[c] = nowFor(kind);
    fxPar1[c] = p1;
    fxPar2[c] = p2;
    fxPar3[c] = p3;
    fxPar4[c] = p4;
    fxPar5[c] = p5;
    return fxId[c];
}

void AppZEBKROX::fxRemove(std::int32_t slot) {
    const std::int32_t p1 = fxPar1[slot];
    const std::int32_t p2 = fxPar2[slot];
    const std::int32_t p3 = fxPar3[slot];
    const std::int32_t p4 = fxPar4[slot];
    switch (fxType[slot]) {
    case FX_PERFORM_MOVE:
        wrestlerOf(p3)->performMove(p2, p4);
        break;
    case FX_RECEIVE_MOVE:
        wrestlerOf(p3)->receiveMove(p2, p4);
        break;
    case FX_MOVE_LIGHT:
        lightPos[p1] = p2;
        break;
    case FX_STROBE_LIGHT:
        setSceneLightBrightness(p1, 0);
        break;
    case FX_STROBE_LIGHT_SET:
        setSceneLightSetBrightness(p1, 0);
        break;
    case FX_MOVE_LIGHT_SET: {
        const Array<std::int32_t>& lights = lightSets[p1];
        for (std::int32_t i = 0; i < lights->length; ++i)
            lightPos[lights[i]] = p2;
        break;
    }
    case FX_PYRO_LAUNCH: {
        // The explosion's size is drawn even where no explosion follows.
        const std::int32_t r = getPositiveRandom(20);
        if (matchVenue == TRAINING_VENUE)
            break;
        fxCreate(FX_PYRO_EXPLOSION, fxLayer[slot], p1, 0, 245 + r, p3, p4);
        playSoundEffect(Sound::PYRO, 100);
        break;
    }
    case FX_SLIDING_MESSAGE:
        if (p3 >= 0) {
            playSoundEffect(p3, 100);
            // The bell at the end of the pre-match message starts the match.
            if (p3 == Sound::RING_BELL) {
                matchState = MATCH_STATE_STARTED;
                resetKeyEventBuffer();
            }
        }
        fxDynamicStrings[p1] = nullptr;
        break;
    default:
        break;
    }
    fxType[slot] = 0;
    if (slot < firstEmptyFx)
        firstEmptyFx = slot;
    if (slot == lastActiveFx) {
        std::int32_t i = slot - 1;
        while (i >= 0 && fxType[i] == 0)
            --i;
        lastActiveFx = i;
    }
}

std::int32_t AppZEBKROX::fxGetLifetime(std::int8_t kind, std::int32_t slot) {
    switch (kind) {
    case FX_PERFORM_MOVE:
    case FX_RECEIVE_MOVE:
        return fxPar1[slot];
    case FX_MOVE_LIGHT:
    case FX_MOVE_LIGHT_SET:
        return fxPar3[slot];
    case FX_STROBE_LIGHT:
    case FX_STROBE_LIGHT_SET:
    case FX_TWINKLE_LIGHT_SET:
    case FX_CYCLE_LIGHT_SET:
    case FX_GAME_MESSAGE:
    case FX_SLIDING_MESSAGE:
        return fxPar2[slot];
    case FX_FADE_LIGHT:
    case FX_FADE_LIGHT_SET:
        return fxPar2[slot] + fxPar5[slot];
    case FX_PYRO_LAUNCH:
        return fxPar5[slot];
    case FX_PYRO_EXPLOSION:
        return EXPLOSION_MS;
    case FX_SPARKLES:
        return SPARKLES_MS;
    case FX_RUN_SWIPE:
        return RUN_SWIPE_MS;
    default: // the crowd flashes, and codes that are no kind
        return -1;
    }
}

void AppZEBKROX::resetSceneLightEffects() {
    firstEmptyFx = 0;
    for (std::int32_t i = 0; i < FX_SLOTS; ++i) {
        fxType[i] = 0;
        // No slot refers to a sliding message's text any more.
        fxDynamicStrings[i] = nullptr;
    }
    currentMaxId = 0;
    const Array<std::int32_t>& f = lightFlashesForCameras[SCENE];
    fxCreate(FX_CAMERA_FLASHES, FX_LAYER_AFTER_HUD, f[0], f[1], f[2], f[3], 0);
    fxCreate(FX_CAMERA_FLASHES, FX_LAYER_AFTER_HUD, f[4], f[5], f[6], f[7], 4);
}

// ---------------------------------------------------------------------------
// [SECTION] Creators
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::createFxStroboSet(std::int32_t set, std::int32_t duration, std::int32_t on,
                                           std::int32_t off, std::int32_t ramp) {
    // A strobe shorter than one period is not started.
    if (duration != -1 && duration < on + off + 2 * ramp)
        return set;
    setSceneLightSetBrightness(set, 0);
    return fxCreate(FX_STROBE_LIGHT_SET, FX_LAYER_AFTER_HUD, set, duration, on, off, ramp);
}

std::int32_t AppZEBKROX::createFxMessageWithHorizontalSlide(Ref<String> text, std::int32_t duration,
                                                            std::int32_t sound) {
    // The text goes to a free element; with none free (every slot holding a message)
    // nothing is shown rather than a text on screen replaced.
    std::int32_t k = 0;
    while (k < FX_SLOTS && fxDynamicStrings[k] != nullptr)
        ++k;
    if (k == FX_SLOTS)
        return -1;
    fxDynamicStrings[k] = text;
    const std::int32_t id = fxCreate(FX_SLIDING_MESSAGE, FX_LAYER_TEXT, k, duration, sound, 0, 0);
    if (id == -1)
        fxDynamicStrings[k] = nullptr;
    return id;
}

std::int32_t AppZEBKROX::createFxGameMessageWithHorizontalSlide(Ref<String> text, std::int32_t duration) {
    return createFxMessageWithHorizontalSlide(text, duration, -1);
}

std::int32_t AppZEBKROX::createFxGameMessage(std::int32_t stringId) {
    return fxCreate(FX_GAME_MESSAGE, FX_LAYER_TEXT, stringId, GAME_MESSAGE_MS, 0, 0, 0);
}

std::int32_t AppZEBKROX::createFxMove(std::int8_t kind, std::int32_t delayMs, std::int32_t move,
                                      std::int32_t who, std::int32_t argument) {
    // The receiver lets go of a weapon at once, before the hit lands.
    if (kind == FX_RECEIVE_MOVE) {
        Ref<Wrestler> w = wrestlerOf(who);
        if (w->isProperty(WrestlerProperty::HOLDS_WEAPON)) {
            w->setProperty(WrestlerProperty::HOLDS_WEAPON, false);
            dropWeapon(w->weaponIndex, w->x, w->y, w->height, false, w->displayDirection);
        }
    }
    const std::int32_t ticks = max(1, delayMs * 36 / 1000);
    return fxCreate(kind, FX_LAYER_AFTER_HUD, ticks, move, who, argument, 0);
}

// ---------------------------------------------------------------------------
// [SECTION] The driver
// ---------------------------------------------------------------------------

const AppZEBKROX::FxPainters& AppZEBKROX::fxPainters() {
    static const FxPainters painters = [] {
        FxPainters p{};
        p[FX_MOVE_LIGHT] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            fxMoveLight(slot, progress, false);
        };
        p[FX_STROBE_LIGHT] = [](std::int32_t slot, std::int32_t progress, std::int32_t elapsed) {
            fxStroboLight(slot, progress, elapsed, false);
        };
        p[FX_FADE_LIGHT] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            fxFadeLight(slot, progress, false);
        };
        p[FX_STROBE_LIGHT_SET] = [](std::int32_t slot, std::int32_t progress, std::int32_t elapsed) {
            fxStroboLight(slot, progress, elapsed, true);
        };
        p[FX_MOVE_LIGHT_SET] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            fxMoveLight(slot, progress, true);
        };
        p[FX_FADE_LIGHT_SET] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            fxFadeLight(slot, progress, true);
        };
        p[FX_TWINKLE_LIGHT_SET] = fxTwinkleLightSet;
        p[FX_CYCLE_LIGHT_SET] = fxCycleLightSet;
        p[FX_CAMERA_FLASHES] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            fxCreateCamFlashes(slot, progress);
        };
        // Each explosion's particles take a seed of their own.
        p[FX_PYRO_EXPLOSION] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            paintFxPyroExplosion(slot, progress, fxTime[slot] + 64 * slot);
        };
        // Sparkles belong to the rewards screen.
        p[FX_SPARKLES] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            if (_currentView == View::Rewards)
                paintFxSparkles(slot, progress, fxTime[slot]);
        };
        p[FX_GAME_MESSAGE] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            paintFxGameMessage(progress, fxPar1[slot]);
        };
        p[FX_SLIDING_MESSAGE] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            paintFxMessageWithHorizontalSlide(progress, fxPar1[slot]);
        };
        p[FX_RUN_SWIPE] = [](std::int32_t slot, std::int32_t progress, std::int32_t) {
            paintFxRunSwipe(progress, fxPar1[slot], fxPar2[slot], fxPar3[slot]);
        };
        return p;
    }();
    return painters;
}

void AppZEBKROX::fxPaint(std::int32_t mask) {
    fxPaint(mask, fxPainters());
}

void AppZEBKROX::fxPaint(std::int32_t mask, const FxPainters& painters) {
    // lastActiveFx is read again after every slot: a removal may lower it.
    for (std::int32_t i = 0; i <= lastActiveFx; ++i) {
        const std::int8_t kind = fxType[i];
        if (kind == 0)
            continue;
        const std::int32_t life = fxGetLifetime(kind, i);
        const std::int32_t elapsed = elapsedSince(nowFor(kind), fxTime[i]);
        std::int32_t progress = 0;
        if (life > 0)
            progress = static_cast<std::int32_t>(
                std::min<std::int64_t>(FULL_PROGRESS, std::int64_t{elapsed} * FULL_PROGRESS / life));
        if ((fxLayer[i] & mask) > 0 && kind > 0 && kind < FX_KINDS && painters[kind] != nullptr)
            painters[kind](i, progress, elapsed);
        // Whatever the mask: a layer-2 effect that ends in the first call of a frame is
        // gone before the second call.
        if (progress >= FULL_PROGRESS)
            fxRemove(i);
    }
}

} // namespace defaultpkg

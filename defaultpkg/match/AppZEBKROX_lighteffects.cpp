// The light effects: the painters the effects driver runs once per frame for kinds
// 3-11 with the slot, its progress (0..1024 over its lifetime) and the milliseconds
// of _clock since it started. The parameters are the slot's fxPar1..fxPar5; the set
// forms run their per-light step for every light of lightSets[P1] in set order.
//
// An effect whose timing parameters leave it no period (a strobe of 0 ms, a twinkle
// or chase step of 0 ms) leaves its lights as they are rather than divide by zero.

#include <cstdint>

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FULL = 1024;
constexpr std::int32_t FLASH_LIGHTS = 4;
constexpr std::int32_t FIRST_FLASH_LIGHT = 103;
constexpr std::int32_t FLASH_STREAK_SIZE = 512;
constexpr std::int32_t FLASH_CHANCE_RANGE = 100000;

template <class Each> void forEachLight(std::int32_t slot, bool isSet, Each each) {
    if (!isSet) {
        each(A::fxPar1[slot]);
        return;
    }
    const A::Array<std::int32_t>& lights = A::lightSets[A::fxPar1[slot]];
    for (std::int32_t i = 0; i < lights->length; ++i)
        each(lights[i]);
}

// a - ((a - b) * f >> 10): from a (f = 0) towards b (f = 1024).
std::int32_t towards(std::int32_t a, std::int32_t b, std::int32_t f) {
    return a - (((a - b) * f) >> 10);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Strobe, fade and beam move
// ---------------------------------------------------------------------------

void AppZEBKROX::fxStroboLight(std::int32_t slot, std::int32_t progress, std::int32_t elapsed, bool isSet) {
    forEachLight(slot, isSet, [&](std::int32_t light) { fxDoStrobo(slot, light, progress, elapsed); });
}

void AppZEBKROX::fxDoStrobo(std::int32_t slot, std::int32_t light, std::int32_t, std::int32_t elapsed) {
    const std::int32_t on = fxPar3[slot], off = fxPar4[slot], ramp = fxPar5[slot];
    const std::int32_t period = on + off + 2 * ramp;
    if (period <= 0)
        return;
    const std::int32_t t = elapsed % period;
    std::int32_t brightness;
    if (t < off)
        brightness = 0;
    else if (t < off + ramp)
        brightness = ((t - off) * FULL) / ramp;
    else if (t < on + off + ramp)
        brightness = FULL;
    else
        brightness = FULL - ((t - on - off - ramp) * FULL) / ramp;
    setSceneLightBrightness(light, brightness);
}

void AppZEBKROX::fxFadeLight(std::int32_t slot, std::int32_t, bool isSet) {
    const std::int32_t duration = fxPar2[slot], from = fxPar3[slot], to = fxPar4[slot], delay = fxPar5[slot];
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(_clock->getTime()) -
                                                   static_cast<std::uint32_t>(fxTime[slot]));
    // A fade of no length jumps once its delay is over.
    std::int64_t f = duration != 0      ? (std::int64_t{elapsed} - delay) * FULL / duration
                     : elapsed >= delay ? FULL
                                        : -1;
    if (f < 0)
        return;
    if (f > FULL)
        f = FULL;
    const std::int32_t brightness = from + ((static_cast<std::int32_t>(f) * (to - from)) >> 10);
    forEachLight(slot, isSet,
                 [brightness](std::int32_t light) { setSceneLightBrightness(light, brightness); });
}

void AppZEBKROX::fxMoveLight(std::int32_t slot, std::int32_t progress, bool isSet) {
    forEachLight(slot, isSet, [&](std::int32_t light) { fxDoMoveLight(slot, light, progress); });
}

void AppZEBKROX::fxDoMoveLight(std::int32_t slot, std::int32_t light, std::int32_t progress) {
    if (!isLightOn[light])
        return;
    // A cosine ease from 0 to 1024.
    const std::int32_t e = FULL - (((sin((progress >> 2) + 128) >> 6) + FULL) >> 1);
    const std::int32_t start = lightPos[light];
    // The beam moves; lightPos keeps where the move started until its end action.
    setSceneLightPos(light, towards(start, fxPar2[slot], e));
    lightPos[light] = start;
}

// ---------------------------------------------------------------------------
// [SECTION] Twinkle and chase
// ---------------------------------------------------------------------------

void AppZEBKROX::fxTwinkleLightSet(std::int32_t slot, std::int32_t, std::int32_t elapsed) {
    const std::int32_t flash = fxPar3[slot], base = fxPar4[slot];
    if (flash <= 0)
        return;
    // Each slot and light keeps a phase of its own.
    currentRandSeed = slot * 666;
    forEachLight(slot, true, [&](std::int32_t light) {
        currentRandSeed = nextLightSeed(currentRandSeed);
        const std::int32_t r = (lightRandom(currentRandSeed) & 0x7FFFFFFF) % 99999;
        const auto f = static_cast<std::int32_t>((std::int64_t{elapsed} + r) % (3 * flash));
        const std::int32_t brightness =
            f < flash ? limitBetween(base + FULL - (f * FULL) / flash, 0, FULL) : base;
        setSceneLightBrightness(light, brightness);
    });
}

void AppZEBKROX::fxCycleLightSet(std::int32_t slot, std::int32_t, std::int32_t elapsed) {
    const std::int32_t step = fxPar3[slot], fade = fxPar4[slot];
    const std::int32_t n = lightSets[fxPar1[slot]]->length;
    if (step * n == 0 || fade == 0)
        return;
    std::int32_t i = 0;
    forEachLight(slot, true, [&](std::int32_t light) {
        const std::int32_t f = (elapsed - i * step) % (step * n);
        ++i;
        std::int32_t brightness = 0;
        if (f < fade) {
            const std::int32_t q = (f * FULL) / fade;
            brightness = q < 0 ? 0 : FULL - q;
        }
        setSceneLightBrightness(light, brightness);
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Crowd flashes
// ---------------------------------------------------------------------------

void AppZEBKROX::fxCreateCamFlashes(std::int32_t slot, std::int32_t) {
    const lights::LightPoint q1 = lights::unpackLightPosition(fxPar1[slot]);
    const lights::LightPoint q2 = lights::unpackLightPosition(fxPar2[slot]);
    const lights::LightPoint q3 = lights::unpackLightPosition(fxPar3[slot]);
    const lights::LightPoint q4 = lights::unpackLightPosition(fxPar4[slot]);
    const std::int32_t first = FIRST_FLASH_LIGHT + fxPar5[slot];
    for (std::int32_t light = first; light < first + FLASH_LIGHTS; ++light) {
        // A flash lasts one frame.
        turnSceneLightOff(light);
        // In the match every light of a frame takes the match clock as its seed, so
        // the lights of an area fire together at one point.
        const std::int32_t s = _currentView == View::Game ? gameClock->getTime() : Clock::nextRandomInt();
        currentRandSeed = nextLightSeed(s);
        if ((lightRandom(nextLightSeed(s, 1)) & 0x7FFFFFFF) % FLASH_CHANCE_RANGE >= cameraFlashProbability)
            continue;
        const std::int32_t a = lightRandom(nextLightSeed(s, 2)) & 1023;
        const std::int32_t b = lightRandom(nextLightSeed(s, 3)) & 1023;
        currentRandSeed = nextLightSeed(s, 3);
        auto across = [a, b](std::int32_t c1, std::int32_t c2, std::int32_t c3, std::int32_t c4) {
            return towards(towards(c1, c2, a), towards(c4, c3, a), b);
        };
        setSceneLightPos(light, across(q1.x, q2.x, q3.x, q4.x), across(q1.y, q2.y, q3.y, q4.y),
                         across(q1.z, q2.z, q3.z, q4.z), 0, 0, 0, 0, 0, 0);
        turnSceneLightOn(light, FLASH_STREAK_SIZE);
    }
}

} // namespace defaultpkg

// The painters of the effect kinds that draw in 2D (63 pyro explosion, 64 sparkles,
// 65 game message, 66 sliding message, 67 run swipe), which fxPaint runs in the item
// frame open at the time, and emitSparkles, which the star displays use to start
// sparkle effects.
//
// Particles are drawn from the effect hash seeded with a value fixed for the effect's
// life, so every frame repeats the same particles and only progress moves them.
// Positions are fixed point with 10 fraction bits; the arithmetic is 32-bit and wraps
// where a far or large burst overflows, as the painters were made for.

#include "defaultpkg/matchview/MatchViewLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FULL = 1024;
constexpr std::int32_t GAME_STATE_RUNNING = 1;
constexpr std::int32_t PYRO_PARTICLES = 30;
// A game message rests at this y after rising into the frame.
constexpr std::int32_t MESSAGE_Y = 67;

// The packed world point of a pyro: 9-bit magnitudes in units of 64 at bits 0, 10 and
// 20, each with its sign in the bit above.
std::int32_t unpackCoordinate(std::int32_t packed, std::int32_t shift) {
    const std::int32_t magnitude = ((packed >> shift) & 0x1FF) * 64;
    return ((packed >> (shift + 9)) & 1) != 0 ? -magnitude : magnitude;
}

// One row of the camera's view matrix applied to a world point (4096 = 1.0).
std::int32_t viewRow(std::int32_t m0, std::int32_t m1, std::int32_t m2, std::int32_t m3, std::int32_t x,
                     std::int32_t y, std::int32_t z) {
    return wrapAdd(wrapAdd(wrapAdd(wrapMul(m0, x), wrapMul(m1, y)), wrapMul(m2, z)), m3) >> 12;
}

// The point on the screen into screenLocationX/Y. A point in the camera's own plane
// (vz 0) has no projection: the last one stays.
void projectToScreen(std::int32_t x, std::int32_t y, std::int32_t z) {
    const std::int32_t vx =
        viewRow(A::cameraMatrix00, A::cameraMatrix01, A::cameraMatrix02, A::cameraMatrix03, x, y, z);
    const std::int32_t vy =
        viewRow(A::cameraMatrix10, A::cameraMatrix11, A::cameraMatrix12, A::cameraMatrix13, x, y, z);
    const std::int32_t vz =
        viewRow(A::cameraMatrix20, A::cameraMatrix21, A::cameraMatrix22, A::cameraMatrix23, x, y, z);
    if (vz == 0)
        return;
    const std::int32_t f = A::cameraPersFactor / A::abs(vz);
    A::screenLocationX = (wrapMul(vx, f) >> 14) + A::SCREEN_WIDTH / 2;
    A::screenLocationY = (wrapMul(-f, vy) >> 14) + A::SCREEN_HEIGHT / 2;
}

// The bitwise integer square root: 15 steps from the trial bit 2^28.
std::int32_t isqrt(std::int32_t n) {
    std::int32_t root = 0;
    std::int32_t bit = 1 << 28;
    for (int step = 0; step < 15; ++step) {
        const std::int32_t trial = root + bit;
        root >>= 1;
        if (n >= trial) {
            n -= trial;
            root += bit;
        }
        bit >>= 2;
    }
    return root;
}

// Brightness of the particles, full at the start and half at the end.
std::int32_t fadeAt(std::int32_t progress) {
    return A::limitBetween(FULL - (progress >> 1), 0, FULL);
}

// How far a spark has flown along one axis: the direction's sine faded, times its
// distance, times progress.
std::int32_t sparkOffset(std::int32_t sine, std::int32_t fade, std::int32_t dist, std::int32_t progress) {
    std::int32_t v = wrapMul(sine >> 6, fade) >> 10;
    v = wrapMul(v, dist) >> 7;
    return wrapMul(v, progress) >> 10;
}

// The same for a pyro's spark, which is also sized by the burst's distance.
std::int32_t pyroOffset(std::int32_t sine, std::int32_t fade, std::int32_t speed, std::int32_t progress,
                        std::int32_t scale) {
    std::int32_t v = wrapMul(sine >> 5, fade) >> 10;
    v = wrapMul(v, speed) >> 7;
    v = wrapMul(v, progress) >> 10;
    return wrapMul(v, scale) >> 10;
}

} // namespace

std::int32_t AppZEBKROX::fxHash() {
    const std::uint32_t s = static_cast<std::uint32_t>(currentRandSeed) + 1u;
    currentRandSeed = static_cast<std::int32_t>(s);
    return static_cast<std::int32_t>((s ^ 0xDEECE66Du) * 0xDEECE66Du + 11u);
}

// ---------------------------------------------------------------------------
// [SECTION] Particle bursts
// ---------------------------------------------------------------------------

void AppZEBKROX::paintFxPyroExplosion(std::int32_t slot, std::int32_t progress, std::int32_t seed) {
    currentRandSeed = seed;
    const std::int32_t packed = fxPar1[slot];
    const std::int32_t x = unpackCoordinate(packed, 0);
    const std::int32_t y = unpackCoordinate(packed, 10);
    const std::int32_t z = unpackCoordinate(packed, 20);
    projectToScreen(x, y, z);
    const std::int32_t sx0 = screenLocationX;
    const std::int32_t sy0 = screenLocationY;
    // The camera's up vector as it appears at the burst: its length on the screen
    // sizes the burst by its distance.
    projectToScreen(wrapAdd(x, cameraUpX), wrapAdd(y, cameraUpY), wrapAdd(z, cameraUpZ));
    const std::int32_t dx = wrapAdd(sx0, -screenLocationX);
    const std::int32_t dy = wrapAdd(sy0, -screenLocationY);
    const std::int32_t scale = 16 * isqrt(wrapAdd(wrapMul(dx, dx), wrapMul(dy, dy)));

    const std::int32_t cx = wrapMul(sx0, FULL);
    const std::int32_t cy = wrapMul(sy0, FULL);
    const std::int32_t fade = fadeAt(progress);
    const std::int32_t fall = wrapMul(scale, ((progress * progress) >> 8) * 32) >> 10;
    for (std::int32_t i = 0; i < PYRO_PARTICLES; ++i) {
        const std::int32_t life = (((fxHash() & 0x7FF) + FULL) * progress) >> 10;
        const std::int32_t colour = (fxHash() & 0x7FFFFFFF) % 10 > 4 ? fxPar4[slot] : fxPar5[slot];
        if (life >= FULL) {
            // Burnt out; its direction and speed are drawn all the same, so the
            // others keep theirs.
            fxHash();
            fxHash();
            continue;
        }
        const std::int32_t a = fxPar3[slot] - 17 + (fxHash() & 0x7FFFFFFF) % 35;
        const std::int32_t speed = (fxHash() & 0x7FFF) + 8192;
        const std::int32_t px = wrapAdd(cx, pyroOffset(sin(a), fade, speed, progress, scale));
        const std::int32_t py =
            wrapAdd(wrapAdd(cy, pyroOffset(sin(a + 128), fade, speed, progress, scale)), fall);
        drawOutfit(graphics, Outfit::SparkFire + colour, px >> 10, py >> 10, (life * 5) >> 10);
    }
}

void AppZEBKROX::paintFxSparkles(std::int32_t slot, std::int32_t progress, std::int32_t seed) {
    const std::int32_t cx = wrapMul(fxPar1[slot], FULL);
    const std::int32_t cy = wrapMul(fxPar2[slot], FULL);
    const std::int32_t n = fxPar3[slot];
    const std::int32_t spread = wrapMul(fxPar4[slot], 32);
    currentRandSeed = seed;
    // The distances are taken modulo the spread: a burst without one shows nothing
    // and lives out its time like a burst of no sparks.
    if (spread <= 0)
        return;
    const std::int32_t fade = fadeAt(progress);
    const std::int32_t base = spread / 3;
    const std::int32_t fall = ((progress * progress) >> 9) * 32;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t life = (((fxHash() & 0xFF) + FULL) * progress) >> 10;
        if (life >= FULL) {
            fxHash();
            fxHash();
            continue;
        }
        const std::int32_t a = fxHash() & 511;
        const std::int32_t dist = (fxHash() & 0x7FFFFFFF) % spread + base;
        const std::int32_t px = wrapAdd(cx, sparkOffset(sin(a), fade, dist, progress));
        const std::int32_t py = wrapAdd(wrapAdd(cy, sparkOffset(sin(a + 128), fade, dist, progress)), fall);
        drawOutfit(graphics, Outfit::SparkFire, px >> 10, py >> 10, (life * 5) >> 10);
    }
}

void AppZEBKROX::emitSparkles(std::int8_t layer, std::int32_t x, std::int32_t y, std::int32_t spreadScale,
                              std::int32_t countScale, bool burst) {
    const std::int32_t s = (spreadScale * 12) >> 10;
    const std::int32_t c = (countScale * 10) >> 10;
    if (tickNumber % 5 == 0 || burst) {
        // Now and then a wide, thin burst, never for a burst asked for.
        const bool wide = getPositiveRandom(1024) <= 199 && !burst;
        const std::int32_t spread = (getPositiveRandom(128) + (wide ? 500 : 200)) * s / 8;
        const std::int32_t count = (wide ? 6 : 12) * c / 10;
        // The effect is painted later, in the frame enclosing this one.
        const PackedElement frame = getCurrentItem();
        fxCreate(FX_SPARKLES, layer, x + element::x(frame), y + element::y(frame), count, spread, 0);
    }
    if ((getPositiveRandom(100) > 20 || burst) && c > 0) {
        for (std::int32_t i = 0; i < 4; ++i) {
            if (getPositiveRandom(100) <= 20)
                continue;
            const std::int32_t gx = x + getPositiveRandom(8) - 4;
            const std::int32_t gy = y + getPositiveRandom(8) - 4;
            drawOutfit(graphics, Outfit::Glint, gx, gy, getPositiveRandom(3));
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Messages and the run swipe
// ---------------------------------------------------------------------------

void AppZEBKROX::paintFxGameMessage(std::int32_t progress, std::int32_t stringId) {
    // Game messages belong to the running match; paused or behind other views they wait.
    if (_currentView != View::Game || gameState != GAME_STATE_RUNNING || ch <= 0)
        return;
    std::int32_t y = MESSAGE_Y;
    if (progress <= 199) {
        const std::int32_t t = ch * (200 - progress) / 200;
        y = t * t / ch + MESSAGE_Y;
    } else if (progress > 824) {
        const std::int32_t t = ch * (824 - progress) / 200;
        y = MESSAGE_Y - t * t / ch;
    }
    const std::int32_t font = stringId < Text::FINISHER ? CFonts::NAME : CFonts::DEFAULT;
    Ref<String> text = stringId < 0 ? nullptr : getString(stringId);
    drawMultiLineStringNoScroll(graphics, 0, y, cw, ch, text, font, font, Graphics::TOP | Graphics::HCENTER,
                                false);
}

void AppZEBKROX::paintFxMessageWithHorizontalSlide(std::int32_t progress, std::int32_t index) {
    std::int32_t x = 0;
    if (progress <= 262)
        x = cw - sin(limitBetween(progress * 128 / 262, 0, 128), cw);
    else if (progress > 761)
        x = sin(limitBetween((progress - 762) * 128 / 262 + 128, 128, 256), cw) - cw;
    Ref<String> text = index >= 0 && index < FX_SLOTS ? fxDynamicStrings[index] : nullptr;
    drawMultiLineStringNoScroll(graphics, x, 0, cw, ch, text, 0, CFonts::DEFAULT, CENTRED, false);
}

void AppZEBKROX::paintFxRunSwipe(std::int32_t progress, std::int32_t x, std::int32_t y,
                                 std::int32_t direction) {
    const std::int32_t d = progress / 15;
    switch (direction) {
    case 0:
        x += d;
        break;
    case 1:
        y -= d;
        break;
    case 2:
        x -= d;
        break;
    case 3:
        y += d;
        break;
    default: // no direction: drawn where it started
        break;
    }
    drawOutfit(graphics, Outfit::RunSwipe, x, y, direction);
}

} // namespace defaultpkg

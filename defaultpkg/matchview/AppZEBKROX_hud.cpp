// The in-match HUD, drawn over the 3D picture in the full-screen frame: the top band
// with the centre badge and, under the timed rules, the clock; for each side the
// name, a health bar, a stamina bar and a row of stars for the special meter (the
// player's on the left, the opponent's mirrored on the right); and the count-out
// numbers as sliding messages.
//
// The bars ease their displayed values up to a rise, show a drop at once with the
// lost part as a white segment fading over five frames, and flash the missing
// stamina of a tired wrestler. A sweep runs along each star row, one star every two
// ticks, and starts over when it has passed the row, so a glint keeps running over
// the lit stars; newly earned stars light as it reaches them, each with a sparkle
// burst, and the displayed meter catches up when it ends. The displayed values live
// in the wrestlers; the flash counters and sweep positions in the HUD's statics.

#include "defaultpkg/matchview/MatchViewLocal.h"

#include "java/lang/Integer.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t BAND = 0x1E1E1E;
constexpr std::int32_t BAND_EDGE = 0xC0C7CD;
constexpr std::int32_t BAND_HEIGHT = 7;
constexpr std::int32_t BADGE_HALF_WIDTH = 54;
constexpr std::int32_t CLOCK_COLON = 10;
constexpr std::int32_t COUNT_MAX = 10;
constexpr std::int32_t FLASH_FRAMES = 6;
// A bar eases up by a quarter of the gap a frame, between 1 and this.
constexpr std::int32_t RISE_MAX = 99;
constexpr std::int32_t STAR_SPACING = 20;
// Thresholds of the stars, in sixteenths of the meter's 0..1000.
constexpr std::int32_t STAR_SCALE = 16;

// Frame of outfit 76 per star.
enum StarFrame : std::int32_t { STAR_OFF = 0, STAR_LIT = 2, STAR_NEW = 3, STAR_HIGHLIGHT = 4 };

void paintClock(A::Ref<A::Graphics>& g) {
    const std::int32_t left = A::gameTick > TIME_LIMIT_TICKS ? 0 : TIME_LIMIT_TICKS - A::gameTick;
    const std::int32_t s = left / TICKS_PER_SECOND;
    const std::int32_t mid = A::cw / 2;
    A::drawOutfit(g, Outfit::ClockDigits, mid + 11, 0, s % 10);
    A::drawOutfit(g, Outfit::ClockDigits, mid - 7, 0, s / 10 % 6);
    A::drawOutfit(g, Outfit::ClockDigits, mid - 25, 0, CLOCK_COLON);
    A::drawOutfit(g, Outfit::ClockDigits, mid - 34, 0, s / 60 % 10);
}

// Each second of a count-out from 1 to 10 once, as a sliding message; the count
// starts over when neither wrestler is counted any more.
void paintCountOut() {
    const std::int32_t p = A::player->countOutStartTick;
    const std::int32_t o = A::opponent->countOutStartTick;
    if (p == NOT_COUNTED && o == NOT_COUNTED) {
        A::prevEffectTick = -1;
        return;
    }
    const std::int32_t e = A::gameTick - A::max(p, o);
    const std::int32_t n = e > COUNT_MAX * TICKS_PER_SECOND ? COUNT_MAX : e <= 0 ? 0 : e / TICKS_PER_SECOND;
    if (n <= 0 || n == A::prevEffectTick)
        return;
    A::Ref<java::lang::StringBuffer> text = A::initStringBuffer(A::getString(Text::COUNT));
    A::expandTag(text, 0, java::lang::Integer::toString(n));
    A::lastCounterMessageId = A::createFxGameMessageWithHorizontalSlide(text->toString(), COUNT_MESSAGE_MS);
    A::prevEffectTick = n;
}

// A flash colour at `counter` frames left: each channel of rgb scaled by
// min(255, counter * 500 / 6) / 256, black once the counter is out.
std::int32_t flashColour(std::int32_t rgb, std::int32_t counter) {
    const std::int32_t m = counter <= 0 ? 0 : A::min(255, counter * 500 / 6);
    const std::int32_t r = (((rgb >> 16) & 0xFF) * m) >> 8;
    const std::int32_t gr = (((rgb >> 8) & 0xFF) * m) >> 8;
    const std::int32_t b = ((rgb & 0xFF) * m) >> 8;
    return (r << 16) | (gr << 8) | b;
}

} // namespace

void AppZEBKROX::paintHud() {
    Ref<Graphics> g = graphics;
    const std::int32_t barWidth = cw / 2 - 45;
    const std::int32_t right = cw - 2 - barWidth;
    const std::int32_t nameHeight = getFontHeight(CFonts::NAME);

    setColor(g, BAND);
    fillRect(g, 0, 0, cw, BAND_HEIGHT);
    setColor(g, BAND_EDGE);
    fillRect(g, 0, BAND_HEIGHT, cw, 1);
    drawOutfit(g, Outfit::HudBadge, cw / 2 - BADGE_HALF_WIDTH, 0, 0);
    drawOutfit(g, Outfit::HudBadge, cw / 2, 0, 1);
    if (hasTimeLimit(matchRules))
        paintClock(g);

    paintPowerBar(g, 2, nameHeight, barWidth, true, player, 0);
    paintPowerBar(g, 2, nameHeight + 12, barWidth + 12, false, player, 2);
    paintStars(g, 12, nameHeight + 35, barWidth, player->displayedSpecial, true, false);
    paintPowerBar(g, right, nameHeight, barWidth, true, opponent, 1);
    paintPowerBar(g, right - 12, nameHeight + 12, barWidth + 12, false, opponent, 3);
    paintStars(g, barWidth + right - 10, nameHeight + 35, barWidth, opponent->displayedSpecial, false, true);

    drawString(CFonts::NAME, player->name, 2, 0, 0);
    drawString(CFonts::NAME, opponent->name, cw - 2, 0, Graphics::RIGHT);
    paintCountOut();
}

void AppZEBKROX::paintPowerBar(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                               bool healthBar, Ref<Wrestler> w, std::int32_t type) {
    const bool rightSide = (type & 1) != 0;
    const std::int32_t row = type & 2;
    const std::int32_t k = (healthBar ? 0 : 1) + (w->isPlayer ? 0 : 2);
    const bool tired = !healthBar && w->isProperty(WrestlerProperty::TIRED);
    std::int32_t& flash = powerBarFlashCount[k];

    // 1. The values: a rise eases in, a drop shows at once and flashes the lost part.
    const std::int32_t v = healthBar ? w->health : w->stamina;
    std::int32_t& d = healthBar ? w->displayedHealth : w->displayedStamina;
    if (v > d)
        d += max(1, min(RISE_MAX, abs(v - d) >> 2));
    if (v < d && flash == 0)
        flash = FLASH_FRAMES;
    std::int32_t filled;
    if (flash > 0) {
        if (--flash == 0)
            d = v;
        filled = v;
    } else {
        filled = d;
        // A tired wrestler's missing stamina flashes twice every 32 ticks.
        if (tired && gameTick % 32 <= 1)
            flash = FLASH_FRAMES;
    }
    const std::int32_t from = v;
    const std::int32_t to = tired ? METER_FULL : d;

    // 2-3. The empty bar between its caps.
    saveClip(g);
    setColor(g, 0x000000);
    fillRect(g, x + 30, y, width - 60, 9);
    drawOutfit(g, Outfit::HudBarCaps, x, y, rightSide ? 3 : 0);
    drawOutfit(g, Outfit::HudBarCaps, x + width - 30, y, rightSide ? 2 : 1);

    // 4. The fill, clipped to its length; the right-hand bars fill from the right.
    const std::int32_t f = (width - 2) * filled / 1000;
    setClip(g, rightSide ? x + width - f - 1 : x + 1, y + 1, f, 6);
    drawOutfit(g, Outfit::HudBarFill, x + 1, y + 1, rightSide ? row + 5 : row);
    setColor(g, row == 0 ? CColors::POWER_BAR1_FILLED : CColors::POWER_BAR2_FILLED);
    fillRect(g, x + 62, y + 1, width - 124, 5);
    setColor(g, row == 0 ? CColors::POWER_BAR1_EMPTY : CColors::POWER_BAR2_EMPTY);
    fillRect(g, x + 62, y + 6, width - 124, 1);
    drawOutfit(g, Outfit::HudBarFill, x + width - 62, y + 1, rightSide ? row + 4 : row + 1);
    restoreClip(g);

    // 5. The flashing segment, kept 6 pixels inside the bar's far end.
    if (flash <= 0)
        return;
    const std::int32_t fB = (width - 2) * from / 1000;
    const std::int32_t fC = (width - 2) * to / 1000;
    std::int32_t length = fC - fB;
    std::int32_t start;
    if (rightSide) {
        start = x + width - fC - 1;
        if (start < x + 6) {
            length -= x + 6 - start;
            start = x + 6;
        }
    } else {
        start = x + fB + 1;
        length = min(length, x + width - 6 - start);
    }
    setColor(g, flashColour(tired ? CColors::STAMINA_BAR_FATIGUED : CColors::WHITE, flash));
    fillRect(g, start, y + 1, max(length, 0), 6);
}

void AppZEBKROX::paintStars(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t value, bool isPlayer, bool rightToLeft) {
    const std::int32_t n = width / STAR_SPACING + 1;
    // A single star has no step between thresholds; it lights with any meter.
    const std::int32_t step = n > 1 ? METER_FULL * STAR_SCALE / (n - 1) : 0;
    Wrestler& w = *(isPlayer ? player : opponent);
    std::int32_t& sweep = isPlayer ? barPlayerFlashPos : barEnemyFlashPos;
    const bool full = value >= METER_FULL;

    std::int32_t highlight = 0;
    if (full) {
        highlight = (tickNumber / 2) % (4 * n) - 1;
    } else if (sweep == -1 && w.displayedSpecial < w.special) {
        sweep = 0;
    } else if (sweep > n) {
        w.displayedSpecial = w.special;
        sweep = -1;
    } else if (tickNumber % 2 == 0) {
        ++sweep;
    }
    const std::int32_t earned = w.special * STAR_SCALE;
    const std::int32_t shown = value * STAR_SCALE;

    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t t = i * step;
        const std::int32_t base = shown >= t && value != 0 ? STAR_LIT : STAR_OFF;
        std::int32_t frame = base;
        if (full) {
            if (i == highlight)
                frame = STAR_HIGHLIGHT;
            else if (i == highlight - 1 || i == highlight + 1)
                frame = STAR_NEW;
        } else if (earned > t && shown <= t) {
            // Earned, not shown yet: lit as the sweep reaches it, with a burst.
            if (sweep == -1 || sweep >= i)
                frame = STAR_NEW;
            if (sweep == i)
                emitSparkles(FX_LAYER_AFTER_HUD, x, y, 1400, 200, true);
        } else if (earned > t && sweep == i) {
            frame = STAR_NEW;
        }
        drawOutfit(g, Outfit::HudStars, x, y, frame);
        x += rightToLeft ? -STAR_SPACING : STAR_SPACING;
    }
}

} // namespace defaultpkg

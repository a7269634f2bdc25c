// The post-match fame tally as the match-end screen draws it: each bonus line of the
// tally's states centred in the frame with its multiplier counting up and a burst of
// sparkles, the fame gained so far rolling up in a band below, the band rising to the
// centre and the total replacing it. The states themselves advance in fame.cpp; a line
// that does not apply is passed here, in the first frame that meets it.

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;
using java::lang::StringBuffer;

namespace Tally {
enum : std::int32_t { BASE = 0, LAST_LINE = 8, PAUSE = 9, TO_CENTRE = 10, TOTAL = 11 };
} // namespace Tally

constexpr std::int32_t FP_SHIFT = 12;
constexpr std::int32_t FP_ONE = 1 << FP_SHIFT;
constexpr std::int32_t PROGRESS_ONE = 1024;
// How long a counted line holds its final multiplier beyond the steps; the steps are
// every half second.
constexpr std::int32_t MULTIPLIER_HOLD = 500;
constexpr std::int32_t SKIPPED_LINE_TIME = 500;
// The counter band rests this far above the frame's bottom; state 0 sparkles on it.
constexpr std::int32_t BAND_LEAD = 80;
constexpr std::int32_t BAND_HEIGHT = 32;
constexpr std::int32_t BASE_SPARKLE_LEAD = 64;
constexpr std::int32_t LINE_BURST = 2000;
constexpr std::int32_t TOTAL_BURST = 5000;
constexpr std::int8_t SPARKLE_LAYER = 4;

// One bonus line: whether it applies, its string, the fame per count it shows and the
// percent of the base per count it books; a flag line counts once.
struct Line {
    bool applies;
    std::int32_t count;
    std::int32_t stringId;
    std::int32_t unit;
    bool counted;
};

Line lineOf(std::int32_t state) {
    switch (state) {
    case 1:
        return {A::fcTitleWon, 1, Text::TALLY_TITLE, 100, false};
    case 2:
        return {A::fcWinStreak > 0, A::fcWinStreak, Text::TALLY_WIN_STREAK, 5, true};
    case 3:
        return {A::fcSignatureMovePerformed, 1, Text::TALLY_SIGNATURE_MOVE, 20, false};
    case 4:
        return {A::fcComebackVictoryCounter > 0, A::fcComebackVictoryCounter, Text::TALLY_COMEBACK, 10, true};
    case 5:
        return {A::fcStyleActionCounter > 0, A::fcStyleActionCounter, Text::TALLY_STYLE_ACTIONS, 4, true};
    case 6:
        return {A::fcReversals > 0, A::fcReversals, Text::TALLY_REVERSALS, 2, true};
    case 7:
        return {A::fcShowboatCounter > 0, A::fcShowboatCounter, Text::TALLY_SHOWBOATS, 3, true};
    default:
        return {A::fcEscapePinOrSubmissionCount > 0, A::fcEscapePinOrSubmissionCount, Text::TALLY_ESCAPES, 5,
                true};
    }
}

std::int32_t elapsed() {
    return A::_clock->getTime() - A::fameCalculatorStateStartTime;
}

// 1, 2, ... n, one step every half second of the line, n for its last second.
std::int32_t steppedMultiplier(std::int32_t n) {
    const std::int32_t span =
        std::max<std::int32_t>(1, A::fameCalculatorStateDuration - A::fameStateDividedTime - MULTIPLIER_HOLD);
    const std::int64_t t = static_cast<std::int64_t>(elapsed()) * PROGRESS_ONE / span;
    std::int64_t k = 0;
    if (t > PROGRESS_ONE)
        k = static_cast<std::int64_t>(n - 1) * PROGRESS_ONE;
    else if (t >= 0)
        k = t * (n - 1);
    return static_cast<std::int32_t>(k >> 10) + 1;
}

// Two passes of two bursts around (cx, y) with random offsets of -16..15.
void sparkleBursts(std::int32_t cx, std::int32_t y, std::int32_t size) {
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        std::int32_t r[4];
        for (std::int32_t& v : r)
            v = A::getPositiveRandom(32) - 16;
        A::emitSparkles(SPARKLE_LAYER, cx + r[0], y + r[1], 1024, size / 2, true);
        A::emitSparkles(SPARKLE_LAYER, cx + r[2], y + r[3], 3200, size / 4, true);
    }
}

} // namespace

void AppZEBKROX::paintFameCalculator() {
    const std::int32_t cx = cw / 2;
    const std::int32_t cy = ch / 2;
    const std::int32_t progress =
        static_cast<std::int32_t>(static_cast<std::int64_t>(elapsed()) * PROGRESS_ONE /
                                  std::max<std::int32_t>(1, fameCalculatorStateDuration));
    fcFameY = ch - BAND_LEAD;

    const std::int32_t state = fameCalculatorState;
    std::int32_t percent = 0;
    bool sparkles = true;
    std::int32_t sparkleY = cy;
    if (state == Tally::BASE) {
        sparkleY = ch - BASE_SPARKLE_LEAD;
    } else if (state <= Tally::LAST_LINE) {
        const Line line = lineOf(state);
        if (!line.applies) {
            fameStateDividedTime = SKIPPED_LINE_TIME;
            advanceFameCalculatorState(0);
            return;
        }
        const std::int32_t m = line.counted ? steppedMultiplier(line.count) : 1;
        // A single feat shows no multiplier. The label is composed in sb too, so first.
        const Ref<String> label = line.count > 1 ? getBonusFactorString(m) : nullptr;
        Ref<StringBuffer> b = initStringBuffer(getString(line.stringId));
        expandTag(b, 0, String::valueOf(line.unit * m));
        expandTag(b, 1, label);
        drawFameCounterString(graphics, CFonts::DEFAULT, b->toString(), 0, 0, ch, CENTRED);
        percent = line.unit * line.count;
    } else if (state < Tally::TOTAL) {
        sparkles = false;
    } else {
        Ref<StringBuffer> b = initStringBuffer(getString(Text::TALLY_TOTAL));
        expandTag(b, 0, String::valueOf(fameTotal));
        drawFameCounterString(graphics, CFonts::DEFAULT, b->toString(), 0, 0, ch, CENTRED);
    }

    if (fameCalculatorStateFirstEnter) {
        if (percent > 0)
            fameCalculatorBonus = wrapAdd(fameCalculatorBonus, wrapMul(fameBase, percent) / 100);
        if (sparkles)
            sparkleBursts(cx, sparkleY, state == Tally::TOTAL ? TOTAL_BURST : LINE_BURST);
        fameCalculatorStateFirstEnter = false;
        refreshCommands();
    }

    // The shown bonus eases a seventh of the way each frame, taken upward to whole fame
    // so that it arrives.
    const std::int64_t target = static_cast<std::int64_t>(fameCalculatorBonus) * FP_ONE;
    oldFameCalculatorBonus =
        static_cast<std::int32_t>(oldFameCalculatorBonus + (target - oldFameCalculatorBonus) / 7);
    if (state <= Tally::TO_CENTRE) {
        const std::int32_t shown = static_cast<std::int32_t>(
            (static_cast<std::int64_t>(oldFameCalculatorBonus) + FP_ONE - 1) >> FP_SHIFT);
        drawGainedFame(wrapAdd(fameBase, shown), progress);
    }
}

void AppZEBKROX::drawGainedFame(std::int32_t fame, std::int32_t progress) {
    Ref<StringBuffer> b = initStringBuffer(getString(Text::TALLY_GAINED));
    expandTag(b, 0, String::valueOf(fame));
    const std::int32_t rise = fcFameY - ch / 2;
    std::int32_t dy = 0;
    if (fameCalculatorState == Tally::TO_CENTRE)
        dy = -static_cast<std::int32_t>((static_cast<std::int64_t>(progress) * rise) >> 10);
    else if (fameCalculatorState > Tally::TO_CENTRE)
        dy = -rise;
    drawFameCounterString(graphics, CFonts::DEFAULT, b->toString(), 0, fcFameY + dy, BAND_HEIGHT, CENTRED);
}

void AppZEBKROX::drawFameCounterString(Ref<Graphics> g, std::int32_t font, Ref<String> text, std::int32_t,
                                       std::int32_t y, std::int32_t height, std::int32_t anchor, bool, bool) {
    drawMultiLineStringNoScroll(g, 0, y, cw, height, text, 0, font, anchor, true);
}

void AppZEBKROX::drawFameCounterString(Ref<Graphics> g, std::int32_t font, Ref<String> text, std::int32_t x,
                                       std::int32_t y, std::int32_t height, std::int32_t anchor) {
    drawFameCounterString(g, font, text, x, y, height, anchor, false, false);
}

} // namespace defaultpkg

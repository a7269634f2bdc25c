// Fame: what a career match earns (a base by the career's stage, whole for a win and
// a tenth for a loss, plus a percentage of it per feat of the match), the post-match
// tally's states that count it up on screen, the tally's multiplier label, and how
// much of the fame timeline the stars a fame has passed take up.
//
// Four inputs are never raised anywhere (fcTitleWon, fcWinStreak,
// fcComebackVictoryCounter, fcStyleActionCounter): their terms and tally lines are
// computed all the same, so raising one later needs no change here; today the tally
// skips their lines.
//
// Sections:
//   [SECTION] The fame of a match
//   [SECTION] The tally's states
//   [SECTION] Labels and the timeline

#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Percent of the base per count of each feat.
constexpr std::int32_t TITLE_PERCENT = 100;
constexpr std::int32_t WIN_STREAK_PERCENT = 5;
constexpr std::int32_t SIGNATURE_MOVE_PERCENT = 20;
constexpr std::int32_t COMEBACK_PERCENT = 10;
constexpr std::int32_t STYLE_ACTION_PERCENT = 4;
constexpr std::int32_t REVERSAL_PERCENT = 2;
constexpr std::int32_t SHOWBOAT_PERCENT = 3;
constexpr std::int32_t ESCAPE_PERCENT = 5;
// A loss earns this percent of the base.
constexpr std::int32_t LOSS_PERCENT = 10;

// The tally's states; 0 is entered by the match outro.
namespace Tally {
enum : std::int32_t {
    BASE = 0,
    TITLE = 1,
    WIN_STREAK = 2,
    SIGNATURE_MOVE = 3,
    COMEBACK = 4,
    STYLE_ACTIONS = 5,
    REVERSALS = 6,
    SHOWBOATS = 7,
    ESCAPES = 8,
    PAUSE = 9,
    TO_CENTRE = 10,
    TOTAL = 11, // final
};
} // namespace Tally

constexpr std::int32_t LINE_HOLD = 500;
constexpr std::int32_t SOUND_VOLUME = 100;

// The stage bases: to stage 7, 8-18, 19-23, and from 24.
std::int32_t stageBase(std::int32_t stage) {
    if (stage <= 7)
        return 500;
    if (stage <= 18)
        return 1000;
    if (stage <= 23)
        return 1500;
    return 2000;
}

// A feat's term, truncated on its own; nothing for a count of 0.
std::int32_t term(std::int32_t percent, std::int32_t count) {
    return count > 0 ? A::fameBase * percent * count / 100 : 0;
}

// A counting line lasts a second for one, half a second more for each further count.
std::int32_t countDuration(std::int32_t n) {
    return n > 1 ? 500 * n + 500 : 1000;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The fame of a match
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::calculateTotalFame() {
    // A signed byte: a negative stage counts as the first.
    const std::int32_t base = stageBase(CAW_CAREER_PROGRESS[selectedCawIndex]);
    fameBase = base * (winner.get() == player.get() ? 100 : LOSS_PERCENT) / 100;
    std::int32_t total = fameBase;
    total += term(TITLE_PERCENT, fcTitleWon ? 1 : 0);
    total += term(WIN_STREAK_PERCENT, fcWinStreak);
    total += term(SIGNATURE_MOVE_PERCENT, fcSignatureMovePerformed ? 1 : 0);
    total += term(COMEBACK_PERCENT, fcComebackVictoryCounter);
    total += term(STYLE_ACTION_PERCENT, fcStyleActionCounter);
    total += term(REVERSAL_PERCENT, fcReversals);
    total += term(SHOWBOAT_PERCENT, fcShowboatCounter);
    total += term(ESCAPE_PERCENT, fcEscapePinOrSubmissionCount);
    return total;
}

// ---------------------------------------------------------------------------
// [SECTION] The tally's states
// ---------------------------------------------------------------------------
// Each state is one line of the tally; the outro's tick moves on when its time is
// over and the painter at once past a line that does not apply, which still sounds.

void AppZEBKROX::advanceFameCalculatorState(std::int32_t) {
    if (fameCalculatorState >= Tally::TOTAL)
        return;
    ++fameCalculatorState;
    fameStateDividedTime = LINE_HOLD;
    switch (fameCalculatorState) {
    case Tally::WIN_STREAK:
        fameCalculatorStateDuration = countDuration(fcWinStreak);
        break;
    case Tally::COMEBACK:
        fameCalculatorStateDuration = countDuration(fcComebackVictoryCounter);
        break;
    case Tally::STYLE_ACTIONS:
        fameCalculatorStateDuration = countDuration(fcStyleActionCounter);
        break;
    case Tally::REVERSALS:
        fameCalculatorStateDuration = countDuration(fcReversals);
        break;
    case Tally::SHOWBOATS:
        fameCalculatorStateDuration = countDuration(fcShowboatCounter);
        break;
    case Tally::ESCAPES:
        fameCalculatorStateDuration = countDuration(fcEscapePinOrSubmissionCount);
        break;
    case Tally::TO_CENTRE:
        fameCalculatorStateDuration = 400;
        break;
    default: // the title and signature-move lines, the pause and the total
        fameCalculatorStateDuration = 1000;
        break;
    }
    fameCalculatorStateStartTime = _clock->getTime();
    fameCalculatorStateFirstEnter = true;
    if (fameCalculatorState <= Tally::ESCAPES)
        playSoundEffect(Sound::FAME_TICK, SOUND_VOLUME);
    else if (fameCalculatorState == Tally::TO_CENTRE)
        playSoundEffect(Sound::FAME_TALLY_END, SOUND_VOLUME);
}

// ---------------------------------------------------------------------------
// [SECTION] Labels and the timeline
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getBonusFactorString(std::int32_t factor) {
    Ref<StringBuffer> buffer = initStringBuffer(getString(Text::BONUS_FACTOR));
    expandTag(buffer, 0, String::valueOf(factor));
    return buffer->toString();
}

// Each star passed takes a fixed width of each timeline's scale (a title star more than
// an attribute star); the star the fame stands on takes half with `half`, while the
// rewards animation sits on it.
void AppZEBKROX::calcMagmaFameAdds(std::int32_t fame, bool half) {
    magmaFameAdd = 0;
    miniMagmaFameAdd = 0;
    if (numberOfStars <= 0 || fame < STARS_FAME[0])
        return;
    std::int32_t i = 0;
    do {
        const std::int32_t divisor = half && fame == STARS_FAME[i] ? 2 : 1;
        magmaFameAdd += (STARS_TYPE[i] ? 487 : 325) / divisor;
        miniMagmaFameAdd += (STARS_TYPE[i] ? 354 : 312) / divisor;
        ++i;
    } while (i < numberOfStars && fame >= STARS_FAME[i]);
}

} // namespace defaultpkg

// The fame stars and the rewards screen. The stars are every fame at which something
// is earned (an item, a signature move, attribute points, a title stage), built once at
// start-up. After a career match the rewards animation eases the timeline's bar from
// the fame before the match to the new fame, stops at each star passed with a sound,
// and reveals the star's reward icons one at a time.
//
// Both lists have fixed room: the stars beyond MAX_STARS are not kept, and a gain
// records the first STAR_ROWS stars it passes; past the last recorded one the bar eases
// on to the final fame. Fame from the game file may be any int, so the fixed-point
// products wrap as 32-bit ints do.
//
// Sections:
//   [SECTION] The star list
//   [SECTION] The animation
//   [SECTION] Screens

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/lang/String.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Fame is eased in fixed point with 12 fraction bits, so FP_ONE is 4096 and a fame of 250 is held
// as 1,024,000.
constexpr std::int32_t FP_SHIFT = 12;
constexpr std::int32_t FP_ONE = 1 << FP_SHIFT;
// The camera values start this far below the starting fame plus the matching magma add, in whole
// fame, before they are scaled to fixed point.
constexpr std::int32_t CAMERA_FAME_LEAD = 1500;
constexpr std::int32_t MINI_CAMERA_FAME_LEAD = 5000;

// Rows of FAME_ANIMATION_STARS and their columns.
constexpr std::int32_t STAR_ROWS = 10;
namespace StarRow {
// Column FAME holds a passed star's fame, or -1 for an unused row; columns ITEMS to TITLE line up
// with reward kinds 0-3 as ITEMS + kind, which the icon reveal relies on.
enum : std::int32_t { FAME = 0, ITEMS = 1, MOVES = 2, ATTRIBUTES = 3, TITLE = 4 };
} // namespace StarRow
// The kinds index REWARD_ICON_COUNT and the drawn-icon arrays: 0 items, 1 signature moves, 2
// attribute points, 3 title stages.
constexpr std::int32_t REWARD_KINDS = 4;

// Table 13: rows 0-15 give attribute points, 17-24 are the title stages.
constexpr std::int32_t LAST_ATTRIBUTE_ROW = 15;
// Row 16 lies between the two ranges and is skipped both when building stars and when counting
// rewards.
constexpr std::int32_t FIRST_TITLE_ROW = 17;
constexpr std::int32_t LAST_TITLE_ROW = 24;

namespace Animation {
// MOVING eases the bar toward the next target, ICONS reveals a star's icons, and ENDED holds the
// final state until the screen changes.
enum : std::int32_t { MOVING = 0, ICONS = 1, ENDED = 2 };
} // namespace Animation

// Times are in the units of _clock->getTime(); nothing moves until START_DELAY has passed since
// the screen was entered.
constexpr std::int32_t START_DELAY = 500;
constexpr std::int32_t ICON_INTERVAL = 250;
// Each tick covers a fifth of the remaining distance, so motion slows as it nears its target.
constexpr std::int32_t EASE_DIVISOR = 5;
// Closer than this (in FP) the eased values snap to their target.
constexpr std::int32_t SNAP = 999;
constexpr std::int32_t SOUND_VOLUME = 100;

// Screen regions for the title bar, the fame number and the icon row; drawing inside each is
// wrapped in _if/_endIf.
constexpr PackedElement TITLE = element::pack(0, 0, 480, 40);
constexpr PackedElement FAME = element::pack(0, 37, 480, 25);
constexpr PackedElement ICONS = element::pack(10, 138, 460, 144);
constexpr std::int32_t REWARDS_LIST_KIND = 4;
constexpr std::int32_t ICON_SPACING = 40;
// The four icons sit at cw/2 - 60, -20, +20 and +60, one per kind.
constexpr std::int32_t ICON_LEAD = 60;
constexpr std::int8_t SPARKLE_LAYER = 4;

// Column 0 of an item's record is the fame that unlocks it, and column 1 is its parent item.
std::int32_t cawItemFame(std::int32_t id) {
    return A::readDatabase(Table::CAW_ITEMS, id, 0);
}
std::int32_t cawItemParent(std::int32_t id) {
    return A::readDatabase(Table::CAW_ITEMS, id, 1);
}

// The stars are searched linearly, and only the first numberOfStars entries count.
bool isStar(std::int32_t fame) {
    for (std::int32_t i = 0; i < A::numberOfStars; ++i)
        if (A::STARS_FAME[i] == fame)
            return true;
    return false;
}

std::int32_t starIndexOf(std::int32_t fame) {
    for (std::int32_t i = 0; i < A::numberOfStars; ++i)
        if (A::STARS_FAME[i] == fame)
            return i;
    return -1;
}

// Once MAX_STARS stars are kept, later ones are dropped without notice; title marks the star as a
// title stage.
void appendStar(std::int32_t fame, bool title) {
    if (A::numberOfStars >= A::MAX_STARS)
        return;
    A::STARS_FAME[A::numberOfStars] = fame;
    A::STARS_TYPE[A::numberOfStars] = title;
    ++A::numberOfStars;
}

// (E - current) / 5 in fixed point, as a 64-bit quotient.
std::int32_t easeStep(std::int32_t target, std::int32_t current) {
    const std::int64_t d = static_cast<std::int64_t>(target) - current;
    return static_cast<std::int32_t>(d * FP_ONE / (EASE_DIVISOR * FP_ONE));
}

std::int32_t finalFame() {
    return A::CAW_FAME[A::selectedCawIndex];
}

// The fame the next recorded star stands at, or the final fame after the last one.
std::int32_t starFameOrFinal(std::int32_t row) {
    const std::int32_t fame = row < STAR_ROWS ? A::FAME_ANIMATION_STARS[row][StarRow::FAME] : -1;
    return fame == -1 ? finalFame() : fame;
}

// All three values are set to the same fame, so nothing is left for the easing to cover.
void setShownFame(std::int32_t fame) {
    A::rewardAnimationFame = fame;
    A::rewardAnimationFameFP = wrapMul(fame, FP_ONE);
    A::rewardAnimationCurrentFameEndFP = A::rewardAnimationFameFP;
}

// -1 marks an empty cell, so the first bump gives 1 instead of 0.
void bump(std::int32_t row, std::int32_t column) {
    std::int32_t& cell = A::FAME_ANIMATION_STARS[row][column];
    cell = cell == -1 ? 1 : cell + 1;
}

// Counts outside the array, or a null array, are ignored.
void countUnlock(const A::Array<std::int32_t>& counts, std::int32_t index) {
    if (counts != nullptr && index >= 0 && index < counts->length)
        ++counts[index];
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The star list
// ---------------------------------------------------------------------------

void AppZEBKROX::calcFameStars() {
    // Every slot is reset to -1, not just the used ones, because the sort below runs over all
    // MAX_STARS entries.
    for (std::int32_t i = 0; i < MAX_STARS; ++i)
        STARS_FAME[i] = -1;
    numberOfStars = 0;
    for (std::int32_t item = 0; item < CawItem::COUNT; ++item) {
        const std::int32_t v = cawItemFame(item);
        // Items with no positive fame make neither a star nor a change to maxFame.
        if (v <= 0)
            continue;
        maxFame = std::max(maxFame, v);
        if (!isStar(v))
            appendStar(v, false);
    }
    // A milestone row becomes a star whatever its value; the bundle keeps rows of 0 or
    // less out.
    for (std::int32_t row = 0; row <= LAST_ATTRIBUTE_ROW; ++row) {
        const std::int32_t v = readDatabase(Table::FAME_MILESTONES, row, 0);
        // Attribute rows raise maxFame only once an item has made a star.
        if (numberOfStars > 0)
            maxFame = std::max(maxFame, v);
        if (!isStar(v))
            appendStar(v, false);
    }
    // A title row's fame always raises maxFame; if a star already stands at that fame, it is
    // flagged as a title rather than added a second time.
    for (std::int32_t row = FIRST_TITLE_ROW; row <= LAST_TITLE_ROW; ++row) {
        const std::int32_t v = readDatabase(Table::FAME_MILESTONES, row, 0);
        maxFame = std::max(maxFame, v);
        const std::int32_t i = starIndexOf(v);
        if (i >= 0)
            STARS_TYPE[i] = true;
        else
            appendStar(v, true);
    }
    // The sort moves flags as bytes.
    Array<std::int8_t> flags = Array<std::int8_t>::create(MAX_STARS);
    for (std::int32_t i = 0; i < MAX_STARS; ++i)
        flags[i] = STARS_TYPE[i] ? 1 : 0;
    // The flags are passed to the sort along with the fames, and the loop after it copies the
    // reordered flags back into STARS_TYPE.
    sort(STARS_FAME, flags);
    for (std::int32_t i = 0; i < MAX_STARS; ++i)
        STARS_TYPE[i] = flags[i] != 0;
}

// Ten digits with leading zeros; the length counts the significant ones, at least 1.
void fillFameString(std::int32_t fame) {
    // For example, 305 fills "0000000305" with a length of 3, and 0 fills all zeros with a length
    // of 1, so one "0" is shown.
    std::int32_t f = fame;
    std::int32_t significant = 0;
    for (std::int32_t i = A::FAME_STRING->length - 1; i >= 0; --i) {
        if (f > 0)
            ++significant;
        A::FAME_STRING[i] = static_cast<char16_t>(u'0' + f % 10);
        f /= 10;
    }
    A::fameStringLength = significant > 0 ? significant : 1;
}

// ---------------------------------------------------------------------------
// [SECTION] The animation
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initRewards() {
    // start is the fame before the match: a final fame of 1200 after an award of 200 starts the
    // bar at 1000.
    const std::int32_t fame = finalFame();
    const std::int32_t start = wrapAdd(fame, -lastGivenFame);
    rewardAnimationFame = start;
    // If the bar starts on a star, the first MOVING tick recomputes the magma adds as it leaves
    // that star.
    fameInStar = isStar(start);

    calcMagmaFameAdds(start, true);
    nextAnimationStarIndex = 0;
    cameraFameFP = wrapMul(wrapAdd(wrapAdd(start, magmaFameAdd), -CAMERA_FAME_LEAD), FP_ONE);
    miniCameraFameFP = wrapMul(wrapAdd(wrapAdd(start, miniMagmaFameAdd), -MINI_CAMERA_FAME_LEAD), FP_ONE);
    setShownFame(start);
    currentRewardAnimationState = Animation::MOVING;

    // Every row is cleared to -1, so rows this gain does not reach read as empty.
    for (std::int32_t row = 0; row < STAR_ROWS; ++row)
        for (std::int32_t column = 0; column <= StarRow::TITLE; ++column)
            FAME_ANIMATION_STARS[row][column] = -1;
    for (std::int32_t kind = 0; kind < REWARD_KINDS; ++kind) {
        REWARD_ICON_COUNT[kind] = 0;
        CURRENTLY_DRAWN_ICONS[kind] = 0;
        CURRENTLY_DRAWN_ICONS_IN_CURRENT_STAR[kind] = 0;
        CURRENTLY_DRAWN_ICONS_EXPLODE[kind] = false;
    }
    for (const Array<std::int32_t>& counts :
         {newUnlockedOutfitCategoryItemCounts, newUnlockedSignatureMoveCounts})
        if (counts != nullptr)
            for (std::int32_t i = 0; i < counts->length; ++i)
                counts[i] = 0;
    newUnlockedTattooItemCount = 0;

    // The stars this gain passes, the first STAR_ROWS of them.
    std::int32_t rows = 0;
    // A star is recorded only if it lies strictly above start and at or below the final fame; with
    // start 1000, final 1200 and stars at 1000, 1100 and 1200, the rows are 1100 and 1200.
    for (std::int32_t i = 0; i < numberOfStars && rows < STAR_ROWS; ++i)
        if (STARS_FAME[i] > start && STARS_FAME[i] <= fame)
            FAME_ANIMATION_STARS[rows++][StarRow::FAME] = STARS_FAME[i];
    animationStarCount = rows;

    // Each unlockable item whose fame equals a recorded star adds one icon to that star's row and
    // to the screen's total for its kind.
    for (std::int32_t item = 0; item < CawItem::COUNT; ++item) {
        const std::int32_t v = cawItemFame(item);
        if (v <= 0)
            continue;
        for (std::int32_t k = 0; k < rows; ++k) {
            if (FAME_ANIMATION_STARS[k][StarRow::FAME] != v)
                continue;
            const std::int32_t parent = cawItemParent(item);
            if (parent == CawItem::SIGNATURE_MOVES) {
                ++REWARD_ICON_COUNT[1];
                bump(k, StarRow::MOVES);
                // The signature-move counts are indexed from the first signature move.
                countUnlock(newUnlockedSignatureMoveCounts, item - CawItem::FIRST_SIGNATURE_MOVE);
            } else {
                ++REWARD_ICON_COUNT[0];
                bump(k, StarRow::ITEMS);
                // The group is the parent's parent: tattoo items raise one total, and outfit items
                // are counted per category, starting from SHIRTS.
                const std::int32_t grandparent = parent >= 0 ? cawItemParent(parent) : -1;
                if (grandparent == CawItem::GROUP_TATTOO)
                    ++newUnlockedTattooItemCount;
                else if (grandparent == CawItem::GROUP_OUTFIT)
                    countUnlock(newUnlockedOutfitCategoryItemCounts, parent - CawItem::SHIRTS);
            }
        }
    }
    // REWARD_ICON_COUNT gains one for every milestone row at a star's fame, but that star's
    // ATTRIBUTES or TITLE cell is only ever set to 1.
    for (std::int32_t row = 0; row <= LAST_TITLE_ROW; ++row) {
        if (row > LAST_ATTRIBUTE_ROW && row < FIRST_TITLE_ROW)
            continue;
        const std::int32_t v = readDatabase(Table::FAME_MILESTONES, row, 0);
        const bool title = row >= FIRST_TITLE_ROW;
        for (std::int32_t k = 0; k < rows; ++k) {
            if (FAME_ANIMATION_STARS[k][StarRow::FAME] != v)
                continue;
            ++REWARD_ICON_COUNT[title ? 3 : 2];
            FAME_ANIMATION_STARS[k][title ? StarRow::TITLE : StarRow::ATTRIBUTES] = 1;
        }
    }

    // The first target is the first recorded star, or the final fame if the gain passes no star.
    rewardAnimationFameEnd = starFameOrFinal(0);
    fillFameString(rewardAnimationFame);
}

void AppZEBKROX::hook_tickRewards() {
    const std::int32_t now = _clock->getTime();
    // Elapsed time stops growing at the screen's timeout.
    const std::int32_t elapsed = std::min(wrapAdd(now, -_entryTime), wrapAdd(_timeout, -_entryTime));
    if (elapsed < START_DELAY)
        return;
    const std::int32_t fame = finalFame();
    const std::int32_t row = nextAnimationStarIndex;

    if (currentRewardAnimationState == Animation::MOVING) {
        if (fameInStar) {
            calcMagmaFameAdds(rewardAnimationFame, false); // the bar leaves the star
            fameInStar = false;
        }
        // The bar's target itself eases toward the star's fame, and the shown fame eases toward
        // that moving target, so the bar starts slowly and then catches up.
        const std::int32_t end = wrapMul(rewardAnimationFameEnd, FP_ONE);
        rewardAnimationCurrentFameEndFP += easeStep(end, rewardAnimationCurrentFameEndFP);
        // Within 999 fixed-point units, which is under a quarter of one fame, the target snaps to
        // the exact value so the equality tests below can succeed.
        if (static_cast<std::int64_t>(end) - rewardAnimationCurrentFameEndFP <= SNAP)
            rewardAnimationCurrentFameEndFP = end;
        const std::int32_t step = easeStep(rewardAnimationCurrentFameEndFP, rewardAnimationFameFP);
        // The speed is the step in whole fame.
        rewardAnimationSpeed = step >> FP_SHIFT;
        rewardAnimationFameFP = wrapAdd(rewardAnimationFameFP, step);
        rewardAnimationFame = rewardAnimationFameFP >> FP_SHIFT;
        if (static_cast<std::int64_t>(rewardAnimationCurrentFameEndFP) - rewardAnimationFameFP <= SNAP) {
            rewardAnimationFame = rewardAnimationFameEnd;
            rewardAnimationFameFP = end;
        }

        const std::int32_t starFame = row < STAR_ROWS ? FAME_ANIMATION_STARS[row][StarRow::FAME] : -1;
        // With no recorded star left, the animation ends once the shown fame reaches the final
        // fame.
        if (starFame == -1 && rewardAnimationFame == fame) {
            setShownFame(fame);
            currentRewardAnimationState = Animation::ENDED;
            refreshCommands();
        } else if (starFame != -1 && rewardAnimationFame == starFame) {
            currentRewardAnimationState = Animation::ICONS;
            for (std::int32_t kind = 0; kind < REWARD_KINDS; ++kind)
                CURRENTLY_DRAWN_ICONS_IN_CURRENT_STAR[kind] = 0;
            // Setting the time one interval ahead delays the first icon by two intervals after the
            // star is reached; later icons follow one interval apart.
            newIconVisibleStartedTime = now + ICON_INTERVAL;
            paintStarExplosion = true;
            calcMagmaFameAdds(rewardAnimationFame, true);
            const bool title = FAME_ANIMATION_STARS[row][StarRow::TITLE] == 1;
            playSoundEffect(title ? CSounds::MAJOR_MILESTONE : CSounds::MINOR_MILESTONE, SOUND_VOLUME);
            fameInStar = true;
        }
    } else if (currentRewardAnimationState == Animation::ICONS) {
        if (now >= newIconVisibleStartedTime + ICON_INTERVAL) {
            bool revealed = false;
            // At most one icon is revealed per interval, taken from the lowest kind that still has
            // icons unshown at this star.
            for (std::int32_t kind = 0; kind < REWARD_KINDS && !revealed; ++kind) {
                const std::int32_t count = FAME_ANIMATION_STARS[row][StarRow::ITEMS + kind];
                if (count > 0 && CURRENTLY_DRAWN_ICONS_IN_CURRENT_STAR[kind] < count) {
                    ++CURRENTLY_DRAWN_ICONS_IN_CURRENT_STAR[kind];
                    ++CURRENTLY_DRAWN_ICONS[kind];
                    CURRENTLY_DRAWN_ICONS_EXPLODE[kind] = true;
                    playSoundEffect(Sound::REWARD, SOUND_VOLUME);
                    newIconVisibleStartedTime = now;
                    revealed = true;
                }
            }
            // When the star has nothing left to show, the animation either ends at the final fame
            // or moves on to the next row's star.
            if (!revealed) {
                if (rewardAnimationFame == fame) {
                    currentRewardAnimationState = Animation::ENDED;
                    refreshCommands();
                } else {
                    currentRewardAnimationState = Animation::MOVING;
                    nextAnimationStarIndex = row + 1;
                    rewardAnimationFameEnd = starFameOrFinal(row + 1);
                    calcMagmaFameAdds(rewardAnimationFame, false);
                }
            }
        }
    } else {
        // After the end, each tick keeps the final fame and every icon count shown.
        setShownFame(fame);
        for (std::int32_t kind = 0; kind < REWARD_KINDS; ++kind)
            CURRENTLY_DRAWN_ICONS[kind] = REWARD_ICON_COUNT[kind];
    }
    fillFameString(rewardAnimationFame);
}

// Skipping jumps to the final fame, but it leaves the icon counts as they were.
void AppZEBKROX::hook_skipRewardsAnimation() {
    rewardAnimationSpeed = 0;
    rewardAnimationFame = finalFame();
    currentRewardAnimationState = Animation::ENDED;
    fameInStar = isStar(rewardAnimationFame);
    calcMagmaFameAdds(rewardAnimationFame, true);
    refreshCommands();
}

bool AppZEBKROX::hook_hasRewardsAnimationEnded() {
    return currentRewardAnimationState == Animation::ENDED;
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

void AppZEBKROX::paintRewards() {
    paintBackground(CUIBackground::CAREER);
    _if(TITLE, 0, 0);
    drawTitleBar(getString(Text::CAREER_TITLE));
    _endIf();
    paintTimeline(rewardAnimationFame);
    _if(FAME, 0, 0);
    const std::int32_t length = fameStringLength;
    // Only the last fameStringLength characters are drawn, which drops the leading zeros.
    drawSubstring(CFonts::DEFAULT, graphics, FAME_STRING, FAME_STRING->length - length, length, cw / 2,
                  ch / 2, CENTRED);
    _endIf();
    paintListBox(REWARDS_LIST_KIND, 0);
    _if(ICONS, 0, 0);
    for (std::int32_t kind = 0; kind < REWARD_KINDS; ++kind) {
        const std::int32_t x = cw / 2 - ICON_LEAD + ICON_SPACING * kind;
        const std::int32_t y = ch / 2;
        const bool shown = CURRENTLY_DRAWN_ICONS[kind] > 0;
        drawOutfit(graphics, shown ? Outfit::RewardRevealed : Outfit::RewardHidden, x, y, kind);
        // Each reveal sets the flag once, so sparkles are emitted once per newly shown icon before
        // the flag is cleared.
        if (shown && CURRENTLY_DRAWN_ICONS_EXPLODE[kind]) {
            emitSparkles(SPARKLE_LAYER, x, y, 1024, 256, true);
            CURRENTLY_DRAWN_ICONS_EXPLODE[kind] = false;
        }
    }
    _endIf();
    // The sparkles emitted above are painted on their own layer after the icons.
    fxPaint(SPARKLE_LAYER);
    paintButtons(false);
}

void AppZEBKROX::paintView_Rewards() {
    paintRewards();
    paintPointerFlash();
}

void AppZEBKROX::paintView_LoadRewards() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::BLANK);
}

} // namespace defaultpkg

// Item unlocks: an item unlocked with its ancestors, the lock set of a slot's fame,
// the unlocked counts, the new marks the editor clears once their items were seen,
// and the screens after a rewards animation (the unlock list, the attribute-point
// hand-over and the save of the new marks on the way back to the character menu).
//
// Sections:
//   [SECTION] Unlocking
//   [SECTION] New marks
//   [SECTION] Rewards hooks
//   [SECTION] Screens

#include <array>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;

// Points handed out per attribute-point milestone.
constexpr std::int32_t POINTS_PER_MILESTONE = 4;

// REWARD_ICON_COUNT entries: what the last fame gain reached.
namespace RewardIcon {
enum : std::int32_t { ITEMS = 0, SIGNATURE_MOVES = 1, ATTRIBUTE_POINTS = 2, TITLES = 3 };
} // namespace RewardIcon

// The unlock screen's line of each outfit list that has choices.
struct OutfitLine {
    std::int32_t list;
    std::int32_t text;
};
constexpr std::array<OutfitLine, 6> OUTFIT_LINES = {{
    {CawItem::SHIRTS, Text::UNLOCKED_SHIRTS},
    {CawItem::PANTS, Text::UNLOCKED_PANTS},
    {CawItem::FOOTWEARS, Text::UNLOCKED_FOOTWEAR},
    {CawItem::MASKS, Text::UNLOCKED_MASKS},
    {CawItem::PADS, Text::UNLOCKED_PADS},
    {CawItem::GLOVES, Text::UNLOCKED_GLOVES},
}};

constexpr char16_t LINE_BREAK = u'|';

// Appends string `id` (nothing when it is absent) and fills its placeholder 0 with
// `count`.
void appendCounted(std::int32_t id, std::int32_t count) {
    A::Ref<String> text = A::getString(id);
    if (text != nullptr)
        A::sb->append(text);
    A::expandTag(A::sb, 0, String::valueOf(count));
    A::sb->append(LINE_BREAK);
}

void appendLine(std::int32_t id) {
    A::Ref<String> text = A::getString(id);
    if (text != nullptr)
        A::sb->append(text);
    A::sb->append(LINE_BREAK);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Unlocking
// ---------------------------------------------------------------------------

void AppZEBKROX::unlockCawItem(std::int32_t id, bool markNew) {
    if (!hasCawItem(CAW_ITEM_LOCKED, id))
        return;
    const Array<std::int8_t>& fresh = CAW_ITEM_NEW_UNLOCKS[selectedCawIndex];
    removeCawItem(CAW_ITEM_LOCKED, id);
    if (markNew)
        addCawItem(fresh, id);
    // A chain longer than the tree has items is a loop in table 10: stop there.
    std::int32_t steps = 0;
    for (std::int32_t parent = cawItemParent(id); parent >= 0; parent = cawItemParent(parent)) {
        if (++steps > CAW_ITEM_COUNT) {
            KROX_ASSERT(false, "table 10: a parent chain loops");
            return;
        }
        removeCawItem(CAW_ITEM_LOCKED, parent);
        if (markNew)
            addCawItem(fresh, parent);
    }
}

void AppZEBKROX::unlockCawItemsByFame(std::int32_t fame, bool markNew) {
    for (std::int32_t id = 0; id < CAW_ITEM_COUNT; ++id) {
        const std::int32_t needed = cawItemFame(id);
        // The free items never carry the new mark.
        if (needed >= 0 && needed <= fame)
            unlockCawItem(id, markNew && needed != 0);
    }
    calcUnlockedCawItemAmounts();
}

void AppZEBKROX::setCawItemLocksFromFame(std::int32_t fame, bool markNew) {
    // The spare bits past the last item stay set as well.
    for (std::int32_t i = 0; i < CAW_ITEM_LOCKED->length; ++i)
        CAW_ITEM_LOCKED[i] = static_cast<std::int8_t>(0xFF);
    unlockCawItemsByFame(fame, markNew);
}

void AppZEBKROX::calcUnlockedCawItemAmounts() {
    unlockedOutfitItemCount = unlockedTattooItemCount = unlockedSignatureMoveCount = 0;
    forEachChoiceList([](std::int32_t first, std::int32_t list, std::int32_t group) {
        std::int32_t* count = group == CawItem::GROUP_TATTOO           ? &unlockedTattooItemCount
                              : group == CawItem::GROUP_SIGNATURE_MOVE ? &unlockedSignatureMoveCount
                              : group == CawItem::GROUP_OUTFIT         ? &unlockedOutfitItemCount
                                                                       : nullptr;
        if (count == nullptr)
            return;
        for (std::int32_t k = 0; k < CAW_ITEM_CHILD_COUNT[list]; ++k)
            if (!hasCawItem(CAW_ITEM_LOCKED, first + k) && cawItemFame(first + k) > 0)
                ++*count;
    });
}

// ---------------------------------------------------------------------------
// [SECTION] New marks
// ---------------------------------------------------------------------------

void AppZEBKROX::markVisitedNewCawItems() {
    const Array<std::int8_t>& fresh = CAW_ITEM_NEW_UNLOCKS[selectedCawIndex];
    for (std::int32_t id = 0; id < CAW_ITEM_COUNT; ++id)
        if (hasCawItem(VISITED_CAW_ITEMS, id))
            removeCawItem(fresh, id);
    // A parent keeps its mark while one of its children has one: the lists first, so
    // that the groups see their lists' marks as they are now.
    auto anyNew = [&fresh](std::int32_t first, std::int32_t count) {
        for (std::int32_t k = 0; k < count; ++k)
            if (hasCawItem(fresh, first + k))
                return true;
        return false;
    };
    forEachChoiceList([&](std::int32_t first, std::int32_t list, std::int32_t) {
        if (!anyNew(first, CAW_ITEM_CHILD_COUNT[list]))
            removeCawItem(fresh, list);
    });
    for (std::int32_t group = 0; group < CAW_GROUP_COUNT; ++group)
        if (!anyNew(CAW_ITEM_FIRST_LEVEL_START_INDEX[group], CAW_ITEM_CHILD_COUNT[group]))
            removeCawItem(fresh, group);
}

// ---------------------------------------------------------------------------
// [SECTION] Rewards hooks
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isSomethingUnlocked() {
    for (std::int32_t i = 0; i < REWARD_ICON_COUNT->length; ++i)
        if (REWARD_ICON_COUNT[i] > 0)
            return true;
    return false;
}

// Points the attributes have no room for are not given: a wrestler without a style
// fills up before the last milestones.
bool AppZEBKROX::hook_isAttributePointsGained() {
    return REWARD_ICON_COUNT[RewardIcon::ATTRIBUTE_POINTS] > 0 && getAttributePointsRoom() > 0;
}

void AppZEBKROX::hook_giveRewardAttributePoints() {
    attributePointsLeft = attributePointsLeftStart =
        min(POINTS_PER_MILESTONE * REWARD_ICON_COUNT[RewardIcon::ATTRIBUTE_POINTS], getAttributePointsRoom());
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

// What the last gain unlocked: the new moves by name, the new items by list with
// their counts, the attribute points and the title, each section only when it has
// something.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_SomethingUnlocked() {
    initStringBuffer(nullptr);
    if (REWARD_ICON_COUNT[RewardIcon::SIGNATURE_MOVES] > 0) {
        appendLine(Text::UNLOCKED_MOVES);
        for (std::int32_t i = 0; i < newUnlockedSignatureMoveCounts->length; ++i) {
            if (newUnlockedSignatureMoveCounts[i] <= 0)
                continue;
            sb->append(u"{c}");
            appendLine(Text::SIGNATURE_MOVE_NAMES + i);
        }
        sb->append(LINE_BREAK);
    }
    if (REWARD_ICON_COUNT[RewardIcon::ITEMS] > 0) {
        appendLine(Text::UNLOCKED_ITEMS);
        for (std::int32_t i = 0; i < newUnlockedOutfitCategoryItemCounts->length; ++i) {
            const std::int32_t count = newUnlockedOutfitCategoryItemCounts[i];
            if (count <= 0)
                continue;
            for (const OutfitLine& line : OUTFIT_LINES)
                if (line.list == CawItem::SHIRTS + i)
                    appendCounted(line.text, count);
        }
        if (newUnlockedTattooItemCount > 0)
            appendCounted(Text::UNLOCKED_TATTOOS, newUnlockedTattooItemCount);
        sb->append(LINE_BREAK);
    }
    // The points as they will be given: no more than the attributes can take.
    if (hook_isAttributePointsGained()) {
        appendLine(Text::UNLOCKED_ATTRIBUTE_POINTS);
        appendCounted(Text::ATTRIBUTE_POINTS_GAINED,
                      min(POINTS_PER_MILESTONE * REWARD_ICON_COUNT[RewardIcon::ATTRIBUTE_POINTS],
                          getAttributePointsRoom()));
        sb->append(LINE_BREAK);
    }
    if (REWARD_ICON_COUNT[RewardIcon::TITLES] > 0) {
        appendLine(Text::UNLOCKED_TITLE);
        if (Ref<String> won = getString(Text::TITLE_WON))
            sb->append(won);
    }
    return sb->toString();
}

void AppZEBKROX::paintView_SomethingUnlocked() {
    paintTextBoxScreen(getString(Text::REWARDS_TITLE), CUIBackground::CAREER, false);
    paintPointerFlash();
}

// The loading view's resource groups save the new marks.
void AppZEBKROX::paintView_LoadCharacterMenuAndSaveNewUnlocks() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::CAREER);
}

} // namespace defaultpkg

// Created wrestlers: the five slots and the item tree of table 10 they are built
// from. The tree's indexes are derived once at start-up; the slots start empty and
// are filled by the game-file restore, the career and the editor.
//
// Sections:
//   [SECTION] Set-up
//   [SECTION] Items of the editor and the character menu
//   [SECTION] Default names

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "java/lang/String.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;

constexpr std::int32_t DEFAULT_NAME_COUNT = 5;

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Set-up
// ---------------------------------------------------------------------------

void AppZEBKROX::initializeCawEditorAndCaws() {
    // Child counts and each item's first child, in one pass over the parents. The
    // counts are rebuilt rather than added to, so a second set-up gives the same.
    Array<std::int32_t> firstChild = Array<std::int32_t>::create(CAW_ITEM_COUNT);
    for (std::int32_t id = 0; id < CAW_ITEM_COUNT; ++id) {
        CAW_ITEM_CHILD_COUNT[id] = 0;
        firstChild[id] = -1;
    }
    for (std::int32_t id = 0; id < CAW_ITEM_COUNT; ++id) {
        const std::int32_t parent = cawItemParent(id);
        if (parent < 0 || parent >= CAW_ITEM_COUNT)
            continue;
        CAW_ITEM_CHILD_COUNT[parent] = static_cast<std::int8_t>(CAW_ITEM_CHILD_COUNT[parent] + 1);
        if (firstChild[parent] < 0)
            firstChild[parent] = id;
    }

    std::int32_t listCount = 0;
    for (std::int32_t group = 0; group < CAW_GROUP_COUNT; ++group) {
        CAW_ITEM_FIRST_LEVEL_START_INDEX[group] = static_cast<std::int8_t>(firstChild[group]);
        listCount += CAW_ITEM_CHILD_COUNT[group];
    }
    cawItemSecondLevelStartIndex = Array<std::int8_t>::create(listCount);
    std::int32_t entry = 0;
    for (std::int32_t group = 0; group < CAW_GROUP_COUNT; ++group) {
        const std::int32_t firstList = CAW_ITEM_FIRST_LEVEL_START_INDEX[group];
        for (std::int32_t k = 0; k < CAW_ITEM_CHILD_COUNT[group]; ++k) {
            const std::int32_t list = firstList + k;
            cawItemSecondLevelStartIndex[entry++] =
                static_cast<std::int8_t>(CAW_ITEM_CHILD_COUNT[list] == 0 ? -1 : firstChild[list]);
        }
    }

    // The fame rewards of each kind, for the rewards' progress figures.
    totalOutfitItemCount = totalTattooItemCount = totalSignatureMoveCount = 0;
    forEachChoiceList([](std::int32_t first, std::int32_t list, std::int32_t group) {
        std::int32_t* total = group == CawItem::GROUP_TATTOO           ? &totalTattooItemCount
                              : group == CawItem::GROUP_SIGNATURE_MOVE ? &totalSignatureMoveCount
                              : group == CawItem::GROUP_OUTFIT         ? &totalOutfitItemCount
                                                                       : nullptr;
        if (total == nullptr)
            return;
        for (std::int32_t k = 0; k < CAW_ITEM_CHILD_COUNT[list]; ++k)
            if (cawItemFame(first + k) > 0)
                ++*total;
    });
    newUnlockedOutfitCategoryItemCounts =
        Array<std::int32_t>::create(CAW_ITEM_CHILD_COUNT[CawItem::GROUP_OUTFIT]);
    newUnlockedSignatureMoveCounts =
        Array<std::int32_t>::create(CAW_ITEM_CHILD_COUNT[CawItem::SIGNATURE_MOVES]);

    // No slot in use; the look lists have one entry per list of their group.
    cawCount = 0;
    for (std::int32_t slot = 0; slot <= CAW_SLOTS; ++slot) {
        CAW_NAME[slot] = new String();
        CAW_BODY[slot] = Array<std::int16_t>::create(CAW_ITEM_CHILD_COUNT[CawItem::GROUP_BODY]);
        CAW_OUTFIT[slot] = Array<std::int16_t>::create(CAW_ITEM_CHILD_COUNT[CawItem::GROUP_OUTFIT]);
        CAW_HAIR[slot] = Array<std::int16_t>::create(CAW_ITEM_CHILD_COUNT[CawItem::GROUP_HAIR]);
        CAW_TATTOO[slot] = Array<std::int8_t>::create(CAW_ITEM_CHILD_COUNT[CawItem::GROUP_TATTOO]);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Items of the editor and the character menu
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getFirstLevelCawItemStartId() {
    if (currentItemGroup != CAW_GROUP_NEW_CHARACTER)
        return CAW_ITEM_FIRST_LEVEL_START_INDEX[currentItemGroup];
    const std::int32_t body = CAW_ITEM_CHILD_COUNT[CawItem::GROUP_BODY];
    const std::int32_t hair = CAW_ITEM_CHILD_COUNT[CawItem::GROUP_HAIR];
    const std::int32_t s = selectedCawEditorMenuList;
    if (s < body)
        return CAW_ITEM_FIRST_LEVEL_START_INDEX[CawItem::GROUP_BODY];
    if (s < body + hair)
        return CAW_ITEM_FIRST_LEVEL_START_INDEX[CawItem::GROUP_HAIR] - body;
    return CAW_ITEM_FIRST_LEVEL_START_INDEX[CawItem::GROUP_NAME] - body - hair;
}

bool AppZEBKROX::isCharacterMenuItemLocked(std::int32_t id) {
    return id >= 0 && hasCawItem(CAW_ITEM_LOCKED, id);
}

bool AppZEBKROX::isCharacterMenuItemNew(std::int32_t id) {
    return id >= 0 && hasCawItem(CAW_ITEM_NEW_UNLOCKS[selectedCawIndex], id);
}

// The character menu lists the six groups with their lock and new marks.
std::int32_t AppZEBKROX::getListItemCount_CharacterMenuList() {
    return CAW_GROUP_COUNT;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_CharacterMenuList(std::int32_t group) {
    return getString(Text::CAW_ITEM_NAMES + group);
}

std::int32_t AppZEBKROX::getListItemStatus_CharacterMenuList(std::int32_t group) {
    if (isCharacterMenuItemLocked(group))
        return CItemStatus::STATUS_LOCKED;
    return isCharacterMenuItemNew(group) ? CItemStatus::STATUS_NEW : CItemStatus::STATUS_UNLOCKED;
}

bool AppZEBKROX::hook_isCharacterGroupLocked() {
    return isCharacterMenuItemLocked(selectedCharacterMenuList);
}

bool AppZEBKROX::hook_isCawOptionLocked() {
    std::int32_t id = -1;
    if (secondCawEditorLevel)
        id = cawSecondLevelStartId + selectedCawEditorSubMenuList;
    else if (!hook_isDoneSelected())
        id = getFirstLevelCawItemStartId() + selectedCawEditorMenuList;
    return isCharacterMenuItemLocked(id);
}

// The editor has no "done" entry among its lists.
bool AppZEBKROX::hook_isDoneSelected() {
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Default names
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::findAvailableDefaultCawName() {
    for (std::int32_t i = 0; i < DEFAULT_NAME_COUNT; ++i) {
        Ref<String> candidate = getString(Text::DEFAULT_CAW_NAMES + i);
        if (candidate == nullptr)
            continue;
        Ref<String> stored = candidate->trim()->toUpperCase();
        bool taken = false;
        for (std::int32_t slot = 0; slot < cawCount && !taken; ++slot)
            taken = CAW_NAME[slot] != nullptr && CAW_NAME[slot]->equals(stored);
        if (!taken)
            return candidate;
    }
    return getString(Text::DEFAULT_CAW_NAMES);
}

} // namespace defaultpkg

#pragma once
// The editor's local header: what the files of editor/ (created wrestlers' slots and
// items, looks, the editor, colour picker, keyboard, attributes and styles) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include "defaultpkg/GameLocal.h"

namespace defaultpkg {

// ---------------------------------------------------------------------------
// The item tree (table 10) and its bit sets
// ---------------------------------------------------------------------------

inline constexpr std::int32_t CAW_GROUP_COUNT = 6;
// The editor's stand-in group of a character being created: body, hair, then name.
inline constexpr std::int32_t CAW_GROUP_NEW_CHARACTER = 6;

// Column 0 of table 10: the fame that unlocks the item; 0 free, negative never by
// fame itself.
inline std::int32_t cawItemFame(std::int32_t id) {
    return AppZEBKROX::readDatabase(Table::CAW_ITEMS, id, 0);
}
// Column 1: the parent item, -1 for a group.
inline std::int32_t cawItemParent(std::int32_t id) {
    return AppZEBKROX::readDatabase(Table::CAW_ITEMS, id, 1);
}

// The bit of item id is bit id & 7 of byte id >> 3.
inline bool hasCawItem(const AppZEBKROX::Array<std::int8_t>& set, std::int32_t id) {
    return (set[id >> 3] & (1 << (id & 7))) != 0;
}
inline void addCawItem(const AppZEBKROX::Array<std::int8_t>& set, std::int32_t id) {
    set[id >> 3] = static_cast<std::int8_t>(set[id >> 3] | (1 << (id & 7)));
}
inline void removeCawItem(const AppZEBKROX::Array<std::int8_t>& set, std::int32_t id) {
    set[id >> 3] = static_cast<std::int8_t>(set[id >> 3] & ~(1 << (id & 7)));
}

// Calls visit(firstChoice, list, group) for every list that has choices, groups and
// their lists in id order.
template <class Visit> void forEachChoiceList(Visit visit) {
    using A = AppZEBKROX;
    const A::Array<std::int8_t>& starts = A::cawItemSecondLevelStartIndex;
    for (std::int32_t i = 0; i < starts->length; ++i) {
        const std::int32_t first = starts[i];
        if (first < 0)
            continue;
        const std::int32_t list = cawItemParent(first);
        visit(first, list, cawItemParent(list));
    }
}

} // namespace defaultpkg

// The editor's lists as the item tree sees them: which group the first level's
// selection belongs to (a new character's first level runs through three groups),
// where the selected list stands inside it, what kind of list it is, and whether a
// choice is worth rebuilding the preview for. And the touches of one carousel dot,
// shared by the editor and the wrestler menus.

#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/framework/Clock.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// (group, real list index) of the colour lists: skin, shirt, pants, hair, facial hair.
constexpr std::int32_t COLOR_LISTS[][2] = {
    {CawItem::GROUP_BODY, 1}, {CawItem::GROUP_OUTFIT, 1}, {CawItem::GROUP_OUTFIT, 3},
    {CawItem::GROUP_HAIR, 1}, {CawItem::GROUP_HAIR, 3},
};

// A dot's touch area around its point (x, y), edges included.
constexpr std::int32_t DOT_LEFT = 10, DOT_RIGHT = 11, DOT_TOP = 5, DOT_BOTTOM = 17;

std::int32_t childCount(std::int32_t group) {
    return A::CAW_ITEM_CHILD_COUNT[group];
}

// Ids outside the tree (a wrestler-menu dot's -1) have no children.
bool hasChildren(std::int32_t id) {
    return id >= 0 && id < A::CAW_ITEM_CHILD_COUNT->length && A::CAW_ITEM_CHILD_COUNT[id] > 0;
}

void markVisitedLeaf(std::int32_t id) {
    if (id >= 0 && id < A::CAW_ITEM_COUNT && !hasChildren(id))
        addCawItem(A::VISITED_CAW_ITEMS, id);
}

} // namespace

std::int32_t AppZEBKROX::getEffectiveCawItemGroup() {
    if (currentItemGroup != CAW_GROUP_NEW_CHARACTER)
        return currentItemGroup;
    const std::int32_t body = childCount(CawItem::GROUP_BODY);
    const std::int32_t hair = childCount(CawItem::GROUP_HAIR);
    const std::int32_t s = selectedCawEditorMenuList;
    if (s < body)
        return CawItem::GROUP_BODY;
    if (s < body + hair)
        return CawItem::GROUP_HAIR;
    return CawItem::GROUP_NAME;
}

std::int32_t AppZEBKROX::getRealSelectedCawEditorList() {
    const std::int32_t s = selectedCawEditorMenuList;
    if (currentItemGroup != CAW_GROUP_NEW_CHARACTER)
        return s;
    const std::int32_t body = childCount(CawItem::GROUP_BODY);
    const std::int32_t hair = childCount(CawItem::GROUP_HAIR);
    if (s < body)
        return s;
    if (s < body + hair)
        return s - body;
    return s - body - hair;
}

std::int32_t AppZEBKROX::getCawEditorListKind() {
    const std::int32_t g = getEffectiveCawItemGroup();
    const std::int32_t r = getRealSelectedCawEditorList();
    if (g == CawItem::GROUP_NAME && r == 0)
        return CAW_LIST_NAME;
    for (const auto& list : COLOR_LISTS)
        if (list[0] == g && list[1] == r)
            return CAW_LIST_COLOR;
    return CAW_LIST_ITEM;
}

bool AppZEBKROX::isCawItemPreviewWorthy(std::int32_t id) {
    // A signature move does not change the look.
    return currentItemGroup != CawItem::GROUP_SIGNATURE_MOVE && getCawEditorListKind() == CAW_LIST_ITEM &&
           !hasChildren(id) && !Instance->isCharacterMenuItemLocked(id) && id != lastCawItemLoaded;
}

void AppZEBKROX::resolveCawEditorPointerControls(std::int32_t index, std::int32_t x, std::int32_t y,
                                                 bool active, bool highlightable, std::int32_t itemId) {
    if (doNotHandleCawEditorDotPointerSupport || _pointerCount <= 0 || !active)
        return;
    const std::int32_t state = _pointerData[0][PointerTrack::STATE];
    if (state != PointerTrack::PRESSED && state != PointerTrack::HELD && state != PointerTrack::RELEASED)
        return;
    if (px < x - DOT_LEFT || px > x + DOT_RIGHT || py < y - DOT_TOP || py > y + DOT_BOTTOM)
        return;

    if (state == PointerTrack::PRESSED) {
        // Only a press on the dot already highlighted may fire it on release.
        pointerPressedHighlightedListItemIndex = highlightable ? index : -1;
        pointerPressedInCawDot = true;
    }
    setSelectedListItemIndex(index);
    if (itemId >= 0)
        markVisitedLeaf(itemId);

    if (state == PointerTrack::RELEASED) {
        const std::int32_t now = _clock->getTime();
        if (itemId < 0) {
            if (isLoadingWrestlerRequired()) {
                loadWrestlerDelay = now;
                selectionInWrestlerTime = now;
                wrestlerLoaded = false;
            } else {
                wrestlerLoaded = true;
            }
        } else if (isCawItemPreviewWorthy(itemId)) {
            loadCawItemDelay = now;
            cawItemLoaded = false;
        } else {
            cawItemLoaded = true;
        }
        if (index == pointerPressedHighlightedListItemIndex) {
            const std::int32_t primary = _currentCommands[CommandSlot::PRIMARY];
            _lastTrigger = primary != Command::EMPTY ? primary : _currentCommands[CommandSlot::FIRE];
        }
    }
    refreshCommands();
}

} // namespace defaultpkg

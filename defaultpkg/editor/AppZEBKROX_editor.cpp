// The create-a-wrestler editor's logic: the two levels of lists over the item tree
// (the lists of a group, then the choices of one list), stepping through them,
// entering, applying and declining a level, the working copy of the edited wrestler
// with the test for changes, and the delayed reload of the 3D preview with its
// loading view. The editor's own painting is in the editor painter.
//
// Sections:
//   [SECTION] Lists
//   [SECTION] Stepping and the reload schedule
//   [SECTION] Entering, applying and declining
//   [SECTION] The working copy
//   [SECTION] The preview's reload
//   [SECTION] Screens

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;

// A highlighted choice is previewed this long after the last arrow step.
constexpr std::int32_t ARROW_PREVIEW_DELAY = 800;
// The reload view stays at least this long, also when the texture is reused.
constexpr std::int32_t MIN_RELOAD_TIME = 1000;
// Music the editor menu starts when its first level opens, with its volume and fade-in time as
// passed to playMusic.
constexpr std::int32_t EDITOR_MUSIC = 31;
constexpr std::int32_t EDITOR_MUSIC_VOLUME = 100;
constexpr std::int32_t EDITOR_MUSIC_FADE_IN = 1000;
constexpr std::int32_t LOADING_SYMBOL = 106;
// The area the loading symbol is drawn in: 480 by 320 from the origin, with the symbol at its
// centre.
constexpr PackedElement FULL_SCREEN = element::pack(0, 0, 480, 320);

std::int32_t now() {
    return A::_clock->getTime();
}

// Item ids run from 0 to CAW_ITEM_COUNT - 1; the helpers below treat anything else, such as a
// missing start id of -1, as outside the tree.
bool validItem(std::int32_t id) {
    return id >= 0 && id < A::CAW_ITEM_COUNT;
}

// Unlike a direct table read, an id outside the tree counts as having no children, so a list whose
// start id could not be found is empty.
std::int32_t childCount(std::int32_t id) {
    return validItem(id) ? A::CAW_ITEM_CHILD_COUNT[id] : 0;
}

// A leaf highlighted in the editor joins the visited set.
void visitLeaf(std::int32_t id) {
    if (validItem(id) && A::CAW_ITEM_CHILD_COUNT[id] == 0)
        addCawItem(A::VISITED_CAW_ITEMS, id);
}

// The item of first-level entry `entry`; a new character's entries fall into the body,
// hair and name lists by the entry itself.
std::int32_t firstLevelItem(std::int32_t entry) {
    const std::int32_t selected = A::selectedCawEditorMenuList;
    A::selectedCawEditorMenuList = entry;
    const std::int32_t start = A::getFirstLevelCawItemStartId();
    A::selectedCawEditorMenuList = selected;
    return start + entry;
}

std::int32_t selectedFirstLevelItem() {
    return A::getFirstLevelCawItemStartId() + A::selectedCawEditorMenuList;
}

// The item under the highlight at the current level: the opened list's start plus the second-level
// selection, or the first-level item.
std::int32_t shownLevelItem() {
    return A::secondCawEditorLevel ? A::cawSecondLevelStartId + A::selectedCawEditorSubMenuList
                                   : selectedFirstLevelItem();
}

// Entry `index` of `list`, or none past its end.
template <class T> T* entryOf(const AppZEBKROX::Array<T>& list, std::int32_t index) {
    if (list == nullptr || index < 0 || index >= list->length)
        return nullptr;
    return &list[index];
}

// A missing name counts as an empty one: nullptr and "" are the same name, while nullptr and "Max"
// differ by length.
bool sameName(const A::Ref<String>& a, const A::Ref<String>& b) {
    if (a == nullptr || b == nullptr)
        return (a == nullptr ? 0 : a->length()) == (b == nullptr ? 0 : b->length());
    return a->equals(b);
}

// A missing list equals only another missing list; otherwise lengths and then every entry must
// match.
template <class T> bool sameList(const AppZEBKROX::Array<T>& a, const AppZEBKROX::Array<T>& b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->length != b->length)
        return false;
    for (std::int32_t i = 0; i < a->length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Only the shorter length is copied into the existing target; nothing is allocated, and extra
// target entries keep their old values.
template <class T> void copyList(const AppZEBKROX::Array<T>& from, const AppZEBKROX::Array<T>& to) {
    if (from == nullptr || to == nullptr)
        return;
    for (std::int32_t i = 0; i < from->length && i < to->length; ++i)
        to[i] = from[i];
}

// Only the first pointer counts, and a RELEASED state counts as up, so the tick in which the
// finger lifts already sees it lifted.
bool pointerDown() {
    if (A::_pointerCount <= 0)
        return false;
    const std::int32_t state = A::_pointerData[0][PointerTrack::STATE];
    return state == PointerTrack::PRESSED || state == PointerTrack::HELD;
}

// After applying or declining: the preview is rebuilt when it shows another choice
// than the stored one.
void reloadUnlessShown() {
    if (A::cawSecondLevelStartId + A::selectedCawEditorSubMenuList != A::lastCawItemLoaded)
        A::_lastTrigger = Trigger::EDITOR_CHANGES_DONE;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Lists
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_CawEditorMenuList(std::int32_t group) {
    // A new character's first level lists the body, hair and name lists one after the other; with
    // 3, 4 and 1 lists that gives 8 rows, split back into groups by getEffectiveCawItemGroup.
    if (group == CAW_GROUP_NEW_CHARACTER)
        return CAW_ITEM_CHILD_COUNT[CawItem::GROUP_BODY] + CAW_ITEM_CHILD_COUNT[CawItem::GROUP_HAIR] +
               CAW_ITEM_CHILD_COUNT[CawItem::GROUP_NAME];
    return childCount(group);
}

std::int32_t AppZEBKROX::getListItemCount_CawEditorMenuList() {
    return getListItemCount_CawEditorMenuList(currentItemGroup);
}

std::int32_t AppZEBKROX::getCawEditorListStringIndex(std::int32_t i) {
    // A row at or past the list count gets -1, which the label method turns into the extra entry's
    // text; other rows take their item's name text.
    if (Instance->hook_isPrimaryCawEditorMenuNeeded() &&
        i >= getListItemCount_CawEditorMenuList(currentItemGroup))
        return -1;
    return firstLevelItem(i) + Text::CAW_ITEM_NAMES;
}

AppZEBKROX::Ref<String> AppZEBKROX::getListItemLabel_CawEditorMenuList(std::int32_t i) {
    const std::int32_t id = getCawEditorListStringIndex(i);
    // Any other negative id gives no label at all.
    if (id == -1)
        return getString(Text::CAW_EDITOR_EXTRA_ENTRY);
    return id < 0 ? nullptr : getString(id);
}

std::int32_t AppZEBKROX::getListItemCount_CawEditorSubMenuList() {
    return childCount(selectedFirstLevelItem());
}

AppZEBKROX::Ref<String> AppZEBKROX::getListItemLabel_CawEditorSubMenuList(std::int32_t i) {
    // The labels follow the opened list's start id, so cawSecondLevelStartId must be set by
    // hook_initCawEditorSubMenu before they are read.
    const std::int32_t id = cawSecondLevelStartId + i + Text::CAW_ITEM_NAMES;
    return id < 0 ? nullptr : getString(id);
}

// ---------------------------------------------------------------------------
// [SECTION] Stepping and the reload schedule
// ---------------------------------------------------------------------------

void AppZEBKROX::tickCawEditorLists(std::int32_t step) {
    // The step wraps around either level: with 5 rows, selection 0 and step -1, (5 - 1 + 0) % 5 =
    // 4; with step -7 the C++ remainder is -2, and adding 5 then taking % 5 gives 3.
    const std::int32_t count = secondCawEditorLevel ? Instance->getListItemCount_CawEditorSubMenuList()
                                                    : getListItemCount_CawEditorMenuList(currentItemGroup);
    // An empty list has nothing to step to.
    if (count > 0) {
        std::int32_t& selection =
            secondCawEditorLevel ? selectedCawEditorSubMenuList : selectedCawEditorMenuList;
        selection = ((count + step + selection) % count + count) % count;
        const std::int32_t id = shownLevelItem();
        visitLeaf(id);
        if (isCawItemPreviewWorthy(id)) {
            // Each step pushes the reload later: steps at 1000 and 1500 move the due time to 1800
            // and then 2300, so only a highlight left alone for 800 is previewed.
            loadCawItemDelay = now() + ARROW_PREVIEW_DELAY;
            cawItemLoaded = false;
        } else {
            // A choice that is not worth a rebuild is marked loaded so that a reload scheduled by
            // an earlier step does not fire.
            cawItemLoaded = true;
        }
    }
    // Keys, actions and commands are reset even when the list is empty.
    resetAllKeys();
    _actions = 0;
    refreshCommands();
}

void AppZEBKROX::hook_tickCawEditor() {
    const bool down = pointerDown();
    // While the finger stays on a dot the preview is kept as loaded; the tick in which it lifts
    // schedules an immediate reload if the choice is worth one.
    if (pointerPressedInCawDot) {
        // A tapped choice is previewed once the finger lifts, never while it stays.
        if (!down && isCawItemPreviewWorthy(shownLevelItem())) {
            loadCawItemDelay = now();
            cawItemLoaded = false;
        } else {
            cawItemLoaded = true;
        }
    }
    if (!down)
        pointerPressedInCawDot = false;
    // While the reload trigger is posted, resolveCawEditorPointerControls ignores dot touches; the
    // next tick clears the flag again.
    doNotHandleCawEditorDotPointerSupport = false;
    // The reload fires once the due time has passed and the shown choice is still not loaded.
    if (now() >= loadCawItemDelay && !cawItemLoaded) {
        _lastTrigger = Trigger::EDITOR_CHANGES_DONE;
        doNotHandleCawEditorDotPointerSupport = true;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Entering, applying and declining
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initCawEditor() {
    selectedCawEditorMenuList = 0;
    // A new character edits the combined first level; an existing one edits the group picked in
    // the character menu.
    currentItemGroup = Instance->hook_isNewCharacter() ? CAW_GROUP_NEW_CHARACTER : selectedCharacterMenuList;
    for (std::int32_t i = 0; i < VISITED_CAW_ITEMS->length; ++i)
        VISITED_CAW_ITEMS[i] = 0;
    // The working copy must be taken here, before any change is applied to the slot, because
    // isCawCharacterModified compares against it.
    copyCawItemValuesToTempCawChar();
}

void AppZEBKROX::hook_initCawEditorMenu() {
    secondCawEditorLevel = false;
    const std::int32_t id = selectedFirstLevelItem();
    visitLeaf(id);
    cawItemLoaded = true;
    // The first level counts the preview as showing the selected item, so entering it never starts
    // a reload.
    lastCawItemLoaded = id;
    playMusic(EDITOR_MUSIC, EDITOR_MUSIC_VOLUME, EDITOR_MUSIC_FADE_IN);
}

void AppZEBKROX::hook_initCawEditorSubMenu() {
    secondCawEditorLevel = true;
    cawItemLoaded = true;
    const std::int32_t group = getEffectiveCawItemGroup();
    // The index into the start table counts every list of the groups before this one: if groups 0
    // and 1 have 3 and 4 lists, list 1 of group 2 is entry 8.
    std::int32_t entry = getRealSelectedCawEditorList();
    for (std::int32_t g = 0; g < group && g < CAW_GROUP_COUNT; ++g)
        entry += CAW_ITEM_CHILD_COUNT[g];
    const std::int8_t* start = entryOf(cawItemSecondLevelStartIndex, entry);
    // An entry past the table leaves the start id at -1, which makes the list empty.
    cawSecondLevelStartId = start != nullptr ? *start : -1;
    initSelectedListItemFromMemory();

    const std::int32_t id = cawSecondLevelStartId + selectedCawEditorSubMenuList;
    const std::int32_t kind = getCawEditorListKind();
    // Only an unlocked item list marks its stored choice as the one on the preview; an id outside
    // the tree is checked as -1.
    if (kind == CAW_LIST_ITEM && !Instance->isCharacterMenuItemLocked(validItem(id) ? id : -1))
        lastCawItemLoaded = id;
    visitLeaf(id);
}

void AppZEBKROX::initSelectedListItemFromMemory() {
    const std::int32_t slot = selectedCawIndex;
    const std::int32_t list = getRealSelectedCawEditorList();
    std::int32_t value;
    // The name group and any other group keep the current selection.
    switch (getEffectiveCawItemGroup()) {
    case CawItem::GROUP_BODY:
    case CawItem::GROUP_OUTFIT:
    case CawItem::GROUP_HAIR: {
        const Array<Array<std::int16_t>>& looks = getEffectiveCawItemGroup() == CawItem::GROUP_BODY ? CAW_BODY
                                                  : getEffectiveCawItemGroup() == CawItem::GROUP_OUTFIT
                                                      ? CAW_OUTFIT
                                                      : CAW_HAIR;
        const std::int16_t* v = entryOf(looks[slot], list);
        value = v != nullptr ? *v : 0;
        break;
    }
    case CawItem::GROUP_TATTOO: {
        const std::int8_t* v = entryOf(CAW_TATTOO[slot], list);
        value = v != nullptr ? *v : 0;
        break;
    }
    case CawItem::GROUP_SIGNATURE_MOVE:
        value = CAW_SIGNATURE_MOVE[slot];
        break;
    default:
        return;
    }
    // A restored slot may hold any value: the selection stays inside the opened list,
    // and the slot keeps its value until a choice is applied.
    const std::int32_t count = childCount(selectedFirstLevelItem());
    // With 6 choices a stored 9 opens on choice 5; an empty list gives -1, which the next check
    // raises to 0.
    if (value >= count)
        value = count - 1;
    if (value < 0)
        value = 0;
    selectedCawEditorSubMenuList = value;
}

void AppZEBKROX::hook_applyCawEditorChanges() {
    const std::int32_t slot = selectedCawIndex;
    const std::int32_t list = getRealSelectedCawEditorList();
    const std::int32_t v = selectedCawEditorSubMenuList;
    // The chosen index is written straight into the edited slot, which is why the working copy
    // holds the values to compare against.
    switch (getEffectiveCawItemGroup()) {
    case CawItem::GROUP_BODY:
        if (std::int16_t* e = entryOf(CAW_BODY[slot], list))
            *e = static_cast<std::int16_t>(v);
        break;
    case CawItem::GROUP_OUTFIT:
        if (std::int16_t* e = entryOf(CAW_OUTFIT[slot], list))
            *e = static_cast<std::int16_t>(v);
        break;
    case CawItem::GROUP_HAIR:
        if (std::int16_t* e = entryOf(CAW_HAIR[slot], list))
            *e = static_cast<std::int16_t>(v);
        break;
    case CawItem::GROUP_TATTOO:
        if (std::int8_t* e = entryOf(CAW_TATTOO[slot], list))
            *e = static_cast<std::int8_t>(v);
        break;
    case CawItem::GROUP_SIGNATURE_MOVE:
        CAW_SIGNATURE_MOVE[slot] = static_cast<std::int8_t>(v);
        break;
    default:
        break;
    }
    reloadUnlessShown();
}

void AppZEBKROX::hook_declineCawEditorChanges() {
    initSelectedListItemFromMemory();
    reloadUnlessShown();
}

// Nothing is copied back: the view tables restore an existing slot from the game file.
void AppZEBKROX::hook_leaveCawEditorWithoutSave() {
    // Only the visited items are recorded when the editor is left this way.
    markVisitedNewCawItems();
}

bool AppZEBKROX::hook_isPrimaryCawEditorMenuNeeded() {
    return currentItemGroup == CAW_GROUP_NEW_CHARACTER || childCount(currentItemGroup) > 1;
}

bool AppZEBKROX::hook_isCawEditorCloseConfirmationNeeded() {
    // Closing always asks for a new character, and otherwise only when something differs from the
    // working copy.
    return newCharacter || isCawCharacterModified();
}

// ---------------------------------------------------------------------------
// [SECTION] The working copy
// ---------------------------------------------------------------------------

void AppZEBKROX::copyCawItemValuesToTempCawChar() {
    const std::int32_t slot = selectedCawIndex;
    const Ref<String>& name = CAW_NAME[slot];
    // Index CAW_SLOTS, one past the last real slot, is the working copy; only the name and the
    // look are copied, not the counters or the career.
    CAW_NAME[CAW_SLOTS] = name == nullptr ? nullptr : Ref<String>(new String(name));
    copyList(CAW_BODY[slot], CAW_BODY[CAW_SLOTS]);
    copyList(CAW_OUTFIT[slot], CAW_OUTFIT[CAW_SLOTS]);
    copyList(CAW_HAIR[slot], CAW_HAIR[CAW_SLOTS]);
    copyList(CAW_TATTOO[slot], CAW_TATTOO[CAW_SLOTS]);
    CAW_SIGNATURE_MOVE[CAW_SLOTS] = CAW_SIGNATURE_MOVE[slot];
}

bool AppZEBKROX::isCawCharacterModified() {
    const std::int32_t slot = selectedCawIndex;
    // In the name group the name being typed counts, applied or not.
    const Ref<String> name = currentItemGroup == CawItem::GROUP_NAME ? sb->toString() : CAW_NAME[slot];
    if (!sameName(CAW_NAME[CAW_SLOTS], name))
        return true;
    return !sameList(CAW_BODY[slot], CAW_BODY[CAW_SLOTS]) ||
           !sameList(CAW_OUTFIT[slot], CAW_OUTFIT[CAW_SLOTS]) ||
           !sameList(CAW_HAIR[slot], CAW_HAIR[CAW_SLOTS]) ||
           !sameList(CAW_TATTOO[slot], CAW_TATTOO[CAW_SLOTS]) ||
           CAW_SIGNATURE_MOVE[slot] != CAW_SIGNATURE_MOVE[CAW_SLOTS];
}

// ---------------------------------------------------------------------------
// [SECTION] The preview's reload
// ---------------------------------------------------------------------------

void AppZEBKROX::updateCareerWrestler() {
    // The highlighted choice goes into the player's wrestler, not into the slot, so the preview
    // can show it before it is applied.
    Wrestler& w = *player;
    const std::int32_t list = getRealSelectedCawEditorList();
    const std::int32_t v = selectedCawEditorSubMenuList;
    // The same main + shade * 256 layout as the picker's stored entries: main 5 with shade 12
    // gives 3077.
    const std::int16_t colour = static_cast<std::int16_t>(selectedMainColor + selectedSubColor * 256);
    const bool colourEntry = list == 1 || list == 3;
    switch (getEffectiveCawItemGroup()) {
    case CawItem::GROUP_BODY:
        if (std::int16_t* e = entryOf(w.body, list))
            *e = list == 1 ? colour : static_cast<std::int16_t>(static_cast<std::int8_t>(v));
        break;
    case CawItem::GROUP_OUTFIT:
        if (std::int16_t* e = entryOf(w.outfit, list))
            *e = colourEntry ? colour : static_cast<std::int16_t>(v);
        break;
    case CawItem::GROUP_HAIR:
        if (std::int16_t* e = entryOf(w.hair, list))
            *e = colourEntry ? colour : static_cast<std::int16_t>(v);
        break;
    case CawItem::GROUP_TATTOO:
        if (std::int8_t* e = entryOf(w.tattoos, list))
            *e = static_cast<std::int8_t>(v);
        break;
    case CawItem::GROUP_SIGNATURE_MOVE:
        w.signatureMove = static_cast<std::int8_t>(v);
        break;
    default:
        break;
    }
}

void AppZEBKROX::hook_initLoadCawItem() {
    updateCareerWrestler();
    createCawCharacter(player);
    reuseOrReleaseCharacter1Texture();
    // The minimum time starts when the reload starts, so even a reused texture keeps the view up
    // for MIN_RELOAD_TIME.
    cawItemMinLoadTime = now() + MIN_RELOAD_TIME;
}

void AppZEBKROX::hook_tickLoadCawItem() {
    // Nothing is concluded while the loader returns non-zero.
    if (loadCharacter1(true) != 0)
        return;
    if (now() > cawItemMinLoadTime) {
        cawItemLoaded = true;
        // The preview now shows the highlighted item, which stops hook_tickCawEditor from
        // scheduling the same reload again.
        lastCawItemLoaded = shownLevelItem();
        _lastTrigger = Trigger::LOADED;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_LoadCawItem() {
    // The editor is painted beneath, with the last settings it was painted with, and the animated
    // loading symbol is drawn over it.
    paintCawEditor(lastType, lastShowInfo, false, true);
    _if(FULL_SCREEN, 0, 0);
    drawOutfit(graphics, LOADING_SYMBOL, cw / 2, ch / 2, tickNumber);
    _endIf();
}

void AppZEBKROX::paintView_CawEditorCloseConfirmation() {
    paintMessageScreen(nullptr, CUIBackground::EDITOR);
    paintPointerFlash();
}

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_CawEditorCloseConfirmation() {
    // A new character gets its own closing question.
    return getString(newCharacter ? Text::CLOSE_NEW_CHARACTER_CONFIRM : Text::CLOSE_EDITOR_CONFIRM);
}

void AppZEBKROX::paintView_LoadCawEditor() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::CAREER);
}

} // namespace defaultpkg

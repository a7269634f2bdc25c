// A created wrestler around the editor: preparing the save of the edited or new
// character and what follows it, deleting a slot and closing the gap (with the
// backup that a failed store puts back), the predicates between these screens, and
// the character menu with its progress and message views.
//
// Sections:
//   [SECTION] Saving
//   [SECTION] Deleting
//   [SECTION] Predicates
//   [SECTION] The character menu
//   [SECTION] Progress and message views

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/lang/String.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;

constexpr std::int32_t WRESTLER_SUBMENU_DELETE = 1;
constexpr std::int32_t NO_WRESTLING_STYLE = 7;
constexpr std::int32_t CHARACTER_LIST_KIND = 4;
constexpr std::int32_t NAME_STRIP_HEIGHT = 40;
constexpr PackedElement STATS_PANEL = element::pack(32, 59, 416, 83);
constexpr PackedElement STYLE_LINE = element::pack(0, 37, 480, 25);
constexpr std::int32_t STYLE_FONT = 7;

template <class T> void copyEntries(const AppZEBKROX::Array<T>& from, const AppZEBKROX::Array<T>& to) {
    if (from == nullptr || to == nullptr)
        return;
    for (std::int32_t i = 0; i < from->length && i < to->length; ++i)
        to[i] = from[i];
}

// Slot `to` takes over everything slot `from` holds.
void moveSlot(std::int32_t from, std::int32_t to) {
    const A::Ref<String>& name = A::CAW_NAME[from];
    A::CAW_NAME[to] = name == nullptr ? nullptr : A::Ref<String>(new String(name));
    for (A::Array<std::int32_t>* counter :
         {&A::CAW_FAME, &A::CAW_TOTAL_MATCH_COUNT, &A::CAW_TITLE_MATCH_COUNT, &A::CAW_MATCHES_WON,
          &A::CAW_TITLE_MATCHES_WON, &A::CAW_LONGEST_WIN_STREAK, &A::CAW_CURRENT_WIN_STREAK,
          &A::CAW_KAVORATH_MATCHES_PLAYED, &A::CAW_MAXOREON_MATCHES_PLAYED, &A::CAW_BELDRAKON_MATCHES_PLAYED})
        (*counter)[to] = (*counter)[from];
    copyEntries(A::CAW_BODY[from], A::CAW_BODY[to]);
    copyEntries(A::CAW_OUTFIT[from], A::CAW_OUTFIT[to]);
    copyEntries(A::CAW_HAIR[from], A::CAW_HAIR[to]);
    copyEntries(A::CAW_TATTOO[from], A::CAW_TATTOO[to]);
    A::CAW_SIGNATURE_MOVE[to] = A::CAW_SIGNATURE_MOVE[from];
    copyEntries(A::CAW_ITEM_NEW_UNLOCKS[from], A::CAW_ITEM_NEW_UNLOCKS[to]);
    copyEntries(A::CAW_ATTRIBUTES[from], A::CAW_ATTRIBUTES[to]);
    A::CAW_WRESTLING_STYLE[to] = A::CAW_WRESTLING_STYLE[from];
    A::CAW_BRAND[to] = A::CAW_BRAND[from];
    A::CAW_CAREER_PROGRESS[to] = A::CAW_CAREER_PROGRESS[from];
    A::CAW_CAREER_PROGRESSED[to] = A::CAW_CAREER_PROGRESSED[from];
    A::CAW_RANDOM_SEED[to] = A::CAW_RANDOM_SEED[from];
    A::CAW_LAST_OPPONENT[to] = A::CAW_LAST_OPPONENT[from];
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Saving
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initCawSave() {
    initCawWrestler(player, selectedCawIndex);
    markVisitedNewCawItems();
    cloneCawCount = cawCount;
    cloneCheatsUsed = cheatsUsed;
    // The options written next count the new slot, index cawCount - 1.
    if (Instance->hook_isNewCharacter() && cawCount < CAW_SLOTS)
        cawCount = static_cast<std::int8_t>(cawCount + 1);
}

void AppZEBKROX::hook_newCharacterSaved() {
    newCharacter = false;
    Instance->hook_initCareerEvent();
}

void AppZEBKROX::hook_newCharacterSaveFailed() {
    newCharacter = false;
}

// ---------------------------------------------------------------------------
// [SECTION] Deleting
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_deleteCaw() {
    cloneCawCount = cawCount;
    cloneCheatsUsed = cheatsUsed;
    const std::int32_t slot = selectedWrestlerMenuList;
    if (slot < 0 || slot >= cawCount) {
        KROX_ASSERT(false, "deleting a created wrestler that is not in use");
        return;
    }
    backUpCawSlots(slot);
    deleteCawAndSortRestCaws(slot);
}

void AppZEBKROX::deleteCawAndSortRestCaws(std::int32_t slot) {
    if (cawCount <= 0)
        return;
    cawCount = static_cast<std::int8_t>(cawCount - 1);
    for (std::int32_t j = slot; j >= 0 && j < cawCount; ++j)
        moveSlot(j + 1, j);
}

// The slots as the game file and the new-unlocks record hold them, so that a store
// that fails after the deletion leaves memory as the unchanged files are. All slots
// are kept: those before `from` do not move and restore to themselves.
void AppZEBKROX::backUpCawSlots(std::int32_t) {
    const std::int32_t gameFile = savedRecordLength(GAME_FILE_STORE);
    const std::int32_t marks = savedRecordLength(GAME_NEW_UNLOCKS_STORE);
    if (gameFile < 0 || marks < 0) {
        cawSlotsBeforeDelete = nullptr;
        return;
    }
    Array<std::int8_t> backup = Array<std::int8_t>::create(gameFile + marks);
    const std::int32_t end = storeGameFile(backup, 0);
    storeNewUnlocks(backup, end);
    cawSlotsBeforeDelete = backup;
}

void AppZEBKROX::restoreCawSlotsBackup() {
    Array<std::int8_t> backup = cawSlotsBeforeDelete;
    cawSlotsBeforeDelete = nullptr;
    if (backup == nullptr)
        return;
    const std::int32_t end = restoreGameFile(backup, 0);
    restoreNewUnlocks(backup, end);
}

// ---------------------------------------------------------------------------
// [SECTION] Predicates
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isRoomForNewCharacter() {
    return cawCount < CAW_SLOTS;
}

bool AppZEBKROX::hook_isNewCharacterSelected() {
    return hook_isCareerMode() && selectedWrestlerMenuList == getListItemCount_WrestlerMenuList() - 1;
}

bool AppZEBKROX::hook_isNewCharacter() {
    return newCharacter;
}

bool AppZEBKROX::hook_isDeleteCawSelected() {
    return selectedWrestlerSubMenuList == WRESTLER_SUBMENU_DELETE;
}

// ---------------------------------------------------------------------------
// [SECTION] The character menu
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_CharacterMenu() {
    paintBackground(CUIBackground::CAREER);
    _if(STATS_PANEL, 0, 0);
    paintStats();
    _endIf();
    paintListBox(CHARACTER_LIST_KIND, 0);
    paintButtons(false);
    // The name strip keeps clear of the top soft keys.
    const std::int32_t inset = topSoftkeyButtonDistanceFromRightSide;
    __if(inset, 0, SCREEN_WIDTH - 2 * inset, NAME_STRIP_HEIGHT, 0, 0);
    paintWrestlerName(CAW_NAME[selectedCawIndex], true);
    _endIf();
    const std::int32_t style = CAW_WRESTLING_STYLE[selectedCawIndex];
    if (style != NO_WRESTLING_STYLE) {
        _if(STYLE_LINE, 0, 0);
        drawString(STYLE_FONT, graphics, getString(Text::STYLE_NAMES + style), cw / 2, ch / 2, CENTRED);
        _endIf();
    }
    paintPointerFlash();
}

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_CharacterGroupLocked() {
    return getString(Text::CHARACTER_GROUP_LOCKED);
}

// ---------------------------------------------------------------------------
// [SECTION] Progress and message views
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_CawDeleteAlert() {
    return getString(Text::CAW_DELETE_ALERT);
}

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_NoRoomForNewAlert() {
    return getString(Text::NO_ROOM_FOR_NEW_CAW);
}

void AppZEBKROX::paintView_CawDeleteAlert() {
    paintMessageScreen(nullptr, CUIBackground::WRESTLER_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_DeleteCaw() {
    paintProgressScreen(nullptr, Text::SAVING, CUIBackground::MENU);
}

void AppZEBKROX::paintView_NoRoomForNewAlert() {
    paintMessageScreen(nullptr, CUIBackground::WRESTLER_MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_LoadCharacterMenu() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::CAREER);
}

void AppZEBKROX::paintView_SaveCharacter() {
    paintProgressScreen(nullptr, Text::SAVING, newCharacter ? CUIBackground::BLANK : CUIBackground::CAREER);
}

void AppZEBKROX::paintView_SaveCharacterFailed() {
    paintMessageScreen(nullptr, CUIBackground::GREY);
    paintPointerFlash();
}

void AppZEBKROX::paintView_DeleteCawFailed() {
    paintMessageScreen(nullptr, CUIBackground::MENU);
    paintPointerFlash();
}

} // namespace defaultpkg

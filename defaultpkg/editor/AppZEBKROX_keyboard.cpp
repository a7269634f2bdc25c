// The name keyboard of the editor: three rows of eleven keys, a double-size enter key
// and a space bar, worked by touch; the name typed into the shared buffer sb, and the
// check that keeps empty names and the names of roster and other created wrestlers
// out. The keyboard's picture is painted with the editor.
//
// Sections:
//   [SECTION] Keys
//   [SECTION] Typing
//   [SECTION] Hooks and the name check
//   [SECTION] Screens

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;

// Ids run row-major, id = row * 11 + column, from 0 to 32. Backspace (10) ends row 0. Enter takes
// columns 9 and 10 of rows 1 and 2, which are ids 20, 21, 31 and 32.
constexpr std::int32_t COLUMNS = 11;
constexpr std::int32_t ROWS = 3;
constexpr std::int32_t KEY_BACKSPACE = 10;
// Enter covers the cells of ids 20, 21, 31 and 32; only 20 has a hit area.
constexpr std::int32_t KEY_ENTER = 20;
constexpr std::int32_t KEY_ENTER_RIGHT = 21;
constexpr std::int32_t KEY_ENTER_LOWER_LEFT = 31;
constexpr std::int32_t KEY_ENTER_LOWER_RIGHT = 32;
// The space bar sits on a fourth row (row 3), starting at column 3 and 5 cells wide.
constexpr std::int32_t KEY_SPACE = 33;
constexpr std::int32_t KEY_SPACE_LAST = 44;
constexpr std::int32_t SPACE_COLUMN = 3;
constexpr std::int32_t SPACE_WIDTH_CELLS = 5;
// Limit counted in UTF-16 units of the raw buffer, before trimming.
constexpr std::int32_t MAX_NAME_UNITS = 12;
constexpr std::int32_t ROSTER_NAME_COUNT = 11;

bool isEnterCell(std::int32_t id) {
    return id == KEY_ENTER || id == KEY_ENTER_RIGHT || id == KEY_ENTER_LOWER_LEFT ||
           id == KEY_ENTER_LOWER_RIGHT;
}

// A null on either side never matches. The match is case-sensitive.
bool sameText(const A::Ref<String>& a, const A::Ref<String>& b) {
    return a != nullptr && b != nullptr && a->equals(b);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Keys
// ---------------------------------------------------------------------------

bool AppZEBKROX::getKeyRect(std::int32_t id, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                            std::int32_t* h) {
    const std::int32_t kw = basicKeyWidth;
    const std::int32_t kh = basicKeyHeight;
    // With the hook's geometry (kw 29, kh 31, start 77, 72), enter spans (338, 103) at 57 by 61.
    // The space bar spans (164, 165) at 144 by 30.
    if (id == KEY_ENTER) {
        *x = keyStartX + (COLUMNS - 2) * kw;
        *y = keyStartY + kh;
        *w = 2 * kw - 1;
        *h = 2 * kh - 1;
        return true;
    }
    if (id == KEY_SPACE) {
        *x = keyStartX + SPACE_COLUMN * kw;
        *y = keyStartY + ROWS * kh;
        *w = SPACE_WIDTH_CELLS * kw - 1;
        *h = kh - 1;
        return true;
    }
    // Ids outside the grid, and the enter cells other than 20, have no rect. The outputs are left
    // untouched.
    if (id < 0 || id >= ROWS * COLUMNS || isEnterCell(id))
        return false;
    *x = keyStartX + id % COLUMNS * kw;
    *y = keyStartY + id / COLUMNS * kh;
    *w = kw - 1;
    *h = kh - 1;
    return true;
}

std::int32_t AppZEBKROX::keyAt(std::int32_t px, std::int32_t py) {
    for (std::int32_t id = 0; id <= KEY_SPACE; ++id) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;
        // Edges count as inside. Each cell's x to x + kw - 1 meets the next cell, so the 1 px
        // painted gap still hits a key. The lowest id wins.
        if (getKeyRect(id, &x, &y, &w, &h) && x <= px && px <= x + w && y <= py && py <= y + h)
            return id;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] Typing
// ---------------------------------------------------------------------------

void AppZEBKROX::inputChar(std::int32_t id) {
    // The key becomes selected before its action, so enter also shows as highlighted.
    selectedKeyId = id;
    if (isEnterCell(id)) {
        _lastTrigger = Trigger::KEYBOARD_INPUT;
        return;
    }
    if (id == KEY_BACKSPACE) {
        if (sb->length() > 0)
            sb->setLength(sb->length() - 1);
        return;
    }
    // The length cap applies only to adding. Backspace and enter bypass it.
    if (sb->length() >= MAX_NAME_UNITS)
        return;
    if (id >= KEY_SPACE && id <= KEY_SPACE_LAST)
        sb->append(u' ');
    else if (id >= 0 && id < KEY_IDS->length && KEY_IDS[id] != 0)
        sb->append(KEY_IDS[id]);
}

AppZEBKROX::Ref<String> AppZEBKROX::getTypedCawName() {
    // The buffer keeps the raw text. The stored and checked name is trimmed and upper-cased.
    return sb->toString()->trim()->toUpperCase();
}

// ---------------------------------------------------------------------------
// [SECTION] Hooks and the name check
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initCawVirtualKeyboard() {
    secondCawEditorLevel = true;
    selectedCawEditorSubMenuList = 0;
    const std::int32_t group = getEffectiveCawItemGroup();
    std::int32_t entry = getRealSelectedCawEditorList();
    // Adds the child counts of the groups before this one, to turn a group-relative entry into a
    // flat index. Out of range gives -1.
    for (std::int32_t g = 0; g < group && g < CAW_GROUP_COUNT; ++g)
        entry += CAW_ITEM_CHILD_COUNT[g];
    cawSecondLevelStartId =
        entry >= 0 && entry < cawItemSecondLevelStartIndex->length ? cawItemSecondLevelStartIndex[entry] : -1;
    initStringBuffer(CAW_NAME[selectedCawIndex]);
    selectedKeyId = 0;
    basicKeyWidth = 29;
    basicKeyHeight = 31;
    keyStartX = 77;
    keyStartY = 72;
}

void AppZEBKROX::hook_tickCawVirtualKeyboard() {
    pointerSelect = false;
    if (_pointerCount > 0) {
        // Only the first pointer is read, at px, py. Press or hold highlights a key, and release
        // types it. With no key under the pointer, the selection clears.
        const std::int32_t state = _pointerData[0][PointerTrack::STATE];
        const std::int32_t id = keyAt(px, py);
        if (id >= 0) {
            if (state == PointerTrack::PRESSED || state == PointerTrack::HELD) {
                selectedKeyId = id;
                pointerSelect = true;
            } else if (state == PointerTrack::RELEASED) {
                inputChar(id);
            }
        }
    }
    if (!pointerSelect)
        selectedKeyId = -1;
}

void AppZEBKROX::hook_applyCawVirtualKeyboardChanges() {
    CAW_NAME[selectedCawIndex] = getTypedCawName();
}

void AppZEBKROX::hook_declineCawVirtualKeyboardChanges() {
    initStringBuffer(CAW_NAME[selectedCawIndex]);
}

void AppZEBKROX::hook_inputChar() {
    inputChar(selectedKeyId);
}

bool AppZEBKROX::hook_isCawVirtualKeyboardNeeded() {
    return getEffectiveCawItemGroup() == CawItem::GROUP_NAME;
}

bool AppZEBKROX::hook_isCawEditorVirtualKeyboardSelectNeeded() {
    return false;
}

// Checks run in order: empty, then the roster names, then the other slots. The editor's own slot
// is skipped, so keeping a name unchanged passes.
bool AppZEBKROX::hook_isCawNameValid() {
    const Ref<String> name = getTypedCawName();
    if (name->length() == 0) {
        cawNameInvalidReasonStringIndex = Text::CAW_NAME_EMPTY;
        return false;
    }
    for (std::int32_t i = 0; i < ROSTER_NAME_COUNT; ++i) {
        if (sameText(getString(Text::ROSTER_NAMES + i), name)) {
            cawNameInvalidReasonStringIndex = Text::CAW_NAME_TAKEN;
            return false;
        }
    }
    for (std::int32_t slot = 0; slot < cawCount && slot < CAW_SLOTS; ++slot) {
        if (slot != selectedCawIndex && sameText(CAW_NAME[slot], name)) {
            cawNameInvalidReasonStringIndex = Text::CAW_NAME_TAKEN;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_CawNameInvalid() {
    // A negative reason index gives no text.
    return cawNameInvalidReasonStringIndex < 0 ? nullptr : getString(cawNameInvalidReasonStringIndex);
}

void AppZEBKROX::paintView_CawNameInvalid() {
    paintTextBoxScreen(nullptr, CUIBackground::EDITOR, false);
    paintPointerFlash();
}

} // namespace defaultpkg

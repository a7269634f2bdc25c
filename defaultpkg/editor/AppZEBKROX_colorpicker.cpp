// The colour picker of the editor: eight main colours and, for outfit and hair, thirty
// shades of the chosen one. Each released choice is shown on the 3D preview through
// the picked-colour loading view; applying stores it as main + (shade << 8) in the
// slot, declining restores the stored entry.
//
// Sections:
//   [SECTION] Layout and the stored colour
//   [SECTION] Pointer handling
//   [SECTION] Picker hooks
//   [SECTION] The picked-colour loading view

#include <algorithm>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t MAIN_KEY_SIZE = 29;
constexpr std::int32_t SHADE_KEY_SIZE = 23;
constexpr std::int32_t PANEL_WIDTH = 121;
constexpr std::int32_t SHADE_PANEL_HEIGHT = 145;
constexpr std::int32_t MAIN_COLUMNS = 4;
constexpr std::int32_t SHADE_COLUMNS = 5;
constexpr std::int32_t SHADE_ROWS = 6;
// A new main colour opens the shade grid on its middle key (row 2, column 2).
constexpr std::int32_t MIDDLE_SHADE = 12;
// The picked-colour loading view stays at least this long.
constexpr std::int32_t LOAD_VIEW_MIN_MS = 1000;

std::int32_t now() {
    return A::_clock->getTime();
}

std::int32_t entryOf(std::int32_t main, std::int32_t shade) {
    return main + (shade << 8);
}

bool isSkin() {
    return A::getEffectiveCawItemGroup() == CawItem::GROUP_BODY;
}

// The slot array of a colourable group, or nullptr for the others.
A::Array<A::Array<std::int16_t>> slotArray(std::int32_t group) {
    switch (group) {
    case CawItem::GROUP_BODY:
        return A::CAW_BODY;
    case CawItem::GROUP_OUTFIT:
        return A::CAW_OUTFIT;
    case CawItem::GROUP_HAIR:
        return A::CAW_HAIR;
    default:
        return nullptr;
    }
}

// The command of a soft key, its alternative slot when the slot is empty.
void postSoftKey(std::int32_t slot, std::int32_t alternative) {
    std::int32_t command = A::_currentCommands[slot];
    if (command == Command::EMPTY)
        command = A::_currentCommands[alternative];
    A::_lastTrigger = command;
}

void postPrimary() {
    postSoftKey(CommandSlot::PRIMARY, CommandSlot::FIRE);
}

bool inside(std::int32_t px, std::int32_t py, std::int32_t x0, std::int32_t y0, std::int32_t w,
            std::int32_t h) {
    // Both edges count: the hit area is the key's whole pitch.
    return x0 <= px && px <= x0 + w && y0 <= py && py <= y0 + h;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Layout and the stored colour
// ---------------------------------------------------------------------------

void AppZEBKROX::initColorPickerLayout() {
    rowCount = colors->length / MAIN_COLUMNS;
    colorKeyWidth = MAIN_KEY_SIZE;
    colorKeyHeight = MAIN_KEY_SIZE;
    colorPickerBgWidth = PANEL_WIDTH;
    colorPickerBgHeight = rowCount * (MAIN_KEY_SIZE + 1) + 1;
    subColorPickerColorKeyWidth = SHADE_KEY_SIZE;
    subColorPickerColorKeyHeight = SHADE_KEY_SIZE;
    subColorPickerBgWidth = PANEL_WIDTH;
    subColorPickerBgHeight = SHADE_PANEL_HEIGHT;
    colorPickerStartX = 15;
    const std::int32_t a = (89 - colorPickerBgHeight) / 3;
    colorPickerStartY = a <= 33 ? a + 50 : 84;
    subColorPickerStartX = 15;
    subColorPickerStartY = colorPickerBgHeight + colorPickerStartY + std::min(a, colorPickerBgHeight >> 1);
}

void AppZEBKROX::initSelectedColorsFromMemory() {
    const std::int32_t group = getEffectiveCawItemGroup();
    const Array<Array<std::int16_t>> slots = slotArray(group);
    if (slots == nullptr)
        return;
    const std::int32_t entry = slots[selectedCawIndex][getRealSelectedCawEditorList()] & 0xFFFF;
    selectedMainColor = entry & 255;
    selectedSubColor = entry >> 8 & 255;
    const Array<std::int32_t> palette = group == CawItem::GROUP_BODY ? SKIN_COLORS : PALETTE;
    if (colors != palette)
        colors = palette;
}

// ---------------------------------------------------------------------------
// [SECTION] Pointer handling
// ---------------------------------------------------------------------------

void AppZEBKROX::handleColorPickerPointer() {
    pointerSelectedMainColor = -1;
    pointerSelectedSubColor = -1;
    if (_pointerCount <= 0)
        return;
    const std::int32_t state = _pointerData[0][PointerTrack::STATE];
    if (state != PointerTrack::PRESSED && state != PointerTrack::HELD && state != PointerTrack::RELEASED)
        return;
    const bool released = state == PointerTrack::RELEASED;
    const bool skin = isSkin();

    for (std::int32_t k = 0; k < rowCount * MAIN_COLUMNS; ++k) {
        const std::int32_t x0 = colorPickerStartX + k % MAIN_COLUMNS * (colorKeyWidth + 1);
        const std::int32_t y0 = colorPickerStartY + k / MAIN_COLUMNS * (colorKeyHeight + 1);
        if (!inside(px, py, x0, y0, colorKeyWidth, colorKeyHeight))
            continue;
        pointerSelectedMainColor = k;
        // The shade grid follows the finger; a skin colour waits for the release.
        if (_currentView == View::CawSubColorPicker || (_currentView == View::CawColorPicker && !skin))
            handleMainColorPickerInput(k);
        if (released) {
            loadCawItemDelay = now();
            handleMainColorPickerInput(k);
        }
    }
    if (skin)
        return;

    const std::int32_t w = subColorPickerColorKeyWidth;
    for (std::int32_t s = 0; s < SHADE_ROWS * SHADE_COLUMNS; ++s) {
        const std::int32_t x0 = subColorPickerStartX + s % SHADE_COLUMNS * (w + 1);
        const std::int32_t y0 = subColorPickerStartY + s / SHADE_COLUMNS * (w + 1);
        if (!inside(px, py, x0, y0, subColorPickerColorKeyWidth, subColorPickerColorKeyHeight))
            continue;
        pointerSelectedSubColor = s;
        if (!released)
            continue;
        loadCawItemDelay = now();
        if (_currentView == View::CawColorPicker)
            subColorAlreadySelected = true;
        const std::int32_t picked = entryOf(selectedMainColor, s);
        // A second tap on the colour shown accepts it.
        if (s == selectedSubColor && picked == lastCawColorLoaded)
            postPrimary();
        selectedSubColor = s;
        cawItemLoaded = picked == lastCawColorLoaded;
    }
}

void AppZEBKROX::handleMainColorPickerInput(std::int32_t main) {
    const bool skin = isSkin();
    if (skin && main == selectedMainColor && main == (lastCawColorLoaded & 255))
        postPrimary();
    else if (_currentView == View::CawSubColorPicker)
        // A main colour chosen in the shade picker leaves it.
        postSoftKey(CommandSlot::SECONDARY, CommandSlot::SECONDARY_ALTERNATIVE);
    selectedMainColor = main;
    if (skin) {
        // For the skin the main colour is the whole choice; outfit and hair wait for
        // a shade.
        cawItemLoaded = lastCawColorLoaded == entryOf(main, selectedSubColor);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Picker hooks
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isCawColorPickerNeeded() {
    const std::int32_t g = getEffectiveCawItemGroup();
    const std::int32_t list = getRealSelectedCawEditorList();
    const bool coloured = g == CawItem::GROUP_OUTFIT || g == CawItem::GROUP_HAIR;
    return (list == 1 && (g == CawItem::GROUP_BODY || coloured)) || (list == 3 && coloured);
}

bool AppZEBKROX::hook_isSubColorPickerNeeded() {
    // The shade grid is shown with the main grid in view 75; the separate shade
    // picker is never asked for.
    return false;
}

void AppZEBKROX::hook_initCawColorPicker() {
    secondCawEditorLevel = true;
    selectedCawEditorSubMenuList = 0;
    const std::int32_t g = getEffectiveCawItemGroup();
    std::int32_t before = 0;
    for (std::int32_t i = 0; i < g; ++i)
        before += CAW_ITEM_CHILD_COUNT[i];
    cawSecondLevelStartId = cawItemSecondLevelStartIndex[getRealSelectedCawEditorList() + before];
    initSelectedColorsFromMemory();
    lastCawColorLoaded = entryOf(selectedMainColor, selectedSubColor);
    initColorPickerLayout();
}

void AppZEBKROX::hook_enterCawColorPicker() {
    cawItemLoaded = true;
}

void AppZEBKROX::hook_enterCawSubColorPicker() {
    cawItemLoaded = true;
}

void AppZEBKROX::hook_tickCawColorPicker() {
    handleColorPickerPointer();
    if (Instance->hook_isSubColorPickerNeeded())
        return;
    if (now() <= loadCawItemDelay || cawItemLoaded)
        return;
    lastCawColorLoaded = entryOf(selectedMainColor, selectedSubColor);
    _lastTrigger = Trigger::COLOR_PICKED;
}

void AppZEBKROX::hook_tickCawSubColorPicker() {
    handleColorPickerPointer();
    if (now() <= loadCawItemDelay || cawItemLoaded)
        return;
    lastCawColorLoaded = entryOf(selectedMainColor, selectedSubColor);
    _lastTrigger = Trigger::COLOR_PICKED;
}

void AppZEBKROX::hook_initCawSubColorPicker() {
    const std::int32_t g = getEffectiveCawItemGroup();
    if (!subColorAlreadySelected && (g == CawItem::GROUP_OUTFIT || g == CawItem::GROUP_HAIR)) {
        const std::int32_t entry = slotArray(g)[selectedCawIndex][getRealSelectedCawEditorList()] & 0xFFFF;
        selectedSubColor = (entry & 255) == selectedMainColor ? entry >> 8 & 255 : MIDDLE_SHADE;
    }
    subColorAlreadySelected = false;
    const std::int32_t c = entryOf(selectedMainColor, selectedSubColor);
    if (c != lastCawColorLoaded) {
        lastCawColorLoaded = c;
        _lastTrigger = Trigger::COLOR_PICKED;
    }
}

void AppZEBKROX::hook_applyCawColorPickerChanges() {
    const Array<Array<std::int16_t>> slots = slotArray(getEffectiveCawItemGroup());
    // The main colour stored is the one on the preview, not one picked without a shade.
    const std::int32_t e = entryOf(lastCawColorLoaded & 255, selectedSubColor);
    if (slots != nullptr)
        slots[selectedCawIndex][getRealSelectedCawEditorList()] = static_cast<std::int16_t>(e);
    if (e != lastCawColorLoaded)
        _lastTrigger = Trigger::EDITOR_CHANGES_DONE;
}

void AppZEBKROX::hook_declineCawColorPickerChanges() {
    initSelectedColorsFromMemory();
    if (entryOf(selectedMainColor, selectedSubColor) != lastCawColorLoaded)
        _lastTrigger = Trigger::EDITOR_CHANGES_DONE;
}

// ---------------------------------------------------------------------------
// [SECTION] The picked-colour loading view
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_enterLoadPickedColor() {
    cawItemMinLoadTime = -1;
    updateCareerWrestler();
    createCawCharacter(player);
    reuseOrReleaseCharacter1Texture();
}

void AppZEBKROX::hook_tickLoadPickedColor() {
    handleColorPickerPointer();
    if (loadCharacter1(true) != 0)
        return;
    const std::int32_t t = now();
    const std::int32_t inView = std::min(t - _entryTime, _timeout - _entryTime);
    if (inView > LOAD_VIEW_MIN_MS) {
        lastCawColorLoaded = entryOf(selectedMainColor, selectedSubColor);
        _lastTrigger = Trigger::LOADED;
    }
}

} // namespace defaultpkg

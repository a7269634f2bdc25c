// The editor's screen: the grey gradient, the turning 3D preview with a camera eased
// to the highlighted item's framing, the item dots, title, locked notice, arrows and
// name, and in its picker and keyboard modes the colour grids or the name keyboard.
// Background kind 5 repaints it in its last mode behind message screens.
//
// Sections:
//   [SECTION] The editor screen
//   [SECTION] Colour grids
//   [SECTION] The name keyboard
//   [SECTION] Carousel dots
//   [SECTION] View painters

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/ui/UiLocal.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;

// Modes for paintCawEditor: the lists alone, the lists with the name keyboard, or the lists with
// the colour grids. The mode is kept in lastType.
constexpr std::int8_t MODE_LISTS = 0, MODE_KEYBOARD = 1, MODE_PICKER = 2;

constexpr std::int32_t GRADIENT_TOP = 0x212121, GRADIENT_BOTTOM = 0xC8C8C8;
constexpr std::int32_t KEY_BLUE = 0x0C71AC;
constexpr std::int32_t UNTINTED_SWATCH = 0xBABABA;
// Height that a touched swatch or key pops up above its cell. paintKey also moves a touched key's
// label up by the same amount.
constexpr std::int32_t POPUP_HEIGHT = 55;
constexpr std::int32_t LOCKED_NOTICE = 255;

constexpr std::int32_t OUTFIT_LEFT_ARROW = 4, OUTFIT_RIGHT_ARROW = 5;
constexpr std::int32_t OUTFIT_DOT_NEW = 38;
constexpr std::int32_t OUTFIT_BACKSPACE = 40, OUTFIT_ENTER = 41, OUTFIT_SPACE = 42;
constexpr std::int32_t OUTFIT_UNTINTED = 43;
constexpr std::int32_t OUTFIT_BUSY = 106;

constexpr PackedElement TOP_DOTS = element::pack(0, 4, 480, 14);
constexpr PackedElement SUB_DOTS = element::pack(0, 48, 480, 14);
constexpr PackedElement TITLE = element::pack(0, 16, 480, 34);
constexpr PackedElement LEFT_ARROW = element::pack(4, 130, 24, 42);
constexpr PackedElement RIGHT_ARROW = element::pack(452, 130, 24, 42);
constexpr PackedElement NAME_STRIP = element::pack(0, 212, 480, 44);
// These are the middles of LEFT_ARROW and RIGHT_ARROW: 4 + 24/2 = 16, 452 + 24/2 = 464 and 130 +
// 42/2 = 151. The arrow outfits are drawn after _endIf, at these screen positions.
constexpr std::int32_t LEFT_ARROW_X = 16, RIGHT_ARROW_X = 464, ARROW_Y = 151;
// Extra margin given to resolvePointerActions around each arrow's hit area.
constexpr std::int32_t EDITOR_ARROW_MARGIN = 32;

// The main grid is 4 swatches wide with rowCount rows. The shade grid is 5 wide, so its 30 shades
// fill 6 rows.
constexpr std::int32_t MAIN_COLUMNS = 4, SHADE_COLUMNS = 5, SHADES = 30;
// Same ids as the keyboard's grid. Enter covers the cells 20, 21, 31 and 32, and ids 33 to 44 all
// count as the space bar.
constexpr std::int32_t KEY_BACKSPACE = 10, KEY_ENTER = 20, KEY_ENTER_RIGHT = 21, KEY_ENTER_LOWER_LEFT = 31,
                       KEY_ENTER_LOWER_RIGHT = 32, KEY_SPACE = 33, KEY_SPACE_LAST = 44;

// Camera targets by the highlighted entry's label string: height, distance, angle,
// look-at height.
struct Framing {
    std::int32_t y, distance, angle, lookAt;
};

// Labels with no case of their own get the default framing {100, 250, 256, 100}. Labels 12 and -1
// also get the default here, but frameCamera then replaces their angle.
Framing framingFor(std::int32_t label) {
    switch (label) {
    case 15:
        return {130, 100, 280, 165};
    case 16:
    case 17:
        return {120, 200, 300, 110};
    case 18:
    case 19:
        return {100, 200, 256, 40};
    case 20:
        return {60, 150, 300, 10};
    case 21:
        return {140, 130, 280, 150};
    case 22:
        return {100, 170, 300, 80};
    case 23:
        return {100, 200, 256, 100};
    case 24:
    case 25:
        return {140, 130, 350, 150};
    case 26:
    case 27:
        return {100, 130, 280, 150};
    case 28:
        return {120, 130, 180, 130};
    case 29:
        return {150, 130, 360, 140};
    case 30:
        return {150, 130, 520, 120};
    case 31:
        return {100, 130, 290, 120};
    case 32:
        return {100, 400, 100, 100};
    default:
        return {100, 250, 256, 100};
    }
}

// Moves v 30/256 of the way to the target, with the product taken before the shift. For v = 0 and
// target 100: 3000 >> 8 = 11. Coming from below, a gap of 8 or less gives 240 >> 8 = 0, so v stops
// short. Coming from above, the arithmetic shift rounds down, so v = 100 toward 0 gives -3000 >> 8
// = -12, and the step never drops below -1 until v reaches the target.
void ease(std::int32_t& v, std::int32_t target) {
    v += (target - v) * 30 >> 8;
}

// Runs once per editor paint, even when the preview is hidden. The animation is reset to 0 every
// time, and the framing follows the label of the highlighted first-level entry.
void frameCamera() {
    A::cawAnimation = 0;
    const std::int32_t label = A::getCawEditorListStringIndex(A::selectedCawEditorMenuList);
    Framing f = framingFor(label);
    // The angle is stepped by 1 or 3 and wrapped into 0 to 511. It is then used as its own target,
    // so the ease below adds nothing and the step is exact.
    if (label == 12 || label == -1) {
        // Entries without a framing of their own keep the wrestler turning.
        A::cawCameraAngle = (A::cawCameraAngle + (label == 12 ? 1 : 3)) & 511;
        f.angle = A::cawCameraAngle;
    } else if (label == 32) {
        // The animation follows the sub-list selection. For example, sub entry 3 gives 89 + 6 =
        // 95.
        A::cawAnimation = 89 + 2 * A::selectedCawEditorSubMenuList;
    }
    ease(A::cawCameraY, f.y);
    ease(A::cawCameraDistance, f.distance);
    // Not wrapped: a target past 511 is approached from below.
    ease(A::cawCameraAngle, f.angle);
    ease(A::cawLookAtY, f.lookAt);
}

// Entry count of whichever level is in use. The arrows are shown only when it is above 1.
std::int32_t activeListCount() {
    return A::secondCawEditorLevel ? A::Instance->getListItemCount_CawEditorSubMenuList()
                                   : A::Instance->getListItemCount_CawEditorMenuList();
}

// The arrow is clipped to its region only while the pointer is resolved. step goes to
// tickCawEditorLists: -1 for left, +1 for right.
void paintArrow(PackedElement arrow, std::int32_t outfit, std::int32_t x, std::int32_t step) {
    A::_if(arrow, 0, 0);
    bool pressed = false;
    // While this flag is set, the arrow is still drawn but ignores touch, so it stays unpressed.
    if (!A::doNotHandleCawEditorDotPointerSupport) {
        const std::int32_t r = A::resolvePointerActions(
            arrow, arrow, {.actOnDown = true, .actOnRelease = true, .margin = EDITOR_ARROW_MARGIN});
        pressed = (r & A::POINTERACTION_HIGHLIGHT) != 0;
        // An action also counts as pressed, so the frame that moves the list shows the pressed
        // arrow.
        if ((r & A::POINTERACTION_ACT) != 0) {
            A::tickCawEditorLists(step);
            pressed = true;
        }
    }
    A::_endIf();
    // Frame 0 is the pressed or highlighted look, and frame 1 is the resting look.
    A::drawOutfit(A::graphics, outfit, x, ARROW_Y, pressed ? 0 : 1);
}

// True when the highlighted entry is the name. The submenu painter uses this to choose keyboard
// mode.
bool isNameHighlighted() {
    return A::getEffectiveCawItemGroup() == CawItem::GROUP_NAME && A::getRealSelectedCawEditorList() == 0;
}

// A panel of black from (x - 1, y - 1), its corner pixels left out.
void fillPanel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    A::graphics->setColor(0);
    // The two rects overlap to span x - 1 to x + w - 2 and y - 1 to y + h - 2.
    A::graphics->fillRect(x, y - 1, w - 2, h);
    A::graphics->fillRect(x - 1, y, w, h - 2);
}

// Touch beats selection in both branches. In the main picker a selected swatch gets the white
// ring. Elsewhere the selection shows the grey ring (state 2), and only in the sub picker and
// loading views. Otherwise the swatch of the colour loaded on the item gets state 2.
std::int32_t mainKeyState(std::int32_t k, std::int32_t shownMain) {
    const bool selected = k == A::selectedMainColor;
    const bool touched = k == A::pointerSelectedMainColor;
    if (A::_currentView == View::CawColorPicker) {
        if (touched)
            return A::HIGHLIGHT_TYPE_SELECTED_TOUCH;
        if (selected)
            return A::HIGHLIGHT_TYPE_SELECTED;
    } else {
        if (touched)
            return A::HIGHLIGHT_TYPE_SELECTED_TOUCH;
        if (selected &&
            (A::_currentView == View::CawSubColorPicker || A::_currentView == View::LoadPickedColor))
            return 2;
    }
    return k == shownMain ? 2 : 0;
}

// Checks run in order, and the first match wins. While loading, the selected shade gets the grey
// ring.
std::int32_t shadeKeyState(std::int32_t s, std::int32_t shownMain, std::int32_t shownShade) {
    const std::int32_t view = A::_currentView;
    if (view == View::LoadPickedColor && s == A::selectedSubColor)
        return 2;
    // The loaded shade is marked only when the grid shows its main colour and the shade is not the
    // current selection.
    if (s == shownShade && s != A::selectedSubColor && shownMain == A::selectedMainColor)
        return 2;
    // The selection gets the white ring in the sub picker, or in the main picker when its main
    // colour is the shown one. In every other case only a touched shade is marked.
    if (view == View::CawSubColorPicker ||
        (view == View::CawColorPicker && shownMain == A::selectedMainColor)) {
        if (s == A::selectedSubColor)
            return A::HIGHLIGHT_TYPE_SELECTED;
        return s == A::pointerSelectedSubColor ? A::HIGHLIGHT_TYPE_SELECTED_TOUCH : 0;
    }
    return s == A::pointerSelectedSubColor ? A::HIGHLIGHT_TYPE_SELECTED_TOUCH : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The editor screen
// ---------------------------------------------------------------------------

void AppZEBKROX::paintCawEditor(std::int8_t mode, bool showInfo, bool showArrows, bool showPreview) {
    // Stored before any drawing. showArrows and showPreview are not stored.
    lastType = mode;
    lastShowInfo = showInfo;
    // Covers the full canvas height. Everything after this paints over it, so the gradient must
    // come first.
    fillVerticalGradient(GRADIENT_TOP, GRADIENT_BOTTOM, 0, ch, true);
    frameCamera();

    // Read once. The same value goes to the 3D preview and decides whether the notice is shown.
    const bool locked = Instance->hook_isCawOptionLocked();
    if (showPreview)
        paintCAWEditorM3G(locked);

    _if(TOP_DOTS, 0, 0);
    // Top dots are level 0 and are drawn active only while the first level is in use.
    paintOptionDots(Instance->getListItemCount_CawEditorMenuList(), selectedCawEditorMenuList,
                    !secondCawEditorLevel, 0);
    _endIf();
    // Sub-level dots appear only in list mode and only at the second level.
    if (mode == MODE_LISTS && secondCawEditorLevel) {
        _if(SUB_DOTS, 0, 0);
        paintOptionDots(Instance->getListItemCount_CawEditorSubMenuList(), selectedCawEditorSubMenuList, true,
                        1);
        _endIf();
    }

    _if(TITLE, 0, 0);
    drawString(CFonts::DEFAULT, Instance->getListItemLabel_CawEditorMenuList(selectedCawEditorMenuList),
               cw / 2, ch / 2, CENTRED);
    _endIf();

    if (locked)
        paintLockedMessage(LOCKED_NOTICE);

    if (showArrows && activeListCount() > 1) {
        paintArrow(LEFT_ARROW, OUTFIT_LEFT_ARROW, LEFT_ARROW_X, -1);
        paintArrow(RIGHT_ARROW, OUTFIT_RIGHT_ARROW, RIGHT_ARROW_X, 1);
    }

    // At the first level the stored name is shown. Keyboard mode instead shows the raw buffer,
    // untrimmed, in the same strip.
    if (!secondCawEditorLevel && showPreview && isNameHighlighted()) {
        _if(NAME_STRIP, 0, 0);
        paintWrestlerName(CAW_NAME[selectedCawIndex], true);
        _endIf();
    }

    // Grids and keyboard are painted last, over the preview, dots and arrows.
    if (mode == MODE_PICKER) {
        paintColorPicker();
    } else if (mode == MODE_KEYBOARD) {
        paintVirtualKeyboard();
        _if(NAME_STRIP, 0, 0);
        paintWrestlerName(sb->toString(), false);
        _endIf();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Colour grids
// ---------------------------------------------------------------------------

void AppZEBKROX::paintColorPicker() {
    // Layout is rebuilt on every paint, before any position is read.
    initColorPickerLayout();
    // lastCawColorLoaded keeps the main colour in bits 0 to 7 and the shade in bits 8 to 15. For
    // example, 0x0307 gives main 7 and shade 3.
    const std::int32_t shownMain = lastCawColorLoaded & 255;
    const std::int32_t shownShade = lastCawColorLoaded >> 8 & 255;

    fillPanel(colorPickerStartX, colorPickerStartY, colorPickerBgWidth, colorPickerBgHeight);
    // Row-major with a 1 px gap. With 4 columns, k = 5 sits in column 1, row 1, at start +
    // (colorKeyWidth + 1), start + (colorKeyHeight + 1).
    for (std::int32_t k = 0; k < rowCount * MAIN_COLUMNS; ++k) {
        const std::int32_t x = colorPickerStartX + k % MAIN_COLUMNS * (colorKeyWidth + 1);
        const std::int32_t y = colorPickerStartY + k / MAIN_COLUMNS * (colorKeyHeight + 1);
        paintColorKey(x, y, colorKeyWidth, colorKeyHeight, colors[k], false, k, mainKeyState(k, shownMain));
    }

    // The body group gets only the main grid.
    if (getEffectiveCawItemGroup() == CawItem::GROUP_BODY)
        return;
    fillPanel(subColorPickerStartX, subColorPickerStartY, subColorPickerBgWidth, subColorPickerBgHeight);
    const std::int32_t w = subColorPickerColorKeyWidth;
    for (std::int32_t s = 0; s < SHADES; ++s) {
        const std::int32_t x = subColorPickerStartX + s % SHADE_COLUMNS * (w + 1);
        const std::int32_t y = subColorPickerStartY + s / SHADE_COLUMNS * (w + 1);
        // Shades are built from the main grid's selection, not from the loaded colour. This lets
        // the shade grid follow the cursor in the main grid.
        paintColorKey(x, y, subColorPickerColorKeyWidth, subColorPickerColorKeyHeight,
                      colorPickerValuesToColor(selectedMainColor, s), true, s,
                      shadeKeyState(s, shownMain, shownShade));
    }
}

// The swatch is two overlapping rects with the corner pixels left out. The two unnamed parameters
// are not used. A colour of -1 means untinted.
void AppZEBKROX::paintColorKey(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               std::int32_t colour, bool, std::int32_t, std::int32_t state) {
    const bool untinted = colour == -1;
    if (untinted)
        colour = UNTINTED_SWATCH;
    Ref<Graphics> g = graphics;
    g->setColor(colour);
    g->fillRect(x, y + 1, w, h - 2);
    g->fillRect(x + 1, y, w - 2, h);

    // State SELECTED gets a white ring and state 2 a grey one. Each ring sits 1 px outside the
    // sides, with corner dots inside the cut corners.
    if (state == HIGHLIGHT_TYPE_SELECTED || state == 2) {
        g->setColor(state == HIGHLIGHT_TYPE_SELECTED ? CColors::WHITE : CColors::CAW_COLOR_PICKER_UNSELECTED);
        g->fillRect(x + 1, y - 1, w - 2, 1);
        g->fillRect(x + 1, y + h, w - 2, 1);
        g->fillRect(x - 1, y + 1, 1, h - 2);
        g->fillRect(x + w, y + 1, 1, h - 2);
        g->fillRect(x, y, 1, 1);
        g->fillRect(x + w - 1, y, 1, 1);
        g->fillRect(x, y + h - 1, 1, 1);
        g->fillRect(x + w - 1, y + h - 1, 1, 1);
    } else if (state == HIGHLIGHT_TYPE_SELECTED_TOUCH) {
        // The key pops up: a funnel of its colour widening by 9 px on each side.
        const std::int32_t top = y - POPUP_HEIGHT;
        // The two triangles fill the funnel from the key's top edge up to the row POPUP_HEIGHT
        // above, spanning x - 10 to x + w + 9. A white outline is then drawn on the funnel and on
        // the key's lower sides.
        fillTriangle(g, x - 1, y, x - 10, top, x + w + 9, top);
        fillTriangle(g, x + w, y, x + w + 9, top, x - 1, y);
        g->fillRect(x, y, w, 1);
        g->setColor(CColors::WHITE);
        drawLine(g, x - 1, y, x - 10, top);
        drawLine(g, x + w, y, x + w + 9, top);
        drawLine(g, x - 10, top, x + w + 9, top);
        g->fillRect(x + 1, y + h, w - 2, 1);
        g->fillRect(x - 1, y + 1, 1, h - 2);
        g->fillRect(x + w, y + 1, 1, h - 2);
        g->fillRect(x, y + h - 1, 1, 1);
        g->fillRect(x + w - 1, y + h - 1, 1, 1);
    }
    // Untinted swatches get their marker drawn over the grey, at the key's corner.
    if (untinted)
        drawOutfit(g, OUTFIT_UNTINTED, x, y, 0);
}

// ---------------------------------------------------------------------------
// [SECTION] The name keyboard
// ---------------------------------------------------------------------------

void AppZEBKROX::paintVirtualKeyboard() {
    // Ids 21, 31 and 32 have no rect and are skipped. The space bar is painted once, as id 33.
    for (std::int32_t id = 0; id <= KEY_SPACE; ++id) {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        if (!getKeyRect(id, &x, &y, &w, &h))
            continue;
        bool highlighted = false;
        // Enter and space are single keys on screen, so any of their cell ids highlights them.
        if (id == KEY_ENTER)
            highlighted = selectedKeyId == KEY_ENTER || selectedKeyId == KEY_ENTER_RIGHT ||
                          selectedKeyId == KEY_ENTER_LOWER_LEFT || selectedKeyId == KEY_ENTER_LOWER_RIGHT;
        else if (id == KEY_SPACE)
            highlighted = selectedKeyId >= KEY_SPACE && selectedKeyId <= KEY_SPACE_LAST;
        else
            highlighted = selectedKeyId == id;
        // A touch gives the popup look. A key or trigger selection gives the blue look.
        const std::int32_t state =
            highlighted ? (pointerSelect ? HIGHLIGHT_TYPE_SELECTED_TOUCH : HIGHLIGHT_TYPE_SELECTED) : 0;
        paintKey(x, y, w, h, id, state);
    }
}

void AppZEBKROX::paintKey(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t id,
                          std::int32_t state) {
    // The top edge and the label move by o. For a touched key with h = 30 at y = 100, the label
    // centre is 100 + 15 - 55 = 60.
    const std::int32_t o = state == HIGHLIGHT_TYPE_SELECTED         ? -2
                           : state == HIGHLIGHT_TYPE_SELECTED_TOUCH ? -POPUP_HEIGHT
                                                                    : 0;
    const std::int32_t font = state == HIGHLIGHT_TYPE_SELECTED_TOUCH ? CFonts::DEFAULT : CFonts::NAME;
    Ref<Graphics> g = graphics;
    if (state == HIGHLIGHT_TYPE_SELECTED) {
        g->setColor(KEY_BLUE);
        // A selected key is blue from y - 2 down to y + h. It is 2 px taller, with the extra
        // height at the top.
        g->fillRect(x, y + o + 1, w, h - o - 2);
        g->fillRect(x + 1, y + o, w - 2, h - o);
        g->setColor(CColors::WHITE);
        g->fillRect(x + 1, y + o, w - 2, 1);
        g->fillRect(x + 1, y + h - 1, w - 2, 1);
        g->fillRect(x, y + o + 1, 1, h - o - 2);
        g->fillRect(x + w - 1, y + o + 1, 1, h - o - 2);
    } else if (state == HIGHLIGHT_TYPE_SELECTED_TOUCH) {
        const std::int32_t top = y - POPUP_HEIGHT;
        g->setColor(KEY_BLUE);
        // A touched key gets a blue funnel and a full blue body, then a white outline around both.
        fillTriangle(g, x, y, x - 10, top, x + w + 10, top);
        fillTriangle(g, x + w, y, x + w + 10, top, x, y);
        g->fillRect(x, y, w, h);
        g->setColor(CColors::WHITE);
        drawLine(g, x, y, x - 10, top);
        drawLine(g, x + w, y, x + w + 10, top);
        drawLine(g, x - 10, top, x + w + 10, top);
        drawLine(g, x, y, x, y + h);
        drawLine(g, x + w, y, x + w, y + h);
        drawLine(g, x, y + h, x + w, y + h);
    } else {
        // An unselected key is a black rect with the corner pixels left out.
        g->setColor(0);
        g->fillRect(x, y + 1, w, h - 2);
        g->fillRect(x + 1, y, w - 2, h);
    }

    const std::int32_t cx = x + w / 2;
    const std::int32_t cy = y + h / 2 + o;
    if (id == KEY_BACKSPACE)
        drawOutfit(g, OUTFIT_BACKSPACE, cx, cy, 0);
    else if (id == KEY_ENTER || id == KEY_ENTER_RIGHT || id == KEY_ENTER_LOWER_LEFT ||
             id == KEY_ENTER_LOWER_RIGHT)
        drawOutfit(g, OUTFIT_ENTER, cx, cy, 0);
    else if (id >= KEY_SPACE && id <= KEY_SPACE_LAST)
        drawOutfit(g, OUTFIT_SPACE, cx, cy, 0);
    else
        drawString(font, String::valueOf(KEY_IDS[id]), cx, cy, CENTRED);
}

// ---------------------------------------------------------------------------
// [SECTION] Carousel dots
// ---------------------------------------------------------------------------

void AppZEBKROX::paintOptionDotCaw(std::int32_t x, std::int32_t y, std::int32_t selected, std::int32_t index,
                                   std::int32_t level, bool active) {
    // The item id is the level's start id plus the dot's index.
    std::int32_t id = (level == 0 ? getFirstLevelCawItemStartId() : cawSecondLevelStartId) + index;
    if (level == 0 && currentItemGroup == CAW_GROUP_NEW_CHARACTER) {
        // A new character's first level lists the body, then the hair lists, then the name.
        const std::int32_t body = CAW_ITEM_CHILD_COUNT[CawItem::GROUP_BODY];
        const std::int32_t hair = CAW_ITEM_CHILD_COUNT[CawItem::GROUP_HAIR];
        if (index < body)
            id = CAW_ITEM_FIRST_LEVEL_START_INDEX[CawItem::GROUP_BODY] + index;
        else if (index < body + hair)
            id = CAW_ITEM_FIRST_LEVEL_START_INDEX[CawItem::GROUP_HAIR] + index - body;
        else
            id = CawItem::NAME;
    }
    // Order of checks: an inactive dot is locked, then an item newly unlocked for this slot, then
    // the locked item set, then plain. Negative ids skip both lookups.
    std::int32_t outfit = Outfit::DotPlain;
    if (!active)
        outfit = Outfit::DotLocked;
    else if (id >= 0 && hasCawItem(CAW_ITEM_NEW_UNLOCKS[selectedCawIndex], id))
        outfit = OUTFIT_DOT_NEW;
    else if (id >= 0 && hasCawItem(CAW_ITEM_LOCKED, id))
        outfit = Outfit::DotLocked;
    drawOutfit(graphics, outfit, x, y, selected);
    // Each dot resolves its own pointer controls. selected == 1 marks the highlighted dot.
    resolveCawEditorPointerControls(index, x, y, active, selected == 1, id);
}

// ---------------------------------------------------------------------------
// [SECTION] View painters
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_CawEditor() {
    paintCawEditor(MODE_LISTS, false, true, true);
    paintButtons(false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_CawEditorSubMenu() {
    // The name entry opens the keyboard. Otherwise the grids open only when the hook asks for
    // them.
    std::int8_t mode = MODE_LISTS;
    if (isNameHighlighted())
        mode = MODE_KEYBOARD;
    else if (hook_isCawColorPickerNeeded())
        mode = MODE_PICKER;
    paintCawEditor(mode, false, true, true);
    paintButtons(false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_CawVirtualKeyboard() {
    // The keyboard view hides both the arrows and the preview.
    paintCawEditor(MODE_KEYBOARD, false, false, false);
    paintButtons(false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_CawColorPicker() {
    // The picker hides the arrows but keeps the preview turning.
    paintCawEditor(MODE_PICKER, false, false, true);
    paintButtons(false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_CawSubColorPicker() {
    // Shares the picker's painting. mainKeyState and shadeKeyState tell the two apart through
    // _currentView.
    paintView_CawColorPicker();
}

void AppZEBKROX::paintView_LoadPickedColor() {
    paintCawEditor(MODE_PICKER, false, false, true);
    _enterScreenFrame(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // The busy outfit is drawn in a full-screen frame, centred, with tickNumber choosing its
    // frame.
    drawOutfit(graphics, OUTFIT_BUSY, cw / 2, ch / 2, tickNumber);
    _endIf();
}

} // namespace defaultpkg

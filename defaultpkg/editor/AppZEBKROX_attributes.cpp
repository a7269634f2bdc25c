// A created wrestler's attributes and wrestling style: the ceilings the style gives,
// the points the career owes and those saved, the add-attributes menu's working copies
// with its sliders and automatic assignment, the style choice, and the screens of both
// with the bars of the add-attributes rows.
//
// Sections:
//   [SECTION] Ceilings and points
//   [SECTION] The add-attributes menu
//   [SECTION] The style choice
//   [SECTION] Lists and texts
//   [SECTION] Screens
//   [SECTION] The add-attributes rows

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/editor/EditorLocal.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t STYLE_COUNT = 6;
// A new career's style; also the table row read before a style is chosen.
constexpr std::int32_t NO_STYLE = 7;
constexpr std::int32_t PRIMARY_CEILING = 10;
constexpr std::int32_t CEILING = 8;

constexpr std::int32_t POINTS_PER_MILESTONE = 4;
constexpr std::int32_t ATTRIBUTE_MILESTONES = 16; // rows 0-15 of table 13
// Past this stage the style scene has been played; it owes one milestone's points.
constexpr std::int32_t STYLE_SCENE_STAGE = 13;

constexpr PackedElement TITLE = element::pack(0, 0, 480, 40);
constexpr PackedElement POINTS_LEFT = element::pack(0, 37, 480, 25);
constexpr std::int32_t ATTRIBUTES_LIST_KIND = 6;

// Outfit 28: 27-px pieces. 0-2 capacity, 3-5 added, 6-8 added highlighted (left cap,
// middle, right cap); 9 and 10 the gradient's caps; 11 and 12 the hatch.
constexpr std::int32_t PIECE = 27;
constexpr std::int32_t PIECE_CAPACITY = 0;
constexpr std::int32_t PIECE_ADDED = 3;
constexpr std::int32_t PIECE_ADDED_HIGHLIGHTED = 6;
constexpr std::int32_t PIECE_GRADIENT_LEFT = 9;
constexpr std::int32_t PIECE_GRADIENT_RIGHT = 10;
constexpr std::int32_t PIECE_HATCH = 11;
constexpr std::int32_t PIECE_HATCH_HIGHLIGHTED = 12;
constexpr std::int32_t MIDDLE = 1;
constexpr std::int32_t RIGHT = 2;

// The saved points' gradient, left to right in two halves: the darker pair below and
// on the top line, the lighter one above and on the bottom line.
struct GradientHalf {
    std::int32_t darkLeft, darkRight, lightLeft, lightRight;
};
constexpr GradientHalf GRADIENT_FIRST = {0x03230A, 0x06D551, 0x7A887C, 0x79E4A0};
constexpr GradientHalf GRADIENT_SECOND = {0x06D551, 0x21C4BF, 0x79E4A0, 0x87DBD7};

// The slot's style as a row of table 17. A damaged game file may hold any byte: what
// is not a style of the career reads as no style.
std::int32_t styleRow() {
    const std::int32_t s = A::CAW_WRESTLING_STYLE[A::selectedCawIndex];
    return s >= 0 && s < STYLE_COUNT ? s : NO_STYLE;
}

std::int32_t styleAttribute(std::int32_t row, std::int32_t column) {
    return A::readDatabase(Table::STYLE_ATTRIBUTES, row, column);
}

const A::Array<std::int8_t>& savedAttributes() {
    return A::CAW_ATTRIBUTES[A::selectedCawIndex];
}

// The ceiling of attribute i under the slot's style.
std::int32_t ceilingOf(std::int32_t i) {
    const std::int32_t s = styleRow();
    if (s == NO_STYLE)
        return CEILING;
    return i == styleAttribute(s, 0) || i == styleAttribute(s, 1) ? PRIMARY_CEILING : CEILING;
}

// p points of a row cw wide: ten points fill it exactly, the remainder of cw / 10
// spread one pixel each over the first points.
std::int32_t pointsWidth(std::int32_t p) {
    const std::int32_t u = A::cw / 10;
    const std::int32_t r = A::cw % 10;
    return p * u + A::min(r, p);
}

void fillGradientHalf(std::int32_t x, std::int32_t w, const GradientHalf& c) {
    const std::int32_t ch = A::ch;
    A::fillHorizontalGradientRect(A::graphics, x, 3 * ch / 5, w, ch / 2, c.darkLeft, c.darkRight);
    A::fillHorizontalGradientRect(A::graphics, x, ch - 1, w, 1, c.lightLeft, c.lightRight);
    A::fillHorizontalGradientRect(A::graphics, x, 0, w, 3 * ch / 5, c.lightLeft, c.lightRight);
    A::fillHorizontalGradientRect(A::graphics, x, 0, w, 1, c.darkLeft, c.darkRight);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Ceilings and points
// ---------------------------------------------------------------------------

void AppZEBKROX::initAttributes() {
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i)
        ATTRIBUTE_MAX_POINTS[i] = static_cast<std::int8_t>(ceilingOf(i));
}

std::int32_t AppZEBKROX::getAttributesAssignedCount() {
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i)
        sum += savedAttributes()[i];
    return sum;
}

std::int32_t AppZEBKROX::getAttributesAssignedShouldCount() {
    const std::int32_t fame = CAW_FAME[selectedCawIndex];
    std::int32_t owed = 0;
    for (std::int32_t row = 0; row < ATTRIBUTE_MILESTONES; ++row) {
        if (readDatabase(Table::FAME_MILESTONES, row, 0) > fame)
            break;
        owed += POINTS_PER_MILESTONE;
    }
    if (CAW_CAREER_PROGRESS[selectedCawIndex] > STYLE_SCENE_STAGE)
        owed += POINTS_PER_MILESTONE;
    // A wrestler without a style (a career past the style scene without one) has room
    // for fewer points than a whole career gives: what cannot be spent is not owed.
    std::int32_t ceilings = 0;
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i)
        ceilings += ceilingOf(i);
    return min(owed, ceilings);
}

std::int32_t AppZEBKROX::getAttributePointsRoom() {
    std::int32_t room = 0;
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i)
        room += max(0, ceilingOf(i) - savedAttributes()[i]);
    return room;
}

namespace {

// The points owed and not yet assigned, as many as the attributes can still take (an
// attribute above its ceiling, in a damaged slot, makes no room).
std::int32_t pointsToAssign() {
    const std::int32_t due = A::getAttributesAssignedShouldCount() - A::getAttributesAssignedCount();
    return A::max(0, A::min(due, A::getAttributePointsRoom()));
}

} // namespace

void AppZEBKROX::hook_giveNotAssignedAttributePointsRemaining() {
    attributePointsLeft = pointsToAssign();
    attributePointsLeftStart = attributePointsLeft;
}

bool AppZEBKROX::hook_isNotAssignedAttributePointsRemaining() {
    return pointsToAssign() > 0;
}

bool AppZEBKROX::hook_isAttributePointsLeft() {
    return attributePointsLeft > 0;
}

// Tests the points, not the style: a slot past the style scene with no point saved
// has not been through the style menu (the menu ends with points assigned).
bool AppZEBKROX::hook_isWrestlingStyleNotSelectedButShouldBe() {
    return getAttributesAssignedCount() == 0 && CAW_CAREER_PROGRESS[selectedCawIndex] > STYLE_SCENE_STAGE;
}

// ---------------------------------------------------------------------------
// [SECTION] The add-attributes menu
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initAddAttributes() {
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i) {
        CURRENT_ATTRIBUTE_POINTS[i] = savedAttributes()[i];
        START_ATTRIBUTE_POINTS[i] = savedAttributes()[i];
    }
    // Nothing was given automatically this time: the rows show no hatch left over from
    // an earlier style menu.
    primary1PointsAutoAdd = 0;
    primary2PointsAutoAdd = 0;
}

void AppZEBKROX::hook_initAddAttributesMenu() {
    setAttributePointsLeft();
}

void AppZEBKROX::hook_tickAddAtributesMenu() {
    hook_tickVerticalMenu();
}

void AppZEBKROX::setAttributePointsLeft() {
    Ref<StringBuffer> buffer = initStringBuffer(getString(Text::POINTS_LEFT));
    expandTag(buffer, 0, String::valueOf(attributePointsLeft));
    pointsLeftString = buffer->toString();
}

void AppZEBKROX::adjustAttribute(std::int32_t delta) {
    CURRENT_ATTRIBUTE_POINTS[selectedAddAttributesList] =
        static_cast<std::int8_t>(CURRENT_ATTRIBUTE_POINTS[selectedAddAttributesList] + delta);
    attributePointsLeft -= delta;
    Instance->setAttributePointsLeft();
    resetAllKeys();
    _actions = 0;
    _repaintRequested = true;
    refreshCommands();
}

// A quarter of the points left to each primary, each up to 10, laid below the sliders'
// floor so that they cannot be taken back.
void AppZEBKROX::hook_autoAssignPrimaryAttributes() {
    const std::int32_t s = styleRow();
    primaryAttribute1 = styleAttribute(s, 0);
    primaryAttribute2 = styleAttribute(s, 1);
    primary1PointsAutoAdd = 0;
    primary2PointsAutoAdd = 0;
    const Array<std::int8_t>& saved = savedAttributes();
    const std::int32_t n = attributePointsLeft / 4;
    for (std::int32_t k = 0; k < n; ++k) {
        if (saved[primaryAttribute1] + primary1PointsAutoAdd != PRIMARY_CEILING)
            ++primary1PointsAutoAdd;
        if (saved[primaryAttribute2] + primary2PointsAutoAdd != PRIMARY_CEILING)
            ++primary2PointsAutoAdd;
    }
    attributePointsLeft -= primary1PointsAutoAdd + primary2PointsAutoAdd;
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i) {
        std::int32_t v = saved[i];
        if (i == primaryAttribute1)
            v += primary1PointsAutoAdd;
        else if (i == primaryAttribute2)
            v += primary2PointsAutoAdd;
        CURRENT_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(v);
        START_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(v);
    }
}

// Every point left, one at a time: the primaries in turns (the lower first, the first
// on a tie) until both are full, then the rest in the order of the style's row.
void AppZEBKROX::hook_autoAssignAttributes() {
    const Array<std::int8_t>& c = CURRENT_ATTRIBUTE_POINTS;
    const Array<std::int8_t>& m = ATTRIBUTE_MAX_POINTS;
    const std::int32_t s = styleRow();
    while (attributePointsLeft > 0) {
        const std::int32_t a = styleAttribute(s, 0);
        const std::int32_t b = styleAttribute(s, 1);
        std::int32_t chosen = -1;
        if (c[a] < m[a] && c[a] <= c[b])
            chosen = a;
        else if (c[b] < m[b] && c[b] <= c[a])
            chosen = b;
        else if (c[a] < m[a])
            chosen = a;
        else if (c[b] < m[b])
            chosen = b;
        for (std::int32_t k = 2; chosen < 0 && k < ATTRIBUTE_COUNT; ++k) {
            const std::int32_t i = styleAttribute(s, k);
            if (c[i] != m[i])
                chosen = i;
        }
        if (chosen < 0) {
            // Every attribute full (only a damaged slot owes more than the ceilings
            // hold): the points left cannot be spent, so the menu can be finished.
            attributePointsLeft = 0;
            break;
        }
        c[chosen] = static_cast<std::int8_t>(c[chosen] + 1);
        --attributePointsLeft;
    }
    setAttributePointsLeft();
    refreshCommands();
}

void AppZEBKROX::hook_setAttributes() {
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i)
        savedAttributes()[i] = CURRENT_ATTRIBUTE_POINTS[i];
}

// ---------------------------------------------------------------------------
// [SECTION] The style choice
// ---------------------------------------------------------------------------

// The page moves through the section header; the tick only keeps the selection.
void AppZEBKROX::hook_tickWrestlingStyleMenu() {
    selectedWrestlingStyleList =
        getSelectedItemInHorizontalList(Instance->getListItemCount_WrestlingStyleList(),
                                        selectedWrestlingStyleList, Trigger::WRESTLING_STYLE_PAGE);
}

void AppZEBKROX::hook_setWrestlingStyle() {
    CAW_WRESTLING_STYLE[selectedCawIndex] = static_cast<std::int8_t>(selectedWrestlingStyleList);
    initAttributes();
}

// ---------------------------------------------------------------------------
// [SECTION] Lists and texts
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_WrestlingStyleList() {
    return STYLE_COUNT;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_WrestlingStyleList(std::int32_t index) {
    return index >= 0 && index < STYLE_COUNT ? getString(Text::STYLE_NAMES + index) : nullptr;
}

std::int32_t AppZEBKROX::getListItemCount_AddAttributesList() {
    return ATTRIBUTE_COUNT;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_AddAttributesList(std::int32_t index) {
    return index >= 0 && index < ATTRIBUTE_COUNT ? getString(Text::ATTRIBUTE_NAMES + index) : nullptr;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_WrestlingStyleMenuEnter() {
    return getString(Text::STYLE_MENU_ENTER);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_WrestlingStyleMenu() {
    return getString(Text::STYLE_DESCRIPTIONS + selectedWrestlingStyleList);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_AttributeInfo() {
    return getString(Text::ATTRIBUTE_INFOS + selectedAddAttributesList);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_WrestlingStyleAlert() {
    Ref<StringBuffer> buffer = initStringBuffer(getString(Text::STYLE_CONFIRM));
    expandTag(buffer, 0, getString(Text::STYLE_NAMES + selectedWrestlingStyleList));
    return buffer->toString();
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_AddAttributesEnter() {
    Ref<StringBuffer> buffer = initStringBuffer(getString(Text::ADD_ATTRIBUTES_ENTER));
    expandTag(buffer, 0, String::valueOf(attributePointsLeft));
    return buffer->toString();
}

// "+n name" centred in the header font for every attribute raised in the menu.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_AttributesAssigned() {
    Ref<StringBuffer> buffer = initStringBuffer(getString(Text::ATTRIBUTES_IMPROVED));
    buffer->append(u"||");
    const Array<std::int8_t>& saved = savedAttributes();
    for (std::int32_t i = 0; i < ATTRIBUTE_COUNT; ++i) {
        if (CURRENT_ATTRIBUTE_POINTS[i] == saved[i])
            continue;
        buffer->append(u"{h}{c}+");
        buffer->append(static_cast<std::int32_t>(CURRENT_ATTRIBUTE_POINTS[i] - saved[i]));
        buffer->append(u" ");
        buffer->append(getString(Text::ATTRIBUTE_NAMES + i));
        buffer->append(u"|");
    }
    return buffer->toString();
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

void AppZEBKROX::paintView_LoadAddAttributesMenu() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::CAREER);
}

void AppZEBKROX::paintView_LoadWrestlingStyleMenu() {
    paintProgressScreen(nullptr, Text::LOADING, CUIBackground::BLANK);
}

void AppZEBKROX::paintView_WrestlingStyleMenuEnter() {
    paintTextBoxScreen(getString(Text::STYLE_TITLE), CUIBackground::CAREER, false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_WrestlingStyleMenu() {
    paintSectionTextBoxScreen(getString(Text::STYLE_TITLE),
                              Instance->getListItemLabel_WrestlingStyleList(selectedWrestlingStyleList),
                              selectedWrestlingStyleList, Instance->getListItemCount_WrestlingStyleList(),
                              CUIBackground::CAREER);
    paintPointerFlash();
}

void AppZEBKROX::paintView_WrestlingStyleAlert() {
    paintTextBoxScreen(getString(Text::STYLE_ALERT_TITLE), CUIBackground::CAREER, false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_AddAttributesEnter() {
    paintTextBoxScreen(getString(Text::REWARDS_TITLE), CUIBackground::CAREER, false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_AttributesAssigned() {
    paintTextBoxScreen(getString(Text::ATTRIBUTES_TITLE), CUIBackground::CAREER, false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_AttributeInfo() {
    paintTextBoxScreen(getString(Text::ATTRIBUTE_NAMES + selectedAddAttributesList), CUIBackground::CAREER,
                       false);
    paintPointerFlash();
}

void AppZEBKROX::paintView_SaveAttributes() {
    paintProgressScreen(nullptr, Text::SAVING, CUIBackground::CAREER);
    paintPointerFlash();
}

void AppZEBKROX::paintView_SaveAttributesFailed() {
    paintMessageScreen(nullptr, CUIBackground::CAREER);
    paintPointerFlash();
}

void AppZEBKROX::paintView_AddAttributesMenu() {
    paintBackground(CUIBackground::CAREER);
    paintListBox(ATTRIBUTES_LIST_KIND, 0);
    _if(TITLE, 0, 0);
    drawTitleBar(getString(Text::ATTRIBUTES_TITLE));
    _endIf();
    _if(POINTS_LEFT, 0, 0);
    drawString(CFonts::SMALL, pointsLeftString, cw / 2, ch / 2, CENTRED);
    _endIf();
    paintButtons(false);
    paintPointerFlash();
}

// ---------------------------------------------------------------------------
// [SECTION] The add-attributes rows
// ---------------------------------------------------------------------------

// Later layers cover earlier ones: left to right the saved points' gradient, the
// automatically added points (hatched), those added in this menu, the room left.
void AppZEBKROX::drawAddAttributeListItemBackground(std::int32_t attribute, bool highlighted) {
    const std::int32_t wMax = pointsWidth(ATTRIBUTE_MAX_POINTS[attribute]);
    const std::int32_t wCur = pointsWidth(CURRENT_ATTRIBUTE_POINTS[attribute]);
    const std::int32_t wStart = pointsWidth(START_ATTRIBUTE_POINTS[attribute]);
    const std::int32_t autoAdded = attribute == primaryAttribute1   ? primary1PointsAutoAdd
                                   : attribute == primaryAttribute2 ? primary2PointsAutoAdd
                                                                    : 0;
    const std::int32_t wSaved = pointsWidth(START_ATTRIBUTE_POINTS[attribute] - autoAdded);

    drawMenuShadow(highlighted, 2, wMax);
    drawAddAttributeListItemBackground(false, wMax, wMax, PIECE_CAPACITY, PIECE_CAPACITY, false);
    drawAddAttributeListItemBackground(highlighted, wCur, wMax, PIECE_ADDED_HIGHLIGHTED, PIECE_ADDED, false);
    drawAddAttributeListItemBackground(highlighted, wStart, wMax, PIECE_ADDED_HIGHLIGHTED, PIECE_ADDED, true);
    drawAddAttributeListItemGradientBackground(wSaved, wMax);
}

void AppZEBKROX::drawAddAttributeListItemBackground(bool highlighted, std::int32_t clipWidth,
                                                    std::int32_t fullWidth, std::int32_t pieceHighlighted,
                                                    std::int32_t pieceNormal, bool overlay) {
    saveClip(graphics);
    setClip(graphics, 0, 0, clipWidth, ch);
    if (clipWidth < 0) {
        restoreClip(graphics);
        return;
    }
    const std::int32_t b = highlighted ? pieceHighlighted : pieceNormal;
    const std::int32_t o = highlighted ? PIECE_HATCH_HIGHLIGHTED : PIECE_HATCH;
    auto piece = [&](std::int32_t x, std::int32_t time) {
        drawOutfit(graphics, Outfit::AttributeBar, x, 0, time);
        if (overlay)
            drawOutfit(graphics, Outfit::AttributeBar, x, 0, o);
    };

    piece(0, b);
    const std::int32_t middle = fullWidth - 2 * PIECE;
    const std::int32_t n = middle / PIECE + (middle % PIECE != 0 ? 1 : 0);
    if (n > 0 && clipWidth >= PIECE) {
        for (std::int32_t k = 0; k < n; ++k) {
            const std::int32_t x = PIECE + PIECE * k;
            if (clipWidth < x) {
                restoreClip(graphics);
                return;
            }
            piece(x, b + MIDDLE);
        }
    }
    if (clipWidth >= fullWidth - PIECE)
        piece(fullWidth - PIECE, b + RIGHT);
    restoreClip(graphics);
}

void AppZEBKROX::drawAddAttributeListItemGradientBackground(std::int32_t clipWidth, std::int32_t fullWidth) {
    const std::int32_t h = (fullWidth - 2 * PIECE) >> 1;
    saveClip(graphics);
    setClip(graphics, 0, 0, clipWidth, ch);
    drawOutfit(graphics, Outfit::AttributeBar, 0, 0, PIECE_GRADIENT_LEFT);
    if (clipWidth < PIECE) {
        restoreClip(graphics);
        return;
    }
    fillGradientHalf(PIECE, h, GRADIENT_FIRST);
    if (clipWidth < PIECE + h) {
        restoreClip(graphics);
        return;
    }
    fillGradientHalf(PIECE + h, h, GRADIENT_SECOND);
    if (clipWidth >= fullWidth - PIECE)
        drawOutfit(graphics, Outfit::AttributeBar, fullWidth - PIECE, 0, PIECE_GRADIENT_RIGHT);
    restoreClip(graphics);
}

} // namespace defaultpkg

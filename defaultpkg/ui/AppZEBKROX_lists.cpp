// Lists. Every vertical list of the game is the current view's list shown by one list
// box that knows nothing of it: listOfView picks, for the view, a list of its own
// (count, label and status providers and a selection static) or the generic menu of
// the view's commands, and every list function goes through that one dispatch. The
// window (firstVisibleListItem, visibleListItemCount) is fitted to the list area of
// the list box's kind; the list box paints it every frame, hit-testing items, arrows
// and volume buttons while it paints them. The sectioned screens page sideways
// through counters of their own, kept here too. The carousel dots close the file.
//
// Sections:
//   [SECTION] The per-view lists
//   [SECTION] Providers
//   [SECTION] Model
//   [SECTION] Window fitting
//   [SECTION] Sectioned screens
//   [SECTION] List box
//   [SECTION] Items
//   [SECTION] Carousel dots

#include <cstdint>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/UiLocal.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::lcdui::Graphics;

// Anchor for one-line labels drawn from a computed left edge: the label's left side sits at x and
// its vertical centre at the given y.
constexpr std::int32_t LEFT_CENTRED = Graphics::LEFT | Graphics::VCENTER;

// paintListItem reads a status whose top four bits equal 2 as a value item and takes its value
// from the low 12 bits.
constexpr std::int32_t VALUE_ITEM = 0x20000000;
// The 0x5000 part lies in bits 12 to 15, outside both the 0xFFF value mask and the top-nibble type
// test, so neither check sees it.
constexpr std::int32_t MUSIC_VOLUME_ITEM = VALUE_ITEM | 0x5000;

// Distance in pixels between neighbouring dot centres in paintOptionDots; half of it shifts an
// even count so the row stays centred.
constexpr std::int32_t DOT_SPACING = 22;
// More than any list area holds: the shortest item is 34 px.
constexpr std::int32_t MAX_SHOWN_ITEMS = 16;

// The places of one kind of list box, in screen coordinates; items, backgrounds,
// texts and marks are those of the first item, one line and wrapped.
struct ListBoxLayout {
    // areaHeight is the height formatList fills. lineHeight and wrappedHeight equal the heights of
    // item[0] and item[1] in every table, which keeps formatList's budget in step with the offsets
    // paintListBox advances by. textWidth, equal to text[0]'s width, is where isMultiLineElement
    // wraps a label.
    std::int32_t areaHeight, lineHeight, wrappedHeight, textWidth;
    // frame is the scope the whole box is drawn in; area is where presses are hit-tested; panel,
    // when not NONE, is filled with the element background; up and down hold the scroll arrows.
    PackedElement frame, area, panel, up, down;
    // Index 0 is for a one-line label and index 1 for a wrapped one; paintListItem picks the index
    // from isMultiLineElement.
    PackedElement item[2], background[2], text[2], mark[2];
    // The step buttons that stepButton opens at an item's offset, for the volume item or an
    // attribute row.
    PackedElement minus, plus;
};

using element::pack;

// Marks a layout with no panel; paintListBox skips the panel only when the field equals this.
constexpr PackedElement NONE = 0;
// Shared by kinds 0, 2, 3 and 4; kind 6 has narrower buttons of its own.
constexpr PackedElement VOLUME_MINUS = pack(10, 88, 22, 34), VOLUME_PLUS = pack(448, 88, 22, 34);
// Shared by every kind but 4, whose items sit lower and whose marks are listed in its own table.
constexpr PackedElement MARK = pack(32, 88, 34, 34), MARK_WRAPPED = pack(32, 104, 34, 34);

// Kind 0: an area of 228 px holds five one-line items (5 × 44 = 220). formatList returns the 8 px
// left over, and paintListBox moves the whole box down by 8 >> 1 = 4.
constexpr ListBoxLayout KIND0 = {228,
                                 44,
                                 72,
                                 236,
                                 pack(116, 8, 248, 304),
                                 pack(116, 46, 248, 228),
                                 NONE,
                                 pack(226, 8, 36, 36),
                                 pack(226, 276, 36, 36),
                                 {pack(116, 46, 248, 44), pack(116, 46, 248, 72)},
                                 {pack(116, 48, 248, 40), pack(116, 48, 248, 68)},
                                 {pack(122, 52, 236, 30), pack(122, 52, 236, 60)},
                                 {MARK, MARK_WRAPPED},
                                 VOLUME_MINUS,
                                 VOLUME_PLUS};
// Kind 2: the frame is the area itself. Its 94 px hold exactly two one-line items (2 × 47), or one
// wrapped item (88) with 6 px spare.
constexpr ListBoxLayout KIND2 = {94,
                                 47,
                                 88,
                                 220,
                                 pack(96, 176, 288, 94),
                                 pack(96, 176, 288, 94),
                                 NONE,
                                 pack(222, 50, 36, 36),
                                 pack(222, 246, 36, 36),
                                 {pack(96, 176, 288, 47), pack(96, 176, 288, 88)},
                                 {pack(116, 179, 248, 41), pack(116, 179, 248, 82)},
                                 {pack(130, 184, 220, 31), pack(130, 184, 220, 60)},
                                 {MARK, MARK_WRAPPED},
                                 VOLUME_MINUS,
                                 VOLUME_PLUS};
// Kind 3 is a panel list. Its 156 px fit four one-line items (136), leaving 20, so the items start
// 10 px down inside the area.
constexpr ListBoxLayout KIND3 = {156,
                                 34,
                                 64,
                                 348,
                                 pack(10, 50, 460, 232),
                                 pack(32, 88, 416, 156),
                                 pack(32, 64, 416, 204),
                                 pack(222, 50, 36, 36),
                                 pack(222, 246, 36, 36),
                                 {pack(32, 88, 416, 34), pack(32, 88, 416, 64)},
                                 {pack(32, 88, 416, 34), pack(32, 88, 416, 64)},
                                 {pack(66, 90, 348, 30), pack(66, 90, 348, 60)},
                                 {MARK, MARK_WRAPPED},
                                 VOLUME_MINUS,
                                 VOLUME_PLUS};
// Kind 4 has the same widths as kind 3 but sits lower, with a 68 px area that takes two one-line
// items, and has marks of its own.
constexpr ListBoxLayout KIND4 = {68,
                                 34,
                                 64,
                                 348,
                                 pack(10, 138, 460, 144),
                                 pack(32, 176, 416, 68),
                                 pack(32, 152, 416, 116),
                                 pack(222, 138, 36, 36),
                                 pack(222, 246, 36, 36),
                                 {pack(32, 176, 416, 34), pack(32, 176, 416, 64)},
                                 {pack(32, 176, 416, 34), pack(32, 176, 416, 64)},
                                 {pack(66, 178, 348, 30), pack(66, 178, 348, 60)},
                                 {pack(32, 176, 34, 34), pack(32, 192, 34, 34)},
                                 VOLUME_MINUS,
                                 VOLUME_PLUS};
// Kind 6 is the attribute list. It has kind 3's area but no panel, larger arrows, and step buttons
// at the item row's edges.
constexpr ListBoxLayout KIND6 = {156,
                                 34,
                                 64,
                                 348,
                                 pack(10, 50, 460, 232),
                                 pack(32, 88, 416, 156),
                                 NONE,
                                 pack(220, 53, 40, 35),
                                 pack(220, 244, 40, 35),
                                 {pack(32, 88, 416, 34), pack(32, 88, 416, 64)},
                                 {pack(32, 88, 416, 34), pack(32, 88, 416, 64)},
                                 {pack(66, 90, 348, 30), pack(66, 90, 348, 60)},
                                 {MARK, MARK_WRAPPED},
                                 pack(2, 90, 24, 30),
                                 pack(454, 90, 24, 30)};

// A kind the list box does not know takes kind 3's layout.
const ListBoxLayout& layoutOf(std::int32_t kind) {
    // Each case returns a reference to a namespace-scope constant, so a caller may keep the
    // reference for a whole paint.
    switch (kind) {
    case 0:
        return KIND0;
    case 2:
        return KIND2;
    case 3:
        return KIND3;
    case 4:
        return KIND4;
    case 6:
        return KIND6;
    default:
        KROX_ASSERT(false, "list box kind other than 0, 2, 3, 4, 6");
        return KIND3;
    }
}

// Checks the bounds before reading, so an index of -1 (no selection) or one past the menu returns
// false and never touches _menuItems.
bool isMenuCommand(std::int32_t index, std::int32_t command) {
    return index >= 0 && index < A::_menuItemCount && A::_menuItems[index] == command;
}

// A negative id gives null without calling getString.
A::Ref<java::lang::String> string(std::int32_t id) {
    return id < 0 ? nullptr : A::getString(id);
}

// A label of a created wrestler, or null for a slot past the names.
A::Ref<java::lang::String> cawName(std::int32_t slot) {
    // A slot must be below both the created-wrestler count and the name array's length, so
    // whichever is smaller sets the bound.
    if (slot < 0 || slot >= A::cawCount || slot >= A::CAW_NAME->length)
        return nullptr;
    return A::CAW_NAME[slot];
}

// The primary command an item acts with: slot 0, or the fire slot when 0 is empty.
std::int32_t primaryCommand() {
    std::int32_t c = A::_currentCommands[CommandSlot::PRIMARY];
    return c != Command::EMPTY ? c : A::_currentCommands[CommandSlot::FIRE];
}

// The three frames of an item's button by highlight, each only when the outfit has it.
std::int32_t capFrame(std::int32_t outfit, bool highlighted, bool right) {
    // The left cap uses frame 2 when lit and the right cap frame 3; unlit they use 0 and 1. A
    // frame is used only if the outfit has more frames than its index. For example, with a 3-frame
    // cap a highlighted left cap gets 2, but a highlighted right cap falls back to 1.
    std::int32_t lit = right ? 3 : 2;
    if (highlighted && A::_imageSpecReferenceCount(outfit) > lit)
        return lit;
    return right ? 1 : 0;
}

// The fill is lit with frame 1 only when it is highlighted and the outfit has at least two frames;
// otherwise it uses frame 0.
std::int32_t fillFrame(std::int32_t outfit, bool highlighted) {
    return highlighted && A::_imageSpecReferenceCount(outfit) >= 2 ? 1 : 0;
}

// A minus or plus button of an item: acts at the press and every 500 ms while held.
// The pointer is on it: bit 0; act now: bit 1.
std::int32_t stepButton(PackedElement button, std::int32_t offset) {
    // Opens the button's scope at the item's offset. Every caller draws the button and then closes
    // that scope with _endIf.
    A::_if(button, 0, offset);
    return A::resolvePointerActions(button, button, {.pressActs = true, .actOnDown = true});
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The per-view lists
// ---------------------------------------------------------------------------

AppZEBKROX::ViewList AppZEBKROX::listOfView(std::int32_t view) {
    using G = AppZEBKROX;
    // Each case gives count, label and status providers, a fixed status used when there is no
    // status provider, and the selection variable. The three CAW editor views share one list and
    // one selection, so moving between them keeps the highlighted entry. A null count and label
    // mean the generic menu of _menuItems.
    switch (view) {
    case View::MatchOutroDecision:
        return {&G::getListItemCount_MatchOutroList, &G::getListItemLabel_MatchOutroList, nullptr, 0,
                &selectedMatchOutroList};
    case View::HelpMenu:
        return {&G::getListItemCount_HelpChapter, &G::getListItemLabel_HelpChapter, &G::getMenuStatus, 0,
                &selectedHelpChapter};
    case View::WrestlerMenu:
        return {&G::getListItemCount_WrestlerMenuList, &G::getListItemLabel_WrestlerMenuList, nullptr, 0,
                &selectedWrestlerMenuList};
    case View::CharacterMenu:
        return {&G::getListItemCount_CharacterMenuList, &G::getListItemLabel_CharacterMenuList,
                &G::getListItemStatus_CharacterMenuList, 0, &selectedCharacterMenuList};
    case View::CareerMenu:
        return {&G::getListItemCount_CareerMenuList, &G::getListItemLabel_CareerMenuList,
                &G::getListItemStatus_CareerMenuList, 0, &selectedCareerMenuList};
    case View::AddAttributesMenu:
        return {&G::getListItemCount_AddAttributesList, &G::getListItemLabel_AddAttributesList, nullptr, 0,
                &selectedAddAttributesList};
    case View::GameIntroDecision:
        return {&G::getListItemCount_IntroDecisionList, &G::getListItemLabel_IntroDecisionList, nullptr, 0,
                &selectedIntroDecisionList};
    case View::CawEditor:
    case View::CawColorPicker:
    case View::CawSubColorPicker:
        return {&G::getListItemCount_CawEditorMenuList, &G::getListItemLabel_CawEditorMenuList, nullptr, 0,
                &selectedCawEditorMenuList};
    case View::CawEditorSubMenu:
        return {&G::getListItemCount_CawEditorSubMenuList, &G::getListItemLabel_CawEditorSubMenuList, nullptr,
                0, &selectedCawEditorSubMenuList};
    // Game modes have no status provider, so every mode reports STATUS_UNLOCKED through the fixed
    // status.
    case View::GameModeMenu:
        return {&G::getListItemCount_GameMode, &G::getListItemLabel_GameMode, nullptr,
                CItemStatus::STATUS_UNLOCKED, &selectedGameMode};
    case View::WrestlerSubMenu:
        return {&G::getListItemCount_WrestlerSubMenuList, &G::getListItemLabel_WrestlerSubMenuList, nullptr,
                0, &selectedWrestlerSubMenuList};
    default:
        // The generic menu keeps one selection per view, indexed by the view number.
        return {nullptr, nullptr, &G::getMenuStatus, 0, &_selectedMenuItemIndices[view]};
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Providers
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_HelpChapter() {
    // Four chapters when gameState is 0 and two otherwise. In the first case items 0 to 3 map to
    // strings 328 to 331. In the second, item 0 maps to 329 and item 1 to 331.
    return gameState == 0 ? 4 : 2;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_HelpChapter(std::int32_t i) {
    if (gameState == 0)
        return string(328 + i);
    return string(i == 0 ? 329 : 331);
}

std::int32_t AppZEBKROX::getListItemCount_WrestlerMenuList() {
    // One row per created wrestler plus a closing row. With cawCount 3 there are 4 items, and item
    // 3 shows string 109.
    return cawCount + 1;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_WrestlerMenuList(std::int32_t i) {
    return i < cawCount ? cawName(i) : string(109);
}

std::int32_t AppZEBKROX::getListItemCount_GameMode() {
    return 4;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_GameMode(std::int32_t i) {
    return string(270 + i);
}

std::int32_t AppZEBKROX::getListItemCount_WrestlerSubMenuList() {
    // Mode 0 has two fixed rows. Other modes have eleven fixed rows (strings 150 to 160) followed
    // by the created wrestlers. With cawCount 2 there are 13 items: item 11 is cawName(0) and item
    // 12 is cawName(1).
    return selectedGameMode == 0 ? 2 : cawCount + 11;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_WrestlerSubMenuList(std::int32_t i) {
    if (selectedGameMode == 0)
        return string(i == 0 ? 110 : 111);
    return i <= 10 ? string(150 + i) : cawName(i - 11);
}

std::int32_t AppZEBKROX::getListItemCount_AboutPage() {
    return 2;
}

// The two about pages are labelled with strings 0 and 1.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_AboutPage(std::int32_t i) {
    return string(i);
}

std::int32_t AppZEBKROX::getListItemCount_DifficultyList() {
    return 4;
}

// Strings 230 to 233. This count also bounds moveSectionPage on the Difficulty view.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_DifficultyList(std::int32_t i) {
    return string(230 + i);
}

std::int32_t AppZEBKROX::getListItemCount_MatchRulesList() {
    return 7;
}

// Strings 238 to 244; they are the seven pages moveSectionPage turns through on Rules.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_MatchRulesList(std::int32_t i) {
    return string(238 + i);
}

std::int32_t AppZEBKROX::getListItemCount_VenueList() {
    return 6;
}

// Strings 256 to 261, the six Venue pages.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_VenueList(std::int32_t i) {
    return string(256 + i);
}

// Every generic menu row reports 0 except the VOLUME command. That row becomes a value item
// carrying the music level, or 0 while music is off; for example, music on at level 3 gives
// MUSIC_VOLUME_ITEM | 3, which paintListItem shows as a value.
std::int32_t AppZEBKROX::getMenuStatus(std::int32_t i) {
    if (!isMenuCommand(i, Command::VOLUME))
        return 0;
    return MUSIC_VOLUME_ITEM | (_musicOn ? _musicVolumeLevel : 0);
}

// ---------------------------------------------------------------------------
// [SECTION] Model
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount() {
    // A view without its own count shows the generic menu, whose length is _menuItemCount. The
    // providers are member pointers called on the single Instance.
    ViewList list = listOfView(_currentView);
    if (list.count == nullptr)
        return _menuItemCount;
    return ((*Instance).*list.count)();
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel(std::int32_t i) {
    ViewList list = listOfView(_currentView);
    if (list.label != nullptr)
        return ((*Instance).*list.label)(i);
    // Only the generic menu is bounds-checked here; an index outside it yields a null label.
    if (i < 0 || i >= _menuItemCount)
        return nullptr;
    return getCommandLabel(_menuItems[i]);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::resolveListItemLabel(std::int32_t i) {
    // The GET_MORE_GAMES row shows gmgSimpleMenuItemLabel rather than its command label. Height
    // measurement and painting both read labels through here, so the measured text matches the
    // painted text.
    if (isMenuCommand(i, Command::GET_MORE_GAMES))
        return gmgSimpleMenuItemLabel;
    return getListItemLabel(i);
}

std::int32_t AppZEBKROX::getListItemStatus(std::int32_t i) {
    ViewList list = listOfView(_currentView);
    // Without a status provider the fixed status applies: 0 for most lists and STATUS_UNLOCKED for
    // game modes.
    if (list.status == nullptr)
        return list.fixedStatus;
    return ((*Instance).*list.status)(i);
}

std::int32_t AppZEBKROX::getSelectedListItemIndex() {
    // Every case in listOfView supplies a selection pointer, so this dereference reads the current
    // view's own selection variable.
    return *listOfView(_currentView).selection;
}

// Generic menus request a repaint on every set, while own lists do not. Commands are rebuilt only
// when the index actually changes, so a finger that re-selects the same item each frame does not
// rebuild them.
void AppZEBKROX::setSelectedListItemIndex(std::int32_t i) {
    ViewList list = listOfView(_currentView);
    std::int32_t old = *list.selection;
    *list.selection = i;
    if (list.count == nullptr)
        requestRepaint(false);
    if (i != old)
        refreshCommands();
}

// lastSelectedListIndex is updated by paintListBox each frame, so this rebuilds commands when the
// selection has moved since the last paint.
void AppZEBKROX::adjustSelectedOption() {
    if (getSelectedListItemIndex() != lastSelectedListIndex)
        refreshCommands();
}

// Reads the generic menu's selection directly. Any command whose value lies from VOLUME through
// EFFECTS counts as togglable.
bool AppZEBKROX::hook_isSelectedItemTogglable() {
    std::int32_t s = _selectedMenuItemIndices[_currentView];
    if (s < 0 || s >= _menuItemCount)
        return false;
    std::int32_t c = _menuItems[s];
    return c >= Command::VOLUME && c <= Command::EFFECTS;
}

// ---------------------------------------------------------------------------
// [SECTION] Window fitting
// ---------------------------------------------------------------------------

bool AppZEBKROX::isMultiLineElement(std::int32_t kind, Ref<String> label) {
    // Wraps the label at the kind's text width, with the screen height as the limit, and calls it
    // multi-line when the result is taller than one line of the DEFAULT font.
    std::int32_t width = layoutOf(kind).textWidth;
    return getTextHeight(width, SCREEN_HEIGHT, label, CFonts::DEFAULT, CFonts::DEFAULT) >
           getFontHeight(CFonts::DEFAULT);
}

std::int32_t AppZEBKROX::getListItemHeight(std::int32_t kind, Ref<String> label) {
    const ListBoxLayout& layout = layoutOf(kind);
    return isMultiLineElement(kind, label) ? layout.wrappedHeight : layout.lineHeight;
}

// Fits the window to the area and returns the unused pixels. Trace for kind 0 (H 228, 44 px rows)
// with 8 rows, selection 6, top 0 and the window following the selection: rows 0 to 6 are taken
// (308 px). The scroll loop drops rows 0 and 1, leaving 220 px. Nothing more fits, so the window
// is rows 2 to 6 and the function returns 8.
std::int32_t AppZEBKROX::formatList(std::int32_t kind) {
    const std::int32_t H = layoutOf(kind).areaHeight;
    const std::int32_t s = getSelectedListItemIndex();
    const std::int32_t n = getListItemCount();
    auto height = [kind](std::int32_t i) { return getListItemHeight(kind, resolveListItemLabel(i)); };

    // A window left past the end (a list that shrank) starts at the last item.
    if (firstVisibleListItem > n - 1)
        firstVisibleListItem = n > 0 ? n - 1 : 0;
    // An empty list makes n - 1 equal to -1; together with the check above, this leaves the top at
    // 0.
    if (firstVisibleListItem < 0)
        firstVisibleListItem = 0;
    // A selection above the window pulls the top up to it, but only while the window follows the
    // selection.
    if (keepSelectedVisible && s >= 0 && s < firstVisibleListItem)
        firstVisibleListItem = s;

    // The count is rebuilt from the top on every call, so earlier calls never leave a stale count.
    visibleListItemCount = 0;
    std::int32_t used = 0;
    for (std::int32_t i = firstVisibleListItem; i < n; ++i) {
        std::int32_t h = height(i);
        // An item below the selection that does not fit ends the window; while the
        // window follows the selection, items are taken down to it regardless.
        if (used + h > H && !(keepSelectedVisible && s >= i))
            break;
        ++visibleListItemCount;
        used += h;
    }
    // Scroll down until it fits, so that a selection taken above ends at the bottom.
    while (used > H && visibleListItemCount > 1) {
        used -= height(firstVisibleListItem);
        ++firstVisibleListItem;
        --visibleListItemCount;
    }
    // Fill the room left with the items above, then below.
    bool took = true;
    // Tries one item above and then one below on each round, and repeats until neither fits. At
    // the end of a list the window therefore grows upwards.
    while (took && used < H) {
        took = false;
        if (firstVisibleListItem > 0) {
            std::int32_t h = height(firstVisibleListItem - 1);
            if (used + h <= H) {
                --firstVisibleListItem;
                ++visibleListItemCount;
                used += h;
                took = true;
            }
        }
        if (firstVisibleListItem + visibleListItemCount < n) {
            std::int32_t h = height(firstVisibleListItem + visibleListItemCount);
            if (used + h <= H) {
                ++visibleListItemCount;
                used += h;
                took = true;
            }
        }
    }
    // Pixels left unfilled; paintListBox centres with half of this. For an empty list it is the
    // whole area height.
    return H - used;
}

// ---------------------------------------------------------------------------
// [SECTION] Sectioned screens
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::moveSectionPage(std::int32_t d) {
    // Only the six sectioned views page here. Each moves its page by d, clamped to its count, and
    // raises its trigger only when the page really changes. Any other view gets d back unchanged.
    // Example: on Rules at page 6, d = +1 clamps to 6, so no trigger is raised and 6 is returned.
    std::int32_t* page;
    std::int32_t count;
    std::int32_t trigger;
    switch (_currentView) {
    case View::Journal:
        page = &selectedJournalList;
        count = Instance->getListItemCount_JournalList();
        trigger = Trigger::JOURNAL_PAGE;
        break;
    case View::WrestlingStyleMenu:
        page = &selectedWrestlingStyleList;
        count = Instance->getListItemCount_WrestlingStyleList();
        trigger = Trigger::WRESTLING_STYLE_PAGE;
        break;
    case View::AboutView:
        page = &selectedAboutPage;
        count = Instance->getListItemCount_AboutPage();
        trigger = Trigger::ABOUT_PAGE;
        break;
    case View::Rules:
        page = &selectedMatchRulesList;
        count = Instance->getListItemCount_MatchRulesList();
        trigger = Trigger::RULES_PAGE;
        break;
    case View::Difficulty:
        page = &selectedDifficultyList;
        count = Instance->getListItemCount_DifficultyList();
        trigger = Trigger::DIFFICULTY_PAGE;
        break;
    case View::Venue:
        page = &selectedVenueList;
        count = Instance->getListItemCount_VenueList();
        trigger = Trigger::VENUE_PAGE;
        break;
    default:
        return d;
    }
    // Every sectioned screen has at least its one page.
    std::int32_t turned = limitBetween(*page + d, 0, max(count, 1) - 1);
    if (turned != *page) {
        *page = turned;
        _lastTrigger = trigger;
    }
    return *page;
}

// Returns the selection it is given; the first and third arguments are ignored.
std::int32_t AppZEBKROX::getSelectedItemInHorizontalList(std::int32_t, std::int32_t selected, std::int32_t) {
    return selected;
}

// ---------------------------------------------------------------------------
// [SECTION] List box
// ---------------------------------------------------------------------------

void AppZEBKROX::paintListBox(std::int32_t kind, std::int32_t offset) {
    const ListBoxLayout& layout = layoutOf(kind);
    // Column 2 of the view's database row holds the flag that says whether the view shows its
    // selection.
    const bool selectionShown = (readDatabase(Table::VIEWS, _currentView, 2) & ViewFlag::LIST_SELECTION) != 0;
    // A press anywhere in the caller's frame belongs to the list, so that a finger
    // landing between items may slide onto one and pick it.
    if (!selectionShown)
        resolvePointerActions(layout.area, 0, {.hover = true, .actOnRelease = true});
    // A view painted for the first time since another starts its window at the top;
    // prevListPaintState remembers the last view painted.
    if (_currentView != prevListPaintState) {
        prevListPaintState = _currentView;
        firstVisibleListItem = 0;
    }
    // A selection that changed since the last frame, by key or by finger, makes the window follow
    // it again; the arrows turn following off.
    std::int32_t s = getSelectedListItemIndex();
    if (s != lastSelectedListIndex)
        keepSelectedVisible = true;
    lastSelectedListIndex = s;

    // Fitting runs before anything is drawn, because the free space decides where the box or its
    // items sit.
    std::int32_t free = formatList(kind);
    std::int32_t start = 0;
    // Menus and decision lists centre the whole box on their items; the others centre
    // the items in their area.
    if (kind == 0 || kind == 2)
        offset += free >> 1;
    else
        start = free >> 1;

    // This scope holds the whole box and is closed by the last _endIf of the method.
    _if(layout.frame, 0, offset);
    // Only kinds 3 and 4 have a panel behind their items.
    if (layout.panel != NONE) {
        _if(layout.panel, 0, 0);
        drawElementBg();
        _endIf();
    }
    const std::int32_t count = getListItemCount();
    // The up arrow appears only with items above the window. A press scrolls up one item, stops
    // following the selection, and refits the window so this frame paints the new window.
    if (firstVisibleListItem > 0) {
        _if(layout.up, 0, 0);
        std::int32_t r = resolvePointerActions(
            layout.up, layout.up, {.actOnDown = true, .actOnRelease = true, .margin = ARROW_MARGIN});
        if ((r & POINTERACTION_ACT) != 0) {
            firstVisibleListItem = max(0, firstVisibleListItem - 1);
            keepSelectedVisible = false;
            free = formatList(kind);
        }
        drawOutfit(graphics, Outfit::ListUp, cw / 2, ch / 2, r & POINTERACTION_HIGHLIGHT);
        _endIf();
    }
    if (firstVisibleListItem + visibleListItemCount < count) {
        PackedElement down = layout.down;
        // Kinds 0 and 2 were moved down by half the free space, so lifting the arrow by all of it
        // leaves it free/2 higher on screen, just under the shorter centred list.
        if (kind == 0 || kind == 2)
            down =
                element::pack(element::x(down), element::y(down) - free, element::w(down), element::h(down));
        _if(down, 0, 0);
        std::int32_t r = resolvePointerActions(
            down, down, {.actOnDown = true, .actOnRelease = true, .margin = ARROW_MARGIN});
        if ((r & POINTERACTION_ACT) != 0) {
            std::int32_t old = firstVisibleListItem;
            // The top never passes the last item.
            firstVisibleListItem = min(old + 1, count - 1);
            keepSelectedVisible = false;
            formatList(kind);
            // The window refilled itself upwards to where it was: step over that.
            if (firstVisibleListItem == old && old < count - 1) {
                firstVisibleListItem = min(old + 2, count - 1);
                formatList(kind);
            }
        }
        drawOutfit(graphics, Outfit::ListDown, cw / 2, ch / 2, r & POINTERACTION_HIGHLIGHT);
        _endIf();
    }

    // Read after the arrows so a scroll made this frame is painted at once.
    const std::int32_t first = firstVisibleListItem;
    const std::int32_t last = firstVisibleListItem + visibleListItemCount - 1;
    // Outside the options and pause menus an item is highlighted only under a finger,
    // unless the view shows its selection.
    if ((!selectionShown || kind == 6) && _currentView != View::OptionsMenu && _currentView != View::Pause)
        s = -1;

    // Pointer pass: the running offset of each item, and what the touch does to it.
    std::int32_t offsets[MAX_SHOWN_ITEMS + 1];
    // Capped at MAX_SHOWN_ITEMS so the offsets array, one longer for the end offset, cannot
    // overrun.
    const std::int32_t shown = min(last - first + 1, MAX_SHOWN_ITEMS);
    // Kinds 3, 4 and 6 start their items half the free space down; kinds 0 and 2 start at 0
    // because the box itself moved.
    std::int32_t o = start;
    for (std::int32_t k = 0; k < shown; ++k) {
        const std::int32_t i = first + k;
        const bool wrapped = isMultiLineElement(kind, resolveListItemLabel(i));
        const PackedElement item = layout.item[wrapped ? 1 : 0];
        offsets[k] = o;
        _if(item, 0, o);
        std::int32_t r = resolvePointerActions(layout.area, item, {.hover = true, .actOnRelease = true});
        if ((r & POINTERACTION_ACT) != 0)
            _lastTrigger = kind == 6 ? Trigger::LIST_ITEM_ACTIVATED : primaryCommand();
        if ((r & POINTERACTION_HIGHLIGHT) != 0) {
            // The hovered item becomes the selection, and s follows so the paint pass highlights
            // it in this same frame.
            setSelectedListItemIndex(i);
            s = i;
        }
        _endIf();
        o += element::h(item);
    }
    offsets[shown] = o;

    // Paint pass; kind 6 bottom-up with the highlighted item last, on top.
    auto paintItem = [&](std::int32_t k) {
        const std::int32_t i = first + k;
        const std::int32_t at = offsets[k];
        // The item is painted first and its step buttons are drawn over it.
        paintListItem(kind, i, at, i == s);
        // The minus button shows while there is a level to lower. The plus button shows below
        // level 4, or while music is off.
        if (isMenuCommand(i, Command::VOLUME)) {
            if (_musicOn && _musicVolumeLevel > 0) {
                std::int32_t r = stepButton(layout.minus, at);
                if ((r & POINTERACTION_ACT) != 0) {
                    setSelectedListItemIndex(i);
                    adjustVolume(-1, Command::VOLUME);
                }
                drawOutfit(graphics, Outfit::VolumeMinus, cw / 2, ch / 2, r & POINTERACTION_HIGHLIGHT);
                _endIf();
            }
            if (!_musicOn || _musicVolumeLevel < 4) {
                std::int32_t r = stepButton(layout.plus, at);
                if ((r & POINTERACTION_ACT) != 0) {
                    setSelectedListItemIndex(i);
                    adjustVolume(1, Command::VOLUME);
                }
                drawOutfit(graphics, Outfit::VolumePlus, cw / 2, ch / 2, r & POINTERACTION_HIGHLIGHT);
                _endIf();
            }
        } else if (kind == 6 && i >= 0 && i < ATTRIBUTE_COUNT) {
            // Minus shows only once points have been spent and this attribute is above its
            // starting value.
            if (attributePointsLeft < attributePointsLeftStart &&
                START_ATTRIBUTE_POINTS[i] < CURRENT_ATTRIBUTE_POINTS[i]) {
                std::int32_t r = stepButton(layout.minus, at);
                if ((r & POINTERACTION_ACT) != 0) {
                    setSelectedListItemIndex(i);
                    adjustAttribute(-1);
                }
                drawArrowPlusMinus(8, (r & POINTERACTION_HIGHLIGHT) != 0);
                _endIf();
            }
            // Plus shows while points remain and the attribute is below its maximum.
            if (attributePointsLeft > 0 && CURRENT_ATTRIBUTE_POINTS[i] < ATTRIBUTE_MAX_POINTS[i]) {
                std::int32_t r = stepButton(layout.plus, at);
                if ((r & POINTERACTION_ACT) != 0) {
                    setSelectedListItemIndex(i);
                    adjustAttribute(1);
                }
                drawArrowPlusMinus(2, (r & POINTERACTION_HIGHLIGHT) != 0);
                _endIf();
            }
        }
    };
    if (kind != 6) {
        for (std::int32_t k = 0; k < shown; ++k)
            paintItem(k);
    } else {
        // Kind 6 paints from the bottom up and holds the highlighted row back to paint it last, so
        // it lies over its neighbours.
        std::int32_t heldBack = -1;
        for (std::int32_t k = shown - 1; k >= 0; --k) {
            if (first + k == s)
                heldBack = k;
            else
                paintItem(k);
        }
        if (heldBack >= 0)
            paintItem(heldBack);
    }
    _endIf();
}

// ---------------------------------------------------------------------------
// [SECTION] Items
// ---------------------------------------------------------------------------

void AppZEBKROX::paintListItem(std::int32_t kind, std::int32_t i, std::int32_t offset, bool highlighted) {
    const ListBoxLayout& layout = layoutOf(kind);
    Ref<String> label = resolveListItemLabel(i);
    const std::int32_t status = getListItemStatus(i);
    // Index into the layout's one-line or wrapped elements.
    const std::int32_t lines = isMultiLineElement(kind, label) ? 1 : 0;
    const bool wrapped = lines != 0;
    _if(layout.item[lines], 0, offset);

    // Kinds 0 and 2 always draw a button face, rotated or in the get-more-games style. Kind 6
    // draws its own row background. The other kinds draw a background only under the highlight.
    if (kind == 0 || kind == 2) {
        _if(layout.background[lines], 0, 0);
        drawItemBackground(highlighted, wrapped,
                           isMenuCommand(i, Command::GET_MORE_GAMES) ? ITEM_BACKGROUND_GMG
                                                                     : ITEM_BACKGROUND_ROTATED);
        _endIf();
    } else if (kind == 6) {
        drawAddAttributeListItemBackground(i, highlighted);
    } else if (highlighted) {
        drawItemBackground(true, wrapped, HIGHLIGHT_TYPE_SELECTED);
    }

    _if(layout.text[lines], 0, 0);
    // Unhighlighted attribute rows use the small font; every other case uses the default font.
    const std::int32_t font = kind == 6 && !highlighted ? CFonts::SMALL : CFonts::DEFAULT;
    // The unsigned shift keeps a status with its top bit set from sign-extending into the type
    // test.
    if ((static_cast<std::uint32_t>(status) >> 28) == 2) {
        // A value item: "label: value".
        std::int32_t v = status & 0xFFF;
        KROX_ASSERT(v >= 0 && v <= 4, "value item outside 0..4");
        v = limitBetween(v, 0, 4);
        Ref<StringBuffer> sb = initStringBuffer(getString(Text::VALUE_ITEM));
        expandTag(sb, 0, label);
        // Off at 0; otherwise VALUE_FIRST plus 4v/5, so levels 1, 2, 3 and 4 pick offsets 0, 1, 2
        // and 3.
        expandTag(sb, 1, getString(v == 0 ? Text::VALUE_OFF : Text::VALUE_FIRST + 4 * v / 5));
        Ref<String> text = sb->toString();
        if (wrapped)
            drawMultiLineStringNoScroll(graphics, 0, 0, cw, ch, text, font, font, CENTRED, true);
        else
            drawString(font, text, cw / 2, ch / 2, CENTRED);
    } else {
        // A highlighted button's label sits 2 px higher with the raised face.
        const std::int32_t d = highlighted && (kind == 0 || kind == 2) ? -2 : 0;
        if (wrapped) {
            // Shrinking the height by 4 raises the centred block by 2, matching the one-line
            // label's lift.
            drawMultiLineStringNoScroll(graphics, 0, 0, cw, ch + 2 * d, label, font, font, CENTRED, true);
        } else {
            // Attribute labels start at the text area's left edge; the others are centred by their
            // measured width.
            const std::int32_t x = kind == 6 ? 0 : cw / 2 - stringWidth(font, label) / 2;
            drawString(font, label, x, ch / 2 + d, LEFT_CENTRED);
        }
    }
    _endIf();

    // Only locked and new items get a mark, drawn in frame 1 when highlighted.
    if (status == CItemStatus::STATUS_LOCKED || status == CItemStatus::STATUS_NEW) {
        _if(layout.mark[lines], 0, 0);
        drawOutfit(graphics, status == CItemStatus::STATUS_LOCKED ? Outfit::Lock : Outfit::NewMark, cw / 2,
                   ch / 2, highlighted ? 1 : 0);
        _endIf();
    }
    _endIf();
}

// The pieces are a one-line cap and fill, their double-height versions used in the middle of
// wrapped items, and the band height split between top and bottom. The shadow is drawn first so
// the face covers it.
void AppZEBKROX::drawItemBackground(bool highlighted, bool wrapped, std::int32_t type) {
    struct Pieces {
        std::int32_t cap, capDouble, fill, fillDouble, band;
    };
    Pieces p;
    switch (type) {
    case HIGHLIGHT_TYPE_SELECTED:
        p = {101, 102, 99, 100, 38};
        break;
    case ITEM_BACKGROUND_GMG:
        p = {COutfits::MENU_BUTTON_CAP_GMG, COutfits::MENU_BUTTON_CAP_DOUBLE_GMG,
             COutfits::MENU_BUTTON_FILL_GMG, COutfits::MENU_BUTTON_FILL_DOUBLE_GMG, 41};
        break;
    default:
        p = {COutfits::MENU_BUTTON_CAP, COutfits::MENU_BUTTON_CAP_DOUBLE, COutfits::MENU_BUTTON_FILL,
             COutfits::MENU_BUTTON_FILL_DOUBLE, 41};
        break;
    }
    drawMenuShadow(highlighted, type, cw);

    // The number of 24 px fill tiles between the caps. With cw 248 it is 223 / 24 = 9 tiles
    // covering x 24 to 240. The right cap at 224 is drawn afterwards, so it covers the overlap.
    const std::int32_t fills = (cw - 25) / 24;
    const std::int32_t left = capFrame(p.cap, highlighted, false);
    const std::int32_t right = capFrame(p.cap, highlighted, true);
    const std::int32_t fill = fillFrame(p.fill, highlighted);
    if (!wrapped) {
        for (std::int32_t k = 0; k < fills; ++k)
            drawOutfit(graphics, p.fill, 24 + 24 * k, 0, fill);
        drawOutfit(graphics, p.cap, 0, 0, left);
        drawOutfit(graphics, p.cap, cw - 24, 0, right);
    } else {
        // The top half of a band, the rows between from the double pieces, the bottom
        // half of a band.
        const std::int32_t h = p.band >> 1;
        const std::int32_t bottom = ch - p.band;
        // Each piece is drawn under its own clip, saved and restored around it, so it shows only
        // within its strip.
        auto band = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hh, auto draw) {
            saveClip(graphics);
            setClip(graphics, x, y, w, hh);
            draw();
            restoreClip(graphics);
        };
        auto column = [&](std::int32_t x, std::int32_t frame) {
            band(x, 0, 24, h - 1, [&] { drawOutfit(graphics, p.cap, x, 0, frame); });
            band(x, h - 1, 24, bottom, [&] {
                // Two double pieces 24 px apart cover the middle strip.
                drawOutfit(graphics, p.capDouble, x, h - 1, frame);
                drawOutfit(graphics, p.capDouble, x, h + 23, frame);
            });
            band(x, h + bottom - 1, 24, h + 2, [&] { drawOutfit(graphics, p.cap, x, bottom, frame); });
        };
        // Left column, then the fill strips, then the right column, so the right cap overlaps the
        // last tile as in the one-line case.
        column(0, left);
        band(0, 0, cw, h, [&] {
            for (std::int32_t k = 0; k < fills; ++k)
                drawOutfit(graphics, p.fill, 24 + 24 * k, 0, fill);
        });
        band(0, h, cw, bottom, [&] {
            for (std::int32_t k = 0; k < fills; ++k) {
                drawOutfit(graphics, p.fillDouble, 24 + 24 * k, h, fill);
                drawOutfit(graphics, p.fillDouble, 24 + 24 * k, h + 24, fill);
            }
        });
        band(0, h + bottom, cw, h + 1, [&] {
            for (std::int32_t k = 0; k < fills; ++k)
                drawOutfit(graphics, p.fill, 24 + 24 * k, bottom, fill);
        });
        column(cw - 24, right);
    }

    // The pattern over the face; a panel list's item shows it only while highlighted.
    if (type == HIGHLIGHT_TYPE_SELECTED && !highlighted)
        return;
    saveClip(graphics);
    // The pattern's clip inset depends on the type and the highlight, so the pattern stays inside
    // the face.
    if (type == HIGHLIGHT_TYPE_SELECTED)
        setClip(graphics, 2, 1, cw - 4, ch - 2);
    else if (highlighted)
        setClip(graphics, 4, 1, cw - 8, ch - 5);
    else
        setClip(graphics, 4, 3, cw - 8, ch - 3);
    // Tiles of 28 × 15 with one extra column and row, so the clip, not the loop, sets where the
    // pattern ends.
    for (std::int32_t c = 0; c <= cw / 28; ++c)
        for (std::int32_t r = 0; r <= ch / 15; ++r)
            drawOutfit(graphics, Outfit::ButtonPattern, 28 * c, 15 * r, highlighted ? 1 : 0);
    restoreClip(graphics);
}

// ---------------------------------------------------------------------------
// [SECTION] Carousel dots
// ---------------------------------------------------------------------------

void AppZEBKROX::paintOptionDots(std::int32_t count, std::int32_t selected, bool active,
                                 std::int32_t dotKind) {
    // Centres the row. For 4 dots x starts at cw/2 − 22 − 11, giving dots at −33, −11, +11 and +33
    // from the centre; for 5 dots they sit at −44 to +44 in steps of 22.
    std::int32_t x = cw / 2 - DOT_SPACING * ((count - 1) >> 1);
    if ((count & 1) == 0)
        x -= DOT_SPACING / 2;
    for (std::int32_t i = 0; i < count; ++i, x += DOT_SPACING) {
        const bool isSelected = i == selected;
        switch (dotKind) {
        case 0:
        case 1:
            paintOptionDotCaw(x, 0, isSelected ? 1 : 0, i, dotKind, active);
            break;
        case 2:
        case 4: {
            // Kind 4 always draws the plain dot. Kind 2 draws it only while active, and dot 5
            // always draws the locked one.
            std::int32_t outfit = dotKind == 4 || (active && i != 5) ? Outfit::DotPlain : Outfit::DotLocked;
            drawOutfit(graphics, outfit, x, 0, isSelected ? 1 : 0);
            // Each dot gets its own pointer handling at its position.
            resolveCawEditorPointerControls(i, x, 0, active, isSelected, -1);
            break;
        }
        default:
            paintOptionDotExhibitionWrestlerMenu(x, 0, isSelected, i, active);
            break;
        }
    }
}

void AppZEBKROX::paintOptionDotExhibitionWrestlerMenu(std::int32_t x, std::int32_t y, bool selected,
                                                      std::int32_t i, bool active) {
    // The wrestler the player already took cannot be the opponent.
    const bool taken = wrestlersSelectedCount > 0 && i == selectedPlayer;
    // Set on every frame a taken dot is painted; nothing here clears it.
    if (taken)
        characterLockedReasonStringIndex = Text::WRESTLER_TAKEN;
    drawOutfit(graphics, !active || taken ? Outfit::DotLocked : Outfit::DotPlain, x, y, selected ? 1 : 0);
    resolveCawEditorPointerControls(i, x, y, active, selected, -1);
}

} // namespace defaultpkg

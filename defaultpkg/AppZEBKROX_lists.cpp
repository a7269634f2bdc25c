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

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/ConstantHolders.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::lcdui::Graphics;

constexpr std::int32_t CENTRED = Graphics::HCENTER | Graphics::VCENTER;
constexpr std::int32_t LEFT_CENTRED = Graphics::LEFT | Graphics::VCENTER;

// Command ids as stored in _menuItems. The commands from 31 through 33 inclusive count as
// togglable in hook_isSelectedItemTogglable, and only 31 carries a volume level in its status.
constexpr std::int32_t COMMAND_MUSIC_VOLUME = 31;
constexpr std::int32_t COMMAND_LAST_TOGGLABLE = 33;
constexpr std::int32_t COMMAND_GET_MORE_GAMES = 42;

constexpr std::int32_t VALUE_ITEM = 0x20000000;
// getMenuStatus ORs the level into this value. For example, level 3 with music on gives
// 0x20005003, and music off gives 0x20005000. The level stays clear of the 0x5000 bits only while
// it is below 0x1000.
constexpr std::int32_t MUSIC_VOLUME_ITEM = VALUE_ITEM | 0x5000;
constexpr std::int32_t STRING_VALUE_ITEM = 443;
constexpr std::int32_t STRING_VALUE_OFF = 445;
constexpr std::int32_t STRING_VALUE_FIRST = 446;

constexpr std::int32_t OUTFIT_ARROW_UP = 0;
constexpr std::int32_t OUTFIT_ARROW_DOWN = 1;
constexpr std::int32_t OUTFIT_VOLUME_MINUS = 2;
constexpr std::int32_t OUTFIT_VOLUME_PLUS = 3;
constexpr std::int32_t OUTFIT_LOCK = 10;
constexpr std::int32_t OUTFIT_NEW = 32;
constexpr std::int32_t OUTFIT_DOT = 36;
constexpr std::int32_t OUTFIT_DOT_OFF = 37;
constexpr std::int32_t OUTFIT_BUTTON_PATTERN = 98;

constexpr std::int32_t STRING_WRESTLER_TAKEN = 254;
constexpr std::int32_t ARROW_MARGIN = 16;
constexpr std::int32_t DOT_SPACING = 22;
constexpr std::int32_t TRIGGER_ATTRIBUTE_ROW = 89;
constexpr std::int32_t VIEW_FLAG_LIST_HIGHLIGHT = 1 << 26;

// The places of one kind of list box, in screen coordinates; items, backgrounds,
// texts and marks are those of the first item, one line and wrapped.
struct ListBoxLayout {
    // areaHeight is the pixel budget formatList fits the window into. lineHeight or wrappedHeight
    // is the height getListItemHeight picks for each item. textWidth is the wrap width
    // isMultiLineElement measures labels against.
    std::int32_t areaHeight, lineHeight, wrappedHeight, textWidth;
    PackedElement frame, area, panel, up, down;
    // Index 0 of each pair is the one-line variant and index 1 the wrapped one, matching
    // lineHeight and wrappedHeight; in kind 0 the items are 44 and 72 high.
    PackedElement item[2], background[2], text[2], mark[2];
    PackedElement minus, plus;
};

using element::pack;

// Kinds 0, 2 and 6 have no panel and use this zero packing for it.
constexpr PackedElement NONE = 0;
// These volume buttons are shared by kinds 0, 2, 3 and 4; kind 6 uses narrower buttons of its own.
constexpr PackedElement VOLUME_MINUS = pack(10, 88, 22, 34), VOLUME_PLUS = pack(448, 88, 22, 34);
constexpr PackedElement MARK = pack(32, 88, 34, 34), MARK_WRAPPED = pack(32, 104, 34, 34);

// In kind 0, five one-line items take 220 of the 228-pixel area and leave 8; three wrapped items
// take 216.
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
// In kind 2, two one-line items fill the 94-pixel area exactly (2 × 47), while one wrapped item of
// 88 leaves 6.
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
// In kind 3, four one-line items use 136 of 156 and leave 20; two wrapped items use 128 and leave
// 28.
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
// In kind 4, the 68-pixel area holds exactly two one-line items or one wrapped item, and its marks
// are moved down to its own area.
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
// Kind 6 has the same heights and text width as kind 3, but no panel and arrows and volume buttons
// of its own.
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
    // Kinds 1 and 5, like any other unlisted kind, fall to the default. Past the assert they still
    // get a layout, so callers never receive a missing one.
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

// Checks the index against the bounds of the generic menu before reading it, so a selection of -1
// or one past a shrunken menu answers false instead of reading outside _menuItems.
bool isMenuCommand(std::int32_t index, std::int32_t command) {
    return index >= 0 && index < A::_menuItemCount && A::_menuItems[index] == command;
}

// A negative id gives null instead of reaching getString; every label provider below passes its
// computed id through here.
A::Ref<java::lang::String> string(std::int32_t id) {
    return id < 0 ? nullptr : A::getString(id);
}

// A label of a created wrestler, or null for a slot past the names.
A::Ref<java::lang::String> cawName(std::int32_t slot) {
    // Three bounds apply: a negative slot, one at or past cawCount, and one past the CAW_NAME
    // array itself. So a cawCount larger than the array still gives null for the extra slots.
    if (slot < 0 || slot >= A::cawCount || slot >= A::CAW_NAME->length)
        return nullptr;
    return A::CAW_NAME[slot];
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The per-view lists
// ---------------------------------------------------------------------------

AppZEBKROX::ViewList AppZEBKROX::listOfView(std::int32_t view) {
    using G = AppZEBKROX;
    // Each ViewList holds count, label and status providers (member pointers called on Instance),
    // a fixed status used when there is no status provider, and a pointer to the selection static.
    // Writing through that pointer updates the static itself, even though each call builds a fresh
    // ViewList.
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
    // The editor and both colour pickers share one list and one selection static, so moving
    // between them keeps the editor's selected row.
    case View::CawEditor:
    case View::CawColorPicker:
    case View::CawSubColorPicker:
        return {&G::getListItemCount_CawEditorMenuList, &G::getListItemLabel_CawEditorMenuList, nullptr, 0,
                &selectedCawEditorMenuList};
    case View::CawEditorSubMenu:
        return {&G::getListItemCount_CawEditorSubMenuList, &G::getListItemLabel_CawEditorSubMenuList, nullptr,
                0, &selectedCawEditorSubMenuList};
    // Game modes have no status provider; all four items report STATUS_UNLOCKED through
    // fixedStatus.
    case View::GameModeMenu:
        return {&G::getListItemCount_GameMode, &G::getListItemLabel_GameMode, nullptr,
                CItemStatus::STATUS_UNLOCKED, &selectedGameMode};
    case View::WrestlerSubMenu:
        return {&G::getListItemCount_WrestlerSubMenuList, &G::getListItemLabel_WrestlerSubMenuList, nullptr,
                0, &selectedWrestlerSubMenuList};
    default:
        // Generic menu: with no count or label provider, the model functions fall back to
        // _menuItemCount and the command labels, and the selection is this view's own slot in
        // _selectedMenuItemIndices.
        return {nullptr, nullptr, &G::getMenuStatus, 0, &_selectedMenuItemIndices[view]};
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Providers
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_HelpChapter() {
    // In game state 0 there are four chapters, labelled with string ids 328 to 331; in any other
    // state there are two, labelled 329 and 331.
    return gameState == 0 ? 4 : 2;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_HelpChapter(std::int32_t i) {
    if (gameState == 0)
        return string(328 + i);
    return string(i == 0 ? 329 : 331);
}

std::int32_t AppZEBKROX::getListItemCount_WrestlerMenuList() {
    // The list has one extra item after the created wrestlers; for i equal to cawCount its label
    // is string 109.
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
    // Mode 0 has two items. Any other mode has eleven fixed entries followed by one per created
    // wrestler: i = 10 gives string 160, and i = 11 gives cawName(0).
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

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_AboutPage(std::int32_t i) {
    // The two page labels are string ids 0 and 1 used directly.
    return string(i);
}

std::int32_t AppZEBKROX::getListItemCount_DifficultyList() {
    return 4;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_DifficultyList(std::int32_t i) {
    return string(230 + i);
}

std::int32_t AppZEBKROX::getListItemCount_MatchRulesList() {
    return 7;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_MatchRulesList(std::int32_t i) {
    return string(238 + i);
}

std::int32_t AppZEBKROX::getListItemCount_VenueList() {
    return 6;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_VenueList(std::int32_t i) {
    return string(256 + i);
}

// Only the music volume command has a non-zero status. With music off the level reads 0, while
// _musicVolumeLevel keeps its value for when music returns.
std::int32_t AppZEBKROX::getMenuStatus(std::int32_t i) {
    if (!isMenuCommand(i, COMMAND_MUSIC_VOLUME))
        return 0;
    return MUSIC_VOLUME_ITEM | (_musicOn ? _musicVolumeLevel : 0);
}

// ---------------------------------------------------------------------------
// [SECTION] Model
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount() {
    // A missing count provider means the view shows the generic menu, so the count is that of the
    // menu's commands.
    ViewList list = listOfView(_currentView);
    if (list.count == nullptr)
        return _menuItemCount;
    return ((*Instance).*list.count)();
}

// Provider lists answer any index themselves. The generic menu checks the bounds here and maps the
// index to its command's label.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel(std::int32_t i) {
    ViewList list = listOfView(_currentView);
    if (list.label != nullptr)
        return ((*Instance).*list.label)(i);
    if (i < 0 || i >= _menuItemCount)
        return nullptr;
    return getCommandLabel(_menuItems[i]);
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::resolveListItemLabel(std::int32_t i) {
    // The get-more-games command shows gmgSimpleMenuItemLabel instead of its command label.
    // formatList measures through this function, so heights match the text actually shown.
    if (isMenuCommand(i, COMMAND_GET_MORE_GAMES))
        return gmgSimpleMenuItemLabel;
    return getListItemLabel(i);
}

// Without a status provider, every index of the list reports the same fixedStatus.
std::int32_t AppZEBKROX::getListItemStatus(std::int32_t i) {
    ViewList list = listOfView(_currentView);
    if (list.status == nullptr)
        return list.fixedStatus;
    return ((*Instance).*list.status)(i);
}

std::int32_t AppZEBKROX::getSelectedListItemIndex() {
    return *listOfView(_currentView).selection;
}

// For the generic menu, the selection change requests a repaint even when the index is unchanged.
// The commands are refreshed only when the index really changes.
void AppZEBKROX::setSelectedListItemIndex(std::int32_t i) {
    ViewList list = listOfView(_currentView);
    std::int32_t old = *list.selection;
    *list.selection = i;
    if (list.count == nullptr)
        _repaintRequested = true;
    if (i != old)
        refreshCommands();
}

// Compares against lastSelectedListIndex, which this function does not update itself.
void AppZEBKROX::adjustSelectedOption() {
    if (getSelectedListItemIndex() != lastSelectedListIndex)
        refreshCommands();
}

// Reads the generic menu slot of the current view directly rather than through listOfView. For a
// view with its own list, this tests whatever index sits in that slot.
bool AppZEBKROX::hook_isSelectedItemTogglable() {
    std::int32_t s = _selectedMenuItemIndices[_currentView];
    if (s < 0 || s >= _menuItemCount)
        return false;
    std::int32_t c = _menuItems[s];
    return c >= COMMAND_MUSIC_VOLUME && c <= COMMAND_LAST_TOGGLABLE;
}

// ---------------------------------------------------------------------------
// [SECTION] Window fitting
// ---------------------------------------------------------------------------

bool AppZEBKROX::isMultiLineElement(std::int32_t kind, Ref<String> label) {
    // A label wraps when its height, laid out at the kind's text width, is more than one line of
    // the default font.
    std::int32_t width = layoutOf(kind).textWidth;
    return getTextHeight(width, SCREEN_HEIGHT, label, CFonts::DEFAULT, CFonts::DEFAULT) >
           getFontHeight(CFonts::DEFAULT);
}

// For example, in kind 0 a label that wraps is 72 pixels high and any other is 44.
std::int32_t AppZEBKROX::getListItemHeight(std::int32_t kind, Ref<String> label) {
    const ListBoxLayout& layout = layoutOf(kind);
    return isMultiLineElement(kind, label) ? layout.wrappedHeight : layout.lineHeight;
}

// Fits the window and returns the unused pixels. Example for kind 0: eight one-line items,
// selection 6, window at 0, keepSelectedVisible set. The first loop takes items 0 to 6 (308
// pixels). Scrolling drops items 0 and 1, leaving 220. Neither item 1 nor item 7 fits in the
// remaining room, so the window is items 2 to 6, with the selection at the bottom, and 8 is
// returned.
std::int32_t AppZEBKROX::formatList(std::int32_t kind) {
    const std::int32_t H = layoutOf(kind).areaHeight;
    const std::int32_t s = getSelectedListItemIndex();
    const std::int32_t n = getListItemCount();
    auto height = [kind](std::int32_t i) { return getListItemHeight(kind, resolveListItemLabel(i)); };

    // A window left past the end (a list that shrank) starts at the last item.
    if (firstVisibleListItem > n - 1)
        firstVisibleListItem = n > 0 ? n - 1 : 0;
    if (firstVisibleListItem < 0)
        firstVisibleListItem = 0;
    // A selection above the window pulls the window up so that the selection becomes its first
    // item.
    if (keepSelectedVisible && s >= 0 && s < firstVisibleListItem)
        firstVisibleListItem = s;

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
        // Each step drops the top item. Stopping at one item keeps the window from emptying.
        used -= height(firstVisibleListItem);
        ++firstVisibleListItem;
        --visibleListItemCount;
    }
    // Fill the room left with the items above, then below.
    bool took = true;
    // The items above are tried first, so space is filled upward and the bottom of the window
    // stays where it was. The loop ends when neither neighbour fits.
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
    // The pixels the window leaves unused: 0 when it fills the area exactly, as two one-line items
    // do in kind 2.
    return H - used;
}

// ---------------------------------------------------------------------------
// [SECTION] Sectioned screens
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::moveSectionPage(std::int32_t d) {
    // Turns the current view's page by d and returns the new page. For a view that is not
    // sectioned, it returns d unchanged rather than a page.
    std::int32_t* page;
    std::int32_t count;
    std::int32_t trigger;
    switch (_currentView) {
    case View::Journal:
        page = &selectedJournalList;
        count = Instance->getListItemCount_JournalList();
        // Each sectioned view records its own trigger in _lastTrigger, and only when its page
        // actually changes.
        trigger = 85;
        break;
    case View::WrestlingStyleMenu:
        page = &selectedWrestlingStyleList;
        count = Instance->getListItemCount_WrestlingStyleList();
        trigger = 84;
        break;
    case View::AboutView:
        page = &selectedAboutPage;
        count = Instance->getListItemCount_AboutPage();
        trigger = 75;
        break;
    case View::Rules:
        page = &selectedMatchRulesList;
        count = Instance->getListItemCount_MatchRulesList();
        trigger = 81;
        break;
    case View::Difficulty:
        page = &selectedDifficultyList;
        count = Instance->getListItemCount_DifficultyList();
        trigger = 80;
        break;
    case View::Venue:
        page = &selectedVenueList;
        count = Instance->getListItemCount_VenueList();
        trigger = 82;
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

// Both the first and third arguments are ignored; the selected index is returned as given.
std::int32_t AppZEBKROX::getSelectedItemInHorizontalList(std::int32_t, std::int32_t selected, std::int32_t) {
    return selected;
}

} // namespace defaultpkg

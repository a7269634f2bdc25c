// The list model and the list box: the per-view lists and their providers, labels and
// statuses, the window fitted to a list area, section paging; then the list box
// painted on a recording Graphics with small stand-in outfits under scripted touches.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "support/BoxText.h"
#include "support/DatabaseFiles.h"
#include "support/OutfitFixtures.h"
#include "support/PointerScript.h"
#include "support/RecordingGame.h"
#include "support/RecordingGraphics.h"
#include "support/Strings.h"
#include "support/ViewTables.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using java::lang::String;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using testing_support::OutfitBuilder;
using testing_support::PointerScript;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
using A = AppZEBKROX;

// Marks no trigger: moveSectionPage expectations use it where a page turn must fire nothing, and
// each case clears _lastTrigger to it first.
constexpr int kNone = -1;
// Marks an empty command slot; SetUp fills every slot with it, so a command appearing in slot 0
// shows that a refresh ran.
constexpr int kEmpty = -128;

// Views of these tests: a generic menu with the list-highlight flag (bit 26) and one
// without; the options and pause menus keep their highlight either way.
constexpr int kMenuView = 20, kPlainMenuView = 21, kOptions = 1;
// A command that the selection tests find offered in slot 0 of kMenuView.
constexpr int kOfferedCommand = 30, kOfferedPredicate = 60;

using krox::test::str;

// Each test starts from freshly initialised statics and a database built from these view tables.
// In that database, command 30 is offered in kMenuView only under predicate 60, and the recording
// game keeps that predicate false until a test turns it on.
class ListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The box text is installed before the statics are initialised and uninstalled last in
        // TearDown, so every label width in these tests comes from it.
        host::Text::install(&boxText);
        defaultpkg::StaticData::__clinit();
        testing_support::DatabaseFiles files;
        testing_support::ViewTables tables;
        tables.view(kMenuView).flags = 0x04; // bit 26
        tables.view(kOptions).flags = 0x04;
        tables.command(kOfferedCommand, 0);
        // Ties command 30 in kMenuView to predicate 60; with the predicate false, slot 0 stays
        // kEmpty until TheCommandsFollowAChangedSelectionOnly sets it.
        tables.transition(kMenuView, kOfferedCommand, kOfferedPredicate, 0, 0);
        tables.addTo(files);
        files.install(platform);
        // An ASSERT in SetUp ends the test here when the database fails to load, before the game
        // or graphics are set up.
        ASSERT_TRUE(A::_initializeDatabase());
        game = new testing_support::RecordingGame();
        game->predicates[kOfferedPredicate] = false;
        A::Instance = game;
        A::_registerPlatformSystemFont(1, 0xFFFFFF);
        A::_registerPlatformSystemFont(7, 0xFFFFFF);
        // All six command slots start empty, so the selection tests can tell a refresh by slot 0
        // changing from kEmpty.
        for (int s = 0; s < 6; ++s)
            A::_currentCommands[s] = kEmpty;
        A::_currentView = kMenuView;
        g = new RecordingGraphics();
        A::prePaint(g);
    }
    void TearDown() override {
        touch.reset();
        A::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        host::Text::install(nullptr);
    }

    // The generic menu of the current view: commands with labels "c<command>", or the
    // label given (a long one wraps in every kind).
    void menu(const std::vector<int>& commands) {
        // Rebuilds the menu from scratch. Commands up to 52 get a default label at
        // _loadedStrings[command + 167] only when that slot is empty, so a label() made earlier
        // survives. The text is "c" plus the last digit, e.g. command 13 gives "c3".
        A::_menuItemCount = 0;
        for (int c : commands) {
            A::_menuItems[A::_menuItemCount++] = c;
            if (c <= 52 && A::_loadedStrings[c + 167] == nullptr)
                A::_loadedStrings[c + 167] =
                    str(u"c" + std::u16string(1, static_cast<char16_t>(u'0' + c % 10)));
        }
    }
    // Overwrites the slot unconditionally: call it after menu() to replace a default label, or
    // before to have menu() keep it.
    static void label(int command, const std::u16string& text) {
        A::_loadedStrings[command + 167] = str(text);
    }
    // Maps a null label to "<null>" so that a failed expectation prints something readable.
    static std::u16string text(const Reference<String>& s) {
        if (s == nullptr)
            return u"<null>";
        return krox::test::units(s);
    }

    krox::test::BoxText boxText;
    testing_support::VirtualPlatform platform;
    // Installed as A::Instance in SetUp; tests set its predicates and call its per-list providers
    // directly.
    Reference<testing_support::RecordingGame> game;
    Reference<RecordingGraphics> g;
    // Empty unless a test scripts touches; TearDown resets it first.
    std::optional<PointerScript> touch;
};

// A label that needs two lines in every kind (the widest text width is 348 px).
const std::u16string kLong = u"A label far too long for a single line of any list box kind";

// ---------------------------------------------------------------------------
// Window fitting
// ---------------------------------------------------------------------------

TEST_F(ListsTest, FormatListFitsTheWindow) {
    // kind is the list box kind and follow sets keepSelectedVisible. wantFree is formatList's
    // return, the pixels of the list area left over; wantFirst and wantCount are the window it
    // leaves behind.
    struct Case {
        const char* name;
        int kind, items, selection, first;
        bool follow;
        int wantFirst, wantCount, wantFree;
    };
    // Kind 0 rows are 44 px in a 228 px area: five fit (220, 8 free), three leave 96. Following
    // selection 7 moves the first item to 3 so 3..7 show. A first item of 6 refills upwards to 3.
    // Kind 3 has 34 px rows in 156 px: four fit with 20 free, and an empty list leaves all 156. A
    // first item of 12 in eight items drops to 4.
    const Case cases[] = {
        {"eight at the top", 0, 8, 0, 0, true, 0, 5, 8},
        {"following the selection down", 0, 8, 7, 0, true, 3, 5, 8},
        {"not following", 0, 8, 7, 0, false, 0, 5, 8},
        {"selection above the window", 0, 8, 1, 3, true, 1, 5, 8},
        {"selection above, not following", 0, 8, 1, 3, false, 3, 5, 8},
        {"a list that fits starts at 0", 0, 3, 0, 2, false, 0, 3, 96},
        {"the window refills upwards", 0, 8, 0, 6, false, 3, 5, 8},
        {"kind 2", 2, 5, 4, 0, true, 3, 2, 0},
        {"kind 3", 3, 8, 0, 0, true, 0, 4, 20},
        {"kind 4", 4, 8, 6, 0, true, 5, 2, 0},
        {"kind 6 as kind 3", 6, 8, 7, 0, true, 4, 4, 20},
        {"a window past the end", 3, 8, 0, 12, false, 4, 4, 20},
        {"an empty list", 3, 0, -1, 5, true, 0, 0, 156},
    };
    // SCOPED_TRACE names the case in any failure; the menu is rebuilt from commands 0..items-1
    // each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> commands;
        for (int i = 0; i < c.items; ++i)
            commands.push_back(i);
        menu(commands);
        A::_selectedMenuItemIndices[kMenuView] = c.selection;
        A::firstVisibleListItem = c.first;
        A::keepSelectedVisible = c.follow;
        // formatList both returns the free space and writes firstVisibleListItem and
        // visibleListItemCount, which the next two checks read.
        EXPECT_EQ(A::formatList(c.kind), c.wantFree);
        EXPECT_EQ(A::firstVisibleListItem, c.wantFirst);
        EXPECT_EQ(A::visibleListItemCount, c.wantCount);
    }
}

TEST_F(ListsTest, WrappedItemsAreTallerPerKind) {
    struct Case {
        int kind, line, wrapped;
    };
    // Per kind, the height of a one-line item and of a wrapped one; kinds 3, 4 and 6 share their
    // heights.
    const Case cases[] = {{0, 44, 72}, {2, 47, 88}, {3, 34, 64}, {4, 34, 64}, {6, 34, 64}};
    for (const Case& c : cases) {
        EXPECT_FALSE(A::isMultiLineElement(c.kind, str(u"Options")));
        EXPECT_TRUE(A::isMultiLineElement(c.kind, str(kLong)));
        EXPECT_EQ(A::getListItemHeight(c.kind, str(u"Options")), c.line) << c.kind;
        EXPECT_EQ(A::getListItemHeight(c.kind, str(kLong)), c.wrapped) << c.kind;
        // A null label is measured as one line.
        EXPECT_EQ(A::getListItemHeight(c.kind, nullptr), c.line) << "no label: one line";
    }
    // The text width decides: 24 units (240 px) wrap in a menu (236), not in a list box (348).
    Reference<String> l24 = str(u"abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(A::isMultiLineElement(0, l24));
    EXPECT_TRUE(A::isMultiLineElement(2, l24));
    EXPECT_FALSE(A::isMultiLineElement(3, l24));

    // A wrapped item in a menu of three: 44 + 72 + 44 of 228.
    menu({0, 1, 2});
    label(1, kLong);
    A::firstVisibleListItem = 0;
    // The three items take 44 + 72 + 44 = 160 px, leaving 68 of 228, and all three stay visible.
    EXPECT_EQ(A::formatList(0), 228 - 160);
    EXPECT_EQ(A::visibleListItemCount, 3);
}

#ifdef KROX_CHECKS
// Builds with KROX_CHECKS stop on kind 5 with a message naming the list box kind.
TEST_F(ListsTest, AnUnknownKindStopsCheckedBuilds) {
    menu({0});
    EXPECT_DEATH(A::formatList(5), "list box kind");
}
#else
TEST_F(ListsTest, AnUnknownKindTakesKindThree) {
    // Six items in kind 5 give what kind 3 gives: four rows of 34 px, leaving 156 - 136 = 20.
    menu({0, 1, 2, 3, 4, 5});
    A::firstVisibleListItem = 0;
    EXPECT_EQ(A::formatList(5), 20);
    EXPECT_EQ(A::visibleListItemCount, 4);
}
#endif

// ---------------------------------------------------------------------------
// Providers and the per-view lists
// ---------------------------------------------------------------------------

TEST_F(ListsTest, ProvidersOfTheViewsLists) {
    // Fills ids 100..339 with distinct strings so that each label can be matched back to the id it
    // came from.
    for (int id = 100; id < 340; ++id)
        A::_loadedStrings[id] = str(u"s" + std::u16string(1, u'0' + id % 10) + u"#" +
                                    std::u16string(1, static_cast<char16_t>(id)));
    // Switches the current view, then collects its labels through the same count and label calls
    // the list box uses.
    auto labels = [](int view) {
        A::_currentView = view;
        std::vector<Reference<String>> out;
        for (int i = 0; i < A::getListItemCount(); ++i)
            out.push_back(A::getListItemLabel(i));
        return out;
    };
    auto ids = [](std::vector<int> v) {
        std::vector<Reference<String>> out;
        for (int id : v)
            out.push_back(A::_loadedStrings[id]);
        return out;
    };

    // gameState 0 lists all four help chapters; during a match (gameState 1) only 329 and 331
    // remain.
    A::gameState = 0;
    EXPECT_EQ(labels(23), ids({328, 329, 330, 331})) << "help from the menu";
    A::gameState = 1;
    EXPECT_EQ(labels(23), ids({329, 331})) << "help during a match";

    // The wrestler list holds one item per created wrestler, taken from CAW_NAME, then string 109
    // as a last item: 2 + 1 = 3.
    A::cawCount = 2;
    A::CAW_NAME[0] = str(u"Ann");
    A::CAW_NAME[1] = str(u"Bo");
    std::vector<Reference<String>> wrestlers = labels(25);
    ASSERT_EQ(wrestlers.size(), 3u);
    EXPECT_EQ(text(wrestlers[0]), u"Ann");
    EXPECT_EQ(text(wrestlers[1]), u"Bo");
    EXPECT_EQ(wrestlers[2], A::_loadedStrings[109]) << "the new-wrestler item last";

    // In game mode 1, view 91 lists strings 150..160 (eleven items) and then the two created
    // wrestlers, 13 in all; in mode 0 it lists strings 110 and 111.
    A::selectedGameMode = 1;
    std::vector<Reference<String>> exhibition = labels(91);
    ASSERT_EQ(exhibition.size(), 13u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(exhibition[i], A::_loadedStrings[150 + i]);
    EXPECT_EQ(text(exhibition[11]), u"Ann");
    EXPECT_EQ(text(exhibition[12]), u"Bo");
    A::selectedGameMode = 0;
    EXPECT_EQ(labels(91), ids({110, 111})) << "career";

    EXPECT_EQ(labels(87), ids({270, 271, 272, 273}));
    // getListItemStatus reads the current view, still 87 here.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(A::getListItemStatus(i), 2) << "every game mode unlocked";

    // The sideways lists.
    EXPECT_EQ(game->getListItemCount_AboutPage(), 2);
    EXPECT_EQ(game->getListItemLabel_AboutPage(1), A::_loadedStrings[1]);
    EXPECT_EQ(game->getListItemCount_DifficultyList(), 4);
    EXPECT_EQ(game->getListItemLabel_DifficultyList(3), A::_loadedStrings[233]);
    EXPECT_EQ(game->getListItemCount_MatchRulesList(), 7);
    EXPECT_EQ(game->getListItemLabel_MatchRulesList(6), A::_loadedStrings[244]);
    EXPECT_EQ(game->getListItemCount_VenueList(), 6);
    EXPECT_EQ(game->getListItemLabel_VenueList(5), A::_loadedStrings[261]);
    EXPECT_EQ(game->getListItemLabel_AboutPage(-1), nullptr) << "a negative string id: no label";

    // Views whose providers come later show empty lists.
    for (int view : {8, 35, 37, 46, 52, 71, 75, 76, 78})
        EXPECT_TRUE(labels(view).empty()) << view;
}

TEST_F(ListsTest, EachListKeepsItsOwnSelection) {
    struct Case {
        int view;
        int* selection;
    };
    // Each view paired with the static its selection lives in; views 71, 75 and 76 share one,
    // which works because each case checks right after its own write.
    const Case cases[] = {
        {8, &A::selectedMatchOutroList},        {23, &A::selectedHelpChapter},
        {25, &A::selectedWrestlerMenuList},     {35, &A::selectedCharacterMenuList},
        {37, &A::selectedCareerMenuList},       {46, &A::selectedAddAttributesList},
        {52, &A::selectedIntroDecisionList},    {71, &A::selectedCawEditorMenuList},
        {75, &A::selectedCawEditorMenuList},    {76, &A::selectedCawEditorMenuList},
        {78, &A::selectedCawEditorSubMenuList}, {87, &A::selectedGameMode},
        {91, &A::selectedWrestlerSubMenuList},  {kMenuView, &A::_selectedMenuItemIndices[kMenuView]},
    };
    // Each case writes a different index (3, 4, 5, ...), so a view writing to another view's
    // static would show as a wrong value.
    int n = 3;
    for (const Case& c : cases) {
        A::_currentView = c.view;
        // Cleared before every case so the check below sees only this call's repaint request.
        A::_repaintRequested = false;
        A::setSelectedListItemIndex(n);
        EXPECT_EQ(*c.selection, n) << c.view;
        EXPECT_EQ(A::getSelectedListItemIndex(), n);
        EXPECT_EQ(A::_repaintRequested, c.view == kMenuView) << "only the generic menu asks for a repaint";
        ++n;
    }
    // View 23 writes selectedHelpChapter, so its own _selectedMenuItemIndices entry keeps its
    // initial 0.
    EXPECT_EQ(A::_selectedMenuItemIndices[23], 0) << "a list of its own leaves the menu's entry";
}

TEST_F(ListsTest, TheCommandsFollowAChangedSelectionOnly) {
    // Command 30 becomes available in slot 0; only a refresh puts it there.
    A::_viewCommands[kMenuView][kOfferedCommand >> 3] |= static_cast<std::int8_t>(1 << (kOfferedCommand & 7));
    game->predicates[kOfferedPredicate] = true;
    // The selection already holds 2, so setting 2 again changes nothing and no refresh runs.
    A::_selectedMenuItemIndices[kMenuView] = 2;
    A::setSelectedListItemIndex(2);
    EXPECT_EQ(A::_currentCommands[0], kEmpty) << "the same selection: no refresh";
    // adjustSelectedOption refreshes the commands only when the selection differs from
    // lastSelectedListIndex: 2 against 2 does nothing, 2 against 1 refreshes.
    A::lastSelectedListIndex = 2;
    A::adjustSelectedOption();
    EXPECT_EQ(A::_currentCommands[0], kEmpty);
    A::lastSelectedListIndex = 1;
    A::adjustSelectedOption();
    EXPECT_EQ(A::_currentCommands[0], kOfferedCommand) << "the pointer moved the selection";

    // Emptied again so that the next check can only pass if the new selection refreshes.
    A::_currentCommands[0] = kEmpty;
    A::setSelectedListItemIndex(3);
    EXPECT_EQ(A::_currentCommands[0], kOfferedCommand) << "a new selection refreshes";
}

TEST_F(ListsTest, GenericMenuLabelsAndStatuses) {
    label(52, u"Last loaded");
    // Command 53 takes its label from _platformStrings[3] rather than from _loadedStrings.
    A::_platformStrings[3] = str(u"Platform 53");
    // Command 42 has two labels: getListItemLabel gives its loaded string, while
    // resolveListItemLabel gives this get-more-games label.
    A::gmgSimpleMenuItemLabel = str(u"More games");
    label(42, u"Not shown");
    menu({52, 53, 42, 31, 7});
    EXPECT_EQ(A::getListItemCount(), 5);
    EXPECT_EQ(text(A::getListItemLabel(0)), u"Last loaded");
    EXPECT_EQ(text(A::getListItemLabel(1)), u"Platform 53");
    EXPECT_EQ(text(A::getListItemLabel(2)), u"Not shown");
    EXPECT_EQ(text(A::resolveListItemLabel(2)), u"More games");
    EXPECT_EQ(text(A::resolveListItemLabel(0)), u"Last loaded");
    // Index 5 lies past the five items, so there is no label.
    EXPECT_EQ(A::getListItemLabel(5), nullptr) << "past the menu";

    // Item 3 holds command 31. Its status carries the volume level in its low bits only while
    // music is on: level 3 gives 0x20005003.
    A::_musicOn = false;
    A::_musicVolumeLevel = 3;
    EXPECT_EQ(A::getListItemStatus(3), 0x20005000);
    A::_musicOn = true;
    EXPECT_EQ(A::getListItemStatus(3), 0x20005000 | 3);
    EXPECT_EQ(A::getListItemStatus(4), 0);
    EXPECT_EQ(game->getMenuStatus(5), 0) << "past the menu";

    // The get-more-games label applies to the menu only.
    A::_currentView = 87;
    A::_loadedStrings[272] = str(u"Quick match");
    EXPECT_EQ(text(A::resolveListItemLabel(2)), u"More games") << "a menu item 42 wins over the view's list";
    A::_menuItemCount = 0;
    EXPECT_EQ(text(A::resolveListItemLabel(2)), u"Quick match");
}

TEST_F(ListsTest, OnlyTheVolumeAndSwitchItemsToggle) {
    // Only selections 1..3 (commands 31..33) toggle; -1, 0, 4, 5 and 6 (past the six items) do
    // not.
    menu({30, 31, 32, 33, 34, 42});
    for (int s = -1; s <= 6; ++s) {
        A::_selectedMenuItemIndices[kMenuView] = s;
        EXPECT_EQ(game->AppZEBKROX::hook_isSelectedItemTogglable(), s >= 1 && s <= 3) << s;
    }
}

// ---------------------------------------------------------------------------
// Sectioned screens
// ---------------------------------------------------------------------------

TEST_F(ListsTest, SectionPagesTurnWithinTheirPages) {
    // d is the page step; want is the page moveSectionPage returns and leaves in *page, and
    // trigger is what it leaves in _lastTrigger.
    struct Case {
        int view;
        int* page;
        int start, d;
        int want, trigger;
    };
    // Page counts bound the turns: seven rules (0..6), four difficulties, six venues and two about
    // pages. A turn past either end stays put and fires nothing, and the journal and
    // wrestling-style views never turn.
    const Case cases[] = {
        {84, &A::selectedMatchRulesList, 2, 1, 3, 81},
        {84, &A::selectedMatchRulesList, 6, 1, 6, kNone},
        {84, &A::selectedMatchRulesList, 0, -1, 0, kNone},
        {85, &A::selectedDifficultyList, 3, -1, 2, 80},
        {85, &A::selectedDifficultyList, 3, 1, 3, kNone},
        {86, &A::selectedVenueList, 4, 1, 5, 82},
        {56, &A::selectedAboutPage, 0, 1, 1, 75},
        {56, &A::selectedAboutPage, 1, 1, 1, kNone},
        {38, &A::selectedJournalList, 0, 1, 0, kNone},
        {42, &A::selectedWrestlingStyleList, 0, 1, 0, kNone},
    };
    for (const Case& c : cases) {
        A::_currentView = c.view;
        *c.page = c.start;
        A::_lastTrigger = kNone;
        EXPECT_EQ(A::moveSectionPage(c.d), c.want) << c.view << " from " << c.start;
        EXPECT_EQ(*c.page, c.want);
        EXPECT_EQ(A::_lastTrigger, c.trigger);
    }
    // View 18 returns 1 from moveSectionPage and leaves the trigger alone.
    A::_currentView = 18;
    A::_lastTrigger = kNone;
    EXPECT_EQ(A::moveSectionPage(1), 1) << "the main menu has no pages";
    EXPECT_EQ(A::_lastTrigger, kNone);
    // Gives back 4, its second argument, in this state.
    EXPECT_EQ(A::getSelectedItemInHorizontalList(7, 4, 81), 4);
}

} // namespace

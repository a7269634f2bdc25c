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
#include "support/GameScreenTest.h"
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
namespace Command = defaultpkg::Command;
namespace Trigger = defaultpkg::Trigger;
using A = AppZEBKROX;

// Views of these tests: a generic menu with the list-highlight flag (bit 26) and one
// without; the options and pause menus keep their highlight either way.
constexpr int kMenuView = 20, kPlainMenuView = 21, kOptions = 1;
// A command that the selection tests find offered in slot 0 of kMenuView.
constexpr int kOfferedCommand = 30, kOfferedPredicate = 60;

using krox::test::str;

// Fixture for the list-model tests and, through ListBoxTest, for the painting tests. describe()
// fills the view tables. SetUp installs a RecordingGame as A::Instance and resets the statics that
// formatList and the providers read, so no test sees another test's menu, window or selection.
class ListsTest : public testing_support::GameScreenTest {
protected:
    // kMenuView and kOptions get the highlight flag; kPlainMenuView keeps its default flags, so
    // its selection shows only under a finger. Command 30 is placed in slot 0 of kMenuView, behind
    // predicate 60.
    void describe(testing_support::ViewTables& tables) override {
        tables.view(kMenuView).flags = 0x04; // bit 26
        tables.view(kOptions).flags = 0x04;
        tables.command(kOfferedCommand, 0);
        // The transition is gated on kOfferedPredicate, which SetUp sets to false. Command 30
        // therefore stays out of the slots until TheCommandsFollowAChangedSelectionOnly turns the
        // predicate on.
        tables.transition(kMenuView, kOfferedCommand, kOfferedPredicate, 0, 0);
    }
    void SetUp() override {
        GameScreenTest::SetUp();
        // Stops when the base setup already failed, so no later step runs against a half-built
        // fixture.
        if (HasFatalFailure())
            return;
        game = new testing_support::RecordingGame();
        game->predicates[kOfferedPredicate] = false;
        // The provider calls made by the tests (getListItemCount_AboutPage and the others) go
        // through this recording game. MarksAndTheGetMoreGamesButton swaps it for a StatusGame.
        A::Instance = game;
        // The painting tests check fontSlot 1 for highlighted and menu labels and fontSlot 7 for
        // the other attribute rows, so both slots need a registered font.
        A::_registerPlatformSystemFont(1, 0xFFFFFF);
        A::_registerPlatformSystemFont(7, 0xFFFFFF);
        // All six command slots start EMPTY. Individual tests then set slot 0 or slot 5 to see
        // which one a released item posts.
        for (int s = 0; s < 6; ++s)
            A::_currentCommands[s] = Command::EMPTY;
        A::_currentView = kMenuView;
        // The window statics keep their values from program load on (the class
        // initialiser leaves them); each test starts from that load.
        A::firstVisibleListItem = A::visibleListItemCount = A::lastSelectedListIndex = 0;
        A::keepSelectedVisible = false;
        A::prevListPaintState = -1;
        // Each test paints on a fresh recording. frame() clears it and calls prePaint again before
        // every paint.
        g = new RecordingGraphics();
        A::prePaint(g);
    }

    // The generic menu of the current view: commands with labels "c<command>", or the
    // label given (a long one wraps in every kind).
    void menu(const std::vector<int>& commands) {
        // Rebuilds the menu from scratch. A shorter menu therefore drops the items of an earlier,
        // longer one.
        A::_menuItemCount = 0;
        for (int c : commands) {
            A::_menuItems[A::_menuItemCount++] = c;
            // Commands up to 52 get a default label only when their slot at command + 167 is still
            // empty, so a label() call made before menu() survives. For example, command 13 gets
            // "c3" at slot 180, and command 0 gets "c0" at slot 167.
            if (c <= 52 && A::_loadedStrings[c + 167] == nullptr)
                A::_loadedStrings[c + 167] =
                    str(u"c" + std::u16string(1, static_cast<char16_t>(u'0' + c % 10)));
        }
    }
    // Writes the same slot that menu() fills. Called after menu(), it replaces the default
    // "c<digit>" label.
    static void label(int command, const std::u16string& text) {
        A::_loadedStrings[command + 167] = str(text);
    }
    // A null label becomes "<null>", so a failed comparison prints readable text rather than
    // dereferencing a null Reference.
    static std::u16string text(const Reference<String>& s) {
        if (s == nullptr)
            return u"<null>";
        return krox::test::units(s);
    }

    Reference<testing_support::RecordingGame> game;
};

// A label that needs two lines in every kind (the widest text width is 348 px).
const std::u16string kLong = u"A label far too long for a single line of any list box kind";

// ---------------------------------------------------------------------------
// Window fitting
// ---------------------------------------------------------------------------

TEST_F(ListsTest, FormatListFitsTheWindow) {
    struct Case {
        const char* name;
        int kind, items, selection, first;
        bool follow;
        int wantFirst, wantCount, wantFree;
    };
    // Kind 0 fits 44-px items into 228 px: five take 220 and leave 8, three take 132 and leave 96.
    // Kind 3 fits 34-px items into 156: four take 136 and leave 20, and an empty list leaves all
    // 156. Kind 2 holds two items of 47 and kind 4 holds two of 34, both with nothing free. With
    // selection 7 and following on, the window moves so the selection is its last row (first 3,
    // rows 3..7). A window starting at 6 has only two items left, so it moves back to 3 to fill
    // its five rows.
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
    // Each case rebuilds a menu of commands 0..items-1 with one-line labels "c0", "c1" and so on.
    // Only the item count and the window statics differ between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> commands;
        for (int i = 0; i < c.items; ++i)
            commands.push_back(i);
        menu(commands);
        A::_selectedMenuItemIndices[kMenuView] = c.selection;
        A::firstVisibleListItem = c.first;
        A::keepSelectedVisible = c.follow;
        EXPECT_EQ(A::formatList(c.kind), c.wantFree);
        EXPECT_EQ(A::firstVisibleListItem, c.wantFirst);
        EXPECT_EQ(A::visibleListItemCount, c.wantCount);
    }
}

TEST_F(ListsTest, WrappedItemsAreTallerPerKind) {
    struct Case {
        int kind, line, wrapped;
    };
    // One-line and wrapped heights per kind. Kinds 3, 4 and 6 share 34 and 64. A null label is
    // measured as a single line in every kind.
    const Case cases[] = {{0, 44, 72}, {2, 47, 88}, {3, 34, 64}, {4, 34, 64}, {6, 34, 64}};
    for (const Case& c : cases) {
        EXPECT_FALSE(A::isMultiLineElement(c.kind, str(u"Options")));
        EXPECT_TRUE(A::isMultiLineElement(c.kind, str(kLong)));
        EXPECT_EQ(A::getListItemHeight(c.kind, str(u"Options")), c.line) << c.kind;
        EXPECT_EQ(A::getListItemHeight(c.kind, str(kLong)), c.wrapped) << c.kind;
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
    // Heights 44 + 72 + 44 = 160, so 68 of kind 0's 228 px are left free, and all three items
    // still fit in the window.
    EXPECT_EQ(A::formatList(0), 228 - 160);
    EXPECT_EQ(A::visibleListItemCount, 3);
}

#ifdef KROX_CHECKS
TEST_F(ListsTest, AnUnknownKindStopsCheckedBuilds) {
    menu({0});
    // Only kinds 0, 2, 3, 4 and 6 are laid out. With checks compiled in, kind 5 aborts with a
    // message naming the list box kind.
    EXPECT_DEATH(A::formatList(5), "list box kind");
}
#else
TEST_F(ListsTest, AnUnknownKindTakesKindThree) {
    menu({0, 1, 2, 3, 4, 5});
    A::firstVisibleListItem = 0;
    // Without checks, kind 5 lays out as kind 3: four of the six 34-px items fit in 156 px,
    // leaving 20.
    EXPECT_EQ(A::formatList(5), 20);
    EXPECT_EQ(A::visibleListItemCount, 4);
}
#endif

// ---------------------------------------------------------------------------
// Providers and the per-view lists
// ---------------------------------------------------------------------------

TEST_F(ListsTest, ProvidersOfTheViewsLists) {
    // Strings 100..339 each get a label built from their last digit and their own id as a
    // character. This makes each label distinct, so a provider that returns the wrong string id
    // fails the comparison.
    for (int id = 100; id < 340; ++id)
        A::_loadedStrings[id] = str(u"s" + std::u16string(1, u'0' + id % 10) + u"#" +
                                    std::u16string(1, static_cast<char16_t>(id)));
    // Switches the current view, then collects every label its provider reports. The
    // getListItemCount and getListItemLabel calls dispatch on A::_currentView.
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

    // The help chapters depend on gameState. From the menu there are four (328..331); during a
    // match there are only 329 and 331.
    A::gameState = 0;
    EXPECT_EQ(labels(23), ids({328, 329, 330, 331})) << "help from the menu";
    A::gameState = 1;
    EXPECT_EQ(labels(23), ids({329, 331})) << "help during a match";

    // View 25 lists the cawCount created wrestlers by name, then the new-wrestler item (string
    // 109) as the last entry.
    A::cawCount = 2;
    A::CAW_NAME[0] = str(u"Ann");
    A::CAW_NAME[1] = str(u"Bo");
    std::vector<Reference<String>> wrestlers = labels(25);
    ASSERT_EQ(wrestlers.size(), 3u);
    EXPECT_EQ(text(wrestlers[0]), u"Ann");
    EXPECT_EQ(text(wrestlers[1]), u"Bo");
    EXPECT_EQ(wrestlers[2], A::_loadedStrings[109]) << "the new-wrestler item last";

    // In game mode 1, view 91 lists the eleven strings 150..160 followed by the two created
    // wrestlers, 13 in all. In mode 0 it lists only 110 and 111.
    A::selectedGameMode = 1;
    std::vector<Reference<String>> exhibition = labels(91);
    ASSERT_EQ(exhibition.size(), 13u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(exhibition[i], A::_loadedStrings[150 + i]);
    EXPECT_EQ(text(exhibition[11]), u"Ann");
    EXPECT_EQ(text(exhibition[12]), u"Bo");
    A::selectedGameMode = 0;
    EXPECT_EQ(labels(91), ids({110, 111})) << "career";

    // The game-mode list (view 87) shows strings 270..273. Every one of its four items reports
    // status 2.
    EXPECT_EQ(labels(87), ids({270, 271, 272, 273}));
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

    // The career menu's entries and the character menu's groups.
    EXPECT_EQ(labels(37), ids({116, 117, 118}));
    EXPECT_EQ(labels(35), ids({6, 7, 8, 9, 10, 11}));

    EXPECT_EQ(labels(8), ids({321, 322})) << "the rematch, then the menu";

    // The add-attributes list: the eight attributes.
    EXPECT_EQ(labels(46), ids({57, 58, 59, 60, 61, 62, 63, 64}));

    // The decision's two answers, by the scene that asks.
    A::currentCutScene = 1;
    EXPECT_EQ(labels(52), ids({408, 409}));
    A::currentCutScene = 7;
    EXPECT_EQ(labels(52), ids({410, 411}));

    // Views whose providers come later show empty lists.
    for (int view : {71, 75, 76, 78})
        EXPECT_TRUE(labels(view).empty()) << view;
}

TEST_F(ListsTest, EachListKeepsItsOwnSelection) {
    struct Case {
        int view;
        int* selection;
    };
    // Each view is paired with the static its selection is stored in. Views 71, 75 and 76 share
    // selectedCawEditorMenuList. The generic kMenuView uses its own entry in
    // _selectedMenuItemIndices.
    const Case cases[] = {
        {8, &A::selectedMatchOutroList},        {23, &A::selectedHelpChapter},
        {25, &A::selectedWrestlerMenuList},     {35, &A::selectedCharacterMenuList},
        {37, &A::selectedCareerMenuList},       {46, &A::selectedAddAttributesList},
        {52, &A::selectedIntroDecisionList},    {71, &A::selectedCawEditorMenuList},
        {75, &A::selectedCawEditorMenuList},    {76, &A::selectedCawEditorMenuList},
        {78, &A::selectedCawEditorSubMenuList}, {87, &A::selectedGameMode},
        {91, &A::selectedWrestlerSubMenuList},  {kMenuView, &A::_selectedMenuItemIndices[kMenuView]},
    };
    // n starts at 3 and grows per case, so each case writes a value no earlier case wrote. This
    // shows the setter reached the expected static and the getter reads the same one, even where a
    // static is shared.
    int n = 3;
    for (const Case& c : cases) {
        A::_currentView = c.view;
        A::_repaintRequested = false;
        A::setSelectedListItemIndex(n);
        EXPECT_EQ(*c.selection, n) << c.view;
        EXPECT_EQ(A::getSelectedListItemIndex(), n);
        EXPECT_EQ(A::_repaintRequested, c.view == kMenuView) << "only the generic menu asks for a repaint";
        ++n;
    }
    // View 23 stores its selection in selectedHelpChapter, so its slot in _selectedMenuItemIndices
    // keeps the 0 it started with.
    EXPECT_EQ(A::_selectedMenuItemIndices[23], 0) << "a list of its own leaves the menu's entry";
}

TEST_F(ListsTest, TheCommandsFollowAChangedSelectionOnly) {
    // Command 30 becomes available in slot 0; only a refresh puts it there.
    A::_viewCommands[kMenuView][kOfferedCommand >> 3] |= static_cast<std::int8_t>(1 << (kOfferedCommand & 7));
    game->predicates[kOfferedPredicate] = true;
    A::_selectedMenuItemIndices[kMenuView] = 2;
    // The selection is already 2, so setting 2 again does not refresh the command slots, even
    // though command 30 is now offered.
    A::setSelectedListItemIndex(2);
    EXPECT_EQ(A::_currentCommands[0], Command::EMPTY) << "the same selection: no refresh";
    A::lastSelectedListIndex = 2;
    // adjustSelectedOption refreshes the commands only when lastSelectedListIndex differs from the
    // current selection. Here 2 equals 2, and then 1 differs from 2.
    A::adjustSelectedOption();
    EXPECT_EQ(A::_currentCommands[0], Command::EMPTY);
    A::lastSelectedListIndex = 1;
    A::adjustSelectedOption();
    EXPECT_EQ(A::_currentCommands[0], kOfferedCommand) << "the pointer moved the selection";

    A::_currentCommands[0] = Command::EMPTY;
    A::setSelectedListItemIndex(3);
    EXPECT_EQ(A::_currentCommands[0], kOfferedCommand) << "a new selection refreshes";
}

TEST_F(ListsTest, GenericMenuLabelsAndStatuses) {
    // The labels are set before menu(), so its defaults do not replace them. Commands 52 and 42
    // keep "Last loaded" and "Not shown".
    label(52, u"Last loaded");
    A::_platformStrings[3] = str(u"Platform 53");
    A::gmgSimpleMenuItemLabel = str(u"More games");
    label(42, u"Not shown");
    menu({52, 53, 42, 31, 7});
    EXPECT_EQ(A::getListItemCount(), 5);
    EXPECT_EQ(text(A::getListItemLabel(0)), u"Last loaded");
    // Command 53's label comes from _platformStrings[3], not from _loadedStrings.
    EXPECT_EQ(text(A::getListItemLabel(1)), u"Platform 53");
    EXPECT_EQ(text(A::getListItemLabel(2)), u"Not shown");
    // getListItemLabel returns the loaded string for command 42. resolveListItemLabel replaces it
    // with gmgSimpleMenuItemLabel, and it leaves other items unchanged.
    EXPECT_EQ(text(A::resolveListItemLabel(2)), u"More games");
    EXPECT_EQ(text(A::resolveListItemLabel(0)), u"Last loaded");
    EXPECT_EQ(A::getListItemLabel(5), nullptr) << "past the menu";

    A::_musicOn = false;
    A::_musicVolumeLevel = 3;
    // Item 3 is command 31. Its status carries 0x20005000, plus the volume level in the low bits
    // only while music is on: 3 gives 0x20005003. Command 7 at item 4 reports no status.
    EXPECT_EQ(A::getListItemStatus(3), 0x20005000);
    A::_musicOn = true;
    EXPECT_EQ(A::getListItemStatus(3), 0x20005000 | 3);
    EXPECT_EQ(A::getListItemStatus(4), 0);
    EXPECT_EQ(game->getMenuStatus(5), 0) << "past the menu";

    // The get-more-games label applies to the menu only.
    A::_currentView = 87;
    A::_loadedStrings[272] = str(u"Quick match");
    // View 87 has a list of its own, but a generic menu still holding command 42 at index 2
    // decides the label. Once the menu is emptied, item 2 of the view's list (string 272) is used.
    EXPECT_EQ(text(A::resolveListItemLabel(2)), u"More games") << "a menu item 42 wins over the view's list";
    A::_menuItemCount = 0;
    EXPECT_EQ(text(A::resolveListItemLabel(2)), u"Quick match");
}

TEST_F(ListsTest, OnlyTheVolumeAndSwitchItemsToggle) {
    menu({30, 31, 32, 33, 34, 42});
    // Menu indices 1..3 hold commands 31, 32 and 33 and are the only togglable ones. Index 0
    // (command 30), 4, 5 and the out-of-range -1 and 6 are not.
    for (int s = -1; s <= 6; ++s) {
        A::_selectedMenuItemIndices[kMenuView] = s;
        EXPECT_EQ(game->AppZEBKROX::hook_isSelectedItemTogglable(), s >= 1 && s <= 3) << s;
    }
}

// ---------------------------------------------------------------------------
// Sectioned screens
// ---------------------------------------------------------------------------

TEST_F(ListsTest, SectionPagesTurnWithinTheirPages) {
    struct Case {
        int view;
        int* page;
        int start, d;
        int want, trigger;
    };
    // Each paged screen clamps its page: view 84 to 0..6, view 85 to 0..3, views 56 and 38 to
    // 0..1, view 42 to at most 5. A turn that changes the page posts that screen's trigger. A turn
    // stopped at an end leaves the page as it is and posts Trigger::NONE.
    const Case cases[] = {
        {84, &A::selectedMatchRulesList, 2, 1, 3, 81},
        {84, &A::selectedMatchRulesList, 6, 1, 6, Trigger::NONE},
        {84, &A::selectedMatchRulesList, 0, -1, 0, Trigger::NONE},
        {85, &A::selectedDifficultyList, 3, -1, 2, 80},
        {85, &A::selectedDifficultyList, 3, 1, 3, Trigger::NONE},
        {86, &A::selectedVenueList, 4, 1, 5, 82},
        {56, &A::selectedAboutPage, 0, 1, 1, 75},
        {56, &A::selectedAboutPage, 1, 1, 1, Trigger::NONE},
        {38, &A::selectedJournalList, 0, 1, 1, 85},
        {38, &A::selectedJournalList, 1, 1, 1, Trigger::NONE},
        {42, &A::selectedWrestlingStyleList, 4, 1, 5, 84},
        {42, &A::selectedWrestlingStyleList, 5, 1, 5, Trigger::NONE},
    };
    for (const Case& c : cases) {
        A::_currentView = c.view;
        *c.page = c.start;
        A::_lastTrigger = Trigger::NONE;
        EXPECT_EQ(A::moveSectionPage(c.d), c.want) << c.view << " from " << c.start;
        EXPECT_EQ(*c.page, c.want);
        EXPECT_EQ(A::_lastTrigger, c.trigger);
    }
    // View 18 has no paged list. moveSectionPage(1) still returns 1 there and posts nothing.
    A::_currentView = 18;
    A::_lastTrigger = Trigger::NONE;
    EXPECT_EQ(A::moveSectionPage(1), 1) << "the main menu has no pages";
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
    EXPECT_EQ(A::getSelectedItemInHorizontalList(7, 4, 81), 4);
}

// ---------------------------------------------------------------------------
// The list box
// ---------------------------------------------------------------------------

// A game whose career menu (view 37) lists items with the given statuses.
class StatusGame : public testing_support::RecordingGame {
public:
    // The career menu (view 37) gets as many items as statuses holds, each labelled "Item". The
    // status is read with at(), so an index past the vector throws instead of reading out of
    // range.
    std::int32_t getListItemCount_CareerMenuList() override { return static_cast<int>(statuses.size()); }
    Reference<String> getListItemLabel_CareerMenuList(std::int32_t i) override { return str(u"Item"); }
    std::int32_t getListItemStatus_CareerMenuList(std::int32_t i) override { return statuses.at(i); }
    std::vector<int> statuses;
};

// Adds the outfits the list box draws, the value strings of the volume rows, the running super
// state and a pointer script on the platform loop to the ListsTest setup.
class ListBoxTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        testing_support::resetOutfits();
        // Centred stand-ins: arrows 30 x 20, volume buttons 20 x 28, marks, dots.
        outfit(0, 2, 30, 20, 3);
        outfit(1, 2, 30, 20, 3);
        outfit(2, 2, 20, 28, 3);
        outfit(3, 2, 20, 28, 3);
        outfit(10, 2, 24, 28, 3);
        outfit(32, 2, 28, 16, 3);
        outfit(36, 2, 14, 14, 3);
        outfit(37, 2, 14, 14, 3);
        outfit(29, 2, 20, 24, 3);
        // Button pieces, top-left: caps with four frames, fills with two.
        for (int id : {83, 84, 96, 97})
            outfit(id, 4, 24, 41);
        for (int id : {81, 82, 94, 95})
            outfit(id, 2, 24, 41);
        for (int id : {101, 102})
            outfit(id, 4, 24, 38);
        for (int id : {99, 100})
            outfit(id, 2, 24, 38);
        outfit(93, 1, 294, 140);
        outfit(98, 2, 28, 15);
        outfit(105, 7, 12, 12);
        // "{0}: {1}" joins a row's label with its value. Strings 445..449 name the values Off and
        // 1..4, which the volume cases read back as "Music: 3" and similar.
        A::_loadedStrings[443] = str(u"{0}: {1}");
        const char16_t* values[] = {u"Off", u"1", u"2", u"3", u"4"};
        for (int v = 0; v < 5; ++v)
            A::_loadedStrings[445 + v] = str(values[v]);
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        touch.emplace(platform.loop);
        // Volume buttons act at a press only 500 ms after the last act (at time 0).
        touch->advance(1000);
    }

    // Installs outfit id with the given number of frames, all w x h. Anchor 3 makes the drawn rect
    // centred on the drawing point, which the expected rects undo by subtracting half the size.
    // Anchor 0 keeps them top-left.
    static void outfit(int id, int images, int w, int h, int anchor = 0) {
        OutfitBuilder b;
        b.anchor(anchor);
        for (int i = 0; i < images; ++i)
            b.image(w, h);
        b.install(id);
    }

    // One frame: the pointer update, then the list box of `kind` on a fresh recording.
    void frame(int kind) {
        // The callback runs inside touch->frame() after the pointer update. _lastTrigger is reset
        // before painting, so a trigger seen after frame() was posted by this paint.
        touch->onFrame = [this, kind] {
            g->clear();
            A::prePaint(g);
            A::_lastTrigger = Trigger::NONE;
            A::paintListBox(kind, 0);
        };
        touch->frame();
        // Cleared so frames that the script runs outside frame(), for example during settle's
        // checks, no longer paint through this capture.
        touch->onFrame = nullptr;
    }
    void settle(int kind) {
        // Runs up to three more frames while a pointer is still down, so a released touch has
        // finished before the next step presses again.
        for (int i = 0; i < 3 && A::_pointerCount > 0; ++i)
            frame(kind);
    }

    std::vector<DrawnOutfit> drawn(int outfit) const {
        return testing_support::drawnOutfits(*g.get(), outfit);
    }
    // The left caps of item buttons: (x, y, highlighted), from a one-line item's cap.
    std::vector<std::vector<int>> buttons(int cap = 96) const {
        std::vector<std::vector<int>> out;
        // Frames 0 and 2 of a cap outfit are the plain and highlighted left caps; 1 and 3 are
        // right caps. Keeping only 0 and 2 yields one entry per button.
        for (const DrawnOutfit& d : drawn(cap))
            if (d.index == 0 || d.index == 2)
                out.push_back({d.rect.x, d.rect.y, d.index == 2 ? 1 : 0});
        return out;
    }
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const DrawCall& c : g->ofKind(DrawKind::Text))
            out.push_back(c.text);
        return out;
    }
};

TEST_F(ListBoxTest, AMenuOfThreeIsCentredOnItsItems) {
    menu({0, 1, 2});
    A::_selectedMenuItemIndices[kMenuView] = 1;
    frame(0);
    // R = 228 - 132 = 96: the box 48 px lower, items at y 94, 138, 182, their
    // buttons 2 px lower; the view shows its selection (bit 26).
    EXPECT_EQ(buttons(), (std::vector<std::vector<int>>{{116, 96, 0}, {116, 140, 1}, {116, 184, 0}}));
    // Three items fit in the window, so neither scroll arrow is drawn.
    EXPECT_TRUE(drawn(0).empty());
    EXPECT_TRUE(drawn(1).empty());
    auto text = g->ofKind(DrawKind::Text);
    ASSERT_EQ(text.size(), 3u);
    // Centred in the 236-px text element at x 122; a highlighted label 2 px higher.
    EXPECT_EQ(text[0].x, 122 + 118 - 10);
    EXPECT_EQ(text[0].y + 8, 52 + 48 + 15);
    EXPECT_EQ(text[1].y + 8, 52 + 48 + 44 + 15 - 2);
    EXPECT_EQ(text[0].fontSlot, 1);
    // The button pattern: 9 columns of 28 by 3 rows over each 40-px button.
    EXPECT_EQ(drawn(98).size(), 3u * 9u * 3u);
    // The nine 28-px columns cover 252 px and the three 15-px rows cover 45. Both overhang the
    // button, so the pattern is clipped to its 240 x 37 face at (120, 99).
    EXPECT_EQ(drawn(98)[0].clip, (ScreenRect{120, 96 + 3, 240, 37}));
}

TEST_F(ListBoxTest, TheDownArrowScrollsOneItemAndStopsTheFollowing) {
    A::_currentView = kPlainMenuView;
    menu({0, 1, 2, 3, 4, 5, 6, 7});
    frame(3);
    ASSERT_EQ(drawn(1).size(), 1u);
    // The down arrow is centred at (240, 264), 18 px into a 36-px cell whose corner is (222, 246).
    // Eight items with four visible need it.
    EXPECT_EQ(drawn(1)[0].rect, (ScreenRect{222 + 18 - 15, 246 + 18 - 10, 30, 20}));
    EXPECT_TRUE(drawn(0).empty()) << "no up arrow at the top";
    EXPECT_EQ(A::visibleListItemCount, 4);

    // Tap at the arrow's centre. The press and the release take one frame each, and the window
    // moves by a single item.
    touch->tap(240, 264);
    frame(3);
    frame(3);
    EXPECT_EQ(A::firstVisibleListItem, 1) << "one item";
    EXPECT_FALSE(A::keepSelectedVisible);
    settle(3);
    frame(3);
    // keepSelectedVisible is now false, so the window stays at 1 even though selection 0 lies
    // above it.
    EXPECT_EQ(A::firstVisibleListItem, 1) << "the window no longer follows the selection at 0";
    ASSERT_EQ(drawn(0).size(), 1u) << "the up arrow";
    EXPECT_EQ(drawn(0)[0].rect, (ScreenRect{222 + 18 - 15, 50 + 18 - 10, 30, 20}));
    // The arrow also takes a finger 16 px beside it.
    touch->tap(222 - 16, 50);
    frame(3);
    frame(3);
    EXPECT_EQ(A::firstVisibleListItem, 0);
    settle(3);

    // A new selection makes the window follow again.
    A::firstVisibleListItem = 4;
    A::keepSelectedVisible = false;
    A::_selectedMenuItemIndices[kPlainMenuView] = 1;
    frame(3);
    EXPECT_TRUE(A::keepSelectedVisible);
    EXPECT_EQ(A::firstVisibleListItem, 1);
}

TEST_F(ListBoxTest, AHeldArrowStepsEveryHalfSecond) {
    A::_currentView = kPlainMenuView;
    menu({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    frame(3);
    touch->press(240, 264);
    frame(3);
    EXPECT_EQ(A::firstVisibleListItem, 0) << "nothing at the press";
    std::vector<int> firsts;
    for (int i = 0; i < 10; ++i) {
        frame(3);
        firsts.push_back(A::firstVisibleListItem);
    }
    // The first held frame, then after more than 500 ms (nine frames of 60 ms).
    EXPECT_EQ(firsts, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
}

TEST_F(ListBoxTest, NoHighlightUntilAFingerIsOnAnItem) {
    A::_currentView = kPlainMenuView;
    menu({0, 1, 2});
    A::_currentCommands[0] = Command::EMPTY;
    A::_currentCommands[5] = 17;
    A::_selectedMenuItemIndices[kPlainMenuView] = 0;
    // Kind 3 with three items: R = 54, items from y 88 + 27 every 34 px.
    frame(3);
    // kPlainMenuView has no highlight flag, so selection 0 stays unhighlighted while no finger is
    // down.
    EXPECT_TRUE(drawn(101).empty()) << "no item highlighted";
    ASSERT_EQ(drawn(93).size(), 4u) << "the panel's texture, 2 x 2 tiles";

    // y 159 lies in item 1, which spans 149..183. Its highlighted button cap at y 149 follows the
    // finger, and the selection changes at the press without posting any trigger.
    touch->press(240, 115 + 34 + 10);
    frame(3);
    EXPECT_EQ(buttons(101), (std::vector<std::vector<int>>{{32, 149, 1}}));
    EXPECT_EQ(A::_selectedMenuItemIndices[kPlainMenuView], 1) << "selected at once";
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
    touch->move(240, 115 + 68 + 10);
    frame(3);
    EXPECT_EQ(buttons(101), (std::vector<std::vector<int>>{{32, 183, 1}}));
    touch->release(240, 115 + 68 + 10);
    frame(3);
    EXPECT_EQ(A::_selectedMenuItemIndices[kPlainMenuView], 2);
    // The release on item 2 posts a command. Slot 0 is EMPTY, so slot 5's command 17 is posted.
    EXPECT_EQ(A::_lastTrigger, 17) << "slot 5 stands in for the empty slot 0";
    settle(3);

    // A finger landing between items and sliding onto one still picks it; the
    // primary slot's command when it has one.
    A::_currentCommands[0] = 23;
    // y 100 lies above the first item at 115, so nothing is highlighted until the finger slides to
    // 125 inside item 0. The release then posts slot 0's command 23.
    touch->press(240, 100);
    frame(3);
    EXPECT_TRUE(drawn(101).empty());
    touch->move(240, 125);
    frame(3);
    touch->release(240, 125);
    frame(3);
    EXPECT_EQ(A::_selectedMenuItemIndices[kPlainMenuView], 0);
    EXPECT_EQ(A::_lastTrigger, 23);
    settle(3);

    // The options menu keeps its selection highlighted.
    A::_currentView = kOptions;
    A::_selectedMenuItemIndices[kOptions] = 2;
    frame(3);
    EXPECT_EQ(buttons(101), (std::vector<std::vector<int>>{{32, 183, 1}}));
}

TEST_F(ListBoxTest, TheAttributeListPostsItsRowTriggerAndPaintsTheRowOnTop) {
    menu({0, 1, 2, 3});
    label(0, u"Zero");
    label(1, u"One");
    label(2, u"Two");
    label(3, u"Three");
    A::_currentCommands[0] = 23;
    // Four rows of 34 px in 156: R = 20, rows from y 98.
    touch->press(240, 98 + 34 + 5);
    frame(6);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Three", u"Two", u"Zero", u"One"}))
        << "bottom-up, the row under the finger last";
    auto text = g->ofKind(DrawKind::Text);
    EXPECT_EQ(text[3].fontSlot, 1);
    EXPECT_EQ(text[0].fontSlot, 7) << "other rows in the small font";
    // The row under the finger starts at x 66 instead of being centred, and is drawn in font slot
    // 1.
    EXPECT_EQ(text[3].x, 66) << "left-aligned";
    touch->release(240, 98 + 34 + 5);
    frame(6);
    // Trigger 89 is posted when the finger is released on an attribute row.
    EXPECT_EQ(A::_lastTrigger, 89);
    settle(6);
    frame(6);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"Three", u"Two", u"One", u"Zero"}))
        << "kind 6 shows no selection without a finger";
}

TEST_F(ListBoxTest, VolumeButtonsShowWhereTheyLead) {
    A::_currentView = kOptions;
    menu({31, 32});
    label(31, u"Music");
    struct Case {
        bool on;
        int level;
        bool minus, plus;
        std::u16string text;
    };
    const Case cases[] = {
        {false, 3, false, true, u"Music: Off"}, {true, 1, true, true, u"Music: 1"},
        {true, 3, true, true, u"Music: 3"},     {true, 4, true, false, u"Music: 4"},
        {true, 0, false, true, u"Music: Off"},
    };
    // Two rows: R = 88, rows from y 132; the buttons beside the first.
    for (const Case& c : cases) {
        A::_musicOn = c.on;
        A::_musicVolumeLevel = c.level;
        frame(3);
        // Minus is drawn only while music is on above level 0, and plus only below level 4. Music
        // off and level 0 both read "Off".
        ASSERT_EQ(drawn(2).size(), c.minus ? 1u : 0u) << c.on << c.level;
        ASSERT_EQ(drawn(3).size(), c.plus ? 1u : 0u) << c.on << c.level;
        if (c.minus) {
            EXPECT_EQ(drawn(2)[0].rect, (ScreenRect{21 - 10, 132 + 17 - 14, 20, 28}));
        }
        if (c.plus) {
            EXPECT_EQ(drawn(3)[0].rect, (ScreenRect{459 - 10, 132 + 17 - 14, 20, 28}));
        }
        ASSERT_FALSE(texts().empty());
        EXPECT_EQ(texts()[0], c.text);
    }
}

TEST_F(ListBoxTest, AHeldVolumeButtonRepeatsEveryHalfSecond) {
    A::_currentView = kOptions;
    menu({32, 31});
    A::_musicOn = true;
    A::_musicVolumeLevel = 1;
    A::_selectedMenuItemIndices[kOptions] = 0;
    frame(3);
    // The music row is the second: y 132 + 34.
    touch->press(459, 166 + 17);
    frame(3);
    // The press itself raises the level from 1 to 2, selects the row and shows the plus button in
    // its pressed frame 1.
    EXPECT_EQ(A::_musicVolumeLevel, 2) << "at the press";
    EXPECT_EQ(A::_selectedMenuItemIndices[kOptions], 1) << "the row is selected";
    EXPECT_EQ(drawn(3).at(0).index, 1) << "pressed";
    std::vector<int> levels;
    for (int i = 0; i < 10; ++i) {
        frame(3);
        levels.push_back(A::_musicVolumeLevel);
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 3, 3})) << "again after 500 ms held";
    touch->release(459, 166 + 17);
    frame(3);
    // Releasing the button does not step the level again; it stays at the 3 reached while held.
    EXPECT_EQ(A::_musicVolumeLevel, 3) << "not on release";
}

TEST_F(ListBoxTest, AWrappedHighlightedMenuItemHasThreeBands) {
    menu({0});
    label(0, kLong);
    A::_selectedMenuItemIndices[kMenuView] = 0;
    frame(0);
    // One 72-px item: R = 156, the box 78 px lower; the background (116, 48 + 78, 248 x 68).
    const int top = 48 + 78;
    std::vector<DrawnOutfit> caps = drawn(96), doubles = drawn(97);
    ASSERT_EQ(caps.size(), 4u);
    ASSERT_EQ(doubles.size(), 4u);
    EXPECT_EQ(caps[0].clip, (ScreenRect{116, top, 24, 19}));
    EXPECT_EQ(caps[0].index, 2);
    EXPECT_EQ(doubles[0].clip, (ScreenRect{116, top + 19, 24, 27}));
    EXPECT_EQ(doubles[0].rect.y, top + 19);
    EXPECT_EQ(doubles[1].rect.y, top + 43);
    EXPECT_EQ(caps[1].clip, (ScreenRect{116, top + 46, 24, 22}));
    EXPECT_EQ(caps[1].rect.y, top + 27);
    // The right cap, frame 3 because the item is selected, sits at the far end: 116 + 248 - 24.
    EXPECT_EQ(caps[3].rect.x, 116 + 224);
    EXPECT_EQ(caps[3].index, 3);
    std::vector<DrawnOutfit> fills = drawn(94), fillDoubles = drawn(95);
    ASSERT_EQ(fills.size(), 2u * 9u);
    // The fill is clipped to the same top and bottom bands: 20 px at the top and 21 px starting 47
    // px down. It is drawn as nine pieces per band.
    EXPECT_EQ(fills[0].clip, (ScreenRect{116, top, 248, 20}));
    EXPECT_EQ(fills[9].clip, (ScreenRect{116, top + 47, 248, 21}));
    EXPECT_EQ(fillDoubles.size(), 2u * 9u);
    EXPECT_EQ(fillDoubles[0].index, 1);
    // The label laid out over two lines, centred in the 60-px text element, 2 px higher.
    EXPECT_GE(g->ofKind(DrawKind::Text).size(), 2u);
}

TEST_F(ListBoxTest, MarksAndTheGetMoreGamesButton) {
    auto* statusGame = new StatusGame();
    A::Instance = statusGame;
    // Statuses 0..3 on rows 0..3. Selection 3 with following on puts rows 2 and 3 in kind 4's
    // two-row window.
    statusGame->statuses = {0, 1, 2, 3};
    A::_currentView = 37;
    A::selectedCareerMenuList = 3;
    // Kind 4 holds two rows: the window follows the selection to rows 2 and 3.
    frame(4);
    ASSERT_EQ(drawn(32).size(), 1u) << "the new mark";
    EXPECT_TRUE(drawn(10).empty()) << "the locked row is scrolled away";
    // Selecting row 1 moves the window up to rows 1 and 2. The lock (outfit 10) shows up only now,
    // so it belongs to row 1. It is centred at x 49 on the row at y 176.
    A::selectedCareerMenuList = 1;
    frame(4);
    ASSERT_EQ(drawn(10).size(), 1u);
    EXPECT_EQ(drawn(10)[0].rect, (ScreenRect{49 - 12, 176 + 17 - 14, 24, 28}));
    EXPECT_EQ(drawn(10)[0].index, 0) << "not highlighted without a finger";

    // The get-more-games command of a menu shows the link's label on a green button.
    A::Instance = game;
    A::_currentView = kMenuView;
    A::gmgSimpleMenuItemLabel = str(u"More games");
    menu({3, 42});
    A::_selectedMenuItemIndices[kMenuView] = 0;
    frame(0);
    // The menu shows one regular button for command 3 and one button with outfit 83 for command
    // 42. Command 42's label is gmgSimpleMenuItemLabel, not its loaded string.
    EXPECT_EQ(buttons(96).size(), 1u);
    EXPECT_EQ(buttons(83).size(), 1u);
    EXPECT_EQ(texts().at(1), u"More games");
}

TEST_F(ListBoxTest, CarouselDots) {
    struct Case {
        int count;
        std::vector<int> xs;
    };
    // Dots are 22 px apart and centred on x 240: four span 207..273 and five span 196..284. Their
    // centres sit at y 0, given the centred anchor and the y passed in.
    const Case cases[] = {{4, {207, 229, 251, 273}}, {5, {196, 218, 240, 262, 284}}, {1, {240}}};
    for (const Case& c : cases) {
        g->clear();
        A::paintOptionDots(c.count, 1, true, 3);
        std::vector<DrawnOutfit> dots = drawn(36);
        ASSERT_EQ(dots.size(), c.xs.size());
        for (std::size_t i = 0; i < dots.size(); ++i) {
            EXPECT_EQ(dots[i].rect.x + 7, c.xs[i]);
            EXPECT_EQ(dots[i].rect.y + 7, 0);
            EXPECT_EQ(dots[i].index, i == 1 ? 1 : 0);
        }
    }
    // The wrestler the player took is drawn as taken and explains why.
    A::wrestlersSelectedCount = 1;
    A::selectedPlayer = 2;
    A::characterLockedReasonStringIndex = -1;
    g->clear();
    A::paintOptionDots(4, 0, true, 3);
    ASSERT_EQ(drawn(37).size(), 1u);
    EXPECT_EQ(drawn(37)[0].rect.x + 7, 251);
    EXPECT_EQ(A::characterLockedReasonStringIndex, 254);
    g->clear();
    A::paintOptionDots(3, 0, false, 4);
    // Kind 4 draws all three dots with outfit 36, even with the selection flag set.
    EXPECT_EQ(drawn(36).size(), 3u) << "kind 4 dots are always plain";
    g->clear();
    A::paintOptionDots(6, 0, true, 2);
    EXPECT_EQ(drawn(37).size(), 1u) << "kind 2: the sixth dot is never selectable";
}

TEST_F(ListBoxTest, AttributeRowsStepWithinTheirPoints) {
    menu({0, 1});
    A::_currentView = kMenuView;
    struct Case {
        int left, leftStart, start, current, max;
        bool minus, plus;
    };
    // Minus needs points spent overall (left below leftStart) and on this row (current above
    // start). Plus needs points left and the row below its maximum.
    const Case cases[] = {
        {2, 4, 3, 5, 8, true, true},  // points spent on this row, some left
        {4, 4, 3, 5, 8, false, true}, // nothing spent yet
        {2, 4, 5, 5, 8, false, true}, // this row is at its start
        {0, 4, 3, 5, 8, true, false}, // no points left
        {2, 4, 3, 8, 8, true, false}, // the row is full
    };
    // Two rows of 34 px: R = 88, rows 44 px down; the buttons (2, 90) and (454, 90) move with them.
    for (const Case& c : cases) {
        A::attributePointsLeft = c.left;
        A::attributePointsLeftStart = c.leftStart;
        for (int i = 0; i < 2; ++i) {
            A::START_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(c.start);
            A::CURRENT_ATTRIBUTE_POINTS[i] = static_cast<std::int8_t>(c.current);
            A::ATTRIBUTE_MAX_POINTS[i] = static_cast<std::int8_t>(c.max);
        }
        frame(6);
        std::vector<DrawnOutfit> arrows = drawn(29);
        std::vector<DrawnOutfit> minus, plus;
        for (const DrawnOutfit& d : arrows)
            (d.index == 0 ? minus : plus).push_back(d);
        ASSERT_EQ(minus.size(), c.minus ? 2u : 0u);
        ASSERT_EQ(plus.size(), c.plus ? 2u : 0u);
        if (c.minus) {
            // The minus buttons come out lower row first: y 90 + 78 + 15 - 12 for row 1, then y 90
            // + 44 + 15 - 12 for row 0.
            EXPECT_EQ(minus[0].rect, (ScreenRect{14 - 10, 90 + 78 + 15 - 12, 20, 24}))
                << "the lower row first";
            EXPECT_EQ(minus[1].rect.y, 90 + 44 + 15 - 12);
        }
        if (c.plus) {
            EXPECT_EQ(plus[1].rect, (ScreenRect{466 - 10, 90 + 44 + 15 - 12, 20, 24}));
        }
    }
}

#ifdef KROX_CHECKS
TEST_F(ListBoxTest, AValueOutsideTheLevelsStopsCheckedBuilds) {
    auto* statusGame = new StatusGame();
    A::Instance = statusGame;
    // 0x20000007 carries the same high flag as the volume status 0x20005000, with 7 in the low
    // bits, above the levels 0..4.
    statusGame->statuses = {0x20000007};
    A::_currentView = 37;
    // With checks compiled in, painting this row aborts with a message naming the 0..4 range.
    EXPECT_DEATH(frame(4), "value item outside 0..4");
}
#else
TEST_F(ListBoxTest, AValueOutsideTheLevelsShowsTheNearestLevel) {
    auto* statusGame = new StatusGame();
    A::Instance = statusGame;
    // The same out-of-range status as in the checked build.
    statusGame->statuses = {0x20000007};
    A::_currentView = 37;
    frame(4);
    // Without checks the value 7 is shown as level 4: "Item" joined with string 449 through the
    // "{0}: {1}" format.
    EXPECT_EQ(texts().at(0), u"Item: 4");
}
#endif

} // namespace

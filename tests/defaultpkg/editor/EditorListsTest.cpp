// The editor's lists over the sample bundle's item tree: counts and labels of both
// levels, stepping with its reload schedule, the editor tick's schedule under scripted
// touches, entering, applying and declining a level, the reload view, the working
// copy's change test, the predicates, and a restored slot value outside its list.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/StringBuffer.h"
#include "support/CareerFixture.h"
#include "support/PointerScript.h"

namespace {

namespace CawItem = defaultpkg::CawItem;
namespace Trigger = defaultpkg::Trigger;
using krox::test::str;

std::u16string ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

class EditorListsTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int id = 0; id < CawItem::COUNT; ++id)
            A::_loadedStrings[6 + id] = str(u"ITEM" + ascii(std::to_string(id)));
        A::_loadedStrings[440] = str(u"EXTRA");
        // The editor's statics keep their values across the tests of one process.
        A::pointerPressedInCawDot = A::doNotHandleCawEditorDotPointerSupport = false;
        A::secondCawEditorLevel = false;
        A::cawItemLoaded = true;
        A::lastCawItemLoaded = A::loadCawItemDelay = A::cawItemMinLoadTime = 0;
        A::currentItemGroup = A::cawSecondLevelStartId = 0;
        A::pointerPressedHighlightedListItemIndex = 0;
        game->initCareer();
        A::newCharacter = false;
        A::setCawItemLocksFromFame(0, false);
        touch.emplace(platform.loop);
    }
    void TearDown() override {
        touch.reset();
        CareerFixture::TearDown();
    }

    static std::u16string label(const A::Ref<java::lang::String>& s) {
        return s == nullptr ? u"(null)" : krox::test::units(s);
    }
    static int now() { return A::_clock->getTime(); }
    static bool visited(int id) { return (A::VISITED_CAW_ITEMS[id >> 3] >> (id & 7) & 1) != 0; }
    static int children(int id) { return A::CAW_ITEM_CHILD_COUNT[id]; }
    static int firstChoice(int list) {
        for (int id = CawItem::FIRST_CHOICE; id < CawItem::COUNT; ++id)
            if (A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 1) == list)
                return id;
        return -1;
    }
    // Opens group `group`'s list `entry` on its second level.
    void openList(int group, int entry) {
        A::selectedCharacterMenuList = group;
        game->hook_initCawEditor();
        A::selectedCawEditorMenuList = entry;
        if (game->hook_isPrimaryCawEditorMenuNeeded())
            game->hook_initCawEditorMenu();
        game->hook_initCawEditorSubMenu();
    }

    std::optional<testing_support::PointerScript> touch;
};

TEST_F(EditorListsTest, FirstLevelCountsAndLabels) {
    const struct {
        int group, count;
        std::vector<std::pair<int, std::u16string>> labels; // entry -> label
    } cases[] = {
        {0, 1, {{0, u"ITEM6"}, {1, u"ITEM7"}}}, // a single list: no extra entry
        {1, 3, {{0, u"ITEM7"}, {2, u"ITEM9"}, {3, u"EXTRA"}}},
        {2, 8, {{0, u"ITEM10"}, {7, u"ITEM17"}, {8, u"EXTRA"}}},
        {3, 4, {{0, u"ITEM18"}, {3, u"ITEM21"}}},
        {4, 4, {{1, u"ITEM23"}, {4, u"EXTRA"}}},
        {5, 1, {{0, u"ITEM26"}}},
        {6, 8, {{0, u"ITEM7"}, {3, u"ITEM18"}, {6, u"ITEM21"}, {7, u"ITEM6"}, {8, u"EXTRA"}}},
    };
    for (const auto& c : cases) {
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = 0;
        EXPECT_EQ(game->getListItemCount_CawEditorMenuList(), c.count) << c.group;
        for (const auto& [entry, text] : c.labels)
            EXPECT_EQ(label(game->getListItemLabel_CawEditorMenuList(entry)), text)
                << "group " << c.group << " entry " << entry;
    }
    A::currentItemGroup = 1;
    EXPECT_EQ(label(game->getListItemLabel_CawEditorMenuList(-100)), u"(null)");
}

TEST_F(EditorListsTest, SecondLevelCountsAndLabels) {
    A::currentItemGroup = 2;
    A::selectedCawEditorMenuList = 0; // shirts
    A::cawSecondLevelStartId = firstChoice(CawItem::SHIRTS);
    EXPECT_EQ(game->getListItemCount_CawEditorSubMenuList(), children(CawItem::SHIRTS));
    EXPECT_EQ(label(game->getListItemLabel_CawEditorSubMenuList(1)),
              u"ITEM" + ascii(std::to_string(A::cawSecondLevelStartId + 1)));
    A::cawSecondLevelStartId = -1;
    EXPECT_EQ(label(game->getListItemLabel_CawEditorSubMenuList(-6)), u"(null)");
}

TEST_F(EditorListsTest, SteppingWrapsMarksLeavesAndSchedulesThePreview) {
    // First level: -1 from entry 0 selects the last entry; a list is no leaf.
    A::currentItemGroup = 2;
    A::secondCawEditorLevel = false;
    A::selectedCawEditorMenuList = 0;
    A::tickCawEditorLists(-1);
    EXPECT_EQ(A::selectedCawEditorMenuList, 7);
    EXPECT_TRUE(A::cawItemLoaded);
    A::tickCawEditorLists(+1);
    EXPECT_EQ(A::selectedCawEditorMenuList, 0);

    // Second level of the shirts: an unlocked choice is previewed 800 ms on.
    openList(2, 0);
    const int first = A::cawSecondLevelStartId;
    const int count = children(CawItem::SHIRTS);
    A::selectedCawEditorSubMenuList = 0;
    A::tickCawEditorLists(-1);
    EXPECT_EQ(A::selectedCawEditorSubMenuList, count - 1);
    EXPECT_TRUE(visited(first + count - 1));

    // Find one unlocked and one locked choice past the first.
    int unlocked = -1, locked = -1;
    for (int k = 1; k < count; ++k)
        (game->isCharacterMenuItemLocked(first + k) ? locked : unlocked) = k;
    ASSERT_GE(locked, 1) << "the sample bundle locks some shirts at fame 0";
    for (int k : {unlocked, locked}) {
        if (k < 0)
            continue;
        A::selectedCawEditorSubMenuList = k - 1;
        A::cawItemLoaded = true;
        A::tickCawEditorLists(+1);
        EXPECT_TRUE(visited(first + k));
        EXPECT_EQ(A::cawItemLoaded, k == locked) << k;
        if (k == unlocked) {
            EXPECT_EQ(A::loadCawItemDelay, now() + 800);
        }
    }

    // Signature moves never reload.
    A::unlockCawItemsByFame(1 << 30, false);
    openList(5, 0);
    for (int i = 0; i < children(CawItem::SIGNATURE_MOVES); ++i) {
        A::tickCawEditorLists(+1);
        EXPECT_TRUE(A::cawItemLoaded) << i;
    }
}

TEST_F(EditorListsTest, TheTickPreviewsAfterArrowsAndAfterTheFingerLifts) {
    A::unlockCawItemsByFame(1 << 30, false);
    openList(2, 0);
    // Arrows: 800 ms after the last step, trigger 86 once.
    A::tickCawEditorLists(+1);
    const int due = A::loadCawItemDelay;
    std::vector<int> triggers;
    for (int t = 0; t < 20; ++t) {
        A::_lastTrigger = Trigger::NONE;
        game->hook_tickCawEditor();
        if (A::_lastTrigger == Trigger::EDITOR_CHANGES_DONE) {
            triggers.push_back(now());
            break;
        }
        touch->frame();
    }
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_GE(triggers[0], due);
    EXPECT_LT(triggers[0], due + 60);
    EXPECT_TRUE(A::doNotHandleCawEditorDotPointerSupport);

    // A finger on the dots: no reload while it stays, one on the tick after it lifts.
    A::lastCawItemLoaded = A::cawSecondLevelStartId + A::selectedCawEditorSubMenuList;
    A::selectedCawEditorSubMenuList = 2;
    A::cawItemLoaded = true;
    A::pointerPressedInCawDot = true;
    touch->press(100, 200).frame();
    for (int t = 0; t < 30; ++t) {
        A::_lastTrigger = Trigger::NONE;
        game->hook_tickCawEditor();
        EXPECT_EQ(A::_lastTrigger, Trigger::NONE) << t;
        EXPECT_TRUE(A::cawItemLoaded);
        touch->move(100, 200).frame();
    }
    touch->release(100, 200).frame(); // the release frame: the pointer is no longer down
    A::_lastTrigger = Trigger::NONE;
    game->hook_tickCawEditor();
    EXPECT_EQ(A::_lastTrigger, Trigger::EDITOR_CHANGES_DONE);
    EXPECT_FALSE(A::pointerPressedInCawDot);
}

TEST_F(EditorListsTest, ApplyAndDeclineRebuildOnlyWhatThePreviewLacks) {
    A::unlockCawItemsByFame(1 << 30, false);
    A::CAW_OUTFIT[0][0] = 2;
    openList(2, 0);
    const int first = A::cawSecondLevelStartId;
    EXPECT_EQ(A::selectedCawEditorSubMenuList, 2);
    EXPECT_EQ(A::lastCawItemLoaded, first + 2);
    // Applying the previewed choice posts nothing and stores it.
    A::_lastTrigger = Trigger::NONE;
    A::selectedCawEditorSubMenuList = 3;
    A::lastCawItemLoaded = first + 3;
    game->hook_applyCawEditorChanges();
    EXPECT_EQ(A::_lastTrigger, Trigger::NONE);
    EXPECT_EQ(A::CAW_OUTFIT[0][0], 3);
    // Declining after previewing another choice rebuilds the stored one.
    A::selectedCawEditorSubMenuList = 1;
    A::lastCawItemLoaded = first + 1;
    game->hook_declineCawEditorChanges();
    EXPECT_EQ(A::selectedCawEditorSubMenuList, 3);
    EXPECT_EQ(A::_lastTrigger, Trigger::EDITOR_CHANGES_DONE);
    // Tattoos and the move are stored as bytes.
    openList(5, 0);
    A::selectedCawEditorSubMenuList = 4;
    game->hook_applyCawEditorChanges();
    EXPECT_EQ(A::CAW_SIGNATURE_MOVE[0], 4);
}

// The camera is placed as the editor is entered; a reload inside it keeps the framing the
// editor has eased the camera to (here the face's).
TEST_F(EditorListsTest, TheReloadViewLastsASecondRecordsTheShownItemAndKeepsTheCamera) {
    A::unlockCawItemsByFame(1 << 30, false);
    openList(2, 0);
    A::selectedCawEditorSubMenuList = 1;
    A::cawItemLoaded = false;
    const std::vector<int> framed = {130, 100, 280, 165};
    A::cawCameraY = framed[0], A::cawCameraDistance = framed[1];
    A::cawCameraAngle = framed[2], A::cawLookAtY = framed[3];
    game->hook_initLoadCawItem();
    EXPECT_EQ(A::player->outfit[0], 1); // the highlighted choice, not yet applied
    EXPECT_EQ(A::CAW_OUTFIT[0][0], 0);
    const int start = now();
    int ended = -1;
    for (int t = 0; t < 100 && ended < 0; ++t) {
        A::_lastTrigger = Trigger::NONE;
        game->hook_tickLoadCawItem();
        if (A::_lastTrigger == Trigger::LOADED)
            ended = now();
        else
            touch->frame();
    }
    ASSERT_GE(ended, 0);
    EXPECT_GT(ended - start, 1000);
    EXPECT_TRUE(A::cawItemLoaded);
    EXPECT_EQ(A::lastCawItemLoaded, A::cawSecondLevelStartId + 1);
    EXPECT_EQ(std::vector<int>({A::cawCameraY, A::cawCameraDistance, A::cawCameraAngle, A::cawLookAtY}),
              framed);
}

TEST_F(EditorListsTest, TheWorkingCopyTellsChanges) {
    A::CAW_NAME[0] = str(u"ACE");
    A::selectedCharacterMenuList = 2;
    game->hook_initCawEditor();
    EXPECT_FALSE(A::isCawCharacterModified());
    EXPECT_FALSE(game->hook_isCawEditorCloseConfirmationNeeded());
    const struct {
        const char* what;
        void (*change)();
        void (*undo)();
    } cases[] = {
        {"body", [] { A::CAW_BODY[0][2] = 1; }, [] { A::CAW_BODY[0][2] = 0; }},
        {"outfit", [] { A::CAW_OUTFIT[0][7] = 1; }, [] { A::CAW_OUTFIT[0][7] = 0; }},
        {"hair", [] { A::CAW_HAIR[0][3] = 0x0101; }, [] { A::CAW_HAIR[0][3] = 0; }},
        {"tattoo", [] { A::CAW_TATTOO[0][3] = 2; }, [] { A::CAW_TATTOO[0][3] = 0; }},
        {"move", [] { A::CAW_SIGNATURE_MOVE[0] = 9; }, [] { A::CAW_SIGNATURE_MOVE[0] = 0; }},
        {"name", [] { A::CAW_NAME[0] = str(u"ACES"); }, [] { A::CAW_NAME[0] = str(u"ACE"); }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_TRUE(A::isCawCharacterModified()) << c.what;
        c.undo();
        EXPECT_FALSE(A::isCawCharacterModified()) << c.what;
    }
    // In the name group the name being typed counts.
    A::currentItemGroup = 0;
    A::initStringBuffer(str(u"ACE"));
    EXPECT_FALSE(A::isCawCharacterModified());
    A::sb->append(u'X');
    EXPECT_TRUE(A::isCawCharacterModified());
    // A new character always asks.
    A::sb->setLength(3);
    A::newCharacter = true;
    EXPECT_TRUE(game->hook_isCawEditorCloseConfirmationNeeded());
}

TEST_F(EditorListsTest, TheFirstLevelOnlyForGroupsOfSeveralLists) {
    for (auto [group, needed] :
         {std::pair{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, true}}) {
        A::currentItemGroup = group;
        EXPECT_EQ(game->hook_isPrimaryCawEditorMenuNeeded(), needed) << group;
    }
    A::newCharacter = true;
    game->hook_initCawEditor();
    EXPECT_EQ(A::currentItemGroup, 6);
}

TEST_F(EditorListsTest, LeavingWithoutSaveConsumesVisitedNewItemsOnly) {
    A::unlockCawItemsByFame(1 << 30, false);
    openList(2, 0);
    const int first = A::cawSecondLevelStartId;
    for (int id : {first + 1, first + 2})
        A::CAW_ITEM_NEW_UNLOCKS[0][id >> 3] =
            static_cast<std::int8_t>(A::CAW_ITEM_NEW_UNLOCKS[0][id >> 3] | 1 << (id & 7));
    ASSERT_TRUE(game->isCharacterMenuItemNew(first + 1));
    A::selectedCawEditorSubMenuList = 0;
    A::tickCawEditorLists(+1); // visits choice 1
    A::CAW_OUTFIT[0][0] = 0;
    game->hook_leaveCawEditorWithoutSave();
    EXPECT_FALSE(game->isCharacterMenuItemNew(first + 1));
    EXPECT_TRUE(game->isCharacterMenuItemNew(first + 2));
    EXPECT_EQ(A::CAW_OUTFIT[0][0], 0); // the slot untouched
}

// A damaged or old game file may hold any value: the second level opens on a choice
// of its list, and reads labels and bits inside the tree; the slot keeps its value.
TEST_F(EditorListsTest, ARestoredValueOutsideItsListOpensOnTheNearestChoice) {
    const int shirts = children(CawItem::SHIRTS);
    const int moves = children(CawItem::SIGNATURE_MOVES);
    const struct {
        const char* what;
        int group;
        int value;
        int selected;
    } cases[] = {
        {"-1", 2, -1, 0},
        {"the list's count", 2, shirts, shirts - 1},
        {"0x7FFF", 2, 0x7FFF, shirts - 1},
        {"a valid value", 2, 2, 2},
        {"a negative move byte", 5, -100, 0},
        {"a move past the list", 5, 120, moves - 1},
    };
    for (const auto& c : cases) {
        if (c.group == 2)
            A::CAW_OUTFIT[0][0] = static_cast<std::int16_t>(c.value);
        else
            A::CAW_SIGNATURE_MOVE[0] = static_cast<std::int8_t>(c.value);
        openList(c.group, 0);
        EXPECT_EQ(A::selectedCawEditorSubMenuList, c.selected) << c.what;
        const int id = A::cawSecondLevelStartId + A::selectedCawEditorSubMenuList;
        EXPECT_GE(id, CawItem::FIRST_CHOICE) << c.what;
        EXPECT_LT(id, CawItem::COUNT) << c.what;
        EXPECT_NE(game->getListItemLabel_CawEditorSubMenuList(A::selectedCawEditorSubMenuList), nullptr)
            << c.what;
        EXPECT_EQ(c.group == 2 ? A::CAW_OUTFIT[0][0] : A::CAW_SIGNATURE_MOVE[0],
                  static_cast<std::int16_t>(c.group == 2 ? c.value : static_cast<std::int8_t>(c.value)))
            << c.what;
    }
}

} // namespace

// The created-wrestler item tree: the indexes derived from table 10, the lock set of
// a slot's fame, unlocking with the new marks and their clearing, the default names,
// the lock predicates, and the rewards' unlock text and hooks. Each runs on a small
// table 10 written here in the layout the game relies on, with fames chosen by the
// test, and where it matters on the table the sample bundle builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "support/DatabaseFiles.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
using krox::test::str;
using krox::test::units;
namespace CawItem = defaultpkg::CawItem;
using Rows = std::vector<std::vector<std::int32_t>>;

// Choices of the lists 6-26 in the layout's order; 0 for a leaf.
constexpr int kChoices[21] = {0, 3, 0, 3, 7, 0, 9, 0, 4, 4, 4, 5, 7, 0, 8, 0, 3, 3, 4, 5, 11};
constexpr int kListGroup[21] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5};

// Table 10 in the layout: (fame, parent) by id, the fame of each item from `fame`
// (id, parent, index among its siblings).
Rows layoutTable(const std::function<int(int id, int parent, int k)>& fame) {
    Rows rows;
    for (int g = 0; g < 6; ++g)
        rows.push_back({fame(g, -1, g), -1});
    for (int l = 0; l < 21; ++l)
        rows.push_back({fame(6 + l, kListGroup[l], l), kListGroup[l]});
    for (int l = 0; l < 21; ++l)
        for (int k = 0; k < kChoices[l]; ++k)
            rows.push_back({fame(static_cast<int>(rows.size()), 6 + l, k), 6 + l});
    return rows;
}

// The test's own fames: every first choice free, the others 100 a step; the tattoo
// group, its lists and choices from 500 up; a -1 for what only a child unlocks.
int fixtureFame(int id, int parent, int k) {
    const bool tattoo = id == CawItem::GROUP_TATTOO || parent == CawItem::GROUP_TATTOO ||
                        (parent >= CawItem::TATTOOS_LEFT_ARM && parent <= CawItem::TATTOOS_FRONT);
    if (id < CawItem::FIRST_CHOICE)
        return tattoo ? -1 : 0;
    return tattoo ? 500 + 100 * k : 100 * k;
}

enum class Source { FIXTURE, BUILT };

class CawTree : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX();
        game = A::Instance.get();
        for (int i = 0; i < 5; ++i)
            A::_loadedStrings[145 + i] = str(std::u16string(u"NAME") + char16_t(u'A' + i));
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // Table 10 from `rows`, or the built bundle's database for no rows; then the set-up.
    void load(const Rows& rows) {
        if (rows.empty()) {
            testing_support::SampleBundle::installDatabase(platform);
        } else {
            testing_support::DatabaseFiles files;
            files.addResourceTables(10, {});
            files.addBaseTable({4, 1}, rows);
            files.install(platform);
        }
        ASSERT_TRUE(A::_initializeDatabase());
        A::initializeCawEditorAndCaws();
    }

    static int fame(int id) { return A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 0); }
    static int parent(int id) { return A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 1); }
    static bool locked(int id) { return A::Instance->isCharacterMenuItemLocked(id); }
    static bool fresh(int id) { return A::Instance->isCharacterMenuItemNew(id); }
    // The ids for which `bit` holds.
    static std::vector<int> ids(const std::function<bool(int)>& bit) {
        std::vector<int> out;
        for (int id = 0; id < CawItem::COUNT; ++id)
            if (bit(id))
                out.push_back(id);
        return out;
    }
    // What a lock set at `f` must leave unlocked: items of fame 0 to f and their
    // ancestors.
    static std::vector<int> reachable(int f) {
        std::vector<bool> open(CawItem::COUNT);
        for (int id = 0; id < CawItem::COUNT; ++id)
            if (fame(id) >= 0 && fame(id) <= f)
                for (int p = id; p >= 0; p = parent(p))
                    open[p] = true;
        return ids([&](int id) { return open[id]; });
    }
    // The first fame that unlocks a tattoo.
    static int firstTattooFame() {
        int f = 1 << 30;
        for (int id = CawItem::FIRST_CHOICE; id < CawItem::COUNT; ++id)
            if (parent(parent(id)) == CawItem::GROUP_TATTOO)
                f = std::min(f, fame(id));
        return f;
    }

    testing_support::VirtualPlatform platform;
    AppZEBKROX* game = nullptr;
};

// On both tables.
class CawTreeTest : public CawTree, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override {
        CawTree::SetUp();
        load(GetParam() == Source::BUILT ? Rows{} : layoutTable(fixtureFame));
    }
};

// On the fixture's table.
class CawItemsTest : public CawTree {
protected:
    void SetUp() override {
        CawTree::SetUp();
        load(layoutTable(fixtureFame));
    }
};

INSTANTIATE_TEST_SUITE_P(Tables, CawTreeTest, ::testing::Values(Source::FIXTURE, Source::BUILT),
                         [](const auto& info) { return info.param == Source::BUILT ? "Built" : "Fixture"; });

// ---------------------------------------------------------------------------
// [SECTION] Set-up
// ---------------------------------------------------------------------------

TEST_P(CawTreeTest, DerivedIndexesFollowTheLayout) {
    std::vector<int> firstLists, starts;
    for (int g = 0; g < 6; ++g)
        firstLists.push_back(A::CAW_ITEM_FIRST_LEVEL_START_INDEX[g]);
    for (int i = 0; i < A::cawItemSecondLevelStartIndex->length; ++i)
        starts.push_back(A::cawItemSecondLevelStartIndex[i]);
    EXPECT_EQ(firstLists, (std::vector<int>{6, 7, 10, 18, 22, 26}));
    EXPECT_EQ(starts, (std::vector<int>{-1, 27, -1, 30, 33, -1, 40, -1, 49, 53, 57,
                                        61, 66, -1, 73, -1, 81, 84, 87, 91, 96}));
    std::vector<int> childCounts;
    for (int id : {0, 1, 2, 3, 4, 5, 6, 12, 26, 27})
        childCounts.push_back(A::CAW_ITEM_CHILD_COUNT[id]);
    EXPECT_EQ(childCounts, (std::vector<int>{1, 3, 8, 4, 4, 1, 0, 9, 11, 0}));

    // The fame rewards: every choice but the free ones (the first of each fixture list;
    // the built table frees more shirts and pants).
    const bool built = GetParam() == Source::BUILT;
    EXPECT_EQ(A::totalOutfitItemCount, built ? 23 : 27);
    EXPECT_EQ(A::totalTattooItemCount, 15);
    EXPECT_EQ(A::totalSignatureMoveCount, 10);
    EXPECT_EQ(A::newUnlockedOutfitCategoryItemCounts->length, 8);
    EXPECT_EQ(A::newUnlockedSignatureMoveCounts->length, 11);

    // Six empty names and look lists of 3, 8, 4 and 4 entries.
    EXPECT_EQ(A::cawCount, 0);
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(A::CAW_NAME[slot]->length(), 0) << slot;
        EXPECT_EQ(A::CAW_BODY[slot]->length, 3) << slot;
        EXPECT_EQ(A::CAW_OUTFIT[slot]->length, 8) << slot;
        EXPECT_EQ(A::CAW_HAIR[slot]->length, 4) << slot;
        EXPECT_EQ(A::CAW_TATTOO[slot]->length, 4) << slot;
    }
    // A second set-up (a fresh start in the same process) gives the same indexes.
    A::initializeCawEditorAndCaws();
    EXPECT_EQ(A::CAW_ITEM_CHILD_COUNT[2], 8);
    EXPECT_EQ(A::totalTattooItemCount, 15);
}

TEST_P(CawTreeTest, EditorEntriesMapToListIds) {
    const struct {
        int group, entry, list;
    } cases[] = {
        {6, 0, CawItem::BODY_TYPES},  {6, 2, CawItem::FACES},
        {6, 3, CawItem::HAIR_STYLES}, {6, 6, CawItem::FACIAL_HAIR_COLOR},
        {6, 7, CawItem::NAME},        {2, 0, CawItem::SHIRTS},
        {2, 7, CawItem::GLOVES},      {5, 0, CawItem::SIGNATURE_MOVES},
    };
    for (const auto& c : cases) {
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = c.entry;
        EXPECT_EQ(A::getFirstLevelCawItemStartId() + c.entry, c.list) << c.group << "/" << c.entry;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Lock sets and unlocking
// ---------------------------------------------------------------------------

TEST_P(CawTreeTest, TheLockSetOfAFameFreesItsItemsAndTheirAncestors) {
    for (int f : {0, firstTattooFame()}) {
        A::setCawItemLocksFromFame(f, false);
        EXPECT_EQ(ids([](int id) { return !locked(id); }), reachable(f)) << f;
        EXPECT_EQ(ids(fresh), std::vector<int>{}) << f;
        // The spare bits past item 106 stay set.
        EXPECT_EQ(A::CAW_ITEM_LOCKED[13] & 0xF8, 0xF8);
    }
    // At fame 0 the tattoo group, whose fame is -1, stays locked with its lists; at the
    // first tattoo fame it opens with every list.
    A::setCawItemLocksFromFame(0, false);
    for (int id : {4, 22, 23, 24, 25})
        EXPECT_TRUE(locked(id)) << id;
    EXPECT_FALSE(locked(CawItem::GROUP_OUTFIT));
    A::setCawItemLocksFromFame(firstTattooFame(), false);
    for (int id : {4, 22, 23, 24, 25})
        EXPECT_FALSE(locked(id)) << id;
}

TEST_P(CawTreeTest, UnlockedCountsFollowTheLockSet) {
    A::setCawItemLocksFromFame(0, false);
    EXPECT_EQ(A::unlockedOutfitItemCount + A::unlockedTattooItemCount + A::unlockedSignatureMoveCount, 0);
    A::setCawItemLocksFromFame(firstTattooFame(), false);
    const bool built = GetParam() == Source::BUILT;
    // Built, at 6000: shirt 3000, pants 1500 and 6000, footwear 4000, pads 4500,
    // gloves 3000; four first tattoos; moves 4000 and 6000. Fixture, at 500: choices 1-5
    // of the six outfit lists with them (23 of 27), the four first tattoos, moves 1-5.
    EXPECT_EQ(A::unlockedOutfitItemCount, built ? 6 : 23);
    EXPECT_EQ(A::unlockedTattooItemCount, 4);
    EXPECT_EQ(A::unlockedSignatureMoveCount, built ? 2 : 5);
    A::setCawItemLocksFromFame(1 << 20, false);
    EXPECT_EQ(A::unlockedOutfitItemCount, A::totalOutfitItemCount);
    EXPECT_EQ(A::unlockedTattooItemCount, A::totalTattooItemCount);
    EXPECT_EQ(A::unlockedSignatureMoveCount, A::totalSignatureMoveCount);
}

TEST_P(CawTreeTest, UnlockingByFameMarksTheRewardsNewWithTheirParents) {
    A::selectedCawIndex = 2;
    A::setCawItemLocksFromFame(0, false);
    A::unlockCawItemsByFame(firstTattooFame(), true);
    // New: every item of positive fame up to the tattoo fame, with its list and group
    // (even those unlocked before); never a free one.
    std::vector<bool> expected(CawItem::COUNT);
    for (int id = 0; id < CawItem::COUNT; ++id)
        if (fame(id) > 0 && fame(id) <= firstTattooFame())
            for (int p = id; p >= 0; p = parent(p))
                expected[p] = true;
    EXPECT_EQ(ids(fresh), ids([&](int id) { return expected[id]; }));
    EXPECT_TRUE(fresh(CawItem::GROUP_TATTOO));
    EXPECT_FALSE(fresh(CawItem::GROUP_NAME));
    EXPECT_FALSE(fresh(CawItem::FIRST_CHOICE));
    // The other slots keep their marks.
    A::selectedCawIndex = 1;
    EXPECT_EQ(ids(fresh), std::vector<int>{});
}

// Shirts 33-39 in list 10 of group 2; pants 40-48 in list 12; list 22 is the first of
// the tattoo group 4.
TEST_F(CawItemsTest, UnlockingOneItemWithItsAncestors) {
    const struct {
        const char* what;
        std::vector<int> before; // unlocked first, unmarked
        int id;
        bool markNew;
        std::vector<int> unlocked, marked; // afterwards, beyond `before`
    } cases[] = {
        {"a locked choice opens its list and group", {}, 36, false, {2, 10, 36}, {}},
        {"marked, with both", {}, 36, true, {2, 10, 36}, {2, 10, 36}},
        {"marked, parents open before are marked too", {2, 10, 33}, 36, true, {36}, {2, 10, 36}},
        {"an open item marks nothing", {2, 10, 36}, 36, true, {}, {}},
        {"a group of fame -1 opens with a tattoo", {}, 81, false, {4, 22, 81}, {}},
    };
    for (const auto& c : cases) {
        A::setCawItemLocksFromFame(-1, false); // everything locked
        for (int id : c.before)
            A::unlockCawItem(id, false);
        A::unlockCawItem(c.id, c.markNew);
        std::vector<int> opened = c.before;
        opened.insert(opened.end(), c.unlocked.begin(), c.unlocked.end());
        std::sort(opened.begin(), opened.end());
        EXPECT_EQ(ids([](int id) { return !locked(id); }), opened) << c.what;
        EXPECT_EQ(ids(fresh), c.marked) << c.what;
        const auto& marks = A::CAW_ITEM_NEW_UNLOCKS[A::selectedCawIndex];
        std::fill(marks->elements, marks->elements + marks->length, 0);
    }
}

// A cycle in the parents would hang the unlocking: the database is refused with it.
TEST_F(CawItemsTest, ACycleInTheParentsIsADamagedDatabase) {
    // Face 30's list 9 names face 30 as its parent.
    Rows rows = layoutTable(fixtureFame);
    rows[CawItem::FACES][1] = 30;
    testing_support::DatabaseFiles files;
    files.addResourceTables(10, {});
    files.addBaseTable({4, 1}, rows);
    files.install(platform);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(A::_initializeDatabase());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the chain of parent items loops"),
              std::string::npos);
}

TEST_F(CawItemsTest, VisitedItemsLoseTheirMarksAndParentsFollowTheirChildren) {
    A::selectedCawIndex = 3;
    A::setCawItemLocksFromFame(-1, false);
    for (int id : {34, 35, 41, 81})
        A::unlockCawItem(id, true); // shirts, a pair of pants, a tattoo
    const struct {
        const char* what;
        std::vector<int> visited, marked;
    } steps[] = {
        {"nothing seen", {}, {2, 4, 10, 12, 22, 34, 35, 41, 81}},
        {"one shirt seen: the list keeps its mark", {34}, {2, 4, 10, 12, 22, 35, 41, 81}},
        {"both shirts: the list loses it, the group keeps it", {35}, {2, 4, 12, 22, 41, 81}},
        {"the pants too: the outfit group loses it", {41}, {4, 22, 81}},
        {"the tattoo too: nothing is left", {81}, {}},
    };
    for (const auto& step : steps) {
        std::fill(A::VISITED_CAW_ITEMS->elements, A::VISITED_CAW_ITEMS->elements + 14, 0);
        for (int id : step.visited)
            A::VISITED_CAW_ITEMS[id >> 3] =
                static_cast<std::int8_t>(A::VISITED_CAW_ITEMS[id >> 3] | 1 << (id & 7));
        A::markVisitedNewCawItems();
        EXPECT_EQ(ids(fresh), step.marked) << step.what;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Default names and the lock predicates
// ---------------------------------------------------------------------------

TEST_F(CawItemsTest, TheDefaultNameIsTheFirstNoSlotInUseHas) {
    A::_loadedStrings[146] = str(u" Nameb "); // compared trimmed and upper-cased
    const struct {
        std::vector<const char16_t*> slots;
        int inUse;
        int expected; // string id
    } cases[] = {
        {{}, 0, 145},
        {{u"NAMEA", u"NAMEB"}, 2, 147},
        {{u"NAMEB", u"NAMEA"}, 2, 147},
        {{u"NAMEA", u"OTHER", u"NAMEC"}, 2, 146}, // slot 2 is not in use
        {{u"NAMEA", u"NAMEB", u"NAMEC", u"NAMED", u"NAMEE"}, 5, 145},
        {{u"NAMEE", u"NAMED", u"NAMEC", u"NAMEA", u"NAMEB"}, 5, 145},
        {{u"NAMEA", u"NAMEB", u"NAMEC", u"NAMEE"}, 4, 148},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            A::CAW_NAME[static_cast<int>(i)] = str(c.slots[i]);
        A::cawCount = static_cast<std::int8_t>(c.inUse);
        EXPECT_EQ(A::findAvailableDefaultCawName(), A::_loadedStrings[c.expected]) << c.expected;
    }
}

TEST_F(CawItemsTest, LockPredicatesReadTheItemUnderTheSelection) {
    A::setCawItemLocksFromFame(0, false); // the fixture's first choices are free, tattoos not
    A::selectedCharacterMenuList = -1;
    EXPECT_FALSE(game->hook_isCharacterGroupLocked());
    A::selectedCharacterMenuList = CawItem::GROUP_TATTOO;
    EXPECT_TRUE(game->hook_isCharacterGroupLocked());
    A::selectedCharacterMenuList = CawItem::GROUP_OUTFIT;
    EXPECT_FALSE(game->hook_isCharacterGroupLocked());

    const struct {
        bool second;
        int group, entry, start, choice;
        bool locked;
    } cases[] = {
        {true, 2, 0, 33, 0, false}, // the first shirt
        {true, 2, 0, 33, 4, true},  // the fifth
        {true, 2, 1, -1, 0, false}, // a colour: a leaf list has no choices
        {false, 2, 7, 0, 0, false}, // the gloves list
        {false, 4, 1, 0, 0, true},  // a tattoo list
        {false, 6, 4, 0, 0, false}, // a new character's hair colour
    };
    for (const auto& c : cases) {
        A::secondCawEditorLevel = c.second;
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = c.entry;
        A::cawSecondLevelStartId = c.start;
        A::selectedCawEditorSubMenuList = c.choice;
        EXPECT_EQ(game->hook_isCawOptionLocked(), c.locked) << c.group << "/" << c.entry << "/" << c.choice;
    }
    EXPECT_FALSE(game->hook_isDoneSelected());
    EXPECT_FALSE(game->isCharacterMenuItemLocked(-1));
    EXPECT_FALSE(game->isCharacterMenuItemNew(-1));
}

// ---------------------------------------------------------------------------
// [SECTION] Rewards: the hooks and the unlock text
// ---------------------------------------------------------------------------

TEST_F(CawItemsTest, RewardPredicatesAndThePointsHandedOut) {
    const struct {
        std::vector<int> icons; // REWARD_ICON_COUNT
        bool something, points;
        int handedOut;
    } cases[] = {
        {{0, 0, 0, 0}, false, false, 0}, {{2, 0, 0, 0}, true, false, 0}, {{0, 0, 0, 1}, true, false, 0},
        {{0, 0, 3, 0}, true, true, 12},  {{1, 1, 1, 1}, true, true, 4},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            A::REWARD_ICON_COUNT[i] = c.icons[static_cast<std::size_t>(i)];
        EXPECT_EQ(game->hook_isSomethingUnlocked(), c.something) << c.icons[2];
        EXPECT_EQ(game->hook_isAttributePointsGained(), c.points) << c.icons[2];
        A::attributePointsLeft = A::attributePointsLeftStart = -1;
        if (c.points) {
            game->hook_giveRewardAttributePoints();
            EXPECT_EQ(A::attributePointsLeft, c.handedOut);
            EXPECT_EQ(A::attributePointsLeftStart, c.handedOut);
        }
    }
}

TEST_F(CawItemsTest, TheUnlockTextListsEachSectionWithItsCounts) {
    const std::pair<int, const char16_t*> strings[] = {
        {121, u"MOVES"},    {122, u"ITEMS"},       {123, u"shirts {0}"}, {124, u"footwear {0}"},
        {126, u"pants {}"}, {129, u"tattoos {0}"}, {130, u"POINTS"},     {131, u"+{0}"},
        {132, u"TITLE"},    {133, u"champion"},    {134, u"move0"},      {136, u"move2"},
    };
    for (auto [id, text] : strings)
        A::_loadedStrings[id] = str(text);
    auto gain = [](std::vector<int> icons, std::vector<int> moves, std::vector<int> outfits, int tattoos) {
        for (int i = 0; i < 4; ++i)
            A::REWARD_ICON_COUNT[i] = icons[static_cast<std::size_t>(i)];
        for (int i = 0; i < 11; ++i)
            A::newUnlockedSignatureMoveCounts[i] =
                i < static_cast<int>(moves.size()) ? moves[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < 8; ++i)
            A::newUnlockedOutfitCategoryItemCounts[i] =
                i < static_cast<int>(outfits.size()) ? outfits[static_cast<std::size_t>(i)] : 0;
        A::newUnlockedTattooItemCount = tattoos;
        return units(A::Instance->getTextForView_SomethingUnlocked());
    };
    // One move (the first) and two shirts.
    EXPECT_EQ(gain({1, 1, 0, 0}, {1}, {2}, 0), u"MOVES|{c}move0||ITEMS|shirts 2||");
    // Everything: moves in order, outfit lists in id order (shirts, pants, footwear;
    // the colour lists have no line), the tattoos, 4 points a milestone, the title.
    EXPECT_EQ(
        gain({3, 2, 3, 1}, {1, 0, 1}, {1, 0, 2, 0, 3}, 2),
        u"MOVES|{c}move0|{c}move2||ITEMS|shirts 1|pants 2|footwear 3|tattoos 2||POINTS|+12||TITLE|champion");
    // A section only with its icon, and nothing at all without one.
    EXPECT_EQ(gain({0, 0, 0, 1}, {1}, {2}, 2), u"TITLE|champion");
    EXPECT_EQ(gain({0, 0, 0, 0}, {1}, {2}, 2), u"");
    // No more points than the attributes can take: a wrestler without a style has room
    // for 8 in each.
    for (int i = 0; i < 8; ++i)
        A::CAW_ATTRIBUTES[A::selectedCawIndex][i] = 8;
    A::CAW_WRESTLING_STYLE[A::selectedCawIndex] = 7;
    A::CAW_ATTRIBUTES[A::selectedCawIndex][7] = 6;
    EXPECT_EQ(gain({0, 0, 3, 1}, {}, {}, 0), u"POINTS|+2||TITLE|champion");
    A::CAW_ATTRIBUTES[A::selectedCawIndex][7] = 8;
    EXPECT_EQ(gain({0, 0, 3, 1}, {}, {}, 0), u"TITLE|champion");
}

} // namespace

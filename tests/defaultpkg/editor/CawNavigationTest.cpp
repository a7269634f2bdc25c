// The editor's lists as the item tree of the sample bundle sees them: a new
// character's first level running through the body, hair and name groups, the list
// kinds, the test for a choice worth rebuilding the preview for; and one editor dot's
// touches scheduling that rebuild and marking the leaves seen.

#include <gtest/gtest.h>

#include <optional>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "support/CareerFixture.h"
#include "support/PointerScript.h"

namespace {

namespace CawItem = defaultpkg::CawItem;
// Checks how the editor's static selection state maps to groups, lists and list kinds, and how a
// touch on an editor dot schedules the preview rebuild. Each test writes currentItemGroup and the
// selected list directly, then reads A's getters, so no screen code runs in between. SetUp clears
// the loaded preview and the dot's pointer flags after the career fixture, so every test starts
// with no item shown and no dot pressed. The helpers read the item table and the lock and seen
// bitsets the way the game stores them.
constexpr int kNewCharacter = 6;
// The list kinds that getCawEditorListKind is compared with.
constexpr int kName = 0, kColor = 1, kItem = 2;

class CawNavigationTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // -2 matches no id that any case passes, not even -1, so no choice is mistaken for the
        // item the preview already shows.
        A::lastCawItemLoaded = -2;
        A::doNotHandleCawEditorDotPointerSupport = A::pointerPressedInCawDot = false;
        // -1 means no highlighted list item, so the touched dot is never the highlighted one and
        // fires no trigger.
        A::pointerPressedHighlightedListItemIndex = -1;
    }
    // The first choice of list `list`: the lowest id whose parent it is.
    static int firstChoice(int list) {
        // Column 1 of the item table holds an item's parent list, so the first id at or above
        // FIRST_CHOICE whose column 1 equals `list` is that list's first choice; -1 if there is
        // none.
        for (int id = CawItem::FIRST_CHOICE; id < CawItem::COUNT; ++id)
            if (A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 1) == list)
                return id;
        return -1;
    }
    static void lock(int id) {
        // One bit per item: byte id >> 3, bit id & 7. For example, id 13 sets bit 5 (mask 0x20) of
        // byte 1. The result is cast back because the array holds signed bytes.
        A::CAW_ITEM_LOCKED[id >> 3] = static_cast<std::int8_t>(A::CAW_ITEM_LOCKED[id >> 3] | 1 << (id & 7));
    }
    // Same layout as lock, applied to the seen bitset.
    static bool visited(int id) { return (A::VISITED_CAW_ITEMS[id >> 3] & 1 << (id & 7)) != 0; }
};

TEST_F(CawNavigationTest, ANewCharactersFirstLevelRunsThroughThreeGroups) {
    // A new character's first level counts through the groups. Selection 6 minus the three body
    // lists gives hair list 3, and selection 7 minus three body and four hair lists gives name
    // list 0.
    const struct {
        int group, selection, effective, real, kind;
    } cases[] = {
        // A new character: three body lists, four hair lists, then the name.
        {kNewCharacter, 0, CawItem::GROUP_BODY, 0, kItem},
        {kNewCharacter, 1, CawItem::GROUP_BODY, 1, kColor}, // skin colour
        {kNewCharacter, 2, CawItem::GROUP_BODY, 2, kItem},
        {kNewCharacter, 3, CawItem::GROUP_HAIR, 0, kItem},
        {kNewCharacter, 4, CawItem::GROUP_HAIR, 1, kColor},
        {kNewCharacter, 6, CawItem::GROUP_HAIR, 3, kColor}, // facial-hair colour
        {kNewCharacter, 7, CawItem::GROUP_NAME, 0, kName},
        // The groups themselves pass the selection through.
        {CawItem::GROUP_NAME, 0, CawItem::GROUP_NAME, 0, kName},
        {CawItem::GROUP_BODY, 1, CawItem::GROUP_BODY, 1, kColor},
        {CawItem::GROUP_OUTFIT, 0, CawItem::GROUP_OUTFIT, 0, kItem},
        {CawItem::GROUP_OUTFIT, 1, CawItem::GROUP_OUTFIT, 1, kColor},
        {CawItem::GROUP_OUTFIT, 2, CawItem::GROUP_OUTFIT, 2, kItem},
        {CawItem::GROUP_OUTFIT, 3, CawItem::GROUP_OUTFIT, 3, kColor},
        {CawItem::GROUP_HAIR, 3, CawItem::GROUP_HAIR, 3, kColor},
        {CawItem::GROUP_TATTOO, 1, CawItem::GROUP_TATTOO, 1, kItem},
        {CawItem::GROUP_SIGNATURE_MOVE, 0, CawItem::GROUP_SIGNATURE_MOVE, 0, kItem},
    };
    for (const auto& c : cases) {
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = c.selection;
        // The group and selection are streamed so a failure names its case.
        EXPECT_EQ(A::getEffectiveCawItemGroup(), c.effective) << c.group << " " << c.selection;
        EXPECT_EQ(A::getRealSelectedCawEditorList(), c.real) << c.group << " " << c.selection;
        EXPECT_EQ(A::getCawEditorListKind(), c.kind) << c.group << " " << c.selection;
    }
}

TEST_F(CawNavigationTest, WhichChoicesArePreviewWorthy) {
    const int bodyType = firstChoice(CawItem::BODY_TYPES);
    const int shirt = firstChoice(CawItem::SHIRTS);
    const int hairStyle = firstChoice(CawItem::HAIR_STYLES);
    const int face = firstChoice(CawItem::FACES);
    // The assert keeps this id a shirt, so only the lock explains why it is not worthy.
    const int lockedShirt = shirt + 1;
    ASSERT_GT(bodyType, 0);
    ASSERT_EQ(A::readDatabase(defaultpkg::Table::CAW_ITEMS, lockedShirt, 1), CawItem::SHIRTS);
    lock(lockedShirt);
    const struct {
        const char* what;
        int group, selection, id;
        bool worthy;
    } cases[] = {
        {"a body type", CawItem::GROUP_BODY, 0, bodyType, true},
        {"a skin colour: a leaf, but a colour", CawItem::GROUP_BODY, 1, CawItem::SKIN_COLOR, false},
        {"a face", CawItem::GROUP_BODY, 2, face, true},
        {"a shirt", CawItem::GROUP_OUTFIT, 0, shirt, true},
        {"a shirt colour", CawItem::GROUP_OUTFIT, 1, CawItem::SHIRT_COLOR, false},
        {"the name", CawItem::GROUP_NAME, 0, CawItem::NAME, false},
        {"a signature move", CawItem::GROUP_SIGNATURE_MOVE, 0, CawItem::FIRST_SIGNATURE_MOVE, false},
        {"new character, entry 2: faces", kNewCharacter, 2, face, true},
        {"new character, entry 3: hair styles", kNewCharacter, 3, hairStyle, true},
        {"new character, entry 7: the name", kNewCharacter, 7, CawItem::NAME, false},
        {"an item with children", CawItem::GROUP_OUTFIT, 0, CawItem::SHIRTS, false},
        {"a locked item", CawItem::GROUP_OUTFIT, 0, lockedShirt, false},
        {"id -1 counts as unlocked", CawItem::GROUP_OUTFIT, 0, -1, true},
        {"the item the preview shows", CawItem::GROUP_OUTFIT, 0, 40, false},
    };
    // Set before the loop so that only the case with id 40 is the item already shown.
    A::lastCawItemLoaded = 40;
    for (const auto& c : cases) {
        A::currentItemGroup = c.group;
        A::selectedCawEditorMenuList = c.selection;
        EXPECT_EQ(A::isCawItemPreviewWorthy(c.id), c.worthy) << c.what << " (" << c.id << ")";
    }
}

// An editor dot's release schedules the preview of a worthy choice at once, and every
// leaf touched is marked as seen.
TEST_F(CawNavigationTest, AnEditorDotSchedulesThePreviewAndMarksTheLeafSeen) {
    testing_support::PointerScript touch(platform.loop);
    // Advancing the clock first makes the release time nonzero, so matching loadCawItemDelay
    // proves the release wrote it rather than the reset to 0.
    touch.advance(5000);
    A::_currentView = defaultpkg::View::CawEditorSubMenu;
    A::currentItemGroup = CawItem::GROUP_OUTFIT;
    A::selectedCawEditorMenuList = 0;
    const int shirt = firstChoice(CawItem::SHIRTS);
    const struct {
        int id;
        bool scheduled;
    } cases[] = {{shirt + 2, true}, {CawItem::SHIRTS, false}};
    for (const auto& c : cases) {
        // Reset for each case so the second case does not inherit the first one's schedule.
        A::cawItemLoaded = true;
        A::loadCawItemDelay = 0;
        A::selectedCawEditorSubMenuList = 0;
        touch.onFrame = [&] { A::resolveCawEditorPointerControls(2, 100, 0, true, false, c.id); };
        touch.press(100, 0).frame();
        EXPECT_EQ(A::selectedCawEditorSubMenuList, 2);
        EXPECT_TRUE(A::pointerPressedInCawDot);
        EXPECT_TRUE(A::cawItemLoaded) << "not while the finger is down";
        // Read between the press and the release: the release must schedule at exactly this time,
        // with no delay added.
        const int released = A::_clock->getTime();
        touch.release(100, 0).frame();
        EXPECT_EQ(A::cawItemLoaded, !c.scheduled) << c.id;
        if (c.scheduled) {
            EXPECT_EQ(A::loadCawItemDelay, released);
        }
        EXPECT_EQ(visited(c.id), c.scheduled) << "leaves only";
        EXPECT_EQ(A::_lastTrigger, defaultpkg::Trigger::NONE) << "the dot was not the highlighted one";
        // The resolver is dropped before the idle frames, so they cannot touch the dot again
        // before the next case resets the state.
        touch.onFrame = nullptr;
        touch.frames(2);
    }
}

} // namespace

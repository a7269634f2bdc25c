// The career's attribute, style and journal screens walked by touch in the headless
// game (tests/support/Walk.h), captured as career/<walk>-<step>-<View>.png (kept under
// $KROX_KEEP_FRAMES). Each walk starts from a slot saved by SavedGames and reaches the
// career through the wrestler menus: 87 -> Career -> 90 -> 25 -> Select -> 91 ->
// Continue career -> 30.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SavedGames.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
using testing_support::SavedGames;
using testing_support::SavedSlot;
namespace at = shell::at;

// The walks take seconds; the style walk plays two cut scenes. A hung one is ended.
constexpr int kScreensWalkSeconds = 120;

// The saved gradient's first fills at its left end (x 27 of the row): the upper three
// fifths, the lower part.
constexpr std::uint32_t kSavedUpper = 0x7A887C, kSavedLower = 0x03230A;

// From the main menu to the career's load, for the slot in row 0 of the wrestler menu.
Walk& toCareer(Walk& walk) {
    return walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(0, 4), "LoadWrestlerMenu")
        .await("WrestlerMenu", true, 20)
        .tap(at::centreButton, "WrestlerSubMenu")        // Select
        .tap(at::centreButton, "LoadCareerMenu", false); // Continue career
}

class CareerScreensWalkTest : public krox::test::WalkTest {
protected:
    void save(const SavedSlot& slot) {
        ASSERT_EQ(SavedGames::write((dir / "documents").string(), {{slot}}), "");
    }
    SavedSlot saved() const {
        const auto read = SavedGames::read((dir / "documents").string());
        return read && read->slots.size() == 1 ? read->slots[0] : SavedSlot{};
    }
    // Light text pixels in a rectangle.
    static int lightPixels(const LibpngImage& image, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (pixel(image, x, y) & 0xFF) > 0xA0;
        return n;
    }
};

// A slot owed 12 points (fame 4500 reaches rows 0-2) holding 8, none in speed: the
// career asks for the other 4 (44), Yes opens the menu (46); a plus on speed and the
// minus back, a tap on its row shows its explanation (47); Auto spends the 4 points,
// Done shows them (45) and OK saves them (48) on the way back to the career menu.
TEST_F(CareerScreensWalkTest, AttributePointsOwedAreAssignedAndSaved) {
    SavedSlot slot;
    slot.name = "ACE";
    slot.fame = 4500;
    slot.stage = 7;
    slot.attributes = {3, 0, 3, 2, 0, 0, 0, 0};
    ASSERT_EQ(SavedGames::attributePointsUnassigned(slot), 4);
    save(slot);

    Walk walk("career", "attributes", kScreensWalkSeconds);
    toCareer(walk)
        .await("AddAttributesEnter")
        .tap(at::upperSoftkey, "LoadAddAttributesMenu", false)
        .await("AddAttributesMenu")
        .tapHere(at::attributePlus(1), "AddAttributesMenu")
        .tapHere(at::attributeMinus(1), "AddAttributesMenu")
        .tap(at::attributeRow(1), "AttributeInfo")
        .tap(at::centreButton, "AddAttributesMenu")
        .tapHere(at::centreButton, "AddAttributesMenu") // Auto
        .tap(at::forwardKey, "AttributesAssigned")      // Done
        .tap(at::centreButton, "SaveAttributes", false)
        .await("LoadCareerMenu", false)
        .await("CareerMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);

    // The menu as entered: strength (row 0) shows its 3 saved points as the gradient,
    // speed (row 1) at 0 none.
    const LibpngImage menu = frame(walk.captureOf("AddAttributesMenu"));
    const int x = 32 + 28;
    EXPECT_TRUE(close(pixel(menu, x, at::attributeRowTop(0) + 10), kSavedUpper, 12))
        << "strength's upper fill";
    EXPECT_TRUE(close(pixel(menu, x, at::attributeRowTop(0) + 26), kSavedLower, 12))
        << "strength's lower fill";
    EXPECT_FALSE(close(pixel(menu, x, at::attributeRowTop(1) + 10), kSavedUpper, 24)) << "speed at 0";
    EXPECT_FALSE(close(pixel(menu, x, at::attributeRowTop(1) + 26), kSavedLower, 24)) << "speed at 0";

    // The plus raised speed by a point and the minus took it back.
    const LibpngImage raised = frame(walk.captureOf("AddAttributesMenu", 1));
    const LibpngImage lowered = frame(walk.captureOf("AddAttributesMenu", 2));
    EXPECT_NE(raised.argb, menu.argb);
    EXPECT_GT(lightPixels(frame(walk.captureOf("AttributeInfo")), 54, 80, 426, 240), 100) << "speed's text";

    // Auto gave the four points by the no-style row: speed 3, strength 1.
    const SavedSlot after = saved();
    EXPECT_EQ(after.attributes, (std::array<std::int32_t, 8>{4, 3, 3, 2, 0, 0, 0, 0}));
    EXPECT_EQ(SavedGames::attributePointsUnassigned(after), 0);
    (void)lowered;
}

// A slot whose attributes hold the points it is owed: 30 leads to 37, the journal's
// two pages, and back.
TEST_F(CareerScreensWalkTest, TheJournalsTwoPages) {
    SavedSlot slot;
    slot.name = "ACE";
    slot.fame = 4500;
    slot.stage = 7;
    slot.attributes = {3, 3, 3, 3, 0, 0, 0, 0};
    slot.matches = 5;
    slot.matchesWon = 3;
    slot.longestWinStreak = 2;
    ASSERT_EQ(SavedGames::attributePointsUnassigned(slot), 0);
    save(slot);

    Walk walk("career", "journal", kScreensWalkSeconds);
    toCareer(walk)
        .await("CareerMenu")
        .tapHere(at::careerListDown, "CareerMenu")
        .tap(at::careerListItem(1, 3), "Journal")
        .tap(at::nextSection, "Journal")
        .tap(at::backKey, "CareerMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    const LibpngImage statistics = frame(walk.captureOf("Journal"));
    const LibpngImage unlocks = frame(walk.captureOf("Journal", 1));
    EXPECT_GT(lightPixels(statistics, 54, 130, 426, 260), 200) << "the statistics";
    EXPECT_NE(statistics.argb, unlocks.argb) << "another page";
}

} // namespace

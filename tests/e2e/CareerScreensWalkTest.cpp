// The career's attribute, style and journal screens walked by touch in the headless
// game (tests/support/Walk.h), captured as career/<walk>-<step>-<View>.png (kept under
// $KROX_KEEP_FRAMES). Each walk starts from a slot saved by SavedGames and reaches the
// career through the wrestler menus: 87 -> Career -> 90 -> 25 -> Select -> 91 ->
// Continue career -> 30.

#include <gtest/gtest.h>

#include <array>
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

// Each walk ends within seconds of wall time (the style walk's two cut scenes within
// five on two cores); a hung one is ended after a minute.
constexpr int kScreensWalkSeconds = 60;

// The saved gradient's first fills at its left end (x 27 of the row): the upper three
// fifths, the lower part.
constexpr std::uint32_t kSavedUpper = 0x7A887C, kSavedLower = 0x03230A;

class CareerScreensWalkTest : public krox::test::WalkTest {
protected:
    void save(const SavedSlot& slot) {
        ASSERT_EQ(SavedGames::write((dir / "documents").string(), {{slot}}), "");
    }
    SavedSlot saved() const {
        const auto read = SavedGames::read((dir / "documents").string());
        return read && read->slots.size() == 1 ? read->slots[0] : SavedSlot{};
    }
    // The section header's arrows: each shown on one frame and not on the other.
    static void expectArrowsTurned(const LibpngImage& first, const LibpngImage& last) {
        for (Point arrow : {at::previousSection, at::nextSection})
            EXPECT_GT(differing(first, last, arrow.x - 10, arrow.y - 10, arrow.x + 10, arrow.y + 10), 100)
                << "the arrow at " << arrow.x;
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
    walk.bootToCareer()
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
    const int rowsTop = at::attributeRowTop(0), rowsBottom = at::attributeRowTop(4);
    EXPECT_GT(differing(raised, menu, 0, at::attributeRowTop(1), 480, at::attributeRowTop(2)), 100)
        << "speed's working bar and its minus";
    EXPECT_EQ(differing(lowered, menu, 0, rowsTop, 480, rowsBottom), 0) << "the rows as they were";
    EXPECT_GT(lightPixels(frame(walk.captureOf("AttributeInfo")), 54, 80, 426, 240), 100) << "speed's text";

    // Auto gave the four points by the no-style row: speed 3, strength 1.
    const SavedSlot after = saved();
    EXPECT_EQ(after.attributes, (std::array<std::int32_t, 8>{4, 3, 3, 2, 0, 0, 0, 0}));
    EXPECT_EQ(SavedGames::attributePointsUnassigned(after), 0);
}

// A slot at stage 12 of brand 0 with fame in the band of rows 18-19 and the 20 points
// it is owed: the next event plays scene 12, whose second answer goes on to scene 13,
// which opens the style menu. The six styles' pages, the technician chosen (primaries
// grappling and stamina); stage 14 owes 4 more points, of which the primaries get one
// each before the menu opens and Auto spends the rest.
TEST_F(CareerScreensWalkTest, TheWrestlingStyleIsChosenAfterItsScene) {
    SavedSlot slot;
    slot.name = "ACE";
    slot.fame = 8000;
    slot.stage = 12;
    slot.brand = 0;
    slot.attributes = {3, 3, 3, 3, 2, 2, 2, 2};
    ASSERT_EQ(SavedGames::attributePointsUnassigned(slot), 0);
    save(slot);

    const std::string next =
        "tap " + std::to_string(at::centreButton.x) + " " + std::to_string(at::centreButton.y);
    Walk walk("career", "style", kScreensWalkSeconds);
    walk.bootToCareer()
        .await("CareerMenu")
        .tap(at::careerListItem(0, 3), "EventConfirmation")
        // Next through the scenes' lines and the decision's comments.
        .on("GameIntro", next, 1.5, 1.5)
        .on("GameIntroDecisionComment", next, 1.5, 1.5)
        .tap(at::centreButton, "LoadGame", false)
        .await("OpenGame", false, 30)
        .await("GameIntro", true, 30) // scene 12: its question
        .await("GameIntroDecision", true, 30)
        .tap(at::decisionItem(1, 2), "GameIntroDecisionComment")
        .await("GameIntro", false, 30)
        .await("OpenGame", false, 30)
        .await("GameIntro", true, 30) // scene 13
        .await("LoadWrestlingStyleMenu", false, 60)
        .off("GameIntro")
        .off("GameIntroDecisionComment")
        .await("WrestlingStyleMenuEnter")
        .tap(at::centreButton, "WrestlingStyleMenu");
    for (int page = 1; page < 6; ++page)
        walk.tap(at::nextSection, "WrestlingStyleMenu");
    for (int page = 4; page >= 1; --page)
        walk.tap(at::previousSection, "WrestlingStyleMenu", false);
    walk.tap(at::centreButton, "WrestlingStyleAlert") // Choose
        .tap(at::upperSoftkey, "LoadAddAttributesMenu", false)
        .await("AddAttributesMenu")
        .tapHere(at::centreButton, "AddAttributesMenu") // Auto
        .tap(at::forwardKey, "AttributesAssigned")      // Done
        .tap(at::centreButton, "SaveAttributes", false)
        .await("LoadCareerMenu", false)
        .await("CareerMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    EXPECT_EQ(cutScenesEntered(), (std::vector<int>{12, 12, 12, 12, 13})) << output;

    // Each page shows its own style; the first has no left arrow, the last no right one.
    std::vector<LibpngImage> pages;
    for (int page = 0; page < 6; ++page)
        pages.push_back(frame(walk.captureOf("WrestlingStyleMenu", page)));
    for (int page = 1; page < 6; ++page)
        EXPECT_GT(differing(pages[page], pages[page - 1], 54, 96, 426, 240), 100) << "page " << page;
    expectArrowsTurned(pages[0], pages[5]);

    // Stamina (row 2) shows the point the primaries' share gave it beside its 3 saved
    // ones; toughness (row 3), saved 3 as well, none there.
    const LibpngImage menu = frame(walk.captureOf("AddAttributesMenu"));
    const int fourth = 32 + 3 * 41 + 3 + 20;
    EXPECT_FALSE(close(pixel(menu, fourth, at::attributeRowTop(2) + 10),
                       pixel(menu, fourth, at::attributeRowTop(3) + 10), 24))
        << "stamina's fourth point";

    const SavedSlot after = saved();
    EXPECT_EQ(after.style, 1);
    EXPECT_EQ(after.stage, 14);
    EXPECT_EQ(after.brand, 0);
    // 4 points more at stage 14: grappling 2 + 1 + 2, stamina 3 + 1.
    EXPECT_EQ(after.attributes, (std::array<std::int32_t, 8>{3, 3, 4, 3, 2, 5, 2, 2}));
    EXPECT_EQ(SavedGames::attributePointsUnassigned(after), 0);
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
    walk.bootToCareer()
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
    EXPECT_GT(differing(statistics, unlocks, 54, 96, 426, 240), 100) << "another page";
    expectArrowsTurned(statistics, unlocks);
}

} // namespace

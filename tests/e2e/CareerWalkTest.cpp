// The career walked by touch in the headless game (tests/support/Walk.h), captured as
// career/<walk>-<step>-<View>.png (kept under $KROX_KEEP_FRAMES). Without a created
// wrestler the career asks first (view 49) and "No" goes back to the game modes; with
// a slot saved by SavedGames the career goes to the wrestler menu's load instead.
//
// Where the walks stop today: at the first event's confirmation (view 39). Its Next
// leads into the match's load and the cut scenes, whose views (9, 52, 53) and the
// match frame are not drawn yet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SampleSprites.h"
#include "support/SavedGames.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
using testing_support::sampleSprites;
namespace at = shell::at;

// Each walk ends within seconds; a hung one is ended after a minute.
constexpr int kCareerWalkSeconds = 60;

class CareerWalkTest : public krox::test::WalkTest {
protected:
    // The pixels of the rectangle that differ between two frames.
    static int differing(const LibpngImage& a, const LibpngImage& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pixel(a, x, y) != pixel(b, x, y);
        return n;
    }
};

// 18 -> Play -> 87 -> Career -> 49, the question before a first career on the menu
// picture with the game modes' title "Play" (string 278) and text 87 in its box, and
// "No" back to 87.
TEST_F(CareerWalkTest, WithoutACreatedWrestlerTheCareerAsksFirst) {
    Walk walk("career", "first", kCareerWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(0, 4), "FirstCareerAlert")
        .tap(at::lowerSoftkey, "GameModeMenu")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    ASSERT_EQ(sampleSprites().error, "");

    const LibpngImage alert = frame(walk.captureOf("FirstCareerAlert"));
    const LibpngImage modes = frame(walk.captureOf("GameModeMenu"));
    EXPECT_TRUE(close(pixel(alert, 0, 0), sampleSprites().menuCorner)) << "the menu picture";
    EXPECT_EQ(differing(alert, modes, 0, 0, 480, 36), 0) << "the game modes' title";
    EXPECT_TRUE(close(pixel(alert, 28 + 1, 78 + 40), 0xE3E3E3)) << "the alert box's rim";
    // The text: light pixels on the box's dark panel (54, 92) 372 x 124.
    int text = 0;
    for (int y = 92; y < 216; ++y)
        for (int x = 54; x < 426; ++x)
            text += (pixel(alert, x, y) & 0xFF) > 0xA0;
    EXPECT_GT(text, 200) << "the question's text";
    // Its two answers, Yes above No.
    EXPECT_NE(pixel(alert, at::upperSoftkey.x, at::upperSoftkey.y),
              pixel(modes, at::upperSoftkey.x, at::upperSoftkey.y));
    EXPECT_EQ(frame(walk.captureOf("GameModeMenu", 1)).argb, modes.argb) << "back as it was";
}

// A slot saved as a career's first (fame 0, stage 1): the career goes to the wrestler
// menu's load, which shows its bar over the menu picture.
TEST_F(CareerWalkTest, ASavedCareerLeadsToTheWrestlerMenu) {
    testing_support::SavedSlot slot;
    slot.name = "ACE";
    ASSERT_EQ(testing_support::SavedGames::write((dir / "documents").string(), {{slot}}), "");
    ASSERT_EQ(testing_support::SavedGames::attributePointsUnassigned(slot), 0);

    Walk walk("career", "saved", kCareerWalkSeconds);
    walk.boot().tap(at::menuItem(0, 5), "GameModeMenu").tap(at::menuItem(0, 4), "LoadWrestlerMenu").quit();
    ASSERT_EQ(run(walk), 0) << output;
    const std::vector<std::string> views = viewsAfterBoot();
    ASSERT_GE(views.size(), 2u) << output;
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.begin() + 2), walk.views()) << output;
    expectCaptures(walk);
    ASSERT_EQ(sampleSprites().error, "");
    const LibpngImage load = frame(walk.captureOf("LoadWrestlerMenu"));
    EXPECT_TRUE(close(pixel(load, 0, 0), sampleSprites().menuCorner)) << "the menu picture";
    EXPECT_TRUE(close(pixel(load, at::barFirstPiece.x, at::barFirstPiece.y), sampleSprites().barFilled))
        << "the bar";

    // The slot is as it was saved.
    const auto read = testing_support::SavedGames::read((dir / "documents").string());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->slots.size(), 1u);
    EXPECT_EQ(read->slots[0].name, "ACE");
}

// A saved career's first event (fame 0, stage 1): 87 -> Career -> 90 -> 25 -> Select
// -> 91 -> Continue career -> 30 -> 37 -> Next event -> 39, the event confirmation with
// its text on the text panel under the title "Next event".
TEST_F(CareerWalkTest, ASavedCareersNextEventIsConfirmed) {
    testing_support::SavedSlot slot;
    slot.name = "ACE";
    ASSERT_EQ(testing_support::SavedGames::write((dir / "documents").string(), {{slot}}), "");

    Walk walk("career", "event", kCareerWalkSeconds);
    walk.boot()
        .tap(at::menuItem(0, 5), "GameModeMenu")
        .tap(at::menuItem(0, 4), "LoadWrestlerMenu")
        .await("WrestlerMenu", true, 20)
        .tap(at::centreButton, "WrestlerSubMenu")
        .tap(at::centreButton, "LoadCareerMenu") // "Continue career" shown first
        .await("CareerMenu")
        .tap(at::careerListItem(0, 3), "EventConfirmation")
        .quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    const LibpngImage event = frame(walk.captureOf("EventConfirmation"));
    EXPECT_TRUE(close(pixel(event, 40, 64), 0x707070)) << "the panel's edge";
    int text = 0;
    for (int y = 80; y < 240; ++y)
        for (int x = 54; x < 426; ++x)
            text += (pixel(event, x, y) & 0xFF) > 0xA0;
    EXPECT_GT(text, 200) << "the event's text";
}

} // namespace

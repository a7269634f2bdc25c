// The career walked by touch in the headless game (tests/support/Walk.h), captured as
// career/<walk>-<step>-<View>.png (kept under $KROX_KEEP_FRAMES). Without a created
// wrestler the career asks first (view 49) and "No" goes back to the game modes; with
// a slot saved by SavedGames the career goes to the wrestler menu's load instead.
//
// Three events are walked whole: a new career's first, through its three cut scenes
// and their decisions to the save; a career match lost by the keypad's cheat through
// the fame tally, the rewards at a title star and the unlock's notice; and a finished
// career's next event, the final again, through its closing scene and the credits to
// the save. Rule captures are named career/<walk>-<label>-<n>.png.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "defaultpkg/Ids.h"
#include "support/SampleSprites.h"
#include "support/SavedGames.h"
#include "support/Walk.h"

namespace {

using krox::test::LibpngImage;
using krox::test::Walk;
using shell::Point;
using testing_support::sampleSprites;
namespace at = shell::at;
namespace fs = std::filesystem;

// Each walk ends within seconds; a hung one is ended after a minute.
constexpr int kCareerWalkSeconds = 60;
// The fame a lost career match gives.
constexpr int kLossFame = 100;
// The career threshold (row of table 13) that ends the summer event's band.
constexpr int kSummerTitleRow = 20;

class CareerWalkTest : public krox::test::WalkTest {
protected:
    // The text panel of the event confirmation and the unlock notice: its edge, and
    // its text as light pixels on it.
    void expectPanel(const std::string& capture) const {
        const LibpngImage f = frame(capture);
        EXPECT_TRUE(close(pixel(f, 40, 64), 0x707070)) << capture << ": the panel's edge";
        EXPECT_GT(lightPixels(f, 54, 80, 426, 240), 200) << capture << ": the text";
    }
    // The cut scenes' letterbox bands, and the decision or alert panel's rim and body.
    void expectLetterbox(const std::string& capture) const {
        const LibpngImage f = frame(capture);
        EXPECT_EQ(pixel(f, 240, 20), 0u) << capture << ": the upper band";
        EXPECT_EQ(pixel(f, 100, 300), 0u) << capture << ": the lower band";
    }
    void expectDecisionPanel(const std::string& capture) const {
        const LibpngImage f = frame(capture);
        EXPECT_TRUE(close(pixel(f, 40, 44), 0xE3E3E3, 2)) << capture << ": the panel's rim";
        EXPECT_TRUE(close(pixel(f, 40, 45), 0x111111, 2)) << capture << ": its body";
    }
    // `slot`, every attribute point it is owed assigned, saved as the one created
    // wrestler, and a copy of the built bundle with the cheats on; empty when the save
    // failed or the bundle's krox.cfg has not the line to turn.
    fs::path savedWithCheats(testing_support::SavedSlot& slot) const {
        for (int owed = testing_support::SavedGames::attributePointsOwed(slot), i = 0; owed > 0; --owed, ++i)
            ++slot.attributes[i % slot.attributes.size()];
        if (testing_support::SavedGames::attributePointsUnassigned(slot) != 0 ||
            testing_support::SavedGames::write((dir / "documents").string(), {{slot}}) != "")
            return {};
        const fs::path bundle = dir / "bundle";
        fs::copy(testing_support::SampleBundle::directory(), bundle, fs::copy_options::recursive);
        std::ifstream in(bundle / "krox.cfg");
        std::string cfg((std::istreambuf_iterator<char>(in)), {});
        const std::string off = "Enable-Cheats: false";
        if (cfg.find(off) == std::string::npos)
            return {};
        cfg.replace(cfg.find(off), off.size(), "Enable-Cheats: TRUE");
        std::ofstream(bundle / "krox.cfg") << cfg;
        return bundle;
    }
    // Seconds from the first entry into `from` to the first entry into `to` after it.
    double gap(const std::string& from, const std::string& to) const {
        double start = -1;
        for (const Entry& e : entries()) {
            if (start < 0 && e.view == from)
                start = e.time;
            else if (start >= 0 && e.view == to)
                return e.time - start;
        }
        return -1;
    }
    // The share of the rewards icon of kind k (0-3) that the frame shows as `art`;
    // sparkles may cover a few pixels.
    static double iconShown(const LibpngImage& f, int k, const std::vector<std::uint32_t>& art) {
        const int cx = 10 + 230 - 60 + 40 * k, cy = 138 + 72;
        int opaque = 0, same = 0;
        for (int y = 0; y < 32 && !art.empty(); ++y)
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t p = art[static_cast<std::size_t>(y) * 32 + x];
                if ((p >> 24) != 0xFF)
                    continue;
                ++opaque;
                same += close(pixel(f, cx - 16 + x, cy - 16 + y), p & 0xFFFFFF, 10);
            }
        return opaque > 0 ? static_cast<double>(same) / opaque : 0;
    }
    // The rewards with the icons of `kinds` revealed and the others hidden, and the
    // main scale's black rim lines at y 87 and 116 along most of the screen (the stars
    // standing on it take 52 or 78 px each).
    void expectRewards(const std::string& capture, const std::set<int>& kinds) const {
        const LibpngImage f = frame(capture);
        for (int k = 0; k < 4; ++k) {
            const bool shown = kinds.count(k) != 0;
            EXPECT_GT(
                iconShown(f, k, shown ? sampleSprites().rewardRevealed[k] : sampleSprites().rewardHidden),
                0.9)
                << capture << (shown ? ": revealed icon " : ": hidden icon ") << k;
        }
        int rims = 0;
        for (int x = 0; x < 480; ++x)
            rims += close(pixel(f, x, 87), 0) && close(pixel(f, x, 116), 0) && !close(pixel(f, x, 85), 0);
        EXPECT_GT(rims, 400) << capture << ": the main scale's rims";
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
    expectPanel(walk.captureOf("EventConfirmation"));
}

// 87 -> Career -> 90 -> 25 -> Select -> 91 -> Continue career -> 30 -> 37, the career
// menu of the saved slot, none of it captured.
Walk& toCareerMenu(Walk& walk) {
    return walk.bootToCareer(false).await("CareerMenu", false);
}

std::string tapCommand(Point p) {
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// The first event of a new career (fame 0, stage 1): the confirmation, the match's
// load and its three cut scenes: scene 1's lines by Next up to its question, the
// second answer and its comment; the same in scene 2 (after a comment the game passes
// 9 and then 10 before the next scene's 9); scene 3's line and its alert; then the
// save and back to the career, which first offers the points of the first milestone
// the event's fame reached.
TEST_F(CareerWalkTest, ANewCareersFirstEventThroughItsCutScenes) {
    testing_support::SavedSlot slot;
    slot.name = "ACE";
    ASSERT_EQ(testing_support::SavedGames::write((dir / "documents").string(), {{slot}}), "");

    Walk walk("career", "first-event", kCareerWalkSeconds);
    toCareerMenu(walk)
        .tap(at::careerListItem(0, 3), "EventConfirmation")
        .tap(at::centreButton, "LoadGame")
        .await("OpenGame", false, 20);
    for (int scene = 1; scene <= 3; ++scene) {
        // Next once the line is shown, until the scene moves on.
        walk.await("GameIntro", true, 20).on("GameIntro", tapCommand(at::centreButton), 1.5, 1.5);
        if (scene < 3) {
            walk.await("GameIntroDecision", true, 60)
                .off("GameIntro")
                .tap(at::decisionItem(1, 2), "GameIntroDecisionComment")
                .tap(at::centreButton, "GameIntro", false)
                .await("OpenGame", false, 20);
        } else {
            // Scene 3's screens captured just before each tap: the line typing, the line
            // whole (the first tap came down on More as the line ended, which leaves it
            // to the next tap to go on), the alert.
            walk.on("GameIntro", "capture career/first-event-scene3", 1.4, 1.5)
                .await("SaveGame", false, 60)
                .off("GameIntro");
        }
    }
    walk.await("LoadCareerMenu", false, 20).await("AddAttributesEnter").quit();
    ASSERT_EQ(run(walk), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    // 9, 52 and 53 of scenes 1 and 2, then 9 of the scene that follows each.
    EXPECT_EQ(cutScenesEntered(), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3})) << output;

    expectPanel(walk.captureOf("EventConfirmation"));
    for (int n = 0; n < 3; ++n)
        expectLetterbox(walk.captureOf("GameIntro", n));
    for (int n = 0; n < 2; ++n) {
        expectLetterbox(walk.captureOf("GameIntroDecision", n));
        expectDecisionPanel(walk.captureOf("GameIntroDecision", n));
    }
    const std::string alert = walk.ruleCapture("scene3", 3);
    expectLetterbox(alert);
    expectDecisionPanel(alert);
    for (int n = 1; n <= 2; ++n)
        EXPECT_FALSE(close(pixel(frame(walk.ruleCapture("scene3", n)), 40, 45), 0x111111, 2))
            << "the line before it is spoken without the panel";
    EXPECT_GT(differing(frame(walk.ruleCapture("scene3", 1)), frame(walk.ruleCapture("scene3", 2)), 20, 60,
                        460, 100),
              50)
        << "the line typed out";

    const auto saved = testing_support::SavedGames::read((dir / "documents").string());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->slots.size(), 1u);
    EXPECT_EQ(saved->slots[0].stage, 4);
    EXPECT_EQ(saved->slots[0].fame, 2500);
}

// A career match lost by the keypad's cheat, on a copy of the bundle with cheats on.
// The slot stands 50 fame below the threshold that ends the summer event's band, at
// whose star a title and an item meet: its next event is an ordinary match at the
// summer venue (3), and the loss's 100 pass the star. The tally (skipped, then OK),
// the rewards stopping at the star with the item's and the title's icons revealed,
// the unlock's notice, and the character menu with the new marks saved.
TEST_F(CareerWalkTest, ALostCareerMatchPassesATitleStar) {
    const std::int32_t star = testing_support::SavedGames::titleStarWithItem(kSummerTitleRow, kLossFame);
    ASSERT_GT(star, 0) << "no item, or another star near it, at threshold " << kSummerTitleRow;
    testing_support::SavedSlot slot;
    slot.name = "ACE";
    slot.stage = 15;
    slot.brand = 0;
    slot.style = 0;
    slot.summerMatches = 2;
    slot.fame = star - kLossFame / 2;
    const fs::path bundle = savedWithCheats(slot);
    ASSERT_FALSE(bundle.empty());

    Walk walk("career", "lost-match", kCareerWalkSeconds);
    toCareerMenu(walk)
        .tap(at::careerListItem(0, 3), "EventConfirmation")
        .tap(at::centreButton, "LoadGame", false)
        .await("OpenGame", false, 20)
        .await("GameIntro")
        // The lose-match code once the rules message has gone.
        .typeCode("Game", "*5673#k", 3)
        .tap(at::forwardKey, "Game")
        // The outro: Skip when offered, the tally, then OK.
        .onTap("MatchOutro", at::forwardKey, 1)
        .onCapture("MatchOutro", "tally", 2.5)
        .onTap("MatchOutro", at::centreButton, 3)
        .await("MatchOutro", true, 60)
        .await("LoadRewards", false, 20)
        // The star reached 2.5 s in, its two icons 500 and 750 ms later; the end.
        .onCapture("Rewards", "at-star", 3.5)
        .onCapture("Rewards", "at-end", 7.5)
        .onTap("Rewards", at::centreButton, 8)
        .await("Rewards", false, 20)
        .await("SomethingUnlocked", true, 20)
        .tap(at::centreButton, "LoadCharacterMenuAndSaveNewUnlocks", false)
        .await("CharacterMenu")
        .quit();
    ASSERT_EQ(run(walk, " --bundle " + bundle.string()), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    EXPECT_EQ(cutScenesEntered(), std::vector<int>{defaultpkg::CutScene::MATCH_INTRO}) << output;
    const double match = gap("Game", "MatchOutro");
    EXPECT_GT(match, 3) << "the code typed 3 s in";
    EXPECT_LT(match, 12) << "the match lost by the code";

    expectPanel(walk.captureOf("EventConfirmation"));
    expectLetterbox(walk.captureOf("GameIntro"));
    ASSERT_EQ(sampleSprites().error, "");
    // Kinds 0 (items) and 3 (titles) at the star, and nothing more by the end.
    expectRewards(walk.ruleCapture("at-star", 1), {0, 3});
    expectRewards(walk.ruleCapture("at-end", 1), {0, 3});
    EXPECT_GT(differing(frame(walk.ruleCapture("at-end", 1)), frame(walk.ruleCapture("at-star", 1)), 146, 284,
                        334, 316),
              1000)
        << "OK offered at the end";
    expectPanel(walk.captureOf("SomethingUnlocked"));

    // The loss counted, its fame kept, the path unchanged.
    const auto saved = testing_support::SavedGames::read((dir / "documents").string());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->slots.size(), 1u);
    EXPECT_EQ(saved->slots[0].fame, star + kLossFame / 2);
    EXPECT_EQ(saved->slots[0].stage, 15);
    EXPECT_EQ(saved->slots[0].summerMatches, 3);
    EXPECT_EQ(saved->slots[0].matches, 1);
    EXPECT_EQ(saved->slots[0].matchesWon, 0);
    EXPECT_TRUE(saved->cheatsUsed) << "the lose code, saved with the career";
}

// A finished career (stage 25, its fame past the last threshold) still offers its next
// event: the final again. Its entrance skipped, the lines before it, the match lost by
// the keypad's code, at the cap no tally and no fame; the closing scene of a lost final,
// the credits skipped, the save and the career menu again. The final counts as a title
// match; stage, brand and fame stay; the code used is saved with the career.
TEST_F(CareerWalkTest, AFinishedCareersNextEventIsTheFinalAgain) {
    constexpr int kCap = 37000; // row 24 of the built table 13
    testing_support::SavedSlot slot;
    slot.name = "ACE";
    slot.stage = 25;
    slot.brand = 0;
    slot.style = 0;
    slot.fame = kCap + 150;
    slot.matches = 40;
    slot.matchesWon = 20;
    slot.titleMatches = 3;
    slot.titlesWon = 1;
    const fs::path bundle = savedWithCheats(slot);
    ASSERT_FALSE(bundle.empty());

    Walk walk("career", "finished", kCareerWalkSeconds);
    toCareerMenu(walk)
        .tap(at::careerListItem(0, 3), "EventConfirmation")
        .tap(at::centreButton, "LoadGame", false)
        .await("OpenGame", false, 20)
        .await("GameIntro")
        .tap(at::forwardKey, "OpenGame", false) // the entrance skipped
        .await("GameIntro", true, 20)
        .on("GameIntro", tapCommand(at::centreButton), 1, 1)
        .await("Game", true, 60)
        .off("GameIntro")
        .typeCode("Game", "*5673#k", 3)
        .onTap("MatchOutro", at::forwardKey, 1)
        .await("MatchOutro", true, 30)
        .await("OpenGame", false, 30)
        .await("GameIntro", false, 20)
        .on("GameIntro", tapCommand(at::centreButton), 1, 1)
        .await("EndingCredits", true, 60)
        .off("GameIntro")
        .tap(at::forwardKey, "SaveGame", false)
        .await("LoadCareerMenu", false, 20)
        .await("CareerMenu")
        .quit();
    ASSERT_EQ(run(walk, " --bundle " + bundle.string()), 0) << output;
    EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
    expectCaptures(walk);
    EXPECT_EQ(cutScenesEntered(), (std::vector<int>{defaultpkg::CutScene::WINTER_TITLE_INTRO,
                                                    defaultpkg::CutScene::WINTER_TITLE_BEFORE,
                                                    defaultpkg::CutScene::WINTER_TITLE_LOST}))
        << output;
    expectPanel(walk.captureOf("EventConfirmation"));
    expectLetterbox(walk.captureOf("GameIntro", 1));

    const auto saved = testing_support::SavedGames::read((dir / "documents").string());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->slots.size(), 1u);
    const testing_support::SavedSlot& after = saved->slots[0];
    EXPECT_EQ(after.stage, 25);
    EXPECT_EQ(after.brand, 0);
    EXPECT_EQ(after.fame, slot.fame) << "no fame past the cap";
    EXPECT_EQ(after.matches, slot.matches + 1);
    EXPECT_EQ(after.matchesWon, slot.matchesWon);
    EXPECT_EQ(after.titleMatches, slot.titleMatches + 1);
    EXPECT_EQ(after.titlesWon, slot.titlesWon);
    EXPECT_TRUE(saved->cheatsUsed) << "the lose code, saved with the career";
}

// A finished career without a wrestling style (taken past the style scene without one,
// by the keypad's end-of-career code or in an older game), whose attributes can take no
// more than their ceilings of 8 hold: four points short, the points are offered once,
// spent by Auto and saved, then the career menu; with every attribute full, the career
// menu at once. Either way its next event is confirmed and its match loads.
TEST_F(CareerWalkTest, ACareerWithoutAStyleReachesItsNextEvent) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "every attribute full" : "four points short");
        testing_support::SavedSlot slot;
        slot.name = "ACE";
        slot.stage = 25;
        slot.brand = 0;
        slot.style = 7;
        slot.fame = 37000 + 150; // past the last milestone
        slot.attributes = {8, 8, 8, 8, 8, 8, 8, 8};
        if (!full)
            slot.attributes[6] = slot.attributes[7] = 6;
        ASSERT_EQ(testing_support::SavedGames::write((dir / "documents").string(), {{slot}}), "");

        Walk walk("career", full ? "no-style-full" : "no-style-short", kCareerWalkSeconds);
        walk.bootToCareer(false);
        if (!full)
            walk.await("AddAttributesEnter")
                .tap(at::lowerSoftkey, "AttributesAssigned")
                .tap(at::centreButton, "SaveAttributes", false)
                .await("LoadCareerMenu", false, 20);
        walk.await("CareerMenu");
        walk.tap(at::careerListItem(0, 3), "EventConfirmation")
            .tap(at::centreButton, "LoadGame", false)
            .await("OpenGame", false, 20)
            .quit();
        ASSERT_EQ(run(walk), 0) << output;
        EXPECT_EQ(viewsAfterBoot(), walk.views()) << output;
        expectCaptures(walk);
        expectPanel(walk.captureOf("EventConfirmation"));

        const auto saved = testing_support::SavedGames::read((dir / "documents").string());
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->slots.size(), 1u);
        EXPECT_EQ(saved->slots[0].attributes, (std::array<std::int32_t, 8>{8, 8, 8, 8, 8, 8, 8, 8}));
        EXPECT_EQ(saved->slots[0].style, 7);
    }
}

} // namespace

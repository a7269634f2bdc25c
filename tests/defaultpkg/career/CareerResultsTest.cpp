// The end of a match: winner and loser in every mode; in the career the fame from the
// counters before the match, the statistics, the title scenes, the venue counts, the
// unlocks, and the fame cap.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "defaultpkg/match/Wrestler.h"
#include "support/CareerFixture.h"

namespace {

namespace CawItem = defaultpkg::CawItem;

class CareerResultsTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        // Stage 10 is the stage whose base fame is 1000, and the fame tests below rely on it.
        A::CAW_CAREER_PROGRESS[0] = 10; // base 1000
        A::CAW_FAME[0] = 5000;
        // The opponent index 7 is expected to be copied into the slot's last-opponent field after
        // every career result.
        A::careerOpponentIndex = 7;
        A::matchVenue = 1;
        A::currentCutScene = 0;
    }
    // The ten statistics of slot 0 in record order.
    static std::vector<int> statistics() {
        return {A::CAW_FAME[0],
                A::CAW_TOTAL_MATCH_COUNT[0],
                A::CAW_TITLE_MATCH_COUNT[0],
                A::CAW_MATCHES_WON[0],
                A::CAW_TITLE_MATCHES_WON[0],
                A::CAW_LONGEST_WIN_STREAK[0],
                A::CAW_CURRENT_WIN_STREAK[0],
                A::CAW_KAVORATH_MATCHES_PLAYED[0],
                A::CAW_MAXOREON_MATCHES_PLAYED[0],
                A::CAW_BELDRAKON_MATCHES_PLAYED[0]};
    }
    void result(bool won) {
        if (won)
            game->hook_setMatchWin();
        else
            game->hook_setMatchLose();
    }
};

TEST_F(CareerResultsTest, OutsideTheCareerOnlyWinnerAndLoser) {
    // Mode 2 is outside the career. Marker values 3 and 4 show that the award globals are not
    // written there.
    A::selectedGameMode = 2;
    A::lastGivenFame = 3;
    A::fameTotal = 4;
    const std::vector<int> before = statistics();
    game->hook_setMatchWin();
    EXPECT_EQ(A::winner, A::player);
    EXPECT_EQ(A::loser, A::opponent);
    game->hook_setMatchLose();
    EXPECT_EQ(A::winner, A::opponent);
    EXPECT_EQ(A::loser, A::player);
    EXPECT_EQ(statistics(), before);
    // The last opponent stays at the fixture's 0 rather than SetUp's 7.
    EXPECT_EQ(A::CAW_LAST_OPPONENT[0], 0);
    EXPECT_EQ(A::lastGivenFame, 3);
    EXPECT_EQ(A::fameTotal, 4);
}

TEST_F(CareerResultsTest, WinsAndLossesCountTheirFameAndStreaks) {
    // Three reversals stay set for all four steps. A win then pays 1060 against stage 10's base of
    // 1000, and a loss pays 106.
    A::fcReversals = 3;
    // win, win, loss, win: fame 1060 a win and 106 a loss at stage 10.
    const struct {
        bool won;
        // The fame column runs from 5000 to 6060, 7120, 7226 and 8286: three wins of 1060 and one
        // loss of 106.
        int fame, matches, won_, longest, current;
    } steps[] = {
        {true, 6060, 1, 1, 1, 1},
        {true, 7120, 2, 2, 2, 2},
        {false, 7226, 3, 2, 2, 0},
        {true, 8286, 4, 3, 2, 1},
    };
    for (const auto& s : steps) {
        result(s.won);
        EXPECT_EQ(A::winner, s.won ? A::player : A::opponent);
        EXPECT_EQ(A::fameTotal, s.won ? 1060 : 106);
        EXPECT_EQ(A::lastGivenFame, A::fameTotal);
        EXPECT_EQ(A::CAW_FAME[0], s.fame);
        EXPECT_EQ(A::CAW_TOTAL_MATCH_COUNT[0], s.matches);
        EXPECT_EQ(A::CAW_MATCHES_WON[0], s.won_);
        EXPECT_EQ(A::CAW_LONGEST_WIN_STREAK[0], s.longest) << "only a win raises it, a loss never lowers it";
        EXPECT_EQ(A::CAW_CURRENT_WIN_STREAK[0], s.current);
        EXPECT_EQ(A::CAW_LAST_OPPONENT[0], 7);
    }
    // At venue 1 and scene 0 no match is a title match, so the title count stays 0.
    EXPECT_EQ(A::CAW_TITLE_MATCH_COUNT[0], 0);
}

// The stage read is the one before any of this match's bookkeeping.
TEST_F(CareerResultsTest, TheFameSeesTheSlotBeforeTheMatch) {
    A::CAW_CAREER_PROGRESS[0] = 7;
    // Stage 7 pays 500. Fame starts one below T(24) and ends at T(24) + 499, so the whole gain is
    // added even though it passes T(24).
    A::CAW_FAME[0] = T(24) - 1; // below the cap, so the whole gain counts
    game->hook_setMatchWin();
    EXPECT_EQ(A::fameTotal, 500);
    EXPECT_EQ(A::CAW_FAME[0], T(24) + 499);
}

TEST_F(CareerResultsTest, AtTheCapNoFameButEveryCounter) {
    A::CAW_FAME[0] = T(24);
    A::lastGivenFame = 321;
    A::currentCutScene = defaultpkg::CutScene::WINTER_TITLE_BEFORE;
    A::matchVenue = 5;
    game->hook_setMatchWin();
    // At T(24) the award is still worked out as 1000, but it is neither added to fame nor recorded
    // as the last award.
    EXPECT_EQ(A::fameTotal, 1000) << "calculated all the same";
    EXPECT_EQ(A::CAW_FAME[0], T(24));
    EXPECT_EQ(A::lastGivenFame, 321) << "the last award stays";
    // In record order: fame unchanged, one match, one title match, one win, one title win, streaks
    // of 1, and venue 5 counted in the Maxoreon count.
    EXPECT_EQ(statistics(), (std::vector<int>{T(24), 1, 1, 1, 1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(A::currentCutScene, defaultpkg::CutScene::WINTER_TITLE_WON);
}

TEST_F(CareerResultsTest, TitleMatchesAndVenues) {
    const struct {
        int scene, venue;
        bool won;
        // Each case sets a scene and a venue and expects the scene after the result, the two title
        // counters and the three venue counts.
        int sceneAfter, titleMatches, titlesWon, summer, autumn, winter;
    } cases[] = {
        {16, 3, false, 18, 1, 0, 1, 0, 0}, {16, 3, true, 17, 1, 1, 1, 0, 0},
        {21, 4, true, 22, 1, 1, 0, 1, 0},  {21, 4, false, 23, 1, 0, 0, 1, 0},
        {26, 5, false, 28, 1, 0, 0, 0, 1}, {26, 5, true, 27, 1, 1, 0, 0, 1},
        {0, 3, true, 0, 0, 0, 1, 0, 0}, // a match at venue 3 that is no title match
        {14, 3, false, 14, 0, 0, 1, 0, 0}, {15, 0, true, 15, 0, 0, 0, 0, 0},
        {32, 6, true, 32, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + (c.won ? " won" : " lost"));
        // The counters are zeroed before each case because each result adds to them; fame and the
        // other statistics keep accumulating across cases.
        for (auto* counter :
             {&A::CAW_TITLE_MATCH_COUNT, &A::CAW_TITLE_MATCHES_WON, &A::CAW_KAVORATH_MATCHES_PLAYED,
              &A::CAW_BELDRAKON_MATCHES_PLAYED, &A::CAW_MAXOREON_MATCHES_PLAYED})
            (*counter)[0] = 0;
        A::currentCutScene = c.scene;
        A::matchVenue = c.venue;
        result(c.won);
        EXPECT_EQ(A::currentCutScene, c.sceneAfter);
        // Only scenes 16, 21 and 26 count a title match. A win moves to the first of the next two
        // scenes, and a loss to the second.
        EXPECT_EQ(A::CAW_TITLE_MATCH_COUNT[0], c.titleMatches);
        EXPECT_EQ(A::CAW_TITLE_MATCHES_WON[0], c.titlesWon);
        // Venue counts follow the venue alone: venue 3 at scene 0 still counts, while venues 0 and
        // 6 count nowhere.
        EXPECT_EQ(A::CAW_KAVORATH_MATCHES_PLAYED[0], c.summer);
        EXPECT_EQ(A::CAW_BELDRAKON_MATCHES_PLAYED[0], c.autumn);
        EXPECT_EQ(A::CAW_MAXOREON_MATCHES_PLAYED[0], c.winter);
    }
}

TEST_F(CareerResultsTest, TheNewFameUnlocksItsItems) {
    // Every lock byte is set first, so any item reported unlocked was opened by this win.
    for (std::int8_t& b : *A::CAW_ITEM_LOCKED.get())
        b = static_cast<std::int8_t>(0xFF);
    // Stage 10's win of 1000 lifts fame from T(0) - 1000 to exactly T(0).
    A::CAW_FAME[0] = T(0) - 1000;
    game->hook_setMatchWin(); // reaches row 0
    int opened = 0;
    for (int id = CawItem::FIRST_CHOICE; id < CawItem::COUNT; ++id) {
        // Column 0 of an item's row is the fame needed to unlock it.
        const int fame = A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 0);
        if (fame < 0) {
            EXPECT_TRUE(game->isCharacterMenuItemLocked(id)) << id << ": a negative threshold stays locked";
            continue;
        }
        EXPECT_EQ(game->isCharacterMenuItemLocked(id), fame > A::CAW_FAME[0]) << id;
        // An item whose threshold is 0 is unlocked but not marked new. Only thresholds from 1 up
        // to the current fame get the new mark.
        EXPECT_EQ(game->isCharacterMenuItemNew(id), fame > 0 && fame <= A::CAW_FAME[0])
            << id << ": a free item opens without a mark";
        opened += fame > 0 && fame <= A::CAW_FAME[0];
    }
    // This makes sure at least one item was opened, so the loop above did not pass with nothing to
    // check.
    EXPECT_GT(opened, 0) << "row 0's items";
}

// A damaged file's fame and counters wrap as 32-bit ints do.
TEST_F(CareerResultsTest, CountersOnAnyValueWrap) {
    // Each counter gets one added by a win, so INT_MAX wraps to INT_MIN.
    A::CAW_TOTAL_MATCH_COUNT[0] = INT_MAX;
    A::CAW_MATCHES_WON[0] = INT_MAX;
    A::CAW_CURRENT_WIN_STREAK[0] = INT_MAX;
    A::CAW_FAME[0] = INT_MIN;
    game->hook_setMatchWin();
    EXPECT_EQ(A::CAW_TOTAL_MATCH_COUNT[0], INT_MIN);
    EXPECT_EQ(A::CAW_MATCHES_WON[0], INT_MIN);
    EXPECT_EQ(A::CAW_CURRENT_WIN_STREAK[0], INT_MIN);
    // Fame at INT_MIN is below T(24), so the full 1000 is added.
    EXPECT_EQ(A::CAW_FAME[0], INT_MIN + 1000);
}

} // namespace

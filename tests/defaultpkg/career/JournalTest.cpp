// The career journal's pages: the statistics and unlocks of the selected slot in the
// tags {0}-{5} of strings 114 and 115, the fame as a truncated percentage of the
// highest milestone, the page list and its tick.

#include <gtest/gtest.h>

#include <string>

#include "support/CareerFixture.h"

namespace {

// Strings 114 and 115 get all six tags in order, so each value can be read off by its position.
// Strings 112 and 113 serve as the page labels.
class JournalTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        // If the base fixture failed fatally, the strings are not installed.
        if (HasFatalFailure())
            return;
        A::_loadedStrings[114] = krox::test::str(u"S {0} {1} {2} {3} {4} {5}");
        A::_loadedStrings[115] = krox::test::str(u"U {0} {1} {2} {3} {4} {5}");
        A::_loadedStrings[112] = krox::test::str(u"Statistics");
        A::_loadedStrings[113] = krox::test::str(u"Unlocks");
    }
    std::u16string page(int n) {
        A::selectedJournalList = n;
        auto text = game->getTextForView_Journal();
        // A null text is turned into "(null)" so that the comparison fails with a readable value
        // instead of a crash.
        return text == nullptr ? u"(null)" : krox::test::units(text);
    }
};

TEST_F(JournalTest, BothPagesFillTheirTags) {
    A::selectedCawIndex = 2;
    A::maxFame = 6000;
    A::CAW_FAME[2] = 2999;
    A::CAW_MATCHES_WON[2] = 7;
    A::CAW_TOTAL_MATCH_COUNT[2] = 12;
    A::CAW_TITLE_MATCHES_WON[2] = 1;
    A::CAW_TITLE_MATCH_COUNT[2] = 3;
    A::CAW_LONGEST_WIN_STREAK[2] = 4;
    A::unlockedOutfitItemCount = 5;
    A::totalOutfitItemCount = 40;
    A::unlockedTattooItemCount = 2;
    A::totalTattooItemCount = 16;
    A::unlockedSignatureMoveCount = 1;
    A::totalSignatureMoveCount = 11;
    // The statistics tags hold, in order: the fame percentage, matches won, all matches, title
    // matches won, all title matches and the longest win streak.
    EXPECT_EQ(page(0), u"S 49 7 12 1 3 4") << "2999 of 6000 truncates to 49";
    // The unlocks tags hold unlocked and total counts for outfits, then tattoos, then signature
    // moves.
    EXPECT_EQ(page(1), u"U 5 40 2 16 1 11");

    // Only slot 2 was filled, so slot 0 shows zeros for every statistic.
    A::selectedCawIndex = 0; // no matches yet
    EXPECT_EQ(page(0), u"S 0 0 0 0 0 0");
}

TEST_F(JournalTest, ThePercentageOnDataWithoutFameAndOnADamagedFame) {
    A::CAW_FAME[0] = 5000;
    A::maxFame = 0;
    // When maxFame is 0, the percentage shows 0 instead of dividing by zero.
    EXPECT_EQ(page(0), u"S 0 0 0 0 0 0") << "no positive milestone";
    A::maxFame = 100000;
    A::CAW_FAME[0] = 30000000; // x 100 wraps
    // 30000000 * 100 is 3000000000, which is beyond int. The unsigned product converts to
    // -1294967296, and dividing that by 100000 gives -12949, the wrapped value the page is
    // expected to show.
    const int wrapped = static_cast<int>(30000000u * 100u) / 100000;
    EXPECT_EQ(page(0), u"S " + krox::test::units(java::lang::String::valueOf(wrapped)) + u" 0 0 0 0 0");
}

TEST_F(JournalTest, TheListOfPagesAndItsTick) {
    EXPECT_EQ(game->getListItemCount_JournalList(), 2);
    EXPECT_EQ(krox::test::units(game->getListItemLabel_JournalList(0)), u"Statistics");
    EXPECT_EQ(krox::test::units(game->getListItemLabel_JournalList(1)), u"Unlocks");
    // An index outside the two pages, such as -1, yields a null label.
    EXPECT_EQ(game->getListItemLabel_JournalList(-1), nullptr);
    for (int p = 0; p < 2; ++p) {
        A::selectedJournalList = p;
        game->hook_tickJournal();
        // The journal's tick leaves the selected page unchanged for both pages.
        EXPECT_EQ(A::selectedJournalList, p) << "the section header turns the page";
    }
}

} // namespace

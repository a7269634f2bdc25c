// Career events: the event table at every stage threshold (fame Tn - 1 and Tn of the
// built table 13) with the stages that matter, the seeded draws of opponents and rules,
// the difficulty of an event, and a new career in a slot.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/CareerFixture.h"
#include "support/FixedRandom.h"

namespace {

namespace CawItem = defaultpkg::CawItem;
using krox::test::str;
using testing_support::FixedRandom;

// The seed each test starts from; TheRulesDrawUsesAThirdOfTheSeed's last case expects the key SEED
// / 3 + 5, which pairs it with the match count of 5 that SetUp writes.
constexpr int SEED = 123457;

// The event draw, written out: x = (k ^ 0xDEECE66D) * 0xDEECE66D + 11 modulo 2^32.
std::uint32_t draw(std::int32_t k) {
    // Casting to unsigned before the xor, multiply and add makes every step wrap modulo 2^32 with
    // defined behaviour, so negative keys such as -2 in DrawsOnAnySeedWrap give a reproducible
    // result.
    return (static_cast<std::uint32_t>(k) ^ 0xDEECE66Du) * 0xDEECE66Du + 11u;
}
// The rules a draw on key k should give: masking off the top bit keeps the value non-negative, and
// its remainder modulo 5 picks one of the five ids.
int drawnRules(std::int32_t k) {
    // The ids 0, 2 and 9 that the threshold table gives to fixed events are not in this list, so a
    // drawn event never yields them.
    const int rules[] = {1, 3, 4, 5, 6};
    return rules[(draw(k) & 0x7FFFFFFFu) % 5];
}

// A generator that always gives one int.
class CareerEventsTest : public testing_support::CareerFixture {
protected:
    // Every test starts with slot 0 holding a known seed, five matches played and no last opponent
    // (-1), so the draws are reproducible and the last-opponent bump stays off unless a case sets
    // it.
    void SetUp() override {
        CareerFixture::SetUp();
        A::CAW_RANDOM_SEED[0] = SEED;
        A::CAW_TOTAL_MATCH_COUNT[0] = 5;
        A::CAW_LAST_OPPONENT[0] = -1;
    }
    // The four globals that setCurrentCareerParameters and hook_initCareerEvent write, compared in
    // one step through the defaulted equality.
    struct Match {
        int opponent, rules, venue, scene;
        bool operator==(const Match&) const = default;
    };
    // Reads the globals at the moment of the call, so take it after the event is set up; a later
    // event does not change a snapshot already taken.
    static Match match() {
        return {A::careerOpponentIndex, A::matchRules, A::matchVenue, A::currentCutScene};
    }
};

// Each row sets fame, stage, brand and band counts, resets the outputs, runs
// setCurrentCareerParameters and checks the match, the special flag and the difficulty.
TEST_F(CareerEventsTest, TheEventAtEveryThreshold) {
    // No event writes 99, so a row that expects KEEP proves the event left opponent and rules as
    // they were.
    constexpr int KEEP = 99;
    // Each a function of the slot's seed, count and last opponent, tested below.
    auto brand = [](int b) { return A::getRandomCareerOpponentFromBrand(b); };
    // Computed once before the loop: the loop never writes the seed, the count or the last
    // opponent, so these expected draws hold for every row.
    const int drawn = A::getRandomCareerOpponentNotThirdBrandNorAmateur();
    const int rules = A::getRandomCareerMatchRules();
    // Rows sit at T(n) - 1 and T(n), so each edge is tried from both sides: stage 4 gives the
    // special match (11, 6, 6, 4) at T(17) and T(18) - 1, but a brand draw at T(17) - 1 and at
    // T(18).
    const struct {
        int fame, stage, brand, played; // played: the band's venue count
        Match expected;
        // Rows marked special expect unbeatableSergeant left true and difficulty 3; the others
        // expect the flag cleared and difficulty still 0.
        bool special;
    } cases[] = {
        {0, 7, 1, 0, {11, 7, 6, 1}, false},
        {T(17) - 1, 4, 6, 0, {brand(6), 0, 6, 32}, false},
        {T(17), 4, 6, 0, {11, 6, 6, 4}, true},
        {T(17), 7, 6, 0, {brand(6), 0, 6, 32}, false},
        {T(18) - 1, 4, 6, 0, {11, 6, 6, 4}, true},
        {T(18), 4, 6, 0, {brand(6), 0, 6, 0}, false}, // the band passed without its scene
        {T(18), 7, 6, 0, {KEEP, KEEP, 6, 7}, false},
        {T(19) - 1, 7, 6, 0, {KEEP, KEEP, 6, 7}, false},
        {T(18), 8, 1, 0, {5, 0, 1, 8}, false},
        {T(18), 11, 0, 0, {3, 0, 0, 11}, false},
        {T(18), 9, 1, 0, {5, 9, 1, 9}, false},
        {T(19) - 1, 12, 0, 0, {3, 9, 0, 12}, false},
        {T(18), 14, 0, 0, {brand(0), 0, 0, 0}, false},
        {T(19), 7, 1, 0, {drawn, rules, 3, 0}, false},
        {T(19), 14, 1, 0, {drawn, rules, 3, 14}, false},
        {T(19), 15, 1, 1, {10, 2, 3, 0}, false},
        {T(20) - 1, 15, 1, 2, {drawn, rules, 3, 0}, false},
        {T(20) - 1, 14, 1, 1, {drawn, rules, 3, 14}, false},
        {T(20), 15, 1, 0, {11, 6, 3, 15}, false},
        {T(21) - 1, 14, 0, 0, {brand(0), 0, 0, 0}, false},
        {T(21), 19, 1, 0, {drawn, rules, 4, 19}, false},
        {T(21), 20, 1, 1, {10, 2, 4, 0}, false},
        {T(22) - 1, 15, 1, 0, {drawn, rules, 4, 0}, false},
        {T(22), 20, 1, 0, {11, 6, 4, 20}, false},
        {T(23) - 1, 19, 1, 0, {brand(1), 0, 1, 0}, false},
        {T(23), 24, 0, 0, {drawn, rules, 5, 24}, false},
        {T(23), 25, 0, 1, {10, 2, 5, 0}, false},
        {T(24) - 1, 20, 0, 0, {drawn, rules, 5, 0}, false},
        {T(24), 24, 0, 0, {11, 6, 5, 25}, false},
        {T(24) + 9999, 1, 6, 1, {11, 6, 5, 25}, false},
    };
    for (const auto& c : cases) {
        // Several rows share a fame or a stage, so the trace names both on any failure.
        SCOPED_TRACE("fame " + std::to_string(c.fame) + ", stage " + std::to_string(c.stage));
        A::CAW_FAME[0] = c.fame;
        A::CAW_CAREER_PROGRESS[0] = static_cast<std::int8_t>(c.stage);
        A::CAW_BRAND[0] = static_cast<std::int8_t>(c.brand);
        // All three band counts get the same value, so the row's count applies whichever band its
        // fame falls in.
        A::CAW_KAVORATH_MATCHES_PLAYED[0] = A::CAW_BELDRAKON_MATCHES_PLAYED[0] =
            A::CAW_MAXOREON_MATCHES_PLAYED[0] = c.played;
        // Reset before each row so nothing carries over from the row before.
        A::careerOpponentIndex = A::matchRules = KEEP;
        A::difficultyLevel = 0;
        // Set to true so that rows expecting false show the event itself cleared it.
        A::unbeatableSergeant = true;
        A::setCurrentCareerParameters();
        EXPECT_EQ(match(), c.expected) << "opponent " << A::careerOpponentIndex << ", rules " << A::matchRules
                                       << ", venue " << A::matchVenue << ", scene " << A::currentCutScene;
        EXPECT_EQ(A::unbeatableSergeant, c.special);
        EXPECT_EQ(A::difficultyLevel, c.special ? 3 : 0);
    }
}

// The key is seed / 3 + count with truncating division: 1000 and 0 give 333, 1002 and 0 give 334,
// 1000 and 7 give 340.
TEST_F(CareerEventsTest, TheRulesDrawUsesAThirdOfTheSeed) {
    const struct {
        int seed, count, k;
    } cases[] = {{1000, 0, 333}, {1002, 0, 334}, {1000, 7, 340}, {SEED, 5, SEED / 3 + 5}};
    for (const auto& c : cases) {
        A::CAW_RANDOM_SEED[0] = c.seed;
        A::CAW_TOTAL_MATCH_COUNT[0] = c.count;
        EXPECT_EQ(A::getRandomCareerMatchRules(), drawnRules(c.k)) << c.seed << " + " << c.count;
    }
    // Every rule of the list comes up.
    std::set<int> seen;
    // Stepping the count moves the key by one each time; 200 keys are enough for all five rules to
    // appear in the set.
    for (int count = 0; count < 200; ++count) {
        A::CAW_TOTAL_MATCH_COUNT[0] = count;
        seen.insert(A::getRandomCareerMatchRules());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 3, 4, 5, 6}));
}

// The expected values show the pools: brand 0 from 0, brand 1 from 5, brand 6 from 12, four each.
// A draw equal to the last opponent moves up one, brand 2 always gives 10, and any other brand
// gives 0.
TEST_F(CareerEventsTest, OpponentsFromEachBrandAndTheLastOpponentBump) {
    // A seed whose draw gives the last of four: the pools' 3, 8 and 15.
    int seed = 1000;
    // Searches upward from 1000 for a seed whose draw has low bits 3, so each pool yields its
    // highest entry.
    while ((draw(seed) & 3) != 3)
        ++seed;
    A::CAW_RANDOM_SEED[0] = seed;
    A::CAW_TOTAL_MATCH_COUNT[0] = 0;
    const struct {
        int brand, last, expected;
    } cases[] = {
        {0, -1, 3},  {0, 3, 4},  {1, -1, 8},  {1, 8, 9},   {6, -1, 15},
        {6, 15, 16}, {0, 2, 3},  {2, 10, 10}, // the third brand has one wrestler, whoever came last
        {3, -1, 0},  {5, -1, 0}, {7, -1, 0},  {-1, -1, 0},
    };
    for (const auto& c : cases) {
        // Case {0, 2, 3}: the last opponent differs from the draw, so no bump.
        A::CAW_LAST_OPPONENT[0] = static_cast<std::int8_t>(c.last);
        EXPECT_EQ(A::getRandomCareerOpponentFromBrand(c.brand), c.expected) << c.brand << " after " << c.last;
    }
    // The pool's index is the draw's low two bits of seed + count.
    A::CAW_LAST_OPPONENT[0] = -1;
    // With no last opponent, each count gives the pool's base plus the draw's low two bits, with
    // no bump.
    for (int count = 0; count < 8; ++count) {
        A::CAW_TOTAL_MATCH_COUNT[0] = count;
        EXPECT_EQ(A::getRandomCareerOpponentFromBrand(1), 5 + static_cast<int>(draw(seed + count) & 3));
    }
}

// Brand 1 when count + seed / 2 is even, else brand 0: seed 1000 with count 0 gives 500, brand 1;
// seed 1002 gives 501, brand 0.
TEST_F(CareerEventsTest, TheTwoBrandsByTheParityOfCountAndHalfTheSeed) {
    A::CAW_LAST_OPPONENT[0] = -1;
    // 1001 and 1003 halve to the same values as 1000 and 1002, checking that the division
    // truncates.
    for (int seed : {1000, 1002, 1001, 1003})
        for (int count : {0, 1}) {
            A::CAW_RANDOM_SEED[0] = seed;
            A::CAW_TOTAL_MATCH_COUNT[0] = count;
            const int brand = (count + seed / 2) % 2 == 0 ? 1 : 0;
            EXPECT_EQ(A::getRandomCareerOpponentNotThirdBrandNorAmateur(),
                      A::getRandomCareerOpponentFromBrand(brand))
                << seed << ", " << count;
        }
}

TEST_F(CareerEventsTest, OneEventSetUpTwiceGivesTheSameMatch) {
    A::CAW_FAME[0] = T(19);
    A::CAW_CAREER_PROGRESS[0] = 14;
    A::CAW_BRAND[0] = 1;
    game->hook_initCareerEvent();
    const Match first = match();
    // Clearing opponent and rules between the calls shows the second call derives the match again
    // rather than keeping the first.
    A::careerOpponentIndex = A::matchRules = -1;
    game->hook_initCareerEvent();
    EXPECT_EQ(match(), first);
}

// A damaged slot's seed and count: the sums wrap instead of overflowing.
TEST_F(CareerEventsTest, DrawsOnAnySeedWrap) {
    // INT_MAX + INT_MAX wraps to -2 in 32 bits, which is why the opponent draw expects draw(-2).
    A::CAW_RANDOM_SEED[0] = INT_MAX;
    A::CAW_TOTAL_MATCH_COUNT[0] = INT_MAX;
    A::CAW_LAST_OPPONENT[0] = -1;
    EXPECT_EQ(A::getRandomCareerOpponentFromBrand(0), static_cast<int>(draw(-2) & 3));
    EXPECT_EQ(A::getRandomCareerMatchRules(),
              drawnRules(static_cast<std::int32_t>(INT_MAX / 3 + 0x80000000u - 1)));
    // The result is not checked; the call only has to run on the wrapped sums.
    A::getRandomCareerOpponentNotThirdBrandNorAmateur();
}

// The rows put difficulty at 0 below T(21), 1 from T(21), 2 from T(23), and 3 for the special
// match.
TEST_F(CareerEventsTest, TheDifficultyByFameAndTheWrestlersOfTheEvent) {
    A::CAW_NAME[0] = str(u"ACE");
    A::CAW_BRAND[0] = 1;
    const struct {
        int fame, stage, difficulty;
    } cases[] = {
        {T(21) - 1, 15, 0}, {T(21), 19, 1},    {T(23) - 1, 20, 1},
        {T(23), 24, 2},     {T(24) + 1, 1, 2}, {T(17), 4, 3}, // the special match
    };
    for (const auto& c : cases) {
        A::CAW_FAME[0] = c.fame;
        A::CAW_CAREER_PROGRESS[0] = static_cast<std::int8_t>(c.stage);
        game->hook_initCareerEvent();
        EXPECT_EQ(A::difficultyLevel, c.difficulty) << c.fame;
    }
    EXPECT_EQ(A::player->name->toUtf8(), "ACE") << "the player is the slot's wrestler";
    EXPECT_EQ(A::player->characterIndex, 17);
}

// selectedCawIndex 1 points initCareer at slot 1, which is first filled with nonzero values so
// each check below proves a reset.
TEST_F(CareerEventsTest, ANewCareerInASlot) {
    A::cawCount = 2;
    A::CAW_NAME[0] = str(u"ACE");
    A::_loadedStrings[defaultpkg::Text::DEFAULT_CAW_NAMES + 1] = str(u"  Blaze  ");
    A::selectedCawIndex = 1;
    // A slot full of an earlier career.
    A::CAW_FAME[1] = A::CAW_TOTAL_MATCH_COUNT[1] = A::CAW_MAXOREON_MATCHES_PLAYED[1] = 500;
    for (auto* list : {&A::CAW_BODY, &A::CAW_OUTFIT, &A::CAW_HAIR})
        for (std::int16_t& v : *(*list)[1].get())
            v = 7;
    for (auto* list : {&A::CAW_TATTOO, &A::CAW_ITEM_NEW_UNLOCKS, &A::CAW_ATTRIBUTES})
        for (std::int8_t& v : *(*list)[1].get())
            v = 5;
    A::CAW_SIGNATURE_MOVE[1] = 4;
    A::CAW_CAREER_PROGRESSED[1] = true;

    A::initCareer();
    EXPECT_EQ(A::CAW_NAME[1]->toUtf8(), "BLAZE") << "the first free default name, trimmed and upper-cased";
    for (auto* counter :
         {&A::CAW_FAME, &A::CAW_TOTAL_MATCH_COUNT, &A::CAW_TITLE_MATCH_COUNT, &A::CAW_MATCHES_WON,
          &A::CAW_TITLE_MATCHES_WON, &A::CAW_LONGEST_WIN_STREAK, &A::CAW_CURRENT_WIN_STREAK,
          &A::CAW_KAVORATH_MATCHES_PLAYED, &A::CAW_MAXOREON_MATCHES_PLAYED, &A::CAW_BELDRAKON_MATCHES_PLAYED})
        EXPECT_EQ((*counter)[1], 0);
    EXPECT_EQ(A::CAW_BODY[1][0], 0);
    EXPECT_EQ(A::CAW_BODY[1][1], 0x0300) << "the first skin";
    EXPECT_EQ(A::CAW_BODY[1][2], 0);
    for (auto* list : {&A::CAW_OUTFIT, &A::CAW_HAIR})
        for (std::int16_t v : *(*list)[1].get())
            EXPECT_EQ(v, 0);
    for (auto* list : {&A::CAW_TATTOO, &A::CAW_ITEM_NEW_UNLOCKS, &A::CAW_ATTRIBUTES})
        for (std::int8_t v : *(*list)[1].get())
            EXPECT_EQ(v, 0);
    EXPECT_EQ(A::CAW_SIGNATURE_MOVE[1], 0);
    EXPECT_EQ(A::CAW_WRESTLING_STYLE[1], 7) << "no style yet";
    EXPECT_EQ(A::CAW_BRAND[1], 6) << "amateur";
    EXPECT_EQ(A::CAW_CAREER_PROGRESS[1], 1);
    EXPECT_FALSE(A::CAW_CAREER_PROGRESSED[1]);
    EXPECT_EQ(A::CAW_LAST_OPPONENT[1], -1);
    // The bounds are 1000 and 268435454 + 1000, the range TheSeedOfANewCareer traces.
    EXPECT_GE(A::CAW_RANDOM_SEED[1], 1000);
    EXPECT_LE(A::CAW_RANDOM_SEED[1], 268436454);
    // The lock set of fame 0: the free items open, without a new mark.
    for (int id = 0; id < CawItem::COUNT; ++id) {
        const int fame = A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 0);
        if (fame == 0) {
            EXPECT_FALSE(game->isCharacterMenuItemLocked(id)) << id;
        } else if (fame > 0 && id >= CawItem::FIRST_CHOICE) {
            EXPECT_TRUE(game->isCharacterMenuItemLocked(id)) << id;
        }
        EXPECT_FALSE(game->isCharacterMenuItemNew(id)) << id;
    }
    EXPECT_EQ(A::player->name->toUtf8(), "BLAZE") << "the player built from the slot";
    EXPECT_EQ(A::player->body[1], 0x0300);
}

// A new career's wrestler has no attribute points yet; a showboat still fills its
// special bar, by 1 a step of the match logic (two game ticks), 45 over the
// showboat's 2.5 s, on the bundle's move table.
TEST_F(CareerEventsTest, ANewCareersWrestlerGainsFromAShowboat) {
    A::initCareer();
    game->hook_initCareerEvent();
    defaultpkg::Wrestler& p = *A::player;
    // A new career's attributes are all zero, so the special bar's growth below is not scaled by
    // any attribute points.
    for (std::int32_t k = 0; k < p.attributes->length; ++k)
        EXPECT_EQ(p.attributes[k], 0) << k;
    p.init();
    A::opponent->init();
    // The bar starts at 0, so its end value counts only the showboat's steps.
    p.special = 0;
    p.setState(defaultpkg::Wrestler::STATE_SHOWBOAT);
    int ticks = 0;
    // Each step is two game ticks; the 400-tick cap ends the loop even if the state never leaves
    // the showboat.
    for (; ticks < 400 && p.state == defaultpkg::Wrestler::STATE_SHOWBOAT; ticks += 2) {
        A::gameTick += 2;
        p.tick();
    }
    // 90 ticks are 45 steps of the match logic.
    EXPECT_NEAR(ticks, 90, 2) << "the showboat's 2.5 s";
    EXPECT_NEAR(p.special, ticks / 2, 1) << "1 a step";
}

// The seed is the generator's int folded into 0 .. 268435454, plus 1000; the smallest
// int, which has no positive counterpart, folds like any other.
TEST_F(CareerEventsTest, TheSeedOfANewCareer) {
    // The rows fit the absolute value modulo 268435455, plus 1000: INT_MAX leaves 7, INT_MIN's
    // magnitude 2147483648 leaves 8, and 268435455 leaves 0.
    const struct {
        std::int32_t random, seed;
    } cases[] = {
        {INT_MIN, 1008}, {INT_MAX, 1007}, {-5, 1005}, {0, 1000}, {268435454, 268436454}, {268435455, 1000},
    };
    for (const auto& c : cases) {
        defaultpkg::Clock::_Random = new FixedRandom(c.random);
        A::initCareer();
        EXPECT_EQ(A::CAW_RANDOM_SEED[0], c.seed) << c.random;
    }
}

} // namespace

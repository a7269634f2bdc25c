// Whole matches on the match fixture, frame by frame as the match view runs them: the
// computer against a player who touches nothing, from the set-up (operations 14 and 2)
// through the rules message, the computer's intentions, the wrestlers' states, moves
// and effects to the result the logic step posts. A chain that breaks anywhere leaves
// the match undecided or the result unposted.
//
// The computer that wants distance from a player who never moves (to run, retreat,
// showboat or recover) walks away: the push-back leaves a touching pair the contact
// distance apart, so its first step away frees it. Seed 4 is an ordinary one: the
// standard and knockout matches end on every seed from 1 to 40 alike.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/MatchFixture.h"

namespace {

namespace MatchRule = defaultpkg::MatchRule;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;
using A = defaultpkg::AppZEBKROX;

// Ten minutes of match time, at 60 ms a frame.
constexpr int MATCH_FRAMES = 10000;

class WholeMatchTest : public testing_support::MatchFixture {
protected:
    std::int64_t seed() const override { return 4; }
    void describe(testing_support::ViewTables& t) override {
        t.transition(View::Game, Trigger::WIN, 0, 0, View::MatchOutro);
        t.transition(View::Game, Trigger::LOSE, 0, 0, View::MatchOutro);
    }

    // Roster wrestlers 0 and 1 at the middle difficulty, the match set up and started.
    void start(int rule) {
        A::difficultyLevel = 1;
        A::selectedGameMode = 1;
        A::initNormalWrestler(A::player, 0);
        A::initNormalWrestler(A::opponent, 1);
        startMatch(rule);
    }

    struct Result {
        int decidedAtTick = -1; // gameTick of the step that set matchState 2 or 3
        int posted = Trigger::NONE;
        int posts = 0;
        int frames = 0;
    };
    // Frames until the result is posted, at most `frames`; the match view is left on
    // it, so nothing is posted after it.
    Result play(int frames) {
        Result r;
        for (; r.frames < frames && A::_currentView == View::Game; ++r.frames) {
            matchFrame();
            if (r.decidedAtTick < 0 &&
                (A::matchState == A::MATCH_STATE_WON || A::matchState == A::MATCH_STATE_LOST))
                r.decidedAtTick = A::gameTick;
            if (posted != Trigger::NONE) {
                r.posted = posted;
                ++r.posts;
            }
        }
        // The view is left: no further step runs, so no second post.
        for (int i = 0; i < 20; ++i) {
            matchFrame();
            r.posts += posted != Trigger::NONE ? 1 : 0;
        }
        return r;
    }
};

TEST_F(WholeMatchTest, StandardRulesTheComputerWinsWithinTenMinutes) {
    start(MatchRule::STANDARD);
    const Result r = play(MATCH_FRAMES);
    EXPECT_EQ(r.posted, Trigger::LOSE) << "after " << r.frames << " frames";
    EXPECT_EQ(r.posts, 1);
    EXPECT_EQ(A::matchState, A::MATCH_STATE_LOST);
    EXPECT_EQ(A::_currentView, View::MatchOutro);
}

// Seeds 10 and 17 run out the time while the computer pins the player: getting up, it
// lets the player go, or the pinned player would never come to rest for the result.
class TimeLimitTest : public WholeMatchTest, public testing::WithParamInterface<int> {
protected:
    std::int64_t seed() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Seeds, TimeLimitTest, testing::Values(4, 10, 17));

TEST_P(TimeLimitTest, DecidesAtTick4320AtTheLatestAndPostsOnce) {
    start(MatchRule::TIME_LIMIT);
    const Result r = play(MATCH_FRAMES);
    ASSERT_GT(r.decidedAtTick, 0);
    EXPECT_LE(r.decidedAtTick, 4320);
    EXPECT_TRUE(r.posted == Trigger::LOSE || r.posted == Trigger::WIN) << r.posted;
    EXPECT_EQ(r.posted, A::matchState == A::MATCH_STATE_WON ? Trigger::WIN : Trigger::LOSE);
    EXPECT_EQ(r.posts, 1);
}

TEST_F(WholeMatchTest, KnockoutRulesEndByHealth) {
    start(MatchRule::KNOCKOUT);
    const Result r = play(MATCH_FRAMES);
    EXPECT_EQ(r.posted, Trigger::LOSE) << "after " << r.frames << " frames";
    EXPECT_EQ(r.posts, 1);
    EXPECT_LE(A::player->health, 0) << "the player knocked out";
    EXPECT_GT(A::opponent->health, 0);
}

} // namespace

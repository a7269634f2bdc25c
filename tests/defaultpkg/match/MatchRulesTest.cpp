// The match logic on the match fixture, frame by frame as the match view runs it: the
// rules message that starts rules 0-6, the count-out, the time limit and the knockout,
// the end of a match (the winner's last actions, the pin's count finishing first, the
// result posted once), the tutorials' input gate and opponent, the carried wrestler,
// the ring commands, and the logic clock through pause, resume and stop.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "support/MatchFixture.h"
#include "support/Strings.h"

namespace {

namespace MatchRule = defaultpkg::MatchRule;
namespace Trigger = defaultpkg::Trigger;
namespace View = defaultpkg::View;

namespace Sound = defaultpkg::Sound;
using defaultpkg::Wrestler;
using testing_support::place;
using W = defaultpkg::Wrestler;
using A = defaultpkg::AppZEBKROX;

constexpr int STARTS_NEVER = 1 << 30;

class MatchRulesTest : public testing_support::MatchFixture {
protected:
    void describe(testing_support::ViewTables& t) override {
        t.transition(View::Game, Trigger::WIN, 0, 0, View::MatchOutro);
        t.transition(View::Game, Trigger::LOSE, 0, 0, View::MatchOutro);
    }
    void SetUp() override {
        MatchFixture::SetUp();
        A::_loadedStrings[defaultpkg::Text::RULES_MESSAGE] = krox::test::str(u"Rules: {0}");
        A::_loadedStrings[defaultpkg::Text::RULE_NAMES] = krox::test::str(u"Standard");
        A::selectedGameMode = 1;
    }

    // A started match of `rule` with the rules message over: both in the ring, at
    // `tick`.
    void started(int rule, int tick = 100) {
        startMatch(rule);
        A::gameTick = tick;
        A::matchState = A::MATCH_STATE_STARTED;
    }
    // w stands outside the ring and stays there.
    static void outside(Wrestler& w, int x) {
        place(w, x, 0, x < 0 ? 0 : 256, false);
        w.recoveryUntilTick = STARTS_NEVER;
    }
    static void stays(Wrestler& w) { w.recoveryUntilTick = STARTS_NEVER; }
    // Frames until the match is decided (at most n); the gameTick it happened at.
    int untilDecided(int n) {
        for (int i = 0; i < n && A::matchState == A::MATCH_STATE_STARTED; ++i)
            matchFrame();
        return A::gameTick;
    }
};

TEST_F(MatchRulesTest, TheRulesMessageStartsTheMatch) {
    startMatch(MatchRule::STANDARD);
    EXPECT_EQ(A::matchState, A::MATCH_STATE_NONE);
    EXPECT_EQ(A::gameState, 1);
    // The computer stands outside: before the bell nobody is counted.
    outside(opponent(), 60000);
    matchFrame();
    int slot = -1;
    for (int i = 0; i < A::FX_SLOTS; ++i)
        if (A::fxType[i] == A::FX_SLIDING_MESSAGE)
            slot = i;
    ASSERT_GE(slot, 0);
    EXPECT_EQ(krox::test::units(A::fxDynamicStrings[A::fxPar1[slot]]), u"Rules: Standard");
    EXPECT_EQ(A::fxPar2[slot], 2500);
    EXPECT_EQ(A::fxPar3[slot], Sound::RING_BELL);

    // 2500 ms of the match clock from the message's first frame.
    const int shownAt = A::gameClock->getTime();
    while (A::gameClock->getTime() - shownAt < 2500) {
        EXPECT_EQ(A::matchState, A::MATCH_STATE_NONE) << "at " << A::gameClock->getTime() << " ms";
        EXPECT_EQ(A::opponent->countOutStartTick, -1);
        EXPECT_EQ(A::aiStateChangeTick, 0) << "the computer does not decide";
        matchFrame();
    }
    EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
    EXPECT_EQ(sounds.count(Sound::RING_BELL), 1);
    matchFrame();
    EXPECT_NE(A::opponent->countOutStartTick, -1) << "the count runs after the bell";
}

TEST_F(MatchRulesTest, TutorialsStartWithTheLogic) {
    for (int rule : {MatchRule::TUTORIAL_1, MatchRule::TUTORIAL_2, MatchRule::TUTORIAL_3}) {
        startMatch(rule);
        EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED) << rule;
        matchFrame();
        for (int i = 0; i < A::FX_SLOTS; ++i)
            EXPECT_NE(A::fxType[i], A::FX_SLIDING_MESSAGE) << "no rules message in tutorial " << rule;
    }
}

// Without room for the rules message its end would never come: the match starts at
// once instead (and checked builds stop, since initGame has just emptied the list).
TEST_F(MatchRulesTest, NoRoomForTheRulesMessageStartsTheMatchAtOnce) {
    startMatch(MatchRule::STANDARD);
    while (A::fxCreate(A::FX_GAME_MESSAGE, A::FX_LAYER_TEXT, 1, 100000, 0, 0, 0) >= 0) {
    }
#ifdef KROX_CHECKS
    EXPECT_DEATH(A::Instance->tickGameLogic(), "no effect slot for the rules message");
#else
    A::Instance->tickGameLogic();
    EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
    EXPECT_EQ(sounds.count(Sound::RING_BELL), 1);
#endif
}

TEST_F(MatchRulesTest, CountOut) {
    struct Case {
        const char* what;
        int rule;
        bool playerOut, opponentOut;
        int result; // 0: none within 500 ticks
    };
    const Case cases[] = {
        {"the computer alone outside", MatchRule::STANDARD, false, true, A::MATCH_STATE_WON},
        {"the player alone outside", MatchRule::STANDARD, true, false, A::MATCH_STATE_LOST},
        {"under the time limit", MatchRule::TIME_LIMIT, true, false, A::MATCH_STATE_LOST},
        {"submissions", MatchRule::SUBMISSION, false, true, A::MATCH_STATE_WON},
        {"timed holds", MatchRule::TIMED_HOLDS, false, true, A::MATCH_STATE_WON},
        {"both outside", MatchRule::STANDARD, true, true, 0},
        {"street fight", MatchRule::STREET_FIGHT, false, true, 0},
        {"weapons", MatchRule::WEAPONS, false, true, 0},
        {"knockout", MatchRule::KNOCKOUT, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started(c.rule);
        stays(player());
        stays(opponent());
        if (c.playerOut)
            outside(player(), -60000);
        if (c.opponentOut)
            outside(opponent(), 60000);
        matchFrame();
        Wrestler& counted = c.opponentOut ? opponent() : player();
        const int start = counted.countOutStartTick;
        if (c.result == 0) {
            matchFrames(250);
            EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
            EXPECT_EQ(A::player->countOutStartTick, -1);
            EXPECT_EQ(A::opponent->countOutStartTick, -1);
            continue;
        }
        EXPECT_EQ(start, A::gameTick) << "counted from the first step outside";
        EXPECT_EQ(counted.opponent->countOutStartTick, -1);
        // Ticks go by two from an even start: 360 outside is not yet out, 362 is.
        for (int i = 0; i < 200 && A::gameTick - start < 360; ++i)
            matchFrame();
        EXPECT_EQ(A::gameTick - start, 360);
        EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
        matchFrame();
        EXPECT_EQ(A::matchState, c.result);
    }
}

TEST_F(MatchRulesTest, CrossingTheRopesResetsTheCount) {
    started(MatchRule::STANDARD);
    stays(player());
    outside(opponent(), 60000);
    matchFrames(100);
    ASSERT_NE(A::opponent->countOutStartTick, -1);
    // The computer climbs back in: the count starts afresh once it is outside again.
    opponent().recoveryUntilTick = 0;
    opponent().setState(W::STATE_ENTER_RING);
    matchFrame();
    EXPECT_EQ(A::opponent->countOutStartTick, -1);
    EXPECT_EQ(A::player->countOutStartTick, -1);
    EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
}

TEST_F(MatchRulesTest, TimeLimit) {
    struct Case {
        const char* what;
        int playerScore, opponentScore, playerHealth, opponentHealth;
        int result;
    };
    const Case cases[] = {
        {"the higher score wins", 2, 1, 100, 1000, A::MATCH_STATE_WON},
        {"the lower score loses", 0, 1, 1000, 100, A::MATCH_STATE_LOST},
        {"equal scores: more health wins", 1, 1, 900, 800, A::MATCH_STATE_WON},
        {"equal scores: the player's lost health loses", 1, 1, 800, 1000, A::MATCH_STATE_LOST},
        {"equal in everything: the player loses", 0, 0, 1000, 1000, A::MATCH_STATE_LOST},
    };
    for (int rule : {MatchRule::TIME_LIMIT, MatchRule::TIMED_HOLDS}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", rule " + std::to_string(rule));
            started(rule, 4310);
            stays(player());
            stays(opponent());
            player().score = c.playerScore;
            opponent().score = c.opponentScore;
            player().health = c.playerHealth;
            opponent().health = c.opponentHealth;
            EXPECT_EQ(untilDecided(10), 4320);
            EXPECT_EQ(A::matchState, c.result);
        }
    }
    // Without the time limit nothing ends at 4320.
    started(MatchRule::STANDARD, 4310);
    stays(player());
    stays(opponent());
    matchFrames(10);
    EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
}

TEST_F(MatchRulesTest, KnockoutByHealthSendsAStandingLoserDownFirst) {
    struct Case {
        const char* what;
        int playerHealth, opponentHealth;
        int result;
    };
    const Case cases[] = {
        {"both at 0: the player loses", 0, 0, A::MATCH_STATE_LOST},
        {"the player below 0", -5, 300, A::MATCH_STATE_LOST},
        {"the computer at 0", 300, 0, A::MATCH_STATE_WON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started(MatchRule::KNOCKOUT);
        player().health = c.playerHealth;
        opponent().health = c.opponentHealth;
        matchFrame();
        EXPECT_EQ(A::matchState, c.result);
        Wrestler& loser = c.result == A::MATCH_STATE_WON ? opponent() : player();
        EXPECT_EQ(loser.state, W::STATE_CRASH) << "down first";
        EXPECT_EQ(posted, Trigger::NONE);
        EXPECT_EQ(loser.recoveryUntilTick, A::gameTick + 3600);
        int frames = 1;
        while (posted == Trigger::NONE && frames < 200) {
            matchFrame();
            ++frames;
        }
        EXPECT_EQ(posted, c.result == A::MATCH_STATE_WON ? Trigger::WIN : Trigger::LOSE);
        EXPECT_TRUE(loser.state == W::STATE_LYING_ON_BACK || loser.state == W::STATE_LYING_ON_STOMACH)
            << loser.state;
    }
    // Health does not decide other rules.
    started(MatchRule::STANDARD);
    player().health = 0;
    matchFrames(3);
    EXPECT_EQ(A::matchState, A::MATCH_STATE_STARTED);
}

// A pin to three: the bell once, and the result once the player has got up, posted
// once (the view handler leaves the match view on it).
TEST_F(MatchRulesTest, APinWinIsPostedOnceThePlayerStands) {
    started(MatchRule::STANDARD);
    place(player(), 0, 0, 0);
    place(opponent(), 6000, 0, 256);
    opponent().setState(W::STATE_PINNED);
    player().setState(W::STATE_PIN);
    testing_support::collide();
    A::initPin(true);
    int frames = 0, posts = 0, decidedAt = -1, postedAt = -1;
    while (frames < 200) {
        A::battlePosition = 999; // the computer does not fight back
        matchFrame();
        ++frames;
        if (decidedAt < 0 && A::matchState == A::MATCH_STATE_WON)
            decidedAt = frames;
        if (posted != Trigger::NONE) {
            ++posts;
            postedAt = frames;
            EXPECT_EQ(posted, Trigger::WIN);
            EXPECT_GE(player().state, W::STATE_STAND);
            EXPECT_LE(player().state, W::STATE_RUN_AT_OPPONENT);
            EXPECT_EQ(opponent().state, W::STATE_LYING_ON_BACK);
        }
    }
    ASSERT_GT(decidedAt, 0);
    EXPECT_EQ(posts, 1);
    EXPECT_GT(postedAt, decidedAt);
    EXPECT_EQ(A::_currentView, View::MatchOutro);
    EXPECT_EQ(sounds.count(Sound::RING_BELL), 1);
}

// While a wrestler still pins and its count is on screen, the count finishes first.
TEST_F(MatchRulesTest, ACountOnScreenFinishesFirst) {
    started(MatchRule::STANDARD);
    place(player(), 0, 0, 0);
    place(opponent(), 6000, 0, 256);
    testing_support::collide();
    // The computer pins for ever; the player won all the same (as a cheat would).
    opponent().setState(W::STATE_PIN);
    opponent().stateDuration = STARTS_NEVER;
    A::lastCounterMessageId = A::createFxGameMessageWithHorizontalSlide(krox::test::str(u"1"), 1300);
    A::endMatch(true);
    const int shownUntil = A::gameClock->getTime() + 1300;
    matchFrame();
    while (A::gameClock->getTime() < shownUntil) {
        // The computer is held in its pin: the loser's pose alone would post.
        opponent().setState(W::STATE_PIN);
        EXPECT_EQ(posted, Trigger::NONE);
        matchFrame();
    }
    opponent().setState(W::STATE_LYING_ON_BACK);
    for (int i = 0; i < 40 && posted == Trigger::NONE; ++i) {
        opponent().setState(W::STATE_LYING_ON_BACK);
        matchFrame();
    }
    EXPECT_EQ(posted, Trigger::WIN);
}

// The winner throws a carried loser down, or has itself put down; a lying winner gets up.
TEST_F(MatchRulesTest, TheWinnersLastActions) {
    struct Case {
        const char* what;
        int winnerState, loserState;
        int winnerAfter, loserAfter;
    };
    const Case cases[] = {
        {"carrying", W::STATE_CARRY, W::STATE_CARRIED, W::STATE_THROW, W::STATE_THROWN},
        {"lying", W::STATE_LYING_ON_BACK, W::STATE_STAND, W::STATE_STAND_UP_BACK, W::STATE_STAND},
        {"lying on the stomach", W::STATE_LYING_ON_STOMACH, W::STATE_STAND, W::STATE_STAND_UP_STOMACH,
         W::STATE_STAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started(MatchRule::STANDARD);
        place(player(), 0, 0, 0);
        place(opponent(), 6000, 0, 256);
        testing_support::collide();
        player().setState(c.winnerState);
        opponent().setState(c.loserState);
        stays(opponent());
        A::endMatch(true);
        matchFrame();
        EXPECT_EQ(player().state, c.winnerAfter);
        EXPECT_EQ(opponent().state, c.loserAfter);
    }
}

// A match decided while one wrestler grapples the other (a cheat, the time limit): no
// move is offered any more, so the grapple is let go and the result is posted.
TEST_F(MatchRulesTest, AGrappleAtTheDecisionIsLetGo) {
    struct Case {
        const char* what;
        int rule;
        int playerState, opponentState;
        bool won;
    };
    const Case cases[] = {
        {"the computer grapples the loser", MatchRule::STANDARD, W::STATE_GRAPPLED, W::STATE_GRAPPLE, false},
        {"the computer's hard grapple", MatchRule::STANDARD, W::STATE_GRAPPLED, W::STATE_HARD_GRAPPLE, false},
        {"a knockout lost in the grapple", MatchRule::KNOCKOUT, W::STATE_GRAPPLED, W::STATE_GRAPPLE, false},
        {"the computer grapples the winner", MatchRule::TIME_LIMIT, W::STATE_GRAPPLED, W::STATE_GRAPPLE,
         true},
        {"the player grapples the loser", MatchRule::STANDARD, W::STATE_GRAPPLE, W::STATE_GRAPPLED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started(c.rule);
        place(player(), 0, 0, 0);
        place(opponent(), 6000, 0, 256);
        testing_support::collide();
        player().setState(c.playerState);
        opponent().setState(c.opponentState);
        A::endMatch(c.won);
        matchFrame();
        EXPECT_NE(player().state, c.playerState) << "let go";
        EXPECT_NE(opponent().state, c.opponentState) << "let go";
        for (int i = 0; i < 200 && posted == Trigger::NONE; ++i)
            matchFrame();
        EXPECT_EQ(posted, c.won ? Trigger::WIN : Trigger::LOSE);
    }
}

TEST_F(MatchRulesTest, TheTutorialsGateThePlayersKeys) {
    struct Case {
        int tutorialState;
        bool completionScheduled;
        bool keysKept;
    };
    const Case cases[] = {
        {1, false, true},  {11, false, true},  {13, false, true},  {19, false, true},  {21, false, true},
        {22, false, true}, {12, false, false}, {20, false, false}, {23, false, false}, {5, true, false},
    };
    for (const Case& c : cases) {
        started(MatchRule::TUTORIAL_1);
        A::tutorialState = c.tutorialState;
        A::tutorialCompleteTick = c.completionScheduled ? A::gameTick + 100 : defaultpkg::NOT_SCHEDULED;
        // The joystick pushed to the right on the second frame, let go on the third.
        bool pushed = false;
        playMatch({{0, 0, DOWN, 100, 200}, {0, 1, MOVE, 140, 200}, {0, 2, UP, 140, 200}}, 3, [&](int frame) {
            if (frame == 1)
                pushed = A::gameKeys != 0;
        });
        EXPECT_EQ(pushed, c.keysKept) << "tutorial state " << c.tutorialState;
    }
}

TEST_F(MatchRulesTest, TheTutorialsComputerWaitsOrWalksIn) {
    started(MatchRule::TUTORIAL_1);
    A::tutorialState = 2;
    A::aiState = 0;
    A::aiStateChangeTick = 40;
    A::Instance->tickGameLogic();
    EXPECT_EQ(A::aiState, 12);
    EXPECT_EQ(A::aiPreviousState, 0);
    EXPECT_EQ(A::aiPreviousStateChangeTick, 40);
    EXPECT_EQ(A::aiStateChangeTick, A::gameTick);
    const int stamped = A::gameTick;
    A::Instance->tickGameLogic();
    EXPECT_EQ(A::aiStateChangeTick, stamped) << "kept, not set again";

    // Tutorial state 4 walks the computer in once it has lasted 36 ticks.
    A::tutorialState = 4;
    A::tutorialStateChangeTick = A::gameTick;
    A::tutorialCompleteTick = defaultpkg::NOT_SCHEDULED;
    while (A::gameTick - A::tutorialStateChangeTick <= 36 - 2) {
        A::Instance->tickGameLogic();
        EXPECT_EQ(A::aiState, 12);
    }
    A::Instance->tickGameLogic();
    EXPECT_EQ(A::aiState, 1);
    A::tutorialCompleteTick = A::gameTick;
    A::Instance->tickGameLogic();
    EXPECT_EQ(A::aiState, 12) << "not once the state's end is scheduled";
}

TEST_F(MatchRulesTest, TheCarriedWrestlerHangsInFrontOfItsCarrier) {
    started(MatchRule::STANDARD);
    place(player(), 1000, 2000, 100);
    place(opponent(), 1000, 2000, 356);
    player().setState(W::STATE_CARRY_WALK);
    opponent().setState(W::STATE_CARRIED_WALK);
    matchFrame();
    const Wrestler& p = player();
    const Wrestler& o = opponent();
    EXPECT_EQ(o.direction, (p.direction + 256) % 512);
    EXPECT_EQ(o.displayDirection, (p.displayDirection + 256) % 512);
    EXPECT_EQ(o.x, p.x + A::sin(p.displayDirection + 128, 12288));
    EXPECT_EQ(o.y, p.y + A::sin(p.displayDirection, 12288));
}

TEST_F(MatchRulesTest, TheRingCommandsFollowThePlayer) {
    started(MatchRule::STANDARD);
    stays(opponent());
    matchFrame();
    EXPECT_EQ(A::enterExitRingStatus, 0) << "in the middle of the ring";
    // At the ring's edge outside: the player may climb in.
    place(player(), -47104, 0, 0, false);
    matchFrame();
    EXPECT_EQ(A::enterExitRingStatus, 1);
    A::matchState = A::MATCH_STATE_WON;
    matchFrame();
    EXPECT_EQ(A::enterExitRingStatus, 0) << "no commands once the match is decided";
}

TEST_F(MatchRulesTest, TheLogicClockThroughPauseResumeAndStop) {
    startMatch(MatchRule::STANDARD);
    EXPECT_FALSE(A::Instance->hook_isGameRunning()) << "the match runs";
    matchFrames(5);
    EXPECT_EQ(A::gameClock->getTime(), 300);
    A::playMusic(Sound::CROWD, 100, 0);
    A::Instance->hook_pauseGameLogic();
    EXPECT_EQ(A::gameState, 2);
    EXPECT_TRUE(A::Instance->hook_isGameRunning()) << "true behind the pause screen";
    EXPECT_EQ(A::_nextMusic, -1) << "the crowd fades out";
    // The pause screen: the application clock goes on, the match clock does not.
    A::_clock->_time += 5000;
    A::gameClock->update();
    EXPECT_EQ(A::gameClock->getTime(), 300);
    A::Instance->hook_resumeGameLogic();
    EXPECT_TRUE(A::gameResumed);
    EXPECT_FALSE(A::Instance->hook_isGameRunning());
    matchFrame();
    EXPECT_EQ(A::gameClock->getTime(), 360);
    A::Instance->hook_stopGameLogic();
    EXPECT_EQ(A::gameState, 0);
    EXPECT_FALSE(A::Instance->hook_isGameRunning());
    A::_clock->_time += 60;
    A::gameClock->update();
    EXPECT_EQ(A::gameClock->getTime(), 0);
}

} // namespace

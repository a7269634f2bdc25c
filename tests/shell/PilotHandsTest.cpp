// Where the pilots walk: round an opponent in the way on a side the ring leaves open,
// and to a corner the tutorial's dive can be taken from; when the tutorial's player
// taps the hint.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "shell/TutorialPilot.h"
#include "support/MatchFixture.h"

namespace {

using defaultpkg::Arena::DIVE_REACH;
using defaultpkg::Arena::RING_LIMIT;
using Point = shell::PilotHands::Point;
using defaultpkg::Wrestler;

struct Hands : shell::PilotHands {
    using PilotHands::liftStalledJoystick;
    using PilotHands::steer;
    using PilotHands::UNMOVED_FRAMES;
    using PilotHands::walkTo;
};

struct Tutor : shell::TutorialPilot {
    using PilotHands::walkTo;
};

// What the fingers did, press by press.
struct LoggedFingers : shell::Fingers {
    int presses = 0, moves = 0, releases = 0;
    void press(int, int, int) override { ++presses; }
    void move(int, int, int) override { ++moves; }
    void release(int, int, int) override { ++releases; }
    void ringCommand(bool) override {}
};

class PilotHandsTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        startMatch(defaultpkg::MatchRule::STANDARD);
    }
    static void stand(Point player, Point opponent) {
        testing_support::place(*A::player, player.x, player.y, 0);
        testing_support::place(*A::opponent, opponent.x, opponent.y, 256);
        testing_support::collide();
    }
    static bool insideLimit(Point p) { return std::abs(p.x) <= RING_LIMIT && std::abs(p.y) <= RING_LIMIT; }
};

TEST_F(PilotHandsTest, AnOpponentInTheWayIsRoundedOnASideInsideTheRing) {
    struct Case {
        const char* what;
        Point player, opponent, to;
        int sideY; // the sign of the detour's y beside the opponent; 0: straight on
    };
    const Case cases[] = {
        // Room on both sides: the near one.
        {"mid-ring, path just south of it", {-20000, 3000}, {0, 0}, {20000, 3000}, 1},
        // The opponent close to the east ropes, the player along them heading south: the
        // near side lies past the ring's limit, so round the west of it.
        {"against the ropes", {34413, 2705}, {21057, -5}, {40960, -40960}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand(c.player, c.opponent);
        const Point p = Hands::steer(c.to);
        EXPECT_TRUE(insideLimit(p)) << p.x << "," << p.y;
        EXPECT_FALSE(p.x == c.to.x && p.y == c.to.y) << "the opponent stands in the way";
        if (c.sideY != 0)
            EXPECT_EQ(p.y > c.opponent.y, c.sideY > 0) << p.y;
        else
            EXPECT_LT(p.x, c.opponent.x) << p.x;
    }
}

// A press the game dropped (the hint's tap does) leaves the finger down and the
// wrestler standing: the finger is lifted after a while and the next walk presses anew.
TEST_F(PilotHandsTest, AJoystickThatMovesNothingIsLiftedAndPressedAgain) {
    stand({0, 30000}, {0, -30000});
    Hands hands;
    LoggedFingers fingers;
    hands.walkTo(fingers, {20000, 30000});
    ASSERT_EQ(fingers.presses, 1);
    int lifted = 0;
    for (int frame = 0; frame < Hands::UNMOVED_FRAMES + 2 && lifted == 0; ++frame) {
        if (hands.liftStalledJoystick(fingers))
            lifted = frame + 1;
        else
            hands.walkTo(fingers, {20000, 30000});
    }
    EXPECT_EQ(lifted, Hands::UNMOVED_FRAMES + 2);
    EXPECT_EQ(fingers.releases, 1);
    hands.walkTo(fingers, {20000, 30000});
    EXPECT_EQ(fingers.presses, 2);
    // A wrestler that moves keeps the finger down.
    for (int frame = 0; frame < 3 * Hands::UNMOVED_FRAMES; ++frame) {
        A::player->x += 100;
        EXPECT_FALSE(hands.liftStalledJoystick(fingers));
    }
}

TEST_F(PilotHandsTest, TheTutorialsCornerIsTheNearestTheDiveReachesTheOpponentFrom) {
    struct Case {
        const char* what;
        Point player, opponent;
        int cornerX, cornerY; // signs
    };
    const Case cases[] = {
        // Both east corners reach an opponent by the east ropes: the one on the player's
        // side, not past the opponent.
        {"opponent by the east ropes", {34413, 2705}, {21057, -5}, 1, 1},
        // Both west corners reach an opponent west of the centre: the player's, north,
        // where the opponent's own quadrant would be south.
        {"opponent west of the centre", {-20000, 25000}, {-10000, 0}, -1, 1},
        // Only the corner of the opponent's quadrant reaches it.
        {"opponent in a corner", {-20000, 20000}, {30000, -30000}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand(c.player, c.opponent);
        const Point p = shell::TutorialPilot::target(shell::TutorialPilot::Place::CORNER);
        EXPECT_EQ(p.x > 0, c.cornerX > 0);
        EXPECT_EQ(p.y > 0, c.cornerY > 0);
        EXPECT_LE(std::hypot(c.opponent.x - (p.x > 0 ? RING_LIMIT : -RING_LIMIT),
                             c.opponent.y - (p.y > 0 ? RING_LIMIT : -RING_LIMIT)),
                  DIVE_REACH);
    }
}

// The hint's tap lands over frames on the centre button, which the ring command takes
// over at the ropes: it is tapped by a player standing still with no finger down, not
// by one walking or running (who may reach the ropes meanwhile and leave the ring).
TEST_F(PilotHandsTest, TheHintIsTappedStandingStill) {
    A::tutorialState = 16;
    A::tutorialHint = 499;
    struct Case {
        const char* what;
        Point player;
        int state;
        bool joystick, takes;
    };
    const Case cases[] = {
        {"standing", {0, 0}, Wrestler::STATE_STAND, false, true},
        {"walking", {0, 0}, Wrestler::STATE_WALK, true, false},
        {"standing, the joystick down", {0, 0}, Wrestler::STATE_STAND, true, false},
        {"running at the ropes", {28000, 0}, Wrestler::STATE_RUN, false, false},
        {"standing at the ropes, the ring command shown", {33000, 0}, Wrestler::STATE_STAND, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand(c.player, {-20000, 0});
        A::player->setState(c.state);
        A::player->recoveryUntilTick = A::gameTick - 1;
        Tutor pilot;
        LoggedFingers fingers;
        if (c.joystick)
            pilot.walkTo(fingers, {0, 20000});
        EXPECT_EQ(pilot.takesHint(), c.takes);
    }
}

} // namespace

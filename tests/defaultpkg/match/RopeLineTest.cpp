// The rope line: a wrestler who climbs in through the ropes stands on it (at the ring's
// limit, outside the rope square); the joystick held towards the ring walks him off it,
// whichever side and part of a side he came in by. Played on frames of the match view
// with touches, in the spear lesson (where the trainer waits and the joystick walks).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/TutorialFixture.h"

namespace {

using defaultpkg::Wrestler;
namespace Arena = defaultpkg::Arena;
namespace Flag = defaultpkg::CollisionFlag;

constexpr int JOYSTICK_X = 117, JOYSTICK_Y = 200, PUSH = 40;

class RopeLineTest : public testing_support::TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        if (HasFatalFailure())
            return;
        start(8);
        A::tutorialState = 15;
        A::tutorialCompleteTick = defaultpkg::NOT_SCHEDULED;
        A::setTutorialState(16);
        A::tutorialActionTick = 1024;
    }
    // Frames with the joystick held at `angle` (screen degrees, as the ring's) until the
    // player stands inside the ropes; the frames it took, or -1.
    int holdJoystick(double angle, int frames) {
        const int x = JOYSTICK_X + static_cast<int>(std::lround(PUSH * std::cos(angle)));
        const int y = JOYSTICK_Y + static_cast<int>(std::lround(PUSH * std::sin(angle)));
        touchMatchFrame([](testing_support::PointerScript& t) { t.press(JOYSTICK_X, JOYSTICK_Y); });
        for (int f = 0; f < frames; ++f) {
            touchMatchFrame([&](testing_support::PointerScript& t) { t.move(x, y); });
            if (player().isCollision(Flag::INSIDE_ROPES))
                return f + 1;
        }
        return -1;
    }
};

TEST_F(RopeLineTest, TheJoystickWalksAWrestlerWhoClimbedInOffTheRopes) {
    struct Case {
        const char* what;
        int x, y; // outside, by the apron
    };
    const Case cases[] = {
        {"west side", -Arena::APRON, -1234},       {"east side", Arena::APRON, 700},
        {"north side", 2000, Arena::APRON},        {"south side", -500, -Arena::APRON},
        {"west, by a post", -Arena::APRON, 30000}, {"south, by a post", -30000, -Arena::APRON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::place(player(), c.x, c.y, 0, false);
        testing_support::place(opponent(), 0, 0, 256);
        player().setState(Wrestler::STATE_STAND);
        opponent().setState(Wrestler::STATE_STAND);
        player().recoveryUntilTick = opponent().recoveryUntilTick = A::gameTick - 1;
        testing_support::collide();
        ASSERT_TRUE(player().canEnterRing());
        A::Instance->hook_enterRing();
        for (int f = 0; f < 200 && player().state != Wrestler::STATE_STAND; ++f)
            touchMatchFrame({});
        touchMatchFrame({});
        ASSERT_EQ(player().state, Wrestler::STATE_STAND);
        ASSERT_TRUE(player().isCollision(Flag::IN_RING));
        EXPECT_FALSE(player().isCollision(Flag::INSIDE_ROPES)) << "on the rope line";
        // Straight at the middle, and slanting in at 30 degrees off it.
        const double in = std::atan2(-player().y, -player().x);
        for (const double turn : {0.0, 0.5, -0.5}) {
            SCOPED_TRACE("turned " + std::to_string(turn));
            const int x = player().x, y = player().y;
            const int frames = holdJoystick(in + turn, 20);
            EXPECT_GT(frames, 0) << "still at " << player().x << "," << player().y;
            // Back to the rope line for the next push.
            player().x = player().previousX = x;
            player().y = player().previousY = y;
            player().setState(Wrestler::STATE_STAND);
            touchMatchFrame([](testing_support::PointerScript& t) { t.release(JOYSTICK_X, JOYSTICK_Y); });
            touchMatchFrame({});
        }
    }
}

} // namespace

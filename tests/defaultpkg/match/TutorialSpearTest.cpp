// The spear lesson (state 16) keeps the places the lessons before it left: the
// tutorials' player (shell/TutorialPilot.h) makes its run-up from wherever the two stand
// and spears the trainer, holding the ring past the clothesline's time before the two
// meet (no clothesline first); and a joystick press the game dropped does not hold any
// of its walks for good.

#include <gtest/gtest.h>

#include <functional>

#include "shell/TutorialPilot.h"
#include "support/TutorialFixture.h"

namespace {

using defaultpkg::NOT_SCHEDULED;
using defaultpkg::Wrestler;
using testing_support::PointerScript;

struct Place {
    int x, y;
    bool inRing = true;
};

class TutorialSpearTest : public testing_support::TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        if (HasFatalFailure())
            return;
        start(8);
    }
    // State 16 entered after 15, the two standing where the test puts them.
    static void enterSpearLesson(Place player, Place opponent) {
        A::tutorialState = 15;
        A::tutorialCompleteTick = NOT_SCHEDULED;
        A::setTutorialState(16);
        A::tutorialActionTick = 1024;
        testing_support::place(*A::player, player.x, player.y, 0, player.inRing);
        testing_support::place(*A::opponent, opponent.x, opponent.y, 256, opponent.inRing);
        A::player->setState(Wrestler::STATE_STAND);
        A::opponent->setState(Wrestler::STATE_STAND);
        testing_support::collide();
    }
    struct Outcome {
        int frames = -1; // until state 17, -1 never
        int clotheslines = 0, spears = 0;
    };
    // Frames of `fingers` until the lesson is done, counting the attacks made.
    Outcome playLesson(int frames, const std::function<void(PointerScript&)>& fingers) {
        Outcome out;
        int last = A::player->state;
        for (int f = 0; f < frames; ++f) {
            touchMatchFrame(fingers);
            const int s = A::player->state;
            if (s != last && s == Wrestler::STATE_CLOTHESLINE)
                ++out.clotheslines;
            if (s != last && s == Wrestler::STATE_SPEAR)
                ++out.spears;
            last = s;
            if (A::tutorialState != 16) {
                out.frames = f + 1;
                break;
            }
        }
        return out;
    }
};

TEST_F(TutorialSpearTest, TheSpearIsMadeFromWhereverTheTwoStand) {
    struct Case {
        const char* what;
        Place player, opponent;
    };
    const Case cases[] = {
        {"outside, to climb in first", {-50176, -1234, false}, {18058, -490}},
        {"on the rope line", {-34816, -1234}, {18058, -490}},
        {"in a corner", {-33000, -33000}, {0, 0}},
        {"both in a corner", {30000, 30000}, {33000, 20000}},
        {"side by side by the ropes", {33000, 6000}, {33000, -8000}},
        {"side by side by the south ropes", {6000, -34000}, {-8000, -34000}},
        {"side by side in the middle", {0, 6000}, {0, -8000}},
        // Coming from beside the trainer: a run-up that stopped short let the two meet
        // before the ring was held long enough, and a clothesline came out.
        {"north-east of the trainer", {26946, -16631}, {19052, -516}},
        {"north of the trainer", {21428, -16439}, {19052, -516}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(8);
        enterSpearLesson(c.player, c.opponent);
        const Outcome out = playLesson(400, [&](PointerScript& t) { pilot.fingers(t); });
        EXPECT_GT(out.frames, 0) << "the lesson is not done: player at " << A::player->x << ","
                                 << A::player->y;
        EXPECT_EQ(out.spears, 1);
        EXPECT_EQ(out.clotheslines, 0);
    }
}

// Touches as the canvas delivers them, but the first press of one finger (the
// joystick's unless told) is dropped whole (its moves and release find no track), as the
// game drops a press that lands while the match view comes back from the hint or the
// pause.
struct DroppingFingers final : shell::Fingers {
    void press(int x, int y, int id) override {
        if (id == finger && drops > 0) {
            --drops;
            dropped = true;
            return;
        }
        t->press(x, y, id);
    }
    void move(int x, int y, int id) override {
        if (!(dropped && id == finger))
            t->move(x, y, id);
    }
    void release(int x, int y, int id) override {
        if (dropped && id == finger)
            dropped = false;
        else
            t->release(x, y, id);
    }
    void ringCommand(bool enter) override {
        using A = defaultpkg::AppZEBKROX;
        if (enter)
            A::Instance->hook_enterRing();
        else
            A::Instance->hook_exitRing();
    }
    PointerScript* t = nullptr;
    int finger = shell::PilotHands::JOYSTICK_FINGER;
    int drops = 1;
    bool dropped = false;
};

TEST_F(TutorialSpearTest, AJoystickPressTheGameDroppedIsLiftedInEveryWalk) {
    struct Case {
        const char* what;
        Place player;
    };
    const Case cases[] = {
        {"the walk back over the ropes", {-50176, -1234, false}},
        {"the walk to the run-up", {-34816, -1234}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(8);
        enterSpearLesson(c.player, {18058, -490});
        shell::TutorialPilot hands;
        DroppingFingers fingers;
        const Outcome out = playLesson(400, [&](PointerScript& t) {
            fingers.t = &t;
            hands.fingers(fingers);
        });
        EXPECT_EQ(fingers.drops, 0);
        EXPECT_GT(out.frames, 0) << "the finger stays down for good: player at " << A::player->x << ","
                                 << A::player->y;
    }
}

// The charged punch (states 1-3) waits for the ring's charge: a press the game dropped
// never charges, and is let go and pressed again.
TEST_F(TutorialSpearTest, ADroppedPressOfTheChargedPunchIsPressedAgain) {
    start(7);
    A::tutorialState = 1;
    A::tutorialCompleteTick = NOT_SCHEDULED;
    A::setTutorialState(2);
    A::tutorialActionTick = 1024;
    A::tutorialDialogueRequested = false;
    testing_support::place(*A::player, 0, 0, 0);
    testing_support::place(*A::opponent, 12000, 0, 256);
    A::player->setState(Wrestler::STATE_STAND);
    A::opponent->setState(Wrestler::STATE_STAND);
    testing_support::collide();
    shell::TutorialPilot hands;
    DroppingFingers fingers;
    fingers.finger = shell::PilotHands::BUTTON_FINGER;
    int f = 0;
    for (; f < 300 && A::tutorialState == 2 && A::tutorialCompleteTick == NOT_SCHEDULED; ++f)
        touchMatchFrame([&](PointerScript& t) {
            fingers.t = &t;
            hands.fingers(fingers);
        });
    EXPECT_EQ(fingers.drops, 0);
    EXPECT_LT(f, 300) << "the punch is never made";
}

} // namespace

// The match view's ring commands and hint on the built sample bundle: the view offers
// entering or leaving the ring as the player's place at the ring edge allows, its
// command starts the walk to the edge, and the tutorial's hint is offered away from
// the edge with its text.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "support/SampleGameTest.h"

namespace {

using defaultpkg::AppZEBKROX;
namespace Command = defaultpkg::Command;
namespace CommandSlot = defaultpkg::CommandSlot;
namespace View = defaultpkg::View;
using defaultpkg::Wrestler;
using A = AppZEBKROX;
namespace Flag = defaultpkg::CollisionFlag;

class RingCommandsTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_initializeViewCommands();
        A::_currentView = View::Game;
        A::gameTick = 10;
        A::player->init();
        A::opponent->init();
    }

    // The player standing at (x, 0), in the ring or outside it.
    static void place(int x, bool inRing, int state = Wrestler::STATE_STAND) {
        Wrestler& p = *A::player;
        p.x = x;
        p.y = 0;
        p.collisionFlags = inRing ? Flag::IN_RING : 0;
        p.findCollisions();
        p.setState(state);
    }
    // The command the view puts in the primary slot.
    static int primary() {
        for (int s = 0; s < CommandSlot::COUNT; ++s)
            A::_currentCommands[s] = Command::EMPTY;
        A::_menuItemCount = 0;
        A::addCommandsForCurrentView();
        return A::_currentCommands[CommandSlot::PRIMARY];
    }
};

TEST_F(RingCommandsTest, TheViewOffersWhatThePlaceAllows) {
    place(47104, false); // on the floor beside the apron
    EXPECT_TRUE(A::Instance->hook_showEnterRing());
    EXPECT_FALSE(A::Instance->hook_showExitRing());
    EXPECT_EQ(primary(), Command::ENTER_RING);
    EXPECT_TRUE(A::_triggerNow(Command::ENTER_RING));
    EXPECT_EQ(A::player->state, Wrestler::STATE_APPROACH_RING_EDGE);

    place(33000, true); // in the ring at its edge
    EXPECT_FALSE(A::Instance->hook_showEnterRing());
    EXPECT_TRUE(A::Instance->hook_showExitRing());
    EXPECT_EQ(primary(), Command::LEAVE_RING);
    EXPECT_TRUE(A::_triggerNow(Command::LEAVE_RING));
    EXPECT_EQ(A::player->state, Wrestler::STATE_APPROACH_RING_EDGE);

    // Lying on the stomach at the edge he rolls out.
    place(33000, true, Wrestler::STATE_LYING_ON_STOMACH);
    EXPECT_TRUE(A::_triggerNow(Command::LEAVE_RING));
    EXPECT_TRUE(A::player->state == Wrestler::STATE_EXIT_RING_LEFT ||
                A::player->state == Wrestler::STATE_EXIT_RING_RIGHT)
        << A::player->state;

    place(0, true); // the ring's middle
    EXPECT_EQ(primary(), Command::EMPTY);
    EXPECT_FALSE(A::_triggerNow(Command::ENTER_RING));
    EXPECT_FALSE(A::_triggerNow(Command::LEAVE_RING));
    EXPECT_EQ(A::player->state, Wrestler::STATE_STAND);
}

TEST_F(RingCommandsTest, TheTutorialsHintAwayFromTheEdge) {
    A::tutorialState = 3;
    A::tutorialHint = 455; // the punch tutorial's hint
    place(0, true);
    EXPECT_TRUE(A::Instance->hook_showHint());
    EXPECT_EQ(primary(), Command::HINT);
    ASSERT_NE(A::Instance->getTextForView_Hint(), nullptr);
    EXPECT_EQ(A::Instance->getTextForView_Hint()->toUtf8().rfind("Walk up to your opponent", 0), 0u);

    place(47104, false);
    EXPECT_FALSE(A::Instance->hook_showHint()) << "the ring command has the place";
    EXPECT_EQ(primary(), Command::ENTER_RING);

    place(0, true);
    A::tutorialHint = -1;
    EXPECT_FALSE(A::Instance->hook_showHint());
    EXPECT_EQ(A::Instance->getTextForView_Hint(), nullptr);
    A::tutorialHint = 455; // the punch tutorial's hint
    A::tutorialState = 0;
    EXPECT_FALSE(A::Instance->hook_showHint()) << "no tutorial";
}

} // namespace

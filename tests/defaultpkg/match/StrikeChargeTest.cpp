// The charge of a held strike (collarAngle) comes from the match logic, which measures it
// at the end of each step, and not from the action ring that shows it: punches held
// for a few frames or many land at the same powers whether or not each frame paints
// the ring, and the first tutorial, whose second state asks for a fully charged punch,
// gets through its punching states on frames that paint nothing at all.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "defaultpkg/Ids.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "support/TutorialFixture.h"

namespace {

using defaultpkg::AppZEBKROX;

// A move the player performed: which, and at what power.
struct Performed {
    int move, power;
    bool operator==(const Performed&) const = default;
};

class StrikeChargeTest : public testing_support::TutorialFixture {
protected:
    // One frame of the match view with `fingers`, the ring painted after it when
    // `paintRing`; the player's moves it queued (performer FX_TRUE) are added to
    // `performed`.
    void frame(const std::function<void(testing_support::PointerScript&)>& fingers, bool paintRing) {
        touchMatchFrame(fingers);
        if (paintRing) {
            A::prePaint(g);
            A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
            A::paintCollar();
            A::_endIf();
        }
        for (int slot = 0; slot < A::FX_SLOTS; ++slot)
            if (A::fxType[slot] == A::FX_PERFORM_MOVE && A::fxPar3[slot] == A::FX_TRUE &&
                seen.insert(A::fxId[slot]).second)
                performed.push_back({A::fxPar2[slot], A::fxPar4[slot]});
    }

    // The first tutorial's first state, the player in front of the waiting trainer with
    // the button held for `frames` frames, then let go: the moves that performed.
    std::vector<Performed> punchHeldFor(int frames, bool paintRing) {
        start(defaultpkg::MatchRule::TUTORIAL_1);
        performed.clear();
        seen.clear();
        // The state's dialogue shown, the bubble open, the pair face to face.
        for (int f = 0; f < 60 && A::tutorialActionTick < 1024; ++f) {
            frame(nullptr, paintRing);
            if (posted == defaultpkg::Trigger::TUTORIAL_DIALOGUE)
                showDialogue();
        }
        testing_support::place(player(), -9000, 0, 0);
        testing_support::place(opponent(), 0, 0, defaultpkg::HALF_TURN);
        testing_support::collide();
        const int x = 380, y = 163;
        frame([&](testing_support::PointerScript& t) { t.press(x, y, 1); }, paintRing);
        for (int f = 1; f < frames; ++f)
            frame(nullptr, paintRing);
        frame([&](testing_support::PointerScript& t) { t.release(x, y, 1); }, paintRing);
        for (int f = 0; f < 10; ++f)
            frame(nullptr, paintRing);
        return performed;
    }

    // The moves the player performs over the first tutorial's punching states (1 to 3),
    // the tutorial's player at the controls.
    std::vector<Performed> punchingStates(bool paintRing) {
        start(defaultpkg::MatchRule::TUTORIAL_1);
        performed.clear();
        seen.clear();
        for (int f = 0; f < 3000 && A::tutorialState <= 3; ++f) {
            frame([&](testing_support::PointerScript& t) { pilot.fingers(t); }, paintRing);
            if (posted == defaultpkg::Trigger::TUTORIAL_DIALOGUE)
                showDialogue();
        }
        EXPECT_EQ(A::tutorialState, 4) << "the punching states done";
        return performed;
    }

    void restart() {
        TearDown();
        SetUp();
    }

    std::vector<Performed> performed;
    std::set<int> seen;
};

TEST_F(StrikeChargeTest, HeldPunchesLandAtThePowerTheLogicMeasuredPaintedOrNot) {
    std::vector<int> powers;
    for (const int frames : {1, 5, 8, 12}) {
        SCOPED_TRACE(frames);
        const std::vector<Performed> unpainted = punchHeldFor(frames, false);
        restart();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<Performed> painted = punchHeldFor(frames, true);
        restart();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(unpainted, painted);
        ASSERT_EQ(unpainted.size(), 1u) << "one punch";
        powers.push_back(unpainted[0].power);
    }
    // Longer holds charge more, up to full power (the shortest lands at the least
    // power a strike has).
    for (std::size_t i = 1; i < powers.size(); ++i)
        EXPECT_GT(powers[i], powers[i - 1]) << i;
    EXPECT_LT(powers.front(), defaultpkg::FULL_POWER / 2);
    EXPECT_EQ(powers.back(), defaultpkg::FULL_POWER);
}

TEST_F(StrikeChargeTest, TheFirstTutorialsPunchesComeThroughWithoutThePainter) {
    const std::vector<Performed> unpainted = punchingStates(false);
    restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(unpainted, punchingStates(true));
}

} // namespace

// Which clip each state shows, in the wrestler's and its opponent's circumstances, and
// when a clip restarts; the clip's length and looping flag from the animation table,
// and the start time kept during the intro views.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/MatchFixture.h"

namespace {

using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
namespace Property = defaultpkg::WrestlerProperty;
namespace View = defaultpkg::View;
using A = AppZEBKROX;

class WrestlerAnimationTest : public testing_support::MatchFixture {
protected:
    // Gives the match tables a clip 7 that lasts 1234 and does not loop, so that
    // AClipRestartsOnlyWithADifferentState can read both values back after setAnimation(7).
    void describeMatch(testing_support::MatchTables& t) override { t.clip(7, 1234, false); }
};

// What a row depends on; by default a fresh, standing pair.
struct Circumstances {
    // With these defaults, a row written as {} means both wrestlers stand, nobody is knocked,
    // tired or recovering, and neither holds a weapon.
    bool knocked = false, recovering = false, tired = false, weapon = false, standing = true;
    bool opponentStands = true, opponentWeapon = false;
    // previous becomes the player's previousState. The two signature values are narrowed to
    // std::int8_t when they are applied, so they must stay within that range.
    int previous = 0, signature = 0, opponentSignature = 0;
};

// One expectation: getAnimationForState(state) under c must return animation. what is only used in
// the failure message, and an empty one leaves just the state number there.
struct Row {
    int state;
    Circumstances c;
    int animation;
    const char* what;
};

// Each helper starts from the defaults and changes only what its name says, so a row states just
// the circumstance it tests.
Circumstances knocked() {
    Circumstances c;
    c.knocked = true;
    return c;
}
Circumstances recovering() {
    Circumstances c;
    c.recovering = true;
    return c;
}
Circumstances tired() {
    Circumstances c;
    c.tired = true;
    return c;
}
// weapon(false) puts the opponent on the ground, which is how state 9 tells the strike on the
// ground (39) apart from the standing one (38).
Circumstances weapon(bool opponentStands = true) {
    Circumstances c;
    c.weapon = true;
    c.opponentStands = opponentStands;
    return c;
}
Circumstances opponentDown() {
    Circumstances c;
    c.opponentStands = false;
    return c;
}
// knockedToo adds KNOCKED on top of the previous state. For example, after(24, true) makes state
// 42 show clip 15, which is the clip row {24, knocked()} gives.
Circumstances after(int previous, bool knockedToo = false) {
    Circumstances c;
    c.previous = previous;
    c.knocked = knockedToo;
    return c;
}

// Several states can have more than one row, one for each circumstance that changes their clip.
// The test only requires that every state from 0 up to STATE_COUNT has at least one row. A row for
// -1 is allowed and only adds to the covered set.
const Row kRows[] = {
    {0, {}, 0, "standing active"},
    {0, knocked(), 1, "knocked: inactive"},
    {0, recovering(), 1, "recovering: inactive"},
    {0, tired(), 2, "tired"},
    {1, {}, 5, "walk"},
    {34, {}, 5, "walk to the ring edge"},
    {39, {}, 5, "climb the corner"},
    {2, {}, 8, "run"},
    {2, recovering(), 11, "run, recovering"},
    {3, {}, 9, ""},
    {13, {}, 9, ""},
    {18, {}, 9, ""},
    {63, {}, 9, ""},
    {4, {}, 0, ""},
    {14, {}, 0, ""},
    {17, {}, 0, ""},
    {64, {}, 0, ""},
    {5, {}, 12, ""},
    {19, {}, 12, ""},
    {6, {}, 14, ""},
    {20, {}, 14, ""},
    {7, {}, 10, ""},
    {8, weapon(), 37, "collar with a weapon"},
    {8, {}, 24, "collar punch"},
    {8, opponentDown(), 29, "collar kick at a lying opponent"},
    {9, weapon(), 38, "weapon strike"},
    {9, weapon(false), 39, "weapon strike on the ground"},
    {9, {}, 25, "punch"},
    {9, opponentDown(), 25, "punch"},
    {10,
     [] {
         // These inline lambdas build circumstances that none of the helpers offers, here an armed
         // opponent.
         Circumstances c;
         c.opponentWeapon = true;
         return c;
     }(),
     3, "hit by a weapon standing: falls"},
    {10,
     [] {
         Circumstances c;
         c.opponentWeapon = true;
         c.standing = false;
         return c;
     }(),
     26, "hit by a weapon, not standing"},
    {10, {}, 26, "receive punch"},
    {11, {}, 27, ""},
    {12, {}, 28, ""},
    {15, {}, 33, ""},
    {16, {}, 36, ""},
    {21, {}, 34, ""},
    {22, after(23), 22, "stomped on the back"},
    {22, after(24), 23, "stomped on the stomach"},
    {33, after(23), 22, ""},
    {33, after(0), 23, ""},
    {23, {}, 12, ""},
    {23, knocked(), 13, ""},
    {23, recovering(), 13, ""},
    {24, {}, 14, ""},
    {24, knocked(), 15, ""},
    {24, recovering(), 15, ""},
    {25, after(5), 16, "roll left from the back"},
    {25, after(23), 16, ""},
    {25, after(24), 18, "roll left from the stomach"},
    {25, after(6), 18, ""},
    {26, {}, 18, ""},
    {27, {}, 18, ""},
    {28, {}, 16, ""},
    {29, after(5), 17, "roll right from the back"},
    {29, after(23), 17, ""},
    {29, after(24), 19, ""},
    {30, {}, 20, ""},
    {31, {}, 21, ""},
    {32, weapon(), 39, "stomp with a weapon"},
    {32, {}, 30, "kick"},
    {35, {}, 68, ""},
    {36, {}, 69, ""},
    {37, {}, 70, ""},
    {38, {}, 71, ""},
    {40, {}, 40, ""},
    {41, {}, 41, ""},
    {45, {}, 41, ""},
    {42, after(0), 3, "knocked down from standing: the fall"},
    {42, after(23), 12, "knocked down while lying: the lying pose"},
    {42, after(24, true), 15, "its pose as the state would show it now"},
    {42, after(91), 4, ""},
    {43, after(0), 0, ""},
    {43, after(23), 12, ""},
    {43, after(57), 78, ""},
    {44, {}, 7, ""},
    {46, {}, 31, ""},
    {47, {}, 32, ""},
    {48, {}, 1, ""},
    {49, {}, 1, ""},
    {50, {}, 42, ""},
    {51, {}, 42, ""},
    {52, {}, 43, ""},
    {53, {}, 52, ""},
    {70, {}, 52, ""},
    {54, {}, 53, ""},
    {55, {}, 76, ""},
    {56, {}, 77, ""},
    {57, {}, 78, ""},
    {58, {}, 79, ""},
    {59, {}, 72, ""},
    {60, {}, 73, ""},
    {61, {}, 74, ""},
    {62, {}, 75, ""},
    {65, {}, 35, ""},
    {66, {}, 3, ""},
    {67, {}, 44, ""},
    {68, {}, 45, ""},
    {69, {}, 46, ""},
    {71, {}, 48, ""},
    {72, {}, 49, ""},
    {73, {}, 50, ""},
    {74, {}, 51, ""},
    {75, {}, 54, ""},
    {76, {}, 56, ""},
    {77, {}, 57, ""},
    {78, {}, 55, ""},
    {79, {}, 58, ""},
    {80, {}, 59, ""},
    {81, {}, 60, ""},
    {82, {}, 61, ""},
    {83, {}, 62, ""},
    {84, {}, 63, ""},
    {85, {}, 64, ""},
    {86, {}, 65, ""},
    {87, {}, 66, ""},
    {88, {}, 67, ""},
    {89, {}, 89, "finisher 0"},
    {89,
     [] {
         Circumstances c;
         c.signature = 10;
         return c;
     }(),
     109, "finisher 10"},
    {90, {}, 90, "receiving finisher 0"},
    {90,
     [] {
         Circumstances c;
         c.opponentSignature = 7;
         return c;
     }(),
     104, "receiving the opponent's finisher 7"},
    {91, {}, 4, ""},
    {92, {}, 0, "no state: standing"},
    {-1,
     [] {
         Circumstances c;
         c.standing = false;
         return c;
     }(),
     12, "no state: lying"},
};

TEST_F(WrestlerAnimationTest, EveryStateAndCircumstanceHasItsClip) {
    Wrestler& p = player();
    Wrestler& o = opponent();
    // Recovery is compared against this tick. recoveryUntilTick 101 lies in the future and counts
    // as recovering, while 100 has already ended.
    A::gameTick = 100;
    std::set<int> covered;
    for (const Row& r : kRows) {
        const Circumstances& c = r.c;
        // The player's properties are cleared for every row, so flags from the previous row cannot
        // leak into this one. The opponent's are cleared the same way below.
        p.properties = 0;
        p.setProperty(Property::KNOCKED, c.knocked);
        p.setProperty(Property::TIRED, c.tired);
        p.setProperty(Property::HOLDS_WEAPON, c.weapon);
        p.setProperty(Property::STANDING, c.standing);
        p.recoveryUntilTick = c.recovering ? 101 : 100;
        p.previousState = c.previous;
        p.signatureMove = static_cast<std::int8_t>(c.signature);
        o.properties = 0;
        o.setProperty(Property::STANDING, c.opponentStands);
        o.setProperty(Property::HOLDS_WEAPON, c.opponentWeapon);
        o.signatureMove = static_cast<std::int8_t>(c.opponentSignature);
        // Stores the current clip so the check below can prove that getAnimationForState only
        // looks the clip up and never changes it.
        const int before = p.animation;
        EXPECT_EQ(p.getAnimationForState(r.state), r.animation) << "state " << r.state << ": " << r.what;
        EXPECT_EQ(p.animation, before) << "nothing changes";
        covered.insert(r.state);
    }
    // Fails for any state that has no row, so adding a state without a matching expectation is
    // caught.
    for (int s = 0; s < Wrestler::STATE_COUNT; ++s)
        EXPECT_TRUE(covered.count(s)) << "state " << s << " has a row";
}

TEST_F(WrestlerAnimationTest, AClipRestartsOnlyWithADifferentState) {
    Wrestler& p = player();
    p.setState(Wrestler::STATE_WALK);
    // A nonzero time here reveals whether the second setState restarts the clip.
    p.animationTime = 1024;
    p.setState(Wrestler::STATE_WALK);
    EXPECT_EQ(p.animationTime, 1024) << "the same state: the clip runs on";
    // Walk and approach-ring-edge share clip 5, but the time still drops to 0. A restart therefore
    // depends on the state changing, not the clip.
    p.setState(Wrestler::STATE_APPROACH_RING_EDGE);
    EXPECT_EQ(p.animation, 5);
    EXPECT_EQ(p.animationTime, 0) << "the same clip in another state starts again";
    // The length and the looping flag come from the fixture's table entry for clip 5, which are
    // copied in when the clip starts.
    EXPECT_EQ(p.animationLength, 900);
    EXPECT_TRUE(p.animationLoops);

    // Calling setAnimation directly reads clip 7, which describeMatch put in the table.
    p.setAnimation(7);
    EXPECT_EQ(p.animationLength, 1234) << "from table 11";
    EXPECT_FALSE(p.animationLoops);
}

TEST_F(WrestlerAnimationTest, AFallAfterALyingStateKeepsItsPose) {
    Wrestler& p = player();
    p.setState(Wrestler::STATE_LYING_ON_BACK);
    // With previousState 23, state 42 keeps the lying clip 12 instead of playing the fall 3,
    // matching row {42, after(23)}.
    p.setState(Wrestler::STATE_KNOCKED_DOWN);
    EXPECT_EQ(p.animation, 12);
    EXPECT_EQ(p.animationLength, 2000) << "the lying clip's own length";
    // A dive reversed from there keeps that pose too (42 after 42 is the pose shown).
    p.setState(Wrestler::STATE_DIVE_REVERSED);
    EXPECT_EQ(p.animation, 12);

    // Standing first makes previousState 0, so the same knocked-down state now plays the fall.
    p.setState(Wrestler::STATE_STAND);
    p.setState(Wrestler::STATE_KNOCKED_DOWN);
    EXPECT_EQ(p.animation, 3) << "from standing the fall plays";
}

TEST_F(WrestlerAnimationTest, TheIntroStartTimeIsKeptOnlyDuringTheIntro) {
    // Checks views 0 to 99. Only the four intro views listed below should count as intro.
    for (int view = 0; view < 100; ++view) {
        A::_currentView = view;
        const bool intro = view == View::GameIntro || view == View::EndingCredits ||
                           view == View::GameIntroDecision || view == View::GameIntroDecisionComment;
        EXPECT_EQ(A::isGameIntro(), intro) << "view " << view;
        // A different clock time for each view proves that a stored start time was taken in this
        // iteration.
        A::_clock->_time = 5000 + view;
        // -1 is a marker: outside the intro, setAnimation must leave it untouched.
        player().introAnimationStartTime = -1;
        player().setAnimation(3);
        EXPECT_EQ(player().introAnimationStartTime, intro ? 5000 + view : -1) << "view " << view;
    }
}

} // namespace

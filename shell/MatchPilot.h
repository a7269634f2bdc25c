#pragma once
// The player's wrestler played by touch against the computer, for the autoplay: its
// intention comes from the computer's own weight rules (defaultpkg/match/OpponentAi.h)
// weighed with the roles swapped, over a forbidden table and a generator of its own so
// that the game's random sequence stays the game's; each frame the intention becomes
// touches: the joystick pushed towards where it wants to be, released to stop, swiped
// to run; the action ring tapped for the primary actions and held for the secondary
// ones; the grapple pads in a grapple, the reversal's pads in its window, the arrow's
// pad in a struggle; the ring commands when the target is across the ropes.
//
// A skill level 0-2 sets how many frames it takes to react to a new situation (a
// grapple, a reversal window, a struggle) and how often it touches the wrong pad.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/util/Random.h"
#include "shell/PilotHands.h"

namespace shell {

class MatchPilot : public PilotHands {
public:
    MatchPilot(std::int64_t seed, int skill);

    void reseed(std::int64_t seed) { random_->setSeed(seed); }
    // A new match: the intention waits, nothing is forbidden.
    void startMatch();
    // One frame's touches.
    void fingers(Fingers& t);
    // The intention (an ai state) and the draws of the pilot's generator, for the record.
    int intention() const { return state_; }
    // A number from 0 to n - 1 from the pilot's generator.
    int draw(int n);
    // Where the corner intention walks: the centre of the ring cell the computer's own
    // corner intention aims at, inside the ropes, so that the pilot stays in the ring.
    static Point cornerTarget(bool east, bool south);

private:
    void setState(int s);
    // PIN or SUBMISSION where the opponent lies without health and the rules let it be
    // finished; where only holds win, GRAPPLE while a grapple would be a hard one;
    // -1 otherwise.
    static int finishingIntention();
    void forbid(int ticks);
    bool mistaken();
    // Walks towards (x, y), crossing the ropes by the ring commands where the point lies
    // on their other side. True when there, in reach of `reach`.
    bool goTo(Point to, int reach);

    // The frame's steps (fingers): a new collar mode takes the reaction time to see
    // (false while it does); the pads of a struggle, a reversal window or a grapple
    // (true when the mode uses them); getting up; climbing back in when both have
    // stayed outside too long; then the intention chosen and carried out.
    bool seesSituation();
    bool usePads(Fingers& t);
    void struggle(Fingers& t);
    bool getUp(Fingers& t);
    bool returnWhileBothOutside(Fingers& t);
    void chooseIntention(Fingers& t);
    void intend(Fingers& t);

    // The intentions carried out, one function each.
    void strike(Fingers& t);
    void takeHold(Fingers& t); // a grapple, a pin or a hold
    void retreat(Fingers& t);
    void runAtOpponent(Fingers& t);
    void diveFromCorner(Fingers& t);
    void fetchWeapon(Fingers& t);
    void showOffAway(Fingers& t); // a showboat or a recovery, away from the opponent
    // Near enough to the opponent for its actions, on the same side of the ropes.
    static bool nearOpponent();
    // The point `distance` from the opponent, straight away from it, within the ring's or
    // the floor's limits.
    static Point awayFromOpponent(int distance);

    com::velmora::memory::Reference<java::util::Random> random_;
    defaultpkg::AppZEBKROX::Array<std::int32_t> forbidden_, weights_;
    std::int32_t state_ = 0, stateChangeTick_ = 0, weaponIndex_ = -1;
    int skill_;
    int situation_ = -1, reactFrames_ = 0;
    // The struggle's arrow as last seen: when it changed, the frames until the pilot
    // reacts, and whether it misread it.
    std::int32_t arrowTick_ = -1;
    int arrowFrames_ = 0;
    bool misread_ = false;
    int grapplePad_ = 0;
    std::int32_t bothOutsideSince_ = 0;
    Point corner_{0, 0};
    Fingers* t_ = nullptr;
};

} // namespace shell

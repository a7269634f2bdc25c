#pragma once
// A player for the tutorials: frame by frame it does with its fingers what the current
// action text asks (TutorialGestures.h): it walks with the joystick to the place the
// gesture names, then taps, charges or holds the action ring, taps the pads of a
// reversal or a grapple, keeps the arrow's pad in a struggle, swipes into a run, or
// takes a ring command. In a struggle or a reversal window it answers whatever the
// text. The headless program's autoplay and the tests' scripted player both use it.

#include "defaultpkg/match/TutorialSteps.h"
#include "shell/PilotHands.h"
#include "shell/TutorialGestures.h"

namespace shell {

class TutorialPilot : public PilotHands {
public:
    using Place = tutorial::Place;
    using Touch = tutorial::Touch;

    void fingers(Fingers& t) {
        const Wrestler& p = *A::player;
        const tutorial::Gesture* g = tutorial::gestureFor(A::tutorialAction);
        if (cooldown_ > 0)
            --cooldown_;
        // A struggle or a reversal window asks for the pads, whatever the text says.
        if (defaultpkg::isStruggleMode(p.collarMode)) {
            letGo(t, false);
            battle(t);
            return;
        }
        liftPad(t);
        if (p.collarMode == defaultpkg::CollarMode::REVERSAL) {
            letGo(t, false);
            if (g != nullptr && g->touch == Touch::REVERSAL_PADS)
                reverse(t);
            return;
        }
        // Done: the state takes no more until the next (15 and 21 go on regardless).
        if (g == nullptr || !defaultpkg::tutorial::takesActions() || A::tutorialActionTick == 0 ||
            A::tutorialDialogueRequested) {
            letGo(t, true);
            return;
        }
        // Down on the mat, it gets up first (the joystick would only roll it).
        const bool lying =
            p.state == Wrestler::STATE_LYING_ON_BACK || p.state == Wrestler::STATE_LYING_ON_STOMACH;
        if (lying && (p.availableActions & A::ACTION_STAND_UP) != 0) {
            releaseJoystick(t);
            act(t, Touch::TAP);
            return;
        }
        // A joystick press the game dropped (one landing as the match view comes back
        // from the hint or the pause) is lifted, for whichever walk holds it: to a place,
        // back over the ropes or to a run-up.
        if (liftStalledJoystick(t))
            return;
        // Thrown out of the ring while the opponent is inside, it climbs back in first for
        // what is done in the ring (the ring's, the ropes' and the weapon's places are
        // reached from where it stands).
        const bool inRingPlace = g->place == Place::HERE || g->place == Place::OPPONENT ||
                                 g->place == Place::AWAY || g->place == Place::CORNER;
        if (inRingPlace && !A::player->isCollision(defaultpkg::CollisionFlag::IN_RING) &&
            A::opponent->isCollision(defaultpkg::CollisionFlag::IN_RING)) {
            releaseButton(t);
            crossRopesTowards(t, {0, 0});
            return;
        }
        const bool runs = g->touch == Touch::RUN_TAP || g->touch == Touch::RUN_HOLD;
        const bool hold = g->touch == Touch::RUN_HOLD;
        if (runs && (running(*A::player) || running_)) {
            run(t, hold);
            return;
        }
        if (!at(g->place)) {
            releaseButton(t);
            walkTo(t, target(g->place));
            return;
        }
        if (runs) {
            run(t, hold);
            return;
        }
        releaseJoystick(t);
        act(t, g->touch);
    }

    // Whether the player may tap the hint on the centre button now: standing, with no
    // finger down. A tap lands over frames, and at the ropes the ring command takes the
    // button over: a wrestler walking or running there meanwhile would leave the ring.
    bool takesHint() const {
        return A::Instance->hook_showHint() && A::player->state == Wrestler::STATE_STAND &&
               fingersDown() == 0;
    }

    // Where the pilot walks for a gesture's place (a corner's centre lies outside the
    // ropes: the walk ends on entering its zone).
    static Point target(Place place) {
        const Wrestler& p = *A::player;
        const Wrestler& o = *A::opponent;
        const int corner = defaultpkg::Arena::CORNER_CENTRE;
        switch (place) {
        case Place::OPPONENT:
            return {o.x, o.y};
        case Place::AWAY:
            // Across the ring from the opponent.
            return {o.x > 0 ? -24000 : 24000, o.y > 0 ? -12000 : 12000};
        case Place::CORNER: {
            // The nearest corner from which the opponent lies in diving reach (with room
            // to spare: the corner is entered short of its post); else the opponent's.
            constexpr int reach = defaultpkg::Arena::DIVE_REACH - 8000, post = defaultpkg::Arena::RING_LIMIT;
            Point best{o.x > 0 ? corner : -corner, o.y > 0 ? corner : -corner};
            double shortest = 1e18;
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1}) {
                    if (std::hypot(o.x - sx * post, o.y - sy * post) > reach)
                        continue;
                    const double way = std::hypot(p.x - sx * post, p.y - sy * post);
                    if (way < shortest)
                        shortest = way, best = {sx * corner, sy * corner};
                }
            return best;
        }
        case Place::ROPES: {
            // The ring's edge on the weapon's side.
            const int wx = A::weaponX[0], wy = A::weaponY[0];
            if (std::abs(wx) >= std::abs(wy))
                return {wx > 0 ? EDGE : -EDGE, std::clamp(wy, -RING / 2, RING / 2)};
            return {std::clamp(wx, -RING / 2, RING / 2), wy > 0 ? EDGE : -EDGE};
        }
        case Place::WEAPON:
            return {A::weaponX[0], A::weaponY[0]};
        case Place::RING:
            return {0, 0};
        case Place::HERE:
            break;
        }
        return {p.x, p.y};
    }

private:
    static bool at(Place place) {
        Wrestler& p = *A::player;
        Wrestler& o = *A::opponent;
        switch (place) {
        case Place::HERE:
            return true;
        case Place::OPPONENT:
            return p.isCollision(defaultpkg::CollisionFlag::NEAR);
        case Place::AWAY:
            return distance(p, o) > 26000;
        case Place::CORNER:
            return p.isCollision(defaultpkg::CollisionFlag::CORNERS);
        case Place::ROPES:
            return p.canExitRing();
        case Place::WEAPON:
            return p.isCollision(defaultpkg::CollisionFlag::ON_WEAPON);
        case Place::RING:
            return p.canEnterRing();
        }
        return true;
    }

    void act(Fingers& t, Touch touch) {
        const Wrestler& p = *A::player;
        const int primary = p.availableActions & defaultpkg::PRIMARY_ACTIONS;
        switch (touch) {
        case Touch::TAP:
            tap(t);
            break;
        case Touch::CHARGED_TAP:
            if (button_ && !A::gameActionButtonPressed && A::gameTick > pressedAt_)
                releaseButton(t), cooldown_ = 4; // the press was dropped: it never charges
            else if (button_ && A::collarAngle >= defaultpkg::TURN)
                releaseButton(t), cooldown_ = 6;
            else if (!button_ && cooldown_ == 0 && primary != 0)
                pressButton(t);
            break;
        case Touch::HOLD:
            hold(t);
            break;
        case Touch::GRAPPLE_PAD:
            if (defaultpkg::isGrappleMode(p.collarMode))
                tapPad(t, defaultpkg::TouchControl::GRAPPLE_PADS[defaultpkg::TouchControl::Pad::RIGHT]);
            break;
        case Touch::LEAVE_RING:
            if (cooldown_ == 0 && A::Instance->hook_showExitRing())
                t.ringCommand(false), cooldown_ = 10;
            break;
        case Touch::ENTER_RING:
            if (cooldown_ == 0 && A::Instance->hook_showEnterRing())
                t.ringCommand(true), cooldown_ = 10;
            break;
        default:
            break;
        }
    }
};

} // namespace shell

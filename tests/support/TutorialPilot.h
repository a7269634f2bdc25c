#pragma once
// A scripted player for the tutorials at the logic level: frame by frame it does with
// its fingers what the current action text asks (shell/TutorialGestures.h): it walks
// with the joystick to the place the gesture names, then taps, charges or holds the
// action ring, taps the pads of a reversal or a grapple, keeps the arrow's pad in a
// struggle, swipes into a run, or takes a ring command. In a struggle or a reversal
// window it answers whatever the text. It reads the game's statics as a player reads
// the screen.
//
//     TutorialPilot pilot;
//     touchFrame([&](PointerScript& t) { pilot.fingers(t); });
//
// The action ring's charge (collarAngle) is written by the ring painter, which the
// match fixture does not run: charge() writes it for the frame as the painter does.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/TouchControls.h"
#include "defaultpkg/match/Wrestler.h"
#include "shell/TutorialGestures.h"
#include "support/PointerScript.h"

namespace testing_support {

class TutorialPilot {
public:
    using A = defaultpkg::AppZEBKROX;
    using Wrestler = defaultpkg::Wrestler;
    using Place = shell::tutorial::Place;
    using Touch = shell::tutorial::Touch;

    static constexpr int JOYSTICK_X = 117, JOYSTICK_Y = 200, PUSH = 40, SWIPE = 70;
    static constexpr int RUN_UP = 24000, RING = 28000, EDGE = 34000, CLEAR = 15000, OUTSIDE = 56000;
    static constexpr int JOYSTICK_FINGER = 0, BUTTON_FINGER = 5, PAD_FINGER = 6;

    void fingers(PointerScript& t) {
        const Wrestler& p = *A::player;
        const shell::tutorial::Gesture* g = shell::tutorial::gestureFor(A::tutorialAction);
        if (cooldown_ > 0)
            --cooldown_;
        // A struggle or a reversal window asks for the pads, whatever the text says.
        if (p.collarMode == 4 || p.collarMode == 5) {
            letGo(t, false);
            battle(t);
            return;
        }
        liftPad(t);
        if (p.collarMode == 6) {
            letGo(t, false);
            if (g != nullptr && g->touch == Touch::REVERSAL_PADS)
                reverse(t);
            return;
        }
        // Done: the state takes no more until the next (15 and 21 go on regardless).
        const bool done =
            A::tutorialCompleteTick != 0x7FFFFFFF && A::tutorialState != 15 && A::tutorialState != 21;
        if (g == nullptr || done || A::tutorialActionTick == 0 || A::tutorialDialogueRequested) {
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
        const bool runs = g->touch == Touch::RUN_TAP || g->touch == Touch::RUN_HOLD;
        if (runs && (running(*A::player) || running_)) {
            run(t);
            return;
        }
        if (!at(g->place)) {
            releaseButton(t);
            walkTo(t, target(g->place));
            return;
        }
        if (runs) {
            run(t);
            return;
        }
        releaseJoystick(t);
        act(t, g->touch);
    }

    // The ring painter's charge of a held charged action, for this frame.
    static void charge() {
        if (!A::gameActionButtonPressed || A::gameSecondaryAction) {
            A::collarAngle = A::gameActionButtonPressed ? A::collarAngle : 0;
            return;
        }
        const int span = A::max(1, A::gamePrimaryActionTickCount - 3);
        A::collarAngle = A::min(512, (A::gameTick - A::gameActionButtonPressedTick + 1) * 512 / span);
    }

private:
    struct Point {
        int x, y;
    };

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
        case Place::CORNER:
            return {o.x > 0 ? corner : -corner, o.y > 0 ? corner : -corner};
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

    static int distance(const Wrestler& a, const Wrestler& b) {
        const double dx = a.x - b.x, dy = a.y - b.y;
        return static_cast<int>(std::sqrt(dx * dx + dy * dy));
    }

    // The straight way from a to b, outside, runs into the ring and its apron.
    static bool crossesRing(Point a, Point b) {
        for (int i = 1; i < 16; ++i) {
            const long long x = a.x + (long long)(b.x - a.x) * i / 16,
                            y = a.y + (long long)(b.y - a.y) * i / 16;
            if (std::abs(x) < defaultpkg::Arena::APRON && std::abs(y) < defaultpkg::Arena::APRON)
                return true;
        }
        return false;
    }

    // Where to head for `to`: round the ring by its corners outside, and beside the
    // opponent when it stands in the way.
    static Point steer(Point to) {
        Wrestler& p = *A::player;
        const Wrestler& o = *A::opponent;
        const Point here{p.x, p.y};
        const bool toOutside =
            std::abs(to.x) >= defaultpkg::Arena::APRON || std::abs(to.y) >= defaultpkg::Arena::APRON;
        if (!p.isCollision(defaultpkg::CollisionFlag::IN_RING) && toOutside && crossesRing(here, to)) {
            // Clear of the apron first, where it would push the wrestler back.
            if (std::abs(p.x) < OUTSIDE - 2000 && std::abs(p.y) < OUTSIDE - 2000)
                return std::abs(p.x) >= std::abs(p.y)
                           ? Point{p.x > 0 ? OUTSIDE + 2000 : -OUTSIDE - 2000, p.y}
                           : Point{p.x, p.y > 0 ? OUTSIDE + 2000 : -OUTSIDE - 2000};
            Point best = to;
            double shortest = 1e18;
            for (int cx : {-OUTSIDE, OUTSIDE})
                for (int cy : {-OUTSIDE, OUTSIDE}) {
                    const Point c{cx, cy};
                    if (crossesRing(here, c) || std::hypot(c.x - p.x, c.y - p.y) < 6000)
                        continue;
                    const double way = std::hypot(c.x - p.x, c.y - p.y) + std::hypot(c.x - to.x, c.y - to.y);
                    if (way < shortest)
                        shortest = way, best = c;
                }
            return best;
        }
        const double dx = to.x - p.x, dy = to.y - p.y, rx = o.x - p.x, ry = o.y - p.y;
        const double length2 = dx * dx + dy * dy;
        if (length2 < 1)
            return to;
        const double along = (rx * dx + ry * dy) / length2;
        if (along <= 0 || along >= 1)
            return to;
        const double cx = p.x + along * dx - o.x, cy = p.y + along * dy - o.y;
        if (cx * cx + cy * cy >= double(CLEAR) * CLEAR)
            return to;
        const double length = std::sqrt(length2);
        double px = -dy / length, py = dx / length;
        if (cx * px + cy * py < 0)
            px = -px, py = -py;
        return {o.x + static_cast<int>(px * (CLEAR + 4000)), o.y + static_cast<int>(py * (CLEAR + 4000))};
    }

    // The joystick pushed towards `to`: its angle on the screen is the walk's in the ring.
    void walkTo(PointerScript& t, Point to) {
        to = steer(to);
        const Wrestler& p = *A::player;
        const double dx = to.x - p.x, dy = to.y - p.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < 1)
            return releaseJoystick(t);
        const int x = JOYSTICK_X + static_cast<int>(PUSH * dx / d);
        const int y = JOYSTICK_Y + static_cast<int>(PUSH * dy / d);
        if (!joystick_) {
            t.press(JOYSTICK_X, JOYSTICK_Y, JOYSTICK_FINGER);
            joystick_ = true;
            return;
        }
        t.move(x, y, JOYSTICK_FINGER);
    }

    void releaseJoystick(PointerScript& t) {
        if (joystick_)
            t.release(JOYSTICK_X, JOYSTICK_Y, JOYSTICK_FINGER);
        joystick_ = false;
    }

    void releaseButton(PointerScript& t) {
        if (button_)
            t.release(defaultpkg::TouchControl::ACTION_BUTTON.x, defaultpkg::TouchControl::ACTION_BUTTON.y,
                      BUTTON_FINGER);
        button_ = false;
    }

    void letGo(PointerScript& t, bool button) {
        releaseJoystick(t);
        if (button)
            releaseButton(t);
    }

    void pressButton(PointerScript& t) {
        t.press(defaultpkg::TouchControl::ACTION_BUTTON.x, defaultpkg::TouchControl::ACTION_BUTTON.y,
                BUTTON_FINGER);
        button_ = true;
        pressedAt_ = A::gameTick;
    }

    void act(PointerScript& t, Touch touch) {
        const Wrestler& p = *A::player;
        const int primary = p.availableActions & defaultpkg::TouchControl::PRIMARY_ACTIONS;
        const int secondary = p.availableActions & defaultpkg::TouchControl::SECONDARY_ACTIONS;
        switch (touch) {
        case Touch::TAP:
            if (button_)
                releaseButton(t), cooldown_ = 6;
            else if (cooldown_ == 0 && primary != 0)
                pressButton(t);
            break;
        case Touch::CHARGED_TAP:
            if (button_ && A::collarAngle >= 512)
                releaseButton(t), cooldown_ = 6;
            else if (!button_ && cooldown_ == 0 && primary != 0)
                pressButton(t);
            break;
        case Touch::HOLD:
            if (button_ && A::gameSecondaryAction && A::gameTick > pressedAt_ + 2)
                releaseButton(t), cooldown_ = 6;
            else if (button_ && !A::gameActionButtonPressed)
                releaseButton(t), cooldown_ = 4; // the press was dropped
            else if (!button_ && cooldown_ == 0 && secondary != 0)
                pressButton(t);
            break;
        case Touch::GRAPPLE_PAD:
            if (p.collarMode == 2 || p.collarMode == 3)
                tapPad(t, defaultpkg::TouchControl::GRAPPLE_PADS[1]);
            break;
        case Touch::LEAVE_RING:
            // The command's operation, as its button runs it.
            if (cooldown_ == 0 && A::Instance->hook_showExitRing())
                A::Instance->hook_exitRing(), cooldown_ = 10;
            break;
        case Touch::ENTER_RING:
            if (cooldown_ == 0 && A::Instance->hook_showEnterRing())
                A::Instance->hook_enterRing(), cooldown_ = 10;
            break;
        default:
            break;
        }
    }

    static bool running(const Wrestler& p) {
        return p.state == Wrestler::STATE_RUN || p.state == Wrestler::STATE_ROPE_REBOUND ||
               p.state == Wrestler::STATE_RUN_AT_OPPONENT;
    }

    // A swipe towards the opponent along the nearer axis starts a run; the running
    // attack is offered while it faces the opponent: the ring is pressed then and kept
    // (past the tap for the second attack) until the attack is over.
    void run(PointerScript& t) {
        const Wrestler& p = *A::player;
        const Wrestler& o = *A::opponent;
        const int attacks = A::ACTION_CLOTHESLINE | A::ACTION_SPEAR | A::ACTION_ELBOW_DROP;
        if (running(p)) {
            releaseJoystick(t);
            running_ = true;
            if (!button_ && (p.availableActions & attacks) != 0)
                pressButton(t);
            return;
        }
        if (running_) {
            // The run is over, the attack landed or missed.
            running_ = false;
            releaseButton(t);
            cooldown_ = 6;
            return;
        }
        releaseButton(t);
        if (p.state != Wrestler::STATE_STAND && p.state != Wrestler::STATE_WALK)
            return releaseJoystick(t);
        if (cooldown_ > 0)
            return;
        // A run-up level with the opponent, then a swipe along x at it.
        const Point runUp = {std::clamp(o.x > 0 ? o.x - RUN_UP : o.x + RUN_UP, -RING, RING), o.y};
        if (!swiping_ && (std::abs(p.x - runUp.x) > 3000 || std::abs(p.y - runUp.y) > 1500)) {
            walkTo(t, runUp);
            return;
        }
        if (joystick_ && !swiping_) {
            releaseJoystick(t);
            return;
        }
        if (!joystick_) {
            t.press(JOYSTICK_X, JOYSTICK_Y, JOYSTICK_FINGER);
            joystick_ = true;
            swiping_ = true;
            return;
        }
        t.release(JOYSTICK_X + (o.x > p.x ? SWIPE : -SWIPE), JOYSTICK_Y, JOYSTICK_FINGER);
        joystick_ = false;
        swiping_ = false;
        cooldown_ = 2;
    }

    // Each pad the opponent's reversal asks for, one a frame.
    void reverse(PointerScript& t) {
        const int asked = A::opponent->reverseDirections;
        for (int pad = 0; pad < 4; ++pad)
            if ((asked & defaultpkg::TouchControl::REVERSAL_BITS[static_cast<std::size_t>(pad)]) != 0) {
                tapPad(t, defaultpkg::TouchControl::REVERSAL_PADS[static_cast<std::size_t>(pad)]);
                return;
            }
    }

    void tapPad(PointerScript& t, const defaultpkg::TouchControl::Circle& pad) {
        if (pad_) {
            liftPad(t);
            return;
        }
        t.press(pad.x, pad.y, PAD_FINGER);
        pad_ = true;
        padX_ = pad.x;
        padY_ = pad.y;
    }

    void liftPad(PointerScript& t) {
        if (pad_)
            t.release(padX_, padY_, PAD_FINGER);
        pad_ = false;
    }

    // The pad of the struggle's arrow, held; the finger slides along as it turns.
    void battle(PointerScript& t) {
        const int key =
            defaultpkg::TouchControl::BATTLE_KEYS[static_cast<std::size_t>(A::battleDirection & 3)];
        for (std::size_t pad = 0; pad < 4; ++pad)
            if (defaultpkg::TouchControl::PAD_KEYS[pad] == key) {
                const defaultpkg::TouchControl::Circle& c = defaultpkg::TouchControl::REVERSAL_PADS[pad];
                if (!pad_) {
                    t.press(c.x, c.y, PAD_FINGER);
                    pad_ = true;
                } else if (padX_ != c.x || padY_ != c.y) {
                    t.move(c.x, c.y, PAD_FINGER);
                }
                padX_ = c.x;
                padY_ = c.y;
            }
    }

    bool joystick_ = false, button_ = false, pad_ = false, running_ = false, swiping_ = false;
    int padX_ = 0, padY_ = 0;
    int pressedAt_ = 0;
    int cooldown_ = 0;
};

} // namespace testing_support

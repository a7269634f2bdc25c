#pragma once
// The hands of a player of the match, for anything that plays it by touch (the
// tutorials' pilot, the autoplay pilot): a joystick finger that walks the player's
// wrestler towards a point of the ring (round the ring by its corners outside, beside
// the opponent when it stands in the way) and swipes into a run, a finger on the action
// ring that taps and holds it, and a finger on the pads for reversals, grapples and
// struggles. They read the game's statics as a player reads the screen and touch
// through Fingers, which the headless program and the tests' pointer scripts provide.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/TouchControls.h"
#include "defaultpkg/match/Wrestler.h"

namespace shell {

// Touches at landscape screen pixels, one finger per id.
class Fingers {
public:
    virtual ~Fingers() = default;
    virtual void press(int x, int y, int id) = 0;
    virtual void move(int x, int y, int id) = 0;
    virtual void release(int x, int y, int id) = 0;
    // The match view's "Enter ring" (true) or "Leave ring" command.
    virtual void ringCommand(bool enter) = 0;
};

class PilotHands {
public:
    using A = defaultpkg::AppZEBKROX;
    using Wrestler = defaultpkg::Wrestler;

    static constexpr int JOYSTICK_X = 117, JOYSTICK_Y = 200, PUSH = 40, SWIPE = 70;
    // The second running attack needs the ring held longer than the first's before the
    // two meet: a run of SPEAR_RUN_UP; its run-up lies within RUN_UP_LIMIT (short of the
    // ring's limit) on each axis.
    static constexpr int SPEAR_RUN_UP = 31000, RUN_UP_LIMIT = 33000;
    static constexpr int RUN_UP = 24000, RING = 28000, EDGE = 34000, CLEAR = 15000, OUTSIDE = 56000;
    static constexpr int JOYSTICK_FINGER = 0, BUTTON_FINGER = 5, PAD_FINGER = 6;

    struct Point {
        int x, y;
    };

    // Every finger lifted (the match view left, a pilot handing over).
    void liftAll(Fingers& t) {
        releaseJoystick(t);
        releaseButton(t);
        liftPad(t);
        running_ = swiping_ = false;
    }

    // Which fingers are down, for traces: joystick, button, pad.
    int fingersDown() const { return (joystick_ ? 4 : 0) | (button_ ? 2 : 0) | (pad_ ? 1 : 0); }

protected:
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
    // opponent when it stands in the way, on a side the ring's limit leaves open.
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
        // Round the opponent on the near side; in the ring, where that side lies past the
        // ring's limit (the opponent close to the ropes), round the other, and where both
        // do, straight on past it.
        const bool inRing = p.isCollision(defaultpkg::CollisionFlag::IN_RING);
        for (const int side : {1, -1}) {
            const Point beside{o.x + static_cast<int>(side * px * (CLEAR + 4000)),
                               o.y + static_cast<int>(side * py * (CLEAR + 4000))};
            if (!inRing || (std::abs(beside.x) <= defaultpkg::Arena::RING_LIMIT &&
                            std::abs(beside.y) <= defaultpkg::Arena::RING_LIMIT))
                return beside;
        }
        return to;
    }

    // The joystick pushed towards `to`: its angle on the screen is the walk's in the ring.
    void walkTo(Fingers& t, Point to) {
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

    static bool insideRopes(Point p) {
        return std::abs(p.x) < defaultpkg::Arena::ROPE_SQUARE &&
               std::abs(p.y) < defaultpkg::Arena::ROPE_SQUARE;
    }

    // Where `to` lies across the ropes from the player: to the ring's edge on its side,
    // then the ring command once offered. False when no crossing is needed.
    bool crossRopesTowards(Fingers& t, Point to) {
        Wrestler& p = *A::player;
        const bool wantIn = insideRopes(to);
        if (wantIn == p.isCollision(defaultpkg::CollisionFlag::IN_RING))
            return false;
        if (wantIn ? p.canEnterRing() : p.canExitRing()) {
            releaseJoystick(t);
            if (cooldown_ == 0 &&
                (wantIn ? A::Instance->hook_showEnterRing() : A::Instance->hook_showExitRing()))
                t.ringCommand(wantIn), cooldown_ = 10;
        } else if (wantIn) {
            walkTo(t, {0, 0});
        } else if (std::abs(to.x) >= std::abs(to.y)) {
            walkTo(t, {to.x > 0 ? EDGE : -EDGE, std::clamp(to.y, -RING / 2, RING / 2)});
        } else {
            walkTo(t, {std::clamp(to.x, -RING / 2, RING / 2), to.y > 0 ? EDGE : -EDGE});
        }
        return true;
    }

    void releaseJoystick(Fingers& t) {
        if (joystick_)
            t.release(JOYSTICK_X, JOYSTICK_Y, JOYSTICK_FINGER);
        joystick_ = false;
    }

    void releaseButton(Fingers& t) {
        if (button_)
            t.release(defaultpkg::TouchControl::ACTION_BUTTON.x, defaultpkg::TouchControl::ACTION_BUTTON.y,
                      BUTTON_FINGER);
        button_ = false;
    }

    void letGo(Fingers& t, bool button) {
        releaseJoystick(t);
        if (button)
            releaseButton(t);
    }

    void pressButton(Fingers& t) {
        t.press(defaultpkg::TouchControl::ACTION_BUTTON.x, defaultpkg::TouchControl::ACTION_BUTTON.y,
                BUTTON_FINGER);
        button_ = true;
        pressedAt_ = A::gameTick;
    }

    // The ring tapped: pressed on one frame, let go on a later one. True when let go.
    bool tap(Fingers& t) {
        const int primary = A::player->availableActions & defaultpkg::PRIMARY_ACTIONS;
        if (button_) {
            releaseButton(t), cooldown_ = 6;
            return true;
        }
        if (cooldown_ == 0 && primary != 0)
            pressButton(t);
        return false;
    }

    // The ring held past the tap into its second action. True when let go after it.
    bool hold(Fingers& t) {
        const int secondary = A::player->availableActions & defaultpkg::SECONDARY_ACTIONS;
        if (button_ && A::gameSecondaryAction && A::gameTick > pressedAt_ + 2) {
            releaseButton(t), cooldown_ = 6;
            return true;
        }
        if (button_ && !A::gameActionButtonPressed)
            releaseButton(t), cooldown_ = 4; // the press was dropped
        else if (!button_ && cooldown_ == 0 && secondary != 0)
            pressButton(t);
        return false;
    }

    static bool running(const Wrestler& p) {
        return p.state == Wrestler::STATE_RUN || p.state == Wrestler::STATE_ROPE_REBOUND ||
               p.state == Wrestler::STATE_RUN_AT_OPPONENT;
    }

    // Where a run at the opponent starts, `length` short of it along x (the run-up the
    // matches take: along x, held inside the ring's limit); with `bothAxes`, along x or
    // y, whichever lies nearer the player and inside the ring's limit (one always does:
    // the opponent stands inside it).
    static Point runUpFor(int length, bool bothAxes) {
        const Wrestler& p = *A::player;
        const Wrestler& o = *A::opponent;
        if (!bothAxes)
            return {std::clamp(o.x > 0 ? o.x - length : o.x + length, -RING, RING), o.y};
        Point best{o.x > 0 ? o.x - length : o.x + length, o.y};
        double shortest = 1e18;
        for (const int side : {-1, 1})
            for (const bool alongX : {true, false}) {
                const Point c = alongX ? Point{o.x + side * length, o.y} : Point{o.x, o.y + side * length};
                if (std::abs(c.x) > RUN_UP_LIMIT || std::abs(c.y) > RUN_UP_LIMIT)
                    continue;
                const double way = std::hypot(c.x - p.x, c.y - p.y);
                if (way < shortest)
                    shortest = way, best = c;
            }
        return best;
    }

    // A swipe towards the opponent along the nearer axis starts a run; the running
    // attack is offered while it faces the opponent: the ring is pressed then and kept
    // (past the tap for the second attack) until the attack is over. True once the run
    // is over. The run-up is RUN_UP along x; with `hold`, for the second attack, longer
    // (SPEAR_RUN_UP, along either axis): the ring is held past the first attack's time
    // before the two meet.
    bool run(Fingers& t, bool hold = false) {
        const Wrestler& p = *A::player;
        const Wrestler& o = *A::opponent;
        const int attacks = A::ACTION_CLOTHESLINE | A::ACTION_SPEAR | A::ACTION_ELBOW_DROP;
        if (running(p)) {
            releaseJoystick(t);
            running_ = true;
            if (!button_ && (p.availableActions & attacks) != 0)
                pressButton(t);
            return false;
        }
        if (running_) {
            // The run is over, the attack landed or missed.
            running_ = false;
            releaseButton(t);
            cooldown_ = 6;
            return true;
        }
        releaseButton(t);
        if (p.state != Wrestler::STATE_STAND && p.state != Wrestler::STATE_WALK) {
            releaseJoystick(t);
            return false;
        }
        if (cooldown_ > 0)
            return false;
        // A run-up level with the opponent, then a swipe along the axis at it.
        if (!swiping_) {
            runUp_ = runUpFor(hold ? SPEAR_RUN_UP : RUN_UP, hold);
            const int slackX = hold ? 1500 : 3000;
            if (std::abs(p.x - runUp_.x) > slackX || std::abs(p.y - runUp_.y) > 1500) {
                walkTo(t, runUp_);
                return false;
            }
        }
        if (joystick_ && !swiping_) {
            releaseJoystick(t);
            return false;
        }
        if (!joystick_) {
            t.press(JOYSTICK_X, JOYSTICK_Y, JOYSTICK_FINGER);
            joystick_ = true;
            swiping_ = true;
            return false;
        }
        // Along the axis the run-up lies on from the opponent.
        if (std::abs(o.x - runUp_.x) >= std::abs(o.y - runUp_.y))
            t.release(JOYSTICK_X + (o.x > p.x ? SWIPE : -SWIPE), JOYSTICK_Y, JOYSTICK_FINGER);
        else
            t.release(JOYSTICK_X, JOYSTICK_Y + (o.y > p.y ? SWIPE : -SWIPE), JOYSTICK_FINGER);
        joystick_ = false;
        swiping_ = false;
        cooldown_ = 2;
        return false;
    }

    // Each pad the opponent's reversal asks for, one a frame; with `wrong` the pad after it.
    void reverse(Fingers& t, bool wrong = false) {
        const int asked = A::opponent->reverseDirections;
        namespace Pad = defaultpkg::TouchControl::Pad;
        for (int pad = 0; pad < Pad::COUNT; ++pad)
            if ((asked & defaultpkg::TouchControl::REVERSAL_BITS[static_cast<std::size_t>(pad)]) != 0) {
                const int at = wrong ? (pad + 1) % Pad::COUNT : pad; // the next one clockwise
                tapPad(t, defaultpkg::TouchControl::REVERSAL_PADS[static_cast<std::size_t>(at)]);
                return;
            }
    }

    void tapPad(Fingers& t, const defaultpkg::TouchControl::Circle& pad) {
        if (pad_) {
            liftPad(t);
            return;
        }
        t.press(pad.x, pad.y, PAD_FINGER);
        pad_ = true;
        padX_ = pad.x;
        padY_ = pad.y;
    }

    void liftPad(Fingers& t) {
        if (pad_)
            t.release(padX_, padY_, PAD_FINGER);
        pad_ = false;
    }

    // The pad of the struggle's arrow, held; the finger slides along as it turns. With
    // `wrong`, the pad across from it.
    void battle(Fingers& t, bool wrong = false) {
        const int direction = (A::battleDirection + (wrong ? 2 : 0)) & 3;
        const std::size_t pad = static_cast<std::size_t>(
            defaultpkg::TouchControl::BATTLE_PADS[static_cast<std::size_t>(direction)]);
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

    // A finger held on the joystick that has not moved the standing wrestler for a while
    // (a press the game dropped, as the hint's tap does) is lifted, to be put down again
    // by the next walk, as a player would. True when it was lifted.
    bool liftStalledJoystick(Fingers& t) {
        const Wrestler& p = *A::player;
        const bool upright = p.state == Wrestler::STATE_STAND || p.state == Wrestler::STATE_WALK;
        if (joystick_ && upright && p.x == lastX_ && p.y == lastY_) {
            if (++unmoved_ > UNMOVED_FRAMES) {
                releaseJoystick(t);
                unmoved_ = 0;
                return true;
            }
        } else {
            unmoved_ = 0;
        }
        lastX_ = p.x;
        lastY_ = p.y;
        return false;
    }

    static constexpr int UNMOVED_FRAMES = 15;
    bool joystick_ = false, button_ = false, pad_ = false, running_ = false, swiping_ = false;
    int lastX_ = 0, lastY_ = 0, unmoved_ = 0;
    Point runUp_{0, 0};
    int padX_ = 0, padY_ = 0;
    int pressedAt_ = 0;
    int cooldown_ = 0;
};

} // namespace shell

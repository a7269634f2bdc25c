#include "shell/MatchPilot.h"

#include "defaultpkg/match/OpponentAi.h"

namespace shell {

namespace ai = defaultpkg::ai;
namespace Flag = defaultpkg::CollisionFlag;
using defaultpkg::Arena::CORNER_CENTRE;
using defaultpkg::TouchControl::GRAPPLE_PADS;
namespace Pad = defaultpkg::TouchControl::Pad;

namespace {

using A = defaultpkg::AppZEBKROX;
using Wrestler = defaultpkg::Wrestler;
namespace Property = defaultpkg::WrestlerProperty;

// An intention not carried out in this many ticks is given up and rests a while, as
// the computer's do when their target cannot be reached.
constexpr std::int32_t GIVE_UP_TICKS = 400;
constexpr std::int32_t RESTING_TICKS = 72;
constexpr int AWAY = 40000;
constexpr std::int32_t BOTH_OUTSIDE_TICKS = defaultpkg::wallSecondsToTicks(15);
// Reaction frames and mistakes in a hundred, by skill.
constexpr int REACTION[3] = {6, 3, 1};
constexpr int MISTAKES[3] = {30, 15, 5};

bool inRing(Wrestler& w) {
    return w.isCollision(Flag::IN_RING);
}

// The grapple pad whose hard grapple move leaves the opponent on its stomach.
constexpr int STOMACH_PAD = defaultpkg::TouchControl::Pad::DOWN;
static_assert((defaultpkg::TouchControl::GRAPPLE_PAD_ACTIONS[STOMACH_PAD] & A::ACTION_HARD_GRAPPLE_MOVE_2) !=
              0);

} // namespace

MatchPilot::MatchPilot(std::int64_t seed, int skill) : skill_(std::clamp(skill, 0, 2)) {
    random_ = new java::util::Random();
    random_->setSeed(seed);
}

int MatchPilot::draw(int n) {
    return random_->nextInt(n);
}

void MatchPilot::startMatch() {
    forbidden_ = A::Array<std::int32_t>::create(ai::STATES);
    weights_ = A::Array<std::int32_t>::create(ai::STATES);
    state_ = ai::WAIT;
    stateChangeTick_ = 0;
    weaponIndex_ = -1;
    bothOutsideSince_ = 0;
    situation_ = -1;
    reactFrames_ = 0;
    arrowTick_ = -1;
    arrowFrames_ = 0;
    misread_ = false;
    joystick_ = button_ = pad_ = running_ = swiping_ = false;
    cooldown_ = 0;
}

void MatchPilot::setState(int s) {
    if (s == ai::CORNER && s != state_) {
        const bool east = draw(2) != 0;
        corner_ = cornerTarget(east, draw(2) != 0);
    }
    state_ = s;
    stateChangeTick_ = A::gameTick;
}

PilotHands::Point MatchPilot::cornerTarget(bool east, bool south) {
    // The corner zone's centre lies outside the ropes; the computer takes it as a ring
    // point, which is the ring cell next to the post.
    const std::int64_t centre = A::aiConvertToVector(A::aiConvertToGridIndex(
        east ? CORNER_CENTRE : -CORNER_CENTRE, south ? CORNER_CENTRE : -CORNER_CENTRE, true));
    return {A::x(centre), A::y(centre)};
}

int MatchPilot::finishingIntention() {
    Wrestler& o = *A::opponent;
    Wrestler& p = *A::player;
    // Where only holds win, a hold needs the opponent on its stomach, which few moves
    // leave it: a standing opponent still reeling (a grapple now is a hard one) is
    // grappled for the move that does.
    if (defaultpkg::holdsOnly(A::matchRules) && o.isProperty(Property::STANDING) &&
        p.isProperty(Property::STANDING) && p.isHardGrapple() && inRing(p) && inRing(o))
        return ai::GRAPPLE;
    if (o.health != 0 || !ai::mayPinOrHold(p, o))
        return -1;
    if (o.state == Wrestler::STATE_LYING_ON_BACK && !defaultpkg::holdsOnly(A::matchRules))
        return ai::PIN;
    if (o.state == Wrestler::STATE_LYING_ON_STOMACH)
        return ai::SUBMISSION;
    return -1;
}

void MatchPilot::forbid(int ticks) {
    forbidden_[state_] = A::gameTick + ticks;
}

bool MatchPilot::mistaken() {
    return draw(100) < MISTAKES[skill_];
}

bool MatchPilot::goTo(Point to, int reach) {
    Fingers& t = *t_;
    Wrestler& p = *A::player;
    const bool wantIn = insideRopes(to);
    // Where the count decides, a player in the ring stays in while the opponent is out.
    if (!wantIn && inRing(p) && !inRing(*A::opponent) && defaultpkg::hasCountOut(A::matchRules)) {
        walkTo(t, {0, 0});
        return false;
    }
    if (crossRopesTowards(t, to))
        return false;
    const double dx = to.x - p.x, dy = to.y - p.y;
    if (dx * dx + dy * dy <= double(reach) * reach) {
        releaseJoystick(t);
        return true;
    }
    walkTo(t, to);
    return false;
}

void MatchPilot::fingers(Fingers& t) {
    t_ = &t;
    if (cooldown_ > 0)
        --cooldown_;
    if (A::matchState != A::MATCH_STATE_STARTED) {
        liftAll(t);
        return;
    }
    if (!seesSituation())
        return;
    if (usePads(t))
        return;
    liftPad(t);
    if (getUp(t) || liftStalledJoystick(t) || returnWhileBothOutside(t))
        return;
    chooseIntention(t);
    intend(t);
}

bool MatchPilot::seesSituation() {
    // A new situation takes a moment to see.
    const std::int32_t mode = A::player->collarMode;
    if (mode != situation_) {
        situation_ = mode;
        reactFrames_ = REACTION[skill_];
    }
    if (reactFrames_ == 0)
        return true;
    --reactFrames_;
    return false;
}

bool MatchPilot::usePads(Fingers& t) {
    const std::int32_t mode = A::player->collarMode;
    if (defaultpkg::isStruggleMode(mode)) {
        struggle(t);
    } else if (mode == defaultpkg::CollarMode::REVERSAL) {
        letGo(t, true);
        if (A::opponent->reverseDirections != 0)
            reverse(t, mistaken());
    } else if (defaultpkg::isGrappleMode(mode)) {
        letGo(t, true);
        // Where only holds win, a hard grapple goes for the move that leaves the
        // opponent on its stomach, where a hold can be put on.
        if (!pad_)
            grapplePad_ = mode == defaultpkg::CollarMode::HARD_GRAPPLE &&
                                  defaultpkg::holdsOnly(A::matchRules) && !mistaken()
                              ? STOMACH_PAD
                              : draw(Pad::COUNT);
        tapPad(t, GRAPPLE_PADS[static_cast<std::size_t>(grapplePad_)]);
    } else {
        return false;
    }
    return true;
}

void MatchPilot::struggle(Fingers& t) {
    // The arrow's pad, held.
    letGo(t, true);
    // A new arrow takes the reaction time to see, the finger still on the last pad, and
    // now and then it is misread until the next one: a player loses a struggle by a
    // wrong arrow, not by a frame's slip.
    if (A::battleDirectionChangeTick != arrowTick_) {
        arrowTick_ = A::battleDirectionChangeTick;
        arrowFrames_ = REACTION[skill_];
        misread_ = mistaken();
    }
    if (arrowFrames_ > 0) {
        --arrowFrames_;
        return;
    }
    battle(t, misread_);
}

bool MatchPilot::getUp(Fingers& t) {
    Wrestler& p = *A::player;
    const bool lying =
        p.state == Wrestler::STATE_LYING_ON_BACK || p.state == Wrestler::STATE_LYING_ON_STOMACH;
    if (!lying || (p.availableActions & A::ACTION_STAND_UP) == 0)
        return false;
    releaseJoystick(t);
    tap(t);
    return true;
}

bool MatchPilot::returnWhileBothOutside(Fingers& t) {
    // Both outside where the count decides, nobody is counted out and the computer
    // never goes back: a player climbs in after a while to win by the count, whatever
    // else it wanted. Where no count runs, the match is won outside as well.
    if (inRing(*A::player) || inRing(*A::opponent) || !defaultpkg::hasCountOut(A::matchRules))
        bothOutsideSince_ = A::gameTick;
    if (A::gameTick - bothOutsideSince_ <= BOTH_OUTSIDE_TICKS)
        return false;
    if (state_ != ai::RETURN_TO_RING)
        liftAll(t), setState(ai::RETURN_TO_RING);
    goTo({0, 0}, 0);
    return true;
}

void MatchPilot::chooseIntention(Fingers& t) {
    // An opponent down without health where a pin or a hold counts: a player goes to
    // finish the match whatever else it wanted (the computer's weights leave it waiting
    // or showing off as often, and matches between the two ran past twenty minutes).
    const int finish = finishingIntention();
    if (finish >= 0 && finish != state_ && !button_) {
        liftAll(t);
        setState(finish);
    }
    // The intention, weighed as the computer weighs its own. While the ring is held
    // for it, it stands: the press itself changes what the rules see (a strike is
    // prepared in the collar, which takes the grapple's weight away), and a finger
    // lifted early turns a grapple into a punch.
    if (!button_) {
        ai::weighStates(
            {*A::player, *A::opponent, state_, stateChangeTick_, forbidden_, weights_, weaponIndex_});
        const std::int32_t s = ai::chooseState(weights_, state_, *random_);
        if (s >= 0 && s != state_) {
            liftAll(t);
            setState(s);
        }
    }
    if (state_ != ai::WAIT && A::gameTick - stateChangeTick_ > GIVE_UP_TICKS) {
        liftAll(t);
        forbid(RESTING_TICKS);
        setState(ai::WAIT);
    }
}

void MatchPilot::intend(Fingers& t) {
    switch (state_) {
    case ai::STRIKE:
        strike(t);
        return;
    case ai::GRAPPLE:
    case ai::PIN:
    case ai::SUBMISSION:
        takeHold(t);
        return;
    case ai::RETREAT:
        retreat(t);
        return;
    case ai::RUN:
        runAtOpponent(t);
        return;
    case ai::CORNER:
        diveFromCorner(t);
        return;
    case ai::WEAPON:
        fetchWeapon(t);
        return;
    case ai::SHOWBOAT:
    case ai::RECOVER:
        showOffAway(t);
        return;
    case ai::RETURN_TO_RING:
        if (inRing(*A::player))
            setState(ai::WAIT);
        else
            goTo({0, 0}, 0);
        return;
    default: // WAIT
        letGo(t, true);
        return;
    }
}

bool MatchPilot::nearOpponent() {
    Wrestler& p = *A::player;
    return p.isCollision(Flag::NEAR) && inRing(p) == inRing(*A::opponent);
}

PilotHands::Point MatchPilot::awayFromOpponent(int distance) {
    Wrestler& p = *A::player;
    Wrestler& o = *A::opponent;
    const double dx = p.x - o.x, dy = p.y - o.y, d = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    const int lim = inRing(p) ? RING : OUTSIDE + 16000;
    return {std::clamp(o.x + static_cast<int>(dx / d * distance), -lim, lim),
            std::clamp(o.y + static_cast<int>(dy / d * distance), -lim, lim)};
}

void MatchPilot::strike(Fingers& t) {
    Wrestler& o = *A::opponent;
    if (!nearOpponent()) {
        releaseButton(t);
        goTo({o.x, o.y}, 0);
    } else if (button_ || (A::player->availableActions & defaultpkg::STRIKE_ACTIONS) != 0) {
        releaseJoystick(t);
        if (tap(t)) {
            if (draw(4) == 0)
                forbid(108);
            setState(ai::WAIT);
        }
    }
}

void MatchPilot::takeHold(Fingers& t) {
    Wrestler& o = *A::opponent;
    const int wanted =
        state_ == ai::GRAPPLE ? A::ACTION_GRAPPLE | A::ACTION_FINISHER : A::ACTION_PIN | A::ACTION_HOLD;
    if (!nearOpponent()) {
        releaseButton(t);
        goTo({o.x, o.y}, 0);
    } else if (button_ || (A::player->availableActions & wanted) != 0) {
        releaseJoystick(t);
        if (hold(t)) {
            forbid(RESTING_TICKS);
            setState(ai::WAIT);
        }
    } else if (state_ != ai::GRAPPLE) {
        goTo({o.x, o.y}, 0); // up to the lying opponent
    }
}

void MatchPilot::retreat(Fingers& t) {
    Wrestler& p = *A::player;
    Wrestler& o = *A::opponent;
    const double dx = p.x - o.x, dy = p.y - o.y;
    if (std::max(1.0, std::sqrt(dx * dx + dy * dy)) > AWAY) {
        letGo(t, true);
        return;
    }
    goTo(awayFromOpponent(61440), 4000);
}

void MatchPilot::runAtOpponent(Fingers& t) {
    if (!inRing(*A::player) || !inRing(*A::opponent)) {
        setState(ai::WAIT);
        return;
    }
    if (run(t)) {
        forbid(36);
        setState(ai::WAIT);
    }
}

void MatchPilot::diveFromCorner(Fingers& t) {
    Wrestler& p = *A::player;
    if (!p.isCollision(Flag::CORNERS)) {
        goTo(corner_, 0);
        return;
    }
    releaseJoystick(t);
    if (tap(t) || (p.availableActions & defaultpkg::PRIMARY_ACTIONS) == 0) {
        forbid(180);
        setState(ai::WAIT);
    }
}

void MatchPilot::fetchWeapon(Fingers& t) {
    Wrestler& p = *A::player;
    if (weaponIndex_ < 0 || weaponIndex_ >= A::weaponCount ||
        A::weaponState[weaponIndex_] != defaultpkg::WEAPON_LYING) {
        forbid(36);
        setState(ai::WAIT);
    } else if (p.isCollision(Flag::ON_WEAPON) &&
               (button_ || (p.availableActions & A::ACTION_PICK_UP_WEAPON))) {
        releaseJoystick(t);
        if (tap(t)) {
            forbid(RESTING_TICKS);
            setState(ai::WAIT);
        }
    } else if (p.isCollision(Flag::ON_WEAPON)) {
        // On it but not offered (the opponent is close): given up for a while, as the
        // computer does; walking on would only push against the opponent.
        releaseJoystick(t);
        forbid(RESTING_TICKS);
        setState(ai::WAIT);
    } else {
        goTo({A::weaponX[weaponIndex_], A::weaponY[weaponIndex_]}, 0);
    }
}

void MatchPilot::showOffAway(Fingers& t) {
    Wrestler& p = *A::player;
    const int wanted = state_ == ai::SHOWBOAT ? A::ACTION_SHOWBOAT : A::ACTION_RECOVER;
    if (distance(p, *A::opponent) < 26000 && !button_) {
        goTo(awayFromOpponent(40000), 4000);
    } else if (button_ || (p.availableActions & wanted) != 0) {
        releaseJoystick(t);
        if (tap(t)) {
            forbid(252);
            setState(ai::WAIT);
        }
    } else {
        forbid(36);
        setState(ai::WAIT);
    }
}

} // namespace shell

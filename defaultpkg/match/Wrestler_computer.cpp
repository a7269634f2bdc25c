// The computer wrestler's own decisions inside its states: what it does standing,
// walking (and following its path), lying, grappling and carrying, by the intention
// the AI chose (aiState). The path and the choice of intention are the AI's.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/OpponentAi.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using namespace CollisionFlag;
namespace Property = WrestlerProperty;

// Standing this long before an attack.
constexpr std::int32_t ATTACK_PAUSE = 9;
constexpr std::int32_t AWAY_DISTANCE = 61440; // where a retreat walks to
// The tutorial's post in the ring.
constexpr std::int32_t POST_X = 16384;
constexpr std::int32_t POST_Y = 0;
// Arrived within about 2025 units of a path point.
constexpr std::int64_t ARRIVED_SQUARED = 4101080;
// Too close to the opponent to showboat or recover: within 101 squared units of 4096.
constexpr std::int32_t KEEP_AWAY_SQUARED = 101;
constexpr std::int32_t LYING_BEFORE_ROLL = 36;
constexpr std::int32_t ROLL_PROBE = 4096;
constexpr std::int32_t CARRY_THROW_CHANCE = 60; // of 100: walks with the opponent below it
constexpr std::int32_t CARRY_PAUSE = 36;

std::int64_t squaredDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    return dx * dx + dy * dy;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Standing
// ---------------------------------------------------------------------------

void Wrestler::computerStand() {
    // Each intention either waits, changes state or loads an action. Any intention with no
    // standing behaviour of its own falls to the default and walks on.
    switch (A::aiState) {
    case ai::STRIKE:
        // hasStateEnded(ATTACK_PAUSE) makes the computer stand for at least ATTACK_PAUSE after
        // entering the state before anything happens.
        if (!hasStateEnded(ATTACK_PAUSE))
            return;
        // The loaded action is every offered strike bit together, not one of them. STATE_COLLAR in
        // tickLogic fires aiLoadedAction at the collar's end if it is still offered.
        if (isCollision(NEAR) && (availableActions & STRIKE_ACTIONS) != 0) {
            A::aiLoadedAction = availableActions & STRIKE_ACTIONS;
            setState(STATE_COLLAR);
            // The low two random bits are zero one time in four. Only then is the extra forbidden
            // value set before the intention is cleared.
            if ((Clock::nextRandomInt() & 3) == 0)
                A::setAIStateForbidden(108);
            // An intention of 0 leaves the AI to choose again.
            A::setAIState(0);
        } else {
            setState(STATE_WALK);
        }
        return;
    case ai::GRAPPLE:
        if (!hasStateEnded(ATTACK_PAUSE))
            return;
        // Not near means walk closer. When near, the grapple is preferred to the finisher. If
        // neither is offered the computer keeps standing and checks again next tick.
        if (!isCollision(NEAR)) {
            setState(STATE_WALK);
        } else if ((availableActions & A::ACTION_GRAPPLE) != 0) {
            A::aiLoadedAction = A::ACTION_GRAPPLE;
            setState(STATE_COLLAR);
            A::setAIStateForbidden(72);
            A::setAIState(0);
        } else if ((availableActions & A::ACTION_FINISHER) != 0) {
            A::aiLoadedAction = A::ACTION_FINISHER;
            setState(STATE_COLLAR);
            A::setAIState(0);
        }
        return;
    case ai::TUTORIAL_POST:
        // The target is set again on every tick. Reaching the target cell while not near the
        // opponent turns the facing to HALF_TURN.
        A::aiSetTarget(POST_X, POST_Y, true);
        if (gridIndex != A::aiPathTargetIndex)
            setState(STATE_WALK);
        else if (!isCollision(NEAR))
            direction = HALF_TURN;
        return;
    case ai::SHOWBOAT:
        // The showboat is made here only right after a walk. Without the showboat on offer the
        // intention is forbidden and the walk resumes. Any other previous state goes straight back
        // to walking.
        if (previousState == STATE_WALK) {
            if ((availableActions & A::ACTION_SHOWBOAT) != 0) {
                action(A::ACTION_SHOWBOAT, FULL_POWER);
            } else {
                A::setAIStateForbidden(36);
                setState(STATE_WALK);
            }
            return;
        }
        setState(STATE_WALK);
        return;
    // Both intentions keep the computer standing. computerWalk's WAIT case is what brings a
    // walking computer back to this state.
    case ai::WAIT:
    case ai::RETREAT:
        return;
    default:
        setState(STATE_WALK);
        return;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Walking and the path
// ---------------------------------------------------------------------------

void Wrestler::targetAwayFromOpponent() {
    // The angle runs from the opponent to the computer, so the target lies beyond the computer on
    // that line, AWAY_DISTANCE from the opponent rather than from itself.
    Wrestler& o = *opponent;
    const std::int32_t away = A::angle(x - o.x, y - o.y);
    A::aiSetTarget(o.x + A::cos(away, AWAY_DISTANCE), o.y + A::sin(away, AWAY_DISTANCE));
}

// The path is refreshed on every call. With fewer than two entries the fallback is aiPath[0].
std::int32_t Wrestler::nextPathCell() {
    A::aiUpdatePath();
    // The path runs from its end back to the computer's own cell, the last entry.
    return A::aiPathCount >= 2 ? A::aiPath[A::aiPathCount - 2] : A::aiPath[0];
}

void Wrestler::computerWalk() {
    Wrestler& o = *opponent;
    // Read once before the switch, because several cases test it.
    const bool touching = isCollision(TOUCHING);
    // The switch only picks a target, or acts and returns. Every case that breaks goes on to the
    // path step below, which walks toward whatever target is then set.
    switch (A::aiState) {
    case ai::WAIT:
        setState(STATE_STAND);
        return;
    case ai::STRIKE:
    case ai::GRAPPLE:
        // Once touching, the computer stands so that computerStand can make the attack after
        // ATTACK_PAUSE.
        if (touching) {
            setState(STATE_STAND);
            return;
        }
        A::aiSetTarget(o.gridIndex);
        break;
    case ai::RETREAT:
        targetAwayFromOpponent();
        break;
    case ai::RUN:
        // Outside the ropes it heads for the ring centre. Inside, not touching and in the ring, it
        // turns to the cardinal angle opposite the opponent and runs. When touching it moves away.
        // Inside the ropes but not flagged IN_RING and not touching, it keeps the current target.
        if (!isCollision(INSIDE_ROPES)) {
            A::aiSetTarget(0, 0);
        } else if (!touching) {
            // Off toward the ropes behind it.
            if (isCollision(IN_RING)) {
                direction = A::getNearestCardinalAngle(opponentDirection + HALF_TURN);
                setState(STATE_RUN);
                return;
            }
        } else {
            targetAwayFromOpponent();
        }
        break;
    case ai::CORNER:
        // The corner itself was chosen with the intention.
        if (isCollision(CORNERS)) {
            if ((availableActions & A::ACTION_DIVE) != 0) {
                action(A::ACTION_DIVE, FULL_POWER);
                A::setAIStateForbidden(180);
                return;
            }
            if (A::getPositiveRandom(100) < 40 && (availableActions & A::ACTION_SHOWBOAT) != 0)
                action(A::ACTION_SHOWBOAT, FULL_POWER);
            A::setAIStateForbidden(72);
            // The action may have left the walk state. Only a computer still walking goes on along
            // the path.
            if (state != STATE_WALK)
                return;
        }
        break;
    case ai::WEAPON:
        // On the weapon it picks it up if offered, else it forbids the intention and still takes
        // the path step. Off it, aiCheckWeaponTarget runs before aiWeaponIndex indexes the weapon
        // tables.
        if (isCollision(ON_WEAPON)) {
            if ((availableActions & A::ACTION_PICK_UP_WEAPON) != 0) {
                action(A::ACTION_PICK_UP_WEAPON, FULL_POWER);
                return;
            }
            A::setAIStateForbidden(72);
        } else {
            A::aiCheckWeaponTarget();
            A::aiSetTarget(A::weaponX[A::aiWeaponIndex], A::weaponY[A::aiWeaponIndex]);
        }
        break;
    case ai::SHOWBOAT:
    case ai::RECOVER: {
        // Shifting by 12 counts in units of 4096, so the squares fit in 32 bits. For example dx
        // 10, dy 0 gives 100 and is close, while dx 10, dy 1 gives 101 and is not.
        const std::int32_t dx = (o.x - x) >> 12;
        const std::int32_t dy = (o.y - y) >> 12;
        const bool close = dx * dx + dy * dy < KEEP_AWAY_SQUARED;
        // Even when close it acts anyway once the intention has lasted 9 and the opponent is
        // knocked. In every other close case it backs away.
        if (close && (!A::hasAIStateElapsed(9) || !o.isProperty(Property::KNOCKED))) {
            targetAwayFromOpponent();
            break;
        }
        // The action is made only if offered. Either way the intention is forbidden and cleared.
        const std::int32_t wanted = A::aiState == ai::SHOWBOAT ? A::ACTION_SHOWBOAT : A::ACTION_RECOVER;
        if ((availableActions & wanted) != 0)
            action(wanted, FULL_POWER);
        A::setAIStateForbidden(252);
        A::setAIState(0);
        if (state != STATE_WALK)
            return;
        break;
    }
    case ai::PIN:
    case ai::SUBMISSION: {
        // cover is all offered pin and hold bits together. After acting, the intention is cleared
        // and the computer faces the opponent.
        const std::int32_t cover = availableActions & (A::ACTION_PIN | A::ACTION_HOLD);
        if (isCollision(NEAR) && cover != 0) {
            action(cover, FULL_POWER);
            A::setAIState(0);
            direction = opponentDirection;
            return;
        }
        A::aiSetTarget(o.gridIndex);
        break;
    }
    case ai::RETURN_TO_RING:
        A::aiSetTarget(0, 0, true);
        break;
    case ai::TUTORIAL_POST:
        A::aiSetTarget(POST_X, POST_Y, true);
        break;
    default:
        break;
    }

    // Along the path: through the ropes where the next cell lies across them and the
    // wrestler may cross now, else on toward the cell's centre.
    const std::int32_t cell = nextPathCell();
    // The cell's centre comes back as one 64-bit value, unpacked by A::x and A::y.
    const std::int64_t point = A::aiConvertToVector(cell);
    const std::int32_t px = A::x(point);
    const std::int32_t py = A::y(point);
    const bool inRing = isCollision(IN_RING);
    // This branch runs when the next cell is on the other side of the ropes from the computer. If
    // crossing is not allowed right now, it walks on toward the cell's centre instead.
    if (A::aiIsGridIndexInsideRing(cell) != inRing && (inRing ? canExitRing() : canEnterRing())) {
        enterOrExitRing();
        return;
    }
    // WEAPON never stops here, so that intention keeps walking until the ON_WEAPON check above
    // takes over.
    if (squaredDistance(x, y, px, py) <= ARRIVED_SQUARED && A::aiState != ai::WEAPON) {
        setState(STATE_STAND);
        A::setAIStateForbidden(36);
        return;
    }
    // walk decides the facing and any strafing when squared up to the opponent.
    walk(A::angle(px - x, py - y));
}

// ---------------------------------------------------------------------------
// [SECTION] Lying, grappling, carrying
// ---------------------------------------------------------------------------

void Wrestler::computerLying() {
    Wrestler& o = *opponent;
    const bool mayStand = (availableActions & A::ACTION_STAND_UP) != 0;
    // PIN keeps lying. SUBMISSION keeps lying on the stomach and goes on to roll from the back.
    // RETREAT stands up on a coin flip, else rolls. Every other intention stands up if that is
    // offered and otherwise just lies.
    switch (A::aiState) {
    case ai::PIN:
        return;
    case ai::SUBMISSION:
        if (state == STATE_LYING_ON_STOMACH)
            return;
        break;
    case ai::RETREAT:
        if (mayStand && (Clock::nextRandomInt() & 1) == 0) {
            action(A::ACTION_STAND_UP, FULL_POWER);
            return;
        }
        break;
    default:
        if (mayStand)
            action(A::ACTION_STAND_UP, FULL_POWER);
        return;
    }
    // A while down, then a roll away from the opponent's side.
    if (!hasStateEnded(LYING_BEFORE_ROLL))
        return;
    // One probe point lies a quarter turn to each side of the facing, ROLL_PROBE away.
    const std::int32_t leftX = x + A::cos(direction - QUARTER_TURN, ROLL_PROBE);
    const std::int32_t leftY = y + A::sin(direction - QUARTER_TURN, ROLL_PROBE);
    const std::int32_t rightX = x + A::cos(direction + QUARTER_TURN, ROLL_PROBE);
    const std::int32_t rightY = y + A::sin(direction + QUARTER_TURN, ROLL_PROBE);
    // If the left probe is nearer the opponent, it rolls right (the +QUARTER_TURN side), and the
    // other way round. A tie rolls left.
    if (squaredDistance(leftX, leftY, o.x, o.y) < squaredDistance(rightX, rightY, o.x, o.y))
        setState(STATE_ROLL_RIGHT);
    else
        setState(STATE_ROLL_LEFT);
}

void Wrestler::computerGrapple() {
    // At the end of the grapple one of the moves offered, drawn evenly.
    const std::int32_t count = A::countBits(availableActions);
    // It waits for the grapple state's end. With nothing offered it acts on no move and stays in
    // the grapple.
    if (!ended() || count == 0)
        return;
    const auto offered = static_cast<std::uint32_t>(availableActions);
    // k counts down over the set bits from low to high and picks the k-th. For example, offered
    // 0b1010 with k 1 skips bit 2 (k becomes 0) and chooses bit 8.
    std::int32_t k = A::getPositiveRandom(count);
    // The unsigned bit overflows to zero after bit 31, which ends the loop.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((offered & bit) != 0 && k-- == 0) {
            action(static_cast<std::int32_t>(bit), FULL_POWER);
            return;
        }
    }
}

void Wrestler::computerCarry() {
    Wrestler& o = *opponent;
    // A fresh draw on each tick means the pause has no fixed length, only the CARRY_PAUSE bound on
    // each tick's threshold.
    if (!hasStateEnded(A::getPositiveRandom(CARRY_PAUSE)))
        return;
    // Outside the ring it always throws. Inside, a draw of CARRY_THROW_CHANCE or more throws, and
    // anything lower walks with the opponent.
    if (!isCollision(IN_RING) || A::getPositiveRandom(100) >= CARRY_THROW_CHANCE) {
        action(A::ACTION_THROW, FULL_POWER);
        return;
    }
    A::aiSetTarget(x, y);
    // Carrier and carried change state together, so that tickLogic's carried case keeps following
    // the carrier.
    setState(STATE_CARRY_WALK);
    o.setState(STATE_CARRIED_WALK);
}

void Wrestler::computerCarryWalk() {
    // At its target, the ropes or a corner it throws the opponent outward.
    if (gridIndex == A::aiPathTargetIndex || isCollision(AT_LIMIT | CORNERS)) {
        // It turns to the ring direction before the throw, so the opponent goes the way
        // getRingDirection gives.
        setFacingDirection(getRingDirection());
        action(A::ACTION_THROW, FULL_POWER);
        return;
    }
    // It steers straight at the next path cell through moveAlong, without walk's squaring up to
    // the opponent.
    const std::int64_t point = A::aiConvertToVector(nextPathCell());
    direction = A::angle(A::x(point) - x, A::y(point) - y);
    moveAlong(direction, calculateSpeed(WALK_STEP));
}

} // namespace defaultpkg

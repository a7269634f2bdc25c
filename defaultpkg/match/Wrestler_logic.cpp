// The wrestler's logic step: tick (bookkeeping, the collar's sounds, the state's
// behaviour, the easing of the drawn facing, the floor height, the animation clock)
// and tickLogic, one switch over the 92 states in the order of the state table. The
// longer rows (running, the dive, pins and submissions, the finisher's end) are in
// Wrestler_bouts.cpp, the computer's own decisions in Wrestler_computer.cpp.

#include <limits>

#include "com/velmora/memory/Checks.h"
#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/TutorialSteps.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using C = CAnimations;
using namespace CollisionFlag;
namespace Property = WrestlerProperty;

// walk uses it once the wanted angle is more than twice STRAFE_ANGLE away from the opponent.
constexpr std::int32_t BACKING_STEP = 1208; // walking away from a near opponent
// The elbow drop moves this far on each tick of its first half only.
constexpr std::int32_t ELBOW_DROP_STEP = 1404;
// A sidestep moves at walking speed this far off its facing, without turning.
constexpr std::int32_t SIDESTEP_TURN = 80;
// Stepped back once on falling from a clothesline.
constexpr std::int32_t CLOTHESLINE_FALL = 3072;
// Added to the facing at the end of a dive landing.
constexpr std::int32_t LANDING_TURN = 90;
// Beyond this angle from the opponent a walk is sideways, beyond twice it backward.
constexpr std::int32_t STRAFE_ANGLE = 64;
// The joystick rolls a lying player when pushed this far to either side of its facing.
constexpr std::int32_t ROLL_PUSH_MIN = 60;
// Angles wrap at 512. A push within 60 of the facing, or more than 198 from it, does not roll.
constexpr std::int32_t ROLL_PUSH_MAX = 198;
// A roll covers this distance over the state's length.
constexpr std::int32_t ROLL_DISTANCE = 61440;
// A wrestler getting up from a roll, a pin or a hold recovers this long.
constexpr std::int32_t WHIP_RECOVERY = 180;
constexpr std::int32_t GRAPPLED_PATIENCE = 108; // the computer reverses a grapple after it
// For example, a gap of 1000 closes by 312 on one tick, since 1000 * 80 >> 8 is 312.
constexpr std::int32_t SETUP_EASING = 80;       // of 256 a tick, into a hold or a pin
// Stamina gained on each tick of STATE_RECOVER.
constexpr std::int32_t RECOVER_GAIN = 16;
// Stamina lost on each tick of STATE_CARRY_WALK.
constexpr std::int32_t CARRY_WALK_COST = 5;
constexpr std::int32_t CARRY_LIMIT = 109; // ticks from the carry's start to the throw
// The fall of a wrestler thrown out over the ropes, in 128ths of the ring floor.
constexpr std::int32_t FALL_STEPS = 124;
// The dive's remaining flight: sqrtF(1404 * 1404), 1404 being half the dive's step.
constexpr std::int32_t DIVE_HALF_STEP_SQUARED = 1971216;

// Linear search through the list for the state.
bool inStates(std::int32_t s, std::initializer_list<std::int32_t> states) {
    for (std::int32_t t : states)
        if (s == t)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Small pieces
// ---------------------------------------------------------------------------

void Wrestler::moveAlong(std::int32_t angle, std::int32_t distance) {
    x += A::cos(angle, distance);
    y += A::sin(angle, distance);
}

void Wrestler::stepForward(std::int32_t distance) {
    moveAlong(direction, distance);
}

void Wrestler::stepBack(std::int32_t distance) {
    // Moves opposite to the facing without turning.
    x -= A::cos(direction, distance);
    y -= A::sin(direction, distance);
}

bool Wrestler::ended() {
    // Measured against the state's own duration.
    return hasStateEnded(stateDuration);
}

bool Wrestler::recovering() {
    // The recovery lasts up to recoveryUntilTick, not including it. tickStand and tickLying ignore
    // input while it lasts.
    return A::gameTick < recoveryUntilTick;
}

bool Wrestler::sameSide() {
    // Compares only the IN_RING bits: both inside or both outside.
    return (collisionFlags & IN_RING) == (opponent->collisionFlags & IN_RING);
}

// ---------------------------------------------------------------------------
// [SECTION] The tick
// ---------------------------------------------------------------------------

void Wrestler::tick() {
    // Saved before anything moves. While tickLogic runs, previousX and previousY still hold the
    // start of the previous tick, which walk compares against.
    const std::int32_t startX = x;
    const std::int32_t startY = y;
    tickStamina();
    tickKnockedRating();
    tickActions();
    // In FREE mode with nothing offered, the collar goes idle.
    if (availableActions == 0 && collarMode == CollarMode::FREE)
        collarMode = CollarMode::IDLE;
    // Before the bell only getting up is offered.
    if (A::matchState != A::MATCH_STATE_STARTED) {
        availableActions &= A::ACTION_STAND_UP;
        if (availableActions == 0)
            collarMode = CollarMode::IDLE;
    }
    // Only the player hears the collar's prompts. previousCollarMode is kept up to date only for
    // the player.
    if (isPlayer && collarMode != previousCollarMode) {
        if (isGrappleMode(collarMode))
            A::playSoundEffect(Sound::COLLAR_GRAPPLE, 100);
        else if (isStruggleMode(collarMode))
            A::playSoundEffect(Sound::BATTLE_PROMPT, 100);
        A::gameActionButtonPressedTick = A::gameTick + 2;
        previousCollarMode = collarMode;
    }
    A::tickTutorialActions(this);
    tickLogic();
    // The drawn facing moves 130/256 of the signed gap each tick, wrapped to 0..511. For example,
    // a gap of 100 moves it by 50.
    displayDirection =
        (displayDirection + ((A::angleDifference(direction, displayDirection) * 130) >> 8)) & 511;
    const bool inRing = isCollision(IN_RING);
    // Reset on every tick, then overwritten below only for a throw out over the ropes.
    height = inRing ? Arena::RING_FLOOR_HEIGHT : 0;
    previousX = startX;
    previousY = startY;
    // Thrown out over the ropes: at the ring floor's height for 3/8 of the state, then
    // a straight fall to the floor at 7/8.
    if (!inRing && opponent->isCollision(IN_RING) && state == STATE_THROWN) {
        const std::int32_t d = stateDuration;
        const std::int32_t e = A::gameTick - stateStartTick;
        // For example, with d 80 the height stays at 124 << 7 up to e 30. At e 50 it is 62 << 7,
        // since 140 - 100 = 40 and 124 * 40 / 80 = 62. From e 70 it is 0.
        height = (FALL_STEPS * A::limitBetween(7 * d / 4 - 2 * e, 0, d) / d) << 7;
    }
    // No advance on the tick a state begins.
    if (stateStartTick != A::gameTick)
        animationTime += 512;
    if (state == STATE_DIVE)
        stretchDiveAnimation();
}

void Wrestler::stretchDiveAnimation() {
    // The clip lasts as long as the flight still does: 2 * (distance / 4 - r) / 1404
    // ticks, r being an eighth of the reach at which the dive lands.
    Wrestler& o = *opponent;
    // Quartering the offsets keeps their square within 32 bits for sqrtF.
    const std::int64_t dx = (x - o.x) / 4;
    const std::int64_t dy = (y - o.y) / 4;
    const std::int64_t squared = dx * dx + dy * dy;
    // The diver is in the ring and the opponent within the arena: |dx|, |dy| <= 30208.
    KROX_ASSERT(squared <= std::numeric_limits<std::int32_t>::max(), "dive distance out of range");
    const std::int32_t distance = A::sqrtF(
        static_cast<std::int32_t>(std::min<std::int64_t>(squared, std::numeric_limits<std::int32_t>::max())));
    const std::int32_t r = (o.isProperty(Property::STANDING) ? ACTIVE_RANGE_WRESTLER_STANDING
                                                             : ACTIVE_RANGE_WRESTLER_ON_GROUND) /
                           8;
    // The flight is left over once the quarter distance comes within r, moving 1404 per tick. The
    // 2 * ... / 1404 form gives the ticks for the rest of the flight.
    const std::int32_t remaining = 2 * (distance - A::sqrtF(r * r)) / A::sqrtF(DIVE_HALF_STEP_SQUARED);
    const std::int32_t e = A::gameTick - stateStartTick;
    // The clip lasts as long as the elapsed ticks plus the predicted remaining flight. The clip
    // time is set from the elapsed ticks directly, 89.6 per tick.
    animationLength = ticksToMs(remaining + e);
    animationTime = e * 89600 / 1000;
}

// ---------------------------------------------------------------------------
// [SECTION] The states
// ---------------------------------------------------------------------------

void Wrestler::tickLogic() {
    Wrestler& o = *opponent;
    // After any state, including those with no case, the collision pass and the FACING_OPPONENT
    // property run below.
    switch (state) {
    case STATE_STAND:
        tickStand();
        break;
    case STATE_WALK:
        tickWalk();
        break;
    case STATE_RUN:
    case STATE_RUN_AT_OPPONENT:
        tickRun();
        break;
    case STATE_DUCK:
        // The ducker faces opposite to the opponent's facing. When near, both go into the whip
        // with its sound.
        direction = (o.direction + HALF_TURN) & 511;
        if (isCollision(NEAR)) {
            setState(STATE_WHIP);
            o.setState(STATE_RECEIVE_WHIP);
            A::playSoundEffect(Sound::WHIP, 100);
        }
        break;
    case STATE_DODGE_FROM_BACK:
    case STATE_DODGE_FROM_STOMACH:
        if (isCollision(NEAR)) {
            // Dodging from the back rolls left and from the stomach rolls right. The opponent is
            // forced into the elbow drop, which the roll then dodges.
            setState(state == STATE_DODGE_FROM_BACK ? STATE_ROLL_LEFT : STATE_ROLL_RIGHT);
            o.setState(STATE_ELBOW_DROP);
        }
        break;
    case STATE_ROPE_REBOUND:
        if (ended()) {
            // It turns about and takes one run step off the ropes before running again.
            setFacingDirection(direction + HALF_TURN);
            stepForward(RUN_STEP);
            setState(STATE_RUN);
        }
        break;
    case STATE_COLLAR: {
        // A standing opponent nearby is drawn into contact position.
        if (o.isProperty(Property::STANDING) && isCollision(NEAR))
            moveToContactPosition(70, o.state == STATE_STAND);
        const std::int32_t loaded = isPlayer ? A::gameLoadedAction : A::aiLoadedAction;
        // The player's or the computer's loaded action, no longer offered, drops back to standing.
        // Only the computer turns to the opponent and fires its action at the collar's end.
        if ((availableActions & loaded) == 0) {
            setState(STATE_STAND);
        } else if (!isPlayer) {
            direction = opponentDirection;
            if (ended())
                action(A::aiLoadedAction, FULL_POWER);
        }
        break;
    }
    case STATE_STRIKE:
    case STATE_COUNTER_STRIKE:
    case STATE_RECEIVE_COUNTER_STRIKE:
    case STATE_STAND_POSE:
    case STATE_STAND_UP_BACK:
    case STATE_STAND_UP_STOMACH:
    case STATE_STOMP:
    case STATE_GRAPPLE_REVERSED:
    case STATE_COUNTER_STRIKE_2:
    case STATE_GRAPPLE_MOVE_1:
    case STATE_RECEIVE_GRAPPLE_MOVE_1:
    case STATE_SHOVE:
    case STATE_RECEIVE_SHOVE:
    case STATE_BODY_PUNCH:
    case STATE_RECEIVE_BODY_PUNCH:
    case STATE_HARD_GRAPPLE_MOVE_1:
        if (ended())
            setState(STATE_STAND);
        break;
    case STATE_RECEIVE_STRIKE:
        if (ended()) {
            // Struck with a weapon, or shown falling: down on the back.
            if (o.isProperty(Property::HOLDS_WEAPON) || animation == C::FALL) {
                setState(STATE_LYING_ON_BACK);
                stepBack(Arena::HALF_CONTACT_DISTANCE);
            } else {
                setState(STATE_STAND);
            }
        }
        break;
    case STATE_CLOTHESLINE_CHARGE:
        tickCharge(A::ACTION_CLOTHESLINE);
        break;
    case STATE_ELBOW_DROP_CHARGE:
        tickCharge(A::ACTION_ELBOW_DROP);
        break;
    case STATE_SPEAR_CHARGE:
        tickCharge(A::ACTION_SPEAR);
        break;
    case STATE_AWAIT_CLOTHESLINE:
    case STATE_AWAIT_SPEAR:
        // These wait only while the opponent is still running at them.
        if (o.state != STATE_RUN_AT_OPPONENT)
            setState(STATE_STAND);
        break;
    case STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_BACK:
        if (o.state != STATE_RUN_AT_OPPONENT)
            setState(STATE_LYING_ON_BACK);
        break;
    case STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_STOMACH:
        if (o.state != STATE_RUN_AT_OPPONENT)
            setState(STATE_LYING_ON_STOMACH);
        break;
    case STATE_CLOTHESLINE:
        // The clothesline moves on every tick, including its last.
        stepForward(RUN_STEP);
        if (ended()) {
            A::setCameraShake(4, 9);
            // A clothesline thrown on the run runs on.
            const bool onTheRun =
                inStates(previousState, {STATE_RUN, STATE_RUN_AT_OPPONENT, STATE_CLOTHESLINE_CHARGE});
            // It runs on only after a run or a charge, and only when not tired.
            setState(onTheRun && !isProperty(Property::TIRED) ? STATE_RUN : STATE_STAND);
        }
        break;
    case STATE_RECEIVE_CLOTHESLINE:
        if (ended()) {
            setState(STATE_LYING_ON_BACK);
            stepBack(CLOTHESLINE_FALL);
        }
        break;
    case STATE_ELBOW_DROP:
        if (!hasStateEnded(stateDuration / 2))
            stepForward(ELBOW_DROP_STEP);
        // The computer clears its intention on every tick of the drop.
        if (!isPlayer)
            A::setAIState(0);
        if (ended())
            setState(STATE_ROLL_AFTER_ELBOW_DROP);
        break;
    case STATE_RECEIVE_GROUND_HIT:
    case STATE_RECEIVE_STOMP:
        if (ended())
            setState(previousState);
        break;
    case STATE_LYING_ON_BACK:
    case STATE_LYING_ON_STOMACH:
        tickLying();
        break;
    case STATE_ROLL_LEFT:
    case STATE_ROLL_RIGHT: {
        const std::int32_t side = state == STATE_ROLL_LEFT ? -QUARTER_TURN : QUARTER_TURN;
        // The step per tick is ROLL_DISTANCE / stateDuration / 2. For example, a duration of 30
        // gives 1024 a tick and 30720 over the roll.
        moveAlong(direction + side, (ROLL_DISTANCE / stateDuration) / 2);
        if (ended()) {
            // From the back onto the stomach, and the other way; an elbow drop missed.
            const bool fromBack =
                previousState == STATE_DODGE_FROM_BACK || previousState == STATE_LYING_ON_BACK;
            // Read before this wrestler's own state change. The sound plays only while the
            // opponent is in the elbow drop.
            const bool dodged = o.state == STATE_ELBOW_DROP;
            setState(fromBack ? STATE_LYING_ON_STOMACH : STATE_LYING_ON_BACK);
            if (dodged)
                A::playSoundEffect(Sound::ELBOW_DROP, 100);
        }
        break;
    }
    case STATE_ROLL_AWAY_ON_BACK:
    case STATE_ROLL_OUT_OF_PIN:
    case STATE_ROLL_AFTER_ELBOW_DROP:
        // All three rolls go to the -QUARTER_TURN side at the same rate as the side rolls.
        moveAlong(direction - QUARTER_TURN, (ROLL_DISTANCE / stateDuration) / 2);
        if (!ended())
            break;
        if (state == STATE_ROLL_AFTER_ELBOW_DROP) {
            setState(STATE_LYING_ON_STOMACH);
        } else if (state == STATE_ROLL_OUT_OF_PIN && tutorial::getsUpAfterPin(*this)) {
            // The pin tutorial has the player get up at once.
            setState(STATE_LYING_ON_BACK);
            action(A::ACTION_STAND_UP, FULL_POWER);
        } else {
            // Lying on the back with recovery set, so tickLying ignores input until
            // GET_UP_RECOVERY has passed.
            recoveryUntilTick = A::gameTick + GET_UP_RECOVERY;
            setState(STATE_LYING_ON_BACK);
        }
        break;
    case STATE_APPROACH_RING_EDGE: {
        // To the ropes of the nearest side, inside or outside of them.
        const std::int32_t side = getRingDirection();
        const bool inRing = isCollision(IN_RING);
        const std::int32_t edge = inRing ? Arena::RING_LIMIT : Arena::APRON;
        std::int32_t tx = x;
        std::int32_t ty = y;
        // Ring directions 0, 128 and 256 are +x, +y and -x, and any other value is -y. Only that
        // axis moves to the edge; the other coordinate stays.
        switch (side) {
        case 0:
            tx = edge;
            break;
        case 128:
            ty = edge;
            break;
        case 256:
            tx = -edge;
            break;
        default:
            ty = -edge;
            break;
        }
        if (isMovedTo(tx, ty, stateDuration)) {
            // Inside, it faces outward toward that side. Outside, it faces back toward the ring.
            direction = (side + (inRing ? 0 : HALF_TURN)) & 511;
            setState(inRing ? STATE_EXIT_RING : STATE_ENTER_RING);
        }
        break;
    }
    case STATE_ENTER_RING:
    case STATE_EXIT_RING:
    case STATE_EXIT_RING_LEFT:
    case STATE_EXIT_RING_RIGHT:
        if (ended()) {
            const std::int32_t side = getRingDirection();
            moveAlong(side, Arena::HALF_CONTACT_DISTANCE);
            setFacingDirection(side + HALF_TURN);
            setState(STATE_STAND);
            // The side flag is flipped here at the end of the crossing.
            collisionFlags ^= IN_RING;
        }
        break;
    case STATE_CLIMB_CORNER: {
        // knockedUntilTick grows by 2 a tick while the clock moves by 1, so the opponent's knocked
        // time lengthens for as long as the climb lasts.
        o.knockedUntilTick += 2;
        const std::int32_t post = Arena::CORNER_POST;
        std::int32_t px = post;
        std::int32_t py = post;
        // Without any of the three corner flags, the post is the +x, +y one.
        if (isCollision(CORNER_PLUS_X_MINUS_Y)) {
            py = -post;
        } else if (isCollision(CORNER_MINUS_X_PLUS_Y)) {
            px = -post;
        } else if (isCollision(CORNER_MINUS_X_MINUS_Y)) {
            px = -post;
            py = -post;
        }
        if (isMovedTo(px, py, stateDuration)) {
            // It faces along the line from the ring centre through the post.
            direction = A::angle(px, py);
            setState(STATE_ON_CORNER);
        }
        break;
    }
    case STATE_ON_CORNER:
        o.knockedUntilTick += 2;
        if (ended()) {
            // The opponent is turned to the nearest cardinal angle of the diver's facing.
            o.direction = A::getNearestCardinalAngle(direction);
            setState(STATE_DIVE);
        }
        break;
    case STATE_DIVE:
        // It flies at RUN_STEP toward the opponent until touching, then lands.
        if (!isCollision(TOUCHING))
            moveAlong(opponentDirection, RUN_STEP);
        else
            landDive();
        break;
    case STATE_KNOCKED_DOWN:
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_3:
        if (ended())
            setState(STATE_LYING_ON_BACK);
        break;
    case STATE_SIDESTEP:
        moveAlong(direction + SIDESTEP_TURN, WALK_STEP);
        if (ended())
            setState(STATE_STAND);
        break;
    case STATE_DIVE_LANDING:
        // It slides on toward the opponent, then turns by LANDING_TURN and lies on its stomach.
        moveAlong(opponentDirection, RUN_STEP);
        if (ended()) {
            setFacingDirection(direction + LANDING_TURN);
            setState(STATE_LYING_ON_STOMACH);
        }
        break;
    case STATE_RECOVER:
        changeStamina(RECOVER_GAIN);
        // It stops at a full meter or at the state's end, whichever comes first.
        if (stamina >= METER_FULL || ended())
            setState(STATE_STAND);
        break;
    case STATE_SHOWBOAT: {
        const std::int32_t c = moveValue(MoveId::SHOWBOAT, MoveColumn::SPECIAL_GAIN);
        // The gain comes each tick. For example, c 40 with attributes[3] 6 gives (240 + 80) >> 2 =
        // 80, then 8.
        gainSpecial(((c * attributes[3] + 2 * c) >> 2) / 10);
        if (ended()) {
            if (isPlayer)
                ++A::fcShowboatCounter;
            setState(STATE_STAND);
        }
        break;
    }
    case STATE_PICK_UP_WEAPON:
        // It faces the weapon on every tick. Only at the end is the weapon marked held.
        direction = A::angle(A::weaponX[weaponIndex] - x, A::weaponY[weaponIndex] - y);
        if (ended()) {
            setProperty(Property::HOLDS_WEAPON, true);
            A::weaponState[weaponIndex] = WEAPON_HELD;
            setState(STATE_STAND);
        }
        break;
    case STATE_DROP_WEAPON:
        if (ended()) {
            setProperty(Property::HOLDS_WEAPON, false);
            // Dropped at the wrestler's own position, height and drawn facing.
            A::dropWeapon(weaponIndex, x, y, height, false, displayDirection);
            setState(STATE_STAND);
        }
        break;
    case STATE_GRAPPLE:
    case STATE_HARD_GRAPPLE:
        // Only the computer chooses a move here.
        if (!isPlayer)
            computerGrapple();
        break;
    case STATE_GRAPPLED:
        // The computer breaks free after GRAPPLED_PATIENCE, and the tutorial is told of it.
        if (!isPlayer && hasStateEnded(GRAPPLED_PATIENCE)) {
            reverse();
            tutorial::grappleBroken();
        }
        break;
    case STATE_HOLD_SETUP:
    case STATE_PIN_SETUP: {
        // Into place in front of the opponent, facing the way it faces back.
        const std::int32_t tx = o.x + A::cos(o.direction, Arena::CONTACT_DISTANCE);
        const std::int32_t ty = o.y + A::sin(o.direction, Arena::CONTACT_DISTANCE);
        x += ((tx - x) * SETUP_EASING) >> 8;
        y += ((ty - y) * SETUP_EASING) >> 8;
        const std::int32_t turn = A::angleDifference((o.direction + HALF_TURN) & 511, direction);
        direction = (direction + ((turn * SETUP_EASING) >> 8)) & 511;
        if (ended()) {
            const bool hold = state == STATE_HOLD_SETUP;
            // Both wrestlers move on together at the setup's end.
            setState(hold ? STATE_HOLD : STATE_PIN);
            o.setState(hold ? STATE_IN_HOLD : STATE_PINNED);
        }
        break;
    }
    case STATE_HOLD:
        tickSubmission();
        break;
    case STATE_PIN:
        tickPin();
        break;
    case STATE_SPEAR:
        stepForward(RUN_STEP);
        if (ended())
            setState(STATE_LYING_ON_STOMACH);
        break;
    case STATE_RECEIVE_SPEAR:
    case STATE_CRASH:
        if (ended()) {
            setState(STATE_LYING_ON_BACK);
            stepBack(Arena::HALF_CONTACT_DISTANCE);
        }
        break;
    case STATE_WHIP:
        if (ended()) {
            // Both turn away from each other's side; the opponent runs off ahead.
            const std::int32_t away = A::getNearestCardinalAngle(direction + HALF_TURN);
            setFacingDirection(away);
            o.setFacingDirection(away);
            // Whipped at the ropes or the barrier, the runner starts at the limit of its
            // area, not past it (the collision pass clamps only in its own step).
            const std::int32_t limit = o.isCollision(IN_RING) ? Arena::RING_LIMIT : Arena::BARRIER_LIMIT;
            // Each axis is clamped separately to the square limit of the runner's area.
            o.x = A::limitBetween(x + A::cos(away, Arena::HALF_CONTACT_DISTANCE), -limit, limit);
            o.y = A::limitBetween(y + A::sin(away, Arena::HALF_CONTACT_DISTANCE), -limit, limit);
            // The runner cannot act from STATE_STAND until WHIP_RECOVERY has passed.
            o.recoveryUntilTick = A::gameTick + WHIP_RECOVERY;
            o.setState(STATE_RUN);
            setState(STATE_STAND);
        }
        break;
    case STATE_RECEIVE_WHIP:
        // Halves the gap to a point HALF_CONTACT_DISTANCE ahead of the whipper on each tick. For
        // example, 1000 becomes 500, then 250.
        x += (o.x + A::cos(o.direction, Arena::HALF_CONTACT_DISTANCE) - x) >> 1;
        y += (o.y + A::sin(o.direction, Arena::HALF_CONTACT_DISTANCE) - y) >> 1;
        break;
    case STATE_LIFT:
        if (ended()) {
            setState(STATE_CARRY);
            o.setState(STATE_CARRIED);
            // Starts the count that tickCarry checks against CARRY_LIMIT.
            carryStartTick = A::gameTick;
        }
        break;
    case STATE_CARRY:
    case STATE_CARRY_WALK:
        tickCarry();
        break;
    case STATE_CARRIED:
    case STATE_CARRIED_WALK:
        // The carried wrestler follows the carrier's position exactly, facing the opposite way.
        x = o.x;
        y = o.y;
        direction = (o.direction + HALF_TURN) & 511;
        break;
    case STATE_THROW:
        // The thrower is held CONTACT_DISTANCE behind the opponent along its own facing.
        x = o.x - A::cos(direction, Arena::CONTACT_DISTANCE);
        y = o.y - A::sin(direction, Arena::CONTACT_DISTANCE);
        if (ended()) {
            setState(STATE_STAND);
            o.setState(STATE_LYING_ON_BACK);
        }
        break;
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_1:
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_2:
        if (ended()) {
            // It turns about before lying down, on the back after the first move and on the
            // stomach after the second.
            setFacingDirection(direction + HALF_TURN);
            setState(state == STATE_RECEIVE_HARD_GRAPPLE_MOVE_1 ? STATE_LYING_ON_BACK
                                                                : STATE_LYING_ON_STOMACH);
        }
        break;
    case STATE_HARD_GRAPPLE_MOVE_2:
        if (ended()) {
            stepBack(Arena::HALF_CONTACT_DISTANCE);
            setState(STATE_LYING_ON_BACK);
        }
        break;
    case STATE_HARD_GRAPPLE_MOVE_3:
        if (ended()) {
            setState(STATE_STAND);
            A::setCameraShake(13, 18);
        }
        break;
    case STATE_FINISHER:
        if (ended())
            leaveFinisher();
        break;
    case STATE_RECEIVE_FINISHER:
        if (ended())
            leaveReceivedFinisher();
        break;
    default:
        // Moved on by the partner: 43, 56, 58, 60, 62, 78, 82.
        break;
    }
    // Collisions are found after the state has moved the wrestler, and the facing property is set
    // from the result.
    findCollisions();
    setProperty(Property::FACING_OPPONENT, isFacingOpponent());
}

// ---------------------------------------------------------------------------
// [SECTION] Standing, walking, lying, charging, carrying
// ---------------------------------------------------------------------------

void Wrestler::tickStand() {
    // Set before the knocked and recovery checks, so the pose updates even while input is blocked.
    animation = getAnimationForState(STATE_STAND);
    if (isProperty(Property::KNOCKED) || recovering())
        return;
    if (!isPlayer) {
        computerStand();
        return;
    }
    // Held keys walk. A double tap with no key held runs, unless holding a weapon or tired. The
    // inputs are then reset so that the tap is not read again.
    if (A::gameKeys != 0) {
        setState(STATE_WALK);
    } else if (A::gameKeysDoubleTapped != 0 && !isProperty(Property::WEAPON_OR_TIRED)) {
        direction = A::getKeyDirection(A::gameKeysDoubleTapped);
        setState(STATE_RUN);
        A::resetGameKeyPressings();
        A::resetAllKeys();
        A::resetAllActions();
    }
}

void Wrestler::tickWalk() {
    if (!isPlayer) {
        computerWalk();
        return;
    }
    // Same as standing, except that with no input at all the walk returns to standing.
    if (A::gameKeys != 0) {
        walk(A::gameKeyAngle);
        return;
    }
    if (A::gameKeysDoubleTapped != 0 && !isProperty(Property::WEAPON_OR_TIRED)) {
        direction = A::getKeyDirection(A::gameKeysDoubleTapped);
        setState(STATE_RUN);
        A::resetGameKeyPressings();
        A::resetAllKeys();
        A::resetAllActions();
    } else {
        setState(STATE_STAND);
    }
}

void Wrestler::walk(std::int32_t m) {
    Wrestler& o = *opponent;
    std::int32_t base = WALK_STEP;
    // Squaring up needs the opponent to be near, both to be standing and both on the same side of
    // the ropes.
    if (isCollision(NEAR) && isProperty(Property::STANDING) && o.isProperty(Property::STANDING) &&
        sameSide()) {
        // Squared up to a near opponent: facing it, stepping sideways or backing away.
        direction = opponentDirection;
        const std::int32_t difference = A::angleDifference(m, opponentDirection);
        // For example, a difference of 100 strafes at WALK_STEP, while 200 backs away at
        // BACKING_STEP with the other strafe animation. The move is always along m.
        const bool backing = A::abs(difference) > 2 * STRAFE_ANGLE;
        base = backing ? BACKING_STEP : WALK_STEP;
        if (difference > STRAFE_ANGLE)
            animation = backing ? C::STRAFE_LEFT : C::STRAFE_RIGHT;
        else if (difference < -STRAFE_ANGLE)
            animation = backing ? C::STRAFE_RIGHT : C::STRAFE_LEFT;
        else
            animation = 5;
    } else {
        direction = m;
        animation = 5;
    }
    moveAlong(m, calculateSpeed(base));
    // A computer no longer than at the start of the previous tick is taken as stuck, and its
    // intention is cleared.
    if (!isPlayer && x == previousX && y == previousY)
        A::setAIState(0);
}

void Wrestler::tickLying() {
    animation = getAnimationForState(state);
    if (isProperty(Property::KNOCKED) || recovering())
        return;
    if (!isPlayer) {
        computerLying();
        return;
    }
    // The joystick pushed to a side rolls that way; getting up is an action.
    if (A::gameKeys == 0)
        return;
    // For example, a push of 128 lies in the band of 60 to 198 and rolls right.
    const std::int32_t push = A::angleDifference(A::gameKeyAngle, direction);
    if (push <= -ROLL_PUSH_MIN && push >= -ROLL_PUSH_MAX)
        setState(STATE_ROLL_LEFT);
    else if (push >= ROLL_PUSH_MIN && push <= ROLL_PUSH_MAX)
        setState(STATE_ROLL_RIGHT);
}

void Wrestler::tickCharge(std::int32_t bit) {
    // An opponent on the other side of the ropes can never be reached: the charge ends
    // rather than run into the ropes for ever.
    if (!sameSide()) {
        setState(STATE_STAND);
        return;
    }
    moveAlong(opponentDirection, RUN_STEP);
    displayDirection = opponentDirection;
    if (isCollision(TOUCHING))
        action(bit, strikePower(bit));
}

std::int32_t Wrestler::strikePower(std::int32_t bit) {
    if (!isPlayer)
        return FULL_POWER;
    // For example, a collarAngle of 10 gives 160 for the elbow drop and 80 otherwise.
    return A::collarAngle << (bit == A::ACTION_ELBOW_DROP ? 4 : 3);
}

void Wrestler::tickCarry() {
    Wrestler& o = *opponent;
    // Counted from carryStartTick, so walking with the opponent does not extend the carry.
    if (A::gameTick - carryStartTick >= CARRY_LIMIT) {
        action(A::ACTION_THROW, FULL_POWER);
        return;
    }
    if (state == STATE_CARRY_WALK)
        changeStamina(-CARRY_WALK_COST);
    if (!isPlayer) {
        if (state == STATE_CARRY)
            computerCarry();
        else
            computerCarryWalk();
        return;
    }
    // Without keys, both wrestlers stop walking. The first tick with keys only starts the walk;
    // later ticks move along the key angle.
    if (A::gameKeys == 0) {
        if (state == STATE_CARRY_WALK) {
            setState(STATE_CARRY);
            o.setState(STATE_CARRIED);
        }
    } else if (state == STATE_CARRY) {
        setState(STATE_CARRY_WALK);
        o.setState(STATE_CARRIED_WALK);
    } else {
        direction = A::gameKeyAngle;
        moveAlong(A::gameKeyAngle, calculateSpeed(WALK_STEP));
    }
}

} // namespace defaultpkg

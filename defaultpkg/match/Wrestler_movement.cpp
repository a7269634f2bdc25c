// The wrestler on the arena floor: start positions and facings, the collision pass that
// sorts the position into areas and keeps the wrestler where it may stand and apart
// from the opponent, the contact pose, walking to a point, and the tests for moving,
// running and crossing the ropes.

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using namespace CollisionFlag;

constexpr std::int32_t FACING_TOLERANCE = 49;
// Within 2048 units a walk has arrived.
constexpr std::int64_t ARRIVED_SQUARED = 2048 * 2048;

std::int64_t squared(std::int64_t v) {
    return v * v;
}

bool inStates(std::int32_t s, std::initializer_list<std::int32_t> states) {
    for (std::int32_t t : states)
        if (s == t)
            return true;
    return false;
}

bool inRange(std::int32_t s, std::int32_t first, std::int32_t last) {
    return s >= first && s <= last;
}

bool enteringOrExiting(std::int32_t s) {
    return inRange(s, Wrestler::STATE_ENTER_RING, Wrestler::STATE_EXIT_RING_RIGHT);
}

// Holds, pins, rolls, ring entry and exit, spears and clotheslines resolve their own
// positions: the pair is not pushed apart.
bool skipsContact(const Wrestler& w, const Wrestler& o) {
    using W = Wrestler;
    const std::int32_t s = w.state;
    const bool own = inStates(s, {W::STATE_CLOTHESLINE, W::STATE_RECEIVE_CLOTHESLINE, W::STATE_ELBOW_DROP,
                                  W::STATE_RECEIVE_GROUND_HIT, W::STATE_DIVE_LANDING, W::STATE_SPEAR,
                                  W::STATE_RECEIVE_SPEAR}) ||
                     inRange(s, W::STATE_ROLL_AWAY_ON_BACK, W::STATE_ROLL_AFTER_ELBOW_DROP) ||
                     enteringOrExiting(s) || inRange(s, W::STATE_HOLD_SETUP, W::STATE_PINNED);
    const std::int32_t t = o.state;
    const bool other = inRange(t, W::STATE_ROLL_AWAY_ON_BACK, W::STATE_ROLL_AFTER_ELBOW_DROP) ||
                       enteringOrExiting(t) || t == W::STATE_DIVE_LANDING;
    return own || other;
}

bool running(std::int32_t s) {
    return s == Wrestler::STATE_RUN || s == Wrestler::STATE_RUN_AT_OPPONENT;
}

// Brings a pushed or bounced wrestler back where the arena lets it stand: within the
// ring's limit in the ring; outside, within the barriers' limit and off the apron
// (onto the line of the nearest side).
void keepOnFloor(std::int32_t& x, std::int32_t& y, bool inRing) {
    if (inRing) {
        x = A::limitBetween(x, -Arena::RING_LIMIT, Arena::RING_LIMIT);
        y = A::limitBetween(y, -Arena::RING_LIMIT, Arena::RING_LIMIT);
        return;
    }
    x = A::limitBetween(x, -Arena::BARRIER_LIMIT, Arena::BARRIER_LIMIT);
    y = A::limitBetween(y, -Arena::BARRIER_LIMIT, Arena::BARRIER_LIMIT);
    if (A::abs(x) >= Arena::APRON || A::abs(y) >= Arena::APRON)
        return;
    if (A::abs(x) > A::abs(y))
        x = x >= 0 ? Arena::APRON : -Arena::APRON;
    else
        y = y >= 0 ? Arena::APRON : -Arena::APRON;
}

// The bounce from the axes' distances past the limit at the start of the step (ax, ay),
// along the nearest cardinal direction of where the wrestler now stands.
void bounceBack(Wrestler& w, std::int32_t ax, std::int32_t ay, bool inRing) {
    const std::int32_t e = inRing ? Arena::HALF_CONTACT_DISTANCE : -Arena::HALF_CONTACT_DISTANCE;
    const std::int32_t ex = ax + e - Arena::CORNER_CENTRE;
    const std::int32_t ey = ay + e - Arena::CORNER_CENTRE;
    const bool bounce = inRing ? (ex > 0 || ey > 0) : (ex < 0 && ey < 0);
    if (!bounce)
        return;
    const std::int32_t cardinal = A::getNearestCardinalAngle(A::angle(w.x, w.y));
    const std::int32_t mx = A::cos(cardinal, ex) >> 1;
    const std::int32_t my = A::sin(cardinal, ey) >> 1;
    w.x -= mx;
    w.y -= my;
    if (w.isCollision(CollisionFlag::TOUCHING)) {
        w.opponent->x -= mx;
        w.opponent->y -= my;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Placing and facing
// ---------------------------------------------------------------------------

void Wrestler::moveToStartingLocation() {
    x = isPlayer ? -Arena::RING_FLOOR_HEIGHT : Arena::RING_FLOOR_HEIGHT;
    y = 0;
    direction = displayDirection = isPlayer ? 0 : 256;
    height = Arena::RING_FLOOR_HEIGHT;
    previousX = x;
    previousY = y;
}

void Wrestler::setFacingDirection(std::int32_t d) {
    direction = displayDirection = d & 511;
}

bool Wrestler::isFacingOpponent() {
    return A::abs(A::angleDifference(direction, opponentDirection)) <= FACING_TOLERANCE;
}

std::int32_t Wrestler::getRingDirection() {
    return collisionFlags & RING_SIDE;
}

bool Wrestler::isCollision(std::int32_t mask) {
    return (collisionFlags & mask) != 0;
}

bool Wrestler::isMovedTo(std::int32_t tx, std::int32_t ty, std::int32_t ticks) {
    const std::int64_t dx = static_cast<std::int64_t>(tx) - x;
    const std::int64_t dy = static_cast<std::int64_t>(ty) - y;
    if ((ticks != -1 && hasStateEnded(ticks)) || squared(dx) + squared(dy) < ARRIVED_SQUARED) {
        x = tx;
        y = ty;
        return true;
    }
    direction = A::angle(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    x += A::cos(direction, WALK_STEP);
    y += A::sin(direction, WALK_STEP);
    return false;
}

void Wrestler::moveToContactPosition(std::int32_t t, bool both) {
    Wrestler& o = *opponent;
    const std::int32_t mx = (x + o.x) >> 1;
    const std::int32_t my = (y + o.y) >> 1;
    const std::int32_t a = opponentDirection;
    const std::int32_t ox = A::cos(a, Arena::HALF_CONTACT_DISTANCE);
    const std::int32_t oy = A::sin(a, Arena::HALF_CONTACT_DISTANCE);
    x += ((mx - ox - x) * t) >> 8;
    y += ((my - oy - y) * t) >> 8;
    direction = (direction + ((t * (A::angleDifference(a, direction) >> 1)) >> 8)) & 511;
    if (!both)
        return;
    o.x += ((mx + ox - o.x) * t) >> 8;
    o.y += ((my + oy - o.y) * t) >> 8;
    o.direction =
        (o.direction + ((t * (A::angleDifference(o.opponentDirection, o.direction) >> 1)) >> 8)) & 511;
}

// ---------------------------------------------------------------------------
// [SECTION] Collisions
// ---------------------------------------------------------------------------

void Wrestler::findCollisions() {
    Wrestler& o = *opponent;
    const std::int32_t ax = A::abs(x);
    const std::int32_t ay = A::abs(y);
    collisionFlags &= IN_RING;
    const bool inRing = isCollision(IN_RING);

    // The nearest side of the ring, as the direction pointing at it.
    std::int32_t side;
    if (ax > ay)
        side = x >= 0 ? 0 : 256;
    else
        side = y >= 0 ? 128 : 384;
    collisionFlags |= side;
    if (ax < Arena::ROPE_SQUARE && ay < Arena::ROPE_SQUARE)
        collisionFlags |= INSIDE_ROPES;

    const std::int32_t c = Arena::CORNER_CENTRE;
    const std::int32_t r = Arena::CORNER_RADIUS;
    if (A::circleCollision(-c, -c, x, y, r))
        collisionFlags |= CORNER_MINUS_X_MINUS_Y;
    if (A::circleCollision(c, -c, x, y, r))
        collisionFlags |= CORNER_PLUS_X_MINUS_Y;
    if (A::circleCollision(-c, c, x, y, r))
        collisionFlags |= CORNER_MINUS_X_PLUS_Y;
    if (A::circleCollision(c, c, x, y, r))
        collisionFlags |= CORNER_PLUS_X_PLUS_Y;

    // The lowest slot of a lying weapon under the wrestler.
    if (!isProperty(WrestlerProperty::HOLDS_WEAPON)) {
        for (std::int32_t i = 0; i < A::weaponCount; ++i) {
            if (A::weaponState[i] == WEAPON_LYING &&
                A::circleCollision(A::weaponX[i], A::weaponY[i], x, y, Arena::WEAPON_REACH)) {
                collisionFlags |= ON_WEAPON;
                weaponIndex = i;
                break;
            }
        }
    }

    const bool xInside = ax < Arena::ROPE_SQUARE;
    const bool yInside = ay < Arena::ROPE_SQUARE;
    if (xInside != yInside && ax < Arena::RING_EDGE_BAND_END && ay < Arena::RING_EDGE_BAND_END &&
        (ax >= Arena::RING_EDGE_BAND_START || ay >= Arena::RING_EDGE_BAND_START))
        collisionFlags |= RING_EDGE;

    if (inRing) {
        if (ax >= Arena::RING_LIMIT || ay >= Arena::RING_LIMIT)
            collisionFlags |= AT_LIMIT;
        x = A::limitBetween(x, -Arena::RING_LIMIT, Arena::RING_LIMIT);
        y = A::limitBetween(y, -Arena::RING_LIMIT, Arena::RING_LIMIT);
    } else {
        x = A::limitBetween(x, -Arena::BARRIER_LIMIT, Arena::BARRIER_LIMIT);
        y = A::limitBetween(y, -Arena::BARRIER_LIMIT, Arena::BARRIER_LIMIT);
        collisionFlags &= ~CORNERS;
        if (ax >= Arena::BARRIER_BAND || ay >= Arena::BARRIER_BAND)
            collisionFlags |= AT_BARRIER;
        if (ax >= Arena::BARRIER_LIMIT || ay >= Arena::BARRIER_LIMIT) {
            collisionFlags |= AT_BARRIER_LIMIT;
        } else if (ax < Arena::APRON && ay < Arena::APRON) {
            // The apron pushes the wrestler back onto its side's line.
            switch (side) {
            case 0:
                x = Arena::APRON;
                break;
            case 128:
                y = Arena::APRON;
                break;
            case 256:
                x = -Arena::APRON;
                break;
            default:
                y = -Arena::APRON;
                break;
            }
            collisionFlags |= AT_LIMIT;
        }
    }

    // Walking through the ropes, the wrestler is already on the other side's grid.
    const bool gridInRing = inRing != enteringOrExiting(state);
    gridIndex = A::aiConvertToGridIndex(x, y, gridInRing);

    if (skipsContact(*this, o))
        return;

    // A running pair meets in a zone stretched along the opponent's facing.
    std::int32_t dx = o.x - x;
    std::int32_t dy = o.y - y;
    std::int32_t pushX = Arena::CONTACT_DISTANCE;
    std::int32_t pushY = Arena::CONTACT_DISTANCE;
    if (running(state) || running(o.state)) {
        const std::int32_t facing = A::getNearestCardinalAngle(o.direction);
        if (facing == 128 || facing == 384) {
            dy *= 2;
            pushY = Arena::HALF_CONTACT_DISTANCE;
        } else {
            dx *= 2;
            pushX = Arena::HALF_CONTACT_DISTANCE;
        }
    }

    if (state == STATE_CARRIED || state == STATE_CARRIED_WALK) {
        x = o.x + A::cos(o.direction, Arena::CONTACT_DISTANCE);
        y = o.y + A::sin(o.direction, Arena::CONTACT_DISTANCE);
        return;
    }
    if (state == STATE_CARRY || state == STATE_CARRY_WALK)
        return;

    opponentDirection = A::angle(dx, dy);

    const bool sameSide = (collisionFlags & IN_RING) == (o.collisionFlags & IN_RING);
    const std::int64_t d2 = squared(dx) + squared(dy);
    if (sameSide && A::abs(dx) < Arena::CORNER_RADIUS && A::abs(dy) < Arena::CORNER_RADIUS &&
        d2 < squared(Arena::CORNER_RADIUS)) {
        if (!enteringOrExiting(state) && !enteringOrExiting(o.state))
            collisionFlags |= NEAR;
        if (d2 < squared(Arena::CONTACT_DISTANCE) && o.animation != 96) {
            collisionFlags |= TOUCHING;
            if (state != STATE_ELBOW_DROP_CHARGE && state != STATE_ELBOW_DROP &&
                o.state != STATE_ELBOW_DROP_CHARGE && o.state != STATE_ELBOW_DROP) {
                // The push-back distance scaled by the cosine's top 10 bits, so
                // shifted back by 10: the pair ends the whole distance apart (a
                // quarter of it would put a wrestler stepping away back beside the
                // opponent on the same tick).
                const std::int32_t away = opponentDirection + 256;
                x = o.x + ((pushX * (A::cos(away) >> 6)) >> 10);
                y = o.y + ((pushY * (A::sin(away) >> 6)) >> 10);
            }
        }
    }

    // Past the ring's limit the wrestler bounces back in; inside the apron's square it
    // is pushed further out (and a touching opponent with it). Not on the tick after
    // entering the ring.
    if (previousState != STATE_ENTER_RING)
        bounceBack(*this, ax, ay, gridInRing);
    // Pushed away from an opponent near a limit, or bounced along the other axis than
    // the one past it, the wrestler would stand past the limit (through the ropes,
    // under the apron) until its next step.
    keepOnFloor(x, y, inRing);
}

// ---------------------------------------------------------------------------
// [SECTION] What the wrestler may do
// ---------------------------------------------------------------------------

bool Wrestler::canMove() {
    return inStates(state, {STATE_STAND, STATE_WALK, STATE_RUN, STATE_LYING_ON_BACK, STATE_LYING_ON_STOMACH,
                            STATE_ROLL_LEFT, STATE_ROLL_RIGHT, STATE_CARRY, STATE_CARRY_WALK}) &&
           !isProperty(WrestlerProperty::KNOCKED) && collarMode <= 1 && recoveryUntilTick < A::gameTick;
}

bool Wrestler::canRun() {
    using namespace WrestlerProperty;
    return inStates(state, {STATE_STAND, STATE_WALK, STATE_RUN}) && !isProperty(KNOCKED) &&
           !isProperty(TIRED) && !isProperty(HOLDS_WEAPON) && collarMode <= 1 &&
           recoveryUntilTick < A::gameTick;
}

bool Wrestler::canEnterRing() {
    return (collisionFlags & (IN_RING | RING_EDGE)) == RING_EDGE &&
           inStates(state, {STATE_STAND, STATE_WALK, STATE_RUN}) && collarMode != CollarMode::REVERSAL &&
           !isProperty(WrestlerProperty::KNOCKED) && recoveryUntilTick < A::gameTick;
}

bool Wrestler::canExitRing() {
    return (collisionFlags & (IN_RING | RING_EDGE)) == (IN_RING | RING_EDGE) &&
           inStates(state, {STATE_STAND, STATE_WALK, STATE_RUN, STATE_LYING_ON_STOMACH}) &&
           collarMode != CollarMode::REVERSAL && !isProperty(WrestlerProperty::KNOCKED) &&
           recoveryUntilTick < A::gameTick;
}

void Wrestler::enterOrExitRing() {
    if (state == STATE_LYING_ON_STOMACH)
        setState(A::angleDifference(direction, getRingDirection()) < 0 ? STATE_EXIT_RING_LEFT
                                                                       : STATE_EXIT_RING_RIGHT);
    else
        setState(STATE_APPROACH_RING_EDGE);
}

} // namespace defaultpkg

// Actions and moves: what the collar offers each tick (tickActions), starting an
// action (the states of both wrestlers, sounds, messages, the weapon's wear, the
// effects that land the move later), the two sides of a move landing (performMove,
// receiveMove: stamina, special, damage, knock-outs, recoveries), and reversals.

#include <string>

#include "com/velmora/memory/Checks.h"
#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "java/io/PrintStream.h"
#include "java/lang/System.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using namespace CollisionFlag;
namespace Property = WrestlerProperty;

// A floor on the power of every action, which action() applies before anything else: a press of
// power 100 acts as 409, and volumeOf(409) gives 40900 >> 12 = 9.
constexpr std::int32_t MIN_POWER = 409; // a tenth of full power
constexpr std::int32_t THROW_DISTANCE = 12288;
// A wrestler outside the ring throws toward the ring from beyond the first, away from
// it from within the second; in between it throws the way it faces.
constexpr std::int32_t THROW_NEAR_BARRIER = 67583;
// With a coordinate of 60000 on either axis and neither beyond 67583, a wrestler outside the ring
// falls between the two limits and keeps its own facing for the throw.
constexpr std::int32_t THROW_NEAR_APRON = 59392;
// Thrown beyond this on either axis, a wrestler lands outside the ring.
constexpr std::int32_t THROWN_OUT = 40960;
// Added to half the power and taken from the weapon's health on each landed strike or stomp: at
// power 2048 a weapon loses 1024 + 2048 = 3072.
constexpr std::int32_t WEAPON_WEAR = 2048;
// Ticks that a wrestler who ran or dropped at a dodging or ducking opponent must wait before it
// can reverse (see canReverse).
constexpr std::int32_t RUN_REVERSAL_RECOVERY = 108;

// The opponent states a strike or a kick can reach.
bool strikeable(std::int32_t s) {
    // The callers use this both to check that a strike connects and to let the computer swing only
    // when it would.
    switch (s) {
    case Wrestler::STATE_STAND:
    case Wrestler::STATE_WALK:
    case Wrestler::STATE_RUN:
    case Wrestler::STATE_RUN_AT_OPPONENT:
    case Wrestler::STATE_COLLAR:
    case Wrestler::STATE_LYING_ON_BACK:
    case Wrestler::STATE_LYING_ON_STOMACH:
    case Wrestler::STATE_RECOVER:
    case Wrestler::STATE_SHOWBOAT:
    case Wrestler::STATE_GRAPPLED:
        return true;
    default:
        return false;
    }
}

std::int32_t flagOf(const Wrestler& w) {
    // The flag that createFxMove takes to tell which wrestler an effect belongs to.
    return w.isPlayer ? A::FX_TRUE : A::FX_FALSE;
}

std::int32_t volumeOf(std::int32_t power) {
    // Scales power to a volume out of 100: 4096 gives 100, 2048 gives 50.
    return power * 100 >> 12;
}

// The action button lets go: a held press ends here, not by the next touch.
void releaseActionControls() {
    // The third flag marks the release as made here, so the pressed state is not reset again
    // later.
    A::gameSecondaryAction = false;
    A::gameActionButtonPressed = false;
    A::gameActionButtonPressedFalseSetElsewhere = true;
}

std::int32_t halvedRecovery(std::int32_t until) {
    // In the unbeatable-sergeant mode a recovery lasts half as long: at gameTick 1000 with until
    // 1100 it ends at 1050. Otherwise until is returned as it is.
    return A::unbeatableSergeant ? A::gameTick + ((until - A::gameTick) >> 1) : until;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] What the collar offers
// ---------------------------------------------------------------------------

void Wrestler::tickActions() {
    Wrestler& o = *opponent;
    // Both are cleared first, so any early return below leaves nothing offered.
    availableActions = 0;
    collarMode = CollarMode::IDLE;
    switch (state) {
    // Pins and holds are checked before anything else, and offer their mini-game only when the
    // rules do not score pins.
    case STATE_PIN:
    case STATE_PINNED:
        if (!pinsScore(A::matchRules))
            collarMode = CollarMode::PIN;
        return;
    case STATE_HOLD:
    case STATE_IN_HOLD:
        if (!pinsScore(A::matchRules))
            collarMode = CollarMode::SUBMISSION;
        return;
    default:
        break;
    }
    // The opponent's attack states open a reversal window before the knock and recovery check, so
    // a knocked or recovering wrestler still gets the REVERSAL mode.
    switch (o.state) {
    case STATE_RUN_AT_OPPONENT:
    case STATE_COLLAR:
    case STATE_CLIMB_CORNER:
    case STATE_ON_CORNER:
    case STATE_DIVE:
        collarMode = CollarMode::REVERSAL; // a reversal window
        return;
    default:
        break;
    }
    // From here on nothing is offered to a knocked or recovering wrestler: collarMode stays IDLE
    // and availableActions stays 0.
    if (isProperty(Property::KNOCKED) || recovering())
        return;
    switch (state) {
    case STATE_LIFT:
    case STATE_CARRY:
    case STATE_CARRY_WALK:
        collarMode = CollarMode::FREE;
        // A lifted or carried opponent can only be thrown.
        availableActions = A::ACTION_THROW;
        return;
    case STATE_STAND:
    case STATE_WALK:
    case STATE_COLLAR:
        collarMode = CollarMode::FREE;
        offerActions();
        return;
    case STATE_RUN:
    case STATE_RUN_AT_OPPONENT:
    case STATE_ROPE_REBOUND:
        if (isProperty(Property::FACING_OPPONENT) && sameSide() &&
            (o.state < STATE_APPROACH_RING_EDGE || o.state > STATE_EXIT_RING_RIGHT)) {
            collarMode = CollarMode::FREE;
            availableActions = o.isProperty(Property::STANDING) ? A::ACTION_CLOTHESLINE | A::ACTION_SPEAR
                                                                : A::ACTION_ELBOW_DROP;
        }
        return;
    case STATE_GRAPPLE:
        collarMode = CollarMode::GRAPPLE;
        availableActions = GRAPPLE_MOVES;
        return;
    case STATE_HARD_GRAPPLE:
        collarMode = CollarMode::HARD_GRAPPLE;
        availableActions = HARD_GRAPPLE_MOVES;
        return;
    case STATE_LYING_ON_BACK:
    case STATE_LYING_ON_STOMACH:
        // While the opponent charges or drops an elbow, the grounded wrestler may not stand. Its
        // way out is the reversal window offered above.
        if (o.state != STATE_ELBOW_DROP_CHARGE && o.state != STATE_ELBOW_DROP) {
            collarMode = CollarMode::FREE;
            availableActions = A::ACTION_STAND_UP;
            // Set again on every tick that standing up is offered.
            A::gamePrimaryActionTickCount = 36;
        }
        return;
    default:
        return;
    }
}

void Wrestler::offerActions() {
    Wrestler& o = *opponent;
    // Close means near and on the same side of the ropes. Every branch below depends on it.
    const bool close = isCollision(NEAR) && sameSide();
    if (isProperty(Property::HOLDS_WEAPON) && close) {
        // Armed, only the weapon; the computer swings only at what it can reach.
        if (isPlayer || strikeable(o.state))
            availableActions = A::ACTION_WEAPON_STRIKE;
        return;
    }
    if (!close) {
        // A dive needs this wrestler on a corner, the opponent inside the ropes and within jumping
        // distance. The options are tried in this order, and each one shuts out the rest.
        const bool dive = isCollision(CORNERS) && o.isCollision(INSIDE_ROPES) &&
                          A::circleCollision(o.x, o.y, x, y, calculateJumpingDistance());
        if (dive)
            availableActions = A::ACTION_DIVE;
        else if (isCollision(ON_WEAPON))
            availableActions = A::ACTION_PICK_UP_WEAPON;
        else if (o.recovering() && (o.state == STATE_RUN || o.state == STATE_ROPE_REBOUND))
            availableActions = A::ACTION_CLOTHESLINE; // the opponent whipped into a run
        else
            availableActions = isProperty(Property::TIRED) ? A::ACTION_RECOVER : A::ACTION_SHOWBOAT;
        return;
    }
    if (o.state == STATE_STAND_UP_BACK || o.state == STATE_STAND_UP_STOMACH) {
        // An opponent getting up leaves nothing to do, and the collar goes back to idle.
        collarMode = CollarMode::IDLE;
        return;
    }
    if (!o.isProperty(Property::STANDING)) {
        availableActions = A::ACTION_KICK;
        const std::int32_t rules = A::matchRules;
        // Pins and holds are open in every rule set except KNOCKOUT and TUTORIAL_3. In
        // STREET_FIGHT and WEAPONS they work anywhere, and otherwise only inside the ring.
        const bool covers =
            rules != MatchRule::KNOCKOUT && rules != MatchRule::TUTORIAL_3 &&
            (rules == MatchRule::STREET_FIGHT || rules == MatchRule::WEAPONS || isCollision(IN_RING));
        if (!covers)
            return;
        if (o.state == STATE_LYING_ON_STOMACH)
            availableActions |= A::ACTION_HOLD;
        else if (o.state == STATE_LYING_ON_BACK && !holdsOnly(rules))
            availableActions |= A::ACTION_PIN;
        return;
    }
    if (strikeable(o.state)) {
        // A full special meter inside the ring swaps grapple for the finisher. Punch is offered
        // either way.
        const bool finisher = special >= METER_FULL && isCollision(IN_RING);
        availableActions = A::ACTION_PUNCH | (finisher ? A::ACTION_FINISHER : A::ACTION_GRAPPLE);
    }
}

bool Wrestler::isHardGrapple() {
    // A grapple on an opponent that is knocked or still recovering becomes the hard grapple, with
    // its own move set.
    return opponent->isProperty(Property::KNOCKED) || A::gameTick < opponent->recoveryUntilTick;
}

// ---------------------------------------------------------------------------
// [SECTION] Starting an action
// ---------------------------------------------------------------------------

void Wrestler::action(std::int32_t bit, std::int32_t power) {
    // A zero bit means no action was chosen, and nothing happens.
    if (bit == 0)
        return;
    power = A::max(power, MIN_POWER);
    // The tutorial may take the action over entirely, in which case nothing else is done.
    if (A::tutorialState != 0 && A::tutorialPreAction(isPlayer, bit, power))
        return;
    bool hit = false;
    if (!startAction(bit, power, hit))
        return; // reversed by the computer: nothing lands
    // A dive starts the climb only, so no move is queued for it here.
    if (bit != A::ACTION_DIVE)
        queueEffects(bit, power, hit);
    if (A::tutorialState != 0)
        A::tutorialPostAction(isPlayer, bit, power, hit);
}

bool Wrestler::startAction(std::int32_t bit, std::int32_t power, bool& hit) {
    Wrestler& o = *opponent;
    // Move messages are shown only for the player's own moves.
    auto message = [&](std::int32_t stringId) {
        if (isPlayer)
            A::createFxGameMessage(stringId);
    };
    // Sets both wrestlers' states and marks the move as landing on the opponent, so queueEffects
    // also queues the receiving side.
    auto both = [&](std::int32_t mine, std::int32_t theirs) {
        setState(mine);
        o.setState(theirs);
        hit = true;
    };
    switch (bit) {
    case A::ACTION_SHOWBOAT:
        setState(STATE_SHOWBOAT);
        // The crowd cheers the better showboat only.
        if (o.state != STATE_SHOWBOAT || o.attributes[3] < attributes[3])
            A::playSoundEffect(Sound::SHOWBOAT, 10 * A::limitBetween(attributes[3], 1, 10));
        break;
    case A::ACTION_CLOTHESLINE:
        // Out of reach, the clothesline starts a charge that the opponent awaits. In contact, it
        // lands at once unless the computer reverses it.
        if (!isCollision(TOUCHING)) {
            setFacingDirection(A::getNearestCardinalAngle(opponentDirection));
            setState(STATE_CLOTHESLINE_CHARGE);
            o.setState(STATE_AWAIT_CLOTHESLINE);
            break;
        }
        // Only a player's attack is offered to the computer for reversal. A false return tells
        // action() to queue nothing.
        if (isPlayer && reversedByComputer(bit))
            return false;
        both(STATE_CLOTHESLINE, STATE_RECEIVE_CLOTHESLINE);
        // The receiver is turned to face the attacker: opposite the attacker's direction.
        o.setFacingDirection(direction + HALF_TURN);
        A::playSoundEffect(Sound::CLOTHESLINE, 100);
        break;
    case A::ACTION_RECOVER:
        setState(STATE_RECOVER);
        A::playSoundEffect(Sound::RECOVER, 100);
        break;
    case A::ACTION_SPEAR:
        // Like the clothesline, the spear charges from afar and lands only once the wrestlers are
        // near.
        if (!isCollision(NEAR)) {
            setState(STATE_SPEAR_CHARGE);
            o.setState(STATE_AWAIT_SPEAR);
            break;
        }
        if (isPlayer && reversedByComputer(bit))
            return false;
        both(STATE_SPEAR, STATE_RECEIVE_SPEAR);
        A::playSoundEffect(Sound::SPEAR, 100);
        A::setCameraShake(22, 9);
        break;
    case A::ACTION_PIN:
        // The score goes up when the pin or hold starts, whatever comes of it.
        ++score;
        both(STATE_PIN_SETUP, STATE_RECEIVE_PIN_SETUP);
        break;
    case A::ACTION_STAND_UP:
        // The stand-up animation follows the side the wrestler lies on.
        setState(state == STATE_LYING_ON_BACK ? STATE_STAND_UP_BACK : STATE_STAND_UP_STOMACH);
        if (isPlayer)
            A::resetAllActions();
        break;
    case A::ACTION_HOLD:
        ++score;
        both(STATE_HOLD_SETUP, STATE_RECEIVE_HOLD_SETUP);
        break;
    case A::ACTION_GRAPPLE:
        both(isHardGrapple() ? STATE_HARD_GRAPPLE : STATE_GRAPPLE, STATE_GRAPPLED);
        setFacingDirection(opponentDirection);
        o.setFacingDirection(o.opponentDirection);
        break;
    case A::ACTION_WEAPON_STRIKE:
        // Out of reach the weapon swings at air: hit stays false and the weapon takes no wear.
        if (!isCollision(NEAR)) {
            setState(STATE_STRIKE);
            break;
        }
        if (o.isProperty(Property::STANDING)) {
            o.setState(STATE_RECEIVE_STRIKE);
            setState(STATE_STRIKE);
            A::playSoundEffect(Sound::ARMED_STRIKE, 100);
        } else {
            o.setState(STATE_RECEIVE_STOMP);
            setState(STATE_STOMP);
            A::playSoundEffect(Sound::WEAPON_DROP, volumeOf(power));
        }
        hit = true;
        A::weaponHealth[weaponIndex] -= (power >> 1) + WEAPON_WEAR;
        // Once health reaches 0 or below, the weapon leaves the hand and is dropped at this
        // wrestler's position, height and facing.
        if (A::weaponHealth[weaponIndex] <= 0) {
            setProperty(Property::HOLDS_WEAPON, false);
            A::dropWeapon(weaponIndex, x, y, height, true, displayDirection);
        }
        break;
    case A::ACTION_PUNCH:
        both(STATE_STRIKE, STATE_RECEIVE_STRIKE);
        setFacingDirection(opponentDirection);
        o.setFacingDirection(o.opponentDirection);
        A::playSoundEffect(Sound::PUNCH, volumeOf(power));
        break;
    case A::ACTION_KICK:
        setState(STATE_STOMP);
        setFacingDirection(opponentDirection);
        // The stomp is always played, but it hits only a near, strikeable opponent.
        if (isCollision(NEAR) && strikeable(o.state)) {
            o.setState(STATE_RECEIVE_STOMP);
            hit = true;
            A::playSoundEffect(Sound::KICK, volumeOf(power));
        }
        break;
    case A::ACTION_PICK_UP_WEAPON:
        setState(STATE_PICK_UP_WEAPON);
        A::playSoundEffect(Sound::WEAPON_PICK_UP, 100);
        break;
    case A::ACTION_DIVE:
        setState(STATE_CLIMB_CORNER);
        break;
    case A::ACTION_HARD_GRAPPLE_MOVE_3:
        both(STATE_HARD_GRAPPLE_MOVE_3, STATE_RECEIVE_HARD_GRAPPLE_MOVE_3);
        message(287);
        break;
    case A::ACTION_HARD_GRAPPLE_MOVE_2:
        both(STATE_HARD_GRAPPLE_MOVE_2, STATE_RECEIVE_HARD_GRAPPLE_MOVE_2);
        message(286);
        break;
    case A::ACTION_BODY_PUNCH:
        both(STATE_BODY_PUNCH, STATE_RECEIVE_BODY_PUNCH);
        message(281);
        break;
    case A::ACTION_WHIP:
        both(STATE_WHIP, STATE_RECEIVE_WHIP);
        message(282);
        break;
    case A::ACTION_GRAPPLE_MOVE_1:
        both(STATE_GRAPPLE_MOVE_1, STATE_RECEIVE_GRAPPLE_MOVE_1);
        message(279);
        break;
    case A::ACTION_SHOVE:
        both(STATE_SHOVE, STATE_RECEIVE_SHOVE);
        message(280);
        break;
    case A::ACTION_HARD_GRAPPLE_MOVE_1:
        both(STATE_HARD_GRAPPLE_MOVE_1, STATE_RECEIVE_HARD_GRAPPLE_MOVE_1);
        message(285);
        break;
    case A::ACTION_LIFT:
        both(STATE_LIFT, STATE_LIFTED);
        message(283);
        A::playSoundEffect(Sound::LIFT, 100);
        break;
    case A::ACTION_THROW:
        throwOpponent();
        hit = true;
        message(284);
        break;
    case A::ACTION_FINISHER:
        both(STATE_FINISHER, STATE_RECEIVE_FINISHER);
        // Using the finisher empties the special meter, both its value and the displayed one.
        special = displayedSpecial = 0;
        // Each signature move has its own message, counted on from 288.
        message(288 + signatureMove);
        A::playSoundEffect(Sound::SHOWBOAT, 100);
        if (isPlayer)
            A::fcSignatureMovePerformed = true;
        break;
    case A::ACTION_ELBOW_DROP: {
        // The receiving state is chosen before the charge so that the charge and the landing both
        // use the same side.
        const bool onBack = o.state == STATE_LYING_ON_BACK;
        const std::int32_t receiving =
            onBack ? STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_BACK : STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_STOMACH;
        if (!isCollision(TOUCHING)) {
            setState(STATE_ELBOW_DROP_CHARGE);
            o.setState(receiving);
            break;
        }
        // The controls are released before the reversal check. That is why reversedByComputer
        // skips the release for an elbow drop.
        releaseActionControls();
        if (isPlayer && reversedByComputer(bit))
            return false;
        both(STATE_ELBOW_DROP, receiving);
        break;
    }
    default:
        break; // no action: the state's move, if any, is queued again
    }
    return true;
}

bool Wrestler::reversedByComputer(std::int32_t bit) {
    Wrestler& computer = *opponent;
    // On a reversal, an elbow drop is answered by reverse(), which makes the computer dodge or
    // duck according to its own state. A clothesline or spear becomes the computer's whip instead.
    if (computerReverses()) {
        if (bit == A::ACTION_ELBOW_DROP) {
            computer.reverse();
        } else {
            // A clothesline or a spear turned into the computer's whip.
            computer.setFacingDirection(direction + HALF_TURN);
            computer.setState(STATE_WHIP);
            setState(STATE_RECEIVE_WHIP);
        }
        releaseActionControls();
        return true;
    }
    // Without a reversal the controls are still released, except for the elbow drop, whose
    // controls startAction has already let go.
    if (bit != A::ACTION_ELBOW_DROP)
        releaseActionControls();
    return false;
}

void Wrestler::throwOpponent() {
    Wrestler& o = *opponent;
    setState(STATE_THROW);
    // Inside the ring the thrower keeps its facing. Outside, the distance from the origin on the
    // larger axis picks a direction: beyond 67583 along (x, y), within 59392 on both axes along
    // (-x, -y).
    if (!isCollision(IN_RING)) {
        const std::int32_t ax = A::abs(x);
        const std::int32_t ay = A::abs(y);
        std::int32_t toward = -1;
        if (ax > THROW_NEAR_BARRIER || ay > THROW_NEAR_BARRIER)
            toward = A::getNearestCardinalAngle(A::angle(x, y));
        else if (ax <= THROW_NEAR_APRON && ay <= THROW_NEAR_APRON)
            toward = A::getNearestCardinalAngle(A::angle(-x, -y));
        if (toward != -1) {
            // The thrown wrestler lands facing that way, the thrower looking at it.
            setFacingDirection(toward);
            o.setFacingDirection(toward);
            setFacingDirection(toward + HALF_TURN);
        }
    }
    const bool wasInRing = o.isCollision(IN_RING);
    o.setState(STATE_THROWN);
    // The thrown wrestler is put THROW_DISTANCE along the thrower's direction as it stands after
    // the turns above.
    o.x = x + A::cos(direction, THROW_DISTANCE);
    o.y = y + A::sin(direction, THROW_DISTANCE);
    // XOR clears IN_RING here, because the flag was set. A wrestler thrown from the ring to x =
    // 45000 is now outside it, while one landing at 30000 on both axes stays in.
    if (wasInRing && (A::abs(o.x) > THROWN_OUT || A::abs(o.y) > THROWN_OUT))
        o.collisionFlags ^= IN_RING;
}

void Wrestler::queueEffects(std::int32_t bit, std::int32_t power, bool hit) {
    // The move comes from the state startAction has just set. A value of -1 means that state has
    // no move and nothing is queued.
    std::int32_t move = A::readDatabase(Table::ACTION_STATES, state, 0);
    if (move == -1)
        return;
    // Armed, a punch or kick is resolved as a weapon strike, with that move's values.
    if ((move == MoveId::PUNCH || move == MoveId::KICK) && isProperty(Property::HOLDS_WEAPON))
        move = MoveId::WEAPON_STRIKE;
    // A finisher's delay comes from its signature move, and other moves take theirs from the move
    // table. Both effects share the delay, so the two sides land on the same tick.
    const std::int32_t delay = bit == A::ACTION_FINISHER ? FINISHER_MOVE_INTERVALS[signatureMove]
                                                         : moveValue(move, MoveColumn::DELAY);
    A::createFxMove(A::FX_PERFORM_MOVE, delay, move, flagOf(*this), power);
    // The receiving side is queued only when startAction reported a hit. A miss costs the
    // performer alone.
    if (hit)
        A::createFxMove(A::FX_RECEIVE_MOVE, delay, move, flagOf(*opponent), power);
}

// Used by reversals: the reverser performs the move and the given receiver takes it, both after
// the move's own delay.
void Wrestler::queueMove(std::int32_t move, Wrestler& receiver, std::int32_t power) {
    const std::int32_t delay = moveValue(move, MoveColumn::DELAY);
    A::createFxMove(A::FX_PERFORM_MOVE, delay, move, flagOf(*this), power);
    A::createFxMove(A::FX_RECEIVE_MOVE, delay, move, flagOf(receiver), power);
}

// ---------------------------------------------------------------------------
// [SECTION] A move lands
// ---------------------------------------------------------------------------

void Wrestler::performMove(std::int32_t move, std::int32_t) {
    // Table values are in tenths: a stamina cost of 3 takes 30 stamina. The power argument is not
    // used here.
    changeStamina(-10 * moveValue(move, MoveColumn::STAMINA_COST));
    const std::int32_t selfKnock = moveValue(move, MoveColumn::SELF_KNOCK);
    if (selfKnock != 0)
        addKnockRating(10 * selfKnock);
    recoveryUntilTick =
        halvedRecovery(A::gameTick + msToTicks(moveValue(move, MoveColumn::PERFORMER_RECOVERY)));
}

void Wrestler::receiveMove(std::int32_t move, std::int32_t power) {
    Wrestler& attacker = *opponent;
    switch (move) {
    case MoveId::GRAPPLE_MOVE_1:
        A::playSoundEffect(Sound::KICK, 100);
        break;
    case MoveId::SHOVE:
    case MoveId::WHIP:
        A::playSoundEffect(Sound::WHIP, 100);
        break;
    case MoveId::SPEAR:
        A::playSoundEffect(Sound::SPEAR, 100);
        break;
    case MoveId::THROW:
        A::playSoundEffect(Sound::THROW_SLAM, 100);
        A::setCameraShake(2, 18);
        break;
    case MoveId::HARD_GRAPPLE_MOVE_1:
        A::playSoundEffect(Sound::THROW_SLAM, 100);
        A::setCameraShake(9, 18);
        break;
    case MoveId::HARD_GRAPPLE_MOVE_2:
        A::playSoundEffect(Sound::SLAM, 100);
        A::setCameraShake(13, 18);
        break;
    case MoveId::HARD_GRAPPLE_MOVE_3:
        A::playSoundEffect(Sound::ARMED_STRIKE, 100);
        break;
    case MoveId::FINISHER:
        A::playSoundEffect(Sound::FINISHER_IMPACT, 100);
        A::setCameraShake(18, 36);
        break;
    case MoveId::ELBOW_DROP:
        setState(STATE_RECEIVE_GROUND_HIT);
        A::playSoundEffect(Sound::ELBOW_DROP, 100);
        A::setCameraShake(0, 9);
        break;
    case MoveId::STRIKE_REVERSAL:
        A::playSoundEffect(Sound::PUNCH, 40);
        break;
    default:
        break;
    }

    // The attacker's special rises with attribute 3 and the power, unless the meter is already
    // full. With a gain of 100, attribute 3 at 15 and power 2048, it adds (100 + 50) * 2048 >> 12
    // = 75.
    const std::int32_t gain = 10 * moveValue(move, MoveColumn::SPECIAL_GAIN);
    if (attacker.special != METER_FULL)
        attacker.gainSpecial((gain + gain * attacker.attributes[3] / 30) * power >> 12);

    // A receiver that is already knocked has its knock rating cut to a quarter before this hit
    // adds to it.
    if (isProperty(Property::KNOCKED))
        knockRating >>= 2;

    // The power of the hit: stronger by the attacker's attributes, weaker by the
    // receiver's toughness and the attacker's fatigue.
    std::int32_t p = power + power * attacker.attributes[0] / 20;
    if (move == MoveId::WEAPON_STRIKE || !isCollision(IN_RING))
        p += p * attacker.attributes[5] / 20;
    // This relies on the reversal moves lying together in MoveId from STRIKE_REVERSAL to
    // GROUND_REVERSAL.
    if (move >= MoveId::STRIKE_REVERSAL && move <= MoveId::GROUND_REVERSAL)
        p += p * attacker.attributes[6] / 30;
    // Attribute 4 of the receiver lowers the power by a twentieth per point, and then the
    // attacker's fatigue scales it. At power 4096, with attacker attribute 0 at 10 and receiver
    // attribute 4 at 0, the power is 6144 before fatigue.
    p = attacker.calculateFatiqueToDamage(p - p * attributes[4] / 20);

    const std::int32_t before = health;
    // Health never falls below 0. A damage value of 5 at p = 4096 takes 50.
    health = A::max(0, health - (10 * moveValue(move, MoveColumn::HEALTH_DAMAGE) * p >> 12));
    if (A::unbeatableSergeant && !isPlayer) {
        // The unbeatable computer stays above the player, but a hit never heals it.
        health = A::max(health, A::min(before, A::player->health + 1));
    }

    changeStamina(-(10 * moveValue(move, MoveColumn::STAMINA_DAMAGE) * p >> 12));

    std::int32_t knock = 10 * moveValue(move, MoveColumn::KNOCK) * p >> 12;
    // The tutorial may add knock even to a move with no knock value of its own.
    knock += tutorial::knockBonus();
    if (knock != 0) {
        addKnockRating(knock);
        // A knocked wrestler that takes a knocking hit comes round. Otherwise, if the rating now
        // makes a knockout, it is knocked down for a time that grows with missing stamina: with t
        // = 100 and stamina 333 below full, it stays down 200 ticks.
        if (isProperty(Property::KNOCKED)) {
            setProperty(Property::KNOCKED, false); // the hit wakes it
        } else if (isKnockout()) {
            setProperty(Property::KNOCKED, true);
            const std::int32_t t = msToTicks(moveValue(move, MoveColumn::RECEIVER_RECOVERY));
            knockedUntilTick = A::gameTick + t + t * (METER_FULL - stamina) / 333;
            knockedUntilTick += tutorial::knockedBonusTicks();
        }
    }

    // The receiver's recovery is set on every hit, whether or not it was knocked out.
    recoveryUntilTick =
        halvedRecovery(A::gameTick + msToTicks(moveValue(move, MoveColumn::RECEIVER_RECOVERY)));
}

// ---------------------------------------------------------------------------
// [SECTION] Reversals
// ---------------------------------------------------------------------------

bool Wrestler::reverse() {
    Wrestler& o = *opponent;
    // The reversal depends on what the opponent is doing. The default case changes nothing and
    // returns false.
    switch (o.state) {
    case STATE_COLLAR:
        if (!isProperty(Property::STANDING)) {
            // From the ground: a roll, and the attacker's strike goes into the floor.
            queueMove(MoveId::GROUND_REVERSAL, o, FULL_POWER);
            // Rolling from the ground picks a side at random, and the attacker's state is set to
            // the stomp.
            setState(A::getPositiveRandom(20) < 10 ? STATE_ROLL_LEFT : STATE_ROLL_RIGHT);
            o.setState(STATE_STOMP);
        } else {
            // The secondary action button chooses the second counter-strike animation.
            setState(A::gameSecondaryAction ? STATE_COUNTER_STRIKE_2 : STATE_COUNTER_STRIKE);
            queueMove(MoveId::STRIKE_REVERSAL, o, FULL_POWER);
            o.setState(STATE_RECEIVE_COUNTER_STRIKE);
        }
        break;
    case STATE_GRAPPLE:
    case STATE_HARD_GRAPPLE:
        setState(STATE_SHOVE);
        o.setState(STATE_GRAPPLE_REVERSED);
        A::playSoundEffect(Sound::GRAPPLE_REVERSAL, 50);
        queueMove(MoveId::GRAPPLE_REVERSAL, o, FULL_POWER);
        break;
    case STATE_DIVE: {
        // The reverser's state before the change is printed to standard error.
        const std::string line = "previous state for reverse turnbuckle: " + std::to_string(state);
        java::lang::System::err->println(java::lang::String::fromUtf8(line));
        setState(STATE_DIVE_REVERSED); // the diver lands on what follows
        break;
    }
    case STATE_RUN_AT_OPPONENT:
    case STATE_ELBOW_DROP_CHARGE:
    case STATE_ELBOW_DROP:
        // A grounded wrestler dodges from the side it lies on, and a standing one ducks. Either
        // way the attacker must wait RUN_REVERSAL_RECOVERY ticks.
        if (state == STATE_LYING_ON_BACK || state == STATE_LYING_ON_STOMACH) {
            setState(state == STATE_LYING_ON_BACK ? STATE_DODGE_FROM_BACK : STATE_DODGE_FROM_STOMACH);
            A::setCameraShake(45, 9);
        } else {
            setState(STATE_DUCK);
        }
        o.recoveryUntilTick = A::gameTick + RUN_REVERSAL_RECOVERY;
        break;
    default:
        return false;
    }
    // The reversal sound plays only when the player reverses.
    if (isPlayer)
        A::playSoundEffect(Sound::PLAYER_REVERSAL, 100);
    return true;
}

bool Wrestler::canReverse() {
    // During the game intro every reversal is allowed.
    if (A::isGameIntro())
        return true;
    Wrestler& o = *opponent;
    // Some states of this wrestler, and some states of the opponent, shut the reversal off
    // whatever the collar mode.
    switch (state) {
    case STATE_DUCK:
    case STATE_DODGE_FROM_BACK:
    case STATE_DODGE_FROM_STOMACH:
    case STATE_ROPE_REBOUND:
    case STATE_DIVE_REVERSED:
    case STATE_RECOVER:
    case STATE_SHOWBOAT:
        return false;
    default:
        break;
    }
    switch (o.state) {
    case STATE_CLIMB_CORNER:
    case STATE_ON_CORNER:
    case STATE_GRAPPLE:
    case STATE_HARD_GRAPPLE:
        return false;
    default:
        break;
    }
    // Beyond those states, a reversal needs the REVERSAL window from tickActions, no weapon or
    // knock of its own, a finished recovery and an unarmed opponent.
    return collarMode == CollarMode::REVERSAL && !isProperty(Property::WEAPON_OR_KNOCKED) &&
           recoveryUntilTick <= A::gameTick && !o.isProperty(Property::HOLDS_WEAPON);
}

void Wrestler::initializeReverseDirections(std::int32_t count) {
    // Three bits hold at most three directions: a larger count could never be drawn.
    KROX_ASSERT(count >= 1 && count <= 3, "reversal directions: the count is 1 to 3");
    // The count is also clamped, so the loop below can end even if the assertion is not enforced.
    count = A::limitBetween(count, 1, 3);
    A::setPieAnim(1);
    reverseDirections = 0;
    // Each pass XORs in three random bits until exactly count of them are set. For count 2, a
    // value of 0b101 ends the loop.
    do {
        reverseDirections ^= Clock::nextRandomInt() & 7;
    } while (A::countBits(reverseDirections) != count);
    // The reversal starts with no direction yet chosen.
    A::lastReversedDir = 0;
}

} // namespace defaultpkg

// Which clip a wrestler shows: one row per state, some depending on the wrestler's and
// its opponent's circumstances, and the start of a clip with its length and looping
// flag from the animation table (11).

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using C = CAnimations;

} // namespace

// Picks a clip id for state s from this wrestler's own flags, its opponent's, previousState and
// signatureMove. It only returns the id and changes nothing; setAnimation applies it.
std::int32_t Wrestler::getAnimationForState(std::int32_t s) {
    using namespace WrestlerProperty;
    // A wrestler whose recovery is still running (gameTick below recoveryUntilTick) counts as down
    // even without the KNOCKED flag.
    const bool recovering = A::gameTick < recoveryUntilTick;
    const bool down = isProperty(KNOCKED) || recovering;
    const bool weapon = isProperty(HOLDS_WEAPON);
    const bool standing = isProperty(STANDING);
    const bool opponentStands = opponent->isProperty(STANDING);
    // Decides which side the roll clips start from: after a back dodge or lying on the back the
    // back rolls are used, otherwise the stomach rolls.
    const bool fromBack = previousState == STATE_DODGE_FROM_BACK || previousState == STATE_LYING_ON_BACK;
    // A state that follows a lying pose keeps showing that pose. A pose held since an
    // earlier fall (42 after 42, through a reversed dive) is the one already shown.
    auto poseAfter = [&](std::int32_t standingPose) {
        if (isStandingState(previousState))
            return standingPose;
        // The earlier state's clip is worked out again from the current flags rather than read
        // from what was stored. The exception is a previous knock-down, whose fall pose is already
        // in animation.
        return previousState == STATE_KNOCKED_DOWN ? animation : getAnimationForState(previousState);
    };
    switch (s) {
    case STATE_STAND:
        // Being down wins over being tired, so a tired wrestler who is recovering shows the
        // inactive stance, not the fatigued one.
        return down ? C::STANDING_INACTIVE : isProperty(TIRED) ? C::STANDING_FATIGUED : C::STANDING_ACTIVE;
    case STATE_WALK:
    case STATE_APPROACH_RING_EDGE:
    case STATE_CLIMB_CORNER:
        return 5;
    case STATE_RUN:
        return recovering ? C::RUN_INACTIVE : C::RUN_ACTIVE;
    case STATE_RUN_AT_OPPONENT:
    case STATE_CLOTHESLINE_CHARGE:
    case STATE_ELBOW_DROP_CHARGE:
    case STATE_SPEAR_CHARGE:
        return 9;
    case STATE_DUCK:
    case STATE_AWAIT_CLOTHESLINE:
    case STATE_STAND_POSE:
    case STATE_AWAIT_SPEAR:
        return C::STANDING_ACTIVE;
    case STATE_DODGE_FROM_BACK:
    case STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_BACK:
        return 12;
    case STATE_DODGE_FROM_STOMACH:
    case STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_STOMACH:
        return 14;
    case STATE_ROPE_REBOUND:
        return 10;
    case STATE_COLLAR:
        // A held weapon decides this before the opponent's stance. Without a weapon, a standing
        // opponent gets the punch clip and a grounded one the kick clip.
        return weapon ? 37 : opponentStands ? C::COLLAR_PUNCH : C::COLLAR_KICK;
    case STATE_STRIKE:
        if (weapon)
            return opponentStands ? C::WEAPON_RELEASE : C::WEAPON_RELEASE_GROUND;
        return C::PUNCH;
    case STATE_RECEIVE_STRIKE:
        // The receiver falls only when the attacker is armed and the receiver is standing. Every
        // other strike shows the plain hit.
        return opponent->isProperty(HOLDS_WEAPON) && standing ? C::FALL : C::RECEIVE_PUNCH;
    case STATE_COUNTER_STRIKE:
        return 27;
    case STATE_RECEIVE_COUNTER_STRIKE:
        return 28;
    case STATE_CLOTHESLINE:
        return 33;
    case STATE_RECEIVE_CLOTHESLINE:
        return 36;
    case STATE_ELBOW_DROP:
        return 34;
    case STATE_RECEIVE_GROUND_HIT:
    case STATE_RECEIVE_STOMP:
        // Only a previous STATE_LYING_ON_BACK gives the back clip; any other earlier state,
        // including a lying-on-stomach one, gives the stomach clip.
        return previousState == STATE_LYING_ON_BACK ? C::RECEIVE_STOMP_BACK : C::RECEIVE_STOMP_STOMACH;
    case STATE_LYING_ON_BACK:
        return down ? C::DOWN_BACK_INACTIVE : C::DOWN_BACK_ACTIVE;
    case STATE_LYING_ON_STOMACH:
        return down ? C::DOWN_STOMACH_INACTIVE : C::DOWN_STOMACH_ACTIVE;
    case STATE_ROLL_LEFT:
        return fromBack ? C::ROLL_BACK_LEFT : C::ROLL_STOMACH_LEFT;
    case STATE_ROLL_AWAY_ON_BACK:
    case STATE_ROLL_OUT_OF_PIN:
        return 18;
    case STATE_ROLL_AFTER_ELBOW_DROP:
        return 16;
    case STATE_ROLL_RIGHT:
        return fromBack ? C::ROLL_BACK_RIGHT : C::ROLL_STOMACH_RIGHT;
    case STATE_STAND_UP_BACK:
        return 20;
    case STATE_STAND_UP_STOMACH:
        return 21;
    case STATE_STOMP:
        return weapon ? C::WEAPON_RELEASE_GROUND : C::KICK;
    case STATE_ENTER_RING:
        return 68;
    case STATE_EXIT_RING:
        return 69;
    case STATE_EXIT_RING_LEFT:
        return 70;
    case STATE_EXIT_RING_RIGHT:
        return 71;
    case STATE_ON_CORNER:
        return 40;
    case STATE_DIVE:
    case STATE_DIVE_LANDING:
        return 41;
    case STATE_KNOCKED_DOWN:
        return poseAfter(C::FALL);
    case STATE_DIVE_REVERSED:
        return poseAfter(C::STANDING_ACTIVE);
    case STATE_SIDESTEP:
        return 7;
    case STATE_RECOVER:
        return 31;
    case STATE_SHOWBOAT:
        return C::SHOWBOATING;
    case STATE_PICK_UP_WEAPON:
    case STATE_DROP_WEAPON:
        return 1;
    case STATE_GRAPPLE:
    case STATE_HARD_GRAPPLE:
        return 42;
    case STATE_GRAPPLED:
        return 43;
    case STATE_GRAPPLE_REVERSED:
    case STATE_RECEIVE_SHOVE:
        return 52;
    case STATE_COUNTER_STRIKE_2:
        return 53;
    case STATE_HOLD_SETUP:
        return 76;
    case STATE_RECEIVE_HOLD_SETUP:
        return 77;
    case STATE_HOLD:
        return 78;
    case STATE_IN_HOLD:
        return 79;
    case STATE_PIN_SETUP:
        return 72;
    case STATE_RECEIVE_PIN_SETUP:
        return 73;
    case STATE_PIN:
        return 74;
    case STATE_PINNED:
        return 75;
    case STATE_SPEAR:
        return 35;
    case STATE_RECEIVE_SPEAR:
        return C::FALL;
    case STATE_GRAPPLE_MOVE_1:
        return 44;
    case STATE_RECEIVE_GRAPPLE_MOVE_1:
        return 45;
    case STATE_SHOVE:
        return 46;
    case STATE_BODY_PUNCH:
        return 48;
    case STATE_RECEIVE_BODY_PUNCH:
        return 49;
    case STATE_WHIP:
        return 50;
    case STATE_RECEIVE_WHIP:
        return 51;
    case STATE_LIFT:
        return 54;
    case STATE_CARRY:
        return 56;
    case STATE_CARRIED:
        return 57;
    case STATE_LIFTED:
        return 55;
    case STATE_CARRY_WALK:
        return 58;
    case STATE_CARRIED_WALK:
        return 59;
    case STATE_THROW:
    case STATE_THROWN:
    case STATE_HARD_GRAPPLE_MOVE_1:
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_1:
    case STATE_HARD_GRAPPLE_MOVE_2:
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_2:
    case STATE_HARD_GRAPPLE_MOVE_3:
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_3:
        // These eight states share one offset: each clip id is the state's number less 21. The
        // states and their clips must therefore keep the same order and spacing in both
        // numberings.
        return s - 21;
    case STATE_FINISHER:
        // Finisher clips come in performer/receiver pairs starting at FINISHER_CHOKESLAM. For
        // example, signatureMove 3 gives FINISHER_CHOKESLAM + 6.
        return C::FINISHER_CHOKESLAM + 2 * signatureMove;
    case STATE_RECEIVE_FINISHER:
        // The receiver's clip follows the opponent's signatureMove, because the finisher being
        // received is the opponent's.
        return C::FINISHER_RECEIVE_CHOKESLAM + 2 * opponent->signatureMove;
    case STATE_CRASH:
        return 4;
    default:
        // Unlisted states fall back on the active standing clip or lying on the back, depending
        // only on the STANDING flag.
        return standing ? C::STANDING_ACTIVE : C::DOWN_BACK_ACTIVE;
    }
}

void Wrestler::setAnimation(std::int32_t id) {
    animation = id;
    // Column 1 of the animation table row for id holds the clip's length, and column 2 holds its
    // looping flag, which counts only when it equals 1.
    animationLength = A::readDatabase(Table::ANIMATIONS, id, 1);
    animationLoops = A::readDatabase(Table::ANIMATIONS, id, 2) == 1;
    // Restarting the time at 0 makes every change of clip begin at its first frame, even when the
    // same id is set again.
    animationTime = 0;
    if (A::isGameIntro())
        introAnimationStartTime = A::getGlobalTime();
}

} // namespace defaultpkg

// The longer rows of the state machine: running (rebounds, crashes, the running
// attacks), the landing of a dive from the corner, pins and submissions with their
// count and their ends, and how both wrestlers come out of a finisher; also the
// computer's chance to reverse an attack of the player.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/OpponentAi.h"
#include "defaultpkg/match/TutorialSteps.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using C = CAnimations;
using namespace CollisionFlag;
namespace Property = WrestlerProperty;

// After the second rebound a run stops this long into the run state.
constexpr std::int32_t RUN_AFTER_REBOUNDS = 36;
// A run that meets the opponent without moving this soon into the state stops.
constexpr std::int32_t RUN_START = 4;
constexpr std::int32_t RUN_SPEAR_CHANCE = 20; // of 100
constexpr std::int32_t RUN_FORBIDDEN = 288;
constexpr std::int32_t DIVE_LANDING_TIME = 4147;
constexpr std::int32_t REVERSAL_ROLL = 500;
constexpr std::int32_t REVERSAL_REWARD = 15;

} // namespace

bool Wrestler::computerReverses() {
    Wrestler& computer = *opponent;
    if (computer.canReverse() && A::getPositiveRandom(REVERSAL_ROLL) < A::aiPrimaryReversalPossibility) {
        A::aiPrimaryReversalPossibility -= A::aiReversalPossibilityPenalty(computer.attributes[6]);
        return true;
    }
    A::aiPrimaryReversalPossibility += REVERSAL_REWARD;
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Running
// ---------------------------------------------------------------------------

void Wrestler::tickRun() {
    const bool isRecovering = recovering();
    const bool touching = isCollision(TOUCHING);
    if (state == STATE_RUN_AT_OPPONENT && (!isProperty(Property::FACING_OPPONENT) || !sameSide()))
        setState(STATE_RUN);
    if (animation == C::RUN_INACTIVE && !isRecovering)
        setAnimation(C::RUN_ACTIVE);
    if (runStops(isRecovering, touching) || runMeetsEdge(isRecovering))
        return;
    if (!isRecovering && steerRun())
        return;
    stepRun();
    if (touching && !isRecovering)
        attackOnContact();
}

bool Wrestler::runStops(bool isRecovering, bool touching) {
    if (!isRecovering) {
        if (isProperty(Property::REBOUNDED_TWICE) && hasStateEnded(RUN_AFTER_REBOUNDS)) {
            setState(STATE_STAND);
            if (!isPlayer)
                A::setAIState(0);
            return true;
        }
        if (touching && x == previousX && y == previousY && !hasStateEnded(RUN_START)) {
            setState(STATE_STAND);
            return true;
        }
    }
    // Run into the opponent and stuck there.
    if (state == STATE_RUN && touching && (x >> 10) == (previousX >> 10) && (y >> 10) == (previousY >> 10)) {
        setState(STATE_STAND);
        return true;
    }
    return false;
}

bool Wrestler::runMeetsEdge(bool isRecovering) {
    const std::int32_t side = getRingDirection();
    if (!isCollision(IN_RING)) {
        const bool intoBarrier = isCollision(AT_BARRIER_LIMIT) && side == direction;
        const bool intoApron = isCollision(AT_LIMIT) && ((side + HALF_TURN) & (TURN - 1)) == direction;
        if (!intoBarrier && !intoApron)
            return false;
        // Whipped into it: a crash, knocked while the whip's recovery lasts.
        if (isRecovering) {
            knockedUntilTick = recoveryUntilTick;
            setState(STATE_CRASH);
            A::playSoundEffect(Sound::ARMED_STRIKE, 100);
        } else {
            setState(STATE_STAND);
        }
        return true;
    }
    if (!isCollision(AT_LIMIT) || side != direction)
        return false;
    if (isCollision(RING_EDGE)) {
        setState(STATE_ROPE_REBOUND);
    } else {
        // Into a corner.
        if (isRecovering)
            knockedUntilTick = recoveryUntilTick;
        setState(STATE_STAND);
    }
    return true;
}

bool Wrestler::steerRun() {
    if (isPlayer) {
        if (A::gameKeys != 0) {
            direction = A::gameKeyAngle;
            setState(STATE_WALK);
            return true;
        }
        if (A::gameKeysTapped != 0) {
            setState(STATE_STAND);
            return true;
        }
        return false;
    }
    if (A::aiState == ai::WAIT) {
        setState(STATE_STAND);
        return true;
    }
    if (A::aiState != ai::RUN) {
        setState(STATE_WALK);
        return true;
    }
    const bool facing = isProperty(Property::FACING_OPPONENT);
    if (isCollision(NEAR) && facing &&
        (availableActions & (A::ACTION_CLOTHESLINE | A::ACTION_ELBOW_DROP)) != 0) {
        const std::int32_t standing =
            A::getPositiveRandom(100) < RUN_SPEAR_CHANCE ? A::ACTION_SPEAR : A::ACTION_CLOTHESLINE;
        action((standing | A::ACTION_ELBOW_DROP) & availableActions, FULL_POWER);
        if ((Clock::nextRandomInt() & 1) == 0)
            A::setAIStateForbidden(RUN_FORBIDDEN);
        return true;
    }
    if (facing && sameSide())
        setState(STATE_RUN_AT_OPPONENT);
    return false;
}

void Wrestler::stepRun() {
    // A runner offered a running attack homes in on the opponent.
    if ((availableActions & (A::ACTION_CLOTHESLINE | A::ACTION_ELBOW_DROP)) != 0) {
        moveAlong(opponentDirection, RUN_STEP);
        displayDirection = opponentDirection;
    } else {
        moveAlong(direction, RUN_STEP);
    }
}

void Wrestler::attackOnContact() {
    Wrestler& o = *opponent;
    if (!isPlayer) {
        if (!o.isProperty(Property::STANDING))
            action(A::ACTION_ELBOW_DROP, FULL_POWER);
        else
            action(A::getPositiveRandom(100) < RUN_SPEAR_CHANCE ? A::ACTION_SPEAR : A::ACTION_CLOTHESLINE,
                   FULL_POWER);
    } else if (A::gameLoadedAction == 0) {
        o.reverse();
    } else if (A::gameActionButtonPressed) {
        action(A::gameLoadedAction, strikePower(A::gameLoadedAction));
        A::gameLoadedAction = 0;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The dive's landing
// ---------------------------------------------------------------------------

void Wrestler::landDive() {
    Wrestler& o = *opponent;
    setState(STATE_DIVE_LANDING);
    direction = (direction + HALF_TURN) & 511;
    animationTime = DIVE_LANDING_TIME;
    A::playSoundEffect(Sound::DIVE_LANDING, 100);
    bool reversed;
    if (isPlayer) {
        const bool free = !o.isProperty(Property::WEAPON_OR_KNOCKED) && !o.recovering();
        if (free) {
            reversed = computerReverses();
        } else {
            reversed = false;
            A::aiPrimaryReversalPossibility += REVERSAL_REWARD;
        }
    } else {
        reversed = o.state == STATE_DIVE_REVERSED;
    }
    if (reversed) {
        if (o.isProperty(Property::STANDING))
            o.setState(STATE_SIDESTEP);
        else
            o.setState(A::getPositiveRandom(100) < 50 ? STATE_ROLL_LEFT : STATE_ROLL_RIGHT);
        o.queueMove(MoveId::DIVE_REVERSAL, *this, FULL_POWER);
    } else {
        if (o.isProperty(Property::HOLDS_WEAPON)) {
            o.setProperty(Property::HOLDS_WEAPON, false);
            A::dropWeapon(o.weaponIndex, o.x, o.y, o.height, false, o.displayDirection);
        }
        o.setState(o.isProperty(Property::STANDING) ? STATE_KNOCKED_DOWN : STATE_RECEIVE_STOMP);
        queueMove(MoveId::DIVE_HIT, o, FULL_POWER);
    }
    A::setCameraShake(0, 18);
}

// ---------------------------------------------------------------------------
// [SECTION] Pins and submissions
// ---------------------------------------------------------------------------

void Wrestler::tickSubmission() {
    Wrestler& o = *opponent;
    // The battle of the controls moves battlePosition; its high end favours the player.
    const bool won = isPlayer ? A::battlePosition >= BATTLE_WON : A::battlePosition < BATTLE_LOST;
    const bool escaped = isPlayer ? A::battlePosition < BATTLE_LOST : A::battlePosition >= BATTLE_WON;
    if (!hasTimeLimit(A::matchRules)) {
        if (won) {
            if (!tutorial::completesBout(true)) {
                A::endMatch(isPlayer);
                A::playMatchOutroBell();
            }
        } else if (escaped) {
            tutorial::retryBout(true);
        } else {
            return;
        }
    }
    // Under the timed rules a hold scores and ends at once.
    setState(STATE_ROLL_AWAY_ON_BACK);
    o.recoveryUntilTick = A::gameTick + GET_UP_RECOVERY;
    o.setState(STATE_LYING_ON_STOMACH);
}

void Wrestler::tickPin() {
    Wrestler& o = *opponent;
    if (!pinsScore(A::matchRules)) {
        const bool escaped = isPlayer ? A::battlePosition < BATTLE_LOST : A::battlePosition >= BATTLE_WON;
        if (escaped) {
            tutorial::retryBout(false);
        } else {
            // The count: "1" after a third of the state, "2" after two thirds, "3" at
            // its end.
            const std::int32_t third = stateDuration / 3;
            if (A::pinCounter == 0 && hasStateEnded(third))
                showPinCount(1);
            if (A::pinCounter == 1 && hasStateEnded(2 * third))
                showPinCount(2);
            if (A::pinCounter == 2 && ended())
                showPinCount(3);
            if (!ended())
                return;
            if (!tutorial::completesBout(false)) {
                A::endMatch(isPlayer);
                A::playMatchOutroBell();
            }
        }
    }
    // Under the time limit a pin scores and ends at once.
    setState(STATE_ROLL_OUT_OF_PIN);
    o.recoveryUntilTick = A::gameTick + GET_UP_RECOVERY;
    o.setState(STATE_LYING_ON_BACK);
}

void Wrestler::showPinCount(std::int32_t count) {
    Ref<java::lang::StringBuffer> text = A::initStringBuffer(A::getString(Text::COUNT));
    A::expandTag(text, 0, java::lang::String::valueOf(count));
    A::lastCounterMessageId = A::createFxGameMessageWithHorizontalSlide(text->toString(), COUNT_MESSAGE_MS);
    ++A::pinCounter;
}

// ---------------------------------------------------------------------------
// [SECTION] Out of a finisher
// ---------------------------------------------------------------------------

// Each finisher leaves its performer and its receiver in their own poses: the state,
// then turns (through setFacingDirection) and steps in the order given. The exit of
// state 89 has already stepped the performer back 6144.
namespace {

struct FinisherExit {
    std::int32_t state;
    // Up to two of: a turn (kind 't'), a step forward ('s') or back ('b').
    struct Part {
        char kind;
        std::int32_t amount;
    } parts[2];
};

constexpr std::int32_t STAND = Wrestler::STATE_STAND;
constexpr std::int32_t BACK = Wrestler::STATE_LYING_ON_BACK;
constexpr std::int32_t STOMACH = Wrestler::STATE_LYING_ON_STOMACH;

// By signatureMove (the performer's, for both tables).
constexpr FinisherExit PERFORMER_EXITS[11] = {
    {STAND, {{'s', 6144}, {0, 0}}},        // 0
    {STOMACH, {{'t', 256}, {'b', 3072}}},  // 1
    {BACK, {{'s', 6144}, {0, 0}}},         // 2
    {STOMACH, {{'t', 256}, {'b', 21504}}}, // 3
    {BACK, {{'t', 256}, {'b', 6144}}},     // 4
    {BACK, {{0, 0}, {0, 0}}},              // 5
    {BACK, {{0, 0}, {0, 0}}},              // 6
    {BACK, {{'b', 6144}, {0, 0}}},         // 7
    {BACK, {{'s', 3072}, {0, 0}}},         // 8
    {BACK, {{0, 0}, {0, 0}}},              // 9
    {BACK, {{'s', 6144}, {'t', 256}}},     // 10
};

constexpr FinisherExit RECEIVER_EXITS[11] = {
    {BACK, {{'t', -128}, {0, 0}}},        // 0
    {BACK, {{'t', -128}, {0, 0}}},        // 1
    {BACK, {{'b', 3072}, {0, 0}}},        // 2
    {BACK, {{'s', 24576}, {0, 0}}},       // 3
    {STOMACH, {{'t', 256}, {'s', 6144}}}, // 4
    {STOMACH, {{'t', 256}, {0, 0}}},      // 5
    {BACK, {{'t', 256}, {'s', 6144}}},    // 6
    {BACK, {{0, 0}, {0, 0}}},             // 7
    {STOMACH, {{'t', 256}, {0, 0}}},      // 8
    {BACK, {{'t', -128}, {0, 0}}},        // 9
    {STOMACH, {{'t', 256}, {'s', 6144}}}, // 10
};

void leave(Wrestler& w, const FinisherExit& exit) {
    w.setState(exit.state);
    for (const FinisherExit::Part& part : exit.parts) {
        if (part.kind == 't') {
            w.setFacingDirection(w.direction + part.amount);
        } else if (part.kind == 's') {
            w.x += A::cos(w.direction, part.amount);
            w.y += A::sin(w.direction, part.amount);
        } else if (part.kind == 'b') {
            w.x -= A::cos(w.direction, part.amount);
            w.y -= A::sin(w.direction, part.amount);
        }
    }
}

// The finisher whose clip `animation` is, counting from `first` in pairs; -1 for a
// clip of no finisher.
std::int32_t finisherOf(std::int32_t animation, std::int32_t first) {
    const std::int32_t k = (animation - first) / 2;
    return animation >= first && (animation - first) % 2 == 0 && k < 11 ? k : -1;
}

} // namespace

void Wrestler::leaveFinisher() {
    const std::int32_t k = finisherOf(animation, C::FINISHER_CHOKESLAM);
    if (k < 0) {
        setState(STATE_LYING_ON_BACK);
        return;
    }
    leave(*this, PERFORMER_EXITS[k]);
}

void Wrestler::leaveReceivedFinisher() {
    const std::int32_t k = finisherOf(animation, C::FINISHER_RECEIVE_CHOKESLAM);
    if (k < 0) {
        setState(STATE_LYING_ON_BACK);
        return;
    }
    leave(*this, RECEIVER_EXITS[k]);
}

} // namespace defaultpkg

// The wrestler as a data structure: construction and the reset for a match, the state
// bookkeeping every state shares (setState with its entry and exit hooks), the
// properties, and the stamina, special-meter and knock-rating arithmetic.

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Stamina between these two bounds leaves TIRED as it was, so a wrestler who dropped below 200
// stays tired while recovering up to 700. RESTED_ABOVE is also the divisor that scales speed and
// damage while tired.
constexpr std::int32_t TIRED_BELOW = 200;
constexpr std::int32_t RESTED_ABOVE = 700;
// Stamina regenerates and the knock rating decays once per this many ticks.
constexpr std::int32_t BOOKKEEPING_INTERVAL = 36;
// The same chance picks the side as well, so each roll direction follows a quarter of the exits
// that qualify.
constexpr std::int32_t ROLL_CHANCE = 50; // of 100
// Leaving states 42, 88 and 89 moves the wrestler back along direction by this much; leaving 72
// moves it forward by the same.
constexpr std::int32_t EXIT_STEP = 6144;

} // namespace

// Lets __clinit fill the statics only once until __clfinalize clears them.
bool Wrestler::__initialized = false;
Wrestler::Array<std::int32_t> Wrestler::FINISHER_MOVE_INTERVALS;

// The attributes array has ATTRIBUTE_COUNT entries; the name stays "temp" until the set-up
// replaces it.
Wrestler::Wrestler(bool isPlayer) : isPlayer(isPlayer) {
    reverseDirections = 5;
    attributes = Array<std::int32_t>::create(A::ATTRIBUTE_COUNT);
    name = new java::lang::String(u"temp");
}

// Dropping opponent here releases this wrestler's hold on the other one of the pair.
Wrestler::~Wrestler() {
    name = nullptr;
    texturePieces = nullptr;
    tattoos = nullptr;
    hair = nullptr;
    outfit = nullptr;
    body = nullptr;
    attributes = nullptr;
    introPath = nullptr;
    opponent = nullptr;
}

void Wrestler::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
    // One delay per finisher, indexed by signatureMove 0-10; the loop copies them because the
    // Array is created empty.
    const std::int32_t intervals[] = {2900, 2100, 1350, 1900, 1300, 1950, 2600, 2400, 1950, 2700, 2350};
    FINISHER_MOVE_INTERVALS = Array<std::int32_t>::create(11);
    for (std::int32_t i = 0; i < 11; ++i)
        FINISHER_MOVE_INTERVALS[i] = intervals[i];
}

void Wrestler::__clfinalize() {
    FINISHER_MOVE_INTERVALS = nullptr;
    __initialized = false;
}

// Answers for its own CLASS_ID and otherwise defers to Object, as queryInterface does below.
bool Wrestler::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

void* Wrestler::queryInterface(ClassId id) {
    return id == CLASS_ID ? this : Object::queryInterface(id);
}

// ---------------------------------------------------------------------------
// [SECTION] Reset
// ---------------------------------------------------------------------------

void Wrestler::init() {
    // The position comes first; properties is cleared before setState so that the standing check
    // finds STANDING unset and sets it.
    moveToStartingLocation();
    collisionFlags = CollisionFlag::IN_RING;
    properties = 0;
    // Setting -1 makes setState(STATE_STAND) run its hooks even if the last match left the
    // wrestler in state 0, where setState would return false.
    state = -1;
    setState(STATE_STAND);
    // Overwrites what setState wrote (gameTick and -1), so the match starts with a zero state
    // clock and state 0 as the previous one.
    stateStartTick = 0;
    previousState = 0;
    previousStateStartTick = 0;
    countOutStartTick = NOT_COUNTED;
    recoveryUntilTick = 0;
    collarMode = CollarMode::IDLE;
    previousCollarMode = 0;
    staminaTick = 0;
    // The displayed meters are set too, so the HUD does not ease from the last match's values.
    health = displayedHealth = METER_FULL;
    stamina = displayedStamina = METER_FULL;
    special = displayedSpecial = 0;
    score = 0;
    knockRating = 0;
    knockDecayTick = 0;
    knockedUntilTick = 0;
    visible = true;
}

void Wrestler::initParameters() {
    // Row 1 of each table is the layout of a created wrestler's choices; without a row
    // (no created-wrestler set-up yet) the choices are empty.
    auto lengthOf = [](const auto& rows) {
        // A negative length is clamped to 0; a row of 5 entries gives 5 zeroed choices.
        const auto& row = rows[1];
        return row == nullptr ? 0 : A::max(0, row->length);
    };
    body = Array<std::int16_t>::create(lengthOf(A::CAW_BODY));
    outfit = Array<std::int16_t>::create(lengthOf(A::CAW_OUTFIT));
    hair = Array<std::int16_t>::create(lengthOf(A::CAW_HAIR));
    tattoos = Array<std::int8_t>::create(lengthOf(A::CAW_TATTOO));
}

// ---------------------------------------------------------------------------
// [SECTION] State bookkeeping
// ---------------------------------------------------------------------------

std::int32_t Wrestler::getState() {
    return state;
}

bool Wrestler::hasStateEnded(std::int32_t ticks) {
    // Strictly more: a state entered at tick 100 with ticks 10 has ended from gameTick 111 on.
    return A::gameTick - stateStartTick > ticks;
}

std::int32_t Wrestler::getStatePosition(std::int32_t ticks) {
    // 32-bit arithmetic as the state clock has it, but a length of 0 counts as 1 tick
    // rather than dividing by zero.
    const std::int64_t elapsed = static_cast<std::int64_t>(A::gameTick) - stateStartTick;
    // Multiplying by 4096 through the shift: with ticks 36 and 18 ticks elapsed, 73728 / 36 gives
    // 2048, half way; at 36 elapsed it gives 4096.
    const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed << 12));
    const std::int64_t position = std::int64_t{shifted} / (ticks == 0 ? 1 : ticks);
    return A::positive(static_cast<std::int32_t>(static_cast<std::uint32_t>(position)));
}

bool Wrestler::isStandingState(std::int32_t s) {
    switch (s) {
    case STATE_DODGE_FROM_BACK:
    case STATE_DODGE_FROM_STOMACH:
    case STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_BACK:
    case STATE_PREPARE_RECEIVE_ELBOW_DROP_ON_STOMACH:
    case STATE_RECEIVE_GROUND_HIT:
    case STATE_LYING_ON_BACK:
    case STATE_LYING_ON_STOMACH:
    case STATE_ROLL_LEFT:
    case STATE_ROLL_AWAY_ON_BACK:
    case STATE_ROLL_OUT_OF_PIN:
    case STATE_ROLL_AFTER_ELBOW_DROP:
    case STATE_ROLL_RIGHT:
    case STATE_RECEIVE_STOMP:
    case STATE_EXIT_RING_LEFT:
    case STATE_EXIT_RING_RIGHT:
    case STATE_KNOCKED_DOWN:
    case STATE_HOLD_SETUP:
    case STATE_RECEIVE_HOLD_SETUP:
    case STATE_HOLD:
    case STATE_IN_HOLD:
    case STATE_PIN_SETUP:
    case STATE_RECEIVE_PIN_SETUP:
    case STATE_PIN:
    case STATE_PINNED:
    case STATE_CRASH:
        return false;
    default:
        return true;
    }
}

bool Wrestler::setState(std::int32_t s) {
    if (s == state)
        return false;
    // The previous state is recorded before the hooks, and state already holds the new one when
    // exitedState runs, which its rebound and collar cases read.
    previousState = state;
    previousStateStartTick = stateStartTick;
    state = s;
    stateStartTick = A::gameTick;
    const std::int32_t left = previousState;
    exitedState(previousState, previousStateStartTick);
    // A reversed dive keeps whatever pose the wrestler had.
    if (s != STATE_DIVE_REVERSED) {
        // The standing bit changes between the hooks: exitedState sees the old pose and
        // enteredState the new one; standingChangeTick moves only when the pose flips.
        const bool standing = isStandingState(s);
        if (standing != isProperty(WrestlerProperty::STANDING)) {
            standingChangeTick = A::gameTick;
            setProperty(WrestlerProperty::STANDING, standing);
        }
    }
    enteredState(s);
    // A wrestler thrown or dropped by a grapple move rolls away half of the time; the
    // roll replaces the state just entered, whose hooks have run.
    if ((left == STATE_THROWN || left == STATE_RECEIVE_HARD_GRAPPLE_MOVE_1 ||
         left == STATE_RECEIVE_HARD_GRAPPLE_MOVE_2 || left == STATE_RECEIVE_HARD_GRAPPLE_MOVE_3) &&
        A::getPositiveRandom(100) < ROLL_CHANCE)
        setState(A::getPositiveRandom(100) < ROLL_CHANCE ? STATE_ROLL_LEFT : STATE_ROLL_RIGHT);
    // The roll states are not in the list above, so the nested setState rolls at most once; true
    // is returned whether or not it rolled.
    return true;
}

void Wrestler::enteredState(std::int32_t s) {
    // The clip is set first because its length is the fallback duration below.
    setAnimation(getAnimationForState(s));
    const std::int32_t ms = A::readDatabase(Table::ACTION_STATES, s, 1);
    // A database value of -1 means the clip's length; at 36 ticks a second, 500 ms gives 18 ticks.
    // The floor of 1 tick keeps every state lasting at least a tick.
    stateDuration = A::max(1, msToTicks(ms == -1 ? animationLength : ms));
    switch (s) {
    case STATE_RUN:
        direction = A::getNearestCardinalAngle(direction);
        break;
    case STATE_RUN_AT_OPPONENT:
        // A run at an opponent still ducking from the last one ends that duck.
        if (opponent->state == STATE_DUCK)
            opponent->setState(opponent->previousState);
        initializeReverseDirections(1);
        break;
    case STATE_COLLAR:
        direction = opponentDirection;
        initializeReverseDirections(1);
        // The computer's collar lasts two, three or four quarters of the normal length: 40 ticks
        // become 20, 30 or 40.
        if (!isPlayer)
            stateDuration = A::max(1, (2 + A::getPositiveRandom(3)) * stateDuration / 4);
        break;
    case STATE_STRIKE:
    case STATE_RECEIVE_STRIKE:
    case STATE_COUNTER_STRIKE:
    case STATE_RECEIVE_COUNTER_STRIKE:
    case STATE_RECEIVE_SPEAR:
    case STATE_FINISHER:
    case STATE_RECEIVE_FINISHER:
        moveToContactPosition(256, true);
        break;
    case STATE_ROLL_LEFT:
    case STATE_ROLL_AWAY_ON_BACK:
    case STATE_ROLL_OUT_OF_PIN:
    case STATE_ROLL_AFTER_ELBOW_DROP:
    case STATE_ROLL_RIGHT:
        A::playSoundEffect(Sound::ROLL, 100);
        if (s == STATE_ROLL_OUT_OF_PIN) {
            // The roll out of a pin starts from the pinner's spot.
            x = opponent->x;
            y = opponent->y;
        }
        break;
    case STATE_EXIT_RING_LEFT:
        // A quarter turn (128 of 512) from the ring side, masked into 0-511: ring side 0 gives 384
        // here and 128 on the right.
        direction = (getRingDirection() - 128) & 511;
        break;
    case STATE_EXIT_RING_RIGHT:
        direction = (getRingDirection() + 128) & 511;
        break;
    case STATE_ON_CORNER:
        initializeReverseDirections(1);
        break;
    case STATE_GRAPPLE:
    case STATE_HARD_GRAPPLE:
        if (!isPlayer)
            stateDuration /= 2;
        moveToContactPosition(256, true);
        break;
    case STATE_HOLD:
        direction = (opponent->direction + HALF_TURN) & 511;
        x = opponent->x;
        y = opponent->y;
        A::initSubmission(isPlayer);
        break;
    case STATE_PIN:
        A::initPin(isPlayer);
        break;
    default:
        break;
    }
    // Applied after the computer's random length, and to both wrestlers' collars.
    if (A::unbeatableSergeant && s == STATE_COLLAR)
        stateDuration /= 3;
}

void Wrestler::exitedState(std::int32_t old, std::int32_t) {
    using namespace WrestlerProperty;
    switch (old) {
    case STATE_RUN:
    case STATE_RUN_AT_OPPONENT:
        // A run ends, unless it goes on into a rebound.
        if (state != STATE_ROPE_REBOUND)
            setProperty(REBOUNDED_ODD | REBOUNDED_TWICE, false);
        break;
    case STATE_ROPE_REBOUND: {
        // After the first rebound REBOUNDED_ODD is set and REBOUNDED_TWICE clear; after the
        // second, ODD is clear and TWICE set.
        const bool odd = isProperty(REBOUNDED_ODD);
        setProperty(REBOUNDED_ODD, !odd);
        setProperty(REBOUNDED_TWICE, odd);
        break;
    }
    case STATE_COLLAR:
        // The computer's attack leaves its collar: the player's reversal window closes.
        if (!isPlayer && A::player->canReverse()) {
            A::setPieAnim(2);
            // The closing sound is skipped when the attack was answered by a counter strike or a
            // grapple reversal.
            if (state != STATE_RECEIVE_COUNTER_STRIKE && state != STATE_GRAPPLE_REVERSED)
                A::playSoundEffect(Sound::REVERSAL_CLOSED, 100);
        }
        break;
    case STATE_DIVE:
    case STATE_HOLD:
    case STATE_PIN:
        // Each of these ends facing the other way.
        direction = (direction + HALF_TURN) & 511;
        break;
    case STATE_KNOCKED_DOWN:
    case STATE_RECEIVE_HARD_GRAPPLE_MOVE_3:
    case STATE_FINISHER:
        x -= A::cos(direction, EXIT_STEP);
        y -= A::sin(direction, EXIT_STEP);
        break;
    case STATE_RECEIVE_BODY_PUNCH:
        x += A::cos(direction, EXIT_STEP);
        y += A::sin(direction, EXIT_STEP);
        break;
    case STATE_IN_HOLD:
    case STATE_PINNED:
        // Counts every exit from these states by the player, whatever state follows.
        if (isPlayer)
            ++A::fcEscapePinOrSubmissionCount;
        break;
    case STATE_SPEAR:
        setFacingDirection(direction + 180);
        break;
    case STATE_THROWN:
        setFacingDirection(direction + 128);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Properties
// ---------------------------------------------------------------------------

void Wrestler::setProperty(std::int32_t mask, bool on) {
    properties = A::setFlags(properties, mask, on);
}

bool Wrestler::isProperty(std::int32_t mask) {
    return (properties & mask) != 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Stamina, special meter, knock rating
// ---------------------------------------------------------------------------

void Wrestler::changeStamina(std::int32_t delta) {
    // Clamped first, then checked: 250 with -100 gives 150 and sets TIRED, which then holds until
    // stamina passes 700.
    stamina = A::limitBetween(stamina + delta, 0, METER_FULL);
    if (stamina < TIRED_BELOW)
        setProperty(WrestlerProperty::TIRED, true);
    if (stamina > RESTED_ABOVE)
        setProperty(WrestlerProperty::TIRED, false);
}

void Wrestler::tickStamina() {
    // Runs only once more than 36 ticks have passed since the last regeneration.
    if (A::gameTick - staminaTick <= BOOKKEEPING_INTERVAL)
        return;
    staminaTick = A::gameTick;
    // Full health gives 70 per interval, 17 when neither standing nor walking; attribute 7 at 2
    // adds half, 70 + 35 = 105. At least 1 is always added, even at zero health.
    std::int32_t base = health * 70 / 1000;
    // Full pace only while standing or walking.
    if (state != STATE_STAND && state != STATE_WALK)
        base >>= 2;
    stamina += A::max(1, base + ((base * attributes[7]) >> 2));
    if (stamina > RESTED_ABOVE)
        setProperty(WrestlerProperty::TIRED, false);
    stamina = A::min(stamina, METER_FULL);
}

std::int32_t Wrestler::calculateSpeed(std::int32_t v) {
    // While tired: three quarters of v plus up to a quarter by stamina; v 400 at stamina 100 gives
    // 300 + 14 = 314. Rested, attribute 1 at 4 gives 440.
    if (isProperty(WrestlerProperty::TIRED))
        return (v - (v >> 2)) + stamina * (v >> 2) / RESTED_ABOVE;
    return v + v * attributes[1] / 40;
}

std::int32_t Wrestler::calculateFatiqueToDamage(std::int32_t d) {
    if (isProperty(WrestlerProperty::TIRED))
        return stamina * (d >> 2) / RESTED_ABOVE + (d >> 1);
    return d;
}

std::int32_t Wrestler::calculateJumpingDistance() {
    return Arena::DIVE_REACH;
}

void Wrestler::gainSpecial(std::int32_t amount) {
    // A full meter takes no more; the sound plays only on passing 1000, so 950 + 50 lands on 1000
    // silently while 950 + 60 is clamped and plays it.
    if (special >= METER_FULL)
        return;
    special += amount;
    if (special > METER_FULL) {
        special = METER_FULL;
        A::playSoundEffect(Sound::SPECIAL_FULL, 100);
    }
}

void Wrestler::addKnockRating(std::int32_t amount) {
    knockRating = A::min(knockRating + amount, METER_FULL);
}

void Wrestler::tickKnockedRating() {
    if (A::gameTick - knockDecayTick > BOOKKEEPING_INTERVAL) {
        knockDecayTick = A::gameTick;
        // The decay grows with stamina: 1000 drains 40 per interval, 10 drains 1.
        knockRating = A::max(0, knockRating - A::max(1, stamina / 25));
    }
    if (isProperty(WrestlerProperty::KNOCKED) && knockedUntilTick < A::gameTick)
        setProperty(WrestlerProperty::KNOCKED, false);
}

bool Wrestler::isKnockout() {
    if (A::unbeatableSergeant)
        return false;
    // At 1000 every draw knocks out, at 500 a quarter of them.
    return A::getPositiveRandom(1000000) < std::int64_t{knockRating} * knockRating;
}

} // namespace defaultpkg

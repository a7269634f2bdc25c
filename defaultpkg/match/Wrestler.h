#pragma once
// Wrestler: one wrestler of a match. The game holds exactly two for the whole run, the
// statics player and opponent, each pointing at the other through `opponent`; the
// class initialiser of the game links them, its finaliser breaks the cycle.
//
// The match set-up fills identity, looks and attributes; init() resets the rest for a
// match; the match logic calls tick() on the player, then on the opponent, once per
// logic step (gameTick advances by 2 a step). Durations read from the database in ms
// become ticks as ms * 36 / 1000.
//
// Files: Wrestler.cpp (construction, state bookkeeping, properties, stamina, special,
// knock rating), Wrestler_animation.cpp (which clip a state shows),
// Wrestler_movement.cpp (arena limits, collisions, contact pose, ring entry and exit),
// Wrestler_logic.cpp (the tick and every state's behaviour), Wrestler_bouts.cpp
// (running, the dive, pins, submissions and the finisher's end), Wrestler_computer.cpp
// (the computer's own decisions inside the states), Wrestler_actions.cpp (the actions
// offered and started, moves landing, reversals).
//
// Coordinates are match units on the arena floor: x goes with the cosine and y with the
// sine of a direction; directions have 512 units a turn, 0 = +x, 128 = +y.
//
// Every operation in the virtual table below is called through it, in the order the
// table is declared; canEnterRing, canExitRing, enterOrExitRing and canReverse are not
// virtual.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace defaultpkg {

// Bits of Wrestler::properties.
namespace WrestlerProperty {
enum : std::int32_t {
    STANDING = 1,         // follows the state (setState)
    FACING_OPPONENT = 2,  // set at the end of every logic tick
    HOLDS_WEAPON = 4,     // weapon pick-up and drops
    REBOUNDED_ODD = 8,    // an odd number of rope rebounds in this run
    REBOUNDED_TWICE = 16, // at least two rebounds in this run
    TIRED = 32,           // stamina below 200 sets it, above 700 clears it
    KNOCKED = 64,         // knocked out until knockedUntilTick
    WEAPON_OR_TIRED = HOLDS_WEAPON | TIRED,
    WEAPON_OR_KNOCKED = HOLDS_WEAPON | KNOCKED,
};
} // namespace WrestlerProperty

// Bits of Wrestler::collisionFlags, as findCollisions sorts the position.
namespace CollisionFlag {
enum : std::int32_t {
    IN_RING = 1, // kept between ticks: only ring entry and exit and throws toggle it
    CORNER_MINUS_X_MINUS_Y = 2,
    CORNER_PLUS_X_MINUS_Y = 4,
    CORNER_MINUS_X_PLUS_Y = 8,
    CORNER_PLUS_X_PLUS_Y = 16,
    CORNERS = 30,
    RING_EDGE = 32,  // one axis inside the rope square, the other in the edge band
    AT_BARRIER = 64, // outside, an axis at 77824 or beyond
    RING_SIDE = 384, // the nearest ring side as a direction: 0, 128, 256 or 384
    TOUCHING = 512,  // the opponent closer than the contact distance
    NEAR = 1024,     // the opponent closer than 20480
    AT_LIMIT = 2048, // at the ring's limit, or pushed back by the apron outside
    AT_BARRIER_LIMIT = 4096,
    ON_WEAPON = 8192,    // on a lying weapon, its slot in weaponIndex
    INSIDE_ROPES = 16384 // both axes inside the rope square
};
} // namespace CollisionFlag

// The arena in match units.
namespace Arena {
constexpr std::int32_t RING_FLOOR_HEIGHT = 15872; // also the start positions' |x|
constexpr std::int32_t ROPE_SQUARE = 30720;       // half-width of the rope square
constexpr std::int32_t RING_EDGE_BAND_START = 32768;
constexpr std::int32_t RING_EDGE_BAND_END = 49152; // exclusive
constexpr std::int32_t RING_LIMIT = 34816;         // in the ring, per axis
constexpr std::int32_t CORNER_CENTRE = 40960;      // of the corner zones, per axis
constexpr std::int32_t CORNER_RADIUS = 20480;      // also the distance counted as near
constexpr std::int32_t CORNER_POST = 32768;
constexpr std::int32_t APRON = 47104; // nearest approach of an outside wrestler
constexpr std::int32_t BARRIER_BAND = 77824;
constexpr std::int32_t BARRIER_LIMIT = 79872; // outside, per axis
constexpr std::int32_t CONTACT_DISTANCE = 12288;
constexpr std::int32_t HALF_CONTACT_DISTANCE = 6144;
constexpr std::int32_t WEAPON_REACH = 8192; // radius around a lying weapon
constexpr std::int32_t DIVE_REACH = 53248;
} // namespace Arena

// Rows of the move table (14): what lands when. 10-13 are not used.
namespace MoveId {
enum : std::int32_t {
    PUNCH = 0,
    KICK = 1,          // also the stomp
    WEAPON_STRIKE = 2, // replaces 0 and 1 for a wrestler holding a weapon
    CLOTHESLINE = 3,
    COUNTER_STRIKE = 4,
    SHOWBOAT = 5, // its special gain is the showboat's gain per tick
    PIN = 6,
    HOLD = 7,
    DIVE_HIT = 8,
    LIFT = 9,
    GRAPPLE_MOVE_1 = 14,
    SHOVE = 15,
    SPEAR = 16,
    WHIP = 17,
    BODY_PUNCH = 18,
    THROW = 19,
    HARD_GRAPPLE_MOVE_1 = 20,
    HARD_GRAPPLE_MOVE_2 = 21,
    HARD_GRAPPLE_MOVE_3 = 22,
    FINISHER = 23,
    ELBOW_DROP = 24, // puts the receiver into state 22 at once
    STRIKE_REVERSAL = 25,
    GRAPPLE_REVERSAL = 26,
    GROUND_REVERSAL = 27,
    DIVE_REVERSAL = 28,
    COUNT = 29,
};
} // namespace MoveId

// Columns of the move table. Damages, costs, gains and knocks count x 10 on the
// 0-1000 scales of health, stamina, special and knock rating.
namespace MoveColumn {
enum : std::int32_t {
    DELAY = 0, // ms from the start of the action to the hit
    HEALTH_DAMAGE = 1,
    STAMINA_DAMAGE = 2,
    STAMINA_COST = 3,
    SPECIAL_GAIN = 4,
    KNOCK = 5,
    SELF_KNOCK = 6,
    RECEIVER_RECOVERY = 7,  // ms
    PERFORMER_RECOVERY = 8, // ms
    COUNT = 9,
};
} // namespace MoveColumn

// The 92 states (the state machine of the match logic), by number.
#define KROX_WRESTLER_STATES(X)                                                                              \
    X(0, STAND)                                                                                              \
    X(1, WALK)                                                                                               \
    X(2, RUN)                                                                                                \
    X(3, RUN_AT_OPPONENT)                                                                                    \
    X(4, DUCK)                                                                                               \
    X(5, DODGE_FROM_BACK)                                                                                    \
    X(6, DODGE_FROM_STOMACH)                                                                                 \
    X(7, ROPE_REBOUND)                                                                                       \
    X(8, COLLAR)                                                                                             \
    X(9, STRIKE)                                                                                             \
    X(10, RECEIVE_STRIKE)                                                                                    \
    X(11, COUNTER_STRIKE)                                                                                    \
    X(12, RECEIVE_COUNTER_STRIKE)                                                                            \
    X(13, CLOTHESLINE_CHARGE)                                                                                \
    X(14, AWAIT_CLOTHESLINE)                                                                                 \
    X(15, CLOTHESLINE)                                                                                       \
    X(16, RECEIVE_CLOTHESLINE)                                                                               \
    X(17, STAND_POSE)                                                                                        \
    X(18, ELBOW_DROP_CHARGE)                                                                                 \
    X(19, PREPARE_RECEIVE_ELBOW_DROP_ON_BACK)                                                                \
    X(20, PREPARE_RECEIVE_ELBOW_DROP_ON_STOMACH)                                                             \
    X(21, ELBOW_DROP)                                                                                        \
    X(22, RECEIVE_GROUND_HIT)                                                                                \
    X(23, LYING_ON_BACK)                                                                                     \
    X(24, LYING_ON_STOMACH)                                                                                  \
    X(25, ROLL_LEFT)                                                                                         \
    X(26, ROLL_AWAY_ON_BACK)                                                                                 \
    X(27, ROLL_OUT_OF_PIN)                                                                                   \
    X(28, ROLL_AFTER_ELBOW_DROP)                                                                             \
    X(29, ROLL_RIGHT)                                                                                        \
    X(30, STAND_UP_BACK)                                                                                     \
    X(31, STAND_UP_STOMACH)                                                                                  \
    X(32, STOMP)                                                                                             \
    X(33, RECEIVE_STOMP)                                                                                     \
    X(34, APPROACH_RING_EDGE)                                                                                \
    X(35, ENTER_RING)                                                                                        \
    X(36, EXIT_RING)                                                                                         \
    X(37, EXIT_RING_LEFT)                                                                                    \
    X(38, EXIT_RING_RIGHT)                                                                                   \
    X(39, CLIMB_CORNER)                                                                                      \
    X(40, ON_CORNER)                                                                                         \
    X(41, DIVE)                                                                                              \
    X(42, KNOCKED_DOWN)                                                                                      \
    X(43, DIVE_REVERSED)                                                                                     \
    X(44, SIDESTEP)                                                                                          \
    X(45, DIVE_LANDING)                                                                                      \
    X(46, RECOVER)                                                                                           \
    X(47, SHOWBOAT)                                                                                          \
    X(48, PICK_UP_WEAPON)                                                                                    \
    X(49, DROP_WEAPON)                                                                                       \
    X(50, GRAPPLE)                                                                                           \
    X(51, HARD_GRAPPLE)                                                                                      \
    X(52, GRAPPLED)                                                                                          \
    X(53, GRAPPLE_REVERSED)                                                                                  \
    X(54, COUNTER_STRIKE_2)                                                                                  \
    X(55, HOLD_SETUP)                                                                                        \
    X(56, RECEIVE_HOLD_SETUP)                                                                                \
    X(57, HOLD)                                                                                              \
    X(58, IN_HOLD)                                                                                           \
    X(59, PIN_SETUP)                                                                                         \
    X(60, RECEIVE_PIN_SETUP)                                                                                 \
    X(61, PIN)                                                                                               \
    X(62, PINNED)                                                                                            \
    X(63, SPEAR_CHARGE)                                                                                      \
    X(64, AWAIT_SPEAR)                                                                                       \
    X(65, SPEAR)                                                                                             \
    X(66, RECEIVE_SPEAR)                                                                                     \
    X(67, GRAPPLE_MOVE_1)                                                                                    \
    X(68, RECEIVE_GRAPPLE_MOVE_1)                                                                            \
    X(69, SHOVE)                                                                                             \
    X(70, RECEIVE_SHOVE)                                                                                     \
    X(71, BODY_PUNCH)                                                                                        \
    X(72, RECEIVE_BODY_PUNCH)                                                                                \
    X(73, WHIP)                                                                                              \
    X(74, RECEIVE_WHIP)                                                                                      \
    X(75, LIFT)                                                                                              \
    X(76, CARRY)                                                                                             \
    X(77, CARRIED)                                                                                           \
    X(78, LIFTED)                                                                                            \
    X(79, CARRY_WALK)                                                                                        \
    X(80, CARRIED_WALK)                                                                                      \
    X(81, THROW)                                                                                             \
    X(82, THROWN)                                                                                            \
    X(83, HARD_GRAPPLE_MOVE_1)                                                                               \
    X(84, RECEIVE_HARD_GRAPPLE_MOVE_1)                                                                       \
    X(85, HARD_GRAPPLE_MOVE_2)                                                                               \
    X(86, RECEIVE_HARD_GRAPPLE_MOVE_2)                                                                       \
    X(87, HARD_GRAPPLE_MOVE_3)                                                                               \
    X(88, RECEIVE_HARD_GRAPPLE_MOVE_3)                                                                       \
    X(89, FINISHER)                                                                                          \
    X(90, RECEIVE_FINISHER)                                                                                  \
    X(91, CRASH)

class Wrestler : public virtual java::lang::Object {
public:
    template <class T> using Ref = com::velmora::memory::Reference<T>;
    template <class T> using Array = com::velmora::memory::ArrayReference<T>;

    static constexpr ClassId CLASS_ID = 0x70000043;

#define KROX_WRESTLER_STATE_CONSTANT(number, name) static constexpr std::int32_t STATE_##name = number;
    KROX_WRESTLER_STATES(KROX_WRESTLER_STATE_CONSTANT)
#undef KROX_WRESTLER_STATE_CONSTANT
    static constexpr std::int32_t STATE_COUNT = 92;

    // Reach of the dive from the corner onto a standing and a lying opponent.
    static constexpr std::int32_t ACTIVE_RANGE_WRESTLER_STANDING = 20480;
    static constexpr std::int32_t ACTIVE_RANGE_WRESTLER_ON_GROUND = 16384;

    // References cleared, reverseDirections 5, eight zero attributes, the name "temp";
    // every other field zero until init().
    explicit Wrestler(bool isPlayer);
    // Releases name, texturePieces, tattoos, hair, outfit, body, attributes, introPath,
    // then opponent.
    ~Wrestler() override;

    // ---------------------------------------------------------------------------
    // The virtual table, in slot order.
    // ---------------------------------------------------------------------------

    // Resets the wrestler for a match: start position, in the ring, state 0, full
    // health and stamina, empty meters. Identity, looks and attributes survive.
    virtual void init();
    // Player at (-15872, 0) facing 0, opponent at (15872, 0) facing 256, at the ring
    // floor's height.
    virtual void moveToStartingLocation();
    // New empty body, outfit, hair and tattoo arrays as long as row 1 of the
    // created-wrestler tables.
    virtual void initParameters();
    // One logic step: bookkeeping, actions, the state's behaviour.
    virtual void tick();
    // Moves t / 256 of the way into the contact pose (6144 on each side of the pair's
    // midpoint along opponentDirection), turning half-way toward the opponent scaled
    // alike; with `both` the opponent too. t = 256 snaps, 70 is the collar's pull.
    virtual void moveToContactPosition(std::int32_t t, bool both);
    // Sets collarMode and availableActions for this tick.
    virtual void tickActions();
    // The current state's per-tick behaviour, then findCollisions and the facing bit.
    virtual void tickLogic();
    // Sorts the position into CollisionFlag areas, keeps the wrestler inside the area
    // it may be in, keeps the pair apart and measures opponentDirection.
    virtual void findCollisions();
    // More than `ticks` ticks in the current state.
    virtual bool hasStateEnded(std::int32_t ticks);
    // Progress through a state lasting `ticks`: 4096 at its end, never negative.
    virtual std::int32_t getStatePosition(std::int32_t ticks);
    // Changes the state, running exitedState and enteredState; false (and nothing run)
    // when s is the current state. Leaving a thrown or grapple-dropped state (82, 84,
    // 86, 88) rolls away at once half of the time.
    virtual bool setState(std::int32_t s);
    virtual std::int32_t getState();
    virtual void performMove(std::int32_t move, std::int32_t power);
    virtual void receiveMove(std::int32_t move, std::int32_t power);
    virtual void initializeReverseDirections(std::int32_t count);
    // The animation id a state shows in the wrestler's present circumstances; reads the
    // wrestler and its opponent and changes nothing.
    virtual std::int32_t getAnimationForState(std::int32_t state);
    // Starts clip `id` (a row of table 11) from its beginning; during the intro views
    // also records the start time.
    virtual void setAnimation(std::int32_t id);
    virtual void enteredState(std::int32_t s);
    // `old` is the state left; `state` already holds the new one.
    virtual void exitedState(std::int32_t old, std::int32_t oldStart);
    virtual bool canMove();
    virtual bool canRun();
    // Walks 1517 toward (tx, ty); true, standing on the point, on arrival (within 2048)
    // or when the state has lasted longer than `ticks` (-1: no limit).
    virtual bool isMovedTo(std::int32_t tx, std::int32_t ty, std::int32_t ticks);
    // The nearest ring side as a direction: 0, 128, 256 or 384.
    virtual std::int32_t getRingDirection();
    virtual bool isCollision(std::int32_t mask);
    virtual void setProperty(std::int32_t mask, bool on);
    // Any of the bits set.
    virtual bool isProperty(std::int32_t mask);
    // Within 49 units of opponentDirection.
    virtual bool isFacingOpponent();
    virtual void action(std::int32_t bit, std::int32_t power);
    virtual bool isHardGrapple();
    virtual bool reverse();
    // Regenerates stamina every 36 ticks, at a pace set by health.
    virtual void tickStamina();
    // Lets the knock rating decay every 36 ticks and ends a knock-out that is over.
    virtual void tickKnockedRating();
    // A draw against knockRating squared in a million; never with unbeatableSergeant.
    virtual bool isKnockout();
    // Both facings at once, no easing.
    virtual void setFacingDirection(std::int32_t d);
    // A step of v a tick for this wrestler: slower when tired, faster with attribute 1.
    virtual std::int32_t calculateSpeed(std::int32_t v);
    // The damage d dealt by this wrestler: less when tired.
    virtual std::int32_t calculateFatiqueToDamage(std::int32_t d);
    virtual std::int32_t calculateJumpingDistance();

    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    // ---------------------------------------------------------------------------
    // Not virtual.
    // ---------------------------------------------------------------------------

    // Outside the ring at its edge, free to act.
    bool canEnterRing();
    // In the ring at its edge, standing or lying on the stomach, free to act.
    bool canExitRing();
    // Rolls out from lying on the stomach, else walks to the ring edge (state 34).
    void enterOrExitRing();
    bool canReverse();

    // Bookkeeping shared by the moves and the states (the match logic's helpers).
    // stamina += delta within 0..1000; below 200 it is tired, above 700 no longer.
    void changeStamina(std::int32_t delta);
    // The special meter gains `amount` unless it is full; passing 1000 fills it and
    // plays sound 22.
    void gainSpecial(std::int32_t amount);
    // knockRating += amount, at most 1000.
    void addKnockRating(std::int32_t amount);
    // Whether state s stands (sets the standing property on entry); every value but
    // the lying, rolling and held states does, numbers outside 0-91 included.
    static bool isStandingState(std::int32_t s);

    // The computer's reversal chance against an attack of this wrestler, the player:
    // true (the chance paying its penalty) when the computer may reverse now and wins
    // the draw; otherwise the chance rises by 15.
    bool computerReverses();

    static void __clinit();
    static void __clfinalize();
    static bool __initialized;
    // Delay in ms from the start of finisher signatureMove to its hit.
    static Array<std::int32_t> FINISHER_MOVE_INTERVALS;

    // ---------------------------------------------------------------------------
    // Fields, in declaration order. Match units, ticks (gameTick) and ms as stated;
    // "set-up" fields are written by the match set-up and the created-wrestler code.
    // ---------------------------------------------------------------------------

    Ref<Wrestler> opponent;
    // Roster index (set-up); picks the entrance theme.
    std::int32_t characterIndex = 0;
    // CollarMode: 0 nothing, 1 actions, 2 grapple moves, 3 hard grapples, 4 pin
    // struggle, 5 submission struggle, 6 reversal window.
    std::int32_t collarMode = 0;
    // The mode last announced to the player (its sound).
    std::int32_t previousCollarMode = 0;
    // ACTION bits offered this tick.
    std::int32_t availableActions = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Floor height under the wrestler: 15872 in the ring, 0 outside.
    std::int32_t height = 0;
    // Cell of the AI path grid under the wrestler.
    std::int32_t gridIndex = 0;
    // Position at the start of the last tick.
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    // Facing of the logic, 0-511.
    std::int32_t direction = 0;
    // Facing drawn, eased toward direction each tick.
    std::int32_t displayDirection = 0;
    // From this wrestler to the opponent, 0-511.
    std::int32_t opponentDirection = 0;
    // CollisionFlag bits.
    std::int32_t collisionFlags = 0;
    std::int32_t state = 0;
    // gameTick when state was entered.
    std::int32_t stateStartTick = 0;
    // Clip shown: a row of table 11, with its length (ms) and looping flag.
    std::int32_t animation = 0;
    std::int32_t animationLength = 0;
    bool animationLoops = false;
    // The clip's clock: +512 a tick.
    std::int32_t animationTime = 0;
    // Length of the current state in ticks.
    std::int32_t stateDuration = 0;
    std::int32_t previousState = 0;
    std::int32_t previousStateStartTick = 0;
    // WrestlerProperty bits.
    std::int32_t properties = 0;
    // gameTick when the standing property last changed.
    std::int32_t standingChangeTick = 0;
    bool isPlayer = false;
    // The reversal directions asked of the player (3 bits).
    std::int32_t reverseDirections = 0;
    // Knock-out danger, 0-1000.
    std::int32_t knockRating = 0;
    // Weapon slot under the wrestler or in its hands.
    std::int32_t weaponIndex = 0;
    // End of the knocked property.
    std::int32_t knockedUntilTick = 0;
    // When the wrestler left the ring for the count-out; -1 none.
    std::int32_t countOutStartTick = 0;
    // Last stamina regeneration and knock-rating decay.
    std::int32_t staminaTick = 0;
    std::int32_t knockDecayTick = 0;
    // Recovering from a move until this tick.
    std::int32_t recoveryUntilTick = 0;
    // When a carry began.
    std::int32_t carryStartTick = 0;
    // 0-1000 each; the displayed values are eased toward them by the HUD.
    std::int32_t health = 0;
    std::int32_t displayedHealth = 0;
    std::int32_t stamina = 0;
    std::int32_t displayedStamina = 0;
    // At 1000 the finisher is offered.
    std::int32_t special = 0;
    std::int32_t displayedSpecial = 0;
    // Pins and submissions started in this match.
    std::int32_t score = 0;
    // Drawn only when true.
    bool visible = false;
    // The entrance path being walked: the index of the point where the current part
    // starts, the points, and the part's length, duration (ms) and _clock start.
    std::int32_t introPathPart = 0;
    Array<std::int32_t> introPath;
    std::int32_t introPathPartLength = 0;
    std::int32_t introPathPartDuration = 0;
    std::int32_t introPathPartStartTime = 0;
    // Global time at which the last clip started during the intro.
    std::int32_t introAnimationStartTime = 0;
    // Set-up. 0 damage dealt, 1 walking speed, 3 special gained and cheer volume,
    // 4 damage taken, 5 damage outside the ring and by weapons, 6 reversals' damage and
    // the computer's reversal penalty, 7 stamina regeneration; 2 is not read here.
    Array<std::int32_t> attributes;
    // Created-wrestler choices.
    Array<std::int16_t> body;
    Array<std::int16_t> outfit;
    Array<std::int16_t> hair;
    Array<std::int8_t> tattoos;
    // Finisher 0-10 and the AI's wrestling style (roster table 12, columns 0 and 1).
    std::int8_t signatureMove = 0;
    std::int8_t aiProfile = 0;
    // SubmeshMask of the character model: bit k + 1 draws submesh k.
    std::int32_t submeshMask = 0;
    // TexturePieceList: (piece, tint) pairs.
    Array<std::int32_t> texturePieces;
    // The model's uniform scale, the per-character value of the roster header.
    std::int32_t characterValue = 0;
    bool skipKneePads = false;
    Ref<java::lang::String> name;
    std::int32_t brand = 0;

private:
    // Pieces of the state behaviour (Wrestler_logic.cpp, Wrestler_bouts.cpp).
    void moveAlong(std::int32_t angle, std::int32_t distance);
    void stepForward(std::int32_t distance);
    void stepBack(std::int32_t distance);
    bool ended();
    bool recovering();
    bool sameSide();
    void stretchDiveAnimation();
    // One walking step along m: facing and strafing near the opponent, else facing m.
    void walk(std::int32_t m);
    void tickStand();
    void tickWalk();
    void tickLying();
    void tickRun();
    // The run's phases (tickRun): what ends it where it is (rebounds done, stuck at the
    // start or against the opponent), the ropes, corners, apron and barrier it meets,
    // the steering of the player's keys or the computer's intention (each true when the
    // run ended or turned into another state), the step, and the attack on contact.
    bool runStops(bool isRecovering, bool touching);
    bool runMeetsEdge(bool isRecovering);
    bool steerRun();
    void stepRun();
    void attackOnContact();
    // States 13, 18 and 63: run at the opponent and strike with `bit` on contact.
    void tickCharge(std::int32_t bit);
    void tickCarry();
    void landDive();
    void tickSubmission();
    void tickPin();
    void showPinCount(std::int32_t count);
    void leaveFinisher();
    void leaveReceivedFinisher();
    // The power of a charge's or a run's strike: the computer's is full, the player's
    // follows the collar swipe.
    std::int32_t strikePower(std::int32_t bit);
    // The computer's decisions (Wrestler_computer.cpp).
    void computerStand();
    void computerWalk();
    void computerLying();
    void computerGrapple();
    void computerCarry();
    void computerCarryWalk();
    // The cell of the path the computer walks to next.
    std::int32_t nextPathCell();
    void targetAwayFromOpponent();
    // Actions (Wrestler_actions.cpp). startAction sets the states of both and says
    // whether the action goes on (false: the computer reversed it).
    bool startAction(std::int32_t bit, std::int32_t power, bool& hit);
    bool reversedByComputer(std::int32_t bit);
    void throwOpponent();
    void queueEffects(std::int32_t bit, std::int32_t power, bool hit);
    // Both sides of `move`, this wrestler performing, landing after the move's delay.
    void queueMove(std::int32_t move, Wrestler& receiver, std::int32_t power);
    // The actions of the standing states (0, 1, 8).
    void offerActions();
};

} // namespace defaultpkg

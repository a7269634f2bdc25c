#pragma once
// The match's vocabulary: the units, sentinels, action groups and rule checks that the
// wrestlers, the rules, the controls, the action ring, the tutorial and the computer
// opponent share with the shell's pilots and the tests. Each is written here once;
// cmake/CheckIdNames.cmake refuses a local declaration of any of these names in the
// game or the shell, so a copy cannot drift from the game's own value.
//
// Sections:
//   [SECTION] Time: ticks, game seconds and wall seconds
//   [SECTION] Units: turns, power, meters, the struggle's scale, 32-bit arithmetic
//   [SECTION] Sentinels and weapon states
//   [SECTION] Collar modes
//   [SECTION] Action groups
//   [SECTION] Rule checks

#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"

namespace defaultpkg {

// ---------------------------------------------------------------------------
// [SECTION] Time
// ---------------------------------------------------------------------------
// gameTick advances by TICKS_PER_STEP each logic step, and the main loop runs one step
// every TICK_INTERVAL ms of the application clock. Match durations are game seconds of
// TICKS_PER_SECOND ticks, which is what the database's milliseconds become; a game
// second therefore lasts 36 / TICKS_PER_WALL_SECOND = 1.08 wall seconds.

inline constexpr std::int32_t TICKS_PER_SECOND = 36;
inline constexpr std::int32_t TICKS_PER_STEP = 2;
// 33.3: the ticks a second of the wall clock sees.
inline constexpr double TICKS_PER_WALL_SECOND = TICKS_PER_STEP * 1000.0 / AppZEBKROX::TICK_INTERVAL;

// Milliseconds of the database as ticks, truncated.
constexpr std::int32_t msToTicks(std::int32_t ms) {
    return ms * TICKS_PER_SECOND / 1000;
}
// Ticks as milliseconds of the database, truncated.
constexpr std::int32_t ticksToMs(std::int32_t ticks) {
    return ticks * 1000 / TICKS_PER_SECOND;
}
// Seconds of the wall clock as ticks, truncated.
constexpr std::int32_t wallSecondsToTicks(std::int32_t seconds) {
    return seconds * 1000 * TICKS_PER_STEP / AppZEBKROX::TICK_INTERVAL;
}

// A number of a count (a pin's 1, 2, 3, a count-out's 1 to 10) slides past this long.
inline constexpr std::int32_t COUNT_MESSAGE_MS = 1300;

// The timed rules end their matches when gameTick reaches this: two game minutes, which
// the clock shows from 2:00 down.
inline constexpr std::int32_t TIME_LIMIT_TICKS = 120 * TICKS_PER_SECOND;

// ---------------------------------------------------------------------------
// [SECTION] Units
// ---------------------------------------------------------------------------

// Directions and angles: 512 units a turn (AppZEBKROX::sin), 0 = +x, 128 = +y.
inline constexpr std::int32_t TURN = 512;
inline constexpr std::int32_t HALF_TURN = TURN / 2;
inline constexpr std::int32_t QUARTER_TURN = TURN / 4;

// The power of an action that lands: the computer's always, the player's when it is
// not charged; a charged one scales with its charge (Wrestler::strikePower).
inline constexpr std::int32_t FULL_POWER = 4096;

// A wrestler's meters (health, stamina, special, knock rating) run from 0 to METER_FULL.
inline constexpr std::int32_t METER_FULL = 1000;

// battlePosition, the pads' struggle of a pin or a hold, runs from 0 to BATTLE_WON: the
// player wins it at BATTLE_WON, the computer below BATTLE_LOST.
inline constexpr std::int32_t BATTLE_WON = 1000;
inline constexpr std::int32_t BATTLE_LOST = 1;

// A wrestler's steps on the floor a tick: walking and running (before the speed its
// stamina allows), and the ticks it lies after a pin, a hold or a roll before it may
// get up.
inline constexpr std::int32_t WALK_STEP = 1517;
inline constexpr std::int32_t RUN_STEP = 2808;
inline constexpr std::int32_t GET_UP_RECOVERY = 2 * TICKS_PER_SECOND;

// 32-bit arithmetic that wraps as the game's int arithmetic does (saved values and far
// coordinates may be any int): the low 32 bits of a wider value, a sum, a product.
constexpr std::int32_t wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// ---------------------------------------------------------------------------
// [SECTION] Sentinels and weapon states
// ---------------------------------------------------------------------------

// A tick that never comes: tutorialCompleteTick while no completion is scheduled.
inline constexpr std::int32_t NOT_SCHEDULED = 0x7FFFFFFF;
// Wrestler::countOutStartTick while no count runs for the wrestler.
inline constexpr std::int32_t NOT_COUNTED = -1;

// weaponState of a slot: 0 empty, then these two and AppZEBKROX's WEAPON_DROPPED (its
// fall playing) and WEAPON_BROKEN.
inline constexpr std::int32_t WEAPON_LYING = 1;
inline constexpr std::int32_t WEAPON_HELD = 2;
static_assert(AppZEBKROX::WEAPON_DROPPED == WEAPON_HELD + 1 && AppZEBKROX::WEAPON_BROKEN == WEAPON_HELD + 2);

// ---------------------------------------------------------------------------
// [SECTION] Collar modes
// ---------------------------------------------------------------------------

// Wrestler::collarMode: what the player's controls and the action ring do now.
namespace CollarMode {
enum : std::int32_t {
    IDLE = 0,         // nothing offered
    FREE = 1,         // the button's actions: a tap, a hold
    GRAPPLE = 2,      // the grapple moves on the pads
    HARD_GRAPPLE = 3, // the hard grapple moves on the pads
    PIN = 4,          // the pads' struggle of a pin
    SUBMISSION = 5,   // the pads' struggle of a hold
    REVERSAL = 6,     // the opponent's attack may be reversed on the pads
};
} // namespace CollarMode

constexpr bool isGrappleMode(std::int32_t mode) {
    return mode == CollarMode::GRAPPLE || mode == CollarMode::HARD_GRAPPLE;
}
constexpr bool isStruggleMode(std::int32_t mode) {
    return mode == CollarMode::PIN || mode == CollarMode::SUBMISSION;
}

// ---------------------------------------------------------------------------
// [SECTION] Action groups
// ---------------------------------------------------------------------------
// Sets of the ACTION bits of availableActions (AppZEBKROX::ACTION_*).

// A tap of the action button: the action in the ring's centre.
inline constexpr std::int32_t PRIMARY_ACTIONS =
    AppZEBKROX::ACTION_SHOWBOAT | AppZEBKROX::ACTION_CLOTHESLINE | AppZEBKROX::ACTION_RECOVER |
    AppZEBKROX::ACTION_STAND_UP | AppZEBKROX::ACTION_WEAPON_STRIKE | AppZEBKROX::ACTION_PUNCH |
    AppZEBKROX::ACTION_KICK | AppZEBKROX::ACTION_PICK_UP_WEAPON | AppZEBKROX::ACTION_DIVE |
    AppZEBKROX::ACTION_THROW | AppZEBKROX::ACTION_ELBOW_DROP;
// A hold of the button: the action in the side bubble.
inline constexpr std::int32_t SECONDARY_ACTIONS = AppZEBKROX::ACTION_SPEAR | AppZEBKROX::ACTION_PIN |
                                                  AppZEBKROX::ACTION_HOLD | AppZEBKROX::ACTION_GRAPPLE |
                                                  AppZEBKROX::ACTION_FINISHER;
// Primary actions whose power is charged while the button is held (the ring's charge
// sector), performed when the finger slides off the button as on its release.
inline constexpr std::int32_t CHARGED_ACTIONS = AppZEBKROX::ACTION_CLOTHESLINE |
                                                AppZEBKROX::ACTION_WEAPON_STRIKE | AppZEBKROX::ACTION_PUNCH |
                                                AppZEBKROX::ACTION_KICK | AppZEBKROX::ACTION_ELBOW_DROP;
// The strikes a standing wrestler throws at a near opponent.
inline constexpr std::int32_t STRIKE_ACTIONS =
    AppZEBKROX::ACTION_WEAPON_STRIKE | AppZEBKROX::ACTION_PUNCH | AppZEBKROX::ACTION_KICK;
// The moves of a grapple, and of a hard grapple (of an opponent reeling from blows).
inline constexpr std::int32_t GRAPPLE_MOVES = AppZEBKROX::ACTION_BODY_PUNCH | AppZEBKROX::ACTION_WHIP |
                                              AppZEBKROX::ACTION_GRAPPLE_MOVE_1 | AppZEBKROX::ACTION_SHOVE;
inline constexpr std::int32_t HARD_GRAPPLE_MOVES =
    AppZEBKROX::ACTION_HARD_GRAPPLE_MOVE_3 | AppZEBKROX::ACTION_HARD_GRAPPLE_MOVE_2 |
    AppZEBKROX::ACTION_HARD_GRAPPLE_MOVE_1 | AppZEBKROX::ACTION_LIFT;
// Everything the pads offer in the grapple modes.
inline constexpr std::int32_t PAD_MOVES = GRAPPLE_MOVES | HARD_GRAPPLE_MOVES;

// The values these groups have always had: a bit added to or dropped from one is a
// change of the game, not of a name.
static_assert(PRIMARY_ACTIONS == 0x1403B27);
static_assert(SECONDARY_ACTIONS == 0x8000D8);
static_assert(CHARGED_ACTIONS == 0x1000B02);
static_assert(STRIKE_ACTIONS == 0xB00);
static_assert(GRAPPLE_MOVES == 0xF0000);
static_assert(HARD_GRAPPLE_MOVES == 0x30C000);
static_assert(PAD_MOVES == 0x3FC000);

// The training gym (matchVenue): no crowd, so no crowd flashes, no pyros, no beams.
inline constexpr std::int32_t TRAINING_VENUE = 6;

// ---------------------------------------------------------------------------
// [SECTION] Rule checks
// ---------------------------------------------------------------------------
// What the rules of a match (MatchRule, the static matchRules) decide.

// A wrestler alone outside the ring too long loses.
constexpr bool hasCountOut(std::int32_t rule) {
    return rule == MatchRule::STANDARD || rule == MatchRule::TIME_LIMIT || rule == MatchRule::SUBMISSION ||
           rule == MatchRule::TIMED_HOLDS;
}
// The match ends at TIME_LIMIT_TICKS (the clock shows), on the score; a hold scores a
// point and ends at once instead of being struggled out.
constexpr bool hasTimeLimit(std::int32_t rule) {
    return rule == MatchRule::TIME_LIMIT || rule == MatchRule::TIMED_HOLDS;
}
// A pin scores a point and ends at once instead of being struggled out, and no
// struggle of a pin or a hold is shown on the pads.
constexpr bool pinsScore(std::int32_t rule) {
    return rule == MatchRule::TIME_LIMIT;
}
// Only holds win or score: no pin counts.
constexpr bool holdsOnly(std::int32_t rule) {
    return rule == MatchRule::SUBMISSION || rule == MatchRule::TIMED_HOLDS;
}
// One of the three tutorials; the others open with the rules message and the bell.
constexpr bool isTutorialRule(std::int32_t rule) {
    return rule >= MatchRule::TUTORIAL_1 && rule <= MatchRule::TUTORIAL_3;
}
// The cut scene of a tutorial's dialogue (CutScene, the static currentCutScene).
constexpr bool isTutorialScene(std::int32_t scene) {
    return scene >= CutScene::TUTORIAL_1 && scene <= CutScene::TUTORIAL_3;
}

} // namespace defaultpkg

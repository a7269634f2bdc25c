#pragma once
// The computer opponent's rules as functions of what they read, so that they can be
// weighed for either wrestler. The game weighs the computer's intentions through
// AppZEBKROX::calculateAIProbabilities and tickAI (opponent against player, the ai*
// statics, the shared generator); an autoplay pilot can weigh the player's own with
// arrays and a generator of its own and leave the game's state alone. The rules also
// read the match's gameTick, matchRules, difficultyLevel and weapon slots.
//
// Also the cell kinds of the path grid and the path search over a given kind table
// (the game searches over the arena's; tests wall cells off).

#include <array>
#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "defaultpkg/AppZEBKROX.h"
#include "java/util/Random.h"

namespace defaultpkg {

class Wrestler;

namespace ai {

// AiStateId: the intentions.
enum : std::int32_t {
    WAIT = 0,
    STRIKE = 1,
    RETREAT = 2,
    RUN = 3,
    CORNER = 4,
    GRAPPLE = 5,
    WEAPON = 6,
    SHOWBOAT = 7,
    RECOVER = 8,
    PIN = 9,
    SUBMISSION = 10,
    RETURN_TO_RING = 11,
    TUTORIAL_POST = 12,
};
inline constexpr std::int32_t STATES = AppZEBKROX::AI_STATES;
// A weight of this or more is chosen at once; 0 or less is never drawn.
inline constexpr std::int32_t FORCED = 65536;

// One side's intention as the rules see it.
struct Side {
    Wrestler& self;  // whose intention is weighed
    Wrestler& other; // its opponent
    std::int32_t state;
    std::int32_t stateChangeTick;
    // Per state, the tick until which it gets no weight (read).
    const com::velmora::memory::ArrayReference<std::int32_t>& forbidden;
    // STATES weights (written).
    const com::velmora::memory::ArrayReference<std::int32_t>& weights;
    // The lying weapon the weapon rule picked (written only by that rule).
    std::int32_t& weaponIndex;
};

// Fills side.weights for this tick.
void weighStates(const Side& side);

// Whether `self` may pin or hold `other` under the match's rules: never in a knockout
// match or the third tutorial, anywhere in street fights and weapons matches,
// otherwise only with `other` in the ring; and only standing.
bool mayPinOrHold(const Wrestler& self, const Wrestler& other);

// The state to set now: the first forced one (even when it is `current`); else, when
// `current` has no positive weight, a draw among the positive weights in proportion
// to them; -1 keeps `current`.
std::int32_t chooseState(const com::velmora::memory::ArrayReference<std::int32_t>& weights,
                         std::int32_t current, java::util::Random& random);

// Cell kinds of the path grid.
namespace Cell {
enum : std::int8_t { FLOOR = 0, CORNER = 1, RING = 2 };
} // namespace Cell
using CellKinds = std::array<std::int8_t, AppZEBKROX::AI_GRID_CELLS>;
// Floor outside rows and columns 3-9, the twelve corner cells, ring elsewhere.
const CellKinds& arenaCellKinds();

// The search of aiFindPath over `kinds`: true when it reached `end` (aiPath then runs
// from end back to start); false when the end cannot be reached, leaving a path of
// the start cell alone.
bool searchPath(std::int32_t start, std::int32_t end, const CellKinds& kinds);

} // namespace ai
} // namespace defaultpkg

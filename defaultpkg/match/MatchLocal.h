#pragma once
// The match's local header: what the files of match/ (wrestlers, rules, the computer
// opponent, controls, arena loading, camera, lights, intros and cut scenes) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include <cstdint>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/GameLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/LightLayout.h"
#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg {

// The arena lights' own generator: one step of a 32-bit LCG over a seed counter
// (currentRandSeed), so a light's streak or an effect's phase follows from its seed
// alone and never draws from the shared generator.
inline std::int32_t lightRandom(std::int32_t seed) {
    const std::uint32_t v = (static_cast<std::uint32_t>(seed) ^ 0xDEECE66Du) * 0xDEECE66Du + 11u;
    return static_cast<std::int32_t>(v);
}

// seed + n with 32-bit wrap-around.
inline std::int32_t nextLightSeed(std::int32_t seed, std::int32_t n = 1) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(n));
}

// Milliseconds of the database as match ticks (36 a second), truncated.
inline std::int32_t msToTicks(std::int32_t ms) {
    return ms * 36 / 1000;
}

// A cell of the move table (14).
inline std::int32_t moveValue(std::int32_t move, std::int32_t column) {
    return AppZEBKROX::readDatabase(Table::MOVES, move, column);
}

} // namespace defaultpkg

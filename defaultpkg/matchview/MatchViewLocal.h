#pragma once
// The match view's local header: what the files of matchview/ (effects painting, the
// HUD, joystick and compass, action ring, intro screens and tutorial overlays) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include <cstdint>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/GameLocal.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg {

// The action ring's centre on the screen. The centre button's touch test uses it
// whatever centre the ring is drawn at (a trembling ring moves by 2 pixels).
inline constexpr std::int32_t RING_X = 380;
inline constexpr std::int32_t RING_Y = 163;

// The bit number of an action bit: the set bits of v - 1, so the index of the bit
// when v holds one (0 for 1), and 32 for 0. The image of the action's icon.
inline std::int32_t bitNumber(std::int32_t v) {
    return AppZEBKROX::countBits(static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - 1u));
}

} // namespace defaultpkg

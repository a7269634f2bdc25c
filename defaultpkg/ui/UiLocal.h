#pragma once
// The user interface's local header: what the files of ui/ (item frames, panels,
// buttons, lists, menus, templates, text boxes, screens, splash, outro, about and
// credits) share among themselves and nowhere else. The game class's members stay in
// AppZEBKROX.h, its statics in statics/.

#include "defaultpkg/GameLocal.h"

namespace defaultpkg {

inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kWhite = 0xFFFFFF;

// The button pattern outfit is drawn in tiles of this size.
inline constexpr std::int32_t PATTERN_TILE_WIDTH = 28;
inline constexpr std::int32_t PATTERN_TILE_HEIGHT = 15;

// The venues the venue menu and a random set-up choose from.
inline constexpr std::int32_t VENUE_COUNT = 6;

// Touches this far outside a scroll or section arrow still reach it.
inline constexpr std::int32_t ARROW_MARGIN = 16;

} // namespace defaultpkg

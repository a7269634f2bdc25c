#pragma once
// Where the match's touch controls lie on the 480 x 320 landscape screen and which of
// the player's actions each one performs: the action button on the right, the four
// pads around it (reversals and the pin and submission struggles use the outer set,
// grapple moves the inner one), the joystick's dead zone and its area. The controls
// read them (AppZEBKROX_controls.cpp); the action ring is drawn at the same places.
//
// Every table of the pads is indexed by Pad, clockwise from the top; the struggle's
// prompt (battleDirection) names its pad through BATTLE_PADS. A point is inside a
// circle when dx * dx + dy * dy is below r2.

#include <array>
#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/MatchVocabulary.h"

namespace defaultpkg::TouchControl {

struct Circle {
    std::int32_t x, y, r2;
    constexpr bool contains(std::int32_t px, std::int32_t py) const {
        const std::int32_t dx = px - x;
        const std::int32_t dy = py - y;
        return dx * dx + dy * dy < r2;
    }
};

// The four pads around the action button.
namespace Pad {
enum : std::int32_t { UP, RIGHT, DOWN, LEFT, COUNT };
} // namespace Pad
template <class T> using PerPad = std::array<T, Pad::COUNT>;

inline constexpr Circle ACTION_BUTTON{380, 163, 48 * 48};
inline constexpr PerPad<Circle> REVERSAL_PADS{
    {{380, 85, 64 * 64}, {458, 163, 64 * 64}, {380, 241, 64 * 64}, {302, 163, 64 * 64}}};
inline constexpr PerPad<Circle> GRAPPLE_PADS{
    {{380, 90, 58 * 58}, {453, 163, 58 * 58}, {380, 236, 58 * 58}, {307, 163, 58 * 58}}};
// The keypad bits of the pads (downReversalKey, downGrappleKey, the struggle's pads).
inline constexpr PerPad<std::int32_t> PAD_KEYS{AppZEBKROX::KEY_2, AppZEBKROX::KEY_6, AppZEBKROX::KEY_8,
                                               AppZEBKROX::KEY_4};
// The bits of a reversal (Wrestler::reverseDirections) the pads answer.
inline constexpr PerPad<std::int32_t> REVERSAL_BITS{8, 1, 2, 4};
// The pad of each prompt of a struggle: battleDirection 0 right, 1 down, 2 left, 3 up.
inline constexpr std::array<std::int32_t, 4> BATTLE_PADS{Pad::RIGHT, Pad::DOWN, Pad::LEFT, Pad::UP};

// A joystick touch this close to where it landed pushes nothing.
inline constexpr std::int32_t DEAD_ZONE_R2 = 15 * 15;
// The joystick area: x from 0 to JOYSTICK_RIGHT, y from the height of font slot 2
// plus JOYSTICK_TOP_BELOW_FONT up to JOYSTICK_BOTTOM (exclusive).
inline constexpr std::int32_t JOYSTICK_FONT_SLOT = 2;
inline constexpr std::int32_t JOYSTICK_TOP_BELOW_FONT = 65;
inline constexpr std::int32_t JOYSTICK_RIGHT = 234;
inline constexpr std::int32_t JOYSTICK_BOTTOM = 276;
// A joystick release this far from the average of its last positions, on an axis, is
// a flick; the positions kept for it.
inline constexpr std::int32_t FLICK_DISTANCE = 41;
inline constexpr std::int32_t FLICK_POSITIONS = 5;

// The moves of each grapple pad: a grapple's and a hard grapple's (the button's actions
// are the groups of MatchVocabulary.h).
inline constexpr PerPad<std::int32_t> GRAPPLE_PAD_ACTIONS{
    AppZEBKROX::ACTION_SHOVE | AppZEBKROX::ACTION_LIFT,
    AppZEBKROX::ACTION_BODY_PUNCH | AppZEBKROX::ACTION_HARD_GRAPPLE_MOVE_3,
    AppZEBKROX::ACTION_WHIP | AppZEBKROX::ACTION_HARD_GRAPPLE_MOVE_2,
    AppZEBKROX::ACTION_GRAPPLE_MOVE_1 | AppZEBKROX::ACTION_HARD_GRAPPLE_MOVE_1,
};
static_assert(GRAPPLE_PAD_ACTIONS == PerPad<std::int32_t>{0x280000, 0x14000, 0x28000, 0x140000});

} // namespace defaultpkg::TouchControl

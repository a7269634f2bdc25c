#pragma once
// Where the match's touch controls lie on the 480 x 320 landscape screen and which of
// the player's actions each one performs: the action button on the right, the four
// pads around it (reversals and the pin and submission struggles use the outer set,
// grapple moves the inner one), the joystick's dead zone and its area. The controls
// read them (AppZEBKROX_controls.cpp); the action ring is drawn at the same places.
//
// Pads go in the order up, right, down, left. A point is inside a circle when
// dx * dx + dy * dy is below r2.

#include <array>
#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"

namespace defaultpkg::TouchControl {

struct Circle {
    std::int32_t x, y, r2;
    constexpr bool contains(std::int32_t px, std::int32_t py) const {
        const std::int32_t dx = px - x;
        const std::int32_t dy = py - y;
        return dx * dx + dy * dy < r2;
    }
};

inline constexpr Circle ACTION_BUTTON{380, 163, 48 * 48};
inline constexpr std::array<Circle, 4> REVERSAL_PADS{
    {{380, 85, 64 * 64}, {458, 163, 64 * 64}, {380, 241, 64 * 64}, {302, 163, 64 * 64}}};
inline constexpr std::array<Circle, 4> GRAPPLE_PADS{
    {{380, 90, 58 * 58}, {453, 163, 58 * 58}, {380, 236, 58 * 58}, {307, 163, 58 * 58}}};
// The keypad bits of the pads (downReversalKey, downGrappleKey, the struggle's pads).
inline constexpr std::array<std::int32_t, 4> PAD_KEYS{AppZEBKROX::KEY_2, AppZEBKROX::KEY_6, AppZEBKROX::KEY_8,
                                                      AppZEBKROX::KEY_4};
// The bits of a reversal (Wrestler::reverseDirections) the pads answer.
inline constexpr std::array<std::int32_t, 4> REVERSAL_BITS{8, 1, 2, 4};
// battleDirection 0 right, 1 down, 2 left, 3 up as the pad to press.
inline constexpr std::array<std::int32_t, 4> BATTLE_KEYS{AppZEBKROX::KEY_6, AppZEBKROX::KEY_8,
                                                         AppZEBKROX::KEY_4, AppZEBKROX::KEY_2};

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

// Actions of the player's availableActions: a tap of the button, a hold of it, the
// strikes a held button performs when the finger slides off it, and each grapple pad.
inline constexpr std::int32_t PRIMARY_ACTIONS = 0x1403B27;
inline constexpr std::int32_t SECONDARY_ACTIONS = 0x8000D8;
inline constexpr std::int32_t SLIDE_OFF_STRIKES = 0x1000B02;
inline constexpr std::array<std::int32_t, 4> GRAPPLE_PAD_ACTIONS{0x280000, 0x14000, 0x28000, 0x140000};

} // namespace defaultpkg::TouchControl

#pragma once
// The three tutorials and their states (tutorialState 1-23). Each state shows an action
// text (what to do now, in the 314-px bubble) and maybe a hint (the hint view), may
// open with dialogue lines (the tutorial's cut scene), and allows the player and the
// computer a few actions (ACTION bits). Texts are loaded string ids.
//
// A state ends when its completion is scheduled (tickTutorial and the hooks around the
// wrestlers' actions decide when) and its action text has faded out; the next state
// follows, or the tutorial ends after its last one.

#include <array>
#include <cstdint>

namespace defaultpkg::tutorial {

constexpr std::int16_t NONE = -1;
constexpr std::int16_t UNCHANGED = -2; // state 2 keeps state 1's texts

struct Step {
    std::int16_t action = NONE;
    std::int16_t dialogue = NONE; // the first line
    std::int8_t lines = 0;
    std::int16_t hint = NONE;
    // Both wrestlers stand again where they are, recovered and awake.
    bool resetsWrestlers = false;
    // The dialogue leaves both wrestlers where and as they are (the state goes on from
    // the situation the one before left).
    bool keepsPlace = false;
    std::int32_t playerActions = 0;
    std::int32_t computerActions = 0;
};

constexpr std::int32_t STATES = 24; // 1-23; 0 is no tutorial
constexpr std::int32_t STAND_UP = 32;
constexpr std::int32_t PUNCH = 512;

constexpr std::array<Step, STATES> kSteps = {{
    {},
    // Tutorial 1: strikes, reversals, grapples, showboats, the finisher, kicks, pins.
    {454, 451, 2, 455, false, false, 512, 0},              // 1 punch
    {UNCHANGED, NONE, 0, UNCHANGED, false, false, 512, 0}, // 2 a charged punch
    {454, 453, 1, 455, true, false, 512, 0},               // 3 a punch reversed
    {462, 460, 2, 463, true, false, 0, STAND_UP | PUNCH},  // 4 reverse a punch
    {466, 464, 2, 468, true, false, 0xF0280, STAND_UP},    // 5 grapple and a grapple move
    {473, 469, 3, 475, true, false, 0x1, STAND_UP},        // 6 showboat
    {474, 472, 1, 475, true, false, 0xF0AA1, STAND_UP},    // 7 fill the special meter
    {477, 476, 1, 478, true, false, 0x800200, STAND_UP},   // 8 the finisher
    {458, 456, 2, 459, false, true, 2048, 0},              // 9 stomp
    {458, NONE, 0, 459, false, false, 2048, 0},            // 10 stomp again
    {483, NONE, 0, 485, false, true, 2048 | 16, 0},        // 11 pin (its dialogue depends)
    {NONE, 482, 1, NONE, false, false, 0, 0},              // 12 the end
    // Tutorial 2: running attacks, getting up, the dive, recovering, holds.
    {490, 486, 4, 491, false, false, 0x2, 0},         // 13 clothesline
    {493, 492, 1, 494, false, true, 0x1000020, 0},    // 14 elbow drop
    {495, 497, 1, 496, false, true, 0x20, 0},         // 15 get up
    {498, NONE, 0, 499, false, true, 0x2A, STAND_UP}, // 16 spear
    {501, 500, 1, 502, false, true, 0x2025, 0},       // 17 dive from the corner
    {505, 503, 2, 506, false, true, 0x24, 0},         // 18 recover
    {512, 507, 3, 514, false, true, 0x860, 0},        // 19 submission hold
    {NONE, 511, 1, NONE, false, false, 0, 0},         // 20 the end
    // Tutorial 3: knock-outs, hard grapples and weapons.
    {518, 515, 2, NONE, false, false, 0x70C280, 0},    // 21 knock out, then a hard grapple
    {522, 520, 2, 523, false, true, 0x1121, STAND_UP}, // 22 a weapon
    {NONE, 528, 3, NONE, false, false, 0, 0},          // 23 the end
}};

// State 11 after state 10 opens with these two lines; otherwise (after an escaped pin)
// with the one that asks for another try.
constexpr std::int16_t PIN_DIALOGUE_AFTER_STOMPS = 479;
constexpr std::int16_t PIN_DIALOGUE_RETRY = 481;

struct Tutorial {
    std::int32_t rule;
    std::int32_t cutScene;
    std::int32_t firstState;
    std::int32_t lastState;
    std::int32_t opponent; // roster index
    std::int32_t venue;
};

constexpr std::array<Tutorial, 3> kTutorials = {{
    {7, 29, 1, 12, 11, 6},
    {8, 30, 13, 20, 11, 6},
    {9, 31, 21, 23, 5, 1},
}};

constexpr bool isLastState(std::int32_t s) {
    return s == 12 || s == 20 || s == 23;
}

} // namespace defaultpkg::tutorial

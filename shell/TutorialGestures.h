#pragma once
// What a player does for each action text of the tutorials (the loaded strings the
// tutorial states show in the action bubble): where the wrestler goes first with the
// joystick and the touch that then does the action, as the text says it. Anything that
// plays the tutorials by touch reads it: the tests' scripted player and the headless
// program's pilot.
//
// The tutorial may change the text while a state runs (a grapple caught, a pin or a
// hold begun, the weapon's steps), so the table goes by text, not by state; the texts
// of the three states that show none (12, 20, 23) ask for nothing.

#include <array>

namespace shell::tutorial {

// Where the wrestler walks before the touch.
enum class Place {
    HERE,     // where it stands (lying, in a grapple or a struggle)
    OPPONENT, // up to the opponent
    AWAY,     // a few steps away from the opponent
    CORNER,   // into the ring corner nearest the opponent
    ROPES,    // to the ropes on the weapon's side
    WEAPON,   // onto the lying weapon
    RING,     // to the ring's edge from outside
};

// The touch.
enum class Touch {
    TAP,           // the action ring, pressed and let go
    CHARGED_TAP,   // the action ring held until its charge fills, then let go
    HOLD,          // the action ring held past the tap into its second action
    REVERSAL_PADS, // in the reversal window, each outer pad of the opponent's reverseDirections
    GRAPPLE_PAD,   // in a grapple, one of the inner pads
    BATTLE_PAD,    // in a pin or a hold, the outer pad the arrow points to, held
    RUN_TAP,       // a swipe of the joystick into a run at the opponent (too close for a
                   // run-up, away to the ropes first), then the ring pressed as the
                   // running attack is offered and kept until it lands
    RUN_HOLD,      // the same, held past the tap into the second running attack
    LEAVE_RING,    // the "Leave ring" command
    ENTER_RING,    // the "Enter ring" command
};

struct Gesture {
    int actionText; // loaded string id
    Place place;
    Touch touch;
};

inline constexpr std::array<Gesture, 25> kGestures = {{
    // Tutorial 1
    {454, Place::OPPONENT, Touch::CHARGED_TAP}, // 1-3 punch, harder when charged
    {462, Place::HERE, Touch::REVERSAL_PADS},   // 4 reverse the punch
    {466, Place::OPPONENT, Touch::HOLD},        // 5 grapple
    {467, Place::HERE, Touch::GRAPPLE_PAD},     // 5 the grapple move
    {473, Place::AWAY, Touch::TAP},             // 6 showboat
    {474, Place::AWAY, Touch::TAP},             // 7 showboat until the bar is full
    {477, Place::OPPONENT, Touch::HOLD},        // 8 the finisher
    {458, Place::OPPONENT, Touch::TAP},         // 9, 10 kick the fallen opponent
    {483, Place::OPPONENT, Touch::HOLD},        // 11 pin
    {484, Place::HERE, Touch::BATTLE_PAD},      // 11 keep the pin
    // Tutorial 2
    {490, Place::HERE, Touch::RUN_TAP},    // 13 clothesline
    {493, Place::HERE, Touch::RUN_TAP},    // 14 elbow drop
    {495, Place::HERE, Touch::TAP},        // 15 get up
    {498, Place::HERE, Touch::RUN_HOLD},   // 16 spear
    {501, Place::CORNER, Touch::TAP},      // 17 dive
    {505, Place::AWAY, Touch::TAP},        // 18 recover
    {512, Place::OPPONENT, Touch::HOLD},   // 19 submission hold
    {513, Place::HERE, Touch::BATTLE_PAD}, // 19 keep the hold
    // Tutorial 3
    {517, Place::OPPONENT, Touch::TAP},     // 21 punch until dazed
    {518, Place::OPPONENT, Touch::HOLD},    // 21 grab the dazed opponent
    {519, Place::HERE, Touch::GRAPPLE_PAD}, // 21 a hard grapple move
    {522, Place::ROPES, Touch::LEAVE_RING}, // 22 out to the weapon
    {524, Place::WEAPON, Touch::TAP},       // 22 pick it up
    {525, Place::RING, Touch::ENTER_RING},  // 22 back in
    {526, Place::OPPONENT, Touch::TAP},     // 22 strike with it
}};

// The gesture of an action text; nullptr for none (no text, or one that asks nothing).
constexpr const Gesture* gestureFor(int actionText) {
    for (const Gesture& g : kGestures)
        if (g.actionText == actionText)
            return &g;
    return nullptr;
}

} // namespace shell::tutorial

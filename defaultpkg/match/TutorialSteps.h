#pragma once
// The three tutorials and their states (tutorialState 1-23). Each state shows an action
// text (what to do now, in the 314-px bubble) and maybe a hint (the hint view), may
// open with dialogue lines (the tutorial's cut scene), and allows the player and the
// computer a few actions (ACTION bits). Texts are loaded string ids, named below.
//
// A state ends when its completion is scheduled (tickTutorial and the hooks around the
// wrestlers' actions decide when) and its action text has faded out; the next state
// follows, or the tutorial ends after its last one.

#include <array>
#include <cstdint>

#include "defaultpkg/match/MatchVocabulary.h"

namespace defaultpkg {
class Wrestler;
} // namespace defaultpkg

namespace defaultpkg::tutorial {

constexpr std::int16_t NONE = -1;
// The third tutorial's lesson with the weapon lying outside the ring.
constexpr std::int32_t WEAPON_LESSON = 22;
constexpr std::int16_t UNCHANGED = -2; // state 2 keeps state 1's texts

// The tutorials' loaded strings (data/strings/en.txt): the trainer's dialogue (SAY_, the
// first line of a state's dialogue), the action texts (DO_) and the hints (HINT_).
enum TextId : std::int16_t {
    // Tutorial 1
    SAY_WELCOME = 451,
    SAY_PUNCH_AGAIN = 453,
    DO_PUNCH = 454,
    HINT_PUNCH = 455,
    SAY_DOWN_I_GO = 456,
    DO_KICK = 458,
    HINT_KICK = 459,
    SAY_REVERSAL = 460,
    DO_REVERSE = 462,
    HINT_REVERSE = 463,
    SAY_GRAB = 464,
    DO_GRAPPLE = 466,
    DO_GRAPPLE_MOVE = 467, // grappling, now a grapple move
    HINT_GRAPPLE = 468,
    SAY_SHOW = 469,
    SAY_FILL_SPECIAL = 472,
    DO_SHOWBOAT = 473,
    DO_FILL_SPECIAL = 474,
    HINT_SHOWBOAT = 475,
    SAY_FINISHER = 476,
    DO_FINISHER = 477,
    HINT_FINISHER = 478,
    SAY_PIN = 479,       // two lines, after the stomps
    SAY_PIN_AGAIN = 481, // after an escaped pin
    SAY_WIN = 482,
    DO_PIN = 483,
    DO_KEEP_PIN = 484, // pinning
    HINT_PIN = 485,
    // Tutorial 2
    SAY_RUNNING = 486,
    DO_CLOTHESLINE = 490,
    HINT_CLOTHESLINE = 491,
    SAY_ELBOW_DROP = 492,
    DO_ELBOW_DROP = 493,
    HINT_ELBOW_DROP = 494,
    DO_GET_UP = 495,
    HINT_GET_UP = 496,
    SAY_GET_UP = 497,
    DO_SPEAR = 498,
    HINT_SPEAR = 499,
    SAY_DIVE = 500,
    DO_DIVE = 501,
    HINT_DIVE = 502,
    SAY_OUT_OF_BREATH = 503,
    DO_RECOVER = 505,
    HINT_RECOVER = 506,
    SAY_HOLD = 507,
    SAY_HOLD_AGAIN = 510, // after an escaped hold
    SAY_RUNNING_DONE = 511,
    DO_HOLD = 512,
    DO_KEEP_HOLD = 513, // holding
    HINT_HOLD = 514,
    // Tutorial 3
    SAY_KNOCKOUT = 515,
    DO_STRIKE_DOWN = 517,  // the opponent still stands firm
    DO_HARD_GRAPPLE = 518, // the opponent is dazed
    DO_HARD_MOVE = 519,    // in the hard grapple
    SAY_WEAPON = 520,
    DO_LEAVE_RING = 522,
    HINT_WEAPON = 523,
    DO_TO_WEAPON = 524,     // outside, unarmed
    DO_BACK_IN = 525,       // armed, outside
    DO_STRIKE_WEAPON = 526, // armed, inside
    HINT_TO_WEAPON = 527,
    SAY_LAST_LESSON = 528,
    // The trainee's name.
    TRAINEE_NAME = 532,
};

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

// Sets of actions (ACTION bits) the lessons allow.
namespace allowed {
// A grapple and its moves; the punch stays, to be countered.
constexpr std::int32_t GRAPPLE = AppZEBKROX::ACTION_GRAPPLE | GRAPPLE_MOVES | AppZEBKROX::ACTION_PUNCH;
// Whatever fills the special meter, the finisher excepted.
constexpr std::int32_t SPECIAL_FILLERS =
    GRAPPLE | AppZEBKROX::ACTION_KICK | AppZEBKROX::ACTION_SHOWBOAT | AppZEBKROX::ACTION_STAND_UP;
// The knock-out lesson: strikes until the opponent reels, then the hard grapple, its
// moves and the throw of the lift.
constexpr std::int32_t HARD_GRAPPLE =
    AppZEBKROX::ACTION_GRAPPLE | HARD_GRAPPLE_MOVES | AppZEBKROX::ACTION_THROW | AppZEBKROX::ACTION_PUNCH;
} // namespace allowed

constexpr std::array<Step, STATES> kSteps = {{
    {},
    // Tutorial 1: strikes, reversals, grapples, showboats, the finisher, kicks, pins.
    // 1 punch
    {.action = DO_PUNCH,
     .dialogue = SAY_WELCOME,
     .lines = 2,
     .hint = HINT_PUNCH,
     .playerActions = AppZEBKROX::ACTION_PUNCH},
    // 2 a charged punch
    {.action = UNCHANGED, .hint = UNCHANGED, .playerActions = AppZEBKROX::ACTION_PUNCH},
    // 3 a punch reversed
    {.action = DO_PUNCH,
     .dialogue = SAY_PUNCH_AGAIN,
     .lines = 1,
     .hint = HINT_PUNCH,
     .resetsWrestlers = true,
     .playerActions = AppZEBKROX::ACTION_PUNCH},
    // 4 reverse a punch
    {.action = DO_REVERSE,
     .dialogue = SAY_REVERSAL,
     .lines = 2,
     .hint = HINT_REVERSE,
     .resetsWrestlers = true,
     .computerActions = AppZEBKROX::ACTION_STAND_UP | AppZEBKROX::ACTION_PUNCH},
    // 5 grapple and a grapple move
    {.action = DO_GRAPPLE,
     .dialogue = SAY_GRAB,
     .lines = 2,
     .hint = HINT_GRAPPLE,
     .resetsWrestlers = true,
     .playerActions = allowed::GRAPPLE,
     .computerActions = AppZEBKROX::ACTION_STAND_UP},
    // 6 showboat
    {.action = DO_SHOWBOAT,
     .dialogue = SAY_SHOW,
     .lines = 3,
     .hint = HINT_SHOWBOAT,
     .resetsWrestlers = true,
     .playerActions = AppZEBKROX::ACTION_SHOWBOAT,
     .computerActions = AppZEBKROX::ACTION_STAND_UP},
    // 7 fill the meter
    {.action = DO_FILL_SPECIAL,
     .dialogue = SAY_FILL_SPECIAL,
     .lines = 1,
     .hint = HINT_SHOWBOAT,
     .resetsWrestlers = true,
     .playerActions = allowed::SPECIAL_FILLERS,
     .computerActions = AppZEBKROX::ACTION_STAND_UP},
    // 8 the finisher
    {.action = DO_FINISHER,
     .dialogue = SAY_FINISHER,
     .lines = 1,
     .hint = HINT_FINISHER,
     .resetsWrestlers = true,
     .playerActions = AppZEBKROX::ACTION_FINISHER | AppZEBKROX::ACTION_PUNCH,
     .computerActions = AppZEBKROX::ACTION_STAND_UP},
    // 9 stomp
    {.action = DO_KICK,
     .dialogue = SAY_DOWN_I_GO,
     .lines = 2,
     .hint = HINT_KICK,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_KICK},
    // 10 stomp again
    {.action = DO_KICK, .hint = HINT_KICK, .playerActions = AppZEBKROX::ACTION_KICK},
    // 11 pin (its dialogue depends)
    {.action = DO_PIN,
     .hint = HINT_PIN,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_KICK | AppZEBKROX::ACTION_PIN},
    // 12 the end
    {.dialogue = SAY_WIN, .lines = 1},
    // Tutorial 2: running attacks, getting up, the dive, recovering, holds.
    // 13 clothesline
    {.action = DO_CLOTHESLINE,
     .dialogue = SAY_RUNNING,
     .lines = 4,
     .hint = HINT_CLOTHESLINE,
     .playerActions = AppZEBKROX::ACTION_CLOTHESLINE},
    // 14 elbow drop
    {.action = DO_ELBOW_DROP,
     .dialogue = SAY_ELBOW_DROP,
     .lines = 1,
     .hint = HINT_ELBOW_DROP,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_ELBOW_DROP | AppZEBKROX::ACTION_STAND_UP},
    // 15 get up
    {.action = DO_GET_UP,
     .dialogue = SAY_GET_UP,
     .lines = 1,
     .hint = HINT_GET_UP,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_STAND_UP},
    // 16 spear
    {.action = DO_SPEAR,
     .hint = HINT_SPEAR,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_SPEAR | AppZEBKROX::ACTION_CLOTHESLINE | AppZEBKROX::ACTION_STAND_UP,
     .computerActions = AppZEBKROX::ACTION_STAND_UP},
    // 17 dive
    {.action = DO_DIVE,
     .dialogue = SAY_DIVE,
     .lines = 1,
     .hint = HINT_DIVE,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_DIVE | AppZEBKROX::ACTION_STAND_UP | AppZEBKROX::ACTION_RECOVER |
                      AppZEBKROX::ACTION_SHOWBOAT},
    // 18 recover
    {.action = DO_RECOVER,
     .dialogue = SAY_OUT_OF_BREATH,
     .lines = 2,
     .hint = HINT_RECOVER,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_RECOVER | AppZEBKROX::ACTION_STAND_UP},
    // 19 a hold
    {.action = DO_HOLD,
     .dialogue = SAY_HOLD,
     .lines = 3,
     .hint = HINT_HOLD,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_HOLD | AppZEBKROX::ACTION_KICK | AppZEBKROX::ACTION_STAND_UP},
    // 20 the end
    {.dialogue = SAY_RUNNING_DONE, .lines = 1},
    // Tutorial 3: knock-outs, hard grapples and weapons.
    // 21 knock out, then a hard grapple
    {.action = DO_HARD_GRAPPLE, .dialogue = SAY_KNOCKOUT, .lines = 2, .playerActions = allowed::HARD_GRAPPLE},
    // 22
    {.action = DO_LEAVE_RING,
     .dialogue = SAY_WEAPON,
     .lines = 2,
     .hint = HINT_WEAPON,
     .keepsPlace = true,
     .playerActions = AppZEBKROX::ACTION_PICK_UP_WEAPON | AppZEBKROX::ACTION_WEAPON_STRIKE |
                      AppZEBKROX::ACTION_STAND_UP | AppZEBKROX::ACTION_SHOWBOAT,
     .computerActions = AppZEBKROX::ACTION_STAND_UP},
    // 23 the end
    {.dialogue = SAY_LAST_LESSON, .lines = 3},
}};

// What each state has always allowed: a change here changes a lesson.
constexpr bool allowsAsBefore() {
    constexpr std::int32_t player[STATES] = {
        0, 512, 512,       512,  0,    0xF0280, 0x1,  0xF0AA1, 0x800200, 2048,     2048,   2048 | 16,
        0, 0x2, 0x1000020, 0x20, 0x2A, 0x2025,  0x24, 0x860,   0,        0x70C280, 0x1121, 0};
    constexpr std::int32_t computer[STATES] = {0, 0, 0, 0, 32 | 512, 32, 32, 32, 32, 0, 0,  0,
                                               0, 0, 0, 0, 32,       0,  0,  0,  0,  0, 32, 0};
    for (std::size_t s = 0; s < STATES; ++s)
        if (kSteps[s].playerActions != player[s] || kSteps[s].computerActions != computer[s])
            return false;
    return true;
}
static_assert(allowsAsBefore());

// State 11 after state 10 opens with two lines; otherwise (after an escaped pin) with
// the one that asks for another try.
constexpr std::int16_t PIN_DIALOGUE_AFTER_STOMPS = SAY_PIN;
constexpr std::int16_t PIN_DIALOGUE_RETRY = SAY_PIN_AGAIN;

struct Tutorial {
    std::int32_t rule;
    std::int32_t cutScene;
    std::int32_t firstState;
    std::int32_t lastState;
    std::int32_t opponent; // roster index
    std::int32_t venue;
};

constexpr std::array<Tutorial, 3> kTutorials = {{
    {MatchRule::TUTORIAL_1, CutScene::TUTORIAL_1, 1, 12, 11, TRAINING_VENUE},
    {MatchRule::TUTORIAL_2, CutScene::TUTORIAL_2, 13, 20, 11, TRAINING_VENUE},
    {MatchRule::TUTORIAL_3, CutScene::TUTORIAL_3, 21, 23, 5, 1},
}};

constexpr bool isLastState(std::int32_t s) {
    return s == 12 || s == 20 || s == 23;
}

// The lessons' rules inside the match logic (AppZEBKROX_tutorial.cpp), for the current
// tutorialState; outside a tutorial they change nothing.

// The match step's gate of the player's direction keys: only the states that teach a
// walk or an action take them, and none once the state's completion is scheduled.
void gateKeys();
// The computer's intention in a tutorial: it waits, but walks in on the player in the
// reversal lesson once the state has lasted a moment.
void controlOpponent();
// The player may still act: the state's completion is not scheduled, or the state goes
// on after it (getting up, the knock-out lesson).
bool takesActions();
// A pin (state 11) or a hold (state 19) won in the lesson that teaches it completes the
// state instead of the match: true when it did.
bool completesBout(bool hold);
// An escaped pin or hold in its lesson asks for another try.
void retryBout(bool hold);
// The pin lesson gets `w`, the player rolled out of its pin, up at once.
bool getsUpAfterPin(const Wrestler& w);
// The computer broke out of the grapple lesson's grapple: the text asks for it again.
void grappleBroken();
// The knock-out lesson's extra knock for each hit, and the extra ticks a knock-out
// lasts in its tutorial.
std::int32_t knockBonus();
std::int32_t knockedBonusTicks();
// The weapon lesson's dialogue keeps the weapon it placed.
bool keepsWeapons();

} // namespace defaultpkg::tutorial

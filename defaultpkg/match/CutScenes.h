#pragma once
// How each cut scene (CutSceneId 0-32, the static currentCutScene) is staged: its
// state machine, and for a dialogue its lines in the string table, the line at which
// the player decides, who speaks first, whether it opens on the 3 s establishing shot,
// and whether the opponent wears the extra character's look. Lines are said by the two
// wrestlers in turn. The tutorial scenes take their lines from the tutorial.

#include <array>
#include <cstdint>

namespace defaultpkg::cutscene {

enum Type : std::int8_t {
    ENTRANCES = 0,        // the declaration and both entrances
    ENTRANCES_MIDWAY = 1, // the declaration, then both entrances from the floor
    DIALOGUE = 2,         // a conversation, maybe with a decision
    MONOLOGUE = 3,        // the tutorial's lines
};

struct Scene {
    Type type = ENTRANCES;
    std::int16_t firstLine = -1; // string id; -1 none (or the tutorial's)
    std::int8_t lines = 0;
    std::int8_t decisionLine = -1; // -1 none
    bool playerFirst = false;      // the player talks, or enters, first
    bool establishingShot = false;
    bool extraCharacter = false;
};

constexpr Scene entrances(bool playerFirst = false) {
    return {ENTRANCES, -1, 0, -1, playerFirst, false, false};
}
constexpr Scene dialogue(std::int16_t first, std::int8_t lines, std::int8_t decision, bool playerFirst,
                         bool establishing, bool extra = false) {
    return {DIALOGUE, first, lines, decision, playerFirst, establishing, extra};
}

constexpr std::int32_t COUNT = 33;

constexpr std::array<Scene, COUNT> kScenes = {{
    entrances(),                                        // 0 the plain match intro
    dialogue(354, 3, 3, false, true),                   // 1
    dialogue(357, 1, 1, false, false),                  // 2
    dialogue(358, 2, -1, false, false),                 // 3, line 1 an alert
    {ENTRANCES_MIDWAY, -1, 0, -1, false, false, false}, // 4
    dialogue(366, 3, -1, false, false),                 // 5
    dialogue(369, 7, -1, true, false),                  // 6
    dialogue(376, 5, 5, false, true, true),             // 7, two decision comments
    entrances(true),                                    // 8
    dialogue(385, 1, 1, false, false),                  // 9
    dialogue(386, 3, -1, false, false),                 // 10
    entrances(true),                                    // 11
    dialogue(385, 1, 1, false, false),                  // 12 as 9
    dialogue(386, 3, -1, false, false),                 // 13 as 10
    entrances(),                                        // 14
    entrances(),                                        // 15
    dialogue(392, 2, -1, false, false),                 // 16
    dialogue(394, 1, -1, false, false, true),           // 17
    dialogue(395, 1, -1, false, false, true),           // 18
    entrances(),                                        // 19
    entrances(),                                        // 20
    dialogue(396, 2, -1, false, false),                 // 21
    dialogue(398, 1, 1, false, false, true),            // 22
    dialogue(399, 1, 1, false, false, true),            // 23
    entrances(),                                        // 24
    entrances(),                                        // 25
    dialogue(403, 3, -1, true, false),                  // 26
    dialogue(406, 1, -1, false, false, true),           // 27
    dialogue(407, 1, -1, false, false, true),           // 28
    {MONOLOGUE, -1, 0, -1, false, false, false},        // 29 tutorial 1
    {MONOLOGUE, -1, 0, -1, false, false, false},        // 30 tutorial 2
    {MONOLOGUE, -1, 0, -1, false, false, false},        // 31 tutorial 3
    {ENTRANCES_MIDWAY, -1, 0, -1, false, false, false}, // 32 as 4
}};

// The scene with two decision comments; every other decision has one.
constexpr std::int32_t TWO_COMMENT_SCENE = 7;

} // namespace defaultpkg::cutscene

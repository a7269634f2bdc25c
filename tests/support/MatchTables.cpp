#include "support/MatchTables.h"

namespace testing_support {

namespace {

// The sample bundle's clips by id: length in ms and whether the clip loops.
struct Clip {
    int length;
    bool loops;
};

const Clip kClips[MatchTables::CLIPS] = {
    {1500, true},  // 0 stand active
    {1500, true},  // 1 stand knocked
    {1500, true},  // 2 stand tired
    {1000, false}, // 3 fall
    {1200, false}, // 4 barrier crash
    {900, true},   // 5 walk
    {900, true},   // 6 strafe right
    {900, true},   // 7 strafe left
    {600, true},   // 8 run active
    {600, true},   // 9 charge
    {600, true},   // 10 rope rebound
    {600, true},   // 11 run inactive
    {2000, true},  // 12 down on back, active
    {2000, true},  // 13 down on back, inactive
    {2000, true},  // 14 down on stomach, active
    {2000, true},  // 15 down on stomach, inactive
    {800, false},  // 16 roll back left
    {800, false},  // 17 roll back right
    {800, false},  // 18 roll stomach left
    {800, false},  // 19 roll stomach right
    {1200, false}, // 20 stand up from back
    {1200, false}, // 21 stand up from stomach
    {700, false},  // 22 stomped on back
    {700, false},  // 23 stomped on stomach
    {600, false},  // 24 collar punch
    {500, false},  // 25 punch
    {600, false},  // 26 receive punch
    {700, false},  // 27 counter strike
    {700, false},  // 28 receive counter strike
    {700, false},  // 29 collar kick
    {600, false},  // 30 kick, stomp
    {900, false},  // 31 recover
    {2500, false}, // 32 showboat
    {800, false},  // 33 clothesline
    {900, false},  // 34 elbow drop
    {900, false},  // 35 spear
    {900, false},  // 36 receive clothesline
    {700, false},  // 37 collar with weapon
    {600, false},  // 38 weapon strike standing
    {700, false},  // 39 weapon strike on the ground
    {900, false},  // 40 on the corner
    {900, false},  // 41 dive
    {1000, true},  // 42 grapple
    {1000, true},  // 43 grappled
    {1400, false}, // 44 grapple move 1
    {1400, false}, // 45 receive grapple move 1
    {900, false},  // 46 shove
    {900, false},  // 47 unused
    {900, false},  // 48 body punch
    {900, false},  // 49 receive body punch
    {1000, false}, // 50 whip
    {1000, false}, // 51 whipped
    {1000, false}, // 52 grapple reversed, receive shove
    {900, false},  // 53 counter strike 2
    {1500, false}, // 54 lift
    {1500, false}, // 55 lifted
    {1200, true},  // 56 carry
    {1200, true},  // 57 carried
    {1200, true},  // 58 carry walking
    {1200, true},  // 59 carried walking
    {1400, false}, // 60 throw
    {1400, false}, // 61 thrown
    {1800, false}, // 62 hard grapple 1
    {1800, false}, // 63 receive hard grapple 1
    {1800, false}, // 64 hard grapple 2
    {1800, false}, // 65 receive hard grapple 2
    {1800, false}, // 66 hard grapple 3
    {1800, false}, // 67 receive hard grapple 3
    {1500, false}, // 68 enter the ring
    {1500, false}, // 69 exit the ring
    {1500, false}, // 70 exit left
    {1500, false}, // 71 exit right
    {1000, false}, // 72 pin set-up
    {1000, false}, // 73 receive pin set-up
    {1200, true},  // 74 pin
    {1200, true},  // 75 pinned
    {1000, false}, // 76 hold set-up
    {1000, false}, // 77 receive hold set-up
    {1200, true},  // 78 hold
    {1200, true},  // 79 in hold
    {900, true},   // 80 showboat walk 1
    {900, true},   // 81 entrance walk
    {2500, false}, // 82 entrance pose
    {1500, true},  // 83 announcer idle
    {1500, false}, // 84 announcer talking
    {2500, false}, // 85 ring pose
    {1500, false}, // 86 talking
    {900, true},   // 87 showboat walk 2
    {900, true},   // 88 showboat walk 3
    {3500, false}, // 89 finisher 1 performs
    {3500, false}, // 90 finisher 1 receives
    {3500, false}, // 91 finisher 2 performs
    {3500, false}, // 92 finisher 2 receives
    {3500, false}, // 93 finisher 3 performs
    {3500, false}, // 94 finisher 3 receives
    {3500, false}, // 95 finisher 4 performs
    {3500, false}, // 96 finisher 4 receives
    {3500, false}, // 97 finisher 5 performs
    {3500, false}, // 98 finisher 5 receives
    {3500, false}, // 99 finisher 6 performs
    {3500, false}, // 100 finisher 6 receives
    {3500, false}, // 101 finisher 7 performs
    {3500, false}, // 102 finisher 7 receives
    {3500, false}, // 103 finisher 8 performs
    {3500, false}, // 104 finisher 8 receives
    {3500, false}, // 105 finisher 9 performs
    {3500, false}, // 106 finisher 9 receives
    {3500, false}, // 107 finisher 10 performs
    {3500, false}, // 108 finisher 10 receives
    {3500, false}, // 109 finisher 11 performs
    {3500, false}, // 110 finisher 11 receives

};

// The sample bundle's moves: delay, health and stamina damage, stamina cost, special
// gain, knock, self-knock, receiver and performer recovery.
const std::vector<std::int32_t> kMoves[MatchTables::MOVES] = {
    {300, 3, 3, 1, 4, 4, 0, 500, 300},       // 0 punch
    {350, 4, 3, 1, 4, 5, 0, 600, 400},       // 1 kick or stomp
    {350, 9, 5, 2, 6, 12, 0, 900, 500},      // 2 weapon strike
    {300, 8, 6, 3, 6, 10, 0, 1000, 500},     // 3 clothesline
    {300, 5, 4, 1, 5, 5, 0, 700, 300},       // 4 counter strike
    {500, 0, 0, 0, 20, 0, 0, 0, 0},          // 5 showboat
    {500, 2, 3, 2, 2, 0, 0, 500, 300},       // 6 pin
    {500, 5, 8, 3, 3, 2, 0, 600, 400},       // 7 hold
    {450, 12, 10, 4, 8, 15, 4, 1500, 800},   // 8 dive hit
    {500, 2, 3, 4, 3, 0, 0, 600, 400},       // 9 lift
    {300, 0, 0, 0, 0, 0, 0, 0, 0},           // 10 spare
    {300, 0, 0, 0, 0, 0, 0, 0, 0},           // 11 spare
    {300, 0, 0, 0, 0, 0, 0, 0, 0},           // 12 spare
    {300, 0, 0, 0, 0, 0, 0, 0, 0},           // 13 spare
    {600, 8, 6, 3, 6, 8, 0, 1000, 600},      // 14 grapple move 1
    {400, 2, 3, 1, 3, 2, 0, 600, 300},       // 15 shove
    {300, 11, 8, 4, 8, 12, 0, 1300, 700},    // 16 spear
    {500, 2, 2, 2, 3, 2, 0, 400, 400},       // 17 whip
    {400, 5, 5, 1, 4, 5, 0, 600, 300},       // 18 body punch
    {700, 9, 7, 3, 7, 10, 0, 1200, 600},     // 19 throw
    {800, 11, 7, 4, 8, 10, 0, 1300, 700},    // 20 hard grapple 1
    {800, 12, 8, 4, 8, 12, 0, 3600, 700},    // 21 hard grapple 2
    {900, 14, 9, 5, 9, 14, 0, 1500, 800},    // 22 hard grapple 3
    {2000, 25, 20, 5, 0, 40, 0, 3000, 1500}, // 23 finisher
    {400, 9, 6, 3, 6, 10, 0, 1100, 600},     // 24 elbow drop
    {300, 5, 4, 0, 6, 5, 0, 700, 300},       // 25 reversal of a strike
    {400, 6, 5, 0, 6, 6, 0, 800, 300},       // 26 reversal of a grapple
    {300, 5, 4, 0, 6, 5, 0, 800, 300},       // 27 reversal from the ground
    {400, 9, 8, 0, 6, 12, 0, 1500, 300},     // 28 reversed dive
};

int defaultMove(int state) {
    switch (state) {
    case 9:
        return 0;
    case 32:
        return 1;
    case 15:
        return 3;
    case 11:
    case 54:
        return 4;
    case 47:
        return 5;
    case 59:
        return 6;
    case 55:
        return 7;
    case 75:
        return 9;
    case 67:
        return 14;
    case 69:
        return 15;
    case 65:
        return 16;
    case 73:
        return 17;
    case 71:
        return 18;
    case 81:
        return 19;
    case 83:
        return 20;
    case 85:
        return 21;
    case 87:
        return 22;
    case 89:
        return 23;
    case 21:
        return 24;
    default:
        return -1;
    }
}

int defaultDuration(int state) {
    switch (state) {
    case 34: // to the ring edge
    case 39: // climbing the corner
        return 1500;
    case 46: // recovering
        return 3000;
    default:
        return -1;
    }
}

void setRow(DatabaseFiles::Table& table, int row, std::vector<std::int32_t> cells) {
    table.rows.at(static_cast<std::size_t>(row)) = std::move(cells);
}

} // namespace

MatchTables::MatchTables() {
    cawItems.widths = {1};
    animations.widths = {4, 2, 1};
    animations.rows.resize(CLIPS);
    for (int id = 0; id < CLIPS; ++id) {
        clip(id, kClips[id].length, kClips[id].loops);
    }
    roster.widths = std::vector<int>(10, 1);
    for (int i = 0; i < ROSTER; ++i) {
        std::vector<std::int32_t> row(10, 5); // attributes 5
        row[0] = i % 11;                      // signature move
        row[1] = 0;                           // wrestling style
        roster.rows.push_back(row);
    }
    fameMilestones.widths = {1};
    moves.widths = std::vector<int>(9, 2);
    for (const std::vector<std::int32_t>& row : kMoves)
        moves.rows.push_back(row);
    unused15.widths = {1};
    actionStates.widths = {1, 2};
    actionStates.rows.resize(STATES);
    for (int s = 0; s < STATES; ++s)
        actionState(s, defaultMove(s), defaultDuration(s));
}

void MatchTables::clip(int id, int lengthMs, bool loops) {
    setRow(animations, id, {1000 + id, lengthMs, loops ? 1 : 0});
}

void MatchTables::actionState(int state, int move, int durationMs) {
    setRow(actionStates, state, {move, durationMs});
}

void MatchTables::move(int move, std::vector<std::int32_t> columns) {
    setRow(moves, move, std::move(columns));
}

void MatchTables::addTo(DatabaseFiles& files) const {
    for (int table = 5; table <= 9; ++table)
        files.addBaseTable({1}, {});
    for (const DatabaseFiles::Table* t :
         {&cawItems, &animations, &roster, &fameMilestones, &moves, &unused15, &actionStates})
        files.addBaseTable(t->widths, t->rows, t->group);
}

} // namespace testing_support

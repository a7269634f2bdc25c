#pragma once
// The database tables the match reads, written row by row for tests: 10 created-wrestler
// items, 11 animations, 12 roster, 13 fame milestones, 14 moves, 15 (not read), 16
// action states. addTo appends them after the view tables 0-4, with the loader's
// tables 5-9 empty, as GameScreenTest::describeTables expects.
//
// The defaults give every clip, state and move the sample bundle's values: table 11
// holds its clip lengths and looping flags, table 14 its moves, table 16 the states'
// moves and durations; table 12 holds plain even values for tests to override; 10, 13
// and 15 are empty.
//
//     MatchTables t;
//     t.clip(42, 1000, false);      // clip 42 plays once for a second
//     t.actionState(50, -1, 2000);  // state 50 performs no move and lasts 2 s
//     t.addTo(files);

#include <cstdint>
#include <vector>

#include "support/DatabaseFiles.h"

namespace testing_support {

class MatchTables {
public:
    static constexpr int CLIPS = 111;
    static constexpr int STATES = 92;
    static constexpr int ROSTER = 17;
    static constexpr int MOVES = 29;

    MatchTables();

    // Table 11, row `id`: column 0 the model's controller user id (1000 + id), 1 the
    // length in ms, 2 the looping flag.
    void clip(int id, int lengthMs, bool loops);
    int clipLength(int id) const { return animations.rows.at(static_cast<std::size_t>(id)).at(1); }
    // Table 16, row `state`: the move it performs (-1 none) and its duration in ms (-1:
    // its clip's length).
    void actionState(int state, int move, int durationMs);
    // Table 14, row `move`: its nine columns (delay, damages, costs, gains, knocks,
    // recoveries).
    void move(int move, std::vector<std::int32_t> columns);

    // Appends tables 5-9 (empty) and 10-16.
    void addTo(DatabaseFiles& files) const;

    DatabaseFiles::Table cawItems;
    DatabaseFiles::Table animations;
    DatabaseFiles::Table roster;
    DatabaseFiles::Table fameMilestones;
    DatabaseFiles::Table moves;
    DatabaseFiles::Table unused15;
    DatabaseFiles::Table actionStates;
};

} // namespace testing_support

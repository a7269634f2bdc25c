/*
 * Validates four base tables of the database row by row and throws bundle::Error at the first bad
 * value, prefixed with whereRow's location and the row's number. Each table is obtained through
 * Database::expect with its table id, an expected row count and a column count, and its columns
 * are then read by position. Animations, action states, moves and the roster are checked in that
 * order.
 */
#include "tools/bundle/MatchTables.h"

#include <string>

#include "defaultpkg/Ids.h"
#include "tools/bundle/Source.h"

namespace bundle {

void checkMatchTables(const Database& database) {
    const Table& animations = database.expect(defaultpkg::Table::ANIMATIONS, kAnimationCount, 3);
    for (std::size_t id = 0; id < animations.rows.size(); ++id) {
        const auto& row = animations.rows[id];
        // Each table's fail lambda captures the current row index, so the message names both the
        // source line and the row.
        auto fail = [&](const std::string& what) {
            throw Error(animations.whereRow(id) + ": animation " + std::to_string(id) + ": " + what);
        };
        if (row[0] == 0 || row[0] == 1)
            fail("user ids 0 and 1 are not controllers'");
        if (row[1] < 1)
            fail("the length must be at least 1 ms");
        if (row[2] != 0 && row[2] != 1)
            fail("the looping flag is 0 or 1");
    }
    const Table& states = database.expect(defaultpkg::Table::ACTION_STATES, kActionStateCount, 2);
    for (std::size_t state = 0; state < states.rows.size(); ++state) {
        const auto& row = states.rows[state];
        auto fail = [&](const std::string& what) {
            throw Error(states.whereRow(state) + ": state " + std::to_string(state) + ": " + what);
        };
        if (row[0] < -1 || row[0] > 28)
            fail("the move is -1 (none) or 0 to 28");
        if (row[1] != -1 && row[1] < 1)
            fail("the duration is -1 (the clip's length) or above 0 ms");
    }
    const Table& moves = database.expect(defaultpkg::Table::MOVES, kMoveCount, kMoveColumns);
    static const char* const kMoveValues[] = {"the health damage", "the stamina damage", "the stamina cost",
                                              "the special gain",  "the knock",          "the self-knock"};
    for (std::size_t move = 0; move < moves.rows.size(); ++move) {
        const auto& row = moves.rows[move];
        auto fail = [&](const std::string& what) {
            throw Error(moves.whereRow(move) + ": move " + std::to_string(move) + ": " + what);
        };
        if (row[0] < 1 || row[0] > 4000)
            fail("the delay is 1 to 4000 ms");
        // Columns 1 to 6 share a 0 to 100 range; kMoveValues[c − 1] supplies the column's name for
        // the message.
        for (int c = 1; c <= 6; ++c)
            if (row[std::size_t(c)] < 0 || row[std::size_t(c)] > 100)
                fail(std::string(kMoveValues[c - 1]) + " is 0 to 100");
        // Columns 7 and 8 are recoveries, 7 the receiver's and 8 the performer's.
        for (int c : {7, 8})
            if (row[std::size_t(c)] < 0 || row[std::size_t(c)] > 5000)
                fail(std::string(c == 7 ? "the receiver's" : "the performer's") +
                     " recovery is 0 to 5000 ms");
    }
    const Table& roster = database.expect(defaultpkg::Table::ROSTER, kRosterCount, 2 + kAttributeCount);
    for (std::size_t index = 0; index < roster.rows.size(); ++index) {
        const auto& row = roster.rows[index];
        auto fail = [&](const std::string& what) {
            throw Error(roster.whereRow(index) + ": wrestler " + std::to_string(index) + ": " + what);
        };
        if (row[0] < 0 || row[0] >= defaultpkg::CawItem::SIGNATURE_MOVE_COUNT)
            fail("the signature move is 0 to " +
                 std::to_string(defaultpkg::CawItem::SIGNATURE_MOVE_COUNT - 1));
        // Style 4 is rejected even though it lies inside 0 to 6.
        if (row[1] < 0 || row[1] > 6 || row[1] == 4)
            fail("the style is 0, 1, 2, 3, 5 or 6");
        // Attributes fill columns 2 onward, after the signature move and the style.
        for (int a = 0; a < kAttributeCount; ++a)
            if (row[2 + a] < 1 || row[2 + a] > 10)
                fail("attribute " + std::to_string(a) + " is 1 to 10");
    }
}

} // namespace bundle

#include "tools/bundle/MatchTables.h"

#include <string>

#include "defaultpkg/Ids.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

const Table& expectTable(const Database& database, int number, std::size_t rows, std::size_t columns) {
    const auto& tables = database.tables();
    auto found = tables.find(number);
    if (found == tables.end())
        throw Error("database: table " + std::to_string(number) + " is missing");
    const Table& table = found->second;
    if (table.rows.size() != rows)
        throw Error(table.source + ": table " + table.name + " has " + std::to_string(table.rows.size()) +
                    " rows, not " + std::to_string(rows));
    if (table.widths.size() != columns)
        throw Error(table.source + ": table " + table.name + " has " + std::to_string(table.widths.size()) +
                    " columns, not " + std::to_string(columns));
    return table;
}

} // namespace

void checkMatchTables(const Database& database) {
    const Table& animations = expectTable(database, defaultpkg::Table::ANIMATIONS, kAnimationCount, 3);
    for (std::size_t id = 0; id < animations.rows.size(); ++id) {
        const auto& row = animations.rows[id];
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
    const Table& states = expectTable(database, defaultpkg::Table::ACTION_STATES, kActionStateCount, 2);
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
}

} // namespace bundle

// The match fixture's default tables 11 (animations) and 16 (action states) are the
// sample bundle's: a test on the fixture sees the clips and states the game plays.

#include <gtest/gtest.h>

#include "defaultpkg/AppZEBKROX.h"
#include "support/MatchTables.h"
#include "support/SampleGameTest.h"

namespace {

using A = defaultpkg::AppZEBKROX;
namespace Table = defaultpkg::Table;

class MatchTablesTest : public testing_support::SampleGameTest {};

TEST_F(MatchTablesTest, TheFixturesClipsAndStatesAreTheBundles) {
    const testing_support::MatchTables defaults;
    const struct {
        int table;
        const testing_support::DatabaseFiles::Table& rows;
    } tables[] = {{Table::ANIMATIONS, defaults.animations}, {Table::ACTION_STATES, defaults.actionStates}};
    for (const auto& t : tables) {
        ASSERT_EQ(A::_dbRowCounts[t.table] & 0xFFFF, static_cast<int>(t.rows.rows.size()))
            << "table " << t.table;
        for (std::size_t row = 0; row < t.rows.rows.size(); ++row)
            for (std::size_t column = 0; column < t.rows.widths.size(); ++column)
                EXPECT_EQ(A::readDatabase(t.table, static_cast<int>(row), static_cast<int>(column)),
                          t.rows.rows[row][column])
                    << "table " << t.table << " row " << row << " column " << column;
    }
}

} // namespace

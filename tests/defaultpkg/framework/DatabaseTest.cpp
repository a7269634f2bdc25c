// The database reader over small in-test database files.

#include <gtest/gtest.h>

#include "defaultpkg/AppZEBKROX.h"
#include "support/DatabaseFiles.h"
#include "support/VirtualPlatform.h"

using defaultpkg::AppZEBKROX;
using testing_support::DatabaseFiles;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { AppZEBKROX::__clinit(); }
    void TearDown() override { AppZEBKROX::__clfinalize(); }

    bool load() {
        files.install(platform);
        return AppZEBKROX::_initializeDatabase();
    }
    static bool loaded(int table) { return AppZEBKROX::_dbTables[table] != nullptr; }

    testing_support::VirtualPlatform platform;
    DatabaseFiles files;
};

TEST_F(DatabaseTest, CellsAreBigEndianWithASignedFirstByte) {
    int t = files.addBaseTable({1, 2, 3, 4},
                               {{0xFF, 0x8000, 0xFFFFFE, 0x7FFFFFFF}, {0x7F, 0x7FFF, 0x123456, -5}});
    ASSERT_TRUE(load());
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 0), -1);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 1), -32768);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 2), -2);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 3), 2147483647);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 1, 0), 127);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 1, 1), 32767);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 1, 2), 0x123456);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 1, 3), -5);
}

TEST_F(DatabaseTest, ZeroWidthColumnsReadZeroAndTakeNoBytes) {
    std::vector<std::vector<std::int32_t>> rows;
    for (int r = 0; r < 10; ++r)
        rows.push_back({r, 99, 1000 + r});
    int t = files.addBaseTable({1, 0, 2}, rows);
    ASSERT_TRUE(load());
    EXPECT_EQ(AppZEBKROX::_dbTables[t]->length, 30); // column 2 starts at byte 10
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(AppZEBKROX::readDatabase(t, r, 0), r);
        EXPECT_EQ(AppZEBKROX::readDatabase(t, r, 1), 0);
        EXPECT_EQ(AppZEBKROX::readDatabase(t, r, 2), 1000 + r);
    }
}

TEST_F(DatabaseTest, RowCountsAreUnsigned) {
    std::vector<std::vector<std::int32_t>> rows(40000, std::vector<std::int32_t>{0});
    rows.back()[0] = 7;
    int t = files.addBaseTable({1}, rows);
    ASSERT_TRUE(load());
    EXPECT_EQ(AppZEBKROX::_dbRowCounts[t] & 0xFFFF, 40000);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 39999, 0), 7);
}

TEST_F(DatabaseTest, BaseTablesOfGroupZeroLoadAtStartAndGameTablesFollowTheBaseOnes) {
    files.addBaseTable({1}, {{1}});
    int otherGroup = files.addBaseTable({1}, {{2}}, 3);
    int firstGame = files.addGameTable({2}, {{300}});
    int secondGame = files.addGameTable({1, 1}, {{4, 5}, {6, 7}});
    ASSERT_TRUE(load());
    EXPECT_EQ(AppZEBKROX::_dbTableCount, 2);
    EXPECT_EQ(AppZEBKROX::_dbTableGameCount, 2);
    EXPECT_TRUE(loaded(0));
    EXPECT_FALSE(loaded(otherGroup));
    EXPECT_FALSE(loaded(firstGame)) << "only the base file is read at start";

    ASSERT_TRUE(AppZEBKROX::_loadDatabaseTables(1));
    EXPECT_EQ(secondGame, 3);
    EXPECT_EQ(AppZEBKROX::readDatabase(firstGame, 0, 0), 300);
    EXPECT_EQ(AppZEBKROX::readDatabase(secondGame, 1, 0), 6);
    EXPECT_EQ(AppZEBKROX::readDatabase(secondGame, 1, 1), 7);
}

TEST_F(DatabaseTest, LoadingAgainReadsNothingWhenEveryWantedTableIsLoaded) {
    int t = files.addBaseTable({1}, {{42}});
    ASSERT_TRUE(load());
    platform.addResource("db", "garbage");
    EXPECT_TRUE(AppZEBKROX::_loadDatabaseTables(0));
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 0), 42);
}

TEST_F(DatabaseTest, TablesOfOtherGroupsAreReleased) {
    files.addBaseTable({1}, {{1}});
    int other = files.addBaseTable({1}, {{2}}, 5);
    ASSERT_TRUE(load());
    AppZEBKROX::_dbTables[other] = AppZEBKROX::Array<std::int8_t>::create(1); // as a group load would
    EXPECT_TRUE(AppZEBKROX::_loadDatabaseTables(0));
    EXPECT_FALSE(loaded(other));
    EXPECT_TRUE(loaded(0));
}

// Broken bundles: the reader reports failure and leaves no table behind.
TEST_F(DatabaseTest, DamagedFilesAreReportedNotRead) {
    files.addBaseTable({1, 2}, {{1, 2}, {3, 4}});
    files.addBaseTable({4}, {{5}});
    const std::string meta = files.metadata();
    const std::string base = files.baseFile();
    std::string wideColumn = meta;
    wideColumn[6] = 5; // first table, first width
    std::string shortLength = base;
    shortLength[5] = 1; // the first table claims 1 byte, fewer than its 6-byte layout

    struct Case {
        const char* what;
        std::string meta;
        std::string base;
    };
    const Case cases[] = {
        {"catalogue cut in the header", meta.substr(0, 4), base},
        {"catalogue cut in a descriptor", meta.substr(0, 8), base},
        {"catalogue cut in the groups", meta.substr(0, meta.size() - 1), base},
        {"column wider than 4 bytes", wideColumn, base},
        {"table file cut in the first table", meta, base.substr(0, 8)},
        {"table file cut in the last table", meta, base.substr(0, base.size() - 1)},
        {"table file without its last table", meta, base.substr(0, 4 + 2 + 6)},
        {"table smaller than its layout", meta, shortLength},
        {"empty table file", meta, ""},
    };
    for (const Case& c : cases) {
        platform.addResource("dbmeta", c.meta);
        platform.addResource("db", c.base);
        EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << c.what;
        EXPECT_EQ(AppZEBKROX::_dbTables, nullptr) << c.what;
        EXPECT_EQ(AppZEBKROX::_dbTableCount, 0) << c.what;
    }
}

TEST_F(DatabaseTest, MissingFilesAreReported) {
    files.addBaseTable({1}, {{1}});
    EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << "no catalogue";
    platform.addResource("dbmeta", files.metadata());
    EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << "no table file";
    platform.addResource("db", files.baseFile());
    EXPECT_TRUE(AppZEBKROX::_initializeDatabase());
}

TEST_F(DatabaseTest, ACatalogueWithoutTablesIsValid) {
    ASSERT_TRUE(load());
    EXPECT_EQ(AppZEBKROX::_dbTables->length, 0);
}

#ifdef KROX_CHECKS
TEST_F(DatabaseTest, ReadingOutsideTheLoadedTablesStopsCheckedBuilds) {
    files.addBaseTable({1, 1}, {{1, 2}});
    files.addBaseTable({1}, {{3}}, 2);
    ASSERT_TRUE(load());
    EXPECT_DEATH(AppZEBKROX::readDatabase(1, 0, 0), "not loaded");
    EXPECT_DEATH(AppZEBKROX::readDatabase(2, 0, 0), "table out of range");
    EXPECT_DEATH(AppZEBKROX::readDatabase(0, 1, 0), "row out of range");
    EXPECT_DEATH(AppZEBKROX::readDatabase(0, 0, 2), "column out of range");
}
#endif

} // namespace

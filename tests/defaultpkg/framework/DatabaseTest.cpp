// The database reader over small in-test database files.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "platform/ShellServices.h"
#include "support/DatabaseFiles.h"
#include "support/VirtualPlatform.h"

using defaultpkg::AppZEBKROX;
using testing_support::DatabaseFiles;

namespace {

// The first table number after the game's own tables (0-17), whose cells the load
// checks against what they name: the tests of the reader itself put theirs from here.
constexpr int kFreeTable = defaultpkg::Table::STYLE_ATTRIBUTES + 1;

// Each test starts from AppZEBKROX's freshly initialised statics and ends by finalising them, so
// table arrays and counts never carry over from one test to the next.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { AppZEBKROX::__clinit(); }
    void TearDown() override { AppZEBKROX::__clfinalize(); }

    // Registers the built catalogue and table file as resources of the virtual platform, then runs
    // the reader and returns whether it succeeded.
    bool load() {
        files.install(platform);
        return AppZEBKROX::_initializeDatabase();
    }
    // An unloaded table number keeps a null slot in _dbTables.
    static bool loaded(int table) { return AppZEBKROX::_dbTables[table] != nullptr; }

    testing_support::VirtualPlatform platform;
    DatabaseFiles files;
};

TEST_F(DatabaseTest, CellsAreBigEndianWithASignedFirstByte) {
    // Fills the numbers below kFreeTable, so the next table added lands past the game's own tables
    // and their cell checks.
    files.addResourceTables(kFreeTable, {});
    int t = files.addBaseTable({1, 2, 3, 4},
                               {{0xFF, 0x8000, 0xFFFFFE, 0x7FFFFFFF}, {0x7F, 0x7FFF, 0x123456, -5}});
    ASSERT_TRUE(load());
    // Each cell is sign-extended from its column width: 0xFF in 1 byte reads -1, 0x8000 in 2 bytes
    // reads -32768, and 0xFFFFFE in 3 bytes reads -2.
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 0), -1);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 1), -32768);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 2), -2);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 3), 2147483647);
    // With the top bit clear, the same widths read back the stored value.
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
    // 10 rows of 1 + 0 + 2 bytes make 30; the bytes go column by column, so column 0 fills bytes
    // 0-9.
    EXPECT_EQ(AppZEBKROX::_dbTables[t]->length, 30); // column 2 starts at byte 10
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(AppZEBKROX::readDatabase(t, r, 0), r);
        // The stored 99 is dropped: the zero-width column reads 0 in every row.
        EXPECT_EQ(AppZEBKROX::readDatabase(t, r, 1), 0);
        EXPECT_EQ(AppZEBKROX::readDatabase(t, r, 2), 1000 + r);
    }
}

TEST_F(DatabaseTest, RowCountsAreUnsigned) {
    std::vector<std::vector<std::int32_t>> rows(40000, std::vector<std::int32_t>{0});
    rows.back()[0] = 7;
    files.addResourceTables(kFreeTable, {});
    int t = files.addBaseTable({1}, rows);
    ASSERT_TRUE(load());
    // The mask keeps the low 16 bits: 40000 is above the signed 16-bit maximum of 32767 and still
    // comes back whole, and the last row below still reads.
    EXPECT_EQ(AppZEBKROX::_dbRowCounts[t] & 0xFFFF, 40000);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 39999, 0), 7);
}

TEST_F(DatabaseTest, BaseTablesOfGroupZeroLoadAtStartAndGameTablesFollowTheBaseOnes) {
    files.addResourceTables(kFreeTable, {});
    int first = files.addBaseTable({1}, {{1}});
    // The last argument puts this table in resource group 3, which the start does not load.
    int otherGroup = files.addBaseTable({1}, {{2}}, 3);
    int firstGame = files.addGameTable({2}, {{300}});
    int secondGame = files.addGameTable({1, 1}, {{4, 5}, {6, 7}});
    ASSERT_TRUE(load());
    // _dbTableCount counts the base tables only, kFreeTable plus first and otherGroup. The game
    // tables are numbered after them, so firstGame is kFreeTable + 2 and secondGame is kFreeTable
    // + 3.
    EXPECT_EQ(AppZEBKROX::_dbTableCount, kFreeTable + 2);
    EXPECT_EQ(AppZEBKROX::_dbTableGameCount, 2);
    EXPECT_TRUE(loaded(first));
    EXPECT_FALSE(loaded(otherGroup));
    EXPECT_FALSE(loaded(firstGame)) << "only the base file is read at start";

    // Loading group 1 brings in the game file's tables, which the start left unread.
    ASSERT_TRUE(AppZEBKROX::_loadDatabaseTables(1));
    EXPECT_EQ(secondGame, kFreeTable + 3);
    EXPECT_EQ(AppZEBKROX::readDatabase(firstGame, 0, 0), 300);
    EXPECT_EQ(AppZEBKROX::readDatabase(secondGame, 1, 0), 6);
    EXPECT_EQ(AppZEBKROX::readDatabase(secondGame, 1, 1), 7);
}

TEST_F(DatabaseTest, LoadingAgainReadsNothingWhenEveryWantedTableIsLoaded) {
    files.addResourceTables(kFreeTable, {});
    int t = files.addBaseTable({1}, {{42}});
    ASSERT_TRUE(load());
    // The table file is replaced with bytes that do not parse, so success and the old value show
    // that the call below did not read it.
    platform.addResource("db", "garbage");
    EXPECT_TRUE(AppZEBKROX::_loadDatabaseTables(0));
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 0), 42);
}

TEST_F(DatabaseTest, TablesOfOtherGroupsAreReleased) {
    files.addResourceTables(kFreeTable, {});
    int first = files.addBaseTable({1}, {{1}});
    int other = files.addBaseTable({1}, {{2}}, 5);
    ASSERT_TRUE(load());
    AppZEBKROX::_dbTables[other] = AppZEBKROX::Array<std::int8_t>::create(1); // as a group load would
    // Loading group 0 frees the table of group 5 and keeps group 0's table.
    EXPECT_TRUE(AppZEBKROX::_loadDatabaseTables(0));
    EXPECT_FALSE(loaded(other));
    EXPECT_TRUE(loaded(first));
}

// Broken bundles: the reader reports failure and leaves no table behind.
TEST_F(DatabaseTest, DamagedFilesAreReportedNotRead) {
    // The first table's two rows of 1 + 2 bytes make 6 bytes; the second table holds 4.
    files.addBaseTable({1, 2}, {{1, 2}, {3, 4}});
    files.addBaseTable({4}, {{5}});
    const std::string meta = files.metadata();
    // Going by the offsets below, the table file has 4 leading bytes, then for each table a 2-byte
    // length (byte 5 is the low byte of the first) and its cells, so 4 + 2 + 6 ends right after
    // the first table.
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
    // Each case replaces both resources and must fail with no table array and a zero count, so a
    // failure halfway through leaves nothing loaded.
    for (const Case& c : cases) {
        platform.addResource("dbmeta", c.meta);
        platform.addResource("db", c.base);
        EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << c.what;
        EXPECT_EQ(AppZEBKROX::_dbTables, nullptr) << c.what;
        EXPECT_EQ(AppZEBKROX::_dbTableCount, 0) << c.what;
    }
}

TEST_F(DatabaseTest, MissingFilesAreReported) {
    files.addResourceTables(kFreeTable, {});
    files.addBaseTable({1}, {{1}});
    // The files are built but not yet registered, so neither resource exists.
    EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << "no catalogue";
    platform.addResource("dbmeta", files.metadata());
    // With the catalogue registered, the missing table file is now the failure.
    EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << "no table file";
    platform.addResource("db", files.baseFile());
    EXPECT_TRUE(AppZEBKROX::_initializeDatabase());
}

// A file that is there but will not open is named with the system's reason, refused as
// the system refuses a file of mode 000 (which root may read).
TEST_F(DatabaseTest, FilesThatCannotBeOpenedSayWhy) {
    files.addResourceTables(kFreeTable, {});
    files.install(platform);
    const std::string folder = platform.files.bundleDirectory();
    for (const char* file : {"dbmeta", "db"}) {
        // allowAll clears the previous pass's denial, so each pass has one unreadable file: first
        // the catalogue, then the table file.
        platform.files.allowAll();
        platform.files.denyReading(folder + "/" + file);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(AppZEBKROX::_initializeDatabase()) << file;
        // The reason in brackets is the system's text for the refused open.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "krox: the database file \"" + std::string(file) +
                      "\" cannot be read (Permission denied) in the bundle folder " + folder + "\n");
    }
}

TEST_F(DatabaseTest, ACatalogueWithoutTablesIsValid) {
    ASSERT_TRUE(load());
    // Installing an empty DatabaseFiles gives a catalogue of no tables; the load succeeds with an
    // empty table array.
    EXPECT_EQ(AppZEBKROX::_dbTables->length, 0);
}

// Transition keys: view 2 on the event VOLUME_CHANGED, view 1 on command 7.
constexpr std::int32_t kKey = 2 | defaultpkg::Trigger::VOLUME_CHANGED << 16;
// The low 16 bits of a key hold the view and the high 16 bits hold the trigger, read signed as the
// negative keys below show.
constexpr std::int32_t kCommandKey = 1 | 7 << 16;

// The game's own tables 0-17, a row or two each whose cells name what exists (two
// resource groups); the cases below break one thing each.
void addGameTables(DatabaseFiles& files) {
    files.addBaseTable({4, 4, 4}, {{0, 0xFF00, 0}, {0, 0xFF00, 0}, {0, 0xFF00, 0}}); // 0 views 0-2: no thread
    files.addBaseTable({1}, {{0}});                                                  // 1 commands
    files.addBaseTable({2}, {{0}});                                                  // 2 junction starts
    files.addBaseTable({4}, {{100 << 16}});                                   // 3 junctions: to junction 0
    files.addBaseTable({4, 4}, {{kKey, 0x80 | 65}, {kCommandKey, 0}});        // 4 transitions
    for (int t = 5; t <= 7; ++t)                                              //
        files.addBaseTable({1}, {{1}});                                       // 5-7 strings, outfits, sounds
    files.addBaseTable({1}, DatabaseFiles::groupMaskRows({1, 2}));            // 8 two groups
    files.addBaseTable({1}, {{0}});                                           // 9 custom resources
    files.addBaseTable({4, 1}, {{0, -1}, {0, 0}});                            // 10 items: 1 under 0
    files.addBaseTable({4, 2, 1}, {{2, 100, 0}});                             // 11 animations
    files.addBaseTable({1, 1}, {{10, 0}});                                    // 12 roster
    files.addBaseTable({4}, {{1}});                                           // 13 fame milestones
    files.addBaseTable({2}, {{1}});                                           // 14 moves
    files.addBaseTable({}, {});                                               // 15
    files.addBaseTable({1, 2}, {{-1, 100}, {28, 100}});                       // 16 action states
    files.addBaseTable({1, 1, 1, 1, 1, 1, 1, 1}, {{0, 1, 2, 3, 4, 5, 6, 7}}); // 17 styles
}

// A value that names something the game would look up where nothing is stops the
// start with one line naming the file and the cell; the files stay unread.
TEST_F(DatabaseTest, ValuesThatNameWhatIsNotThereAreDamage) {
    struct Case {
        const char* file; // "" for a whole database
        std::string fault;
        std::function<void(DatabaseFiles&)> damage;
    };
    // Builds a damage that overwrites one cell (table t, row r, column c) with v.
    auto cell = [](int t, int r, int c, std::int32_t v) {
        return [=](DatabaseFiles& f) { f.base[t].rows[r][c] = v; };
    };
    // The first case is the undamaged set, which must load without output. Worked examples:
    // junction targets start at 100 and table 3 has one junction, so 101 fails. In table 10, row 1
    // already hangs under row 0, so giving row 0 the parent 1 makes a loop.
    const Case cases[] = {
        {"", "", [](DatabaseFiles&) {}},
        {"db", "table 0 row 0: operation 200 is not an operation of the game", cell(0, 0, 0, 200 << 24)},
        {"db", "table 0 row 0: thread slot 5 is not one of the 5 slots", cell(0, 0, 1, 5 << 8)},
        {"db", "table 0 row 0: resource group 2 is not in the resource-group table (2 groups)",
         cell(0, 0, 2, defaultpkg::Component::LOADING | 2 << 8)},
        {"db", "table 1 row 0: command slot 6 is not 0 to 5", cell(1, 0, 0, 6)},
        {"db", "table 2 row 0: junction start row 1 is not 0 to 0", cell(2, 0, 0, 1)},
        {"db", "table 3 row 0: target 101 is not a view or a junction", cell(3, 0, 0, 101 << 16)},
        {"db", "table 4 row 0: predicate 66 is not a predicate of the game", cell(4, 0, 1, 66)},
        {"db", "table 4 row 0: operation 126 is not an operation of the game", cell(4, 0, 1, 126 << 8)},
        {"db", "table 4 row 0: target -5 is not a view or a junction", cell(4, 0, 1, -5 * 65536)},
        {"db", "table 4 row 0: key view 3 is not a view of the game", cell(4, 0, 0, 3 | 66 << 16)},
        {"db", "table 4 row 0: key view 0 is not a view of the game", cell(4, 0, 0, 66 << 16)},
        {"db", "table 4 row 1: key view 257 is not a view of the game", cell(4, 1, 0, 257 | 7 << 16)},
        {"db", "table 4 row 0: key trigger 128 is not a command or an event of the game",
         cell(4, 0, 0, 2 | 128 << 16)},
        {"db", "table 4 row 0: key trigger 79 is not a command or an event of the game",
         cell(4, 0, 0, 2 | 79 << 16)},
        {"db", "table 4 row 0: key trigger -8 is not a command or an event of the game",
         cell(4, 0, 0, 2 | -8 * 65536)},
        {"db", "table 4 row 0: key trigger -13 is not a command or an event of the game",
         cell(4, 0, 0, 2 | -13 * 65536)},
        {"", "", cell(4, 0, 0, 2 | -2 * 65536)},                         // minus a game action
        {"", "", cell(4, 0, 0, 2 | defaultpkg::Trigger::TIMEOUT << 16)}, // any event
        {"", "", cell(4, 1, 0, 2 | 63 << 16)},                           // any command
        {"db", "table 4: view 2 has no transition for trigger 64", cell(0, 2, 1, 500 << 16)},
        {"", "",
         [](DatabaseFiles& f) {
             // Giving view 2 a timeout alone is damage, as in the case above; adding a transition
             // keyed on Trigger::TIMEOUT for view 2 makes the set load.
             f.base[0].rows[2][1] = 500 << 16; // a timeout, with its row
             f.base[4].rows[0][0] = 2 | defaultpkg::Trigger::TIMEOUT << 16;
         }},
        {"db", "table 4: view 1 has no transition for trigger 92",
         cell(0, 1, 2, defaultpkg::Component::LOADING)},
        {"db", "table 4: view 1 has no transition for trigger 93",
         [](DatabaseFiles& f) {
             // A LOADING component needs transitions for more than one trigger: once the LOADED
             // one is added, the report moves from trigger 92 to 93.
             f.base[0].rows[1][2] = defaultpkg::Component::LOADING;
             f.base[4].rows[1][0] = 1 | defaultpkg::Trigger::LOADED << 16;
         }},
        {"db", "table 5 row 0: resource group -1 is not in the resource-group table (2 groups)",
         cell(5, 0, 0, -1)},
        {"db", "table 7 row 0: resource group 2 is not in the resource-group table (2 groups)",
         cell(7, 0, 0, 2)},
        {"db", "table 10 row 1: parent item 5 is not an item of the tree", cell(10, 1, 1, 5)},
        {"db", "table 10 row 0: the chain of parent items loops", cell(10, 0, 1, 1)},
        {"db", "table 12 row 0: signature move 11 is not 0 to 10", cell(12, 0, 0, 11)},
        {"db", "table 16 row 1: move 29 is not -1 to 28", cell(16, 1, 0, 29)},
        {"db", "table 17 row 0: attribute 8 is not 0 to 7", cell(17, 0, 3, 8)},
        {"dbmeta", "table 12: resource group 3 is not in the resource-group table (2 groups)",
         [](DatabaseFiles& f) { f.base[12].group = 3; }},
    };
    for (const Case& c : cases) {
        // A fresh set per case keeps each case's damage from reaching the next.
        DatabaseFiles damaged;
        addGameTables(damaged);
        c.damage(damaged);
        damaged.install(platform);
        testing::internal::CaptureStderr();
        const bool loaded = AppZEBKROX::_initializeDatabase();
        const std::string said = testing::internal::GetCapturedStderr();
        // An empty file name marks a case that must load and print nothing.
        if (*c.file == 0) {
            EXPECT_TRUE(loaded) << said;
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_FALSE(loaded) << c.fault;
        EXPECT_EQ(AppZEBKROX::_dbTables, nullptr) << c.fault;
        // The message names the file holding the bad value (the catalogue, for a table's group),
        // the bundle folder and the fault text.
        EXPECT_EQ(said, "krox: the database file \"" + std::string(c.file) +
                            "\" is damaged in the bundle folder " + platform.files.bundleDirectory() + ": " +
                            c.fault + "\n");
    }
}

// A read of a table, row or column the catalogue does not give (or of a table not
// loaded) is the catalogue's damage: said once, the game ends with status 1, and the
// reads give 0 meanwhile.
TEST_F(DatabaseTest, ReadsOutsideTheCatalogueEndTheGameOnce) {
    files.addResourceTables(kFreeTable, {});
    const int t = files.addBaseTable({1, 1}, {{1, 2}});
    // This table, t + 1, is in resource group 2, so it stays unloaded after the start.
    files.addBaseTable({1}, {{3}}, 2);
    ASSERT_TRUE(load());
    // Records each status passed to quit, and is installed only for this test's lifetime.
    struct Quits final : host::ShellServices {
        Quits() { host::ShellServices::install(this); }
        ~Quits() override { host::ShellServices::install(nullptr); }
        void quit(int status) override { statuses.push_back(status); }
        std::vector<int> statuses;
    } services;
    testing::internal::CaptureStderr();
    // Four bad reads follow, but only the first, the unloaded table, is reported and only one quit
    // is asked for.
    EXPECT_EQ(AppZEBKROX::readDatabase(t + 1, 0, 0), 0);
    EXPECT_EQ(AppZEBKROX::readDatabase(t + 2, 0, 0), 0);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 1, 0), 0);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 2), 0);
    EXPECT_EQ(AppZEBKROX::readDatabase(t, 0, 1), 2); // what the catalogue gives still reads
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "krox: the database file \"dbmeta\" is damaged in the bundle folder " +
                  platform.files.bundleDirectory() + ": table " + std::to_string(t + 1) +
                  " is not loaded when the game reads it (resource group 2)\n");
    EXPECT_EQ(services.statuses, std::vector<int>{1});

    // Each kind of miss, as the line names it.
    const std::string tables = std::to_string(kFreeTable + 2) + " tables";
    struct Miss {
        int table, row, column;
        std::string fault;
    } misses[] = {
        {t + 2, 0, 0, "the game reads table " + std::to_string(t + 2) + ", it lists " + tables},
        {t, 1, 0, "table " + std::to_string(t) + " has 1 rows, the game reads row 1"},
        {t, 0, 2, "table " + std::to_string(t) + " has 2 columns, the game reads column 2"},
        {-1, 0, 0, "the game reads table -1, it lists " + tables},
    };
    for (const Miss& m : misses) {
        // Clearing the flag lets each miss print its own line; otherwise the report made above
        // would silence them.
        AppZEBKROX::_databaseFaultReported = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(AppZEBKROX::readDatabase(m.table, m.row, m.column), 0);
        // find, not equality: only the fault text inside the line is checked.
        EXPECT_NE(testing::internal::GetCapturedStderr().find(m.fault), std::string::npos) << m.fault;
    }
}

} // namespace

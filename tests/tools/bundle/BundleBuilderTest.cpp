/*
 * Tests the bundle builder end to end: view-graph and table-source text is read into a `Database`,
 * tables pack their cells, and the database writes its dbmeta, db and dbgame files. Each test
 * writes its inputs into one temporary directory, builds a fresh `Database`, and then checks rows,
 * packed bytes or written files byte by byte. Error cases check that the message names the file
 * and line. The last test reads the whole sample data set, including every table file, so any
 * malformed source there fails it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "defaultpkg/Ids.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/ViewGraph.h"

namespace fs = std::filesystem;
using bundle::Database;
using bundle::Error;
using bundle::Table;
namespace ids = defaultpkg;

namespace {

// Every helper reads and writes inside `dir`, so the file names in error messages and in `bytes`
// are relative to it.
class BundleBuilderTest : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) { return dir.write(name, text); }
    // Reads the whole output file as a string and copies it into bytes, so files can be compared
    // to byte vectors.
    std::vector<std::uint8_t> bytes(const std::string& name) {
        std::string s = bundle::readFile((dir.path() / name).string());
        return {s.begin(), s.end()};
    }
    // The error message of building `views` (and `table`, when given), "" when it builds.
    std::string errorOf(const std::string& views, const std::string& table = "") {
        // A new `Database` per call keeps cases from seeing each other's tables, and the view
        // graph is always read before the optional table file.
        try {
            Database db;
            bundle::readViewGraph(write("views.txt", views), db);
            if (!table.empty())
                bundle::readTableSource(write("t.tbl", table), db);
        } catch (const Error& e) {
            // Strips the temporary directory from the message, so expected texts can begin with
            // "views.txt:" or "t.tbl:". Exceptions of other types are not caught here.
            return dir.withoutPath(e.what());
        }
        return "";
    }
    testing_support::TempDirectory dir{"bundle-test"};
};

TEST_F(BundleBuilderTest, ViewGraphPacksViewsTransitionsAndJunctions) {
    Database db;
    bundle::readViewGraph(write("views.txt",
                                "view InitialWait\n"
                                "  enter initialize\n"
                                "  tick tickPlatformInitialization\n"
                                "  timeout 3000\n"
                                "  thread 4\n"
                                "  on PLATFORM_INITIALIZED if !isSplashScreensToShow -> MainMenu\n"
                                "  on TIMEOUT -> junction Start\n"
                                "view MainMenu\n"
                                "  list\n"
                                "  on BACK do playMenuMusic -> back\n"
                                "  on 7 -> quit\n"
                                "junction Start\n"
                                "  if isSplashScreensToShow do loadSplashScreen -> MainMenu\n"
                                "  else -> handled\n"),
                          db);
    // The views table has one row per view number 0-99. Row 0 stays all zero; InitialWait lands in
    // row 14 and MainMenu in row 18, as the transition targets below show.
    const Table& views = *db.find(ids::Table::VIEWS);
    ASSERT_EQ(views.rows.size(), 100u);
    // Column 0 holds the tick operation in its low 16 bits and the enter operation in its high 16.
    EXPECT_EQ(views.rows[14][0],
              ids::Operation::tickPlatformInitialization | (ids::Operation::initialize << 16));
    // Column 1 puts the thread at bits 8-15 and the timeout from bit 16 up.
    EXPECT_EQ(views.rows[14][1], 1 | (4 << 8) | (3000 << 16));
    EXPECT_EQ(views.rows[18][2], ids::Component::LIST);
    EXPECT_EQ(views.rows[0], (std::vector<std::int64_t>{0, 0, 0}));

    const Table& transitions = *db.find(ids::Table::TRANSITIONS);
    ASSERT_EQ(transitions.rows.size(), 4u);
    // Transition column 0 is the source view (14) in the low 16 bits and the trigger above them.
    EXPECT_EQ(transitions.rows[0][0], 14 | (ids::Trigger::PLATFORM_INITIALIZED << 16));
    // "!" adds NEGATE to the predicate, and the target view 18 sits in the high 16 bits.
    EXPECT_EQ(transitions.rows[0][1],
              (ids::Predicate::isSplashScreensToShow | ids::Predicate::NEGATE) | (18 << 16));
    // Junction targets are numbered from 100, so junction Start, the first one, is 100.
    EXPECT_EQ(transitions.rows[1][1], 100 << 16); // the first junction
    // The "do" operation occupies bits 8-15. "back" is stored as 0xFFFC, which is -4 in 16 bits.
    EXPECT_EQ(transitions.rows[2][1],
              (ids::Operation::playMenuMusic << 8) | (std::int64_t{0xFFFC} << 16)); // back
    EXPECT_EQ(transitions.rows[3][1], std::int64_t{0xFFFF} << 16);                  // quit = -1

    // One junction start row: Start's conditions begin at junction row 0.
    EXPECT_EQ(db.find(ids::Table::JUNCTION_STARTS)->rows, (std::vector<std::vector<std::int64_t>>{{0}}));
    const Table& junctions = *db.find(ids::Table::JUNCTIONS);
    ASSERT_EQ(junctions.rows.size(), 2u);
    // A junction row packs its predicate, its operation shifted by 8 and its target shifted by 16.
    EXPECT_EQ(junctions.rows[0][0],
              ids::Predicate::isSplashScreensToShow | (ids::Operation::loadSplashScreen << 8) | (18 << 16));
    EXPECT_EQ(junctions.rows[1][0], std::int64_t{0xFFFD} << 16); // else -> handled (-3)
}

TEST_F(BundleBuilderTest, ViewGraphErrorsNameTheLine) {
    const std::string first = "view InitialWait\n";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"view Nowhere\n", "views.txt:1: unknown View \"Nowhere\""},
        {first + "  enter fly\n", "views.txt:2: unknown Operation \"fly\""},
        {first + "  on BACK if !maybe -> back\n", "views.txt:2: unknown Predicate \"maybe\""},
        {first + "  on BACK -> MainMenu\n", "views.txt:2: the target view has no block"},
        {first + "  on BACK -> back\n  on BACK -> quit\n", "views.txt:3: the view already has a transition"},
        {first + "  on BACK -> junction J\njunction J\n  if isCareerMode -> back\n",
         "views.txt:3: junction J must end with \"else\""},
        {first + "  on BACK -> junction K\n", "views.txt:2: unknown junction \"K\""},
        {first + "junction J\n  else -> back\n  if isCareerMode -> back\n",
         "views.txt:4: nothing after \"else\" is ever tried"},
        {first + "  timeout 70000\n", "views.txt:2: timeout is out of range"},
        {first + "  on BACK -> -7\n", "views.txt:2: targets are views 1-99"},
        {first + "  textbox 1 300\n", "views.txt:2: a text box's string is 450 to 704"},
        {first + "  wobble 1\n", "views.txt:2: unknown view setting \"wobble\""},
        {"view MainMenu\n", "view graph: the first view, InitialWait, has no block"},
    };
    // `rfind(error, 0) == 0` is a prefix test, so a message may carry more text after the expected
    // one.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.text).rfind(c.error, 0), 0u) << c.text << "\n-> " << errorOf(c.text);
}

TEST_F(BundleBuilderTest, TableSourcesWithKeysDefaultsAndErrors) {
    Database db;
    bundle::readViewGraph(write("views.txt", "view InitialWait\n"), db);
    // "default" fills every row not given. A keyed row may use a name such as `Command.BACK`, and
    // an unkeyed row follows the previous one, so "0" lands in row 6.
    bundle::readTableSource(write("c.tbl", "table Table.COMMANDS CommandTable\n"
                                           "columns 1\n"
                                           "rows 64\n"
                                           "default CommandSlot.MENU_ITEM\n"
                                           "Command.BACK: CommandSlot.SECONDARY\n"
                                           "5: 4\n"
                                           "0\n"), // follows row 5
                            db);
    // Table.COMMANDS resolves to table number 1 here.
    const Table& commands = *db.find(1);
    ASSERT_EQ(commands.rows.size(), 64u);
    EXPECT_EQ(commands.rows[ids::Command::BACK][0], ids::CommandSlot::SECONDARY);
    EXPECT_EQ(commands.rows[5][0], 4);
    EXPECT_EQ(commands.rows[6][0], 0);
    // Row 0 is never given, so it keeps the default.
    EXPECT_EQ(commands.rows[0][0], ids::CommandSlot::MENU_ITEM);

    const std::string views = "view InitialWait\n";
    EXPECT_EQ(errorOf(views, "table 1 X\ncolumns 1\n0: 1 2\n"), "t.tbl:3: the table has 1 column(s)");
    EXPECT_EQ(errorOf(views, "table 1 X\ncolumns 1\n0: 1\n0: 2\n"), "t.tbl:4: row 0 is given twice");
    EXPECT_EQ(errorOf(views, "table 1 X\n3\n"), "t.tbl:2: rows come after: columns <width> ...");
    EXPECT_EQ(errorOf(views, "columns 1\n"), "t.tbl:1: a table file starts with: table <number> <name>");
    // Reading the view graph has already added table 0, so a table file claiming it fails. Only
    // the prefix is checked.
    EXPECT_EQ(errorOf(views, "table 0 X\ncolumns 1\n").rfind("t.tbl:1: table 0 is defined twice", 0), 0u);
    EXPECT_EQ(errorOf(views, "table 1 X\ncolumns 1\n0: Command.NOPE\n"),
              "t.tbl:3: unknown Command \"NOPE\" (names are those of defaultpkg/Ids.h)");

    // Every list of Ids.h is resolved by its kind's name, as row keys and as values.
    const bundle::Line at{"n.txt", 1, {}};
    // `parseValue` resolves "Kind.NAME" words against `defaultpkg` ids; one name of each kind is
    // tried.
    const std::pair<const char*, std::int64_t> named[] = {
        {"ViewFlag.LIST_SELECTION", ids::ViewFlag::LIST_SELECTION},
        {"MatchRule.TUTORIAL_1", ids::MatchRule::TUTORIAL_1},
        {"CutScene.AMATEUR_MATCH", ids::CutScene::AMATEUR_MATCH},
        {"Text.LOADING", ids::Text::LOADING},
        {"Outfit.ButtonPattern", ids::Outfit::ButtonPattern},
        {"CustomResource.GMG_ADVERT", ids::CustomResource::GMG_ADVERT},
        {"CawItem.SIGNATURE_MOVES", ids::CawItem::SIGNATURE_MOVES},
    };
    for (const auto& [word, id] : named)
        EXPECT_EQ(bundle::parseValue(at, word), id) << word;
}

TEST_F(BundleBuilderTest, CellsPackColumnMajorAndBigEndianWithinTheirWidths) {
    // Column widths are 1, 0, 2, 3 and 4 bytes. A width-0 column packs to nothing.
    Table t{1, "T", "t.tbl:1", true, 0, {1, 0, 2, 3, 4}, {}};
    t.rows = {{-1, 0, -32768, -2, 0x7FFFFFFF}, {255, 0, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF}};
    // Columns come one after another. Each cell is big-endian and truncated to its width, so -1
    // and 255 both give 0xFF, and -32768 gives 80 00.
    std::vector<std::uint8_t> expected = {0xFF, 0xFF,                                      // column 0
                                          0x80, 0x00, 0xFF, 0xFF,                          // column 2
                                          0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF,              // column 3
                                          0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}; // column 4
    EXPECT_EQ(t.pack(), expected);

    // A 1-byte cell accepts -128 to 255; one beyond either end throws.
    for (std::int64_t bad : {-129, 256}) {
        Table narrow{1, "T", "t.tbl:1", true, 0, {1}, {{bad}}};
        EXPECT_THROW(narrow.pack(), Error) << bad;
    }
    // 16384 rows of 4 bytes make 65,536 bytes, so a packed table may hold at most 65,535.
    Table huge{1, "T", "t.tbl:1", true, 0, {4}, {}};
    huge.rows.assign(16384, {0});
    EXPECT_THROW(huge.pack(), Error); // 65,536 bytes: one too many
}

TEST_F(BundleBuilderTest, DatabaseFilesFollowTheCatalogueLayout) {
    Database db;
    // Tables 0-9 are base tables with one byte cell each; table 10 is a game table in group 3, and
    // its second column has width 0.
    for (int n = 0; n < 10; ++n)
        db.add(Table{n, "T", "x", true, 0, {1}, {{n}}});
    db.add(Table{10, "G", "x", false, 3, {2, 0}, {{0x1234, 0}, {-2, 0}}});
    db.write(dir.string());

    std::vector<std::uint8_t> meta = bytes("dbmeta");
    // The dbmeta layout is a 5-byte header, 4 bytes per base table, then table 10's 5-byte entry
    // and 11 further bytes ending in its group.
    ASSERT_EQ(meta.size(), 5u + 10 * 4 + 5 + 11);
    EXPECT_EQ(meta[3], 10); // base tables
    EXPECT_EQ(meta[4], 1);  // game tables
    EXPECT_EQ(std::vector<std::uint8_t>(meta.begin() + 45, meta.begin() + 50),
              (std::vector<std::uint8_t>{2, 2, 0, 0, 2})); // table 10: 2 columns, widths 2 and 0, 2 rows
    EXPECT_EQ(meta.back(), 3);                             // table 10's group

    std::vector<std::uint8_t> db0 = bytes("db");
    // The db file is a 4-byte header plus 3 bytes per base table; table 9's entry ends with its
    // cell, 9.
    ASSERT_EQ(db0.size(), 4u + 10 * 3);
    EXPECT_EQ(std::vector<std::uint8_t>(db0.begin() + 4 + 9 * 3, db0.end()),
              (std::vector<std::uint8_t>{0, 1, 9}));
    // dbgame starts with the "KDBT" tag and a 16-bit length of 4. Then come 0x1234 and -2 as FF
    // FE, with nothing from the width-0 column.
    EXPECT_EQ(bytes("dbgame"), (std::vector<std::uint8_t>{'K', 'D', 'B', 'T', 0, 4, 0x12, 0x34, 0xFF, 0xFE}));

    // Table numbers must run without gaps, so tables 0 and 2 without 1 fail to write.
    Database gap;
    gap.add(Table{0, "T", "x", true, 0, {1}, {}});
    gap.add(Table{2, "T", "x", true, 0, {1}, {}});
    EXPECT_THROW(gap.write(dir.string()), Error);
    Database early;
    early.add(Table{0, "T", "x", false, 0, {1}, {}});
    EXPECT_THROW(early.write(dir.string()), Error); // tables 0-9 are base tables
}

// `KROX_SOURCE_DIR` names the source tree. Groups are read first and checked only after every
// table exists, and then the database must write without error.
TEST_F(BundleBuilderTest, TheSampleDataBuilds) {
    const char* source = KROX_SOURCE_DIR;
    Database db;
    bundle::ResourceGroups groups = bundle::readResourceGroups(std::string(source) + "/data/groups.txt", db);
    bundle::readViewGraph(std::string(source) + "/data/views.txt", db);
    for (const auto& entry : fs::directory_iterator(std::string(source) + "/data/tables"))
        bundle::readTableSource(entry.path().string(), db);
    EXPECT_NO_THROW(bundle::checkResourceGroups(groups, db));
    EXPECT_NO_THROW(db.write(dir.string()));
}

} // namespace

// The sample bundle's roster, item and fame tables (12, 10, 13) as the game reads them
// from the built bundle, and the builder's checks of them: each broken source row is
// refused naming its line (the style table 17 too); the sample and a short-career fame
// table pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/StaticData.h"
#include "support/SampleBundle.h"
#include "support/TempDirectory.h"
#include "tools/bundle/CareerTables.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/MatchTables.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TableSource.h"

namespace fs = std::filesystem;
using defaultpkg::AppZEBKROX;
namespace CawItem = defaultpkg::CawItem;
namespace ids = defaultpkg;

namespace {

using krox::test::kData;

// Rows 0-15 of fame table 13 as data/tables/13-fame-milestones.tbl holds them, in ascending order.
// The built-table test compares against them, and the edit cases build their search text "r:
// value" from them, so a row that differs from the file makes edit() fail to find its line.
const std::vector<int> kMilestones = {1500,  3000,  4500,  6000,  7500,  9000,  11000, 13000,
                                      15000, 17500, 20000, 22500, 25000, 28000, 31000, 34000};
// Rows 17-24 of table 13, the career thresholds, also ascending; row r holds kThresholds[r - 17],
// and row 16 between the two runs is 0.
const std::vector<int> kThresholds = {4000, 8000, 12000, 16000, 21000, 26000, 31500, 37000};

// The database of the built bundle, read by the game's reader.
class BuiltCareerTablesTest : public testing::Test {
protected:
    // Order matters here: static data is initialised before the app instance is created, and the
    // sample bundle exists before _initializeDatabase is called. ASSERT_TRUE ends the test at once
    // if the database cannot be read.
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        bundle = std::make_unique<testing_support::SampleBundle>();
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    }
    // The bundle is released before static data is finalised, which is the reverse of the order
    // SetUp built them in.
    void TearDown() override {
        bundle.reset();
        defaultpkg::StaticData::__clfinalize();
    }
    // One value of the built database, read through the game's own reader rather than from the
    // source text.
    static int cell(int table, int row, int column) { return AppZEBKROX::readDatabase(table, row, column); }
    // The stored count is read as an unsigned 16-bit number, so only its low 16 bits are compared.
    static int rows(int table) { return static_cast<std::uint16_t>(AppZEBKROX::_dbRowCounts[table]); }
    // A table's column count is the length of its field-length array.
    static int columns(int table) { return AppZEBKROX::_dbFieldLengths[table]->length; }
    // Column 1 of the items table is the parent id; -1 marks a group with no parent.
    static int parent(int id) { return cell(ids::Table::CAW_ITEMS, id, 1); }
    // Column 0 is the fame at which the item unlocks; 0 is free at the start and -1 is locked.
    static int fame(int id) { return cell(ids::Table::CAW_ITEMS, id, 0); }

    std::unique_ptr<testing_support::SampleBundle> bundle;
};

// Rows 0-10 are the selectable wrestlers, row 11 the title opponent and rows 12-16 the amateurs,
// as the strength checks below assume.
TEST_F(BuiltCareerTablesTest, TheRosterGivesSeventeenDistinctWrestlers) {
    ASSERT_EQ(rows(ids::Table::ROSTER), 17);
    ASSERT_EQ(columns(ids::Table::ROSTER), 10);
    std::set<std::vector<int>> distinct;
    std::set<int> selectableMoves;
    std::vector<int> strength; // attribute totals
    for (int w = 0; w < 17; ++w) {
        SCOPED_TRACE("wrestler " + std::to_string(w));
        std::vector<int> row;
        for (int c = 0; c < 10; ++c)
            row.push_back(cell(ids::Table::ROSTER, w, c));
        distinct.insert(row);
        // Column 0 is the signature move, one of the eleven moves 0-10.
        EXPECT_TRUE(row[0] >= 0 && row[0] <= 10);
        // Column 1 is the style: 0-6 without 4, the same set the builder's error names.
        EXPECT_TRUE(row[1] >= 0 && row[1] <= 6 && row[1] != 4);
        // Columns 2-9 are the eight attributes, each from 1 to 10.
        for (int a = 2; a < 10; ++a)
            EXPECT_TRUE(row[a] >= 1 && row[a] <= 10) << "attribute " << a - 2;
        // Only the selectable rows count, so eleven distinct moves means no two selectable
        // wrestlers share a finisher.
        if (w <= 10)
            selectableMoves.insert(row[0]);
        // The sum of the eight attribute columns, used to rank wrestlers against each other.
        strength.push_back(row[2] + row[3] + row[4] + row[5] + row[6] + row[7] + row[8] + row[9]);
    }
    // Whole rows are compared, so two wrestlers collide only if all ten columns match.
    EXPECT_EQ(distinct.size(), 17u);
    EXPECT_EQ(selectableMoves.size(), 11u) << "each selectable wrestler has a finisher of its own";
    // The weakest and strongest totals among the selectable rows 0-10.
    const auto selectable = std::minmax_element(strength.begin(), strength.begin() + 11);
    EXPECT_GT(strength[11], *selectable.second) << "the title opponent is the strongest";
    EXPECT_LT(*std::max_element(strength.begin() + 12, strength.end()), *selectable.first)
        << "every amateur is weaker than every selectable wrestler";
    // Row 0 as written.
    EXPECT_EQ(cell(ids::Table::ROSTER, 0, 0), 8);
    EXPECT_EQ(cell(ids::Table::ROSTER, 0, 1), 0);
    EXPECT_EQ(cell(ids::Table::ROSTER, 0, 9), 9);
}

// 25 rows in one column: 16 milestones, the unused row 16, then 8 thresholds.
TEST_F(BuiltCareerTablesTest, TheFameMilestonesAreTheTwoRuns) {
    ASSERT_EQ(rows(ids::Table::FAME_MILESTONES), 25);
    ASSERT_EQ(columns(ids::Table::FAME_MILESTONES), 1);
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(cell(ids::Table::FAME_MILESTONES, r, 0), kMilestones[std::size_t(r)]) << "row " << r;
    EXPECT_EQ(cell(ids::Table::FAME_MILESTONES, 16, 0), 0);
    for (int r = 17; r < 25; ++r)
        EXPECT_EQ(cell(ids::Table::FAME_MILESTONES, r, 0), kThresholds[std::size_t(r - 17)]) << "row " << r;
}

// The item tree as the editor's indexes see it, and the fames a new career starts with.
TEST_F(BuiltCareerTablesTest, TheItemTreeFollowsTheLayoutWithItsFreeAndLockedItems) {
    // One row per CawItem id, with two columns (fame and parent).
    ASSERT_EQ(rows(ids::Table::CAW_ITEMS), CawItem::COUNT);
    ASSERT_EQ(columns(ids::Table::CAW_ITEMS), 2);
    // Child count per parent; groups, whose parent is -1, add nothing.
    std::vector<int> children(CawItem::COUNT, 0);
    for (int id = 0; id < CawItem::COUNT; ++id)
        if (parent(id) >= 0)
            ++children[std::size_t(parent(id))];
    // Returns the lowest id whose parent is `of`, or -1 when it has none.
    auto firstChild = [&](int of) {
        for (int id = 0; id < CawItem::COUNT; ++id)
            if (parent(id) == of)
                return id;
        return -1;
    };
    std::vector<int> groupStarts, listStarts;
    // Ids 0-5 are the groups. The loop treats each group's lists as consecutive ids from its first
    // child, as many as it has children. For example, group 1 starts at 7, and the next group's
    // start at 10 gives it lists 7, 8 and 9.
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(parent(g), -1);
        groupStarts.push_back(firstChild(g));
        for (int list = groupStarts.back(); list < groupStarts.back() + children[std::size_t(g)]; ++list)
            listStarts.push_back(firstChild(list));
    }
    EXPECT_EQ(groupStarts, (std::vector<int>{6, 7, 10, 18, 22, 26}));
    // One entry per list from 6 to 26 (21 lists); -1 marks a list with no choices below it.
    EXPECT_EQ(listStarts, (std::vector<int>{-1, 27, -1, 30, 33, -1, 40, -1, 49, 53, 57,
                                            61, 66, -1, 73, -1, 81, 84, 87, 91, 96}));
    EXPECT_EQ(children[CawItem::SIGNATURE_MOVES], 11);
    EXPECT_EQ(firstChild(CawItem::SIGNATURE_MOVES), CawItem::FIRST_SIGNATURE_MOVE);

    // Unlocked at fame 0: the items of fame 0 and their ancestors.
    std::vector<bool> open(CawItem::COUNT, false);
    // Marks each fame-0 item and its whole parent chain as open; the walk stops when the parent
    // becomes -1.
    for (int id = 0; id < CawItem::COUNT; ++id)
        if (fame(id) == 0)
            for (int p = id; p >= 0; p = parent(p))
                open[std::size_t(p)] = true;
    // All groups but GROUP_TATTOO are free from the start.
    for (int g : {CawItem::GROUP_NAME, CawItem::GROUP_BODY, CawItem::GROUP_OUTFIT, CawItem::GROUP_HAIR,
                  CawItem::GROUP_SIGNATURE_MOVE})
        EXPECT_EQ(fame(g), 0) << "group " << g;
    // Tattoo lists are locked at -1 and every other list is free; a free list with choices must
    // also offer its first choice at fame 0.
    for (int list = CawItem::NAME; list <= CawItem::SIGNATURE_MOVES; ++list) {
        const bool tattoo = parent(list) == CawItem::GROUP_TATTOO;
        EXPECT_EQ(fame(list), tattoo ? -1 : 0) << "list " << list;
        if (children[std::size_t(list)] > 0 && !tattoo) {
            EXPECT_EQ(fame(firstChild(list)), 0) << "the first choice of list " << list;
        }
    }
    EXPECT_EQ(fame(CawItem::GROUP_TATTOO), -1);
    // Nothing under the tattoo group has fame 0, so the ancestor walk never reaches it.
    EXPECT_FALSE(open[CawItem::GROUP_TATTOO]) << "a new career starts with the tattoos locked";
    // The first two choices of these six lists are free, so a new wrestler has more than one
    // option in each.
    for (int list : {CawItem::BODY_TYPES, CawItem::FACES, CawItem::SHIRTS, CawItem::PANTS,
                     CawItem::HAIR_STYLES, CawItem::FACIAL_HAIRS})
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(fame(firstChild(list) + k), 0) << "choice " << k << " of list " << list;

    // Every other choice unlocks on a star of table 13; the tattoos' "none" come first.
    std::set<int> milestones(kMilestones.begin(), kMilestones.end());
    // A star is any milestone or threshold value; a choice's fame must be one of these or 0.
    std::set<int> stars = milestones;
    stars.insert(kThresholds.begin(), kThresholds.end());
    // Starts above any fame in the table, so the first tattoo found sets the minimum.
    int lowestTattoo = 1 << 30;
    for (int id = CawItem::FIRST_CHOICE; id < CawItem::COUNT; ++id) {
        EXPECT_TRUE(fame(id) == 0 || stars.count(fame(id))) << "item " << id << " at " << fame(id);
        // A choice whose grandparent is the tattoo group is a tattoo; tattoos must have positive
        // fame.
        if (parent(parent(id)) == CawItem::GROUP_TATTOO) {
            EXPECT_GT(fame(id), 0) << "tattoo " << id;
            lowestTattoo = std::min(lowestTattoo, fame(id));
        }
    }
    // Items 81, 84, 87 and 91 are the first choices of the four tattoo lists (listStarts above),
    // which must unlock together at the lowest tattoo fame.
    for (int none : {81, 84, 87, 91})
        EXPECT_EQ(fame(none), lowestTattoo) << "tattoo " << none;
    // 16000 is in kThresholds but not in kMilestones, so some choice must unlock on a threshold
    // alone.
    bool thresholdOnly = false;
    for (int id = CawItem::FIRST_CHOICE; id < CawItem::COUNT; ++id)
        thresholdOnly |= fame(id) == 16000;
    EXPECT_TRUE(thresholdOnly && !milestones.count(16000))
        << "a choice on a title star without attribute points";
}

// A copy of data/tables to break, checked as the builder checks it.
class TableCopy {
public:
    // Each TableCopy gets its own temporary directory holding a full copy of data/tables, so cases
    // never see each other's edits.
    TableCopy() { fs::copy(kData + "/tables", dir.path() / "tables", fs::copy_options::recursive); }
    // Replaces the start `from` of the first line that starts with it by `to`; the
    // line's number.
    int edit(const std::string& file, const std::string& from, const std::string& to) {
        // The file is read fully before it is rewritten.
        std::vector<std::string> lines;
        {
            std::ifstream in(dir.path() / "tables" / file);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        int at = 0;
        // rfind(from, 0) == 0 is a prefix test. Only the first matching line is changed and only
        // its prefix is replaced. For example, "rows 107" becomes "rows 108" and the rest of the
        // line is kept.
        for (std::size_t n = 0; n < lines.size() && !at; ++n)
            if (lines[n].rfind(from, 0) == 0) {
                lines[n] = to + lines[n].substr(from.size());
                at = static_cast<int>(n) + 1;
            }
        // If nothing matches, the test fails and 0 is returned; the file is still rewritten
        // unchanged.
        EXPECT_NE(at, 0) << file << ": no line starts with \"" << from << "\"";
        // Every line is written back ending in "\n", including the last one.
        std::ostringstream text;
        for (const std::string& line : lines)
            text << line << "\n";
        dir.write("tables/" + file, text.str());
        return at;
    }
    // The number of the first line of a table file that starts with `start`.
    int lineOf(const std::string& file, const std::string& start) {
        std::ifstream in(dir.path() / "tables" / file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (line.rfind(start, 0) == 0)
                return n;
        return 0;
    }
    // The checks' error with the copy's path taken out; "" when the tables pass.
    std::string error() {
        // Resource groups are read first, then every file in the copy in directory order. The
        // match checks run before the career checks, and the first Error thrown stops the rest.
        try {
            bundle::Database db;
            bundle::readResourceGroups(kData + "/groups.txt", db);
            for (const auto& entry : fs::directory_iterator(dir.path() / "tables"))
                bundle::readTableSource(entry.path().string(), db);
            bundle::checkMatchTables(db);
            bundle::checkCareerTables(db);
        } catch (const bundle::Error& e) {
            return dir.withoutPath(e.what());
        }
        return "";
    }
    testing_support::TempDirectory dir{"career-tables"};
};

// The number in front of each file name is the table number the checks name, e.g. 13 for the fame
// table.
const char* const kItems = "10-caw-items.tbl";
const char* const kRoster = "12-roster.tbl";
const char* const kFame = "13-fame-milestones.tbl";
const char* const kStyles = "17-style-attributes.tbl";

struct Edit {
    const char* file;
    std::string from, to;
};

TEST(CareerTablesCheckTest, BrokenRowsAreRefusedNamingTheirLine) {
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::string error;      // after "tables/<file>:<line>: "
        std::string named = ""; // the start of the line the error names; "" for the first edit's
    };
    // Each case edits a fresh copy and expects the builder to refuse it. An error about a whole
    // table is reported on its "table " line, so those cases set `named`.
    std::vector<Case> cases = {
        {"a parent that is no item",
         {{kItems, "CawItem.NAME:                  0  CawItem.GROUP_NAME", "CawItem.NAME: 0 107"}},
         "item 6: the parent is -1 (none) or an item 0-106"},
        {"a parent cycle",
         {{kItems, "CawItem.GROUP_HAIR:            0  -1", "CawItem.GROUP_HAIR: 0 CawItem.HAIR_COLOR"}},
         "item 3: its parent chain comes back to itself"},
        {"a group under another",
         {{kItems, "CawItem.GROUP_TATTOO:         -1  -1", "CawItem.GROUP_TATTOO: -1 CawItem.GROUP_BODY"}},
         "item 4: the parent is 1; the item is a group (parent -1)"},
        {"a list in the wrong group",
         {{kItems, "CawItem.MASKS:                 0  CawItem.GROUP_OUTFIT",
           "CawItem.MASKS: 0 CawItem.GROUP_HAIR"}},
         "item 15: the parent is 3; the item is a list of GROUP_OUTFIT (parent 2)"},
        {"a shirt too many, a pair of pants too few",
         {{kItems, "     1500  CawItem.PANTS", "     1500  CawItem.SHIRTS"}},
         "item 43: the parent is 10; the item is choice 3 of PANTS (parent 12; 9 choices, as PANTS of "
         "CawCatalogues.h)"},
        {"a move under the tattoos",
         {{kItems, "     4000  CawItem.SIGNATURE_MOVES", "     4000  CawItem.TATTOOS_FRONT"}},
         "item 106: the parent is 25; the item is choice 10 of SIGNATURE_MOVES (parent 26; 11 choices, as "
         "the "
         "signature moves)"},
        {"a leaf list of negative fame",
         {{kItems, "CawItem.SKIN_COLOR:            0", "CawItem.SKIN_COLOR:           -1"}},
         "item 8: the fame is negative and no item below it has a fame of 0 or more"},
        {"a locked list whose choices never unlock",
         {{kItems, "81:  6000", "81:    -1"},
          {kItems, "     9000  CawItem.TATTOOS_LEFT_ARM", "       -1  CawItem.TATTOOS_LEFT_ARM"},
          {kItems, "    17500  CawItem.TATTOOS_LEFT_ARM", "       -2  CawItem.TATTOOS_LEFT_ARM"}},
         "item 22: the fame is negative and no item below it has a fame of 0 or more",
         "CawItem.TATTOOS_LEFT_ARM:"},
        {"a row of items too many",
         {{kItems, "rows 107", "rows 108"}},
         "table CawItemTable has 108 rows, not 107",
         "table "},
        {"an attribute milestone of 0", {{kFame, "0: 1500", "0: 0"}}, "row 0: a fame of 1 to 524287"},
        {"a fame cap beyond fame x 4096",
         {{kFame, "24: 37000", "24: 524288"}},
         "row 24: a fame of 1 to 524287"},
        {"attribute milestones out of order",
         {{kFame, "6: 11000", "6: 9000"}},
         "row 6: 9000 is not above row 5's 9000 (rows 0-15 ascend)"},
        {"career thresholds out of order",
         {{kFame, "20: 16000", "20: 11000"}},
         "row 20: 11000 is not above row 19's 12000 (rows 17-24 ascend)"},
        {"row 16 in use", {{kFame, "16: 0", "16: 5"}}, "row 16: unused, must be 0"},
        {"a row of milestones too many",
         {{kFame, "rows 25", "rows 26"}},
         "table FameMilestoneTable has 26 rows, not 25",
         "table "},
        {"a signature move beyond the eleven",
         {{kRoster, "3:       9", "3:      11"}},
         "wrestler 3: the signature move is 0 to 10"},
        {"the tutorial's style",
         {{kRoster, "11:      6    1", "11:      6    7"}},
         "wrestler 11: the style is 0, 1, 2, 3, 5 or 6"},
        {"style 4",
         {{kRoster, "5:       1    3", "5:       1    4"}},
         "wrestler 5: the style is 0, 1, 2, 3, 5 or 6"},
        {"an attribute of 0",
         {{kRoster, "12:      1    3      6   2", "12:      1    3      6   0"}},
         "wrestler 12: attribute 1 is 1 to 10"},
        {"an attribute of 11",
         {{kRoster, "7:       3    3     10", "7:       3    3     11"}},
         "wrestler 7: attribute 0 is 1 to 10"},
        {"a style listing an attribute twice",
         {{kStyles, "1:   5  2    6  3  0  1  4  7", "1: 5 2 6 3 0 1 4 4"}},
         "style 1: attribute 4 is listed twice"},
        {"a style naming no attribute",
         {{kStyles, "3:   0  3    5  2  4  1  6  7", "3: 0 3 5 2 4 1 6 8"}},
         "style 3: attribute 8 is not one of 0-7"},
        {"a style table loaded with a group",
         {{kStyles, "columns 1 1 1 1 1 1 1 1", "group 1\ncolumns 1 1 1 1 1 1 1 1"}},
         "table WrestlingStyleTable is read whenever a slot's attributes are: a base table of group 0",
         "table "},
        {"a style row too few",
         {{kStyles, "rows 8", "rows 7"}, {kStyles, "7:   0  1", "# 7: 0 1"}},
         "table WrestlingStyleTable has 7 rows, not 8",
         "table "},
    };
    // 41 stars: every milestone and threshold one above a fame of the items.
    // (the items give 24 stars, rows 0-15 16 more, row 17 the 41st)
    Case stars{"41 fame stars",
               {},
               "row 17: fame 4001 is fame star 41; tables 10 and 13 may give at most 40",
               "17: "};
    // Every row except 16 is raised by one, e.g. row 17 goes from "17: 4000" to "17: 4001", so no
    // milestone or threshold equals an item's fame.
    for (int r = 0; r < 25; ++r)
        if (r != 16) {
            // Rows below 16 take a milestone; rows above take threshold r - 17.
            const int v = r < 16 ? kMilestones[std::size_t(r)] : kThresholds[std::size_t(r - 17)];
            stars.edits.push_back({kFame, std::to_string(r) + ": " + std::to_string(v),
                                   std::to_string(r) + ": " + std::to_string(v + 1)});
        }
    cases.push_back(stars);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case keeps earlier edits from leaking into later cases.
        TableCopy copy;
        int line = 0;
        for (const Edit& e : c.edits) {
            const int at = copy.edit(e.file, e.from, e.to);
            // The first edit's line is kept; later edits only change more of the files.
            line = line ? line : at;
        }
        // `named` is looked up after the edits, in the first edit's file, so it finds the edited
        // text.
        if (!c.named.empty())
            line = copy.lineOf(c.edits[0].file, c.named);
        // For example, the "row 16 in use" case expects "tables/13-fame-milestones.tbl:<line of
        // 16: 5>: row 16: unused, must be 0".
        const std::string expected =
            std::string("tables/") + c.edits[0].file + ":" + std::to_string(line) + ": " + c.error;
        const std::string error = copy.error();
        // Only a prefix is required, so the builder may add text after it; an empty error fails.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error << "\nexpected " << expected;
    }
}

TEST(CareerTablesCheckTest, TheSampleAndAShortCareerPass) {
    // The unchanged copy must pass both the match and the career checks.
    TableCopy sample;
    EXPECT_EQ(sample.error(), "");

    // Beside the unchanged items: milestones and thresholds of a short career, the
    // thresholds between and below the milestones.
    const int shortMilestones[] = {1500,  3000,  4000,  4500,  6000,  7500,  8000,  9000,
                                   11000, 12000, 13000, 15000, 16000, 17500, 20000, 21000};
    // These are the new values for rows 17-24, each still ascending.
    const int shortThresholds[] = {2500, 2550, 5200, 5300, 5400, 5500, 5700, 5900};
    TableCopy shortCareer;
    // Each row r except 16 is rewritten from the sample value to the short one, e.g. row 2 from
    // 4500 to 4000 and row 17 from 4000 to 2500.
    for (int r = 0; r < 25; ++r) {
        if (r == 16)
            continue;
        const int from = r < 16 ? kMilestones[std::size_t(r)] : kThresholds[std::size_t(r - 17)];
        const int to = r < 16 ? shortMilestones[r] : shortThresholds[r - 17];
        shortCareer.edit(kFame, std::to_string(r) + ": " + std::to_string(from),
                         std::to_string(r) + ": " + std::to_string(to));
    }
    // The items keep their original fames, and the check must still find no error.
    EXPECT_EQ(shortCareer.error(), "");
}

} // namespace

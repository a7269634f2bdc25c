// data/groups.txt: the masks compiled into table 8, group names in the other
// sources, and the checks that keep a load from asking for a group that does not
// exist or from releasing the resident resources.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "defaultpkg/Ids.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/ViewGraph.h"

using bundle::Database;
using bundle::Error;
namespace ids = defaultpkg;

namespace {

// Groups 0 to 48 with the names the game knows; `bits` overrides a group's bits
// (default: RES for 1, 2 and 48, nothing else).
std::string groupsText(std::map<int, std::string> bits = {}, std::map<int, std::string> names = {}) {
    // Four named bits; group 30's masks in the first test set exactly these four bits (0, 4, 16
    // and 47), one in each of four different bytes.
    std::string text = "bit RES 0\nbit MATCH 4\nbit J_ENGINE 16\nbit NEVER 47\n";
    for (int g = 0; g <= 48; ++g) {
        std::string name = "G" + std::to_string(g);
        // A name from the game's id list replaces the G<g> placeholder, so the file agrees with
        // the game by default.
        for (const ids::IdName& code : ids::kGroupNames)
            if (code.id == g)
                name = std::string(code.name);
        // An entry in `names` wins over both the placeholder and the game's name. This lets a case
        // give a group a name the game does not know.
        if (names.count(g))
            name = names[g];
        std::string b = (g == 1 || g == 2 || g == 48) ? " RES" : "";
        if (bits.count(g))
            b = bits[g].empty() ? "" : " " + bits[g];
        text += "group " + std::to_string(g) + " " + name + b + "\n";
    }
    return text;
}

// Each test gets its own temporary directory. errorOf rewrites the same file names there on every
// call, so one test can run many cases in a row.
class GroupsBuilderTest : public testing::Test {
protected:
    // Builds groups, views and one table; the error message, "" when all builds.
    std::string errorOf(const std::string& groups, const std::string& views = "view InitialWait\n",
                        const std::string& table = "") {
        // Each call starts from a fresh Database. The group file is read first because the later
        // sources look group names up in it. The check runs last, once every source has been read.
        try {
            Database db;
            bundle::ResourceGroups g = bundle::readResourceGroups(dir.write("groups.txt", groups), db);
            bundle::readViewGraph(dir.write("views.txt", views), db);
            if (!table.empty())
                bundle::readTableSource(dir.write("t.tbl", table), db);
            bundle::checkResourceGroups(g, db);
        } catch (const Error& e) {
            // The temporary path is stripped, so messages compare as "groups.txt:2: ...".
            return dir.withoutPath(e.what());
        }
        return "";
    }
    testing_support::TempDirectory dir{"groups-test"};
};

TEST_F(GroupsBuilderTest, MasksCompileIntoOneColumnInGroupOrderAndNamesServeTheOtherSources) {
    Database db;
    bundle::ResourceGroups groups = bundle::readResourceGroups(
        dir.write("groups.txt", groupsText({{30, "RES MATCH J_ENGINE NEVER"}}, {{30, "LOAD_X"}})), db);
    const bundle::Table& table = *db.find(ids::Table::RESOURCE_GROUPS);
    EXPECT_EQ(table.widths, std::vector<int>{1});
    // There are 49 groups and six one-byte rows per group, which covers the 48 bits 0 to 47.
    ASSERT_EQ(table.rows.size(), 49u * 6);
    std::vector<std::int64_t> group30;
    for (int i = 0; i < 6; ++i)
        group30.push_back(table.rows[30 * 6 + i][0]);
    // Bit b lands in row b / 8 at bit b % 8. Bits 0 and 4 give 0x11 in row 0, bit 16 gives 0x01 in
    // row 2, and bit 47 gives 0x80 in row 5.
    EXPECT_EQ(group30, (std::vector<std::int64_t>{0x11, 0, 0x01, 0, 0, 0x80}));
    EXPECT_EQ(table.rows[6 * 1][0], 1); // group 1: RES
    // Row 185 is traced back to the source line of group 30.
    EXPECT_EQ(dir.withoutPath(table.whereRow(30 * 6 + 5)), "groups.txt:35");
    EXPECT_TRUE(groups.holdsRes(30));
    EXPECT_FALSE(groups.holdsRes(3));

    bundle::readViewGraph(dir.write("views.txt", "view InitialWait\nview LoadMenu\n  loading LOAD_X\n"), db);
    // The loading component keeps its group number from bit 8 upward. LOAD_X resolves to 30
    // through the name given in groups.txt.
    EXPECT_EQ(db.find(ids::Table::VIEWS)->rows[ids::View::LoadMenu][2], ids::Component::LOADING | (30 << 8));
    bundle::readTableSource(dir.write("t.tbl", "table Table.SOUNDS S\ncolumns 1\nrows 3\n"
                                               "default Group.LOAD_X\n1: Group.SPLASH\n"),
                            db);
    // The default fills rows 0 and 2 with LOAD_X (30). Row 1 names SPLASH, which is group 2.
    EXPECT_EQ(db.find(ids::Table::SOUNDS)->rows, (std::vector<std::vector<std::int64_t>>{{30}, {2}, {30}}));
    EXPECT_NO_THROW(bundle::checkResourceGroups(groups, db));
}

TEST_F(GroupsBuilderTest, ErrorsNameTheLine) {
    const std::string good = groupsText();
    struct Case {
        std::string groups, views, table, error;
    } cases[] = {
        {"bit RES 0\nbit RES 1\n", "", "", "groups.txt:2: bit RES is defined twice"},
        {"bit RES 0\nbit ALSO 0\n", "", "", "groups.txt:2: bit 0 is named twice (RES)"},
        {"bit RES 48\n", "", "", "groups.txt:1: bits are 0 to 47"},
        {"bit RES 0\ngroup 0 A\ngroup 2 B\n", "", "", "groups.txt:3: group 2 where group 1 comes next"},
        {"bit RES 0\ngroup 0 A\ngroup 1 A\n", "", "", "groups.txt:3: group A is defined twice"},
        {"bit RES 0\ngroup 0 A WHAT\n", "", "", "groups.txt:2: unknown bit \"WHAT\""},
        {"bit MATCH 4\ngroup 0 A\n", "", "", "groups.txt: the bit RES is not defined"},
        {groupsText({}, {{6, "MATCHES"}}), "", "",
         "groups.txt:11: the game knows group 6 as MATCH (defaultpkg/Ids.h)"},
        {groupsText({{2, "MATCH"}}), "", "", "groups.txt:7: group 2 (SPLASH) lacks the bit RES"},
        {good, "view InitialWait\nview LoadMenu\n  loading 31\n", "",
         "views.txt:3: the loading view's group 31 (G31) lacks the bit RES"},
        {good, "view InitialWait\nview LoadMenu\n  loading 49\n", "",
         "views.txt:3: the loading view names resource group 49, but groups.txt defines groups 0 to 48"},
        {good, "view InitialWait\nview LoadMenu\n  loading NOPE\n", "",
         "views.txt:3: unknown Group \"NOPE\" (names are those of groups.txt)"},
        {good, "", "table Table.OUTFIT_GROUPS O\ncolumns 1\nrows 4\ndefault 4\n2: 60\n",
         "t.tbl:5: row 2 of table O names resource group 60"},
        {good, "", "table Table.STRING_GROUPS O\ncolumns 1\nrows 4\ndefault 52\n2: 1\n",
         "t.tbl:4: row 0 of table O names resource group 52"},
        {good, "", "table 10 G\nfile dbgame\ngroup 77\ncolumns 1\n",
         "t.tbl:1: table G names resource group 77"},
    };
    for (const Case& c : cases) {
        // A case with no views still gets the minimal graph, so only the source under test can
        // fail.
        std::string error = errorOf(c.groups, c.views.empty() ? "view InitialWait\n" : c.views, c.table);
        // The error only has to start with the expected text. An empty error fails this check and
        // prints the expected message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.error << "\n-> " << error;
    }
    // The unmodified defaults must build and pass the check without error.
    EXPECT_EQ(errorOf(good), "");
}

} // namespace

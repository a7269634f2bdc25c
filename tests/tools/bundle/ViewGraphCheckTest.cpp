// The sample view graph as compiled, and the checks over the whole bundle: each check
// is shown failing on the real graph with one edit, naming the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "defaultpkg/Ids.h"
#include "support/TempDirectory.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/Groups.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Strings.h"
#include "tools/bundle/TableSource.h"
#include "tools/bundle/ViewGraph.h"

namespace fs = std::filesystem;
using bundle::Database;
using bundle::ViewGraph;
namespace ids = defaultpkg;

namespace {

using krox::test::kData;

std::string sampleGraph() {
    return bundle::readFile(kData + "/views.txt");
}

// The 1-based number of the first line of `text` that starts with `start`; 0 if none.
int lineOf(const std::string& text, const std::string& start) {
    // Lines are read with getline, which drops the "\n", so a start that ends in "\n" never
    // matches.
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.rfind(start, 0) == 0)
            return number;
    return 0;
}

// `text` with its one occurrence of `from` replaced by `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    // The EXPECT checks do not stop the test; when from is not found, the text comes back
    // unedited.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "not unique: " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The fixture compiles an edited view graph from a temporary directory, together with the sample
// groups, tables and texts.
class ViewGraphCheckTest : public testing::Test {
protected:
    // The texts are read again before each test, so a test may change strings without affecting
    // the others.
    void SetUp() override { strings = bundle::readStrings(kData + "/strings/en.txt"); }

    // Compiles `views` with the sample tables into `db`.
    ViewGraph compile(const std::string& views, Database& db) {
        // The resource groups are read before the graph and the tables after it, all into the same
        // Database.
        bundle::readResourceGroups(kData + "/groups.txt", db);
        // The graph is written to views.txt in the temporary directory, so after withoutPath the
        // problems read "views.txt:<line>: ...".
        ViewGraph graph = bundle::readViewGraph(dir.write("views.txt", views), db);
        for (const auto& entry : fs::directory_iterator(kData + "/tables"))
            bundle::readTableSource(entry.path().string(), db);
        return graph;
    }
    // The problems of `views`, with the sample tables and texts, paths made relative.
    std::vector<std::string> problems(const std::string& views,
                                      const bundle::ViewCommandSets* sets = nullptr) {
        Database db;
        ViewGraph graph = compile(views, db);
        // Given sets, the checks see the commands each view offers as those sets list them;
        // otherwise the three-argument overload is used.
        std::vector<std::string> found = sets ? bundle::viewGraphProblems(graph, db, &strings, *sets)
                                              : bundle::viewGraphProblems(graph, db, &strings);
        for (std::string& p : found)
            p = dir.withoutPath(p);
        return found;
    }

    testing_support::TempDirectory dir{"view-graph"};
    std::vector<bundle::StringEntry> strings;
};

TEST_F(ViewGraphCheckTest, TheSampleGraphCompilesToItsKnownTables) {
    Database db;
    ViewGraph graph = compile(sampleGraph(), db);
    // The unedited sample graph has no problems, so in the later tests each problem comes from its
    // edit.
    EXPECT_TRUE(bundle::viewGraphProblems(graph, db, &strings).empty());

    // Rows are indexed by view number.
    const auto& views = db.find(ids::Table::VIEWS)->rows;
    struct Spot {
        int view, column;
        std::int64_t value;
    } spots[] = {
        {11, 2, 0x01000401}, {18, 0, 0x001A001B}, {18, 2, 0x00000002}, {20, 2, 0x02010401},
        {25, 0, 0x002F0068}, {25, 2, 0x02000002}, {37, 0, 0x781F001B}, {90, 0, 0x007A7900},
        {90, 2, 0x00002003}, {95, 0, 0x007B0000}, {95, 2, 0x00001E03},
    };
    // Each spot pins one packed value of the VIEWS table.
    for (const Spot& s : spots)
        EXPECT_EQ(views[s.view][s.column], s.value) << "view " << s.view << " column " << s.column;

    const auto& transitions = db.find(ids::Table::TRANSITIONS)->rows;
    // ASSERT stops the test before transitions[0] is read when the table has the wrong size.
    ASSERT_EQ(transitions.size(), 207u);
    EXPECT_EQ(transitions[0], (std::vector<std::int64_t>{0x00060001, 0x00660000}));
    EXPECT_EQ(db.find(ids::Table::JUNCTION_STARTS)->rows.size(), 49u);
    EXPECT_EQ(db.find(ids::Table::JUNCTIONS)->rows.size(), 103u);
    // graph.junctions has one element per JUNCTION_STARTS row, 49 of each.
    EXPECT_EQ(graph.junctions.size(), 49u);
}

TEST_F(ViewGraphCheckTest, TheNewSettingsSetTheirBitsAndRefuseMistakes) {
    Database db;
    // A graph of just two views, InitialWait (row 14) and MainMenu (row 18), shows the bits each
    // setting adds.
    bundle::readViewGraph(dir.write("views.txt", "view InitialWait\n"
                                                 "  list selection\n"
                                                 "  softkeys stacked\n"
                                                 "view MainMenu\n"
                                                 "  textbox 2\n"
                                                 "  softkeys centre\n"
                                                 "  unreachable\n"),
                          db);
    const auto& views = db.find(ids::Table::VIEWS)->rows;
    // "list selection" adds bit 24 and "softkeys stacked" adds bit 26 to column 2 of InitialWait's
    // row.
    EXPECT_EQ(views[14][2], ids::Component::LIST | (1 << 24) | (1 << 26));
    // "textbox 2" puts 2 from bit 8 up, and "softkeys centre" sets bit 25; "unreachable" adds
    // nothing to this column, as the exact match shows.
    EXPECT_EQ(views[18][2], ids::Component::TEXT_BOX | (2 << 8) | (1 << 25));

    struct Case {
        std::string text, error;
    } cases[] = {
        {"  softkeys sideways\n", "views.txt:2: expected: softkeys stacked|centre"},
        {"  softkeys stacked\n  softkeys centre\n", "views.txt:3: the soft keys are either stacked or"},
        {"  list all\n", "views.txt:2: expected: list [selection]"},
        {"  unreachable now\n", "views.txt:2: expected: unreachable"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            Database scratch;
            bundle::readViewGraph(dir.write("views.txt", "view InitialWait\n" + c.text), scratch);
        } catch (const bundle::Error& e) {
            error = dir.withoutPath(e.what());
        }
        // This is a prefix match, since the message about contradictory soft keys goes on after
        // "or".
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "-> " << error;
    }
}

// Every check, each by one edit of the sample graph that the check alone refuses.
TEST_F(ViewGraphCheckTest, EachCheckRefusesItsMistakeNamingTheLine) {
    const std::string graph = sampleGraph();
    struct Case {
        const char* what;
        std::string views;
        std::string line; // the start of the line the problem names
        std::string message;
    } cases[] = {
        {"a dead button", edited(graph, "  on HELP -> HelpMenu\n", ""), "view MainMenu",
         "MainMenu (18) offers command HELP (44) but has no row for it: a dead button"},
        {"a row on a command the view does not offer",
         edited(graph, "  on HELP -> HelpMenu\n", "  on HELP -> HelpMenu\n  on SELECT -> handled\n"),
         "  on SELECT", "a row on command SELECT (53), which MainMenu (18) does not offer"},
        {"a loading view without its LOADED row",
         edited(graph, "  loading LOAD_MENU\n  on LOADED -> MainMenu\n", "  loading LOAD_MENU\n"),
         "view LoadMenu ", "the loading view LoadMenu (96) has no row for LOADED (92)"},
        {"a loading view with a timeout",
         edited(graph, "  loading LOAD_MENU\n",
                "  loading LOAD_MENU\n  timeout 1000\n  on TIMEOUT -> MainMenu\n"),
         "  timeout 1000", "the loading view LoadMenu (96) has a timeout"},
        {"a timeout without its row",
         edited(graph, "  timeout 300\n  on TIMEOUT -> back\nview Pause", "  timeout 300\nview Pause"),
         "  timeout 300", "SoundSelected (2) has a timeout but no TIMEOUT row"},
        {"a TIMEOUT row without a timeout",
         edited(graph, "  on READ -> Help\n", "  on READ -> Help\n  on TIMEOUT -> MainMenu\n"),
         "  on TIMEOUT -> MainMenu", "a TIMEOUT row in HelpMenu (23), which has no timeout"},
        {"a TIMEOUT row with a predicate",
         edited(graph, "  on TIMEOUT -> EnterInitialLoad\n",
                "  on TIMEOUT if !isCareerMode -> EnterInitialLoad\n"),
         "  on TIMEOUT if", "a TIMEOUT row with a predicate"},
        {"a TIMEOUT row to handled",
         edited(graph, "view Intro  # 19\n  timeout 500\n  on TIMEOUT do initialize -> LoadMenuFirst\n",
                "view Intro  # 19\n  timeout 500\n  on TIMEOUT do initialize -> handled\n"),
         "  on TIMEOUT do initialize -> handled", "a TIMEOUT row that leads to handled"},
        {"a TIMEOUT row to nothing through a junction",
         edited(graph, "  timeout 500\n  on TIMEOUT -> quit\n",
                "  timeout 500\n  on TIMEOUT -> junction J_Late\njunction J_Late\n  if isFullOutro -> quit\n"
                "  else -> nothing\n"),
         "  on TIMEOUT -> junction J_Late", "a TIMEOUT row that leads to nothing"},
        {"back from InitialWait",
         edited(graph, "  on TIMEOUT -> EnterInitialLoad\n",
                "  on TIMEOUT -> EnterInitialLoad\n  on ANY_KEY -> back\n"),
         "  on ANY_KEY -> back", "back in InitialWait"},
        {"selected without a menu item that always holds",
         edited(graph, "  on CHOOSE do initGameMode -> junction J_Mode\n",
                "  on CHOOSE do initGameMode -> junction J_Mode\n  on ANY_KEY -> selected\n"),
         "  on ANY_KEY -> selected",
         "selected in GameModeMenu (87), whose menu has no item with an always-true row"},
        {"a view marked unreachable that is reached",
         edited(graph, "view MainMenu  # 18\n", "view MainMenu  # 18\n  unreachable\n"), "  unreachable\n",
         "MainMenu (18) is marked unreachable, but InitialWait reaches it"},
        {"a view nothing reaches", edited(graph, "  unreachable  # no hook reports a failed start\n", ""),
         "view InitializationFailed", "InitialWait cannot reach InitializationFailed (20)"},
        {"a text box that does not exist",
         edited(graph, "view ConfirmQuitToMenu  # 11\n  textbox 4\n",
                "view ConfirmQuitToMenu  # 11\n  textbox 5\n"),
         "  textbox 5", "text box 5 does not exist (they are 0 to 4)"},
        {"a junction that leads back to itself",
         edited(graph, "  else do setPlayer -> WrestlerSubMenu\n",
                "  else do setPlayer -> junction J_SetPlayer\n"),
         "  else do setPlayer -> junction J_SetPlayer", "junction J_SetPlayer leads back to itself"},
    };
    // SCOPED_TRACE names the case in any failure from this loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit's own line number, in the edited text ("unreachable" finds the marked view's).
        int number =
            c.line == "  unreachable\n" ? lineOf(c.views, "view MainMenu") + 1 : lineOf(c.views, c.line);
        ASSERT_GT(number, 0);
        std::vector<std::string> found = problems(c.views);
        std::string expected = "views.txt:" + std::to_string(number) + ": " + c.message;
        bool matched = std::any_of(found.begin(), found.end(),
                                   [&](const std::string& p) { return p.rfind(expected, 0) == 0; });
        EXPECT_TRUE(matched) << "expected: " << expected << "\nfound:\n" << testing::PrintToString(found);
    }
}

TEST_F(ViewGraphCheckTest, ChecksThatNeedOtherCommandSetsOrTexts) {
    const std::string graph = sampleGraph();
    const int helpMenu = lineOf(graph, "view HelpMenu");
    // A loading view that offers commands, and a menu of 18 items.
    bundle::ViewCommandSets sets(std::begin(ids::kViewCommandSets), std::end(ids::kViewCommandSets));
    for (ids::ViewCommandSet& set : sets)
        if (set.view == ids::View::MainMenu)
            set.commands |= std::uint64_t{0x3FFFF} << 34; // 34-51, all menu items
    // LoadMenu, a loading view, is made to offer OK.
    sets.push_back({ids::View::LoadMenu, std::uint64_t{1} << ids::Command::OK});
    std::vector<std::string> found = problems(graph, &sets);
    auto has = [&](const std::string& text) {
        return std::any_of(found.begin(), found.end(), [&](const std::string& p) { return p == text; });
    };
    EXPECT_TRUE(has("views.txt:" + std::to_string(lineOf(graph, "view LoadMenu ")) +
                    ": the loading view LoadMenu (96) offers commands"))
        << testing::PrintToString(found);
    EXPECT_TRUE(has("views.txt:" + std::to_string(lineOf(graph, "view MainMenu")) +
                    ": MainMenu (18) has 18 menu items; the menu holds 16"))
        << testing::PrintToString(found);

    // An empty view-table text, and a missing label.
    for (bundle::StringEntry& s : strings)
        if (s.id == 450)
            s.text.clear();
    // The label of command n is string 167 + n, so removing string 185 leaves READ (18) without a
    // label.
    strings.erase(
        std::remove_if(strings.begin(), strings.end(), [](const auto& s) { return s.id == 167 + 18; }),
        strings.end());
    // These problems use the three-argument overload again, with the edited texts.
    found = problems(graph);
    EXPECT_EQ(std::count_if(found.begin(), found.end(),
                            [](const std::string& p) {
                                // The emptied string 450 must be reported once for each of the
                                // eight views listed below.
                                return p.find(", string 450, is empty (") != std::string::npos;
                            }),
              8)
        << testing::PrintToString(found); // views 20, 60, 63-65, 67-69
    EXPECT_TRUE(has("views.txt:" + std::to_string(helpMenu) +
                    ": the label of command READ (18), string 185, is missing"))
        << testing::PrintToString(found);
}

TEST_F(ViewGraphCheckTest, TheBuildFailsOnTheRealGraphWithoutLoadMenusLoadedRow) {
    const std::string views =
        edited(sampleGraph(), "  loading LOAD_MENU\n  on LOADED -> MainMenu\n", "  loading LOAD_MENU\n");
    Database db;
    ViewGraph graph = compile(views, db);
    std::string error;
    try {
        // checkViewGraph throws on the problem instead of returning a list, and its message adds
        // the reason after the problem.
        bundle::checkViewGraph(graph, db, &strings);
    } catch (const bundle::Error& e) {
        error = dir.withoutPath(e.what());
    }
    EXPECT_EQ(error,
              "views.txt:" + std::to_string(lineOf(views, "view LoadMenu ")) +
                  ": the loading view LoadMenu (96) has no row for LOADED (92): the loader would start "
                  "the same load again");
}

} // namespace

/*
 * Checks shell::parseScript, which turns a timed script into one list of ScriptCommand sorted by
 * time, or into an empty list with a message naming the failing line. A tap becomes a Down and an
 * Up of the same id, an await closes a segment so later times count from it, and an on rule
 * carries its action inside a single On command. Views are given by name or number; these tests
 * rely on MainMenu resolving to 18 and SplashScreen to 12.
 */
#include "shell/Script.h"

#include <gtest/gtest.h>

using shell::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

TEST(ScriptTest, ParsesCommandsInTimeOrder) {
    std::string error;
    // Comment, blank and trailing-comment text is skipped; the tap at 0.5 becomes a Down of id 1
    // plus an Up 0.1 s later, at 0.6, which sorts after the 0.55 down, so eleven commands give
    // twelve entries.
    auto commands = shell::parseScript("# boot\n"
                                       "0.5 tap 240 160   # centre\n"
                                       "\n"
                                       "0.55 down 2 10 20\n" // before the tap's release
                                       "1 move 2 11.5 20\n"
                                       "1.2 up 2 11.5 20\n"
                                       "1.3 cancel 3\n"
                                       "2.0 capture sub/menu.png\n"
                                       "3 resign\n3.5 activate\n4 interrupt begin\n4.1 interrupt end\n"
                                       "9 quit\n",
                                       &error);
    ASSERT_EQ(error, "");
    struct Expect {
        double time;
        Kind kind;
        int id;
    } expected[] = {
        {0.5, Kind::Down, 1},         {0.55, Kind::Down, 2},        {0.6, Kind::Up, 1},
        {1, Kind::Move, 2},           {1.2, Kind::Up, 2},           {1.3, Kind::Cancel, 3},
        {2, Kind::Capture, 0},        {3, Kind::Resign, 0},         {3.5, Kind::Activate, 0},
        {4, Kind::InterruptBegin, 0}, {4.1, Kind::InterruptEnd, 0}, {9, Kind::Quit, 0},
    };
    ASSERT_EQ(commands.size(), std::size(expected));
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_NEAR(commands[i].time, expected[i].time, 1e-9) << i;
        EXPECT_EQ(commands[i].kind, expected[i].kind) << i;
        EXPECT_EQ(commands[i].id, expected[i].id) << i;
    }
    EXPECT_EQ(commands[0].x, 240);
    // Index 3 is the move at 1, pushed one place down by the tap's Up; its x keeps the fraction
    // 11.5.
    EXPECT_EQ(commands[3].x, 11.5f);
    // The capture path keeps its subfolder as written.
    EXPECT_EQ(commands[6].path, "sub/menu.png");
}

TEST(ScriptTest, RelativeTimesAndAwaitsMakeSegments) {
    std::string error;
    // Segment 0 runs +1 to 1, +0.5 to 1.5, then the await at 2; after it times restart in segment
    // 1, so +0.25 and +0 await both land at 0.25, the await after the Down. The tap's Up at 0.35
    // stays in segment 1 as a continuation though the await there closes it, and +1 quit falls at
    // 1 in segment 2.
    auto commands = shell::parseScript("+1 tap 10 10\n"       // 1
                                       "+0.5 capture a.png\n" // 1.5
                                       "2 await MainMenu\n"   // 2, the default 30 s
                                       "+0.25 tap 20 20\n"    // 0.25 after the wait
                                       "+0 await 87 4.5\n"    // by number
                                       "+1 quit\n",
                                       &error);
    ASSERT_EQ(error, "");
    struct Expect {
        int segment;
        double time;
        Kind kind;
        bool continuation;
    } expected[] = {
        {0, 1, Kind::Down, false},  {0, 1.1, Kind::Up, true},     {0, 1.5, Kind::Capture, false},
        {0, 2, Kind::Await, false}, {1, 0.25, Kind::Down, false}, {1, 0.25, Kind::Await, false},
        {1, 0.35, Kind::Up, true},  {2, 1, Kind::Quit, false},
    };
    ASSERT_EQ(commands.size(), std::size(expected));
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].segment, expected[i].segment) << i;
        EXPECT_NEAR(commands[i].time, expected[i].time, 1e-9) << i;
        EXPECT_EQ(commands[i].kind, expected[i].kind) << i;
        EXPECT_EQ(commands[i].continuation, expected[i].continuation) << i;
    }
    // MainMenu resolves to view 18 and, with no seconds given, the timeout is 30.
    EXPECT_EQ(commands[3].view, 18);
    EXPECT_EQ(commands[3].timeout, 30);
    // The view may be written as a number, and the number after it is the timeout.
    EXPECT_EQ(commands[5].view, 87);
    EXPECT_EQ(commands[5].timeout, 4.5);
}

// Each form of a rule: the view, the delay (0.5 s by default), the period, the command.
TEST(ScriptTest, ParsesRules) {
    // One row per rule: its text, then the fields expected on its single On command. A rule's tap
    // is stored as action Down with tap set and id 1, and a trailing .png is dropped from a
    // capture path while shots/splash is kept as it is.
    struct Case {
        const char* text;
        int view;
        double after, every;
        Kind action;
        bool tap;
        int id;
        float x, y;
        const char* path;
    } cases[] = {
        {"0 on MainMenu tap 10 20", 18, 0.5, 0, Kind::Down, true, 1, 10, 20, ""},
        {"0 on 18 after 2 tap 10 20", 18, 2, 0, Kind::Down, true, 1, 10, 20, ""},
        {"0 on MainMenu after 0 down 7 20 20", 18, 0, 0, Kind::Down, false, 7, 20, 20, ""},
        {"0 on MainMenu every 1.5 move 2 30 40", 18, 0.5, 1.5, Kind::Move, false, 2, 30, 40, ""},
        {"0 on MainMenu after 1 every 2 up 3 5 6", 18, 1, 2, Kind::Up, false, 3, 5, 6, ""},
        {"0 on MainMenu every 2 after 1 up 3 5 6", 18, 1, 2, Kind::Up, false, 3, 5, 6, ""},
        {"0 on SplashScreen capture shots/splash", 12, 0.5, 0, Kind::Capture, false, 0, 0, 0, "shots/splash"},
        {"0 on SplashScreen capture splash.png", 12, 0.5, 0, Kind::Capture, false, 0, 0, 0, "splash"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto commands = shell::parseScript(c.text, &error);
        ASSERT_EQ(error, "") << c.text;
        ASSERT_EQ(commands.size(), 1u) << c.text; // a rule's tap is one command
        const ScriptCommand& rule = commands[0];
        EXPECT_EQ(rule.kind, Kind::On) << c.text;
        EXPECT_EQ(rule.view, c.view) << c.text;
        EXPECT_EQ(rule.after, c.after) << c.text;
        EXPECT_EQ(rule.every, c.every) << c.text;
        EXPECT_EQ(rule.action, c.action) << c.text;
        EXPECT_EQ(rule.tap, c.tap) << c.text;
        EXPECT_EQ(rule.id, c.id) << c.text;
        EXPECT_EQ(rule.x, c.x) << c.text;
        EXPECT_EQ(rule.y, c.y) << c.text;
        EXPECT_EQ(rule.path, c.path) << c.text;
    }
    // Rules and their removal are timed lines in their segments.
    std::string error;
    // The off follows an await at 1, so it sits in segment 1 at +2, time 2, and line records the
    // 1-based text line, 3.
    auto commands = shell::parseScript("0 on MainMenu tap 1 1\n"
                                       "1 await MainMenu\n"
                                       "+2 off MainMenu\n",
                                       &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].kind, Kind::Off);
    EXPECT_EQ(commands[2].view, 18);
    EXPECT_EQ(commands[2].segment, 1);
    EXPECT_EQ(commands[2].time, 2);
    EXPECT_EQ(commands[2].line, 3);
}

TEST(ScriptTest, ReportsTheLineOfAnError) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 quit\ntap 1 2\n", "line 2: a line starts with its time"},
        {"-1 quit\n", "line 1: a line starts with its time"},
        {"1\n", "line 1: a command must follow the time"},
        {"1 tap 480 10\n", "line 1: tap takes x and y inside"},
        {"1 down 0 1 1\n", "line 1: down takes an id"},
        {"1 jump\n", "line 1: unknown command \"jump\""},
        {"1 quit now\n", "line 1: unexpected \"now\""},
        {"1 interrupt maybe\n", "line 1: interrupt takes begin or end"},
        {"1 capture\n", "line 1: capture takes a file name"},
        {"2 quit\n1 tap 1 1\n", "line 2: the time 1 comes before the time of an earlier line"},
        {"1 capture ../../x.png\n", "line 1: capture takes a file name inside the capture folder"},
        {"1 capture a/../../x.png\n", "line 1: capture takes a file name inside the capture folder"},
        {"1 capture /tmp/x.png\n", "line 1: capture takes a file name inside the capture folder"},
        {"1 capture sub/\n", "line 1: capture takes a file name inside the capture folder"},
        {"+ quit\n", "line 1: a line starts with its time"},
        {"++1 quit\n", "line 1: a line starts with its time"},
        {"+-1 quit\n", "line 1: a line starts with its time"},
        {"1 await\n", "line 1: await takes a view"},
        {"1 await Nowhere\n", "line 1: await takes a view"},
        {"1 await MainMenu 0\n", "line 1: await waits a number of seconds above 0"},
        {"1 await MainMenu soon\n", "line 1: await waits a number of seconds above 0"},
        {"1 await MainMenu 5 more\n", "line 1: unexpected \"more\""},
        {"1 await MainMenu\n5 quit\n", "line 2: after an await, times are written +<seconds>"},
        {"1 quit\non MainMenu tap 1 1\n", "line 2: a line starts with its time"},
        {"1 on\n", "line 1: on takes a view of defaultpkg/Ids.h"},
        {"1 on Nowhere tap 1 1\n", "line 1: on takes a view of defaultpkg/Ids.h"},
        {"1 on MainMenu\n",
         "line 1: on <View> takes [after <s>] [every <s>], each once, and then one of tap"},
        {"1 on MainMenu quit\n",
         "line 1: on <View> takes [after <s>] [every <s>], each once, and then one of tap"},
        {"1 on MainMenu after 1 after 2 tap 1 1\n",
         "line 1: on <View> takes [after <s>] [every <s>], each once"},
        {"1 on MainMenu after tap 1 1\n", "line 1: after takes seconds, 0 or more"},
        {"1 on MainMenu after -1 tap 1 1\n", "line 1: after takes seconds, 0 or more"},
        {"1 on MainMenu every 0 tap 1 1\n", "line 1: every takes seconds above 0"},
        {"1 on MainMenu every soon tap 1 1\n", "line 1: every takes seconds above 0"},
        {"1 on MainMenu tap 1 400\n", "line 1: tap takes x and y inside"},
        {"1 on MainMenu down 0 1 1\n", "line 1: down takes an id"},
        {"1 on MainMenu capture ../x\n", "line 1: capture takes a file name inside the capture folder"},
        {"1 on MainMenu capture\n", "line 1: capture takes a file name"},
        {"1 on MainMenu tap 1 1 2\n", "line 1: unexpected \"2\""},
        {"1 off\n", "line 1: off takes a view of defaultpkg/Ids.h"},
        {"1 off MainMenu now\n", "line 1: unexpected \"now\""},
        {"1 quit\n\n# a rule\n2 on MainMenu every -1 capture x\n", "line 4: every takes seconds above 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The rows also show that times must not go back across lines, that absolute times are
        // refused after an await, and that capture paths climbing out with .., starting at / or
        // ending in / are refused, in a rule as on a timed line.
        EXPECT_TRUE(shell::parseScript(c.text, &error).empty()) << c.text;
        // rfind at position 0 tests for a prefix, so the parser may append detail after the
        // expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

} // namespace

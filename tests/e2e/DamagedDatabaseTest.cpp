// One changed byte of the sample bundle's "db": one change known to have held a view,
// then a seeded sample of changes (a random byte to a random other value). Each is
// either refused at start with one line naming the file (status 1), or played: the
// boot, the first menus and a short match, or a refusal of the same kind when a later
// load reads the damaged table. No change may hold a view with nothing said.
//
// The start's refusal is the check of the tables the game reads at start, done here
// in-process for the whole sample; of the changes it accepts, a few are played by the
// krox program over a copy of the bundle: the first ones in the view handler's tables
// (0 to 4), whose cells move the game between its views, then the first ones elsewhere.
// KROX_DB_CHANGES_PLAYED=N plays up to N of them (a sweep kept out of the suite's time).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/DatabaseFormat.h"
#include "shell/TapPositions.h"
#include "support/VirtualPlatform.h"

namespace fs = std::filesystem;
using defaultpkg::AppZEBKROX;

namespace {

constexpr int kChanges = 800;       // the sample
constexpr int kPlayedByDefault = 3; // of the accepted ones: one run each at once
constexpr int kParallelRuns = 3;

struct Change {
    std::size_t offset;
    unsigned char value;
    int table; // the table whose data holds the byte; -1 for the file's framing
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The table whose data holds byte `offset` of a table file; -1 for the header and the
// tables' lengths.
int tableAt(const std::string& file, std::size_t offset) {
    std::size_t at = defaultpkg::database_format::TABLE_FILE_HEADER_BYTES;
    for (int table = 0; at + 2 <= file.size(); ++table) {
        const std::size_t length =
            (static_cast<unsigned char>(file[at]) << 8) | static_cast<unsigned char>(file[at + 1]);
        if (offset < at + 2)
            return -1;
        if (offset < at + 2 + length)
            return table;
        at += 2 + length;
    }
    return -1;
}

// The offset in a table file of the low byte of the trigger in the transition key of
// `view` and `trigger` (table 4, whose first column holds the keys, four bytes each,
// big-endian: trigger, then view); 0 when no key is found.
std::size_t keyTriggerByte(const std::string& file, int view, int trigger) {
    std::size_t at = defaultpkg::database_format::TABLE_FILE_HEADER_BYTES;
    for (int table = 0; at + 2 <= file.size(); ++table) {
        const std::size_t length =
            (static_cast<unsigned char>(file[at]) << 8) | static_cast<unsigned char>(file[at + 1]);
        if (table == defaultpkg::Table::TRANSITIONS) {
            const std::size_t rows = length / 8; // two columns of four bytes
            const std::string key = {0, static_cast<char>(trigger), 0, static_cast<char>(view)};
            for (std::size_t row = 0; row < rows; ++row)
                if (file.compare(at + 2 + 4 * row, 4, key) == 0)
                    return at + 2 + 4 * row + 1;
            return 0;
        }
        at += 2 + length;
    }
    return 0;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool isRefusal(const std::string& line) {
    return line.rfind("krox: the database file \"", 0) == 0 &&
           line.find(" is damaged in the bundle folder ") != std::string::npos;
}

std::string describe(const Change& c, const std::string& original) {
    std::ostringstream out;
    out << "byte " << c.offset << " (table " << c.table << ") "
        << (static_cast<unsigned char>(original[c.offset]) + 0) << " -> " << (c.value + 0);
    return out.str();
}

class DamagedDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-damaged-db-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        using shell::at::centreButton;
        using shell::at::forwardKey;
        using shell::at::menuItem;
        auto tap = [](shell::Point p) {
            return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        };
        // The boot, the quick match's menus, its entrance skipped, three seconds of the
        // match and its pause.
        std::ofstream(dir / "match.txt")
            << "0 await SplashScreen 10\n+13.5 " << tap(centreButton) << "+0 await MainMenu 10\n+0.5 "
            << tap(menuItem(0, 5)) << "+0 await GameModeMenu 5\n+0.5 " << tap(menuItem(2, 4))
            << "+0 await Summary 5\n+0.5 " << tap(centreButton) << "+0 await GameIntro 30\n+1 "
            << tap(forwardKey) << "+0 await Game 10\n+3 " << tap(forwardKey)
            << "+0 await Pause 5\n+0.5 quit\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The start's check of the database with `db` for "/db": the lines it said, empty
    // when it accepted the tables.
    static std::vector<std::string> startCheck(testing_support::VirtualPlatform& platform,
                                               const std::string& db) {
        // Written directly: the files layer's writes wait for the disk.
        std::ofstream(platform.files.bundleDirectory() + "/db", std::ios::binary | std::ios::trunc) << db;
        testing::internal::CaptureStderr();
        const bool loaded = AppZEBKROX::_initializeDatabase();
        std::vector<std::string> said = linesOf(testing::internal::GetCapturedStderr());
        if (!loaded && said.empty())
            said.push_back("(refused without a line)");
        if (loaded && !said.empty())
            said.insert(said.begin(), "(accepted with a line)");
        return said;
    }

    struct Run {
        int status = -1;
        std::string output;
    };
    // krox over a copy of the bundle with `db` for its "db".
    Run play(const std::string& db, int n) {
        const fs::path original = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";
        const fs::path root = dir / std::to_string(n);
        fs::create_directories(root / "bundle");
        for (const fs::directory_entry& e : fs::directory_iterator(original))
            if (e.path().filename() != "db")
                fs::create_symlink(e.path(), root / "bundle" / e.path().filename());
        std::ofstream(root / "bundle" / "db", std::ios::binary) << db;
        const std::string command =
            "timeout 120 " + std::string(KROX_BINARY_DIR) + "/shell/krox --headless --bundle " +
            (root / "bundle").string() + " --documents " + (root / "documents").string() + " --script " +
            (dir / "match.txt").string() + " > " + (root / "out.txt").string() + " 2>&1";
        Run run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = readFile(root / "out.txt");
        fs::remove_all(root);
        return run;
    }

    fs::path dir;
};

TEST_F(DamagedDatabaseTest, EachChangedByteIsRefusedWithOneLineOrPlayed) {
    const fs::path bundle = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";
    const std::string meta = readFile(bundle / "dbmeta");
    const std::string db = readFile(bundle / "db");
    ASSERT_GT(db.size(), 1000u);

    // First a change that once held the last splash for ever: its timeout's key made
    // trigger 128, which nothing raises.
    const std::size_t splashTimeout =
        keyTriggerByte(db, defaultpkg::View::SplashScreensShown, defaultpkg::Trigger::TIMEOUT);
    ASSERT_NE(splashTimeout, 0u);
    std::vector<Change> changes = {{splashTimeout, 128, defaultpkg::Table::TRANSITIONS}};
    std::mt19937 random(20);
    for (int i = 0; i < kChanges; ++i) {
        Change c{};
        c.offset = std::uniform_int_distribution<std::size_t>(0, db.size() - 1)(random);
        c.value =
            static_cast<unsigned char>(db[c.offset] + std::uniform_int_distribution<int>(1, 255)(random));
        c.table = tableAt(db, c.offset);
        changes.push_back(c);
    }

    // The start's check, in-process.
    std::vector<Change> accepted;
    int refused = 0;
    {
        AppZEBKROX::__clinit();
        testing_support::VirtualPlatform platform;
        platform.addResource("dbmeta", meta);
        ASSERT_EQ(startCheck(platform, db), std::vector<std::string>{}) << "the sample itself";
        for (const Change& c : changes) {
            std::string damaged = db;
            damaged[c.offset] = static_cast<char>(c.value);
            const std::vector<std::string> said = startCheck(platform, damaged);
            if (said.empty()) {
                accepted.push_back(c);
                continue;
            }
            ++refused;
            EXPECT_EQ(said.size(), 1u) << describe(c, db) << ":\n" << testing::PrintToString(said);
            EXPECT_TRUE(isRefusal(said.front())) << describe(c, db) << ": " << said.front();
        }
        AppZEBKROX::__clfinalize();
    }

    // A few of the accepted ones played: those of the view handler's tables first.
    int toPlay = kPlayedByDefault;
    if (const char* n = std::getenv("KROX_DB_CHANGES_PLAYED"))
        toPlay = std::atoi(n);
    std::stable_partition(accepted.begin(), accepted.end(),
                          [](const Change& c) { return c.table >= 0 && c.table <= 4; });
    std::vector<Change> played(
        accepted.begin(), accepted.begin() + std::min<std::size_t>(accepted.size(), std::max(toPlay, 0)));
    int playedThrough = 0, refusedLater = 0, held = 0, failed = 0;
    std::vector<std::future<Run>> runs;
    std::size_t next = 0;
    auto judge = [&](std::size_t i) {
        const Run r = runs[i].get();
        const std::vector<std::string> lines = linesOf(r.output);
        const std::string what =
            describe(played[i], db) + ", status " + std::to_string(r.status) + ":\n" + r.output;
        if (r.status == 0) {
            ++playedThrough;
        } else if (r.status == 1 && lines.size() == 1 && isRefusal(lines.front())) {
            ++refusedLater;
        } else if (r.status == 124 || r.output.find(" not reached ") != std::string::npos) {
            ++held;
            ADD_FAILURE() << "a view held: " << what;
        } else {
            ++failed;
            ADD_FAILURE() << "neither refused with one line nor played: " << what;
        }
    };
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (i >= kParallelRuns)
            judge(next++);
        std::string damaged = db;
        damaged[played[i].offset] = static_cast<char>(played[i].value);
        runs.push_back(std::async(std::launch::async,
                                  [this, damaged, i] { return play(damaged, static_cast<int>(i)); }));
    }
    while (next < runs.size())
        judge(next++);
    std::printf(
        "%zu changes: %d refused at start, %zu accepted; %zu played: %d through, %d refused later, %d held, "
        "%d failed otherwise\n",
        changes.size(), refused, accepted.size(), played.size(), playedThrough, refusedLater, held, failed);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(failed, 0);
}

} // namespace

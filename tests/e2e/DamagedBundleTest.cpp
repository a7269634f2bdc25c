// The krox program over copies of the sample bundle with one file damaged four ways:
// emptied, cut to its first half, 64 bytes spread over it from the first inverted, and
// 1 MiB appended. Every damaged file the game opens is named on the error stream, each
// fault once; a damaged database ends the run with status 1, anything else is played
// through.
//
// One row per kind of file. A last table puts a folder in place of a file. The files of the match (models,
// texture pieces) are opened on the way into a quick match; the others by the boot to the main menu. Not
// here: "dbgame" (the sample bundle has no game tables, so nothing reads it), "icon.png" (the window's),
// "gmg-ad.png" (the bundle's get-more-games entry shows no advert) and
// "$check" (the developer string check).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "shell/TapPositions.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Empty, Half, Flipped, Appended };
constexpr Damage kDamages[] = {Damage::Empty, Damage::Half, Damage::Flipped, Damage::Appended};

const char* nameOf(Damage d) {
    switch (d) {
    case Damage::Empty:
        return "empty";
    case Damage::Half:
        return "half";
    case Damage::Flipped:
        return "flipped";
    case Damage::Appended:
        return "1 MiB appended";
    }
    return "";
}

std::string damaged(std::string bytes, Damage d) {
    switch (d) {
    case Damage::Empty:
        return "";
    case Damage::Half:
        return bytes.substr(0, bytes.size() / 2);
    case Damage::Flipped:
        for (std::size_t i = 0; i < 64; ++i)
            bytes[i * bytes.size() / 64] = static_cast<char>(~bytes[i * bytes.size() / 64]);
        return bytes;
    case Damage::Appended: {
        std::mt19937 random(7);
        std::string more(1 << 20, '\0');
        for (char& c : more)
            c = static_cast<char>(random());
        return bytes + more;
    }
    }
    return bytes;
}

struct Row {
    const char* file;
    std::string named;            // what the report of every damage says of it
    bool match;                   // opened on the way into a match
    int status[4] = {0, 0, 0, 0}; // per damage, in kDamages order
};

struct KroxRun {
    int status = -1;
    std::string output;
};

class DamagedBundleTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-damaged-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Through the splashes to the main menu; for the match, on through the quick
        // match to its intro, where the arena and the wrestlers are loaded.
        using shell::at::centreButton;
        using shell::at::menuItem;
        std::ostringstream boot;
        boot << "0 await SplashScreen 10\n+13.5 tap " << centreButton.x << " " << centreButton.y << "\n"
             << "+0 await MainMenu 10\n";
        std::ofstream(dir / "boot.txt") << boot.str() << "+1 quit\n";
        std::ofstream(dir / "match.txt")
            << boot.str() << "+0.5 tap " << menuItem(0, 5).x << " " << menuItem(0, 5).y << "\n"
            << "+0 await GameModeMenu 5\n+0.5 tap " << menuItem(2, 4).x << " " << menuItem(2, 4).y << "\n"
            << "+0 await Summary 5\n+0.5 tap " << centreButton.x << " " << centreButton.y << "\n"
            << "+0 await GameIntro 30\n+3 quit\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The bundle with `file` damaged, the other files linked to the built ones; the run
    // of krox over it.
    // With `folder`, a folder stands in place of the file.
    KroxRun run(const Row& row, Damage d, bool folder = false) {
        const fs::path original = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";
        const fs::path bundle =
            dir / (std::string(row.file) + "-" + (folder ? "folder" : std::to_string(static_cast<int>(d))));
        fs::create_directories(bundle / "bundle");
        for (const fs::directory_entry& e : fs::directory_iterator(original))
            if (e.path().filename() != row.file)
                fs::create_symlink(e.path(), bundle / "bundle" / e.path().filename());
        std::ifstream in(original / row.file, std::ios::binary);
        if (folder)
            fs::create_directory(bundle / "bundle" / row.file);
        else
            std::ofstream(bundle / "bundle" / row.file, std::ios::binary)
                << damaged(std::string(std::istreambuf_iterator<char>(in), {}), d);
        const std::string command = "timeout 120 " + std::string(KROX_BINARY_DIR) +
                                    "/shell/krox --headless --bundle " + (bundle / "bundle").string() +
                                    " --documents " + (bundle / "documents").string() + " --script " +
                                    (dir / (row.match ? "match.txt" : "boot.txt")).string() + " > " +
                                    (bundle / "out.txt").string() + " 2>&1";
        KroxRun result;
        const int status = std::system(command.c_str());
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream out(bundle / "out.txt");
        result.output.assign(std::istreambuf_iterator<char>(out), {});
        return result;
    }

    fs::path dir;
};

TEST_F(DamagedBundleTest, EveryDamagedFileTheGameOpensIsNamed) {
    const Row rows[] = {
        {"dbmeta", "the database file \"dbmeta\"", false, {1, 1, 1, 0}}, // bytes after it are not read
        {"db", "the database file \"db\" is damaged", false, {1, 1, 1, 1}},
        {"kroxen", "string file /kroxen", false},
        {"fnt", "font file /fnt", false},
        {"outfits", "/outfits", false},
        {"images", "/images", false},
        {"audio", "sound descriptor file /audio", false},
        {"au0.wav", "sound file /au0.wav", false},
        {"au31.ogg", "sound file /au31.ogg", false},
        {"splash-zeb.png", "the splash image /splash-zeb.png", false},
        {"krox.cfg", "the application-properties file krox.cfg", false},
        {"get-more-games-simple.txt", "the property file /get-more-games-simple.txt", false},
        {"character.m3g", "/character.m3g", true},
        {"character.tex", "/character.tex", true},
    };
    // Three runs at a time.
    struct Pending {
        const Row* row;
        Damage damage;
        std::future<KroxRun> run;
    };
    std::vector<Pending> pending;
    auto check = [](Pending& p) {
        const KroxRun r = p.run.get();
        const std::string what = std::string(p.row->file) + ", " + nameOf(p.damage);
        EXPECT_EQ(r.status, p.row->status[static_cast<int>(p.damage)]) << what << "\n" << r.output;
        EXPECT_NE(r.output.find(p.row->named), std::string::npos) << what << "\n" << r.output;
        // Each fault once, however many loads pass over the file.
        std::istringstream lines(r.output);
        std::set<std::string> said;
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(said.insert(line).second) << what << ": said again: " << line;
    };
    for (const Row& row : rows) {
        for (Damage d : kDamages) {
            if (pending.size() == 3) {
                check(pending.front());
                pending.erase(pending.begin());
            }
            pending.push_back(
                {&row, d, std::async(std::launch::async, [this, &row, d] { return run(row, d); })});
        }
    }
    for (Pending& p : pending)
        check(p);
}

// A file of the bundle that is there but will not open is named with the system's
// reason, as the bundle folder's line and the saves' lines give it: here a folder in
// its place, which the system refuses to read to root too ("it is a folder" where the
// files layer finds one; a file of mode 000 says "Permission denied" to other users).
TEST_F(DamagedBundleTest, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    struct Case {
        const char* file;
        std::string said;
        int status;
    };
    const Case cases[] = {
        {"krox.cfg",
         "the application-properties file krox.cfg cannot be read (it is a folder); defaults apply", 0},
        {"au31.ogg", "sound file /au31.ogg cannot be read (it is a folder); its sound stays silent", 0},
        {"au0.wav", "sound file /au0.wav cannot be read (it is a folder); its sound stays silent", 0},
        {"db", "the database file \"db\" cannot be read (it is a folder) in the bundle folder ", 1},
        {"dbmeta", "the database file \"dbmeta\" cannot be read (it is a folder) in the bundle folder ", 1},
    };
    std::vector<std::future<KroxRun>> runs;
    for (const Case& c : cases) {
        const Row row{c.file, "", false};
        runs.push_back(std::async(std::launch::async, [this, row] { return run(row, Damage::Empty, true); }));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const KroxRun r = runs[i].get();
        EXPECT_EQ(r.status, cases[i].status) << cases[i].file << "\n" << r.output;
        EXPECT_NE(r.output.find("krox: " + cases[i].said), std::string::npos) << cases[i].file << "\n"
                                                                              << r.output;
    }
}

} // namespace

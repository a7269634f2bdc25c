// The krox program over copies of the sample bundle with one file damaged four ways:
// emptied, cut to its first half, 64 bytes spread over it from the first inverted, and
// 1 MiB appended. Every damaged file the game opens is named on the error stream, each
// fault once; a damaged database ends the run with status 1, anything else is played
// through.
//
// One row per kind of file. The files of the match (models, texture pieces) are opened
// on the way into a quick match; the others by the boot to the main menu. Not here:
// "dbgame" (the sample bundle has no game tables, so nothing reads it), "icon.png" (the
// window's), "gmg-ad.png" (the bundle's get-more-games entry shows no advert) and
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
    KroxRun run(const Row& row, Damage d) {
        const fs::path original = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";
        const fs::path bundle = dir / (std::string(row.file) + "-" + std::to_string(static_cast<int>(d)));
        fs::create_directories(bundle / "bundle");
        for (const fs::directory_entry& e : fs::directory_iterator(original))
            if (e.path().filename() != row.file)
                fs::create_symlink(e.path(), bundle / "bundle" / e.path().filename());
        std::ifstream in(original / row.file, std::ios::binary);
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

} // namespace

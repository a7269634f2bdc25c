// The created wrestlers survive a damaged options file and a kill between the stores
// of a save: the game file holds them whole (and, written by this version, their
// count), so every damage of "kroxgd.rs" keeps every wrestler through a start and a new
// career, whether the game file counts its slots or comes from a version that did not;
// and a process killed at each step of the stores of a creation, a deletion or a reset
// leaves the wrestlers before or after it, which the next start shows. A damaged or
// unreadable game file shows no wrestler rather than blank ones, and a save keeps any
// damaged store aside before it replaces it, killed at any step or not. Starts are the
// start-up load's restore jobs over the stores on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/CareerFixture.h"

namespace {

namespace fs = std::filesystem;
using krox::test::str;

class CawSlotsKeptTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        platform.addResource("krox.cfg", "MIDlet-Name: krox\nMIDlet-Data-Size: 500\n");
        CareerFixture::SetUp();
    }

    std::string path(const std::string& store) const {
        return platform.files.documentsDirectory() + "/" + store + ".rs";
    }
    std::string file(const std::string& store) const {
        std::ifstream in(path(store), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeFile(const std::string& store, const std::string& bytes) const {
        std::ofstream(path(store), std::ios::binary) << bytes;
    }
    // Where a save keeps the damaged file of `store` (n = 1, 2, ...), and what it holds.
    std::string keptPath(const std::string& store, int n = 1) const {
        return path(store) + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
    }
    std::string kept(const std::string& store, int n = 1) const {
        std::ifstream in(keptPath(store, n), std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
    }
    void freshFolder() const {
        fs::remove_all(platform.files.documentsDirectory());
        fs::create_directories(platform.files.documentsDirectory());
    }

    // The options and the game file of a save, then the marks, as the editor's save does.
    void store() {
        A::saveFailed = false;
        testing::internal::CaptureStderr();
        game->execute_storeGameWithOptions();
        game->execute_storeNewUnlocks();
        storeErr = testing::internal::GetCapturedStderr();
    }
    // Created wrestlers saved under these names, slot 0 first.
    void saveWrestlers(const std::vector<std::u16string>& names) {
        A::initializeCawEditorAndCaws(); // the other slots empty
        A::cawCount = static_cast<std::int8_t>(names.size());
        A::cloneCawCount = A::cawCount;
        for (std::size_t s = 0; s < names.size(); ++s) {
            A::selectedCawIndex = static_cast<std::int32_t>(s);
            game->initCareer();
            A::CAW_NAME[s] = str(names[s]);
            A::CAW_FAME[s] = 100 * static_cast<std::int32_t>(s + 1);
        }
        A::selectedCawIndex = 0;
        store();
        ASSERT_FALSE(A::saveFailed) << storeErr;
    }
    // The game file as a version before the count wrote it: 0, 0 where the count is
    // (after the store's count byte and the record's length).
    void dropTheCount() {
        std::string bytes = file("kroxkroxgf");
        ASSERT_EQ(bytes[3], 0x4B);
        bytes[3] = bytes[4] = 0;
        writeFile("kroxkroxgf", bytes);
    }
    // A start: the slots as the set-up makes them, then the start-up load's restores.
    void boot() {
        A::initializeCawEditorAndCaws();
        A::cawCount = 0;
        testing::internal::CaptureStderr();
        game->execute_restoreOptions();
        game->execute_restoreGame();
        game->execute_restoreNewUnlocks();
        bootErr = testing::internal::GetCapturedStderr();
    }
    // A new career's wrestler saved from the editor into the next free slot.
    void newCareer(const std::u16string& name) {
        A::newCharacter = true;
        A::selectedCawIndex = A::cawCount;
        game->initCareer();
        A::CAW_NAME[A::selectedCawIndex] = str(name);
        game->hook_initCawSave();
        store();
    }
    // The wrestlers in use, "-" for one without a name (which no save makes).
    static std::u16string names() {
        std::u16string out;
        for (int s = 0; s < A::cawCount; ++s) {
            const std::u16string name = krox::test::units(A::CAW_NAME[s]);
            out += (s ? u"," : u"") + (name.empty() ? u"-" : name);
        }
        return out;
    }

    // Runs `change` in a child killed at the `k`th file operation (never, past the last):
    // whether it was killed, none when the child could not run or ran through unsaved.
    std::optional<bool> killedAtStep(int k, const std::function<void()>& change, const std::string& what) {
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        EXPECT_GE(pid, 0) << what;
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            int steps = 0;
            platform.files.watch([&](const char*, const std::string&) {
                if (++steps == k)
                    ::raise(SIGKILL);
            });
            change();
            ::_exit(A::saveFailed ? 2 : 0);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            return std::nullopt;
        const bool killed = WIFSIGNALED(status);
        const bool saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(killed || saved) << what << ": status " << status;
        return killed || saved ? std::optional<bool>(killed) : std::nullopt;
    }

    std::string storeErr, bootErr;
};

// A damage of the options file (count 1, length 0 3, the record 3 0 3): a change of its
// bytes, or the flip of one bit of its header; neither: the file is missing.
struct OptionsDamage {
    std::string what;
    void (*damage)(std::string& file);
    int headerBit;
};

std::vector<OptionsDamage> optionsDamages() {
    std::vector<OptionsDamage> rows = {
        {"missing", nullptr, -1},
        {"empty (0 bytes)", [](std::string& f) { f.clear(); }, -1},
        {"only the count byte", [](std::string& f) { f.resize(1); }, -1},
        {"cut in the length", [](std::string& f) { f.resize(2); }, -1},
        {"cut in the record", [](std::string& f) { f.resize(4); }, -1},
        {"count byte 0", [](std::string& f) { f[0] = 0; }, -1},
        {"count byte 0xFF", [](std::string& f) { f[0] = static_cast<char>(0xFF); }, -1},
        {"a byte left over", [](std::string& f) { f += '\0'; }, -1},
        {"nine wrestlers in five slots", [](std::string& f) { f[3] = 9; }, -1},
    };
    for (int bit = 0; bit < 24; ++bit)
        rows.push_back({"header bit " + std::to_string(bit) + " flipped", nullptr, bit});
    return rows;
}

TEST_F(CawSlotsKeptTest, EveryDamageOfTheOptionsKeepsEveryWrestlerThroughAStartAndANewCareer) {
    const std::vector<OptionsDamage> damages = optionsDamages();
    for (bool counted : {true, false}) {
        for (const OptionsDamage& d : damages) {
            const bool reported = d.damage || d.headerBit >= 0;
            const std::string what = std::string(counted ? "counted" : "older game file") + ", " + d.what;
            freshFolder();
            saveWrestlers({u"ACE", u"BLAZE", u"COBRA"});
            if (!counted)
                dropTheCount();
            std::string options = file("kroxgd");
            ASSERT_EQ(options, std::string({1, 0, 3, 3, 0, 3})) << what;
            if (d.damage)
                d.damage(options);
            if (d.headerBit >= 0)
                options[static_cast<std::size_t>(d.headerBit / 8)] ^=
                    static_cast<char>(1 << (d.headerBit % 8));
            if (reported)
                writeFile("kroxgd", options);
            else
                fs::remove(path("kroxgd"));

            boot();
            EXPECT_EQ(names(), u"ACE,BLAZE,COBRA") << what << ": " << bootErr;
            EXPECT_EQ(A::CAW_FAME[2], 300) << what;
            if (reported) {
                EXPECT_NE(bootErr.find("\"kroxgd.rs\" is damaged"), std::string::npos)
                    << what << ": " << bootErr;
                EXPECT_NE(bootErr.find("3 created wrestlers are kept"), std::string::npos)
                    << what << ": " << bootErr;
                EXPECT_EQ(std::count(bootErr.begin(), bootErr.end(), '\n'), 1) << what << ": " << bootErr;
            } else {
                EXPECT_EQ(bootErr, "") << what;
            }
            if (reported) {
                EXPECT_EQ(file("kroxgd"), options) << what << ": left as it was until a save";
            }

            newCareer(u"DUNE");
            EXPECT_FALSE(A::saveFailed) << what << ": " << storeErr;
            EXPECT_EQ(kept("kroxgd"), reported ? options : "<missing>") << what << ": kept before the save";
            boot();
            EXPECT_EQ(names(), u"ACE,BLAZE,COBRA,DUNE") << what << ": " << bootErr;
            EXPECT_EQ(bootErr, "") << what << ": the options are whole again";
            EXPECT_EQ(file("kroxgd"), std::string({1, 0, 3, 4, 0, 3})) << what;
        }
    }
}

// A damage of the game file (a store of one record of five slots): a change of its
// bytes, or none where it cannot be read at all (mode 000).
struct GameFileDamage {
    std::string what;
    void (*damage)(std::string& file);
};

std::vector<GameFileDamage> gameFileDamages() {
    return {
        {"empty (0 bytes)", [](std::string& f) { f.clear(); }},
        {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }},
        {"count byte 0", [](std::string& f) { f[0] = 0; }},
        {"count byte 0xFF", [](std::string& f) { f[0] = static_cast<char>(0xFF); }},
        {"high length byte flipped", [](std::string& f) { f[1] = static_cast<char>(~f[1]); }},
        {"low length byte flipped", [](std::string& f) { f[2] = static_cast<char>(~f[2]); }},
        {"unreadable (mode 000)", nullptr},
    };
}

// While the game file cannot be read, no slot is in use, whatever the options count:
// no blank wrestler is listed, a new career saves itself alone (nothing that was never
// saved), and the damaged file is kept byte for byte before the save replaces it. One
// that cannot be read is not replaced, and its wrestlers come back once it can be.
TEST_F(CawSlotsKeptTest, ADamagedGameFileShowsNoBlankWrestlerAndIsKeptBeforeASave) {
    const std::vector<std::vector<std::u16string>> saved = {{u"ACE"}, {u"ACE", u"BLAZE"}};
    for (const std::vector<std::u16string>& wrestlers : saved) {
        std::u16string before;
        for (const std::u16string& name : wrestlers)
            before += (before.empty() ? u"" : u",") + name;
        for (const GameFileDamage& d : gameFileDamages()) {
            const std::string what = std::to_string(wrestlers.size()) + " saved, " + d.what;
            freshFolder();
            saveWrestlers(wrestlers);
            const std::string whole = file("kroxkroxgf");
            std::string damaged = whole;
            if (d.damage) {
                d.damage(damaged);
                writeFile("kroxkroxgf", damaged);
            } else {
                platform.files.denyReading(path("kroxkroxgf"));
            }

            boot();
            EXPECT_EQ(A::cawCount, 0) << what << ": " << bootErr;
            EXPECT_NE(bootErr.find("\"kroxkroxgf.rs\""), std::string::npos) << what << ": " << bootErr;
            EXPECT_NE(bootErr.find("the created wrestlers could not be loaded"), std::string::npos)
                << what << ": " << bootErr;
            if (d.damage) {
                EXPECT_NE(bootErr.find("which keeps it as " + keptPath("kroxkroxgf") + " first"),
                          std::string::npos)
                    << what << ": " << bootErr;
            }
            EXPECT_EQ(std::count(bootErr.begin(), bootErr.end(), '\n'), 1) << what << ": " << bootErr;

            newCareer(u"DUNE");
            if (!d.damage) {
                EXPECT_TRUE(A::saveFailed) << what << ": not replaced while it cannot be read";
                platform.files.allowAll();
                EXPECT_EQ(file("kroxkroxgf"), whole) << what;
                EXPECT_EQ(kept("kroxkroxgf"), "<missing>") << what;
                boot();
                EXPECT_EQ(names(), before) << what << ": " << bootErr;
                EXPECT_EQ(A::CAW_FAME[wrestlers.size() - 1], 100 * static_cast<int>(wrestlers.size()))
                    << what;
                continue;
            }
            EXPECT_FALSE(A::saveFailed) << what << ": " << storeErr;
            EXPECT_EQ(kept("kroxkroxgf"), damaged) << what;
            EXPECT_NE(storeErr.find("is kept as " + keptPath("kroxkroxgf")), std::string::npos)
                << what << ": " << storeErr;
            boot();
            EXPECT_EQ(bootErr, "") << what;
            EXPECT_EQ(names(), u"DUNE") << what;
            EXPECT_EQ(A::CAW_FAME[0], 0) << what;
            EXPECT_EQ(file("kroxkroxgf").substr(3, 2), std::string({0x4B, 1})) << what;
            EXPECT_EQ(kept("kroxkroxgf", 2), "<missing>") << what << ": kept once";
        }
    }
}

// A save over a damaged store is killed at each step of its stores, the keeping of the
// damaged file included (its copy written, then put in place): the damaged bytes are
// always there (in place or kept), the next start shows the wrestlers before or after
// the save and no blank one, and a save after the kill keeps one copy and loses nothing.
TEST_F(CawSlotsKeptTest, AKillWhileKeepingADamagedStoreLosesNeitherItNorTheNewSave) {
    const struct {
        const char* store;
        std::u16string before, after;
    } cases[] = {
        {"kroxkroxgf", u"", u"DUNE"},
        {"kroxgd", u"ACE,BLAZE", u"ACE,BLAZE,DUNE"},
    };
    for (const auto& c : cases) {
        bool keptSeen = false;
        for (int k = 1;; ++k) {
            const std::string what = std::string(c.store) + " damaged, killed at step " + std::to_string(k);
            freshFolder();
            saveWrestlers({u"ACE", u"BLAZE"});
            std::string damaged = file(c.store);
            damaged.resize(damaged.size() / 2);
            writeFile(c.store, damaged);
            boot();
            ASSERT_EQ(names(), c.before) << what << ": " << bootErr;

            const std::optional<bool> child = killedAtStep(
                k, [&] { newCareer(u"DUNE"); }, what);
            ASSERT_TRUE(child) << what;
            const bool killed = *child;

            EXPECT_TRUE(file(c.store) == damaged || kept(c.store) == damaged)
                << what << ": the damaged file lost";
            keptSeen = keptSeen || kept(c.store) == damaged;
            boot();
            const std::u16string shown = names();
            EXPECT_TRUE(shown == c.before || shown == c.after)
                << what << ": " << std::string(shown.begin(), shown.end()) << "\n"
                << bootErr;
            if (!killed) {
                EXPECT_EQ(shown, c.after) << what;
                EXPECT_TRUE(keptSeen) << what;
                break;
            }

            newCareer(u"EMBER");
            EXPECT_FALSE(A::saveFailed) << what << ": " << storeErr;
            boot();
            EXPECT_EQ(names(), shown + (shown.empty() ? u"" : u",") + u"EMBER") << what << ": " << bootErr;
            EXPECT_EQ(kept(c.store), damaged) << what;
            EXPECT_EQ(kept(c.store, 2), "<missing>") << what << ": kept once";
            EXPECT_FALSE(fs::exists(keptPath(c.store) + ".tmp")) << what;
        }
    }
}

// An older game file with whole options loads as it always did: the options' count,
// even where the slots after it still hold the names an older deletion left there.
TEST_F(CawSlotsKeptTest, AnOlderGameFileTakesTheOptionsCount) {
    saveWrestlers({u"ACE", u"BLAZE", u"COBRA"});
    dropTheCount();
    writeFile("kroxgd", std::string({1, 0, 3, 2, 0, 3}));
    boot();
    EXPECT_EQ(bootErr, "");
    EXPECT_EQ(names(), u"ACE,BLAZE");
    // The next save counts the slots in the game file.
    newCareer(u"DUNE");
    EXPECT_EQ(file("kroxkroxgf").substr(3, 2), std::string({0x4B, 3}));
    boot();
    EXPECT_EQ(names(), u"ACE,BLAZE,DUNE");
}

// A game file that counts its slots wins over options that disagree (what a kill
// between the two stores leaves), and a reset counts none in both.
TEST_F(CawSlotsKeptTest, TheGameFilesCountWinsAndAResetCountsNone) {
    saveWrestlers({u"ACE", u"BLAZE"});
    writeFile("kroxgd", std::string({1, 0, 3, 1, 0, 3}));
    boot();
    EXPECT_EQ(names(), u"ACE,BLAZE");
    EXPECT_EQ(bootErr, "");
    writeFile("kroxgd", std::string({1, 0, 3, 5, 0, 3}));
    boot();
    EXPECT_EQ(names(), u"ACE,BLAZE");

    A::saveFailed = false;
    game->execute_resetGame();
    ASSERT_FALSE(A::saveFailed);
    boot();
    EXPECT_EQ(A::cawCount, 0);
    // Even with the options damaged now, the reset wrestlers stay out of use.
    writeFile("kroxgd", "");
    boot();
    EXPECT_EQ(A::cawCount, 0);
    EXPECT_EQ(bootErr.find("kept"), std::string::npos) << bootErr;
}

// Each change is saved in a child process that is killed at the k-th step of its
// stores (a store's new file written, or put in place), for every k: the next start
// shows the wrestlers before the change or after it, whole, and once a kill leaves the
// change, every later one does. A save after the kill then loses nothing.
TEST_F(CawSlotsKeptTest, AKillAtEachStepOfASaveLeavesTheWrestlersBeforeOrAfterIt) {
    const struct {
        const char* what;
        std::vector<std::u16string> before;
        std::function<void()> change;
        std::u16string after;
    } changes[] = {
        {"a first career", {}, [this] { newCareer(u"ACE"); }, u"ACE"},
        {"a new career", {u"ACE", u"BLAZE"}, [this] { newCareer(u"COBRA"); }, u"ACE,BLAZE,COBRA"},
        {"a deletion",
         {u"ACE", u"BLAZE", u"COBRA"},
         [this] {
             A::selectedWrestlerMenuList = 0;
             game->hook_deleteCaw();
             store();
         },
         u"BLAZE,COBRA"},
        {"a reset",
         {u"ACE", u"BLAZE"},
         [this] {
             A::saveFailed = false;
             game->execute_resetGame();
         },
         u""},
    };
    for (const auto& c : changes) {
        std::u16string before;
        for (const std::u16string& name : c.before)
            before += (before.empty() ? u"" : u",") + name;
        bool changed = false;
        for (int k = 1;; ++k) {
            const std::string what = std::string(c.what) + ", killed at step " + std::to_string(k);
            fs::remove_all(platform.files.documentsDirectory());
            fs::create_directories(platform.files.documentsDirectory());
            if (!c.before.empty()) {
                saveWrestlers(c.before);
            } else {
                A::initializeCawEditorAndCaws();
                A::cawCount = 0;
            }
            boot(); // as the player starts the change

            const std::optional<bool> child = killedAtStep(k, c.change, what);
            ASSERT_TRUE(child) << what;
            const bool killed = *child;

            boot();
            const std::u16string shown = names();
            EXPECT_TRUE(shown == before || shown == c.after)
                << what << ": " << std::string(shown.begin(), shown.end()) << "\n"
                << bootErr;
            // Each slot whole: the fame saved with its name (a new career's is 0).
            for (int s = 0; s < A::cawCount; ++s) {
                const auto at =
                    std::find(c.before.begin(), c.before.end(), krox::test::units(A::CAW_NAME[s]));
                const int fame = at == c.before.end() ? 0 : 100 * static_cast<int>(at - c.before.begin() + 1);
                EXPECT_EQ(A::CAW_FAME[s], fame) << what << ": slot " << s;
            }
            if (changed) {
                EXPECT_EQ(shown, c.after) << what << ": a later kill went back";
            }
            changed = changed || (shown == c.after && shown != before);
            EXPECT_EQ(bootErr.find("damaged"), std::string::npos) << what << ": " << bootErr;

            // The game goes on from what it shows: a new career saved now keeps them all.
            if (A::cawCount < A::CAW_SLOTS) {
                newCareer(u"EMBER");
                EXPECT_FALSE(A::saveFailed) << what << ": " << storeErr;
                boot();
                EXPECT_EQ(names(), shown + (shown.empty() ? u"" : u",") + u"EMBER") << what;
            }
            if (!killed) {
                EXPECT_EQ(shown, c.after) << what;
                EXPECT_GE(k, 3) << what << ": a save is at least one store's two steps";
                break;
            }
        }
    }
}

} // namespace

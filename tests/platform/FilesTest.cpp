/*
 * Tests the host file layer through two backends: TempFiles, which works in throwaway documents
 * and bundle folders and can fake free space, failing writes, refused permissions and running out
 * of descriptors, and PosixFiles, run under a user whom file modes bind. Most tests write through
 * openWrite, read back with the readAll helper, and then check what presence, exists, failure,
 * cannotRead and cannotWrite report. Tests call clearFailure before any call whose own reason they
 * then check, so an earlier refusal's text cannot pass for it. Tests that change HOME or
 * XDG_DATA_HOME put the old values back, so later tests see the environment they started with.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/TempDirectory.h"
#include "support/Unprivileged.h"

namespace {

// Reads the whole file in 7-byte chunks, so most files take several reads and the joining of
// partial reads is tested too; "hello, world" (12 bytes) comes back as 7 bytes, then 5. A file
// that does not open gives "<missing>", which differs from any content a test expects.
std::string readAll(host::Files& files, const std::string& path) {
    auto in = files.openRead(path);
    if (!in)
        return "<missing>";
    std::string out;
    char buffer[7];
    // The loop stops at the first read that returns zero or less, so an end of file and an error
    // both end the text there.
    for (std::int64_t n; (n = in->read(buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

TEST(FilesTest, WritesReadsAppendsAndReplaces) {
    host::TempFiles files;
    const std::string path = files.documentsDirectory() + "/a.rs";
    EXPECT_FALSE(files.exists(path));
    EXPECT_EQ(files.openRead(path), nullptr);
    // A path that does not exist reports a size of -1, not 0.
    EXPECT_EQ(files.size(path), -1);

    {
        auto out = files.openWrite(path, false);
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->write("hello", 5));
        EXPECT_TRUE(out->close());
    }
    {
        // Opening with append set keeps "hello" and adds to it, giving 5 + 7 = 12 bytes. This
        // stream is not closed by hand: leaving the block ends it, and the read below expects its
        // bytes to be there.
        auto out = files.openWrite(path, true);
        EXPECT_TRUE(out->write(", world", 7));
    }
    EXPECT_EQ(readAll(files, path), "hello, world");
    EXPECT_EQ(files.size(path), 12);

    const std::string temp = path + ".tmp";
    // The stream here lives only until the end of this statement, so it has ended before replace
    // moves the file.
    files.openWrite(temp, false)->write("new", 3);
    // After replace, the temporary name is gone and the target holds only the new content, with
    // nothing left of the old 12 bytes.
    EXPECT_TRUE(files.replace(temp, path));
    EXPECT_FALSE(files.exists(temp));
    EXPECT_EQ(readAll(files, path), "new");
    EXPECT_GT(files.freeSpace(files.documentsDirectory()), 0u);
    EXPECT_EQ(files.openRead(files.documentsDirectory()), nullptr); // directories don't open
}

// setFreeSpace overrides what freeSpace reports for any folder, zero included, and -1 brings back
// the real figure. The real figure is compared within 64 MiB because the disk's free space can
// change between the two queries.
TEST(FilesTest, TheTestBackendReportsTheFreeSpaceItIsGiven) {
    host::TempFiles files;
    const std::uint64_t real = files.freeSpace(files.documentsDirectory());
    files.setFreeSpace(1000);
    EXPECT_EQ(files.freeSpace(files.documentsDirectory()), 1000u);
    files.setFreeSpace(0);
    EXPECT_EQ(files.freeSpace(files.bundleDirectory()), 0u);
    files.setFreeSpace(-1);
    EXPECT_NEAR(static_cast<double>(files.freeSpace(files.documentsDirectory())), static_cast<double>(real),
                64.0 * 1024 * 1024);
}

TEST(FilesTest, WriteBudgetFailsWritesPartWay) {
    host::TempFiles files;
    const std::string path = files.documentsDirectory() + "/b";
    // Only 4 bytes in total reach the file: "ab" uses 2, "cdef" gets "cd" in and returns false,
    // and every write after that fails. The file therefore reads "abcd".
    files.failWritesAfter(4);
    auto out = files.openWrite(path, false);
    EXPECT_TRUE(out->write("ab", 2));
    EXPECT_FALSE(out->write("cdef", 4)); // two bytes fit, then the disk "fails"
    EXPECT_FALSE(out->write("g", 1));
    out->close();
    EXPECT_EQ(readAll(files, path), "abcd");
}

// The first instance's folder must be gone once it leaves scope; a second instance is only used to
// ask whether that path still exists.
TEST(FilesTest, TempDirectoriesAreRemoved) {
    std::string root;
    {
        host::TempFiles files;
        root = files.documentsDirectory();
        files.openWrite(root + "/x", false)->write("x", 1);
    }
    host::TempFiles other;
    EXPECT_FALSE(other.exists(root));
}

TEST(FilesTest, DefaultDocumentsFollowXdgDataHome) {
    const char* saved = getenv("XDG_DATA_HOME");
    // The value is copied, because the pointer getenv returns may no longer be valid after setenv.
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/krox-xdg", 1);
    // An absolute XDG_DATA_HOME gets "/krox" appended to it.
    EXPECT_EQ(host::Files::defaultDocumentsDirectory(), "/tmp/krox-xdg/krox");
    setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_NE(host::Files::defaultDocumentsDirectory().find("/.local/share/krox"), std::string::npos);
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// Only regular files open for reading: a FIFO would otherwise block the open until a
// writer comes, and the program with it.
TEST(FilesTest, OnlyRegularFilesOpenForReading) {
    host::TempFiles files;
    const std::string fifo = files.bundleDirectory() + "/db";
    // mkfifo makes a named pipe that exists as a name but must not open, since opening a FIFO for
    // reading waits for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(files.exists(fifo));
    EXPECT_EQ(files.openRead(fifo), nullptr);
    // /dev/null is a character device, not a regular file, so it is refused too.
    EXPECT_EQ(files.openRead("/dev/null"), nullptr);
    // A regular file still reads in blocking mode, whole.
    const std::string plain = files.bundleDirectory() + "/plain";
    files.openWrite(plain, false)->write("0123456789", 10);
    EXPECT_EQ(readAll(files, plain), "0123456789");
}

TEST(FilesTest, WithoutHomeVariablesTheHomeComesFromThePasswordDatabase) {
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    } saved[] = {{"HOME", false, ""}, {"XDG_DATA_HOME", false, ""}};
    for (Saved& s : saved) {
        const char* v = getenv(s.name);
        s.set = v != nullptr;
        s.value = v ? v : "";
        unsetenv(s.name);
    }
    // The password database entry for the real user id gives the expected home once neither
    // variable is set.
    const struct passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(host::homeDirectory(), entry->pw_dir);
    EXPECT_EQ(host::Files::defaultDocumentsDirectory(), std::string(entry->pw_dir) + "/.local/share/krox");
    setenv("HOME", "relative/home", 1); // not a home folder: the database still answers
    EXPECT_EQ(host::homeDirectory(), entry->pw_dir);
    for (const Saved& s : saved) {
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
}

// What the system refuses a user without permission, faked for root's tests: each
// refused call fails and says why in the system's words; a name the folder does not
// hold is missing, one in a folder that may not be searched is not known.
TEST(FilesTest, RefusedCallsFailAndSayWhy) {
    host::TempFiles files;
    using P = host::Files::Presence;
    const std::string docs = files.documentsDirectory();
    const std::string file = docs + "/kroxgd.rs";
    files.openWrite(file, false)->write("x", 1);
    // failure() is compared against the system's own message for EACCES, as strerror gives it.
    const std::string denied = std::strerror(EACCES);

    // A name the folder does not hold is MISSING, and that lookup leaves failure empty and both
    // folder checks empty.
    EXPECT_EQ(files.presence(docs + "/none"), P::MISSING);
    EXPECT_EQ(files.failure(), "");
    EXPECT_EQ(files.cannotRead(docs), "");
    EXPECT_EQ(files.cannotWrite(docs), "");

    // A file of mode 000: there, but it does not open.
    files.denyReading(file);
    EXPECT_EQ(files.presence(file), P::PRESENT);
    EXPECT_EQ(files.openRead(file), nullptr);
    EXPECT_EQ(files.failure(), denied);
    EXPECT_EQ(files.cannotRead(docs), "");
    // allowAll lifts every fake, so each case below starts from a folder with full permission.
    files.allowAll();

    // A folder of mode 000: nothing in it can be looked up, read or written.
    files.denyReading(docs);
    files.denyWriting(docs);
    files.clearFailure();
    // With the folder unsearchable, a lookup cannot tell whether the file is there, so it is
    // UNKNOWN rather than MISSING, and exists is false.
    EXPECT_EQ(files.presence(file), P::UNKNOWN);
    EXPECT_EQ(files.failure(), denied);
    EXPECT_FALSE(files.exists(file));
    EXPECT_EQ(files.openRead(file), nullptr);
    EXPECT_EQ(files.openWrite(docs + "/new", false), nullptr);
    EXPECT_EQ(files.cannotRead(docs), denied);
    EXPECT_EQ(files.cannotWrite(docs), denied);
    files.allowAll();

    // A folder of mode 555: read as before, but nothing is made, replaced or removed.
    files.denyWriting(docs);
    // In a folder of mode 555, an existing file still opens for reading; only making, replacing
    // and removing names fail.
    EXPECT_NE(files.openRead(file), nullptr);
    EXPECT_EQ(files.cannotRead(docs), "");
    EXPECT_EQ(files.cannotWrite(docs), denied);
    files.clearFailure();
    EXPECT_EQ(files.openWrite(file + ".tmp", false), nullptr);
    EXPECT_EQ(files.failure(), denied);
    EXPECT_FALSE(files.replace(file, docs + "/moved"));
    EXPECT_FALSE(files.remove(file));
    files.allowAll();

    // No descriptor left; a folder where a file belongs.
    files.failOpensForReading(true);
    EXPECT_EQ(files.openRead(file), nullptr);
    EXPECT_EQ(files.failure(), std::strerror(EMFILE));
    files.failOpensForReading(false);
    // Opening a folder gets its own message, "it is a folder", rather than a system error text.
    EXPECT_EQ(files.openRead(docs), nullptr);
    EXPECT_EQ(files.failure(), "it is a folder");
}

// The watcher sees each file written and each replace, in order: a test stops a save
// between them.
TEST(FilesTest, TheWatcherSeesTheStepsOfAReplace) {
    host::TempFiles files;
    std::vector<std::pair<std::string, std::string>> steps;
    // The watcher gets a step name and a path; the test keeps each pair so the order of steps can
    // be compared.
    files.watch([&](const char* step, const std::string& path) { steps.emplace_back(step, path); });
    const std::string path = files.documentsDirectory() + "/a.rs";
    {
        // Leaving the block ends the stream before replace runs, so the step for the written .tmp
        // file is logged ahead of the replace step.
        auto out = files.openWrite(path + ".tmp", false);
        out->write("new", 3);
    }
    ASSERT_TRUE(files.replace(path + ".tmp", path));
    EXPECT_EQ(steps, (std::vector<std::pair<std::string, std::string>>{{"written", path + ".tmp"},
                                                                       {"replaced", path}}));
}

// Given a bundle path, TempFiles uses it as it is and makes only a documents folder of its own.
// When TempFiles is destroyed, that documents folder goes, but the bundle and its db file stay.
TEST(FilesTest, TheTestBackendCanUseAGivenBundleAndLeaveIt) {
    testing_support::TempDirectory bundle("files-bundle");
    bundle.write("db", "tables");
    std::string documents;
    {
        host::TempFiles files(bundle.string());
        EXPECT_EQ(files.bundleDirectory(), bundle.string());
        EXPECT_EQ(readAll(files, bundle.string() + "/db"), "tables");
        documents = files.documentsDirectory();
        EXPECT_TRUE(std::filesystem::is_directory(documents));
    }
    EXPECT_FALSE(std::filesystem::exists(documents));
    EXPECT_TRUE(std::filesystem::exists(bundle.path() / "db"));
}

// The real backend under a user whom modes bind: the same answers as the faked ones.
TEST(FilesTest, ModesBindAnUnprivilegedUser) {
    testing_support::TempDirectory root("files-modes");
    // The setup makes a folder of mode 000 holding one file, and a folder of mode 555 holding a
    // file of mode 000 and a file of mode 644.
    const std::filesystem::path locked = root.path() / "locked", readOnly = root.path() / "read-only";
    std::filesystem::create_directories(locked);
    std::filesystem::create_directories(readOnly);
    const std::string lockedFile = root.write("locked/kroxgd.rs", "x");
    const std::string secret = root.write("read-only/secret.rs", "x");
    const std::string plain = root.write("read-only/plain.rs", "x");
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    ASSERT_EQ(::chmod(plain.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    std::string why, err;
    // The lambda's count of failed checks comes back as status. A negative status means it could
    // not run as an unprivileged user, and the test is skipped with the reason given in why.
    const int status = testing_support::runUnprivileged(
        [&] {
            host::PosixFiles files(root.string(), readOnly.string());
            using P = host::Files::Presence;
            int faults = 0;
            // Each failed check prints its description and the current failure text to stderr, and
            // adds one to faults.
            auto expect = [&](bool ok, const char* what) {
                if (!ok) {
                    std::fprintf(stderr, "%s (failure: %s)\n", what, files.failure().c_str());
                    ++faults;
                }
            };
            const std::string denied = std::strerror(EACCES);
            expect(files.presence(lockedFile) == P::UNKNOWN, "a file in a folder of mode 000 is not known");
            expect(files.failure() == denied, "its lookup says Permission denied");
            expect(files.cannotRead(locked.string()) == denied, "the folder of mode 000 cannot be read");
            expect(files.cannotWrite(locked.string()) == denied, "the folder of mode 000 cannot be written");
            expect(files.cannotRead(readOnly.string()).empty(), "the folder of mode 555 can be read");
            expect(files.cannotWrite(readOnly.string()) == denied,
                   "the folder of mode 555 cannot be written");
            expect(files.presence(secret) == P::PRESENT, "a file of mode 000 is there");
            expect(!files.openRead(secret) && files.failure() == denied, "a file of mode 000 does not open");
            expect(files.openRead(plain) != nullptr, "a file of mode 644 opens");
            files.clearFailure();
            expect(!files.openWrite(plain + ".tmp", false) && files.failure() == denied,
                   "nothing is made in the folder of mode 555");
            return faults;
        },
        &why, &err);
    ::chmod(locked.c_str(), 0755);
    ::chmod(readOnly.c_str(), 0755);
    if (status < 0)
        GTEST_SKIP() << why;
    EXPECT_EQ(status, 0) << why << err;
}

} // namespace

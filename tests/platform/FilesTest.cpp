#include "platform/Files.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readAll(host::Files& files, const std::string& path) {
    auto in = files.openRead(path);
    if (!in)
        return "<missing>";
    std::string out;
    char buffer[7];
    for (std::int64_t n; (n = in->read(buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

TEST(FilesTest, WritesReadsAppendsAndReplaces) {
    host::TempFiles files;
    const std::string path = files.documentsDirectory() + "/a.rs";
    EXPECT_FALSE(files.exists(path));
    EXPECT_EQ(files.openRead(path), nullptr);
    EXPECT_EQ(files.size(path), -1);

    {
        auto out = files.openWrite(path, false);
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->write("hello", 5));
        EXPECT_TRUE(out->close());
    }
    {
        auto out = files.openWrite(path, true);
        EXPECT_TRUE(out->write(", world", 7));
    }
    EXPECT_EQ(readAll(files, path), "hello, world");
    EXPECT_EQ(files.size(path), 12);

    const std::string temp = path + ".tmp";
    files.openWrite(temp, false)->write("new", 3);
    EXPECT_TRUE(files.replace(temp, path));
    EXPECT_FALSE(files.exists(temp));
    EXPECT_EQ(readAll(files, path), "new");
    EXPECT_GT(files.freeSpace(files.documentsDirectory()), 0u);
    EXPECT_EQ(files.openRead(files.documentsDirectory()), nullptr); // directories don't open
}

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
    files.failWritesAfter(4);
    auto out = files.openWrite(path, false);
    EXPECT_TRUE(out->write("ab", 2));
    EXPECT_FALSE(out->write("cdef", 4)); // two bytes fit, then the disk "fails"
    EXPECT_FALSE(out->write("g", 1));
    out->close();
    EXPECT_EQ(readAll(files, path), "abcd");
}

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
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/krox-xdg", 1);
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
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(files.exists(fifo));
    EXPECT_EQ(files.openRead(fifo), nullptr);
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

} // namespace

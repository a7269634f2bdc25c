#include "platform/Files.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace

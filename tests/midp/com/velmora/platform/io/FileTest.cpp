/*
 * Tests File name resolution and the stream classes over a VirtualPlatform that each test owns.
 * The platform supplies bundle and documents directories, resource contents and write failures.
 * File strips one leading slash and resolves the name under the bundle for resources or under the
 * documents folder otherwise. It rejects names that would leave the folder or name a subfolder,
 * and for those gives a null path and null streams. The stream tests cover reading, writing,
 * appending, read-ahead buffering, skip, files that shrink after opening and sticky write failure.
 */
#include "com/velmora/platform/io/File.h"

#include <gtest/gtest.h>

#include "com/velmora/platform/io/FileInputStream.h"
#include "com/velmora/platform/io/FileOutputStream.h"
#include "com/velmora/platform/io/FileSystem.h"
#include "java/lang/Class.h"
#include "support/VirtualPlatform.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::platform::io::File;
using com::velmora::platform::io::FileInputStream;
using com::velmora::platform::io::FileOutputStream;
using java::io::InputStream;
using java::lang::String;

namespace {

// Builds a String from UTF-8 for the calls that take Reference<String>.
Reference<String> str(const char* utf8) {
    return String::fromUtf8(utf8);
}

class FileTest : public testing::Test {
protected:
    // Each test gets a fresh platform, so resources and written files do not carry over between
    // tests.
    testing_support::VirtualPlatform platform;
};

TEST_F(FileTest, ResolvesNamesInTheBundleAndTheDocuments) {
    platform.addResource("db", "abc");
    struct Case {
        const char* name;
        bool isResource;
        const char* expectedName;
        bool exists;
        // An empty string here stands for an expected null path.
        const char* pathUnder; // "" for a null path
    } cases[] = {
        {"/db", true, "db", true, "bundle"},
        {"db", true, "db", true, "bundle"},
        {"/missing", true, "missing", false, ""},
        {"//db", true, "/db", false, ""}, // only one slash goes
        {"/a.rs", false, "a.rs", false, "documents"},
        {"/../x.rs", false, "../x.rs", false, ""}, // names never leave the folder
        {"..", false, "..", false, ""},
        {"/sub/x.rs", false, "sub/x.rs", false, ""},
        {"/", false, "", false, ""},
    };
    for (const Case& c : cases) {
        Reference<File> file(new File(str(c.name), c.isResource));
        EXPECT_EQ(file->name->toUtf8(), c.expectedName) << c.name;
        EXPECT_EQ(file->exists(), c.exists) << c.name;
        // Where the path is null, read and write give null streams instead of failing.
        if (*c.pathUnder == 0) {
            EXPECT_TRUE(file->path == nullptr) << c.name;
            EXPECT_TRUE(file->read() == nullptr) << c.name;
            EXPECT_TRUE(file->write(false) == nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(file->path) << c.name;
        // Resources resolve under the bundle directory, other files under the documents directory.
        const std::string& dir =
            c.isResource ? platform.files.bundleDirectory() : platform.files.documentsDirectory();
        EXPECT_EQ(file->path->toUtf8(), dir + "/" + c.expectedName) << c.name;
    }
}

TEST_F(FileTest, DocumentsFilesAreWrittenAndReadBack) {
    Reference<File> file(new File(str("/save.rs"), false));
    EXPECT_TRUE(file->read() == nullptr);
    {
        Reference<java::io::OutputStream> out = file->write(false);
        ASSERT_TRUE(out);
        out->write(0x41);
        auto bytes = ArrayReference<std::int8_t>::create(3);
        bytes[0] = 'B', bytes[1] = 'C', bytes[2] = 'D';
        // Writes bytes 1 and 2 of the array, so the file now holds "ACD".
        out->write(bytes, 1, 2);
    }
    {
        // true appends, so the earlier bytes are kept.
        Reference<java::io::OutputStream> out = file->write(true);
        // 0x145 keeps only its low byte, 0x45, which is 'E'.
        out->write(0x145); // the low 8 bits
    }
    EXPECT_TRUE(file->exists());
    Reference<InputStream> in = file->read();
    std::string got;
    for (int b; (b = in->read()) != -1;)
        got += static_cast<char>(b);
    EXPECT_EQ(got, "ACDE");

    Reference<File> resource(new File(str("/db"), true));
    // Resources are read-only, so write gives null even with a valid path.
    EXPECT_TRUE(resource->write(false) == nullptr); // bundle files are never written
}

TEST_F(FileTest, InputStreamReadsExactlyTheFile) {
    platform.addResource("three", "xyz");
    platform.addResource("four", "1234");
    platform.addResource("big", std::string(1500, 'q'));
    // Any object's class can open resources, and a String is used here.
    Reference<java::lang::Class> cls = Reference<String>(new String)->getClass();

    // Accepts both a UTF-16 literal and a Reference<String>.
    Reference<InputStream> in = cls->getResourceAsStream(u"/three");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->available(), 3);
    EXPECT_EQ(in->read(), 'x');
    EXPECT_EQ(in->read(), 'y');
    EXPECT_EQ(in->read(), 'z');
    EXPECT_EQ(in->read(), -1);

    in = cls->getResourceAsStream(str("/four"));
    auto buffer = ArrayReference<std::int8_t>::create(10);
    // The single-byte read buffers ahead. The array read then returns the 3 remaining bytes from
    // that buffer, and at the end of the file it returns 0, not -1.
    EXPECT_EQ(in->read(), '1'); // fills the read-ahead buffer
    EXPECT_EQ(in->read(buffer, 0, 10), 3);
    EXPECT_EQ(buffer[2], '4');
    EXPECT_EQ(in->read(buffer, 0, 10), 0);

    in = cls->getResourceAsStream(str("/big"));
    // skip stops at the end of the file and returns the bytes actually skipped.
    EXPECT_EQ(in->skip(2000), 1500);
    EXPECT_EQ(in->available(), 0);
    EXPECT_EQ(in->read(), -1);

    EXPECT_TRUE(cls->getResourceAsStream(str("/nothing")) == nullptr);
    // The class reports a null name.
    EXPECT_TRUE(cls->getName() == nullptr);
}

TEST_F(FileTest, FileShorterThanItsSizeEndsEarly) {
    // The size is read when the stream opens; the file then shrinks under it.
    platform.addResource("shrinks", std::string(100, 'a'));
    Reference<FileInputStream> in(
        new FileInputStream(str((platform.files.bundleDirectory() + "/shrinks").c_str())));
    // Replaces the contents after the stream has taken the size of 100.
    platform.addResource("shrinks", "ab");
    // available still reports the size taken at open.
    EXPECT_EQ(in->available(), 100);
    EXPECT_EQ(in->read(), 'a');
    EXPECT_EQ(in->read(), 'b');
    // Reading stops at the real end of the file, not at the recorded size.
    EXPECT_EQ(in->read(), -1); // not stale buffer bytes
    EXPECT_EQ(in->available(), 0);
}

TEST_F(FileTest, FailedWritesAreReported) {
    // Writes fail once more than 3 bytes in total would have gone out: the two single bytes pass,
    // and the 4-byte array pushes the total past the limit.
    platform.files.failWritesAfter(3);
    Reference<FileOutputStream> out(
        new FileOutputStream(str((platform.files.documentsDirectory() + "/x.rs").c_str()), false));
    out->write(1);
    out->write(2);
    EXPECT_FALSE(out->failed());
    auto bytes = ArrayReference<std::int8_t>::create(4);
    out->write(bytes);
    EXPECT_TRUE(out->failed());
    out->write(5);
    // The failed flag stays set for all later writes.
    EXPECT_TRUE(out->failed()); // stays set
}

TEST_F(FileTest, FreeSpaceOfTheDocumentsFolder) {
    // Only asserts that the documents folder reports some free space.
    EXPECT_GT(com::velmora::platform::io::FileSystem::getFreeSpace(), 0u);
}

TEST_F(FileTest, GetClassMakesANewClassEachTime) {
    Reference<String> s(new String);
    // Each getClass call builds a new Class object, so two calls never compare equal.
    EXPECT_TRUE(s->getClass() != s->getClass());
}

} // namespace

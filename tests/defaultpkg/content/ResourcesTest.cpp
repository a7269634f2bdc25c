// Resource names and the readers that fill the resource buffer.

#include <gtest/gtest.h>

#include <cstring>

#include "defaultpkg/AppZEBKROX.h"
#include "java/io/ByteArrayInputStream.h"
#include "support/Strings.h"
#include "support/VirtualPlatform.h"

using defaultpkg::AppZEBKROX;
using krox::test::str;
using krox::test::units;

namespace {

// Each test starts from freshly initialised statics, so the resource buffer and its contents never
// carry over from an earlier test; the platform member supplies the resources that the loads open
// by name.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { AppZEBKROX::__clinit(); }
    void TearDown() override { AppZEBKROX::__clfinalize(); }

    // Calls the indexed loader: header true makes it skip a leading header before counting
    // entries, and the result is the entry's length, 0 past the last entry, or -1 on failure.
    static std::int32_t entry(const char16_t* name, int index, bool header) {
        return AppZEBKROX::loadResourceToResourceBuffer(str(name), index, header);
    }
    static std::string bufferStart(int n) {
        return std::string(reinterpret_cast<const char*>(AppZEBKROX::resourceBuffer->elements), n);
    }
    // Marks the whole buffer so a test can see exactly which bytes a load wrote and which it left
    // alone.
    static void fillBuffer(char c) {
        std::memset(AppZEBKROX::resourceBuffer->elements, c, AppZEBKROX::resourceBuffer->length);
    }

    testing_support::VirtualPlatform platform;
};

TEST_F(ResourcesTest, ResourceNamesGetExactlyOneLeadingSlash) {
    const struct {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {{u"outfits", u"/outfits"}, {u"/outfits", u"/outfits"}, {u"//fnt", u"//fnt"}, {u"", u"/"}};
    for (const auto& c : cases)
        EXPECT_EQ(units(AppZEBKROX::getResourceFile(str(c.name))), c.expected);
}

// Entries of 5, 7 and 9 bytes, then a zero length and trailing bytes.
std::string entryFile() {
    std::string file;
    for (char tag : {'a', 'b', 'c'}) {
        int length = tag == 'a' ? 5 : tag == 'b' ? 7 : 9;
        // Each entry is a two-byte length, high byte 0 here, followed by that many tag bytes: 'a'
        // gives 00 05 then "aaaaa".
        file += std::string{'\0', static_cast<char>(length)} + std::string(length, tag);
    }
    return file + std::string{'\0', '\0'} + "trailing";
}

TEST_F(ResourcesTest, EntriesAreReadByIndex) {
    platform.addResource("pieces", entryFile());
    // The same entries behind a three-byte "HDR", which the header flag must skip for the indices
    // to land on the same entries.
    platform.addResource("headed", "HDR" + entryFile());
    fillBuffer('.');
    EXPECT_EQ(entry(u"/pieces", 2, false), 9);
    // Nine 'c' bytes and then the untouched '.' show that the load wrote exactly the entry's
    // length.
    EXPECT_EQ(bufferStart(10), "ccccccccc.");
    EXPECT_EQ(entry(u"/headed", 1, true), 7);
    // The buffer is not cleared between loads: seven 'b' bytes overwrite the earlier 'c' bytes and
    // leave the eighth one in place.
    EXPECT_EQ(bufferStart(8), "bbbbbbbc");

    // A zero length ends the entries, whatever follows; the buffer is left alone.
    fillBuffer('.');
    // Index 3 is the zero-length terminator and index 4 lies beyond it; both give 0 rather than
    // -1.
    EXPECT_EQ(entry(u"/pieces", 3, false), 0);
    EXPECT_EQ(entry(u"/pieces", 4, false), 0);
    platform.addResource("empty", std::string{'\0', '\0', 'x'});
    EXPECT_EQ(entry(u"/empty", 0, false), 0);
    EXPECT_EQ(bufferStart(3), "...");
}

TEST_F(ResourcesTest, EntryFailuresAreReported) {
    const std::string file = entryFile();
    // 2 + 5 covers entry 'a', then 2 length bytes and only 3 of entry 'b''s 7 data bytes, so
    // reading 'b' runs out, and reaching 'c' means skipping past the end.
    platform.addResource("cutInData", file.substr(0, 2 + 5 + 2 + 3));
    // Stops after one of the two length bytes of entry 'b'.
    platform.addResource("cutInLength", file.substr(0, 2 + 5 + 1));
    // Two bytes, shorter than the three-byte header.
    platform.addResource("cutInHeader", "HD");
    EXPECT_EQ(entry(u"/missing", 0, false), -1);
    EXPECT_EQ(entry(u"/cutInData", 1, false), -1);
    EXPECT_EQ(entry(u"/cutInData", 2, false), -1) << "skipping past the end";
    EXPECT_EQ(entry(u"/cutInLength", 1, false), -1);
    EXPECT_EQ(entry(u"/cutInHeader", 0, true), -1);
}

TEST_F(ResourcesTest, WholeFilesFillTheBufferOrAreReportedTooLong) {
    const std::int32_t capacity = AppZEBKROX::RESOURCE_BUFFER_LENGTH;
    ASSERT_EQ(AppZEBKROX::resourceBuffer->length, capacity);
    platform.addResource("small", "hello");
    // A file of exactly the capacity fits; one more byte is reported as too long with -1.
    platform.addResource("exact", std::string(capacity, 'x'));
    platform.addResource("long", std::string(capacity + 1, 'y'));
    EXPECT_EQ(AppZEBKROX::loadResourceToResourceBuffer(str(u"/small")), 5);
    EXPECT_EQ(bufferStart(5), "hello");
    EXPECT_EQ(AppZEBKROX::loadResourceToResourceBuffer(str(u"/exact")), capacity);
    EXPECT_EQ(AppZEBKROX::loadResourceToResourceBuffer(str(u"/long")), -1);
    EXPECT_EQ(AppZEBKROX::loadResourceToResourceBuffer(str(u"/missing")), -1);
    platform.addResource("nothing", "");
    // An empty resource loads as 0 bytes and does not count as missing.
    EXPECT_EQ(AppZEBKROX::loadResourceToResourceBuffer(str(u"/nothing")), 0);
}

TEST_F(ResourcesTest, ReadFullyReportsAShortRead) {
    auto bytes = AppZEBKROX::Array<std::int8_t>::create(4);
    auto into = AppZEBKROX::Array<std::int8_t>::create(8);
    auto stream = [&] {
        return AppZEBKROX::Ref<java::io::DataInputStream>(new java::io::DataInputStream(
            AppZEBKROX::Ref<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes))));
    };
    // The stream holds 4 bytes, and 4 are asked for at offset 2 of the 8-byte target, so all of
    // them arrive.
    EXPECT_EQ(AppZEBKROX::_readFully(stream(), into, 2, 4), 4);
    // Asking for 6 bytes from a 4-byte stream is a short read and gives -1.
    EXPECT_EQ(AppZEBKROX::_readFully(stream(), into, 0, 6), -1);
    // A null stream also gives -1.
    EXPECT_EQ(AppZEBKROX::_readFully(nullptr, into, 0, 1), -1);
}

} // namespace

/*
 * Tests the default behaviour of the InputStream and OutputStream bases through subclasses that
 * override only the single-byte read or write. ByteSource returns -1 at its end and never skips,
 * so every other read path it offers comes from the base. The checks cover array reads built from
 * repeated read() calls, readFastInt built from four single reads, and array writes split into
 * single-byte writes.
 */
#include "java/io/InputStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "java/io/OutputStream.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::io::InputStream;
using java::io::OutputStream;

namespace {

// Only the single-byte read, so every other operation runs its default.
class ByteSource final : public InputStream {
public:
    explicit ByteSource(std::vector<int> bytes) : bytes_(std::move(bytes)) {}
    int read() override { return next_ < bytes_.size() ? bytes_[next_++] : -1; }
    using InputStream::read;
    long long skip(long long) override { return 0; }

private:
    std::vector<int> bytes_;
    std::size_t next_ = 0;
};

class ByteSink final : public OutputStream {
public:
    // Masking records each written byte as a value from 0 to 255.
    void write(int value) override { written.push_back(value & 0xFF); }
    using OutputStream::write;
    std::vector<int> written;
};

ArrayReference<std::int8_t> filled(int n, std::int8_t value) {
    auto a = ArrayReference<std::int8_t>::create(n);
    for (int i = 0; i < n; ++i)
        a[i] = value;
    return a;
}

TEST(InputStreamTest, DefaultsDoNothing) {
    Reference<ByteSource> in(new ByteSource({}));
    EXPECT_EQ(in->available(), 0);
    EXPECT_FALSE(in->markSupported());
    in->mark(10);
    in->reset();
    in->close();
    in->close();
    // Only the argument 1 is answered true here.
    EXPECT_FALSE(in->instanceOf(2));
    EXPECT_TRUE(in->instanceOf(1));
}

TEST(InputStreamTest, DefaultArrayReadStopsAtEnd) {
    Reference<ByteSource> in(new ByteSource({0x01, 0xFF, 0x80}));
    auto b = filled(6, 0x55);
    EXPECT_EQ(in->read(b, 1, 0), 0);
    // The three bytes land in b[1..3], with 0xFF and 0x80 stored signed as -1 and -128.
    EXPECT_EQ(in->read(b, 1, 5), 3); // short: the count read, not the count asked
    EXPECT_EQ(b[0], 0x55);
    EXPECT_EQ(b[1], 0x01);
    EXPECT_EQ(b[2], -1);
    EXPECT_EQ(b[3], -128);
    EXPECT_EQ(b[4], 0x55); // untouched past the end
    EXPECT_EQ(in->read(b), -1);
    // Unlike ByteArrayInputStream, the default array read returns 0, not -1, for an empty request
    // at the end.
    EXPECT_EQ(in->read(b, 0, 0), 0);
}

TEST(InputStreamTest, ReadFastIntCombinesBigEndianWithoutMasking) {
    struct Case {
        std::vector<int> bytes;
        int expected;
    };
    // Four present bytes combine big-endian with the first byte highest, so 0x80 0x00 0x00 0x00
    // gives INT32_MIN.
    const Case cases[] = {
        {{0x12, 0x34, 0x56, 0x78}, 0x12345678},        {{0xFF, 0xFF, 0xFF, 0xFE}, -2},
        {{0x80, 0x00, 0x00, 0x00}, INT32_MIN},         {{0x12, 0x34, 0x56}, -1}, // -1 last: all bits set
        {{0x12, 0x34}, static_cast<int>(0xFFFFFFFFu)},                           // -1 spreads from byte 3 up
        {{0x12}, static_cast<int>(0xFFFFFFFFu)},       {{0x00, 0x01, 0x02}, -1},
    };
    for (const Case& c : cases) {
        Reference<ByteSource> in(new ByteSource(c.bytes));
        EXPECT_EQ(in->readFastInt(), c.expected);
    }
}

TEST(OutputStreamTest, DefaultArrayWritesGoByteByByte) {
    Reference<ByteSink> out(new ByteSink);
    auto b = ArrayReference<std::int8_t>::create(4);
    b[0] = 1;
    b[1] = -1;
    b[2] = 3;
    b[3] = 4;
    out->write(b, 1, 0);
    // A negative length writes nothing, the same as a zero length.
    out->write(b, 1, -3);
    EXPECT_TRUE(out->written.empty());
    out->write(b, 1, 2);
    out->write(b);
    // The -1 byte shows up as 0xFF because ByteSink masks each value.
    EXPECT_EQ(out->written, (std::vector<int>{0xFF, 3, 1, 0xFF, 3, 4}));
    out->flush();
    out->close();
}

} // namespace

/*
 * Tests the byte-array input stream, built over a whole array or over an offset and length window.
 * Each case wraps a fresh array from bytesOf in a Reference and checks what reads, skips and
 * available report before and after the end of data. Byte reads come back unsigned, and a closed
 * stream reads as ended. Closing the stream or dropping its last reference gives up its hold on
 * the array. The window bounds check runs only when KROX_CHECKS is defined.
 */
#include "java/io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <vector>

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::io::ByteArrayInputStream;

namespace {

// Each int is narrowed to its low 8 bits, so 0xFF is stored as -1 and 0x80 as -128.
ArrayReference<std::int8_t> bytesOf(std::vector<int> values) {
    auto a = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        a[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(values[i]);
    return a;
}

TEST(ByteArrayInputStreamTest, EmptyArrayIsAtItsEnd) {
    Reference<ByteArrayInputStream> in(new ByteArrayInputStream(bytesOf({})));
    auto b = ArrayReference<std::int8_t>::create(4);
    EXPECT_EQ(in->available(), 0);
    EXPECT_EQ(in->read(), -1);
    EXPECT_EQ(in->read(b, 0, 4), -1);
    EXPECT_EQ(in->read(b), -1);
    EXPECT_EQ(in->skip(10), 0);
}

TEST(ByteArrayInputStreamTest, WindowReads) {
    // Offset 2 and length 3 select 12, 13 and 14, so 10, 11 and 15 are never reachable.
    Reference<ByteArrayInputStream> in(new ByteArrayInputStream(bytesOf({10, 11, 12, 13, 14, 15}), 2, 3));
    EXPECT_EQ(in->available(), 3);
    EXPECT_EQ(in->read(), 12);
    auto b = bytesOf({0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(in->read(b, 0, 8), 2); // only what is left
    EXPECT_EQ(b[0], 13);
    EXPECT_EQ(b[1], 14);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(in->read(), -1);
    EXPECT_EQ(in->read(b, 0, 0), -1); // at the end even an empty request says so
}

TEST(ByteArrayInputStreamTest, BytesReadUnsignedAndSkipStopsAtTheEnd) {
    // The two high bytes are stored as -1 and -128, and read() gives them back as 255 and 128.
    Reference<ByteArrayInputStream> in(new ByteArrayInputStream(bytesOf({0xFF, 0x80, 0x7F, 1})));
    EXPECT_EQ(in->read(), 255);
    EXPECT_EQ(in->read(), 128);
    EXPECT_EQ(in->skip(-5), 0); // never moves back
    EXPECT_EQ(in->available(), 2);
    auto b = bytesOf({9, 9, 9});
    EXPECT_EQ(in->read(b, 1, 0), 0);
    EXPECT_EQ(in->read(b, 2, 1), 1);
    EXPECT_EQ(b[2], 0x7F);
    // After three reads only the byte 1 remains, so a request for 2 advances by just 1.
    EXPECT_EQ(in->skip(2), 1);
    EXPECT_EQ(in->available(), 0);
    // At the end every part of the combined value is -1, so the result is -1.
    EXPECT_EQ(in->readFastInt(), -1);
    // 64-bit counts are taken as their low 32 bits.
    Reference<ByteArrayInputStream> wide(new ByteArrayInputStream(bytesOf({1, 2, 3})));
    // The low 32 bits of 0x100000002 are 2, and three bytes are left, so exactly 2 are skipped.
    EXPECT_EQ(wide->skip(0x100000002LL), 2);
    EXPECT_FALSE(wide->markSupported());
}

TEST(ByteArrayInputStreamTest, CloseReleasesTheArray) {
    auto data = bytesOf({1, 2, 3});
    {
        Reference<ByteArrayInputStream> in(new ByteArrayInputStream(data));
        // One count is the local data and the other is the stream's own hold on the array.
        EXPECT_EQ(data->refCount, 2);
        in->close();
        EXPECT_EQ(data->refCount, 1);
        EXPECT_EQ(in->read(), -1); // a closed stream reads as ended
        EXPECT_EQ(in->available(), 0);
        // A second close is expected to do nothing further.
        in->close();
    }
    {
        Reference<ByteArrayInputStream> in(new ByteArrayInputStream(data));
        EXPECT_EQ(data->refCount, 2);
    }
    // Destroying the stream without closing it also drops its hold on the array.
    EXPECT_EQ(data->refCount, 1);
}

#ifdef KROX_CHECKS
TEST(ByteArrayInputStreamDeathTest, WindowOutsideTheArrayAborts) {
    // The window ends at offset 3 in an array of length 2, so construction must abort with a
    // message containing "range".
    EXPECT_DEATH(Reference<ByteArrayInputStream>(new ByteArrayInputStream(bytesOf({1, 2}), 1, 2)), "range");
}
#endif

} // namespace

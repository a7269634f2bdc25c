/*
 * Tests that InflaterInputStream turns zlib or bare DEFLATE data from a source InputStream into
 * plain bytes through single-byte reads, array reads and skips. It signals the end with -1 from
 * read() and available() and with 0 from array reads and skip. Sources are ByteArrayInputStream or
 * TrickleStream, which caps each array read, so the tests show that one array read keeps pulling
 * from the source until the array is full. Corrupt or cut input ends the stream with a short key
 * from errorKey(). close() reaches the source once, whether it comes from close or from
 * destruction.
 */
#include "com/velmora/zip/InflaterInputStream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "java/io/ByteArrayInputStream.h"
#include "support/DeflateFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::zip::InflaterInputStream;
using java::io::ByteArrayInputStream;
using java::io::InputStream;
using namespace krox::test;

namespace {

// Copies the bytes into a new ArrayReference of the same length. The copy is skipped for an empty
// vector, so its data() pointer is never handed to memcpy.
ArrayReference<std::int8_t> arrayOf(const Bytes& bytes) {
    auto a = ArrayReference<std::int8_t>::create(int(bytes.size()));
    if (!bytes.empty())
        std::memcpy(a->elements, bytes.data(), bytes.size());
    return a;
}

// Reads the first count elements back as unsigned bytes. count must not exceed the array's length.
Bytes bytesOfArray(const ArrayReference<std::int8_t>& a, int count) {
    auto* p = reinterpret_cast<const std::uint8_t*>(a->elements);
    return Bytes(p, p + count);
}

// A source that hands out at most `step` bytes per array read (0 at its end, as file
// streams do) and counts its closes.
struct TrickleStream : InputStream {
    TrickleStream(Bytes data, int step) : data(std::move(data)), step(step) {}
    int read() override { return position < data.size() ? data[position++] : -1; }
    int read(ArrayReference<std::int8_t> b, int off, int len) override {
        // Hands out the smallest of the requested length, the step and what is left, so at the end
        // it returns 0 rather than -1. For step 7 and a 20-byte source, three reads give 7, 7 and
        // 6 bytes.
        int n = int(std::min<std::size_t>({std::size_t(len), std::size_t(step), data.size() - position}));
        std::memcpy(b->elements + off, data.data() + position, std::size_t(n));
        position += std::size_t(n);
        return n;
    }
    using InputStream::read;
    // Skipping is refused and close is only counted, so the tests can check how often the
    // inflating stream closes its source.
    long long skip(long long) override { return 0; }
    void close() override { ++closes; }
    Bytes data;
    std::size_t position = 0;
    int step;
    int closes = 0;
};

// Passing true for headerless makes the stream expect bare DEFLATE data with no zlib header, as
// the construction test shows.
Reference<InflaterInputStream> inflating(const Bytes& packed, bool headerless = false) {
    return Reference<InflaterInputStream>(new InflaterInputStream(
        Reference<InputStream>(new ByteArrayInputStream(arrayOf(packed))), headerless));
}

// A complete zlib stream of the three bytes a, b and c, as the first test reads them.
const Bytes kAbc = {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27};

TEST(InflaterInputStreamTest, EndOfDataAfterTheLastByte) {
    auto s = inflating(kAbc);
    EXPECT_EQ(s->available(), 0); // nothing decoded yet, which is not the end
    EXPECT_EQ(s->read(), 'a');
    // After the first read, the other two decoded bytes wait in the stream's buffer, so
    // available() counts them.
    EXPECT_EQ(s->available(), 2);
    EXPECT_EQ(s->read(), 'b');
    EXPECT_EQ(s->read(), 'c');
    // Only once the last byte is taken and the end is known does available() turn to -1. Array
    // reads and skip then give 0, not -1.
    EXPECT_EQ(s->available(), -1);
    EXPECT_EQ(s->read(), -1);
    auto b = ArrayReference<std::int8_t>::create(4);
    EXPECT_EQ(s->read(b), 0);
    EXPECT_EQ(s->read(b, 0, 0), 0);
    EXPECT_EQ(s->skip(5), 0);
    EXPECT_EQ(s->errorKey(), nullptr);
}

TEST(InflaterInputStreamTest, OneArrayReadReturnsEverything) {
    Bytes plain = structuredBytes(300000, 1);
    // Each format is read once from a source giving a megabyte at a time and once from one giving
    // 7 bytes at a time. The single read(b) must still return all 300,000 bytes, so the stream
    // keeps asking the source until the array is full or the data ends.
    for (bool headerless : {false, true})
        for (int step : {1 << 20, 7}) {
            SCOPED_TRACE(std::string(headerless ? "bare" : "zlib") + " step " + std::to_string(step));
            DeflateOptions o;
            o.raw = headerless;
            Reference<TrickleStream> source(new TrickleStream(zlibCompress(plain, o), step));
            Reference<InflaterInputStream> s(new InflaterInputStream(source, headerless));
            auto b = ArrayReference<std::int8_t>::create(int(plain.size()));
            ASSERT_EQ(s->read(b), int(plain.size()));
            EXPECT_TRUE(bytesOfArray(b, b->length) == plain);
            EXPECT_EQ(s->read(), -1);
            EXPECT_EQ(s->errorKey(), nullptr);
        }
}

TEST(InflaterInputStreamTest, MixedReadsAndSkipsSeeTheSameBytes) {
    Bytes plain = structuredBytes(200000, 2);
    auto s = inflating(zlibCompress(plain, {9}));
    Bytes seen;
    std::size_t position = 0;
    auto b = ArrayReference<std::int8_t>::create(100000);
    int round = 0;
    while (position < plain.size()) {
        // Rounds cycle through four kinds of access, each checked against the plain bytes at the
        // shared position, so bytes buffered by one kind must be seen by the next.
        switch (round++ % 4) {
        case 0: { // single bytes
            for (int i = 0; i < 5 && position < plain.size(); ++i, ++position)
                ASSERT_EQ(s->read(), plain[position]) << position;
            break;
        }
        case 1: { // a small array read at an offset
            int n = s->read(b, 3, 1000);
            ASSERT_EQ(n, int(std::min<std::size_t>(1000, plain.size() - position)));
            ASSERT_EQ(std::memcmp(b->elements + 3, plain.data() + position, std::size_t(n)), 0);
            position += std::size_t(n);
            break;
        }
        case 2: { // a skip
            long long k = s->skip(777);
            ASSERT_EQ(k, (long long)std::min<std::size_t>(777, plain.size() - position));
            position += std::size_t(k);
            break;
        }
        default: { // a read larger than the stream's buffer
            int n = s->read(b, 0, 70000);
            ASSERT_EQ(n, int(std::min<std::size_t>(70000, plain.size() - position)));
            ASSERT_EQ(std::memcmp(b->elements, plain.data() + position, std::size_t(n)), 0);
            position += std::size_t(n);
        }
        }
    }
    EXPECT_EQ(s->read(), -1);
    EXPECT_EQ(s->available(), -1);
}

TEST(InflaterInputStreamTest, ReadsTheZlibHeaderAtConstruction) {
    Reference<ByteArrayInputStream> source(new ByteArrayInputStream(arrayOf(kAbc)));
    Reference<InflaterInputStream> s(new InflaterInputStream(source, false));
    // Construction already takes the two zlib header bytes from the source. A headerless stream
    // takes nothing until it is read.
    EXPECT_EQ(source->available(), int(kAbc.size()) - 2);
    Reference<ByteArrayInputStream> bare(new ByteArrayInputStream(arrayOf(kAbc)));
    Reference<InflaterInputStream> t(new InflaterInputStream(bare, true));
    EXPECT_EQ(bare->available(), int(kAbc.size()));
}

TEST(InflaterInputStreamTest, CorruptDataEndsTheStreamWithAReason) {
    struct Case {
        const char* name;
        Bytes packed;
        int delivered; // bytes decoded before the fault
        const char* key;
    };
    Bytes plain = textBytes(50000, 3);
    Bytes good = zlibCompress(plain);
    Bytes badAdler = good;
    badAdler.back() ^= 1;
    // Dropping the last 6 bytes removes the 4-byte Adler-32 trailer and 2 bytes of compressed
    // data. How many bytes decode first is therefore left unchecked, which is what delivered -1
    // means.
    Bytes cut(good.begin(), good.end() - 6);
    const Case cases[] = {
        {"header check", {0x78, 0x9D, 0x4B, 0x4C}, 0, "header check"},
        {"header cut", {0x78}, 0, "truncated"},
        {"wrong Adler-32", badAdler, int(plain.size()), "adler32"},
        {"cut short", cut, -1, "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = inflating(c.packed);
        auto b = ArrayReference<std::int8_t>::create(int(plain.size()) + 10);
        int n = s->read(b);
        if (c.delivered >= 0) {
            EXPECT_EQ(n, c.delivered);
        }
        // Whatever was delivered before the fault must match the start of the plain bytes. After
        // that, the stream behaves as at a normal end.
        EXPECT_EQ(std::memcmp(b->elements, plain.data(), std::size_t(n)), 0);
        EXPECT_STREQ(s->errorKey(), c.key);
        EXPECT_EQ(s->read(), -1);
        EXPECT_EQ(s->read(b), 0);
        EXPECT_EQ(s->available(), -1);
    }
}

TEST(InflaterInputStreamTest, CloseClosesTheSourceOnce) {
    Reference<TrickleStream> source(new TrickleStream(kAbc, 100));
    {
        Reference<InflaterInputStream> s(new InflaterInputStream(source, false));
        EXPECT_EQ(s->read(), 'a');
        // A second close does not reach the source again, and reads after close report the end.
        s->close();
        s->close();
        EXPECT_EQ(source->closes, 1);
        EXPECT_EQ(s->read(), -1);
        EXPECT_EQ(s->available(), -1);
    }
    // Leaving the block destroys the already closed stream without closing the source a second
    // time.
    EXPECT_EQ(source->closes, 1);
    { Reference<InflaterInputStream> s(new InflaterInputStream(source, true)); }
    EXPECT_EQ(source->closes, 2); // destroying the stream closes it
}

#ifdef KROX_CHECKS
// With KROX_CHECKS on, an array read whose offset plus length (2 + 3) passes the end of the
// 4-element array must stop the process.
TEST(InflaterInputStreamDeathTest, ArrayReadOutsideTheArray) {
    auto s = inflating(kAbc);
    auto b = ArrayReference<std::int8_t>::create(4);
    EXPECT_DEATH(s->read(b, 2, 3), "");
}
#endif

} // namespace

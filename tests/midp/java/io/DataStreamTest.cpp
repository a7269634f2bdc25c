/*
 * Tests the data streams by writing through DataOutputStream into a Sink and reading the captured
 * bytes back with DataInputStream over a byte-array stream. The cases cover big-endian numbers,
 * the values readers return when data runs out, readFully over short or piecewise sources, and
 * modified UTF-8 with its two-byte length prefix. They also cover loose UTF decoding, the writeUTF
 * size limit, and how close propagates down a chain of streams. Trickle stands in for sources that
 * deliver a few bytes per array read and report their end as 0. Sink and Trickle count flushes and
 * closes so each test can check that each operation reached the stream beneath exactly once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/DataInputStream.h"
#include "java/io/DataOutputStream.h"
#include "java/lang/String.h"
#include "support/Strings.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::io::ByteArrayInputStream;
using java::io::DataInputStream;
using java::io::DataOutputStream;
using java::io::InputStream;
using java::io::OutputStream;
using java::lang::String;
using krox::test::str;
using krox::test::units;

namespace {

using Bytes = std::vector<int>;

// Each int is narrowed to its low 8 bits, so values up to 0xFF fit the signed byte array.
ArrayReference<std::int8_t> arrayOf(const Bytes& values) {
    auto a = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        a[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(values[i]);
    return a;
}

// The byte-array stream is held only by the returned data stream, so it lives exactly as long as
// that stream.
Reference<DataInputStream> dataOver(const Bytes& values) {
    return new DataInputStream(Reference<ByteArrayInputStream>(new ByteArrayInputStream(arrayOf(values))));
}

// Keeps what is written; counts flushes and closes.
class Sink final : public OutputStream {
public:
    using OutputStream::write;
    // Masking keeps the recorded bytes in 0..255 so they compare directly with the expected lists.
    void write(int value) override { bytes.push_back(value & 0xFF); }
    void flush() override { ++flushes; }
    void close() override { ++closes; }
    Bytes bytes;
    int flushes = 0;
    int closes = 0;
};

// A byte source that hands out at most `chunk` bytes per array read and reports its
// end of data as 0 from array reads, as file and inflater streams do.
class Trickle final : public InputStream {
public:
    Trickle(Bytes bytes, int chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
    using InputStream::read;
    int read() override { return next_ < bytes_.size() ? bytes_[next_++] : -1; }
    // Copies at most min(len, chunk) bytes and returns 0, never -1, once the data is used up.
    int read(ArrayReference<std::int8_t> b, int off, int len) override {
        int n = 0;
        while (n < len && n < chunk_ && next_ < bytes_.size())
            b[off + n++] = static_cast<std::int8_t>(bytes_[next_++]);
        return n;
    }
    // Skipping never advances, so readers cannot rely on it to move through this source.
    long long skip(long long) override { return 0; }
    void close() override { ++closes; }
    int closes = 0;

private:
    Bytes bytes_;
    std::size_t next_ = 0;
    int chunk_;
};

TEST(DataStreamTest, NumbersAreBigEndian) {
    Reference<Sink> sink(new Sink);
    Reference<DataOutputStream> out(new DataOutputStream(sink));
    out->writeInt(-2);
    // Only the low 16 bits of 0x12345 are written, giving 0x23 0x45.
    out->writeShort(0x12345);
    out->writeChar(0xFFFE);
    out->writeLong(1);
    // INT64_MIN + 0x0102 is 0x8000000000000102, giving 0x80, five zeros, 0x01 and 0x02.
    out->writeLong(INT64_MIN + 0x0102);
    out->writeBoolean(true);
    out->writeBoolean(false);
    // Only the low byte of 0x1FF, 0xFF, is written.
    out->writeByte(0x1FF);
    out->writeInt(0x12345678);
    const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFE, 0x23, 0x45, 0xFF, 0xFE, 0,   0, 0,
                            0,    0,    0,    0,    1,    0x80, 0,    0,    0,   0, 0,
                            1,    2,    1,    0,    0xFF, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(sink->bytes, expected);

    Reference<DataInputStream> in = dataOver(expected);
    EXPECT_EQ(in->readInt(), -2);
    EXPECT_EQ(in->readShort(), 0x2345);
    EXPECT_EQ(in->readChar(), 0xFFFE);
    EXPECT_EQ(in->readLong(), 1);
    EXPECT_EQ(in->readLong(), INT64_MIN + 0x0102);
    EXPECT_TRUE(in->readBoolean());
    EXPECT_FALSE(in->readBoolean());
    // The byte 0xFF comes back signed as -1.
    EXPECT_EQ(in->readByte(), -1);
    // Only the four bytes of the last int remain.
    EXPECT_EQ(in->available(), 4);
    // Skipping 0x12 and 0x34 leaves 0x56 0x78 for the unsigned short.
    EXPECT_EQ(in->skipBytes(2), 2);
    EXPECT_EQ(in->readUnsignedShort(), 0x5678);

    Reference<DataInputStream> more = dataOver({0xFF, 0xFE, 0xFF, 0xFE, 0x02, 0x80});
    EXPECT_EQ(more->readShort(), -2);
    EXPECT_EQ(more->readUnsignedShort(), 65534);
    EXPECT_TRUE(more->readBoolean()); // any non-zero byte
    EXPECT_EQ(more->readUnsignedByte(), 0x80);
}

// Each reader runs on a stream that is empty or too short, and the expected values show what a
// failed read yields. Signed readers give -1, readUnsignedByte 255, readUnsignedShort and readChar
// 0xFFFF, and readBoolean true.
TEST(DataStreamTest, NumberReadsAtTheEndOfData) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::int64_t (*read)(DataInputStream&);
        std::int64_t expected;
    } cases[] = {
        {"readBoolean", {}, [](DataInputStream& in) -> std::int64_t { return in.readBoolean(); }, 1},
        {"readByte", {}, [](DataInputStream& in) -> std::int64_t { return in.readByte(); }, -1},
        {"readUnsignedByte",
         {},
         [](DataInputStream& in) -> std::int64_t { return in.readUnsignedByte(); },
         255},
        {"readUnsignedShort",
         {},
         [](DataInputStream& in) -> std::int64_t { return in.readUnsignedShort(); },
         0xFFFF},
        {"readChar", {}, [](DataInputStream& in) -> std::int64_t { return in.readChar(); }, 0xFFFF},
        {"readShort", {0x12}, [](DataInputStream& in) -> std::int64_t { return in.readShort(); }, -1},
        {"readInt", {1, 2, 3}, [](DataInputStream& in) -> std::int64_t { return in.readInt(); }, -1},
        {"readLong", {}, [](DataInputStream& in) -> std::int64_t { return in.readLong(); }, -1},
        {"read", {}, [](DataInputStream& in) -> std::int64_t { return in.read(); }, -1},
        {"available", {}, [](DataInputStream& in) -> std::int64_t { return in.available(); }, 0},
        {"array read",
         {},
         [](DataInputStream& in) -> std::int64_t {
             // A two-byte array read on an empty stream reports -1, not 0.
             return in.read(arrayOf({0, 0}));
         },
         -1},
    };
    // Each case gets its own fresh stream, so no case sees bytes consumed by another.
    for (const Case& c : cases) {
        Reference<DataInputStream> in = dataOver(c.bytes);
        EXPECT_EQ(c.read(*in), c.expected) << c.what;
    }
}

// With only 4 bytes for a 10-byte array, readFully reports -1, yet the 4 bytes it got are still
// copied in.
TEST(DataStreamTest, ReadFullyReportsShortData) {
    Reference<DataInputStream> in = dataOver({1, 2, 3, 4});
    auto b = arrayOf(Bytes(10, 9));
    EXPECT_EQ(in->readFully(b), -1);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(b[4], 9); // the rest keeps its values
    // A zero-length readFully succeeds with 0 even though the data is exhausted.
    EXPECT_EQ(in->readFully(b, 0, 0), 0);

    Reference<DataInputStream> exact = dataOver({1, 2, 3, 4});
    // Bytes 1, 2 and 3 land in b[2], b[3] and b[4], so b[4] becomes 3.
    EXPECT_EQ(exact->readFully(b, 2, 3), 3);
    EXPECT_EQ(b[4], 3);
    EXPECT_EQ(exact->readFully(b, 0, 1), 1);
    // All four bytes are used up, so even one more byte cannot be filled.
    EXPECT_EQ(exact->readFully(b, 0, 1), -1);

    // A stream that delivers in pieces and ends with 0.
    Reference<Trickle> trickle(new Trickle({5, 6, 7, 8, 9}, 2));
    // With chunk 2, filling 4 bytes takes two array reads (5, 6 then 7, 8), so readFully must loop
    // over partial results. The second call gets only 9 before the 0 end marker, which becomes -1.
    Reference<DataInputStream> pieces(new DataInputStream(trickle));
    auto c = arrayOf(Bytes(4, 0));
    EXPECT_EQ(pieces->readFully(c), 4);
    EXPECT_EQ(c[3], 8);
    EXPECT_EQ(pieces->readFully(c), -1);
    EXPECT_EQ(c[0], 9);
}

TEST(DataStreamTest, ModifiedUtf8Vectors) {
    struct Case {
        std::u16string text;
        Bytes encoded;
    } cases[] = {
        {u"", {0x00, 0x00}},
        {u"A\u00e9\u20ac", {0x00, 0x06, 0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {std::u16string{0}, {0x00, 0x01, 0x00}}, // U+0000 as one byte, not the two-byte form
        {std::u16string{u'a', 0, u'b'}, {0x00, 0x03, 0x61, 0x00, 0x62}},
        {u"\u007f\u0080\u07ff\u0800\uffff",
         {0x00, 0x0B, 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
        // Surrogates one by one, three bytes each; an unpaired one survives as well.
        {u"\U0001F600", {0x00, 0x06, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
        {std::u16string{0xDC00, u'x'}, {0x00, 0x04, 0xED, 0xB0, 0x80, 0x78}},
    };
    for (const Case& c : cases) {
        Reference<Sink> sink(new Sink);
        Reference<DataOutputStream> out(new DataOutputStream(sink));
        EXPECT_EQ(out->writeUTF(str(c.text)), static_cast<int>(c.encoded.size()));
        EXPECT_EQ(sink->bytes, c.encoded);

        // The extra 0x5A byte after the text lets the final read() check that readUTF stopped
        // exactly at the count.
        Bytes trailing = c.encoded;
        trailing.push_back(0x5A);
        Reference<DataInputStream> in = dataOver(trailing);
        Reference<String> read = in->readUTF();
        ASSERT_TRUE(read);
        EXPECT_EQ(units(read), c.text);
        EXPECT_EQ(in->read(), 0x5A); // consumed exactly the count
    }
}

// Lead bytes are not validated; the top bits of each byte choose how many bytes it takes, and
// missing bytes within the count decode as 0. In the first case, 0x80 0x81 0x82 decodes as (0x0 <<
// 12) | (0x01 << 6) | 0x02, which is 66 or 'B'. In the last case, 0xF0 is read as a three-byte
// lead giving 0x1F << 6, which is 0x07C0.
TEST(DataStreamTest, ReadUtfDecodesLooselyWithinTheCount) {
    struct Case {
        Bytes bytes;
        std::u16string text;
    } cases[] = {
        {{0x00, 0x04, 0x80, 0x81, 0x82, 0x41}, u"BA"},      // continuation byte taken as a three-byte lead
        {{0x00, 0x02, 0xC0, 0x80}, std::u16string{0}},      // the two-byte form of U+0000
        {{0x00, 0x03, 0x41, 0xE2, 0x82}, u"A\u2080"},       // cut-off form: missing bytes as 0
        {{0x00, 0x01, 0xC3, 0xA9}, std::u16string{0x00C0}}, // never reads past the count
        {{0x00, 0x02, 0xF0, 0x9F}, std::u16string{0x07C0}},
    };
    for (const Case& c : cases) {
        Reference<DataInputStream> in = dataOver(c.bytes);
        Reference<String> read = in->readUTF();
        ASSERT_TRUE(read);
        EXPECT_EQ(units(read), c.text);
    }
}

// The four cases are no data, half a count, a count of 3 with only 2 text bytes, and a count of
// 256 with 1 byte; each must return null.
TEST(DataStreamTest, ReadUtfReportsShortDataAsNull) {
    const Bytes cases[] = {{}, {0x00}, {0x00, 0x03, 0x41, 0x42}, {0x01, 0x00, 0x41}};
    for (const Bytes& bytes : cases)
        EXPECT_FALSE(dataOver(bytes)->readUTF()) << bytes.size();
    // Through a stream that delivers in pieces, the whole text still arrives.
    Reference<Trickle> trickle(new Trickle({0x00, 0x05, 'h', 'e', 'l', 'l', 'o'}, 2));
    Reference<DataInputStream> in(new DataInputStream(trickle));
    // readUTF has to gather the five text bytes across several 2-byte array reads.
    EXPECT_EQ(units(in->readUTF()), u"hello");
}

// A refused write returns -1 and puts no bytes at all on the sink. The limit applies to encoded
// bytes, not units: 65535 'a' fits, giving 65535 + 2 = 65537. 32768 copies of U+00E9 need 65536
// bytes and are refused.
TEST(DataStreamTest, WriteUtfRefusesTextBeyondTheCount) {
    struct Case {
        int units;
        char16_t unit;
        int written; // -1: refused
    } cases[] = {
        {65535, u'a', 65537}, {65536, u'a', -1},   {21845, 0x20AC, 65537}, // 3 * 21845 = 65535 bytes
        {21846, 0x20AC, -1},  {32768, 0x00E9, -1},
    };
    for (const Case& c : cases) {
        Reference<Sink> sink(new Sink);
        Reference<DataOutputStream> out(new DataOutputStream(sink));
        int written = out->writeUTF(str(std::u16string(static_cast<std::size_t>(c.units), c.unit)));
        EXPECT_EQ(written, c.written) << c.units;
        EXPECT_EQ(sink->bytes.size(), c.written < 0 ? 0u : static_cast<std::size_t>(c.written));
    }
}

// writeChars puts each UTF-16 unit out as two big-endian bytes with no length prefix. write(0x141)
// keeps only the low byte 0x41.
TEST(DataStreamTest, WriteCharsAndArrays) {
    Reference<Sink> sink(new Sink);
    Reference<DataOutputStream> out(new DataOutputStream(sink));
    out->writeChars(str(u"H\u20ac"));
    auto b = arrayOf({1, 2, 3});
    out->write(b);
    out->write(b, 1, 1);
    out->write(0x141);
    EXPECT_EQ(sink->bytes, (Bytes{0x00, 0x48, 0x20, 0xAC, 1, 2, 3, 2, 0x41}));
}

TEST(DataStreamTest, ClosingChains) {
    Reference<Trickle> source(new Trickle({1, 2}, 8));
    {
        Reference<DataInputStream> in(new DataInputStream(source));
        // The data stream's hold on the source accounts for the second count.
        EXPECT_EQ(source->refCount, 2);
        in->close();
        // Closing twice must reach the source's close only once.
        in->close();
        EXPECT_EQ(source->closes, 1);
        // Closing also drops the data stream's hold on the source.
        EXPECT_EQ(source->refCount, 1);
        EXPECT_EQ(in->read(), -1); // closed: reads as ended
        EXPECT_FALSE(in->readUTF());
    }
    // Destroying an already closed stream does not close the source again.
    EXPECT_EQ(source->closes, 1);

    Reference<Trickle> dropped(new Trickle({}, 1));
    { Reference<DataInputStream> in(new DataInputStream(dropped)); }
    EXPECT_EQ(dropped->closes, 1); // releasing the outer stream closes the one beneath

    // Nested data streams close all the way down, once.
    Reference<Trickle> inner(new Trickle({}, 1));
    {
        Reference<DataInputStream> middle(new DataInputStream(inner));
        Reference<DataInputStream> outer(new DataInputStream(middle));
    }
    // The middle stream is closed by the outer one, and the inner source still sees exactly one
    // close.
    EXPECT_EQ(inner->closes, 1);

    Reference<Sink> sink(new Sink);
    {
        Reference<DataOutputStream> out(new DataOutputStream(sink));
        out->flush();
        EXPECT_EQ(sink->flushes, 1);
        out->close();
        // close flushes the sink before closing it, so the flush count rises to 2.
        EXPECT_EQ(sink->flushes, 2);
        EXPECT_EQ(sink->closes, 1);
        out->close();
        out->writeInt(5); // closed: writes nothing
    }
    EXPECT_EQ(sink->closes, 1);
    EXPECT_TRUE(sink->bytes.empty());
    // After close and destruction, the local reference is the only one left.
    EXPECT_EQ(sink->refCount, 1);
}

// The DataOutput and DataInput interface references must dispatch to the same stream operations as
// direct calls.
TEST(DataStreamTest, DataInterfacesReachTheSameOperations) {
    Reference<Sink> sink(new Sink);
    Reference<DataOutputStream> out(new DataOutputStream(sink));
    java::io::DataOutput& output = *out;
    output.writeShort(0x0102);
    output.writeUTF(str(u"x"));
    Reference<DataInputStream> in = dataOver(sink->bytes);
    java::io::DataInput& input = *in;
    EXPECT_EQ(input.readShort(), 0x0102);
    EXPECT_EQ(units(input.readUTF()), u"x");
}

} // namespace

/*
 * Tests Inflater on hand-built bit streams, on zlib's own compressed output and on damaged input,
 * in both zlib and bare DEFLATE formats. Each stream is decoded two ways and the results must
 * agree. inflateAll decodes into one buffer. inflateChunked alternates setInput and inflate in
 * small pieces, so back-references must come from the inflater's window. Hand-made streams are
 * written with BitWriter and canonicalCodes, so malformed block headers and codes can be produced
 * and each failure checked by its key from errorKey(). Every decoding loop variant the processor
 * accepts is run, and the chosen one is selected again afterwards.
 */
#include "com/velmora/zip/Inflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "support/DeflateFixtures.h"
#include "support/PngFixtures.h"

using com::velmora::zip::Inflater;
using namespace krox::test;
using Format = Inflater::Format;
using Status = Inflater::Status;

namespace {

// One decoding outcome: the last status, the bytes produced, and the error key, which is empty
// when errorKey() gave null.
struct Decoded {
    Status status;
    Bytes data;
    std::string key;
};

// Feeds the input `inChunk` bytes at a time and takes the output `outChunk` bytes at a
// time into separate buffers, so history must come from the inflater's window. Stops
// at `limit` bytes as one call with that capacity would.
Decoded inflateChunked(const Bytes& packed, Format format, std::size_t inChunk, std::size_t outChunk,
                       std::size_t limit = 1 << 24) {
    Inflater z(format);
    Decoded d{Status::NeedInput, {}, ""};
    std::size_t fed = 0;
    Bytes buffer(outChunk);
    for (;;) {
        std::size_t n = 0;
        // Each call may write at most outChunk bytes and never past limit. The first call runs
        // before any input is set, and its NeedInput result leads to the first setInput.
        d.status = z.inflate(buffer.data(), std::min(outChunk, limit - d.data.size()), n);
        d.data.insert(d.data.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(n));
        // Running out of input with all of it fed ends the loop with NeedInput. This is how a
        // truncated stream shows here, since nothing tells the inflater that the input has ended.
        if (d.status == Status::NeedInput) {
            if (fed == packed.size())
                break;
            std::size_t k = std::min(inChunk, packed.size() - fed);
            z.setInput(packed.data() + fed, k);
            fed += k;
        } else if (d.status != Status::OutputFull || d.data.size() == limit) {
            break;
        }
    }
    if (z.errorKey())
        d.key = z.errorKey();
    return d;
}

// Decodes in a single inflateAll call into a buffer of exactly capacity bytes, then trims the
// buffer to what was produced.
Decoded inflateOnce(const Bytes& packed, Format format, std::size_t capacity) {
    Bytes out(capacity);
    Inflater::Result r = Inflater::inflateAll(format, packed.data(), packed.size(), out.data(), out.size());
    out.resize(r.produced);
    return {r.status, out, r.errorKey ? r.errorKey : ""};
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A complete code-length code: symbols 0..12 get 4 bits, 13..18 get 5.
std::vector<std::uint8_t> standardPrecode() {
    // The code is complete: 13 lengths of 4 bits and 6 of 5 bits give 13/16 + 6/32 = 1, so every
    // code-length symbol has a code and none is wasted.
    std::vector<std::uint8_t> lengths(19, 4);
    std::fill(lengths.begin() + 13, lengths.end(), 5);
    return lengths;
}

// The order in which the 19 code-length code lengths are sent, 3 bits each, as the DEFLATE format
// requires.
constexpr std::uint8_t kPrecodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct LengthSymbol {
    unsigned symbol;
    unsigned extra = 0; // value of the repeat's extra bits
};

// A dynamic block header with the given counts, code-length code and code-length
// symbols, exactly as given (no validation), so malformed headers can be written.
void dynamicHeader(BitWriter& w, bool final, unsigned hlit, unsigned hdist,
                   const std::vector<std::uint8_t>& precode, const std::vector<LengthSymbol>& symbols) {
    // Header fields in sending order: the final-block bit, block type 2 (dynamic), then the counts
    // less 257 and less 1 in 5 bits each. This lets hlit up to 288 and hdist up to 32 be written
    // so the decoder can reject them.
    w.bits(final, 1);
    w.bits(2, 2);
    w.bits(hlit - 257, 5);
    w.bits(hdist - 1, 5);
    // All 19 code-length code lengths are always sent; the field holds the count less 4.
    w.bits(19 - 4, 4);
    for (unsigned i = 0; i < 19; ++i)
        w.bits(precode[kPrecodeOrder[i]], 3);
    auto codes = canonicalCodes(precode);
    // Symbols 16, 17 and 18 are followed by their repeat counts in 2, 3 and 7 extra bits. Symbols
    // 0 to 15 stand alone.
    for (auto [symbol, extra] : symbols) {
        w.code(codes[symbol], precode[symbol]);
        if (symbol == 16)
            w.bits(extra, 2);
        else if (symbol == 17)
            w.bits(extra, 3);
        else if (symbol == 18)
            w.bits(extra, 7);
    }
}

// A dynamic block header for the given literal/length and distance code lengths.
void dynamicCodes(BitWriter& w, bool final, const std::vector<std::uint8_t>& literal,
                  const std::vector<std::uint8_t>& distance) {
    // Each length is sent as its own code-length symbol with no repeat symbols, so the header is
    // long but plain.
    std::vector<LengthSymbol> symbols;
    for (auto l : literal)
        symbols.push_back({l});
    for (auto l : distance)
        symbols.push_back({l});
    dynamicHeader(w, final, unsigned(literal.size()), unsigned(distance.size()), standardPrecode(), symbols);
}

// A dynamic block of `hlit` literal/length and `hdist` distance codes, each code
// complete (literals 9 bits, the rest 5 or 6 bits), holding 'a' and the end of block.
Bytes literalThenEnd(unsigned hlit, unsigned hdist) {
    // For hlit 286, the sums are 256 literals at 9 bits (1/2), 28 codes at 6 bits (28/64) and the
    // last 288 - 286 = 2 at 5 bits (2/32), adding to exactly 1. For hlit 288 the 5-bit part is
    // empty, and 256/512 + 32/64 = 1. The distance code likewise puts 32 - hdist codes at 4 bits
    // and the rest at 5 bits: for hdist 30 that is 2/16 + 28/32 = 1.
    std::vector<std::uint8_t> literal(hlit, 6), distance(hdist, 5);
    std::fill(literal.begin(), literal.begin() + 256, 9);
    std::fill(literal.end() - (288 - hlit), literal.end(), 5);
    std::fill(distance.begin(), distance.begin() + (32 - hdist), 4);
    BitWriter w;
    dynamicCodes(w, true, literal, distance);
    auto codes = canonicalCodes(literal);
    // The block holds only one literal and the end-of-block code, so what is tested is whether the
    // code counts are accepted.
    w.code(codes['a'], literal['a']);
    w.code(codes[256], literal[256]);
    return w.finish();
}

struct HandMade {
    const char* name;
    Format format;
    Bytes packed;
    Bytes expected;
};

std::vector<HandMade> handMadeStreams() {
    std::vector<HandMade> cases;
    cases.push_back({"zlib abc",
                     Format::Zlib,
                     {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27},
                     bytesOf("abc")});
    cases.push_back(
        {"one stored block", Format::Raw, {0x01, 0x03, 0x00, 0xFC, 0xFF, 0x61, 0x62, 0x63}, bytesOf("abc")});
    cases.push_back({"two stored blocks",
                     Format::Raw,
                     {0x00, 0x01, 0x00, 0xFE, 0xFF, 0x61, 0x01, 0x02, 0x00, 0xFD, 0xFF, 0x62, 0x63},
                     bytesOf("abc")});
    // A stored block of length 0 must decode to nothing and still finish the stream.
    cases.push_back({"empty stored block", Format::Raw, {0x01, 0x00, 0x00, 0xFF, 0xFF}, {}});
    {
        BitWriter w; // fixed block, then a stored block from the next byte boundary
        w.bits(0, 1);
        w.bits(1, 2);
        w.fixedLiteral('x');
        w.fixedLiteral(256);
        // The second block's header bits follow the end-of-block code directly. alignedBytes then
        // starts at the next byte boundary, where a stored block's length fields must begin.
        w.bits(1, 1);
        w.bits(0, 2);
        w.alignedBytes({0x02, 0x00, 0xFD, 0xFF, 'y', 'z'});
        cases.push_back({"fixed then stored", Format::Raw, w.finish(), bytesOf("xyz")});
    }
    {
        BitWriter w; // "a", then length 10 at distance 1
        w.bits(1, 1);
        w.bits(1, 2);
        w.fixedLiteral('a');
        // Length 10 at distance 1 reads bytes that the same match is writing, so each copied byte
        // is the one just produced. The result is 1 + 10 = 11 copies of a.
        w.fixedLiteral(264);
        w.fixedDistance(0);
        w.fixedLiteral(256);
        cases.push_back({"overlapping match", Format::Raw, w.finish(), Bytes(11, 'a')});
    }
    {
        // Literal/length code: 'a', 'b', end of block and length 3 with 2 bits each;
        // distance code: only distance 1, with one bit.
        std::vector<std::uint8_t> literal(258, 0), distance(1, 1);
        // Four 2-bit codes fill the literal/length code exactly (4 × 1/4 = 1). A distance code
        // with a single one-bit code is still accepted, as this case's expected Done shows.
        literal['a'] = literal['b'] = literal[256] = literal[257] = 2;
        BitWriter w;
        dynamicCodes(w, true, literal, distance);
        auto codes = canonicalCodes(literal);
        w.code(codes['a'], 2);
        w.code(codes['b'], 2);
        // The output is a, b, then length 3 (symbol 257) at the only distance, 1, sent as the
        // one-bit code 0. That repeats b three times, giving abbbb.
        w.code(codes[257], 2);
        w.code(0, 1);
        w.code(codes[256], 2);
        cases.push_back({"lone distance code", Format::Raw, w.finish(), bytesOf("abbbb")});
    }
    {
        // CINFO 0: a 256-byte window, and a match reaching exactly 256 back.
        Bytes plain = randomBytes(256, 7);
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        for (auto b : plain)
            w.fixedLiteral(b);
        w.fixedLiteral(265); // length 11 with 1 extra bit: 11
        w.bits(0, 1);
        w.fixedDistance(15); // 193 + 7 extra bits: 256
        w.bits(63, 7);
        w.fixedLiteral(256);
        Bytes expected = plain;
        // The match starts 256 bytes back from position 256, which is the very first byte, so the
        // expected output repeats plain's first 11 bytes.
        expected.insert(expected.end(), plain.begin(), plain.begin() + 11);
        cases.push_back({"256-byte window", Format::Zlib,
                         concat(concat(zlibHeader(0x08, 0), w.finish()), adler32Trailer(expected)),
                         expected});
    }
    {
        // A match from the farthest a 32 KiB window allows, with 1000-byte output calls.
        Bytes plain = randomBytes(32768, 8);
        BitWriter w;
        w.bits(0, 1);
        w.bits(0, 2);
        w.alignedBytes({0x00, 0x80, 0xFF, 0x7F});
        w.alignedBytes(plain);
        w.bits(1, 1);
        w.bits(1, 2);
        w.fixedLiteral(285); // length 258
        w.fixedDistance(29); // 24577 + 13 extra bits: 32768
        w.bits(8191, 13);
        w.fixedLiteral(256);
        Bytes expected = plain;
        // After 32768 stored bytes, distance 32768 points back to the first byte. In the chunked
        // runs with small outputs, that byte is long gone from the output buffer and must be
        // served from the window.
        expected.insert(expected.end(), plain.begin(), plain.begin() + 258);
        cases.push_back({"distance 32768", Format::Raw, w.finish(), expected});
    }
    cases.push_back(
        {"286 literal/length and 30 distance codes", Format::Raw, literalThenEnd(286, 30), bytesOf("a")});
    return cases;
}

TEST(InflaterTest, DecodesHandMadeStreams) {
    for (const HandMade& c : handMadeStreams()) {
        SCOPED_TRACE(c.name);
        // Ten bytes of spare capacity let any extra output show up as a longer result.
        Decoded once = inflateOnce(c.packed, c.format, c.expected.size() + 10);
        EXPECT_EQ(once.status, Status::Done) << once.key;
        EXPECT_EQ(once.data, c.expected);
        // Each stream is also decoded one byte in and one byte out, and three bytes in with 1000
        // out. Both runs must give the same bytes and Done.
        for (auto [in, out] : {std::pair<std::size_t, std::size_t>{1, 1}, {3, 1000}}) {
            Decoded chunked = inflateChunked(c.packed, c.format, in, out);
            EXPECT_EQ(chunked.status, Status::Done) << chunked.key;
            EXPECT_EQ(chunked.data, c.expected);
        }
    }
}

TEST(InflaterTest, ReadsTheWindowSizeFromTheZlibHeader) {
    Inflater z(Format::Zlib);
    // Before any header is read, the window size is the 32768-byte default.
    EXPECT_EQ(z.windowSize(), 32768u);
    Bytes header = zlibHeader(0x08, 0);
    z.setInput(header.data(), header.size());
    std::size_t n;
    // Zero output capacity lets this call read only the header. The CINFO 0 header then shrinks
    // the window to 256 bytes.
    EXPECT_EQ(z.inflate(nullptr, 0, n), Status::NeedInput);
    EXPECT_EQ(z.windowSize(), 256u);
}

struct Corrupt {
    const char* name;
    Format format;
    Bytes packed;
    const char* key;
};

std::vector<Corrupt> corruptStreams() {
    const Bytes abc = {0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27}; // after 78 9C
    std::vector<Corrupt> cases;
    cases.push_back({"header check bits", Format::Zlib, concat({0x78, 0x9D}, abc), "header check"});
    cases.push_back({"method 9", Format::Zlib, concat(zlibHeader(0x79, 0x80), abc), "method"});
    cases.push_back({"CINFO 8", Format::Zlib, concat(zlibHeader(0x88, 0x80), abc), "window"});
    cases.push_back({"preset dictionary", Format::Zlib, concat(zlibHeader(0x78, 0xA0), abc), "dictionary"});
    cases.push_back({"wrong Adler-32",
                     Format::Zlib,
                     {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x28},
                     "adler32"});
    cases.push_back({"missing trailer",
                     Format::Zlib,
                     {0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D},
                     "truncated"});
    cases.push_back(
        {"cut in a stored block", Format::Raw, {0x01, 0x03, 0x00, 0xFC, 0xFF, 0x61, 0x62}, "truncated"});
    cases.push_back({"empty input", Format::Raw, {}, "truncated"});
    cases.push_back({"block type 3", Format::Raw, {0x07, 0x00}, "block type"});
    cases.push_back({"stored length complement",
                     Format::Raw,
                     {0x01, 0x03, 0x00, 0xFC, 0xFE, 0x61, 0x62, 0x63},
                     "stored length"});
    // Wraps the symbols written by body in one final fixed-code block that ends with the
    // end-of-block code.
    auto fixed = [](auto&& body) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        body(w);
        w.fixedLiteral(256);
        return w.finish();
    };
    // Symbol 286 has a bit pattern in the fixed code but is not a valid length, so it must be
    // rejected with the key literal.
    cases.push_back(
        {"length symbol 286", Format::Raw, fixed([](BitWriter& w) { w.fixedLiteral(286); }), "literal"});
    // Distance codes 30 and 31 also have fixed bit patterns but no meaning.
    cases.push_back({"distance code 30", Format::Raw, fixed([](BitWriter& w) {
                         w.fixedLiteral('a');
                         w.fixedLiteral(257);
                         w.fixedDistance(30);
                     }),
                     "distance code"});
    // Distance code 1 means distance 2, but only one byte has been written at that point.
    cases.push_back({"distance before the start", Format::Raw, fixed([](BitWriter& w) {
                         w.fixedLiteral('a');
                         w.fixedLiteral(257);
                         w.fixedDistance(1);
                     }),
                     "distance"});
    {
        // 300 bytes, then distance 257 in a 256-byte window.
        Bytes plain = randomBytes(300, 9);
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        for (auto b : plain)
            w.fixedLiteral(b);
        w.fixedLiteral(257);
        w.fixedDistance(16); // 257 + 0 extra
        w.bits(0, 7);
        w.fixedLiteral(256);
        // No Adler-32 trailer follows, because decoding fails at the match: 300 bytes have been
        // written, but the window allows only 256 back.
        cases.push_back({"distance beyond the window", Format::Zlib, concat(zlibHeader(0x08, 0), w.finish()),
                         "distance"});
    }
    auto dynamic = [](unsigned hlit, unsigned hdist, std::vector<std::uint8_t> precode,
                      std::vector<LengthSymbol> symbols) {
        BitWriter w;
        dynamicHeader(w, true, hlit, hdist, precode, symbols);
        // Thirty-two zero bits give the decoder input to reach the faulty part, rather than
        // running out of input first.
        w.bits(0, 32);
        return w.finish();
    };
    // Nineteen one-bit codes claim 19 halves of the code space, far more than the whole.
    cases.push_back({"over-subscribed code-length code", Format::Raw,
                     dynamic(257, 1, std::vector<std::uint8_t>(19, 1), {}), "over-subscribed"});
    {
        // Only symbol 8 has a code, a single one-bit code that covers half the space.
        std::vector<std::uint8_t> lone(19, 0);
        lone[8] = 1;
        cases.push_back({"lone code-length code", Format::Raw, dynamic(257, 1, lone, {}), "incomplete"});
    }
    // Symbol 16 repeats the previous length, and none has been read yet.
    cases.push_back(
        {"repeat before any length", Format::Raw, dynamic(257, 1, standardPrecode(), {{16, 0}}), "repeat"});
    // Two 18s with extra value 127 each ask for 138 zeros, 276 in all. That passes the 257 + 1 =
    // 258 lengths the counts allow.
    cases.push_back({"repeat past the last length", Format::Raw,
                     dynamic(257, 1, standardPrecode(), {{18, 127}, {18, 127}}), "repeat"});
    {
        // Only a and b get codes, one bit each, which is a complete code. Symbol 256, the end of
        // block, therefore has none; the 258 entries are 257 literal/length lengths and 1 distance
        // length.
        std::vector<LengthSymbol> noEnd(258, {0});
        noEnd['a'] = noEnd['b'] = {1};
        cases.push_back(
            {"no end of block", Format::Raw, dynamic(257, 1, standardPrecode(), noEnd), "no end of block"});
    }
    {
        std::vector<LengthSymbol> symbols(258, {0});
        // a and the end of block at 2 bits each use only half the code space. The next case gives
        // three one-bit codes, which claim 3/2 of it.
        symbols['a'] = symbols[256] = {2};
        cases.push_back({"incomplete literal code", Format::Raw, dynamic(257, 1, standardPrecode(), symbols),
                         "incomplete"});
        symbols['a'] = symbols['b'] = symbols[256] = {1};
        cases.push_back({"over-subscribed literal code", Format::Raw,
                         dynamic(257, 1, standardPrecode(), symbols), "over-subscribed"});
    }
    {
        // Only distance 1 exists, sent with one bit; the unused bit value 1 is invalid.
        std::vector<std::uint8_t> literal(258, 0), distance(1, 1);
        literal['a'] = literal['b'] = literal[256] = literal[257] = 2;
        BitWriter w;
        dynamicCodes(w, true, literal, distance);
        auto codes = canonicalCodes(literal);
        w.code(codes['a'], 2);
        w.code(codes[257], 2);
        // Bit value 1 is the half of the one-bit distance code that no symbol has, so reading it
        // must fail with the key distance code.
        w.code(1, 1);
        w.code(codes[256], 2);
        w.bits(0, 32);
        cases.push_back({"unused distance code", Format::Raw, w.finish(), "distance code"});
    }
    // These counts fit in the header fields, but DEFLATE allows at most 286 literal/length and 30
    // distance codes, so all three cases must fail with the key code counts.
    cases.push_back({"288 literal/length codes", Format::Raw, literalThenEnd(288, 30), "code counts"});
    cases.push_back({"287 literal/length codes", Format::Raw, literalThenEnd(287, 30), "code counts"});
    cases.push_back({"32 distance codes", Format::Raw, literalThenEnd(286, 32), "code counts"});
    return cases;
}

TEST(InflaterTest, RejectsCorruptStreams) {
    for (const Corrupt& c : corruptStreams()) {
        SCOPED_TRACE(c.name);
        // Each corrupt stream must fail in one call with its expected key, given room for 1000
        // bytes of output.
        Decoded once = inflateOnce(c.packed, c.format, 1000);
        EXPECT_EQ(once.status, Status::Error);
        EXPECT_EQ(once.key, c.key);
        Decoded chunked = inflateChunked(c.packed, c.format, 1, 1);
        // Cut streams behave differently when fed piece by piece: the decoder cannot know the
        // input has ended, so it waits with NeedInput instead of failing.
        if (std::string(c.key) == "truncated") {
            EXPECT_EQ(chunked.status, Status::NeedInput);
        } else {
            EXPECT_EQ(chunked.status, Status::Error);
            EXPECT_EQ(chunked.key, c.key);
        }
        // Bytes produced before the fault must be the same in both runs.
        EXPECT_EQ(chunked.data, once.data);
    }
}

TEST(InflaterTest, ErrorsAreStickyAndDescribed) {
    const Bytes bad = {0x07, 0x00};
    Inflater z(Format::Raw);
    z.setInput(bad.data(), bad.size());
    std::uint8_t out[4];
    std::size_t n;
    EXPECT_EQ(z.inflate(out, 4, n), Status::Error);
    EXPECT_STREQ(z.errorKey(), "block type");
    EXPECT_NE(z.errorMessage(), nullptr);
    // The error sticks: a later call fails again and writes nothing.
    EXPECT_EQ(z.inflate(out, 4, n), Status::Error);
    EXPECT_EQ(n, 0u);
}

TEST(InflaterTest, WritesOnlyTheBytesItProduces) {
    Bytes plain = structuredBytes(50000, 11);
    Bytes packed = zlibCompress(plain);
    for (std::size_t extra : {0, 1, 5000}) {
        // Bytes past the output are preset to 0xEE, so any write beyond what was produced shows as
        // a lower count of them.
        Bytes out(plain.size() + extra, 0xEE);
        auto r = Inflater::inflateAll(Format::Zlib, packed.data(), packed.size(), out.data(), out.size());
        EXPECT_EQ(r.status, Status::Done) << "extra " << extra;
        EXPECT_EQ(r.produced, plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
        EXPECT_EQ(std::count(out.begin() + std::ptrdiff_t(plain.size()), out.end(), 0xEE),
                  std::ptrdiff_t(extra));
    }
    // A buffer one byte short fills up and says so, leaving the rest for another call.
    Bytes out(plain.size() - 1);
    Inflater z(Format::Zlib);
    z.setInput(packed.data(), packed.size());
    std::size_t n;
    EXPECT_EQ(z.inflate(out.data(), out.size(), n), Status::OutputFull);
    EXPECT_EQ(n, out.size());
    std::uint8_t last;
    // The one remaining byte comes with Done, and a further call stays Done without producing
    // anything.
    EXPECT_EQ(z.inflate(&last, 1, n), Status::Done);
    EXPECT_EQ(last, plain.back());
    EXPECT_EQ(z.inflate(&last, 1, n), Status::Done);
    EXPECT_EQ(n, 0u);
}

TEST(InflaterTest, MatchesZlibOnItsOwnOutput) {
    const std::pair<const char*, Bytes> inputs[] = {
        {"empty", {}},
        {"one byte", {'x'}},
        {"text", textBytes(60000, 1)},
        {"random", randomBytes(70000, 2)},
        {"structured", structuredBytes(200000, 3)},
    };
    // The fields are level, window bits, strategy, and whether the stream is bare DEFLATE. Level 0
    // gives stored blocks, window bits 9 and 12 give small windows, and the strategies give
    // Huffman-only, run-length, fixed-code and filtered streams.
    std::vector<DeflateOptions> options = {
        {0, 15, Z_DEFAULT_STRATEGY, false},
        {1, 15, Z_DEFAULT_STRATEGY, false},
        {6, 15, Z_DEFAULT_STRATEGY, false},
        {9, 15, Z_DEFAULT_STRATEGY, false},
        {9, 9, Z_DEFAULT_STRATEGY, false},
        {6, 12, Z_DEFAULT_STRATEGY, true},
        {6, 15, Z_HUFFMAN_ONLY, false},
        {6, 15, Z_RLE, false},
        {6, 15, Z_FIXED, false},
        {6, 15, Z_FILTERED, true},
    };
    for (const auto& [name, plain] : inputs)
        for (const DeflateOptions& o : options) {
            SCOPED_TRACE(std::string(name) + " level " + std::to_string(o.level) + " window " +
                         std::to_string(o.windowBits) + " strategy " + std::to_string(o.strategy) +
                         (o.raw ? " raw" : " zlib"));
            Bytes packed = zlibCompress(plain, o);
            Format format = o.raw ? Format::Raw : Format::Zlib;
            // Capacity is exactly the plain size, so Done must come with the output buffer just
            // full. For the empty input, the capacity is 0.
            Decoded once = inflateOnce(packed, format, plain.size());
            EXPECT_EQ(once.status, Status::Done) << once.key;
            EXPECT_TRUE(once.data == plain);
            // Input and output pieces of 1 and 1, of 7 and 4093, and of 64 KiB and 70,000 bytes.
            for (auto [in, out] : {std::pair<std::size_t, std::size_t>{1, 1}, {7, 4093}, {65536, 70000}}) {
                Decoded chunked = inflateChunked(packed, format, in, out);
                EXPECT_EQ(chunked.status, Status::Done) << chunked.key << " in " << in << " out " << out;
                EXPECT_TRUE(chunked.data == plain) << "in " << in << " out " << out;
            }
        }
}

// Every good stream of the fuzz corpus and of zlib at several levels and strategies
// decodes to the same bytes in one call and with input and output both cut into pieces
// of 1, 7 and 4,096 bytes: the fast loop, the careful loop and the window agree.
TEST(InflaterTest, PiecesGiveTheOutputOfOneCall) {
    std::vector<std::pair<std::string, std::pair<Bytes, Format>>> streams;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KROX_SOURCE_DIR) + "/fuzz/corpus/inflate")) {
        Bytes file = readFile(entry.path().string());
        if (file.empty())
            continue;
        // The fuzz target's first byte chooses the format (bit 0: bare DEFLATE).
        Format format = file[0] & 1 ? Format::Raw : Format::Zlib;
        // The first byte is dropped, leaving the compressed stream itself.
        streams.push_back({entry.path().filename().string(), {Bytes(file.begin() + 1, file.end()), format}});
    }
    const Bytes text = textBytes(150000, 7), structured = structuredBytes(150000, 8);
    Bytes pixels;
    // Builds 40,000 four-byte pixels, 160,000 bytes in all, with long runs and short repeats for
    // the compressor to match.
    for (int i = 0; i < 40000; ++i)
        for (std::uint8_t c :
             {std::uint8_t(i / 700), std::uint8_t(0), std::uint8_t(i % 3 ? 255 : 0), std::uint8_t(255)})
            pixels.push_back(c);
    for (const auto& [name, plain] : {std::pair<std::string, const Bytes*>{"text", &text},
                                      {"structured", &structured},
                                      {"pixels", &pixels}})
        for (DeflateOptions o : {DeflateOptions{1}, DeflateOptions{6}, DeflateOptions{9},
                                 DeflateOptions{6, 15, Z_RLE}, DeflateOptions{0}})
            streams.push_back(
                {name + " level " + std::to_string(o.level) + " strategy " + std::to_string(o.strategy),
                 {zlibCompress(*plain, o), Format::Zlib}});
    // The 15 zlib streams (3 inputs × 5 options) mean at least 5 corpus files must have been
    // found.
    ASSERT_GE(streams.size(), 20u);
    for (const auto& [name, stream] : streams) {
        SCOPED_TRACE(name);
        const auto& [packed, format] = stream;
        Decoded once = inflateOnce(packed, format, 1 << 20);
        // Corpus streams that do not decode cleanly in one call are skipped, so only good streams
        // are compared.
        if (once.status != Status::Done)
            continue;
        for (std::size_t piece : {1, 7, 4096}) {
            Decoded pieces = inflateChunked(packed, format, piece, piece);
            EXPECT_EQ(pieces.status, Status::Done) << "pieces of " << piece;
            EXPECT_TRUE(pieces.data == once.data) << "pieces of " << piece;
        }
    }
}

// Each variant of the decoding loop this processor runs gives zlib's bytes, in one
// call and in pieces, on data with every kind of match and on damaged data.
TEST(InflaterTest, EveryLoopVariantDecodesAlike) {
    // The variant in use is saved so that it can be selected again at the end.
    const Inflater::Variant chosen = Inflater::variant();
    const Bytes text = textBytes(120000, 9), structured = structuredBytes(120000, 10);
    std::vector<Bytes> streams;
    // Four streams are built: text at levels 1 and 9, then structured at levels 1 and 9. That is
    // why an index below 2 means text.
    for (const Bytes* plain : {&text, &structured})
        for (int level : {1, 9})
            streams.push_back(zlibCompress(*plain, {level}));
    Bytes damaged = streams.back();
    // One bit is flipped in the middle of the structured level-9 stream, giving damage that each
    // variant must handle as zlib does.
    damaged[damaged.size() / 2] ^= 0x10;
    int ran = 0;
    for (Inflater::Variant v :
         {Inflater::Variant::Generic, Inflater::Variant::Bmi2, Inflater::Variant::Avx512}) {
        // Variants that useVariant refuses are skipped, as not runnable on this processor.
        if (!Inflater::useVariant(v))
            continue;
        ++ran;
        SCOPED_TRACE("variant " + std::to_string(int(v)));
        for (std::size_t i = 0; i < streams.size(); ++i) {
            const Bytes& plain = i < 2 ? text : structured;
            Decoded once = inflateOnce(streams[i], Format::Zlib, plain.size());
            EXPECT_EQ(once.status, Status::Done) << i;
            EXPECT_TRUE(once.data == plain) << i;
            EXPECT_TRUE(inflateChunked(streams[i], Format::Zlib, 4096, 4096).data == plain) << i;
        }
        Decoded bad = inflateOnce(damaged, Format::Zlib, structured.size());
        ZlibResult theirs = zlibInflate(damaged, false, structured.size());
        // On the damaged stream, success must match zlib's, and both outputs must agree up to the
        // shorter one.
        EXPECT_EQ(bad.status == Status::Done, theirs.ok);
        const std::size_t common = std::min(bad.data.size(), theirs.data.size());
        EXPECT_TRUE(
            std::equal(bad.data.begin(), bad.data.begin() + std::ptrdiff_t(common), theirs.data.begin()));
    }
    EXPECT_GE(ran, 1);
    EXPECT_TRUE(Inflater::useVariant(chosen));
}

TEST(InflaterTest, TruncatedStreamsNeverEnd) {
    Bytes plain = structuredBytes(30000, 4);
    for (int level : {0, 6}) {
        Bytes packed = zlibCompress(plain, {level});
        // Cuts advance by 97 until within 50 bytes of the end, then by 1, so the last blocks and
        // the trailer are cut at every byte. For a 1000-byte stream the cuts are 0, 97, ..., 970,
        // then 971 to 999.
        for (std::size_t cut = 0; cut < packed.size(); cut += cut + 50 < packed.size() ? 97 : 1) {
            Bytes prefix(packed.begin(), packed.begin() + std::ptrdiff_t(cut));
            Decoded d = inflateOnce(prefix, Format::Zlib, plain.size());
            // With all input given in one call, a cut stream is an error with key truncated, never
            // Done, and what it wrote is a prefix of the plain bytes.
            ASSERT_EQ(d.status, Status::Error) << "cut " << cut;
            ASSERT_EQ(d.key, "truncated") << "cut " << cut;
            ASSERT_TRUE(std::equal(d.data.begin(), d.data.end(), plain.begin())) << "cut " << cut;
        }
    }
}

// Damaged streams: whatever zlib accepts we decode to the same bytes, and what we
// accept zlib accepts, except where the decoders knowingly differ. Feeding the same
// damaged stream in small pieces gives the same result as one call.
TEST(InflaterTest, AgreesWithZlibOnDamagedStreams) {
    // The fixed seed makes every run damage the same bytes.
    std::mt19937 rng(5);
    Bytes plain = structuredBytes(20000, 6);
    int accepted = 0;
    for (DeflateOptions o :
         {DeflateOptions{1}, DeflateOptions{6}, DeflateOptions{9}, DeflateOptions{6, 15, Z_FIXED}}) {
        const Bytes intact = zlibCompress(plain, o);
        for (int round = 0; round < 150; ++round) {
            Bytes packed = intact;
            // Each round makes one to three changes. One in four replaces a whole byte with a
            // random value; the rest flip a single bit.
            for (int flips = 1 + int(rng() % 3); flips > 0; --flips) {
                std::size_t at = rng() % packed.size();
                if (rng() % 4 == 0)
                    packed[at] = std::uint8_t(rng());
                else
                    packed[at] ^= std::uint8_t(1u << (rng() % 8));
            }
            // Output is capped at twice the plain size, so damage that lengthens the output cannot
            // make it grow without bound.
            const std::size_t limit = plain.size() * 2;
            Decoded ours = inflateOnce(packed, Format::Zlib, limit);
            ZlibResult theirs = zlibInflate(packed, false, limit);
            SCOPED_TRACE("round " + std::to_string(round) + " ours " + ours.key + " zlib " + theirs.message);
            // Any stream accepted here must be accepted by zlib with the same bytes.
            if (ours.status == Status::Done) {
                ++accepted;
                EXPECT_TRUE(theirs.ok && theirs.data == ours.data);
            } else if (theirs.ok) {
                // Where only zlib accepts, a probe with zero output reads the zlib header to show
                // that the declared window is below 32 KiB, the one difference allowed.
                Inflater probe(Format::Zlib);
                probe.setInput(packed.data(), packed.size());
                std::size_t n;
                probe.inflate(nullptr, 0, n);
                // zlib follows distances beyond a small declared window within one call.
                EXPECT_EQ(ours.key, "distance");
                EXPECT_LT(probe.windowSize(), 32768u);
            }
            // Whatever either decoder produced before stopping must agree over their common
            // length.
            const Bytes& shorter = ours.data.size() < theirs.data.size() ? ours.data : theirs.data;
            const Bytes& longer = ours.data.size() < theirs.data.size() ? theirs.data : ours.data;
            EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));

            Decoded chunked = inflateChunked(packed, Format::Zlib, 5, 777, limit);
            // Fed in 5-byte inputs with 777-byte outputs, a truncated stream waits with NeedInput
            // and an empty key. Any other result must match the single call.
            EXPECT_EQ(chunked.status, ours.key == "truncated" ? Status::NeedInput : ours.status);
            EXPECT_EQ(chunked.key, ours.key == "truncated" ? "" : ours.key);
            EXPECT_TRUE(chunked.data == ours.data);
        }
    }
    // The number of accepted damaged streams, out of 4 × 150 = 600, goes into the test report.
    RecordProperty("accepted", accepted);
}

} // namespace

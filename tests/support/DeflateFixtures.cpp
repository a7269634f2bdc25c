/*
 * Test helpers for DEFLATE. zlibCompress and zlibInflate wrap zlib in one call each. The
 * generators draw from an mt19937 seeded by the caller, so a seed reproduces the same bytes.
 * BitWriter, canonicalCodes, zlibHeader and adler32Trailer let a test build a stream by hand: the
 * header, the writer's finish(), then the trailer of the uncompressed data.
 */
#include "support/DeflateFixtures.h"

#include <zlib.h>

#include <random>

namespace krox::test {

Bytes zlibCompress(const Bytes& data, const DeflateOptions& options) {
    z_stream z{};
    // A negative window size makes zlib write bare DEFLATE, with no header or trailer.
    int bits = options.raw ? -options.windowBits : options.windowBits;
    deflateInit2(&z, options.level, Z_DEFLATED, bits, 8, options.strategy);
    // deflateBound covers the whole output, so the single Z_FINISH call completes the stream; the
    // result is then cut to total_out.
    Bytes out(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

ZlibResult zlibInflate(const Bytes& packed, bool raw, std::size_t limit) {
    z_stream z{};
    inflateInit2(&z, raw ? -15 : 15);
    ZlibResult result;
    // Output is capped at limit: a stream that needs more leaves ok false, with data holding what
    // fit.
    result.data.resize(limit);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = result.data.data();
    z.avail_out = uInt(limit);
    int status = inflate(&z, Z_FINISH);
    result.ok = status == Z_STREAM_END;
    result.message = z.msg ? z.msg : "";
    result.data.resize(z.total_out);
    inflateEnd(&z);
    return result;
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out)
        b = std::uint8_t(rng());
    return out;
}

Bytes textBytes(std::size_t size, std::uint32_t seed) {
    static const char* const words[] = {"the", "ring",   "and",   "a",       "champion", "of",    "crowd",
                                        "to",  "match",  "belt",  "referee", "is",       "count", "three",
                                        "in",  "suplex", "arena", "night",   "title",    "fight"};
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        std::string w = words[rng() % std::size(words)];
        out.insert(out.end(), w.begin(), w.end());
        // About one separator in ten is a newline; the final resize may cut the last word short.
        out.push_back(rng() % 10 == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
}

Bytes structuredBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        switch (rng() % 5) {
        case 0: { // a run of one byte
            out.insert(out.end(), 1 + rng() % 600, std::uint8_t(rng()));
            break;
        }
        case 1: { // a short pattern repeated (pixel-like periods)
            unsigned period = 2 + rng() % 7;
            Bytes pattern = randomBytes(period, rng());
            for (unsigned n = 3 + rng() % 300; n > 0; --n)
                out.push_back(pattern[n % period]);
            break;
        }
        case 2: { // a copy from up to 40000 bytes back (beyond a 32 KiB window too)
            if (out.size() < 64)
                break;
            // rng() % m is 0 to m - 1, so the distance back is 1 to m; a distance shorter than the
            // run copies bytes written by this same loop, as overlapping DEFLATE matches do.
            std::size_t from = out.size() - 1 - rng() % std::min<std::size_t>(out.size() - 1, 40000);
            for (unsigned n = 3 + rng() % 400; n > 0 && from < out.size(); --n)
                out.push_back(out[from++]);
            break;
        }
        case 3: { // noise
            Bytes noise = randomBytes(1 + rng() % 200, rng());
            out.insert(out.end(), noise.begin(), noise.end());
            break;
        }
        default: { // text
            Bytes text = textBytes(1 + rng() % 300, rng());
            out.insert(out.end(), text.begin(), text.end());
        }
        }
    }
    out.resize(size);
    return out;
}

void BitWriter::bits(std::uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        // Bits enter the accumulator least significant first, and a byte is flushed each time
        // eight are held.
        acc_ |= ((value >> i) & 1) << count_;
        if (++count_ == 8) {
            out_.push_back(std::uint8_t(acc_));
            acc_ = 0;
            count_ = 0;
        }
    }
}

void BitWriter::code(std::uint32_t code, unsigned length) {
    // Fed one bit at a time from the top, so code 6 of length 3 emits 1, 1, 0.
    for (unsigned i = length; i > 0; --i)
        bits((code >> (i - 1)) & 1, 1);
}

void BitWriter::alignedBytes(const Bytes& bytes) {
    if (count_ > 0)
        bits(0, 8 - count_);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void BitWriter::fixedLiteral(unsigned symbol) {
    if (symbol < 144)
        code(0x30 + symbol, 8);
    else if (symbol < 256)
        code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        code(symbol - 256, 7);
    else
        code(0xC0 + symbol - 280, 8);
}

Bytes BitWriter::finish() {
    // Pads the last byte but keeps the state, so later calls continue the same stream.
    if (count_ > 0)
        bits(0, 8 - count_);
    return out_;
}

std::vector<std::uint32_t> canonicalCodes(const std::vector<std::uint8_t>& lengths) {
    unsigned count[16] = {};
    for (auto l : lengths)
        ++count[l];
    // Unused symbols (length 0) must not shift the codes, so their count is cleared first.
    count[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (unsigned len = 1; len < 16; ++len) {
        // Lengths {2, 1, 3, 3} give next[1] = 0, next[2] = 2, next[3] = 6, so the codes are 2, 0,
        // 6 and 7.
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s])
            codes[s] = next[lengths[s]]++;
    return codes;
}

Bytes zlibHeader(std::uint8_t cmf, std::uint8_t flagBits) {
    std::uint8_t flg = flagBits & 0xE0;
    // FCHECK makes CMF * 256 + FLG a multiple of 31: CMF 0x78 with level bits 0x80 gives 30848,
    // remainder 3, so FLG is 0x80 | 28 = 0x9C.
    flg |= std::uint8_t(31 - (cmf * 256u + flg) % 31) % 31;
    return {cmf, flg};
}

Bytes adler32Trailer(const Bytes& data) {
    // Adler-32 starts from 1, and the trailer stores it big-endian.
    uLong a = adler32(1, data.data(), uInt(data.size()));
    return {std::uint8_t(a >> 24), std::uint8_t(a >> 16), std::uint8_t(a >> 8), std::uint8_t(a)};
}

} // namespace krox::test

#pragma once
// Helpers for tests of DEFLATE decoding: zlib as the reference compressor, a bit
// writer for hand-made streams, and sample data of different kinds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace krox::test {

using Bytes = std::vector<std::uint8_t>;

struct DeflateOptions {
    int level = 6;
    int windowBits = 15; // 9..15
    int strategy = 0;    // Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED
    bool raw = false;    // bare DEFLATE instead of the zlib format
};

Bytes zlibCompress(const Bytes& data, const DeflateOptions& options = {});

// zlib's own decoding of `packed` (zlib format or bare), with its message on failure.
struct ZlibResult {
    bool ok = false;
    Bytes data;
    std::string message;
};
ZlibResult zlibInflate(const Bytes& packed, bool raw, std::size_t limit);

Bytes bytesOf(const std::string& text);
Bytes randomBytes(std::size_t size, std::uint32_t seed);
// Word salad: compresses like text.
Bytes textBytes(std::size_t size, std::uint32_t seed);
// Short repeated patterns, runs and copies from far back, so matches of every length
// and distance appear.
Bytes structuredBytes(std::size_t size, std::uint32_t seed);

// Writes DEFLATE bit fields: values least significant bit first, Huffman codes most
// significant bit first, as RFC 1951 packs them.
class BitWriter {
public:
    void bits(std::uint32_t value, unsigned count);
    void code(std::uint32_t code, unsigned length);
    // Pads to a byte boundary and appends raw bytes.
    void alignedBytes(const Bytes& bytes);
    // Fixed-code symbols (RFC 1951, 3.2.6).
    void fixedLiteral(unsigned symbol);
    void fixedDistance(unsigned code) { this->code(code, 5); }
    Bytes finish();

private:
    Bytes out_;
    std::uint32_t acc_ = 0;
    unsigned count_ = 0;
};

// Canonical codes for the code lengths (RFC 1951, 3.2.2).
std::vector<std::uint32_t> canonicalCodes(const std::vector<std::uint8_t>& lengths);

// The zlib header 78 9C, or one with the given CMF and FLG level bits and a correct
// check value.
Bytes zlibHeader(std::uint8_t cmf, std::uint8_t flagBits);
Bytes adler32Trailer(const Bytes& data);

} // namespace krox::test

/*
 * Encodes images as PNG with its own zlib stream. encodePng and encodePalettePng build the
 * filtered scanlines; zlibCompress wraps deflateFixed's single fixed-Huffman block in a zlib
 * header and Adler-32 trailer; putChunk frames each chunk with its length and CRC-32. deflateFixed
 * finds matches through a hash table holding the latest position per three-byte hash and writes
 * literals and length/distance pairs through BitWriter. writePng encodes an RGBA buffer and writes
 * it to a file.
 */
#include "platform/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

// [SECTION] Checksums

std::uint32_t crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc) {
    // The table is built once, on first call; each entry is the CRC of one byte value.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a result be passed back as crc to continue over more data.
    crc = ~crc;
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t length, std::uint32_t adler) {
    constexpr std::uint32_t kBase = 65521;
    // a is the low half of the running value and b the high half, so passing a previous result
    // continues it.
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (length > 0) {
        // 5552 bytes is the most that cannot overflow b before the reduction.
        std::size_t n = length < 5552 ? length : 5552;
        length -= n;
        while (n--) {
            a += *data++;
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return (b << 16) | a;
}

// [SECTION] Deflate, fixed Huffman codes

namespace {

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Extra bits and header fields go least significant bit first.
    void bits(std::uint32_t value, int count) {
        // New bits go above those still waiting and whole bytes leave from the bottom, so used_
        // stays below 8 between calls; value must have no bits set at or above count.
        buffer_ |= static_cast<std::uint64_t>(value) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(std::uint32_t value, int count) {
        std::uint32_t reversed = 0;
        // For example, value 0b110 with count 3 becomes 0b011, so the code's leading 1 is written
        // first.
        for (int i = 0; i < count; ++i)
            reversed |= ((value >> i) & 1) << (count - 1 - i);
        bits(reversed, count);
    }
    void finish() {
        // A partly filled last byte is written with zeros in its high bits.
        if (used_ > 0)
            out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        used_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int used_ = 0;
};

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed literal/length code of RFC 1951, section 3.2.6.
void writeSymbol(BitWriter& w, int symbol) {
    // Literal 65 is written as code 0x71 in 8 bits, and end-of-block 256 as 7 zero bits.
    if (symbol < 144)
        w.code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.code(0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        w.code(symbol - 256, 7);
    else
        w.code(0xC0 + (symbol - 280), 8);
}

void writeMatch(BitWriter& w, int length, int distance) {
    int l = 28;
    // Scans down from the top entry to the largest base not above length: length 10 gives entry 7,
    // symbol 264, no extra bits.
    while (kLengthBase[l] > length)
        --l;
    writeSymbol(w, 257 + l);
    w.bits(length - kLengthBase[l], kLengthExtra[l]);
    int d = 29;
    // Distance 100 stops at base 97: code 13, then 5 extra bits holding 3.
    while (kDistanceBase[d] > distance)
        --d;
    // Distance codes are a plain 5-bit field written most significant bit first.
    w.code(d, 5);
    w.bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

void deflateFixed(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out) {
    constexpr std::size_t kWindow = 32768, kMinMatch = 3, kMaxMatch = 258;
    constexpr int kHashBits = 15;
    // head keeps only the latest position seen for each hash, -1 for none; with no chains, only
    // that one earlier position is tried.
    std::vector<std::int64_t> head(std::size_t(1) << kHashBits, -1);
    auto hash = [&](std::size_t i) {
        std::uint32_t v = data[i] | data[i + 1] << 8 | data[i + 2] << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    };

    BitWriter w(out);
    w.bits(1, 1); // final block
    w.bits(1, 2); // fixed Huffman codes
    std::size_t i = 0;
    while (i < length) {
        std::size_t best = 0, bestDistance = 0;
        // Hashing reads three bytes, so with fewer than three left only literals are written.
        if (i + kMinMatch <= length) {
            std::uint32_t h = hash(i);
            std::int64_t candidate = head[h];
            head[h] = static_cast<std::int64_t>(i);
            if (candidate >= 0 && i - static_cast<std::size_t>(candidate) <= kWindow) {
                std::size_t limit = length - i < kMaxMatch ? length - i : kMaxMatch;
                std::size_t n = 0;
                // The byte comparison confirms the match, so a hash collision only gives a short
                // or no match; the match may run into bytes at or past i, which deflate allows.
                while (n < limit && data[candidate + n] == data[i + n])
                    ++n;
                if (n >= kMinMatch) {
                    best = n;
                    bestDistance = i - static_cast<std::size_t>(candidate);
                }
            }
        }
        if (best == 0) {
            writeSymbol(w, data[i]);
            ++i;
            continue;
        }
        writeMatch(w, static_cast<int>(best), static_cast<int>(bestDistance));
        // Positions inside the match are hashed too, so later data can match them; the bound keeps
        // hash from reading past the end.
        for (std::size_t k = i + 1; k < i + best && k + kMinMatch <= length; ++k)
            head[hash(k)] = static_cast<std::int64_t>(k);
        i += best;
    }
    // Symbol 256 ends the block; finish flushes the last partial byte.
    writeSymbol(w, 256);
    w.finish();
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Big-endian, as PNG and zlib store their integers.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and data but not the length field.
    put32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace

std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t length) {
    std::vector<std::uint8_t> out = {0x78, 0x01}; // deflate, 32 KiB window; header check multiple of 31
    deflateFixed(data, length, out);
    put32(out, adler32(data, length));
    return out;
}

// [SECTION] PNG

std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba, bool keepAlpha) {
    const int channels = keepAlpha ? 4 : 3;
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(1); // Sub: flat runs become zeros, which deflate well
        // Input rows always hold four bytes per pixel; without alpha the fourth byte is skipped.
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Each byte minus the same channel to its left, modulo 256: pixels (10, 20, 30)
                // and (12, 20, 30) give 10, 20, 30, 2, 0, 0.
                std::uint8_t left = x > 0 ? row[(x - 1) * 4 + c] : 0;
                raw.push_back(static_cast<std::uint8_t>(row[x * 4 + c] - left));
            }
        }
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                    // bit depth
    // 6 is RGBA and 2 is RGB, matching channels.
    header.push_back(keepAlpha ? 6 : 2);    // colour type
    header.insert(header.end(), {0, 0, 0}); // compression, filter, interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibCompress(raw.data(), raw.size()));
    putChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> encodePalettePng(int width, int height, const std::uint8_t* indices,
                                           const std::vector<std::uint32_t>& palette) {
    std::vector<std::uint8_t> raw;
    raw.reserve((static_cast<std::size_t>(width) + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // None: indices are not magnitudes, so differences do not help
        const std::uint8_t* row = indices + static_cast<std::size_t>(y) * width;
        raw.insert(raw.end(), row, row + width);
    }

    std::vector<std::uint8_t> colours, alphas;
    // Ends one past the last entry whose alpha is not 0xFF, so trailing opaque entries get no tRNS
    // byte: alphas FF, 80, FF, FF keep two.
    std::size_t lastTranslucent = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Entries are 0xAARRGGBB: red, green and blue go to PLTE in that order, alpha to tRNS.
        std::uint32_t c = palette[i];
        colours.insert(colours.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                       static_cast<std::uint8_t>(c)});
        alphas.push_back(static_cast<std::uint8_t>(c >> 24));
        if (alphas.back() != 0xFF)
            lastTranslucent = i + 1;
    }
    alphas.resize(lastTranslucent);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // depth, palette, compression, filter, interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "PLTE", colours);
    // An all-opaque palette writes no tRNS chunk.
    if (!alphas.empty())
        putChunk(png, "tRNS", alphas);
    putChunk(png, "IDAT", zlibCompress(raw.data(), raw.size()));
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, bool keepAlpha,
              std::string* error) {
    std::vector<std::uint8_t> png = encodePng(width, height, rgba, keepAlpha);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened or a short write fails, and so does a failed close, which can
    // lose buffered data.
    bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0)
        ok = false;
    // error is set only on failure, with the system's message for errno.
    if (!ok && error)
        *error = "cannot write the PNG file " + path + ": " + std::strerror(errno);
    return ok;
}

} // namespace host

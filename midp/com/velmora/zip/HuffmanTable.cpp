#include "com/velmora/zip/HuffmanTable.h"

#include <cstring>

namespace com::velmora::zip {

namespace {

// Base values and extra bits of length symbols 257..285 and distance codes 0..29
// (RFC 1951, 3.2.5).
constexpr std::uint16_t G_LEN_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t G_LEN_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t G_DIST_BASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t G_DIST_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr unsigned kMaxCodeLength = 15;

std::uint32_t makeEntry(HuffmanTable::Kind kind, unsigned symbol, unsigned codeLength) {
    using T = HuffmanTable;
    switch (kind) {
    case T::Kind::Precode:
        return symbol << 16 | codeLength;
    case T::Kind::LiteralLength:
        if (symbol < 256)
            return T::kLiteral | symbol << 16 | codeLength;
        if (symbol == 256)
            return T::kExceptional | T::kEndOfBlock | codeLength;
        if (symbol <= 285) {
            unsigned i = symbol - 257;
            return std::uint32_t(G_LEN_BASE[i]) << 16 | codeLength << 8 | (codeLength + G_LEN_EXTRA[i]);
        }
        return T::kExceptional | codeLength;
    case T::Kind::Distance:
        if (symbol < 30)
            return std::uint32_t(G_DIST_BASE[symbol]) << 16 | codeLength << 8 |
                   (codeLength + G_DIST_EXTRA[symbol]);
        return T::kExceptional | codeLength;
    }
    return T::kExceptional | codeLength;
}

// Bytes with their bits in reverse order.
struct ReversedBytes {
    std::uint8_t bytes[256];
    constexpr ReversedBytes() : bytes() {
        for (unsigned b = 0; b < 256; ++b) {
            unsigned r = 0;
            for (unsigned i = 0; i < 8; ++i)
                r |= ((b >> i) & 1) << (7 - i);
            bytes[b] = std::uint8_t(r);
        }
    }
};
constexpr ReversedBytes G_REVERSED;

// The low n bits of code (n <= 16) in reverse order.
unsigned reverseBits(unsigned code, unsigned n) {
    unsigned r = unsigned(G_REVERSED.bytes[code & 0xFF]) << 8 | G_REVERSED.bytes[(code >> 8) & 0xFF];
    return r >> (16 - n);
}

unsigned rootBitsOf(HuffmanTable::Kind kind) {
    switch (kind) {
    case HuffmanTable::Kind::Precode:
        return HuffmanTable::kPrecodeBits;
    case HuffmanTable::Kind::LiteralLength:
        return HuffmanTable::kLiteralLengthBits;
    case HuffmanTable::Kind::Distance:
        return HuffmanTable::kDistanceBits;
    }
    return 0;
}

unsigned sizeOf(HuffmanTable::Kind kind) {
    switch (kind) {
    case HuffmanTable::Kind::Precode:
        return HuffmanTable::kPrecodeSize;
    case HuffmanTable::Kind::LiteralLength:
        return HuffmanTable::kLiteralLengthSize;
    case HuffmanTable::Kind::Distance:
        return HuffmanTable::kDistanceSize;
    }
    return 0;
}

} // namespace

HuffmanTable::Result HuffmanTable::build(Kind kind, const std::uint8_t* lengths, unsigned count,
                                         std::uint32_t* table) {
    unsigned lengthCount[kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s)
        ++lengthCount[lengths[s]];
    lengthCount[0] = 0;

    // Kraft sum: `left` counts the unused codes of each length.
    int left = 1;
    unsigned maxLength = 0;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        left = (left << 1) - int(lengthCount[len]);
        if (left < 0)
            return Result::OverSubscribed;
        if (lengthCount[len])
            maxLength = len;
    }

    const unsigned root = rootBitsOf(kind);
    if (left > 0) {
        bool empty = maxLength == 0;
        bool loneBit = maxLength == 1 && kind != Kind::Precode;
        if (!empty && !loneBit)
            return Result::Incomplete;
        // One bit tells the unused code of a lone code (and settles an empty one).
        if (empty) {
            for (unsigned i = 0; i < (1u << root); ++i)
                table[i] = kExceptional | 1;
            return Result::Ok;
        }
    }

    // Symbols in canonical order: by code length, then by value.
    unsigned offset[kMaxCodeLength + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeLength; ++len)
        offset[len + 1] = offset[len] + lengthCount[len];
    std::uint16_t sorted[288];
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s])
            sorted[offset[lengths[s]]++] = std::uint16_t(s);

    unsigned remaining[kMaxCodeLength + 1];
    for (unsigned len = 0; len <= kMaxCodeLength; ++len)
        remaining[len] = lengthCount[len];

    const unsigned capacity = sizeOf(kind);
    unsigned next = 1u << root; // first free entry after the root table
    unsigned prefix = ~0u;      // root index of the current subtable
    unsigned subStart = 0, subBits = 0;
    unsigned code = 0; // canonical code, first bit most significant
    unsigned len = 0;
    unsigned i = 0;
    // The root table by doubling: once the codes of length `len` are placed, its first
    // 2^len entries hold every code of that length or shorter (a code of length n
    // repeats every 2^n entries), so the next length starts from two copies of them.
    // Entries no code of up to `len` bits claims keep the first one's value: the
    // unused code of a lone code, or the prefix of a longer code, set below.
    table[0] = kExceptional | 1;
    for (unsigned filled = 1; len < root; filled <<= 1) {
        std::memcpy(table + filled, table, filled * sizeof *table);
        code <<= 1;
        ++len;
        for (unsigned n = lengthCount[len]; n > 0; --n, ++i, ++code)
            table[reverseBits(code, len)] = makeEntry(kind, sorted[i], len);
    }
    for (; i < offset[maxLength]; ++i) {
        unsigned symbol = sorted[i];
        while (lengths[symbol] != len) {
            code <<= 1;
            ++len;
        }
        {
            unsigned rootIndex = reverseBits(code >> (len - root), root);
            if (rootIndex != prefix) {
                // The subtable is as wide as the longest code under this prefix: grow it
                // until the codes still to place fill it (the code is complete here).
                subBits = len - root;
                int room = 1 << subBits;
                while (subBits + root < maxLength) {
                    room -= int(remaining[subBits + root]);
                    if (room <= 0)
                        break;
                    ++subBits;
                    room <<= 1;
                }
                if (next + (1u << subBits) > capacity)
                    return Result::OverSubscribed; // cannot happen for a complete code
                prefix = rootIndex;
                subStart = next;
                next += 1u << subBits;
                table[rootIndex] = kExceptional | kSubtable | subStart << 16 | subBits << 8 | root;
            }
            unsigned rest = len - root;
            std::uint32_t entry = makeEntry(kind, symbol, rest);
            for (unsigned j = reverseBits(code & lowBits(rest), rest); j < (1u << subBits); j += 1u << rest)
                table[subStart + j] = entry;
        }
        --remaining[len];
        ++code;
    }
    return Result::Ok;
}

} // namespace com::velmora::zip

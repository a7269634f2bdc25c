#pragma once
// Decode tables for the canonical Huffman codes of DEFLATE (RFC 1951). A table is a
// flat array of 32-bit entries indexed by the next `rootBits` input bits (least
// significant bit first, as DEFLATE packs them). Codes longer than the root are
// resolved through one subtable that the root entry points at.
//
// Entry layout:
//   bits  0..7   bits to drop for this entry: the code length (within the subtable for
//                subtable entries) plus the extra bits of a length or distance
//   bits  8..11  the code length alone, so the extra bits are (saved >> codeLen);
//                for a subtable pointer: the subtable's index width
//   bit   12     end of block               bit 13  subtable pointer
//   bit   14     exceptional (end of block, subtable pointer or invalid symbol)
//   bit   15     literal byte
//   bits 16..31  the literal, the base length or distance, the code-length symbol, or
//                the subtable's start index
// An invalid entry is `kExceptional` with the length of its code (1 for the unused
// code of a lone code); it stands for symbols DEFLATE never assigns (lengths 286-287,
// distances 30-31) and for codes an incomplete code leaves unused.
//
// `build` validates the code lengths: an over-subscribed code is refused, and so is
// an incomplete one, except an empty code and a lone code of length 1 (RFC 1951
// allows one distance code sent with one bit; zlib accepts the same for literal and
// length codes), which leave their unused entries invalid.

#include <cstdint>

namespace com::velmora::zip {

class HuffmanTable {
public:
    enum class Kind { Precode, LiteralLength, Distance };

    static constexpr std::uint32_t kEndOfBlock = 1u << 12;
    static constexpr std::uint32_t kSubtable = 1u << 13;
    static constexpr std::uint32_t kExceptional = 1u << 14;
    static constexpr std::uint32_t kLiteral = 1u << 15;

    static constexpr unsigned kPrecodeBits = 7;
    static constexpr unsigned kLiteralLengthBits = 11;
    static constexpr unsigned kDistanceBits = 8;
    // Largest table any valid code needs (computed with zlib's `enough` utility for
    // 19/288/32 symbols, the root widths above and 7/15/15-bit codes).
    static constexpr unsigned kPrecodeSize = 128;
    static constexpr unsigned kLiteralLengthSize = 2342;
    static constexpr unsigned kDistanceSize = 402;

    enum class Result { Ok, OverSubscribed, Incomplete };

    // Builds the table of `kind` for the code lengths lengths[0 .. count) (each 0..15,
    // 0 meaning no code) into `table`, which holds the size above for `kind`.
    static Result build(Kind kind, const std::uint8_t* lengths, unsigned count, std::uint32_t* table);

    static std::uint32_t lowBits(unsigned n) { return (1u << n) - 1; }
};

} // namespace com::velmora::zip

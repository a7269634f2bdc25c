#pragma once
// PngDecoder: PNG data to 0xAARRGGBB pixels (rows top first), for Image.
//
// Reads 8-bit, non-interlaced images of colour type 2 (RGB, with a tRNS colour key),
// 3 (palette, with tRNS alpha) and 6 (RGBA), in one or more IDAT chunks with all five
// filters, and the phone's CgBI variant (bare deflate data, blue-green-red order,
// colours left premultiplied as stored). Everything else fails with a short key and
// a sentence: greyscale, other bit depths, interlacing, a missing header or palette,
// corrupt or truncated deflate data, bad filter types, sizes the data cannot hold.
// It never returns garbage for bad input and never reads or writes out of bounds.
//
// Deliberately not checked: CRCs (palettes are rewritten in place by the game, which
// leaves stale CRCs) and chunk order (decoding starts once every chunk is read, so
// IHDR may follow IDAT). Palette indices past the palette's end give opaque black,
// as in libpng. A later PLTE or tRNS replaces an earlier one.
//
// Feed it a whole file in memory (decode) or chunk by chunk (Chunks, for streams).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "com/velmora/memory/ArrayReference.h"

namespace javax::microedition::lcdui {

// A chunk type's four letters as the big-endian number stored in the file.
constexpr std::uint32_t pngChunkType(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[3]));
}

class PngDecoder {
public:
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Larger images are refused: no texture of the platform holds them.
    static constexpr int MAX_DIMENSION = 16384;

    struct Result {
        com::velmora::memory::ArrayReference<int> pixels; // null on failure
        int width = 0;
        int height = 0;
        const char* errorKey = nullptr;     // "signature", "colour type", "deflate", ...
        const char* errorMessage = nullptr; // a sentence for people
        explicit operator bool() const { return static_cast<bool>(pixels); }
    };

    // The chunks of one file, gathered in order; IDAT data is kept by reference when
    // it comes from memory that outlives the decoding, else copied.
    class Chunks {
    public:
        Chunks();
        // A whole chunk. `data` must stay valid until finish() when `borrow` is set.
        void add(std::uint32_t type, const std::uint8_t* data, std::size_t length, bool borrow);
        // Decodes what was gathered.
        Result finish();

    private:
        struct Span {
            const std::uint8_t* data; // null: the bytes are in owned_ from offset
            std::size_t offset;
            std::size_t length;
        };
        bool haveHeader_ = false;
        std::int64_t width_ = 0, height_ = 0;
        std::uint8_t bitDepth_ = 0, colourType_ = 0, compression_ = 0, filter_ = 0, interlace_ = 0;
        bool cgbi_ = false;
        bool havePalette_ = false;
        int paletteEntries_ = 0;
        std::uint8_t palette_[256 * 3];
        int alphaEntries_ = 0;
        std::uint8_t alpha_[256];
        bool haveKey_ = false;
        std::uint8_t key_[6];
        std::vector<Span> idat_;
        std::vector<std::uint8_t> owned_;
        std::size_t idatTotal_ = 0;
    };

    // A whole file: the 8-byte signature, then chunks up to IEND or the end of data.
    static Result decode(const std::uint8_t* data, std::size_t size);

    // The palette expansion loop: a table lookup per pixel, or 64 pixels at a time
    // with AVX-512 VBMI where the processor has it, chosen at first use. Both give the
    // same pixels; tests run each in turn.
    enum class Variant { Scalar, Vbmi };
    static Variant variant();
    // Expands palettes with `v` from now on, in every thread; false (and no change)
    // when this processor or build cannot run it.
    static bool useVariant(Variant v);

    static constexpr std::uint32_t IHDR = pngChunkType("IHDR");
    static constexpr std::uint32_t PLTE = pngChunkType("PLTE");
    static constexpr std::uint32_t tRNS = pngChunkType("tRNS");
    static constexpr std::uint32_t IDAT = pngChunkType("IDAT");
    static constexpr std::uint32_t IEND = pngChunkType("IEND");
    static constexpr std::uint32_t CgBI = pngChunkType("CgBI");

    // Rebuilds one byte of filtered scanline data in place and returns it: the byte at
    // data + x + row × stride, data pointing at the first byte after row 0's filter
    // byte. A filter type above 4 changes nothing and returns 0. The reference form of
    // the row filters the decoder runs.
    static std::uint8_t ReverseFilter(int filterType, std::uint8_t* data, int x, int row, int bytesPerPixel,
                                      int stride);
};

} // namespace javax::microedition::lcdui

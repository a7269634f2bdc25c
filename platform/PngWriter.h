#pragma once
// A small PNG encoder for grabbed frames, test images and the bundle's sprites:
// 8-bit RGB, RGBA or palette images, no interlace, compressed with our own deflate
// (one block of fixed Huffman codes, greedy LZ77 matches over a 32 KiB window) in a
// zlib stream. RGB and RGBA rows use filter Sub, palette rows filter None. It writes;
// reading PNGs is the runtime's decoder's job.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The bytes of a PNG of `width` x `height` pixels; `rgba` holds 4 bytes per pixel,
// rows top to bottom. With `keepAlpha` false the alpha bytes are dropped (colour
// type 2), else colour type 6 is written.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba, bool keepAlpha);

// The bytes of a palette PNG (colour type 3): `indices` holds one palette index per
// pixel, rows top to bottom; `palette` holds 1 to 256 colours as 0xAARRGGBB. PLTE
// follows IHDR directly, so its data starts at byte 41; a tRNS chunk with the alphas
// up to the last colour that is not opaque follows it, and is left out when every
// colour is opaque. Indices must be below the palette's size.
std::vector<std::uint8_t> encodePalettePng(int width, int height, const std::uint8_t* indices,
                                           const std::vector<std::uint32_t>& palette);

// Writes the PNG to `path`; false with a sentence in `error` when the file cannot be
// written.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, bool keepAlpha,
              std::string* error);

// The checksums the format needs, exposed for tests.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t length, std::uint32_t adler = 1);
// A zlib stream (header, one fixed-Huffman deflate block, Adler-32) of `data`.
std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t length);

} // namespace host

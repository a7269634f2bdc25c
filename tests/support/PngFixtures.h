#pragma once
// PNG files made and read with libpng, the peer of the runtime's PNG decoder: test
// images of any colour type, bit depth, filter and IDAT split, and libpng's decoding
// of a file as 0xAARRGGBB pixels to compare with. Also the PngSuite directory of the
// Go sources (golang-1.19-src), which scripts/deps installs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace krox::test {

struct PngSpec {
    int width = 1;
    int height = 1;
    int colourType = 6; // PNG colour types: 0 grey, 2 RGB, 3 palette, 4 grey-alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // libpng filter mask (PNG_FILTER_NONE ... PNG_ALL_FILTERS); 0: libpng's default.
    int filters = 0;
    // Largest IDAT chunk; 0: libpng's default.
    std::size_t idatSize = 0;
    std::vector<std::uint8_t> palette; // RGB triples, colour type 3
    std::vector<std::uint8_t> trns;    // tRNS chunk data as stored
};

// Encodes rows of samples as the colour type and depth lay them out (bytes per row =
// ceil(width × channels × depth / 8), 16-bit samples big-endian).
std::vector<std::uint8_t> encodePng(const PngSpec& spec, const std::vector<std::uint8_t>& samples);

// Random samples for a spec (palette indices below the palette size).
std::vector<std::uint8_t> randomSamples(const PngSpec& spec, unsigned seed);

struct LibpngImage {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<std::uint32_t> argb; // filled for 8-bit colour types 2, 3 and 6 only
};

// libpng's reading of a whole file, CRC errors ignored (the runtime does not check
// them); tRNS becomes alpha; no gamma or colour-space processing.
LibpngImage decodeWithLibpng(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> readFile(const std::string& path);
// "/usr/share/go-1.19/src/image/png/testdata".
std::string goPngTestData();

} // namespace krox::test

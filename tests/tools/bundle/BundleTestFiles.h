#pragma once
// What several tests of the bundle builder read: the repository's data/ folder, whole
// files, the built sample bundle's files, the compiled fonts of data/fonts.txt, and the
// size of the screen the sheet tests draw.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/SampleBundle.h"
#include "tools/bundle/Fonts.h"

namespace krox::test {

inline const std::string kData = std::string(KROX_SOURCE_DIR) + "/data";

inline constexpr int kWidth = 480, kHeight = 320;

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::string& path) {
    std::vector<std::uint8_t> b = readBytes(path);
    return {b.begin(), b.end()};
}

// A file of the sample bundle the build wrote.
inline std::vector<std::uint8_t> readBundleFile(const std::string& name) {
    return readBytes(testing_support::SampleBundle::directory() + "/" + name);
}

// The glyph sheets of data/fonts.txt (they letter the signs and the shirts), once.
inline const bundle::CompiledFonts& sampleFonts() {
    static const bundle::CompiledFonts fonts = bundle::compileFonts(kData + "/fonts.txt");
    return fonts;
}

} // namespace krox::test

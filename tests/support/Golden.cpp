/*
 * Compares a rendered frame with a PNG kept in the source tree under tests/golden. When
 * KROX_UPDATE_GOLDEN is exactly "1", it rewrites that PNG instead. Each pixel is scored by its
 * largest difference over the three low bytes. The comparison fails when more than allowedPixels
 * pixels exceed tolerance. On any comparison failure the frame is also written under golden-actual
 * in the build tree, and its path is appended to the message.
 */
#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "javax/microedition/lcdui/PngDecoder.h"

namespace testing_support {

::testing::AssertionResult matchesGolden(const host::Frame& frame, const std::string& name, int tolerance,
                                         int allowedPixels) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(KROX_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
    const char* update = std::getenv("KROX_UPDATE_GOLDEN");
    // Update mode compares nothing: it passes whenever the write succeeds.
    if (update != nullptr && std::string(update) == "1") {
        std::string error;
        if (!frame.writePng(golden.string(), &error))
            return ::testing::AssertionFailure() << "cannot write " << golden << ": " << error;
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    const fs::path actual = fs::path(KROX_BINARY_DIR) / "golden-actual" / (name + ".png");
    auto keepActual = [&]() {
        std::error_code ignored;
        fs::create_directories(actual.parent_path(), ignored);
        frame.writePng(actual.string());
        return " (the frame is in " + actual.string() + ")";
    };

    std::ifstream in(golden, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = javax::microedition::lcdui::PngDecoder::decode(bytes.data(), bytes.size());
    if (!decoded)
        return ::testing::AssertionFailure() << "no readable golden " << golden << keepActual();
    if (decoded.width != frame.width || decoded.height != frame.height)
        return ::testing::AssertionFailure()
               << "the golden is " << decoded.width << " x " << decoded.height << ", the frame "
               << frame.width << " x " << frame.height << keepActual();
    int differing = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            auto want = static_cast<std::uint32_t>(decoded.pixels[y * frame.width + x]);
            std::uint32_t got = frame.pixel(x, y);
            int off = 0;
            // Shifts 0, 8 and 16 cover the three low bytes, and the top byte is never compared.
            // Example: want 0x102030 and got 0x10202A differ by 6.
            for (int shift = 0; shift <= 16; shift += 8)
                off = std::max(off, std::abs(static_cast<int>((want >> shift) & 0xFF) -
                                             static_cast<int>((got >> shift) & 0xFF)));
            worst = std::max(worst, off);
            // The post-increment records a position only for the first pixel beyond tolerance,
            // while differing counts all of them.
            if (off > tolerance && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    if (differing > allowedPixels)
        return ::testing::AssertionFailure()
               << differing << " pixels differ from " << golden << " by more than " << tolerance
               << " (the first at " << firstX << ", " << firstY << "; the largest difference " << worst << ")"
               << keepActual();
    return ::testing::AssertionSuccess();
}

} // namespace testing_support

// The paths-* test scenes through krox_m3gview on the OpenGL ES path and with
// --software: each frame matches its golden image, and the two frames of a scene differ
// only where this file says and why.
//
// Every scene's outlines may land one pixel apart: the software fills cover the
// pixels from floor(left edge) to floor(right edge) - 1 of each row from the top
// vertex's row, GL the pixels whose centres lie inside. What else differs is a
// difference the two paths keep (see README, "Where the two renderers differ").

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FrameGrabber.h"
#include "support/Golden.h"
#include "support/PngFixtures.h"
#include "support/RealClock.h"
#include "tools/bundle/TestScenes.h"

namespace fs = std::filesystem;
namespace paths = bundle::scenes::paths;

namespace {

class BothPathsTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-both-paths-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The scene's frame on one path, empty when the viewer failed.
    host::Frame frame(const std::string& scene, bool software) {
        const fs::path out = dir / (software ? "software" : "gl");
        fs::create_directories(out);
        std::string command = krox::test::killAfterPatience() + std::string(KROX_BINARY_DIR) +
                              "/tools/m3gview/krox_m3gview --out " + out.string() +
                              (software ? " --software " : " ") + std::string(KROX_BINARY_DIR) +
                              "/test-scenes/" + scene + ".m3g > /dev/null";
        host::Frame f;
        int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return f;
        std::vector<std::uint8_t> bytes = krox::test::readFile((out / "frame-0000.png").string());
        krox::test::LibpngImage png = krox::test::decodeWithLibpng(bytes.data(), bytes.size());
        if (!png.ok)
            return f;
        f.width = png.width;
        f.height = png.height;
        for (std::uint32_t p : png.argb)
            f.rgba.insert(f.rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xFF});
        return f;
    }

    // Pixels where a channel of the two frames differs by more than `tolerance`.
    static int differing(const host::Frame& a, const host::Frame& b, int tolerance) {
        int n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
            int off = 0;
            for (std::size_t c = 0; c < 3; ++c)
                off = std::max(off, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            n += off > tolerance;
        }
        return n;
    }

    // Both frames of `scene`, each checked against its golden.
    std::pair<host::Frame, host::Frame> frames(const std::string& scene) {
        host::Frame gl = frame(scene, false), software = frame(scene, true);
        EXPECT_FALSE(gl.empty()) << scene;
        EXPECT_FALSE(software.empty()) << scene;
        if (!gl.empty()) {
            EXPECT_TRUE(testing_support::matchesGolden(gl, scene + "-gl", 2));
        }
        if (!software.empty()) {
            EXPECT_TRUE(testing_support::matchesGolden(software, scene + "-software", 0));
        }
        return {gl, software};
    }

    fs::path dir;
};

// A Material without lights: GL switches lighting off and draws the vertex colour,
// the software path the emissive colour (each as its renderer says). Kept: the whole
// lit quad differs; the quad without a Material agrees but for its outline.
TEST_F(BothPathsTest, AMaterialWithoutLights) {
    auto [gl, software] = frames("paths-unlit-material");
    ASSERT_FALSE(gl.empty() || software.empty());
    const int x = 140, y = 160; // inside the quad with the Material
    EXPECT_EQ(gl.pixel(x, y) & 0xFFFFFF, paths::kVertexColor);
    EXPECT_EQ(software.pixel(x, y) & 0xFFFFFF, paths::kEmissive);
    EXPECT_EQ(gl.pixel(340, y), software.pixel(340, y)) << "the quad without a Material";
    // The lit quad (about 111 x 111 pixels) and the outlines of both.
    EXPECT_LE(differing(gl, software, 2), 112 * 112 + 2 * 4 * 112);
}

// The far plane: both paths keep what lies up to it. (GL's depth test used to drop
// the last part before it, which the 16-bit depth buffer stores as the cleared far
// depth.) Mended: only the outline, about one pixel of each of its four edges, differs.
TEST_F(BothPathsTest, TheFarPlane) {
    auto [gl, software] = frames("paths-far-plane");
    ASSERT_FALSE(gl.empty() || software.empty());
    EXPECT_LE(differing(gl, software, 2), 2 * 94 + 2 * 64);
}

// Cards from a texture atlas: the software fills sample each pixel where its row meets
// the left edge plus whole pixels, with no correction to the pixel's centre, so a
// card's edge pixels read the texel right on the cell's edge, which the rounding of
// the coordinates may take into the next cell (the red card's left edge shows the
// white cell); GL samples at pixel centres, inside the cell. Kept: the outline of each
// card (about 100 x 110 pixels) may differ by a pixel, and is where the seam lies.
TEST_F(BothPathsTest, CardsFromATextureAtlas) {
    auto [gl, software] = frames("paths-atlas-edges");
    ASSERT_FALSE(gl.empty() || software.empty());
    const int red = 237, left = 194; // the red card's middle and its left edge's column
    // (Textures modulate the white vertex colour: 255 comes out 254 on the software path.)
    EXPECT_EQ(software.pixel(red, 160) & 0xF0F0F0, 0xF00000u);
    EXPECT_EQ(software.pixel(left, 160) & 0xF0F0F0, 0xF0F0F0u) << "the seam";
    EXPECT_EQ(gl.pixel(left + 1, 160) & 0xF0F0F0, 0xF00000u);
    EXPECT_LE(differing(gl, software, 2), 3 * (2 * 100 + 2 * 110));
}

// The clear colour: GL takes each channel as channel << 8 in 16.16, 1/256 short of the
// colour, and comes out one level lower where that rounds down (179 -> 178, 255 ->
// 254); the software path stores the colour itself. Kept: every pixel differs, by one
// level at most.
TEST_F(BothPathsTest, TheClearColour) {
    auto [gl, software] = frames("paths-clear-colour");
    ASSERT_FALSE(gl.empty() || software.empty());
    EXPECT_EQ(software.pixel(10, 10) & 0xFFFFFF, paths::kClearColor);
    EXPECT_EQ(differing(gl, software, 1), 0);
}

} // namespace

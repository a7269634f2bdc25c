// The headless game from start-up through the splash sequence: each splash image in
// the centre of its frames, the Start button once all four were shown, the black
// screen after a tap on it and then the menu load; leaving through the outro; and the
// developer keypad opened by its gesture, with the test-mode code giving the
// "TST true" banner, and not opened by a first press released too early.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "support/PngFixtures.h"
#include "support/RealClock.h"

namespace fs = std::filesystem;

namespace {

using krox::test::LibpngImage;

class SplashSequenceTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-splash-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "documents");
        binaryDir = KROX_BINARY_DIR;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs krox headless on the script; the exit status, the output in `output`.
    int run(const std::string& script, std::string* output) {
        std::ofstream(dir / "script.txt") << script;
        std::string command =
            krox::test::killAfterPatience() + binaryDir + "/shell/krox --headless --trace-views --script " +
            (dir / "script.txt").string() + " --documents " + (dir / "documents").string() +
            " --capture-dir " + (dir / "frames").string() + " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        output->assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static LibpngImage png(const fs::path& path) {
        std::vector<std::uint8_t> bytes = krox::test::readFile(path.string());
        return krox::test::decodeWithLibpng(bytes.data(), bytes.size());
    }
    LibpngImage frame(const std::string& name) const { return png(dir / "frames" / name); }
    LibpngImage splash(const std::string& name) const {
        return png(fs::path(binaryDir) / "shell" / "bundle" / name);
    }

    static std::uint32_t at(const LibpngImage& image, int x, int y) {
        return image.argb[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF;
    }
    static bool close(std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    }
    // The share (0-100) of a grid of the image's pixels that the frame shows where the
    // image lies when centred on the screen, within screen rows [y0, y1) and columns
    // [x0, x1) only.
    static int shown(const LibpngImage& f, const LibpngImage& image, int y0 = 0, int y1 = 320, int x0 = 0,
                     int x1 = 480, int centreY = 160) {
        const int left = 240 - image.width / 2, top = centreY - image.height / 2;
        int total = 0, same = 0;
        for (int y = 1; y < image.height; y += 7)
            for (int x = 1; x < image.width; x += 7) {
                if (top + y < y0 || top + y >= y1 || left + x < x0 || left + x >= x1)
                    continue;
                ++total;
                same += close(at(f, left + x, top + y), at(image, x, y));
            }
        return total == 0 ? 0 : 100 * same / total;
    }

    fs::path dir;
    std::string binaryDir;
};

TEST_F(SplashSequenceTest, FromStartUpThroughTheSplashesToTheMenuLoad) {
    std::string output;
    ASSERT_EQ(run("0 await SplashScreen 10\n"
                  "+1.5 capture splash-0.png\n"
                  "+3 capture splash-1.png\n"
                  "+3 capture splash-2.png\n"
                  "+3 capture splash-3.png\n"
                  "+3 capture start.png\n"
                  "+0.2 tap 240 300\n"
                  "+0.3 capture black.png\n"
                  "+0 await LoadMenuFirst 2\n"
                  "+0.1 quit\n",
                  &output),
              0)
        << output;
    EXPECT_NE(output.find("view 58 StartSplashShow\n"), std::string::npos) << output;
    EXPECT_NE(output.find("view 12 SplashScreen\n"), std::string::npos) << output;
    EXPECT_NE(output.find("view 13 SplashScreensShown\n"), std::string::npos) << output;
    const char* files[] = {"splash-zeb.png", "splash-vel.png", "splash-licensor.png", "splash-game.png"};
    for (int i = 0; i < 4; ++i) {
        LibpngImage f = frame("splash-" + std::to_string(i) + ".png");
        ASSERT_TRUE(f.ok) << f.error;
        LibpngImage image = splash(files[i]);
        ASSERT_TRUE(image.ok) << image.error;
        EXPECT_EQ(shown(f, image), 100) << files[i];
        // Black around an image smaller than the screen.
        const int left = 240 - image.width / 2, top = 160 - image.height / 2;
        if (left > 0) {
            EXPECT_EQ(at(f, left - 1, 160), 0u) << files[i];
        }
        if (top > 0) {
            EXPECT_EQ(at(f, 240, top - 1), 0u) << files[i];
        }
        // No Start button before all four were shown.
        if (i == 3) {
            EXPECT_EQ(shown(f, image, 284, 316), 100);
        }
    }
    // The Start button over the game's image, its label drawn on it.
    LibpngImage start = frame("start.png");
    LibpngImage game = splash("splash-game.png");
    EXPECT_EQ(shown(start, game, 0, 280), 100);
    EXPECT_LT(shown(start, game, 286, 314, 148, 332), 5);
    // A tap on it: the black screen, then the menu load.
    LibpngImage black = frame("black.png");
    for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {240, 160}, {240, 300}, {479, 319}})
        EXPECT_EQ(at(black, x, y), 0u) << x << "," << y;
    EXPECT_NE(output.find("view 95 LoadMenuFirst\n"), std::string::npos) << output;
}

// Leaving from the main menu: the outro's loading view, the outro with the publisher's
// logo in its band, and the end of the program five seconds later, before the
// script's last line.
TEST_F(SplashSequenceTest, QuittingFromTheMenuShowsTheOutroAndEnds) {
    std::string output;
    ASSERT_EQ(run("0 await SplashScreen 10\n"
                  "+12.5 tap 240 300\n" // Start
                  "+0 await MainMenu 5\n"
                  "+0.5 tap 240 247\n" // Exit, the menu's last item
                  "+0 await LoadOutro 2\n"
                  "+0 await Outro 5\n"
                  "+1 capture outro.png\n"
                  "+20 capture never.png\n",
                  &output),
              0)
        << output;
    LibpngImage outro = frame("outro.png");
    LibpngImage logo = splash("splash-zeb.png");
    EXPECT_EQ(shown(outro, logo, 0, 320, 0, 480, 108), 100);
    EXPECT_EQ(at(outro, 5, 5), 0u);
    EXPECT_EQ(at(outro, 5, 300), 0u);
    // The game ended the run: the last capture never came.
    EXPECT_FALSE(fs::exists(dir / "frames" / "never.png"));
    EXPECT_EQ(output.find("never.png"), std::string::npos) << output;
    EXPECT_EQ(output.find("view", output.find("view 22 Outro") + 1), std::string::npos) << output;
}

// The keypad's gesture in the top-left corner, then * 8 3 7 8 # and "ok" on it.
const char* kKeypadTaps = "+0.3 tap 127 204\n" // *
                          "+0.2 tap 239 158\n" // 8
                          "+0.2 tap 351 66\n"  // 3
                          "+0.2 tap 127 158\n" // 7
                          "+0.2 tap 239 158\n" // 8
                          "+0.2 tap 351 204\n" // #
                          "+0.2 tap 239 250\n" // ok
                          "+0.2 capture after.png\n"
                          "+0.2 quit\n";

TEST_F(SplashSequenceTest, TheKeypadGestureAndTheTestModeCode) {
    std::string output;
    ASSERT_EQ(run(std::string("0 await SplashScreen 10\n"
                              "+0.5 down 1 10 10\n"
                              "+1.7 up 1 10 10\n"
                              "+0.12 down 1 12 12\n"
                              "+0.12 up 1 12 12\n"
                              "+0.2 capture keypad.png\n") +
                      kKeypadTaps,
                  &output),
              0)
        << output;
    // The keypad over the splash: black cells with white labels.
    LibpngImage keypad = frame("keypad.png");
    EXPECT_EQ(at(keypad, 85, 150), 0u);        // cell "7", over the publisher's band
    EXPECT_EQ(at(keypad, 20, 150), 0x101018u); // the band beside the keypad
    int light = 0;
    for (int y = 56; y < 76; ++y)
        for (int x = 117; x < 137; ++x)
            light += at(keypad, x, y) == 0xFFFFFF;
    EXPECT_GT(light, 5) << "the label of cell 1";
    // The banner: "TST true" on white.
    LibpngImage after = frame("after.png");
    EXPECT_EQ(at(after, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(at(after, 474, 314), 0xFFFFFFu);
    int dark = 0;
    for (int y = 160; y < 180; ++y)
        for (int x = 200; x < 280; ++x)
            dark += at(after, x, y) < 0x404040;
    EXPECT_GT(dark, 30) << "the banner's text";
}

TEST_F(SplashSequenceTest, APressReleasedTooEarlyOpensNothing) {
    std::string output;
    // On the second splash, from its start to its end.
    ASSERT_EQ(run(std::string("0 await SplashScreen 10\n"
                              "+3.3 down 1 10 10\n"
                              "+0.6 up 1 10 10\n"
                              "+0.12 down 1 12 12\n"
                              "+0.12 up 1 12 12\n") +
                      kKeypadTaps,
                  &output),
              0)
        << output;
    // The second splash as it is: no keypad, no banner.
    LibpngImage after = frame("after.png");
    LibpngImage image = splash("splash-vel.png");
    EXPECT_EQ(shown(after, image), 100);
}

} // namespace

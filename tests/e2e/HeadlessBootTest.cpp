// The real game, headless: the krox program run on a script, and the same shell run
// in this process so its end state can be inspected.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Display.h"
#include "platform/Files.h"
#include "shell/Headless.h"
#include "shell/kroxAppDelegate.h"
#include "support/PngFixtures.h"

namespace fs = std::filesystem;

namespace {

class HeadlessBootTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-e2e-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "documents");
        binaryDir = KROX_BINARY_DIR;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs krox with the arguments; the exit status, or -1 when it did not exit.
    int krox(const std::string& arguments, std::string* output = nullptr) {
        std::string command = binaryDir + "/shell/krox " + arguments + " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(command.c_str());
        if (output) {
            std::ifstream in(dir / "out.txt");
            output->assign(std::istreambuf_iterator<char>(in), {});
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string binaryDir;
};

TEST_F(HeadlessBootTest, BootsCapturesAFrameAndQuits) {
    std::ofstream(dir / "boot.txt") << "# boot, let the first views run, capture a frame, quit\n"
                                       "1.0 capture boot.png\n"
                                       "1.5 quit\n";
    std::string output;
    ASSERT_EQ(krox("--headless --script " + (dir / "boot.txt").string() + " --documents " +
                       (dir / "documents").string() + " --capture-dir " + (dir / "frames").string(),
                   &output),
              0)
        << output;
    const fs::path frame = dir / "frames" / "boot.png";
    EXPECT_NE(output.find(frame.string()), std::string::npos) << output; // the written files are listed
    std::vector<std::uint8_t> png = krox::test::readFile(frame.string());
    krox::test::LibpngImage image = krox::test::decodeWithLibpng(png.data(), png.size());
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.width, 480);
    EXPECT_EQ(image.height, 320);
    // The first view is a white screen.
    for (auto [x, y] : {std::pair{0, 0}, {479, 0}, {0, 319}, {479, 319}, {240, 160}})
        EXPECT_EQ(image.argb[y * 480 + x], 0xFFFFFFFFu) << x << "," << y;
}

TEST_F(HeadlessBootTest, BadArgumentsAndScriptsAreRefused) {
    std::string output;
    EXPECT_EQ(krox("--frames 0", &output), 2);
    EXPECT_NE(output.find("--frames needs a count"), std::string::npos) << output;
    EXPECT_EQ(krox("--script x.txt", &output), 2); // needs --headless
    std::ofstream(dir / "bad.txt") << "1 tap 10 10\n2 explode\n";
    EXPECT_EQ(krox("--headless --script " + (dir / "bad.txt").string() + " --documents " +
                       (dir / "documents").string(),
                   &output),
              1);
    EXPECT_NE(output.find("line 2: unknown command \"explode\""), std::string::npos) << output;
    EXPECT_EQ(krox("--help", &output), 0);
    EXPECT_NE(output.find("--headless"), std::string::npos);
}

TEST_F(HeadlessBootTest, TheGameIsDestroyedAndFinalisedAtTheEnd) {
    host::PosixFiles files(std::string(binaryDir) + "/shell/bundle", (dir / "documents").string());
    host::Files::install(&files);
    shell::HeadlessOptions options;
    options.frames = 20;
    {
        shell::HeadlessApplication app(options);
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(app.presentedFrames(), 1);
    }
    host::Files::install(nullptr);
    EXPECT_TRUE(shell::kroxAppDelegate::_midlet == nullptr);
    EXPECT_TRUE(defaultpkg::AppZEBKROX::Instance == nullptr); // the statics are finalised
    EXPECT_TRUE(javax::microedition::lcdui::Display::_display == nullptr);
}

} // namespace

// krox_m3gview run headless on each test scene, on the OpenGL ES path and with
// --software: it writes one PNG per frame, which shows the scene's clear colour or
// background image and, for scenes with meshes, something drawn over it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/PngFixtures.h"

namespace fs = std::filesystem;

namespace {

class ModelViewerTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("krox-m3gview-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The exit status of krox_m3gview with the arguments (-1 when it did not exit).
    int view(const std::string& arguments, std::string* output = nullptr) {
        std::string command = "timeout 60 " + std::string(KROX_BINARY_DIR) + "/tools/m3gview/krox_m3gview " +
                              arguments + " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(command.c_str());
        if (output) {
            std::ifstream in(dir / "out.txt");
            output->assign(std::istreambuf_iterator<char>(in), {});
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    krox::test::LibpngImage frame(int index) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", index);
        std::vector<std::uint8_t> bytes = krox::test::readFile((dir / name).string());
        return krox::test::decodeWithLibpng(bytes.data(), bytes.size());
    }
    static std::string scene(const std::string& name) {
        return std::string(KROX_BINARY_DIR) + "/test-scenes/" + name + ".m3g";
    }

    fs::path dir;
};

TEST_F(ModelViewerTest, EachTestSceneIsShown) {
    struct Case {
        const char* scene;
        std::uint32_t corner; // 0xRRGGBB at (2, 2)
        bool drawsOverIt;
    } cases[] = {
        {"cube", 0x102030, true},      {"arm", 0x203040, true},
        {"sprite", 0xA0C0E0, false},   // the background image; sprites are the software path's
        {"character", 0x202428, true}, // no World: wrapped, framed, cleared dark grey
        {"every-type", 0, false},
    };
    for (const Case& c : cases)
        for (const char* path : {"", "--software "}) {
            std::string output;
            ASSERT_EQ(view("--out " + dir.string() + " " + path + scene(c.scene), &output), 0)
                << c.scene << path << ": " << output;
            krox::test::LibpngImage png = frame(0);
            ASSERT_TRUE(png.ok) << c.scene << ": " << png.error;
            EXPECT_EQ(png.width, 480);
            EXPECT_EQ(png.height, 320);
            if (c.corner) {
                EXPECT_EQ(png.argb[2 * 480 + 2] & 0xFFFFFF, c.corner) << c.scene;
            }
            if (c.drawsOverIt) {
                bool drawn = false;
                for (std::uint32_t pixel : png.argb)
                    drawn = drawn || (pixel & 0xFFFFFF) != c.corner;
                EXPECT_TRUE(drawn) << c.scene << path;
            }
        }
}

TEST_F(ModelViewerTest, FramesFollowTheAnimationAndBadInputIsSaid) {
    ASSERT_EQ(view("--out " + dir.string() + " --time 0 --frames 2 --step 500 " + scene("arm")), 0);
    krox::test::LibpngImage rest = frame(0), bent = frame(1);
    ASSERT_TRUE(rest.ok && bent.ok);
    EXPECT_NE(rest.argb, bent.argb) << "the arm bends between 0 and 500 ms";

    std::string output;
    EXPECT_EQ(view("--out " + dir.string() + " " + (dir / "missing.m3g").string(), &output), 1);
    EXPECT_NE(output.find("cannot open"), std::string::npos) << output;
    std::ofstream(dir / "junk.m3g") << "not an M3G file";
    EXPECT_EQ(view("--out " + dir.string() + " " + (dir / "junk.m3g").string(), &output), 1);
    EXPECT_EQ(view("--frames 0 " + scene("arm"), &output), 2);
    EXPECT_EQ(view("", &output), 2);
    EXPECT_EQ(view("--software --window " + scene("arm"), &output), 2);
}

} // namespace

// krox_m3gview run headless on each test scene and on files shaped as other tools'
// exporters write them, on the OpenGL ES path and with --software: it writes one PNG
// per frame, which shows the scene's clear colour or background image and, for scenes
// with meshes, something drawn over it. External references are found beside the file
// or under --bundle, and refused when they would leave those folders; a World without
// a camera is framed on its meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/PngFixtures.h"
#include "support/RealClock.h"
#include "tools/bundle/ExportedModels.h"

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

    // The exit status of krox_m3gview with the arguments (-1 when it did not exit), run
    // in `folder` when one is given.
    int view(const std::string& arguments, std::string* output = nullptr, const fs::path& folder = {}) {
        std::string command = (folder.empty() ? "" : "cd " + folder.string() + " && ") +
                              krox::test::killAfterPatience() + std::string(KROX_BINARY_DIR) +
                              "/tools/m3gview/krox_m3gview " + arguments + " > " +
                              (dir / "out.txt").string() + " 2>&1";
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
    // Pixels of frame 0 that differ from its corner (2, 2), -1 when it cannot be read.
    int drawnPixels() {
        krox::test::LibpngImage png = frame(0);
        if (!png.ok)
            return -1;
        int drawn = 0;
        for (std::uint32_t pixel : png.argb)
            drawn += (pixel & 0xFFFFFF) != (png.argb[2 * 480 + 2] & 0xFFFFFF);
        return drawn;
    }
    // The model's files written into dir/sub (the first, the M3G file, is returned);
    // files listed in `leaveOut` are not written.
    fs::path write(const bundle::exported::Model& model, const std::string& sub,
                   const std::vector<std::string>& leaveOut = {}) {
        fs::create_directories(dir / sub);
        for (const bundle::exported::ModelFile& file : model.files)
            if (std::find(leaveOut.begin(), leaveOut.end(), file.name) == leaveOut.end())
                std::ofstream(dir / sub / file.name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(file.bytes.data()),
                           std::streamsize(file.bytes.size()));
        return dir / sub / model.files.front().name;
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

// --out makes its folder, parents and all, as krox --capture-dir does; a path that
// cannot be a folder is said and fails the run.
TEST_F(ModelViewerTest, TheOutFolderIsMadeWhenMissing) {
    std::string output;
    const fs::path made = dir / "made" / "here";
    for (const char* path : {"", "--software "}) {
        fs::remove_all(dir / "made");
        ASSERT_EQ(view("--out " + made.string() + " " + path + scene("cube"), &output), 0) << path << output;
        EXPECT_TRUE(fs::is_regular_file(made / "frame-0000.png")) << path;
    }
    std::ofstream(dir / "a-file") << "not a folder";
    EXPECT_EQ(view("--out " + (dir / "a-file").string() + " " + scene("cube"), &output), 1);
    EXPECT_NE(output.find("cannot create the folder " + (dir / "a-file").string()), std::string::npos)
        << output;
}

TEST_F(ModelViewerTest, ExternalImagesAreFoundBesideTheFileOrInTheBundle) {
    const bundle::exported::Model crate = bundle::exported::crate();
    const std::string out = "--out " + dir.string() + " ";
    std::string output;

    // Beside the file, run from another folder with a relative path.
    write(crate, "model");
    fs::create_directories(dir / "elsewhere");
    ASSERT_EQ(view(out + "../model/crate.m3g", &output, dir / "elsewhere"), 0) << output;
    EXPECT_GT(drawnPixels(), 0);

    // Only in the --bundle folder.
    const fs::path alone = write(crate, "alone", {"crate.png"});
    write(crate, "textures", {"crate.m3g"});
    ASSERT_EQ(view(out + "--bundle " + (dir / "textures").string() + " " + alone.string(), &output), 0)
        << output;
    EXPECT_GT(drawnPixels(), 0);

    // In neither: refused, naming the image and where it was looked for.
    EXPECT_EQ(view(out + "--bundle " + (dir / "elsewhere").string() + " " + alone.string(), &output), 1);
    EXPECT_NE(output.find("\"crate.png\": no such resource"), std::string::npos) << output;
    EXPECT_NE(output.find((dir / "elsewhere").string()), std::string::npos) << output;
}

TEST_F(ModelViewerTest, AReferenceThatLeavesTheFolderIsRefused) {
    // Each would find an image were it followed: one in dir, one in the bundle's
    // sub-folder.
    write(bundle::exported::crate(), "", {"crate.m3g"});
    write(bundle::exported::crate(), "bundle/sub", {"crate.m3g"});
    for (const std::string& reference :
         std::vector<std::string>{"../crate.png", (dir / "crate.png").string(), "sub/crate.png",
                                  "file:crate.png", "http://example.org/crate.png"}) {
        const fs::path model = write(bundle::exported::crate(reference), "model", {"crate.png"});
        std::string output;
        EXPECT_EQ(
            view("--out " + dir.string() + " --bundle " + (dir / "bundle").string() + " " + model.string(),
                 &output),
            1)
            << reference;
        EXPECT_NE(output.find("\"" + reference + "\" is not a plain bundle name"), std::string::npos)
            << output;
    }
}

TEST_F(ModelViewerTest, AWorldWithoutACameraIsFramedOnItsMeshes) {
    // Two lights 400 units away and a camera 250 away do not count: the box of 2 units
    // fills a good part of the frame.
    const fs::path lamps = write(bundle::exported::models()[1], "lamps");
    std::string output;
    for (const char* path : {"", "--software "}) {
        ASSERT_EQ(view("--out " + dir.string() + " " + path + lamps.string(), &output), 0) << output;
        EXPECT_GE(drawnPixels(), 480 * 320 / 10) << path;
    }
}

TEST_F(ModelViewerTest, FilesOfOtherExportersAreShownOnBothPaths) {
    for (const bundle::exported::Model& model : bundle::exported::models()) {
        const fs::path file = write(model, model.name);
        for (const char* path : {"", "--software "}) {
            std::string output;
            ASSERT_EQ(view("--out " + dir.string() + " " + path + file.string(), &output), 0)
                << model.name << " (" << model.what << ") " << path << ": " << output;
            EXPECT_GT(drawnPixels(), 100) << model.name << " " << path;
        }
    }
}

} // namespace

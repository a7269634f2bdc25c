// The picture at the top of README.md is what scripts/picture makes today: the headless
// game on shell/demo/picture.txt, its contact sheet compared with the committed
// shell/demo/picture.png pixel for pixel (the virtual clock and Mesa's software
// renderer give the same frames every run).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "support/PngFixtures.h"
#include "support/RealClock.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// Runs the headless game on the picture script from the source folder, writes the contact sheet
// into the build folder, and compares it with the committed picture pixel for pixel.
TEST(ReadmePictureTest, TheCommittedPictureIsWhatScriptsPictureMakes) {
    const fs::path source = KROX_SOURCE_DIR;
    // The run below is scripts/picture's, but for where the sheet goes.
    std::ifstream in(source / "scripts" / "picture");
    const std::string pictureScript(std::istreambuf_iterator<char>(in), {});
    // Both checks keep this test's run in step with scripts/picture: if that script runs another
    // script or writes its sheet elsewhere, the test stops here.
    ASSERT_NE(pictureScript.find("build/shell/krox --headless --script shell/demo/picture.txt "),
              std::string::npos)
        << "scripts/picture runs another script";
    ASSERT_NE(pictureScript.find("--contact-sheet shell/demo/picture.png"), std::string::npos);

    testing_support::TempDirectory work("readme-picture");
    const fs::path made = fs::path(KROX_BINARY_DIR) / "readme-picture.png";
    // Removing an earlier sheet means one left by a previous run cannot be compared in place of
    // this run's.
    fs::remove(made);
    // The documents and frames go into the temporary folder, so the run writes nothing into the
    // source tree beside the sheet.
    const std::string command = "cd " + source.string() + " && " + krox::test::killAfterPatience() +
                                KROX_BINARY_DIR + "/shell/krox --headless --script shell/demo/picture.txt" +
                                " --documents " + (work.path() / "documents").string() + " --capture-dir " +
                                (work.path() / "frames").string() + " --contact-sheet " + made.string() +
                                " > " + (work.path() / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(work.path() / "out.txt");
    // On failure the message carries the program's combined output.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << std::string(std::istreambuf_iterator<char>(log), {});

    const std::vector<std::uint8_t> committedBytes =
                                        krox::test::readFile((source / "shell/demo/picture.png").string()),
                                    madeBytes = krox::test::readFile(made.string());
    const krox::test::LibpngImage committed = krox::test::decodeWithLibpng(committedBytes.data(),
                                                                           committedBytes.size()),
                                  now = krox::test::decodeWithLibpng(madeBytes.data(), madeBytes.size());
    ASSERT_TRUE(committed.ok) << committed.error;
    ASSERT_TRUE(now.ok) << now.error;
    // This is appended to each size or pixel mismatch, pointing at the new sheet and at how to
    // replace the committed one.
    const std::string remake = "; the picture made now is " + made.string() +
                               ": run scripts/picture, look at the picture and commit it";
    // Sizes are checked first, so the pixel loop compares images of the same dimensions.
    ASSERT_EQ(now.width, committed.width) << remake;
    ASSERT_EQ(now.height, committed.height) << remake;
    int differing = 0;
    // Each differing ARGB pixel counts once, so a single changed pixel gives 1 and fails the test.
    for (std::size_t i = 0; i < now.argb.size(); ++i)
        differing += now.argb[i] != committed.argb[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels of shell/demo/picture.png differ" << remake;
}

} // namespace

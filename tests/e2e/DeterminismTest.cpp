// Headless runs are deterministic: the krox program run twice on one script writes the
// same frames, byte for byte: a short script of touches, an audio interruption and a
// focus change captured every frame; and the way from the boot into the tutorial
// match, the 3D frame among them, captured every half second from the match's opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `script` twice, each in a fresh folder (so neither sees the other's saves), and
// expects the same frames, at least `least` of them. `extra` goes on the command line.
void expectTheSameFramesTwice(const std::string& name, const std::string& script, std::size_t least,
                              const std::string& extra) {
    const fs::path dir =
        fs::temp_directory_path() / ("krox-determinism-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::vector<fs::path>> runs;
    for (const char* run : {"a", "b"}) {
        const fs::path frames = dir / run;
        std::string command = std::string(KROX_BINARY_DIR) + "/shell/krox --headless --script " +
                              (dir / "script.txt").string() + " --documents " +
                              (dir / run / "documents").string() + " --capture-dir " + frames.string() +
                              extra + " > " + (dir / run).string() + ".log 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << readBytes(dir / (std::string(run) + ".log"));
        std::vector<fs::path> written;
        for (const auto& entry : fs::directory_iterator(frames))
            if (entry.path().extension() == ".png")
                written.push_back(entry.path().filename());
        std::sort(written.begin(), written.end());
        runs.push_back(written);
    }
    ASSERT_EQ(runs[0], runs[1]);
    ASSERT_GE(runs[0].size(), least);
    for (const fs::path& frame : runs[0])
        EXPECT_TRUE(readBytes(dir / "a" / frame) == readBytes(dir / "b" / frame)) << frame << " differs";
    fs::remove_all(dir);
}

TEST(DeterminismTest, OneScriptGivesTheSameFramesTwice) {
    expectTheSameFramesTwice("touches",
                             "0.5 tap 240 160\n"
                             "0.8 down 1 100 100\n"
                             "0.9 move 1 140 120\n"
                             "1.0 up 1 140 120\n"
                             "1.1 capture touched.png\n"
                             "1.2 interrupt begin\n"
                             "1.3 interrupt end\n"
                             "1.4 resign\n"
                             "1.5 activate\n"
                             "2.8 quit\n",
                             21, // a frame every 60 ms, and the capture
                             " --capture-every 1");
}

// Play, Tutorial, Tutorial 2 (shell/TapPositions.h's menu rows), then half a second
// apart through the opening and eight seconds of the match and its dialogues.
TEST(DeterminismTest, TheTutorialMatchGivesTheSameFramesTwice) {
    std::string script = "0 await SplashScreen 10\n"
                         "+13 tap 240 300\n"
                         "+0 await MainMenu 30\n"
                         "+0.5 tap 240 72\n"
                         "+0 await GameModeMenu 10\n"
                         "+0.5 tap 240 226\n"
                         "+0 await TutorialSelect 10\n"
                         "+0.5 tap 240 160\n"
                         "+0 await OpenGame 30\n";
    for (int i = 0; i < 20; ++i)
        script += "+0.5 capture tutorial-" + std::to_string(i) + ".png\n";
    script += "+0.1 quit\n";
    expectTheSameFramesTwice("tutorial", script, 20, "");
}

} // namespace

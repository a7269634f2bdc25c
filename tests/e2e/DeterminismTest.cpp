// Headless runs are deterministic: the krox program run twice on one script (touches,
// an audio interruption, a focus change) writes the same frames, byte for byte.

#include <gtest/gtest.h>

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

TEST(DeterminismTest, OneScriptGivesTheSameFramesTwice) {
    const fs::path dir = fs::temp_directory_path() / ("krox-determinism-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "0.5 tap 240 160\n"
                                         "0.8 down 1 100 100\n"
                                         "0.9 move 1 140 120\n"
                                         "1.0 up 1 140 120\n"
                                         "1.1 capture touched.png\n"
                                         "1.2 interrupt begin\n"
                                         "1.3 interrupt end\n"
                                         "1.4 resign\n"
                                         "1.5 activate\n"
                                         "2.8 quit\n";
    std::vector<std::vector<fs::path>> runs;
    for (const char* run : {"a", "b"}) {
        const fs::path frames = dir / run;
        // Each run saves into a fresh folder, so neither sees the other's saves.
        std::string command = std::string(KROX_BINARY_DIR) + "/shell/krox --headless --script " +
                              (dir / "script.txt").string() + " --documents " +
                              (dir / run / "documents").string() + " --capture-dir " + frames.string() +
                              " --capture-every 1 > " + (dir / run).string() + ".log 2>&1";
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
    ASSERT_GT(runs[0].size(), 20u); // a frame every 60 ms, and the capture
    for (const fs::path& name : runs[0])
        EXPECT_TRUE(readBytes(dir / "a" / name) == readBytes(dir / "b" / name)) << name << " differs";
    fs::remove_all(dir);
}

} // namespace

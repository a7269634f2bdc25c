// The examples of README.md and CONTRIBUTING.md run as a reader would run them: every
// script they show (a fenced block whose info string is "krox-script <file name>") is
// written under its name into a fresh folder, and every headless krox or
// krox_m3gview command of their `sh` blocks runs there, with only the build folder
// (`build/`) taken from this build and the save folder kept out of the user's. Each
// command must succeed, each script must be run by one of them, and each capture a
// script names must be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FencedBlock {
    std::string document;
    std::string info; // the words after the opening fence
    std::vector<std::string> lines;
};

std::vector<FencedBlock> fencedBlocks(const std::string& document) {
    std::ifstream in(fs::path(KROX_SOURCE_DIR) / document);
    std::vector<FencedBlock> blocks;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (!inside)
                blocks.push_back({document, line.substr(3), {}});
            inside = !inside;
        } else if (inside) {
            blocks.back().lines.push_back(line);
        }
    }
    return blocks;
}

// The shell command lines of a block, continuation lines joined.
std::vector<std::string> commandLines(const FencedBlock& block) {
    std::vector<std::string> out;
    std::string pending;
    for (const std::string& line : block.lines) {
        pending += line;
        if (!pending.empty() && pending.back() == '\\') {
            pending.pop_back();
            continue;
        }
        out.push_back(pending);
        pending.clear();
    }
    return out;
}

// The build folders the documents name: the test build's and scripts/run's.
constexpr const char* kBuildFolders[] = {"build/", "build-release/"};

// A build folder at the start of a word becomes this build's folder.
std::string inThisBuild(const std::string& command) {
    std::string out;
    for (std::size_t i = 0; i < command.size(); ++i) {
        bool replaced = false;
        for (std::string folder : kBuildFolders)
            if (!replaced && command.compare(i, folder.size(), folder) == 0 &&
                (i == 0 || command[i - 1] == ' ')) {
                out += std::string(KROX_BINARY_DIR) + "/";
                i += folder.size() - 1;
                replaced = true;
            }
        if (!replaced)
            out += command[i];
    }
    return out;
}

// Headless krox runs and the model viewer's frames; nothing that opens a window.
bool runsHeadless(const std::string& command) {
    for (std::string folder : kBuildFolders) {
        const bool krox =
            command.rfind(folder + "shell/krox ", 0) == 0 && command.find("--headless") != std::string::npos;
        const bool viewer = command.rfind(folder + "tools/m3gview/krox_m3gview ", 0) == 0 &&
                            command.find("--window") == std::string::npos;
        if (krox || viewer)
            return true;
    }
    return false;
}

// The files a script's captures write: `<time> capture <file>`, and a rule's first.
std::vector<std::string> capturedFiles(const FencedBlock& script) {
    std::vector<std::string> files;
    for (const std::string& line : script.lines) {
        std::istringstream words(line);
        std::string time, command, file;
        if (words >> time >> command >> file && command == "capture")
            files.push_back(file);
        // A rule's capture: <time> on <View> [after <s>] [every <s>] capture <name>
        // writes <name>-1.png at its first firing.
        const std::size_t rule = line.find(" capture ");
        if (command == "on" && rule != std::string::npos)
            files.push_back(line.substr(rule + 9) + "-1.png");
    }
    return files;
}

// The --capture-dir of the first command that runs `script` ("" when it has none),
// nothing when no command runs it.
std::optional<std::string> captureDirOfARun(const std::string& script,
                                            const std::vector<FencedBlock>& shells) {
    for (const FencedBlock& block : shells)
        for (const std::string& command : commandLines(block)) {
            if (!runsHeadless(command))
                continue;
            std::istringstream words(command);
            const std::vector<std::string> args{std::istream_iterator<std::string>(words), {}};
            bool runsScript = false;
            std::string captureDir;
            for (std::size_t i = 0; i + 1 < args.size(); ++i) {
                runsScript = runsScript || (args[i] == "--script" && args[i + 1] == script);
                if (args[i] == "--capture-dir")
                    captureDir = args[i + 1];
            }
            if (runsScript)
                return captureDir;
        }
    return std::nullopt;
}

TEST(ReadmeExamplesTest, EveryScriptAndCommandRunsAsWritten) {
    const fs::path dir = fs::temp_directory_path() / ("krox-readme-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    std::vector<FencedBlock> scripts, shells;
    for (const char* document : {"README.md", "CONTRIBUTING.md"})
        for (FencedBlock& block : fencedBlocks(document)) {
            if (block.info.rfind("krox-script ", 0) == 0)
                scripts.push_back(block);
            else if (block.info == "sh")
                shells.push_back(block);
        }
    ASSERT_FALSE(scripts.empty()) << "README.md shows no script";
    for (const FencedBlock& script : scripts) {
        std::ofstream out(dir / script.info.substr(12));
        for (const std::string& line : script.lines)
            out << line << '\n';
    }

    int ran = 0;
    for (const FencedBlock& block : shells)
        for (const std::string& command : commandLines(block)) {
            if (!runsHeadless(command))
                continue;
            ++ran;
            const std::string line = "cd " + dir.string() + " && XDG_DATA_HOME=" + (dir / "data").string() +
                                     " timeout 300 " + inThisBuild(command) + " > " +
                                     (dir / "out.txt").string() + " 2>&1";
            const int status = std::system(line.c_str());
            std::ifstream in(dir / "out.txt");
            const std::string output{std::istreambuf_iterator<char>(in), {}};
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << block.document << ": " << command << "\n"
                << output;
        }
    EXPECT_GT(ran, 0) << "no command of the documents was run";

    // Each script was run, and wrote what it captures in the folder its command named.
    for (const FencedBlock& script : scripts) {
        const std::string name = script.info.substr(12);
        std::optional<std::string> captureDir = captureDirOfARun(name, shells);
        if (!captureDir) {
            ADD_FAILURE() << script.document << " shows " << name << " but none of its commands runs it";
            continue;
        }
        for (const std::string& file : capturedFiles(script))
            EXPECT_TRUE(fs::is_regular_file(dir / *captureDir / file)) << name << " did not write " << file;
    }
    fs::remove_all(dir);
}

} // namespace

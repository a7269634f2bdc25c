// krox: the game. In a window when a display exists; with --headless on the virtual
// clock, driven by a script of timed touches and writing frames as PNG.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/Files.h"
#include "shell/Application.h"
#include "shell/Headless.h"
#include "shell/Script.h"

namespace {

const char* kUsage = "usage: krox [options]\n"
                     "\n"
                     "Starts the game in a 480 x 320 window (scaled up on large screens). Touch with the\n"
                     "mouse; the arrow keys tilt the accelerometer; leaving the window pauses the game.\n"
                     "\n"
                     "options:\n"
                     "  --headless          run without a display on a virtual clock (60 ms per frame,\n"
                     "                      no waiting), with silent audio (see --record-audio); ends\n"
                     "                      after --frames, at the script's quit or when the game quits\n"
                     "                      (default: 100 frames)\n"
                     "  --script FILE       headless: timed commands, one per line:\n"
                     "                        <seconds> tap <x> <y>\n"
                     "                        <seconds> down|move|up <id> <x> <y>\n"
                     "                        <seconds> cancel <id>\n"
                     "                        <seconds> capture <file.png>   (the next presented frame)\n"
                     "                        <seconds> resign | activate    (focus lost / regained)\n"
                     "                        <seconds> interrupt begin|end  (an audio interruption)\n"
                     "                        <seconds> quit\n"
                     "                      coordinates are landscape screen pixels; '#' starts a comment\n"
                     "  --frames N          headless: stop after N presented frames\n"
                     "  --capture-dir DIR   headless: where captures go; with --capture-every, also\n"
                     "                      every N-th presented frame as frame-NNNNN.png\n"
                     "  --capture-every N   headless: see --capture-dir\n"
                     "  --record-audio FILE headless: write everything the game played, all sounds\n"
                     "                      mixed, as a WAV file (16-bit mono, 22,050 Hz) covering the\n"
                     "                      whole run from its start\n"
                     "  --bundle DIR        the game's resources (default: the bundle built beside krox)\n"
                     "  --documents DIR     where saves go (default: $XDG_DATA_HOME/krox)\n"
                     "  --scale N           window: whole scale factor (default: the largest that fits)\n"
                     "  --help              this text\n";

bool parseCount(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno || !*text || *end || value < 1 || value > 1000000)
        return false;
    out = static_cast<int>(value);
    return true;
}

int usageError(const std::string& why) {
    std::fprintf(stderr, "krox: %s\n\n%s", why.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string scriptPath, bundle = host::Files::defaultBundleDirectory(),
                            documents = host::Files::defaultDocumentsDirectory();
    shell::HeadlessOptions options;
    int scale = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--script") {
            if (!value(v))
                return usageError("--script needs a file");
            scriptPath = v;
        } else if (arg == "--frames") {
            if (!value(v) || !parseCount(v, options.frames))
                return usageError("--frames needs a count of 1 or more");
        } else if (arg == "--capture-dir") {
            if (!value(v))
                return usageError("--capture-dir needs a directory");
            options.captureDir = v;
        } else if (arg == "--capture-every") {
            if (!value(v) || !parseCount(v, options.captureEvery))
                return usageError("--capture-every needs a count of 1 or more");
        } else if (arg == "--record-audio") {
            if (!value(v))
                return usageError("--record-audio needs a file");
            options.recordAudio = v;
        } else if (arg == "--bundle") {
            if (!value(v))
                return usageError("--bundle needs a directory");
            bundle = v;
        } else if (arg == "--documents") {
            if (!value(v))
                return usageError("--documents needs a directory");
            documents = v;
        } else if (arg == "--scale") {
            if (!value(v) || !parseCount(v, scale))
                return usageError("--scale needs a whole factor of 1 or more");
        } else {
            return usageError("unknown option " + arg);
        }
    }
    if (!headless && (!scriptPath.empty() || options.frames || !options.captureDir.empty() ||
                      !options.recordAudio.empty()))
        return usageError("--script, --frames, --capture-dir and --record-audio need --headless");

    if (!host::makeDirectories(documents)) {
        std::fprintf(stderr, "krox: cannot create the documents folder %s\n", documents.c_str());
        return 1;
    }
    if (!options.captureDir.empty() && !host::makeDirectories(options.captureDir)) {
        std::fprintf(stderr, "krox: cannot create the capture folder %s\n", options.captureDir.c_str());
        return 1;
    }
    host::PosixFiles files(bundle, documents);
    host::Files::install(&files);

    int status;
    if (headless) {
        if (!scriptPath.empty()) {
            std::ifstream in(scriptPath);
            if (!in) {
                std::fprintf(stderr, "krox: cannot read the script %s\n", scriptPath.c_str());
                return 1;
            }
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            options.script = shell::parseScript(text.str(), &error);
            if (!error.empty()) {
                std::fprintf(stderr, "krox: %s: %s\n", scriptPath.c_str(), error.c_str());
                return 1;
            }
        }
        if (options.script.empty() && options.frames == 0)
            options.frames = 100;
        shell::HeadlessApplication app(options);
        status = app.run();
        for (const std::string& path : app.written())
            std::printf("%s\n", path.c_str());
    } else {
        shell::WindowedApplication app(scale);
        status = app.run();
    }
    host::Files::install(nullptr);
    return status;
}

// Start-up of the headless game: from launch (static initialisation, the MIDlet's
// start, the database, the first view) to the first presented frame, and to the end
// of the platform initialisation (trigger 91); then termination. Wall time per start,
// on the virtual clock, so no waiting is counted.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Main.h"
#include "defaultpkg/AppZEBKROX.h"
#include "platform/Files.h"
#include "shell/Headless.h"

namespace {

void startup(benchmark::State& state) {
    const std::string documents = "/tmp/krox-bench-startup-" + std::to_string(::getpid());
    host::PosixFiles files(std::string(KROX_BINARY_DIR) + "/shell/bundle", documents);
    host::Files::install(&files);
    shell::HeadlessOptions options;
    options.frames = 1;
    for (auto _ : state) {
        shell::HeadlessApplication app(options);
        if (app.run() != 0 || app.presentedFrames() != 1) {
            state.SkipWithError("the game did not present its first frame");
            break;
        }
    }
    host::Files::install(nullptr);
    std::filesystem::remove_all(documents);
}
BENCHMARK(startup)->Unit(benchmark::kMillisecond);

// From launch to trigger 91: the staged platform initialisation with the whole load
// of resource group 1 (every string, sprite and sound of the sample bundle). Reports
// the frames presented and the game's (virtual) milliseconds alongside the wall time.
void startupToPlatformInitialized(benchmark::State& state) {
    const std::string documents = "/tmp/krox-bench-startup-" + std::to_string(::getpid());
    host::PosixFiles files(std::string(KROX_BINARY_DIR) + "/shell/bundle", documents);
    host::Files::install(&files);
    shell::HeadlessOptions options;
    options.stopWhen = [] { return defaultpkg::AppZEBKROX::_platformInitialized; };
    options.frames = 1000;
    int frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        shell::HeadlessApplication app(options);
        app.run();
        frames = app.presentedFrames();
        seconds = app.presentedSeconds();
        if (frames >= options.frames) {
            state.SkipWithError("the platform initialisation did not finish");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.counters["game_ms"] = seconds * 1000.0;
    host::Files::install(nullptr);
    std::filesystem::remove_all(documents);
}
BENCHMARK(startupToPlatformInitialized)->Unit(benchmark::kMillisecond);

} // namespace

KROX_BENCHMARK_MAIN()

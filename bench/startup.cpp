// Start-up of the headless game: from launch (static initialisation, the MIDlet's
// start, the database, the first view) to the first presented frame, then
// termination. Wall time per start, on the virtual clock, so no waiting is counted.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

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

} // namespace

BENCHMARK_MAIN();

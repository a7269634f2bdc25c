// What a frame of the match view costs the main thread: the game in process, headless
// as bench/startup.cpp runs it, booted and taken through the menus into a fixed match
// (standard rules, venue 0, difficulty 1, roster wrestlers 0 and 5, seed 1) by the
// autoplay pilot, which goes on playing the player's wrestler while the frames are
// measured. Warmed to the match view once per process; then each benchmark iteration
// is one frame of view 5 (KROX_MATCH_FRAMES of them, default 2000), timed on the main
// thread's CPU clock and split into:
//   logic   the frame up to the 3D pass: the pointer update and operation 9 (the
//           match step with the controls and the AI), and the camera;
//   3D      the pass from bindTarget to releaseTarget (paintGameM3G's submission);
//   2D      the rest of the frame's painting and the present;
//   GL      the thread CPU time spent inside the GL library's draw, clear, flush,
//           finish and read-back calls, interposed here (not by the tests' recorder,
//           whose redundancy queries would distort the times); it is taken out of
//           the parts above and reported apart: it is not ours.
// Prints median and 99th percentile of each part and of logic + 2D + 3D, the worst
// frames, and the closing line.

#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Main.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/matchview/Pass3D.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "shell/Autoplay.h"
#include "shell/Headless.h"

namespace {

using A = defaultpkg::AppZEBKROX;

double cpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The current frame's marks.
struct Marks {
    bool on = false, in3D = false;
    double gl = 0, gl3D = 0, bind = -1, release = -1;
} marks;

void* realGL(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "match_frame: %s not found in the GL library\n", name);
        std::abort();
    }
    return f;
}

template <class F> void timedGL(F&& call) {
    if (!marks.on)
        return call();
    const double t = cpuMs();
    call();
    const double d = cpuMs() - t;
    marks.gl += d;
    if (marks.in3D)
        marks.gl3D += d;
}

// The 3D pass of the match frame, timed at its ends.
class TimedPass final : public defaultpkg::Pass3D {
public:
    void bindTarget(Ref<java::lang::Object> target, bool depthBuffer, std::int32_t hints) override {
        if (marks.on && marks.bind < 0)
            marks.bind = cpuMs();
        marks.in3D = true;
        Pass3D::bindTarget(target, depthBuffer, hints);
    }
    void releaseTarget() override {
        Pass3D::releaseTarget();
        marks.in3D = false;
        if (marks.on)
            marks.release = cpuMs();
    }
};

struct Sample {
    double logic, twoD, threeD, gl, gl3D, ours;
    int frame;
};

struct Run {
    shell::HeadlessApplication* app = nullptr;
    std::vector<Sample> samples;
    int frame = 0;
} run;

// One frame as the run loop's ticker makes it, 60 ms of virtual time on.
void matchFrame(benchmark::State& state) {
    auto& loop = static_cast<host::VirtualRunLoop&>(run.app->runLoop());
    TimedPass pass;
    defaultpkg::usePass3D(&pass);
    for (auto _ : state) {
        loop.virtualClock().advance(0.06);
        marks = Marks{};
        marks.on = true;
        const bool inMatch = A::_currentView == defaultpkg::View::Game;
        const double start = cpuMs();
        A::appCanvas->_repaintGraphics();
        const double end = cpuMs();
        marks.on = false;
        state.SetIterationTime((end - start) / 1e3);
        ++run.frame;
        if (!inMatch || marks.bind < 0 || marks.release < 0)
            continue; // a pause or the match's end: not a match frame
        Sample s;
        s.gl = marks.gl;
        s.gl3D = marks.gl3D;
        s.logic = marks.bind - start;
        s.threeD = marks.release - marks.bind - marks.gl3D;
        s.twoD = end - marks.release - (marks.gl - marks.gl3D);
        s.ours = s.logic + s.twoD + s.threeD;
        s.frame = run.frame;
        run.samples.push_back(s);
    }
    defaultpkg::usePass3D(nullptr);
    state.counters["match_frames"] = static_cast<double>(run.samples.size());
}

double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void report() {
    const std::vector<Sample>& all = run.samples;
    if (all.empty()) {
        std::printf("match frame: no frame of the match was measured\n");
        return;
    }
    auto column = [&](double Sample::*part) {
        std::vector<double> v;
        for (const Sample& s : all)
            v.push_back(s.*part);
        return v;
    };
    const struct {
        const char* name;
        double Sample::*part;
    } parts[] = {{"logic", &Sample::logic},   {"2D", &Sample::twoD},       {"3D submit", &Sample::threeD},
                 {"GL library", &Sample::gl}, {"GL in 3D", &Sample::gl3D}, {"ours", &Sample::ours}};
    std::printf("\n%zu match frames (ms of main-thread CPU per frame)\n", all.size());
    for (const auto& p : parts)
        std::printf("  %-10s median %6.3f  p99 %6.3f  max %6.3f\n", p.name, quantile(column(p.part), 0.5),
                    quantile(column(p.part), 0.99), quantile(column(p.part), 1.0));
    std::vector<Sample> worst = all;
    std::sort(worst.begin(), worst.end(), [](const Sample& a, const Sample& b) { return a.ours > b.ours; });
    std::printf("worst frames (frame: logic + 2D + 3D, GL):\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(5, worst.size()); ++i)
        std::printf("  %5d: %.3f + %.3f + %.3f, %.3f\n", worst[i].frame, worst[i].logic, worst[i].twoD,
                    worst[i].threeD, worst[i].gl);
    std::printf("match frame: logic + 2D + 3D submit %.3f ms median, %.3f ms p99; GL library %.3f ms; "
                "ours + GL / replay n/a\n",
                quantile(column(&Sample::ours), 0.5), quantile(column(&Sample::ours), 0.99),
                quantile(column(&Sample::gl), 0.5));
}

} // namespace

// The GL library's calls that do the drawing work, timed.
extern "C" {
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static auto f = reinterpret_cast<void (*)(GLenum, GLint, GLsizei)>(realGL("glDrawArrays"));
    timedGL([&] { f(mode, first, count); });
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static auto f =
        reinterpret_cast<void (*)(GLenum, GLsizei, GLenum, const void*)>(realGL("glDrawElements"));
    timedGL([&] { f(mode, count, type, indices); });
}
void glClear(GLbitfield mask) {
    static auto f = reinterpret_cast<void (*)(GLbitfield)>(realGL("glClear"));
    timedGL([&] { f(mask); });
}
void glFlush() {
    static auto f = reinterpret_cast<void (*)()>(realGL("glFlush"));
    timedGL([&] { f(); });
}
void glFinish() {
    static auto f = reinterpret_cast<void (*)()>(realGL("glFinish"));
    timedGL([&] { f(); });
}
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    static auto f = reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(
        realGL("glReadPixels"));
    timedGL([&] { f(x, y, width, height, format, type, pixels); });
}
}

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;
    const char* frames = std::getenv("KROX_MATCH_FRAMES");
    const int count = frames ? std::max(1, std::atoi(frames)) : 2000;
    benchmark::RegisterBenchmark("match_frame", matchFrame)
        ->Iterations(count)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    const std::string documents = "/tmp/krox-bench-match-" + std::to_string(::getpid());
    host::PosixFiles files(std::string(KROX_BINARY_DIR) + "/shell/bundle", documents);
    host::Files::install(&files);
    shell::AutoplayOptions pilot;
    pilot.seed = 1;
    pilot.setups = {{0, 0, 1, 0, 5}};
    pilot.readIntros = false;
    pilot.keepLastFrames = false;
    pilot.failureDir = documents + "/failure";
    shell::Autoplay autoplay(pilot);
    shell::HeadlessOptions options;
    autoplay.install(options);
    // Two seconds into the match the benchmarks run, inside the run loop, then it ends.
    int warm = 0;
    bool measured = false;
    const auto presented = options.framePresented;
    options.framePresented = [&] {
        presented();
        if (measured || A::_currentView != defaultpkg::View::Game ||
            A::matchState != A::MATCH_STATE_STARTED || ++warm < 34)
            return;
        measured = true;
        run.app->runLoop().addTimer(run.app->now(), 0, [] {
            benchmark::RunSpecifiedBenchmarks();
            report();
            run.app->stop(false);
        });
    };
    shell::HeadlessApplication app(options);
    autoplay.attach(app);
    run.app = &app;
    const int status = app.run();
    run.app = nullptr;
    benchmark::Shutdown();
    host::Files::install(nullptr);
    std::filesystem::remove_all(documents);
    if (!measured) {
        std::fprintf(stderr, "match_frame: the match view was not reached%s%s\n",
                     autoplay.failed() ? ": " : "", autoplay.failure().c_str());
        return 1;
    }
    return status;
}

// What a frame of the match view costs the main thread: the game in process, headless
// as bench/startup.cpp runs it, booted and taken through the menus into a fixed match
// (standard rules, venue 0, difficulty 1, roster wrestlers 0 and 5, seed 1) by the
// autoplay pilot, which goes on playing the player's wrestler while the frames are
// measured. Warmed to the match view once per process; then each benchmark iteration
// is one frame of view 5 (KROX_MATCH_FRAMES of them per repetition, default 2000),
// timed on the main thread's CPU clock and split into:
//   logic   the frame up to the 3D pass: the pointer update and operation 9 (the
//           match step with the controls and the AI), and the camera;
//   3D      the pass from bindTarget to releaseTarget (paintGameM3G's submission);
//   2D      the rest of the frame's painting and the present;
//   GL      the thread CPU time spent inside the GL library's draw, clear, flush,
//           finish and read-back calls, interposed here (replay/GLInterpose.cpp, not
//           the tests' recorder, whose redundancy queries would distort the times);
//           it is taken out of the parts above and reported apart: it is not ours.
// The peer, in the same run: before every 50th measured frame an extra frame, not
// measured, captures the GL calls of its 3D pass (bindTarget to releaseTarget) with
// the data they point at (replay/GLStream.h); right after it they are replayed from
// the state the pass began with as direct calls to the GL library, into a framebuffer
// of our own, timed like the frame (calls + GL); then the state the frame ended with is
// set back, so the game's frames go on as without the replay. The replay, the least any
// renderer pays to issue those calls, is set against the next measured frame's 3D pass
// (3D submit + GL in 3D): the ratio ours / replay.
// Between two frames the game's run loop runs the 60 ms as it would in the game, with
// only the game's own frame timer held (the benchmark paints the frame itself): the
// audio output's pump pulls the sound every 10 ms, fades go on. Where the match is
// left (its end, a pause the pilot takes) the game runs on by its own timer, not
// measured, until the pilot has it in a match again (the same set-up each time), so
// every repetition measures as many match frames as the first.
// Prints median and 99th percentile of each part and of logic + 2D + 3D over every
// repetition, the worst frames, the replayed frames, and the closing line (the ratio's
// median over every replay of every repetition, its p99 beside it).
//
// KROX_MATCH_HASHES=file writes a hash of every frame's pixels there, and
// KROX_MATCH_REPLAY=0 captures without replaying: two runs that differ only in the
// second show whether the replay disturbs the frames after it.

#include <benchmark/benchmark.h>

#include <GLES/gl.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Main.h"
#include "com/velmora/m3g/OpenGL.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/matchview/Pass3D.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "platform/gl.h"
#include "replay/GLSnapshot.h"
#include "replay/GLStream.h"
#include "replay/RealGL.h"
#include "shell/Autoplay.h"
#include "shell/Headless.h"
#include "shell/ShellServices.h"

namespace {

using A = defaultpkg::AppZEBKROX;
using bench::replay::cpuMs;
using bench::replay::glCalls;
using bench::replay::glClock;
using bench::replay::GLSnapshot;
using bench::replay::realGL;

// The current frame's marks.
struct Marks {
    bool on = false;
    double bind = -1, release = -1;
    std::uint64_t callsAtBind = 0, callsAtRelease = 0;
} marks;

// The extra frame's capture: opened at its first bindTarget, marked at each release.
struct Capturing {
    bool on = false, began = false;
    bench::replay::Capture capture;
    std::vector<std::uint8_t> passImage; // the framebuffer at the pass's end
} capturing;

// The colour buffer's pixels, RGBA.
void readPixels(std::vector<std::uint8_t>& into) {
    const GLint w = com::velmora::m3g::OpenGL::backingWidth, h = com::velmora::m3g::OpenGL::backingHeight;
    into.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    realGL().glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
}

// The 3D pass of the match frame, timed at its ends.
class TimedPass final : public defaultpkg::Pass3D {
public:
    void bindTarget(Ref<java::lang::Object> target, bool depthBuffer, std::int32_t hints) override {
        if (capturing.on && !capturing.began) {
            capturing.began = true;
            capturing.capture.begin();
        }
        if (marks.on && marks.bind < 0) {
            marks.bind = cpuMs();
            marks.callsAtBind = glCalls;
        }
        glClock.in3D = true;
        Pass3D::bindTarget(target, depthBuffer, hints);
    }
    void releaseTarget() override {
        Pass3D::releaseTarget();
        glClock.in3D = false;
        if (marks.on) {
            marks.release = cpuMs();
            marks.callsAtRelease = glCalls;
        }
        if (capturing.began) {
            capturing.capture.mark();
            readPixels(capturing.passImage);
        }
    }
};

struct Sample {
    double logic, twoD, threeD, gl, gl3D, ours;
    int frame;
    std::uint64_t calls3D;
};

// A replayed frame and the measured frame after it.
struct Replayed {
    int frame;
    std::size_t calls, added;
    double total, gl;
    std::size_t copied;
    double differingPixels; // share of the pass's image the replay drew otherwise
    Sample next;
};

struct Run {
    shell::HeadlessApplication* app = nullptr;
    std::vector<Sample> samples;
    int frame = 0;
    long iteration = 0;
    bool replay = true;
    std::FILE* hashes = nullptr;
    GLuint framebuffer = 0, renderbuffers[2] = {};
    std::vector<Replayed> replays;
    bool pending = false; // the last replay awaits its measured frame
    std::vector<std::string> dropped;
    std::vector<std::string> stateFaults;
    std::string firstStream; // the calls of the first replayed pass, by function
    int repetitions = 0;
    shell::Autoplay* autoplay = nullptr;
} run;

constexpr long kCaptureEvery = 50;

// The framebuffer the replays draw into: the screen's size and formats.
GLuint replayFramebuffer() {
    if (run.framebuffer)
        return run.framebuffer;
    namespace gl = host::gl;
    const GLint w = com::velmora::m3g::OpenGL::backingWidth, h = com::velmora::m3g::OpenGL::backingHeight;
    GLint framebuffer = 0, renderbuffer = 0;
    realGL().glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
    realGL().glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &renderbuffer);
    gl::glGenFramebuffersOES(1, &run.framebuffer);
    gl::glGenRenderbuffersOES(2, run.renderbuffers);
    gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, run.framebuffer);
    gl::glBindRenderbufferOES(GL_RENDERBUFFER_OES, run.renderbuffers[0]);
    gl::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, gl::extensions().rgb8 ? GL_RGB8_OES : GL_RGB565_OES, w,
                                 h);
    gl::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     run.renderbuffers[0]);
    gl::glBindRenderbufferOES(GL_RENDERBUFFER_OES, run.renderbuffers[1]);
    gl::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, w, h);
    gl::glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                     run.renderbuffers[1]);
    if (gl::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
        std::fprintf(stderr, "match_frame: the replay's framebuffer is incomplete\n");
        std::abort();
    }
    gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    gl::glBindRenderbufferOES(GL_RENDERBUFFER_OES, static_cast<GLuint>(renderbuffer));
    return run.framebuffer;
}

void writeHash() {
    if (!run.hashes)
        return;
    std::vector<std::uint8_t> pixels;
    readPixels(pixels);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : pixels)
        h = (h ^ b) * 1099511628211ull;
    std::fprintf(run.hashes, "%d %016llx\n", run.frame, static_cast<unsigned long long>(h));
}

bool matchRunning() {
    return A::_currentView == defaultpkg::View::Game && A::matchState == A::MATCH_STATE_STARTED;
}

// The 60 ms up to the next frame, run as the game's run loop runs them (the audio
// output's pump, fades, the pilot's timers) with the game's frame timer held. Out of a
// match, the game first runs on by its own timer until it is in one again.
// False when the pilot failed or no match came back within ten minutes of game time.
bool untilNextFrame(host::VirtualRunLoop& loop) {
    for (double waited = 0; !matchRunning(); waited += 0.06) {
        if (run.autoplay->failed() || waited > 600)
            return false;
        loop.runFor(0.06);
    }
    shell::beginIgnoringTimer();
    loop.runFor(0.06);
    shell::endIgnoringTimer();
    return true;
}

// An extra frame, not measured: its 3D pass captured, then replayed.
bool captureFrame(host::VirtualRunLoop& loop) {
    if (!untilNextFrame(loop))
        return false;
    const bool inMatch = A::_currentView == defaultpkg::View::Game;
    capturing.on = true;
    capturing.began = false;
    A::appCanvas->_repaintGraphics();
    capturing.on = false;
    capturing.capture.end();
    const bool began = capturing.began;
    capturing.began = false;
    ++run.frame;
    writeHash();
    if (!inMatch || !began)
        return true;
    bench::replay::Capture& capture = capturing.capture;
    if (!capture.replayable()) {
        run.dropped.push_back(std::to_string(run.frame) + ": " + capture.why());
        return true;
    }
    if (!run.replay)
        return true;
    const GLuint target = replayFramebuffer();
    const GLSnapshot ended = GLSnapshot::take();
    Replayed r{};
    r.frame = run.frame;
    r.added = capture.addedCalls();
    r.calls = capture.calls() - r.added;
    r.copied = capture.copiedBytes();
    capture.replay(static_cast<GLint>(target), &r.total, &r.gl);
    std::vector<std::uint8_t> image;
    readPixels(image);
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < image.size() && image.size() == capturing.passImage.size(); i += 4)
        differing += image[i] != capturing.passImage[i] || image[i + 1] != capturing.passImage[i + 1] ||
                     image[i + 2] != capturing.passImage[i + 2];
    r.differingPixels =
        image.empty() ? 1 : static_cast<double>(differing) / static_cast<double>(image.size() / 4);
    ended.apply();
    const GLSnapshot after = GLSnapshot::take();
    if (const char* field = after.firstDifference(ended))
        run.stateFaults.push_back(std::to_string(run.frame) + ": " + field);
    run.replays.push_back(r);
    run.pending = true;
    if (run.firstStream.empty()) {
        const std::vector<std::size_t> counts = capture.callsByFunction();
        std::vector<int> order;
        for (int f = 0; f < bench::replay::kFunctions; ++f)
            if (counts[static_cast<std::size_t>(f)])
                order.push_back(f);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
        });
        run.firstStream = "calls of the pass of frame " + std::to_string(r.frame) + ":";
        for (int f : order)
            run.firstStream += std::string(" ") +
                               bench::replay::functionName(static_cast<bench::replay::Fn>(f)) + " " +
                               std::to_string(counts[static_cast<std::size_t>(f)]);
    }
    return true;
}

// One frame as the run loop's ticker makes it, 60 ms of virtual time on.
void matchFrame(benchmark::State& state) {
    auto& loop = static_cast<host::VirtualRunLoop&>(run.app->runLoop());
    TimedPass pass;
    defaultpkg::usePass3D(&pass);
    const std::size_t before = run.samples.size();
    for (auto _ : state) {
        if ((run.iteration++ % kCaptureEvery == 0 && !captureFrame(loop)) || !untilNextFrame(loop)) {
            state.SkipWithError("the pilot did not bring the game back into a match");
            break;
        }
        marks = Marks{};
        marks.on = true;
        glClock = bench::replay::GLClock{};
        glClock.on = true;
        const bool inMatch = A::_currentView == defaultpkg::View::Game;
        const double start = cpuMs();
        A::appCanvas->_repaintGraphics();
        const double end = cpuMs();
        marks.on = false;
        glClock.on = false;
        state.SetIterationTime((end - start) / 1e3);
        ++run.frame;
        writeHash();
        const bool pending = run.pending;
        run.pending = false;
        if (!inMatch || marks.bind < 0 || marks.release < 0)
            continue; // the frame that ends the match: not a match frame
        Sample s;
        s.gl = glClock.total;
        s.gl3D = glClock.total3D;
        s.logic = marks.bind - start;
        s.threeD = marks.release - marks.bind - glClock.total3D;
        s.twoD = end - marks.release - (glClock.total - glClock.total3D);
        s.ours = s.logic + s.twoD + s.threeD;
        s.frame = run.frame;
        s.calls3D = marks.callsAtRelease - marks.callsAtBind;
        run.samples.push_back(s);
        if (pending)
            run.replays.back().next = s;
    }
    defaultpkg::usePass3D(nullptr);
    state.counters["match_frames"] = static_cast<double>(run.samples.size() - before);
    ++run.repetitions;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

std::size_t pairedReplays() {
    return static_cast<std::size_t>(std::count_if(run.replays.begin(), run.replays.end(),
                                                  [](const Replayed& r) { return r.next.frame > 0; }));
}

// The replayed frames, and the ratio's quantile q; 0 when none was paired.
double reportReplays(double q) {
    std::vector<const Replayed*> paired;
    for (const Replayed& r : run.replays)
        if (r.next.frame > 0)
            paired.push_back(&r);
    if (q == 0.5) {
        for (const std::string& d : run.dropped)
            std::printf("capture not replayed, frame %s\n", d.c_str());
        for (const std::string& f : run.stateFaults)
            std::printf("GL state not restored after the replay of frame %s\n", f.c_str());
        if (!run.replay)
            std::printf("replays off (KROX_MATCH_REPLAY=0)\n");
    }
    if (paired.empty())
        return 0;
    std::vector<double> total, gl, ours, ratio, differing;
    for (const Replayed* r : paired) {
        total.push_back(r->total);
        gl.push_back(r->gl);
        ours.push_back(r->next.threeD + r->next.gl3D);
        ratio.push_back(ours.back() / r->total);
        differing.push_back(r->differingPixels);
    }
    if (q == 0.5) {
        std::printf("\n%zu replays of a frame's 3D pass (ms; ours: the next frame's 3D submit + GL in 3D)\n",
                    paired.size());
        std::printf(
            "  frame  calls (+added)  next's  KiB copied  replay (GL)      ours (GL)        ratio  image\n");
        for (const Replayed* r : paired)
            std::printf("  %5d  %5zu (+%3zu)   %6llu  %10.1f  %6.3f (%6.3f)  %6.3f (%6.3f)  %5.2f  %s\n",
                        r->frame, r->calls, r->added, static_cast<unsigned long long>(r->next.calls3D),
                        static_cast<double>(r->copied) / 1024, r->total, r->gl, r->next.threeD + r->next.gl3D,
                        r->next.gl3D, (r->next.threeD + r->next.gl3D) / r->total,
                        r->differingPixels == 0 ? "same" : "differs");
        std::printf("  replay     median %6.3f  p99 %6.3f  (GL median %6.3f)\n", quantile(total, 0.5),
                    quantile(total, 0.99), quantile(gl, 0.5));
        std::printf("  ours + GL  median %6.3f  p99 %6.3f\n", quantile(ours, 0.5), quantile(ours, 0.99));
        std::printf("  ratio      median %6.2f  p99 %6.2f\n", quantile(ratio, 0.5), quantile(ratio, 0.99));
        std::printf("  %s\n", run.firstStream.c_str());
        std::printf("  replayed images differing from the pass's: %zu of %zu (largest share %.4f)\n",
                    static_cast<std::size_t>(
                        std::count_if(differing.begin(), differing.end(), [](double d) { return d > 0; })),
                    differing.size(), quantile(differing, 1.0));
    }
    return quantile(ratio, q);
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
    std::printf("\n%zu match frames of %d repetition%s (ms of main-thread CPU per frame)\n", all.size(),
                run.repetitions, run.repetitions == 1 ? "" : "s");
    for (const auto& p : parts)
        std::printf("  %-10s median %6.3f  p99 %6.3f  max %6.3f\n", p.name, quantile(column(p.part), 0.5),
                    quantile(column(p.part), 0.99), quantile(column(p.part), 1.0));
    std::vector<Sample> worst = all;
    std::sort(worst.begin(), worst.end(), [](const Sample& a, const Sample& b) { return a.ours > b.ours; });
    std::printf("worst frames (frame: logic + 2D + 3D, GL):\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(5, worst.size()); ++i)
        std::printf("  %5d: %.3f + %.3f + %.3f, %.3f\n", worst[i].frame, worst[i].logic, worst[i].twoD,
                    worst[i].threeD, worst[i].gl);
    const double ratios[2] = {reportReplays(0.5), reportReplays(0.99)};
    std::printf("match frame: logic + 2D + 3D submit %.3f ms median, %.3f ms p99; GL library %.3f ms; ",
                quantile(column(&Sample::ours), 0.5), quantile(column(&Sample::ours), 0.99),
                quantile(column(&Sample::gl), 0.5));
    if (ratios[0] > 0)
        std::printf(
            "ours + GL / replay %.2fx median, %.2fx p99 over %zu replays of %d repetition%s (%s 1.25x)\n",
            ratios[0], ratios[1], pairedReplays(), run.repetitions, run.repetitions == 1 ? "" : "s",
            ratios[0] <= 1.25 ? "within" : "over");
    else
        std::printf("ours + GL / replay n/a\n");
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;
    const char* frames = std::getenv("KROX_MATCH_FRAMES");
    const char* replay = std::getenv("KROX_MATCH_REPLAY");
    run.replay = !replay || std::string(replay) != "0";
    if (const char* hashes = std::getenv("KROX_MATCH_HASHES"))
        run.hashes = std::fopen(hashes, "w");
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
    // The same match each time the repetitions need another (no tutorials between).
    pilot.setups.assign(64, shell::MatchSetup{0, 0, 1, 0, 5});
    pilot.tutorialEvery = 0;
    pilot.readIntros = false;
    pilot.keepLastFrames = false;
    pilot.failureDir = documents + "/failure";
    shell::Autoplay autoplay(pilot);
    run.autoplay = &autoplay;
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
    if (run.hashes)
        std::fclose(run.hashes);
    host::Files::install(nullptr);
    std::filesystem::remove_all(documents);
    if (!measured) {
        std::fprintf(stderr, "match_frame: the match view was not reached%s%s\n",
                     autoplay.failed() ? ": " : "", autoplay.failure().c_str());
        return 1;
    }
    return status;
}

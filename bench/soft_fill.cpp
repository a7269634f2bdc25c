// The software rasteriser's fill rate against Mesa's llvmpipe on one thread
// (LP_NUM_THREADS=1, set before the context exists), the same workloads in the same
// run. Target: 480 x 320 ARGB with a 16-bit depth buffer. Reported: millions of
// pixels written per second, ours and llvmpipe's, and the ratio (llvmpipe time / ours).
//
// Workloads, each one frame per iteration, the clear of colour and depth included:
//   quad    four layers of a perspective-slanted quad (a trapezoid receding towards the
//           top, depth falling with it), drawn back to front: about 530,000 pixels
//   tiny    a grid of triangles of 8 pixels each covering the screen
//   medium  the same with 200-pixel triangles
//   large   the same with 9,600-pixel triangles
// Modes: flat colour without depth; Gouraud with depth test and store.
//
// llvmpipe renders into a framebuffer object through OpenGL ES 1.1 on the surfaceless
// EGL context; glFinish ends every frame; context set-up and read-back are outside the
// timing. Pixel counts come from our own coverage (grids and layers write each pixel
// of their area once per layer); both sides are credited with the same count.
//
// A repeatable second figure, instructions per pixel, comes from callgrind (one line):
//   valgrind --tool=callgrind --toggle-collect='*Filler::FillPolygon*'
//     build/bench/bench_soft_fill --benchmark_filter=ours_only/quad/gouraud_depth
//     --benchmark_min_time=1x
// then divide the collected Ir by the pixels of one frame (printed as "pixels").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PeerReport.h"
#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/FillerCore.h"
#include "tests/support/GLFillTarget.h"

using com::velmora::m3g::Filler;
using krox::test::GLFillTarget;
using krox::test::GLFillVertex;
using Vertex = javax::microedition::m3g::VertexBufferVertex;

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr std::uint32_t kClearColour = 0xFF203040;

struct Mode {
    const char* name;
    unsigned int flags;
    bool depth, smooth;
};

const Mode kModes[] = {
    {"flat", Filler::FILL_STORE | Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA, false, false},
    {"gouraud_depth",
     Filler::FILL_STORE | Filler::FILL_GOURAUD | Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE |
         Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA,
     true, true},
};

struct Workload {
    std::string name;
    std::vector<Vertex> vertices; // three per triangle
    double pixels = 0;            // written per frame
};

std::uint32_t hashColour(std::uint32_t i) {
    i = (i ^ 61) ^ (i >> 16);
    i *= 9;
    i ^= i >> 4;
    i *= 0x27d4eb2d;
    i ^= i >> 15;
    return i | 0xFF000000u;
}

Vertex makeVertex(double x, double y, int w, std::uint32_t colour) {
    Vertex v{};
    v[Vertex::color] = static_cast<int>(colour);
    v[Vertex::clipZ] = w;
    v[Vertex::screenX] = static_cast<int>(std::lround(x * 16));
    v[Vertex::screenY] = static_cast<int>(std::lround(y * 16));
    v[Vertex::fog] = 65536;
    return v;
}

// The depth source of a screen position: nearer towards the bottom, so layers and
// grids recede towards the top.
int depthW(double y, int layer) {
    return static_cast<int>(4096 * (40.0 - 8.0 * layer - 25.0 * y / kHeight));
}

// A grid of cells, each split into two triangles, covering the screen.
Workload grid(const char* name, double cellW, double cellH) {
    Workload w;
    w.name = name;
    std::uint32_t n = 0;
    for (double y = 0; y < kHeight; y += cellH)
        for (double x = 0; x < kWidth; x += cellW) {
            const double x1 = std::min(x + cellW, double(kWidth)), y1 = std::min(y + cellH, double(kHeight));
            Vertex a = makeVertex(x, y, depthW(y, 0), hashColour(n++));
            Vertex b = makeVertex(x1, y, depthW(y, 0), hashColour(n++));
            Vertex c = makeVertex(x, y1, depthW(y1, 0), hashColour(n++));
            Vertex d = makeVertex(x1, y1, depthW(y1, 0), hashColour(n++));
            w.vertices.insert(w.vertices.end(), {a, b, c, b, d, c});
        }
    return w;
}

Workload quadLayers() {
    Workload w;
    w.name = "quad";
    for (int layer = 0; layer < 4; ++layer) {
        const double top = 5, inset = 60;
        Vertex a = makeVertex(inset, top, depthW(top, layer), 0xFFE0C080);
        Vertex b = makeVertex(kWidth - inset, top, depthW(top, layer), 0xFF80C0E0);
        Vertex c = makeVertex(0, kHeight, depthW(kHeight, layer), 0xFFC080E0);
        Vertex d = makeVertex(kWidth, kHeight, depthW(kHeight, layer), 0xFF40A040);
        w.vertices.insert(w.vertices.end(), {a, b, c, b, d, c});
    }
    return w;
}

struct Buffers {
    std::vector<std::uint32_t> colour = std::vector<std::uint32_t>(kWidth * kHeight);
    std::vector<std::int16_t> depth = std::vector<std::int16_t>(kWidth * kHeight);

    void clear() {
        std::fill(colour.begin(), colour.end(), kClearColour);
        std::fill(depth.begin(), depth.end(), std::int16_t{0});
    }
    void draw(std::vector<Vertex>& v, unsigned int flags) {
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            Filler::FillPolygon(reinterpret_cast<unsigned char*>(colour.data()),
                                reinterpret_cast<unsigned char*>(depth.data()), kWidth * 4, kWidth * 2,
                                kWidth, kHeight, &v[i], &v[i + 1], &v[i + 2], flags, 0, 0, 0, 0,
                                static_cast<unsigned int>(v[i + 2][Vertex::color]));
    }
};

// Pixels written by one frame: layer by layer, the pixels each triangle set covers.
double countPixels(Workload& w) {
    Buffers b;
    double total = 0;
    const std::size_t perLayer = w.name == "quad" ? 6 : w.vertices.size();
    for (std::size_t first = 0; first < w.vertices.size(); first += perLayer) {
        b.clear();
        std::vector<Vertex> layer(w.vertices.begin() + first, w.vertices.begin() + first + perLayer);
        b.draw(layer, Filler::FILL_STORE);
        for (std::uint32_t c : b.colour)
            total += c != kClearColour;
    }
    return total;
}

GLFillTarget* glTarget(std::string* error) {
    static GLFillTarget target;
    static bool made = false, failed = false;
    static std::string reason;
    if (!made && !failed) {
        failed = !target.create(kWidth, kHeight, &reason);
        made = !failed;
    }
    if (failed && error)
        *error = reason;
    return made ? &target : nullptr;
}

std::vector<GLFillVertex> glVertices(const std::vector<Vertex>& v) {
    std::vector<GLFillVertex> out;
    for (const Vertex& vertex : v)
        out.push_back(GLFillTarget::vertex(vertex, com::velmora::m3g::fill::polygonDepth(vertex, 0, 0)));
    return out;
}

void fillAgainstLlvmpipe(benchmark::State& state, Workload* w, const Mode* mode) {
    std::string error;
    GLFillTarget* gl = glTarget(&error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<GLFillVertex> glv = glVertices(w->vertices);
    Buffers ours;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, theirsTime{};
    gl->setState(mode->depth, mode->smooth);
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.clear();
        ours.draw(w->vertices, mode->flags);
        benchmark::DoNotOptimize(ours.colour.data());
        auto t1 = Clock::now();
        gl->clear(kClearColour);
        gl->draw(glv);
        glFinish();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    state.counters["pixels"] = w->pixels;
    bench::reportAgainstPeer(
        state, w->name + "/" + mode->name, "llvmpipe", "Mpix/s", w->pixels * double(state.iterations()),
        std::chrono::duration<double>(oursTime).count(), std::chrono::duration<double>(theirsTime).count());
}

// Ours alone, for profiling under callgrind.
void fillOursOnly(benchmark::State& state, Workload* w, const Mode* mode) {
    Buffers ours;
    for (auto _ : state) {
        ours.clear();
        ours.draw(w->vertices, mode->flags);
        benchmark::DoNotOptimize(ours.colour.data());
    }
    state.counters["pixels"] = w->pixels;
    state.counters["Mpix/s"] =
        benchmark::Counter(w->pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
    // llvmpipe reads its thread count when the screen is made.
    setenv("LP_NUM_THREADS", "1", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    static std::vector<Workload> workloads;
    workloads.push_back(quadLayers());
    workloads.push_back(grid("tiny", 4, 4));
    workloads.push_back(grid("medium", 20, 20));
    workloads.push_back(grid("large", 120, 160));
    for (Workload& w : workloads)
        w.pixels = countPixels(w);

    for (Workload& w : workloads)
        for (const Mode& mode : kModes) {
            benchmark::RegisterBenchmark(("soft_fill/" + w.name + "/" + mode.name).c_str(),
                                         fillAgainstLlvmpipe, &w, &mode)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("ours_only/" + w.name + "/" + mode.name).c_str(), fillOursOnly, &w,
                                         &mode)
                ->Unit(benchmark::kMicrosecond);
        }
    return bench::runAndSummarise("Software fills vs llvmpipe on one thread (llvmpipe time / ours)",
                                  "workloads");
}

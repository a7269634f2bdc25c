// The software rasteriser's fill rate against Mesa's llvmpipe on one thread
// (LP_NUM_THREADS=1, set before the context exists), the same workloads in the same
// run. Target: 480 x 320 ARGB with a 16-bit depth buffer. Reported: millions of
// pixels written per second, ours and llvmpipe's, and the ratio (llvmpipe time / ours).
// Goal: at least llvmpipe's rate on every workload, and 330 Mpix/s on the textured
// perspective quad (quad/textured_depth).
//
// Workloads, each one frame per iteration, the clear of colour and depth included:
//   quad    four layers of a perspective-slanted quad (a floor receding towards the
//           top, its far edge three quarters as wide as the near one, w to match),
//           drawn back to front: about 530,000 pixels
//   tiny    a grid of triangles of 8 pixels each covering the screen
//   medium  the same with 200-pixel triangles
//   large   the same with 9,600-pixel triangles
// Modes:
//   flat                  flat colour, no depth
//   gouraud_depth         Gouraud colour, depth test and store
//   textured_depth        perspective-correct texture (256 x 256 RGBA, MODULATE with
//                         the Gouraud colour, nearest), depth test and store
//   textured_mip_depth    the same with mipmaps (nearest level)
//   replace_depth         the replace fast path (REPLACE, repeating), perspective
//   affine_depth          textured_depth without perspective correction (llvmpipe
//                         gets w = 1, so it interpolates affinely too)
// The sampler is the texture samplers' own RGBA MODULATE repeating on both axes, as a
// Texture2D of that kind hands it to the fill (which samples through its span form,
// in the fill variant the processor runs best); the levels are built here.
//
// llvmpipe renders into a framebuffer object through OpenGL ES 1.1 on the surfaceless
// EGL context; glFinish ends every frame; context set-up and read-back are outside the
// timing. Each side's fastest frame of the run is kept. Pixel counts come from our own coverage (grids and
// layers write each pixel of their area once per layer); both sides are credited with the same count.
//
// A repeatable second figure, instructions per pixel, comes from callgrind (one line):
//   valgrind --tool=callgrind --toggle-collect='*fillOursOnly*'
//     build/bench/bench_soft_fill --benchmark_filter='ours_only/quad/textured_depth$'
//     --benchmark_min_time=0
// then divide the collected Ir by the pixels of one frame (printed as "pixels"). The
// clear of the frame is included (about 4 instructions per pixel of the quad).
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
#include "com/velmora/m3g/PixelSamplers.h"
#include "tests/support/FillerTextures.h"
#include "tests/support/GLFillTarget.h"

using com::velmora::m3g::Filler;
using krox::test::GLFillTarget;
using krox::test::GLFillVertex;
using Vertex = javax::microedition::m3g::VertexBufferVertex;

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr std::uint32_t kClearColour = 0xFF203040;

enum class Kind { Untextured, Sampler, Replace };

struct Mode {
    const char* name;
    Kind kind;
    unsigned int flags;
    bool depth, smooth;
    bool perspective; // llvmpipe gets the true w
    bool mipmaps;
};

constexpr unsigned int kWrite = Filler::FILL_STORE | Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA;
constexpr unsigned int kDepth = Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;

const Mode kModes[] = {
    {"flat", Kind::Untextured, kWrite, false, false, false, false},
    {"gouraud_depth", Kind::Untextured, kWrite | Filler::FILL_GOURAUD | kDepth, true, true, false, false},
    {"textured_depth", Kind::Sampler, kWrite | Filler::FILL_GOURAUD | kDepth | Filler::FILL_PERSPECTIVE, true,
     true, true, false},
    {"textured_mip_depth", Kind::Sampler,
     kWrite | Filler::FILL_GOURAUD | kDepth | Filler::FILL_PERSPECTIVE | Filler::FILL_MIPMAP, true, true,
     true, true},
    {"replace_depth", Kind::Replace, kWrite | kDepth | Filler::FILL_PERSPECTIVE, true, false, true, false},
    {"affine_depth", Kind::Sampler, kWrite | Filler::FILL_GOURAUD | kDepth, true, true, false, false},
};

// The 256 x 256 texture with its chain of levels (box-filtered) in the slots of
// their sizes, and the same levels for llvmpipe.
struct BenchTexture {
    static constexpr int kSize = 256;
    std::vector<std::vector<std::uint32_t>> levels;
    krox::test::FillTexture texture{kSize, kSize, texel};

    static std::uint32_t texel(int x, int y) {
        const std::uint32_t check = ((x >> 4) + (y >> 4)) & 1 ? 0xFFE0E0E0u : 0xFF603020u;
        return check ^ static_cast<std::uint32_t>((x * 3) << 16 | (y * 5) << 8 | ((x ^ y) & 0x3F));
    }

    BenchTexture() {
        std::vector<std::uint32_t> level;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                level.push_back(texel(x, y));
        levels.push_back(level);
        int slot = 2; // 1024 >> 2 = 256
        for (int size = kSize / 2; size >= 1; size /= 2) {
            const std::vector<std::uint32_t>& above = levels.back();
            std::vector<std::uint32_t> next;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    std::uint32_t out = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        std::uint32_t sum = 2;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                sum += (above[(2 * y + dy) * size * 2 + 2 * x + dx] >> shift) & 0xFF;
                        out |= (sum >> 2) << shift;
                    }
                    next.push_back(out);
                }
            levels.push_back(next);
            const std::vector<std::uint32_t>& words = levels.back();
            texture.addSlot(++slot, size, size, [&words, size](int x, int y) {
                return words[static_cast<std::size_t>(y * size + x)];
            });
        }
    }
};

BenchTexture& benchTexture() {
    static BenchTexture texture;
    return texture;
}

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

Vertex makeVertex(double x, double y, int w, std::uint32_t colour, double s = 0, double t = 0) {
    Vertex v{};
    v[Vertex::color] = static_cast<int>(colour);
    v[Vertex::clipZ] = w;
    v[Vertex::screenX] = static_cast<int>(std::lround(x * 16));
    v[Vertex::screenY] = static_cast<int>(std::lround(y * 16));
    v[Vertex::fog] = 65536;
    v[Vertex::s] = static_cast<int>(std::lround(s * 65536));
    v[Vertex::t] = static_cast<int>(std::lround(t * 65536));
    return v;
}

// The depth source of a screen position: nearer towards the bottom.
int depthW(double y) {
    return static_cast<int>(4096 * (16.0 - 8.0 * y / kHeight));
}

// A grid of cells, each split into two triangles, covering the screen; one texel per
// pixel.
Workload grid(const char* name, double cellW, double cellH) {
    Workload w;
    w.name = name;
    std::uint32_t n = 0;
    for (double y = 0; y < kHeight; y += cellH)
        for (double x = 0; x < kWidth; x += cellW) {
            const double x1 = std::min(x + cellW, double(kWidth)), y1 = std::min(y + cellH, double(kHeight));
            Vertex a = makeVertex(x, y, depthW(y), hashColour(n++), x / 256, y / 256);
            Vertex b = makeVertex(x1, y, depthW(y), hashColour(n++), x1 / 256, y / 256);
            Vertex c = makeVertex(x, y1, depthW(y1), hashColour(n++), x / 256, y1 / 256);
            Vertex d = makeVertex(x1, y1, depthW(y1), hashColour(n++), x1 / 256, y1 / 256);
            w.vertices.insert(w.vertices.end(), {a, b, c, b, d, c});
        }
    return w;
}

// Layer L: its near edge at w = 12 - 2L (nearer layer by layer), its far edge at 4/3
// of that, as wide as a floor seen in perspective; the texture repeats twice across
// and 1.5 times along it: about one texel per pixel, 1.4 at the far edge.
Workload quadLayers() {
    Workload w;
    w.name = "quad";
    for (int layer = 0; layer < 4; ++layer) {
        const double top = 5, inset = 60, nearW = 4096.0 * (12 - 2 * layer), farW = nearW * 4 / 3;
        Vertex a = makeVertex(inset, top, int(farW), 0xFFE0C080, 0, 0);
        Vertex b = makeVertex(kWidth - inset, top, int(farW), 0xFF80C0E0, 2, 0);
        Vertex c = makeVertex(0, kHeight, int(nearW), 0xFFC080E0, 0, 1.5);
        Vertex d = makeVertex(kWidth, kHeight, int(nearW), 0xFF40A040, 2, 1.5);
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
    void draw(std::vector<Vertex>& v, unsigned int flags, Kind kind = Kind::Untextured) {
        unsigned char* colourBytes = reinterpret_cast<unsigned char*>(colour.data());
        unsigned char* depthBytes = reinterpret_cast<unsigned char*>(depth.data());
        Filler::Texture* const* levels = benchTexture().texture.slots;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const unsigned int flat = static_cast<unsigned int>(v[i + 2][Vertex::color]);
            switch (kind) {
            case Kind::Untextured:
                Filler::FillPolygon(colourBytes, depthBytes, kWidth * 4, kWidth * 2, kWidth, kHeight, &v[i],
                                    &v[i + 1], &v[i + 2], flags, 0, 0, 0, 0, flat);
                break;
            case Kind::Sampler:
                Filler::FillPolygonTexture(colourBytes, depthBytes, kWidth * 4, kWidth * 2, kWidth, kHeight,
                                           &v[i], &v[i + 1], &v[i + 2], flags, levels,
                                           com::velmora::m3g::samplerRGBAModulateUV, 0, 0, 0, 0, flat);
                break;
            case Kind::Replace:
                Filler::FillPolygonTextureReplace(colourBytes, depthBytes, kWidth * 4, kWidth * 2, kWidth,
                                                  kHeight, &v[i], &v[i + 1], &v[i + 2], flags, levels, 0, 0,
                                                  0, 0);
                break;
            }
        }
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

std::vector<GLFillVertex> glVertices(const std::vector<Vertex>& v, bool perspective) {
    std::vector<GLFillVertex> out;
    for (const Vertex& vertex : v)
        out.push_back(
            GLFillTarget::vertex(vertex, com::velmora::m3g::fill::polygonDepth(vertex, 0, 0), perspective));
    return out;
}

void fillAgainstLlvmpipe(benchmark::State& state, Workload* w, const Mode* mode) {
    std::string error;
    GLFillTarget* gl = glTarget(&error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<GLFillVertex> glv = glVertices(w->vertices, mode->perspective);
    Buffers ours;
    using Clock = std::chrono::steady_clock;
    // The fastest frame of each: on a machine others share, a frame the scheduler cut
    // into says nothing about the fill.
    Clock::duration oursTime = Clock::duration::max(), theirsTime = Clock::duration::max();
    gl->setState(mode->depth, mode->smooth);
    const bool textured = mode->kind != Kind::Untextured;
    if (textured) {
        const BenchTexture& t = benchTexture();
        std::vector<std::vector<std::uint32_t>> levels = t.levels;
        if (!mode->mipmaps)
            levels.resize(1);
        gl->setTexture(levels, BenchTexture::kSize, BenchTexture::kSize,
                       mode->kind == Kind::Replace ? GL_REPLACE : GL_MODULATE);
    } else {
        gl->clearTexture();
    }
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.clear();
        ours.draw(w->vertices, mode->flags, mode->kind);
        benchmark::DoNotOptimize(ours.colour.data());
        auto t1 = Clock::now();
        gl->clear(kClearColour);
        gl->draw(glv, textured);
        glFinish();
        auto t2 = Clock::now();
        oursTime = std::min(oursTime, t1 - t0);
        theirsTime = std::min(theirsTime, t2 - t1);
    }
    state.counters["pixels"] = w->pixels;
    bench::reportAgainstPeer(state, "llvmpipe", "Mpix/s", w->pixels,
                             std::chrono::duration<double>(oursTime).count(),
                             std::chrono::duration<double>(theirsTime).count());
}

// Ours alone, for profiling under callgrind.
void fillOursOnly(benchmark::State& state, Workload* w, const Mode* mode) {
    Buffers ours;
    for (auto _ : state) {
        ours.clear();
        ours.draw(w->vertices, mode->flags, mode->kind);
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
    if (!bench::initialise(&argc, argv))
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
            // Textured modes on the quad and the medium grid.
            if (mode.kind != Kind::Untextured && w.name != "quad" && w.name != "medium")
                continue;
            benchmark::RegisterBenchmark(("soft_fill/" + w.name + "/" + mode.name).c_str(),
                                         fillAgainstLlvmpipe, &w, &mode)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("ours_only/" + w.name + "/" + mode.name).c_str(), fillOursOnly, &w,
                                         &mode)
                ->Unit(benchmark::kMicrosecond);
        }
    return bench::runAndSummarise(
        "Software fills vs llvmpipe on one thread (llvmpipe time / ours)", "workloads",
        {bench::Goal::ratio("at least llvmpipe's rate on every workload", "llvmpipe", 1.0),
         bench::Goal::counterAtLeast("at least 330 Mpix/s on the textured perspective quad", "ours_Mpix/s",
                                     "quad/textured_depth", 330)});
}

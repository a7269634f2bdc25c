// Loading M3G files against inflating their data, in the same run. Each file is one
// zlib section:
//   character           the bundle builder's character test scene (about 1 MB
//                       inflated): a skinned mesh of 4,000 vertices in 28 submeshes on 16
//                       bones, 111 animation controllers with an orientation, a
//                       translation and a scale track per bone of 4 to 12 keys each
//   bundle-character    the sample bundle's own character.m3g as built (the wrestler
//                       model the game loads: 28 submeshes, 17 bones, a controller per
//                       clip with an orientation track per bone and a translation track
//                       on the root)
//   bundle-stage,       the arena models as built (one mesh each, about 45,000 and 200
//   bundle-stage-alpha  vertices)
//   textured            a character as another exporter writes one, about 240 KB: 1,536
//                       vertices on 16 bones, 8 controllers, a 256 x 256 RGB texture
//                       inline
//
// Each iteration times Loader::load of the whole file and zlib's uncompress of the
// section's data; the fastest of each is kept. "overhead" is load time over inflate
// time; "vs_zlib" is the peer report's inflate time over load time; "our_inflate_ms" is
// the runtime's own inflater on the same data, the part of the load that is not
// parsing; "file_KB" and "inflated_KB" are the stored and inflated sizes. Goal: a load
// takes at most 1.25 x zlib's inflate time (vs_zlib at least 0.8) on the character, the
// bundle's character and the textured file. The bundle's character, stored at a fifth
// of its size, inflates fast, so making its 1,728 keyframe sequences and tracks weighs
// most there: one block per sequence, no other allocation for its keys. (The arenas'
// small second mesh is a few objects whose fixed costs outweigh its tiny inflate.)

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "PeerReport.h"
#include "com/velmora/zip/Inflater.h"
#include "javax/microedition/m3g/Loader.h"
#include "tools/bundle/ExportedModels.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TestScenes.h"

using javax::microedition::m3g::Loader;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Input {
    Bytes file;
    Bytes packed; // the scene section's zlib data
    std::size_t inflated = 0;
};

// A file of one zlib scene section after the header section.
Input makeInput(Bytes file) {
    Input input;
    input.file = std::move(file);
    if (input.file.size() < 64)
        return input;                                             // no file
    std::size_t at = 12 + (input.file[13] | input.file[14] << 8); // after the header section
    auto get32 = [&](std::size_t p) {
        return std::uint32_t(input.file[p]) | std::uint32_t(input.file[p + 1]) << 8 |
               std::uint32_t(input.file[p + 2]) << 16 | std::uint32_t(input.file[p + 3]) << 24;
    };
    std::uint32_t total = get32(at + 1);
    input.inflated = get32(at + 5);
    input.packed.assign(input.file.begin() + std::ptrdiff_t(at + 9),
                        input.file.begin() + std::ptrdiff_t(at + total - 4));
    return input;
}

void loadAgainstInflate(benchmark::State& state, const Input* input) {
    auto data = com::velmora::memory::ArrayReference<std::int8_t>::create(std::int32_t(input->file.size()));
    std::memcpy(data->elements, input->file.data(), input->file.size());
    Bytes out(input->inflated);
    using Clock = std::chrono::steady_clock;
    auto ours = Clock::duration::max(), theirs = Clock::duration::max(), ourInflate = Clock::duration::max();
    for (auto _ : state) {
        auto t0 = Clock::now();
        Loader::ObjectArray objects = Loader::load(data, 0, data->length);
        auto t1 = Clock::now();
        uLongf size = uLongf(out.size());
        int z = uncompress(out.data(), &size, input->packed.data(), uLong(input->packed.size()));
        auto t2 = Clock::now();
        com::velmora::zip::Inflater::Result r = com::velmora::zip::Inflater::inflateAll(
            com::velmora::zip::Inflater::Format::Zlib, input->packed.data(), input->packed.size(), out.data(),
            out.size());
        auto t3 = Clock::now();
        if (!objects || z != Z_OK || size != out.size() || r.produced != out.size()) {
            state.SkipWithError(objects ? "inflating failed" : Loader::errorMessage().c_str());
            return;
        }
        benchmark::DoNotOptimize(objects.get());
        // The scene is released outside the timed part.
        objects = nullptr;
        ours = std::min(ours, t1 - t0);
        theirs = std::min(theirs, t2 - t1);
        ourInflate = std::min(ourInflate, t3 - t2);
    }
    double load = std::chrono::duration<double>(ours).count();
    double inflate = std::chrono::duration<double>(theirs).count();
    bench::reportAgainstPeer(state, "zlib", "MB/s", double(input->inflated), load, inflate);
    state.counters["load_ms"] = load * 1e3;
    state.counters["inflate_ms"] = inflate * 1e3;
    // How much of the load is our own inflater (which the load runs) rather than parsing.
    state.counters["our_inflate_ms"] = std::chrono::duration<double>(ourInflate).count() * 1e3;
    state.counters["overhead"] = load / inflate;
    state.counters["file_KB"] = double(input->file.size()) / 1024;
    state.counters["inflated_KB"] = double(input->inflated) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;
    static const Input scene =
        makeInput(bundle::m3g::write(bundle::scenes::characterScene(), bundle::m3g::Compression::Zlib));
    benchmark::RegisterBenchmark("m3g_load/character", loadAgainstInflate, &scene)
        ->Unit(benchmark::kMillisecond);
    static std::vector<Input> bundled;
    const char* kBundled[] = {"character", "stage", "stage-alpha"};
    bundled.reserve(std::size(kBundled));
    for (const char* name : kBundled) {
        std::ifstream built(std::string(KROX_BUNDLE_DIR) + "/" + name + ".m3g", std::ios::binary);
        bundled.push_back(
            makeInput(Bytes(std::istreambuf_iterator<char>(built), std::istreambuf_iterator<char>())));
        if (bundled.back().file.size() > 64)
            benchmark::RegisterBenchmark((std::string("m3g_load/bundle-") + name).c_str(), loadAgainstInflate,
                                         &bundled.back())
                ->Unit(benchmark::kMillisecond);
        else
            std::fprintf(stderr, "bench_m3g_load: no %s.m3g in %s (build krox_bundle_data)\n", name,
                         KROX_BUNDLE_DIR);
    }
    static const Input textured =
        makeInput(bundle::m3g::write(bundle::exported::texturedCharacter(), bundle::m3g::Compression::Zlib));
    benchmark::RegisterBenchmark("m3g_load/textured", loadAgainstInflate, &textured)
        ->Unit(benchmark::kMillisecond);
    return bench::runAndSummarise(
        "M3G load vs zlib inflate of the same section (inflate time / load time)", "files",
        {bench::Goal::ratio(
            "a load at most 1.25 x zlib's inflate time (vs zlib at least 0.80) on the character, "
            "the bundle's character and the textured file",
            "zlib", 0.8, {"character", "bundle-character", "textured"})});
}

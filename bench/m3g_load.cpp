// Loading a character-sized M3G file against inflating its data, in the same run.
// The file has one zlib scene section of about 1 MB inflated: a 16-bone skeleton of
// Groups, 111 animation controllers, an orientation (SLERP) and a translation track
// per bone and controller with 4 to 12 keys each, and the mesh data (vertex arrays,
// strips, a skinned mesh) as objects of the types this reader skips by Length.
//
// Each iteration times Loader::load of the whole file and zlib's uncompress of the
// section's data; the fastest of each is kept. "overhead" is load time over inflate
// time (goal 1.25); "ratio" is the peer report's inflate time over load time.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "PeerReport.h"
#include "javax/microedition/m3g/Loader.h"
#include "support/M3GFixtures.h"

using javax::microedition::m3g::Loader;
using namespace krox::test;

namespace {

constexpr int kBones = 16;
constexpr int kControllers = 111;

std::vector<M3GObject> characterObjects() {
    std::mt19937 rng(3);
    std::vector<M3GObject> objects;
    int next = 2; // the index of the next object
    auto add = [&](M3GObject o) {
        objects.push_back(std::move(o));
        return next++;
    };
    // Mesh data the reader skips: positions, normals, texture coordinates, colours,
    // 28 strip arrays, a vertex buffer and the skinned mesh with its weights.
    std::uniform_int_distribution<int> byte(0, 255);
    auto blob = [&](int type, std::size_t size) {
        Bytes b(size);
        for (auto& v : b)
            v = std::uint8_t(byte(rng) & 0x3F);
        add(m3g::skipped(type, b));
    };
    for (std::size_t size : {24000u, 12000u, 16000u, 16000u})
        blob(20, size);
    for (int s = 0; s < 28; ++s)
        blob(11, 800);
    blob(21, 200);
    blob(16, 60000);

    std::vector<int> controllers;
    for (int c = 0; c < kControllers; ++c)
        controllers.push_back(add(m3g::controller(1, c == 0 ? 1.0f : 0.0f, 0, 0, 0, 0, 100 + c)));
    std::uniform_int_distribution<int> keyCount(4, 12);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<std::vector<int>> boneTracks(kBones);
    for (int b = 0; b < kBones; ++b)
        for (int c : controllers) {
            int keys = keyCount(rng);
            std::vector<m3g::Key> orientation, translation;
            for (int k = 0; k < keys; ++k) {
                float x = unit(rng) * 0.3f, y = unit(rng) * 0.3f, z = unit(rng) * 0.3f;
                orientation.push_back({k * 100, {x, y, z, 1.0f}});
                translation.push_back({k * 100, {unit(rng), unit(rng), unit(rng)}});
            }
            int s = add(m3g::sequence(177, 193, keys * 100, 0, keys - 1, orientation));
            boneTracks[b].push_back(add(m3g::track(s, c, 268)));
            s = add(m3g::sequence(176, 193, keys * 100, 0, keys - 1, translation));
            boneTracks[b].push_back(add(m3g::track(s, c, 275)));
        }
    // The skeleton: each bone the child of the one before.
    int child = -1;
    for (int b = kBones - 1; b >= 0; --b)
        child =
            add(m3g::group(child < 0 ? std::vector<int>{} : std::vector<int>{child}, 10 + b, boneTracks[b]));
    add(m3g::world({child}, 0, 0, 1));
    return objects;
}

struct Input {
    Bytes file;
    Bytes packed; // the scene section's zlib data
    std::size_t inflated = 0;
};

Input makeInput() {
    Input input;
    std::vector<M3GObject> objects = characterObjects();
    input.file = m3gFile({{objects, 1}});
    std::size_t at = sectionOffsets(input.file)[1];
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
    auto data = toArray(input->file);
    Bytes out(input->inflated);
    using Clock = std::chrono::steady_clock;
    auto ours = Clock::duration::max(), theirs = Clock::duration::max();
    for (auto _ : state) {
        auto t0 = Clock::now();
        Loader::ObjectArray objects = Loader::load(data, 0, data->length);
        auto t1 = Clock::now();
        uLongf size = uLongf(out.size());
        int z = uncompress(out.data(), &size, input->packed.data(), uLong(input->packed.size()));
        auto t2 = Clock::now();
        if (!objects || objects->length != 1 || z != Z_OK || size != out.size()) {
            state.SkipWithError(objects ? "inflating failed" : Loader::errorMessage().c_str());
            return;
        }
        benchmark::DoNotOptimize(objects.get());
        // The scene is released outside the timed part.
        objects = nullptr;
        ours = std::min(ours, t1 - t0);
        theirs = std::min(theirs, t2 - t1);
    }
    double load = std::chrono::duration<double>(ours).count();
    double inflate = std::chrono::duration<double>(theirs).count();
    bench::reportAgainstPeer(state, "character", "zlib", "MB/s", double(input->inflated), load, inflate);
    state.counters["load_ms"] = load * 1e3;
    state.counters["inflate_ms"] = inflate * 1e3;
    state.counters["overhead"] = load / inflate;
    state.counters["file_KB"] = double(input->file.size()) / 1024;
    state.counters["inflated_KB"] = double(input->inflated) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    static const Input input = makeInput();
    benchmark::RegisterBenchmark("m3g_load/character", loadAgainstInflate, &input)
        ->Unit(benchmark::kMillisecond);
    return bench::runAndSummarise("M3G load vs zlib inflate of the same section (inflate time / load time)",
                                  "files");
}

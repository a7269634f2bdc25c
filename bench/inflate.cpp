// Inflate throughput against zlib and libdeflate on the same inputs in the same run.
// Each benchmark decodes one input with the three decoders in turn (the order rotates
// every iteration), one call each into a buffer of the known size with the Adler-32
// checked, and keeps each decoder's fastest run: the one least disturbed by other work
// on the machine. It reports the three speeds (MB/s of output) and the ratio against
// each peer (their time over ours, above 1 is faster); the summary gives the median
// ratios per input and the geometric mean against each peer.
//
// Inputs, each compressed by zlib at levels 1, 6 and 9:
//   text        1.5 MB: the licence texts of the system and this repository's sources
//   binary      the cmake executable (about 9 MB)
//   photograph  RGBA pixels of a made photograph, 3 MB (see Images.h)
//   sprites     RGBA pixels of a sheet of the sample bundle's images, 4 MB
// The streamed benchmarks decode the photograph and the text through an Inflater fed
// 64 KiB of input at a time into 64 KiB of output at a time, against the one-call
// decoding of the same data ("streamed_vs_one_call" above 0.9 keeps the streamed path within
// 10 %).

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Images.h"
#include "PeerReport.h"
#include "com/velmora/zip/Inflater.h"

using com::velmora::zip::Inflater;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Every regular file below `dir` whose name ends in one of `endings`, in name order,
// appended to `out` until it holds `limit` bytes.
void appendFiles(Bytes& out, const std::filesystem::path& dir, const std::vector<std::string>& endings,
                 std::size_t limit) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        std::string name = it->path().filename().string();
        for (const std::string& e : endings)
            if (e.empty() ||
                (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)) {
                files.push_back(it->path());
                break;
            }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        if (out.size() >= limit)
            break;
        Bytes data = bench::detail::readFile(path);
        out.insert(out.end(), data.begin(),
                   data.begin() + std::ptrdiff_t(std::min(data.size(), limit - out.size())));
    }
}

Bytes text() {
    constexpr std::size_t kSize = 1536 << 10;
    Bytes out;
    appendFiles(out, "/usr/share/common-licenses", {""}, kSize);
    for (const char* dir : {"midp", "defaultpkg", "platform", "shell", "tools", "tests"})
        appendFiles(out, std::filesystem::path(KROX_SOURCE_DIR) / dir, {".h", ".cpp", ".txt", ".md"}, kSize);
    return out;
}

Bytes compress(const Bytes& data, int level) {
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), uLong(data.size()), level);
    out.resize(size);
    return out;
}

struct Input {
    std::string name;
    const Bytes* plain;
    Bytes packed;
};

struct Decoders {
    libdeflate_decompressor* libdeflate = libdeflate_alloc_decompressor();
    ~Decoders() { libdeflate_free_decompressor(libdeflate); }
};

// One call of each decoder; false when one fails or gives the wrong size.
bool ours(const Input& in, Bytes& out) {
    Inflater::Result r = Inflater::inflateAll(Inflater::Format::Zlib, in.packed.data(), in.packed.size(),
                                              out.data(), out.size());
    return r.status == Inflater::Status::Done && r.produced == out.size();
}
bool zlib(const Input& in, Bytes& out) {
    uLongf size = uLongf(out.size());
    return uncompress(out.data(), &size, in.packed.data(), uLong(in.packed.size())) == Z_OK &&
           size == out.size();
}
bool libdeflate(const Input& in, Bytes& out, libdeflate_decompressor* d) {
    std::size_t size = 0;
    return libdeflate_zlib_decompress(d, in.packed.data(), in.packed.size(), out.data(), out.size(), &size) ==
               LIBDEFLATE_SUCCESS &&
           size == out.size();
}

void decodeAll(benchmark::State& state, const Input* input) {
    static Decoders decoders;
    Bytes out(input->plain->size());
    for (int which = 0; which < 3; ++which) {
        std::fill(out.begin(), out.end(), 0);
        bool ok = which == 0   ? ours(*input, out)
                  : which == 1 ? zlib(*input, out)
                               : libdeflate(*input, out, decoders.libdeflate);
        if (!ok || out != *input->plain) {
            state.SkipWithError("wrong output");
            return;
        }
    }
    Clock::duration best[3] = {Clock::duration::max(), Clock::duration::max(), Clock::duration::max()};
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            int which = (turn + k) % 3;
            auto t0 = Clock::now();
            bool ok = which == 0   ? ours(*input, out)
                      : which == 1 ? zlib(*input, out)
                                   : libdeflate(*input, out, decoders.libdeflate);
            auto t1 = Clock::now();
            benchmark::DoNotOptimize(out.data());
            if (!ok) {
                state.SkipWithError("decoding failed");
                return;
            }
            best[which] = std::min(best[which], t1 - t0);
        }
        ++turn;
    }
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double work = double(input->plain->size());
    bench::reportAgainstPeer(state, "zlib", "MB/s", work, seconds(best[0]), seconds(best[1]));
    bench::reportAgainstPeer(state, "libdeflate", "MB/s", work, seconds(best[0]), seconds(best[2]));
}

// Decoding through 64 KiB of input and 64 KiB of output at a time against one call.
void decodeStreamed(benchmark::State& state, const Input* input) {
    constexpr std::size_t kPiece = 64 << 10;
    Bytes out(input->plain->size());
    auto streamed = [&]() {
        Inflater z(Inflater::Format::Zlib);
        std::size_t taken = 0, written = 0;
        for (;;) {
            if (z.inputLeft() == 0 && taken < input->packed.size()) {
                std::size_t n = std::min(kPiece, input->packed.size() - taken);
                z.setInput(input->packed.data() + taken, n);
                taken += n;
            }
            std::size_t got = 0;
            Inflater::Status s = z.inflate(out.data() + written, std::min(kPiece, out.size() - written), got);
            written += got;
            if (s == Inflater::Status::Done)
                return written == out.size();
            if (s == Inflater::Status::Error ||
                (s == Inflater::Status::NeedInput && taken == input->packed.size()))
                return false;
        }
    };
    if (!streamed() || out != *input->plain) {
        state.SkipWithError("wrong output");
        return;
    }
    Clock::duration oneCall = Clock::duration::max(), pieces = Clock::duration::max();
    for (auto _ : state) {
        auto t0 = Clock::now();
        bool a = ours(*input, out);
        auto t1 = Clock::now();
        bool b = streamed();
        auto t2 = Clock::now();
        if (!a || !b) {
            state.SkipWithError("decoding failed");
            return;
        }
        oneCall = std::min(oneCall, t1 - t0);
        pieces = std::min(pieces, t2 - t1);
    }
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    state.counters["one_call_MB/s"] = double(out.size()) / seconds(oneCall) / 1e6;
    state.counters["streamed_MB/s"] = double(out.size()) / seconds(pieces) / 1e6;
    state.counters["streamed_vs_one_call"] = seconds(oneCall) / seconds(pieces);
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;

    static Bytes textBytes = text();
    static Bytes binary = bench::detail::readFile(CMAKE_PROGRAM);
    static Bytes photo = bench::photograph(900, 850, 4);
    int sheetHeight = 0;
    static Bytes sprites = bench::spriteSheet(bench::bundleSprites(KROX_BUNDLE_DIR), 1024, 1024, sheetHeight);
    const std::pair<std::string, const Bytes*> sources[] = {
        {"text", &textBytes}, {"binary", &binary}, {"photograph", &photo}, {"sprites", &sprites}};

    static std::vector<Input> inputs;
    inputs.reserve(std::size(sources) * 3);
    for (const auto& [name, plain] : sources) {
        if (plain->empty()) {
            std::fprintf(stderr, "bench_inflate: no %s input\n", name.c_str());
            return 1;
        }
        for (int level : {1, 6, 9})
            inputs.push_back({name + "/level" + std::to_string(level), plain, compress(*plain, level)});
    }
    for (const Input& input : inputs)
        benchmark::RegisterBenchmark(("inflate/" + input.name).c_str(), decodeAll, &input)
            ->Unit(benchmark::kMicrosecond);
    for (const Input& input : inputs)
        if (input.name == "photograph/level6" || input.name == "text/level6")
            benchmark::RegisterBenchmark(("inflate_streamed/" + input.name).c_str(), decodeStreamed, &input)
                ->Unit(benchmark::kMicrosecond);
    return bench::runAndSummarise("inflate throughput", "inputs");
}

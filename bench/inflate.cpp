// Inflate throughput against zlib on the same inputs in the same run. Each benchmark
// decodes one input with both decoders in alternation and reports both speeds (best
// run) and their ratio (ours / zlib, above 1 is faster); a summary line follows.
//
// Inputs: text, binary records and image-like rows, 100 KB to 1 MB, compressed by
// zlib at levels 1, 6 and 9.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "PeerReport.h"
#include "com/velmora/zip/Inflater.h"

using com::velmora::zip::Inflater;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Word salad with a skewed vocabulary and punctuation, like prose.
Bytes makeText(std::size_t size) {
    static const char* const words[] = {
        "the",   "of",      "and",     "a",          "to",         "in",       "is",        "you",
        "that",  "it",      "he",      "was",        "for",        "on",       "are",       "as",
        "with",  "his",     "they",    "at",         "be",         "this",     "have",      "from",
        "or",    "one",     "had",     "by",         "word",       "but",      "not",       "what",
        "all",   "were",    "we",      "when",       "ring",       "wrestler", "champion",  "match",
        "crowd", "referee", "belt",    "ladder",     "turnbuckle", "suplex",   "powerbomb", "entrance",
        "arena", "career",  "rivalry", "submission", "pinfall",    "contender"};
    std::mt19937 rng(1);
    std::geometric_distribution<int> pick(0.08);
    Bytes out;
    out.reserve(size + 32);
    int sentence = 0;
    while (out.size() < size) {
        const char* w = words[pick(rng) % std::size(words)];
        std::size_t start = out.size();
        out.insert(out.end(), w, w + std::strlen(w));
        if (sentence == 0)
            out[start] = std::uint8_t(std::toupper(out[start]));
        if (++sentence > 6 + int(rng() % 12)) {
            out.push_back('.');
            out.push_back(rng() % 5 == 0 ? '\n' : ' ');
            sentence = 0;
        } else {
            out.push_back(rng() % 9 == 0 ? ',' : ' ');
        }
    }
    out.resize(size);
    return out;
}

// Records of small integers, slowly drifting counters and floats: typical saved data
// or model vertex arrays.
Bytes makeBinary(std::size_t size) {
    std::mt19937 rng(2);
    Bytes out;
    out.reserve(size + 32);
    std::uint32_t counter = 1000;
    float x = 0.0f;
    while (out.size() < size) {
        std::uint8_t record[24];
        std::uint32_t id = counter++;
        std::uint16_t kind = std::uint16_t(rng() % 7);
        std::uint16_t flags = std::uint16_t(rng() % 3 == 0 ? 0x8001 : 0x0001);
        x += float(rng() % 100) * 0.01f;
        float y = std::sin(x) * 50.0f, z = float(rng() % 1000) * 0.25f;
        std::uint32_t zero = 0;
        std::memcpy(record, &id, 4);
        std::memcpy(record + 4, &kind, 2);
        std::memcpy(record + 6, &flags, 2);
        std::memcpy(record + 8, &x, 4);
        std::memcpy(record + 12, &y, 4);
        std::memcpy(record + 16, &z, 4);
        std::memcpy(record + 20, &zero, 4);
        out.insert(out.end(), record, record + sizeof record);
    }
    out.resize(size);
    return out;
}

// RGBA rows with a filter byte each, as PNG hands them to the compressor: gradients,
// flat areas, a few shapes and noise, Sub-filtered.
Bytes makeImage(int width, int height) {
    std::mt19937 rng(3);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
            bool disc =
                (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) < height * height / 9;
            bool band = (y / 40) % 3 == 0;
            int noise = int(rng() % 5) - 2;
            p[0] = std::uint8_t(disc ? 200 : x * 255 / width + noise);
            p[1] = std::uint8_t(disc ? 40 : band ? 128 : y * 255 / height);
            p[2] = std::uint8_t(disc ? 60 : (x + y) / 8 + noise);
            p[3] = std::uint8_t(x < width / 8 ? x * 255 / (width / 8) : 255);
        }
    Bytes out;
    out.reserve(pixels.size() + height);
    for (int y = 0; y < height; ++y) {
        out.push_back(1); // Sub
        const std::uint8_t* row = &pixels[std::size_t(y) * width * 4];
        for (int i = 0; i < width * 4; ++i)
            out.push_back(std::uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0)));
    }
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
    Bytes plain;
    Bytes packed;
};

void decodeBoth(benchmark::State& state, const Input* input) {
    Bytes out(input->plain.size());
    Inflater::Result check = Inflater::inflateAll(Inflater::Format::Zlib, input->packed.data(),
                                                  input->packed.size(), out.data(), out.size());
    if (check.status != Inflater::Status::Done || out != input->plain) {
        state.SkipWithError("wrong output");
        return;
    }
    using Clock = std::chrono::steady_clock;
    // The fastest run of each decoder is compared: it is the one least disturbed by
    // other work on the machine.
    auto ours = Clock::duration::max(), theirs = Clock::duration::max();
    for (auto _ : state) {
        auto t0 = Clock::now();
        Inflater::Result r = Inflater::inflateAll(Inflater::Format::Zlib, input->packed.data(),
                                                  input->packed.size(), out.data(), out.size());
        auto t1 = Clock::now();
        uLongf size = uLongf(out.size());
        int z = uncompress(out.data(), &size, input->packed.data(), uLong(input->packed.size()));
        auto t2 = Clock::now();
        if (r.status != Inflater::Status::Done || r.produced != input->plain.size() || z != Z_OK) {
            state.SkipWithError("decoding failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
        ours = std::min(ours, t1 - t0);
        theirs = std::min(theirs, t2 - t1);
    }
    bench::reportAgainstPeer(state, input->name, "zlib", "MB/s", double(input->plain.size()),
                             std::chrono::duration<double>(ours).count(),
                             std::chrono::duration<double>(theirs).count());
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<Input> inputs;
    const std::pair<std::string, Bytes> sources[] = {
        {"text_1MB", makeText(1 << 20)},
        {"binary_512KB", makeBinary(512 << 10)},
        {"image_1MB", makeImage(512, 512)},
        {"text_100KB", makeText(100 << 10)},
    };
    for (const auto& [name, plain] : sources)
        for (int level : {1, 6, 9})
            inputs.push_back({name + "/level" + std::to_string(level), plain, compress(plain, level)});
    for (const Input& input : inputs)
        benchmark::RegisterBenchmark(("inflate/" + input.name).c_str(), decodeBoth, &input)
            ->Unit(benchmark::kMicrosecond);
    return bench::runAndSummarise("inflate throughput vs zlib (ours / zlib)", "inputs");
}

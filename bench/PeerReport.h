#pragma once
// The report of the benchmarks that measure a decoder against its peer library in the
// same run: per input, both speeds and their ratio as counters; after the run, one
// summary line with the geometric mean and the lowest ratio. A ratio is the peer's
// time over ours, so above 1 means ours is faster. How each program times its
// decoders is its own; it hands over the amount of work and the two times.
//
// Header-only: every bench/*.cpp is a program of its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace bench {

// The ratio of each input reported so far, by input name.
inline std::map<std::string, double>& peerRatios() {
    static std::map<std::string, double> ratios;
    return ratios;
}

// Sets the counters "ours_<unit>" and "<peer>_<unit>" (millions of work units per
// second) and "ratio" of one input, and keeps the ratio for the summary.
inline void reportAgainstPeer(benchmark::State& state, const std::string& input, const std::string& peer,
                              const std::string& unit, double work, double oursSeconds, double theirSeconds) {
    state.counters["ours_" + unit] = work / oursSeconds / 1e6;
    state.counters[peer + "_" + unit] = work / theirSeconds / 1e6;
    state.counters["ratio"] = theirSeconds / oursSeconds;
    peerRatios()[input] = theirSeconds / oursSeconds;
}

// Runs the registered benchmarks, then prints "<title>: geometric mean M, lowest L
// over N <inputs>" when any input reported a ratio. The program's exit status.
inline int runAndSummarise(const char* title, const char* inputs) {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::map<std::string, double>& ratios = peerRatios();
    if (ratios.empty())
        return 0;
    double logSum = 0, lowest = 1e9;
    for (const auto& [name, ratio] : ratios) {
        logSum += std::log(ratio);
        lowest = std::min(lowest, ratio);
    }
    std::printf("%s: geometric mean %.2f, lowest %.2f over %zu %s\n", title,
                std::exp(logSum / double(ratios.size())), lowest, ratios.size(), inputs);
    return 0;
}

} // namespace bench

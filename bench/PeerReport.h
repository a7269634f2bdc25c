#pragma once
// The report of the benchmarks that measure a decoder against its peer libraries in
// the same run: per input, the speeds of ours and each peer and the ratio against
// each peer as counters; after the run, a table of every input's ratios and, per peer,
// one summary line with the geometric mean and the lowest ratio. A ratio is the
// peer's time over ours, so above 1 means ours is faster. With
// --benchmark_repetitions the table and summary take the median of the repetitions.
// An input is named by its benchmark's name without the first component
// ("inflate/text/level6" is "text/level6"). How each program times its decoders is
// its own; it hands over the amount of work and the times. A program with a speed goal
// states it as Goals, and the closing line says whether this run met it.
//
// Header-only: every bench/*.cpp is a program of its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"

namespace bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Sets the counters "ours_<unit>" and "<peer>_<unit>" (millions of work units per
// second) and "vs_<peer>" of one input. Called once per peer for inputs measured
// against several.
inline void reportAgainstPeer(benchmark::State& state, const std::string& peer, const std::string& unit,
                              double work, double oursSeconds, double theirSeconds) {
    state.counters["ours_" + unit] = work / oursSeconds / 1e6;
    state.counters[peer + "_" + unit] = work / theirSeconds / 1e6;
    state.counters["vs_" + peer] = theirSeconds / oursSeconds;
}

// Passes every report on to the display reporter that the flags choose and keeps the
// "vs_<peer>" counters of the measured runs (not the aggregates).
class PeerCollector : public benchmark::BenchmarkReporter {
public:
    PeerCollector() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the aggregates bring the median (the only runs the display
            // sees with --benchmark_display_aggregates_only).
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            std::string input = name.substr(name.find('/') + 1);
            for (const auto& [counter, value] : run.counters) {
                if (counter.rfind("vs_", 0) != 0) {
                    if (median)
                        valueMedians[counter][input] = value.value;
                    else
                        values[counter][input].push_back(value.value);
                    continue;
                }
                std::string peer = counter.substr(3);
                if (std::find(peers.begin(), peers.end(), peer) == peers.end())
                    peers.push_back(peer);
                if (std::find(inputs.begin(), inputs.end(), input) == inputs.end())
                    inputs.push_back(input);
                repetitions = std::max(repetitions, run.repetitions);
                if (median)
                    medians[peer][input] = value.value;
                else
                    ratios[peer][input].push_back(value.value);
            }
        }
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    std::vector<std::string> peers;  // in the order first reported
    std::vector<std::string> inputs; // likewise
    // One ratio per repetition, and the median over the repetitions, by peer and input.
    std::map<std::string, std::map<std::string, std::vector<double>>> ratios;
    std::map<std::string, std::map<std::string, double>> medians;
    // The same for every other counter, by counter and input.
    std::map<std::string, std::map<std::string, std::vector<double>>> values;
    std::map<std::string, std::map<std::string, double>> valueMedians;
    std::int64_t repetitions = 1;

    // The ratio of an input against a peer: the median of its repetitions; 0 if none.
    double ratio(const std::string& peer, const std::string& input) {
        if (auto m = medians[peer].find(input); m != medians[peer].end())
            return m->second;
        if (auto r = ratios[peer].find(input); r != ratios[peer].end() && !r->second.empty())
            return median(r->second);
        return 0;
    }
    // A counter of an input, the same way.
    double value(const std::string& counter, const std::string& input) {
        if (auto m = valueMedians[counter].find(input); m != valueMedians[counter].end())
            return m->second;
        if (auto r = values[counter].find(input); r != values[counter].end() && !r->second.empty())
            return median(r->second);
        return 0;
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
};

// A speed goal: the ratio against `peer` at least `lowestRatio` on every input (or on
// those listed in `inputs`), or (with a `counter`) that counter of `input` at least
// `atLeast`. `text` says it for people.
struct Goal {
    std::string text;
    std::string peer;
    double lowestRatio = 0;
    std::string counter, input;
    double atLeast = 0;
    std::vector<std::string> inputs;

    static Goal ratio(std::string text, std::string peer, double lowest,
                      std::vector<std::string> inputs = {}) {
        return {std::move(text), std::move(peer), lowest, {}, {}, 0, std::move(inputs)};
    }
    static Goal counterAtLeast(std::string text, std::string counter, std::string input, double atLeast) {
        return {std::move(text), {}, 0, std::move(counter), std::move(input), atLeast, {}};
    }
};

// Whether this run met the goal, and the figure it reached ("1.62 (character)").
inline bool goalMet(PeerCollector& r, const Goal& goal, std::string& reached) {
    char text[160];
    if (!goal.counter.empty()) {
        const double v = r.value(goal.counter, goal.input);
        std::snprintf(text, sizeof text, "%.4g %s (%s)", v, goal.counter.c_str(), goal.input.c_str());
        reached = text;
        return v >= goal.atLeast;
    }
    double lowest = 1e300;
    std::string at;
    for (const std::string& input : goal.inputs.empty() ? r.inputs : goal.inputs)
        if (double ratio = r.ratio(goal.peer, input); ratio > 0 && ratio < lowest) {
            lowest = ratio;
            at = input;
        }
    if (at.empty()) {
        reached = "nothing measured";
        return false;
    }
    std::snprintf(text, sizeof text, "lowest %.2f (%s)", lowest, at.c_str());
    reached = text;
    return lowest >= goal.lowestRatio;
}

// Runs the registered benchmarks, then prints the median ratio of every input against
// every peer and, per peer, "<title>, against <peer>: geometric mean M, lowest L
// (<input>) over N <inputs>". With goals, the closing line is "Goal: <text>: met
// (<reached>)" or "NOT met" for each. The program's exit status.
inline int runAndSummarise(const char* title, const char* inputs, const std::vector<Goal>& goals = {}) {
    PeerCollector r;
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();
    if (r.peers.empty())
        return 0;

    const std::int64_t repetitions = r.repetitions;
    std::size_t width = 5;
    for (const std::string& input : r.inputs)
        width = std::max(width, input.size());
    std::printf("\n%s (%s; above 1: ours is faster)\n", title,
                repetitions > 1 ? ("median of " + std::to_string(repetitions) + " repetitions").c_str()
                                : "one run");
    std::printf("%-*s", int(width), "input");
    for (const std::string& peer : r.peers)
        std::printf("  %13s", ("vs " + peer).c_str());
    std::printf("\n");
    for (const std::string& input : r.inputs) {
        std::printf("%-*s", int(width), input.c_str());
        for (const std::string& peer : r.peers) {
            double ratio = r.ratio(peer, input);
            if (ratio > 0)
                std::printf("  %13.2f", ratio);
            else
                std::printf("  %13s", "-");
        }
        std::printf("\n");
    }
    for (const std::string& peer : r.peers) {
        double logSum = 0, lowest = 1e300;
        std::string lowestInput;
        std::size_t n = 0;
        for (const std::string& input : r.inputs) {
            double ratio = r.ratio(peer, input);
            if (ratio <= 0)
                continue;
            ++n;
            logSum += std::log(ratio);
            if (ratio < lowest) {
                lowest = ratio;
                lowestInput = input;
            }
        }
        std::printf("%s, against %s: geometric mean %.2f, lowest %.2f (%s) over %zu %s\n", title,
                    peer.c_str(), std::exp(logSum / double(n)), lowest, lowestInput.c_str(), n, inputs);
    }
    for (const Goal& goal : goals) {
        std::string reached;
        const bool met = goalMet(r, goal, reached);
        std::printf("Goal: %s: %s (%s)\n", goal.text.c_str(), met ? "met" : "NOT met", reached.c_str());
    }
    std::fflush(stdout);
    return 0;
}

} // namespace bench

#pragma once
// What every benchmark program does first: the process settings of the krox program
// (the heap kept between runs, see host::keepHeap, so that no run pays for page faults
// of memory the previous one handed back), then Google Benchmark's own flags.

#include <benchmark/benchmark.h>

#include "platform/Process.h"

namespace bench {

// False when an argument is not one of Google Benchmark's (it has been reported).
inline bool initialise(int* argc, char** argv) {
    host::keepHeap();
    benchmark::Initialize(argc, argv);
    return !benchmark::ReportUnrecognizedArguments(*argc, argv);
}

} // namespace bench

// BENCHMARK_MAIN with the settings above.
#define KROX_BENCHMARK_MAIN()                                                                                \
    int main(int argc, char** argv) {                                                                        \
        if (!bench::initialise(&argc, argv))                                                                 \
            return 1;                                                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }

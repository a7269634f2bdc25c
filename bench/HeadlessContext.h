#pragma once
// The headless GL context of the GL benchmarks, installed as the current one. Null
// when none could be made, with the benchmark skipped and the reason given.
//
// Header-only: every bench/*.cpp is a program of its own.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/HeadlessGLContext.h"

namespace bench {

inline std::unique_ptr<host::HeadlessGLContext> installHeadlessContext(benchmark::State& state) {
    std::string error;
    auto context = host::HeadlessGLContext::create(&error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    host::GLContext::install(context.get());
    return context;
}

} // namespace bench

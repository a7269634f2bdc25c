#pragma once
// Clock, array copy and the console streams.
//
// currentTimeMillis counts from 2001-01-01 00:00 UTC (the platform clock's epoch),
// not 1970: callers take differences of it, and Random mixes it into its seed.
//
// out and err are created by this file's static initialisation at process start (out
// first), before the game's own static initialisation, and released at exit. They
// print UTF-8 lines to standard output and standard error.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"

namespace java::io {
class PrintStream;
}

namespace java::lang {

class System {
public:
    static std::int64_t currentTimeMillis();
    static void gc() {}

    // Copies count elements; a copy within one array moves as if through a temporary.
    // Ranges are the caller's to keep valid (checked builds abort on a bad one).
    static void arraycopy(com::velmora::memory::ArrayReference<std::int8_t> src, std::int32_t srcPos,
                          com::velmora::memory::ArrayReference<std::int8_t> dst, std::int32_t dstPos,
                          std::int32_t count);
    static void arraycopy(com::velmora::memory::ArrayReference<std::int32_t> src, std::int32_t srcPos,
                          com::velmora::memory::ArrayReference<std::int32_t> dst, std::int32_t dstPos,
                          std::int32_t count);

    static com::velmora::memory::Reference<java::io::PrintStream> out;
    static com::velmora::memory::Reference<java::io::PrintStream> err;
};

} // namespace java::lang

#include "com/velmora/memory/Checks.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace com::velmora::memory {

void failCheck(const char* what, const char* file, int line) {
    std::fprintf(stderr, "krox: %s (%s:%d)\n", what, file, line);
    std::abort();
}

void failIndex(std::int64_t index, std::int64_t length, const char* file, int line) {
    std::fprintf(stderr, "krox: index %" PRId64 " out of range for length %" PRId64 " (%s:%d)\n", index,
                 length, file, line);
    std::abort();
}

void failRange(std::int64_t begin, std::int64_t end, std::int64_t length, const char* file, int line) {
    std::fprintf(stderr, "krox: range %" PRId64 "..%" PRId64 " out of range for length %" PRId64 " (%s:%d)\n",
                 begin, end, length, file, line);
    std::abort();
}

} // namespace com::velmora::memory

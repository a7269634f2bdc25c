/*
 * Turns failed checks into a message naming the fault and its source location, prints it to
 * stderr, gives the installed hook one chance to run, then aborts.
 */
#include "com/velmora/memory/Checks.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace com::velmora::memory {

namespace {

// A plain global set by setCheckFailureHook and cleared by fail before the hook runs.
CheckFailureHook failureHook = nullptr;

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "krox: %s\n", message);
    // The hook runs once: a check failing inside it aborts at once.
    if (CheckFailureHook hook = failureHook) {
        failureHook = nullptr;
        hook(message);
    }
    std::abort();
}

} // namespace

void setCheckFailureHook(CheckFailureHook hook) {
    failureHook = hook;
}

void failCheck(const char* what, const char* file, int line) {
    char message[512];
    // snprintf truncates to fit the 512-byte buffer, so a long path shortens the message rather
    // than overflowing.
    std::snprintf(message, sizeof message, "%s (%s:%d)", what, file, line);
    fail(message);
}

void failIndex(std::int64_t index, std::int64_t length, const char* file, int line) {
    char message[512];
    // The PRId64 macros supply the printf conversion for std::int64_t on each platform.
    std::snprintf(message, sizeof message, "index %" PRId64 " out of range for length %" PRId64 " (%s:%d)",
                  index, length, file, line);
    fail(message);
}

void failRange(std::int64_t begin, std::int64_t end, std::int64_t length, const char* file, int line) {
    char message[512];
    std::snprintf(message, sizeof message,
                  "range %" PRId64 "..%" PRId64 " out of range for length %" PRId64 " (%s:%d)", begin, end,
                  length, file, line);
    fail(message);
}

} // namespace com::velmora::memory

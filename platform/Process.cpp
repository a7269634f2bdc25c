#include "platform/Process.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>

namespace host {

void keepHeap() {
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

bool parseWholeNumber(const char* text, long least, long most, int& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno || !*text || *end || value < least || value > most)
        return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace host

// Sanitizer builds: LeakSanitizer can fail at exit inside its own handling of
// thread-local storage (a known fault of the sanitizer runtime); not intercepting
// __tls_get_addr avoids it, so a program run by hand ends with a clean leak report.
// ASAN_OPTIONS still overrides this.
#if defined(__SANITIZE_ADDRESS__)
#define KROX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KROX_ASAN 1
#endif
#endif
#ifdef KROX_ASAN
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

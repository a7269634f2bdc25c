/*
 * Chooses the installed clock, or else a RealClock made on first use, which turns the system's
 * Unix time into seconds since the absolute epoch.
 */
#include "platform/Clock.h"

#include <time.h>

namespace host {

namespace {
Clock* installed = nullptr;
}

Clock& Clock::current() {
    static RealClock real;
    return installed ? *installed : real;
}

void Clock::install(Clock* clock) {
    installed = clock;
}

double RealClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) - kUnixToAbsolute + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace host

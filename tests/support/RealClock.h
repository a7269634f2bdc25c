#pragma once
// The one time limit of the tests that run on the real clock (a real window, a real
// audio device, the game in a window on a virtual X server): each waits for what it
// needs (a state, a view entered, a size the server gave), never for a fixed short
// time, and gives up only after kRealClockPatience seconds without it. The limit is
// sized for a machine at a load of 50, where such a test runs ten times slower or
// worse than on a quiet one; a wait that is met goes on at once, so only a failing
// test ever waits this long, and its verdict still comes from its checks.

#include <functional>
#include <string>

#include "platform/Clock.h"

namespace krox::test {

inline constexpr double kRealClockPatience = 120.0;

// The prefix that ends a child program (a headless game, the model viewer) still running
// after kRealClockPatience seconds: a guard against a hang, not a measure of speed.
inline std::string killAfterPatience() {
    return "timeout " + std::to_string(static_cast<int>(kRealClockPatience)) + " ";
}

// Runs `turn` (which lets the awaited thing happen for a moment: pumps a window's
// events, runs a loop) until `done` holds; false when the patience ran out first.
inline bool waitOnRealClock(const std::function<bool()>& done, const std::function<void()>& turn) {
    host::RealClock clock;
    const double giveUp = clock.now() + kRealClockPatience;
    while (!done()) {
        if (clock.now() > giveUp)
            return false;
        turn();
    }
    return true;
}

} // namespace krox::test

#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <string>
#include <vector>

namespace {

using host::RunLoop;
using host::VirtualRunLoop;

struct Log {
    VirtualRunLoop& loop;
    double start;
    std::vector<std::pair<std::string, double>> entries; // name, milliseconds since start
    RunLoop::Callback note(std::string name) {
        return [this, name] { entries.emplace_back(name, (loop.clock().now() - start) * 1000.0); };
    }
};

// Absolute times are around 8e8 s, where a double resolves about 0.1 us; the tests
// use binary fractions of a second (1/64 s = 15.625 ms) so ties are exact.
constexpr double kTick = 1.0 / 64;

TEST(RunLoopTest, VirtualTimersFireInFireDateOrderWithoutSleeping) {
    VirtualRunLoop loop;
    Log log{loop, loop.clock().now(), {}};
    double t = log.start;
    loop.addTimer(t + 3 * kTick, 0, log.note("once"));
    loop.addTimer(t + kTick, 2 * kTick, log.note("every2"));
    loop.addTimer(t + 3 * kTick, 0, log.note("tie")); // equal dates fire in the order added
    loop.runFor(5.5 * kTick);

    std::vector<std::pair<std::string, double>> expected = {
        {"every2", 1}, {"once", 3}, {"every2", 3}, {"tie", 3}, {"every2", 5}};
    ASSERT_EQ(log.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.entries[i].first, expected[i].first) << i;
        EXPECT_NEAR(log.entries[i].second, expected[i].second * kTick * 1000, 1e-3) << i;
    }
    EXPECT_NEAR(loop.clock().now() - t, 5.5 * kTick, 1e-6);
    EXPECT_EQ(loop.timerCount(), 1u); // the one-shots are spent
}

TEST(RunLoopTest, LateRepeatingTimerFiresOnceAndSkipsMissedDates) {
    VirtualRunLoop loop;
    double t = loop.clock().now();
    int fired = 0;
    RunLoop::TimerId id = loop.addTimer(t + kTick, kTick, [&] { ++fired; });
    loop.virtualClock().set(t + 4.5 * kTick); // the main thread was busy
    loop.runFor(0);                           // runs what is due now
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(loop.fireDate(id) - t, 5 * kTick);
}

// A frame that takes three of its intervals is due again the moment it returns; the
// window's events still come in between, in the order they arrived, each before the
// next frame after its arrival.
TEST(RunLoopTest, ATimerOutlastingItsIntervalStillLetsWindowEventsThroughInOrder) {
    VirtualRunLoop loop;
    const double t = loop.clock().now();
    std::vector<std::pair<std::string, double>> log; // what ran, in ticks since t
    auto note = [&](const std::string& what) { log.emplace_back(what, (loop.clock().now() - t) / kTick); };
    // The window's queue: events with the time they reach it.
    std::deque<std::pair<double, std::string>> window = {
        {2 * kTick, "press"}, {2 * kTick, "release"}, {5 * kTick, "key"}, {5.5 * kTick, "close"}};
    loop.setEventPump([&] {
        while (!window.empty() && t + window.front().first <= loop.clock().now()) {
            note(window.front().second);
            window.pop_front();
        }
    });
    int frames = 0;
    loop.addTimer(t + kTick, kTick, [&] {
        note("frame");
        loop.virtualClock().set(loop.clock().now() + 3 * kTick);
        if (++frames == 4)
            loop.quit();
    });
    loop.run();

    const std::vector<std::pair<std::string, double>> expected = {{"frame", 1}, {"press", 4}, {"release", 4},
                                                                  {"frame", 4}, {"key", 7},   {"close", 7},
                                                                  {"frame", 7}, {"frame", 10}};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first) << i;
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-6) << i;
    }
}

TEST(RunLoopTest, CallbacksMayInvalidateThemselvesAndOthers) {
    VirtualRunLoop loop;
    double t = loop.clock().now();
    int a = 0, b = 0;
    RunLoop::TimerId idA = 0, idB = 0;
    idA = loop.addTimer(t + 0.01, 0.01, [&] {
        if (++a == 2) {
            loop.invalidate(idA);
            loop.invalidate(idB);
        }
    });
    idB = loop.addTimer(t + 0.015, 0.01, [&] { ++b; });
    loop.runFor(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(loop.isValid(idA));
    loop.invalidate(12345); // unknown ids are harmless
}

TEST(RunLoopTest, PostedEventsRunFirstAndQuitEndsTheRun) {
    VirtualRunLoop loop;
    double t = loop.clock().now();
    std::vector<std::string> order;
    loop.addTimer(t, 4 * kTick, [&] {
        order.push_back("tick");
        if (order.size() == 4)
            loop.quit();
    });
    loop.post([&] { order.push_back("event"); });
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string>{"event", "tick", "tick", "tick"}));
    EXPECT_EQ(loop.clock().now() - t, 8 * kTick);

    // A run with nothing scheduled returns instead of waiting forever.
    VirtualRunLoop idle;
    idle.run();
}

TEST(RunLoopTest, InstalledLoopProvidesTheCurrentClock) {
    VirtualRunLoop loop(1000.0);
    RunLoop::install(&loop);
    EXPECT_EQ(&RunLoop::main(), &loop);
    EXPECT_EQ(host::Clock::current().now(), 1000.0);
    RunLoop::install(nullptr);
    EXPECT_NE(&RunLoop::main(), &loop);
    EXPECT_NEAR(host::Clock::current().now(), static_cast<double>(time(nullptr)) - host::kUnixToAbsolute,
                2.0);
}

TEST(RunLoopTest, RealLoopSleepsUntilTheTimerIsDue) {
    host::RealRunLoop loop;
    double start = loop.clock().now();
    double firedAt = 0;
    loop.addTimer(start + 0.02, 0, [&] { firedAt = loop.clock().now(); });
    loop.run(); // returns once nothing is left
    EXPECT_GE(firedAt - start, 0.02);
}

} // namespace

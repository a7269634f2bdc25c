#pragma once
// The main run loop: timers and events, all on the one main thread.
//
// Timers follow the phone's run-loop timers: a timer first fires at its fire date
// (absolute seconds, see Clock) and then every `interval` seconds; a repeating timer
// whose fire dates were missed fires once and moves on to the next fire date after
// now, never in a burst. Due timers fire in the order of their fire dates (ties in
// the order they were added). Posted events run before the next due timer.
//
// Outside events (the window's) are looked for whenever the loop waits, and between
// two timers when the second is already due on the first's return: a timer whose
// callback outlasts its interval never keeps input from arriving.
//
// RealRunLoop waits on the real clock (or on the window's event pump, once a window
// exists). VirtualRunLoop never sleeps: waiting sets its VirtualClock to the next
// fire date, so every callback sees the exact time it was due.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "platform/Clock.h"

namespace host {

class RunLoop {
public:
    using TimerId = std::uint64_t; // never 0
    using Callback = std::function<void()>;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    explicit RunLoop(Clock& clock) : clock_(clock) {}
    virtual ~RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& clock() const { return clock_; }

    // interval <= 0 makes a one-shot timer, invalidated after it fires.
    TimerId addTimer(double fireDate, double interval, Callback callback);
    // No callback of the timer runs after this; harmless for unknown or spent ids
    // and from inside the timer's own callback.
    void invalidate(TimerId id);
    bool isValid(TimerId id) const { return timers_.count(id) != 0; }
    double fireDate(TimerId id) const;
    std::size_t timerCount() const { return timers_.size(); }

    void post(Callback event);

    // Runs until quit() is called, or until nothing is left that could ever run.
    void run() { runUntil(kForever); }
    // Runs until quit() or until the clock reaches `limit`.
    void runUntil(double limit);
    // Asks the innermost run to return after the current callback. A quit issued while
    // nothing runs makes the next run return at once.
    void quit() { quitRequested_ = true; }

    // The loop the runtime uses: a RealRunLoop on the real clock unless another is installed.
    static RunLoop& main();
    // Installs a loop (not owned) and its clock as Clock::current(); nullptr goes back
    // to the real ones.
    static void install(RunLoop* loop);

protected:
    // Blocks until `deadline` (kForever: no timer pending) or until an event arrives,
    // and delivers the outside events that are there; a deadline already passed only
    // delivers. Returns false when nothing could ever arrive, which ends the run.
    virtual bool waitUntil(double deadline) = 0;

private:
    struct Timer {
        double fireDate;
        double interval;
        std::uint64_t order;
        std::shared_ptr<Callback> callback;
    };

    bool runPostedEvent();
    std::map<TimerId, Timer>::iterator nextTimer();
    void fire(std::map<TimerId, Timer>::iterator it, double now);

    Clock& clock_;
    std::map<TimerId, Timer> timers_;
    std::deque<Callback> posted_;
    TimerId nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
    bool quitRequested_ = false;
};

class RealRunLoop final : public RunLoop {
public:
    // Waits for outside events until the deadline (kForever: indefinitely); returns
    // false when it has no events to wait for. The window installs one.
    using EventPump = std::function<bool(double deadline)>;

    RealRunLoop() : RunLoop(clock_) {}
    void setEventPump(EventPump pump) { pump_ = std::move(pump); }

protected:
    bool waitUntil(double deadline) override;

private:
    RealClock clock_;
    EventPump pump_;
};

class VirtualRunLoop final : public RunLoop {
public:
    explicit VirtualRunLoop(double start = VirtualClock::kDefaultStart) : RunLoop(clock_), clock_(start) {}
    VirtualClock& virtualClock() { return clock_; }

    // Runs every timer due within the next `seconds` and leaves the clock at the end.
    void runFor(double seconds);

    // Stands in for a window's event pump: called wherever the real loop would look for
    // outside events (after each wait, once the clock has reached its deadline). No
    // pump is installed in a headless run, whose touches are timers.
    void setEventPump(std::function<void()> pump) { pump_ = std::move(pump); }

protected:
    bool waitUntil(double deadline) override;

private:
    VirtualClock clock_;
    std::function<void()> pump_;
};

} // namespace host

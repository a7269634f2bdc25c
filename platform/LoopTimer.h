#pragma once
// A run-loop timer owned by an object (a fade, an output's pump). Cancelling it or
// destroying the owner never touches the run loop, which a test may have replaced or
// destroyed meanwhile: a cancelled timer only removes itself when it next fires.
// Main thread only.

#include <functional>
#include <memory>

#include "platform/RunLoop.h"

namespace host {

class LoopTimer {
public:
    LoopTimer() = default;
    ~LoopTimer() = default;
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    // Fires `callback` on RunLoop::main() first `delay` seconds from now, then every
    // `interval` seconds (once when interval <= 0), each time within `tolerance`
    // seconds of its date (RunLoop::addTimer); cancels a running timer first.
    // The callback may cancel or restart the timer.
    void start(double delay, double interval, std::function<void()> callback, double tolerance = 0);
    void cancel() { token_.reset(); }
    // Scheduled and not cancelled, on the loop that is main now.
    bool isActive() const { return token_ && loop_ == &RunLoop::main(); }

private:
    std::shared_ptr<int> token_;
    RunLoop* loop_ = nullptr;
};

} // namespace host

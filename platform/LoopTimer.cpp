/*
 * Schedules a callback on the main run loop behind a weak token: start replaces token_, which
 * expires any earlier timer's token, and a timer whose token expired invalidates itself when it
 * next fires.
 */
#include "platform/LoopTimer.h"

namespace host {

void LoopTimer::start(double delay, double interval, std::function<void()> callback, double tolerance) {
    RunLoop& loop = RunLoop::main();
    token_ = std::make_shared<int>(0);
    loop_ = &loop;
    // The id sits in a shared cell because addTimer returns it only after the lambda that needs it
    // is built.
    auto id = std::make_shared<RunLoop::TimerId>(0);
    std::weak_ptr<int> token = token_;
    *id = loop.addTimer(
        loop.clock().now() + delay, interval,
        [token, id, &loop, callback = std::move(callback)] {
            if (token.expired())
                loop.invalidate(*id);
            else
                callback();
        },
        tolerance);
}

} // namespace host

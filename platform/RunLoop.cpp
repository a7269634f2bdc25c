#include "platform/RunLoop.h"

#include <cmath>
#include <time.h>

namespace host {

namespace {
RunLoop* installedLoop = nullptr;
}

RunLoop& RunLoop::main() {
    static RealRunLoop real;
    return installedLoop ? *installedLoop : real;
}

void RunLoop::install(RunLoop* loop) {
    installedLoop = loop;
    Clock::install(loop ? &loop->clock() : nullptr);
}

RunLoop::TimerId RunLoop::addTimer(double fireDate, double interval, Callback callback) {
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{fireDate, interval > 0 ? interval : 0.0, nextOrder_++,
                              std::make_shared<Callback>(std::move(callback))});
    return id;
}

void RunLoop::invalidate(TimerId id) {
    timers_.erase(id);
}

double RunLoop::fireDate(TimerId id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? kForever : it->second.fireDate;
}

void RunLoop::post(Callback event) {
    posted_.push_back(std::move(event));
}

bool RunLoop::runPostedEvent() {
    if (posted_.empty())
        return false;
    Callback event = std::move(posted_.front());
    posted_.pop_front();
    event();
    return true;
}

std::map<RunLoop::TimerId, RunLoop::Timer>::iterator RunLoop::nextTimer() {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (best == timers_.end() || it->second.fireDate < best->second.fireDate ||
            (it->second.fireDate == best->second.fireDate && it->second.order < best->second.order))
            best = it;
    }
    return best;
}

void RunLoop::fire(std::map<TimerId, Timer>::iterator it, double now) {
    // Keep the callback alive on our side: it may invalidate its own timer.
    std::shared_ptr<Callback> callback = it->second.callback;
    Timer& timer = it->second;
    if (timer.interval > 0) {
        // The next fire date after now on the timer's own grid; missed dates are skipped.
        double missed = std::floor((now - timer.fireDate) / timer.interval);
        timer.fireDate += (missed + 1) * timer.interval;
        if (timer.fireDate <= now)
            timer.fireDate += timer.interval;
    } else {
        timers_.erase(it);
    }
    (*callback)();
}

void RunLoop::runUntil(double limit) {
    // Whether a timer fired since outside events were last looked for. A timer that is
    // due again at once (its callback, or another's, outlasted the interval) would
    // otherwise keep the loop from ever waiting, and the window's input would starve.
    bool firedSincePump = false;
    while (!quitRequested_) {
        if (runPostedEvent())
            continue;
        double now = clock_.now();
        auto next = nextTimer();
        double due = next == timers_.end() ? kForever : next->second.fireDate;
        if (due <= now && due <= limit) {
            if (firedSincePump) {
                firedSincePump = false;
                waitUntil(now); // a deadline already passed: delivers what is pending, no waiting
                continue;
            }
            fire(next, now);
            firedSincePump = true;
            continue;
        }
        if (now >= limit)
            break;
        firedSincePump = false;
        if (!waitUntil(due < limit ? due : limit))
            break;
    }
    quitRequested_ = false;
}

bool RealRunLoop::waitUntil(double deadline) {
    if (pump_)
        return pump_(deadline);
    if (deadline == kForever)
        return false;
    double wait = deadline - clock().now();
    if (wait > 0) {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(wait);
        ts.tv_nsec = static_cast<long>((wait - static_cast<double>(ts.tv_sec)) * 1e9);
        nanosleep(&ts, nullptr);
    }
    return true;
}

bool VirtualRunLoop::waitUntil(double deadline) {
    if (deadline == kForever)
        return false;
    if (deadline > clock_.now())
        clock_.set(deadline);
    if (pump_)
        pump_();
    return true;
}

void VirtualRunLoop::runFor(double seconds) {
    double end = clock_.now() + seconds;
    runUntil(end);
    if (clock_.now() < end)
        clock_.set(end);
}

} // namespace host

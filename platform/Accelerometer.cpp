/*
 * Selects the active accelerometer (an installed one, else a built-in KeyAccelerometer) and runs
 * both desktop versions on main run loop timers: a repeating one that samples held keys, or one
 * per queued script sample.
 */
#include "platform/Accelerometer.h"

namespace host {

namespace {
Accelerometer* installedAccelerometer = nullptr;
}

Accelerometer& Accelerometer::current() {
    // Constructed on the first call and kept until exit, so current() always has one to return.
    static KeyAccelerometer keys;
    return installedAccelerometer ? *installedAccelerometer : keys;
}

void Accelerometer::install(Accelerometer* accelerometer) {
    installedAccelerometer = accelerometer;
}

// ---- KeyAccelerometer ----

KeyAccelerometer::~KeyAccelerometer() {
    // Clearing the handler invalidates the timer whose callback captures this.
    setHandler(nullptr);
}

void KeyAccelerometer::setHandler(Handler handler) {
    // Any earlier timer is invalidated first, so replacing a handler never leaves two timers
    // running.
    if (loop_) {
        loop_->invalidate(timer_);
        loop_ = nullptr;
        timer_ = 0;
    }
    handler_ = std::move(handler);
    if (!handler_)
        return;
    loop_ = &RunLoop::main();
    timer_ = loop_->addTimer(loop_->clock().now() + kDefaultInterval, kDefaultInterval, [this] {
        if (handler_)
            handler_(sample());
    });
}

void KeyAccelerometer::setKey(Key key, bool down) {
    keys_[static_cast<int>(key)] = down;
}

Acceleration KeyAccelerometer::sample() const {
    // Left and Up held give (-0.5, 0.5, -1.0); opposite keys cancel.
    Acceleration a = kRest;
    if (keys_[static_cast<int>(Key::Left)])
        a.x -= kTilt;
    if (keys_[static_cast<int>(Key::Right)])
        a.x += kTilt;
    if (keys_[static_cast<int>(Key::Up)])
        a.y += kTilt;
    if (keys_[static_cast<int>(Key::Down)])
        a.y -= kTilt;
    return a;
}

// ---- ScriptedAccelerometer ----

ScriptedAccelerometer::~ScriptedAccelerometer() {
    for (auto& [loop, id] : timers_)
        loop->invalidate(id);
}

void ScriptedAccelerometer::queue(double at, Acceleration sample) {
    RunLoop& loop = RunLoop::main();
    timers_.emplace_back(&loop, loop.addTimer(at, 0, [this, sample] { deliver(sample); }));
}

void ScriptedAccelerometer::deliver(const Acceleration& sample) {
    if (handler_)
        handler_(sample);
}

} // namespace host

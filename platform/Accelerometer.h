#pragma once
// The accelerometer: samples of the device's acceleration in units of gravity, handed
// to one handler on the main run loop. The shell sets the handler at launch and
// clears it at termination.
//
// A desktop has no accelerometer: KeyAccelerometer holds a tilt that keys change
// (the window forwards them) and samples it at the default rate while a handler is
// set. ScriptedAccelerometer delivers the samples a test or a headless script queues
// at given run-loop times.

#include <functional>
#include <vector>

#include "platform/RunLoop.h"

namespace host {

struct Acceleration {
    double x, y, z;
};

class Accelerometer {
public:
    using Handler = std::function<void(const Acceleration&)>;
    // Samples per second when the application sets no interval.
    static constexpr double kDefaultInterval = 0.1;

    virtual ~Accelerometer() = default;

    // Starts delivering samples to `handler`; an empty handler stops.
    virtual void setHandler(Handler handler) = 0;

    // KeyAccelerometer unless another is installed.
    static Accelerometer& current();
    // Installs an accelerometer (not owned); nullptr goes back to the key-driven one.
    static void install(Accelerometer* accelerometer);
};

class KeyAccelerometer final : public Accelerometer {
public:
    enum class Key { Left, Right, Up, Down };
    // Lying flat, face up.
    static constexpr Acceleration kRest{0.0, 0.0, -1.0};
    // How far one held key tilts the device, in g.
    static constexpr double kTilt = 0.5;

    ~KeyAccelerometer() override;
    void setHandler(Handler handler) override;
    void setKey(Key key, bool down);
    Acceleration sample() const;

private:
    Handler handler_;
    RunLoop* loop_ = nullptr;
    RunLoop::TimerId timer_ = 0;
    bool keys_[4] = {};
};

class ScriptedAccelerometer final : public Accelerometer {
public:
    ~ScriptedAccelerometer() override;
    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    // Delivers `sample` at absolute time `at` on the main run loop (at once when due);
    // samples arriving while no handler is set are dropped.
    void queue(double at, Acceleration sample);
    // Delivers `sample` now, outside the run loop.
    void deliver(const Acceleration& sample);

private:
    Handler handler_;
    std::vector<std::pair<RunLoop*, RunLoop::TimerId>> timers_;
};

} // namespace host

#pragma once
// The platform clock: absolute time in seconds since 2001-01-01 00:00:00 UTC, the
// epoch of the phone's absolute time. RealClock reads the system clock; VirtualClock
// moves only when told to, so tests and the headless game run deterministically.

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

    // The clock the runtime reads: a RealClock unless another one is installed.
    static Clock& current();
    // Installs a clock (not owned); nullptr goes back to the real clock.
    static void install(Clock* clock);
};

// Seconds between 1970-01-01 and 2001-01-01.
inline constexpr double kUnixToAbsolute = 978307200.0;

class RealClock final : public Clock {
public:
    double now() const override;
};

class VirtualClock final : public Clock {
public:
    // 2026-01-01 00:00:00 UTC: a fixed start, so runs repeat exactly.
    static constexpr double kDefaultStart = 788918400.0;

    explicit VirtualClock(double start = kDefaultStart) : now_(start) {}
    double now() const override { return now_; }
    void set(double t) { now_ = t; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

} // namespace host

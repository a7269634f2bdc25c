#pragma once
// Clock: the game's stopwatch. It starts, pauses, resumes and stops, and its time is
// the running time in milliseconds with the paused spans left out. A clock with a
// parent reads the parent's time (as the parent last computed it) instead of the
// system time, so pausing or not updating the parent freezes every clock below it.
//
// getTime() never reads the time source: the time moves only in start, pause and
// update. Differences are taken in 64 bits and kept as their low 32 bits.
//
// The class also owns the game's one shared random generator (nextRandomInt), made
// by the class initialiser; the effects keep a seed of their own elsewhere.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/util/Random.h"

namespace defaultpkg {

class ClockExtension;

class Clock : public virtual java::lang::Object {
public:
    static constexpr ClassId CLASS_ID = 0x70000052;
    static constexpr std::int32_t _STATE_STOPPED = 0;
    static constexpr std::int32_t _STATE_RUNNING = 1;
    static constexpr std::int32_t _STATE_PAUSED = 2;

    // A stopped clock following `parent` (null: the system time).
    explicit Clock(com::velmora::memory::Reference<Clock> parent);
    ~Clock() override;

    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    std::int32_t getTime() const { return _time; }
    // From stopped: starts at 0. From paused: resumes, leaving the paused span out.
    void start();
    // From running the time freezes at now; in every state the pause restarts now.
    void pause();
    // Every field but the parent back to 0.
    void stop();
    // While running: the time becomes the source reading minus start and paused spans.
    void update();

    static std::int64_t getCurrentTime();
    static std::int64_t _getSystemTime();
    // Any int, negative ones included, from the shared generator.
    static std::int32_t nextRandomInt();

    static void __clinit();
    static void __clfinalize();

    static com::velmora::memory::Reference<java::util::Random> _Random;
    static com::velmora::memory::Reference<ClockExtension> _clockExtension;
    static bool __initialized;

    std::int32_t _time;
    std::int64_t _pausedTime;
    std::int64_t _pauseStartTime;
    std::int64_t _startTime;
    std::int32_t _state;
    com::velmora::memory::Reference<Clock> _parent;

private:
    std::int64_t readSource() const;
    void computeTime();
};

// An empty class kept for its place in the class-initialisation order.
class ClockExtension : public java::lang::Object {
public:
    static void __clinit() { __initialized = true; }
    static void __clfinalize() { __initialized = false; }
    static bool __initialized;
};

} // namespace defaultpkg

/*
 * Implements the stopwatch declared in the header. start, pause and update recompute _time from
 * readSource, which is the parent's last computed time or the system milliseconds, minus the start
 * point and the summed paused spans. stop zeroes every field. The static state is one Random, made
 * by __clinit and dropped by __clfinalize.
 */
#include "defaultpkg/framework/Clock.h"

#include "java/lang/System.h"

using com::velmora::memory::Reference;

namespace defaultpkg {

Reference<java::util::Random> Clock::_Random;
Reference<ClockExtension> Clock::_clockExtension;
bool Clock::__initialized = false;
bool ClockExtension::__initialized = false;

Clock::Clock(Reference<Clock> parent)
    : _time(0), _pausedTime(0), _pauseStartTime(0), _startTime(0), _state(_STATE_STOPPED), _parent(parent) {}

Clock::~Clock() = default;

bool Clock::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

void* Clock::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    return Object::queryInterface(id);
}

// A parent's time as the parent last computed it, sign-extended.
std::int64_t Clock::readSource() const {
    if (_parent)
        return static_cast<std::int64_t>(_parent->_time);
    return _getSystemTime();
}

void Clock::computeTime() {
    // Example: the clock starts at source 1000, pauses at 3000 and resumes at 4000, so _pausedTime
    // is 1000; an update at 6000 gives 6000 - 1000 - 1000 = 4000.
    std::int64_t running = readSource() - _startTime - _pausedTime;
    // Only the low 32 bits are kept, so the time wraps negative after 2^31 ms (about 24.8 days) of
    // running.
    _time = static_cast<std::int32_t>(static_cast<std::uint32_t>(running));
}

void Clock::start() {
    std::int64_t now = readSource();
    if (_state == _STATE_STOPPED)
        _startTime = now;
    else if (_state == _STATE_PAUSED)
        _pausedTime += now - _pauseStartTime;
    _state = _STATE_RUNNING;
    computeTime();
}

void Clock::pause() {
    if (_state == _STATE_RUNNING)
        computeTime();
    _pauseStartTime = readSource();
    _state = _STATE_PAUSED;
}

void Clock::stop() {
    _time = 0;
    _pauseStartTime = 0;
    _startTime = 0;
    _pausedTime = 0;
    _state = _STATE_STOPPED;
}

void Clock::update() {
    if (_state == _STATE_RUNNING)
        computeTime();
}

std::int64_t Clock::getCurrentTime() {
    return java::lang::System::currentTimeMillis();
}

std::int64_t Clock::_getSystemTime() {
    return java::lang::System::currentTimeMillis();
}

std::int32_t Clock::nextRandomInt() {
    return _Random->nextInt();
}

void Clock::__clinit() {
    // A second call keeps the existing generator.
    if (__initialized)
        return;
    __initialized = true;
    _Random = new java::util::Random();
    _clockExtension = nullptr;
}

void Clock::__clfinalize() {
    _Random = nullptr;
    _clockExtension = nullptr;
    __initialized = false;
}

} // namespace defaultpkg

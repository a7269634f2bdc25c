#pragma once
// TimerTask: a Runnable that a java::util::Timer runs on the main run loop until it
// is cancelled. `timer` is an uncounted back-pointer to the timer it is scheduled on;
// the timer's node holds the count that keeps a scheduled task alive.

#include "java/lang/Runnable.h"

namespace java::util {

class Timer;

class TimerTask : public java::lang::Runnable {
public:
    ~TimerTask() override;
    // Cancels this task on its timer; false when it was not scheduled.
    virtual bool cancel();
    void setTimer(Timer* timer) { this->timer = timer; }

    Timer* timer = nullptr;
};

} // namespace java::util

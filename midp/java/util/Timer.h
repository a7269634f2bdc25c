#pragma once
// Timer: runs TimerTasks on the main run loop, without a thread.
//
// Each scheduled task gets its own run-loop timer that checks it five times per
// period; a check runs the task only when more than nine tenths of the period have
// passed since its last run (`due`), so a punctual task runs once per period and a
// late check runs it once, never in a burst. While the shell freezes timers
// (host::ShellServices::isIgnoringTimer) checks run nothing. A task may cancel or schedule tasks,
// itself included, from its own run.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/util/TimerTask.h"
#include "platform/RunLoop.h"

namespace java::util {

class Timer : public java::lang::Object {
public:
    struct TimerNode {
        virtual ~TimerNode() = default;

        com::velmora::memory::Reference<TimerTask> task;
        TimerNode* next = nullptr;
        Timer* owner = nullptr;
        int period = 0;
        host::RunLoop::TimerId runLoopTimer = 0;
        double due = 0; // absolute seconds after which a check may run the task
    };

    Timer() = default;
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Cancels every scheduled task; the timer stays usable.
    virtual void cancel();
    // Runs once, at the first check after the delay; the timer then lets go of it.
    virtual void schedule(com::velmora::memory::Reference<TimerTask> task, long long delay);
    // Delay and period in milliseconds.
    virtual void schedule(com::velmora::memory::Reference<TimerTask> task, long long delay, long long period);

    // Cancels the first node holding `task`; false when there is none.
    bool cancelTask(com::velmora::memory::Reference<TimerTask> task);

private:
    static constexpr double kOneShotCheck = 0.012;
    static void timerExecuted(TimerNode* node);
    void removeTask(TimerNode* node);

    TimerNode* head = nullptr;
};

} // namespace java::util

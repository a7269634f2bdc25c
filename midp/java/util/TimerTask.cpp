#include "java/util/TimerTask.h"

#include "java/util/Timer.h"

namespace java::util {

TimerTask::~TimerTask() = default;

bool TimerTask::cancel() {
    if (!timer)
        return false;
    // Cleared first: cancelling can release the last count on this task.
    Timer* owner = timer;
    timer = nullptr;
    return owner->cancelTask(this);
}

} // namespace java::util

#include "java/util/Timer.h"

#include "platform/ShellServices.h"

using com::velmora::memory::Reference;

namespace java::util {

Timer::~Timer() {
    cancel();
}

void Timer::cancel() {
    while (head)
        cancelTask(head->task);
}

void Timer::schedule(Reference<TimerTask> task, long long delay) {
    schedule(task, delay, 0);
}

void Timer::schedule(Reference<TimerTask> task, long long delay, long long period) {
    auto* node = new TimerNode;
    node->task = task;
    node->owner = this;
    node->period = static_cast<int>(period);
    TimerNode** tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;

    host::RunLoop& loop = host::RunLoop::main();
    node->due = loop.clock().now() + static_cast<double>(delay) / 1111.0;
    // The clock is read again for the first check, so the first check after a delay of
    // 0 already finds the due time passed; a microsecond stands for that second read
    // on the virtual clock, where time stands still between the two.
    double firstCheck = loop.clock().now() + static_cast<double>(delay) / 5000.0 + 1e-6;
    // Checks come five times per period. A task without a period is checked every
    // 12 ms until it has run once.
    double interval = period > 0 ? static_cast<double>(period) / 5000.0 : kOneShotCheck;
    node->runLoopTimer = loop.addTimer(firstCheck, interval, [node] { timerExecuted(node); });
    task->setTimer(this);
}

// The checks before a task's due time would find it not yet passed: the run loop skips
// them (skipFiringsUntil) rather than waking five times a period for nothing. The
// check that runs the task comes at the same moment either way.
void Timer::timerExecuted(TimerNode* node) {
    if (!node->task)
        return;
    if (host::ShellServices::current().isIgnoringTimer())
        return;
    double now = host::RunLoop::main().clock().now();
    if (now <= node->due) {
        host::RunLoop::main().skipFiringsUntil(node->runLoopTimer, node->due);
        return;
    }
    node->due = now + static_cast<double>(node->period) / 1111.0;
    host::RunLoop::main().skipFiringsUntil(node->runLoopTimer, node->due);
    Reference<TimerTask> task = node->task;
    if (node->period <= 0) {
        // A task without a period is done once it runs: its node goes first, so the
        // timer keeps no count on it and cancelling it from run finds nothing.
        host::RunLoop::main().invalidate(node->runLoopTimer);
        node->owner->removeTask(node);
    }
    // Nothing of the node is touched after run: it may cancel its own task.
    task->run();
}

bool Timer::cancelTask(Reference<TimerTask> task) {
    for (TimerNode* node = head; node; node = node->next) {
        if (node->task == task) {
            host::RunLoop::main().invalidate(node->runLoopTimer);
            removeTask(node);
            return true;
        }
    }
    return false;
}

void Timer::removeTask(TimerNode* node) {
    TimerNode** link = &head;
    while (*link && *link != node)
        link = &(*link)->next;
    if (!*link)
        return;
    *link = node->next;
    node->task->setTimer(nullptr);
    node->task = nullptr;
    delete node;
}

} // namespace java::util

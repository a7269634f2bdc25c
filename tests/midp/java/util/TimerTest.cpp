#include "java/util/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ShellServices.h"
#include "support/VirtualPlatform.h"

using com::velmora::memory::Reference;
using java::util::Timer;
using java::util::TimerTask;

namespace {

// Records the virtual time of each run, in ms since the test's start.
struct RecordingTask : TimerTask {
    RecordingTask(testing_support::VirtualPlatform& p, double start) : platform(p), start(start) {}
    void run() override {
        runs.push_back(static_cast<int>((platform.now() - start) * 1000.0 + 0.5));
        if (onRun)
            onRun();
    }
    testing_support::VirtualPlatform& platform;
    double start;
    std::vector<int> runs;
    std::function<void()> onRun;
};

class TimerTest : public testing::Test {
protected:
    Reference<RecordingTask> task() { return new RecordingTask(platform, start); }
    testing_support::VirtualPlatform platform;
    double start = platform.now();
    Reference<Timer> timer{new Timer};
};

TEST_F(TimerTest, PeriodicTaskRunsOncePerPeriodAfterItsDelay) {
    auto t = task();
    timer->schedule(t, 60, 60);
    platform.loop.runFor(0.059);
    EXPECT_TRUE(t->runs.empty()); // the checks at 12, 24, 36 and 48 ms run nothing
    platform.loop.runFor(0.250);
    EXPECT_EQ(t->runs, (std::vector<int>{60, 120, 180, 240, 300}));
}

// The checks that find the task not yet due are skipped: the loop wakes for the first
// check (12 ms), each run and the end of the run, not 25 times.
TEST_F(TimerTest, TheLoopWakesOnlyForTheChecksThatRunATask) {
    auto t = task();
    timer->schedule(t, 60, 60);
    int wakes = 0;
    platform.loop.setEventPump([&] { ++wakes; });
    platform.loop.runFor(0.310);
    platform.loop.setEventPump(nullptr);
    EXPECT_EQ(t->runs, (std::vector<int>{60, 120, 180, 240, 300}));
    EXPECT_EQ(wakes, 7);
}

TEST_F(TimerTest, ZeroDelayRunsAtTheFirstCheck) {
    auto t = task();
    timer->schedule(t, 0, 60);
    platform.loop.runFor(0.130);
    EXPECT_EQ(t->runs, (std::vector<int>{0, 60, 120}));
}

TEST_F(TimerTest, TaskWithoutPeriodRunsOnceAfterItsDelay) {
    auto t = task();
    timer->schedule(t, 100);
    platform.loop.runFor(1.0);
    ASSERT_EQ(t->runs.size(), 1u);
    EXPECT_GE(t->runs[0], 90); // due nine tenths of the delay ahead
    EXPECT_LE(t->runs[0], 102);
    EXPECT_EQ(t->timer, nullptr); // done: no longer scheduled
    EXPECT_FALSE(t->cancel());
}

// Tasks without a period are released once they have run, not kept until the timer
// is cancelled; one that schedules itself again from run runs again.
TEST_F(TimerTest, TasksWithoutPeriodAreReleasedOnceTheyHaveRun) {
    static int alive = 0, runs = 0;
    struct CountingTask : TimerTask {
        CountingTask() { ++alive; }
        ~CountingTask() override { --alive; }
        void run() override { ++runs; }
    };
    alive = runs = 0;
    for (int i = 0; i < 100; ++i)
        timer->schedule(Reference<TimerTask>(new CountingTask), i % 7);
    EXPECT_EQ(alive, 100);
    platform.loop.runFor(0.5);
    EXPECT_EQ(runs, 100);
    EXPECT_EQ(alive, 0);

    auto again = task();
    again->onRun = [&] {
        if (again->runs.size() < 3)
            timer->schedule(again, 10);
    };
    timer->schedule(again, 10);
    platform.loop.runFor(0.5);
    EXPECT_EQ(again->runs.size(), 3u);
    EXPECT_EQ(again->timer, nullptr);
}

TEST_F(TimerTest, FrozenTimersHoldTasksBackAndRunOverdueOnesOnce) {
    // The shell's freeze, as the runtime asks for it.
    struct FreezingShell : host::ShellServices {
        bool isIgnoringTimer() override { return frozen; }
        bool frozen = false;
    } shell;
    host::ShellServices::install(&shell);
    auto t = task();
    timer->schedule(t, 60, 60);
    shell.frozen = true;
    platform.loop.runFor(0.500);
    EXPECT_TRUE(t->runs.empty());
    shell.frozen = false;
    platform.loop.runFor(0.013);
    EXPECT_EQ(t->runs.size(), 1u); // one run for all the missed periods
    host::ShellServices::install(nullptr);
}

TEST_F(TimerTest, TaskCancellingItselfIsNotRunAgain) {
    auto t = task();
    t->onRun = [&] { EXPECT_TRUE(t->cancel()); };
    timer->schedule(t, 60, 60);
    platform.loop.runFor(0.5);
    EXPECT_EQ(t->runs.size(), 1u);
    EXPECT_EQ(t->timer, nullptr);
    EXPECT_FALSE(t->cancel());
    EXPECT_EQ(platform.loop.timerCount(), 0u);
}

TEST_F(TimerTest, CancelStopsEveryTaskAndTheTimerStaysUsable) {
    std::vector<Reference<RecordingTask>> tasks = {task(), task(), task()};
    for (auto& t : tasks)
        timer->schedule(t, 60, 60);
    EXPECT_EQ(platform.loop.timerCount(), 3u);
    timer->cancel();
    EXPECT_EQ(platform.loop.timerCount(), 0u);
    for (auto& t : tasks)
        EXPECT_EQ(t->timer, nullptr);
    platform.loop.runFor(0.2);
    for (auto& t : tasks)
        EXPECT_TRUE(t->runs.empty());

    timer->schedule(tasks[0], 60, 60);
    platform.loop.runFor(0.061);
    EXPECT_EQ(tasks[0]->runs.size(), 1u);
}

TEST_F(TimerTest, ScheduledTaskStaysAliveUntilCancelled) {
    static int destroyed = 0;
    struct Counted : TimerTask {
        void run() override { ++runs; }
        ~Counted() override { ++destroyed; }
        int runs = 0;
    };
    auto* raw = new Counted;
    timer->schedule(Reference<TimerTask>(raw), 60, 60); // no outside reference remains
    platform.loop.runFor(0.13);
    EXPECT_EQ(raw->runs, 2);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(raw->cancel()); // releases the node's count: the task ends here
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TimerTest, DestroyingTheTimerCancelsItsTasks) {
    auto t = task();
    timer->schedule(t, 0, 60);
    timer = nullptr;
    EXPECT_EQ(t->timer, nullptr);
    EXPECT_EQ(platform.loop.timerCount(), 0u);
}

} // namespace

/*
 * Tests Clock against the virtual platform clock. Its time moves only in start, pause and update,
 * and paused spans are left out. Stop returns it to zero, a child follows its parent's computed
 * time, and the millisecond count wraps as a 32-bit int. The last test covers class ids and the
 * shared random generator.
 */
#include "defaultpkg/framework/Clock.h"

#include <gtest/gtest.h>

#include "support/VirtualPlatform.h"

using com::velmora::memory::Reference;
using defaultpkg::Clock;

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Half a millisecond into the start, so that millisecond readings of the virtual
    // time never truncate to one less.
    void SetUp() override { platform.loop.virtualClock().advance(0.0005); }
    // Moves the system time (the virtual platform clock) forward.
    void wait(int millis) { platform.loop.virtualClock().advance(millis / 1000.0); }

    testing_support::VirtualPlatform platform;
    // A null parent makes this clock read the virtual platform clock directly, and each test gets
    // a new one.
    Reference<Clock> clock{new Clock(nullptr)};
};

TEST_F(ClockTest, PausedSpansAreLeftOut) {
    clock->start();
    wait(500);
    clock->pause();
    EXPECT_EQ(clock->getTime(), 500);
    wait(1000);
    clock->start();
    // Starting after the 1000 ms pause shifts the start by the paused span, so the reading is
    // still 500.
    EXPECT_EQ(clock->getTime(), 500);
    wait(200);
    EXPECT_EQ(clock->getTime(), 500) << "the time moves only in start, pause and update";
    clock->update();
    // 500 before the pause plus the 200 read by this update gives 700.
    EXPECT_EQ(clock->getTime(), 700);
}

TEST_F(ClockTest, StopReturnsToZeroAndStartsAgainFromZero) {
    clock->start();
    wait(300);
    clock->update();
    clock->stop();
    EXPECT_EQ(clock->getTime(), 0);
    EXPECT_EQ(clock->_state, Clock::_STATE_STOPPED);
    wait(100);
    clock->update(); // a stopped clock does not move
    EXPECT_EQ(clock->getTime(), 0);
    clock->start();
    wait(40);
    clock->update();
    // Counted from the restart: 40, not 300 + 40.
    EXPECT_EQ(clock->getTime(), 40);
}

TEST_F(ClockTest, PausingTwiceCountsTheSpanBetweenThePausesAsRunning) {
    clock->start();
    wait(100);
    clock->pause();
    wait(50);
    clock->pause(); // moves the start of the pause
    wait(70);
    clock->start();
    clock->update();
    // 100 ms running plus the 50 ms between the two pauses gives 150; only the 70 ms after the
    // second pause is left out.
    EXPECT_EQ(clock->getTime(), 150);
}

TEST_F(ClockTest, PausingAStoppedClockMakesTheNextStartAResume) {
    clock->pause();
    EXPECT_EQ(clock->_state, Clock::_STATE_PAUSED);
    wait(30);
    clock->start();
    // _startTime stayed 0, so the time is the source reading at the pause.
    EXPECT_EQ(clock->_startTime, 0);
    EXPECT_EQ(clock->getTime(), static_cast<std::int32_t>(clock->_pauseStartTime));
}

TEST_F(ClockTest, AChildFollowsItsParentsComputedTime) {
    Reference<Clock> child(new Clock(clock));
    clock->start();
    wait(100);
    clock->update();
    child->start();
    wait(250);
    child->update();
    // The parent's time was last computed at 100, before the child started, so the child sees no
    // progress.
    EXPECT_EQ(child->getTime(), 0) << "the parent was not updated";
    clock->update();
    child->update();
    // The parent now reads 350; the child started at the parent's 100, giving 250.
    EXPECT_EQ(child->getTime(), 250);

    // Pausing the parent freezes the child.
    clock->pause();
    wait(1000);
    child->update();
    EXPECT_EQ(child->getTime(), 250);
    clock->start();
    wait(60);
    clock->update();
    child->update();
    EXPECT_EQ(child->getTime(), 310);
}

TEST_F(ClockTest, AStoppedParentReadsZero) {
    Reference<Clock> child(new Clock(clock));
    child->start();
    wait(500);
    child->update();
    EXPECT_EQ(child->getTime(), 0);
}

TEST_F(ClockTest, TimeWrapsAfterTwoToTheThirtyOneMilliseconds) {
    clock->start();
    clock->_startTime -= 0x80000000LL; // as if started 2^31 ms ago
    clock->update();
    // 2^31 does not fit a signed 32-bit int, so the reading wraps to its lowest value.
    EXPECT_EQ(clock->getTime(), static_cast<std::int32_t>(0x80000000u));
}

TEST_F(ClockTest, ClassIdsAndTheSharedGenerator) {
    EXPECT_TRUE(clock->instanceOf(Clock::CLASS_ID));
    EXPECT_TRUE(clock->instanceOf(1));
    EXPECT_FALSE(clock->instanceOf(0x70000008));
    EXPECT_EQ(clock->queryInterface(Clock::CLASS_ID), clock.get());
    EXPECT_EQ(clock->queryInterface(0x70000008), nullptr);

    Clock::__clinit();
    ASSERT_NE(Clock::_Random, nullptr);
    // Seeding twice with the same value must give the same next number.
    Clock::_Random->setSeed(42);
    std::int32_t first = Clock::nextRandomInt();
    Clock::_Random->setSeed(42);
    EXPECT_EQ(Clock::nextRandomInt(), first);
    Clock::__clfinalize();
    EXPECT_EQ(Clock::_Random, nullptr);
    EXPECT_FALSE(Clock::__initialized);
}

} // namespace

/*
 * Tests the system-level pieces. currentTimeMillis reads a host clock that a virtual clock can
 * replace. arraycopy handles overlapping ranges, and the console streams write UTF-8 to stdout and
 * stderr. Constants of HttpConnection, PlayerListener, SensorInfo and Float are checked, and a
 * Thread never runs its Runnable. host::Clock::install replaces the clock for the whole process,
 * so the tests that install one install null again before the real clock is read.
 */
#include "java/lang/System.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "java/io/PrintStream.h"
#include "java/lang/Float.h"
#include "java/lang/Runnable.h"
#include "java/lang/String.h"
#include "java/lang/Thread.h"
#include "javax/microedition/io/HttpConnection.h"
#include "javax/microedition/media/PlayerListener.h"
#include "javax/microedition/sensor/SensorInfo.h"
#include "platform/Clock.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::Float;
using java::lang::Runnable;
using java::lang::System;
using java::lang::Thread;

namespace {

TEST(SystemTest, CurrentTimeMillisCountsFrom2001) {
    // The virtual clock counts seconds as a double. 1.2345 s reads as 1234 ms, so the fraction of
    // a millisecond is dropped.
    host::VirtualClock clock(1.2345);
    host::Clock::install(&clock);
    EXPECT_EQ(System::currentTimeMillis(), 1234);
    clock.advance(1.0);
    EXPECT_EQ(System::currentTimeMillis(), 2234);
    clock.set(788918400.0); // 2026-01-01
    EXPECT_EQ(System::currentTimeMillis(), 788918400000LL);
    // Frames of 60 ms on the virtual clock read whole milliseconds, never one short.
    for (int frame = 1; frame <= 2000; ++frame) {
        // frame·0.06 is inexact in binary, so some sums fall just below the whole millisecond. The
        // 2000 frames cover many such values.
        clock.set(788918400.0 + frame * 0.06);
        ASSERT_EQ(System::currentTimeMillis(), 788918400000LL + frame * 60) << frame;
    }
    // Installing null returns to the real clock.
    host::Clock::install(nullptr);

    // The real clock: well past 2001 but nowhere near 1970's count.
    std::int64_t now = System::currentTimeMillis();
    // The window excludes a count in seconds and a count from an earlier epoch.
    EXPECT_GT(now, 700'000'000'000LL);
    EXPECT_LT(now, 1'600'000'000'000LL);
}

TEST(SystemTest, ArrayCopy) {
    auto bytes = ArrayReference<std::int8_t>::create(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::int8_t>('a' + i);
    // Copying within one array must act like memmove: "abcd" becomes "aabc", not "aaaa".
    System::arraycopy(bytes, 0, bytes, 1, 3); // overlapping move up
    EXPECT_EQ(std::string(bytes->elements, bytes->elements + 4), "aabc");
    // From "aabc", moving indices 1..3 down gives "abcc".
    System::arraycopy(bytes, 1, bytes, 0, 3); // and down
    EXPECT_EQ(std::string(bytes->elements, bytes->elements + 4), "abcc");
    auto other = ArrayReference<std::int8_t>::create(2);
    System::arraycopy(bytes, 2, other, 0, 2);
    // A zero-length copy changes nothing.
    System::arraycopy(bytes, 0, other, 0, 0);
    EXPECT_EQ(std::string(other->elements, other->elements + 2), "cc");

    auto ints = ArrayReference<std::int32_t>::create(3);
    auto target = ArrayReference<std::int32_t>::create(4);
    ints[0] = -1, ints[1] = 7, ints[2] = INT32_MIN;
    System::arraycopy(ints, 0, target, 1, 3);
    // The target's index 0 keeps its zero fill. Negative values and INT32_MIN copy unchanged.
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(target[1], -1);
    EXPECT_EQ(target[3], INT32_MIN);
}

#ifdef KROX_CHECKS
TEST(SystemDeathTest, ArrayCopyOutsideTheArraysAborts) {
    auto bytes = ArrayReference<std::int8_t>::create(4);
    // Start 2 plus 3 elements runs past length 4. A negative destination index is out of range,
    // and a null source aborts with "null".
    EXPECT_DEATH(System::arraycopy(bytes, 2, bytes, 0, 3), "range");
    EXPECT_DEATH(System::arraycopy(bytes, 0, bytes, -1, 1), "range");
    EXPECT_DEATH(System::arraycopy(ArrayReference<std::int8_t>(), 0, bytes, 0, 1), "null");
}
#endif

TEST(SystemTest, ConsoleStreamsExistFromStart) {
    ASSERT_TRUE(System::out);
    ASSERT_TRUE(System::err);
    // out and err are distinct objects.
    EXPECT_NE(System::out.get(), System::err.get());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // println writes the String as UTF-8, é as the bytes C3 A9, followed by a newline.
    System::out->println(new java::lang::String(u"caf\u00e9 out"));
    System::err->println(new java::lang::String(u"err"));
    // stdout is flushed so buffered output reaches the capture.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "caf\xC3\xA9 out\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "err\n");
}

TEST(SystemTest, HttpMethodNames) {
    using javax::microedition::io::HttpConnection;
    EXPECT_TRUE(HttpConnection::HEAD->equals(u"HEAD"));
    EXPECT_TRUE(HttpConnection::GET->equals(u"GET"));
    EXPECT_TRUE(HttpConnection::POST->equals(u"POST"));
}

// Names of the profile that nothing here sends or reads: null from the start.
TEST(SystemTest, PlayerEventAndSensorContextNamesStayNull) {
    using javax::microedition::media::PlayerListener;
    // Each of these constants is an empty reference.
    for (const auto* name :
         {&PlayerListener::CLOSED, &PlayerListener::DEVICE_AVAILABLE, &PlayerListener::DEVICE_UNAVAILABLE,
          &PlayerListener::DURATION_UPDATED, &PlayerListener::END_OF_MEDIA, &PlayerListener::ERROR,
          &PlayerListener::STARTED, &PlayerListener::VOLUME_CHANGED})
        EXPECT_FALSE(*name);
    EXPECT_FALSE(javax::microedition::sensor::SensorInfo::CONTEXT_TYPE_USER);
}

TEST(SystemTest, FloatConstantsHaveTheirBitPatterns) {
    // These are the largest finite float, the smallest subnormal and the quiet NaN pattern.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Float::MAX_VALUE), 0x7F7FFFFFu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Float::MIN_VALUE), 0x00000001u);
    EXPECT_EQ(Float::POSITIVE_INFINITY, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Float::NEGATIVE_INFINITY, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Float::NaN));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Float::NaN), 0x7FC00000u);
}

struct Job final : Runnable {
    // run counts its calls so the test can show there were none.
    void run() override { ++runs; }
    int runs = 0;
};

TEST(ThreadTest, ThreadsNeverRun) {
    Reference<Job> job(new Job);
    Reference<Thread> thread(new Thread(job));
    EXPECT_EQ(static_cast<java::lang::Object*>(job.get())->refCount, 1); // the runnable is not kept
    thread->setPriority(10);
    // None of these calls runs the job: start and a sleep of 100000 ms return with runs still 0.
    thread->start();
    Thread::sleep(100000);
    EXPECT_EQ(job->runs, 0);
    // There is no current thread object.
    EXPECT_EQ(Thread::currentThread(), nullptr);
    // Job gives no id of its own, so Object answers id 1 with its Object part.
    EXPECT_TRUE(job->instanceOf(1));
    EXPECT_EQ(job->queryInterface(1), static_cast<java::lang::Object*>(job.get()));
}

} // namespace

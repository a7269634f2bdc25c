/*
 * Tests a virtual audio output that plays AudioQueues on the simulated clock of a VirtualRunLoop
 * and records every device frame it mixes. The fixture installs the loop and the output for each
 * test and clears both afterwards. Each queue's return callback logs the returned buffer with the
 * clock time it came back. Tests fill buffers, enqueue and start queues, and advance time with
 * runFor. They then inspect recorded(), using frameAt and recordedFrom to turn times into indices.
 * The device is mono at 22,050 Hz, the format newQueue uses by default.
 */
#include "platform/AudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "com/velmora/memory/Allocation.h"
#include "platform/VirtualAudioOutput.h"
#include "support/AudioFixtures.h"

namespace {

using host::AudioBuffer;
using host::AudioFormat;
using host::AudioQueue;

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::RunLoop::install(&loop);
        host::AudioOutput::install(&output);
    }
    // Clears the installations in the reverse order of SetUp, leaving nothing installed for the
    // next test.
    void TearDown() override {
        host::AudioOutput::install(nullptr);
        host::RunLoop::install(nullptr);
    }

    struct Returned {
        AudioBuffer* buffer;
        double time;
    };

    // Logging the simulated time with each buffer lets tests check when a buffer came back, not
    // only that it did.
    std::unique_ptr<AudioQueue> newQueue(AudioFormat format = {22050.0, 1}) {
        return output.newQueue(format, [this](AudioQueue&, AudioBuffer& b) {
            returned.push_back({&b, loop.clock().now()});
        });
    }

    // sampleCount is set to the number of interleaved samples copied. For example, an 8820-frame
    // stereo tone gives 17640.
    AudioBuffer* filled(AudioQueue& queue, std::vector<std::int16_t> samples) {
        AudioBuffer* b = queue.allocateBuffer(static_cast<std::uint32_t>(samples.size()));
        std::copy(samples.begin(), samples.end(), b->samples);
        b->sampleCount = static_cast<std::uint32_t>(samples.size());
        return b;
    }

    // Consecutive values starting at from. Because every value is distinct, a recording shows the
    // exact order the samples played in.
    static std::vector<std::int16_t> ramp(int from, int count) {
        std::vector<std::int16_t> v(static_cast<std::size_t>(count));
        std::iota(v.begin(), v.end(), static_cast<std::int16_t>(from));
        return v;
    }

    host::VirtualRunLoop loop;
    host::VirtualAudioOutput output; // destroyed before the loop
    std::vector<Returned> returned;
};

TEST_F(AudioOutputTest, PlaysQueuedBuffersBackToBackAndReturnsThemOnTheRunLoop) {
    auto queue = newQueue();
    AudioBuffer* a = filled(*queue, ramp(1, 100));
    AudioBuffer* b = filled(*queue, ramp(101, 100));
    ASSERT_TRUE(queue->enqueue(a));
    ASSERT_TRUE(queue->enqueue(b));
    EXPECT_FALSE(queue->enqueue(a)); // already queued
    double t0 = loop.clock().now();
    ASSERT_TRUE(queue->start());
    EXPECT_TRUE(returned.empty()); // callbacks never come from inside a queue call

    // 0.05 s is about 1102 device frames. That covers the 200 queued samples and then silence.
    loop.runFor(0.05);
    const auto& played = output.recorded();
    ASSERT_GE(played.size(), 300u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(played[static_cast<std::size_t>(i)], i + 1) << i;
    EXPECT_EQ(played[200], 0); // nothing queued: silence
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_EQ(returned[0].buffer, a);
    EXPECT_EQ(returned[1].buffer, b);
    // Each comes back after its last frame has played, within one pump period.
    EXPECT_GE(returned[0].time, t0 + 100 / 22050.0);
    EXPECT_LE(returned[0].time, t0 + 100 / 22050.0 + 0.0101);
    EXPECT_TRUE(queue->isRunning());
}

TEST_F(AudioOutputTest, ResamplesMixesAppliesVolumeAndClamps) {
    // A 1 kHz stereo sine at 44.1 kHz on the 22.05 kHz mono device.
    auto tone = newQueue({44100.0, 2});
    tone->enqueue(tone->allocateBuffer(0)); // empty buffers are refused
    ASSERT_EQ(tone->queuedBufferCount(), 0u);
    // 8820 stereo frames at 44.1 kHz last 0.2 s, which is 4410 mono frames on the device.
    AudioBuffer* toneBuffer = filled(*tone, testaudio::sine(1000, 44100, 2, 8820, 0.25));
    ASSERT_TRUE(tone->enqueue(toneBuffer));
    tone->start();
    loop.runFor(0.3);
    std::vector<std::int16_t> played(output.recorded().begin(), output.recorded().end());
    // The first 4410 recorded samples hold the whole tone. Its frequency must survive the
    // resampling and mixdown.
    std::vector<std::int16_t> sound(played.begin(), played.begin() + 4410);
    EXPECT_NEAR(testaudio::dominantFrequency(sound, 22050), 1000, 1);
    EXPECT_NE(played[4405], 0);
    EXPECT_EQ(played[4411], 0); // 8820 frames at 44.1 kHz last 4410 device frames

    // Two loud constants sum past the 16-bit range and are clamped; a volume scales.
    output.clearRecording();
    // Three mono queues at the device rate, so these checks involve no resampling.
    auto loud1 = newQueue(), loud2 = newQueue(), quiet = newQueue();
    loud1->enqueue(filled(*loud1, std::vector<std::int16_t>(1000, 20000)));
    loud2->enqueue(filled(*loud2, std::vector<std::int16_t>(1000, 20000)));
    quiet->enqueue(filled(*quiet, std::vector<std::int16_t>(1000, -30000)));
    quiet->setVolume(0.5f);
    loud1->start();
    loud2->start();
    loop.runFor(0.01);
    quiet->start();
    loud1->setVolume(2.0f); // clamped to 1
    loop.runFor(0.2);
    const auto& mixed = output.recorded();
    // Once both loud queues play, 20000 + 20000 = 40000 is clamped to 32767.
    EXPECT_EQ(mixed[10], 32767);
    // quiet started 0.2 s before now, because runFor(0.2) followed its start. frameAt gives the
    // frame for that moment, and subtracting recordedFrom turns it into an index into the cleared
    // recording.
    std::uint64_t quietStart = output.frameAt(loop.clock().now() - 0.2) - output.recordedFrom();
    EXPECT_EQ(mixed[quietStart - 1], 32767);
    // -30000 at volume 0.5 adds -15000, so the sum is 25000, inside the 16-bit range. This shows
    // loud1 still adds its full 20000 after its volume was clamped to 1.
    EXPECT_EQ(mixed[quietStart], 20000 + 20000 - 15000);
    EXPECT_FLOAT_EQ(loud1->volume(), 1.0f);
}

TEST_F(AudioOutputTest, StopImmediatelyReturnsUnplayedBuffersAndReportsNotRunning) {
    auto queue = newQueue();
    std::vector<bool> notices;
    queue->setRunningListener([&](AudioQueue& q) { notices.push_back(q.isRunning()); });
    // Each buffer holds 2205 frames, which is 0.1 s at the device rate.
    AudioBuffer* a = filled(*queue, std::vector<std::int16_t>(2205, 1000));
    AudioBuffer* b = filled(*queue, std::vector<std::int16_t>(2205, 2000));
    queue->enqueue(a);
    queue->enqueue(b);
    queue->start();
    loop.runFor(0.05); // halfway through a
    queue->stop(true);
    EXPECT_FALSE(queue->isRunning());
    // Everything recorded after this point must be silent, even though the clock keeps running.
    std::size_t stoppedAt = output.recorded().size();
    loop.runFor(0.3);
    // Both buffers come back after an immediate stop, in queue order: a half played, b never
    // played.
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_EQ(returned[0].buffer, a);
    EXPECT_EQ(returned[1].buffer, b);
    // The listener fires once when start makes the queue run and once when stop ends it.
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    const auto& played = output.recorded();
    EXPECT_EQ(played[stoppedAt - 1], 1000);
    for (std::size_t i = stoppedAt; i < played.size(); ++i)
        ASSERT_EQ(played[i], 0) << i;
}

TEST_F(AudioOutputTest, DrainedStopPlaysEverythingQueuedThenStops) {
    auto queue = newQueue();
    std::vector<std::pair<bool, double>> notices;
    queue->setRunningListener(
        [&](AudioQueue& q) { notices.emplace_back(q.isRunning(), loop.clock().now()); });
    queue->enqueue(filled(*queue, ramp(1, 300)));
    queue->enqueue(filled(*queue, ramp(301, 300)));
    double t0 = loop.clock().now();
    queue->start();
    // A non-immediate stop leaves the queue running until its 600 queued frames have played.
    queue->stop(false);
    EXPECT_TRUE(queue->isRunning());
    loop.runFor(0.1);
    const auto& played = output.recorded();
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(played[static_cast<std::size_t>(i)], i + 1);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_FALSE(notices[1].first);
    // The stop notice must not come before all 600 frames have played, which takes about 27.2 ms
    // after start.
    EXPECT_GE(notices[1].second, t0 + 600 / 22050.0);
    EXPECT_FALSE(queue->isRunning());
    EXPECT_EQ(returned.size(), 2u);
}

TEST_F(AudioOutputTest, UnderrunIsSilentAndALateBufferPlaysFromTheMomentItComes) {
    auto queue = newQueue();
    queue->start();
    loop.runFor(0.1);
    double late = loop.clock().now();
    queue->enqueue(filled(*queue, std::vector<std::int16_t>(10, 7)));
    loop.runFor(0.1);
    const auto& played = output.recorded();
    // The late buffer must begin at the exact frame for the moment it was enqueued. Silence comes
    // before it and right after its ten samples.
    std::uint64_t at = output.frameAt(late);
    EXPECT_EQ(played[at - 1], 0);
    EXPECT_EQ(played[at], 7);
    EXPECT_EQ(played[at + 9], 7);
    EXPECT_EQ(played[at + 10], 0);
}

// The game's loop never mixes more than one pump period in one go while a queue plays,
// frames or no frames, nor before a queue that starts after a long quiet spell.
TEST_F(AudioOutputTest, WhileAQueuePlaysEachPullIsAtMostOnePumpPeriod) {
    // The callback re-enqueues each returned buffer, so the three 0.1 s buffers loop for as long
    // as the queue runs.
    std::unique_ptr<AudioQueue> queue = output.newQueue({22050.0, 1}, [&](AudioQueue& q, AudioBuffer& b) {
        q.enqueue(&b); // a loop of music, refilled as it plays
    });
    for (int i = 0; i < 3; ++i)
        queue->enqueue(filled(*queue, std::vector<std::int16_t>(2205, 5)));
    std::uint64_t largest = 0, last = 0;
    // Tracks the largest jump in framesPlayed between pumps, but only while the queue runs.
    loop.setEventPump([&] {
        if (queue->isRunning())
            largest = std::max(largest, output.framesPlayed() - last);
        last = output.framesPlayed();
    });
    loop.addTimer(loop.clock().now() + 0.06, 0.06, [] {}); // the game's frames
    queue->start();
    loop.runFor(2);
    queue->stop(true);
    // A minute with the queue stopped. The output still advances framesPlayed over this time
    // without the queue playing.
    loop.runFor(60);
    queue->enqueue(filled(*queue, std::vector<std::int16_t>(2205, 5)));
    queue->start(); // the quiet spell is counted, not mixed
    // Starts the measurement again here, so the 60 s gap does not count as a single pull.
    last = output.framesPlayed();
    loop.runFor(1);
    loop.setEventPump(nullptr);
    // About 2 + 60 + 1 = 63 s of frames must be counted, including the quiet minute.
    EXPECT_GT(output.framesPlayed(), 63u * 22050u - 2);
    // 10 ms at 22050 Hz is 220.5 frames.
    EXPECT_LE(largest, 221u); // 10 ms at 22050 Hz, rounded up
    // Half a second before the end, the restarted loop is still playing its buffer of fives.
    EXPECT_EQ(output.recorded()[output.frameAt(loop.clock().now() - 0.5)], 5);
}

// A recording grows with the run; it is held outside the program's own heap, which a
// soak checks stays flat: a minute recorded adds nothing there.
TEST_F(AudioOutputTest, TheRecordingStaysOutOfTheOwnHeap) {
    auto queue = newQueue();
    ASSERT_TRUE(queue->enqueue(filled(*queue, ramp(1, 2205))));
    // Reserving space keeps the callback's push_back from growing the vector during the measured
    // run.
    returned.reserve(4);
    const std::int64_t before = com::velmora::memory::bytesInUse();
    queue->start();
    loop.runFor(60);
    // Mixes up to the current clock, so the recording covers the full minute.
    output.pullToNow();
    ASSERT_GE(output.recorded().size(), 60u * 22050u);
    // A minute at 22050 Hz is 1,323,000 samples, about 2.6 MB. Yet the program's heap may grow by
    // less than 16 KiB.
    EXPECT_LT(com::velmora::memory::bytesInUse() - before, 16 * 1024);
}

TEST_F(AudioOutputTest, QueueMayBeDestroyedFromItsOwnCallbackAndOutlivingTheOutputIsHarmless) {
    std::unique_ptr<AudioQueue> queue;
    int calls = 0;
    queue = output.newQueue({22050.0, 1}, [&](AudioQueue&, AudioBuffer&) {
        ++calls;
        // The queue destroys itself from inside its own return callback.
        queue.reset();
    });
    for (int i = 0; i < 3; ++i) {
        AudioBuffer* b = queue->allocateBuffer(10);
        b->sampleCount = 10;
        queue->enqueue(b);
    }
    queue->start();
    queue->stop(true); // three returns posted; the first one destroys the queue
    loop.runFor(0.1);
    // Only the first of the three posted returns reaches a callback. The other two are dropped
    // along with the queue.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queue, nullptr);

    std::unique_ptr<AudioQueue> orphan;
    {
        host::VirtualAudioOutput shortLived;
        orphan = shortLived.newQueue({22050.0, 1}, nullptr);
    }
    // Once its output is gone, the queue refuses to start, and stopping it must still be allowed.
    EXPECT_FALSE(orphan->start());
    orphan->stop(true);
}

} // namespace

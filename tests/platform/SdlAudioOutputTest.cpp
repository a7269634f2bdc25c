#include "platform/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/RealClock.h"

namespace {

// CI machines have no sound card: the output must still open (the dummy driver at
// worst), play on the real clock and say nothing on stderr.
TEST(SdlAudioOutputTest, OpensQuietlyAndPlaysBuffersOnTheMainLoop) {
    host::RealRunLoop loop;
    host::RunLoop::install(&loop);
    testing::internal::CaptureStderr();
    {
        host::SdlAudioOutput output;
        int returned = 0;
        std::vector<bool> running;
        auto queue =
            output.newQueue({22050.0, 1}, [&](host::AudioQueue&, host::AudioBuffer&) { ++returned; });
        // Notices come as events; the listener reads the state when its event runs.
        queue->setRunningListener([&](host::AudioQueue& q) { running.push_back(q.isRunning()); });
        for (int i = 0; i < 2; ++i) {
            host::AudioBuffer* b = queue->allocateBuffer(441); // 20 ms of silence
            b->sampleCount = 441;
            queue->enqueue(b);
        }
        ASSERT_TRUE(queue->start());
        queue->stop(false);
        // 40 ms of sound and its notices: waited for, however slowly the device plays.
        krox::test::waitOnRealClock([&] { return returned == 2 && running.size() == 2; },
                                    [&] { loop.runUntil(loop.clock().now() + 0.05); });
        EXPECT_TRUE(output.open());
        EXPECT_FALSE(output.driverName().empty());
        EXPECT_EQ(output.silent(), output.driverName() == "dummy");
        EXPECT_EQ(returned, 2);
        EXPECT_FALSE(queue->isRunning());
        ASSERT_EQ(running.size(), 2u);
        EXPECT_FALSE(running.back());
    }
    std::string noise = testing::internal::GetCapturedStderr();
    host::RunLoop::install(nullptr);
    EXPECT_EQ(noise, "");
}

// Without a sound device the queues play into nothing at the real pace; a main thread
// held up for half a second then plays no more at once than a device holds (0.12 s:
// seven buffers of 20 ms at most), not the whole half second it missed.
TEST(SdlAudioOutputTest, AfterAStallWithoutADeviceAtMostADevicesWorthPlaysAtOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::RealRunLoop loop;
    host::RunLoop::install(&loop);
    int returned = 0, atStall = -1, afterStall = -1;
    {
        host::SdlAudioOutput output;
        auto queue =
            output.newQueue({22050.0, 1}, [&](host::AudioQueue&, host::AudioBuffer&) { ++returned; });
        for (int i = 0; i < 60; ++i) {
            host::AudioBuffer* b = queue->allocateBuffer(441);
            b->sampleCount = 441;
            queue->enqueue(b);
        }
        ASSERT_TRUE(queue->start());
        EXPECT_TRUE(output.silent());
        // Once the first buffers have played, the main thread is busy for 0.5 s; a timer
        // due when it comes back runs after the pump that follows and its buffers.
        krox::test::waitOnRealClock([&] { return returned >= 2; },
                                    [&] { loop.runUntil(loop.clock().now() + 0.01); });
        loop.addTimer(loop.clock().now(), 0, [&] {
            atStall = returned;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            loop.addTimer(loop.clock().now(), 0, [&] { afterStall = returned; });
        });
        krox::test::waitOnRealClock([&] { return afterStall >= 0; },
                                    [&] { loop.runUntil(loop.clock().now() + 0.01); });
        queue->stop(true);
    }
    host::RunLoop::install(nullptr);
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_GE(afterStall - atStall, 1);
    EXPECT_LE(afterStall - atStall, 7);
}

// ALSA asked for a device where there is none prints eight lines of its own; they
// stay off stderr, and the output falls back to silence and says so.
TEST(SdlAudioOutputTest, AFailingAlsaDeviceSaysNothingOnStderr) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    bool opened, silent;
    std::string driver;
    {
        host::SdlAudioOutput output;
        opened = output.open();
        silent = output.silent();
        driver = output.driverName();
    }
    std::string noise = testing::internal::GetCapturedStderr();
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(opened);
    EXPECT_EQ(noise, "");
    EXPECT_EQ(silent, driver == "dummy") << driver;
}

} // namespace

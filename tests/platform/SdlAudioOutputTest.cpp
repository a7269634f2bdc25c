#include "platform/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

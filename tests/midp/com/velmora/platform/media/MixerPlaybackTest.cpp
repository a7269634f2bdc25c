// The mixer on the virtual output: what is heard, when, and through fades.

#include <gtest/gtest.h>

#include <algorithm>

#include "com/velmora/platform/media/AudioMixer.h"
#include "com/velmora/platform/media/BufferPlayer.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using com::velmora::platform::media::AudioMixer;
using com::velmora::platform::media::BufferPlayer;
using krox::test::str;

constexpr std::size_t kBuffer = 2048; // samples per mixer buffer

class MixerPlaybackTest : public ::testing::Test {
protected:
    Reference<BufferPlayer> constant(const char16_t* name, std::int8_t value, int samples, int loops) {
        std::u16string n(name);
        platform.addResource(
            std::string(n.begin() + 1, n.end()),
            testaudio::wav8(std::vector<std::int8_t>(static_cast<std::size_t>(samples), value)));
        Reference<BufferPlayer> p(new BufferPlayer(str(name)));
        p->setLoopCount(loops);
        return p;
    }

    static std::size_t count(const std::vector<std::int16_t>& v, std::int16_t value) {
        return static_cast<std::size_t>(std::count(v.begin(), v.end(), value));
    }

    testing_support::MediaPlatform platform;
};

TEST_F(MixerPlaybackTest, AStartedSoundIsHeardAfterTheQueuedBuffersAndForItsLoops) {
    auto p = constant(u"/one.wav", 10, 1000, 2);
    p->prefetch(); // realizing starts the mixer: three buffers of silence are queued
    ASSERT_TRUE(AudioMixer::getInstance()->started);
    p->start();
    auto heard = platform.play(1.0);
    // The sound went into the fourth buffer, the first refilled after the start.
    auto first = std::find(heard.begin(), heard.end(), 2560);
    ASSERT_NE(first, heard.end());
    EXPECT_EQ(static_cast<std::size_t>(first - heard.begin()), 3 * kBuffer);
    EXPECT_EQ(count(heard, 2560), 2000u); // two passes, back to back
    EXPECT_EQ(heard[3 * kBuffer + 1999], 2560);
    EXPECT_EQ(heard[3 * kBuffer + 2000], 0);
    EXPECT_EQ(p->getState(), BufferPlayer::PREFETCHED);
    EXPECT_EQ(p->position, 0);
    EXPECT_TRUE(platform.output.recorded().size() >= 22050u); // the queue never stops
}

TEST_F(MixerPlaybackTest, FadeOutFallsToSilenceAndStopsTheQueueUntilRestart) {
    auto p = constant(u"/loop.wav", 40, 500, -1); // 40 * 256 = 10240
    p->start();
    platform.play(0.5);
    AudioMixer::fadeOutPlayers();
    auto fading = platform.play(1.15);
    EXPECT_EQ(fading.front(), 10240);
    // Ten steps of 0.1 s: 0.9, 0.8, ... of full volume, then silence.
    EXPECT_GT(count(fading, 9216), 0u);
    EXPECT_GT(count(fading, 1024), 0u);
    EXPECT_EQ(fading.back(), 0);
    auto mixer = AudioMixer::getInstance();
    EXPECT_TRUE(mixer->started);
    EXPECT_FALSE(mixer->queue->isRunning());
    EXPECT_EQ(mixer->fadeState, 0);

    AudioMixer::restart(); // what activation does, before the fade-in
    AudioMixer::fadeInPlayers();
    auto rising = platform.play(1.5);
    EXPECT_EQ(rising.front(), 10240); // a new queue plays at full volume until the first step
    EXPECT_GT(count(rising, 1024), 0u);
    EXPECT_EQ(rising.back(), 10240);
}

TEST_F(MixerPlaybackTest, FadeOutDuringFadeInStartsFromTheVolumeReached) {
    auto p = constant(u"/loop.wav", 40, 500, -1);
    p->start();
    AudioMixer::fadeInPlayers();
    platform.play(0.55); // five steps: volume 0.5
    AudioMixer::fadeOutPlayers();
    EXPECT_DOUBLE_EQ(AudioMixer::getInstance()->fadeFrom, AudioMixer::getInstance()->currentVolume);
    auto heard = platform.play(1.15);
    EXPECT_EQ(heard.front(), 5120);
    EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 5120);
    EXPECT_EQ(heard.back(), 0);
}

} // namespace

/*
 * Checks the mixer and its BufferPlayer sounds, built from 8-bit WAV resources on a per-test media
 * platform. The checks cover per-sample gain, summing with clamping, loops inside one buffer,
 * mute, stop and rewind, samples shared by name, and files that never load. The fixture first
 * registers a resource and then builds a player for it, because the player reads its samples when
 * it is constructed. Tests read player fields such as position, loopCount and shareCount directly,
 * and they pull output from the mixer singleton through render.
 */
#include "com/velmora/platform/media/AudioMixer.h"

#include <gtest/gtest.h>

#include "com/velmora/platform/media/BufferPlayer.h"
#include "com/velmora/platform/media/SampleBuffer.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using com::velmora::platform::media::AudioMixer;
using com::velmora::platform::media::BufferPlayer;
using krox::test::str;

class AudioMixerTest : public ::testing::Test {
protected:
    // The resource key drops the first character, so u"/g.wav" is stored as "g.wav" while the
    // player gets the full name. Each char16_t unit becomes one char, which leaves ASCII names
    // unchanged.
    Reference<BufferPlayer> player(const char16_t* name, const std::vector<std::int8_t>& samples,
                                   int loops = 1) {
        std::u16string n(name);
        // This must come before the constructor, which looks up the samples. An absent resource
        // leaves samples null, as the last test shows.
        platform.addResource(std::string(n.begin() + 1, n.end()), testaudio::wav8(samples));
        Reference<BufferPlayer> p(new BufferPlayer(str(name)));
        p->setLoopCount(loops);
        return p;
    }

    // The mixer's output for the next n samples.
    std::vector<std::int16_t> render(int n) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(n));
        // The mixer singleton writes n 16-bit samples into the vector, mixing every STARTED
        // player.
        AudioMixer::getInstance()->render(out.data(), n);
        return out;
    }

    // Constructed afresh for each test, so resources and players from one test do not reach the
    // next.
    testing_support::MediaPlatform platform;
};

// Worked case for level 33: gain = 33 * 65536 / 100 = 21626. Then 100 * 21626 >> 8 = 8447, and
// -100 * 21626 >> 8 = -8448, because the shift rounds down. At level 1, gain is 655 and -655 >> 8
// = -3.
TEST_F(AudioMixerTest, LevelsScaleEachSampleByIntegerGain) {
    auto p = player(u"/g.wav", {100, -100, 50, -1});
    p->start();
    ASSERT_EQ(p->getState(), BufferPlayer::STARTED);
    // gain = level * 65536 / 100; each sample adds (s * gain) >> 8, an arithmetic shift.
    const std::pair<int, std::vector<std::int16_t>> cases[] = {
        {100, {25600, -25600, 12800, -256}},
        {50, {12800, -12800, 6400, -128}},
        {33, {8447, -8448, 4223, -85}},
        {1, {255, -256, 127, -3}},
        {0, {0, 0, 0, 0}},
    };
    for (const auto& [level, expected] : cases) {
        p->volumeControl->setLevel(level);
        p->setMediaTime(0);
        // mix adds into 32-bit sums rather than assigning, so the sums start at zero on every
        // pass. Calling mix directly also bypasses render's clamping.
        std::vector<std::int32_t> sums(4, 0);
        p->mix(4, sums.data());
        EXPECT_EQ(std::vector<std::int16_t>(sums.begin(), sums.end()), expected) << level;
        p->setLoopCount(1); // the pass ended it; start it again
        p->start();
    }
}

// Sample 0 sums 3 * 127 * 256 = 97536, clamped to 32767. Sample 1 gives -98304, clamped to -32768.
// Sample 2 gives (10 + 20 + 30) * 256. After that only a has a sample, which is 0. The stopped
// quiet player would otherwise add 40 * 256.
TEST_F(AudioMixerTest, SoundsAddUpAndClampInsteadOfWrapping) {
    auto a = player(u"/a.wav", {127, -128, 10, 0});
    auto b = player(u"/b.wav", {127, -128, 20});
    auto c = player(u"/c.wav", {127, -128, 30});
    auto quiet = player(u"/q.wav", {127, -128, 40});
    for (auto* p : {a.get(), b.get(), c.get(), quiet.get()})
        p->start();
    quiet->stop(); // only STARTED players are mixed
    EXPECT_EQ(render(5), (std::vector<std::int16_t>{32767, -32768, 60 * 256, 0, 0}));
}

TEST_F(AudioMixerTest, LoopsRunBackToBackWithinOneBufferAndEndPrefetchedAtTheStart) {
    auto forever = player(u"/f.wav", {1, 2, 3}, -1);
    forever->start();
    EXPECT_EQ(render(8), (std::vector<std::int16_t>{256, 512, 768, 256, 512, 768, 256, 512}));
    // After eight samples of a three-sample sound, the position is 8 mod 3 = 2.
    EXPECT_EQ(forever->position, 2);
    forever->stop();

    auto twice = player(u"/t.wav", {5, 6, 7}, 2);
    twice->start();
    EXPECT_EQ(render(8), (std::vector<std::int16_t>{1280, 1536, 1792, 1280, 1536, 1792, 0, 0}));
    EXPECT_EQ(twice->getState(), BufferPlayer::PREFETCHED);
    EXPECT_EQ(twice->position, 0);
    EXPECT_EQ(twice->loopCount, 0);
    twice->start(); // loop count 0 plays once
    EXPECT_EQ(render(4), (std::vector<std::int16_t>{1280, 1536, 1792, 0}));
}

// While muted the position holds, so unmuting plays the third sample (768). Stopping also keeps
// the position, and only setMediaTime(0) goes back to the first sample.
TEST_F(AudioMixerTest, StopMuteAndRewindKeepOrResetThePosition) {
    auto p = player(u"/p.wav", {1, 2, 3, 4, 5, 6});
    p->start();
    EXPECT_EQ(render(2), (std::vector<std::int16_t>{256, 512}));
    p->volumeControl->setMute(true); // silent, and the sound does not move on
    EXPECT_EQ(render(2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(p->volumeControl->getLevel(), 0);
    p->volumeControl->setMute(false);
    EXPECT_EQ(p->volumeControl->getLevel(), 100);
    EXPECT_EQ(render(1), (std::vector<std::int16_t>{768}));
    p->stop();
    EXPECT_EQ(render(1), (std::vector<std::int16_t>{0}));
    p->start(); // resumes mid-sound
    EXPECT_EQ(render(1), (std::vector<std::int16_t>{1024}));
    p->stop();
    p->setMediaTime(0);
    p->start();
    EXPECT_EQ(render(1), (std::vector<std::int16_t>{256}));
}

// first->close() releases first's share, taking the count from 2 to 1. Destroying second later
// does the same for third.
TEST_F(AudioMixerTest, PlayersOfOneNameShareTheirSamples) {
    auto first = player(u"/s.wav", {9, 8, 7});
    Reference<BufferPlayer> second(new BufferPlayer(str(u"/s.wav")));
    EXPECT_EQ(second->samples, first->samples);
    EXPECT_EQ(first->samples->shareCount, 2);
    first->start();
    second->start();
    first->close(); // the other keeps playing
    EXPECT_EQ(first->getState(), BufferPlayer::CLOSED);
    EXPECT_EQ(second->samples->shareCount, 1);
    EXPECT_EQ(render(1), (std::vector<std::int16_t>{9 * 256}));
    first->start(); // closed players ignore everything
    EXPECT_EQ(first->getState(), BufferPlayer::CLOSED);

    // The closed player is still first in the list: a new player shares with the
    // first one that still holds samples.
    Reference<BufferPlayer> third(new BufferPlayer(str(u"/s.wav")));
    // Lookup skips the closed player because it no longer holds samples.
    EXPECT_EQ(AudioMixer::getInstance()->getPlayer(str(u"/s.wav")), second.get());
    EXPECT_EQ(third->samples, second->samples);
    second = nullptr;
    EXPECT_EQ(third->samples->shareCount, 1);
}

// broken.wav is only a 12-byte RIFF header with no chunks, so it decodes to nothing. A player with
// null samples stays UNREALIZED even after start and offers no control. Because no player was
// realized, the mixer was never started.
TEST_F(AudioMixerTest, MissingOrBrokenSoundsNeverPlay) {
    platform.addResource("broken.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    for (const char16_t* name : {u"/absent.wav", u"/broken.wav"}) {
        Reference<BufferPlayer> p(new BufferPlayer(str(name)));
        EXPECT_EQ(p->samples, nullptr);
        p->setLoopCount(-1);
        p->start();
        EXPECT_EQ(p->getState(), BufferPlayer::UNREALIZED);
        EXPECT_EQ(p->getControl(str(u"VolumeControl")), nullptr);
    }
    EXPECT_FALSE(AudioMixer::getInstance()->started);
}

} // namespace

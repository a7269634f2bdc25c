#include "com/velmora/platform/media/AudioPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>

#include "com/velmora/platform/media/AudioMixer.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using com::velmora::platform::media::AudioPlayer;
using krox::test::str;

// More than three buffers (8,192 packets each at 22,050 Hz mono), so the queue
// cycles as it does with real music.
constexpr int kLength = 26000;

class AudioPlayerTest : public ::testing::Test {
protected:
    // A streamed 22,050 Hz mono file whose samples are 1, 2, 3, ... (or `value` throughout).
    Reference<AudioPlayer> streamed(const std::u16string& name, int length = kLength, int value = 0) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(length), static_cast<std::int16_t>(value));
        if (value == 0)
            std::iota(samples.begin(), samples.end(), std::int16_t{1});
        std::u16string file = name.substr(1);
        platform.addResource(str(file)->toUtf8(), testaudio::wav16(samples, 1, 22050));
        return Reference<AudioPlayer>(new AudioPlayer(str(name)));
    }

    // Whether `heard` holds the file's ramp `times` times back to back from `at`, then silence.
    static bool rampsAt(const std::vector<std::int16_t>& heard, std::size_t at, int times,
                        int length = kLength) {
        std::size_t end = at + static_cast<std::size_t>(times * length);
        if (end >= heard.size())
            return false;
        for (std::size_t i = at; i < end; ++i) {
            if (heard[i] != static_cast<std::int16_t>((i - at) % static_cast<std::size_t>(length) + 1))
                return false;
        }
        return heard[end] == 0;
    }

    // The values in order of first appearance.
    static std::vector<std::int16_t> levels(const std::vector<std::int16_t>& heard) {
        std::vector<std::int16_t> seen;
        for (std::int16_t s : heard) {
            if (seen.empty() || seen.back() != s)
                seen.push_back(s);
        }
        return seen;
    }

    static std::size_t firstSound(const std::vector<std::int16_t>& heard) {
        return static_cast<std::size_t>(
            std::find_if(heard.begin(), heard.end(), [](auto s) { return s != 0; }) - heard.begin());
    }

    testing_support::MediaPlatform platform;
};

TEST_F(AudioPlayerTest, PlaysItsLoopsThenComesBackPrefetchedAndPrimedFromTheStart) {
    for (int loops : {1, 3}) {
        auto p = streamed(u"/m.WAV");
        p->prefetch();
        ASSERT_EQ(p->getState(), AudioPlayer::PREFETCHED);
        EXPECT_EQ(p->queue->queuedBufferCount(), 3u);
        p->setLoopCount(loops);
        p->start();
        EXPECT_EQ(p->getState(), AudioPlayer::STARTED);
        p->setLoopCount(7); // ignored while started
        auto heard = platform.play(4.0);
        EXPECT_TRUE(rampsAt(heard, firstSound(heard), loops)) << loops;
        // The stopped queue was thrown away; a new one waits, primed from packet 0.
        EXPECT_EQ(p->getState(), AudioPlayer::PREFETCHED);
        ASSERT_NE(p->queue, nullptr);
        EXPECT_FALSE(p->queue->isRunning());
        EXPECT_EQ(p->queue->queuedBufferCount(), 3u);
        EXPECT_EQ(p->currentPacket, 3 * 8192);
        p->setLoopCount(0); // start makes it one pass
        p->start();
        heard = platform.play(2.0);
        EXPECT_TRUE(rampsAt(heard, firstSound(heard), 1)) << loops;
    }
}

TEST_F(AudioPlayerTest, LoopsForeverWithoutAGapAndStopRewinds) {
    auto p = streamed(u"/loop.ogg.WAV");
    p->setLoopCount(-1);
    p->start(); // realizes and prefetches on the way
    auto heard = platform.play(5.0);
    std::size_t at = firstSound(heard);
    for (std::size_t i = at; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], static_cast<std::int16_t>((i - at) % kLength + 1)) << i;
    p->stop();
    EXPECT_EQ(p->getState(), AudioPlayer::PREFETCHED);
    heard = platform.play(0.5);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), static_cast<std::ptrdiff_t>(heard.size()));
    p->setLoopCount(1);
    p->start(); // from the beginning, not from where it stopped
    heard = platform.play(2.0);
    EXPECT_TRUE(rampsAt(heard, firstSound(heard), 1));
}

// Files shorter than one buffer (0.37 s here): every buffer is filled whole across the
// loop points, also those priming left empty at the end of the file.
TEST_F(AudioPlayerTest, StreamsShorterThanABufferLoopWithoutAGap) {
    constexpr int kShort = 2205; // 0.1 s
    auto p = streamed(u"/short.WAV", kShort);
    p->setLoopCount(-1);
    p->start();
    auto heard = platform.play(3.0);
    std::size_t at = firstSound(heard);
    ASSERT_LT(at, 2048u);
    for (std::size_t i = at; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], static_cast<std::int16_t>((i - at) % kShort + 1)) << i;
    p->stop();

    // A counted loop ends where it should, though several loops share a buffer.
    p->setLoopCount(5);
    p->start();
    heard = platform.play(2.0);
    EXPECT_TRUE(rampsAt(heard, firstSound(heard), 5, kShort));
    EXPECT_EQ(p->getState(), AudioPlayer::PREFETCHED);

    // A 0.1 s Ogg Vorbis loop for 10 s: no silence longer than the mixer's block.
    testaudio::TempDir temp;
    ASSERT_TRUE(testaudio::writeOgg(temp / "loop.ogg", testaudio::sine(441, 22050, 1, kShort), 1, 22050));
    std::ifstream in(temp / "loop.ogg", std::ios::binary);
    platform.addResource("loop.ogg", std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    Reference<AudioPlayer> ogg(new AudioPlayer(str(u"/loop.ogg")));
    ogg->setLoopCount(-1);
    ogg->start();
    heard = platform.play(10.0);
    std::size_t longest = 0, run = 0;
    for (std::size_t i = firstSound(heard); i < heard.size(); ++i) {
        run = heard[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, std::size_t{com::velmora::platform::media::AudioMixer::kBufferBytes / 2});
    EXPECT_GT(heard.size() - firstSound(heard), std::size_t{22050 * 9});
}

// Stop and start in one frame, before the stopped queue's notice arrives: the file
// plays again from its first sample.
TEST_F(AudioPlayerTest, StopAndStartInOneFrameBeginsAtTheStart) {
    // Stopped at times when the next read lies mid-file, and at the loop point.
    for (auto [length, after] : {std::pair{kLength, 0.3}, {kLength, 0.9}, {kLength, 1.5}, {2205, 0.7}}) {
        auto p = streamed(u"/s.WAV", length);
        p->setLoopCount(-1);
        p->start();
        platform.play(after);
        p->stop();
        p->start();
        auto heard = platform.play(0.5);
        std::size_t at = firstSound(heard);
        ASSERT_LT(at, heard.size()) << length << " " << after;
        EXPECT_LE(at, 1u) << length << " " << after; // no gap either
        for (std::size_t i = at; i < heard.size(); ++i)
            ASSERT_EQ(heard[i], static_cast<std::int16_t>((i - at) % static_cast<std::size_t>(length) + 1))
                << length << " " << after << " " << i;
        p->stop();
    }
}

TEST_F(AudioPlayerTest, VolumeControlKeepsLevelAndMute) {
    auto p = streamed(u"/v.WAV", kLength, 10000);
    EXPECT_EQ(p->getControl(str(u"VolumeControl")), nullptr);
    p->prefetch();
    auto control = p->volumeControl;
    EXPECT_EQ(p->getControl(str(u"VolumeControl")), control);
    EXPECT_EQ(p->getControl(str(u"anything")), control);
    EXPECT_EQ(control->setLevel(150), 100);
    EXPECT_EQ(control->setLevel(-5), 0);
    EXPECT_EQ(control->setLevel(40), 40);
    control->setMute(true);
    EXPECT_EQ(control->setLevel(80), 80); // stored, but a muted player stays silent
    EXPECT_EQ(control->getLevel(), 0);
    EXPECT_FLOAT_EQ(p->queue->volume(), 0.0f);
    p->setLoopCount(-1);
    p->start();
    auto heard = platform.play(0.5);
    EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 0);
    control->setMute(false); // the level comes back, not 0
    EXPECT_EQ(control->getLevel(), 80);
    heard = platform.play(0.5);
    EXPECT_EQ(heard.back(), 8000);
}

TEST_F(AudioPlayerTest, FilesThatCannotPlayLeaveThePlayerUnrealized) {
    platform.addResource("bad.mp3", std::string("not audio at all"));
    for (const char16_t* name : {u"/absent.ogg", u"/bad.mp3"}) {
        Reference<AudioPlayer> p(new AudioPlayer(str(name)));
        p->setLoopCount(-1);
        p->prefetch();
        p->start();
        EXPECT_EQ(p->getState(), AudioPlayer::UNREALIZED) << str(name)->toUtf8();
        EXPECT_EQ(p->queue, nullptr);
        EXPECT_EQ(p->getControl(str(u"VolumeControl")), nullptr);
        p->close();
        EXPECT_EQ(p->getState(), AudioPlayer::CLOSED);
    }
    Reference<AudioPlayer> nameless(new AudioPlayer(nullptr));
    nameless->start();
    EXPECT_EQ(nameless->getState(), AudioPlayer::UNREALIZED);
}

TEST_F(AudioPlayerTest, NamesKeepEveryCharacter) {
    auto p = streamed(u"/\u00fc\u97f3\u697d.WAV"); // not Latin-1: the low bytes alone name another file
    EXPECT_EQ(p->fileUrl, platform.files.bundleDirectory() + "/\u00fc\u97f3\u697d.WAV");
    p->start();
    auto heard = platform.play(2.0);
    EXPECT_TRUE(rampsAt(heard, firstSound(heard), 1));
}

TEST_F(AudioPlayerTest, MusicSwitchSilencesAndRestoresStreams) {
    platform.session.setOtherAudioPlaying(true);
    auto p = streamed(u"/s.WAV");
    p->setLoopCount(-1);
    p->start(); // no music allowed: started, but no file, no queue, no sound
    EXPECT_FALSE(AudioPlayer::canPlayMusic());
    EXPECT_EQ(p->getState(), AudioPlayer::STARTED);
    EXPECT_EQ(p->queue, nullptr);
    EXPECT_EQ(platform.play(0.5), std::vector<std::int16_t>());

    platform.session.setOtherAudioPlaying(false); // the answer is taken once
    EXPECT_FALSE(AudioPlayer::canPlayMusic());
    AudioPlayer::enableMusic();
    EXPECT_EQ(platform.session.category(), host::AudioSession::Category::SoloAmbientSound);
    EXPECT_TRUE(platform.session.isActive());
    p->stop();
    p->start(); // realized again, with its file this time
    auto heard = platform.play(1.0);
    EXPECT_NE(firstSound(heard), heard.size());

    AudioPlayer::disableMusic(); // a playing stream stops at once
    EXPECT_EQ(platform.session.category(), host::AudioSession::Category::AmbientSound);
    EXPECT_EQ(p->getState(), AudioPlayer::PREFETCHED);
    platform.play(0.1);
    heard = platform.play(1.0);
    EXPECT_EQ(firstSound(heard), heard.size());
    EXPECT_EQ(p->queue, nullptr);

    AudioPlayer::enableMusic(); // back again: the stream starts from the start of its file
    p->start();
    heard = platform.play(1.0);
    ASSERT_NE(firstSound(heard), heard.size());
    EXPECT_EQ(heard[firstSound(heard)], 1);
}

TEST_F(AudioPlayerTest, FadesOutOnSuspendAndComesBackOnActivation) {
    auto looping = streamed(u"/l.WAV", kLength, 10000);
    auto once = streamed(u"/o.WAV", 4 * kLength, 20000);
    looping->setLoopCount(-1);
    once->setLoopCount(1);
    looping->start();
    once->start();
    platform.play(0.3);
    AudioPlayer::fadeOutPlayers();
    // Ten steps of 0.1 s down to silence.
    auto fading = levels(platform.play(1.2));
    EXPECT_EQ(fading.front(), 30000);
    EXPECT_GE(fading.size(), 10u);
    EXPECT_TRUE(std::is_sorted(fading.rbegin(), fading.rend()));
    EXPECT_EQ(fading.back(), 0);
    // The players still count as playing, so that activation resumes them.
    EXPECT_EQ(looping->getState(), AudioPlayer::STARTED);
    EXPECT_EQ(once->getState(), AudioPlayer::STARTED);
    EXPECT_FALSE(AudioPlayer::cleanup()); // the fade has ended by itself

    AudioPlayer::restartPlayers();
    AudioPlayer::fadeInPlayers();
    EXPECT_EQ(looping->getState(), AudioPlayer::STARTED);
    EXPECT_EQ(once->getState(), AudioPlayer::PREFETCHED); // a single pass is not resumed
    auto rising = levels(platform.play(1.2));
    EXPECT_EQ(rising.front(), 0);
    EXPECT_GE(rising.size(), 10u);
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
    EXPECT_EQ(rising.back(), 10000);

    // A fade-out during a fade-in starts from the volume reached.
    AudioPlayer::fadeOutPlayers();
    platform.play(1.2);
    AudioPlayer::restartPlayers();
    AudioPlayer::fadeInPlayers();
    platform.play(0.55);
    AudioPlayer::fadeOutPlayers();
    EXPECT_NEAR(looping->fadeFrom, 50, 1);
    auto falling = platform.play(0.15);
    EXPECT_EQ(*std::max_element(falling.begin(), falling.end()), looping->fadeFrom * 100);
    EXPECT_TRUE(AudioPlayer::cleanup()); // stopped half way
    EXPECT_FALSE(AudioPlayer::cleanup());
}

TEST_F(AudioPlayerTest, InterruptionDisposesQueuesAndRestartRebuildsThem) {
    auto p = streamed(u"/i.WAV");
    p->setLoopCount(-1);
    p->start();
    platform.play(0.5);
    AudioPlayer::disposePlayers();
    EXPECT_EQ(p->queue, nullptr);
    EXPECT_EQ(p->getState(), AudioPlayer::STARTED);
    auto heard = platform.play(0.5);
    EXPECT_EQ(firstSound(heard), heard.size());
    AudioPlayer::restartPlayers(); // at volume 0, for the fade-in to raise
    ASSERT_NE(p->queue, nullptr);
    EXPECT_TRUE(p->queue->isRunning());
    EXPECT_FLOAT_EQ(p->queue->volume(), 0.0f);
    p->volumeControl->setLevel(100);
    heard = platform.play(1.0);
    EXPECT_EQ(heard[firstSound(heard)], 1); // from the start of the file
}

TEST_F(AudioPlayerTest, EveryPlayerIsListedUntilDestroyed) {
    auto a = streamed(u"/a.WAV");
    auto b = streamed(u"/b.WAV");
    auto c = streamed(u"/c.WAV");
    EXPECT_EQ(AudioPlayer::_firstPlayer, a.get());
    EXPECT_EQ(a->nextPlayer, b.get());
    b->prefetch();
    auto control = b->volumeControl;
    b = nullptr;
    EXPECT_EQ(a->nextPlayer, c.get());
    EXPECT_EQ(control->setLevel(50), 50); // a control that outlives its player is harmless
    a = nullptr;
    c = nullptr;
    EXPECT_EQ(AudioPlayer::_firstPlayer, nullptr);
}

} // namespace

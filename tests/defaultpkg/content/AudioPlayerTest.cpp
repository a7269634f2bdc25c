// The sound descriptor and the game's player: names, realisation, chains, the volume
// model with its fades, and nested pausing, over real platform players on the
// virtual output and clock.

#include "defaultpkg/content/AudioPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "com/velmora/platform/media/AudioPlayer.h"
#include "com/velmora/platform/media/BufferPlayer.h"
#include "defaultpkg/content/AudioFile.h"
#include "javax/microedition/media/control/VolumeControl.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AudioFile;
using defaultpkg::AudioPlayer;
using javax::microedition::media::Player;
using krox::test::str;
using krox::test::units;

// Each constructor argument must come back from its own getter, in the order sound id, type, file
// type, priority, looped, manipulable, audio object index and offset. The length is not a
// constructor argument: it reads 0 until _setLength stores one.
TEST(GameAudioFileTest, ArgumentsLandInTheirFieldsAndTheTypeNamesTheSuffix) {
    Reference<AudioFile> f(new AudioFile(5, 1, 4, 2, true, false, 3, 40));
    EXPECT_EQ(f->_getSoundId(), 5);
    EXPECT_EQ(f->_getType(), 1);
    EXPECT_EQ(f->_getFileType(), 4);
    EXPECT_EQ(f->_getPriority(), 2);
    EXPECT_TRUE(f->_isLooped());
    EXPECT_FALSE(f->_isManipulable());
    EXPECT_EQ(f->_getAudioObjectIdx(), 3);
    EXPECT_EQ(f->_getOffset(), 40);
    EXPECT_EQ(f->_getLength(), 0);
    f->_setLength(7);
    EXPECT_EQ(f->_getLength(), 7);
    EXPECT_TRUE(f->instanceOf(0x70000060));
    EXPECT_TRUE(f->instanceOf(1));
    EXPECT_FALSE(f->instanceOf(0x70000005));
    EXPECT_EQ(f->queryInterface(0x70000060), f.get());

    // File types 1 to 4 each give a suffix and a content type. Types 0, 5 and -1 lie on either
    // side of that range and must give null for both.
    const struct {
        int fileType;
        const char16_t* suffix;
        const char16_t* contentType;
    } cases[] = {
        {0, nullptr, nullptr},       {1, u".mid", u"audio/midi"}, {2, u".wav", u"audio/x-wav"},
        {3, u".mp3", u"audio/mpeg"}, {4, u".ogg", u"audio/ogg"},  {5, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    // Each case builds a fresh file in which only the file type varies and every other argument is
    // zero or false.
    for (const auto& c : cases) {
        Reference<AudioFile> file(new AudioFile(0, 0, c.fileType, 0, false, false, 0, 0));
        auto suffix = file->_getAudioFileSuffix();
        auto contentType = file->_getAudioType();
        // The ASSERT stops before units is handed a null suffix. A failure here ends the whole
        // test, not just this case.
        if (c.suffix) {
            ASSERT_NE(suffix, nullptr) << c.fileType;
            EXPECT_EQ(units(suffix), c.suffix);
            EXPECT_EQ(units(contentType), c.contentType);
        } else {
            EXPECT_EQ(suffix, nullptr) << c.fileType;
            EXPECT_EQ(contentType, nullptr) << c.fileType;
        }
    }
}

// The MediaPlatform member is built before the constructor body and destroyed after the destructor
// body. So __clinit and __clfinalize bracket AudioPlayer's static state while the virtual output
// and clock still exist.
class GameAudioPlayerTest : public ::testing::Test {
protected:
    GameAudioPlayerTest() {
        AudioPlayer::__clinit();
        // Sound 3: a quarter second at 22,050 Hz; sound 4 looped.
        platform.addResource("au3.wav", testaudio::wav16(testaudio::sine(440, 22050, 1, 5512), 1, 22050));
        platform.addResource("au4.wav", testaudio::wav16(testaudio::sine(330, 22050, 1, 2205), 1, 22050));
    }
    ~GameAudioPlayerTest() override { AudioPlayer::__clfinalize(); }

    // The audio object number serves as both the sound id and the audio object index, and it picks
    // the resource "auN" plus the suffix.
    static Reference<AudioFile> file(int audioObject, int fileType = AudioFile::FILE_WAV,
                                     bool looped = false) {
        return new AudioFile(audioObject, AudioFile::TYPE_EFFECT, fileType, 1, looped, true, audioObject, 0);
    }
    // With a head given, the new player is appended to that head's chain.
    static Reference<AudioPlayer> make(Reference<AudioFile> f, Reference<AudioPlayer> head = nullptr) {
        return new AudioPlayer(f, head);
    }
    // dynamic_cast to a reference throws std::bad_cast if the control is not a VolumeControl.
    static int level(const Reference<AudioPlayer>& p) {
        auto control = p->player->getControl(str(u"VolumeControl"));
        return dynamic_cast<javax::microedition::media::control::VolumeControl&>(*control).getLevel();
    }
    void advance(double seconds) { platform.play(seconds); }

    testing_support::MediaPlatform platform;
};

TEST_F(GameAudioPlayerTest, TheAudioObjectNamesTheFileAndOnlyAPrefetchedPlayerCounts) {
    auto wav = make(file(3));
    EXPECT_TRUE(wav->_isProperlyInitialized());
    EXPECT_EQ(wav->player->getState(), Player::PREFETCHED);
    auto* buffer = dynamic_cast<com::velmora::platform::media::BufferPlayer*>(wav->player.get());
    ASSERT_NE(buffer, nullptr);
    // The name is "/au" followed by the audio object and the suffix, with a leading slash.
    EXPECT_EQ(units(buffer->name), u"/au3.wav");
    // An unlooped file asks for one play; a looped one, below, asks for -1, endless looping.
    EXPECT_EQ(buffer->loopCount, 1);
    EXPECT_EQ(
        dynamic_cast<com::velmora::platform::media::BufferPlayer&>(*make(file(4, 2, true))->player).loopCount,
        -1);

    // Missing files, an unknown file type and an undecodable file never realise.
    platform.addResource("au6.wav", std::string("RIFF....WAVEjunk"));
    // The cases are: no au9 resource, file type 0, file type 7, the junk au6.wav, and an Ogg with
    // no resource. Each stays UNREALIZED, and play on it must not start anything.
    for (auto f : {file(9), file(3, 0), file(3, 7), file(6), file(9, AudioFile::FILE_OGG)}) {
        auto p = make(f);
        EXPECT_FALSE(p->_isProperlyInitialized());
        EXPECT_EQ(p->player->getState(), Player::UNREALIZED);
        p->play(false);
        EXPECT_FALSE(p->isPlaying());
    }
    // Other types stream from the bundle.
    testaudio::TempDir dir;
    // An Ogg file is handed to the streaming platform AudioPlayer rather than a BufferPlayer, and
    // it keeps the loop setting.
    ASSERT_TRUE(testaudio::writeOgg(dir / "x.ogg", testaudio::sine(440, 22050, 1, 22050), 1, 22050));
    std::ifstream in(dir / "x.ogg", std::ios::binary);
    platform.addResource("au8.ogg", std::string(std::istreambuf_iterator<char>(in), {}));
    auto ogg = make(file(8, AudioFile::FILE_OGG, true));
    EXPECT_TRUE(ogg->_isProperlyInitialized());
    auto* streamed = dynamic_cast<com::velmora::platform::media::AudioPlayer*>(ogg->player.get());
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(streamed->loopCount, -1);
    EXPECT_TRUE(make(file(3))->instanceOf(0x70000005));
}

// second and third are both given head, yet third lands after second, so appending walks to the
// chain's end. Passing third, the tail, appends after it too.
TEST_F(GameAudioPlayerTest, NewPlayersJoinTheEndOfTheChain) {
    auto head = make(file(3));
    auto second = make(file(3), head);
    auto third = make(file(3), head);
    EXPECT_EQ(head->getNextPlayer(), second);
    EXPECT_EQ(second->getNextPlayer(), third);
    EXPECT_EQ(third->getNextPlayer(), nullptr);
    auto other = make(file(3), third);
    EXPECT_EQ(third->getNextPlayer(), other);
}

// The target is volume × level / 5, held to 0..100. For example, 40 × 1 / 5 = 8; 200 × 4 / 5 =
// 160, capped to 100; -10 is held to 0; and 1 × 4 / 5 = 0 by integer division.
TEST_F(GameAudioPlayerTest, TargetVolumeIsVolumeTimesLevelOverFive) {
    const struct {
        int volume, level, target;
    } cases[] = {
        {100, 4, 80}, {100, 3, 60},  {100, 2, 40}, {100, 1, 20}, {50, 3, 30},
        {40, 1, 8},   {200, 4, 100}, {-10, 4, 0},  {1, 4, 0},
    };
    for (const auto& c : cases) {
        auto p = make(file(3));
        p->setVolume(c.volume, c.level, 0);
        EXPECT_EQ(p->targetVolume, c.target) << c.volume << " at " << c.level;
        EXPECT_EQ(p->currentVolume, c.target);
        if (c.target > 0) {
            EXPECT_EQ(level(p), c.target);
        }
    }
    // -1 keeps the present volume or level.
    auto p = make(file(3));
    // 50 at level 2 gives 20. -1 then keeps volume 50, so 50 × 4 / 5 = 40; -1 for the level keeps
    // 4, so 100 × 4 / 5 = 80.
    p->setVolume(50, 2, 0);
    p->setVolume(-1, 4, 0);
    EXPECT_EQ(p->currentVolume, 40);
    p->setVolume(100, -1, 0);
    EXPECT_EQ(p->currentVolume, 80);
}

// A player that is not playing fades from 1 to 100 × 3 / 5 = 60 over 1000 ms, and the volume moves
// only when tick runs. At 500 ms it is 1 + 59 × 500 / 1000 = 30. At 1100 ms it stops at 60.
TEST_F(GameAudioPlayerTest, FadesAreLinearAndAStoppedPlayerFadesFromOne) {
    auto p = make(file(4, 2, true));
    p->setVolume(100, 3, 1000);
    EXPECT_EQ(p->currentVolume, 1);
    EXPECT_EQ(p->fadeStartVolume, 1);
    p->play(false);
    ASSERT_TRUE(p->isPlaying());
    EXPECT_EQ(level(p), 1);
    advance(0.5);
    p->tick();
    EXPECT_EQ(p->currentVolume, 1 + 59 * 500 / 1000);
    EXPECT_EQ(level(p), p->currentVolume);
    advance(0.6);
    p->tick();
    EXPECT_EQ(p->currentVolume, 60);

    // A playing player fades from where it is; a fade to 0 ends stopped and rewound.
    p->setVolume(0, -1, 1000);
    EXPECT_EQ(p->fadeStartVolume, 60);
    advance(0.25);
    p->tick();
    EXPECT_EQ(p->currentVolume, 45);
    EXPECT_TRUE(p->isPlaying());
    advance(0.75);
    p->tick();
    EXPECT_EQ(p->currentVolume, 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(dynamic_cast<com::velmora::platform::media::BufferPlayer&>(*p->player).position, 0);
}

TEST_F(GameAudioPlayerTest, AVolumeOfZeroNeverStartsThePlayer) {
    auto p = make(file(3));
    p->setVolume(100, 4, 0);
    p->setVolume(0, -1, 0);
    p->play(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(level(p), 80); // the control keeps the last audible level
}

// Each pause raises pauseCount. resumePending is set only when a pause stops a playing player.
// Playback restarts only when the count returns to 0.
TEST_F(GameAudioPlayerTest, PausesNestAndOnlyTheLastResumeRestarts) {
    auto p = make(file(4, 2, true));
    p->setVolume(100, 4, 0);
    p->play(false);
    advance(0.05);
    p->pause();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->resumePending);
    auto* buffer = dynamic_cast<com::velmora::platform::media::BufferPlayer*>(p->player.get());
    std::int32_t kept = buffer->position;
    p->pause();
    p->resume();
    EXPECT_FALSE(p->isPlaying());
    p->resume();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(buffer->position, kept); // an in-memory sound goes on where it stopped
    EXPECT_EQ(p->pauseCount, 0);

    // Started paused: the matching resume starts it.
    auto q = make(file(3));
    q->setVolume(100, 4, 0);
    q->play(true);
    EXPECT_FALSE(q->isPlaying());
    EXPECT_EQ(q->pauseCount, 1);
    q->resume();
    EXPECT_TRUE(q->isPlaying());

    // Pausing a player that does not play leaves nothing to resume; stop clears pauses.
    auto r = make(file(3));
    r->setVolume(100, 4, 0);
    r->pause();
    r->resume();
    EXPECT_FALSE(r->isPlaying());
    r->play(true);
    r->stop();
    EXPECT_EQ(r->pauseCount, 0);
    EXPECT_FALSE(r->resumePending);
}

// The sound lasts 0.25 s, so a second of virtual time runs it out. Playing again starts it from
// the beginning.
TEST_F(GameAudioPlayerTest, AnEffectPlaysToItsEndAndThenStartsAgainFromTheBeginning) {
    auto p = make(file(3));
    p->setVolume(100, 4, 0);
    p->play(false);
    EXPECT_TRUE(p->isPlaying());
    advance(1.0);
    EXPECT_FALSE(p->isPlaying());
    p->play(false);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(GameAudioPlayerTest, DisposeClosesThePlatformPlayer) {
    auto p = make(file(3));
    // The copy keeps the platform player alive, so its state can still be read after dispose sets
    // the field to null.
    Reference<Player> platformPlayer = p->player;
    p->dispose();
    EXPECT_EQ(p->player, nullptr);
    EXPECT_EQ(platformPlayer->getState(), Player::CLOSED);
}

TEST_F(GameAudioPlayerTest, TheMusicSwitchFollowsTheRuntime) {
    platform.session.setOtherAudioPlaying(true);
    EXPECT_FALSE(AudioPlayer::canPlayMp3());
    AudioPlayer::setCanPlayMp3(true);
    EXPECT_TRUE(AudioPlayer::canPlayMp3());
    AudioPlayer::setCanPlayMp3(false);
    EXPECT_FALSE(AudioPlayer::canPlayMp3());
}

} // namespace

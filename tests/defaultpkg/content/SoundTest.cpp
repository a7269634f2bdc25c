// The game's sound layer over real platform players on the virtual output and clock:
// effects on the player pool, music requests switched at frame boundaries, fades,
// levels and switches, the option toggles and the volume item, and the sound hooks.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/media/control/VolumeControl.h"
#include "support/AudioFixtures.h"
#include "support/MediaPlatform.h"
#include "support/Strings.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::AudioFile;
using defaultpkg::AudioPlayer;
namespace Sound = defaultpkg::Sound;
namespace Command = defaultpkg::Command;

class GameSoundTest : public ::testing::Test {
protected:
    // With _soundsInitialized false every play request is ignored, so each test starts with
    // descriptors counted as loaded.
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        AppZEBKROX::_soundsInitialized = true;
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // Sound `id`: a sine of `seconds` in the bundle, its descriptor and one player.
    void addSound(int id, bool music, double seconds, int fileType = AudioFile::FILE_WAV) {
        // Each sound gets its own pitch, 200 + 10 * id Hz, mono at 22050 Hz. A duration of 0.15 s
        // gives 3307 samples.
        auto samples = testaudio::sine(200 + 10 * id, 22050, 1, static_cast<std::size_t>(seconds * 22050));
        if (fileType == AudioFile::FILE_OGG) {
            // The Ogg encoder writes a file, so the bytes pass through a temporary directory into
            // the bundle resource.
            testaudio::TempDir dir;
            ASSERT_TRUE(testaudio::writeOgg(dir / "x.ogg", samples, 1, 22050));
            std::ifstream in(dir / "x.ogg", std::ios::binary);
            platform.addResource("au" + std::to_string(id) + ".ogg",
                                 std::string(std::istreambuf_iterator<char>(in), {}));
        } else {
            platform.addResource("au" + std::to_string(id) + ".wav", testaudio::wav16(samples, 1, 22050));
        }
        // Music is looped with priority 2 and effects are not looped, with priority 1. Every sound
        // uses its own id as audio object, at offset 0.
        Reference<AudioFile> file(new AudioFile(id, music ? AudioFile::TYPE_MUSIC : AudioFile::TYPE_EFFECT,
                                                fileType, music ? 2 : 1, music, true, id, 0));
        AppZEBKROX::_soundFiles[id] = file;
        // One player per sound; further plays that overlap add players to its chain.
        AppZEBKROX::_soundPlayers[id] = new AudioPlayer(file, nullptr);
        ASSERT_TRUE(AppZEBKROX::_soundPlayers[id]->_isProperlyInitialized());
    }
    // n frames of 60 ms, each ending with the per-frame sound step.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Virtual time moves first and the tick follows, so a player that ended during the 60
            // ms is seen as stopped by that frame's sound step.
            platform.loop.runFor(0.06);
            AppZEBKROX::_tickAudioCommands();
        }
    }
    static Reference<AudioPlayer> player(int id) { return AppZEBKROX::_soundPlayers[id]; }
    static bool playing(int id) { return player(id) && player(id)->isPlaying(); }
    static int chainLength(int id) {
        int n = 0;
        for (auto p = player(id); p; p = p->getNextPlayer())
            ++n;
        return n;
    }
    static int playingInChain(int id) {
        int n = 0;
        for (auto p = player(id); p; p = p->getNextPlayer())
            n += p->isPlaying() ? 1 : 0;
        return n;
    }
    static int platformLevel(const Reference<AudioPlayer>& p) {
        // Reads the level the platform player was really given, not just the game's stored volume.
        auto control = p->player->getControl(krox::test::str(u"VolumeControl"));
        return dynamic_cast<javax::microedition::media::control::VolumeControl&>(*control).getLevel();
    }

    testing_support::MediaPlatform platform;
};

TEST_F(GameSoundTest, EffectsPlayAtTheirVolumeTimesTheEffectLevel) {
    addSound(Sound::KICK, false, 0.1);
    const struct {
        int volume, level, expected;
    } cases[] = {{100, 4, 80}, {100, 3, 60}, {100, 2, 40}, {100, 1, 20}, {50, 3, 30}, {40, 1, 8}};
    for (const auto& c : cases) {
        AppZEBKROX::_effectVolumeLevel = c.level;
        AppZEBKROX::playSoundEffect(Sound::KICK, c.volume);
        EXPECT_TRUE(playing(Sound::KICK));
        EXPECT_EQ(player(Sound::KICK)->currentVolume, c.expected) << c.volume << " at " << c.level;
        EXPECT_EQ(platformLevel(player(Sound::KICK)), c.expected);
        AppZEBKROX::_stopAllSoundsInstantly();
        EXPECT_FALSE(AppZEBKROX::_isAnySoundPlaying());
    }
    // Effects off: nothing plays; a sound that is not loaded is skipped.
    AppZEBKROX::setSoundEffectsOn(false);
    AppZEBKROX::playSoundEffect(Sound::KICK, 100);
    EXPECT_FALSE(AppZEBKROX::_isAnySoundPlaying());
    AppZEBKROX::setSoundEffectsOn(true);
    // PUNCH has no player here, so the request plays nothing.
    AppZEBKROX::playSoundEffect(Sound::PUNCH, 100);
    EXPECT_FALSE(AppZEBKROX::_isAnySoundPlaying());
}

TEST_F(GameSoundTest, OverlappingPlaysGrowTheChainWhichIsThenReused) {
    addSound(Sound::PUNCH, false, 0.15);
    for (int i = 0; i < 3; ++i)
        AppZEBKROX::playSoundEffect(Sound::PUNCH, 100);
    EXPECT_EQ(chainLength(Sound::PUNCH), 3);
    EXPECT_EQ(playingInChain(Sound::PUNCH), 3);
    // 5 frames are 300 ms, twice the clip length.
    frames(5); // all three ended
    EXPECT_EQ(playingInChain(Sound::PUNCH), 0);
    // Two new plays reuse the free players from the head of the chain and add none.
    AppZEBKROX::playSoundEffect(Sound::PUNCH, 100);
    AppZEBKROX::playSoundEffect(Sound::PUNCH, 100);
    EXPECT_EQ(chainLength(Sound::PUNCH), 3);
    EXPECT_TRUE(player(Sound::PUNCH)->isPlaying()); // the first free player comes first
    EXPECT_EQ(playingInChain(Sound::PUNCH), 2);
}

TEST_F(GameSoundTest, TheBellSoundsOncePerMatch) {
    addSound(Sound::RING_BELL, false, 1.0);
    addSound(Sound::SHOWBOAT, false, 0.6);
    // The bell and the showboat sound start together.
    AppZEBKROX::playMatchOutroBell();
    EXPECT_TRUE(playing(Sound::RING_BELL));
    EXPECT_TRUE(playing(Sound::SHOWBOAT));
    // The second call adds no player, so the bell is not started a second time.
    AppZEBKROX::playMatchOutroBell();
    EXPECT_EQ(chainLength(Sound::RING_BELL), 1);
    frames(20);
    // After 1.2 s both clips have ended, and the call still plays nothing because the bell already
    // sounded.
    AppZEBKROX::playMatchOutroBell();
    EXPECT_FALSE(AppZEBKROX::_isAnySoundPlaying());
    AppZEBKROX::matchOutroBellPlayed = false; // the next match's set-up
    AppZEBKROX::playMatchOutroBell();
    EXPECT_TRUE(playing(Sound::RING_BELL));
}

TEST_F(GameSoundTest, AMusicRequestStartsOnTheNextFrameAndFadesInToItsLevel) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    // The menu hook only records a request at volume 100 with a 1000 ms fade; playback waits for
    // the next tick.
    AppZEBKROX::Instance->hook_playMenuMusic();
    EXPECT_EQ(AppZEBKROX::_nextMusic, Sound::MENU_MUSIC);
    EXPECT_EQ(AppZEBKROX::_nextMusicVolume, 100);
    EXPECT_EQ(AppZEBKROX::_nextMusicDelay, 1000);
    EXPECT_FALSE(playing(Sound::MENU_MUSIC));
    frames(1);
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
    ASSERT_TRUE(playing(Sound::MENU_MUSIC));
    EXPECT_EQ(player(Sound::MENU_MUSIC)->currentVolume, 1); // a fade from a stopped player starts at 1
    // Target 60 at the default level 3. After 480 ms of a 1000 ms fade the volume is near 29,
    // hence the 20 to 40 bounds.
    frames(8);                                              // 480 ms into the fade
    const int mid = player(Sound::MENU_MUSIC)->currentVolume;
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 40);
    // After 19 frames in all, 1.14 s, the fade has reached the full level.
    frames(10);
    EXPECT_EQ(player(Sound::MENU_MUSIC)->currentVolume, 60); // level 3
    EXPECT_EQ(platformLevel(player(Sound::MENU_MUSIC)), 60);
    frames(20); // a looped track keeps playing
    EXPECT_TRUE(playing(Sound::MENU_MUSIC));
}

TEST_F(GameSoundTest, RequestingTheCurrentTrackOnlyChangesItsVolume) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(3);
    auto& buffer = *player(Sound::MENU_MUSIC)->player;
    ASSERT_TRUE(playing(Sound::MENU_MUSIC));
    // At level 3, volume 50 gives 30, applied at once without a restart; the request stays in
    // _nextMusic.
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 50, 0);
    EXPECT_TRUE(playing(Sound::MENU_MUSIC));
    EXPECT_EQ(player(Sound::MENU_MUSIC)->currentVolume, 30);
    EXPECT_EQ(AppZEBKROX::_nextMusic, Sound::MENU_MUSIC);
    frames(1);
    // The next tick keeps the same platform player, so the track was not restarted.
    EXPECT_EQ(&buffer, player(Sound::MENU_MUSIC)->player.get());
    EXPECT_TRUE(playing(Sound::MENU_MUSIC));
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
}

TEST_F(GameSoundTest, ANewTrackStopsTheOldAtOnceAndStartsOnTheNextFrame) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    addSound(Sound::ENTRANCE_A, true, 1.0);
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(2);
    // The old track stops at the request, and the new one waits for the tick.
    AppZEBKROX::playMusic(Sound::ENTRANCE_A, 100, 500);
    EXPECT_FALSE(playing(Sound::MENU_MUSIC));
    EXPECT_FALSE(playing(Sound::ENTRANCE_A));
    frames(1);
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::ENTRANCE_A);
    EXPECT_TRUE(playing(Sound::ENTRANCE_A));
    // The 500 ms fade starts from 1.
    EXPECT_EQ(player(Sound::ENTRANCE_A)->currentVolume, 1);
    // A request for a track that is not loaded is dropped on the next frame, after the
    // current track has been stopped.
    AppZEBKROX::playMusic(Sound::CROWD, 100, 0);
    EXPECT_FALSE(playing(Sound::ENTRANCE_A));
    frames(1);
    EXPECT_EQ(AppZEBKROX::_nextMusic, -1);
    frames(1);
    EXPECT_EQ(AppZEBKROX::_currentMusic, -1);
}

TEST_F(GameSoundTest, StopMusicFadesOutWithinASecondAndTheNextFrameForgetsTheTrack) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    // Level 4 makes volume 100 give 80, the starting point of the fade-out.
    AppZEBKROX::_musicVolumeLevel = 4;
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(1);
    ASSERT_EQ(player(Sound::MENU_MUSIC)->currentVolume, 80);
    AppZEBKROX::stopMusic(1000);
    EXPECT_EQ(AppZEBKROX::_nextMusic, -1);
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
    int previous = 80;
    int frame = 0;
    // The cap of 30 frames ends the loop even if the fade never stops the player.
    for (; playing(Sound::MENU_MUSIC) && frame < 30; ++frame) {
        frames(1);
        EXPECT_LE(player(Sound::MENU_MUSIC)->currentVolume, previous);
        previous = player(Sound::MENU_MUSIC)->currentVolume;
    }
    EXPECT_EQ(previous, 0);
    // A 1000 ms fade at 60 ms per frame takes 17 or 18 frames.
    EXPECT_LE(frame * 60, 1000 + 60);
    EXPECT_GE(frame * 60, 1000);
    // The stopped track is still current until the next tick forgets it.
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
    frames(1);
    EXPECT_EQ(AppZEBKROX::_currentMusic, -1);
    EXPECT_EQ(AppZEBKROX::_nextMusic, -1);
}

TEST_F(GameSoundTest, WithMusicOffATrackIsCurrentButSilentUntilMusicComesOn) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    AppZEBKROX::setMusicOn(false);
    // With music off the request is taken and becomes current on the tick, but nothing plays.
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(3);
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
    EXPECT_FALSE(playing(Sound::MENU_MUSIC));
    AppZEBKROX::setMusicOn(true);
    // Turning music on starts the current track right away, without waiting for a frame.
    EXPECT_TRUE(playing(Sound::MENU_MUSIC));
    frames(2);
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
}

TEST_F(GameSoundTest, StreamedMusicSwitchedOffAndOnComesBack) {
    addSound(Sound::MENU_MUSIC, true, 1.0, AudioFile::FILE_OGG);
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(2);
    ASSERT_TRUE(playing(Sound::MENU_MUSIC));
    AppZEBKROX::setMusicOn(false);
    // While music is off this query answers false, and it answers true again once music is back
    // on.
    EXPECT_FALSE(AudioPlayer::canPlayMp3());
    frames(3);
    EXPECT_FALSE(playing(Sound::MENU_MUSIC));
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
    AppZEBKROX::setMusicOn(true);
    EXPECT_TRUE(AudioPlayer::canPlayMp3());
    EXPECT_TRUE(playing(Sound::MENU_MUSIC));
    frames(3);
    EXPECT_TRUE(playing(Sound::MENU_MUSIC));
    EXPECT_EQ(AppZEBKROX::_currentMusic, Sound::MENU_MUSIC);
    // Mixes 0.5 s of platform output; a peak above 1000 shows the streamed track is really heard.
    auto heard = platform.play(0.5);
    int loudest = 0;
    for (std::int16_t s : heard)
        loudest = std::max(loudest, std::abs(int{s}));
    EXPECT_GT(loudest, 1000);
}

TEST_F(GameSoundTest, NothingHappensBeforeTheDescriptorsAreLoaded) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    // Clearing the flag after addSound shows that requests are ignored, not just unloaded sounds.
    AppZEBKROX::_soundsInitialized = false;
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(3);
    EXPECT_EQ(AppZEBKROX::_currentMusic, -1);
    EXPECT_FALSE(playing(Sound::MENU_MUSIC));
}

TEST_F(GameSoundTest, LevelsApplyToTheirKindOnlyAndIgnoreZeroAndThePresentLevel) {
    addSound(Sound::MENU_MUSIC, true, 1.0);
    addSound(Sound::KICK, false, 1.0);
    AppZEBKROX::playMusic(Sound::MENU_MUSIC, 100, 0);
    frames(1);
    AppZEBKROX::playSoundEffect(Sound::KICK, 100);
    // Music level 1 gives 20. The kick keeps 60 from the default effect level 3, until effect
    // level 2 gives it 40.
    AppZEBKROX::setMusicVolumeLevel(1);
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 1);
    EXPECT_EQ(player(Sound::MENU_MUSIC)->currentVolume, 20);
    EXPECT_EQ(player(Sound::KICK)->currentVolume, 60);
    AppZEBKROX::setSoundEffectVolumeLevel(2);
    EXPECT_EQ(player(Sound::KICK)->currentVolume, 40);
    EXPECT_EQ(player(Sound::MENU_MUSIC)->currentVolume, 20);
    // Level 0 is ignored, and the stored level stays 1.
    AppZEBKROX::setMusicVolumeLevel(0);
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 1);
    // With music off the present level counts as 0: a level is stored and applied, and
    // music stays off.
    AppZEBKROX::setMusicOn(false);
    // With music off the present level counts as 0, so setting 1 again still stores it and reaches
    // the player's level.
    AppZEBKROX::setMusicVolumeLevel(1);
    EXPECT_FALSE(AppZEBKROX::_musicOn);
    EXPECT_EQ(player(Sound::MENU_MUSIC)->level, 1);
    AppZEBKROX::setMusicVolumeLevel(3);
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 3);
    EXPECT_EQ(player(Sound::MENU_MUSIC)->level, 3);
    EXPECT_FALSE(AppZEBKROX::_musicOn);
    // Effects off stops them.
    AppZEBKROX::setSoundEffectsOn(false);
    EXPECT_FALSE(playing(Sound::KICK));
}

TEST_F(GameSoundTest, TheVolumeItemCyclesOffOneToFour) {
    // From off, step +1 four times, then once more; then -1 from off down to off.
    AppZEBKROX::setMusicOn(false);
    const struct {
        int step;
        bool musicOn;
        int musicLevel, effectLevel;
    } steps[] = {
        {+1, true, 1, 1},  {+1, true, 2, 2},  {+1, true, 3, 3}, {+1, true, 4, 4},
        {+1, false, 4, 4}, {-1, true, 4, 4},  {-1, true, 3, 3}, {-1, true, 2, 2},
        {-1, true, 1, 1},  {-1, false, 1, 1}, {+1, true, 1, 1},
    };
    for (const auto& s : steps) {
        // Each step clears trigger, actions and option flag, so every row proves that this step
        // set them.
        AppZEBKROX::_lastTrigger = -1;
        AppZEBKROX::_actions = 5;
        AppZEBKROX::isOptionsChanged = false;
        AppZEBKROX::adjustVolume(s.step, Command::VOLUME);
        EXPECT_EQ(AppZEBKROX::_musicOn, s.musicOn) << s.step << " to " << s.musicLevel;
        EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, s.musicLevel);
        EXPECT_EQ(AppZEBKROX::_effectVolumeLevel, s.effectLevel);
        EXPECT_TRUE(AppZEBKROX::_effectsOn); // the effects stay on at off
        EXPECT_EQ(AppZEBKROX::_lastTrigger, defaultpkg::Trigger::VOLUME_CHANGED);
        EXPECT_EQ(AppZEBKROX::_actions, 0);
        EXPECT_TRUE(AppZEBKROX::isOptionsChanged);
    }
    AppZEBKROX::_lastTrigger = -1;
    // The music item changes the level without firing the volume trigger; music is off at level 1
    // here and the level stays 1.
    AppZEBKROX::adjustVolume(+1, Command::MUSIC);
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 1);
    EXPECT_EQ(AppZEBKROX::_lastTrigger, -1);
}

TEST_F(GameSoundTest, TogglesSwitchSoundsMusicAndEffects) {
    addSound(Sound::COLLAR_GRAPPLE, false, 0.15);
    auto& game = *AppZEBKROX::Instance;
    AppZEBKROX::_musicOn = false;
    AppZEBKROX::_effectsOn = false;
    // Toggling while some sound is on turns everything off; a second toggle with all off turns all
    // three on.
    game.hook_toggleSounds(); // only the ambience was on: everything goes off
    EXPECT_FALSE(AppZEBKROX::_musicOn || AppZEBKROX::_ambienceOn || AppZEBKROX::_effectsOn);
    EXPECT_TRUE(AppZEBKROX::isOptionsChanged);
    EXPECT_TRUE(AppZEBKROX::_repaintRequested);
    game.hook_toggleSounds();
    EXPECT_TRUE(AppZEBKROX::_musicOn && AppZEBKROX::_ambienceOn && AppZEBKROX::_effectsOn);

    // Effects off also turns ambience off, and effects on plays COLLAR_GRAPPLE as confirmation.
    game.hook_toggleEffects(); // off: the confirmation is not heard
    EXPECT_FALSE(AppZEBKROX::_effectsOn);
    EXPECT_FALSE(AppZEBKROX::_ambienceOn);
    EXPECT_FALSE(playing(Sound::COLLAR_GRAPPLE));
    game.hook_toggleEffects();
    EXPECT_TRUE(AppZEBKROX::_effectsOn);
    EXPECT_TRUE(playing(Sound::COLLAR_GRAPPLE));

    // The toggling operation acts on the selected item's command.
    AppZEBKROX::_currentView = 2;
    AppZEBKROX::_menuItemCount = 3;
    AppZEBKROX::_menuItems[0] = Command::VOLUME;
    AppZEBKROX::_menuItems[1] = Command::MUSIC;
    AppZEBKROX::_menuItems[2] = Command::EFFECTS;
    AppZEBKROX::_selectedMenuItemIndices[2] = 1;
    game.hook_handleToggling();
    EXPECT_FALSE(AppZEBKROX::_musicOn);
    EXPECT_TRUE(AppZEBKROX::_effectsOn);
    AppZEBKROX::_selectedMenuItemIndices[2] = 2;
    game.hook_handleToggling();
    EXPECT_FALSE(AppZEBKROX::_effectsOn);
    // With all three off after the previous two toggles, the sounds item turns everything on.
    AppZEBKROX::_selectedMenuItemIndices[2] = 0; // sounds: all were off, so all come on
    game.hook_handleToggling();
    EXPECT_TRUE(AppZEBKROX::_musicOn && AppZEBKROX::_ambienceOn && AppZEBKROX::_effectsOn);
    AppZEBKROX::isOptionsChanged = false;
    // Indices outside the 3 items do nothing, and neither does BACK; isOptionsChanged stays false
    // through both.
    for (int index : {3, 7, -1}) { // not an item: nothing happens
        AppZEBKROX::_selectedMenuItemIndices[2] = index;
        game.hook_handleToggling();
    }
    AppZEBKROX::_menuItems[0] = Command::BACK;
    AppZEBKROX::_selectedMenuItemIndices[2] = 0;
    game.hook_handleToggling();
    EXPECT_TRUE(AppZEBKROX::_musicOn && AppZEBKROX::_ambienceOn && AppZEBKROX::_effectsOn);
    EXPECT_FALSE(AppZEBKROX::isOptionsChanged);
    EXPECT_TRUE(game.hook_isVolumeControlInPauseMenu());
}

TEST_F(GameSoundTest, EntranceThemesByRosterIndex) {
    const std::pair<int, int> cases[] = {
        {0, 33}, {1, 33},  {3, 33},  {16, 33}, {2, 34}, {4, 34}, {10, 34}, {11, 34}, {14, 34}, {5, 35},
        {6, 35}, {13, 35}, {15, 35}, {7, 36},  {8, 36}, {9, 36}, {12, 36}, {17, 32}, {-1, 32}, {99, 32},
    };
    for (auto [index, track] : cases) {
        AppZEBKROX::player->characterIndex = index;
        AppZEBKROX::playEntranceMusic(AppZEBKROX::player);
        EXPECT_EQ(AppZEBKROX::_nextMusic, track) << index;
        // Entrance music is requested at full volume with no fade.
        EXPECT_EQ(AppZEBKROX::_nextMusicVolume, 100);
        EXPECT_EQ(AppZEBKROX::_nextMusicDelay, 0);
    }
}

TEST_F(GameSoundTest, CrowdAmbienceExceptInTutorialsAndTheFirstCareerCutScenes) {
    auto& game = *AppZEBKROX::Instance;
    const struct {
        int rules, mode, cutScene;
        bool requested;
    } cases[] = {{0, 1, 0, true},  {7, 1, 0, false}, {8, 1, 0, false}, {9, 0, 5, false}, {6, 0, 0, true},
                 {0, 0, 1, false}, {0, 0, 3, false}, {0, 0, 4, true},  {0, 1, 2, true}};
    for (const auto& c : cases) {
        AppZEBKROX::_nextMusic = -1;
        AppZEBKROX::matchRules = c.rules;
        AppZEBKROX::selectedGameMode = c.mode;
        AppZEBKROX::currentCutScene = c.cutScene;
        game.hook_playCrowdAmbience();
        EXPECT_EQ(AppZEBKROX::_nextMusic, c.requested ? Sound::CROWD : -1)
            << c.rules << " " << c.mode << " " << c.cutScene;
    }
    // The ambience is requested with a 1000 ms fade.
    EXPECT_EQ(AppZEBKROX::_nextMusicDelay, 1000);
}

} // namespace

/*
 * Wraps one media Player per sound. The constructor builds the resource name from
 * _AUDIO_RESOURCE_PREFIX, the audio object index and the file suffix, so __clinit must have run
 * first. It then prefetches the player, sets its loop count and appends itself to the chain that
 * starts at chainHead. The target volume is volume times level over 5; setVolume either applies it
 * at once or starts a fade that each tick() call moves along by the clock. pause() and resume()
 * nest through pauseCount, and resumePending records whether undoing the last pause must start the
 * sound.
 */
#include "defaultpkg/content/AudioPlayer.h"

#include <algorithm>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/media/Manager.h"
#include "javax/microedition/media/control/VolumeControl.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::media::Manager;
using javax::microedition::media::Player;

bool AudioPlayer::__initialized = false;
Reference<String> AudioPlayer::_AUDIO_RESOURCE_PREFIX;

// properlyInitialized is true only when prefetching left the player PREFETCHED.
AudioPlayer::AudioPlayer(Reference<AudioFile> file, Reference<AudioPlayer> chainHead)
    : resumePending(false), pauseCount(0), volume(100), level(4), fadeStartVolume(0), currentVolume(0),
      targetVolume(0), fadeStartTime(0), fadeDuration(0), properlyInitialized(false) {
    // A type without suffix names ".../au<n>null", as the language's concatenation
    // would: no such file, so the player never realises.
    Reference<java::lang::StringBuffer> name(new java::lang::StringBuffer(16));
    name->append(_AUDIO_RESOURCE_PREFIX);
    name->append(file->_getAudioObjectIdx());
    name->append(file->_getAudioFileSuffix());
    player = Manager::createPlayer(AppZEBKROX::getResourceFile(name->toString()));
    player->prefetch();
    player->setLoopCount(file->_isLooped() ? LOOP_FOREVER : 1);
    properlyInitialized = player->getState() == Player::PREFETCHED;
    if (chainHead) {
        // Walks to the chain's last player and links this one after it, so the chain keeps players
        // in construction order.
        AudioPlayer* last = chainHead.get();
        while (last->nextPlayer)
            last = last->nextPlayer.get();
        last->nextPlayer = this;
    }
}

// Creates no player and counts as properly initialised.
AudioPlayer::AudioPlayer()
    : resumePending(false), pauseCount(0), volume(100), level(4), fadeStartVolume(0), currentVolume(0),
      targetVolume(0), fadeStartTime(0), fadeDuration(0), properlyInitialized(true) {}

AudioPlayer::~AudioPlayer() = default;

bool AudioPlayer::_isProperlyInitialized() {
    return properlyInitialized;
}

Reference<AudioPlayer> AudioPlayer::getNextPlayer() {
    return nextPlayer;
}

// A volume of 0 means silence: the player stays stopped rather than starting at
// whatever level its volume control last held.
void AudioPlayer::startAtCurrentVolume() {
    _setPlayerVolume(currentVolume);
    if (currentVolume != 0)
        player->start();
}

// A paused start only sets pauseCount to 1 and arms resumePending, so the matching resume() starts
// the sound.
void AudioPlayer::play(bool paused) {
    if (paused) {
        pauseCount = 1;
        resumePending = true;
        return;
    }
    pauseCount = 0;
    resumePending = false;
    startAtCurrentVolume();
}

// Rewinds to the start and clears the pause state, so a later resume() does not restart the sound.
void AudioPlayer::stop() {
    player->stop();
    player->setMediaTime(0);
    resumePending = false;
    pauseCount = 0;
}

bool AudioPlayer::isPlaying() {
    return player->getState() == Player::STARTED;
}

void AudioPlayer::pause() {
    ++pauseCount;
    // Only the first of nested pauses stops the player, and only a player that was playing is
    // marked for resuming.
    if (pauseCount == 1 && isPlaying()) {
        player->stop(); // no rewind: an in-memory sound continues where it stopped
        resumePending = true;
    }
}

void AudioPlayer::resume() {
    --pauseCount;
    // Restarts only when the last pause is undone and the sound was playing when paused or was
    // started paused.
    if (pauseCount == 0 && resumePending) {
        resumePending = false;
        startAtCurrentVolume();
    }
}

void AudioPlayer::setVolume(std::int32_t newVolume, std::int32_t newLevel, std::int32_t fadeTime) {
    // -1 keeps the current volume, and likewise the current level below.
    if (newVolume != -1)
        volume = newVolume;
    if (newLevel != -1)
        level = newLevel;
    // For volume 100 and level 4 the target is 80. Level 5 gives 100, and the clamp holds the
    // result to 0-100.
    targetVolume = std::clamp(volume * level / 5, 0, 100);
    if (fadeTime == 0) {
        currentVolume = targetVolume;
    } else {
        // While playing, a fade starts from the current volume.
        if (isPlaying()) {
            fadeStartVolume = currentVolume;
        } else {
            // Not 0: a volume of 0 would stop the player.
            currentVolume = 1;
            fadeStartVolume = 1;
        }
        fadeStartTime = Clock::_getSystemTime();
        fadeDuration = fadeTime;
    }
    _setPlayerVolume(currentVolume);
}

void AudioPlayer::_setPlayerVolume(std::int32_t value) {
    // Does nothing before the player is realised. A value of 0 stops and rewinds the player
    // instead of setting a level, which also clears the pause state.
    if (player->getState() == Player::UNREALIZED)
        return;
    if (value == 0) {
        stop();
        return;
    }
    Reference<javax::microedition::media::Control> control =
        player->getControl(Reference<String>(new String(u"VolumeControl")));
    // If there is no control, or the control is not a VolumeControl, the level stays as it was.
    if (auto* volumeControl =
            dynamic_cast<javax::microedition::media::control::VolumeControl*>(control.get()))
        volumeControl->setLevel(value);
}

// Moves a fade on linearly. With start 1, target 80, duration 1000 and 500 elapsed, it sets 1 + 79
// * 500 / 1000 = 40.
void AudioPlayer::tick() {
    if (currentVolume == targetVolume)
        return;
    auto elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(Clock::_getSystemTime() - fadeStartTime));
    // Capping elapsed at fadeDuration lands exactly on the target, after which each tick returns
    // at once.
    elapsed = std::min(fadeDuration, elapsed);
    currentVolume = fadeStartVolume + (targetVolume - fadeStartVolume) * elapsed / fadeDuration;
    _setPlayerVolume(currentVolume);
}

void AudioPlayer::dispose() {
    player->close();
    player = nullptr;
}

bool AudioPlayer::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

void* AudioPlayer::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    return Object::queryInterface(id);
}

bool AudioPlayer::canPlayMp3() {
    // A null protocol asks for the content types of every protocol. MP3 counts as playable when
    // "audio/mpeg" is among them.
    auto types = Manager::getSupportedContentTypes(nullptr);
    Reference<String> mpeg(new String(u"audio/mpeg"));
    for (std::int32_t i = 0; i < types->length; ++i)
        if (types[i]->equals(mpeg))
            return true;
    return false;
}

void AudioPlayer::setCanPlayMp3(bool on) {
    Manager::playTone(Manager::MusicSwitchTone, on ? 1 : 0, 0);
}

void AudioPlayer::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
    _AUDIO_RESOURCE_PREFIX = new String(u"/au");
}

void AudioPlayer::__clfinalize() {
    _AUDIO_RESOURCE_PREFIX = nullptr;
    __initialized = false;
}

} // namespace defaultpkg

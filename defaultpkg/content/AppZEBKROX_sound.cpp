// Game sound and music: effects on a pool of players per sound, one music track at a
// time with one pending request switched over at frame boundaries, fades, the music
// and effect levels and switches, the option toggles and the volume item; the sound
// descriptors read from "/audio"; the loader's sound kind.
//
// Sections:
//   [SECTION] Player pool and effects
//   [SECTION] Music
//   [SECTION] Levels, switches and option toggles
//   [SECTION] Hooks
//   [SECTION] Sound descriptors
//   [SECTION] Loader: the sound kind
//
// Slot i of _soundPlayers holds the first player of sound i's chain, or null while
// the sound's resource group is not loaded. Everything runs on the main thread.

#include <functional>

#include "com/velmora/memory/HeapOwner.h"
#include "com/velmora/platform/media/AudioResourceCheck.h"
#include "defaultpkg/content/AudioFile.h"
#include "defaultpkg/content/AudioPlayer.h"
#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/io/PrintStream.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"

namespace defaultpkg {

namespace {

using com::velmora::memory::Reference;
using PlayerRef = Reference<AudioPlayer>;

constexpr std::int32_t NO_MUSIC = -1;
constexpr std::int32_t MAX_LEVEL = 4;
constexpr std::int32_t FULL_VOLUME = 100;
constexpr std::int32_t MENU_FADE_IN = 1000;

// Every player of sound `sound`'s chain.
void forEachPlayerOf(std::int32_t sound, const std::function<void(AudioPlayer&)>& action) {
    for (PlayerRef p = AppZEBKROX::_soundPlayers[sound]; p; p = p->getNextPlayer())
        action(*p);
}

// Every player of every sound whose descriptor has `type` (effect 0, music 1).
void forEachPlayerOfType(std::int32_t type, const std::function<void(AudioPlayer&)>& action) {
    for (std::int32_t i = 0; i < Sound::COUNT; ++i) {
        Reference<AudioFile> file = AppZEBKROX::_soundFiles[i];
        if (file && file->_getType() == type)
            forEachPlayerOf(i, action);
    }
}

void forEachPlayer(const std::function<void(AudioPlayer&)>& action) {
    for (std::int32_t i = 0; i < Sound::COUNT; ++i)
        forEachPlayerOf(i, action);
}

// The current track's first player, or null.
PlayerRef currentMusicPlayer() {
    if (AppZEBKROX::_currentMusic == NO_MUSIC)
        return nullptr;
    return AppZEBKROX::_soundPlayers[AppZEBKROX::_currentMusic];
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Player pool and effects
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<AudioPlayer> AppZEBKROX::getFreePlayer(std::int32_t sound) {
    Ref<AudioPlayer> head = _soundPlayers[sound];
    if (!head)
        return nullptr;
    for (Ref<AudioPlayer> p = head; p; p = p->getNextPlayer())
        if (!p->isPlaying())
            return p;
    // All busy: the chain grows by one player, kept for later plays.
    Ref<AudioFile> file = _soundFiles[sound];
    if (file->_getAudioObjectIdx() != sound)
        file = _soundFiles[file->_getAudioObjectIdx()];
    Ref<AudioPlayer> added(new AudioPlayer(file, head));
    return added->_isProperlyInitialized() ? added : nullptr;
}

void AppZEBKROX::playSoundEffect(std::int32_t sound, std::int32_t volume) {
    if (!_effectsOn)
        return;
    Ref<AudioPlayer> p = getFreePlayer(sound);
    if (!p)
        return;
    p->setVolume(volume, _effectVolumeLevel, 0);
    p->play(false);
}

void AppZEBKROX::playMatchOutroBell() {
    if (matchOutroBellPlayed)
        return;
    playSoundEffect(Sound::RING_BELL, FULL_VOLUME);
    playSoundEffect(Sound::SHOWBOAT, FULL_VOLUME);
    matchOutroBellPlayed = true;
}

void AppZEBKROX::_stopAllSoundsInstantly() {
    forEachPlayer([](AudioPlayer& p) { p.stop(); });
}

bool AppZEBKROX::_isAnySoundPlaying() {
    bool playing = false;
    forEachPlayer([&](AudioPlayer& p) { playing = playing || p.isPlaying(); });
    return playing;
}

// ---------------------------------------------------------------------------
// [SECTION] Music
// ---------------------------------------------------------------------------

void AppZEBKROX::playMusic(std::int32_t sound, std::int32_t volume, std::int32_t fadeIn) {
    if (sound == _currentMusic && sound != NO_MUSIC) {
        // The current track keeps playing; only its volume follows the request.
        _nextMusic = sound;
        if (Ref<AudioPlayer> p = currentMusicPlayer()) {
            p->setVolume(volume, -1, fadeIn);
            if (!p->isPlaying())
                p->play(!_musicOn);
        }
        return;
    }
    stopMusic(0);
    _nextMusic = sound;
    _nextMusicVolume = volume;
    _nextMusicDelay = fadeIn;
}

void AppZEBKROX::stopMusic(std::int32_t fadeOut) {
    _nextMusic = NO_MUSIC;
    Ref<AudioPlayer> p = currentMusicPlayer();
    if (!p)
        return;
    if (fadeOut == 0)
        p->stop();
    else
        p->setVolume(0, -1, fadeOut); // a volume of 0 stops it at the end
}

void AppZEBKROX::playEntranceMusic(Ref<Wrestler> wrestler) {
    std::int32_t track;
    switch (wrestler->characterIndex) {
    case 0:
    case 1:
    case 3:
    case 16:
        track = Sound::ENTRANCE_A;
        break;
    case 2:
    case 4:
    case 10:
    case 11:
    case 14:
        track = Sound::ENTRANCE_B;
        break;
    case 5:
    case 6:
    case 13:
    case 15:
        track = Sound::ENTRANCE_C;
        break;
    case 7:
    case 8:
    case 9:
    case 12:
        track = Sound::ENTRANCE_D;
        break;
    default:
        track = Sound::ENTRANCE_DEFAULT;
        break;
    }
    playMusic(track, FULL_VOLUME, 0);
}

void AppZEBKROX::_tickAudioCommands() {
    if (!_soundsInitialized)
        return;
    if (_nextMusic != NO_MUSIC && _nextMusic != _currentMusic) {
        Ref<AudioPlayer> next = _soundPlayers[_nextMusic];
        if (!next) {
            _nextMusic = NO_MUSIC; // the track is not loaded: the request is dropped
        } else {
            Ref<AudioPlayer> current = currentMusicPlayer();
            if (!current || !current->isPlaying()) {
                _currentMusic = _nextMusic;
                next->setVolume(_nextMusicVolume, _musicVolumeLevel, _nextMusicDelay);
                next->play(!_musicOn); // with music off it waits, silent, for music on
            }
        }
    } else if (_currentMusic != NO_MUSIC && _musicOn) {
        Ref<AudioPlayer> current = currentMusicPlayer();
        if (!current || !current->isPlaying()) {
            _currentMusic = NO_MUSIC;
            _nextMusic = NO_MUSIC;
        }
    }
    forEachPlayer([](AudioPlayer& p) {
        if (p.isPlaying())
            p.tick();
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Levels, switches and option toggles
// ---------------------------------------------------------------------------

namespace {

// One kind's level: while the kind is off its present level counts as 0.
void setLevelOfType(std::int32_t& field, bool on, std::int32_t type, std::int32_t level) {
    const std::int32_t present = on ? field : 0;
    if (level == present || level == 0)
        return;
    field = level;
    forEachPlayerOfType(type, [level](AudioPlayer& p) { p.setVolume(-1, level, 0); });
}

} // namespace

void AppZEBKROX::setMusicVolumeLevel(std::int32_t level) {
    setLevelOfType(_musicVolumeLevel, _musicOn, AudioFile::TYPE_MUSIC, level);
}

void AppZEBKROX::setSoundEffectVolumeLevel(std::int32_t level) {
    setLevelOfType(_effectVolumeLevel, _effectsOn, AudioFile::TYPE_EFFECT, level);
}

void AppZEBKROX::setMusicOn(bool on) {
    if (_musicOn == on)
        return;
    _musicOn = on;
    if (on) {
        AudioPlayer::setCanPlayMp3(true);
        forEachPlayerOfType(AudioFile::TYPE_MUSIC, [](AudioPlayer& p) { p.resume(); });
    } else {
        // Paused before the output goes off: switching the output off stops every
        // streamed track, and a pause that finds its track stopped has nothing to
        // resume, so the track would not come back with music on.
        forEachPlayerOfType(AudioFile::TYPE_MUSIC, [](AudioPlayer& p) { p.pause(); });
        AudioPlayer::setCanPlayMp3(false);
    }
}

void AppZEBKROX::setSoundEffectsOn(bool on) {
    if (_effectsOn == on)
        return;
    _effectsOn = on;
    if (!on)
        forEachPlayerOfType(AudioFile::TYPE_EFFECT, [](AudioPlayer& p) { p.stop(); });
}

void AppZEBKROX::adjustVolume(std::int32_t step, std::int32_t command) {
    if (command != Command::VOLUME)
        return;
    const std::int32_t present = _musicOn ? _musicVolumeLevel : 0;
    std::int32_t level = present + step;
    if (level > MAX_LEVEL || level == 0) {
        setMusicOn(false);
        level = 0;
    } else if (level < 0) {
        level = MAX_LEVEL;
    }
    if (present == 0 && level > 0)
        setMusicOn(true);
    // Off (0) leaves both levels alone: the effects keep theirs and stay on.
    setMusicVolumeLevel(level);
    setSoundEffectVolumeLevel(level);
    isOptionsChanged = true;
    _lastTrigger = Trigger::VOLUME_CHANGED;
    _actions = 0;
    requestRepaint(false);
}

void AppZEBKROX::hook_toggleEffects() {
    isOptionsChanged = true;
    _ambienceOn = !_ambienceOn;
    setSoundEffectsOn(!_effectsOn);
    playSoundEffect(Sound::COLLAR_GRAPPLE, FULL_VOLUME); // heard only when now on
    requestRepaint(false);
}

// ---------------------------------------------------------------------------
// [SECTION] Hooks
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_toggleSounds() {
    isOptionsChanged = true;
    const bool on = !(_musicOn || _ambienceOn || _effectsOn);
    setMusicOn(on);
    _ambienceOn = on;
    setSoundEffectsOn(on);
    requestRepaint(false);
}

void AppZEBKROX::hook_handleToggling() {
    const std::int32_t item = _selectedMenuItemIndices[_currentView];
    if (item < 0 || item >= _menuItemCount)
        return;
    switch (_menuItems[item]) {
    case Command::VOLUME:
        Instance->hook_toggleSounds();
        break;
    case Command::MUSIC:
        isOptionsChanged = true;
        setMusicOn(!_musicOn);
        requestRepaint(false);
        break;
    case Command::EFFECTS:
        Instance->hook_toggleEffects();
        break;
    default:
        break;
    }
}

void AppZEBKROX::hook_playMenuMusic() {
    playMusic(Sound::MENU_MUSIC, FULL_VOLUME, MENU_FADE_IN);
}

void AppZEBKROX::hook_playCrowdAmbience() {
    // Neither the tutorials nor the career's first cut scenes have a crowd.
    if (isTutorialRule(matchRules))
        return;
    if (selectedGameMode == 0 && currentCutScene >= CutScene::CAREER_OPENING &&
        currentCutScene <= CutScene::CAREER_OPENING_END)
        return;
    playMusic(Sound::CROWD, FULL_VOLUME, MENU_FADE_IN);
}

bool AppZEBKROX::hook_isVolumeControlInPauseMenu() {
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Sound descriptors
// ---------------------------------------------------------------------------
//
// "/audio": 3 header bytes, the record count, then per SoundId a record of 1 byte
// (absent) or 7 bytes (present, looped, type, file type, priority, manipulable, audio
// object), 4 more when the audio object byte is -1. The file belongs to the bundle,
// but a bad one must not take the game down: at most 38 records are read, a record
// whose audio object is not an earlier present sound gets no descriptor, a file cut
// short keeps the records before the cut, and a missing file gives no sounds. Each
// of these writes one line on the error stream.

namespace {

void reportSoundFile(const std::string& problem) {
    reportProblem("sound descriptor file /audio " + problem);
}

std::string endsInside(std::int32_t sound) {
    return "ends inside the record of sound " + std::to_string(sound) + "; the sounds before it are kept";
}

// Reads n bytes into out; false when the data ends first.
bool readBytes(java::io::DataInputStream& in, int* out, int n) {
    for (int i = 0; i < n; ++i)
        if ((out[i] = in.read()) < 0)
            return false;
    return true;
}

} // namespace

void AppZEBKROX::_loadAudioData() {
    if (_soundsInitialized)
        return;
    _soundsInitialized = true;
    Ref<DataInputStream> in = openResourceStream(getResourceFile(_AUDIO_RESOURCE_NAME));
    if (!in) {
        reportSoundFile("is missing; the game plays no sounds");
        return;
    }
    int head[4]; // three header bytes nobody interprets, then the count
    if (!readBytes(*in, head, 4)) {
        reportSoundFile("ends before its record count; the game plays no sounds");
        in->close();
        return;
    }
    std::int32_t count = head[3];
    if (count > Sound::COUNT) {
        reportSoundFile("lists " + std::to_string(count) + " sounds; only the first 38 are read");
        count = Sound::COUNT;
    }
    std::int32_t position = 4;
    for (std::int32_t i = 0; i < count; ++i) {
        int present = 0;
        if (!readBytes(*in, &present, 1)) {
            reportSoundFile(endsInside(i));
            break;
        }
        if (present == 0) {
            position += 1;
            continue;
        }
        // looped, type, file type, priority, manipulable, audio object
        int f[6];
        if (!readBytes(*in, f, 6)) {
            reportSoundFile(endsInside(i));
            break;
        }
        const auto audioObject = static_cast<std::int8_t>(f[5]);
        position += 7;
        std::int32_t audioObjectIdx = i;
        std::int32_t offset = position;
        if (audioObject == -1) {
            int skipped[4];
            if (!readBytes(*in, skipped, 4)) {
                reportSoundFile(endsInside(i));
                break;
            }
            position += 4;
            offset = position;
        } else if (audioObject != i) {
            if (audioObject < 0 || audioObject >= i || !_soundFiles[audioObject]) {
                reportSoundFile("gives sound " + std::to_string(i) + " the file of sound " +
                                std::to_string(audioObject) +
                                ", which is not an earlier sound; it stays silent");
                continue;
            }
            audioObjectIdx = audioObject;
            offset = _soundFiles[audioObject]->_getOffset();
        }
        _soundFiles[i] = new AudioFile(i, f[1], f[2], f[3], f[0] != 0, f[4] != 0, audioObjectIdx, offset);
    }
    // Bytes past the records the count gave are no record (a count cut short by
    // damage leaves records unread too).
    if (const std::int32_t rest = in->available(); rest > 0 && count == head[3])
        reportSoundFile("has " + std::to_string(rest) + " bytes after its " + std::to_string(count) +
                        " records; they are not read");
    in->close();
}

void AppZEBKROX::_openSoundDataStreamIfNeeded() {
    if (_resourceStream)
        return;
    _resourceStream = openResourceStream(getResourceFile(_AUDIO_RESOURCE_NAME));
    if (!_resourceStream) {
        // The sound pass reads nothing from the stream, it only marks the pass as
        // started: without one, every step would start the pass again from sound 0.
        _resourceStream =
            new DataInputStream(new java::io::ByteArrayInputStream(Array<std::int8_t>::create(0)));
    }
    _alreadySkippedBytes = 0;
    _nextResourceToLoad = 0;
}

void AppZEBKROX::_closeSoundDataStreamIfExists() {
    if (!_resourceStream)
        return;
    _resourceStream->close();
    _resourceStream = nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Loader: the sound kind
// ---------------------------------------------------------------------------

namespace {

bool isWanted(std::int32_t sound) {
    return AppZEBKROX::_soundFiles[sound] &&
           AppZEBKROX::haveSameGroups(AppZEBKROX::readDatabase(Table::SOUNDS, sound, 0),
                                      AppZEBKROX::_resourceGroupsToLoadLoader);
}

// Says once what is wrong with the audio file of `file` (an audio object): a file that
// does not decode leaves its sound silent, a damaged one plays what it holds. A
// player would find out only by staying silent, and a streamed one only once music
// may play.
void checkSoundFile(AudioFile& file) {
    if (file.fileChecked)
        return;
    file.fileChecked = true;
    using com::velmora::platform::media::AudioResourceCheck;
    Reference<java::lang::StringBuffer> name(new java::lang::StringBuffer(16));
    name->append(AudioPlayer::_AUDIO_RESOURCE_PREFIX);
    name->append(file._getAudioObjectIdx());
    name->append(file._getAudioFileSuffix());
    const AudioResourceCheck::Result found =
        AudioResourceCheck::check(AppZEBKROX::getResourceFile(name->toString()));
    const std::string what = "sound file " + name->toString()->toUtf8();
    switch (found.verdict) {
    case AudioResourceCheck::Verdict::Whole:
        break;
    case AudioResourceCheck::Verdict::Missing:
        reportProblem(what + " is missing; its sound stays silent");
        break;
    case AudioResourceCheck::Verdict::Undecodable:
        reportProblem(what + " does not decode (" + found.reason + "); its sound stays silent");
        break;
    case AudioResourceCheck::Verdict::Unreadable:
        reportProblem(what + " cannot be read (" + found.reason + "); its sound stays silent");
        break;
    case AudioResourceCheck::Verdict::Damaged:
        reportProblem(what + " is damaged (" + found.reason + "); it plays what it holds");
        break;
    }
}

} // namespace

std::int32_t AppZEBKROX::_prepareSoundResourceLoading() {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < Sound::COUNT; ++i) {
        if (isWanted(i)) {
            ++count;
            continue;
        }
        if (_currentMusic == i)
            _currentMusic = NO_MUSIC;
        if (_nextMusic == i)
            _nextMusic = NO_MUSIC;
        forEachPlayerOf(i, [](AudioPlayer& p) { p.dispose(); });
        _soundPlayers[i] = nullptr;
    }
    return count;
}

bool AppZEBKROX::_loadNextSound() {
    const com::velmora::memory::HeapOwner::Scope sounds(com::velmora::memory::HeapOwner::SOUNDS);
    const std::int32_t i = _nextResourceToLoad;
    if (i < Sound::COUNT) {
        const bool wanted = isWanted(i);
        if (wanted && !_soundPlayers[i]) {
            Ref<AudioFile> file = _soundFiles[i];
            if (file->_getAudioObjectIdx() != i)
                file = _soundFiles[file->_getAudioObjectIdx()];
            checkSoundFile(*file);
            Ref<AudioPlayer> created(new AudioPlayer(file, nullptr));
            // A file that cannot play leaves the sound without player: never played,
            // and the next load tries again.
            if (created->_isProperlyInitialized())
                _soundPlayers[i] = created;
        }
        if (wanted)
            progressBar[1] += 1;
        _nextResourceToLoad += 1;
    }
    if (_nextResourceToLoad == Sound::COUNT) {
        _closeSoundDataStreamIfExists();
        return true;
    }
    return false;
}

} // namespace defaultpkg

#pragma once
// AudioPlayer: one playable instance of a game sound over a platform player, with
// the game's volume model (a requested volume scaled by a level of 1 to 4), linear
// fades advanced once per frame by tick(), and nested pausing.
//
// The platform player plays "/au" + the audio object's number + the file type's
// suffix: a ".wav" in memory through the mixer, anything else streamed from the
// bundle. The players of one sound form a singly linked chain; the first sits in the
// game's pool slot and the others are added when all of them are busy.
//
// properlyInitialized is set only when the platform player came out of construction
// PREFETCHED, ready to start. A missing or undecodable file leaves the platform
// player UNREALIZED and the flag clear: such a player never sounds, and the game
// does not hand it out.
//
// A volume of 0 stops (and rewinds) the player, so a fade to 0 ends with it stopped,
// and a fade on a player that is not playing starts from 1. Main thread only.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "defaultpkg/content/AudioFile.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"
#include "javax/microedition/media/Player.h"

namespace defaultpkg {

class AudioPlayer : public virtual java::lang::Object {
public:
    static constexpr ClassId CLASS_ID = 0x70000005;
    static constexpr std::int32_t LOOP_FOREVER = -1;

    // A prefetched, stopped player for the audio object that `file` describes (its
    // loop flag and suffix count), appended behind the last player of the chain that
    // starts at `chainHead` when that is not null.
    AudioPlayer(com::velmora::memory::Reference<AudioFile> file,
                com::velmora::memory::Reference<AudioPlayer> chainHead);
    ~AudioPlayer() override;

    virtual bool _isProperlyInitialized();
    virtual com::velmora::memory::Reference<AudioPlayer> getNextPlayer();
    // Paused false: starts at currentVolume from where the platform player stands.
    // Paused true: starts nothing; the matching resume() does.
    virtual void play(bool paused);
    // Stops and rewinds; clears any pause.
    virtual void stop();
    virtual bool isPlaying();
    virtual void pause();
    virtual void resume();
    // Volume and level of -1 keep the present ones; a fade time of 0 sets the volume
    // at once, any other fades to volume * level / 5 (0..100) over that many ms.
    virtual void setVolume(std::int32_t volume, std::int32_t level, std::int32_t fadeTime);
    virtual void _setPlayerVolume(std::int32_t value);
    // One fade step at the system time.
    virtual void tick();
    // Closes the platform player for good.
    virtual void dispose();
    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    // Whether music may play: the runtime offers "audio/mpeg" only then.
    static bool canPlayMp3();
    // Switches the runtime's music output on or off.
    static void setCanPlayMp3(bool on);

    static void __clinit();
    static void __clfinalize();
    static bool __initialized;
    static com::velmora::memory::Reference<java::lang::String> _AUDIO_RESOURCE_PREFIX;

    com::velmora::memory::Reference<javax::microedition::media::Player> player;
    com::velmora::memory::Reference<AudioPlayer> nextPlayer;
    bool resumePending;
    std::int32_t pauseCount;
    std::int32_t volume;
    std::int32_t level;
    std::int32_t fadeStartVolume;
    std::int32_t currentVolume;
    std::int32_t targetVolume;
    std::int64_t fadeStartTime;
    std::int32_t fadeDuration;
    bool properlyInitialized;

protected:
    // A player with no platform player behind it, for stand-ins (such as the tests'
    // recording players) that replace every operation reaching one.
    AudioPlayer();

private:
    void startAtCurrentVolume();
};

} // namespace defaultpkg

/*
 * Chooses a player class by the locator's ending, lists content types by whether music can play,
 * and uses playTone only as the music switch.
 */
#include "javax/microedition/media/Manager.h"

#include "com/velmora/platform/media/AudioPlayer.h"
#include "com/velmora/platform/media/BufferPlayer.h"

namespace javax::microedition::media {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::platform::media::AudioPlayer;
using com::velmora::platform::media::BufferPlayer;
using java::lang::String;

Reference<Player> Manager::createPlayer(Reference<String> locator) {
    // A null locator, or one ending in ".WAV" or ".wav ", fails this exact test and goes to
    // AudioPlayer.
    if (locator && locator->endsWith(u".wav"))
        return Reference<Player>(new BufferPlayer(locator));
    return Reference<Player>(new AudioPlayer(locator));
}

ArrayReference<Reference<String>> Manager::getSupportedContentTypes(Reference<String> protocol) {
    bool music = AudioPlayer::canPlayMusic();
    // Two slots while music may play, else one slot holding only "audio/x-wav".
    auto types = ArrayReference<Reference<String>>::create(music ? 2 : 1);
    types[0] = new String(u"audio/x-wav");
    if (music)
        types[1] = new String(u"audio/mpeg");
    return types;
}

void Manager::playTone(std::int32_t note, std::int32_t duration, std::int32_t volume) {
    if (note != MusicSwitchTone)
        return;
    // playTone(-1, 0, 100) turns music off, and volume is never read.
    if (duration > 0)
        AudioPlayer::enableMusic();
    else
        AudioPlayer::disableMusic();
}

} // namespace javax::microedition::media

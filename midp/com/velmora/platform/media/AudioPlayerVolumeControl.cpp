/*
 * Keeps a level of 0 to 100 and a mute flag, and after each change pushes both to the streamed
 * player's queue through apply.
 */
#include "com/velmora/platform/media/AudioPlayerVolumeControl.h"

#include <algorithm>

#include "com/velmora/platform/media/AudioPlayer.h"

namespace com::velmora::platform::media {

AudioPlayerVolumeControl::AudioPlayerVolumeControl(AudioPlayer* player)
    : player(player), level(100), muted(false) {}

int AudioPlayerVolumeControl::getLevel() {
    return muted ? 0 : level;
}

bool AudioPlayerVolumeControl::isMuted() {
    return muted;
}

int AudioPlayerVolumeControl::setLevel(int newLevel) {
    level = std::clamp(newLevel, 0, 100);
    apply();
    return level;
}

void AudioPlayerVolumeControl::setMute(bool mute) {
    muted = mute;
    apply();
}

void AudioPlayerVolumeControl::apply() {
    // Without a player or a queue nothing is set; a level of 40 gives the queue 0.4, and mute
    // gives 0.
    if (player && player->queue)
        player->queue->setVolume(muted ? 0.0f : static_cast<float>(level) / 100.0f);
}

} // namespace com::velmora::platform::media

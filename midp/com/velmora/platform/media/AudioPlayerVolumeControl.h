#pragma once
// The volume control of both kinds of player. Behind a streamed player it sets the
// volume of the player's output queue; behind an in-memory player (no player given)
// it only keeps level and mute flag, which the mixer reads. A muted control keeps its
// level, and setting the level while muted stays silent.

#include "javax/microedition/media/control/VolumeControl.h"

namespace com::velmora::platform::media {

class AudioPlayer;

class AudioPlayerVolumeControl : public javax::microedition::media::control::VolumeControl {
public:
    explicit AudioPlayerVolumeControl(AudioPlayer* player);

    int getLevel() override;
    bool isMuted() override;
    int setLevel(int level) override;
    void setMute(bool mute) override;

    // Sets the streamed player's queue to what level and mute flag say.
    void apply();

    AudioPlayer* player; // not counted; cleared by the player when it ends
    int level;
    bool muted;
};

} // namespace com::velmora::platform::media

#pragma once
// A player's volume: a level of 0 to 100 and a mute flag that keeps the level.

#include "javax/microedition/media/Control.h"

namespace javax::microedition::media::control {

class VolumeControl : public Control {
public:
    // 0 while muted, else the level.
    virtual int getLevel() = 0;
    virtual bool isMuted() = 0;
    // Clamps to 0..100 and returns what was stored.
    virtual int setLevel(int level) = 0;
    virtual void setMute(bool mute) = 0;
};

} // namespace javax::microedition::media::control

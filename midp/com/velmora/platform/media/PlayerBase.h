#pragma once
// PlayerBase: the life cycle the two media players share (AudioPlayer streams a file,
// BufferPlayer plays decoded samples). It keeps the state and its moves that do not
// depend on how a player sounds: prefetch realizes first, deallocate stops first and
// returns to REALIZED, a start takes a player that is not yet PREFETCHED through
// prefetch, and the loop count is kept while STARTED. The volume control is the only
// control, whatever name is asked (null before realize); no listener is ever told
// anything. Each player realizes, starts, stops, closes and seeks in its own way.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "com/velmora/platform/media/AudioPlayerVolumeControl.h"
#include "java/lang/String.h"
#include "javax/microedition/media/Player.h"

namespace com::velmora::platform::media {

class PlayerBase : public javax::microedition::media::Player {
public:
    memory::Reference<javax::microedition::media::Control>
    getControl(memory::Reference<java::lang::String> controlType) override;
    void addPlayerListener(memory::Reference<javax::microedition::media::PlayerListener> listener) override {}
    void addPlayerListener(javax::microedition::media::PlayerListener* listener) override {}
    void
    removePlayerListener(memory::Reference<javax::microedition::media::PlayerListener> listener) override {}
    void removePlayerListener(javax::microedition::media::PlayerListener* listener) override {}
    void deallocate() override;
    std::int64_t getDuration() override { return TIME_UNKNOWN; }
    std::int64_t getMediaTime() override { return TIME_UNKNOWN; }
    std::int32_t getState() override { return state; }
    void prefetch() override;
    void setLoopCount(std::int32_t count) override;

    std::int32_t state;
    std::int32_t loopCount; // plays left; -1 for ever
    memory::Reference<AudioPlayerVolumeControl> volumeControl;

protected:
    explicit PlayerBase(std::int32_t initialLoopCount) : state(UNREALIZED), loopCount(initialLoopCount) {}

    // The steps every start takes from a state other than STARTED and CLOSED: a player
    // that is not PREFETCHED is prefetched, and one that still is not stays as it is
    // (false); otherwise a loop count of 0 plays once and the player is STARTED (true).
    bool enterStarted();
};

} // namespace com::velmora::platform::media

/*
 * Moves a player between states the same way for both kinds, calling the player's own realize and
 * stop where a move needs them.
 */
#include "com/velmora/platform/media/PlayerBase.h"

namespace com::velmora::platform::media {

using java::lang::String;
using javax::microedition::media::Control;
using memory::Reference;

Reference<Control> PlayerBase::getControl(Reference<String> controlType) {
    return volumeControl;
}

void PlayerBase::deallocate() {
    if (state == UNREALIZED || state == CLOSED)
        return;
    // The player's own stop runs first so that its sound ends before the state is set back.
    if (state == STARTED)
        stop();
    state = REALIZED;
}

void PlayerBase::prefetch() {
    if (state == STARTED || state == CLOSED)
        return;
    if (state == UNREALIZED)
        realize();
    // realize leaves a player with nothing to play UNREALIZED, so prefetch stops there.
    if (state == UNREALIZED)
        return; // nothing this player can play
    state = PREFETCHED;
}

void PlayerBase::setLoopCount(std::int32_t count) {
    if (state != STARTED)
        loopCount = count;
}

bool PlayerBase::enterStarted() {
    if (state == UNREALIZED || state == REALIZED)
        prefetch();
    if (state != PREFETCHED)
        return false;
    if (loopCount == 0)
        loopCount = 1;
    state = STARTED;
    return true;
}

} // namespace com::velmora::platform::media

#pragma once
// Receiver of player events. No player of this runtime sends any; the event names
// exist for code written against the profile and stay null.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace javax::microedition::media {

class Player;

class PlayerListener : public virtual java::lang::Object {
public:
    virtual void playerUpdate(com::velmora::memory::Reference<Player> player,
                              com::velmora::memory::Reference<java::lang::String> event,
                              com::velmora::memory::Reference<java::lang::Object> eventData) = 0;
    ~PlayerListener() override = default;

    static com::velmora::memory::Reference<java::lang::String> CLOSED;
    static com::velmora::memory::Reference<java::lang::String> DEVICE_AVAILABLE;
    static com::velmora::memory::Reference<java::lang::String> DEVICE_UNAVAILABLE;
    static com::velmora::memory::Reference<java::lang::String> DURATION_UPDATED;
    static com::velmora::memory::Reference<java::lang::String> END_OF_MEDIA;
    static com::velmora::memory::Reference<java::lang::String> ERROR;
    static com::velmora::memory::Reference<java::lang::String> STARTED;
    static com::velmora::memory::Reference<java::lang::String> VOLUME_CHANGED;
};

} // namespace javax::microedition::media

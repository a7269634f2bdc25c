#pragma once
// The media factory. A locator ending in ".wav" (exactly so) gives an in-memory
// player mixed in software (BufferPlayer); any other a player streaming the bundle
// file (AudioPlayer). Tones are not generated: note -1 is the music switch instead,
// on for a duration above 0, off otherwise.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"
#include "javax/microedition/media/Player.h"

namespace javax::microedition::media {

class Manager {
public:
    static constexpr std::int32_t MusicSwitchTone = -1;

    // A new UNREALIZED player; never null.
    static com::velmora::memory::Reference<Player>
    createPlayer(com::velmora::memory::Reference<java::lang::String> locator);
    // "audio/x-wav", and "audio/mpeg" while music may play. The protocol is ignored.
    static com::velmora::memory::ArrayReference<com::velmora::memory::Reference<java::lang::String>>
    getSupportedContentTypes(com::velmora::memory::Reference<java::lang::String> protocol);
    static void playTone(std::int32_t note, std::int32_t duration, std::int32_t volume);
};

} // namespace javax::microedition::media

/*
 * Defines the event-name statics with no initialiser, so each stays a null Reference.
 */
#include "javax/microedition/media/PlayerListener.h"

namespace javax::microedition::media {

using com::velmora::memory::Reference;
using java::lang::String;

// Nothing here assigns them, so a listener that compares an event to any of these compares it
// against null.
Reference<String> PlayerListener::CLOSED;
Reference<String> PlayerListener::DEVICE_AVAILABLE;
Reference<String> PlayerListener::DEVICE_UNAVAILABLE;
Reference<String> PlayerListener::DURATION_UPDATED;
Reference<String> PlayerListener::END_OF_MEDIA;
Reference<String> PlayerListener::ERROR;
Reference<String> PlayerListener::STARTED;
Reference<String> PlayerListener::VOLUME_CHANGED;

} // namespace javax::microedition::media

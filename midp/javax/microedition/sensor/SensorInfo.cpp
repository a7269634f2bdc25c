#include "javax/microedition/sensor/SensorInfo.h"

namespace javax::microedition::sensor {

// Null from the start: constant-initialised, so it is in place before any dynamic
// initialiser of the runtime or the game runs.
constinit com::velmora::memory::Reference<java::lang::String> SensorInfo::CONTEXT_TYPE_USER;

} // namespace javax::microedition::sensor

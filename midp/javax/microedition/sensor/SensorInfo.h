#pragma once
// What a sensor is. The runtime's one sensor, the accelerometer, is reached through
// its channels (AcceleratorEventDispatcher); the context-type name exists for code
// written against the profile, stays null and is read by nothing.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace javax::microedition::sensor {

class SensorInfo : public virtual java::lang::Object {
public:
    ~SensorInfo() override = default;

    static com::velmora::memory::Reference<java::lang::String> CONTEXT_TYPE_USER;
};

} // namespace javax::microedition::sensor

#pragma once
// The connection through which a listener receives a sensor's data.

#include "java/lang/Object.h"

namespace javax::microedition::sensor {

class SensorConnection : public virtual java::lang::Object {
public:
    ~SensorConnection() override = default;
};

} // namespace javax::microedition::sensor

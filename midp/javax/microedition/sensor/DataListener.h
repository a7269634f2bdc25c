#pragma once
// Receives each sample of a sensor as one Data object per channel.

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/sensor/Data.h"
#include "javax/microedition/sensor/SensorConnection.h"

namespace javax::microedition::sensor {

class DataListener : public virtual java::lang::Object {
public:
    virtual void
    dataReceived(com::velmora::memory::Reference<SensorConnection> sensor,
                 com::velmora::memory::ArrayReference<com::velmora::memory::Reference<Data>> data,
                 bool isDataLost) = 0;
    ~DataListener() override = default;
};

} // namespace javax::microedition::sensor

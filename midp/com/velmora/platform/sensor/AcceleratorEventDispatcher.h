#pragma once
// Turns each accelerometer sample of the platform (host::Accelerometer) into one
// IntegerData per channel X, Y, Z and hands them to the registered listeners, in the
// order they registered. The shell calls init at launch, forwards every sample to
// dispatchEvent, and calls cleanup at termination. With no listener a sample costs
// nothing: the game registers none.
//
// Samples are in g; channel values are X = (int)(x × −2300), Y = (int)(y × −2300),
// Z = (int)(z × 2300), truncated towards zero.

#include "com/velmora/memory/Reference.h"
#include "com/velmora/platform/sensor/AcceleratorChannelInfo.h"
#include "javax/microedition/sensor/DataListener.h"

namespace host {
struct Acceleration;
}

namespace com::velmora::platform::sensor {

// The connection a listener was registered through; it is what the listener receives.
class AcceleratorConnection : public javax::microedition::sensor::SensorConnection {
public:
    explicit AcceleratorConnection(memory::Reference<javax::microedition::sensor::DataListener> listener)
        : listener(listener) {}
    memory::Reference<javax::microedition::sensor::DataListener> listener;
};

class AcceleratorEventDispatcher {
public:
    static constexpr int MAX_LISTENERS = 8;

    AcceleratorEventDispatcher() = delete;

    static void init();
    static void dispatchEvent(const host::Acceleration& acceleration);
    static void cleanup();

    // Registers a listener; null when the table is full or the listener is null.
    static memory::Reference<AcceleratorConnection>
    addDataListener(memory::Reference<javax::microedition::sensor::DataListener> listener);
    // Drops a listener registered earlier; false when it was not registered.
    static bool removeDataListener(memory::Reference<javax::microedition::sensor::DataListener> listener);

    static memory::Reference<AcceleratorConnection>* _listeners;
    static int _listenerCount;
    static memory::Reference<AcceleratorChannelInfo> _channelX;
    static memory::Reference<AcceleratorChannelInfo> _channelY;
    static memory::Reference<AcceleratorChannelInfo> _channelZ;
};

} // namespace com::velmora::platform::sensor

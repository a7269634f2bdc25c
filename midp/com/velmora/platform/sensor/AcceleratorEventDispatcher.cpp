/*
 * Keeps a fixed-capacity list of sensor connections and hands each accelerometer reading to all of
 * them as three one-value samples, one per channel. init must run before the first dispatch, since
 * the samples carry the channel objects it makes. cleanup frees the list and the channels, and the
 * list array is made on the first add.
 */
#include "com/velmora/platform/sensor/AcceleratorEventDispatcher.h"

#include "com/velmora/platform/sensor/IntegerData.h"
#include "platform/Accelerometer.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::sensor::Data;
using javax::microedition::sensor::DataListener;

namespace com::velmora::platform::sensor {

Reference<AcceleratorConnection>* AcceleratorEventDispatcher::_listeners = nullptr;
int AcceleratorEventDispatcher::_listenerCount = 0;
Reference<AcceleratorChannelInfo> AcceleratorEventDispatcher::_channelX;
Reference<AcceleratorChannelInfo> AcceleratorEventDispatcher::_channelY;
Reference<AcceleratorChannelInfo> AcceleratorEventDispatcher::_channelZ;

void AcceleratorEventDispatcher::init() {
    _channelX = new AcceleratorChannelInfo(new java::lang::String(u"X"));
    _channelY = new AcceleratorChannelInfo(new java::lang::String(u"Y"));
    _channelZ = new AcceleratorChannelInfo(new java::lang::String(u"Z"));
}

namespace {
Reference<Data> sampleOf(int value, Reference<AcceleratorChannelInfo> channel) {
    ArrayReference<int> values = ArrayReference<int>::create(1);
    values[0] = value;
    return new IntegerData(values, channel);
}
} // namespace

void AcceleratorEventDispatcher::dispatchEvent(const host::Acceleration& acceleration) {
    if (_listenerCount == 0)
        return;
    ArrayReference<Reference<Data>> data = ArrayReference<Reference<Data>>::create(3);
    // X and Y are scaled by -2300 and Z by 2300, then truncated toward zero: an x of 0.5 gives
    // -1150.
    data[0] = sampleOf(static_cast<int>(acceleration.x * -2300.0), _channelX);
    data[1] = sampleOf(static_cast<int>(acceleration.y * -2300.0), _channelY);
    data[2] = sampleOf(static_cast<int>(acceleration.z * 2300.0), _channelZ);
    // A listener may register or drop listeners while it runs: call a snapshot.
    Reference<AcceleratorConnection> snapshot[MAX_LISTENERS];
    int count = _listenerCount;
    for (int i = 0; i < count; ++i)
        snapshot[i] = _listeners[i];
    for (int i = 0; i < count; ++i)
        snapshot[i]->listener->dataReceived(snapshot[i], data, false);
}

// After cleanup, the next add makes a new array, and dispatch does nothing until a listener is
// added.
void AcceleratorEventDispatcher::cleanup() {
    delete[] _listeners;
    _listeners = nullptr;
    _listenerCount = 0;
    _channelX = nullptr;
    _channelY = nullptr;
    _channelZ = nullptr;
}

Reference<AcceleratorConnection>
AcceleratorEventDispatcher::addDataListener(Reference<DataListener> listener) {
    // A null listener or a full list gets a null connection.
    if (!listener || _listenerCount >= MAX_LISTENERS)
        return nullptr;
    if (!_listeners)
        _listeners = new Reference<AcceleratorConnection>[MAX_LISTENERS];
    Reference<AcceleratorConnection> connection(new AcceleratorConnection(listener));
    _listeners[_listenerCount++] = connection;
    return connection;
}

bool AcceleratorEventDispatcher::removeDataListener(Reference<DataListener> listener) {
    for (int i = 0; i < _listenerCount; ++i) {
        // Only the first connection of the listener is removed; the later ones shift down one
        // place.
        if (_listeners[i]->listener != listener)
            continue;
        for (int j = i + 1; j < _listenerCount; ++j)
            _listeners[j - 1] = _listeners[j];
        // Clearing the vacated last slot drops its reference.
        _listeners[--_listenerCount] = nullptr;
        return true;
    }
    return false;
}

} // namespace com::velmora::platform::sensor

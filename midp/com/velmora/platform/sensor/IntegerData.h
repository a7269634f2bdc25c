/*
 * Pairs one channel's integer sample array with that channel's ChannelInfo behind the sensor Data
 * interface. Both getters return the fields the constructor set, which are public and can be
 * reassigned afterwards.
 */
#pragma once
// Integer samples of one channel.

#include "javax/microedition/sensor/Data.h"

namespace com::velmora::platform::sensor {

class IntegerData : public javax::microedition::sensor::Data {
public:
    IntegerData(memory::ArrayReference<int> values,
                memory::Reference<javax::microedition::sensor::ChannelInfo> info)
        : values(values), channelInfo(info) {}
    memory::ArrayReference<int> getIntValues() override { return values; }
    memory::Reference<javax::microedition::sensor::ChannelInfo> getChannelInfo() override {
        return channelInfo;
    }

    memory::ArrayReference<int> values;
    memory::Reference<javax::microedition::sensor::ChannelInfo> channelInfo;
};

} // namespace com::velmora::platform::sensor

#pragma once
// One channel of the accelerometer ("X", "Y" or "Z").

#include "java/lang/String.h"
#include "javax/microedition/sensor/ChannelInfo.h"

namespace com::velmora::platform::sensor {

class AcceleratorChannelInfo : public javax::microedition::sensor::ChannelInfo {
public:
    explicit AcceleratorChannelInfo(memory::Reference<java::lang::String> name) : name(name) {}
    memory::Reference<java::lang::String> getName() override { return name; }

    memory::Reference<java::lang::String> name;
};

} // namespace com::velmora::platform::sensor

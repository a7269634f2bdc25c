#pragma once
// A data channel of a sensor, known by its name.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::lang {
class String;
}

namespace javax::microedition::sensor {

class ChannelInfo : public virtual java::lang::Object {
public:
    virtual com::velmora::memory::Reference<java::lang::String> getName() = 0;
    ~ChannelInfo() override = default;
};

} // namespace javax::microedition::sensor

/*
 * Abstract: an implementation supplies one channel's samples as ints, together with the
 * ChannelInfo naming that channel; DataListener gets an array of these per sample.
 */
#pragma once
// Samples of one sensor channel.

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/sensor/ChannelInfo.h"

namespace javax::microedition::sensor {

class Data : public virtual java::lang::Object {
public:
    virtual com::velmora::memory::ArrayReference<int> getIntValues() = 0;
    virtual com::velmora::memory::Reference<ChannelInfo> getChannelInfo() = 0;
    ~Data() override = default;
};

} // namespace javax::microedition::sensor

#pragma once
// Something that offers controls by type name ("VolumeControl").

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"
#include "javax/microedition/media/Control.h"

namespace javax::microedition::media {

class Controllable : public virtual java::lang::Object {
public:
    virtual com::velmora::memory::Reference<Control>
    getControl(com::velmora::memory::Reference<java::lang::String> controlType) = 0;
    ~Controllable() override = default;
};

} // namespace javax::microedition::media

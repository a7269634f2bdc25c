#pragma once
// The MIDP listener for commands of a screen. No screen of this system calls one;
// the interface exists for Displayable::setCommandListener.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace javax::microedition::lcdui {

class Command;
class Displayable;

class CommandListener : public virtual java::lang::Object {
public:
    virtual void commandAction(com::velmora::memory::Reference<Command> command,
                               com::velmora::memory::Reference<Displayable> displayable) = 0;
};

} // namespace javax::microedition::lcdui

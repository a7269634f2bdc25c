#pragma once
// A MIDP command. The game draws its own soft keys and commands, so nothing here is
// ever registered with a screen (Displayable::addCommand does nothing); the class
// exists for the screens' interface.

#include "java/lang/Object.h"

namespace javax::microedition::lcdui {

class Command : public java::lang::Object {};

} // namespace javax::microedition::lcdui

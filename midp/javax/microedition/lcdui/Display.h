#pragma once
// The process-wide holder of the screen that is shown. One Display exists from the
// first getDisplay to deleteDisplay (the MIDlet's destructor). setCurrent only
// changes which screen is current: it notifies nothing and requests no repaint, since
// the game's main loop paints the current canvas on its own.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "javax/microedition/lcdui/Displayable.h"

namespace javax::microedition::midlet {
class MIDlet;
}

namespace javax::microedition::lcdui {

class Display : public java::lang::Object {
public:
    Display() = default;
    ~Display() override;

    virtual com::velmora::memory::Reference<Displayable> getCurrent();
    // Null, or the screen already current, changes nothing.
    virtual void setCurrent(com::velmora::memory::Reference<Displayable> next);
    // No vibration on this platform; reports success as the phone did.
    virtual bool vibrate(int duration);

    // The one Display, made on first use. The MIDlet is ignored (the shell passes
    // null), so it is taken by reference and Display needs no MIDlet definition.
    static com::velmora::memory::Reference<Display>
    getDisplay(const com::velmora::memory::Reference<javax::microedition::midlet::MIDlet>& midlet);
    // Releases the one Display; the next getDisplay makes a fresh one.
    static void
    deleteDisplay(const com::velmora::memory::Reference<javax::microedition::midlet::MIDlet>& midlet);

    com::velmora::memory::Reference<Displayable> current;

    static com::velmora::memory::Reference<Display> _display;
};

} // namespace javax::microedition::lcdui

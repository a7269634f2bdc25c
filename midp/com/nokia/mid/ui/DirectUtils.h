#pragma once
// Access to the DirectGraphics interface of a Graphics. No instances.

#include "com/nokia/mid/ui/DirectGraphics.h"
#include "com/velmora/memory/Reference.h"

namespace javax::microedition::lcdui {
class Graphics;
}

namespace com::nokia::mid::ui {

class DirectUtils {
public:
    DirectUtils() = delete;

    // The same object seen as DirectGraphics; null for a null argument.
    static com::velmora::memory::Reference<DirectGraphics>
    getDirectGraphics(com::velmora::memory::Reference<javax::microedition::lcdui::Graphics> graphics);
};

} // namespace com::nokia::mid::ui

/*
 * Converts the Graphics pointer to its DirectGraphics base and wraps it in a new reference to the
 * same object.
 */
#include "com/nokia/mid/ui/DirectUtils.h"

#include "javax/microedition/lcdui/Graphics.h"

using com::velmora::memory::Reference;

namespace com::nokia::mid::ui {

Reference<DirectGraphics>
DirectUtils::getDirectGraphics(Reference<javax::microedition::lcdui::Graphics> graphics) {
    return Reference<DirectGraphics>(graphics.get());
}

} // namespace com::nokia::mid::ui

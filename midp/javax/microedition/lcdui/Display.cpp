/*
 * Keeps the one Display in _display, created lazily by getDisplay and dropped by deleteDisplay,
 * and the current screen as a counted reference.
 */
#include "javax/microedition/lcdui/Display.h"

using com::velmora::memory::Reference;
using javax::microedition::midlet::MIDlet;

namespace javax::microedition::lcdui {

Reference<Display> Display::_display;

Display::~Display() {
    // Releases the count on the current screen when the Display goes.
    current = nullptr;
}

Reference<Displayable> Display::getCurrent() {
    return current;
}

void Display::setCurrent(Reference<Displayable> next) {
    if (next == nullptr || next == current)
        return;
    current = next;
}

bool Display::vibrate(int) {
    return true;
}

Reference<Display> Display::getDisplay(const Reference<MIDlet>&) {
    if (_display == nullptr)
        _display = new Display();
    return _display;
}

void Display::deleteDisplay(const Reference<MIDlet>&) {
    _display = nullptr;
}

} // namespace javax::microedition::lcdui

/*
 * Defines Displayable's hooks as empty bodies, so subclasses override only what they handle; only
 * the size accessors and resizeImpl touch state.
 */
#include "javax/microedition/lcdui/Displayable.h"

using com::velmora::memory::Reference;

namespace javax::microedition::lcdui {

void Displayable::addCommand(Reference<Command>) {}
int Displayable::getHeight() {
    return height;
}
int Displayable::getWidth() {
    return width;
}
void Displayable::setCommandListener(Reference<CommandListener>) {}
void Displayable::sizeChanged(int, int) {}
void Displayable::keyDownEvent(int) {}
void Displayable::keyUpEvent(int) {}
void Displayable::pointerPressed(int, int) {}
void Displayable::pointerReleased(int, int) {}
void Displayable::pointerDragged(int, int) {}
// A subclass overriding only the id-less overloads never sees touches delivered with an id.
void Displayable::pointerPressed(int, int, int) {}
void Displayable::pointerReleased(int, int, int) {}
void Displayable::pointerDragged(int, int, int) {}

void Displayable::resizeImpl(int w, int h) {
    width = w;
    height = h;
}

} // namespace javax::microedition::lcdui

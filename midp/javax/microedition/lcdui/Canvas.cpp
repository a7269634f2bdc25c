/*
 * Gives Canvas its fixed 480 by 320 starting size, its class-id answers, and hooks that do nothing
 * or answer constants.
 */
#include "javax/microedition/lcdui/Canvas.h"

namespace javax::microedition::lcdui {

Canvas::Canvas() {
    width = 480;
    height = 320;
}

// Matches its own id, otherwise defers to Object directly, as Displayable declares no id of its
// own.
bool Canvas::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

void* Canvas::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    return Object::queryInterface(id);
}

// getWidth and getHeight read these fields, so later layout sees the new size.
void Canvas::sizeChanged(int w, int h) {
    width = w;
    height = h;
}

void Canvas::keyDownEvent(int) {}
void Canvas::keyUpEvent(int) {}
void Canvas::pointerPressed(int, int) {}
void Canvas::pointerReleased(int, int) {}
void Canvas::pointerDragged(int, int) {}
int Canvas::getGameAction(int) {
    return 0;
}
int Canvas::getKeyCode(int) {
    return 0;
}
bool Canvas::hasPointerEvents() {
    return false;
}
bool Canvas::hasPointerMotionEvents() {
    return false;
}
bool Canvas::hasRepeatEvents() {
    return false;
}
bool Canvas::isDoubleBuffered() {
    return true;
}
void Canvas::setFullScreenMode(bool) {}
void Canvas::hideNotify() {}
void Canvas::showNotify() {}
void Canvas::keyPressed(int) {}
void Canvas::keyReleased(int) {}
void Canvas::keyRepeated(int) {}

} // namespace javax::microedition::lcdui

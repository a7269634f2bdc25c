/*
 * Routes host input to the game. Accelerometer samples go straight to the sensor dispatcher. Keys
 * go to the MIDlet's current screen only when it answers the Canvas interface. Touches go to any
 * current screen as pointer presses, drags and releases. Each key and touch looks the current
 * screen up again from the display, so a screen change between two events takes effect at once.
 * The accelerometer handler is set in initWithFrame and cleared in the destructor, so the lambda
 * that captures this does not outlive the view.
 */
#include "shell/kroxView.h"

#include "com/velmora/platform/sensor/AcceleratorEventDispatcher.h"
#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/midlet/MIDlet.h"
#include "platform/Accelerometer.h"
#include "shell/Application.h"

using com::velmora::memory::Reference;

namespace shell {

bool kroxView::initWithFrame(Application& application, std::string* error) {
    // The handler is set even when the drawable then fails to be made; a view dropped after such a
    // failure still clears it in its destructor.
    host::Accelerometer::current().setHandler(
        [this](const host::Acceleration& acceleration) { accelerometerDidAccelerate(acceleration); });
    return application.createDrawable(error);
}

kroxView::~kroxView() {
    host::Accelerometer::current().setHandler(nullptr);
}

void kroxView::accelerometerDidAccelerate(const host::Acceleration& acceleration) {
    com::velmora::platform::sensor::AcceleratorEventDispatcher::dispatchEvent(acceleration);
}

// static_cast truncates toward zero; for example, the portrait point (100.7, 200.4) becomes x =
// 200 and y = 320 - 100 = 220.
void kroxView::landscapeRotation(float tx, float ty, int& x, int& y) {
    x = static_cast<int>(ty);
    y = 320 - static_cast<int>(tx);
}

namespace {
javax::microedition::lcdui::Canvas*
currentCanvas(Reference<javax::microedition::lcdui::Displayable>& current) {
    // The displayable is stored in the caller's Reference rather than in a local, so it stays held
    // in the caller's scope while the returned raw canvas pointer is used. The pointer is null
    // when there is no screen or the screen is not a Canvas.
    current = javax::microedition::lcdui::Display::getDisplay(nullptr)->getCurrent();
    if (!current)
        return nullptr;
    return static_cast<javax::microedition::lcdui::Canvas*>(
        current->queryInterface(javax::microedition::lcdui::Canvas::CLASS_ID));
}
} // namespace

void kroxView::keyDown(int code) {
    Reference<javax::microedition::lcdui::Displayable> current;
    if (auto* canvas = currentCanvas(current))
        canvas->keyPressed(code);
}

void kroxView::keyUp(int code) {
    Reference<javax::microedition::lcdui::Displayable> current;
    if (auto* canvas = currentCanvas(current))
        canvas->keyReleased(code);
}

void kroxView::deliver(const host::TouchEvent& touch) {
    int x, y;
    landscapeRotation(touch.x, touch.y, x, y);
    Reference<javax::microedition::lcdui::Display> display =
        javax::microedition::lcdui::Display::getDisplay(nullptr);
    Reference<javax::microedition::lcdui::Displayable> current = display->getCurrent();
    // With no current screen, the touch is dropped.
    if (!current)
        return;
    switch (touch.phase) {
    case host::TouchEvent::Phase::Began:
        current->pointerPressed(x, y, touch.id);
        break;
    case host::TouchEvent::Phase::Moved:
        current->pointerDragged(x, y, touch.id);
        break;
    case host::TouchEvent::Phase::Ended:
    case host::TouchEvent::Phase::Cancelled:
        current->pointerReleased(x, y, touch.id);
        break;
    }
}

} // namespace shell

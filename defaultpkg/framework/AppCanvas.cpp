/*
 * Passes the shell's pointer, key and show/hide events straight on to static AppZEBKROX handlers
 * and draws each frame through those handlers too. Pointer events carry a kind constant, and the
 * overloads with an id also pass the pointer id. `_repaintGraphics` makes a frame in a fixed
 * order: it makes sure the graphics exist, updates the pointer state unless the application is
 * suspended, lets the game paint at the canvas's current size, then flushes. Type checks and
 * interface lookups try the class's own id first, then `_IAppCanvas`, then `GameCanvas`.
 */
#include "defaultpkg/framework/AppCanvas.h"

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/TickerTask.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

using com::velmora::memory::Reference;

bool AppCanvas::__initialized = false;

namespace {
// Pointer event kinds of the game's pointer tracks.
constexpr std::int32_t kPointerPressed = 1;
// Each kind is a distinct single bit, so the three values never collide.
constexpr std::int32_t kPointerDragged = 2;
constexpr std::int32_t kPointerReleased = 4;
} // namespace

// Passing false to `GameCanvas` keeps the key events on, so `keyPressed` and `keyReleased` below
// are called. The fields are cleared before `_graphics` is taken, so the initializer cannot wipe
// it.
AppCanvas::AppCanvas() : GameCanvas(false) {
    __fieldInitializer();
    setFullScreenMode(true);
    _graphics = getGraphics();
}

AppCanvas::~AppCanvas() = default;

void AppCanvas::__fieldInitializer() {
    _graphics = nullptr;
    _repaintTicker = nullptr;
    _repaintTimer = nullptr;
}

void AppCanvas::sizeChanged(int, int) {}

void AppCanvas::pointerPressed(int x, int y) {
    AppZEBKROX::_setPointer(x, y, kPointerPressed);
}
void AppCanvas::pointerDragged(int x, int y) {
    AppZEBKROX::_setPointer(x, y, kPointerDragged);
}
void AppCanvas::pointerReleased(int x, int y) {
    AppZEBKROX::_setPointer(x, y, kPointerReleased);
}
void AppCanvas::pointerPressed(int x, int y, int id) {
    AppZEBKROX::_setPointer(x, y, kPointerPressed, id);
}
void AppCanvas::pointerDragged(int x, int y, int id) {
    AppZEBKROX::_setPointer(x, y, kPointerDragged, id);
}
void AppCanvas::pointerReleased(int x, int y, int id) {
    AppZEBKROX::_setPointer(x, y, kPointerReleased, id);
}

void AppCanvas::hideNotify() {
    AppZEBKROX::_hideNotify();
}
void AppCanvas::showNotify() {
    AppZEBKROX::_showNotify();
}
void AppCanvas::keyPressed(int keyCode) {
    AppZEBKROX::_keyPressed(keyCode);
}
void AppCanvas::keyReleased(int keyCode) {
    AppZEBKROX::_keyReleased(keyCode);
}

void AppCanvas::_repaintGraphics() {
    // Taken again on demand, so a frame still finds a surface if construction got none.
    if (_graphics == nullptr)
        _graphics = getGraphics();
    // While suspended the pointer state stays as it was, but the game is still painted and
    // flushed.
    if (!AppZEBKROX::isApplicationSuspended())
        AppZEBKROX::_updatePointerState();
    AppZEBKROX::_paintAppCanvas(_graphics, getWidth(), getHeight());
    // `flushGraphics` copies the off-screen buffer to the display; without it the frame would not
    // appear.
    flushGraphics();
}

void AppCanvas::_forceRepaintAfterOrientationSwitchIfNecessary(bool) {}

void AppCanvas::_makeCurrent(Reference<javax::microedition::lcdui::Display> display) {
    display->setCurrent(Reference<javax::microedition::lcdui::Displayable>(this));
}

bool AppCanvas::instanceOf(ClassId id) {
    return id == CLASS_ID || _IAppCanvas::instanceOf(id) || GameCanvas::instanceOf(id);
}

// Returns this object for its own id; otherwise the first non-null answer of the interface, then
// the base canvas.
void* AppCanvas::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    if (void* part = _IAppCanvas::queryInterface(id))
        return part;
    return GameCanvas::queryInterface(id);
}

} // namespace defaultpkg

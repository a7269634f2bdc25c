#pragma once
// AppCanvas: the game's only screen. It forwards the shell's pointer, key and
// show/hide events to the game class, and its _repaintGraphics is the one entry to a
// frame: pointer state, the game's frame on the canvas graphics, then the flush that
// presents it. The graphics (the one OpenGL-backed surface) is taken once, at
// construction.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "defaultpkg/framework/FrameworkInterfaces.h"
#include "java/util/Timer.h"
#include "javax/microedition/lcdui/game/GameCanvas.h"

namespace javax::microedition::lcdui {
class Display;
class Graphics;
} // namespace javax::microedition::lcdui

namespace defaultpkg {

class RepaintTicker;

class AppCanvas : public javax::microedition::lcdui::game::GameCanvas, public _IAppCanvas {
public:
    static constexpr ClassId CLASS_ID = 0x70000008;
    // The right soft key's code: the phone's back key, which fires the view's secondary
    // command (AppZEBKROX::_handleSoftKey). The desktop shell sends it for Escape.
    static constexpr int KEY_SOFT_RIGHT = -7;

    AppCanvas();
    ~AppCanvas() override;

    // The screen never changes size or orientation here: nothing to record.
    void sizeChanged(int width, int height) override;
    void pointerPressed(int x, int y) override;
    void pointerDragged(int x, int y) override;
    void pointerReleased(int x, int y) override;
    void pointerPressed(int x, int y, int id) override;
    void pointerDragged(int x, int y, int id) override;
    void pointerReleased(int x, int y, int id) override;
    void hideNotify() override;
    void showNotify() override;
    void keyPressed(int keyCode) override;
    void keyReleased(int keyCode) override;

    void _repaintGraphics() override;
    void _forceRepaintAfterOrientationSwitchIfNecessary(bool force) override;
    virtual void _makeCurrent(com::velmora::memory::Reference<javax::microedition::lcdui::Display> display);

    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    void __fieldInitializer();
    static void __clinit() { __initialized = true; }
    static void __clfinalize() { __initialized = false; }
    static bool __initialized;

    com::velmora::memory::Reference<javax::microedition::lcdui::Graphics> _graphics;
    com::velmora::memory::Reference<RepaintTicker> _repaintTicker;    // stays empty
    com::velmora::memory::Reference<java::util::Timer> _repaintTimer; // stays empty
};

} // namespace defaultpkg

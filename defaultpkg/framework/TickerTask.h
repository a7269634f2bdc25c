#pragma once
// TickerTask: the main-loop task. The game's Timer runs it every tickInterval ms,
// and each run is one whole frame of the game canvas.
//
// RepaintTicker: the same shape for a canvas that would have to repaint itself
// while suspended; nothing in this system schedules one.

#include "java/util/TimerTask.h"

namespace defaultpkg {

class TickerTask : public java::util::TimerTask {
public:
    static constexpr ClassId CLASS_ID = 0x7000002f;

    // appCanvas->_repaintGraphics().
    void run() override;
    bool instanceOf(ClassId id) override { return id == CLASS_ID || Object::instanceOf(id); }
    void* queryInterface(ClassId id) override { return id == CLASS_ID ? this : Object::queryInterface(id); }

    static void __clinit() { __initialized = true; }
    static void __clfinalize() { __initialized = false; }
    static bool __initialized;
};

class RepaintTicker : public java::util::TimerTask {
public:
    static constexpr ClassId CLASS_ID = 0x70000019;

    // While suspended asks the canvas to repaint after an orientation switch (which
    // never happens here); otherwise nothing.
    void run() override;
    bool instanceOf(ClassId id) override { return id == CLASS_ID || Object::instanceOf(id); }
    void* queryInterface(ClassId id) override { return id == CLASS_ID ? this : Object::queryInterface(id); }

    static void __clinit() { __initialized = true; }
    static void __clfinalize() { __initialized = false; }
    static bool __initialized;
};

} // namespace defaultpkg

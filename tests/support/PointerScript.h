#pragma once
// Scripted touches for tests of whatever reacts to the pointer (lists, buttons, the
// splash screens): events reach the game as the canvas delivers them
// (AppZEBKROX::_setPointer), and frame() advances the pointer state as a frame does
// before painting, then moves the game's application clock on by one main-loop
// period of the virtual run loop. The game's statics and its clock must exist; the
// clock is started on construction when it is not running.
//
//   PointerScript touch(platform.loop);
//   touch.press(20, 30).frame();          // track 0 in state 1 on this frame
//   touch.move(25, 30).frame();           // held: state 2
//   touch.release(25, 30).frame();        // state 4 for one frame
//   touch.frame();                        // gone
//   touch.tap(100, 100).frames(3);        // press and release between two frames
//
// Between the events and frame(), a test paints (or calls resolvePointerActions) as
// the view would after the pointer update of the same frame: `onFrame` runs there.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "platform/RunLoop.h"

namespace testing_support {

class PointerScript {
public:
    static constexpr int PRESS = 1, DRAG = 2, RELEASE = 4;

    explicit PointerScript(host::VirtualRunLoop& loop, int frameMs = 60) : loop_(loop), frameMs_(frameMs) {
        if (defaultpkg::AppZEBKROX::_clock->_state != defaultpkg::Clock::_STATE_RUNNING)
            defaultpkg::AppZEBKROX::_clock->start();
        defaultpkg::AppZEBKROX::_clock->update();
    }

    PointerScript& press(int x, int y, int id = 0) { return event(x, y, PRESS, id); }
    PointerScript& move(int x, int y, int id = 0) { return event(x, y, DRAG, id); }
    PointerScript& release(int x, int y, int id = 0) { return event(x, y, RELEASE, id); }
    PointerScript& tap(int x, int y, int id = 0) { return press(x, y, id).release(x, y, id); }
    PointerScript& event(int x, int y, int type, int id) {
        defaultpkg::AppZEBKROX::_setPointer(x, y, type, id);
        return *this;
    }

    // One frame: the pointer update, then `onFrame` (the painting), then the clock
    // moves on to the next frame.
    PointerScript& frame() {
        defaultpkg::AppZEBKROX::_updatePointerState();
        if (onFrame)
            onFrame();
        advance(frameMs_);
        return *this;
    }
    PointerScript& frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
        return *this;
    }
    // Moves the virtual and the application clock on without a frame.
    void advance(int ms) {
        loop_.virtualClock().advance(ms / 1000.0);
        defaultpkg::AppZEBKROX::_clock->update();
    }

    // (touch id, state) of each live track, in track order.
    static std::vector<std::pair<int, int>> tracks() {
        std::vector<std::pair<int, int>> out;
        for (int t = 0; t < defaultpkg::AppZEBKROX::_pointerCount; ++t) {
            const auto& d = defaultpkg::AppZEBKROX::_pointerData[t];
            out.push_back({d[1], d[0]});
        }
        return out;
    }

    std::function<void()> onFrame;

private:
    host::VirtualRunLoop& loop_;
    int frameMs_;
};

} // namespace testing_support

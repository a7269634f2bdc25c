#pragma once
// The game's window: a 480 x 320 landscape screen (scaled up by a whole factor on
// large displays) that reports touches, focus and close requests.
//
// The window opens at a whole multiple of the screen's size; when it is given another
// size (a window manager that ignores the fixed size), the picture is drawn at the
// largest whole scale that fits, centred on black (platform/ScreenPlacement.h), and
// the pointer is mapped through the same placement: a press on a bar is off the
// screen and reports nothing.
//
// Touch positions are reported as the phone's view reports them: in portrait view
// points (320 x 480, origin top left of the portrait screen), so the shell applies
// the same landscape mapping as on the phone. A landscape point (x, y) of the screen
// is the portrait point (320 - y, x). Touch ids are small numbers, stable while a
// finger is down (the mouse is one finger).
//
// Events are delivered from the run loop: the window installs its event pump into
// the RealRunLoop it is given, and calls the handler from there.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/GLWindow.h"
#include "platform/ScreenPlacement.h"

namespace host {

class RealRunLoop;

struct TouchEvent {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase;
    int id;
    float x; // portrait view points
    float y;
};

struct KeyEvent {
    // The arrows tilt the accelerometer; Back is Escape (and a keyboard's back key),
    // Fullscreen is F11.
    enum class Key { Other, Left, Right, Up, Down, Back, Fullscreen };
    bool pressed;
    Key key;
};

struct WindowHandler {
    std::function<void(const TouchEvent&)> touch;
    std::function<void(const KeyEvent&)> key;
    std::function<void()> focusLost;
    std::function<void()> focusGained;
    std::function<void()> closeRequested;
    // The window's pixels were lost (uncovered, shown again) or its size changed:
    // the last frame should be drawn again. Once for all such events of one pump.
    std::function<void()> exposed;
};

// Landscape screen size and the portrait view it stands for.
inline constexpr int kScreenWidth = 480;
inline constexpr int kScreenHeight = 320;

// The portrait view point of landscape screen point (x, y).
inline void landscapeToView(float x, float y, float& viewX, float& viewY) {
    viewX = static_cast<float>(kScreenHeight) - y;
    viewY = x;
}

// The portrait view point of a position in landscape screen points that may be
// fractional (window pixels divided by the scale) or off the screen: it stands for the
// screen pixel under it, so it is floored and kept on the screen first. Turned
// unfloored, row 10.5 would become view x 309.5, which the shell truncates to landscape
// row 11, and the bottom row would reach row 320.
inline void screenPixelToView(float x, float y, float& viewX, float& viewY) {
    float column = std::clamp(std::floor(x), 0.0f, static_cast<float>(kScreenWidth - 1));
    float row = std::clamp(std::floor(y), 0.0f, static_cast<float>(kScreenHeight - 1));
    landscapeToView(column, row, viewX, viewY);
}

// Turns SDL's touches and mouse into TouchEvents with small stable ids.
class TouchTracker {
public:
    // A new finger: the smallest id not in use (from 1).
    int begin(std::int64_t key);
    // The finger's id, or 0 when it is unknown.
    int find(std::int64_t key) const;
    // Forgets the finger; returns its id (0 when unknown).
    int end(std::int64_t key);
    // Forgets every finger.
    void clear();
    int active() const;

private:
    static constexpr int kMax = 16;
    std::int64_t keys_[kMax] = {};
    bool used_[kMax] = {};
};

class SdlWindow final : public GLWindow {
public:
    // Opens the window, or returns null with the reason in `error` (no display, no
    // X11 window system). `scale` 0 picks the largest whole factor that fits the
    // display with room to spare; a larger factor than fits at all is lowered to it
    // (scale() says which was used). With `fullscreen` it opens covering the display
    // (setFullscreen), its window size kept for leaving it.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int scale, std::string* error,
                                           bool fullscreen = false);
    ~SdlWindow() override;

    // Desktop fullscreen: the window covers the display, the screen at the largest
    // whole scale that fits, centred on black. Through the window manager where one
    // offers it, else by the window itself. Leaving it gives the window back the size
    // and place it had (a window opened fullscreen: its opening size, in the middle).
    void setFullscreen(bool on);
    bool fullscreen() const;

    NativeHandles nativeHandles() const override { return handles_; }
    // The whole scale the window was opened at.
    int scale() const { return scale_; }
    // Where the screen lies in the window at its current size.
    const ScreenPlacement& placement() const { return placement_; }

    void setHandler(WindowHandler handler) { handler_ = std::move(handler); }
    // Makes `loop` wait for this window's events.
    void attach(RealRunLoop& loop);
    // Delivers every pending event, waiting until `deadline` (absolute seconds on the
    // loop's clock; infinity: until an event comes) for the first one.
    bool pump(RealRunLoop& loop, double deadline);

    // The window's icon: `width` x `height` pixels 0xAARRGGBB, rows top first.
    void setIcon(const std::uint32_t* argb, int width, int height);

    // Keeps the screen from blanking while the game runs.
    void setScreenSaverEnabled(bool enabled);

    // Whether a display is there to open a window on (DISPLAY is set).
    static bool displayAvailable();

private:
    SdlWindow() = default;
    void dispatch(const void* sdlEvent);
    void resized(int width, int height);
    // A touch at window pixel (windowX, windowY); a press off the screen is dropped
    // (returns false), later phases are kept on its edge.
    bool touch(TouchEvent::Phase phase, int id, float windowX, float windowY);
    // Ends every finger still down as cancelled, where it last was.
    void cancelTouches();
    void forgetLostRelease();
    // Whether a window manager is there to make windows fullscreen.
    bool windowManagerFullscreens() const;

    void* window_ = nullptr; // SDL_Window*
    unsigned long x11Window_ = 0;
    NativeHandles handles_;
    int scale_ = 1;
    bool fullscreen_ = false;
    bool placed_ = false; // windowed* hold the window's place and size before fullscreen
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
    ScreenPlacement placement_;
    WindowHandler handler_;
    bool exposed_ = false;
    TouchTracker fingers_;
    std::map<int, std::pair<float, float>> lastPoints_; // window pixel of each finger down, by id
    bool mouseDown_ = false;
    int mouseId_ = 0;
};

} // namespace host

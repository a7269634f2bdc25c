#pragma once
// The one view: its drawable is the OpenGL surface of the screen, and it turns every
// touch into a pointer event of the current screen in landscape coordinates.
//
// Touches arrive in portrait view points (tx, ty) and become the landscape point
// x = trunc(ty), y = 320 - trunc(tx); the touch's id pairs its press with its drags
// and its release. A cancelled touch is released like an ended one.

#include <string>

#include "com/velmora/m3g/GraphicsFlusher.h"
#include "platform/Window.h"

namespace host {
struct Acceleration;
}

namespace shell {

class Application;

class kroxView final : public com::velmora::m3g::GraphicsFlusher::View {
public:
    // Makes the view: the accelerometer's samples come to it and its drawable becomes
    // the runtime's GL context. false (with the reason) when no drawable can be made.
    bool initWithFrame(Application& application, std::string* error);
    ~kroxView() override;

    void touchesBegan(const host::TouchEvent& touch) { deliver(touch); }
    void touchesMoved(const host::TouchEvent& touch) { deliver(touch); }
    void touchesEnded(const host::TouchEvent& touch) { deliver(touch); }
    void touchesCancelled(const host::TouchEvent& touch) { deliver(touch); }
    // A key of the phone (its code as the canvas knows it) to the current screen,
    // when that is a canvas.
    void keyDown(int code);
    void keyUp(int code);
    void accelerometerDidAccelerate(const host::Acceleration& acceleration);

    // The software path's flush; the screen always has an OpenGL surface here.
    void setNeedsDisplay() override {}

    // The landscape point of portrait view point (tx, ty).
    static void landscapeRotation(float tx, float ty, int& x, int& y);

private:
    void deliver(const host::TouchEvent& touch);
};

} // namespace shell

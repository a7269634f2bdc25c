#pragma once
// GLContext on a window (EGL on the window system of a GLWindow). The screen is
// drawn into a portrait framebuffer object exactly as on the phone; presenting copies
// its colour buffer into a texture and draws it rotated a quarter turn into the
// window, so the player sees the landscape screen at the largest whole scale that
// fits, centred on black, each screen pixel a sharp block (platform/ScreenPlacement.h).
//
// Presenting runs on a second context that shares the texture, so the drawing
// context's state, which the runtime caches, is never disturbed; the drawing context
// itself is current on a 1 x 1 pbuffer (or no surface).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FrameGrabber.h"
#include "platform/GLContext.h"
#include "platform/GLWindow.h"

namespace host {

class WindowGLContext final : public GLContext {
public:
    // A current context drawing for `window` (not owned; it must outlive the context),
    // or null with the reason in `error`.
    static std::unique_ptr<WindowGLContext> create(GLWindow& window, std::string* error,
                                                   int drawableWidth = 320, int drawableHeight = 480);
    ~WindowGLContext() override;

    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    bool makeCurrent() override;

    // Draws the last presented frame into the window again, without a new frame: for
    // a window whose pixels were lost or whose size changed. Black before the first
    // frame. False when drawing failed.
    bool showAgain();
    // How many times the window was drawn: presented frames and frames shown again.
    std::uint64_t windowPresents() const { return windowPresents_; }

    // What the window shows of the last presented frame, read back from the window
    // (rows top first, the window's size): the landscape picture as placed.
    Frame grabWindow();

protected:
    bool show(unsigned framebuffer) override;

private:
    WindowGLContext() = default;
    bool copyToPresentTexture();
    // Draws the present texture into the window's back buffer; the present context
    // must be current.
    bool drawPresentTexture();
    // Draws the present texture (black before the first frame) and swaps.
    bool drawWindow();

    int width_ = 0;
    int height_ = 0;
    void* display_ = nullptr;
    void* context_ = nullptr;        // drawing context
    void* surface_ = nullptr;        // its pbuffer, null when surfaceless
    void* presentContext_ = nullptr; // shares objects with context_
    void* windowSurface_ = nullptr;
    unsigned texture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int filter_ = 0; // the present texture's filter, GL_NEAREST or GL_LINEAR
    bool haveFrame_ = false;
    std::uint64_t windowPresents_ = 0;
};

} // namespace host

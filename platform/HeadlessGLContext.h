#pragma once
// GLContext without a display: EGL on Mesa's surfaceless platform
// (EGL_PLATFORM_SURFACELESS_MESA), because EGL's default display needs an X server.
// The context is current on a 1 x 1 pbuffer, or on no surface at all where the
// platform offers no pbuffer configuration. Presenting shows nothing: it counts the
// frame and tells the present observer, which may grab it (platform/FrameGrabber.h).
// Mesa's llvmpipe renders, so tests see real pixels.

#include <memory>
#include <string>

#include "platform/GLContext.h"

namespace host {

class HeadlessGLContext final : public GLContext {
public:
    // A current context with a drawable of the given size (portrait), or null with
    // the reason in `error`.
    static std::unique_ptr<HeadlessGLContext> create(std::string* error, int drawableWidth = 320,
                                                     int drawableHeight = 480);
    ~HeadlessGLContext() override;

    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    bool makeCurrent() override;

    // The GL_RENDERER string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string renderer() const;

protected:
    bool show(unsigned framebuffer) override;

private:
    HeadlessGLContext() = default;

    int width_ = 0;
    int height_ = 0;
    void* display_ = nullptr; // EGLDisplay
    void* context_ = nullptr; // EGLContext
    void* surface_ = nullptr; // EGLSurface, null when surfaceless
};

} // namespace host

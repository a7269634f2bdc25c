#pragma once
// The OpenGL ES 1.1 context on which the screen is drawn, and its drawable: the
// portrait colour buffer that the screen surface renders into through a framebuffer
// object and then presents.
//
// Two backends: HeadlessGLContext (EGL on Mesa's surfaceless platform; presenting
// only counts and notifies) and WindowGLContext (EGL on a window; presenting draws
// the portrait buffer rotated into the landscape window). Both load the extension
// entry points of platform/gl.h when they are created, and creation fails with a
// sentence saying why instead of handing out a context that cannot draw.
//
// The runtime draws on GLContext::current(), which is null until the shell or a test
// installs a context: nothing in the runtime creates one, so no display is ever
// required. The context is made current on creation and stays current on the one
// main thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace host {

class GLContext {
public:
    // Called after each present with the presented framebuffer still bound, so that
    // a frame grabber can read it back (platform/FrameGrabber.h).
    using PresentObserver = std::function<void(std::uint64_t presentIndex)>;

    GLContext() = default;
    virtual ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Size of the drawable in pixels, portrait: 320 x 480 for the phone's screen.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;

    virtual bool makeCurrent() = 0;

    // Gives the renderbuffer bound to GL_RENDERBUFFER_OES the drawable's storage: its
    // size and colour format (8 bits per channel where the context supports it, else
    // RGB 5-6-5). Returns false when GL refused.
    virtual bool allocateDrawableStorage();

    // Shows the colour buffer of `framebuffer`, which is bound when this is called and
    // stays bound afterwards. Returns false when showing failed.
    bool present(unsigned framebuffer);
    std::uint64_t presentCount() const { return presents_; }

    // With skipping on, a presented frame whose pixels equal those of the last frame
    // shown is not shown again (the frame is read back and compared; a frame that
    // cannot be read back is shown): an idle screen costs no drawing on the display.
    // The frame still counts as presented and the observer still hears of it.
    void setSkipsUnchangedFrames(bool on);
    bool skipsUnchangedFrames() const { return skipsUnchanged_; }
    // Presents a frame the caller knows to equal the last one presented, left in the
    // framebuffer and drawn again by no one: with skipping on and that frame shown it
    // is neither read back nor shown; otherwise as present.
    bool presentRepeat(unsigned framebuffer);
    // Whether the last frame presented equalled the one before (with skipping on).
    bool lastFrameRepeated() const { return repeated_; }
    // Frames presented through presentRepeat without a read-back.
    std::uint64_t undrawnCount() const { return undrawn_; }
    // Frames shown, of those presented.
    std::uint64_t shownCount() const { return shown_; }
    void setPresentObserver(PresentObserver observer) { observer_ = std::move(observer); }

    // The context the runtime draws on, or null.
    static GLContext* current();
    // Installs a context (not owned); nullptr removes it.
    static void install(GLContext* context);

protected:
    // The backend's part of present.
    virtual bool show(unsigned framebuffer) = 0;

private:
    // Whether the bound frame differs from the last one shown (then it becomes that).
    bool changedSinceShown();

    std::uint64_t presents_ = 0;
    std::uint64_t shown_ = 0;
    PresentObserver observer_;
    bool skipsUnchanged_ = false;
    bool repeated_ = false;
    std::uint64_t undrawn_ = 0;
    std::vector<std::uint8_t> lastShown_; // RGBA rows, bottom first; empty: show the next frame
    std::vector<std::uint8_t> frame_;
};

} // namespace host

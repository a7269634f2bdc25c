/*
 * Keeps the one installed context and the present logic both backends share. With skipping on,
 * present reads the bound frame back and compares it with the last one shown, calling the
 * backend's show only when it changed. Every present, shown or not, is then counted and reported
 * to the observer with its zero-based index.
 */
#include "platform/GLContext.h"

#include "platform/gl.h"

namespace host {

namespace {
GLContext* installed = nullptr;
}

GLContext::~GLContext() {
    // Clearing the pointer here keeps current() from returning a destroyed context.
    if (installed == this)
        installed = nullptr;
}

GLContext* GLContext::current() {
    return installed;
}

void GLContext::install(GLContext* context) {
    installed = context;
}

bool GLContext::allocateDrawableStorage() {
    // Draining earlier errors makes the glGetError after the storage call report only that call.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLenum format = gl::extensions().rgb8 ? GL_RGB8_OES : GL_RGB565_OES;
    gl::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, format, drawableWidth(), drawableHeight());
    return glGetError() == GL_NO_ERROR;
}

void GLContext::setSkipsUnchangedFrames(bool on) {
    skipsUnchanged_ = on;
    lastShown_.clear();
}

bool GLContext::changedSinceShown() {
    const std::size_t size = static_cast<std::size_t>(drawableWidth()) * drawableHeight() * 4;
    frame_.resize(size);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows of RGBA bytes are whole words, so the pack alignment does not matter.
    glReadPixels(0, 0, drawableWidth(), drawableHeight(), GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    if (glGetError() != GL_NO_ERROR) {
        // Forgetting the last shown frame makes the next present count as changed and be shown.
        lastShown_.clear();
        return true;
    }
    if (frame_ == lastShown_)
        return false;
    // The new frame becomes lastShown_; the old buffer goes to frame_ and is reused by the next
    // resize.
    lastShown_.swap(frame_);
    return true;
}

bool GLContext::present(unsigned framebuffer) {
    bool shown = true;
    repeated_ = skipsUnchanged_ && !changedSinceShown();
    if (!repeated_) {
        shown = show(framebuffer);
        ++shown_;
        if (!shown) // not on the display: whatever the next frame holds is shown
            lastShown_.clear();
    }
    ++presents_;
    if (observer_)
        observer_(presents_ - 1);
    return shown;
}

bool GLContext::presentRepeat(unsigned framebuffer) {
    if (!skipsUnchanged_ || lastShown_.empty())
        return present(framebuffer);
    repeated_ = true;
    ++undrawn_;
    ++presents_;
    if (observer_)
        observer_(presents_ - 1);
    return true;
}

} // namespace host

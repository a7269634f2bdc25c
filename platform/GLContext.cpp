#include "platform/GLContext.h"

#include "platform/gl.h"

namespace host {

namespace {
GLContext* installed = nullptr;
}

GLContext::~GLContext() {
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
    while (glGetError() != GL_NO_ERROR) {
    }
    GLenum format = gl::extensions().rgb8 ? GL_RGB8_OES : GL_RGB565_OES;
    gl::glRenderbufferStorageOES(GL_RENDERBUFFER_OES, format, drawableWidth(), drawableHeight());
    return glGetError() == GL_NO_ERROR;
}

bool GLContext::present(unsigned framebuffer) {
    bool shown = show(framebuffer);
    ++presents_;
    if (observer_)
        observer_(presents_ - 1);
    return shown;
}

} // namespace host

/*
 * Builds a HeadlessGLContext on EGL's surfaceless platform and tears it down in reverse. create
 * opens the display, looks for an ES 1 pbuffer configuration, falls back to a config-less context
 * when there is none and the display has both needed extensions, then makes the context current.
 * Each handle is stored on the object as soon as it exists, so on an early failure the destructor
 * releases what was made. show only waits for GL to finish.
 */
#include "platform/HeadlessGLContext.h"

#include "platform/EglSupport.h"
#include "platform/gl.h"

namespace host {

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(std::string* error, int drawableWidth,
                                                             int drawableHeight) {
    std::string why;
    std::unique_ptr<HeadlessGLContext> self(new HeadlessGLContext());
    self->width_ = drawableWidth;
    self->height_ = drawableHeight;
    // Every failure goes through here: the reason gets a prefix and is written to error when one
    // was given.
    auto fail = [&](std::string reason) -> std::unique_ptr<HeadlessGLContext> {
        if (error)
            *error = "headless OpenGL ES context: " + reason;
        return nullptr; // the destructor of self releases what was made
    };

    EGLDisplay display = egl::openPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, &why);
    if (display == EGL_NO_DISPLAY)
        return fail(why);
    self->display_ = display;

    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A failed eglChooseConfig is treated like finding no configuration.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count))
        count = 0;
    bool surfaceless = count == 0;
    if (surfaceless && !(egl::hasDisplayExtension(display, "EGL_KHR_surfaceless_context") &&
                         egl::hasDisplayExtension(display, "EGL_KHR_no_config_context")))
        return fail("no OpenGL ES 1 pbuffer configuration and no surfaceless contexts");

    EGLContext context =
        egl::createES1Context(display, surfaceless ? EGL_NO_CONFIG_KHR : config, EGL_NO_CONTEXT, &why);
    if (context == EGL_NO_CONTEXT)
        return fail(why);
    self->context_ = context;

    // The flag says whether a pbuffer configuration was found; any surface made is stored in
    // surface_, and an empty reason means success.
    why = egl::makeCurrentOffscreen(display, config, context, !surfaceless, &self->surface_);
    if (!why.empty())
        return fail(why);
    return self;
}

HeadlessGLContext::~HeadlessGLContext() {
    EGLDisplay display = display_;
    // A null display means create failed before opening EGL, so nothing was made.
    if (!display)
        return;
    // The context is released from the thread first if it is current, then its surface and the
    // context are destroyed.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_)
        eglDestroySurface(display, surface_);
    if (context_)
        eglDestroyContext(display, context_);
    // No eglTerminate: EGL hands every caller the same surfaceless display, and
    // terminating it would end the other contexts on it too.
}

bool HeadlessGLContext::makeCurrent() {
    return egl::makeCurrent(display_, surface_, context_);
}

std::string HeadlessGLContext::renderer() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool HeadlessGLContext::show(unsigned) {
    // Finish the frame, as a real present would, so a grabbed frame is complete and
    // timings include the rendering.
    glFinish();
    return true;
}

} // namespace host

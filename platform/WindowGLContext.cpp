/*
 * Sets up and drives the EGL side of a windowed GL context. create opens the display and picks one
 * config for both window and pbuffer. It makes a window surface, a drawing context and a present
 * context that shares its objects, leaves the drawing context current offscreen, and allocates the
 * present texture. On each frame, show copies the drawing context's framebuffer into that texture.
 * drawWindow then makes the present context current on the window surface, draws the texture as a
 * rotated, placed quad, swaps, and makes the drawing context current again. showAgain and
 * grabWindow redraw the texture without a new copy.
 */
#include "platform/WindowGLContext.h"

#include <algorithm>

#include "platform/EglSupport.h"
#include "platform/ScreenPlacement.h"
#include "platform/gl.h"

namespace host {

namespace {

// Smallest power of two not below n: 320 and 480 both give 512, and n of 1 or less gives 1.
int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// The landscape quad in normalised device coordinates: top-left, top-right,
// bottom-left, bottom-right.
const GLfloat kQuad[] = {-1, 1, 1, 1, -1, -1, 1, -1};

} // namespace

std::unique_ptr<WindowGLContext> WindowGLContext::create(GLWindow& window, std::string* error,
                                                         int drawableWidth, int drawableHeight) {
    std::string why;
    std::unique_ptr<WindowGLContext> self(new WindowGLContext());
    self->width_ = drawableWidth;
    self->height_ = drawableHeight;
    // Every failure returns through here, and the half-built self is then destroyed, so the
    // destructor frees whatever fields were already set.
    auto fail = [&](std::string reason) -> std::unique_ptr<WindowGLContext> {
        if (error)
            *error = "windowed OpenGL ES context: " + reason;
        return nullptr;
    };

    GLWindow::NativeHandles native = window.nativeHandles();
    EGLDisplay display = egl::openPlatformDisplay(native.platform, native.display, &why);
    if (display == EGL_NO_DISPLAY)
        return fail(why);
    self->display_ = display;

    // One config serves the window surface, both contexts and the offscreen surface, since all are
    // made from it. RGB 5-6-5 is the least asked for.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES_BIT,
                                 EGL_SURFACE_TYPE,
                                 EGL_WINDOW_BIT | EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,
                                 5,
                                 EGL_GREEN_SIZE,
                                 6,
                                 EGL_BLUE_SIZE,
                                 5,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0)
        return fail("no OpenGL ES 1 configuration for both windows and pbuffers");

    // The platform window-surface call is an extension entry point, so it is looked up at run
    // time.
    auto createWindowSurface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    if (!createWindowSurface)
        return fail("eglCreatePlatformWindowSurfaceEXT is missing");
    EGLSurface windowSurface = createWindowSurface(display, config, native.window, nullptr);
    if (windowSurface == EGL_NO_SURFACE)
        return fail(egl::failure("eglCreatePlatformWindowSurfaceEXT"));
    self->windowSurface_ = windowSurface;

    EGLContext context = egl::createES1Context(display, config, EGL_NO_CONTEXT, &why);
    if (context == EGL_NO_CONTEXT)
        return fail(why);
    self->context_ = context;
    // Made with context as its share context, so the texture filled while drawing can be sampled
    // while presenting.
    EGLContext presentContext = egl::createES1Context(display, config, context, &why);
    if (presentContext == EGL_NO_CONTEXT)
        return fail("present context: " + why);
    self->presentContext_ = presentContext;

    // A pbuffer is asked for only when the display lacks surfaceless contexts, and surface_ stays
    // null otherwise.
    why = egl::makeCurrentOffscreen(display, config, context,
                                    !egl::hasDisplayExtension(display, "EGL_KHR_surfaceless_context"),
                                    &self->surface_);
    if (!why.empty())
        return fail(why);

    // The texture the portrait frame is copied into for presenting.
    bool npot = gl::extensions().textureNpot;
    // Without NPOT support the texture is rounded up, e.g. 320 x 480 becomes 512 x 512, and the
    // copy fills only its corner at texel (0, 0).
    self->textureWidth_ = npot ? drawableWidth : powerOfTwoAtLeast(drawableWidth);
    self->textureHeight_ = npot ? drawableHeight : powerOfTwoAtLeast(drawableHeight);
    GLint previous = 0;
    // The binding is saved and put back so the drawing context's texture state is left as it was.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &self->texture_);
    glBindTexture(GL_TEXTURE_2D, self->texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    self->filter_ = GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocated without data; each copy fills it later.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, self->textureWidth_, self->textureHeight_, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // Any GL error raised while making the texture fails create.
    GLenum status = glGetError();
    if (status != GL_NO_ERROR)
        return fail(std::string("cannot create the present texture (") + gl::errorName(status) + ")");
    return self;
}

// Teardown needs the drawing context current to delete the texture. Afterwards nothing is current,
// so the contexts and surfaces can be destroyed. A context that never got a display has nothing to
// free.
WindowGLContext::~WindowGLContext() {
    EGLDisplay display = display_;
    if (!display)
        return;
    if (texture_ && makeCurrent())
        glDeleteTextures(1, &texture_);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (presentContext_)
        eglDestroyContext(display, presentContext_);
    if (context_)
        eglDestroyContext(display, context_);
    if (windowSurface_)
        eglDestroySurface(display, windowSurface_);
    if (surface_)
        eglDestroySurface(display, surface_);
    // The display stands for the window's X connection, which closes with the window.
    // EGL keeps displays by the connection's address, and a later connection at the
    // same address must not find this one still initialised on the closed one.
    eglTerminate(display);
}

bool WindowGLContext::makeCurrent() {
    return egl::makeCurrent(display_, surface_, context_);
}

bool WindowGLContext::copyToPresentTexture() {
    // Only the texture binding of unit 0 and the active unit are touched here, and
    // both are put back.
    GLint activeTexture = GL_TEXTURE0, previous = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Reads width_ x height_ from the lower left of whatever framebuffer is bound for reading when
    // show is called.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glFlush(); // the copy must land before the other context samples the texture
    return glGetError() == GL_NO_ERROR;
}

bool WindowGLContext::drawPresentTexture() {
    EGLint windowWidth = 0, windowHeight = 0;
    eglQuerySurface(display_, windowSurface_, EGL_WIDTH, &windowWidth);
    eglQuerySurface(display_, windowSurface_, EGL_HEIGHT, &windowHeight);
    // Landscape: the drawable's height across, its width down.
    ScreenPlacement at = placeScreen(windowWidth, windowHeight, height_, width_);

    // Landscape corner (x, y) shows portrait pixel (width - y, x), whose texel rows
    // count up from the bottom: s = 1 - y / height of landscape, t = 1 - x / width.
    GLfloat s = static_cast<GLfloat>(width_) / textureWidth_;
    GLfloat t = static_cast<GLfloat>(height_) / textureHeight_;
    // Paired corner by corner with kQuad. The landscape top-left gets (s, t), the frame's
    // top-right texel, and the bottom-right gets (0, 0). A 320 x 480 frame in a 512 x 512 texture
    // gives s = 0.625 and t = 0.9375.
    const GLfloat texCoords[] = {s, t, s, 0, 0, t, 0, 0};

    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With an empty placement the window is only cleared to black.
    if (at.width <= 0 || at.height <= 0)
        return glGetError() == GL_NO_ERROR;
    // GL's window origin is the bottom left.
    glViewport(at.x, windowHeight - at.y - at.height, at.width, at.height);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Whole scales show each screen pixel as a block; only a shrunk picture blends.
    const GLint filter = at.whole ? GL_NEAREST : GL_LINEAR;
    // Parameters are set only when the placement switches between whole and shrunk; filter_
    // remembers the last one.
    if (filter != filter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        filter_ = filter;
    }
    // GL_REPLACE shows the texels as they are, regardless of the present context's current colour.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, kQuad);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return glGetError() == GL_NO_ERROR;
}

// Whether the switch to the present context fails or drawing finishes, the drawing context is made
// current again before returning. windowPresents_ counts each draw that got the present context
// current, failed or not.
bool WindowGLContext::drawWindow() {
    if (!eglMakeCurrent(display_, windowSurface_, windowSurface_, presentContext_)) {
        makeCurrent();
        return false;
    }
    bool drawn;
    if (haveFrame_) {
        drawn = drawPresentTexture();
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawn = glGetError() == GL_NO_ERROR;
    }
    drawn = drawn && eglSwapBuffers(display_, windowSurface_) == EGL_TRUE;
    ++windowPresents_;
    // makeCurrent runs even when drawing failed, because it is evaluated first.
    return makeCurrent() && drawn;
}

// The copy must come before drawWindow switches contexts, as it reads the drawing context's
// framebuffer. A failed copy keeps haveFrame_ as it was, so an earlier frame can still be shown
// again, and show reports false.
bool WindowGLContext::show(unsigned) {
    bool copied = copyToPresentTexture();
    haveFrame_ = haveFrame_ || copied;
    return drawWindow() && copied;
}

bool WindowGLContext::showAgain() {
    return drawWindow();
}

// Draws the texture into the back buffer and reads it back without swapping, so nothing new is
// presented. An empty frame means the present context could not be made current or drawing failed.
Frame WindowGLContext::grabWindow() {
    Frame frame;
    if (!eglMakeCurrent(display_, windowSurface_, windowSurface_, presentContext_)) {
        makeCurrent();
        return frame;
    }
    EGLint width = 0, height = 0;
    eglQuerySurface(display_, windowSurface_, EGL_WIDTH, &width);
    eglQuerySurface(display_, windowSurface_, EGL_HEIGHT, &height);
    if (drawPresentTexture())
        frame = FrameGrabber::readPortrait(width, height);
    makeCurrent();
    return frame;
}

} // namespace host

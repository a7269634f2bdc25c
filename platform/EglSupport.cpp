/*
 * Wraps the EGL setup used by the GL contexts: naming error codes, finding whole words in
 * extension lists, opening a platform display, creating an OpenGL ES 1 context and making it
 * current offscreen. Failures become sentences built from eglGetError, so each failure() call must
 * come right after the EGL call that failed, before another EGL call replaces the error.
 * openPlatformDisplay checks the client extensions before it fetches eglGetPlatformDisplayEXT and
 * initialises the display. makeCurrentOffscreen creates an optional pbuffer, makes the context
 * current and then loads the GL extensions.
 */
#include "platform/EglSupport.h"

#include <cstring>

#include "platform/gl.h"

namespace host::egl {

// Names the core EGL codes; any other value, extension codes included, gives the generic text.
const char* errorName(EGLint error) {
    switch (error) {
    case EGL_SUCCESS:
        return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
        return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
        return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
        return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
        return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
        return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
        return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE:
        return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY:
        return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
        return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP:
        return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW:
        return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER:
        return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
        return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
        return "EGL_CONTEXT_LOST";
    default:
        return "unknown EGL error";
    }
}

std::string failure(const char* what) {
    // eglGetError also resets the thread's error to EGL_SUCCESS, so a second failure() for the
    // same fault would name success.
    return std::string(what) + " failed (" + errorName(eglGetError()) + ")";
}

bool listHas(const char* extensions, const char* name) {
    // Null lists, null names and empty names all count as absent, since an empty name would match
    // at every position.
    if (!extensions || !name || !*name)
        return false;
    std::size_t length = std::strlen(name);
    // A match must start the list or follow a space, and end at a space or the end. For
    // "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and
    // skipped. The search then resumes length bytes on, and the second hit, after a space and
    // before '\0', matches.
    for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    }
    return false;
}

bool hasClientExtension(const char* name) {
    // Without EGL_EXT_client_extensions this query fails with EGL_BAD_DISPLAY.
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Clears the failed query's error so that a later failure() does not report it.
    if (!list)
        eglGetError();
    return listHas(list, name);
}

bool hasDisplayExtension(EGLDisplay display, const char* name) {
    return listHas(eglQueryString(display, EGL_EXTENSIONS), name);
}

namespace {

const char* platformExtension(EGLenum platform) {
    switch (platform) {
    case EGL_PLATFORM_SURFACELESS_MESA:
        return "EGL_MESA_platform_surfaceless";
    case EGL_PLATFORM_X11_KHR:
        return "EGL_KHR_platform_x11";
    case EGL_PLATFORM_WAYLAND_KHR:
        return "EGL_KHR_platform_wayland";
    case EGL_PLATFORM_GBM_MESA:
        return "EGL_MESA_platform_gbm";
    default:
        return nullptr;
    }
}

} // namespace

EGLDisplay openPlatformDisplay(EGLenum platform, void* nativeDisplay, std::string* error) {
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return EGL_NO_DISPLAY;
    };
    // eglGetPlatformDisplayEXT comes with this extension, so without it no platform can be opened.
    if (!hasClientExtension("EGL_EXT_platform_base"))
        return fail("EGL lacks EGL_EXT_platform_base, so no platform display can be chosen");
    const char* needed = platformExtension(platform);
    // Debian's X11 EGL may announce only the EXT spelling of the platform extension.
    bool supported =
        needed && (hasClientExtension(needed) ||
                   (platform == EGL_PLATFORM_X11_KHR && hasClientExtension("EGL_EXT_platform_x11")) ||
                   (platform == EGL_PLATFORM_WAYLAND_KHR && hasClientExtension("EGL_EXT_platform_wayland")));
    // An unknown platform has no needed extension and is refused here with the word "requested".
    if (!supported)
        return fail(std::string("EGL does not support the platform ") + (needed ? needed : "requested") +
                    (platform == EGL_PLATFORM_SURFACELESS_MESA ? " (is Mesa's libEGL_mesa installed?)" : ""));
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY)
        return fail(failure("eglGetPlatformDisplayEXT"));
    EGLint major = 0, minor = 0;
    // The version numbers are read but not kept; the display is returned initialised.
    if (!eglInitialize(display, &major, &minor))
        return fail(failure("eglInitialize"));
    return display;
}

EGLContext createES1Context(EGLDisplay display, EGLConfig config, EGLContext share, std::string* error) {
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        if (error)
            *error = failure("eglBindAPI(EGL_OPENGL_ES_API)");
        return EGL_NO_CONTEXT;
    }
    // Client version 1 selects OpenGL ES 1.x; eglBindAPI must come first, because eglCreateContext
    // uses the API bound on the thread.
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, share, attributes);
    if (context == EGL_NO_CONTEXT && error)
        *error = failure("eglCreateContext for OpenGL ES 1.1");
    return context;
}

bool makeCurrent(EGLDisplay display, EGLSurface surface, EGLContext context) {
    // A null surface is passed as EGL_NO_SURFACE for both drawing and reading.
    const EGLSurface draw = surface ? surface : EGL_NO_SURFACE;
    return eglMakeCurrent(display, draw, draw, context) == EGL_TRUE;
}

std::string makeCurrentOffscreen(EGLDisplay display, EGLConfig config, EGLContext context, bool pbuffer,
                                 EGLSurface* surface) {
    if (pbuffer) {
        const EGLint attributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        *surface = eglCreatePbufferSurface(display, config, attributes);
        // Without a pbuffer, *surface is not written; on failure it holds EGL_NO_SURFACE.
        if (*surface == EGL_NO_SURFACE)
            return failure("eglCreatePbufferSurface");
    }
    if (!makeCurrent(display, pbuffer ? *surface : EGL_NO_SURFACE, context))
        return failure("eglMakeCurrent");
    std::string why;
    // An empty reason from the loader is replaced, because an empty return means success to the
    // caller.
    if (!gl::loadExtensions(&why))
        return why.empty() ? "cannot load the GL extensions" : why;
    return "";
}

} // namespace host::egl

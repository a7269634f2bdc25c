/*
 * Keeps one file-level table of GL extension flags and entry points. loadExtensions, called with a
 * context current, tests names with hasExtension and fetches each pointer through
 * eglGetProcAddress. It then stores the result, and extensions() hands that result out. The other
 * functions turn GL error and framebuffer status codes into names for messages.
 */
#include "platform/gl.h"

#include <EGL/egl.h>

#include <cstring>

namespace host::gl {

namespace {

// Replaced as a whole on each load, never patched field by field.
Extensions loaded;

// The slot is written even when the lookup fails, so a missing entry point leaves it null.
template <class F> bool fetch(F& slot, const char* name) {
    slot = reinterpret_cast<F>(eglGetProcAddress(name));
    return slot != nullptr;
}

} // namespace

const Extensions& extensions() {
    return loaded;
}

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // An empty name would match at every position, so it is refused.
    if (!all || !name || !*name)
        return false;
    std::size_t length = std::strlen(name);
    // strstr also finds a name inside a longer one: "GL_OES_rgb8" occurs in "GL_OES_rgb8_rgba8",
    // but the next character is '_', so the search moves past it and goes on.
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += length) {
        bool startsWord = p == all || p[-1] == ' ';
        bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool loadExtensions(std::string* error) {
    Extensions e;
    // A null extension string is taken as no current context. The table is reset so flags from an
    // earlier context do not remain.
    if (!glGetString(GL_EXTENSIONS)) {
        if (error)
            *error = "no current OpenGL ES context to read the extensions of";
        loaded = Extensions();
        return false;
    }
    e.framebufferObject = hasExtension("GL_OES_framebuffer_object");
    if (e.framebufferObject) {
        // The chain stops at the first missing pointer. framebufferObject then turns false, though
        // pointers fetched before it stay set.
        bool all = fetch(e.isRenderbuffer, "glIsRenderbufferOES") &&
                   fetch(e.bindRenderbuffer, "glBindRenderbufferOES") &&
                   fetch(e.deleteRenderbuffers, "glDeleteRenderbuffersOES") &&
                   fetch(e.genRenderbuffers, "glGenRenderbuffersOES") &&
                   fetch(e.renderbufferStorage, "glRenderbufferStorageOES") &&
                   fetch(e.getRenderbufferParameteriv, "glGetRenderbufferParameterivOES") &&
                   fetch(e.isFramebuffer, "glIsFramebufferOES") &&
                   fetch(e.bindFramebuffer, "glBindFramebufferOES") &&
                   fetch(e.deleteFramebuffers, "glDeleteFramebuffersOES") &&
                   fetch(e.genFramebuffers, "glGenFramebuffersOES") &&
                   fetch(e.checkFramebufferStatus, "glCheckFramebufferStatusOES") &&
                   fetch(e.framebufferRenderbuffer, "glFramebufferRenderbufferOES") &&
                   fetch(e.framebufferTexture2D, "glFramebufferTexture2DOES");
        e.framebufferObject = all;
    }
    // Draw-texture counts only when its name and both entry points are there.
    e.drawTexture = hasExtension("GL_OES_draw_texture") && fetch(e.drawTexi, "glDrawTexiOES") &&
                    fetch(e.drawTexf, "glDrawTexfOES");
    e.rgb8 = hasExtension("GL_OES_rgb8_rgba8");
    // Either extension lets the present texture take the drawable's exact size.
    e.textureNpot = hasExtension("GL_OES_texture_npot") || hasExtension("GL_APPLE_texture_2D_limited_npot");
    // Stored before the required check, so the optional flags are available even when this call
    // fails.
    loaded = e;
    if (!e.framebufferObject) {
        if (error)
            *error = std::string("the OpenGL ES context (") +
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                     ") lacks GL_OES_framebuffer_object, which the screen surface needs";
        return false;
    }
    return true;
}

const char* errorName(GLenum error) {
    switch (error) {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION_OES:
        return "GL_INVALID_FRAMEBUFFER_OPERATION_OES";
    default:
        return "unknown GL error";
    }
}

const char* framebufferStatusName(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE_OES:
        return "GL_FRAMEBUFFER_COMPLETE_OES";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES:
        return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_OES:
        return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_OES";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_OES:
        return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_OES";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_OES:
        return "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_OES";
    case GL_FRAMEBUFFER_UNSUPPORTED_OES:
        return "GL_FRAMEBUFFER_UNSUPPORTED_OES";
    case 0:
        return "no status (the check itself failed)";
    default:
        return "unknown framebuffer status";
    }
}

} // namespace host::gl

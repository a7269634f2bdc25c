#pragma once
// The one GL header of the runtime: OpenGL ES 1.1 core, plus the extension entry
// points the screen surface needs, framebuffer objects (OES_framebuffer_object) and
// draw-texture (OES_draw_texture).
//
// libGLESv1_CM exports only the core functions, so the extension functions are
// pointers fetched with eglGetProcAddress by the GL context (platform/GLContext.h)
// after it has checked the extension string. Call them through the wrappers below,
// which carry the GL names inside namespace host::gl. Calling a wrapper of an
// extension that extensions() does not report is a programming error.

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <string>

namespace host::gl {

struct Extensions {
    bool framebufferObject = false; // OES_framebuffer_object: required
    bool drawTexture = false;       // OES_draw_texture
    bool rgb8 = false;              // OES_rgb8_rgba8: 8-bit renderbuffer channels
    bool textureNpot = false;       // OES_texture_npot or APPLE_texture_2D_limited_npot

    PFNGLISRENDERBUFFEROESPROC isRenderbuffer = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLGETRENDERBUFFERPARAMETERIVOESPROC getRenderbufferParameteriv = nullptr;
    PFNGLISFRAMEBUFFEROESPROC isFramebuffer = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLDRAWTEXIOESPROC drawTexi = nullptr;
    PFNGLDRAWTEXFOESPROC drawTexf = nullptr;
};

// The entry points of the current context; all false and null before a context has
// loaded them.
const Extensions& extensions();

// Reads the extension string of the current context and fetches the entry points.
// Fails, with a sentence in `error`, when a required extension is missing.
bool loadExtensions(std::string* error);

// True when `name` is a whole word of the current context's GL_EXTENSIONS.
bool hasExtension(const char* name);

// Names of GL error and framebuffer status codes, for messages.
const char* errorName(GLenum error);
const char* framebufferStatusName(GLenum status);

// OES_framebuffer_object
inline GLboolean glIsRenderbufferOES(GLuint rb) {
    return extensions().isRenderbuffer(rb);
}
inline void glBindRenderbufferOES(GLenum target, GLuint rb) {
    extensions().bindRenderbuffer(target, rb);
}
inline void glDeleteRenderbuffersOES(GLsizei n, const GLuint* rbs) {
    extensions().deleteRenderbuffers(n, rbs);
}
inline void glGenRenderbuffersOES(GLsizei n, GLuint* rbs) {
    extensions().genRenderbuffers(n, rbs);
}
inline void glRenderbufferStorageOES(GLenum target, GLenum format, GLsizei w, GLsizei h) {
    extensions().renderbufferStorage(target, format, w, h);
}
inline void glGetRenderbufferParameterivOES(GLenum target, GLenum pname, GLint* params) {
    extensions().getRenderbufferParameteriv(target, pname, params);
}
inline GLboolean glIsFramebufferOES(GLuint fb) {
    return extensions().isFramebuffer(fb);
}
inline void glBindFramebufferOES(GLenum target, GLuint fb) {
    extensions().bindFramebuffer(target, fb);
}
inline void glDeleteFramebuffersOES(GLsizei n, const GLuint* fbs) {
    extensions().deleteFramebuffers(n, fbs);
}
inline void glGenFramebuffersOES(GLsizei n, GLuint* fbs) {
    extensions().genFramebuffers(n, fbs);
}
inline GLenum glCheckFramebufferStatusOES(GLenum target) {
    return extensions().checkFramebufferStatus(target);
}
inline void glFramebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb) {
    extensions().framebufferRenderbuffer(target, attachment, rbTarget, rb);
}
inline void glFramebufferTexture2DOES(GLenum target, GLenum attachment, GLenum texTarget, GLuint tex,
                                      GLint level) {
    extensions().framebufferTexture2D(target, attachment, texTarget, tex, level);
}

// OES_draw_texture
inline void glDrawTexiOES(GLint x, GLint y, GLint z, GLint w, GLint h) {
    extensions().drawTexi(x, y, z, w, h);
}
inline void glDrawTexfOES(GLfloat x, GLfloat y, GLfloat z, GLfloat w, GLfloat h) {
    extensions().drawTexf(x, y, z, w, h);
}

} // namespace host::gl

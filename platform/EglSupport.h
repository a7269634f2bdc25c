#pragma once
// Helpers shared by the EGL backends of GLContext: platform displays, extension
// checks and error names. Included only by platform sources.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace host::egl {

const char* errorName(EGLint error);

// "<what> failed (EGL_BAD_...)" with the current EGL error.
std::string failure(const char* what);

// True when `name` is a whole word of `extensions` (a space-separated list or null).
bool listHas(const char* extensions, const char* name);
bool hasClientExtension(const char* name);
bool hasDisplayExtension(EGLDisplay display, const char* name);

// Opens and initialises the display of a platform (EGL_PLATFORM_*), checking the
// client extensions that platform needs first. EGL_NO_DISPLAY and a sentence in
// `error` on failure.
EGLDisplay openPlatformDisplay(EGLenum platform, void* nativeDisplay, std::string* error);

// Creates an OpenGL ES 1 context on `config` (may be EGL_NO_CONFIG_KHR), sharing
// objects with `share` (may be EGL_NO_CONTEXT).
EGLContext createES1Context(EGLDisplay display, EGLConfig config, EGLContext share, std::string* error);

// Makes `context` current on `surface`, or on no surface when that is null.
bool makeCurrent(EGLDisplay display, EGLSurface surface, EGLContext context);

// Makes a new context current for drawing into framebuffer objects and loads the GL
// extension entry points: on no surface at all, or, with `pbuffer`, on a 1 x 1 pbuffer
// of `config` left in *surface for its owner to destroy (drivers without surfaceless
// contexts need one to make a context current). An empty string, or why it failed.
std::string makeCurrentOffscreen(EGLDisplay display, EGLConfig config, EGLContext context, bool pbuffer,
                                 EGLSurface* surface);

} // namespace host::egl

/*
 * Names each GL function once in the KROX_REAL_GL list and expands it into RealGL, one pointer
 * member per name with that function's exact type, so a function added to the list becomes a typed
 * member. Replay and the state snapshots call through the shared instance that realGL() returns.
 * The list holds more than the interposed calls: float forms such as glLightfv and glFogfv, and
 * getters such as glGetPointerv, glGetLightfv and glIsEnabled, which reading back the state needs.
 */
#pragma once
// The GL library's own entry points, looked up past the interposers: what a replay
// and the state snapshots call, so that neither is captured nor counted.

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace bench::replay {

// X(name) for every function used through RealGL.
#define KROX_REAL_GL(X)                                                                                      \
    X(glActiveTexture)                                                                                       \
    X(glAlphaFunc)                                                                                           \
    X(glAlphaFuncx)                                                                                          \
    X(glBindBuffer)                                                                                          \
    X(glBindTexture)                                                                                         \
    X(glBlendFunc)                                                                                           \
    X(glBufferData)                                                                                          \
    X(glBufferSubData)                                                                                       \
    X(glClear)                                                                                               \
    X(glClearColor)                                                                                          \
    X(glClearColorx)                                                                                         \
    X(glClearDepthf)                                                                                         \
    X(glClearStencil)                                                                                        \
    X(glClientActiveTexture)                                                                                 \
    X(glColor4f)                                                                                             \
    X(glColor4x)                                                                                             \
    X(glColorMask)                                                                                           \
    X(glColorPointer)                                                                                        \
    X(glCompressedTexImage2D)                                                                                \
    X(glCopyTexSubImage2D)                                                                                   \
    X(glCullFace)                                                                                            \
    X(glDeleteBuffers)                                                                                       \
    X(glDeleteTextures)                                                                                      \
    X(glDepthFunc)                                                                                           \
    X(glDepthMask)                                                                                           \
    X(glDepthRangef)                                                                                         \
    X(glDepthRangex)                                                                                         \
    X(glDisable)                                                                                             \
    X(glDisableClientState)                                                                                  \
    X(glDrawArrays)                                                                                          \
    X(glDrawElements)                                                                                        \
    X(glEnable)                                                                                              \
    X(glEnableClientState)                                                                                   \
    X(glFinish)                                                                                              \
    X(glFlush)                                                                                               \
    X(glFogf)                                                                                                \
    X(glFogfv)                                                                                               \
    X(glFogx)                                                                                                \
    X(glFogxv)                                                                                               \
    X(glFrontFace)                                                                                           \
    X(glGenBuffers)                                                                                          \
    X(glGenTextures)                                                                                         \
    X(glGetBooleanv)                                                                                         \
    X(glGetError)                                                                                            \
    X(glGetFloatv)                                                                                           \
    X(glGetIntegerv)                                                                                         \
    X(glGetLightfv)                                                                                          \
    X(glGetMaterialfv)                                                                                       \
    X(glGetPointerv)                                                                                         \
    X(glGetTexEnvfv)                                                                                         \
    X(glGetTexEnviv)                                                                                         \
    X(glHint)                                                                                                \
    X(glIsEnabled)                                                                                           \
    X(glLightModelf)                                                                                         \
    X(glLightModelfv)                                                                                        \
    X(glLightModelx)                                                                                         \
    X(glLightModelxv)                                                                                        \
    X(glLightf)                                                                                              \
    X(glLightfv)                                                                                             \
    X(glLightx)                                                                                              \
    X(glLightxv)                                                                                             \
    X(glLineWidth)                                                                                           \
    X(glLoadIdentity)                                                                                        \
    X(glLoadMatrixf)                                                                                         \
    X(glLogicOp)                                                                                             \
    X(glMaterialf)                                                                                           \
    X(glMaterialfv)                                                                                          \
    X(glMaterialx)                                                                                           \
    X(glMaterialxv)                                                                                          \
    X(glMatrixMode)                                                                                          \
    X(glMultMatrixf)                                                                                         \
    X(glMultiTexCoord4f)                                                                                     \
    X(glNormal3f)                                                                                            \
    X(glNormalPointer)                                                                                       \
    X(glOrthof)                                                                                              \
    X(glPixelStorei)                                                                                         \
    X(glPointSize)                                                                                           \
    X(glPolygonOffset)                                                                                       \
    X(glPolygonOffsetx)                                                                                      \
    X(glPopMatrix)                                                                                           \
    X(glPushMatrix)                                                                                          \
    X(glReadPixels)                                                                                          \
    X(glRotatef)                                                                                             \
    X(glScissor)                                                                                             \
    X(glShadeModel)                                                                                          \
    X(glStencilFunc)                                                                                         \
    X(glStencilMask)                                                                                         \
    X(glStencilOp)                                                                                           \
    X(glTexCoordPointer)                                                                                     \
    X(glTexEnvfv)                                                                                            \
    X(glTexEnvi)                                                                                             \
    X(glTexEnvx)                                                                                             \
    X(glTexEnvxv)                                                                                            \
    X(glTexImage2D)                                                                                          \
    X(glTexParameteri)                                                                                       \
    X(glTexParameteriv)                                                                                      \
    X(glTexParameterx)                                                                                       \
    X(glTexSubImage2D)                                                                                       \
    X(glTranslatef)                                                                                          \
    X(glVertexPointer)                                                                                       \
    X(glViewport)

// Each member starts null, so a RealGL made directly cannot be called through; go through
// realGL(), which fills every member before handing it out.
struct RealGL {
// The leading :: makes decltype name the global function declared by the GLES headers rather than
// the member being declared; X(glEnable), for example, becomes a member glEnable that is a null
// pointer with glEnable's signature.
#define KROX_REAL_MEMBER(name) decltype(&::name) name = nullptr;
    // Expands to one member per entry of the list, in list order; the #undef after it keeps the
    // helper macro from reaching files that include this header.
    KROX_REAL_GL(KROX_REAL_MEMBER)
#undef KROX_REAL_MEMBER
};

// Looked up on first use; a missing function aborts with its name.
const RealGL& realGL();

} // namespace bench::replay

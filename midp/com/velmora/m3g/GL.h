#pragma once
// The OpenGL state cache shared by the screen surface (OpenGL) and the 3D renderer:
// each static holds the last value given to GL, so that a caller can skip a call
// whose value is already set. There is one thread and one context; the cache has no
// locks and is true only while every state change of these kinds goes through it.
// The setters below issue the GL call only when the value differs; callers that set
// state directly must update the statics themselves.
//
// The 3D renderer's side of sharing the screen surface (OpenGL::instance non-null):
// - bindTarget calls the surface's startRendering first (pending 2D drawn; the vertex,
//   colour and texture-coordinate arrays, 2D texturing and blending off), then sets its
//   viewport from the clip through setViewport (y flipped with surfaceHeight).
// - While bound it changes state through this cache: switches through setState, which
//   records each capability and client array it enables as a bit of glState (the
//   k...State constants); binding or unbinding a buffer object sets
//   _updateVertexPointer and _updateTexCoordPointer.
// - releaseTarget disables what glState records, GL_TEXTURE_2D where the cache says it
//   is on, unbinds buffer objects, and calls the surface's endRendering last. That
//   sets up 2D again whatever the pass left: every switch still recorded in glState
//   goes off, shading, colour mask and depth mask return to 2D's values through the
//   cache, other texture units go off, and after a colour-array draw the cached
//   current colour is forgotten.
//
// Texture objects of images are made, filled and deleted here too (createTexture,
// uploadTexture, deleteTexture). These change the texture binding of the active
// unit, which the surface sets again before every textured batch; deleting a texture
// first draws a pending batch that still uses it.

#include <cstdint>

#include "platform/gl.h"

namespace com::velmora::m3g {

// The cached state of one texture unit.
struct GLTextureUnitState {
    bool texture2D;     // GL_TEXTURE_2D enabled (server state: the active unit)
    bool texCoordArray; // texture-coordinate array enabled (client state: the client-active unit)
    GLint texCoordPointerSize;
    GLenum texCoordPointerType;
    GLsizei texCoordPointerStride;
    const void* texCoordPointerPointer;
};

class GL {
public:
    GL() = delete;

    // OpenGL ES 1.1 guarantees two texture units.
    static constexpr int kTextureUnitCount = 2;

    static GLint _viewportX, _viewportY, _viewportWidth, _viewportHeight;
    static GLint _vertexPointerSize;
    static GLenum _vertexPointerType;
    static GLsizei _vertexPointerStride;
    static const void* _vertexPointerPointer;
    // Set by whoever invalidates the pointers (binding or unbinding a buffer object):
    // the next set-up reissues them.
    static bool _updateVertexPointer;
    static bool _updateTexCoordPointer;
    // The colour and normal pointers likewise (the 2D surface's colour array and the
    // vertex buffers' interleaved records).
    static GLint _colorPointerSize;
    static GLenum _colorPointerType;
    static GLsizei _colorPointerStride;
    static const void* _colorPointerPointer;
    static GLenum _normalPointerType;
    static GLsizei _normalPointerStride;
    static const void* _normalPointerPointer;
    static bool _updateColorPointer;
    static bool _updateNormalPointer;
    static GLTextureUnitState _textureUnits[kTextureUnitCount];
    static GLenum _activeTexture;
    static GLenum _clientActiveTexture;
    // 16.16 fixed point as given to glColor4x; -1: no colour set yet.
    static GLfixed _colorRed, _colorGreen, _colorBlue, _colorAlpha;
    static bool _colorMaskRed, _colorMaskGreen, _colorMaskBlue, _colorMaskAlpha;
    static bool _depthMask;
    // glDepthFunc; -1 until set (GL's own default is GL_LESS).
    static GLint _depthFunc;
    static GLuint _arrayBuffer;
    static bool _dither, _multisample;
    static bool _rescaleNormal;
    static GLint _shadeModel, _cullFace, _perspectiveCorrection;
    static GLint _lightModelPname, _lightModelParam;
    static GLint _materialParam;
    // Bit k: GL_LIGHT0 + k enabled. Light::enable turns a light on; the renderer
    // records it here and turns lights off through disableLight.
    static std::uint32_t _lights;
    // The fog parameters (mode, density, start, end as glFogx takes them, and the
    // colour) and the material colours (ambient, diffuse, specular, emission) last
    // sent, and the alpha test's function and reference; kUnknown until sent.
    static constexpr GLfixed kUnknown = static_cast<GLfixed>(0x80000000u);
    static GLfixed _fogMode, _fogDensity, _fogStart, _fogEnd;
    static GLfixed _fogColor[4];
    static GLfixed _materialColors[4][4];
    static GLint _alphaFunc;
    static GLfixed _alphaReference;
    // Capabilities and client arrays the 3D renderer has enabled in this pass, as the
    // k...State bits below; bindTarget clears it.
    static std::int32_t glState;
    // The glScissor box; width -1: none set yet. The surface loads the scissor from
    // its clip; the test itself stays enabled.
    static GLint _scissorX, _scissorY, _scissorWidth, _scissorHeight;

    // glState bits.
    static constexpr std::int32_t kDepthTestState = 0x001;
    static constexpr std::int32_t kBlendState = 0x002;
    static constexpr std::int32_t kAlphaTestState = 0x004;
    static constexpr std::int32_t kFogState = 0x008;
    static constexpr std::int32_t kLightingState = 0x010;
    static constexpr std::int32_t kCullFaceState = 0x040;
    static constexpr std::int32_t kPolygonOffsetFillState = 0x080;
    static constexpr std::int32_t kColorMaterialState = 0x100;
    static constexpr std::int32_t kVertexArrayState = 0x200;
    static constexpr std::int32_t kNormalArrayState = 0x400;
    static constexpr std::int32_t kColorArrayState = 0x800;
    static constexpr std::int32_t kAllStates = 0xFDF;
    // The capability (glEnable) or client array (glEnableClientState) of one bit.
    static GLenum stateCapability(std::int32_t bit);
    static bool isClientState(std::int32_t bit) { return bit >= kVertexArrayState; }

    // Back to the initial values, as for a context nothing is known about yet.
    static void reset();

    // The cache entries of the active unit (server state) and of the client-active
    // unit (client arrays and the texture-coordinate pointer).
    static GLTextureUnitState& activeUnit();
    static GLTextureUnitState& clientActiveUnit();

    // Cached setters: each issues its GL call only when the value changes.
    static void setViewport(GLint x, GLint y, GLsizei width, GLsizei height);
    static void setScissor(GLint x, GLint y, GLsizei width, GLsizei height);
    static void setActiveTexture(GLenum unit);
    static void setClientActiveTexture(GLenum unit);
    static void setTexture2D(bool enabled);     // on the active unit
    static void setTexCoordArray(bool enabled); // on the client-active unit
    static void setColor(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha);
    // After a draw with the colour array GL's current colour is undefined: the next
    // setColor must be issued.
    static void forgetColor() { _colorRed = _colorGreen = _colorBlue = _colorAlpha = -1; }
    // The switch of one glState bit (each bit alone), recorded in glState.
    static void setState(std::int32_t bit, bool enabled);
    static void setShadeModel(GLint mode);
    static void setCullFace(GLint face);
    static void setColorMask(bool red, bool green, bool blue, bool alpha);
    static void setDepthMask(bool enabled);
    static void setDepthFunc(GLint func);
    // GL_PERSPECTIVE_CORRECTION_HINT.
    static void setPerspectiveCorrection(GLint hint);
    // glLightModelx; the cache holds the last name and value.
    static void setLightModel(GLint pname, GLint param);
    // glMaterialx(GL_FRONT_AND_BACK, GL_SHININESS, shininess), 16.16.
    static void setMaterialShininess(GLint shininess);
    static void disableLight(int k);
    // glFogx of GL_FOG_MODE, GL_FOG_DENSITY, GL_FOG_START or GL_FOG_END.
    static void setFog(GLenum pname, GLfixed value);
    static void setFogColor(const GLfixed color[4]);
    // glMaterialxv(GL_FRONT_AND_BACK, ...) of GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR or
    // GL_EMISSION.
    static void setMaterialColor(GLenum pname, const GLfixed color[4]);
    static void setAlphaFunc(GLenum func, GLfixed reference);
    static void setMultisample(bool enabled);
    static void setDither(bool enabled);
    static void setRescaleNormal(bool enabled);
    // Binds the GL_ARRAY_BUFFER; a change makes the vertex and texture-coordinate
    // pointers stale (they are offsets into the bound buffer).
    static void setArrayBuffer(GLuint buffer);
    // Reissued also when the matching update flag is set; clears it.
    static void setVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    static void setTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    static void setColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    static void setNormalPointer(GLenum type, GLsizei stride, const void* pointer);
    // Every pointer is issued again at its next set-up (the array buffer changed).
    static void pointersStale() {
        _updateVertexPointer = _updateTexCoordPointer = _updateColorPointer = _updateNormalPointer = true;
    }

    // [Textures of images]
    // True while a GL context is installed (host::GLContext::current()); without one
    // the texture functions do nothing and createTexture returns 0.
    static bool hasContext();
    // A new texture name with an RGBA level 0 of width x height (both powers of two
    // for portability), NEAREST filtered, holding `rgba` (R, G, B, A bytes per pixel,
    // rows top first) or no data; 0 without a context.
    static GLuint createTexture(int width, int height, const void* rgba = nullptr);
    // Replaces the block at (x, y) of level 0 with `rgba` (R, G, B, A bytes per pixel,
    // rows top first, tightly packed).
    static void uploadTexture(GLuint texture, int x, int y, int width, int height, const void* rgba);
    static void deleteTexture(GLuint texture);
};

} // namespace com::velmora::m3g

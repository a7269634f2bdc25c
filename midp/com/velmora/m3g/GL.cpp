/*
 * Implements the static GL state cache: each setter compares its arguments with the statics and
 * only when they differ issues the GL call and stores the new values. A skipped call is right only
 * while the statics match the real context. Starting values such as -1 and kUnknown, in the
 * initialisers and in reset, make the first call of those setters reach GL. Per-unit texture state
 * is reached through the active or client-active unit, so the unit must be selected before its
 * setters run. setArrayBuffer marks every array pointer stale, so the pointer setters issue their
 * calls again even when the arguments are equal.
 */
#include "com/velmora/m3g/GL.h"

#include <algorithm>

#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/Checks.h"
#include "platform/GLContext.h"

namespace com::velmora::m3g {

// Constant initialisers, so the cache is valid before any dynamic initialisation;
// reset() restores the same values.
GLint GL::_viewportX = 0, GL::_viewportY = 0, GL::_viewportWidth = -1, GL::_viewportHeight = -1;
// Vertex, colour and texture-coordinate pointers start as size 4, GL_FLOAT, stride 0 and null, and
// the normal pointer as GL_FLOAT, stride 0 and null. These are GL's own initial array values, so a
// setter given them on a fresh context is skipped without leaving GL out of step.
GLint GL::_vertexPointerSize = 4;
GLenum GL::_vertexPointerType = GL_FLOAT;
GLsizei GL::_vertexPointerStride = 0;
const void* GL::_vertexPointerPointer = nullptr;
bool GL::_updateVertexPointer = false;
bool GL::_updateTexCoordPointer = false;
GLint GL::_colorPointerSize = 4;
GLenum GL::_colorPointerType = GL_FLOAT;
GLsizei GL::_colorPointerStride = 0;
const void* GL::_colorPointerPointer = nullptr;
GLenum GL::_normalPointerType = GL_FLOAT;
GLsizei GL::_normalPointerStride = 0;
const void* GL::_normalPointerPointer = nullptr;
bool GL::_updateColorPointer = false;
bool GL::_updateNormalPointer = false;
// Both units start with texturing and the coordinate array off and with GL's initial coordinate
// pointer; kTextureUnitCount is 2, so there are exactly two initialisers.
GLTextureUnitState GL::_textureUnits[GL::kTextureUnitCount] = {{false, false, 4, GL_FLOAT, 0, nullptr},
                                                               {false, false, 4, GL_FLOAT, 0, nullptr}};
GLenum GL::_activeTexture = GL_TEXTURE0;
GLenum GL::_clientActiveTexture = GL_TEXTURE0;
// The -1 and kUnknown starting values stand for nothing sent yet, so a first call with any other
// value is issued.
GLfixed GL::_colorRed = -1, GL::_colorGreen = -1, GL::_colorBlue = -1, GL::_colorAlpha = -1;
bool GL::_colorMaskRed = true, GL::_colorMaskGreen = true, GL::_colorMaskBlue = true,
     GL::_colorMaskAlpha = true;
bool GL::_depthMask = false;
GLint GL::_depthFunc = -1;
GLuint GL::_arrayBuffer = 0;
bool GL::_dither = false, GL::_multisample = false;
bool GL::_rescaleNormal = false;
GLint GL::_shadeModel = -1, GL::_cullFace = -1, GL::_perspectiveCorrection = -1;
GLint GL::_lightModelPname = -1, GL::_lightModelParam = -1;
GLint GL::_materialParam = 0;
std::uint32_t GL::_lights = 0;
GLfixed GL::_fogMode = GL::kUnknown, GL::_fogDensity = GL::kUnknown, GL::_fogStart = GL::kUnknown,
        GL::_fogEnd = GL::kUnknown;
GLfixed GL::_fogColor[4] = {GL::kUnknown, GL::kUnknown, GL::kUnknown, GL::kUnknown};
GLfixed GL::_materialColors[4][4] = {{GL::kUnknown, GL::kUnknown, GL::kUnknown, GL::kUnknown},
                                     {GL::kUnknown, GL::kUnknown, GL::kUnknown, GL::kUnknown},
                                     {GL::kUnknown, GL::kUnknown, GL::kUnknown, GL::kUnknown},
                                     {GL::kUnknown, GL::kUnknown, GL::kUnknown, GL::kUnknown}};
GLint GL::_alphaFunc = -1;
GLfixed GL::_alphaReference = GL::kUnknown;
std::int32_t GL::glState = 0;
GLint GL::_scissorX = 0, GL::_scissorY = 0, GL::_scissorWidth = -1, GL::_scissorHeight = -1;

// This must restore exactly the initialisers above. A field added to the cache needs a line in
// both places, or a new context inherits the old context's cached value and a needed call is
// skipped.
void GL::reset() {
    _viewportX = 0;
    _viewportY = 0;
    _viewportWidth = -1;
    _viewportHeight = -1;
    _vertexPointerSize = 4;
    _vertexPointerType = GL_FLOAT;
    _vertexPointerStride = 0;
    _vertexPointerPointer = nullptr;
    _updateVertexPointer = false;
    _updateTexCoordPointer = false;
    _colorPointerSize = 4;
    _colorPointerType = GL_FLOAT;
    _colorPointerStride = 0;
    _colorPointerPointer = nullptr;
    _normalPointerType = GL_FLOAT;
    _normalPointerStride = 0;
    _normalPointerPointer = nullptr;
    _updateColorPointer = false;
    _updateNormalPointer = false;
    for (GLTextureUnitState& unit : _textureUnits)
        unit = GLTextureUnitState{false, false, 4, GL_FLOAT, 0, nullptr};
    _activeTexture = GL_TEXTURE0;
    _clientActiveTexture = GL_TEXTURE0;
    _colorRed = _colorGreen = _colorBlue = _colorAlpha = -1;
    _colorMaskRed = _colorMaskGreen = _colorMaskBlue = _colorMaskAlpha = true;
    _depthMask = false;
    _depthFunc = -1;
    _arrayBuffer = 0;
    _dither = false;
    _multisample = false;
    _rescaleNormal = false;
    _shadeModel = _cullFace = _perspectiveCorrection = -1;
    _lightModelPname = _lightModelParam = -1;
    _materialParam = 0;
    _lights = 0;
    _fogMode = _fogDensity = _fogStart = _fogEnd = kUnknown;
    for (GLfixed& c : _fogColor)
        c = kUnknown;
    for (auto& color : _materialColors)
        for (GLfixed& c : color)
            c = kUnknown;
    _alphaFunc = -1;
    _alphaReference = kUnknown;
    glState = 0;
    _scissorX = _scissorY = 0;
    _scissorWidth = _scissorHeight = -1;
}

// Maps the active unit enum to an array slot: GL_TEXTURE1 gives index 1, and any unit at or past
// GL_TEXTURE0 + kTextureUnitCount fails the index check.
GLTextureUnitState& GL::activeUnit() {
    int index = static_cast<int>(_activeTexture) - GL_TEXTURE0;
    KROX_CHECK_INDEX(index, kTextureUnitCount);
    return _textureUnits[index];
}

// Uses the same mapping for the client-active unit, which has its own tracking because
// glClientActiveTexture selects the unit only for client arrays and pointers.
GLTextureUnitState& GL::clientActiveUnit() {
    int index = static_cast<int>(_clientActiveTexture) - GL_TEXTURE0;
    KROX_CHECK_INDEX(index, kTextureUnitCount);
    return _textureUnits[index];
}

// With the initial width of -1 the comparison fails, so a first call with a real size reaches
// glViewport; later identical boxes are skipped.
void GL::setViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (x == _viewportX && y == _viewportY && width == _viewportWidth && height == _viewportHeight)
        return;
    glViewport(x, y, width, height);
    _viewportX = x;
    _viewportY = y;
    _viewportWidth = width;
    _viewportHeight = height;
}

// Follows the same scheme as setViewport, with its own -1 width marking an unset box.
void GL::setScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (x == _scissorX && y == _scissorY && width == _scissorWidth && height == _scissorHeight)
        return;
    glScissor(x, y, width, height);
    _scissorX = x;
    _scissorY = y;
    _scissorWidth = width;
    _scissorHeight = height;
}

void GL::setActiveTexture(GLenum unit) {
    if (unit == _activeTexture)
        return;
    glActiveTexture(unit);
    _activeTexture = unit;
}

void GL::setClientActiveTexture(GLenum unit) {
    if (unit == _clientActiveTexture)
        return;
    glClientActiveTexture(unit);
    _clientActiveTexture = unit;
}

// Acts on the unit chosen by setActiveTexture; calling it before switching units changes and
// caches the wrong unit.
void GL::setTexture2D(bool enabled) {
    GLTextureUnitState& unit = activeUnit();
    if (unit.texture2D == enabled)
        return;
    if (enabled)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    unit.texture2D = enabled;
}

// Works on client-side state, so it uses the client-active unit, not the active one.
void GL::setTexCoordArray(bool enabled) {
    GLTextureUnitState& unit = clientActiveUnit();
    if (unit.texCoordArray == enabled)
        return;
    if (enabled)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    unit.texCoordArray = enabled;
}

void GL::setColor(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) {
    if (red == _colorRed && green == _colorGreen && blue == _colorBlue && alpha == _colorAlpha)
        return;
    glColor4x(red, green, blue, alpha);
    _colorRed = red;
    _colorGreen = green;
    _colorBlue = blue;
    _colorAlpha = alpha;
}

// Accepts exactly one bit. A combined mask such as kDepthTestState | kBlendState (0x003) matches
// no case, so it fails the assertion and yields 0.
GLenum GL::stateCapability(std::int32_t bit) {
    switch (bit) {
    case kDepthTestState:
        return GL_DEPTH_TEST;
    case kBlendState:
        return GL_BLEND;
    case kAlphaTestState:
        return GL_ALPHA_TEST;
    case kFogState:
        return GL_FOG;
    case kLightingState:
        return GL_LIGHTING;
    case kCullFaceState:
        return GL_CULL_FACE;
    case kPolygonOffsetFillState:
        return GL_POLYGON_OFFSET_FILL;
    case kColorMaterialState:
        return GL_COLOR_MATERIAL;
    case kVertexArrayState:
        return GL_VERTEX_ARRAY;
    case kNormalArrayState:
        return GL_NORMAL_ARRAY;
    case kColorArrayState:
        return GL_COLOR_ARRAY;
    default:
        KROX_ASSERT(false, "not one glState bit");
        return 0;
    }
}

// Example: with glState 0x001, setState(kBlendState, true) finds bit 0x002 clear and enables
// GL_BLEND through glEnable, because 0x002 is below kVertexArrayState. glState becomes 0x003, and
// a second identical call returns at the first test.
void GL::setState(std::int32_t bit, bool enabled) {
    if (((glState & bit) != 0) == enabled)
        return;
    GLenum capability = stateCapability(bit);
    // Bits from kVertexArrayState upward are client arrays and need glEnableClientState rather
    // than glEnable.
    if (isClientState(bit)) {
        if (enabled)
            glEnableClientState(capability);
        else
            glDisableClientState(capability);
    } else {
        if (enabled)
            glEnable(capability);
        else
            glDisable(capability);
    }
    if (enabled)
        glState |= bit;
    else
        glState &= ~bit;
}

void GL::setShadeModel(GLint mode) {
    if (mode == _shadeModel)
        return;
    glShadeModel(static_cast<GLenum>(mode));
    _shadeModel = mode;
}

void GL::setCullFace(GLint face) {
    if (face == _cullFace)
        return;
    glCullFace(static_cast<GLenum>(face));
    _cullFace = face;
}

void GL::setColorMask(bool red, bool green, bool blue, bool alpha) {
    if (red == _colorMaskRed && green == _colorMaskGreen && blue == _colorMaskBlue &&
        alpha == _colorMaskAlpha)
        return;
    glColorMask(red, green, blue, alpha);
    _colorMaskRed = red;
    _colorMaskGreen = green;
    _colorMaskBlue = blue;
    _colorMaskAlpha = alpha;
}

void GL::setDepthMask(bool enabled) {
    if (enabled == _depthMask)
        return;
    glDepthMask(enabled);
    _depthMask = enabled;
}

void GL::setDepthFunc(GLint func) {
    if (func == _depthFunc)
        return;
    glDepthFunc(static_cast<GLenum>(func));
    _depthFunc = func;
}

void GL::setPerspectiveCorrection(GLint hint) {
    if (hint == _perspectiveCorrection)
        return;
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, static_cast<GLenum>(hint));
    _perspectiveCorrection = hint;
}

// Only one pname and value pair is held, so alternating between two light-model names issues every
// call.
void GL::setLightModel(GLint pname, GLint param) {
    if (pname == _lightModelPname && param == _lightModelParam)
        return;
    glLightModelx(static_cast<GLenum>(pname), param);
    _lightModelPname = pname;
    _lightModelParam = param;
}

void GL::setMaterialShininess(GLint shininess) {
    if (shininess == _materialParam)
        return;
    glMaterialx(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    _materialParam = shininess;
}

// k must be below 32 for the shift to be defined. A light whose bit is clear returns without a
// call, so a light enabled outside the cache has to be recorded in _lights first.
void GL::disableLight(int k) {
    if (!(_lights & (1u << k)))
        return;
    glDisable(static_cast<GLenum>(GL_LIGHT0 + k));
    _lights &= ~(1u << k);
}

// An unlisted pname leaves cached null, and the GL call is skipped after the assertion.
void GL::setFog(GLenum pname, GLfixed value) {
    GLfixed* cached = pname == GL_FOG_MODE      ? &_fogMode
                      : pname == GL_FOG_DENSITY ? &_fogDensity
                      : pname == GL_FOG_START   ? &_fogStart
                      : pname == GL_FOG_END     ? &_fogEnd
                                                : nullptr;
    KROX_ASSERT(cached, "not a fog parameter of the cache");
    if (!cached || *cached == value)
        return;
    glFogx(pname, value);
    *cached = value;
}

// Compares all four components; a change in any one sends the whole colour again.
void GL::setFogColor(const GLfixed color[4]) {
    if (std::equal(color, color + 4, _fogColor))
        return;
    glFogxv(GL_FOG_COLOR, color);
    std::copy(color, color + 4, _fogColor);
}

void GL::setMaterialColor(GLenum pname, const GLfixed color[4]) {
    // Ambient, diffuse, specular and emission map to rows 0 to 3; any other name falls to row 3
    // after the assertion.
    int index = pname == GL_AMBIENT ? 0 : pname == GL_DIFFUSE ? 1 : pname == GL_SPECULAR ? 2 : 3;
    KROX_ASSERT(pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR || pname == GL_EMISSION,
                "not a material colour of the cache");
    GLfixed* cached = _materialColors[index];
    if (std::equal(color, color + 4, cached))
        return;
    glMaterialxv(GL_FRONT_AND_BACK, pname, color);
    std::copy(color, color + 4, cached);
}

void GL::setAlphaFunc(GLenum func, GLfixed reference) {
    if (static_cast<GLint>(func) == _alphaFunc && reference == _alphaReference)
        return;
    glAlphaFuncx(func, reference);
    _alphaFunc = static_cast<GLint>(func);
    _alphaReference = reference;
}

void GL::setMultisample(bool enabled) {
    if (enabled == _multisample)
        return;
    if (enabled)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    _multisample = enabled;
}

void GL::setDither(bool enabled) {
    if (enabled == _dither)
        return;
    if (enabled)
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
    _dither = enabled;
}

void GL::setRescaleNormal(bool enabled) {
    if (enabled == _rescaleNormal)
        return;
    if (enabled)
        glEnable(GL_RESCALE_NORMAL);
    else
        glDisable(GL_RESCALE_NORMAL);
    _rescaleNormal = enabled;
}

// Pointers are issued again after a buffer change even with equal arguments, because a pointer is
// an offset into whichever buffer is bound: offset 0 into buffer 5 and offset 0 into buffer 7
// compare equal but name different data.
void GL::setArrayBuffer(GLuint buffer) {
    if (buffer == _arrayBuffer)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    _arrayBuffer = buffer;
    pointersStale();
}

// The update flag overrides the equality test, and it is cleared only after glVertexPointer has
// been issued.
void GL::setVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (!_updateVertexPointer && pointer == _vertexPointerPointer && size == _vertexPointerSize &&
        type == _vertexPointerType && stride == _vertexPointerStride)
        return;
    glVertexPointer(size, type, stride, pointer);
    _vertexPointerSize = size;
    _vertexPointerType = type;
    _vertexPointerStride = stride;
    _vertexPointerPointer = pointer;
    _updateVertexPointer = false;
}

// The pointer cache is per unit and is held in the client-active unit's entry.
void GL::setTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    GLTextureUnitState& unit = clientActiveUnit();
    if (!_updateTexCoordPointer && pointer == unit.texCoordPointerPointer &&
        size == unit.texCoordPointerSize && type == unit.texCoordPointerType &&
        stride == unit.texCoordPointerStride)
        return;
    glTexCoordPointer(size, type, stride, pointer);
    unit.texCoordPointerSize = size;
    unit.texCoordPointerType = type;
    unit.texCoordPointerStride = stride;
    unit.texCoordPointerPointer = pointer;
    _updateTexCoordPointer = false;
}

void GL::setColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (!_updateColorPointer && pointer == _colorPointerPointer && size == _colorPointerSize &&
        type == _colorPointerType && stride == _colorPointerStride)
        return;
    glColorPointer(size, type, stride, pointer);
    _colorPointerSize = size;
    _colorPointerType = type;
    _colorPointerStride = stride;
    _colorPointerPointer = pointer;
    _updateColorPointer = false;
}

void GL::setNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    if (!_updateNormalPointer && pointer == _normalPointerPointer && type == _normalPointerType &&
        stride == _normalPointerStride)
        return;
    glNormalPointer(type, stride, pointer);
    _normalPointerType = type;
    _normalPointerStride = stride;
    _normalPointerPointer = pointer;
    _updateNormalPointer = false;
}

bool GL::hasContext() {
    return host::GLContext::current() != nullptr;
}

// Returns 0 without a context, a value glGenTextures never hands out as a name, so callers can
// tell the two cases apart.
GLuint GL::createTexture(int width, int height, const void* rgba) {
    if (!hasContext())
        return 0;
    // The bind below changes the active unit's texture binding outside the cache, so the surface
    // is told first.
    OpenGL::texturesChanging();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Both filters are NEAREST. GL's default minification filter uses mipmaps, and with only level
    // 0 defined the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A null rgba allocates the level without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

// Texture 0, a context that is missing and a block with zero or negative size all return before
// any GL call.
void GL::uploadTexture(GLuint texture, int x, int y, int width, int height, const void* rgba) {
    if (!hasContext() || texture == 0 || width <= 0 || height <= 0)
        return;
    OpenGL::texturesChanging();
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GL::deleteTexture(GLuint texture) {
    if (!hasContext() || texture == 0)
        return;
    OpenGL::texturesChanging();
    // textureDeleting runs while the name is still valid, before glDeleteTextures frees it.
    OpenGL::textureDeleting(texture);
    glDeleteTextures(1, &texture);
}

} // namespace com::velmora::m3g

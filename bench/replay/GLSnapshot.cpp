/*
 * Reads a broad set of OpenGL ES 1.1 fixed-function state from the GL library into a GLSnapshot
 * (take), writes it back (apply), and compares two snapshots field by field (firstDifference,
 * operator==). take reads per-unit state by switching the active and client-active texture units
 * in turn and then restoring both from the values it saved first. apply sets state in an order
 * where later calls cannot undo earlier ones: materials with colour tracking off, lights through
 * an identity modelview, matrices after lights, enable switches last. Comparison is bytewise per
 * listed field, and take zeroes the whole object before filling it.
 */
#include "replay/GLSnapshot.h"

#include <GLES/glext.h>

#include <cstddef>
#include <cstring>

#include "platform/gl.h"
#include "replay/RealGL.h"

namespace bench::replay {

namespace {

// The capabilities read with glIsEnabled and set with glEnable or glDisable; switches[i] in a
// snapshot belongs to entry i here, for both take and apply, so reordering this table changes what
// stored snapshots mean.
constexpr GLenum kSwitches[GLSnapshot::kSwitches] = {GL_LIGHTING,
                                                     GL_LIGHT0,
                                                     GL_LIGHT1,
                                                     GL_LIGHT2,
                                                     GL_LIGHT3,
                                                     GL_LIGHT4,
                                                     GL_LIGHT5,
                                                     GL_LIGHT6,
                                                     GL_LIGHT7,
                                                     GL_COLOR_MATERIAL,
                                                     GL_NORMALIZE,
                                                     GL_RESCALE_NORMAL,
                                                     GL_FOG,
                                                     GL_CULL_FACE,
                                                     GL_POLYGON_OFFSET_FILL,
                                                     GL_ALPHA_TEST,
                                                     GL_BLEND,
                                                     GL_DEPTH_TEST,
                                                     GL_SCISSOR_TEST,
                                                     GL_STENCIL_TEST,
                                                     GL_DITHER,
                                                     GL_MULTISAMPLE,
                                                     GL_SAMPLE_ALPHA_TO_COVERAGE,
                                                     GL_COLOR_LOGIC_OP};
// The five hint targets, index-matched to hints[] in take and apply.
constexpr GLenum kHints[5] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                              GL_FOG_HINT, GL_GENERATE_MIPMAP_HINT};

// The GL query names for one client array: its enable cap, then the names for its size, type,
// stride, bound buffer and pointer.
struct ArrayQueries {
    GLenum array, size, type, stride, buffer, pointer;
};
constexpr ArrayQueries kVertex = {
    GL_VERTEX_ARRAY,        GL_VERTEX_ARRAY_SIZE,           GL_VERTEX_ARRAY_TYPE,
    GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_POINTER};
// Normals have no size query, so size is 0 here and take records a size of 3 instead of asking.
constexpr ArrayQueries kNormal = {
    GL_NORMAL_ARRAY,        0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE, GL_NORMAL_ARRAY_BUFFER_BINDING,
    GL_NORMAL_ARRAY_POINTER};
constexpr ArrayQueries kColor = {
    GL_COLOR_ARRAY,        GL_COLOR_ARRAY_SIZE,           GL_COLOR_ARRAY_TYPE,
    GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_BUFFER_BINDING, GL_COLOR_ARRAY_POINTER};
constexpr ArrayQueries kTexCoord = {
    GL_TEXTURE_COORD_ARRAY,        GL_TEXTURE_COORD_ARRAY_SIZE,           GL_TEXTURE_COORD_ARRAY_TYPE,
    GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, GL_TEXTURE_COORD_ARRAY_POINTER};

// Index 0 is vertex, 1 normal, 2 colour; every index from 3 up shares kTexCoord, since the
// texture-coordinate queries answer for whichever unit is client-active.
const ArrayQueries& queries(int index) {
    return index == 0 ? kVertex : index == 1 ? kNormal : index == 2 ? kColor : kTexCoord;
}

// Room for four values so names that return more than one do not write past the buffer; only the
// first is returned, and it is 0 if the query writes nothing.
GLint integer(GLenum name) {
    GLint v[4] = {};
    realGL().glGetIntegerv(name, v);
    return v[0];
}

} // namespace

// Maps an array name and texture unit to its slot in arrays: vertex 0, normal 1, colour 2, texture
// coordinates 3 + unit. Example: GL_TEXTURE_COORD_ARRAY with unit 1 gives 4. An unknown name, or a
// unit outside 0 to kUnits - 1, gives -1.
int GLSnapshot::arrayIndex(GLenum name, int unit) {
    switch (name) {
    case GL_VERTEX_ARRAY:
        return 0;
    case GL_NORMAL_ARRAY:
        return 1;
    case GL_COLOR_ARRAY:
        return 2;
    case GL_TEXTURE_COORD_ARRAY:
        return unit >= 0 && unit < kUnits ? 3 + unit : -1;
    default:
        return -1;
    }
}

GLSnapshot GLSnapshot::take() {
    const RealGL& gl = realGL();
    GLSnapshot s;
    // Zeroing the whole object, padding included, keeps bytes that no query writes identical
    // between snapshots, which the memcmp in firstDifference depends on.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    for (int i = 0; i < kSwitches; ++i)
        s.switches[i] = gl.glIsEnabled(replay::kSwitches[i]);
    s.activeTexture = integer(GL_ACTIVE_TEXTURE);
    s.clientActiveTexture = integer(GL_CLIENT_ACTIVE_TEXTURE);
    for (int i = 0; i < kArrays; ++i) {
        const ArrayQueries& q = queries(i);
        // Texture-coordinate arrays are queried per client-active unit, so slot i selects unit i -
        // 3 first: slot 4 reads GL_TEXTURE1.
        if (i >= 3)
            gl.glClientActiveTexture(GL_TEXTURE0 + i - 3);
        ClientArray& a = s.arrays[i];
        a.enabled = gl.glIsEnabled(q.array);
        a.size = q.size ? integer(q.size) : 3;
        a.type = integer(q.type);
        a.stride = integer(q.stride);
        a.buffer = integer(q.buffer);
        void* p = nullptr;
        gl.glGetPointerv(q.pointer, &p);
        a.pointer = p;
    }
    // Restores the client-active unit read above, which the loop left at the last unit.
    gl.glClientActiveTexture(static_cast<GLenum>(s.clientActiveTexture));
    // Texture enable, binding, environment, texture matrix and current coordinates all answer for
    // the active unit, so each unit is made active in turn.
    for (int u = 0; u < kUnits; ++u) {
        gl.glActiveTexture(GL_TEXTURE0 + u);
        Unit& unit = s.units[u];
        unit.enabled = gl.glIsEnabled(GL_TEXTURE_2D);
        unit.texture = integer(GL_TEXTURE_BINDING_2D);
        gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &unit.envMode);
        gl.glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColor);
        gl.glGetFloatv(GL_TEXTURE_MATRIX, unit.matrix);
        gl.glGetFloatv(GL_CURRENT_TEXTURE_COORDS, unit.coords);
    }
    // Puts back the active unit saved before the loop.
    gl.glActiveTexture(static_cast<GLenum>(s.activeTexture));
    s.arrayBuffer = integer(GL_ARRAY_BUFFER_BINDING);
    s.elementBuffer = integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);
    s.matrixMode = integer(GL_MATRIX_MODE);
    // The stack depths are only read; apply does not set them, so they matter only to comparisons.
    s.stackDepths[0] = integer(GL_MODELVIEW_STACK_DEPTH);
    s.stackDepths[1] = integer(GL_PROJECTION_STACK_DEPTH);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    gl.glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    gl.glGetFloatv(GL_CURRENT_COLOR, s.color);
    gl.glGetFloatv(GL_CURRENT_NORMAL, s.normal);
    for (int k = 0; k < kLights; ++k) {
        const GLenum light = GL_LIGHT0 + k;
        LightState& l = s.lights[k];
        gl.glGetLightfv(light, GL_AMBIENT, l.ambient);
        gl.glGetLightfv(light, GL_DIFFUSE, l.diffuse);
        gl.glGetLightfv(light, GL_SPECULAR, l.specular);
        gl.glGetLightfv(light, GL_POSITION, l.position);
        gl.glGetLightfv(light, GL_SPOT_DIRECTION, l.direction);
        gl.glGetLightfv(light, GL_SPOT_EXPONENT, &l.exponent);
        gl.glGetLightfv(light, GL_SPOT_CUTOFF, &l.cutoff);
        gl.glGetLightfv(light, GL_CONSTANT_ATTENUATION, &l.attenuation[0]);
        gl.glGetLightfv(light, GL_LINEAR_ATTENUATION, &l.attenuation[1]);
        gl.glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &l.attenuation[2]);
    }
    gl.glGetFloatv(GL_LIGHT_MODEL_AMBIENT, s.lightModelAmbient);
    s.lightModelTwoSide = integer(GL_LIGHT_MODEL_TWO_SIDE);
    // Both faces are read here, while apply writes materials[0] to front and back; materials[1]
    // only takes part in comparisons.
    for (int f = 0; f < 2; ++f) {
        const GLenum face = f == 0 ? GL_FRONT : GL_BACK;
        MaterialState& m = s.materials[f];
        gl.glGetMaterialfv(face, GL_AMBIENT, m.ambient);
        gl.glGetMaterialfv(face, GL_DIFFUSE, m.diffuse);
        gl.glGetMaterialfv(face, GL_SPECULAR, m.specular);
        gl.glGetMaterialfv(face, GL_EMISSION, m.emission);
        gl.glGetMaterialfv(face, GL_SHININESS, &m.shininess);
    }
    s.fogMode = integer(GL_FOG_MODE);
    gl.glGetFloatv(GL_FOG_DENSITY, &s.fogDensity);
    gl.glGetFloatv(GL_FOG_START, &s.fogStart);
    gl.glGetFloatv(GL_FOG_END, &s.fogEnd);
    gl.glGetFloatv(GL_FOG_COLOR, s.fogColor);
    for (int i = 0; i < 5; ++i)
        s.hints[i] = integer(kHints[i]);
    s.blend[0] = integer(GL_BLEND_SRC);
    s.blend[1] = integer(GL_BLEND_DST);
    s.alphaFunc = integer(GL_ALPHA_TEST_FUNC);
    gl.glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaRef);
    s.depthFunc = integer(GL_DEPTH_FUNC);
    s.depthMask = integer(GL_DEPTH_WRITEMASK);
    // Four integers, one per colour channel, in the order apply passes them to glColorMask.
    gl.glGetIntegerv(GL_COLOR_WRITEMASK, s.colorMask);
    gl.glGetFloatv(GL_DEPTH_RANGE, s.depthRange);
    gl.glGetFloatv(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor);
    // The order here fixes stencil[]: function, reference, value mask, write mask, then the three
    // operations, the layout apply reads back.
    const GLenum stencil[7] = {GL_STENCIL_FUNC,           GL_STENCIL_REF,  GL_STENCIL_VALUE_MASK,
                               GL_STENCIL_WRITEMASK,      GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
                               GL_STENCIL_PASS_DEPTH_PASS};
    for (int i = 0; i < 7; ++i)
        s.stencil[i] = integer(stencil[i]);
    s.clearStencil = integer(GL_STENCIL_CLEAR_VALUE);
    s.cullFace = integer(GL_CULL_FACE_MODE);
    s.frontFace = integer(GL_FRONT_FACE);
    s.shadeModel = integer(GL_SHADE_MODEL);
    s.logicOp = integer(GL_LOGIC_OP_MODE);
    gl.glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.polygonOffset[0]);
    gl.glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.polygonOffset[1]);
    gl.glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    gl.glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    gl.glGetIntegerv(GL_VIEWPORT, s.viewport);
    gl.glGetIntegerv(GL_SCISSOR_BOX, s.scissor);
    s.packAlignment = integer(GL_PACK_ALIGNMENT);
    s.unpackAlignment = integer(GL_UNPACK_ALIGNMENT);
    // Framebuffer and renderbuffer bindings come from the OES framebuffer-object extension.
    s.framebuffer = integer(GL_FRAMEBUFFER_BINDING_OES);
    s.renderbuffer = integer(GL_RENDERBUFFER_BINDING_OES);
    return s;
}

// Writes every saved field back through realGL, except the framebuffer and renderbuffer bindings,
// which go through host::gl. A framebufferOverride of 0 or more is bound in place of the saved
// framebuffer; a negative value, such as -1, binds the saved one.
void GLSnapshot::apply(GLint framebufferOverride) const {
    const RealGL& gl = realGL();
    host::gl::glBindFramebufferOES(
        GL_FRAMEBUFFER_OES,
        static_cast<GLuint>(framebufferOverride >= 0 ? framebufferOverride : framebuffer));
    host::gl::glBindRenderbufferOES(GL_RENDERBUFFER_OES, static_cast<GLuint>(renderbuffer));
    // Material colours first, with colour tracking off: it would overwrite them.
    gl.glDisable(GL_COLOR_MATERIAL);
    // Only the front-face material is restored, applied to both faces at once.
    const MaterialState& m = materials[0];
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.emission);
    gl.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
    // The current colour and normal are set here, after the materials; colour tracking stays off
    // until the switches loop at the end turns it back on if it was saved on.
    gl.glColor4f(color[0], color[1], color[2], color[3]);
    gl.glNormal3f(normal[0], normal[1], normal[2]);
    for (int u = 0; u < kUnits; ++u) {
        const Unit& unit = units[u];
        gl.glActiveTexture(GL_TEXTURE0 + u);
        (unit.enabled ? gl.glEnable : gl.glDisable)(GL_TEXTURE_2D);
        gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unit.texture));
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, unit.envMode);
        gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unit.envColor);
        // Leaves the matrix mode at GL_TEXTURE; the GL_MODELVIEW selection before the lights and
        // the saved-mode restore after the projection set it again.
        gl.glMatrixMode(GL_TEXTURE);
        gl.glLoadMatrixf(unit.matrix);
        // Current texture coordinates are set per unit by naming the unit explicitly rather than
        // through the active unit.
        gl.glMultiTexCoord4f(GL_TEXTURE0 + u, unit.coords[0], unit.coords[1], unit.coords[2], unit.coords[3]);
    }
    // For slot i of 3 or more the client-active unit becomes i - 3 before glTexCoordPointer,
    // mirroring take.
    for (int i = 0; i < kArrays; ++i) {
        const ArrayQueries& q = queries(i);
        const ClientArray& a = arrays[i];
        if (i >= 3)
            gl.glClientActiveTexture(GL_TEXTURE0 + i - 3);
        // The pointer calls take their buffer from the GL_ARRAY_BUFFER binding current when they
        // run, so each array's own buffer is bound first; with a non-zero buffer the saved pointer
        // is an offset into it.
        gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
        const auto type = static_cast<GLenum>(a.type);
        if (i == 0)
            gl.glVertexPointer(a.size, type, a.stride, a.pointer);
        else if (i == 1)
            gl.glNormalPointer(type, a.stride, a.pointer);
        else if (i == 2)
            gl.glColorPointer(a.size, type, a.stride, a.pointer);
        else
            gl.glTexCoordPointer(a.size, type, a.stride, a.pointer);
        (a.enabled ? gl.glEnableClientState : gl.glDisableClientState)(q.array);
    }
    // The loops above left the array-buffer binding and both texture units at the last array's and
    // unit's values, so the saved bindings and units are restored after them.
    gl.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
    gl.glActiveTexture(static_cast<GLenum>(activeTexture));
    gl.glClientActiveTexture(static_cast<GLenum>(clientActiveTexture));

    // Light positions and directions are kept in eye coordinates: set through an
    // identity modelview.
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    for (int k = 0; k < kLights; ++k) {
        const GLenum light = GL_LIGHT0 + k;
        const LightState& l = lights[k];
        gl.glLightfv(light, GL_AMBIENT, l.ambient);
        gl.glLightfv(light, GL_DIFFUSE, l.diffuse);
        gl.glLightfv(light, GL_SPECULAR, l.specular);
        gl.glLightfv(light, GL_POSITION, l.position);
        gl.glLightfv(light, GL_SPOT_DIRECTION, l.direction);
        gl.glLightf(light, GL_SPOT_EXPONENT, l.exponent);
        gl.glLightf(light, GL_SPOT_CUTOFF, l.cutoff);
        gl.glLightf(light, GL_CONSTANT_ATTENUATION, l.attenuation[0]);
        gl.glLightf(light, GL_LINEAR_ATTENUATION, l.attenuation[1]);
        gl.glLightf(light, GL_QUADRATIC_ATTENUATION, l.attenuation[2]);
    }
    // Loaded only now, after the lights, so the positions and directions above were not
    // transformed by it.
    gl.glLoadMatrixf(modelview);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(projection);
    // The saved matrix mode is restored last, after both matrix loads changed it.
    gl.glMatrixMode(static_cast<GLenum>(matrixMode));
    gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lightModelAmbient);
    // The integer two-side flag and the fog-mode enum go through the float forms of these calls as
    // float values.
    gl.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, static_cast<GLfloat>(lightModelTwoSide));
    gl.glFogf(GL_FOG_MODE, static_cast<GLfloat>(fogMode));
    gl.glFogf(GL_FOG_DENSITY, fogDensity);
    gl.glFogf(GL_FOG_START, fogStart);
    gl.glFogf(GL_FOG_END, fogEnd);
    gl.glFogfv(GL_FOG_COLOR, fogColor);
    for (int i = 0; i < 5; ++i)
        gl.glHint(kHints[i], static_cast<GLenum>(hints[i]));
    gl.glBlendFunc(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]));
    // The alpha-test reference was saved as a float and is passed as one.
    gl.glAlphaFunc(static_cast<GLenum>(alphaFunc), alphaRef);
    gl.glDepthFunc(static_cast<GLenum>(depthFunc));
    gl.glDepthMask(static_cast<GLboolean>(depthMask));
    gl.glColorMask(static_cast<GLboolean>(colorMask[0]), static_cast<GLboolean>(colorMask[1]),
                   static_cast<GLboolean>(colorMask[2]), static_cast<GLboolean>(colorMask[3]));
    gl.glDepthRangef(depthRange[0], depthRange[1]);
    gl.glClearDepthf(clearDepth);
    gl.glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    // The reference stays signed; the value mask and write mask are passed as unsigned masks,
    // following the stencil[] layout set in take.
    gl.glStencilFunc(static_cast<GLenum>(stencil[0]), stencil[1], static_cast<GLuint>(stencil[2]));
    gl.glStencilMask(static_cast<GLuint>(stencil[3]));
    gl.glStencilOp(static_cast<GLenum>(stencil[4]), static_cast<GLenum>(stencil[5]),
                   static_cast<GLenum>(stencil[6]));
    gl.glClearStencil(clearStencil);
    gl.glCullFace(static_cast<GLenum>(cullFace));
    gl.glFrontFace(static_cast<GLenum>(frontFace));
    gl.glShadeModel(static_cast<GLenum>(shadeModel));
    gl.glLogicOp(static_cast<GLenum>(logicOp));
    gl.glPolygonOffset(polygonOffset[0], polygonOffset[1]);
    gl.glLineWidth(lineWidth);
    gl.glPointSize(pointSize);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl.glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    // Both alignments are set with realGL, so the capture's own unpack-alignment copy is not
    // updated by these calls.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    // The switches last: colour tracking, once on, copies the current colour.
    for (int i = 0; i < kSwitches; ++i)
        (switches[i] ? gl.glEnable : gl.glDisable)(replay::kSwitches[i]);
}

// The fields that comparisons cover, in the order firstDifference checks them; a field left out of
// this list is never compared.
#define KROX_SNAPSHOT_FIELDS(X)                                                                              \
    X(switches)                                                                                              \
    X(arrays)                                                                                                \
    X(arrayBuffer)                                                                                           \
    X(elementBuffer)                                                                                         \
    X(activeTexture)                                                                                         \
    X(clientActiveTexture)                                                                                   \
    X(units)                                                                                                 \
    X(matrixMode)                                                                                            \
    X(stackDepths)                                                                                           \
    X(modelview)                                                                                             \
    X(projection)                                                                                            \
    X(color)                                                                                                 \
    X(normal)                                                                                                \
    X(lights)                                                                                                \
    X(lightModelAmbient)                                                                                     \
    X(lightModelTwoSide)                                                                                     \
    X(materials)                                                                                             \
    X(fogMode)                                                                                               \
    X(fogDensity)                                                                                            \
    X(fogStart)                                                                                              \
    X(fogEnd)                                                                                                \
    X(fogColor)                                                                                              \
    X(hints)                                                                                                 \
    X(blend)                                                                                                 \
    X(alphaFunc)                                                                                             \
    X(depthFunc)                                                                                             \
    X(depthMask)                                                                                             \
    X(colorMask)                                                                                             \
    X(alphaRef)                                                                                              \
    X(depthRange)                                                                                            \
    X(clearDepth)                                                                                            \
    X(clearColor)                                                                                            \
    X(stencil)                                                                                               \
    X(clearStencil)                                                                                          \
    X(cullFace)                                                                                              \
    X(frontFace)                                                                                             \
    X(shadeModel)                                                                                            \
    X(logicOp)                                                                                               \
    X(polygonOffset)                                                                                         \
    X(lineWidth)                                                                                             \
    X(pointSize)                                                                                             \
    X(viewport)                                                                                              \
    X(scissor)                                                                                               \
    X(packAlignment)                                                                                         \
    X(unpackAlignment)                                                                                       \
    X(framebuffer)                                                                                           \
    X(renderbuffer)

// Returns the name of the first listed field whose bytes differ, as a string literal made by
// stringizing the field name, or nullptr when all listed fields match.
const char* GLSnapshot::firstDifference(const GLSnapshot& other) const {
// Bytewise comparison: floats equal in value but not in bits, such as 0.0 and -0.0, count as
// different, and saved pointers compare by address.
#define KROX_COMPARE_FIELD(field)                                                                            \
    if (std::memcmp(&field, &other.field, sizeof field) != 0)                                                \
        return #field;
    KROX_SNAPSHOT_FIELDS(KROX_COMPARE_FIELD)
#undef KROX_COMPARE_FIELD
    return nullptr;
}

// Equal exactly when firstDifference finds no differing field, so it covers only the listed
// fields.
bool GLSnapshot::operator==(const GLSnapshot& other) const {
    return firstDifference(other) == nullptr;
}

} // namespace bench::replay

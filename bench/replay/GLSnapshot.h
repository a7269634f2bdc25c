#pragma once
// The OpenGL ES 1.1 context state a fixed-function renderer can change, read back with
// the Get calls and set again: switches, client arrays with their pointers and buffer
// bindings, texture units (binding, environment, matrix, current coordinates), the
// matrices, lights, materials, fog, blending, depth, stencil, masks, the viewport and
// scissor, hints, pixel storage, and the framebuffer and renderbuffer bindings. Not
// covered: the contents of textures, buffers and framebuffers, and deeper matrix stack
// entries (the depths are compared, not restored).

#include <GLES/gl.h>

#include <cstdint>

namespace bench::replay {

struct GLSnapshot {
    static constexpr int kUnits = 2;
    static constexpr int kLights = 8;
    // Vertex, normal, colour, then the texture coordinates of each unit.
    static constexpr int kArrays = 3 + kUnits;
    static constexpr int kSwitches = 24;

    struct ClientArray {
        GLint enabled, size, type, stride, buffer;
        GLint pad;
        const void* pointer;
    };
    struct Unit {
        GLint enabled, texture, envMode;
        GLfloat envColor[4], matrix[16], coords[4];
    };
    struct LightState {
        GLfloat ambient[4], diffuse[4], specular[4], position[4], direction[3];
        GLfloat exponent, cutoff, attenuation[3];
    };
    struct MaterialState {
        GLfloat ambient[4], diffuse[4], specular[4], emission[4], shininess;
    };

    GLint switches[kSwitches];
    ClientArray arrays[kArrays];
    GLint arrayBuffer, elementBuffer, activeTexture, clientActiveTexture;
    Unit units[kUnits];
    GLint matrixMode, stackDepths[2];
    GLfloat modelview[16], projection[16];
    GLfloat color[4], normal[3];
    LightState lights[kLights];
    GLfloat lightModelAmbient[4];
    GLint lightModelTwoSide;
    MaterialState materials[2]; // front, back
    GLint fogMode;
    GLfloat fogDensity, fogStart, fogEnd, fogColor[4];
    GLint hints[5];
    GLint blend[2], alphaFunc, depthFunc, depthMask, colorMask[4];
    GLfloat alphaRef, depthRange[2], clearDepth, clearColor[4];
    GLint stencil[7], clearStencil;
    GLint cullFace, frontFace, shadeModel, logicOp;
    GLfloat polygonOffset[2], lineWidth, pointSize;
    GLint viewport[4], scissor[4];
    GLint packAlignment, unpackAlignment;
    GLint framebuffer, renderbuffer;

    // Every field zeroed first, so that two snapshots of one state compare equal
    // byte for byte.
    static GLSnapshot take();
    // Sets the state back; `framebuffer` replaces the snapshot's framebuffer binding
    // when not negative.
    void apply(GLint framebuffer = -1) const;
    bool operator==(const GLSnapshot& other) const;
    // The names of the fields that differ, for a failure message.
    const char* firstDifference(const GLSnapshot& other) const;

    // The array of `name` (GL_VERTEX_ARRAY ...); texture coordinates on `unit`.
    static int arrayIndex(GLenum name, int unit);
};

} // namespace bench::replay

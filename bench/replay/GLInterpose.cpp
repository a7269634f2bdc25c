// The OpenGL ES 1.1 core functions the runtime calls, defined here so that the runtime's
// calls land in them: each counts the call, appends it to the open capture, if any,
// with copies of the memory it points at, and forwards it to the GL library. The
// drawing work (draw, clear, flush, finish, read-back) is timed into glClock.

#include <GLES/gl.h>

#include <bit>
#include <cstdint>
#include <type_traits>

#include "replay/GLStream.h"
#include "replay/RealGL.h"

using namespace bench::replay;

namespace {

// Packs one argument into a 32-bit slot of an Op: floating-point values are narrowed to float and
// kept as their bit pattern, so 1.5 keeps its exact float bits instead of becoming 1; enums,
// integers, booleans and fixed-point values go through static_cast to uint32_t.
template <class T> std::uint32_t word(T v) {
    if constexpr (std::is_floating_point_v<T>)
        return std::bit_cast<std::uint32_t>(static_cast<float>(v));
    else
        return static_cast<std::uint32_t>(v);
}

// Builds an Op for fn and writes each argument through word into op.u in the order given:
// call(Fn::Scissor, 1, 2, 30, 40) sets u[0] to u[3] to 1, 2, 30, 40. Callers that need memory to
// travel with the call set op.data afterwards.
template <class... A> Op call(Fn fn, A... a) {
    Op op;
    op.fn = fn;
    // k moves on once per argument; a comma fold runs left to right, so slot order matches
    // parameter order.
    int k = 0;
    ((op.u[k++] = word(a)), ...);
    return op;
}

// Every interposed call passes through here, so glCalls counts each GL call whether or not a
// capture is open. Each caller null-tests the result and records the call only when a capture is
// returned.
Capture* counted() {
    ++glCalls;
    return Capture::open();
}

template <class F> void timedGL(F&& forward) {
    if (!glClock.on)
        return forward();
    const double t = cpuMs();
    forward();
    const double d = cpuMs() - t;
    glClock.total += d;
    if (glClock.in3D)
        glClock.total3D += d;
}

// Values of a vector parameter.
int lightValues(GLenum pname) {
    // How many values glLightxv reads for pname, which sizes the copy kept in the capture: 4 for
    // the colours and the position, 3 for the spot direction, 1 for scalars such as
    // GL_SPOT_EXPONENT or the attenuations.
    return pname == GL_SPOT_DIRECTION                                                                   ? 3
           : pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR || pname == GL_POSITION ? 4
                                                                                                        : 1;
}
// Only the shininess is a single value; ambient, diffuse, specular, emission and the combined
// ambient-and-diffuse each carry four.
int materialValues(GLenum pname) {
    return pname == GL_SHININESS ? 1 : 4;
}
// 4 when pname is the one four-value parameter named by four, otherwise 1; for glFogxv only
// GL_FOG_COLOR reads four values.
int fourFor(GLenum pname, GLenum four) {
    return pname == four ? 4 : 1;
}

// Bytes of an image of w x h pixels read with the current unpack alignment.
std::size_t imageBytes(GLsizei w, GLsizei h, GLenum format, GLenum type, GLint alignment) {
    // A zero or negative width or height copies nothing.
    if (w <= 0 || h <= 0)
        return 0;
    std::size_t pixel = 4;
    // Bytes per pixel: for GL_UNSIGNED_BYTE it follows the number of components in the format;
    // every other type is counted as a 16-bit packed pixel.
    if (type == GL_UNSIGNED_BYTE)
        pixel = format == GL_ALPHA || format == GL_LUMINANCE ? 1
                : format == GL_LUMINANCE_ALPHA               ? 2
                : format == GL_RGB                           ? 3
                                                             : 4;
    else
        pixel = 2; // the packed 16-bit types
    const std::size_t row = static_cast<std::size_t>(w) * pixel;
    const auto a = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
    // Every row but the last is rounded up to the alignment, and the last holds only its pixels.
    // Example: a 3x2 GL_RGB byte image with alignment 4 has rows of 9 bytes padded to 12, so 12 *
    // 1 + 9 = 21 bytes. A zero or negative alignment counts as 1.
    return (row + a - 1) / a * a * static_cast<std::size_t>(h - 1) + row;
}

} // namespace

// A call with only value arguments.
#define KROX_PLAIN(name, fn, params, ...)                                                                    \
    void name params {                                                                                       \
        if (Capture* c = counted())                                                                          \
            c->append(call(Fn::fn __VA_OPT__(, ) __VA_ARGS__));                                              \
        realGL().name(__VA_ARGS__);                                                                          \
    }
// A call whose last argument is `values` elements of `type`, copied.
#define KROX_VECTOR(name, fn, type, values, params, ...)                                                     \
    void name params {                                                                                       \
        if (Capture* c = counted()) {                                                                        \
            Op op = call(Fn::fn __VA_OPT__(, ) __VA_ARGS__);                                                 \
            op.data = c->keep(v, sizeof(type) * static_cast<std::size_t>(values));                           \
            c->append(op);                                                                                   \
        }                                                                                                    \
        realGL().name(__VA_ARGS__ __VA_OPT__(, ) v);                                                         \
    }

extern "C" {

// [SECTION] State

KROX_PLAIN(glActiveTexture, ActiveTexture, (GLenum unit), unit)
KROX_PLAIN(glAlphaFuncx, AlphaFuncx, (GLenum func, GLclampx ref), func, ref)
KROX_PLAIN(glBindTexture, BindTexture, (GLenum target, GLuint texture), target, texture)
KROX_PLAIN(glBlendFunc, BlendFunc, (GLenum s, GLenum d), s, d)
KROX_PLAIN(glClearColor, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), r, g, b, a)
KROX_PLAIN(glClearColorx, ClearColorx, (GLfixed r, GLfixed g, GLfixed b, GLfixed a), r, g, b, a)
KROX_PLAIN(glClearDepthf, ClearDepthf, (GLfloat depth), depth)
KROX_PLAIN(glColor4x, Color4x, (GLfixed r, GLfixed g, GLfixed b, GLfixed a), r, g, b, a)
KROX_PLAIN(glColorMask, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), r, g, b, a)
KROX_PLAIN(glCullFace, CullFace, (GLenum mode), mode)
KROX_PLAIN(glDepthFunc, DepthFunc, (GLenum func), func)
KROX_PLAIN(glDepthMask, DepthMask, (GLboolean flag), flag)
KROX_PLAIN(glDepthRangef, DepthRangef, (GLfloat n, GLfloat f), n, f)
KROX_PLAIN(glDepthRangex, DepthRangex, (GLclampx n, GLclampx f), n, f)
KROX_PLAIN(glDisable, Disable, (GLenum cap), cap)
KROX_PLAIN(glEnable, Enable, (GLenum cap), cap)
KROX_PLAIN(glFogx, Fogx, (GLenum pname, GLfixed param), pname, param)
KROX_VECTOR(glFogxv, Fogxv, GLfixed, fourFor(pname, GL_FOG_COLOR), (GLenum pname, const GLfixed* v), pname)
KROX_PLAIN(glHint, Hint, (GLenum target, GLenum mode), target, mode)
KROX_PLAIN(glLightModelx, LightModelx, (GLenum pname, GLfixed param), pname, param)
KROX_VECTOR(glLightModelxv, LightModelxv, GLfixed, fourFor(pname, GL_LIGHT_MODEL_AMBIENT),
            (GLenum pname, const GLfixed* v), pname)
KROX_PLAIN(glLightx, Lightx, (GLenum light, GLenum pname, GLfixed param), light, pname, param)
KROX_VECTOR(glLightxv, Lightxv, GLfixed, lightValues(pname), (GLenum light, GLenum pname, const GLfixed* v),
            light, pname)
KROX_PLAIN(glMaterialx, Materialx, (GLenum face, GLenum pname, GLfixed param), face, pname, param)
KROX_VECTOR(glMaterialxv, Materialxv, GLfixed, materialValues(pname),
            (GLenum face, GLenum pname, const GLfixed* v), face, pname)
KROX_PLAIN(glPolygonOffsetx, PolygonOffsetx, (GLfixed factor, GLfixed units), factor, units)
KROX_PLAIN(glScissor, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), x, y, w, h)
KROX_PLAIN(glShadeModel, ShadeModel, (GLenum mode), mode)
KROX_PLAIN(glTexEnvx, TexEnvx, (GLenum target, GLenum pname, GLfixed param), target, pname, param)
KROX_VECTOR(glTexEnvxv, TexEnvxv, GLfixed, fourFor(pname, GL_TEXTURE_ENV_COLOR),
            (GLenum target, GLenum pname, const GLfixed* v), target, pname)
KROX_PLAIN(glTexParameteri, TexParameteri, (GLenum target, GLenum pname, GLint param), target, pname, param)
KROX_VECTOR(glTexParameteriv, TexParameteriv, GLint, fourFor(pname, GL_TEXTURE_CROP_RECT_OES),
            (GLenum target, GLenum pname, const GLint* v), target, pname)
KROX_PLAIN(glTexParameterx, TexParameterx, (GLenum target, GLenum pname, GLfixed param), target, pname, param)
KROX_PLAIN(glViewport, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), x, y, w, h)

GLenum glGetError() {
    // Only the call is recorded, not the error code; the GL library's answer goes back to the
    // runtime.
    if (Capture* c = counted())
        c->append(call(Fn::GetError));
    return realGL().glGetError();
}
void glGetIntegerv(GLenum pname, GLint* params) {
    if (Capture* c = counted()) {
        // The answer lands in the capture on a replay; GL writes at most 16 values.
        Op op = call(Fn::GetIntegerv, pname);
        op.data = c->scratch(16 * sizeof(GLint));
        c->append(op);
    }
    // The runtime's params buffer receives the real answer; the scratch area in the capture is
    // separate from it.
    realGL().glGetIntegerv(pname, params);
}
// The capture keeps its own copy of GL_UNPACK_ALIGNMENT, which glTexImage2D and glTexSubImage2D
// below use to size pixel copies; only calls made while a capture is open update it.
void glPixelStorei(GLenum pname, GLint param) {
    if (Capture* c = counted()) {
        c->append(call(Fn::PixelStorei, pname, param));
        if (pname == GL_UNPACK_ALIGNMENT)
            c->unpackAlignment = param;
    }
    realGL().glPixelStorei(pname, param);
}

// [SECTION] Matrices

KROX_PLAIN(glMatrixMode, MatrixMode, (GLenum mode), mode)
KROX_PLAIN(glLoadIdentity, LoadIdentity, ())
KROX_PLAIN(glPushMatrix, PushMatrix, ())
KROX_PLAIN(glPopMatrix, PopMatrix, ())
KROX_VECTOR(glLoadMatrixf, LoadMatrixf, GLfloat, 16, (const GLfloat* v))
KROX_VECTOR(glMultMatrixf, MultMatrixf, GLfloat, 16, (const GLfloat* v))
KROX_PLAIN(glOrthof, Orthof, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), l, r, b, t,
           n, f)
KROX_PLAIN(glRotatef, Rotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), a, x, y, z)
KROX_PLAIN(glTranslatef, Translatef, (GLfloat x, GLfloat y, GLfloat z), x, y, z)

// [SECTION] Arrays and buffers

void glClientActiveTexture(GLenum unit) {
    if (Capture* c = counted()) {
        c->append(call(Fn::ClientActiveTexture, unit));
        // Besides the recorded call, the capture is told the new client-active unit, as the
        // client-state calls below report each enable and disable through clientState.
        c->clientActive(unit);
    }
    realGL().glClientActiveTexture(unit);
}
void glEnableClientState(GLenum array) {
    if (Capture* c = counted()) {
        c->append(call(Fn::EnableClientState, array));
        c->clientState(array, true);
    }
    realGL().glEnableClientState(array);
}
void glDisableClientState(GLenum array) {
    if (Capture* c = counted()) {
        c->append(call(Fn::DisableClientState, array));
        c->clientState(array, false);
    }
    realGL().glDisableClientState(array);
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    // Pointer calls are not appended here: pointer receives the Op with the array it sets and its
    // size, type, stride and address, and records it itself.
    if (Capture* c = counted())
        c->pointer(call(Fn::VertexPointer, size, type, stride), GL_VERTEX_ARRAY, size, type, stride, p);
    realGL().glVertexPointer(size, type, stride, p);
}
void glNormalPointer(GLenum type, GLsizei stride, const void* p) {
    if (Capture* c = counted())
        c->pointer(call(Fn::NormalPointer, type, stride), GL_NORMAL_ARRAY, 3, type, stride, p);
    realGL().glNormalPointer(type, stride, p);
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    if (Capture* c = counted())
        c->pointer(call(Fn::ColorPointer, size, type, stride), GL_COLOR_ARRAY, size, type, stride, p);
    realGL().glColorPointer(size, type, stride, p);
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* p) {
    if (Capture* c = counted())
        c->pointer(call(Fn::TexCoordPointer, size, type, stride), GL_TEXTURE_COORD_ARRAY, size, type, stride,
                   p);
    realGL().glTexCoordPointer(size, type, stride, p);
}
void glBindBuffer(GLenum target, GLuint buffer) {
    if (Capture* c = counted()) {
        c->append(call(Fn::BindBuffer, target, buffer));
        // The new binding is also passed to the capture through bindBuffer.
        c->bindBuffer(target, buffer);
    }
    realGL().glBindBuffer(target, buffer);
}
void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (Capture* c = counted()) {
        // The Op carries target, size and usage, and the copy holds size bytes of data.
        Op op = call(Fn::BufferData, target, size, usage);
        op.data = c->keep(data, static_cast<std::size_t>(size));
        c->append(op);
    }
    // keepElementData runs whether or not a capture is open, before the forward, with offset 0 and
    // a last argument of true, where glBufferSubData passes its offset and false.
    keepElementData(target, 0, size, data, true);
    realGL().glBufferData(target, size, data, usage);
}
void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    if (Capture* c = counted()) {
        Op op = call(Fn::BufferSubData, target, offset, size);
        op.data = c->keep(data, static_cast<std::size_t>(size));
        c->append(op);
    }
    keepElementData(target, offset, size, data, false);
    realGL().glBufferSubData(target, offset, size, data);
}
void glGenBuffers(GLsizei n, GLuint* names) {
    if (Capture* c = counted()) {
        // Only the count is recorded, not the names the GL library returns, and the capture is
        // then handed a short reason through fail.
        c->append(call(Fn::GenBuffers, n));
        c->fail("buffers made");
    }
    realGL().glGenBuffers(n, names);
}
void glDeleteBuffers(GLsizei n, const GLuint* names) {
    if (Capture* c = counted()) {
        c->append(call(Fn::DeleteBuffers, n));
        c->fail("buffers deleted");
    }
    // forgetBuffers runs whether or not a capture is open, before the names reach the GL library.
    forgetBuffers(n, names);
    realGL().glDeleteBuffers(n, names);
}

// [SECTION] Textures

void glGenTextures(GLsizei n, GLuint* names) {
    if (Capture* c = counted()) {
        c->append(call(Fn::GenTextures, n));
        c->fail("textures made");
    }
    realGL().glGenTextures(n, names);
}
void glDeleteTextures(GLsizei n, const GLuint* names) {
    if (Capture* c = counted()) {
        c->append(call(Fn::DeleteTextures, n));
        c->fail("textures deleted");
    }
    realGL().glDeleteTextures(n, names);
}
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    if (Capture* c = counted()) {
        Op op = call(Fn::TexImage2D, target, level, internal, w, h, border, format, type);
        // The copy size follows the capture's tracked unpack alignment: a 64x64 GL_RGBA,
        // GL_UNSIGNED_BYTE image with alignment 4 has 256-byte rows, so 256 * 63 + 256 = 16384
        // bytes.
        op.data = c->keep(pixels, imageBytes(w, h, format, type, c->unpackAlignment));
        c->append(op);
    }
    realGL().glTexImage2D(target, level, internal, w, h, border, format, type, pixels);
}
void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                     GLenum type, const void* pixels) {
    if (Capture* c = counted()) {
        Op op = call(Fn::TexSubImage2D, target, level, x, y, w, h, format, type);
        // Sized by the width and height of the sub-image, not of the whole texture.
        op.data = c->keep(pixels, imageBytes(w, h, format, type, c->unpackAlignment));
        c->append(op);
    }
    realGL().glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
}
void glCompressedTexImage2D(GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border,
                            GLsizei size, const void* data) {
    if (Capture* c = counted()) {
        Op op = call(Fn::CompressedTexImage2D, target, level, internal, w, h, border, size);
        // A negative size is clamped to 0, so no bytes are copied.
        op.data = c->keep(data, static_cast<std::size_t>(size > 0 ? size : 0));
        c->append(op);
    }
    realGL().glCompressedTexImage2D(target, level, internal, w, h, border, size, data);
}
// The source is the framebuffer, so there is no client memory to copy and only the eight arguments
// are recorded.
KROX_PLAIN(glCopyTexSubImage2D, CopyTexSubImage2D,
           (GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w, GLsizei h), target,
           level, xo, yo, x, y, w, h)

// [SECTION] Drawing work, timed

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (Capture* c = counted())
        c->draw(call(Fn::DrawArrays, mode, first, count), first, count);
    // The capture work above runs outside timedGL, so only time spent in the GL library reaches
    // glClock.
    timedGL([&] { realGL().glDrawArrays(mode, first, count); });
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (Capture* c = counted()) {
        Op op = call(Fn::DrawElements, mode, count, type);
        op.data = indices; // an offset into the element buffer, or replaced by a copy
        // count and type go to drawElements with the Op.
        c->drawElements(op, count, type, indices);
    }
    timedGL([&] { realGL().glDrawElements(mode, count, type, indices); });
}
void glClear(GLbitfield mask) {
    if (Capture* c = counted())
        c->append(call(Fn::Clear, mask));
    timedGL([&] { realGL().glClear(mask); });
}
void glFlush() {
    if (Capture* c = counted())
        c->append(call(Fn::Flush));
    timedGL([&] { realGL().glFlush(); });
}
void glFinish() {
    if (Capture* c = counted())
        c->append(call(Fn::Finish));
    timedGL([&] { realGL().glFinish(); });
}
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
    if (Capture* c = counted()) {
        // Room for the pixels whatever the pack alignment.
        const std::size_t bytes = imageBytes(w, h, GL_RGBA, GL_UNSIGNED_BYTE, 8) + 8;
        Op op = call(Fn::ReadPixels, x, y, w, h, format, type);
        op.data = c->scratch(bytes);
        c->append(op);
    }
    // The pixels the GL library writes land only in the runtime's buffer.
    timedGL([&] { realGL().glReadPixels(x, y, w, h, format, type, pixels); });
}

} // extern "C"

/*
 * Defines, with C linkage, GL ES 1.x entry points under the library's own names, so the program's
 * calls reach these definitions first. Each one records the call and its formatted arguments on
 * the innermost live GLRecorder, then forwards to the next definition found through
 * dlsym(RTLD_NEXT). State-setting calls first ask GL for the value it already holds, and they mark
 * the record redundant when the call would change nothing. Recorders nest through the file-scope
 * `current` pointer: each constructor pushes onto it and each destructor pops from it. When a
 * recorder has a liveness callback, each draw runs checkDraw before forwarding, and every faulty
 * enabled client array adds a line to arrayFaults_.
 */
#include "GLRecorder.h"

#include <dlfcn.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace krox::test {

namespace {

// The innermost live recorder, or null when none lives, in which case record() drops every call.
// Only GLRecorder's constructor and destructor change it.
GLRecorder* current = nullptr;
// GL leaves the current colour undefined after drawing with the colour array, so
// setting a colour then is never redundant.
bool colorUndefined = false;

// RTLD_NEXT searches the objects loaded after this one, so the lookup finds the library's
// definition and not the interposer in this file. A missing symbol aborts the process at once
// instead of handing a null pointer to a later call.
void* realFunction(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "GLRecorder: %s not found in the GL library\n", name);
        std::abort();
    }
    return f;
}

// Renders one argument for the listing. Pointers use %p and floating types use %g, so 0.5f becomes
// "0.5". Unsigned types (GLenum, GLuint, GLboolean, GLubyte) become upper-case hex, and signed
// integers, including GLfixed, become decimal.
template <class T> std::string format(T value) {
    char text[64];
    if constexpr (std::is_pointer_v<T>)
        std::snprintf(text, sizeof text, "%p", static_cast<const void*>(value));
    else if constexpr (std::is_floating_point_v<T>)
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    else if constexpr (std::is_unsigned_v<T>)
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

// The fold adds ", " before every argument but the first, so record("glViewport", false, 0, 0,
// 320, 240) gives "0, 0, 320, 240"; with no arguments the text stays empty. The caller's GL
// queries for `redundant` have already run, even when no recorder lives.
template <class... A> void record(const char* name, bool redundant, A... args) {
    if (!current)
        return;
    std::string text;
    ((text += (text.empty() ? "" : ", ") + format(args)), ...);
    current->append(GLCall{name, text, redundant});
}

// Compares the first expected.size() values GL returns for the query with expected, in order.
// Callers here pass at most four values, which is enough for a viewport or scissor box; slots GL
// does not write stay zero.
bool sameInts(GLenum query, std::initializer_list<GLint> expected) {
    GLint now[4] = {};
    glGetIntegerv(query, now);
    int i = 0;
    for (GLint v : expected)
        if (now[i++] != v)
            return false;
    return true;
}

// A pointer call counts as redundant only if pointer, component count, type, stride and buffer
// binding all match. The binding is compared with the current GL_ARRAY_BUFFER_BINDING because the
// pointer call captures whatever buffer is bound at that moment. The same offset under another
// bound buffer is therefore a change.
bool samePointer(GLenum pointerQuery, GLenum sizeQuery, GLenum typeQuery, GLenum strideQuery,
                 GLenum bufferQuery, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    void* now = nullptr;
    glGetPointerv(pointerQuery, &now);
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    return now == pointer && sameInts(sizeQuery, {size}) && sameInts(typeQuery, {static_cast<GLint>(type)}) &&
           sameInts(strideQuery, {stride}) && sameInts(bufferQuery, {arrayBuffer});
}

GLint integer(GLenum query) {
    GLint value = 0;
    glGetIntegerv(query, &value);
    return value;
}

// Byte size of one component of the given type. Any type not listed, here GL_FIXED or GL_FLOAT,
// counts as four bytes.
std::size_t typeBytes(GLint type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    default: // GL_FIXED, GL_FLOAT
        return 4;
    }
}

// The queries of one client array; the normal array has no size (three components).
struct ClientArray {
    // Used in the text of fault lines.
    const char* name;
    // The enable cap, followed by the queries for pointer, component count, type, stride and
    // buffer binding.
    GLenum array, pointer, size, type, stride, buffer;
};
// clang-format off
constexpr ClientArray kVertexArray{"the vertex array", GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_POINTER,
    GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_BUFFER_BINDING};
// A size query of 0 makes checkDraw assume three components.
constexpr ClientArray kNormalArray{"the normal array", GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER,
    0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE, GL_NORMAL_ARRAY_BUFFER_BINDING};
constexpr ClientArray kColorArray{"the colour array", GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER,
    GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_BUFFER_BINDING};
constexpr ClientArray kTexCoordArray{"the texture-coordinate array", GL_TEXTURE_COORD_ARRAY,
    GL_TEXTURE_COORD_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
    GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING};
// clang-format on

} // namespace

// Runs before the draw reaches GL, so the state it queries is exactly what the draw will use.
// `where` names the draw by calls_.size(), and record() has already appended the draw. A draw that
// is the first recorded call therefore reads "call 1".
void GLRecorder::checkDraw(const char* draw, long first, long count) {
    // Switching the client-active unit to query each one must not be recorded.
    static auto clientActiveTexture =
        reinterpret_cast<decltype(&::glClientActiveTexture)>(realFunction("glClientActiveTexture"));
    const std::string where = "call " + std::to_string(calls_.size()) + ", " + draw + ": ";
    // Disabled arrays are skipped. An array in a buffer object is checked only for the buffer's
    // existence, not for its offset. A client array reads (vertices - 1) * step + element bytes
    // starting at pointer + first * step. Example: a float array of size 2 with stride 0, drawn
    // with first 4 and count 3, gives element 8, step 8, a start of pointer + 32, and 2 * 8 + 8 =
    // 24 bytes.
    auto check = [&](const ClientArray& a, std::string name) {
        if (glIsEnabled(a.array) != GL_TRUE)
            return;
        const GLint buffer = integer(a.buffer);
        void* pointer = nullptr;
        glGetPointerv(a.pointer, &pointer);
        if (buffer != 0) {
            if (glIsBuffer(static_cast<GLuint>(buffer)) != GL_TRUE)
                arrayFaults_.push_back(where + name + " is in buffer " + std::to_string(buffer) +
                                       ", which does not exist");
            return;
        }
        const std::size_t element =
            static_cast<std::size_t>(a.size != 0 ? integer(a.size) : 3) * typeBytes(integer(a.type));
        const GLint stride = integer(a.stride);
        const std::size_t step = stride > 0 ? static_cast<std::size_t>(stride) : element;
        // A count of 0 or less means the vertices are unknown. The span then shrinks to one
        // element at the array's start.
        const std::size_t firstVertex = count > 0 ? static_cast<std::size_t>(first) : 0;
        const std::size_t vertices = count > 0 ? static_cast<std::size_t>(count) : 1;
        const auto begin =
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(pointer) + firstVertex * step);
        const std::size_t bytes = (vertices - 1) * step + element;
        if (!live_(begin, bytes))
            arrayFaults_.push_back(where + name + " reads " + std::to_string(bytes) + " bytes at " +
                                   format(begin) + ", not live memory");
    };
    check(kVertexArray, kVertexArray.name);
    check(kNormalArray, kNormalArray.name);
    check(kColorArray, kColorArray.name);
    // Every texture unit has its own texture-coordinate array, so each unit is made client-active
    // in turn before its array is queried.
    const GLint active = integer(GL_CLIENT_ACTIVE_TEXTURE);
    const GLint units = integer(GL_MAX_TEXTURE_UNITS);
    for (GLint unit = 0; unit < units; ++unit) {
        clientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        check(kTexCoordArray, std::string(kTexCoordArray.name) + " of unit " + std::to_string(unit));
    }
    // Restores the program's own selection before the draw reaches GL. Without this, the draw and
    // any later texture-coordinate calls would go to the last unit checked.
    clientActiveTexture(static_cast<GLenum>(active));
}

// Pushes this recorder onto `current`. The previous one keeps its calls but receives no new ones
// until this one is destroyed.
GLRecorder::GLRecorder() : previous_(current) {
    current = this;
}
// Pops back to the recorder that was current at construction, so recorders have to end in reverse
// order of creation.
GLRecorder::~GLRecorder() {
    current = previous_;
}
GLRecorder* GLRecorder::active() {
    return current;
}

// Counts exact name matches, so "glColor4x" does not count glColor4f calls.
std::size_t GLRecorder::count(const std::string& name) const {
    std::size_t n = 0;
    for (const GLCall& call : calls_)
        n += call.name == name;
    return n;
}

// Copies of the flagged calls, in the order they were recorded.
std::vector<GLCall> GLRecorder::redundantCalls() const {
    std::vector<GLCall> found;
    for (const GLCall& call : calls_)
        if (call.redundant)
            found.push_back(call);
    return found;
}

// Each call is written as name(arguments) on its own line, and redundant ones get a marker at the
// end.
std::string GLRecorder::listing() const {
    std::string text;
    for (const GLCall& call : calls_)
        text += call.text() + (call.redundant ? "   <- redundant\n" : "\n");
    return text;
}

// Upper-case hex without zero padding: 3042 becomes "0xBE2".
std::string hex(unsigned v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

} // namespace krox::test

using krox::test::record;

// Forwards to the library's function of the same name, recording the call.
#define KROX_FORWARD(name, ...)                                                                              \
    static auto real = reinterpret_cast<decltype(&::name)>(krox::test::realFunction(#name));                 \
    return real(__VA_ARGS__)

extern "C" {

// [SECTION] State calls checked for redundancy

void glEnable(GLenum cap) {
    // Redundant when the cap is already on. The query goes to the library's glIsEnabled, which
    // this file does not define. It has to run before forwarding, because afterwards every call
    // would look redundant.
    record("glEnable", glIsEnabled(cap) == GL_TRUE, cap);
    KROX_FORWARD(glEnable, cap);
}
void glDisable(GLenum cap) {
    record("glDisable", glIsEnabled(cap) == GL_FALSE, cap);
    KROX_FORWARD(glDisable, cap);
}
void glEnableClientState(GLenum array) {
    // The client-state switches use the same glIsEnabled query, since it also accepts the array
    // enums.
    record("glEnableClientState", glIsEnabled(array) == GL_TRUE, array);
    KROX_FORWARD(glEnableClientState, array);
}
void glDisableClientState(GLenum array) {
    record("glDisableClientState", glIsEnabled(array) == GL_FALSE, array);
    KROX_FORWARD(glDisableClientState, array);
}
// Compares the current colour with the requested fixed-point values divided by 65536 (0x10000 is
// 1.0), within 1e-6. A match still counts as a change after a draw that used the colour array. The
// flag is cleared here because the colour set by this call is defined again.
void glColor4x(GLfixed r, GLfixed g, GLfixed b, GLfixed a) {
    GLfloat now[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, now);
    const GLfixed asked[4] = {r, g, b, a};
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && std::fabs(now[i] - asked[i] / 65536.0f) < 1e-6f;
    record("glColor4x", same && !krox::test::colorUndefined, r, g, b, a);
    krox::test::colorUndefined = false;
    KROX_FORWARD(glColor4x, r, g, b, a);
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    // All four values of the box must match for the call to be redundant.
    record("glViewport", krox::test::sameInts(GL_VIEWPORT, {x, y, w, h}), x, y, w, h);
    KROX_FORWARD(glViewport, x, y, w, h);
}
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    record("glScissor", krox::test::sameInts(GL_SCISSOR_BOX, {x, y, w, h}), x, y, w, h);
    KROX_FORWARD(glScissor, x, y, w, h);
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    record("glVertexPointer",
           krox::test::samePointer(GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE,
                                   GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_BUFFER_BINDING, size, type, stride,
                                   pointer),
           size, type, stride, pointer);
    KROX_FORWARD(glVertexPointer, size, type, stride, pointer);
}
// The texture-coordinate queries answer for the client-active unit, which is the same unit this
// call sets.
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    record("glTexCoordPointer",
           krox::test::samePointer(GL_TEXTURE_COORD_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_SIZE,
                                   GL_TEXTURE_COORD_ARRAY_TYPE, GL_TEXTURE_COORD_ARRAY_STRIDE,
                                   GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, size, type, stride, pointer),
           size, type, stride, pointer);
    KROX_FORWARD(glTexCoordPointer, size, type, stride, pointer);
}
void glActiveTexture(GLenum texture) {
    record("glActiveTexture", krox::test::sameInts(GL_ACTIVE_TEXTURE, {static_cast<GLint>(texture)}),
           texture);
    KROX_FORWARD(glActiveTexture, texture);
}
void glClientActiveTexture(GLenum texture) {
    record("glClientActiveTexture",
           krox::test::sameInts(GL_CLIENT_ACTIVE_TEXTURE, {static_cast<GLint>(texture)}), texture);
    KROX_FORWARD(glClientActiveTexture, texture);
}

void glDepthMask(GLboolean flag) {
    GLboolean now = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &now);
    // Compares the boolean write mask with flag as given.
    record("glDepthMask", now == flag, flag);
    KROX_FORWARD(glDepthMask, flag);
}
void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    GLboolean now[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, now);
    record("glColorMask", now[0] == r && now[1] == g && now[2] == b && now[3] == a, r, g, b, a);
    KROX_FORWARD(glColorMask, r, g, b, a);
}
void glShadeModel(GLenum mode) {
    record("glShadeModel", krox::test::sameInts(GL_SHADE_MODEL, {static_cast<GLint>(mode)}), mode);
    KROX_FORWARD(glShadeModel, mode);
}
void glCullFace(GLenum mode) {
    record("glCullFace", krox::test::sameInts(GL_CULL_FACE_MODE, {static_cast<GLint>(mode)}), mode);
    KROX_FORWARD(glCullFace, mode);
}
void glHint(GLenum target, GLenum mode) {
    // The hint target doubles as its own query enum, so this reads the current mode for that
    // target.
    record("glHint", krox::test::sameInts(target, {static_cast<GLint>(mode)}), target, mode);
    KROX_FORWARD(glHint, target, mode);
}
void glLightModelx(GLenum pname, GLfixed param) {
    // Only the two-sided switch is queryable as one int; the ambient colour is a vector.
    bool same = pname == GL_LIGHT_MODEL_TWO_SIDE && krox::test::sameInts(pname, {param != 0 ? 1 : 0});
    // The parameter is reduced to 0 or 1 before comparing, because the query returns the switch as
    // a boolean integer. Any other pname is never flagged.
    record("glLightModelx", same, pname, param);
    KROX_FORWARD(glLightModelx, pname, param);
}
void glMaterialx(GLenum face, GLenum pname, GLfixed param) {
    GLfixed now = -1;
    glGetMaterialxv(GL_FRONT, pname, &now);
    // Only GL_SHININESS can be flagged, and it is compared against the value queried for GL_FRONT.
    record("glMaterialx", pname == GL_SHININESS && now == param, face, pname, param);
    KROX_FORWARD(glMaterialx, face, pname, param);
}

// [SECTION] Calls only recorded

#define KROX_RECORDED(name, params, ...)                                                                     \
    void name params {                                                                                       \
        record(#name, false __VA_OPT__(, ) __VA_ARGS__);                                                     \
        KROX_FORWARD(name __VA_OPT__(, ) __VA_ARGS__);                                                       \
    }

// Each entry expands to a definition that records its call as never redundant and then forwards
// it. __VA_OPT__ drops the separating commas for functions without arguments, such as
// glLoadIdentity.
KROX_RECORDED(glBindTexture, (GLenum target, GLuint texture), target, texture)
KROX_RECORDED(glBlendFunc, (GLenum s, GLenum d), s, d)
KROX_RECORDED(glTexEnvx, (GLenum target, GLenum pname, GLfixed param), target, pname, param)
KROX_RECORDED(glTexEnvi, (GLenum target, GLenum pname, GLint param), target, pname, param)
KROX_RECORDED(glTexEnvf, (GLenum target, GLenum pname, GLfloat param), target, pname, param)
KROX_RECORDED(glColorPointer, (GLint size, GLenum type, GLsizei stride, const void* p), size, type, stride, p)
KROX_RECORDED(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), r, g, b, a)
KROX_RECORDED(glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), r, g, b, a)
KROX_RECORDED(glMatrixMode, (GLenum mode), mode)
KROX_RECORDED(glLoadIdentity, ())
KROX_RECORDED(glPushMatrix, ())
KROX_RECORDED(glPopMatrix, ())
KROX_RECORDED(glLoadMatrixf, (const GLfloat* m), m)
KROX_RECORDED(glLoadMatrixx, (const GLfixed* m), m)
KROX_RECORDED(glMultMatrixf, (const GLfloat* m), m)
KROX_RECORDED(glOrthof, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), l, r, b, t, n, f)
KROX_RECORDED(glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), a, x, y, z)
KROX_RECORDED(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // Recorded before checkDraw, so a fault line's call number is this draw's own position. Draws
    // with no vertices are not checked.
    record("glDrawArrays", false, mode, first, count);
    if (krox::test::current && krox::test::current->checkingArrays() && count > 0)
        krox::test::current->checkDraw("glDrawArrays", first, count);
    // After any draw with the colour array enabled, the next glColor4x is not flagged. The flag
    // stays set until glColor4x clears it.
    krox::test::colorUndefined = krox::test::colorUndefined || glIsEnabled(GL_COLOR_ARRAY);
    KROX_FORWARD(glDrawArrays, mode, first, count);
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    record("glDrawElements", false, mode, count, type, indices);
    if (krox::test::current && krox::test::current->checkingArrays() && count > 0) {
        // Indices in client memory tell the vertices read; in a buffer object they are
        // not readable here (ES 1.1 cannot map a buffer), and only the first is checked.
        long first = 0, last = -1;
        // Scans client-memory indices for the smallest and largest. Indices {5, 2, 9} give first 2
        // and last 9, so checkDraw is asked about 8 vertices. Any type other than GL_UNSIGNED_BYTE
        // is read as GLushort, and 0xFFFF is the largest GLushort. With a bound element buffer or
        // null indices, first 0 and last -1 give count 0.
        if (krox::test::integer(GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0 && indices) {
            first = 0xFFFF;
            for (GLsizei i = 0; i < count; ++i) {
                const long index = type == GL_UNSIGNED_BYTE ? static_cast<const GLubyte*>(indices)[i]
                                                            : static_cast<const GLushort*>(indices)[i];
                first = std::min(first, index);
                last = std::max(last, index);
            }
        }
        krox::test::current->checkDraw("glDrawElements", first, last - first + 1);
    }
    krox::test::colorUndefined = krox::test::colorUndefined || glIsEnabled(GL_COLOR_ARRAY);
    KROX_FORWARD(glDrawElements, mode, count, type, indices);
}
KROX_RECORDED(glClear, (GLbitfield mask), mask)
KROX_RECORDED(glClearColorx, (GLfixed r, GLfixed g, GLfixed b, GLfixed a), r, g, b, a)
KROX_RECORDED(glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), r, g, b, a)
KROX_RECORDED(glGenTextures, (GLsizei n, GLuint* textures), n, textures)
KROX_RECORDED(glDeleteTextures, (GLsizei n, const GLuint* textures), n, textures)
KROX_RECORDED(glTexImage2D,
              (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
               GLenum type, const void* pixels),
              target, level, internal, w, h, border, format, type, pixels)
KROX_RECORDED(glTexSubImage2D,
              (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
               const void* pixels),
              target, level, x, y, w, h, format, type, pixels)
KROX_RECORDED(glTexParameteri, (GLenum target, GLenum pname, GLint param), target, pname, param)
KROX_RECORDED(glTexParameterx, (GLenum target, GLenum pname, GLfixed param), target, pname, param)
KROX_RECORDED(glTexParameterf, (GLenum target, GLenum pname, GLfloat param), target, pname, param)
KROX_RECORDED(glBindBuffer, (GLenum target, GLuint buffer), target, buffer)
KROX_RECORDED(glGenBuffers, (GLsizei n, GLuint* buffers), n, buffers)
KROX_RECORDED(glDeleteBuffers, (GLsizei n, const GLuint* buffers), n, buffers)
KROX_RECORDED(glTexEnvxv, (GLenum target, GLenum pname, const GLfixed* params), target, pname, params)
KROX_RECORDED(glTexParameteriv, (GLenum target, GLenum pname, const GLint* params), target, pname, params)
KROX_RECORDED(glDepthFunc, (GLenum func), func)
KROX_RECORDED(glAlphaFunc, (GLenum func, GLclampf ref), func, ref)
KROX_RECORDED(glAlphaFuncx, (GLenum func, GLclampx ref), func, ref)
KROX_RECORDED(glPixelStorei, (GLenum pname, GLint param), pname, param)
KROX_RECORDED(glReadPixels,
              (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels), x, y, w, h,
              format, type, pixels)
KROX_RECORDED(glCopyTexSubImage2D,
              (GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w, GLsizei h),
              target, level, xo, yo, x, y, w, h)
KROX_RECORDED(glFogx, (GLenum pname, GLfixed param), pname, param)
KROX_RECORDED(glFogxv, (GLenum pname, const GLfixed* params), pname, params)
KROX_RECORDED(glLightx, (GLenum light, GLenum pname, GLfixed param), light, pname, param)
KROX_RECORDED(glLightxv, (GLenum light, GLenum pname, const GLfixed* params), light, pname, params)
KROX_RECORDED(glLightModelxv, (GLenum pname, const GLfixed* params), pname, params)
KROX_RECORDED(glMaterialxv, (GLenum face, GLenum pname, const GLfixed* params), face, pname, params)
KROX_RECORDED(glPolygonOffsetx, (GLfixed factor, GLfixed units), factor, units)
KROX_RECORDED(glDepthRangex, (GLclampx n, GLclampx f), n, f)
KROX_RECORDED(glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), target, size,
              data, usage)
KROX_RECORDED(glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data), target,
              offset, size, data)
KROX_RECORDED(glNormalPointer, (GLenum type, GLsizei stride, const void* p), type, stride, p)
KROX_RECORDED(glFlush, ())
KROX_RECORDED(glFinish, ())

} // extern "C"

#pragma once
// The GL call stream of a span of the program, captured with the data it points at and
// replayed as direct calls to the GL library: what issuing exactly those calls costs,
// with no renderer around them.
//
// Every OpenGL ES 1.1 core entry point the runtime calls is interposed (GLInterpose.cpp)
// and forwards to libGLESv1_CM; while a capture is open each call is also appended to
// it. Client memory a call hands GL is copied into the capture: the vertex, normal,
// colour and texture-coordinate arrays over the index range each draw reads (from
// first/count, or the least and greatest of the indices, read from a copy of every
// element buffer's contents kept since upload), the indices, uploaded images and
// buffer data, and parameter vectors. Names of textures and buffers are kept as they
// are: a replay runs right after the capture, while they still exist, so a capture
// that made or deleted a name cannot be replayed. The extension entry points, which
// the runtime reaches through pointers (platform/gl.h), cannot be interposed: they are
// counted while a capture is open (wrapped in place), and a capture that called one is
// not replayable either.
//
// A replay starts from the GL state the capture began with (GLSnapshot), with the
// arrays the stream inherited from before it pointing at their copies.

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/GLSnapshot.h"

namespace bench::replay {

// The GL library time of the calls that do the drawing work (draw, clear, flush,
// finish, read-back), summed while `on`; `in3D` sums them apart as well.
struct GLClock {
    bool on = false, in3D = false;
    double total = 0, total3D = 0;
};
extern GLClock glClock;
// Every interposed call counts here, captured or not.
extern std::uint64_t glCalls;

// The main thread's CPU clock, in ms.
double cpuMs();

enum class Fn : std::uint8_t {
    ActiveTexture,
    AlphaFuncx,
    BindBuffer,
    BindTexture,
    BlendFunc,
    BufferData,
    BufferSubData,
    Clear,
    ClearColor,
    ClearColorx,
    ClearDepthf,
    ClientActiveTexture,
    Color4x,
    ColorMask,
    ColorPointer,
    CompressedTexImage2D,
    CopyTexSubImage2D,
    CullFace,
    DeleteBuffers,
    DeleteTextures,
    DepthFunc,
    DepthMask,
    DepthRangef,
    DepthRangex,
    Disable,
    DisableClientState,
    DrawArrays,
    DrawElements,
    Enable,
    EnableClientState,
    Finish,
    Flush,
    Fogx,
    Fogxv,
    GenBuffers,
    GenTextures,
    GetError,
    GetIntegerv,
    Hint,
    LightModelx,
    LightModelxv,
    Lightx,
    Lightxv,
    LoadIdentity,
    LoadMatrixf,
    Materialx,
    Materialxv,
    MatrixMode,
    MultMatrixf,
    NormalPointer,
    Orthof,
    PixelStorei,
    PolygonOffsetx,
    PopMatrix,
    PushMatrix,
    ReadPixels,
    Rotatef,
    Scissor,
    ShadeModel,
    TexCoordPointer,
    TexEnvx,
    TexEnvxv,
    TexImage2D,
    TexParameteri,
    TexParameteriv,
    TexParameterx,
    TexSubImage2D,
    Translatef,
    VertexPointer,
    Viewport,
};

constexpr int kFunctions = static_cast<int>(Fn::Viewport) + 1;
// The GL name of the function ("glEnable").
const char* functionName(Fn fn);

// One call: integer arguments (floats as their bits) in order, and the one pointer
// argument, which points into the capture, is a buffer offset, or is filled in from
// `slot` (a copied client array) when the capture closes.
struct Op {
    Fn fn;
    bool added = false; // made by the capture, not by the program
    std::int32_t slot = -1;
    std::uint32_t u[8] = {};
    const void* data = nullptr;
};

class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Opens the capture on the current state (taken as the replay's start).
    void begin();
    // Marks the end of the span so far; calls after the last mark are dropped.
    void mark();
    // Closes the capture: calls stop being appended.
    void end();

    bool replayable() const { return why_.empty(); }
    // Why not, for the report.
    const std::string& why() const { return why_; }
    std::size_t calls() const { return ops_.size(); }
    std::size_t copiedBytes() const { return copied_; }
    // How many calls of each function the stream holds, those of the program only.
    std::vector<std::size_t> callsByFunction() const;
    // Pointer calls the stream holds that the program did not make: where it rewrote a
    // client array under a pointer between two draws, the replay points at a second copy.
    std::size_t addedCalls() const { return added_; }

    // Sets the start state (the framebuffer binding replaced by `target` when not
    // negative) and waits for GL to finish, untimed; then issues the stream. `total` is
    // the stream's thread CPU time, `gl` the part inside the draw, clear, flush, finish
    // and read-back calls; both ms. The state is left as the stream leaves it: take a
    // snapshot before and apply it after.
    void replay(GLint target, double* total, double* gl);

    // Internal: the interposers' entry. Null while no capture is open.
    static Capture* open();
    void append(const Op& op);
    // Copies `bytes` into the capture; the copy lives as long as it.
    const void* keep(const void* data, std::size_t bytes);
    // Zeroed room for what a replayed call writes back.
    void* scratch(std::size_t bytes);
    void fail(const std::string& why);
    void draw(Op op, GLint first, GLsizei count);
    void drawElements(Op op, GLsizei count, GLenum type, const void* indices);
    void bindBuffer(GLenum target, GLuint buffer);
    void clientActive(GLenum unit) { clientUnit_ = static_cast<int>(unit - GL_TEXTURE0); }
    void clientState(GLenum array, bool enabled);
    // A pointer call of `array` (GL_VERTEX_ARRAY ...) on the client-active unit.
    void pointer(Op op, GLenum array, GLint size, GLenum type, GLsizei stride, const void* pointer);
    GLint unpackAlignment = 4;

private:
    // A client array as the stream sees it: its pointer, and the copy of what the
    // draws read from it.
    struct Array {
        bool enabled = false;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLsizei stride = 0;
        GLuint buffer = 0;
        const void* pointer = nullptr;
        std::int32_t slot = -1;         // copy of what the draws read; -1: none yet
        std::size_t setBy = kInherited; // the pointer call in ops_
    };
    static constexpr std::size_t kInherited = ~std::size_t{0};
    struct Slot {
        const std::uint8_t* address = nullptr;
        std::size_t lo = 0, hi = 0; // byte range copied, relative to address
        std::vector<std::uint8_t> bytes;
        const void* base() const; // the pointer to hand GL for the copy
    };
    Array* array(GLenum name);
    void copyArrays(GLint lowest, GLint highest);
    void repoint(int array);

    std::vector<Op> ops_;
    std::size_t marked_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> kept_;
    std::vector<Slot> slots_;
    std::size_t copied_ = 0, added_ = 0;
    std::string why_;
    // Tracked from the start state through the calls.
    Array arrays_[GLSnapshot::kArrays];
    int clientUnit_ = 0;
    GLuint arrayBuffer_ = 0, elementBuffer_ = 0;
    // The start state, with the inherited arrays' pointers moved to their copies when
    // the capture closes.
    GLSnapshot start_;
    std::int32_t startSlots_[GLSnapshot::kArrays];
    std::uint64_t extensionCallsAtStart_ = 0;
    bool open_ = false;
};

// Copies of the element buffers' contents, by name, kept since upload (GL ES has no
// read-back of buffer objects).
void keepElementData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data, bool whole);
void forgetBuffers(GLsizei n, const GLuint* names);
const std::vector<std::uint8_t>* elementData(GLuint buffer);

// Counts calls of the extension entry points while a capture is open (wraps the
// pointers platform/gl.h holds); once, after the context loaded them.
void countExtensionCalls();
std::uint64_t extensionCalls();

} // namespace bench::replay

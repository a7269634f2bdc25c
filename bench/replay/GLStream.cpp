/*
 * Records the fixed-function GL ES calls of a frame as a list of ops and later replays them
 * against the real library to time them. Capture::begin snapshots the context and makes itself the
 * open capture. Calls arrive through append, bindBuffer, clientState, pointer, draw and
 * drawElements. At each draw, the client-memory arrays are copied over the index range that draw
 * reads, and element buffers are read from the CPU copies that keepElementData maintains.
 * Capture::end trims the ops to the mark and turns slot numbers into pointers at the copies;
 * replay then applies the start snapshot and reissues every op, measuring thread CPU time.
 */
#include "replay/GLStream.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unordered_map>

#include "platform/gl.h"
#include "replay/RealGL.h"

namespace bench::replay {

GLClock glClock;
std::uint64_t glCalls = 0;

// Returns the CPU time of the calling thread, not wall time, in milliseconds; for example tv_sec 2
// and tv_nsec 500000 give 2000.5.
double cpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// [SECTION] The library's entry points

namespace {

// RTLD_NEXT searches only the objects loaded after this one, so a function of the same name
// defined here is skipped and the library's own is found. A missing name aborts at once, because
// every later call goes through these pointers.
void* find(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "bench: %s not found in the GL library\n", name);
        std::abort();
    }
    return f;
}

// For each name listed by KROX_REAL_GL, fills the RealGL member of that name with the function
// found under the same name.
RealGL lookUp() {
    RealGL gl;
#define KROX_REAL_FIND(name) gl.name = reinterpret_cast<decltype(gl.name)>(find(#name));
    KROX_REAL_GL(KROX_REAL_FIND)
#undef KROX_REAL_FIND
    return gl;
}

} // namespace

// A function-local static, so the lookup runs once, on first use, and any missing name aborts at
// that first use.
const RealGL& realGL() {
    static const RealGL gl = lookUp();
    return gl;
}

// [SECTION] Element buffer contents

namespace {

// Maps a buffer name to a CPU copy of the bytes uploaded to that buffer; built on first use.
std::unordered_map<GLuint, std::vector<std::uint8_t>>& elementBuffers() {
    static std::unordered_map<GLuint, std::vector<std::uint8_t>> buffers;
    return buffers;
}

} // namespace

// Keeps the copy of the bound element buffer in step with uploads, whether or not a capture is
// open. With whole set, the copy is resized to size and zero-filled before data is copied, so a
// null data leaves zeros. Without whole, data is copied only if the range fits: a 100-byte copy
// with offset 90 and size 20 fails 20 <= 100 - 90 and is left unchanged. Other targets, negative
// sizes and buffer 0 are ignored.
void keepElementData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data, bool whole) {
    if (target != GL_ELEMENT_ARRAY_BUFFER || size < 0)
        return;
    // Asks the real library for the binding because this runs outside captures too, where
    // Capture::bindBuffer does not track it.
    GLint bound = 0;
    realGL().glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    if (bound == 0)
        return;
    std::vector<std::uint8_t>& bytes = elementBuffers()[static_cast<GLuint>(bound)];
    const auto n = static_cast<std::size_t>(size);
    if (whole)
        bytes.assign(n, 0);
    const auto at = static_cast<std::size_t>(offset);
    // Written as n <= size - at, after checking at <= size, so that at + n cannot overflow.
    if (data && at <= bytes.size() && n <= bytes.size() - at)
        std::memcpy(bytes.data() + at, data, n);
}

// Drops the copies of deleted buffers, so a name that is generated again starts with no stale
// contents. Names without a copy are ignored, and a null names array does nothing.
void forgetBuffers(GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; names && i < n; ++i)
        elementBuffers().erase(names[i]);
}

// The pointer refers to the map's element and stays valid until that entry is erased by
// forgetBuffers.
const std::vector<std::uint8_t>* elementData(GLuint buffer) {
    auto found = elementBuffers().find(buffer);
    return found == elementBuffers().end() ? nullptr : &found->second;
}

// [SECTION] Extension calls

namespace {

// The extension table as it was before wrapping; every wrapper forwards through this copy.
host::gl::Extensions originals;
std::uint64_t extensionCount = 0;

template <class F> struct Counted;
// Each slot gets its own call function with the slot's exact signature, because the member pointer
// is a template argument. The function counts the call only while a capture is open and then
// forwards it to the original.
template <class R, class... A> struct Counted<R (*)(A...)> {
    template <R (*host::gl::Extensions::*slot)(A...)> static R call(A... a) {
        if (Capture::open())
            ++extensionCount;
        return (originals.*slot)(a...);
    }
};

// Lists the extension slots that countExtensionCalls wraps.
#define KROX_EXTENSION_SLOTS(X)                                                                              \
    X(isRenderbuffer)                                                                                        \
    X(bindRenderbuffer)                                                                                      \
    X(deleteRenderbuffers)                                                                                   \
    X(genRenderbuffers)                                                                                      \
    X(renderbufferStorage)                                                                                   \
    X(getRenderbufferParameteriv)                                                                            \
    X(isFramebuffer)                                                                                         \
    X(bindFramebuffer)                                                                                       \
    X(deleteFramebuffers)                                                                                    \
    X(genFramebuffers)                                                                                       \
    X(checkFramebufferStatus)                                                                                \
    X(framebufferRenderbuffer)                                                                               \
    X(framebufferTexture2D)                                                                                  \
    X(drawTexi)                                                                                              \
    X(drawTexf)

} // namespace

// Wraps the slots of the current extension table so that calls made during a capture are counted.
// If bindFramebuffer already holds its wrapper, the table is wrapped already. Copying it again
// into originals would make the wrappers call themselves, so the function returns. A null
// bindFramebuffer means no table is loaded, and nothing is wrapped.
void countExtensionCalls() {
    // Extensions are loaded per context: wrap again when they were reloaded.
    auto& loaded = const_cast<host::gl::Extensions&>(host::gl::extensions());
    using Bind = Counted<decltype(loaded.bindFramebuffer)>;
    if (!loaded.bindFramebuffer ||
        loaded.bindFramebuffer == &Bind::call<&host::gl::Extensions::bindFramebuffer>)
        return;
    // Copied before any slot is replaced, so originals holds the real functions.
    originals = loaded;
#define KROX_WRAP_SLOT(slot)                                                                                 \
    if (loaded.slot)                                                                                         \
        loaded.slot = &Counted<decltype(loaded.slot)>::call<&host::gl::Extensions::slot>;
    // Slots that are null stay null, so a missing extension still reads as missing.
    KROX_EXTENSION_SLOTS(KROX_WRAP_SLOT)
#undef KROX_WRAP_SLOT
}

// The total since start-up of extension calls made while a capture was open; it is never reset.
std::uint64_t extensionCalls() {
    return extensionCount;
}

// [SECTION] Capture

namespace {

// The open capture, or null; the extension wrappers read it through Capture::open.
Capture* current = nullptr;

// Bytes per component: 1 for byte types, 2 for short types, and 4 for every other type.
std::size_t typeSize(GLenum type) {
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

} // namespace

// For example, a copy of bytes [40, 88) stored at D gives D - 40 as the base, so GL reading index
// 10 at stride 4 lands on D.
const void* Capture::Slot::base() const {
    // The copy stands where address + lo stood: GL adds index * stride to the base.
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(bytes.data()) - lo);
}

Capture::Capture() = default;

// Clears current only when this capture is the open one, so destroying another capture leaves the
// open one in place.
Capture::~Capture() {
    if (current == this)
        current = nullptr;
}

Capture* Capture::open() {
    return current;
}

// Resets the capture and starts a new one. Extensions are wrapped before the snapshot is taken.
// Each array starts from the snapshot's client array with kInherited, which means it was set
// before the capture, and with no copy. clientUnit_ is the unit number, so GL_TEXTURE1 gives 1.
// current is set last, after all state is ready.
void Capture::begin() {
    countExtensionCalls();
    ops_.clear();
    ops_.reserve(8192);
    kept_.clear();
    slots_.clear();
    copied_ = 0;
    added_ = 0;
    marked_ = 0;
    why_.clear();
    start_ = GLSnapshot::take();
    for (int i = 0; i < GLSnapshot::kArrays; ++i) {
        const GLSnapshot::ClientArray& s = start_.arrays[i];
        arrays_[i] = Array{s.enabled != 0,
                           s.size,
                           static_cast<GLenum>(s.type),
                           s.stride,
                           static_cast<GLuint>(s.buffer),
                           s.pointer,
                           -1,
                           kInherited};
        startSlots_[i] = -1;
    }
    clientUnit_ = start_.clientActiveTexture - static_cast<GLint>(GL_TEXTURE0);
    arrayBuffer_ = static_cast<GLuint>(start_.arrayBuffer);
    elementBuffer_ = static_cast<GLuint>(start_.elementBuffer);
    unpackAlignment = start_.unpackAlignment;
    extensionCallsAtStart_ = extensionCount;
    open_ = true;
    current = this;
}

// end keeps only the ops recorded before the last mark. marked_ is reset to 0 by begin, so a
// capture that is never marked ends with no ops.
void Capture::mark() {
    marked_ = ops_.size();
}

// Does nothing unless a capture is open. Ops past the mark are dropped before slots are resolved.
// Any extension call during the capture makes it fail with the count.
void Capture::end() {
    if (!open_)
        return;
    open_ = false;
    current = nullptr;
    ops_.resize(std::min(ops_.size(), marked_));
    if (extensionCount != extensionCallsAtStart_)
        fail(std::to_string(extensionCount - extensionCallsAtStart_) + " extension calls");
    // Slot bases are taken only now because copyArrays may still replace a slot's bytes when it
    // grows the copy. A pointer taken earlier could then point at freed memory.
    for (Op& op : ops_) {
        if (op.slot >= 0)
            op.data = slots_[static_cast<std::size_t>(op.slot)].base();
        added_ += op.added;
    }
    // Arrays that were set before the capture and drawn from get the base of their copy in the
    // start snapshot, so that apply points GL at the copy.
    for (int i = 0; i < GLSnapshot::kArrays; ++i)
        if (startSlots_[i] >= 0)
            start_.arrays[i].pointer = slots_[static_cast<std::size_t>(startSlots_[i])].base();
}

void Capture::append(const Op& op) {
    ops_.push_back(op);
}

// Returns a copy owned by the capture until the next begin or its destruction. A null pointer
// gives null. Zero bytes still allocate one byte, so the result is not null. copied_ counts the
// bytes.
const void* Capture::keep(const void* data, std::size_t bytes) {
    if (!data)
        return nullptr;
    kept_.push_back(std::make_unique<std::uint8_t[]>(bytes ? bytes : 1));
    std::memcpy(kept_.back().get(), data, bytes);
    copied_ += bytes;
    return kept_.back().get();
}

// Zero-filled storage owned by the capture, like the result of keep, but not counted in copied_.
void* Capture::scratch(std::size_t bytes) {
    kept_.push_back(std::make_unique<std::uint8_t[]>(bytes ? bytes : 1));
    return kept_.back().get();
}

// Keeps only the first reason; later failures do not overwrite it.
void Capture::fail(const std::string& why) {
    if (why_.empty())
        why_ = why;
}

// Texture-coordinate arrays are looked up on the current client unit; null when arrayIndex gives a
// negative index.
Capture::Array* Capture::array(GLenum name) {
    const int i = GLSnapshot::arrayIndex(name, clientUnit_);
    return i < 0 ? nullptr : &arrays_[i];
}

// The array binding is recorded in the next pointer call's Array, which decides whether a draw
// copies client memory. Other targets are ignored.
void Capture::bindBuffer(GLenum target, GLuint buffer) {
    if (target == GL_ARRAY_BUFFER)
        arrayBuffer_ = buffer;
    else if (target == GL_ELEMENT_ARRAY_BUFFER)
        elementBuffer_ = buffer;
}

void Capture::clientState(GLenum name, bool enabled) {
    if (Array* a = array(name))
        a->enabled = enabled;
}

// The enabled flag is kept, and the buffer bound now becomes the array's buffer. setBy is the
// index this op is about to take, so the array's first copy can be attached to the op. slot -1
// makes the next draw copy afresh.
void Capture::pointer(Op op, GLenum name, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    Array* a = array(name);
    if (!a) {
        fail("a pointer call on a texture unit past the second");
        return;
    }
    *a = Array{a->enabled, size, type, stride, arrayBuffer_, pointer, -1, ops_.size()};
    op.data = pointer; // an offset into the bound buffer, or replaced by the copy
    append(op);
}

// Copies, for each enabled array in client memory, the bytes between the lowest and highest index
// a draw reads. Arrays in buffers are skipped. For floats of size 3 with stride 0, element and
// step are 12, and indices 2 to 5 give lo 24 and hi 72. With stride 32 they give lo 64 and hi 172.
void Capture::copyArrays(GLint lowest, GLint highest) {
    for (int i = 0; i < GLSnapshot::kArrays; ++i) {
        Array& a = arrays_[i];
        if (!a.enabled || a.buffer != 0)
            continue;
        if (!a.pointer) {
            fail("a draw from a null client array");
            continue;
        }
        const std::size_t element = typeSize(a.type) * static_cast<std::size_t>(a.size);
        const std::size_t step = a.stride ? static_cast<std::size_t>(a.stride) : element;
        const std::size_t lo = static_cast<std::size_t>(lowest) * step;
        const std::size_t hi = static_cast<std::size_t>(highest) * step + element;
        const auto* address = static_cast<const std::uint8_t*>(a.pointer);
        if (a.slot >= 0) {
            Slot& s = slots_[static_cast<std::size_t>(a.slot)];
            // What an earlier draw read from this pointer must still be there: the
            // replay hands GL one copy. Where the frame rewrote the array under the same
            // pointer the replay points GL at a second copy, with calls of its own.
            const std::size_t from = std::max(lo, s.lo), to = std::min(hi, s.hi);
            // A non-empty overlap whose bytes changed since the copy was made means the array was
            // rewritten in place, so a new pointer call and a new copy are needed.
            if (from < to && std::memcmp(s.bytes.data() + (from - s.lo), address + from, to - from) != 0) {
                repoint(i);
            } else {
                // A wider range rereads the whole span from memory and then writes the old copy
                // over its part, so bytes that earlier draws read keep their copied values.
                // copied_ grows by the added bytes only.
                if (lo < s.lo || hi > s.hi) {
                    const std::size_t newLo = std::min(lo, s.lo), newHi = std::max(hi, s.hi);
                    std::vector<std::uint8_t> bytes(address + newLo, address + newHi);
                    std::memcpy(bytes.data() + (s.lo - newLo), s.bytes.data(), s.bytes.size());
                    copied_ += bytes.size() - s.bytes.size();
                    s.bytes.swap(bytes);
                    s.lo = newLo;
                    s.hi = newHi;
                }
                continue;
            }
        }
        // The new slot is attached to the pointer op that set this array, or recorded in
        // startSlots_ if the array came from the start state.
        a.slot = static_cast<std::int32_t>(slots_.size());
        slots_.push_back(Slot{address, lo, hi, std::vector<std::uint8_t>(address + lo, address + hi)});
        copied_ += hi - lo;
        if (a.setBy == kInherited)
            startSlots_[i] = a.slot;
        else
            ops_[a.setBy].slot = a.slot;
    }
}

// Inserts a pointer call for array i with its current size, type and stride, so that later draws
// read a new copy. The normal pointer takes only type and stride. Indices 0 to 2 give a negative
// unit, so only texture-coordinate arrays on a unit other than the client unit are wrapped in
// ClientActiveTexture calls. Those calls select the array's unit and then restore the client unit.
void Capture::repoint(int i) {
    Array& a = arrays_[i];
    const int unit = i - 3;
    const bool otherUnit = unit >= 0 && unit != clientUnit_;
    Op op;
    op.fn = i == 0   ? Fn::VertexPointer
            : i == 1 ? Fn::NormalPointer
            : i == 2 ? Fn::ColorPointer
                     : Fn::TexCoordPointer;
    if (i == 1) {
        op.u[0] = a.type;
        op.u[1] = static_cast<std::uint32_t>(a.stride);
    } else {
        op.u[0] = static_cast<std::uint32_t>(a.size);
        op.u[1] = a.type;
        op.u[2] = static_cast<std::uint32_t>(a.stride);
    }
    Op select;
    select.fn = Fn::ClientActiveTexture;
    select.u[0] = GL_TEXTURE0 + static_cast<GLenum>(unit);
    // Marked as added, so callsByFunction leaves them out and end counts them in added_.
    op.added = select.added = true;
    if (otherUnit)
        append(select);
    a.setBy = ops_.size();
    // No slot yet: copyArrays continues straight into making one and attaches it to this op
    // through setBy.
    a.slot = -1;
    append(op);
    select.u[0] = GL_TEXTURE0 + static_cast<GLenum>(clientUnit_);
    if (otherUnit)
        append(select);
}

// A count of zero or less copies nothing, but the op is still recorded.
void Capture::draw(Op op, GLint first, GLsizei count) {
    if (count > 0)
        copyArrays(first, first + count - 1);
    append(op);
}

// Indices of type GL_UNSIGNED_BYTE take one byte and every other type takes two. With an element
// buffer bound, indices is an offset into the buffer's CPU copy, and the range must lie inside
// that copy. Otherwise the indices are copied and the op points at the copy.
void Capture::drawElements(Op op, GLsizei count, GLenum type, const void* indices) {
    const std::size_t size = type == GL_UNSIGNED_BYTE ? 1 : 2;
    const std::size_t bytes = static_cast<std::size_t>(std::max(count, 0)) * size;
    const std::uint8_t* data = nullptr;
    if (elementBuffer_ != 0) {
        const std::vector<std::uint8_t>* kept = elementData(elementBuffer_);
        const auto offset = reinterpret_cast<std::uintptr_t>(indices);
        if (!kept || offset > kept->size() || bytes > kept->size() - offset) {
            fail("a draw from an element buffer without a copy of its contents");
            append(op);
            return;
        }
        data = kept->data() + offset;
    } else {
        op.data = keep(indices, bytes);
        data = static_cast<const std::uint8_t*>(op.data);
    }
    // Null client indices give no data, so no arrays are copied.
    if (count > 0 && data) {
        // Scans for the index range; for indices 4, 2, 9 it gives lowest 2 and highest 9. memcpy
        // reads each 16-bit index even where it is unaligned.
        GLint lowest = 0x7FFFFFFF, highest = 0;
        for (GLsizei k = 0; k < count; ++k) {
            GLint index = 0;
            if (size == 1) {
                index = data[k];
            } else {
                std::uint16_t v = 0;
                std::memcpy(&v, data + 2 * static_cast<std::size_t>(k), 2);
                index = v;
            }
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        copyArrays(lowest, highest);
    }
    append(op);
}

// Counts per Fn value, leaving out added ops, so the counts show only the calls that were
// captured.
std::vector<std::size_t> Capture::callsByFunction() const {
    std::vector<std::size_t> counts(kFunctions);
    for (const Op& op : ops_)
        if (!op.added)
            ++counts[static_cast<std::size_t>(op.fn)];
    return counts;
}

// The table is indexed by the Fn value, so its order has to follow that of Fn and it needs
// kFunctions entries.
const char* functionName(Fn fn) {
    static const char* const names[kFunctions] = {
        "glActiveTexture",
        "glAlphaFuncx",
        "glBindBuffer",
        "glBindTexture",
        "glBlendFunc",
        "glBufferData",
        "glBufferSubData",
        "glClear",
        "glClearColor",
        "glClearColorx",
        "glClearDepthf",
        "glClientActiveTexture",
        "glColor4x",
        "glColorMask",
        "glColorPointer",
        "glCompressedTexImage2D",
        "glCopyTexSubImage2D",
        "glCullFace",
        "glDeleteBuffers",
        "glDeleteTextures",
        "glDepthFunc",
        "glDepthMask",
        "glDepthRangef",
        "glDepthRangex",
        "glDisable",
        "glDisableClientState",
        "glDrawArrays",
        "glDrawElements",
        "glEnable",
        "glEnableClientState",
        "glFinish",
        "glFlush",
        "glFogx",
        "glFogxv",
        "glGenBuffers",
        "glGenTextures",
        "glGetError",
        "glGetIntegerv",
        "glHint",
        "glLightModelx",
        "glLightModelxv",
        "glLightx",
        "glLightxv",
        "glLoadIdentity",
        "glLoadMatrixf",
        "glMaterialx",
        "glMaterialxv",
        "glMatrixMode",
        "glMultMatrixf",
        "glNormalPointer",
        "glOrthof",
        "glPixelStorei",
        "glPolygonOffsetx",
        "glPopMatrix",
        "glPushMatrix",
        "glReadPixels",
        "glRotatef",
        "glScissor",
        "glShadeModel",
        "glTexCoordPointer",
        "glTexEnvx",
        "glTexEnvxv",
        "glTexImage2D",
        "glTexParameteri",
        "glTexParameteriv",
        "glTexParameterx",
        "glTexSubImage2D",
        "glTranslatef",
        "glVertexPointer",
        "glViewport",
    };
    return names[static_cast<int>(fn)];
}

// [SECTION] Replay

void Capture::replay(GLint target, double* total, double* glMs) {
    // Replays the ops once. total gets the CPU time of the whole loop, and glMs gets the part
    // spent in clears, draws, flushes, finishes and pixel reads.
    const RealGL& gl = realGL();
    // A non-negative target replaces the snapshot's framebuffer binding. glFinish then drains the
    // work of the state setup before the clock starts.
    start_.apply(target);
    gl.glFinish();
    double inGL = 0;
    auto timed = [&inGL](auto&& call) {
        const double t = cpuMs();
        call();
        inGL += cpuMs() - t;
    };
    const double begin = cpuMs();
    for (const Op& op : ops_) {
        const std::uint32_t* u = op.u;
        // Arguments are stored as 32-bit words. i reads a word as a signed int, f reinterprets its
        // bits as a float, and b narrows it to GLboolean.
        auto i = [u](int k) { return static_cast<GLint>(u[k]); };
        auto f = [u](int k) { return std::bit_cast<GLfloat>(u[k]); };
        auto b = [u](int k) { return static_cast<GLboolean>(u[k]); };
        // For pointer calls, d is the base of a copy or an offset into the bound buffer, as
        // settled by end.
        const void* d = op.data;
        switch (op.fn) {
        case Fn::ActiveTexture:
            gl.glActiveTexture(u[0]);
            break;
        case Fn::AlphaFuncx:
            gl.glAlphaFuncx(u[0], i(1));
            break;
        case Fn::BindBuffer:
            gl.glBindBuffer(u[0], u[1]);
            break;
        case Fn::BindTexture:
            gl.glBindTexture(u[0], u[1]);
            break;
        case Fn::BlendFunc:
            gl.glBlendFunc(u[0], u[1]);
            break;
        case Fn::BufferData:
            gl.glBufferData(u[0], i(1), d, u[2]);
            break;
        case Fn::BufferSubData:
            gl.glBufferSubData(u[0], i(1), i(2), d);
            break;
        case Fn::Clear:
            timed([&] { gl.glClear(u[0]); });
            break;
        case Fn::ClearColor:
            gl.glClearColor(f(0), f(1), f(2), f(3));
            break;
        case Fn::ClearColorx:
            gl.glClearColorx(i(0), i(1), i(2), i(3));
            break;
        case Fn::ClearDepthf:
            gl.glClearDepthf(f(0));
            break;
        case Fn::ClientActiveTexture:
            gl.glClientActiveTexture(u[0]);
            break;
        case Fn::Color4x:
            gl.glColor4x(i(0), i(1), i(2), i(3));
            break;
        case Fn::ColorMask:
            gl.glColorMask(b(0), b(1), b(2), b(3));
            break;
        case Fn::ColorPointer:
            gl.glColorPointer(i(0), u[1], i(2), d);
            break;
        case Fn::CompressedTexImage2D:
            gl.glCompressedTexImage2D(u[0], i(1), u[2], i(3), i(4), i(5), i(6), d);
            break;
        case Fn::CopyTexSubImage2D:
            gl.glCopyTexSubImage2D(u[0], i(1), i(2), i(3), i(4), i(5), i(6), i(7));
            break;
        case Fn::CullFace:
            gl.glCullFace(u[0]);
            break;
        case Fn::DeleteBuffers:
        case Fn::DeleteTextures:
        case Fn::GenBuffers:
        case Fn::GenTextures:
            break; // a capture holding these is not replayed
        case Fn::DepthFunc:
            gl.glDepthFunc(u[0]);
            break;
        case Fn::DepthMask:
            gl.glDepthMask(b(0));
            break;
        case Fn::DepthRangef:
            gl.glDepthRangef(f(0), f(1));
            break;
        case Fn::DepthRangex:
            gl.glDepthRangex(i(0), i(1));
            break;
        case Fn::Disable:
            gl.glDisable(u[0]);
            break;
        case Fn::DisableClientState:
            gl.glDisableClientState(u[0]);
            break;
        case Fn::DrawArrays:
            timed([&] { gl.glDrawArrays(u[0], i(1), i(2)); });
            break;
        case Fn::DrawElements:
            timed([&] { gl.glDrawElements(u[0], i(1), u[2], d); });
            break;
        case Fn::Enable:
            gl.glEnable(u[0]);
            break;
        case Fn::EnableClientState:
            gl.glEnableClientState(u[0]);
            break;
        case Fn::Finish:
            timed([&] { gl.glFinish(); });
            break;
        case Fn::Flush:
            timed([&] { gl.glFlush(); });
            break;
        case Fn::Fogx:
            gl.glFogx(u[0], i(1));
            break;
        case Fn::Fogxv:
            gl.glFogxv(u[0], static_cast<const GLfixed*>(d));
            break;
        case Fn::GetError:
            gl.glGetError();
            break;
        case Fn::GetIntegerv:
            // GL writes the result into the capture's storage that d points at.
            gl.glGetIntegerv(u[0], static_cast<GLint*>(const_cast<void*>(d)));
            break;
        case Fn::Hint:
            gl.glHint(u[0], u[1]);
            break;
        case Fn::LightModelx:
            gl.glLightModelx(u[0], i(1));
            break;
        case Fn::LightModelxv:
            gl.glLightModelxv(u[0], static_cast<const GLfixed*>(d));
            break;
        case Fn::Lightx:
            gl.glLightx(u[0], u[1], i(2));
            break;
        case Fn::Lightxv:
            gl.glLightxv(u[0], u[1], static_cast<const GLfixed*>(d));
            break;
        case Fn::LoadIdentity:
            gl.glLoadIdentity();
            break;
        case Fn::LoadMatrixf:
            gl.glLoadMatrixf(static_cast<const GLfloat*>(d));
            break;
        case Fn::Materialx:
            gl.glMaterialx(u[0], u[1], i(2));
            break;
        case Fn::Materialxv:
            gl.glMaterialxv(u[0], u[1], static_cast<const GLfixed*>(d));
            break;
        case Fn::MatrixMode:
            gl.glMatrixMode(u[0]);
            break;
        case Fn::MultMatrixf:
            gl.glMultMatrixf(static_cast<const GLfloat*>(d));
            break;
        case Fn::NormalPointer:
            gl.glNormalPointer(u[0], i(1), d);
            break;
        case Fn::Orthof:
            gl.glOrthof(f(0), f(1), f(2), f(3), f(4), f(5));
            break;
        case Fn::PixelStorei:
            gl.glPixelStorei(u[0], i(1));
            break;
        case Fn::PolygonOffsetx:
            gl.glPolygonOffsetx(i(0), i(1));
            break;
        case Fn::PopMatrix:
            gl.glPopMatrix();
            break;
        case Fn::PushMatrix:
            gl.glPushMatrix();
            break;
        case Fn::ReadPixels:
            // The pixels are written into the capture's storage that d points at.
            timed([&] { gl.glReadPixels(i(0), i(1), i(2), i(3), u[4], u[5], const_cast<void*>(d)); });
            break;
        case Fn::Rotatef:
            gl.glRotatef(f(0), f(1), f(2), f(3));
            break;
        case Fn::Scissor:
            gl.glScissor(i(0), i(1), i(2), i(3));
            break;
        case Fn::ShadeModel:
            gl.glShadeModel(u[0]);
            break;
        case Fn::TexCoordPointer:
            gl.glTexCoordPointer(i(0), u[1], i(2), d);
            break;
        case Fn::TexEnvx:
            gl.glTexEnvx(u[0], u[1], i(2));
            break;
        case Fn::TexEnvxv:
            gl.glTexEnvxv(u[0], u[1], static_cast<const GLfixed*>(d));
            break;
        case Fn::TexImage2D:
            gl.glTexImage2D(u[0], i(1), i(2), i(3), i(4), i(5), u[6], u[7], d);
            break;
        case Fn::TexParameteri:
            gl.glTexParameteri(u[0], u[1], i(2));
            break;
        case Fn::TexParameteriv:
            gl.glTexParameteriv(u[0], u[1], static_cast<const GLint*>(d));
            break;
        case Fn::TexParameterx:
            gl.glTexParameterx(u[0], u[1], i(2));
            break;
        case Fn::TexSubImage2D:
            gl.glTexSubImage2D(u[0], i(1), i(2), i(3), i(4), i(5), u[6], u[7], d);
            break;
        case Fn::Translatef:
            gl.glTranslatef(f(0), f(1), f(2));
            break;
        case Fn::VertexPointer:
            gl.glVertexPointer(i(0), u[1], i(2), d);
            break;
        case Fn::Viewport:
            gl.glViewport(i(0), i(1), i(2), i(3));
            break;
        }
    }
    *total = cpuMs() - begin;
    *glMs = inGL;
}

} // namespace bench::replay

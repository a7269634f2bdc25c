#pragma once
// Records the core OpenGL ES calls a program makes while a GLRecorder lives, on a real
// context: the calls still reach GL. The GL functions are interposed by definitions
// in GLRecorder.cpp that forward to libGLESv1_CM, so the runtime needs no hooks.
//
// State calls that a cache should have skipped are flagged: before forwarding
// glEnable/glDisable, the client-state switches, glColor4x, glViewport, glScissor,
// the vertex and texture-coordinate pointers, the texture-unit selectors, the depth
// and colour masks, shade model, cull face, hints, the two-sided light model and the
// material shininess, the recorder asks GL whether the call would change anything (a colour set after a draw
// with the colour array counts as a change: GL leaves the colour undefined then).
// Extension functions (reached through pointers) are not recorded.
//
// With checkArrays, each draw also checks the client arrays GL has enabled: GL may read
// every enabled array at a draw, whether or not the draw's state uses it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace krox::test {

struct GLCall {
    std::string name;       // "glEnable"
    std::string arguments;  // "0x0BE2"
    bool redundant = false; // a state call that set the value GL already held
    std::string text() const { return name + "(" + arguments + ")"; }
};

class GLRecorder {
public:
    GLRecorder();
    ~GLRecorder();
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;

    const std::vector<GLCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    std::size_t count(const std::string& name) const;
    std::vector<GLCall> redundantCalls() const;
    // Every call on its own line, for failure messages.
    std::string listing() const;

    // Whether [begin, begin + bytes) lies in client memory that is alive: owned, and
    // where the owner keeps what GL is to read.
    using LiveMemory = std::function<bool(const void* begin, std::size_t bytes)>;
    // From now on every glDrawArrays and glDrawElements checks each enabled client
    // array (vertex, normal, colour, texture coordinates of every unit): one in a
    // buffer object needs the buffer to exist, one in client memory needs `live` to
    // accept the bytes the draw may read from it. Arrays that fail are listed in
    // arrayFaults(), one line each.
    void checkArrays(LiveMemory live) { live_ = std::move(live); }
    const std::vector<std::string>& arrayFaults() const { return arrayFaults_; }

    // Internal: the interposers append here.
    static GLRecorder* active();
    void append(GLCall call) { calls_.push_back(std::move(call)); }
    // Before a draw of vertices [first, first + count); count 0: the vertices are
    // unknown (indices in a buffer object), and only each array's first is checked.
    void checkDraw(const char* draw, long first, long count);
    bool checkingArrays() const { return static_cast<bool>(live_); }

private:
    std::vector<GLCall> calls_;
    LiveMemory live_;
    std::vector<std::string> arrayFaults_;
    GLRecorder* previous_;
};

// v as 0x and upper-case hex digits, as GL constants are written.
std::string hex(unsigned v);

} // namespace krox::test

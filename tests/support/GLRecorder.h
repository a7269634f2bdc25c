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

#include <cstddef>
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

    // Internal: the interposers append here.
    static GLRecorder* active();
    void append(GLCall call) { calls_.push_back(std::move(call)); }

private:
    std::vector<GLCall> calls_;
    GLRecorder* previous_;
};

// v as 0x and upper-case hex digits, as GL constants are written.
std::string hex(unsigned v);

} // namespace krox::test

// TriangleStripArray on the OpenGL ES path: the joined strip and its element buffer.

#include <gtest/gtest.h>

#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "support/GLRecorder.h"
#include "support/M3GFixtures.h"
#include "support/SmallSurfaceGLTest.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// Copies the joined strip into a vector for comparison. The loop tests joinedStrip before reading
// its length, so a null strip gives an empty vector instead of a dereference.
std::vector<int> joined(const TriangleStripArray& t) {
    std::vector<int> out;
    for (std::int32_t i = 0; t.joinedStrip && i < t.joinedStrip->length; ++i)
        out.push_back(t.joinedStrip[i]);
    return out;
}

class TriangleStripArrayGLTest : public SmallSurfaceGLTest {};

// Each later strip must start at an even position in the joined strip. For 4 and 3 from 0, strip
// 0..3 is followed by 3 and 4 repeated, which puts 4, 5, 6 at position 6. For 3 and 3, the first
// strip has odd length, so after 2 and 3 one more 3 is added to reach position 6 again.
TEST_F(TriangleStripArrayGLTest, StripsJoinWithEvenStarts) {
    struct Row {
        const char* what;
        Reference<TriangleStripArray> strips;
        std::vector<int> expected;
    };
    const std::vector<Row> rows = {
        {"4 and 3 from 0", new TriangleStripArray(0, ints({4, 3})), {0, 1, 2, 3, 3, 4, 4, 5, 6}},
        {"3 and 3 from 0", new TriangleStripArray(0, ints({3, 3})), {0, 1, 2, 2, 3, 3, 3, 4, 5}},
        {"explicit",
         new TriangleStripArray(ints({10, 11, 12, 20, 21, 22}), ints({3, 3})),
         {10, 11, 12, 12, 20, 20, 20, 21, 22}},
        {"one strip", new TriangleStripArray(ints({5, 6, 7, 8}), ints({4})), {5, 6, 7, 8}},
        {"none", new TriangleStripArray(ints({}), ints({})), {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(joined(*row.strips), row.expected) << row.what;
        // The joined strip is set even for the empty row, so its presence is checked apart from
        // its contents.
        EXPECT_TRUE(row.strips->joinedStrip) << row.what;
    }
}

TEST_F(TriangleStripArrayGLTest, UploadsOneElementBufferAndUnbindsIt) {
    for (int strips : {2, 0}) {
        GLRecorder recorder;
        Reference<TriangleStripArray> t(strips ? new TriangleStripArray(0, ints({4, 3}))
                                               : new TriangleStripArray(ints({}), ints({})));
        // Nine joined indices from the 4-and-3 case at two bytes each give 18; the empty case
        // uploads zero bytes.
        const int size = strips ? 9 * 2 : 0;
        // A buffer name is created even when there are no indices to store.
        ASSERT_NE(t->glBufferName, 0u);
        EXPECT_EQ(recorder.count("glGenBuffers"), 1u) << recorder.listing();
        std::vector<std::string> calls;
        // With glGenBuffers left out, exactly three calls must remain: bind, upload and unbind, in
        // that order.
        for (const GLCall& call : recorder.calls())
            if (call.name != "glGenBuffers")
                calls.push_back(call.text());
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "0x%X", t->glBufferName);
        ASSERT_EQ(calls.size(), 3u) << recorder.listing();
        EXPECT_EQ(calls[0], "glBindBuffer(0x8893, " + std::string(buffer) + ")");
        // rfind at position 0 is a prefix test. The target and byte size are fixed, but the data
        // pointer argument that follows is not.
        EXPECT_EQ(calls[1].rfind("glBufferData(0x8893, " + std::to_string(size) + ", ", 0), 0u) << calls[1];
        // The usage argument is GL_STATIC_DRAW.
        EXPECT_NE(calls[1].find(", 0x88E4"), std::string::npos) << calls[1];
        EXPECT_EQ(calls[2], "glBindBuffer(0x8893, 0x0)");
        GLint bound = -1;
        // The binding is read straight from GL, so the unbind must really have reached the
        // context.
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        GLint stored = -1;
        // Binds again only to read back the stored size, then unbinds so the next iteration starts
        // with nothing bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, t->glBufferName);
        glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &stored);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        EXPECT_EQ(stored, size);
        // Clearing first makes the count below see only what dropping the last reference does: one
        // glDeleteBuffers.
        recorder.clear();
        t = nullptr;
        EXPECT_EQ(recorder.count("glDeleteBuffers"), 1u);
    }
}

} // namespace

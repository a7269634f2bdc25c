// TriangleStripArray: the joined strip of the OpenGL ES path, and the file reads.

#include <gtest/gtest.h>

#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// With no OpenGL instance, nothing is joined and no buffer name is created. Explicit strips report
// index count 6 and largest index 22. Implicit strips from 5 over 4 + 3 vertices use 5..11, so the
// largest is 11. An empty array reports -1.
TEST(TriangleStripArray, SoftwarePathLeavesTheJoinedStripNull) {
    ASSERT_EQ(OpenGL::instance, nullptr);
    TriangleStripArray explicitStrips(ints({10, 11, 12, 20, 21, 22}), ints({3, 3}));
    EXPECT_TRUE(explicitStrips.isExplicit());
    EXPECT_FALSE(explicitStrips.joinedStrip);
    EXPECT_EQ(explicitStrips.glBufferName, 0u);
    EXPECT_EQ(explicitStrips.getIndexCount(), 6);
    EXPECT_EQ(explicitStrips.getMaxIndex(), 22);
    TriangleStripArray implicitStrips(5, ints({4, 3}));
    EXPECT_FALSE(implicitStrips.isExplicit());
    EXPECT_EQ(implicitStrips.firstIndex, 5);
    EXPECT_EQ(implicitStrips.getMaxIndex(), 11);
    EXPECT_EQ(TriangleStripArray().getMaxIndex(), -1);
}

// Writes to the caller's arrays after construction do not reach the object, which shows that the
// constructor copied them.
TEST(TriangleStripArray, ConstructorCopiesItsArrays) {
    auto indices = ints({0, 1, 2});
    auto lengths = ints({3});
    TriangleStripArray t(indices, lengths);
    indices[0] = 7;
    lengths[0] = 9;
    EXPECT_EQ(t.indices[0], 0);
    EXPECT_EQ(t.stripLengths[0], 3);
}

// One file-read case: the encoded object, then the expected start (-1 for explicit indices),
// indices and strip lengths.
struct Read {
    M3GObject object;
    std::int32_t firstIndex;
    std::vector<std::int32_t> indices;
    std::vector<std::int32_t> lengths;
};

// Every encoding reads its start or its indices at its width.
TEST(TriangleStripArray, ReadsEveryEncoding) {
    // Codes 0 to 2 carry an implicit start, and 128 to 130 carry explicit indices. Values such as
    // 200, 255, 40000, 60000 and 65535 lie above the signed range of narrow widths, so a signed
    // read would show them negative. The last row is explicit with no strips at all.
    const std::vector<Read> rows = {
        {m3g::strips(0, 60000, {}, {3, 4}), 60000, {}, {3, 4}},
        {m3g::strips(1, 200, {}, {3}), 200, {}, {3}},
        {m3g::strips(2, 40000, {}, {5}), 40000, {}, {5}},
        {m3g::strips(128, 0, {1, 65535, 3}, {3}), -1, {1, 65535, 3}, {3}},
        {m3g::strips(129, 0, {255, 0, 7, 8}, {4}), -1, {255, 0, 7, 8}, {4}},
        {m3g::strips(130, 0, {65535, 1, 2, 9}, {3}), -1, {65535, 1, 2, 9}, {3}},
        {m3g::strips(128, 0, {}, {}), -1, {}, {}},
    };
    for (const Read& row : rows) {
        // The file is built twice, once for its bytes and once for their length.
        Loader::ObjectArray roots = Loader::load(toArray(m3gFile({{{row.object}}})), 0,
                                                 std::int32_t(m3gFile({{{row.object}}}).size()));
        ASSERT_TRUE(roots) << Loader::errorMessage();
        auto* t = static_cast<TriangleStripArray*>(roots[0].get());
        ASSERT_TRUE(t->instanceOf(TriangleStripArray::CLASS_ID));
        EXPECT_EQ(t->firstIndex, row.firstIndex);
        // Explicitness follows from a negative start, so the two checks must agree.
        EXPECT_EQ(t->isExplicit(), row.firstIndex < 0);
        std::vector<std::int32_t> indices, lengths;
        // Implicit rows hold no index array, so the loop checks for null before reading its
        // length.
        for (std::int32_t i = 0; t->indices && i < t->indices->length; ++i)
            indices.push_back(t->indices[i]);
        for (std::int32_t i = 0; i < t->getStripCount(); ++i)
            lengths.push_back(t->stripLengths[i]);
        EXPECT_EQ(indices, row.indices);
        EXPECT_EQ(lengths, row.lengths);
        // Loading here does not produce a joined strip.
        EXPECT_FALSE(t->joinedStrip);
    }
}

// duplicate shares the index and length arrays by pointer rather than copying them. The copy keeps
// the -1 start that marks explicit strips.
TEST(TriangleStripArray, DuplicateSharesTheArrays) {
    Reference<TriangleStripArray> t(new TriangleStripArray(ints({0, 1, 2, 2, 3, 4}), ints({3, 3})));
    Reference<Object3D> copy = t->duplicate();
    auto* c = static_cast<TriangleStripArray*>(copy.get());
    EXPECT_EQ(c->indices.get(), t->indices.get());
    EXPECT_EQ(c->stripLengths.get(), t->stripLengths.get());
    EXPECT_EQ(c->firstIndex, -1);
}

} // namespace

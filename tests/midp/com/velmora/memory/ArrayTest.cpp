/*
 * Exercises ArrayReference arrays of primitives, of references and of nested arrays. The
 * destructors of the element types log their ids into destroyedElements, which the fixture empties
 * before each test. The log shows when elements are released and in what order. Creation, zero
 * filling, reference counting, teardown order, the Object view of an array and checked indexing
 * are covered in turn.
 */
#include "com/velmora/memory/ArrayReference.h"

#include <gtest/gtest.h>

#include <vector>

#include "java/lang/String.h"

using com::velmora::memory::Array;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::Object;
using java::lang::String;

namespace {

// Shared across tests, so SetUp must clear it or earlier tests would leak their ids into the next
// comparison.
std::vector<int> destroyedElements;

struct TrackedElement : Object {
    explicit TrackedElement(int id) : id(id) {}
    ~TrackedElement() override { destroyedElements.push_back(id); }
    int id;
};

struct Row : Object {
    explicit Row(int id) : id(id) {}
    ~Row() override { destroyedElements.push_back(id); }
    int id;
};

class ArrayTest : public testing::Test {
protected:
    void SetUp() override { destroyedElements.clear(); }
};

TEST_F(ArrayTest, NewArraysAreZeroFilled) {
    auto ints = ArrayReference<int>::create(5);
    auto floats = ArrayReference<float>::create(3);
    auto flags = ArrayReference<bool>::create(4);
    auto objects = ArrayReference<Reference<TrackedElement>>::create(3);
    auto rows = ArrayReference<ArrayReference<short>>::create(2);
    auto empty = ArrayReference<char>::create(0);
    EXPECT_EQ(ints->length, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ints[i], 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(floats[i], 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(flags[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(objects[i] == nullptr);
    EXPECT_TRUE(rows[0] == nullptr && rows[1] == nullptr);
    EXPECT_EQ(empty->length, 0);
    // The array starts with a count of 1, and create holds no extra reference.
    EXPECT_EQ(ints->refCount, 1); // only the reference holds it
}

TEST_F(ArrayTest, ElementsAreReleasedLastToFirst) {
    {
        auto objects = ArrayReference<Reference<TrackedElement>>::create(3);
        for (int i = 0; i < 3; ++i)
            objects[i] = new TrackedElement(i);
    }
    // Slots are released from the highest index down, so ids come out 2, 1, 0.
    EXPECT_EQ(destroyedElements, (std::vector<int>{2, 1, 0}));
}

TEST_F(ArrayTest, SharedElementOutlivesArrayOnlyWhenHeldElsewhere) {
    Reference<TrackedElement> kept(new TrackedElement(7));
    {
        auto objects = ArrayReference<Reference<TrackedElement>>::create(2);
        objects[0] = kept;
        objects[1] = kept;
        // kept plus two slots makes three holds on one object. It is destroyed only when the last
        // hold goes.
        EXPECT_EQ(kept->refCount, 3);
    }
    EXPECT_TRUE(destroyedElements.empty());
    EXPECT_EQ(kept->refCount, 1);

    {
        auto objects = ArrayReference<Reference<TrackedElement>>::create(2);
        objects[0] = new TrackedElement(8);
        // Copying one slot into another only raises the count, so element 8 is destroyed once,
        // when the array dies.
        objects[1] = objects[0];
        EXPECT_EQ(objects[0]->refCount, 2);
    }
    EXPECT_EQ(destroyedElements, std::vector<int>{8});
}

TEST_F(ArrayTest, NestedArraysTearDownDepthFirstLastRowFirst) {
    {
        auto grid = ArrayReference<ArrayReference<Reference<TrackedElement>>>::create(3);
        for (int r = 0; r < 3; r += 2) { // row 1 stays null; rows differ in length
            grid[r] = ArrayReference<Reference<TrackedElement>>::create(r + 1);
            for (int c = 0; c <= r; ++c)
                grid[r][c] = new TrackedElement(10 * r + c);
        }
        EXPECT_TRUE(grid[1] == nullptr);
        EXPECT_EQ(grid[2]->length, 3);
    }
    // Row 2 tears down first, last element first (22, 21, 20), then row 0. The null row 1 adds
    // nothing.
    EXPECT_EQ(destroyedElements, (std::vector<int>{22, 21, 20, 0}));
}

TEST_F(ArrayTest, StringArraysHoldOneWordElements) {
    // A reference element is a single pointer, with no count or tag stored beside it.
    static_assert(sizeof(Reference<String>) == sizeof(void*));
    auto strings = ArrayReference<Reference<String>>::create(2);
    strings[1] = new String(u"abc");
    EXPECT_EQ(strings[1]->length(), 3);
    Reference<String> held = strings[1];
    EXPECT_EQ(held->refCount, 2);
}

TEST_F(ArrayTest, ArrayIsAnObjectAnsweringOnlyToId1) {
    auto ints = ArrayReference<int>::create(1);
    // Viewing the array as an Object adds a hold, so the count becomes 2.
    Reference<Object> asObject = ints;
    EXPECT_TRUE(asObject->instanceOf(1));
    EXPECT_FALSE(asObject->instanceOf(2));
    EXPECT_EQ(ints->refCount, 2);
}

#ifdef KROX_CHECKS
TEST(ArrayDeathTest, OutOfRangeIndexNamesIndexAndLength) {
    auto ints = ArrayReference<int>::create(5);
    // Both the high and the negative index abort with a message that names the index and the
    // length.
    EXPECT_DEATH(ints[5] = 1, "index 5 out of range for length 5");
    EXPECT_DEATH(ints[-1] = 1, "index -1 out of range for length 5");
}
#endif

} // namespace

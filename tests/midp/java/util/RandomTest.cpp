/*
 * Tests the seeded pseudo-random generator. Fixed seeds must give exact sequences from nextInt,
 * with and without a bound. next(bits) returns the top bits of a draw, and degenerate bounds give
 * defined values. A Random built without a seed reads the installed clock in milliseconds. One
 * last test checks that Hashtable::put leaves the counts of its keys and values unchanged.
 */
#include "java/util/Random.h"

#include <gtest/gtest.h>

#include <vector>

#include "java/lang/String.h"
#include "java/util/Hashtable.h"
#include "platform/Clock.h"

using com::velmora::memory::Reference;
using java::util::Hashtable;
using java::util::Random;

namespace {

// n == 0 stands for nextInt() without a bound.
struct Sequence {
    std::int64_t seed;
    std::int32_t bound;
    std::vector<std::int32_t> values;
};

TEST(RandomTest, SeededSequencesAreExact) {
    const Sequence sequences[] = {
        {0, 0, {-1155484576, -723955400, 1033096058}},
        {42, 10, {0, 3, 8, 4, 0}},
        {0, 16, {11, 13, 3}}, // power of two: the top bits of the 31-bit draw
        {-1, 1000, {913, 225, 579, 439}},
        {123456789, 7, {1, 0, 6, 3}},
        {788918400000LL, 0, {1434442811, 357536121}},
    };
    for (const Sequence& s : sequences) {
        Reference<Random> random(new Random);
        // setSeed resets the state, so each sequence starts from the same point for its seed.
        random->setSeed(s.seed);
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            std::int32_t value = s.bound ? random->nextInt(s.bound) : random->nextInt();
            // The message names the seed, the bound and the draw's index.
            EXPECT_EQ(value, s.values[i]) << "seed " << s.seed << " bound " << s.bound << " #" << i;
        }
    }
}

TEST(RandomTest, NextGivesTheTopBits) {
    Reference<Random> random(new Random);
    random->setSeed(123456789);
    for (int i = 0; i < 4; ++i)
        random->nextInt(7);
    // After four bounded draws, each next(1) returns the top bit of a new draw.
    const int bits[] = {0, 0, 1, 0};
    for (int expected : bits)
        EXPECT_EQ(random->next(1), expected);

    // Degenerate bounds take the power-of-two path and stay defined.
    random->setSeed(0);
    // The values are pinned: 0 for bounds 0 and 1, and a fixed value for INT32_MIN.
    EXPECT_EQ(random->nextInt(0), 0);
    EXPECT_EQ(random->nextInt(INT32_MIN), -1785505948);
    EXPECT_EQ(random->nextInt(1), 0);
}

TEST(RandomTest, SeedComesFromTheClockInMillisecondsSince2001) {
    host::VirtualClock clock(788918400.0);
    host::Clock::install(&clock);
    // Both generators are created at the same clock reading, so they seed alike. Their first value
    // matches the sequence for seed 788918400000 above.
    Reference<Random> a(new Random), b(new Random);
    // The real clock is restored before any draw; the draws do not depend on it.
    host::Clock::install(nullptr);
    for (int i = 0; i < 3; ++i) {
        std::int32_t x = a->nextInt();
        EXPECT_EQ(x, b->nextInt());
        if (i == 0) {
            EXPECT_EQ(x, 1434442811);
        }
    }
}

TEST(HashtableTest, PutKeepsNothing) {
    Reference<Hashtable> table(new Hashtable);
    Reference<java::lang::String> key(new java::lang::String(u"k"));
    Reference<java::lang::Object> value(new java::lang::Object);
    table->put(key, value);
    table->put(key, value);
    table->put(nullptr, nullptr);
    // After repeated puts and a null put, the key and the value each keep only the count held by
    // their own Reference.
    EXPECT_EQ(key->refCount, 1);
    EXPECT_EQ(value->refCount, 1);
}

} // namespace

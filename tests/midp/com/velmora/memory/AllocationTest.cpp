// The allocation counter of the global allocation functions: every form of operator
// new counts one on the calling thread, and nothing else does.

#include "com/velmora/memory/Allocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <thread>

using com::velmora::memory::allocationCount;

namespace {

// The compiler may drop a new whose block is only deleted: the block escapes here.
template <class T> T* kept(T* block) {
    asm volatile("" : : "g"(block) : "memory");
    return block;
}

// Each row allocates one block through one form of new and frees it.
struct Form {
    const char* name;
    void (*allocate)();
};

struct alignas(64) Wide {
    char bytes[64];
};

const Form kForms[] = {
    {"new", [] { delete kept(new int(1)); }},
    {"new[]", [] { delete[] kept(new int[3]); }},
    {"nothrow new", [] { delete kept(new (std::nothrow) int(1)); }},
    {"nothrow new[]", [] { delete[] kept(new (std::nothrow) int[3]); }},
    {"aligned new", [] { delete kept(new Wide()); }},
    {"aligned new[]", [] { delete[] kept(new Wide[2]); }},
    {"located new", [] { delete kept(new (__FILE__, __LINE__) int(1)); }},
    {"unzeroed new[]", [] { delete[] kept(new (com::velmora::memory::unzeroed) int[4]); }},
};

TEST(Allocation, EveryFormOfNewCountsOnce) {
    for (const Form& form : kForms) {
        const std::uint64_t before = allocationCount();
        form.allocate();
        EXPECT_EQ(allocationCount() - before, 1u) << form.name;
    }
}

TEST(Allocation, FreeingAndOtherThreadsCountNothing) {
    int* block = kept(new int(7));
    std::uint64_t before = allocationCount();
    delete block;
    EXPECT_EQ(allocationCount(), before) << "delete";

    std::thread other;
    before = allocationCount();
    std::uint64_t inOther = 0;
    other = std::thread([&inOther] {
        const std::uint64_t start = allocationCount();
        for (int i = 0; i < 10; ++i)
            delete kept(new int(i));
        inOther = allocationCount() - start;
    });
    other.join();
    EXPECT_EQ(inOther, 10u) << "counted on the thread that allocated";
    // Starting the thread may allocate here (its state block), the ten blocks do not.
    EXPECT_LT(allocationCount() - before, 10u);
}

} // namespace

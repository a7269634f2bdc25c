/*
 * Pins the rules of Reference: each copy adds one to the object's intrusive refCount, and the last
 * release destroys the object. Assignment must take the new target before dropping the old one. A
 * holder reads as null by the time the destructor runs. Interfaces built on a virtual Object root
 * share one count. Tracked, Both and Probe log to the global destroyed list or to static flags, so
 * the fixture clears the list before each test.
 */
#include "com/velmora/memory/Reference.h"

#include <gtest/gtest.h>

#include <vector>

using com::velmora::memory::Reference;
using java::lang::Object;

namespace {

std::vector<int> destroyed;

struct Tracked : Object {
    explicit Tracked(int id) : id(id) {}
    ~Tracked() override { destroyed.push_back(id); }
    int id;
    // A Tracked can hold another, so dropping one object can release a second one.
    Reference<Tracked> next;
};

// Two interfaces over a virtual root, as the runtime's interfaces are built.
struct First : virtual Object {
    virtual int first() = 0;
};
struct Second : virtual Object {
    virtual int second() = 0;
};
struct Both final : First, Second {
    int first() override { return 1; }
    int second() override { return 2; }
    ~Both() override { destroyed.push_back(99); }
};

class ReferenceTest : public testing::Test {
protected:
    void SetUp() override { destroyed.clear(); }
};

TEST_F(ReferenceTest, CountsCopiesAndDestroysAtLastRelease) {
    auto* object = new Tracked(1);
    // A freshly constructed object holds no count until a Reference takes it.
    EXPECT_EQ(object->refCount, 0);
    {
        Reference<Tracked> a(object);
        EXPECT_EQ(object->refCount, 1);
        {
            Reference<Tracked> b = a;
            EXPECT_EQ(object->refCount, 2);
            Reference<Object> up = b; // upcast holds the same object
            EXPECT_EQ(object->refCount, 3);
        }
        EXPECT_EQ(object->refCount, 1);
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST_F(ReferenceTest, AssignmentRules) {
    Reference<Tracked> a(new Tracked(1));
    Tracked* first = a.get();

    // Self-assignment, and assigning the raw pointer already held, must not release the object
    // first, or a count of 1 would destroy it.
    a = a; // self-assignment with count 1 keeps the object
    a = first;
    EXPECT_EQ(first->refCount, 1);
    EXPECT_TRUE(destroyed.empty());

    a = new Tracked(2); // releases the first, takes the second
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_EQ(a->refCount, 1);

    a = nullptr;
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(a == nullptr);
}

TEST_F(ReferenceTest, NewTargetHeldOnlyByOldTargetSurvivesAssignment) {
    Reference<Tracked> a(new Tracked(1));
    a->next = new Tracked(2);
    // Object 2 is held only through 1's next. The new target must be retained before 1 is
    // released, or releasing 1 would destroy 2 as well.
    a = a->next; // 1 dies, and with it its hold on 2; 2 must stay alive
    EXPECT_EQ(destroyed, std::vector<int>{1});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, 2);
    EXPECT_EQ(a->refCount, 1);
}

struct Probe : Object {
    static inline Reference<Probe>* holder = nullptr;
    static inline bool holderWasNull = false;
    // Reads the slot from inside the destructor, to see whether it was cleared before destruction
    // began.
    ~Probe() override { holderWasNull = (*holder == nullptr); }
};

TEST_F(ReferenceTest, ReleasingHolderIsNullBeforeTheDestructorRuns) {
    // The first pass releases by assigning null, the second by destroying the Reference itself.
    for (int viaDestructor = 0; viaDestructor < 2; ++viaDestructor) {
        Probe::holderWasNull = false;
        auto* slot = new Reference<Probe>(new Probe);
        Probe::holder = slot;
        if (viaDestructor)
            delete slot;
        else
            *slot = nullptr;
        EXPECT_TRUE(Probe::holderWasNull) << "viaDestructor=" << viaDestructor;
        // After null assignment the slot itself is still allocated and is freed here.
        if (!viaDestructor)
            delete slot;
    }
}

TEST_F(ReferenceTest, InterfaceReferencesShareTheOneObjectCount) {
    auto* both = new Both;
    Object* root = both;
    {
        Reference<First> f(both);
        Reference<Second> s(both);
        EXPECT_EQ(root->refCount, 2);
        EXPECT_EQ(f->first() + s->second(), 3);
        // Releasing one interface view leaves the object alive while the other still holds it.
        f = nullptr;
        EXPECT_EQ(root->refCount, 1);
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, std::vector<int>{99});
}

TEST_F(ReferenceTest, MoveTransfersWithoutCounting) {
    Reference<Tracked> a(new Tracked(1));
    // Moving leaves the source null and the count at 1. Move-assigning releases c's old target,
    // object 2.
    Reference<Tracked> b = std::move(a);
    EXPECT_TRUE(a == nullptr);
    EXPECT_EQ(b->refCount, 1);
    Reference<Tracked> c(new Tracked(2));
    c = std::move(b);
    EXPECT_EQ(destroyed, std::vector<int>{2});
    EXPECT_EQ(c->id, 1);
}

TEST_F(ReferenceTest, ComparesHeldPointers) {
    Reference<Tracked> a(new Tracked(1));
    Reference<Tracked> b = a;
    Reference<Object> o = a;
    Reference<Tracked> c(new Tracked(2));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == o);
    EXPECT_TRUE(a != c);
    // A reference compares equal to the raw pointer it holds, and to an upcast reference of the
    // same object.
    EXPECT_TRUE(a == a.get());
    EXPECT_TRUE(Reference<Tracked>() == nullptr);
}

#ifdef KROX_CHECKS
TEST(ReferenceDeathTest, NullAccessAbortsInCheckedBuilds) {
    Reference<Tracked> empty;
    // Dereferencing a null reference aborts only when KROX_CHECKS is defined.
    EXPECT_DEATH((void)empty->id, "null reference");
}
#endif

} // namespace

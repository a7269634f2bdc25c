/*
 * Checks the base object protocol. Objects and plain allocations from the global operator new come
 * back zero-filled, and a new object's count is zero. equals compares identity. instanceOf and
 * queryInterface answer class ids through a hierarchy with a virtual Object base. hashCode and
 * toString both derive from the object's address. Listener, Plain, Widget and Bare stand for an
 * interface with an id, an interface without one, a class combining both, and a plain subclass.
 */
#include "java/lang/Object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

using com::velmora::memory::Reference;
using java::lang::Object;
using java::lang::String;

namespace {

// An interface with an id of its own, one without, and a class implementing both,
// written the way the game's classes implement the id protocol.
struct Listener : virtual Object {
    // Widget's chain asks Listener about this id, so Listener answers only for it and leaves the
    // base id to Object.
    static constexpr ClassId CLASS_ID = 0x70000100;
    bool instanceOf(ClassId id) override { return id == CLASS_ID; }
    void* queryInterface(ClassId id) override { return id == CLASS_ID ? this : nullptr; }
};
struct Plain : virtual Object {}; // no id: answers as Object
// Both bases derive virtually from Object, so a Widget holds a single Object part that every base
// pointer reaches.
struct Widget final : Plain, Listener {
    static constexpr ClassId CLASS_ID = 0x70000101;
    bool instanceOf(ClassId id) override {
        // Each level is asked in turn, and Object answers 1 (see the cases below). One virtual
        // call from any base pointer therefore answers for the whole class.
        return id == CLASS_ID || Listener::instanceOf(id) || Object::instanceOf(id);
    }
    void* queryInterface(ClassId id) override {
        if (id == CLASS_ID)
            return this;
        // Listener returns its own this, which is not the Widget's address when it is a later
        // base. The pointer is handed on as given rather than replaced by this.
        if (void* part = Listener::queryInterface(id))
            return part;
        return Object::queryInterface(id);
    }
    int x;
    void* p;
};

struct Bare : Object {
    int a;
    double b;
    void* c;
};

TEST(ObjectTest, FreshObjectsAreZeroFilledWithCountZero) {
    // Dirty the heap first so a non-zeroing allocator would show.
    void* dirty = std::malloc(sizeof(Widget));
    // Freeing bytes filled with 0xAB makes the next allocation of this size likely to reuse dirty
    // memory. Zeros seen below then come from the allocator itself.
    std::memset(dirty, 0xAB, sizeof(Widget));
    std::free(dirty);
    auto* widget = new Widget;
    auto* bare = new Bare;
    // The virtual inheritance makes this cast unambiguous. A new object stays at count zero until
    // a Reference takes it.
    EXPECT_EQ(static_cast<Object*>(widget)->refCount, 0);
    EXPECT_EQ(widget->x, 0);
    EXPECT_EQ(widget->p, nullptr);
    EXPECT_EQ(bare->a, 0);
    EXPECT_EQ(bare->b, 0.0);
    EXPECT_EQ(bare->c, nullptr);
    delete bare;
    // No Reference ever took a count on these objects, so they are deleted directly.
    delete static_cast<Object*>(widget);

    // The plain global operator new zero-fills as well: every one of the 4096 bytes must read 0.
    // ASSERT stops at the first bad index, which is streamed into the message.
    unsigned char* raw = static_cast<unsigned char*>(operator new(4096));
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(raw[i], 0) << i;
    operator delete(raw);
    // Deleting null through either the scalar or the array form must do nothing.
    operator delete(nullptr);
    operator delete[](nullptr);
    // The form taking a file name and line allocates the same way, so its last byte is zero too.
    char* debugForm = new (__FILE__, __LINE__) char[16];
    EXPECT_EQ(debugForm[15], 0);
    delete[] debugForm;
}

TEST(ObjectTest, EqualsIsIdentity) {
    Reference<Bare> a(new Bare), b(new Bare);
    EXPECT_TRUE(a->equals(a));
    // Both Bare objects hold the same all-zero fields, yet they are unequal because only identity
    // counts.
    EXPECT_FALSE(a->equals(b)); // same fields, different objects
    EXPECT_FALSE(a->equals(nullptr));
}

TEST(ObjectTest, ClassIdProtocol) {
    Reference<Widget> widget(new Widget);
    Reference<Bare> bare(new Bare);
    Reference<String> text(new String(u"x"));
    Object* root = widget.get();
    Listener* listener = widget.get();

    // Each case pairs an object pointer and a class id with the answer instanceOf must give.
    struct Case {
        Object* object;
        ClassId id;
        bool expected;
    } cases[] = {
        {root, 1, true},       {root, Widget::CLASS_ID, true}, {root, Listener::CLASS_ID, true},
        {root, 2, false},      {bare.get(), 1, true},          {bare.get(), 2, false},
        {text.get(), 1, true}, {text.get(), 2, true},          {text.get(), 3, false},
        {listener, 1, true}, // a virtual call on any part answers as the class does
    };
    // std::hex prints the failing id in hex.
    for (const Case& c : cases)
        EXPECT_EQ(c.object->instanceOf(c.id), c.expected) << std::hex << c.id;

    // The interface's own answer, as the class's chain asks it: only its own id.
    EXPECT_FALSE(listener->Listener::instanceOf(1));
    EXPECT_TRUE(listener->Listener::instanceOf(Listener::CLASS_ID));

    EXPECT_EQ(root->queryInterface(Listener::CLASS_ID), static_cast<void*>(listener));
    EXPECT_EQ(root->queryInterface(Widget::CLASS_ID), static_cast<void*>(widget.get()));
    // Id 1 falls through to Object::queryInterface, which gives the single Object part at root's
    // address.
    EXPECT_EQ(listener->queryInterface(1), static_cast<void*>(root));
    EXPECT_EQ(root->queryInterface(0x7000ffff), nullptr);
    // A String answers both 1 and 2 with its own address.
    EXPECT_EQ(text->queryInterface(2), static_cast<void*>(text.get()));
    EXPECT_EQ(text->queryInterface(1), static_cast<void*>(text.get()));
}

TEST(ObjectTest, HashCodeIsTheSameOnEveryPartAndFoldsTheAddress) {
    Reference<Widget> widget(new Widget);
    Object* root = widget.get();
    Listener* listener = widget.get();
    // Both pointers lead to the same virtual Object part, so the hash does not depend on the base
    // it is called through.
    EXPECT_EQ(listener->hashCode(), root->hashCode());
    auto address = reinterpret_cast<std::uintptr_t>(root);
    // The hash XORs the address's high 32 bits into its low ones, truncates to 32 bits and reads
    // the result as signed.
    EXPECT_EQ(root->hashCode(),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(address ^ (address >> 32))));

    // Objects at addresses 4 GiB apart would collide if only the low half were kept.
    std::uintptr_t low = 0x0000'0001'2345'6780, high = 0x0000'0002'2345'6780;
    // Both low halves are 0x23456780. XOR with 1 and with 2 gives 0x23456781 and 0x23456782, so
    // the folded values stay apart.
    EXPECT_NE(static_cast<std::uint32_t>(low ^ (low >> 32)), static_cast<std::uint32_t>(high ^ (high >> 32)));
}

TEST(ObjectTest, ToStringIsTheDecimalHash) {
    Reference<Bare> bare(new Bare);
    Reference<String> text = bare->toString();
    std::string expected = std::to_string(bare->hashCode());
    ASSERT_EQ(text->length(), static_cast<int>(expected.size()));
    for (int i = 0; i < text->length(); ++i)
        EXPECT_EQ(text->charAt(i), expected[i]);
    // toString gives a fresh String, and text holds its only count.
    EXPECT_EQ(text->refCount, 1);
}

} // namespace

#pragma once
// The root of every class. An object carries its own reference count, starts at
// count 0 and is destroyed by the counted reference that releases its last count
// (com/velmora/memory/Reference.h).
//
// Run-time type tests use integer class ids, not the language's type information:
// a class with an id of its own overrides instanceOf and queryInterface, answering
// for its own id first, then asking the interfaces it implements directly in
// declaration order, then falling back to Object (id 1). An interface answers only
// for its own id. Interfaces and the classes built on them inherit Object virtually,
// so an object has exactly one Object part and one count.

#include <cstdint>

#include "com/velmora/memory/Allocation.h"

using ClassId = std::int32_t;

namespace com::velmora::memory {
template <class T> class Reference;
}

namespace java::lang {

class String;
class Class;

class Object {
public:
    static constexpr ClassId CLASS_ID = 1;

    Object() : refCount(0) {}
    virtual ~Object();

    // True exactly when `other` holds this very object.
    virtual bool equals(com::velmora::memory::Reference<Object> other);
    virtual bool instanceOf(ClassId id);
    // The decimal text of hashCode().
    virtual com::velmora::memory::Reference<String> toString();
    // The address of the Object part folded to 32 bits (high half xor low half), so
    // distinct live objects keep distinct hashes as far as 32 bits allow.
    virtual int hashCode();
    // The part of this object that represents class `id`, or null.
    virtual void* queryInterface(ClassId id);

    // A new Class object on every call; it only serves to open resources.
    com::velmora::memory::Reference<Class> getClass();

    std::int32_t refCount;
};

} // namespace java::lang

/*
 * Default identity for every object: equality is identity, and the hash, which toString prints in
 * decimal, comes from the Object part's address.
 */
#include "java/lang/Object.h"

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Class.h"
#include "java/lang/Integer.h"
#include "java/lang/String.h"

using com::velmora::memory::Reference;

namespace java::lang {

Object::~Object() = default;

bool Object::equals(Reference<Object> other) {
    return other.get() == this;
}

bool Object::instanceOf(ClassId id) {
    return id == CLASS_ID;
}

Reference<String> Object::toString() {
    return Integer::toString(hashCode());
}

int Object::hashCode() {
    // Asking for the Object part keeps the hash the same whichever base pointer the call came
    // through.
    auto address = reinterpret_cast<std::uintptr_t>(queryInterface(CLASS_ID));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(address ^ (address >> 32)));
}

void* Object::queryInterface(ClassId id) {
    return id == CLASS_ID ? this : nullptr;
}

Reference<Class> Object::getClass() {
    return new Class;
}

} // namespace java::lang

#include "java/lang/Object.h"

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

using com::velmora::memory::Reference;

namespace java::lang {

Object::~Object() = default;

bool Object::equals(Reference<Object> other) { return other.get() == this; }

bool Object::instanceOf(ClassId id) { return id == CLASS_ID; }

Reference<String> Object::toString() {
    // Decimal text of the hash, as Integer::toString would print it.
    std::int64_t value = hashCode();
    char16_t digits[12];
    int n = 0;
    bool negative = value < 0;
    if (negative)
        value = -value;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value);
    char16_t text[13];
    int k = 0;
    if (negative)
        text[k++] = u'-';
    while (n)
        text[k++] = digits[--n];
    return new String(text, k);
}

int Object::hashCode() {
    auto address = reinterpret_cast<std::uintptr_t>(queryInterface(CLASS_ID));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(address ^ (address >> 32)));
}

void* Object::queryInterface(ClassId id) { return id == CLASS_ID ? this : nullptr; }

} // namespace java::lang

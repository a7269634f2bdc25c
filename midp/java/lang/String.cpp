#include "java/lang/String.h"

#include <cstring>

namespace java::lang {

namespace {
std::int32_t unitCount(const char16_t* text) {
    std::int32_t n = 0;
    while (text[n])
        ++n;
    return n;
}
} // namespace

String::String() : String(u"", 0) {}

String::String(const char16_t* text) : String(text, unitCount(text)) {}

String::String(const char16_t* units, std::int32_t count) : length_(count), units_(new char16_t[count + 1]), hash_(0) {
    std::memcpy(units_, units, sizeof(char16_t) * static_cast<std::size_t>(count));
    units_[count] = 0;
}

String::~String() { delete[] units_; }

bool String::instanceOf(ClassId id) { return id == CLASS_ID || Object::instanceOf(id); }

void* String::queryInterface(ClassId id) { return id == CLASS_ID ? this : Object::queryInterface(id); }

} // namespace java::lang

#pragma once
// Immutable UTF-16 text with its length and a cached hash. The unit block always
// holds length + 1 units, the last one 0. Every operation that makes text returns a
// new string, even when the text is unchanged.
//
// 0 units may sit inside a string (from the counted and byte constructors): the
// comparing operations use the length, the scanning ones (indexOf, append to a
// buffer) stop at the first 0 unit.
//
// Indices are the caller's to keep in range; checked builds abort on a bad index or
// a null operand, release builds do not test them.
//
// fromUtf8 and toUtf8 convert at the platform boundary (file names, fonts, console):
// surrogate pairs become four-byte forms and back, unpaired surrogates and malformed
// UTF-8 become U+FFFD. Concatenation (operator+) is declared at the end and goes
// through StringBuffer.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Character.h"
#include "java/lang/Object.h"

namespace java::lang {

class String final : public Object {
public:
    static constexpr ClassId CLASS_ID = 2;

    String();
    // The units before the first 0 unit of `text`.
    String(const char16_t* text);
    // Exactly `count` units, 0 units among them included.
    String(const char16_t* units, std::int32_t count);
    String(com::velmora::memory::Reference<String> other);
    // `count` units, one per byte from `offset`, read as Latin-1.
    String(com::velmora::memory::ArrayReference<std::int8_t> bytes, std::int32_t offset, std::int32_t count);
    ~String() override;
    String(const String&) = delete;
    String& operator=(const String&) = delete;

    static com::velmora::memory::Reference<String> fromUtf8(std::string_view text);
    std::string toUtf8() const;

    bool equals(com::velmora::memory::Reference<Object> other) override;
    virtual bool equals(com::velmora::memory::Reference<String> other);
    virtual bool equals(const char16_t* text);
    bool equals(std::nullptr_t) { return false; }
    bool instanceOf(ClassId id) override;
    // 31 * h + unit over the units, wrapping; cached unless it comes out 0.
    int hashCode() override;
    void* queryInterface(ClassId id) override;

    std::int32_t length() const { return length_; }
    // Index length gives the terminating 0 unit.
    char16_t charAt(std::int32_t index) const {
        KROX_CHECK_INDEX(index, length_ + 1);
        return units_[index];
    }
    // The unit block: length units and the terminating 0.
    const char16_t* units() const { return units_; }

    static std::int32_t wstrlen(const char16_t* text);

    // -1 when not found before the first 0 unit. A negative start counts as 0.
    std::int32_t indexOf(char16_t unit) const;
    std::int32_t indexOf(char16_t unit, std::int32_t start) const;
    // An empty needle is never found.
    std::int32_t indexOf(com::velmora::memory::Reference<String> needle) const;
    std::int32_t indexOf(com::velmora::memory::Reference<String> needle, std::int32_t start) const;
    std::int32_t indexOf(const char16_t* needle) const;

    bool startsWith(com::velmora::memory::Reference<String> prefix) const;
    bool endsWith(const char16_t* suffix) const;

    com::velmora::memory::Reference<String> substring(std::int32_t begin, std::int32_t end) const;
    com::velmora::memory::Reference<String> substring(std::int32_t begin) const;
    // Without the leading and trailing units at or below U+0020.
    com::velmora::memory::Reference<String> trim() const;
    // Latin-1 upper case (Character::toUpperCase) unit by unit.
    com::velmora::memory::Reference<String> toUpperCase() const;

    static com::velmora::memory::Reference<String> valueOf(std::int32_t value);
    static com::velmora::memory::Reference<String> valueOf(char16_t unit);
    // One unit, as for char16_t (see CharacterUnit).
    template <CharacterUnit C> static com::velmora::memory::Reference<String> valueOf(C unit) {
        return valueOf(Character::unitOf(unit));
    }

private:
    std::int32_t length_;
    char16_t* units_;
    std::int32_t hash_;
};

// Concatenation; string operands must not be null. The int forms print in decimal.
com::velmora::memory::Reference<String> operator+(com::velmora::memory::Reference<String> left,
                                                  com::velmora::memory::Reference<String> right);
com::velmora::memory::Reference<String> operator+(com::velmora::memory::Reference<String> left,
                                                  std::int32_t right);
com::velmora::memory::Reference<String> operator+(com::velmora::memory::Reference<String> left,
                                                  char16_t right);
com::velmora::memory::Reference<String> operator+(char16_t left,
                                                  com::velmora::memory::Reference<String> right);
// One unit, as for char16_t (see CharacterUnit).
template <CharacterUnit C>
com::velmora::memory::Reference<String> operator+(com::velmora::memory::Reference<String> left, C right) {
    return std::move(left) + Character::unitOf(right);
}
template <CharacterUnit C>
com::velmora::memory::Reference<String> operator+(C left, com::velmora::memory::Reference<String> right) {
    return Character::unitOf(left) + std::move(right);
}
namespace detail {
com::velmora::memory::Reference<String> concatenateBool(com::velmora::memory::Reference<String> left,
                                                        bool right);
}
// Exactly bool: a pointer or a literal must not turn into "true" silently.
template <class B>
requires std::same_as<B, bool> com::velmora::memory::Reference<String>
operator+(com::velmora::memory::Reference<String> left, B right) {
    return detail::concatenateBool(std::move(left), right);
}

} // namespace java::lang

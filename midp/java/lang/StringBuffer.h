#pragma once
// Growable UTF-16 text, edited in place. Appending past the capacity at least doubles
// it (see grow), so runs of single-unit appends cost amortised constant time. No
// terminator is kept: units at and beyond length hold whatever they held before.
//
// Operations that return a buffer return this one (one more count), so appends chain.
// Offsets, indices and counts are the caller's to keep in range; checked builds abort
// on a bad one or a null operand, release builds do not test them.

#include <concepts>
#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Character.h"
#include "java/lang/Object.h"

namespace java::lang {

class String;

class StringBuffer : public Object {
public:
    explicit StringBuffer(std::int32_t capacity);
    // Capacity is the string's length + 16.
    explicit StringBuffer(com::velmora::memory::Reference<String> text);
    ~StringBuffer() override;
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;

    // A new string of the first length units.
    com::velmora::memory::Reference<String> toString() override;

    std::int32_t length() const { return length_; }
    std::int32_t capacity() const { return capacity_; }
    char16_t charAt(std::int32_t index) const {
        KROX_CHECK_INDEX(index, length_);
        return units_[index];
    }
    // The first length units; valid until the buffer is next changed.
    const char16_t* units() const { return units_; }
    // Shortening keeps the units beyond; lengthening fills the new units with 0.
    void setLength(std::int32_t n);
    // Removes the units from start up to end.
    void delete_kw(std::int32_t start, std::int32_t end);

    com::velmora::memory::Reference<StringBuffer> insert(std::int32_t offset, const char16_t* units,
                                                         std::int32_t count);
    com::velmora::memory::Reference<StringBuffer> insert(std::int32_t offset,
                                                         com::velmora::memory::Reference<String> text);

    com::velmora::memory::Reference<StringBuffer> append(const char16_t* units, std::int32_t count);
    // The units before the first 0 unit; a null pointer appends "null".
    com::velmora::memory::Reference<StringBuffer> append(const char16_t* text);
    // Exactly bool: a pointer must not turn into "true" silently.
    template <class B>
    requires std::same_as<B, bool> com::velmora::memory::Reference<StringBuffer> append(B value) {
        return value ? append(u"true", 4) : append(u"false", 5);
    }
    com::velmora::memory::Reference<StringBuffer> append(std::int32_t value);
    // The string's units before its first 0 unit; a null reference appends "null".
    com::velmora::memory::Reference<StringBuffer> append(com::velmora::memory::Reference<String> text);
    com::velmora::memory::Reference<StringBuffer> append(com::velmora::memory::Reference<StringBuffer> other);
    com::velmora::memory::Reference<StringBuffer> append(char16_t unit);
    // One unit, as for char16_t (see CharacterUnit).
    template <CharacterUnit C> com::velmora::memory::Reference<StringBuffer> append(C unit) {
        return append(Character::unitOf(unit));
    }

private:
    // Makes room for `extra` more units: doubles the capacity, or doubles and adds
    // `extra` when doubling alone would not reach length + extra.
    void grow(std::int32_t extra);

    std::int32_t length_;
    std::int32_t capacity_;
    char16_t* units_;
};

} // namespace java::lang

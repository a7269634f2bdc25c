/*
 * Keeps length_ units in use within a block of capacity_ units, growing the block through grow()
 * before any write that would pass its end. append and insert return this buffer so calls can
 * chain, and toString copies the used units into a new String.
 */
#include "java/lang/StringBuffer.h"

#include <cstring>

#include "java/lang/String.h"

using com::velmora::memory::Reference;

namespace java::lang {

namespace {
std::size_t bytesOf(std::int32_t units) {
    return sizeof(char16_t) * static_cast<std::size_t>(units);
}
} // namespace

StringBuffer::StringBuffer(std::int32_t capacity) : length_(0), capacity_(capacity), units_(nullptr) {
    KROX_ASSERT(capacity >= 0, "negative buffer capacity");
    // The () zero-fills the block, so a new buffer's units all start as 0.
    units_ = new char16_t[static_cast<std::size_t>(capacity)]();
}

StringBuffer::StringBuffer(Reference<String> text) : length_(0), capacity_(0), units_(nullptr) {
    KROX_CHECK_NOT_NULL(text.get());
    length_ = text->length();
    // 16 spare units let short appends skip a reallocation.
    capacity_ = length_ + 16;
    units_ = new char16_t[static_cast<std::size_t>(capacity_)]();
    std::memcpy(units_, text->units(), bytesOf(length_));
}

StringBuffer::~StringBuffer() {
    delete[] units_;
}

Reference<String> StringBuffer::toString() {
    return new String(units_, length_);
}

void StringBuffer::grow(std::int32_t extra) {
    std::int64_t required = static_cast<std::int64_t>(length_) + extra;
    if (required <= capacity_)
        return;
    // Doubles the capacity, adding `extra` when doubling falls short: capacity 16, length 10 and
    // extra 30 need 40, so 32 + 30 = 62; from capacity 0 the new capacity is just `extra`.
    std::int64_t capacity = 2 * static_cast<std::int64_t>(capacity_);
    if (required >= capacity)
        capacity += extra;
    KROX_ASSERT(capacity <= INT32_MAX, "buffer capacity overflow");
    auto* units = new char16_t[static_cast<std::size_t>(capacity)]();
    // Only the used units are copied; the rest of the new block stays 0.
    std::memcpy(units, units_, bytesOf(length_));
    delete[] units_;
    units_ = units;
    capacity_ = static_cast<std::int32_t>(capacity);
}

void StringBuffer::setLength(std::int32_t n) {
    KROX_ASSERT(n >= 0, "negative buffer length");
    if (n <= length_) {
        length_ = n;
        return;
    }
    grow(n - length_);
    // A shrink leaves old units past length_, so a later extension zeroes them instead of
    // uncovering them.
    std::memset(units_ + length_, 0, bytesOf(n - length_));
    length_ = n;
}

void StringBuffer::delete_kw(std::int32_t start, std::int32_t end) {
    // An empty range returns before the range check, so equal indices pass even outside the
    // buffer.
    if (start == end)
        return;
    KROX_CHECK_RANGE(start, end, length_);
    // memmove because source and destination overlap when the tail slides left.
    std::memmove(units_ + start, units_ + end, bytesOf(length_ - end));
    length_ -= end - start;
}

Reference<StringBuffer> StringBuffer::insert(std::int32_t offset, const char16_t* units, std::int32_t count) {
    // A zero or negative count returns before the null and range checks.
    if (count <= 0)
        return this;
    KROX_CHECK_NOT_NULL(units);
    KROX_CHECK_RANGE(offset, offset, length_);
    grow(count);
    // Inserting 3 units at 2 in "abcd" moves "cd" to indices 5..6, then the new units fill 2..4.
    std::memmove(units_ + offset + count, units_ + offset, bytesOf(length_ - offset));
    std::memcpy(units_ + offset, units, bytesOf(count));
    length_ += count;
    return this;
}

Reference<StringBuffer> StringBuffer::insert(std::int32_t offset, Reference<String> text) {
    KROX_CHECK_NOT_NULL(text.get());
    return insert(offset, text->units(), text->length());
}

Reference<StringBuffer> StringBuffer::append(const char16_t* units, std::int32_t count) {
    KROX_ASSERT(count >= 0, "negative append count");
    KROX_ASSERT(count == 0 || units != nullptr, "null unit buffer");
    grow(count);
    if (count > 0)
        std::memcpy(units_ + length_, units, bytesOf(count));
    length_ += count;
    return this;
}

Reference<StringBuffer> StringBuffer::append(const char16_t* text) {
    if (!text)
        return append(u"null", 4);
    return append(text, String::wstrlen(text));
}

Reference<StringBuffer> StringBuffer::append(std::int32_t value) {
    return append(String::valueOf(value));
}

Reference<StringBuffer> StringBuffer::append(Reference<String> text) {
    if (!text)
        return append(u"null", 4);
    // wstrlen stops at the text's first 0 unit, so units after it are not appended.
    return append(text->units(), String::wstrlen(text->units()));
}

Reference<StringBuffer> StringBuffer::append(Reference<StringBuffer> other) {
    KROX_CHECK_NOT_NULL(other.get());
    // Self-append copies out of the block that grow() replaces.
    if (other.get() == this) {
        Reference<String> copy = toString();
        return append(copy->units(), copy->length());
    }
    return append(other->units_, other->length_);
}

Reference<StringBuffer> StringBuffer::append(char16_t unit) {
    grow(1);
    units_[length_++] = unit;
    return this;
}

} // namespace java::lang

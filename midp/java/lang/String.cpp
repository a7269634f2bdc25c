/*
 * Implements string storage, the UTF-8 bridge and the comparing, searching and slicing operations.
 * Every constructor copies its input into a fresh block of length + 1 units ending in 0. That
 * terminator lets the scanning loops stop on a 0 unit without a length test, while equals,
 * startsWith and the copying constructors go by length_.
 */
#include "java/lang/String.h"

#include <cstring>

#include "java/lang/Character.h"
#include "java/lang/Integer.h"
#include "java/lang/StringBuffer.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace java::lang {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i past it. A malformed sequence
// gives one U+FFFD per maximal ill-formed prefix (the Unicode recommendation): the
// second byte's allowed range depends on the lead, which rules out overlong forms,
// encoded surrogates and values beyond U+10FFFF without decoding them first.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // C0 and C1 would only give overlong two-byte forms, and bytes 80..BF and F5..FF cannot start
    // a sequence, so all of these fall to the final branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
        // surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return kReplacement;
    }
    // The lead keeps 5, 4 or 3 payload bits: for é, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
    // 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size())
            return kReplacement;
        unsigned char next = byte(i);
        // On a bad byte i stays on it, so that byte starts the next sequence and the broken prefix
        // costs one U+FFFD.
        if (k == 0 ? (next < low || next > high) : (next & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

} // namespace

String::String() : String(u"", 0) {}

String::String(const char16_t* text) : String(text, wstrlen(text)) {}

String::String(const char16_t* units, std::int32_t count) : length_(count), units_(nullptr), hash_(0) {
    KROX_ASSERT(count >= 0, "negative string length");
    KROX_ASSERT(count == 0 || units != nullptr, "null unit buffer");
    // One extra unit holds the terminating 0, so even an empty string has a readable units()[0].
    units_ = new char16_t[static_cast<std::size_t>(count) + 1];
    if (count > 0)
        std::memcpy(units_, units, sizeof(char16_t) * static_cast<std::size_t>(count));
    units_[count] = 0;
}

// Copies by length_, so 0 units inside `other` survive; `other` is dereferenced and must not be
// null.
String::String(Reference<String> other) : String(other->units_, other->length_) {}

String::String(ArrayReference<std::int8_t> bytes, std::int32_t offset, std::int32_t count)
    : length_(count), units_(nullptr), hash_(0) {
    KROX_CHECK_NOT_NULL(bytes.get());
    // The end is summed in 64 bits so a large offset plus count cannot wrap past the check.
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, bytes->length);
    units_ = new char16_t[static_cast<std::size_t>(count) + 1];
    for (std::int32_t i = 0; i < count; ++i)
        units_[i] = static_cast<std::uint8_t>(bytes->elements[offset + i]);
    units_[count] = 0;
}

String::~String() {
    delete[] units_;
}

Reference<String> String::fromUtf8(std::string_view text) {
    // Reserving the byte count suffices: no code point takes more UTF-16 units than UTF-8 bytes.
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = decodeUtf8(text, i);
        if (c >= 0x10000) {
            // U+1F600 becomes 0xF600, split into D800 | 0x3D = D83D and DC00 | 0x200 = DE00.
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 | (c >> 10));
            units += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return new String(units.data(), static_cast<std::int32_t>(units.size()));
}

std::string String::toUtf8() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(length_));
    for (std::int32_t i = 0; i < length_; ++i) {
        char32_t u = units_[i];
        // A high surrogate counts as a pair only when the next unit is low: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (isHighSurrogate(u) && i + 1 < length_ && isLowSurrogate(units_[i + 1])) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units_[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool String::equals(Reference<Object> other) {
    // The id test comes first, so the queryInterface call below always yields a String part.
    if (!other || !other->instanceOf(CLASS_ID))
        return false;
    auto* text = static_cast<String*>(other->queryInterface(CLASS_ID));
    // memcmp over length_ units also compares 0 units inside the strings.
    return text->length_ == length_ &&
           std::memcmp(text->units_, units_, sizeof(char16_t) * static_cast<std::size_t>(length_)) == 0;
}

bool String::equals(Reference<String> other) {
    return equals(Reference<Object>(other));
}

bool String::equals(const char16_t* text) {
    KROX_CHECK_NOT_NULL(text);
    // The pointer's text is copied into a temporary String and compared as one.
    return equals(Reference<String>(new String(text)));
}

bool String::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

int String::hashCode() {
    // A hash of 0, as the empty string gives, is not cached and is recomputed on every call.
    if (hash_ != 0)
        return hash_;
    std::uint32_t h = 0;
    for (std::int32_t i = 0; i < length_; ++i)
        h = 31 * h + units_[i];
    hash_ = static_cast<std::int32_t>(h);
    return hash_;
}

void* String::queryInterface(ClassId id) {
    return id == CLASS_ID ? this : Object::queryInterface(id);
}

std::int32_t String::wstrlen(const char16_t* text) {
    KROX_CHECK_NOT_NULL(text);
    std::int32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

std::int32_t String::indexOf(char16_t unit) const {
    return indexOf(unit, 0);
}

std::int32_t String::indexOf(char16_t unit, std::int32_t start) const {
    if (start < 0)
        start = 0;
    if (start > length_)
        return -1;
    // A start of length_ reads the terminator and ends at once; searching for unit 0 never
    // matches, since the loop stops before comparing it.
    for (std::int32_t i = start; units_[i] != 0; ++i) {
        if (units_[i] == unit)
            return i;
    }
    return -1;
}

std::int32_t String::indexOf(Reference<String> needle) const {
    return indexOf(needle, 0);
}

std::int32_t String::indexOf(Reference<String> needle, std::int32_t start) const {
    KROX_CHECK_NOT_NULL(needle.get());
    if (start < 0)
        start = 0;
    if (start > length_)
        return -1;
    const char16_t* pattern = needle->units_;
    // The text's own terminator differs from any unit of a non-empty needle, so the
    // inner loop never runs past it; an empty needle's first unit is 0 and never
    // matches before the end.
    for (std::int32_t p = start; units_[p] != 0; ++p) {
        if (units_[p] != pattern[0])
            continue;
        std::int32_t k = 1;
        while (pattern[k] != 0 && pattern[k] == units_[p + k])
            ++k;
        if (pattern[k] == 0)
            return p;
    }
    return -1;
}

std::int32_t String::indexOf(const char16_t* needle) const {
    return indexOf(Reference<String>(new String(needle)), 0);
}

bool String::startsWith(Reference<String> prefix) const {
    KROX_CHECK_NOT_NULL(prefix.get());
    if (prefix->length_ > length_)
        return false;
    return std::memcmp(prefix->units_, units_,
                       sizeof(char16_t) * static_cast<std::size_t>(prefix->length_)) == 0;
}

bool String::endsWith(const char16_t* suffix) const {
    std::int32_t n = wstrlen(suffix);
    if (n > length_)
        return false;
    // Compares the last n units; an empty suffix always matches.
    return std::memcmp(suffix, units_ + (length_ - n), sizeof(char16_t) * static_cast<std::size_t>(n)) == 0;
}

Reference<String> String::substring(std::int32_t begin, std::int32_t end) const {
    KROX_CHECK_RANGE(begin, end, length_);
    return new String(units_ + begin, end - begin);
}

Reference<String> String::substring(std::int32_t begin) const {
    return substring(begin, length_);
}

Reference<String> String::trim() const {
    std::int32_t start = 0;
    // "  ab " gives start 2 and end 3, hence substring(2, 4) = "ab"; an all-blank text leaves
    // start past end and yields an empty string.
    while (start < length_ && units_[start] <= u' ')
        ++start;
    std::int32_t end = length_ - 1;
    while (end >= start && units_[end] <= u' ')
        --end;
    if (start > end)
        return new String();
    return substring(start, end + 1);
}

Reference<String> String::toUpperCase() const {
    Reference<String> upper(new String(units_, length_));
    for (std::int32_t i = 0; i < length_; ++i)
        upper->units_[i] = Character::toUpperCase(units_[i]);
    return upper;
}

Reference<String> String::valueOf(std::int32_t value) {
    return Integer::toString(value, 10);
}

Reference<String> String::valueOf(char16_t unit) {
    Reference<StringBuffer> buffer(new StringBuffer(1));
    buffer->append(unit);
    return buffer->toString();
}

} // namespace java::lang

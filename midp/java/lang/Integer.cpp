/*
 * Boxes an int and converts between ints and text; the instance methods narrow or widen the stored
 * value, and the static forms default to radix 10 and do the digit work.
 */
#include "java/lang/Integer.h"

#include "java/lang/Character.h"
#include "java/lang/String.h"

using com::velmora::memory::Reference;

namespace java::lang {

Reference<String> Integer::toString() {
    return toString(value, 10);
}

// Keeps the low 8 bits: 300 gives 44.
std::int8_t Integer::byteValue() {
    return static_cast<std::int8_t>(value);
}

double Integer::doubleValue() {
    return value;
}

// Values above 2^24 round: 16777217 becomes 16777216.
float Integer::floatValue() {
    return static_cast<float>(value);
}

std::int32_t Integer::intValue() {
    return value;
}

std::int64_t Integer::longValue() {
    return value;
}

std::int16_t Integer::shortValue() {
    return static_cast<std::int16_t>(value);
}

Reference<String> Integer::toString(std::int32_t value) {
    return toString(value, 10);
}

Reference<String> Integer::toString(std::int32_t value, std::int32_t radix) {
    if (radix < 2 || radix > 36)
        radix = 10;
    // The magnitude as unsigned, so the most negative int needs no special case.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // 34 units hold the longest text: the 32 binary digits of the most negative int plus '-'.
    char16_t text[34];
    int start = 34;
    do {
        // Digits are written right to left: -255 in radix 16 puts 'f', 'f', then '-', giving
        // "-ff".
        text[--start] = Character::digits[magnitude % static_cast<std::uint32_t>(radix)];
        magnitude /= static_cast<std::uint32_t>(radix);
    } while (magnitude > 0);
    if (value < 0)
        text[--start] = u'-';
    return new String(text + start, 34 - start);
}

std::int32_t Integer::parseInt(Reference<String> text) {
    return parseInt(text, 10);
}

std::int32_t Integer::parseInt(Reference<String> text, std::int32_t radix) {
    KROX_CHECK_NOT_NULL(text.get());
    // On empty text charAt(0) is the terminator, so the result is 0.
    bool negative = text->charAt(0) == u'-';
    std::uint32_t value = 0;
    for (std::int32_t i = negative ? 1 : 0; i < text->length(); ++i) {
        char16_t unit = Character::toLowerCase(text->charAt(i));
        std::uint32_t digit;
        if (unit >= u'0' && unit <= u'9')
            digit = unit - u'0';
        else if (unit >= u'a' && unit <= u'z')
            digit = unit - u'a' + 10;
        else
            break;
        // The sum wraps modulo 2^32: "4294967297" gives 1, and "12x" stops at 'x' and gives 12.
        value = value * static_cast<std::uint32_t>(radix) + digit;
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

} // namespace java::lang

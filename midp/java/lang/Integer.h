#pragma once
// The boxed int and the conversions between ints and text in radix 2..36.
//
// parseInt takes an optional leading '-' and then digits and Latin letters ('a'/'A'
// is 10 ... 'z'/'Z' is 35), accumulating value * radix + digit with 32-bit
// wrap-around. A letter is not tested against the radix; any other unit (blank, '+',
// punctuation) ends the number, which is the value of the digits before it. So every
// text gives a number, and decimal text in range gives its value.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::lang {

class String;

class Integer : public Object {
public:
    explicit Integer(std::int32_t value) : value(value) {}

    // The decimal text of the value.
    com::velmora::memory::Reference<String> toString() override;
    virtual std::int8_t byteValue();
    virtual double doubleValue();
    virtual float floatValue();
    virtual std::int32_t intValue();
    virtual std::int64_t longValue();
    virtual std::int16_t shortValue();

    static com::velmora::memory::Reference<String> toString(std::int32_t value);
    // Radix below 2 or above 36 prints in decimal; letters in lower case.
    static com::velmora::memory::Reference<String> toString(std::int32_t value, std::int32_t radix);
    static std::int32_t parseInt(com::velmora::memory::Reference<String> text);
    static std::int32_t parseInt(com::velmora::memory::Reference<String> text, std::int32_t radix);

    const std::int32_t value;
};

} // namespace java::lang

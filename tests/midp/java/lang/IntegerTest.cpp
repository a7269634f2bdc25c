/*
 * Tests the integer, short, character and math helpers. They cover radix formatting and parsing,
 * truncation when boxed values narrow, case mapping limited to Latin-1, and the edge cases of abs.
 */
#include "java/lang/Integer.h"

#include <gtest/gtest.h>

#include "java/lang/Character.h"
#include "java/lang/Math.h"
#include "java/lang/Short.h"
#include "java/lang/String.h"
#include "support/Strings.h"

using com::velmora::memory::Reference;
using java::lang::Character;
using java::lang::Integer;
using java::lang::Math;
using java::lang::Short;
using krox::test::str;
using krox::test::units;

namespace {

TEST(IntegerTest, ToStringInAnyRadix) {
    struct Case {
        int value;
        int radix;
        const char16_t* text;
    } cases[] = {
        {255, 16, u"ff"},
        {-255, 16, u"-ff"},
        {0, 2, u"0"},
        {0, 36, u"0"},
        {5, 1, u"5"},
        {123, 37, u"123"},
        {-7, -3, u"-7"},
        {35, 36, u"z"},
        {36, 36, u"10"},
        {INT32_MAX, 10, u"2147483647"},
        {INT32_MIN, 10, u"-2147483648"},
        {INT32_MIN, 2, u"-10000000000000000000000000000000"},
        {INT32_MIN, 16, u"-80000000"},
        {INT32_MIN, 36, u"-zik0zk"},
        {-1, 2, u"-1"},
        {INT32_MAX, 2, u"1111111111111111111111111111111"},
    };
    // The cases show that radixes 1, 37 and -3 fall back to decimal, and that INT32_MIN formats in
    // full in radixes 2, 16 and 36.
    for (const Case& c : cases)
        EXPECT_EQ(units(Integer::toString(c.value, c.radix)), c.text) << c.value << " radix " << c.radix;
    EXPECT_EQ(units(Integer::toString(-90)), u"-90");
    EXPECT_EQ(units(Reference<Integer>(new Integer(77))->toString()), u"77");
}

// Parsing never fails. An empty text or a lone '-' gives 0, and values wrap in 32 bits, so
// 4294967297 gives 1. Letters count from 10 whatever the radix, so "1a" in radix 10 is 1 * 10 + 10
// = 20. The first unit that is neither a digit nor an ASCII letter ends the number, and a leading
// '+' or space gives 0.
TEST(IntegerTest, ParseInt) {
    struct Case {
        const char16_t* text;
        int radix;
        int value;
    } cases[] = {
        {u"-123", 10, -123},
        {u"7F", 16, 127},
        {u"ff", 16, 255},
        {u"", 10, 0},
        {u"-", 10, 0},
        {u"0", 10, 0},
        {u"2147483647", 10, INT32_MAX},
        {u"-2147483648", 10, INT32_MIN},
        {u"zik0zj", 36, INT32_MAX},
        {u"-11", 2, -3},
        // Overflow wraps in 32 bits.
        {u"2147483648", 10, INT32_MIN},
        {u"4294967297", 10, 1},
        // Letters are not tested against the radix.
        {u"1a", 10, 20},
        {u"\u00c9", 10, 0}, // neither digit nor ASCII letter, even after lower-casing
        // Any other unit ends the number.
        {u"12 ", 10, 12},
        {u"42\r", 10, 42},
        {u"+5", 10, 0},
        {u" 5", 10, 0},
        {u"-3.5", 10, -3},
    };
    for (const Case& c : cases) {
        std::u16string t(c.text);
        EXPECT_EQ(Integer::parseInt(str(c.text), c.radix), c.value) << std::string(t.begin(), t.end());
    }
    EXPECT_EQ(Integer::parseInt(str(u"-0042")), -42);
    // parseShort keeps the low 16 bits: 0x12345 becomes 0x2345, and "ffff" (65535) becomes -1.
    EXPECT_EQ(Short::parseShort(str(u"12345"), 16), 0x2345);
    EXPECT_EQ(Short::parseShort(str(u"ffff"), 16), -1);
    EXPECT_EQ(Short::parseShort(str(u"-300"), 10), -300);
}

TEST(IntegerTest, BoxedValues) {
    Reference<Integer> i(new Integer(0x12345680));
    EXPECT_EQ(i->intValue(), 0x12345680);
    // The low byte of 0x12345680 is 0x80, which is -128 when signed.
    EXPECT_EQ(i->byteValue(), -128);
    EXPECT_EQ(i->shortValue(), 0x5680);
    EXPECT_EQ(i->longValue(), 0x12345680);
    // 0x12345680 equals 305419904, which both double and float hold exactly.
    EXPECT_EQ(i->doubleValue(), 305419904.0);
    EXPECT_EQ(i->floatValue(), 305419904.0f);
    EXPECT_EQ(Reference<Integer>(new Integer(-1))->longValue(), -1);
    EXPECT_FALSE(i->instanceOf(2));
}

// Only Latin-1 letters change case. U+00DF and U+00FF keep their case, as do the signs U+00D7 and
// U+00F7, while units from U+0100 up are left unchanged.
TEST(CharacterTest, Latin1CaseMappings) {
    struct Case {
        char16_t unit, lower, upper;
    } cases[] = {
        {u'Q', u'q', u'Q'},       {u'q', u'q', u'Q'},       {u'1', u'1', u'1'},
        {0x00C9, 0x00E9, 0x00C9}, {0x00E9, 0x00E9, 0x00C9}, {0x00DF, 0x00DF, 0x00DF},
        {0x00FF, 0x00FF, 0x00FF}, {0x00D7, 0x00D7, 0x00D7}, {0x00F7, 0x00F7, 0x00F7}, // signs, not letters
        {0x00C0, 0x00E0, 0x00C0}, {0x00DE, 0x00FE, 0x00DE}, {u'@', u'@', u'@'},
        {u'[', u'[', u'['},       {0x0100, 0x0100, 0x0100}, {0x0430, 0x0430, 0x0430},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Character::toLowerCase(c.unit), c.lower) << std::hex << int(c.unit);
        EXPECT_EQ(Character::toUpperCase(c.unit), c.upper) << std::hex << int(c.unit);
    }
    // The digit table maps values 0 to 35 to '0' through 'z', the same table used by radix
    // formatting.
    EXPECT_EQ(Character::digits[0], u'0');
    EXPECT_EQ(Character::digits[35], u'z');
}

TEST(MathTest, Functions) {
    EXPECT_EQ(Math::abs(-7), 7);
    EXPECT_EQ(Math::abs(7), 7);
    // The negation of INT32_MIN overflows back to INT32_MIN, so abs returns it unchanged.
    EXPECT_EQ(Math::abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(Math::max(-1, 3), 3);
    EXPECT_EQ(Math::min(-1, 3), -1);
    EXPECT_EQ(Math::sqrt(2.25), 1.5);
}

} // namespace

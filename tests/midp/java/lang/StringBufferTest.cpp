/*
 * Tests the growable UTF-16 buffer and the String concatenation built on it. A buffer made from a
 * String gets 16 units of spare capacity. The tests cover the capacity growth rule, setLength,
 * delete_kw and insert, and the append overloads, including null operands and appending a buffer
 * to itself. Under KROX_CHECKS, death tests fix the abort messages for bad indices and null
 * operands. The last test shows each character type adding one unit while int prints as digits.
 */
#include "java/lang/StringBuffer.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <typeinfo>

#include "java/lang/String.h"
#include "support/Strings.h"

using com::velmora::memory::Reference;
using java::lang::String;
using java::lang::StringBuffer;
using krox::test::str;
using krox::test::units;

namespace {

// Reads the buffer through toString into a std::u16string so tests can compare against literals.
std::u16string text(const Reference<StringBuffer>& b) {
    return units(b->toString());
}

TEST(StringBufferTest, ConstructionAndToString) {
    Reference<StringBuffer> b(new StringBuffer(str(u"abc")));
    EXPECT_EQ(b->length(), 3);
    // Capacity is length plus 16: for "abc", 3 + 16 = 19.
    EXPECT_EQ(b->capacity(), 19);
    EXPECT_EQ(text(b), u"abc");
    Reference<StringBuffer> empty(new StringBuffer(0));
    EXPECT_EQ(empty->capacity(), 0);
    EXPECT_EQ(text(empty), u"");
}

TEST(StringBufferTest, GrowthRule) {
    // The cases follow one rule when the needed length exceeds capacity. The new capacity is
    // double the old one if that is larger than the need, otherwise double plus the units being
    // appended. For example, 4 full plus 4 needs 8, and double is only 8, so 8 + 4 = 12; 4 plus 5
    // gives 8 + 5 = 13.
    struct Case {
        int capacity;
        int fill;  // units appended first
        int extra; // units appended then
        int grown; // capacity after
    } cases[] = {
        {16, 16, 1, 32},               // doubling is enough
        {4, 4, 4, 12},                 // required equals double: double + extra
        {4, 4, 5, 13},   {4, 2, 2, 4}, // fits
        {0, 0, 1, 1},    {1, 1, 1, 3}, // the second unit into a capacity of 1
    };
    for (const Case& c : cases) {
        Reference<StringBuffer> b(new StringBuffer(c.capacity));
        // Fill and extra are separate appends, so only the second one can force growth.
        b->append(std::u16string(static_cast<std::size_t>(c.fill), u'a').c_str(), c.fill);
        b->append(std::u16string(static_cast<std::size_t>(c.extra), u'b').c_str(), c.extra);
        // The streamed triple identifies the failing case.
        EXPECT_EQ(b->capacity(), c.grown) << c.capacity << "+" << c.fill << "+" << c.extra;
        EXPECT_EQ(b->length(), c.fill + c.extra);
    }
}

TEST(StringBufferTest, SetLength) {
    Reference<StringBuffer> b(new StringBuffer(str(u"abc")));
    // setLength(0) empties the text, so the next append writes from index 0.
    b->setLength(0);
    b->append(u"xy");
    EXPECT_EQ(text(b), u"xy");

    Reference<StringBuffer> c(new StringBuffer(2));
    c->append(u"ab");
    // Shrinking to 1 leaves "b" in storage. Lengthening to 5 must zero it rather than expose it.
    c->setLength(1);
    c->setLength(5); // lengthening zeroes the old text beyond the length
    EXPECT_EQ(text(c), (std::u16string{u'a', 0, 0, 0, 0}));
    // Lengthening past capacity 2 has to grow the store to at least 5.
    EXPECT_GE(c->capacity(), 5);
}

TEST(StringBufferTest, DeleteAndInsert) {
    Reference<StringBuffer> b(new StringBuffer(str(u"abcde")));
    // delete_kw removes the half-open range [1,3), here "bc". (2,2) removes nothing, and (0,
    // length) clears the text.
    b->delete_kw(1, 3);
    EXPECT_EQ(text(b), u"ade");
    b->delete_kw(2, 2);
    EXPECT_EQ(text(b), u"ade");
    b->delete_kw(0, 3);
    EXPECT_EQ(text(b), u"");

    struct Case {
        int offset;
        const char16_t* expected;
    } cases[] = {{0, u"xyabc"}, {1, u"axybc"}, {3, u"abcxy"}};
    for (const Case& c : cases) {
        // Capacity 3 holds "abc" exactly, so every insert of "xy" has to grow.
        Reference<StringBuffer> s(new StringBuffer(3));
        s->append(u"abc");
        Reference<StringBuffer> same = s->insert(c.offset, str(u"xy"));
        // insert returns the same buffer, which allows chaining.
        EXPECT_EQ(same.get(), s.get());
        EXPECT_EQ(text(s), c.expected);
        // Zero units, given either by count or as an empty String, leave the text unchanged.
        s->insert(1, u"zz", 0);
        s->insert(1, str(u""));
        EXPECT_EQ(text(s), c.expected);
    }
}

TEST(StringBufferTest, AppendForms) {
    Reference<StringBuffer> b(new StringBuffer(0));
    // Each append returns the buffer. Booleans print as words, ints as signed decimal, and a
    // char16_t as one unit.
    b->append(str(u"s"))->append(u"t")->append(true)->append(false)->append(-42)->append(u'!');
    // A null String reference and a null pointer each append "null"; an empty String adds nothing.
    b->append(Reference<String>())->append(static_cast<const char16_t*>(nullptr))->append(str(u""));
    b->append(str(std::u16string{u'c', 0, u'd'})); // stops at the inner 0
    EXPECT_EQ(text(b), u"sttruefalse-42!nullnullc");

    Reference<StringBuffer> other(new StringBuffer(str(u"tail")));
    other->setLength(2);
    b->setLength(0);
    // Only the first length() units of the other buffer are copied, "ta" and not the stale "il".
    b->append(other);
    EXPECT_EQ(text(b), u"ta");
    b->append(b); // appending itself copies before growing
    EXPECT_EQ(text(b), u"tata");
    // Index 3 is the last unit of the doubled text, so the copied half landed past the old end.
    EXPECT_EQ(b->charAt(3), u'a');
}

TEST(StringBufferTest, Concatenation) {
    using java::lang::operator+;
    EXPECT_EQ(units(str(u"a") + str(u"b")), u"ab");
    EXPECT_EQ(units(str(u"") + str(u"")), u"");
    // INT32_MIN is the one int whose negation overflows, and it still prints in full.
    EXPECT_EQ(units(str(u"n=") + -5), u"n=-5");
    EXPECT_EQ(units(str(u"n=") + INT32_MIN), u"n=-2147483648");
    // A char16_t adds one unit on either side of the String.
    EXPECT_EQ(units(u'x' + str(u"y")), u"xy");
    EXPECT_EQ(units(str(u"y") + u'x'), u"yx");
    EXPECT_EQ(units(str(u"on:") + false), u"on:false");
    EXPECT_EQ(units(str(u"on:") + true), u"on:true");
    // Evaluation runs left to right, and each + builds a new String for the next one.
    Reference<String> chained = str(u"state ") + 41 + u'/' + str(u"x");
    EXPECT_EQ(units(chained), u"state 41/x");
    // The intermediate Strings are released, so chained holds the result's only count.
    EXPECT_EQ(chained->refCount, 1);
}

#ifdef KROX_CHECKS
// charAt(3) on length 3 is past the end. delete_kw aborts when start exceeds end or end exceeds
// length. insert at 4 lies beyond length 3, and a negative count is rejected. Each message must
// contain the quoted text.
TEST(StringBufferDeathTest, BadIndicesAndNullOperandsAbort) {
    Reference<StringBuffer> b(new StringBuffer(str(u"abc")));
    EXPECT_DEATH(b->charAt(3), "index 3");
    EXPECT_DEATH(b->delete_kw(2, 1), "range");
    EXPECT_DEATH(b->delete_kw(1, 4), "range");
    EXPECT_DEATH(b->insert(4, u"x", 1), "range");
    EXPECT_DEATH(b->append(Reference<StringBuffer>()), "null");
    EXPECT_DEATH(b->append(u"x", -1), "negative");
    EXPECT_DEATH(str(u"a") + Reference<String>(), "null");
    EXPECT_DEATH(Reference<StringBuffer>(new StringBuffer(Reference<String>())), "null");
}
#endif

// A character given as char, char16_t, short or unsigned short is one unit wherever
// strings take characters; only an int prints as a number.
TEST(StringBufferTest, CharactersOfEveryTypeAreOneUnitAndIntsAreNumbers) {
    // The lambda tries append, valueOf and + with the String on either side. The type name is
    // streamed into failure messages.
    auto check = [](auto value, const char16_t* expected) {
        const char* type = typeid(value).name();
        Reference<StringBuffer> b(new StringBuffer(0));
        b->append(value);
        EXPECT_EQ(text(b), expected) << type;
        EXPECT_EQ(units(String::valueOf(value)), expected) << type;
        EXPECT_EQ(units(str(u"a") + value), std::u16string(u"a") + expected) << type;
        // This branch is dropped at compile time for int, so the absent overload is never named.
        if constexpr (!std::is_same_v<decltype(value), int>) { // no int + string form
            EXPECT_EQ(units(value + str(u"a")), std::u16string(expected) + u"a") << type;
        }
    };
    check('x', u"x");
    check(u'x', u"x");
    check(static_cast<unsigned short>(0x00E9), u"\u00e9");
    check(static_cast<short>(0x2122), u"\u2122"); // a \u2122 escape read by parseShort
    // A short of -1 becomes the unsigned unit 0xFFFF, not a number.
    check(static_cast<short>(-1), u"\uffff");
    // Where char is signed, '\xE9' is negative, yet it must still give U+00E9.
    check('\xE9', u"\u00e9"); // a char is a Latin-1 byte
    // 120 prints as "120", not as the unit 'x'.
    check(120, u"120");
}

} // namespace

/*
 * Tests the immutable UTF-16 String. Constructors copy their units. equals compares length and
 * every unit, inner zeros included. hashCode is a base-31 polynomial over the units with 32-bit
 * wraparound. indexOf searches for a unit or a substring from a start index that may be negative
 * or past the end. substring, trim and toUpperCase always return new objects. toUtf8 and fromUtf8
 * convert both ways, putting U+FFFD where input cannot be converted. The str and units helpers
 * build and read back the strings. Under KROX_CHECKS, death tests fix the abort messages.
 */
#include "java/lang/String.h"

#include <gtest/gtest.h>

#include "com/velmora/memory/ArrayReference.h"
#include "support/Strings.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::Object;
using java::lang::String;
using krox::test::str;
using krox::test::units;

namespace {

TEST(StringTest, ConstructorsCopyTheirUnits) {
    Reference<String> empty(new String());
    EXPECT_EQ(empty->length(), 0);
    // charAt accepts the index equal to the length and returns 0 there; the death test shows only
    // larger indices abort.
    EXPECT_EQ(empty->charAt(0), 0);

    char16_t buffer[] = {u'a', 0, u'b'};
    // The counted form keeps all 3 units, the inner 0 included.
    Reference<String> counted(new String(buffer, 3));
    buffer[0] = u'z'; // the string keeps its own copy
    EXPECT_EQ(units(counted), (std::u16string{u'a', 0, u'b'}));
    EXPECT_EQ(counted->charAt(3), 0);

    Reference<String> copy(new String(counted));
    EXPECT_EQ(units(copy), units(counted));
    // The copy has equal units but is a distinct object.
    EXPECT_NE(copy.get(), counted.get());

    auto bytes = ArrayReference<std::int8_t>::create(5);
    const std::int8_t raw[] = {'x', 'k', '=', '1', -23}; // 0xE9 reads as Latin-1 U+00E9
    for (int i = 0; i < 5; ++i)
        bytes[i] = raw[i];
    // The (bytes, offset, count) form takes 4 bytes starting at index 1, so 'x' is skipped. The
    // byte -23 must be read as unsigned.
    EXPECT_EQ(units(Reference<String>(new String(bytes, 1, 4))), u"k=1\u00e9");
    // wstrlen counts the units before the first 0.
    EXPECT_EQ(String::wstrlen(u"abc"), 3);
    EXPECT_EQ(String::wstrlen(u""), 0);
}

TEST(StringTest, EqualsComparesLengthAndUnits) {
    Reference<String> ab = str(u"ab");
    Reference<Object> other(new Object);
    EXPECT_TRUE(ab->equals(str(u"ab")));
    // An Object reference that holds a String is compared as a String. A plain Object, nullptr or
    // an empty Reference is never equal.
    EXPECT_TRUE(ab->equals(Reference<Object>(str(u"ab"))));
    // The pointer form compares up to the literal's terminator, so both a longer and a shorter
    // literal fail.
    EXPECT_TRUE(ab->equals(u"ab"));
    EXPECT_FALSE(ab->equals(u"abc"));
    EXPECT_FALSE(ab->equals(u"a"));
    EXPECT_FALSE(ab->equals(other));
    EXPECT_FALSE(ab->equals(nullptr));
    EXPECT_FALSE(ab->equals(Reference<String>()));
    // Units after an inner 0 still count.
    EXPECT_FALSE(str(std::u16string{u'a', 0, u'b'})->equals(str(std::u16string{u'a', 0, u'c'})));
    // An empty str equals a default-constructed String.
    EXPECT_TRUE(str(u"")->equals(Reference<String>(new String())));
}

TEST(StringTest, HashCodeIsCachedPolynomial) {
    // 'a' is 97 and 'b' is 98, so h = 31·97 + 98 = 3105. With no units the hash is 0.
    EXPECT_EQ(str(u"ab")->hashCode(), 31 * 97 + 98);
    EXPECT_EQ(str(u"")->hashCode(), 0);
    // Wraps in 32 bits.
    EXPECT_EQ(str(u"polygenelubricants")->hashCode(), INT32_MIN);
    Reference<String> s = str(u"hello");
    // Two calls on the same string must agree.
    EXPECT_EQ(s->hashCode(), s->hashCode());
    EXPECT_EQ(s->hashCode(), 99162322);
}

TEST(StringTest, IndexOfUnit) {
    Reference<String> s = str(u"abcabc");
    // A start below 0 searches from 0. A start at or past the length gives -1.
    struct Case {
        char16_t unit;
        int start;
        int expected;
    } cases[] = {
        {u'a', 0, 0}, {u'a', 1, 3}, {u'c', -5, 2}, {u'c', 6, -1}, {u'c', 7, -1}, {u'z', 0, -1}, {u'b', 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->indexOf(c.unit, c.start), c.expected) << char(c.unit) << " from " << c.start;
    // Without a start, the search begins at 0.
    EXPECT_EQ(s->indexOf(u'c'), 2);
    // The scan stops at an inner 0 unit.
    EXPECT_EQ(str(std::u16string{u'a', 0, u'b'})->indexOf(u'b'), -1);
}

TEST(StringTest, IndexOfString) {
    // An empty needle gives -1, as does a needle longer than the text. "aaa" searched for "aa"
    // from index 1 finds the overlapping match at 1.
    struct Case {
        const char16_t* text;
        const char16_t* needle;
        int start;
        int expected;
    } cases[] = {
        {u"xaab", u"ab", 0, 2}, {u"xaab", u"", 0, -1},   {u"xaab", u"xaab", 0, 0}, {u"xaab", u"xaabb", 0, -1},
        {u"abab", u"ab", 1, 2}, {u"abab", u"ab", -3, 0}, {u"abab", u"ab", 4, -1},  {u"abab", u"ab", 9, -1},
        {u"aaa", u"aa", 1, 1},  {u"abc", u"c", 0, 2},    {u"", u"a", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(c.text)->indexOf(str(c.needle), c.start), c.expected)
            << std::string(units(str(c.text)).begin(), units(str(c.text)).end()) << " / " << c.start;
    }
    EXPECT_EQ(str(u"xaab")->indexOf(str(u"ab")), 2);
    // The raw-pointer needle form also starts at 0.
    EXPECT_EQ(str(u"xaab")->indexOf(u"aa"), 1);
}

TEST(StringTest, PrefixAndSuffix) {
    Reference<String> s = str(u"file.png");
    // The empty prefix and suffix match, while ones longer than the string fail.
    EXPECT_TRUE(s->startsWith(str(u"")));
    EXPECT_TRUE(s->startsWith(str(u"file")));
    EXPECT_FALSE(s->startsWith(str(u"fill")));
    EXPECT_FALSE(s->startsWith(str(u"file.png.bak")));
    EXPECT_TRUE(s->endsWith(u""));
    EXPECT_TRUE(s->endsWith(u".png"));
    EXPECT_FALSE(s->endsWith(u".pnh"));
    EXPECT_FALSE(s->endsWith(u"a file.png"));
}

TEST(StringTest, DerivedStringsAreAlwaysNew) {
    Reference<String> s = str(u"abcde");
    EXPECT_EQ(units(s->substring(1, 3)), u"bc");
    EXPECT_EQ(units(s->substring(2)), u"cde");
    // substring at the length gives the empty string rather than aborting.
    EXPECT_EQ(units(s->substring(5)), u"");
    Reference<String> whole = s->substring(0);
    EXPECT_EQ(units(whole), u"abcde");
    // Even the whole-range substring is a new object with a single count.
    EXPECT_NE(whole.get(), s.get());
    EXPECT_EQ(whole->refCount, 1);

    struct Case {
        // trim strips units such as tab, CR, LF, space and U+0001 from both ends and keeps the
        // inner space.
        const char16_t* text;
        const char16_t* trimmed;
    } cases[] = {
        {u"  a  ", u"a"}, {u"a", u"a"},   {u"   ", u""},
        {u"", u""},       {u"ab", u"ab"}, {u"\t\r\n x y\x01", u"x y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units(str(c.text)->trim()), c.trimmed);
    Reference<String> ab = str(u"ab");
    // Nothing is stripped from "ab", yet trim still returns a new object.
    EXPECT_NE(ab->trim().get(), ab.get());

    // ASCII letters and é map to upper case. ß, ÿ, ÷, digits and punctuation are left unchanged.
    EXPECT_EQ(units(str(u"abz\u00e9\u00df\u00ff\u00f7 1!")->toUpperCase()),
              u"ABZ\u00c9\u00df\u00ff\u00f7 1!");
}

TEST(StringTest, ValueOf) {
    EXPECT_EQ(units(String::valueOf(-17)), u"-17");
    EXPECT_EQ(units(String::valueOf(0)), u"0");
    EXPECT_EQ(units(String::valueOf(u'x')), u"x");
    // A 0 unit becomes a one-unit string; it is not dropped.
    EXPECT_EQ(units(String::valueOf(char16_t{0})), (std::u16string{0}));
}

TEST(StringTest, Utf8RoundTrips) {
    struct Case {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {std::u16string{u'a', 0, u'b'}, std::string("a\0b", 3)},
        {u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"}, // a surrogate pair is one four-byte form
        {u"\uFFFD", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Every case must hold in both directions, including the inner 0 byte.
        EXPECT_EQ(str(c.units)->toUtf8(), c.utf8);
        EXPECT_EQ(units(String::fromUtf8(c.utf8)), c.units);
    }
}

TEST(StringTest, Utf8ReplacesWhatItCannotConvert) {
    // Unpaired surrogates, in either order or at either end.
    const std::u16string lone[] = {
        {0xD800},
        {0xDC00},
        {u'a', 0xD83D, u'b'},
        {0xDE00, 0xD83D},
    };
    // Each unpaired surrogate becomes the three-byte form of U+FFFD. A low surrogate followed by a
    // high one is two lone units, not a pair.
    const std::string expected[] = {"\xEF\xBF\xBD", "\xEF\xBF\xBD",
                                    "a\xEF\xBF\xBD"
                                    "b",
                                    "\xEF\xBF\xBD\xEF\xBF\xBD"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(str(lone[i])->toUtf8(), expected[i]) << i;

    // A bad lead byte or a truncated prefix gives one U+FFFD, and the byte that broke a sequence
    // is decoded again on its own. Overlong forms, encoded surrogates and values past U+10FFFF
    // give one U+FFFD per byte. U+10FFFF itself decodes to a surrogate pair.
    struct Case {
        std::string utf8;
        std::u16string units;
    } cases[] = {
        {"\x80", u"\uFFFD"}, // stray continuation
        {"\xC3", u"\uFFFD"}, // cut off at the end
        {"\xC3"
         "A",
         u"\uFFFDA"},                                      // bad continuation keeps the next byte
        {"\xC0\x80", u"\uFFFD\uFFFD"},                     // overlong U+0000
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE2\x82"
         "A",
         u"\uFFFDA"}, // one replacement for the cut-off prefix
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xFF"
         "z",
         u"\uFFFDz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units(String::fromUtf8(c.utf8)), c.units);
}

#ifdef KROX_CHECKS
// charAt reports the bad index in its message. The empty pattern accepts any message for the bad
// substring ranges.
TEST(StringDeathTest, BadIndicesAndNullOperandsAbort) {
    Reference<String> s = str(u"abc");
    EXPECT_DEATH(s->charAt(4), "index 4");
    EXPECT_DEATH(s->charAt(-1), "index -1");
    EXPECT_DEATH(s->substring(2, 1), "");
    EXPECT_DEATH(s->substring(0, 4), "");
    EXPECT_DEATH(s->indexOf(Reference<String>()), "null");
    EXPECT_DEATH(s->startsWith(Reference<String>()), "null");
    EXPECT_DEATH(Reference<String>(new String(Reference<String>())), "null");
}
#endif

} // namespace

// The markup helpers shared by tag expansion, measuring, drawing and line breaking.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/content/TextMarkup.h"

using defaultpkg::TextMarkup;

namespace {

// Converts a string's size to the 32-bit length that the TextMarkup calls take.
std::int32_t length(const std::u16string& s) {
    return static_cast<std::int32_t>(s.size());
}

TEST(TextMarkupTest, Placeholders) {
    const struct {
        std::u16string text;
        std::int32_t open;
        // Expected result of placeholderAt; the cases show that three digits, a missing '}', a
        // letter, or an open index that is not on a '{' or lies past the text each give -1.
        std::int32_t number; // -1: none
        std::int32_t end;
    } cases[] = {
        {u"{}", 0, 0, 2},  {u"a{7}", 1, 7, 4},  {u"{07}", 0, 7, 4}, {u"{99}", 0, 99, 4}, {u"{100}", 0, -1, 0},
        {u"{1", 0, -1, 0}, {u"{1x}", 0, -1, 0}, {u"{h}", 0, -1, 0}, {u"x{1}", 0, -1, 0}, {u"{1}", 3, -1, 0},
    };
    for (const auto& c : cases) {
        std::int32_t end = 0;
        std::int32_t number = TextMarkup::placeholderAt(c.text.data(), length(c.text), c.open, end);
        EXPECT_EQ(number, c.number) << std::string(c.text.begin(), c.text.end());
        // The end is compared only when a number was found; a case's end of 0 otherwise means "not
        // checked".
        EXPECT_EQ(number >= 0 ? end : 0, c.end) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TextMarkupTest, TagsParagraphsAndBreaks) {
    // Indices: the '{' of "{t}" is at 12, "{ab{c}" starts at 16 and its '}' is at 21, the second
    // "{h}" follows the '|' at 22, and the last "{h}" is at 28, after "x" at 27.
    const std::u16string text = u"{h}Head|body{t}x{ab{c}|{h}|x{h}";
    const char16_t* t = text.data();
    const std::int32_t n = length(text);
    EXPECT_EQ(TextMarkup::tagEnd(t, n, 0), 3);
    EXPECT_EQ(TextMarkup::tagEnd(t, n, 12), 15);
    EXPECT_TRUE(TextMarkup::isTabTag(t, 12, 15));
    EXPECT_FALSE(TextMarkup::isTabTag(t, 0, 3));
    // The '{' at 19 does not end the tag, so the end is 22, one past the '}' at 21.
    EXPECT_EQ(TextMarkup::tagEnd(t, n, 16), 22) << "a tag runs to the next '}'";
    EXPECT_EQ(TextMarkup::tagEnd(t, n, n - 1), -1);
    EXPECT_TRUE(TextMarkup::isTagAt(t, n, 19, u'c'));
    const std::u16string cut = u"ab{h";
    EXPECT_FALSE(TextMarkup::isTagAt(cut.data(), length(cut), 2, u'h')) << "cut off by the end";

    // A paragraph starts just after the previous '|' (8 follows the '|' at 7), or at 0.
    EXPECT_EQ(TextMarkup::paragraphStart(t, 5), 0);
    EXPECT_EQ(TextMarkup::paragraphStart(t, 10), 8);
    EXPECT_EQ(TextMarkup::paragraphStart(t, 8), 8);
    EXPECT_TRUE(TextMarkup::opensHeaderParagraph(t, n, 0));
    EXPECT_TRUE(TextMarkup::opensHeaderParagraph(t, n, 23));
    EXPECT_FALSE(TextMarkup::opensHeaderParagraph(t, n, 8));
    EXPECT_FALSE(TextMarkup::opensHeaderParagraph(t, n, 28)) << "{h} inside a paragraph";

    // Stops lie every 48 pixels, and a position already on a stop moves on to the next one.
    EXPECT_EQ(TextMarkup::nextTabStop(0), 48);
    EXPECT_EQ(TextMarkup::nextTabStop(47), 48);
    EXPECT_EQ(TextMarkup::nextTabStop(48), 96);
    const std::u16string soft = u"a\u00ADb", zero = u"a\u200Bb", plain = u"a-b c";
    EXPECT_TRUE(TextMarkup::containsInvisibleBreaks(soft.data(), length(soft)));
    EXPECT_TRUE(TextMarkup::containsInvisibleBreaks(zero.data(), length(zero)));
    EXPECT_FALSE(TextMarkup::containsInvisibleBreaks(plain.data(), length(plain)));
    EXPECT_TRUE(TextMarkup::isBlank(u'\t'));
    EXPECT_FALSE(TextMarkup::isBlank(TextMarkup::ZERO_WIDTH_SPACE));
}

} // namespace

/*
 * Stateless scans over runs of UTF-16 units that find the markup forms; each helper reads only the
 * text and the indices it is given.
 */
#include "defaultpkg/content/TextMarkup.h"

namespace defaultpkg {

bool TextMarkup::containsInvisibleBreaks(const char16_t* text, std::int32_t length) {
    for (std::int32_t i = 0; i < length; ++i)
        if (isInvisibleBreak(text[i]))
            return true;
    return false;
}

std::int32_t TextMarkup::tagEnd(const char16_t* text, std::int32_t length, std::int32_t open) {
    // The search starts after `open`, so "{}" closes at open + 1 and gives open + 2.
    for (std::int32_t i = open + 1; i < length; ++i)
        if (text[i] == TAG_CLOSE)
            return i + 1;
    return -1;
}

bool TextMarkup::isTabTag(const char16_t* text, std::int32_t open, std::int32_t end) {
    // "{}" has end − 2 equal to open and is not a tab; "{t}" is the shortest tab tag.
    return end - 2 > open && text[end - 2] == TAB_TAG_LETTER;
}

bool TextMarkup::isTagAt(const char16_t* text, std::int32_t length, std::int32_t at, char16_t letter) {
    // The check at + 2 < length keeps all three units inside the text.
    return at >= 0 && at + 2 < length && text[at] == TAG_OPEN && text[at + 1] == letter &&
           text[at + 2] == TAG_CLOSE;
}

std::int32_t TextMarkup::paragraphStart(const char16_t* text, std::int32_t position) {
    // A "|" at `position` itself is not looked at; it ends the paragraph that holds `position`.
    for (std::int32_t i = position - 1; i >= 0; --i)
        if (text[i] == PARAGRAPH_END)
            return i + 1;
    return 0;
}

bool TextMarkup::opensHeaderParagraph(const char16_t* text, std::int32_t length, std::int32_t position) {
    bool paragraphStarts = position == 0 || (position > 0 && text[position - 1] == PARAGRAPH_END);
    return paragraphStarts && isTagAt(text, length, position, u'h');
}

std::int32_t TextMarkup::placeholderAt(const char16_t* text, std::int32_t length, std::int32_t open,
                                       std::int32_t& end) {
    if (open < 0 || open >= length || text[open] != TAG_OPEN)
        return -1;
    std::int32_t number = 0;
    std::int32_t i = open + 1;
    // For "{07}" this reads 0 and then 7, giving 7 with end at open + 4. For "{}" the loop does
    // not run and the result is 0.
    for (std::int32_t digits = 0; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        if (digits == 2)
            return -1; // a third digit: never a placeholder
        number = number * 10 + (text[i] - u'0');
    }
    // A non-digit before the "}", as in "{7a}", means there is no placeholder here.
    if (i >= length || text[i] != TAG_CLOSE)
        return -1;
    end = i + 1;
    return number;
}

} // namespace defaultpkg

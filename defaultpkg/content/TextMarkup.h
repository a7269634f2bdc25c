#pragma once
// TextMarkup: the inline markup of the game's texts, as small helpers shared by tag
// expansion, text measuring and drawing, and line breaking.
//
//   "|"                 ends the line and the paragraph
//   "{h}"               as the first three units of a paragraph: the paragraph is set
//                       in the header font; anywhere else it only takes no width
//   "{c}" "{l}" "{i}"   alignment: centred, left, left with a 48-pixel hanging indent
//   "{r}"               the rest of the line is right-aligned
//   "{...t}"            a tab: a tag whose last unit before "}" is 't' moves to the
//                       next multiple of 48 pixels
//   "{p}"               page break of paging text boxes
//   "{}" "{7}" "{07}"   placeholders 0, 7 and 7, filled by expandTag; three or more
//                       digits are never a placeholder
//   U+00AD, U+200B      invisible break opportunities (soft hyphen, zero-width space)
//
// Any other tag is not drawn and has no width; a "{" without a "}" after it ends what
// is drawn of its line. Texts are runs of UTF-16 units (a String's or a character
// array's); positions are unit indices. Nothing here allocates or keeps state.

#include <cstdint>

namespace defaultpkg {

class TextMarkup final {
public:
    TextMarkup() = delete;

    static constexpr char16_t PARAGRAPH_END = u'|';
    static constexpr char16_t TAG_OPEN = u'{';
    static constexpr char16_t TAG_CLOSE = u'}';
    static constexpr char16_t TAB_TAG_LETTER = u't';
    static constexpr char16_t SOFT_HYPHEN = 0x00AD;
    static constexpr char16_t ZERO_WIDTH_SPACE = 0x200B;
    // Tab stops and the hanging indent, in pixels.
    static constexpr std::int32_t TAB_STOP = 48;
    static constexpr std::int32_t INDENT = 48;

    // Space and U+0009: break opportunities that a line never shows at its end.
    static constexpr bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
    static constexpr bool isInvisibleBreak(char16_t c) { return c == SOFT_HYPHEN || c == ZERO_WIDTH_SPACE; }
    // The first tab stop strictly right of x (x >= 0).
    static constexpr std::int32_t nextTabStop(std::int32_t x) { return (x / TAB_STOP + 1) * TAB_STOP; }

    // True when the text holds a soft hyphen or a zero-width space.
    static bool containsInvisibleBreaks(const char16_t* text, std::int32_t length);

    // The index just after the "}" that closes the tag opening at `open`, or -1 when
    // the text has no "}" after it.
    static std::int32_t tagEnd(const char16_t* text, std::int32_t length, std::int32_t open);
    // True when the tag from `open` to `end` (just after its "}") is a tab.
    static bool isTabTag(const char16_t* text, std::int32_t open, std::int32_t end);
    // True when the three units at `at` are "{", `letter` and "}".
    static bool isTagAt(const char16_t* text, std::int32_t length, std::int32_t at, char16_t letter);

    // The index where the paragraph holding `position` starts: just after the last "|"
    // before it, or 0.
    static std::int32_t paragraphStart(const char16_t* text, std::int32_t position);
    // True when a paragraph starts at `position` and opens with "{h}".
    static bool opensHeaderParagraph(const char16_t* text, std::int32_t length, std::int32_t position);

    // The number of the placeholder opening at `open` ("{}" is 0, one or two decimal
    // digits), with `end` set just after its "}"; -1 when no placeholder opens there.
    static std::int32_t placeholderAt(const char16_t* text, std::int32_t length, std::int32_t open,
                                      std::int32_t& end);
};

} // namespace defaultpkg

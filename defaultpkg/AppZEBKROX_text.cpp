// Laid-out lines of marked-up text: one line drawn with its alignment, indent, tabs and
// right-aligned tail, and the small markup lookups that choose a line's font and
// alignment.
//
// [SECTION] One line
// [SECTION] Alignment and fonts of lines
//
// The alignment in force is _currentAlignment: 0, 'c' (centred), 'l' (left) or 'i'
// (left, indented by 48 pixels). The layout sets it per line and _drawSingleLine reads
// it; a "{r}" tail is drawn with it cleared.

#include <algorithm>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/TextBox.h"
#include "defaultpkg/TextMarkup.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::lcdui::Graphics;

namespace {

constexpr char16_t CENTRED = u'c';
constexpr char16_t LEFT = u'l';
constexpr char16_t INDENTED = u'i';

bool isTrimmed(char16_t c) {
    return TextMarkup::isBlank(c) || c == TextMarkup::PARAGRAPH_END;
}

// n less the trailing blanks and bars of text[start, start + n).
std::int32_t trimmedLength(const char16_t* text, std::int32_t start, std::int32_t n) {
    while (n > 0 && isTrimmed(text[start + n - 1]))
        --n;
    return n;
}

// The index of the first `c` at or after from, before end; -1 when none.
std::int32_t indexOf(const char16_t* text, std::int32_t end, char16_t c, std::int32_t from) {
    for (std::int32_t i = std::max(from, 0); i < end; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] One line
// ---------------------------------------------------------------------------

void AppZEBKROX::_drawSingleLine(Ref<Graphics> g, std::int32_t slot, Ref<String> text, std::int32_t start,
                                 std::int32_t length, std::int32_t visibleLen, std::int32_t x, std::int32_t y,
                                 std::int32_t anchor, bool hyphenate, std::int32_t width) {
    if (text == nullptr)
        return;
    start = std::clamp(start, 0, text->length());
    length = std::clamp(length, 0, text->length() - start);
    std::int32_t measured = trimmedLength(text->units(), start, length);
    std::int32_t drawn = visibleLen < 0 ? length : std::min(visibleLen, length);
    drawn = trimmedLength(text->units(), start, drawn);

    if (hyphenate) {
        // Break characters vanish, but the one the line ends at shows how it broke.
        Ref<java::lang::StringBuffer> line = new java::lang::StringBuffer(std::max(drawn, 1));
        for (std::int32_t i = start; i < start + drawn; ++i) {
            char16_t c = text->charAt(i);
            bool last = i == start + drawn - 1;
            if (c == TextMarkup::SOFT_HYPHEN) {
                if (last)
                    line->append(u'-');
            } else if (c == TextMarkup::ZERO_WIDTH_SPACE) {
                if (last)
                    line->append(u' ');
            } else {
                line->append(c);
            }
        }
        text = line->toString();
        start = 0;
        measured = drawn = text->length();
    }

    const char16_t* units = text->units();
    const std::int32_t end = start + drawn;
    std::int32_t rTag = _findTag(text, u'r', start, end);
    const std::int32_t drawnEnd = rTag >= start ? rTag + 3 : end;

    if (_currentAlignment == CENTRED) {
        anchor = (anchor & ~(Graphics::LEFT | Graphics::RIGHT)) | Graphics::HCENTER;
    } else if (_currentAlignment != 0) {
        anchor = (anchor & ~(Graphics::HCENTER | Graphics::RIGHT)) | Graphics::LEFT;
        if (_currentAlignment == INDENTED) {
            // An indent tag after text on this line indents from the next line on.
            std::int32_t j = text->indexOf(TextBox::TAG_INDENT_STR, start);
            bool tagAfterText = j > start && j < end && units[j - 1] != TextMarkup::TAG_CLOSE;
            if (!tagAfterText)
                x += TextMarkup::INDENT;
        }
    }

    if (anchor & Graphics::HCENTER) {
        x += (width - substringWidth(slot, text, start, measured)) >> 1;
        anchor = (anchor & ~Graphics::HCENTER) | Graphics::LEFT;
    } else if (anchor & Graphics::RIGHT) {
        x += width;
    }

    std::int32_t p = start;
    bool open = true;
    for (std::int32_t q; open && (q = indexOf(units, drawnEnd, TextMarkup::TAG_OPEN, p)) >= 0;) {
        x += drawSubstring(slot, g, text, p, q - p, x, y, anchor);
        // The tag closes at the first "}" after its own "{".
        std::int32_t close = indexOf(units, text->length(), TextMarkup::TAG_CLOSE, q);
        if (close < 0 || close >= drawnEnd) {
            open = false;
            break;
        }
        if (units[close - 1] == TextMarkup::TAB_TAG_LETTER)
            x = TextMarkup::nextTabStop(x);
        p = close + 1;
    }
    if (open)
        drawSubstring(slot, g, text, p, drawnEnd - p, x, y, anchor);

    if (drawnEnd < end) {
        std::int16_t alignment = _currentAlignment;
        _currentAlignment = 0;
        _drawSingleLine(g, slot, text, drawnEnd, end - drawnEnd, visibleLen, 0, y,
                        Graphics::RIGHT | Graphics::TOP, hyphenate, width);
        _currentAlignment = alignment;
    }
}

std::int32_t AppZEBKROX::_findTag(Ref<String> text, char16_t c, std::int32_t from, std::int32_t to) {
    if (text == nullptr)
        return -1;
    const char16_t* units = text->units();
    const std::int32_t length = text->length();
    for (std::int32_t q = indexOf(units, length, TextMarkup::TAG_OPEN, from); q >= 0;
         q = indexOf(units, length, TextMarkup::TAG_OPEN, q + 3)) {
        if (q >= to - 2)
            return -1;
        if (units[q + 1] == c && units[q + 2] == TextMarkup::TAG_CLOSE)
            return q;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] Alignment and fonts of lines
// ---------------------------------------------------------------------------

void AppZEBKROX::_updateCurrentAlignment(Ref<String> text, std::int32_t pos) {
    _currentAlignment = 0;
    if (text == nullptr)
        return;
    const char16_t* units = text->units();
    for (std::int32_t p = std::min(pos, text->length() - 1); p >= 0; --p) {
        char16_t c = units[p];
        if (c == TextMarkup::PARAGRAPH_END)
            return;
        if (p >= 2 && c == TextMarkup::TAG_CLOSE && units[p - 2] == TextMarkup::TAG_OPEN) {
            char16_t letter = units[p - 1];
            if (letter == CENTRED || letter == LEFT || letter == INDENTED) {
                _currentAlignment = static_cast<std::int16_t>(letter);
                return;
            }
        }
    }
}

std::int32_t AppZEBKROX::_getFontForLine(std::int32_t prevFont, Ref<String> text, std::int32_t lineStart,
                                         std::int32_t headerFont, std::int32_t normalFont) {
    if (text == nullptr)
        return normalFont;
    const char16_t* units = text->units();
    const std::int32_t n = text->length();
    if (prevFont >= 0) {
        if (lineStart > 0 && lineStart <= n && units[lineStart - 1] != TextMarkup::PARAGRAPH_END)
            return prevFont;
        return TextMarkup::isTagAt(units, n, lineStart, u'h') ? headerFont : normalFont;
    }
    if (n - lineStart <= 2)
        return normalFont;
    for (std::int32_t p = std::min(lineStart, n - 1); p >= 0; --p) {
        if (TextMarkup::opensHeaderParagraph(units, n, p))
            return headerFont;
        if (units[p] == TextMarkup::PARAGRAPH_END)
            return normalFont;
    }
    return normalFont;
}

bool AppZEBKROX::_isSoftHyphenedString(Ref<String> text) {
    return text != nullptr && TextMarkup::containsInvisibleBreaks(text->units(), text->length());
}

} // namespace defaultpkg

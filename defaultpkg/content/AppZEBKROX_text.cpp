// Marked-up text on several lines: one line drawn with its alignment, indent, tabs and
// right-aligned tail, the markup lookups that choose a line's font and alignment, line
// breaking, the drawing of broken text, and the developer check of the game's strings.
//
// [SECTION] One line
// [SECTION] Alignment and fonts of lines
// [SECTION] Line breaking
// [SECTION] Multi-line text
// [SECTION] String validation
//
// The alignment in force is _currentAlignment: 0, 'c' (centred), 'l' (left) or 'i'
// (left, indented by 48 pixels). The layout sets it per line and _drawSingleLine reads
// it; a "{r}" tail is drawn with it cleared.

#include <algorithm>

#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/content/TextAreas.h"
#include "defaultpkg/content/TextMarkup.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::lcdui::Graphics;

namespace {

// Alignment letters of a paragraph's markup.
constexpr char16_t ALIGN_CENTRED = u'c';
constexpr char16_t ALIGN_LEFT = u'l';
constexpr char16_t ALIGN_INDENTED = u'i';

// These units are dropped from a line's end before it is measured or drawn, so a line that ends a
// paragraph is centred on its visible text alone.
bool isTrimmed(char16_t c) {
    return TextMarkup::isBlank(c) || c == TextMarkup::PARAGRAPH_END;
}

// n less the trailing blanks and bars of text[start, start + n).
std::int32_t trimmedLength(const char16_t* text, std::int32_t start, std::int32_t n) {
    // Scans back from the range's last unit. For "ab  " with start 0 and n 4 it stops at 'b' and
    // gives 2; an all-blank range gives 0.
    while (n > 0 && isTrimmed(text[start + n - 1]))
        --n;
    return n;
}

constexpr std::int32_t NO_LINE_LIMIT = 20; // lines of a text drawn without scrolling
// Line cap for text boxes in _isValidTextBoxContent. Other multi-line texts are held to
// NO_LINE_LIMIT.
constexpr std::int32_t TEXT_BOX_LINES = 256;
using FontRecord::TYPE_BITMAP;

constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The index of the first `c` at or after from, before end; -1 when none.
std::int32_t indexOf(const char16_t* text, std::int32_t end, char16_t c, std::int32_t from) {
    // A negative from starts the search at 0. The search is bounded by end, not by the string
    // length, so a caller can keep it inside one line.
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
    // Out-of-range arguments are clamped, not rejected: a start past the end gives an empty line,
    // and length is cut to what remains after start.
    start = std::clamp(start, 0, text->length());
    length = std::clamp(length, 0, text->length() - start);
    // measured covers the whole line, while drawn covers only the first visibleLen units, or all
    // of them when visibleLen is negative. Centring uses measured, so a line shown in part sits
    // where the full line would, unless hyphenate rebuilds the line below.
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
        // Everything below works on this copy, so the tag and "{r}" searches see the text without
        // break characters, and measured equals drawn.
        text = line->toString();
        start = 0;
        measured = drawn = text->length();
    }

    const char16_t* units = text->units();
    const std::int32_t end = start + drawn;
    // A "{r}" tag splits the line. The part up to and including the tag is drawn here with the
    // line's alignment; the rest is drawn afterwards as a right-aligned tail.
    std::int32_t rTag = _findTag(text, u'r', start, end);
    // rTag + 3 steps past the three units of "{r}". With no such tag, the whole drawn part is
    // handled here.
    const std::int32_t drawnEnd = rTag >= start ? rTag + 3 : end;

    // Alignment markup replaces the caller's horizontal anchor bits and keeps the vertical ones.
    if (_currentAlignment == ALIGN_CENTRED) {
        anchor = (anchor & ~(Graphics::LEFT | Graphics::RIGHT)) | Graphics::HCENTER;
    } else if (_currentAlignment != 0) {
        anchor = (anchor & ~(Graphics::HCENTER | Graphics::RIGHT)) | Graphics::LEFT;
        if (_currentAlignment == ALIGN_INDENTED) {
            // An indent tag after text on this line indents from the next line on.
            std::int32_t j = text->indexOf(TextBox::TAG_INDENT_STR, start);
            // The indent is skipped only when the indent tag follows other text. A tag at the
            // line's start, or right after another tag's "}", still indents this line.
            bool tagAfterText = j > start && j < end && units[j - 1] != TextMarkup::TAG_CLOSE;
            if (!tagAfterText)
                x += TextMarkup::INDENT;
        }
    }

    if (anchor & Graphics::HCENTER) {
        // Centring is done here and the anchor switched to LEFT, so the segments between tags
        // follow one another from the left. For width 100 and a 60-pixel line, x moves by 20.
        x += (width - substringWidth(slot, text, start, measured)) >> 1;
        anchor = (anchor & ~Graphics::HCENTER) | Graphics::LEFT;
    } else if (anchor & Graphics::RIGHT) {
        // A RIGHT anchor puts the reference point at the right edge of the given width.
        x += width;
    }

    std::int32_t p = start;
    bool open = true;
    // Draws the text between tags. Each drawSubstring returns the advance that moves x on, and the
    // tags themselves draw nothing.
    for (std::int32_t q; open && (q = indexOf(units, drawnEnd, TextMarkup::TAG_OPEN, p)) >= 0;) {
        x += drawSubstring(slot, g, text, p, q - p, x, y, anchor);
        // The tag closes at the first "}" after its own "{".
        std::int32_t close = indexOf(units, text->length(), TextMarkup::TAG_CLOSE, q);
        // A "{" with no "}" before drawnEnd ends drawing there: nothing from that "{" on is drawn,
        // and the final drawSubstring is skipped.
        if (close < 0 || close >= drawnEnd) {
            open = false;
            break;
        }
        // The letter just before "}" marks a tab tag, which moves x to the next tab stop, the same
        // way nextLine counts tabs.
        if (units[close - 1] == TextMarkup::TAB_TAG_LETTER)
            x = TextMarkup::nextTabStop(x);
        p = close + 1;
    }
    if (open)
        drawSubstring(slot, g, text, p, drawnEnd - p, x, y, anchor);

    // The tail after "{r}" is drawn by recursion at x 0 with a RIGHT anchor, so the branch above
    // places it at width. Alignment is cleared for that call so the tail is neither centred nor
    // indented, then restored for the caller.
    if (drawnEnd < end) {
        std::int16_t alignment = _currentAlignment;
        _currentAlignment = 0;
        _drawSingleLine(g, slot, text, drawnEnd, end - drawnEnd, visibleLen, 0, y,
                        Graphics::RIGHT | Graphics::TOP, hyphenate, width);
        _currentAlignment = alignment;
    }
}

// Returns where a three-unit tag "{c}" with letter c starts, but only if the whole tag ends before
// to. When a '{' is followed by anything else, the search resumes three units on.
std::int32_t AppZEBKROX::_findTag(Ref<String> text, char16_t c, std::int32_t from, std::int32_t to) {
    if (text == nullptr)
        return -1;
    const char16_t* units = text->units();
    const std::int32_t length = text->length();
    for (std::int32_t q = indexOf(units, length, TextMarkup::TAG_OPEN, from); q >= 0;
         q = indexOf(units, length, TextMarkup::TAG_OPEN, q + 3)) {
        // From to - 2 on, "{c}" cannot fit inside the range. For to 10, a tag at 7 (units 7-9) is
        // found but one at 8 is not.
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
    // Alignment is reset first, so a null text, a pos below 0, or no alignment tag before pos in
    // its paragraph all leave it at 0.
    _currentAlignment = 0;
    if (text == nullptr)
        return;
    const char16_t* units = text->units();
    // Walks back from pos, clamped to the last unit. The nearest "{c}", "{l}" or "{i}" wins, and a
    // paragraph bar ends the search, so an earlier paragraph's alignment never carries over.
    for (std::int32_t p = std::min(pos, text->length() - 1); p >= 0; --p) {
        char16_t c = units[p];
        if (c == TextMarkup::PARAGRAPH_END)
            return;
        if (p >= 2 && c == TextMarkup::TAG_CLOSE && units[p - 2] == TextMarkup::TAG_OPEN) {
            char16_t letter = units[p - 1];
            if (letter == ALIGN_CENTRED || letter == ALIGN_LEFT || letter == ALIGN_INDENTED) {
                _currentAlignment = static_cast<std::int16_t>(letter);
                return;
            }
        }
    }
}

// Chooses a line's font from the previous line's. A prevFont below 0 marks the first line laid
// out, which must search its paragraph backwards for a header.
std::int32_t AppZEBKROX::_getFontForLine(std::int32_t prevFont, Ref<String> text, std::int32_t lineStart,
                                         std::int32_t headerFont, std::int32_t normalFont) {
    if (text == nullptr)
        return normalFont;
    const char16_t* units = text->units();
    const std::int32_t n = text->length();
    if (prevFont >= 0) {
        // A line that does not start right after a bar continues its paragraph and keeps the font.
        // A new paragraph gets headerFont only when it starts with an "h" tag.
        if (lineStart > 0 && lineStart <= n && units[lineStart - 1] != TextMarkup::PARAGRAPH_END)
            return prevFont;
        return TextMarkup::isTagAt(units, n, lineStart, u'h') ? headerFont : normalFont;
    }
    // For a first line with at most two units left, no three-unit tag fits, so the normal font is
    // used.
    if (n - lineStart <= 2)
        return normalFont;
    // Scans back from lineStart to the bar that begins its paragraph. A header-opening tag found
    // on the way makes the whole paragraph use headerFont.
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

// ---------------------------------------------------------------------------
// [SECTION] Line breaking
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::nextLine(std::int32_t font, std::int32_t maxWidth, Ref<String> text,
                                  std::int32_t start) {
    // Returns 0 only for null text or a start outside the text; every other call returns at least
    // 1.
    if (text == nullptr || start < 0 || text->length() <= start)
        return 0;
    const char16_t* units = text->units();
    const std::int32_t length = text->length();
    const std::int32_t kerning =
        getFontData(font, FontRecord::TYPE) == TYPE_BITMAP ? getFontData(font, FontRecord::KERNING) : 0;
    // Leaves the line's alignment in _currentAlignment for the drawing that follows. Only tags
    // whose "}" lies at start - 2 or earlier count, and at start 0 the alignment is cleared.
    _updateCurrentAlignment(text, start - 2);

    // An indented line starts with the indent already counted against maxWidth.
    std::int32_t w = _currentAlignment == ALIGN_INDENTED ? TextMarkup::INDENT : 0;
    std::int32_t lastBreak = -1;
    std::int32_t i = start;
    std::int32_t pendingKerning = 0;
    std::int32_t spacing = 0;
    bool ended = false; // by a bar
    // w is the width so far. spacing is the gap owed after the previous character, added only when
    // another character follows it.
    while (w < maxWidth && i < length) {
        const char16_t c = units[i];
        if (c == TextMarkup::TAG_OPEN) {
            // Tags take no room; a tab tag moves to the next stop.
            for (++i; i < length;) {
                char16_t t = units[i++];
                if (t == TextMarkup::TAB_TAG_LETTER)
                    w = TextMarkup::nextTabStop(w);
                if (t == TextMarkup::TAG_CLOSE)
                    break;
            }
            // Tags reset the pending kerning, so characters on both sides of a tag are not pulled
            // together.
            pendingKerning = 0;
            continue;
        }
        w += spacing + charWidth(font, c);
        spacing = charSpacing(font, c);
        if (TextMarkup::isBlank(c)) {
            // Digits around a blank stay together, and no line starts with ':', '?' or '!'.
            bool breaks = true;
            if (i + 1 < length) {
                char16_t next = units[i + 1];
                // "12 345" gets no break at its blank, but "page 5" does; a blank at index 0
                // before a digit never breaks.
                if (isDigit(next))
                    breaks = i > 0 && !isDigit(units[i - 1]);
                else if (next == u':' || next == u'?' || next == u'!')
                    breaks = false;
            }
            // lastBreak is the blank itself, so a line broken there keeps the blank at its end.
            // Blanks are taken even past maxWidth.
            if (breaks)
                lastBreak = i;
            ++i;
            pendingKerning = 0;
        } else if (c == u'-' && i > 0 && w < maxWidth) {
            if (units[i - 1] != u' ' && units[i - 1] != TextMarkup::TAG_CLOSE)
                lastBreak = i;
            ++i;
            pendingKerning = 0;
        } else if (TextMarkup::isInvisibleBreak(c) && w < maxWidth) {
            // Invisible breaks are break points; their width and their own spacing are subtracted
            // again.
            w -= spacing + charWidth(font, c);
            lastBreak = i;
            ++i;
            pendingKerning = 0;
        } else if (c == TextMarkup::PARAGRAPH_END) {
            // A bar ends the line and belongs to it, so the next line starts after it.
            ++i;
            ended = true;
            break;
        } else if (w > 0 && w < maxWidth) {
            // An ordinary character fits only while w is non-zero and below maxWidth. In a bitmap
            // font each consecutive character gives back the previous one's kerning: with kerning
            // 1, "abc" loses 2 pixels.
            ++i;
            w -= pendingKerning;
            pendingKerning = kerning;
        } else {
            // The first ordinary character that does not fit is left for the next line.
            break;
        }
    }
    // When the line filled up mid-text, blanks at the cut join this line; otherwise the line is
    // cut back to just after the last break point. If "hello world" fills up inside "world", i
    // returns to 6 and the line is "hello ". With no break point, the word is split where it
    // overflowed.
    if (!ended && i < length) {
        if (TextMarkup::isBlank(units[i])) {
            while (i < length && TextMarkup::isBlank(units[i]))
                ++i;
        } else if (lastBreak >= start) {
            i = lastBreak + 1;
        }
    }
    // A first character wider than the line, or one of no width, still makes a line:
    // callers move on by the lines' lengths.
    return std::max(i - start, 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Multi-line text
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getTextHeight(std::int32_t width, std::int32_t maxHeight, Ref<String> text,
                                       std::int32_t headerFont, std::int32_t normalFont) {
    // Fills _noScrollLineLengths as a side effect; drawMultiLineStringNoScroll draws from it, and
    // a -1 entry ends the list.
    auto& lengths = _noScrollLineLengths;
    // Null or empty text, or no room, clears every entry and measures 0.
    if (text == nullptr || text->length() == 0 || maxHeight <= 0) {
        for (std::int32_t n = 0; n < NO_LINE_LIMIT; ++n)
            lengths[n] = -1;
        return 0;
    }
    std::int32_t pos = 0, font = -1, height = 0, n = 0;
    do {
        font = _getFontForLine(font, text, pos, headerFont, normalFont);
        std::int32_t line = nextLine(font, width, text, pos);
        // Lengths are stored as 16-bit values.
        lengths[n] = static_cast<std::int16_t>(line);
        height += getFontHeight(font);
        pos += line;
        ++n;
    } while (pos < text->length() && n < NO_LINE_LIMIT && height < maxHeight);
    // Text left after the line limit reports maxHeight + 1, which _validateString reads as too
    // tall.
    if (n == NO_LINE_LIMIT && pos < text->length())
        return maxHeight + 1;
    for (std::int32_t k = n; k < NO_LINE_LIMIT; ++k)
        lengths[k] = -1;
    return height;
}

void AppZEBKROX::drawMultiLineStringNoScroll(Ref<Graphics> g, std::int32_t x, std::int32_t y,
                                             std::int32_t width, std::int32_t height, Ref<String> text,
                                             std::int32_t headerFont, std::int32_t normalFont,
                                             std::int32_t anchor, bool checkSoftHyphens) {
    if (text == nullptr)
        return;
    // Soft-hyphen handling is switched on only when the text holds invisible breaks.
    const bool softHyphened = checkSoftHyphens && _isSoftHyphenedString(text);
    // Measuring comes first. It lays the lines out into _noScrollLineLengths and gives the total
    // height h used for vertical placement.
    const std::int32_t h = getTextHeight(width, height, text, headerFont, normalFont);
    std::int32_t pos = 0, font = -1;
    // Every line keeps the alignment the measuring left.
    for (std::int32_t n = 0; n < NO_LINE_LIMIT && _noScrollLineLengths[n] >= 0; ++n) {
        const std::int32_t line = _noScrollLineLengths[n];
        // Fonts follow the same chain as in getTextHeight, so each line is drawn in the font it
        // was measured with.
        font = _getFontForLine(font, text, pos, headerFont, normalFont);
        if (n == 0) {
            // The vertical anchor becomes a top offset once, on the first line, and the later
            // lines follow beneath it. For height 100 and h 40, VCENTER moves y down 30 and BOTTOM
            // 60.
            if (anchor & Graphics::VCENTER) {
                y += (height - h) >> 1;
                anchor = (anchor & ~Graphics::VCENTER) | Graphics::TOP;
            } else if (anchor & Graphics::BOTTOM) {
                y += height - h;
                anchor = (anchor & ~Graphics::BOTTOM) | Graphics::TOP;
            }
        }
        // A visibleLen of -1 draws the whole line.
        _drawSingleLine(g, font, text, pos, line, -1, x, y, anchor, softHyphened, width);
        y += getFontHeight(font);
        pos += line;
    }
}

void AppZEBKROX::drawMultiLineStringNoScroll(Ref<Graphics> g, std::int32_t x, std::int32_t y,
                                             std::int32_t width, std::int32_t height, Ref<String> text,
                                             std::int32_t headerFont, std::int32_t normalFont,
                                             std::int32_t anchor) {
    // This overload always handles soft hyphens.
    drawMultiLineStringNoScroll(g, x, y, width, height, text, headerFont, normalFont, anchor, true);
}

// start must be the text offset where line firstLine begins, since pos moves on only by the
// lengths of the lines drawn here.
void AppZEBKROX::_drawMultiLineString(Ref<Graphics> g, std::int32_t x, std::int32_t y, Ref<String> text,
                                      std::int32_t start, Array<std::int16_t> lineLengths,
                                      std::int32_t maxChars, std::int32_t firstLine, std::int32_t lineCount,
                                      std::int32_t headerFont, std::int32_t normalFont, std::int32_t anchor,
                                      bool softHyphened) {
    if (text == nullptr || lineLengths == nullptr || lineCount <= 0 || firstLine < 0)
        return;
    std::int32_t pos = start, font = -1;
    const std::int32_t width = itemD3(getCurrentItem());
    // Stops after lineCount lines or at the end of lineLengths, whichever comes first.
    for (std::int32_t k = 0; k < lineCount && firstLine + k < lineLengths->length; ++k) {
        const std::int32_t line = lineLengths[firstLine + k];
        if (line < 0)
            return; // not laid out
        // The alignment is looked up from the line's end minus two, not from its start as in
        // nextLine.
        _updateCurrentAlignment(text, pos + line - 2);
        // font starts at -1, so the first line drawn searches its paragraph for a header, and
        // later lines chain from it.
        font = _getFontForLine(font, text, pos, headerFont, normalFont);
        // maxChars limits how many units of each line are shown.
        _drawSingleLine(g, font, text, pos, line, maxChars, x, y, anchor, softHyphened, width);
        y += getFontHeight(font);
        pos += line;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] String validation
// ---------------------------------------------------------------------------

bool AppZEBKROX::_refersToUndefinedGlyphs(Ref<String> text, std::int32_t start, std::int32_t count,
                                          std::int32_t font) {
    // Only bitmap fonts are checked. For any other font, or with no character data, nothing counts
    // as undefined.
    if (text == nullptr || getFontData(font, FontRecord::TYPE) != TYPE_BITMAP ||
        _byteCharacterData == nullptr)
        return false;
    const std::int32_t set = getFontData(font, 13);
    // A set index outside the character data gives a null map.
    CharacterMap glyphs = set >= 0 && set < _byteCharacterData->length ? _byteCharacterData[set] : nullptr;
    const std::int32_t end = std::min(start + count, text->length());
    for (std::int32_t i = std::max(start, 0); i < end; ++i) {
        const char16_t c = text->charAt(i);
        // Braces, bars and invisible breaks need no glyph, but letters inside a tag are still
        // checked.
        if (c == TextMarkup::TAG_OPEN || c == TextMarkup::TAG_CLOSE || c == TextMarkup::PARAGRAPH_END ||
            TextMarkup::isInvisibleBreak(c))
            continue;
        if (_getGlyphForChar(glyphs, c) == -2)
            return true;
    }
    return false;
}

// Lays the text out line by line as drawing does. It returns 2 for a line with undefined glyphs, 3
// when a line ends inside a word, 6 when there are more lines than allowed, and otherwise 0; null
// or empty text gives 0.
std::int32_t AppZEBKROX::_isValidTextBoxContent(Ref<String> text, std::int32_t width, std::int32_t headerFont,
                                                std::int32_t normalFont, bool textBox) {
    std::int32_t lines = 0;
    if (text != nullptr && text->length() > 0) {
        std::int32_t pos = 0, font = -1;
        for (;;) {
            font = _getFontForLine(font, text, pos, headerFont, normalFont);
            const std::int32_t line = nextLine(font, width, text, pos);
            if (line == 0)
                break;
            ++lines;
            if (_refersToUndefinedGlyphs(text, pos, line, font))
                return 2;
            pos += line;
            if (pos >= text->length())
                break;
            // A line must end at a blank, hyphen, bar or invisible break. Anything else means
            // nextLine split a word wider than width.
            const char16_t last = text->charAt(pos - 1);
            if (last != u' ' && last != u'-' && last != TextMarkup::PARAGRAPH_END &&
                !TextMarkup::isInvisibleBreak(last))
                return 3;
        }
    }
    // A text box may have up to 256 lines and other texts up to 20; exactly the cap still passes.
    return lines > (textBox ? TEXT_BOX_LINES : NO_LINE_LIMIT) ? 6 : 0;
}

// Checks a string against its text area: single-line strings by glyphs (2), width (4) and height
// (5), multi-line ones by layout. An area size of 0 skips that check, and 0 means the string
// passed.
std::int32_t AppZEBKROX::_validateString(Ref<String> text, std::int32_t headerFont, std::int32_t normalFont,
                                         std::int32_t stringId, bool multiLine, bool textBox) {
    const TextArea area = textAreaOf(stringId);
    if (!multiLine) {
        if (getFontData(normalFont, FontRecord::TYPE) == TYPE_BITMAP &&
            _refersToUndefinedGlyphs(text, 0, text == nullptr ? 0 : text->length(), normalFont))
            return 2;
        if (area.width > 0 && stringWidth(normalFont, text) > area.width)
            return 4;
        if (area.height > 0 && getFontHeight(normalFont) > area.height)
            return 5;
        return 0;
    }
    if (!textBox) {
        // getTextHeight returns maxHeight + 1 past 20 lines, so a long text fails here with 5
        // before its lines are checked. With a height of 0 it measures 0 and passes.
        if (getTextHeight(area.width, area.height, text, headerFont, normalFont) > area.height)
            return 5;
        return _isValidTextBoxContent(text, area.width, headerFont, normalFont, false);
    }
    // A text box needs room for only one line: the header font's height if "{h}" appears anywhere,
    // otherwise the normal font's.
    const bool hasHeader = text != nullptr && text->indexOf(u"{h}") >= 0;
    if (area.height != 0 && area.height < getFontHeight(hasHeader ? headerFont : normalFont))
        return 5;
    return _isValidTextBoxContent(text, area.width, headerFont, normalFont, true);
}

} // namespace defaultpkg

// The text box: layout of the visible lines, the three kinds of motion, pages and
// painting. Times are the game clock's (AppZEBKROX::getGlobalTime, ms).
//
// [SECTION] Construction and text
// [SECTION] Layout
// [SECTION] Line boxes
// [SECTION] Pixel boxes
// [SECTION] Typewriter boxes
// [SECTION] Pages
// [SECTION] Painting
//
// The 256 line slots bound everything: no line, cursor or page walk goes past them, and
// a text of more lines ends with line 255.

#include "defaultpkg/ui/TextBox.h"

#include <algorithm>
#include <cstdlib>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/content/TextMarkup.h"
#include "defaultpkg/framework/Config.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

using A = AppZEBKROX;
using javax::microedition::lcdui::Graphics;

namespace {

// Passed with _latestScrollTime to A::shouldDoDelayedKeyDrivenAction in _tickLine. A negative
// result there means the line box takes no step this tick.
constexpr std::int32_t AUTO_SCROLL_KEY_DELAY = 800;
// _tickSpeak reveals (now - _latestScrollTime) / 30 characters and then sets _latestScrollTime to
// now. For example, 95 ms reveals 3 characters and the remaining 5 ms are dropped.
constexpr std::int32_t TYPEWRITER_MS_PER_CHARACTER = 30;
// Each up or down key step of a pixel box moves the text this many pixels.
constexpr std::int32_t PIXEL_SCROLL_STEP = 2;
// Direction codes as compared with A::getControl() and _scroll's argument. Any other value leaves
// a line box where it is and moves a pixel box by 0.
constexpr std::int32_t DIRECTION_UP = 1;
constexpr std::int32_t DIRECTION_DOWN = 4;
// Drag smoothing, in 1/256: slowing down follows the finger more gently than speeding up.
constexpr std::int32_t SLOWING = 60;
// Applied in paint as velocity += ((d - velocity) * factor) >> 8. From rest, a 3-pixel finger move
// (d = 768) gives 768 * 130 >> 8 = 390. If the finger then stops (d = 0), 390 falls by 92 to 298.
constexpr std::int32_t SPEEDING = 130;

} // namespace

// Guards __clinit. __clfinalize clears it, so a later __clinit builds the statics again.
bool TextBox::__initialized = false;
TextBox::Ref<java::lang::String> TextBox::TAG_INDENT_STR;
// The text and all layout, scroll and cursor state below are static. Every TextBox instance
// therefore shares one text and one scroll position, while type, element, fonts and size belong to
// each instance.
TextBox::Ref<java::lang::String> TextBox::_text;
std::int32_t TextBox::_textLength = 0;
// Characters per line slot. A value of -1 marks a line not yet measured: _update measures it when
// it first lays that line out, and lengthOf reads it as 0.
com::velmora::memory::ArrayReference<std::int16_t> TextBox::_lineLengths;
std::int32_t TextBox::_firstVisibleLine = 0;
// Always the sum of the measured lengths of the lines above _firstVisibleLine, kept in step by
// _updateFirstVisibleLineStart.
std::int32_t TextBox::_firstVisibleLineStart = 0;
// Pixel offset of the top line. The value -1 is the rest position, and it goes further below -1 as
// the top line scrolls up out of the box.
std::int32_t TextBox::_firstVisibleLineOffset = 0;
std::int32_t TextBox::_visibleLineCount = 0;
bool TextBox::_canScrollDown = false;
std::int32_t TextBox::_latestScrollTime = 0;
// Distance the whole text still sits below its place while sliding in. It is used up before the
// line offset moves.
std::int32_t TextBox::_extraOffset = 0;
// The typewriter cursor: its line, the line's first character, its y in the box, and the number of
// characters revealed on it.
std::int32_t TextBox::_currentLine = 0;
std::int32_t TextBox::_currentLineStart = 0;
std::int32_t TextBox::_currentLineOffset = 0;
std::int32_t TextBox::_currentChar = 0;
bool TextBox::_isSoftHyphened = false;

void TextBox::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
    TAG_INDENT_STR = new java::lang::String(u"{i}");
    _text = nullptr;
    Config::__clinit();
    // One length slot for each of the MAX_LINES lines. No line index past them is ever laid out.
    _lineLengths = com::velmora::memory::ArrayReference<std::int16_t>::create(MAX_LINES);
}

void TextBox::__clfinalize() {
    TAG_INDENT_STR = nullptr;
    _text = nullptr;
    _lineLengths = nullptr;
    __initialized = false;
}

// ---------------------------------------------------------------------------
// [SECTION] Construction and text
// ---------------------------------------------------------------------------

TextBox::TextBox(std::int32_t type) : type(type) {}

TextBox::~TextBox() = default;

bool TextBox::instanceOf(ClassId id) {
    return id == CLASS_ID || Object::instanceOf(id);
}

// Answers only for TextBox and Object, and gives nullptr for any other id.
void* TextBox::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    if (id == java::lang::Object::CLASS_ID)
        return static_cast<java::lang::Object*>(this);
    return nullptr;
}

// Takes the width and height from the element. The text and the top line's pixel offset are left
// as they are.
void TextBox::_init(PackedElement e, std::int32_t f, std::int32_t header, std::int32_t more) {
    element = e;
    font = f;
    headerFont = header;
    moreCommand = more;
    width = A::itemD3(e);
    height = A::itemD4(e);
    _firstVisibleLine = 0;
    _firstVisibleLineStart = 0;
    _canScrollDown = true;
    // Measured lengths depend on the width, so the cached ones are dropped and remeasured by the
    // next _update.
    _resetLineLengths();
}

// Restarting the clock keeps the first crawl tick from moving by all the time that passed before
// auto-scrolling began.
void TextBox::setAutoScroll(bool on) {
    autoScroll = on;
    _latestScrollTime = A::getGlobalTime();
}

// An offset of -2 or below means the top line has moved at least a pixel past its rest position of
// -1.
bool TextBox::canScrollUp() {
    return _firstVisibleLine > 0 || _firstVisibleLineOffset <= -2;
}

bool TextBox::canScrollDown() {
    return _canScrollDown;
}

TextBox::Ref<java::lang::String> TextBox::_getText() {
    return _text;
}

// Only the text is cleared. _update lays out nothing while _text is null.
void TextBox::_empty() {
    _text = nullptr;
    _textLength = 0;
}

void TextBox::_setText(Ref<String> text) {
    // A null text becomes an empty string, so the calls that follow can always read _text.
    _text = text != nullptr ? text : Ref<String>(new String());
    if (type == TYPE_PIXEL) {
        dragging = false;
        dragVelocity = 0;
    }
    // Trailing blanks and bars are never laid out, so they make no page of their own.
    _textLength = _text->length();
    while (_textLength > 0 &&
           (_text->charAt(_textLength - 1) == u' ' || _text->charAt(_textLength - 1) == LINE_BREAK_CHAR))
        --_textLength;
    // Worked out once for each text and passed to every draw call.
    _isSoftHyphened = A::_isSoftHyphenedString(_text);
    // The lengths are cleared before _update, because _update reuses any length that is already 0
    // or more.
    _resetLineLengths();
    _resetScrolling();
    _update();
}

void TextBox::_resetLineLengths() {
    if (_lineLengths == nullptr)
        _lineLengths = com::velmora::memory::ArrayReference<std::int16_t>::create(MAX_LINES);
    for (std::int16_t& n : *_lineLengths.get())
        n = -1;
}

// Back to the first line at rest offset -1, with the typewriter cursor at the very start. A
// slide-in box begins one box height down and is forced to auto-scroll.
void TextBox::_resetScrolling() {
    _firstVisibleLine = 0;
    _firstVisibleLineStart = 0;
    _canScrollDown = true;
    _firstVisibleLineOffset = -1;
    if (slideIn) {
        _extraOffset = height;
        autoScroll = true;
    } else {
        _extraOffset = 0;
    }
    _currentChar = 0;
    _currentLine = 0;
    _currentLineStart = 0;
    _currentLineOffset = 0;
    _latestScrollTime = A::getGlobalTime();
}

// ---------------------------------------------------------------------------
// [SECTION] Layout
// ---------------------------------------------------------------------------

std::int32_t TextBox::lengthOf(std::int32_t n) {
    // Out-of-range indices and unmeasured (-1) lines both count as 0 characters.
    if (_lineLengths == nullptr || n < 0 || n >= _lineLengths->length)
        return 0;
    return std::max<std::int32_t>(_lineLengths[n], 0);
}

std::int32_t TextBox::lineHeightAt(std::int32_t start) {
    // The font is chosen for the line starting at character start, with -1 passed as the previous
    // line's font.
    return A::getFontHeight(A::_getFontForLine(-1, _text, start, headerFont, font));
}

// For example, lengths 12, 9 and 30 with _firstVisibleLine 2 give a start of 21.
void TextBox::_updateFirstVisibleLineStart() {
    _firstVisibleLineStart = 0;
    for (std::int32_t n = 0; n < std::min(_firstVisibleLine, MAX_LINES); ++n)
        _firstVisibleLineStart += lengthOf(n);
}

// Walks the lines from the top, measuring any that lack a length, counts how many fit in the box,
// and decides _canScrollDown. y starts at offset + 1, so the rest offset -1 puts the first line at
// 0.
void TextBox::_update() {
    std::int32_t y = _firstVisibleLineOffset + 1;
    _visibleLineCount = 0;
    _updateFirstVisibleLineStart();
    std::int32_t pos = _firstVisibleLineStart;
    std::int32_t lineFont = -1;
    bool more = false;
    while (_text != nullptr) {
        if (pos >= _textLength)
            break;
        // The next line would start below the box, so text is left over.
        if (y >= height) {
            more = true;
            break;
        }
        const std::int32_t n = _firstVisibleLine + _visibleLineCount;
        if (n >= MAX_LINES)
            break;
        // Each line's font depends on the previous line's font, so lineFont is carried through the
        // walk.
        lineFont = A::_getFontForLine(lineFont, _text, pos, headerFont, font);
        if (_lineLengths[n] < 0)
            _lineLengths[n] = static_cast<std::int16_t>(A::nextLine(lineFont, width, _text, pos));
        const std::int32_t lineStart = pos;
        y += A::getFontHeight(lineFont);
        // A partly shown bottom line belongs to the page of a pixel box only.
        if (type == TYPE_PIXEL ? y < height : y <= height) {
            pos += _lineLengths[n];
            ++_visibleLineCount;
        } else if (type == TYPE_PIXEL) {
            ++_visibleLineCount;
        }
        // A 'p' tag inside the line just laid out ends the page there. There is more only if text
        // follows it.
        if (paging && _visibleLineCount > 0 &&
            A::_findTag(_text, u'p', lineStart, lineStart + _lineLengths[n]) >= 0) {
            more = pos < _textLength;
            break;
        }
    }
    // Text left over cannot be scrolled to once the page already reaches the last line slot.
    if (more && _firstVisibleLine + _visibleLineCount < MAX_LINES) {
        _setCanScrollDown(true);
        return;
    }
    // A sliding box goes on until its text has crawled out.
    _setCanScrollDown(type == TYPE_PIXEL && slideIn && _firstVisibleLineStart < _textLength &&
                      _firstVisibleLine < MAX_LINES);
}

// Acts only on a change: the more command depends on this flag, so the commands are refreshed and
// the box repainted.
void TextBox::_setCanScrollDown(bool b) {
    if (b == _canScrollDown)
        return;
    _canScrollDown = b;
    A::refreshCommands();
    A::requestRepaint(true);
}

// Any type other than pixel or typewriter is handled as a line box.
void TextBox::_tick() {
    if (type == TYPE_PIXEL)
        _tickPixel();
    else if (type == TYPE_TYPEWRITER)
        _tickSpeak();
    else
        _tickLine();
}

// A typewriter box also offers the more command while its page is still being revealed, because
// nextPage then completes that page.
std::int32_t TextBox::_getMoreCommand() {
    if (autoScroll)
        return NO_COMMAND;
    if (_canScrollDown || (type == TYPE_TYPEWRITER && !isPageFull()))
        return moreCommand;
    return NO_COMMAND;
}

void TextBox::_scroll(std::int32_t direction) {
    if (type == TYPE_PIXEL) {
        if (!autoScroll)
            _scrollPixel(direction);
    } else if (type == TYPE_TYPEWRITER) {
        if (direction == DIRECTION_DOWN && _canScrollDown)
            nextPage();
        else if (direction == DIRECTION_UP && canScrollUp())
            previousPage();
    } else {
        _scrollLine(direction, A::getGlobalTime());
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Line boxes
// ---------------------------------------------------------------------------

void TextBox::_tickLine() {
    // Runs only when the key-repeat delay lets a step through.
    std::int32_t t = A::shouldDoDelayedKeyDrivenAction(_latestScrollTime, AUTO_SCROLL_KEY_DELAY);
    if (t < 0)
        return;
    _scrollLine(A::getControl(), t);
}

// When paging, down moves by a whole page and up goes back through _scrollToPrevPage. Without
// paging, each step is one line.
void TextBox::_scrollLine(std::int32_t direction, std::int32_t time) {
    const std::int32_t old = _firstVisibleLine;
    if (direction == DIRECTION_UP) {
        if (paging)
            _scrollToPrevPage();
        else
            _firstVisibleLine -= 1;
    } else if (direction == DIRECTION_DOWN) {
        _firstVisibleLine += paging ? _visibleLineCount : 1;
    }
    _firstVisibleLine = std::max(_firstVisibleLine, 0);
    // A forward step is undone when _update has found nothing below.
    if (_firstVisibleLine > old && !_canScrollDown)
        _firstVisibleLine = old;
    // The time is updated only on a real move, so the repeat delay counts from the last step
    // taken.
    if (_firstVisibleLine != old) {
        _update();
        A::requestRepaint(true);
        _latestScrollTime = time;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Pixel boxes
// ---------------------------------------------------------------------------

void TextBox::_tickPixel() {
    // Without auto-scroll, the pixel box follows the keys instead.
    if (!autoScroll) {
        _scrollPixel(A::getControl());
        return;
    }
    if (!_canScrollDown)
        return;
    // One pixel per frame period that has passed, so the crawl keeps time, not frames.
    const std::int32_t now = A::getGlobalTime();
    // For example, 50 ms since the last tick with an interval of 20 gives 2 pixels. With less than
    // one interval it still moves 1.
    const std::int32_t step = std::max(1, (now - _latestScrollTime) / A::tickInterval);
    _latestScrollTime = now;
    // The slide-in distance is used up first, then the lines themselves crawl.
    if (_extraOffset > 0) {
        _extraOffset -= step;
    } else {
        _firstVisibleLineOffset -= step;
        const std::int32_t h = lineHeightAt(_firstVisibleLineStart);
        // Once the top line has fully left the box, the next line becomes the top. For example,
        // with h 20 an offset of -21 becomes line + 1 at offset -1, and _update then recomputes
        // the start.
        if (h + _firstVisibleLineOffset < 0 && _firstVisibleLine < MAX_LINES) {
            _firstVisibleLine += 1;
            _firstVisibleLineOffset += h;
        }
    }
    _update();
    A::requestRepaint(true);
}

void TextBox::_scrollPixel(std::int32_t direction) {
    // Any other direction passes 0, which moves nothing.
    _scrollByPixels(direction == DIRECTION_DOWN ? PIXEL_SCROLL_STEP
                    : direction == DIRECTION_UP ? -PIXEL_SCROLL_STEP
                                                : 0);
}

void TextBox::_scrollByPixels(std::int32_t n) {
    const std::int32_t oldOffset = _firstVisibleLineOffset;
    const std::int32_t oldExtra = _extraOffset;
    const std::int32_t h = lineHeightAt(_firstVisibleLineStart);
    // A positive n moves further into the text and needs _canScrollDown. A negative n needs a line
    // above or an offset past the rest position.
    const bool mayMove = n >= 0 ? _canScrollDown : (_firstVisibleLine > 0 || _firstVisibleLineOffset < -1);
    if (mayMove) {
        if (_extraOffset > 0)
            _extraOffset -= n;
        else
            _firstVisibleLineOffset -= n;
    }
    // The text moved up: the top line is carried off as in _tickPixel.
    if (_firstVisibleLineOffset < oldOffset) {
        if (!_canScrollDown) {
            _firstVisibleLineOffset = oldOffset;
        } else if (h + _firstVisibleLineOffset < 0 && _firstVisibleLine < MAX_LINES) {
            _firstVisibleLine += 1;
            _firstVisibleLineOffset += h;
        }
    } else if (_firstVisibleLineOffset > oldOffset && _firstVisibleLineOffset >= 0) {
        if (_firstVisibleLine > 0) {
            _firstVisibleLine -= 1;
            _updateFirstVisibleLineStart();
            _firstVisibleLineOffset -= lineHeightAt(_firstVisibleLineStart);
        } else {
            _firstVisibleLineOffset = -1; // the top is reached
        }
    }
    // Updates and repaints only when something moved.
    if (_firstVisibleLineOffset != oldOffset || _extraOffset != oldExtra) {
        _update();
        A::requestRepaint(true);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Typewriter boxes
// ---------------------------------------------------------------------------

bool TextBox::isPageFull() {
    // Only typewriter boxes reveal text gradually. Every other box always counts as full.
    if (type != TYPE_TYPEWRITER)
        return true;
    // A page without lines has nothing left to reveal.
    if (_visibleLineCount <= 0)
        return true;
    // Full once the cursor sits on the page's last visible line with all of that line's characters
    // shown.
    return _currentLine == _firstVisibleLine + _visibleLineCount - 1 &&
           _currentChar >= lengthOf(_currentLine);
}

// At the end of a line, a tick only moves the cursor down by that line's height and past its
// characters. Revealing then goes on from the next tick.
void TextBox::_tickSpeak() {
    if (isPageFull())
        return;
    const std::int32_t length = lengthOf(_currentLine);
    if (_currentChar >= length) {
        _currentChar = 0;
        _currentLineOffset += lineHeightAt(_currentLineStart);
        _currentLineStart += length;
        _currentLine += 1;
    } else {
        const std::int32_t now = A::getGlobalTime();
        const std::int32_t k = (now - _latestScrollTime) / TYPEWRITER_MS_PER_CHARACTER;
        _currentChar = std::min(_currentChar + k, length);
        if (k > 0)
            _latestScrollTime = now;
    }
    if (isPageFull()) {
        // The more command depends on isPageFull, so the commands are refreshed as the page
        // completes.
        A::refreshCommands();
        A::requestRepaint(true);
    } else {
        A::requestRepaint(false); // only the line being revealed
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Pages
// ---------------------------------------------------------------------------

void TextBox::nextPage() {
    // Three cases in order: finish revealing the page, skip the rest of a slide-in, or turn to the
    // next page.
    if (type == TYPE_TYPEWRITER && !isPageFull()) {
        // The page being revealed is completed, not turned.
        const std::int32_t last = _firstVisibleLine + _visibleLineCount - 1;
        // The cursor's start character is walked past each skipped line so it stays the true start
        // of the last line.
        for (std::int32_t n = _currentLine; n < last; ++n)
            _currentLineStart += lengthOf(n);
        _currentLine = last;
        _currentChar = lengthOf(last);
    } else if (_extraOffset > 0) {
        _extraOffset = 0;
        _update();
    } else if (_canScrollDown) {
        // Past the last page there is no page to turn to.
        const std::int32_t top = _firstVisibleLine + _visibleLineCount;
        // The cursor goes to the new page's first line at the top of the box, with nothing
        // revealed.
        if (type == TYPE_TYPEWRITER) {
            _currentChar = 0;
            for (std::int32_t n = _currentLine; n < top; ++n)
                _currentLineStart += lengthOf(n);
            _currentLine = top;
            _currentLineOffset = 0;
        }
        _firstVisibleLine = top;
        if (type == TYPE_PIXEL) {
            // The partly shown bottom line becomes the top line.
            _firstVisibleLineOffset = -1;
            _firstVisibleLine -= 1;
        }
        _update();
    }
    _latestScrollTime = A::getGlobalTime();
    A::requestRepaint(true);
}

// Once _scrollToPrevPage has moved the top back, a typewriter cursor is walked back over the lines
// from its own line to the new top and placed there with nothing revealed.
void TextBox::previousPage() {
    _scrollToPrevPage();
    if (type == TYPE_PIXEL)
        _firstVisibleLineOffset = -1;
    if (type == TYPE_TYPEWRITER) {
        _currentChar = 0;
        for (std::int32_t n = _currentLine - 1; n >= _firstVisibleLine; --n)
            _currentLineStart -= lengthOf(n);
        _currentLine = _firstVisibleLine;
        _currentLineOffset = 0;
    }
    _update();
    _latestScrollTime = A::getGlobalTime();
    A::requestRepaint(true);
}

void TextBox::_scrollToPrevPage() {
    std::int32_t h = lineHeightAt(_firstVisibleLineStart);
    if (h > height || _firstVisibleLine <= 0)
        return;
    std::int32_t start = _firstVisibleLineStart;
    std::int32_t pageBreaks = 0;
    // Back one line at a time until the lines above the old top fill the box.
    while (h <= height && _firstVisibleLine > 0) {
        // Clamped to the last slot, so lengthOf never reads past the line slots.
        const std::int32_t above = std::min(_firstVisibleLine - 1, MAX_LINES - 1);
        const std::int32_t aboveStart = start - lengthOf(above);
        // The first 'p' tag met ends the page just above. A second one ends the page before that,
        // and the walk stops below it.
        if (paging && A::_findTag(_text, u'p', aboveStart, start) >= 0 && ++pageBreaks == 2)
            break;
        _firstVisibleLine -= 1;
        start = aboveStart;
        h += lineHeightAt(start);
    }
    _updateFirstVisibleLineStart();
}

// ---------------------------------------------------------------------------
// [SECTION] Painting
// ---------------------------------------------------------------------------

void TextBox::paint(Ref<Graphics> g) {
    paint(g, 0, 0);
}

// A pixel box first turns the pointer into a drag velocity in 1/256 pixel, then draws. Every other
// type only draws.
void TextBox::paint(Ref<Graphics> g, std::int32_t dx, std::int32_t dy) {
    if (type == TYPE_PIXEL) {
        A::_if(element, dx, dy);
        const bool touched = A::isPointerPressed() && A::isInsideElement(A::px, A::py);
        // From rest, a touch only starts the drag. The text moves from the next frame's finger
        // movement.
        if (!dragging && dragVelocity == 0) {
            if (touched) {
                dragging = true;
                dragLastY = A::py;
            }
            if (A::isPointerReleased())
                dragging = false;
        } else {
            const std::int32_t h = lineHeightAt(_firstVisibleLineStart);
            if (touched) {
                dragging = true;
                dragLastY = A::py;
            }
            if (A::isPointerReleased())
                dragging = false;
            std::int32_t d = 0;
            if (dragging) {
                // A finger moving up gives a negative d, which scrolls further into the text.
                d = (A::py - dragLastY) * 256;
                dragLastY = A::py;
            }
            dragVelocity +=
                ((d - dragVelocity) * (std::abs(d) < std::abs(dragVelocity) ? SLOWING : SPEEDING)) >> 8;
            std::int32_t s = std::abs(dragVelocity) >> 8;
            const bool atTop = _firstVisibleLine <= 0 && _firstVisibleLineOffset >= -1;
            // The velocity stops below one pixel a frame, or when it pushes against the end or the
            // top.
            if (s == 0 || (dragVelocity < 0 && !_canScrollDown) || (dragVelocity > 0 && atTop))
                dragVelocity = 0;
            // In steps of half a line at most, and at least a pixel even for a tiny font.
            const std::int32_t step = std::max(1, h >> 1);
            // _scrollByPixels carries at most one line per call, so large moves are split into
            // pieces no bigger than half a line.
            for (; dragVelocity != 0 && s > 0; s -= step)
                _scrollByPixels(dragVelocity < 0 ? std::min(s, step) : -std::min(s, step));
        }
        A::_endIf();
    }

    A::_if(element, dx, dy);
    const std::int32_t anchor = centred ? Graphics::TOP | Graphics::HCENTER : Graphics::TOP | Graphics::LEFT;
    // While a typewriter page is being revealed, a full repaint draws the lines before the cursor
    // line whole. The cursor line is then drawn up to _currentChar at its own offset, and a
    // partial repaint draws only that line.
    if (type == TYPE_TYPEWRITER && !isPageFull()) {
        if (A::isFullRepaint())
            A::_drawMultiLineString(g, 0, 0, _text, _firstVisibleLineStart, _lineLengths, -1,
                                    _firstVisibleLine, _currentLine - _firstVisibleLine, headerFont, font,
                                    anchor, _isSoftHyphened);
        A::_drawMultiLineString(g, 0, _currentLineOffset, _text, _currentLineStart, _lineLengths,
                                _currentChar, _currentLine, 1, headerFont, font, anchor, _isSoftHyphened);
    } else {
        // Shifted by the line offset and the slide-in distance. The +1 puts the rest offset -1 at
        // y 0, as in _update.
        A::_drawMultiLineString(g, 0, _firstVisibleLineOffset + _extraOffset + 1, _text,
                                _firstVisibleLineStart, _lineLengths, -1, _firstVisibleLine,
                                _visibleLineCount, headerFont, font, anchor, _isSoftHyphened);
    }
    A::_endIf();
}

} // namespace defaultpkg

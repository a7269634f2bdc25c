#pragma once
// TextBox: a rectangle of the screen that shows a text of any length, broken into
// lines, and moves through it in one of three ways chosen at construction: line by line
// (type 0 and any other value), pixel by pixel (1: by touch drag, or by itself as a slow
// upward crawl) or as a typewriter that reveals one character per 30 ms, a page at a
// time (2).
//
// The layout and scroll state are statics of the class, not of the boxes: one text is
// laid out at a time, and giving a box a text replaces whatever another box showed. A
// box keeps its rectangle, fonts, more-command and flags, and is reused for every text.
// At most 256 lines of a text are laid out; a text longer than that ends there.
//
// The framework holds the current view's box in AppZEBKROX::_textBox: it ticks it every
// frame, pages it when its more-command fires, and empties it when the view is left.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "defaultpkg/ui/PackedElement.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace javax::microedition::lcdui {
class Graphics;
}

namespace defaultpkg {

class TextBox : public virtual java::lang::Object {
public:
    template <class T> using Ref = com::velmora::memory::Reference<T>;
    using String = java::lang::String;
    using Graphics = javax::microedition::lcdui::Graphics;

    static constexpr ClassId CLASS_ID = 0x70000036;
    static constexpr std::int32_t TYPE_LINE = 0;
    static constexpr std::int32_t TYPE_PIXEL = 1;
    static constexpr std::int32_t TYPE_TYPEWRITER = 2;
    static constexpr std::int32_t MAX_LINES = 256;
    static constexpr std::int32_t NO_COMMAND = -128;
    static constexpr std::int32_t LINE_BREAK_CHAR = u'|';

    explicit TextBox(std::int32_t type);

    // The rectangle (position high, size low) and the fonts; clears the shared line cache
    // and scroll position, not the text.
    void _init(PackedElement element, std::int32_t font, std::int32_t headerFont, std::int32_t moreCommand);
    void setAutoScroll(bool on);
    bool canScrollUp();
    bool canScrollDown();
    Ref<String> _getText();
    void nextPage();
    void previousPage();
    void _empty();
    // Shows the text from its first page; a null text shows as the empty text.
    void _setText(Ref<String> text);
    // Handles dragging (pixel boxes) and draws the visible lines in the box moved by (dx, dy).
    void paint(Ref<Graphics> g, std::int32_t dx, std::int32_t dy);
    void paint(Ref<Graphics> g);

    // In slot order.
    virtual bool isPageFull();
    // The command that pages the box, or -128 when its text fits or its last page shows.
    virtual std::int32_t _getMoreCommand();
    // One frame of scrolling and typing.
    virtual void _tick();
    virtual void _update();
    virtual void _updateFirstVisibleLineStart();
    virtual void _tickLine();
    virtual void _scrollToPrevPage();
    virtual void _tickPixel();
    // Positive n moves the text up, towards its end.
    virtual void _scrollByPixels(std::int32_t n);
    virtual void _tickSpeak();
    virtual void _setCanScrollDown(bool b);
    virtual void _resetLineLengths();
    virtual void _resetScrolling();
    // Direction 1 up, 4 down.
    virtual void _scroll(std::int32_t direction);
    virtual void _scrollLine(std::int32_t direction, std::int32_t time);
    virtual void _scrollPixel(std::int32_t direction);
    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;
    ~TextBox() override;

    std::int32_t type;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t font = 0;
    std::int32_t headerFont = 0;
    std::int32_t moreCommand = 0;
    PackedElement element = 0;
    bool autoScroll = false;
    bool centred = false;
    bool slideIn = false;
    bool paging = false;
    bool dragging = false;
    std::int32_t dragLastY = 0;
    // 1/256 pixel per frame; positive while the finger moves down.
    std::int32_t dragVelocity = 0;

    // The shared layout state.
    static Ref<String> _text;
    static std::int32_t _textLength;                                        // less trailing spaces and bars
    static com::velmora::memory::ArrayReference<std::int16_t> _lineLengths; // -1 = not measured
    static std::int32_t _firstVisibleLine;
    static std::int32_t _firstVisibleLineStart;
    // The top line's y in the box, less 1: -1 flush with the top, -1 - k scrolled k above it.
    static std::int32_t _firstVisibleLineOffset;
    static std::int32_t _visibleLineCount;
    static bool _canScrollDown;
    static std::int32_t _latestScrollTime;
    static std::int32_t _extraOffset; // while sliding in
    static std::int32_t _currentLine; // the typewriter's cursor
    static std::int32_t _currentLineStart;
    static std::int32_t _currentLineOffset;
    static std::int32_t _currentChar;
    static bool _isSoftHyphened;
    // "{i}": the indent tag, which single-line drawing looks for.
    static Ref<String> TAG_INDENT_STR;

    static void __clinit();
    static void __clfinalize();
    static bool __initialized;

private:
    // The height of the font of the line starting at `start`, as the first line drawn.
    std::int32_t lineHeightAt(std::int32_t start);
    // Length of laid-out line n; 0 outside the slots or when not measured.
    static std::int32_t lengthOf(std::int32_t n);
};

} // namespace defaultpkg

#pragma once
// TextBox: a view's text box (line, pixel or typewriter scrolling) with its layout
// and pages. Only the operations the framework calls are declared so far; the text
// layer supplies the layout, drawing and the rest of the class.
//
// The framework holds the current view's box in AppZEBKROX::_textBox: it ticks it
// every frame, pages it when its more-command fires, and empties it when the view
// is left.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"

namespace defaultpkg {

class TextBox : public virtual java::lang::Object {
public:
    static constexpr ClassId CLASS_ID = 0x70000036;

    bool instanceOf(ClassId id) override { return id == CLASS_ID || Object::instanceOf(id); }
    void* queryInterface(ClassId id) override { return id == CLASS_ID ? this : Object::queryInterface(id); }

    // The command that pages the box, or -128 when its text fits or its last page shows.
    std::int32_t _getMoreCommand();
    void nextPage();
    // One frame of scrolling and typing.
    void _tick();
    void _empty();

    // "{i}": the indent tag, which single-line drawing looks for.
    static com::velmora::memory::Reference<java::lang::String> TAG_INDENT_STR;
    static constexpr std::int32_t LINE_BREAK_CHAR = u'|';

    static void __clinit();
    static void __clfinalize();
    static bool __initialized;
};

} // namespace defaultpkg

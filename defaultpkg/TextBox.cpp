/*
 * Sets and clears TextBox's one static string; the flag makes a second setup a no-op, and teardown
 * re-arms it.
 */
#include "defaultpkg/TextBox.h"

namespace defaultpkg {

bool TextBox::__initialized = false;
com::velmora::memory::Reference<java::lang::String> TextBox::TAG_INDENT_STR;

void TextBox::__clinit() {
    if (__initialized)
        return;
    __initialized = true;
    TAG_INDENT_STR = new java::lang::String(u"{i}");
}

void TextBox::__clfinalize() {
    TAG_INDENT_STR = nullptr;
    __initialized = false;
}

} // namespace defaultpkg

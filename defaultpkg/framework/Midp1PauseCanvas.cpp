/*
 * Defines Midp1PauseCanvas's statics and an initialiser that runs Config's before creating its
 * string.
 */
#include "defaultpkg/framework/Midp1PauseCanvas.h"

#include "defaultpkg/framework/Config.h"

namespace defaultpkg {

bool Midp1PauseCanvas::__initialized = false;
com::velmora::memory::Reference<java::lang::String> Midp1PauseCanvas::_STRINGS_TO_APPEND;

void Midp1PauseCanvas::__clinit() {
    if (__initialized)
        return;
    // Set before Config's initialiser runs, so a call back here from within it returns at once
    // instead of recursing.
    __initialized = true;
    Config::__clinit();
    _STRINGS_TO_APPEND = new java::lang::String(u"               ");
}

void Midp1PauseCanvas::__clfinalize() {
    _STRINGS_TO_APPEND = nullptr;
    __initialized = false;
}

} // namespace defaultpkg

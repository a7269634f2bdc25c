#pragma once
// Midp1PauseCanvas: class data only. It has no instances and no instance methods
// here; its initialiser runs Config's first, and its one constant (15 spaces) is
// kept for the class-initialisation order, though nothing reads it.

#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

namespace defaultpkg {

class Midp1PauseCanvas final {
public:
    Midp1PauseCanvas() = delete;

    static com::velmora::memory::Reference<java::lang::String> _STRINGS_TO_APPEND;

    static bool __initialized;
    static void __clinit();
    static void __clfinalize();
};

} // namespace defaultpkg

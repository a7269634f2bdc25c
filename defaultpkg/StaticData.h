#pragma once
// StaticData: runs the class initialisers of every game class once at launch, and
// their finalisers at termination: the game class first, then the others in ASCII
// order of their names. Each initialiser is guarded by its class's __initialized
// flag, so running the whole sequence again changes nothing.

namespace defaultpkg {

class StaticData {
public:
    static void __clinit();
    static void __clfinalize();
};

} // namespace defaultpkg

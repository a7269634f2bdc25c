#pragma once
// The two entry points the shell calls: at launch, the game's static initialisation
// and the game MIDlet; at termination, after the MIDlet was destroyed, the static
// finalisation. Nothing of the game may be used before the first or after the second.

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/midlet/MIDlet.h"

namespace defaultpkg {

class MIDletEnvironment {
public:
    // Runs StaticData::__clinit, then makes the game object.
    static com::velmora::memory::Reference<javax::microedition::midlet::MIDlet> initializeMIDletEnvironment();
    // Runs StaticData::__clfinalize; the MIDlet is not used.
    static void
    finalizeMIDletEnvironment(com::velmora::memory::Reference<javax::microedition::midlet::MIDlet> midlet);
};

} // namespace defaultpkg

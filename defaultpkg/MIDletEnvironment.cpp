/*
 * Ties the shell's launch and termination to the game's static setup, game object and static
 * teardown.
 */
#include "defaultpkg/MIDletEnvironment.h"

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using javax::microedition::midlet::MIDlet;

Reference<MIDlet> MIDletEnvironment::initializeMIDletEnvironment() {
    StaticData::__clinit();
    // Built only after its statics are set.
    return Reference<MIDlet>(new AppZEBKROX());
}

void MIDletEnvironment::finalizeMIDletEnvironment(Reference<MIDlet>) {
    StaticData::__clfinalize();
}

} // namespace defaultpkg

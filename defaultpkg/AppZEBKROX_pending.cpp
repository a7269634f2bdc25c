// Hooks, painters, providers and services of subsystems that are not built yet.
// Each does nothing visible: operations and painters do nothing, predicates answer
// false, providers give 0 or null. The stubs stand in blocks by the piece of work
// that will write them; that work deletes its own block and moves the functions into
// its area's files, so what remains here is exactly what the game cannot do yet. A
// stub left behind beside its real body fails to link. Work that calls a function of
// a later block adds the stub to that block.

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg {

using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::lcdui::Graphics;

// ---------------------------------------------------------------------------
// [SECTION] B3-19 (issue 63): attributes, styles and the journal
// ---------------------------------------------------------------------------

} // namespace defaultpkg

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
// [SECTION] B3-09 (issue 53): intros, cut scenes and tutorials
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_tickGameIntro() {}
void AppZEBKROX::hook_skipIntro() {}
void AppZEBKROX::hook_nextIntroState() {}
void AppZEBKROX::hook_exitIntroState() {}
void AppZEBKROX::hook_exitGameIntroDecision() {}
void AppZEBKROX::hook_initTutorial() {}
bool AppZEBKROX::hook_isTutorialNeeded() {
    return false;
}
void AppZEBKROX::tickTutorialActions(Reference<Wrestler>) {}
bool AppZEBKROX::tutorialPreAction(bool, std::int32_t, std::int32_t) {
    return false;
}
void AppZEBKROX::tutorialPostAction(bool, std::int32_t, std::int32_t, bool) {}
void AppZEBKROX::setTutorialAction(std::int32_t) {}
void AppZEBKROX::setTutorialDialogues(std::int32_t, std::int32_t) {}
void AppZEBKROX::completeTutorialState(std::int32_t) {}
void AppZEBKROX::launchCutScene(std::int32_t) {}
// Not a blank stub: the match logic tells a tutorial from a match by tutorialState, so
// the state set by the match set-up is kept.
void AppZEBKROX::setTutorialState(std::int32_t s) {
    tutorialState = s;
}
void AppZEBKROX::tickTutorial() {}

// ---------------------------------------------------------------------------
// [SECTION] B3-19 (issue 63): attributes, styles and the journal
// ---------------------------------------------------------------------------

} // namespace defaultpkg

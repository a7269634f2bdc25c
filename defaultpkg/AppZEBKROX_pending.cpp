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
// [SECTION] B3-12 (issue 56): the match on screen
// ---------------------------------------------------------------------------

void AppZEBKROX::paintViewport(bool) {}
void AppZEBKROX::paintGameIntro() {}
void AppZEBKROX::paintView_Game() {}
void AppZEBKROX::paintView_Hint() {}
void AppZEBKROX::paintView_GameIntro() {}
void AppZEBKROX::paintView_OpenGame() {}
void AppZEBKROX::paintView_GameIntroDecision() {}
void AppZEBKROX::paintView_GameIntroDecisionComment() {}
void AppZEBKROX::paintView_LoadGame() {}
void AppZEBKROX::hook_initIntro() {}
void AppZEBKROX::hook_initLoadGame() {}
bool AppZEBKROX::hook_isIntroTextBoxShown() {
    return false;
}
bool AppZEBKROX::hook_isGameIntroNeeded() {
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] B3-16 (issue 60): career screens
// ---------------------------------------------------------------------------

void AppZEBKROX::calcFameStars() {}
void AppZEBKROX::paintTimeline(std::int32_t) {}
void AppZEBKROX::paintFameCalculator() {}
Reference<String> AppZEBKROX::getTextForView_GameIntro() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_EventConfirmation() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_Summary() {
    return nullptr;
}
std::int32_t AppZEBKROX::getListItemCount_IntroDecisionList() {
    return 0;
}
Reference<String> AppZEBKROX::getListItemLabel_IntroDecisionList(std::int32_t) {
    return nullptr;
}
void AppZEBKROX::paintView_LoadRewards() {}
void AppZEBKROX::paintView_Rewards() {}
void AppZEBKROX::paintView_EventConfirmation() {}
void AppZEBKROX::hook_initRewards() {}
void AppZEBKROX::hook_tickRewards() {}
void AppZEBKROX::hook_skipRewardsAnimation() {}
void AppZEBKROX::hook_nextGameIntroDecisionComment() {}
bool AppZEBKROX::hook_hasRewardsAnimationEnded() {
    return false;
}
bool AppZEBKROX::hook_isMoreGameIntroDecisionComments() {
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] B3-18 (issue 62): colour picker and editor painting
// ---------------------------------------------------------------------------

void AppZEBKROX::paintCawEditor(std::int8_t, bool, bool, bool) {}
void AppZEBKROX::paintOptionDotCaw(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   bool) {}
void AppZEBKROX::paintView_CawEditor() {}
void AppZEBKROX::paintView_CawVirtualKeyboard() {}
void AppZEBKROX::paintView_CawColorPicker() {}
void AppZEBKROX::paintView_CawSubColorPicker() {}
void AppZEBKROX::paintView_LoadPickedColor() {}
void AppZEBKROX::paintView_CawEditorSubMenu() {}
void AppZEBKROX::hook_enterLoadPickedColor() {}
void AppZEBKROX::hook_tickLoadPickedColor() {}
void AppZEBKROX::hook_initCawColorPicker() {}
void AppZEBKROX::hook_tickCawColorPicker() {}
void AppZEBKROX::hook_tickCawSubColorPicker() {}
void AppZEBKROX::hook_initCawSubColorPicker() {}
void AppZEBKROX::hook_applyCawColorPickerChanges() {}
void AppZEBKROX::hook_declineCawColorPickerChanges() {}
void AppZEBKROX::hook_enterCawColorPicker() {}
void AppZEBKROX::hook_enterCawSubColorPicker() {}
bool AppZEBKROX::hook_isCawColorPickerNeeded() {
    return false;
}
bool AppZEBKROX::hook_isSubColorPickerNeeded() {
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] B3-19 (issue 63): attributes, styles and the journal
// ---------------------------------------------------------------------------

} // namespace defaultpkg

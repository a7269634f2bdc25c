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
// [SECTION] B3-16 (issue 60): career screens
// ---------------------------------------------------------------------------

void AppZEBKROX::calcFameStars() {}
void AppZEBKROX::paintTimeline(std::int32_t) {}
void AppZEBKROX::paintFameCalculator() {}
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

void AppZEBKROX::initAttributes() {}
void AppZEBKROX::setAttributePointsLeft() {}
void AppZEBKROX::drawAddAttributeListItemBackground(std::int32_t, bool) {}
void AppZEBKROX::adjustAttribute(std::int32_t) {}
Reference<String> AppZEBKROX::getTextForView_Journal() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_WrestlingStyleMenuEnter() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_WrestlingStyleMenu() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_WrestlingStyleAlert() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_AddAttributesEnter() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_AttributesAssigned() {
    return nullptr;
}
Reference<String> AppZEBKROX::getTextForView_AttributeInfo() {
    return nullptr;
}
std::int32_t AppZEBKROX::getListItemCount_WrestlingStyleList() {
    return 0;
}
Reference<String> AppZEBKROX::getListItemLabel_WrestlingStyleList(std::int32_t) {
    return nullptr;
}
std::int32_t AppZEBKROX::getListItemCount_AddAttributesList() {
    return 0;
}
Reference<String> AppZEBKROX::getListItemLabel_AddAttributesList(std::int32_t) {
    return nullptr;
}
std::int32_t AppZEBKROX::getListItemCount_JournalList() {
    return 0;
}
Reference<String> AppZEBKROX::getListItemLabel_JournalList(std::int32_t) {
    return nullptr;
}
void AppZEBKROX::paintView_LoadAddAttributesMenu() {}
void AppZEBKROX::paintView_LoadWrestlingStyleMenu() {}
void AppZEBKROX::paintView_Journal() {}
void AppZEBKROX::paintView_WrestlingStyleMenuEnter() {}
void AppZEBKROX::paintView_WrestlingStyleMenu() {}
void AppZEBKROX::paintView_WrestlingStyleAlert() {}
void AppZEBKROX::paintView_AddAttributesEnter() {}
void AppZEBKROX::paintView_AttributesAssigned() {}
void AppZEBKROX::paintView_AddAttributesMenu() {}
void AppZEBKROX::paintView_AttributeInfo() {}
void AppZEBKROX::paintView_SaveAttributes() {}
void AppZEBKROX::paintView_SaveAttributesFailed() {}
void AppZEBKROX::hook_autoAssignAttributes() {}
void AppZEBKROX::hook_initAddAttributes() {}
void AppZEBKROX::hook_initAddAttributesMenu() {}
void AppZEBKROX::hook_tickAddAtributesMenu() {}
void AppZEBKROX::hook_tickWrestlingStyleMenu() {}
void AppZEBKROX::hook_setWrestlingStyle() {}
void AppZEBKROX::hook_setAttributes() {}
void AppZEBKROX::hook_autoAssignPrimaryAttributes() {}
void AppZEBKROX::hook_tickJournal() {}
void AppZEBKROX::hook_giveNotAssignedAttributePointsRemaining() {}
bool AppZEBKROX::hook_isAttributePointsLeft() {
    return false;
}
bool AppZEBKROX::hook_isNotAssignedAttributePointsRemaining() {
    return false;
}
bool AppZEBKROX::hook_isWrestlingStyleNotSelectedButShouldBe() {
    return false;
}

} // namespace defaultpkg

// The match view's commands beside the touch controls: entering and leaving the ring
// (offered while the player can, both walking to the ring edge or rolling out), and
// the tutorial's hint (offered while a hint waits and neither ring command is).

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

bool AppZEBKROX::hook_showEnterRing() {
    return player->canEnterRing();
}

bool AppZEBKROX::hook_showExitRing() {
    return player->canExitRing();
}

bool AppZEBKROX::hook_showHint() {
    return tutorialState != 0 && tutorialHint != -1 && !player->canEnterRing() && !player->canExitRing();
}

void AppZEBKROX::hook_enterRing() {
    player->enterOrExitRing();
}

void AppZEBKROX::hook_exitRing() {
    player->enterOrExitRing();
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Hint() {
    return tutorialHint < 0 ? nullptr : getString(tutorialHint);
}

} // namespace defaultpkg

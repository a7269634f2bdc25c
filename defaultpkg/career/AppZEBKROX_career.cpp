// Career mode: what the rest of the game asks of it.

#include "defaultpkg/career/CareerLocal.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t GAME_MODE_CAREER = 0;

} // namespace

bool AppZEBKROX::hook_isCareerMode() {
    return selectedGameMode == GAME_MODE_CAREER;
}

bool AppZEBKROX::hook_isCareerModeSelected() {
    return selectedGameMode == GAME_MODE_CAREER;
}

// During the intro and its cut scenes every wrestler may reverse, and clips record
// when they started.
bool AppZEBKROX::isGameIntro() {
    switch (_currentView) {
    case View::GameIntro:
    case View::EndingCredits:
    case View::GameIntroDecision:
    case View::GameIntroDecisionComment:
        return true;
    default:
        return false;
    }
}

} // namespace defaultpkg

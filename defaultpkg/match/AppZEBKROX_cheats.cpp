// The eight keypad cheats (framework/DeveloperCodes.h lists their codes): fame, unlocks
// and attribute points of the created wrestler in play, and the running match won or
// lost. They work only when the application property Enable-Cheats says TRUE (trimmed,
// as the property file is read); every code they accept is remembered in cheatsUsed,
// which the options record keeps. The developer codes reach cheat() too and change
// nothing here.

#include "defaultpkg/framework/DeveloperCodes.h"
#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FAME_BOOST = 500;
constexpr std::int32_t ATTRIBUTE_POINTS_GIVEN = 10;
// CAW_CAREER_PROGRESS of a finished career.
constexpr std::int8_t CAREER_FINISHED = 25;

std::int32_t& fame() {
    return A::CAW_FAME[A::selectedCawIndex];
}

void unlockEverything() {
    for (std::int32_t i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
        A::CAW_ITEM_LOCKED[i] = 0;
}

// The career menu shows the new fame at once.
void refresh(std::int32_t view) {
    if (view == View::CareerMenu)
        A::Instance->hook_initCareerMenu();
    A::requestRepaint(true);
}

// Win or lose the running match; a tutorial simply ends.
void decideMatch(std::int32_t view, std::int32_t result) {
    if (view != View::Game || A::matchState != A::MATCH_STATE_STARTED)
        return;
    if (isTutorialRule(A::matchRules)) {
        A::tutorialAction = -1;
        A::_lastTrigger = Trigger::TUTORIAL_OVER;
    } else {
        A::matchState = result;
    }
}

} // namespace

void AppZEBKROX::initCheats() {
    Ref<String> value = Instance->getAppProperty(JAD_PROPERTY_ENABLE_CHEATS);
    useCheats = value != nullptr && value->trim()->equals(JAD_VALUE_ENABLE_CHEATS_TRUE);
}

bool AppZEBKROX::hook_isCheatsUsed() {
    return cheatsUsed;
}

void AppZEBKROX::cheat(std::int32_t code) {
    if (!useCheats)
        return;
    const std::int32_t view = _currentView;
    switch (code) {
    case CheatCode::FAME_BOOST:
        lastGivenFame = FAME_BOOST;
        fame() += FAME_BOOST;
        unlockCawItemsByFame(fame(), true);
        refresh(view);
        break;
    case CheatCode::TOP_FAME:
        fame() = fameCap();
        unlockCawItemsByFame(fame(), true);
        refresh(view);
        break;
    case CheatCode::CAREER_COMPLETE:
        fame() = fameCap();
        CAW_CAREER_PROGRESS[selectedCawIndex] = CAREER_FINISHED;
        refresh(view);
        break;
    case CheatCode::FAME_RESET:
        fame() = 0;
        // Every item locked, for every slot; only the free ones come back.
        setCawItemLocksFromFame(0, true);
        refresh(view);
        break;
    case CheatCode::UNLOCK_ALL:
        unlockEverything();
        break;
    case CheatCode::ATTRIBUTE_POINTS:
        attributePointsLeft += ATTRIBUTE_POINTS_GIVEN;
        attributePointsLeftStart += ATTRIBUTE_POINTS_GIVEN;
        Instance->setAttributePointsLeft();
        requestRepaint(true);
        refreshCommands();
        break;
    case CheatCode::WIN_MATCH:
        decideMatch(view, MATCH_STATE_WON);
        break;
    case CheatCode::LOSE_MATCH:
        decideMatch(view, MATCH_STATE_LOST);
        break;
    default:
        return; // not a cheat: the developer codes and any other
    }
    cheatsUsed = true;
}

} // namespace defaultpkg

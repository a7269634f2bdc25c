// Career progression: a created wrestler's career is its stage (CAW_CAREER_PROGRESS,
// saved with the slot) and the scene the game is in (currentCutScene, set anew by every
// event). The view tables run hook_progressCareer after a scene and ask the predicates
// below which way to go; the career menu's choice becomes a trigger here.
//
// Sections:
//   [SECTION] Career mode
//   [SECTION] Stepping the career
//   [SECTION] Predicates of the scenes

#include <initializer_list>

#include "defaultpkg/career/CareerLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t GAME_MODE_CAREER = 0;
// The fame each of the two milestone scenes (3 and 7) gives, over the cap as well.
constexpr std::int32_t SCENE_BONUS = 2500;
// The two answers of an intro decision.
constexpr std::int32_t FIRST_ANSWER = 0;
constexpr std::int32_t SECOND_ANSWER = 1;

// Stage `stage` reached: the event confirmation says so until the next event. A stage
// is named by the scene its event opens with.
void reachStage(std::int32_t stage) {
    A::CAW_CAREER_PROGRESS[A::selectedCawIndex] = static_cast<std::int8_t>(stage);
    A::CAW_CAREER_PROGRESSED[A::selectedCawIndex] = true;
}

void giveBonus() {
    A::lastGivenFame = SCENE_BONUS;
    A::CAW_FAME[A::selectedCawIndex] = wrapAdd(A::CAW_FAME[A::selectedCawIndex], SCENE_BONUS);
}

bool firstAnswer() {
    return A::selectedIntroDecisionList == FIRST_ANSWER;
}

// Answer 0 names the brand 1 arena, answer 1 the brand 0 arena.
std::int8_t brandOfAnswer() {
    return static_cast<std::int8_t>(firstAnswer() ? Venue::BRAND_1 : Venue::BRAND_0);
}

bool isOneOf(std::int32_t scene, std::initializer_list<std::int32_t> scenes) {
    for (std::int32_t s : scenes)
        if (scene == s)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Career mode
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isCareerMode() {
    return selectedGameMode == GAME_MODE_CAREER;
}

bool AppZEBKROX::hook_isCareerModeSelected() {
    return selectedGameMode == GAME_MODE_CAREER;
}

bool AppZEBKROX::hook_isExistingCareerExist() {
    return cawCount > 0;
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

void AppZEBKROX::hook_nextEvent() {
    CAW_CAREER_PROGRESSED[selectedCawIndex] = false;
}

void AppZEBKROX::hook_checkCareerMenuSelection() {
    switch (selectedCareerMenuList) {
    case 0:
        _lastTrigger = Trigger::CAREER_MENU_FIRST;
        break;
    case 1:
        _lastTrigger = Trigger::CAREER_MENU_SECOND;
        break;
    case 2:
        _lastTrigger = Trigger::CAREER_MENU_THIRD;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Stepping the career
// ---------------------------------------------------------------------------
// A scene either moves on to the scene that follows it (decisions by their answer, the
// tutorials back into their scenes) or closes a stage. Scenes without a step (the plain
// and amateur intros, the title matches' own scenes, the closing scenes) change nothing.

void AppZEBKROX::hook_progressCareer() {
    if (!hook_isCareerMode())
        return;
    const std::int32_t s = selectedCawIndex;
    switch (currentCutScene) {
    case CutScene::CAREER_OPENING:
        currentCutScene = firstAnswer() ? CutScene::TUTORIAL_1 : CutScene::CAREER_SECOND_LESSON;
        break;
    case CutScene::CAREER_SECOND_LESSON:
        currentCutScene = firstAnswer() ? CutScene::TUTORIAL_2 : CutScene::CAREER_OPENING_END;
        break;
    case CutScene::TUTORIAL_1:
        currentCutScene = CutScene::CAREER_SECOND_LESSON;
        break;
    case CutScene::TUTORIAL_2:
        currentCutScene = CutScene::CAREER_OPENING_END;
        break;
    case CutScene::CAREER_OPENING_END:
        reachStage(CutScene::SPECIAL_MATCH_INTRO);
        giveBonus();
        break;
    case CutScene::SPECIAL_MATCH_INTRO:
    case CutScene::SPECIAL_MATCH_BEFORE:
        ++currentCutScene;
        break;
    case CutScene::SPECIAL_MATCH_AFTER:
        reachStage(CutScene::BRAND_CHOICE);
        break;
    case CutScene::BRAND_CHOICE:
        CAW_BRAND[s] = brandOfAnswer();
        reachStage(CAW_BRAND[s] == Venue::BRAND_1 ? CUTSCENE4_1 : CUTSCENE5_1);
        giveBonus();
        break;
    case CUTSCENE4_1:
        reachStage(CUTSCENE4_2_PART1);
        break;
    case CUTSCENE5_1:
        reachStage(CUTSCENE5_2_PART1);
        break;
    case CUTSCENE4_2_PART1:
        currentCutScene = firstAnswer() ? CutScene::TUTORIAL_3 : CUTSCENE4_2_PART2;
        break;
    case CUTSCENE5_2_PART1:
        currentCutScene = firstAnswer() ? CutScene::TUTORIAL_3 : CUTSCENE5_2_PART2;
        break;
    case CutScene::TUTORIAL_3:
        // Back to the style scene of the brand, whatever was answered.
        currentCutScene = CAW_BRAND[s] == Venue::BRAND_1 ? CUTSCENE4_2_PART2 : CUTSCENE5_2_PART2;
        break;
    case CUTSCENE4_2_PART2:
    case CUTSCENE5_2_PART2:
        reachStage(CutScene::SUMMER_FIRST_MATCH);
        break;
    case CutScene::SUMMER_FIRST_MATCH:
        reachStage(CutScene::SUMMER_TITLE_INTRO);
        break;
    case CutScene::SUMMER_TITLE_INTRO:
        currentCutScene = CutScene::SUMMER_TITLE_BEFORE;
        break;
    case CutScene::SUMMER_TITLE_WON:
    case CutScene::SUMMER_TITLE_LOST:
        // The wrestler changes brand: brand 1 goes to 0, any other to 1.
        CAW_BRAND[s] =
            static_cast<std::int8_t>(CAW_BRAND[s] == Venue::BRAND_1 ? Venue::BRAND_0 : Venue::BRAND_1);
        reachStage(CutScene::AUTUMN_FIRST_MATCH);
        break;
    case CutScene::AUTUMN_FIRST_MATCH:
        reachStage(CutScene::AUTUMN_TITLE_INTRO);
        break;
    case CutScene::AUTUMN_TITLE_INTRO:
        currentCutScene = CutScene::AUTUMN_TITLE_BEFORE;
        break;
    case CutScene::AUTUMN_TITLE_WON:
    case CutScene::AUTUMN_TITLE_LOST:
        CAW_BRAND[s] = brandOfAnswer();
        reachStage(CutScene::WINTER_FIRST_MATCH);
        break;
    case CutScene::WINTER_FIRST_MATCH:
        reachStage(CutScene::WINTER_TITLE_INTRO);
        break;
    case CutScene::WINTER_TITLE_INTRO:
        currentCutScene = CutScene::WINTER_TITLE_BEFORE;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Predicates of the scenes
// ---------------------------------------------------------------------------

bool AppZEBKROX::hook_isLastCutScene() {
    return isOneOf(currentCutScene, {CutScene::WINTER_TITLE_WON, CutScene::WINTER_TITLE_LOST});
}

bool AppZEBKROX::hook_isWrestlingStyleMenuNeeded() {
    return isOneOf(currentCutScene, {CUTSCENE4_2_PART2, CUTSCENE5_2_PART2});
}

bool AppZEBKROX::hook_isCutSceneNeededAfterMatchOutro() {
    return isOneOf(currentCutScene,
                   {CutScene::SPECIAL_MATCH_AFTER, CutScene::SUMMER_TITLE_WON, CutScene::SUMMER_TITLE_LOST,
                    CutScene::AUTUMN_TITLE_WON, CutScene::AUTUMN_TITLE_LOST, CutScene::WINTER_TITLE_WON,
                    CutScene::WINTER_TITLE_LOST});
}

// The entrance intros that play on into their dialogue, and the decisions answered
// "go on".
bool AppZEBKROX::hook_isBackToGameIntro() {
    if (isOneOf(currentCutScene, {CutScene::SPECIAL_MATCH_INTRO, CutScene::SUMMER_TITLE_INTRO,
                                  CutScene::AUTUMN_TITLE_INTRO, CutScene::WINTER_TITLE_INTRO}))
        return true;
    return isOneOf(currentCutScene, {CutScene::CAREER_OPENING, CutScene::CAREER_SECOND_LESSON,
                                     CUTSCENE4_2_PART1, CUTSCENE5_2_PART1}) &&
           selectedIntroDecisionList == SECOND_ANSWER;
}

// The scenes after which the event ends without a match.
bool AppZEBKROX::hook_isGameOverAfterGameIntro() {
    return isOneOf(currentCutScene,
                   {CutScene::CAREER_OPENING_END, CutScene::SPECIAL_MATCH_AFTER, CutScene::BRAND_CHOICE,
                    CUTSCENE4_2_PART2, CUTSCENE5_2_PART2, CutScene::SUMMER_TITLE_WON,
                    CutScene::SUMMER_TITLE_LOST, CutScene::AUTUMN_TITLE_WON, CutScene::AUTUMN_TITLE_LOST});
}

} // namespace defaultpkg

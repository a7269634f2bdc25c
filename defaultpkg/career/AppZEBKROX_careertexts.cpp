// The career's composed texts: the announcer's line of an entrance intro, the
// dialogue, question and comment lines of the cut scenes with the name of who speaks,
// the two answers of a decision, the event confirmation and the match summary. Every
// text is a loaded string whose tags {0}-{6} are filled with names; all are composed
// in the shared buffer sb, which the next composition overwrites.
//
// Sections:
//   [SECTION] Names
//   [SECTION] The intro line and who speaks it
//   [SECTION] Dialogue, question and comment
//   [SECTION] Decisions
//   [SECTION] The event confirmation and the summary

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using java::lang::String;
using java::lang::StringBuffer;

// The kinds of scene currentCutSceneType holds.
namespace SceneType {
enum : std::int32_t { ENTRANCE = 0, ENTRANCE_SECOND = 1, DIALOGUE = 2, TUTORIAL = 3 };
} // namespace SceneType

// The shots on which the opponent's side of a dialogue is filmed.
constexpr std::int32_t OPPONENT_SHOT_A = 13;
constexpr std::int32_t OPPONENT_SHOT_B = 15;

// The second match at an annual event venue: its own confirmation by the event.
constexpr std::int32_t SECOND_EVENT_OPPONENT = 10;
constexpr std::int32_t STAGE_AFTER_BRAND_CHANGE = 19;
constexpr std::int32_t STAGE_AFTER_SECOND_DECISION = 24;

// A scene's decision: its question and the first comment (the answer adds to it).
struct Decision {
    std::int32_t scene;
    std::int32_t question;
    std::int32_t comment;
    std::int32_t labels;
};
// Scene 7 has a second comment, 383 + the answer, after 382 naming the brand joined.
constexpr Decision DECISIONS[] = {
    {CutScene::CAREER_OPENING, 360, 362, Text::ANSWER_YES},
    {CutScene::CAREER_SECOND_LESSON, 361, 364, Text::ANSWER_YES},
    {CutScene::BRAND_CHOICE, 381, 382, Text::ANSWER_JOIN_BRAND1},
    {CutScene::BRAND1_THIRD_LESSON, 389, 390, Text::ANSWER_YES},
    {CutScene::BRAND0_THIRD_LESSON, 389, 390, Text::ANSWER_YES},
    {CutScene::AUTUMN_TITLE_WON, 400, 401, Text::ANSWER_JOIN_BRAND1},
    {CutScene::AUTUMN_TITLE_LOST, 400, 401, Text::ANSWER_JOIN_BRAND1},
};
constexpr std::int32_t BRAND_CHOICE_SECOND_COMMENT = 383;

const Decision* decisionOf(std::int32_t scene) {
    for (const Decision& d : DECISIONS)
        if (d.scene == scene)
            return &d;
    return nullptr;
}

// The announcer's line of a scene that has its own; -1 for the others.
std::int32_t announcerLineOf(std::int32_t scene) {
    switch (scene) {
    case CutScene::SPECIAL_MATCH_INTRO:
        return 339;
    case CutScene::BRAND1_FIRST_MATCH:
    case CutScene::BRAND0_FIRST_MATCH:
        return 340;
    case CutScene::SUMMER_FIRST_MATCH:
        return 341;
    case CutScene::SUMMER_TITLE_INTRO:
        return 342;
    case CutScene::AUTUMN_FIRST_MATCH:
        return 343;
    case CutScene::AUTUMN_TITLE_INTRO:
        return 344;
    case CutScene::WINTER_FIRST_MATCH:
        return 345;
    case CutScene::WINTER_TITLE_INTRO:
        return 346;
    default:
        return -1;
    }
}

// The lines of an ordinary match: three anywhere, two by brands at the events.
constexpr std::int32_t PLAIN_LINES = 347;
constexpr std::int32_t PLAIN_LINE_COUNT = 3;
constexpr std::int32_t AMATEUR_LINE = 349;
constexpr std::int32_t SAME_BRAND_LINES = 350;
constexpr std::int32_t OTHER_BRAND_LINES = 352;

std::int32_t ordinaryMatchLine() {
    if (!A::Instance->hook_isCareerMode())
        return PLAIN_LINES + A::getPositiveRandom(PLAIN_LINE_COUNT);
    switch (A::matchVenue) {
    case Venue::SUMMER_EVENT:
    case Venue::AUTUMN_EVENT:
    case Venue::WINTER_EVENT:
        return (A::player->brand == A::opponent->brand ? SAME_BRAND_LINES : OTHER_BRAND_LINES) +
               A::getPositiveRandom(2);
    case Venue::AMATEUR:
        return AMATEUR_LINE;
    default:
        return PLAIN_LINES + A::getPositiveRandom(PLAIN_LINE_COUNT);
    }
}

// "name:" for the intro's name plate; a wrestler not set up yet has no name.
A::Ref<String> talker(A::Ref<String> name) {
    return (name != nullptr ? name : String::fromUtf8("")) + u':';
}

A::Ref<String> nameOf(A::Ref<Wrestler> w) {
    return w != nullptr ? w->name : nullptr;
}

std::int32_t brandOf(A::Ref<Wrestler> w) {
    return w != nullptr ? w->brand : 0;
}

// The string of the person in a suit: the manager at the annual events, the trainer
// around the special match, the announcer elsewhere.
std::int32_t suitTalkerOf(std::int32_t scene) {
    if (scene >= CutScene::SUMMER_FIRST_MATCH && scene <= CutScene::WINTER_TITLE_LOST)
        return Text::TALKER_MANAGER;
    if (scene >= CutScene::SPECIAL_MATCH_INTRO && scene <= CutScene::BRAND_CHOICE)
        return Text::TALKER_TRAINER;
    return Text::TALKER_ANNOUNCER;
}

// Composes `id` (nothing for an id without a string) and returns sb.
A::Ref<StringBuffer> compose(std::int32_t id) {
    return A::initStringBuffer(A::getString(id));
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Names
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<String> AppZEBKROX::venueName(std::int32_t venue) {
    return getString(CStrings::VENUE_VREK + venue);
}

AppZEBKROX::Ref<String> AppZEBKROX::titleName(std::int32_t brand) {
    return getString(brand == Venue::BRAND_0 ? CStrings::TITLE_VREK : CStrings::TITLE_ZORVANDE);
}

// ---------------------------------------------------------------------------
// [SECTION] The intro line and who speaks it
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_GameIntro() {
    // A kind of scene that composes nothing shows nothing, not the last text composed.
    initStringBuffer(nullptr);
    switch (currentCutSceneType) {
    case SceneType::ENTRANCE:
    case SceneType::ENTRANCE_SECOND: {
        introTalkerName = talker(getString(suitTalkerOf(currentCutScene)));
        std::int32_t line = announcerLineOf(currentCutScene);
        if (currentCutScene == CutScene::MATCH_INTRO || currentCutScene == CutScene::AMATEUR_MATCH)
            line = ordinaryMatchLine();
        if (line < 0)
            return String::fromUtf8("");
        const std::int32_t playerBrand = brandOf(player);
        Ref<StringBuffer> b = compose(line);
        expandTag(b, 0, nameOf(player));
        expandTag(b, 1, nameOf(opponent));
        expandTag(b, 2, venueName(playerBrand));
        expandTag(b, 3, venueName(brandOf(opponent)));
        expandTag(b, 4, venueName(matchVenue));
        expandTag(b, 5, getString(Text::RULE_NAMES + matchRules));
        expandTag(b, 6, titleName(playerBrand));
        break;
    }
    case SceneType::DIALOGUE:
        if (cameraNum != OPPONENT_SHOT_A && cameraNum != OPPONENT_SHOT_B)
            introTalkerName = talker(nameOf(player));
        else if (useManInSuitInDialog)
            introTalkerName = talker(getString(suitTalkerOf(currentCutScene)));
        else
            introTalkerName = talker(nameOf(opponent));
        if (_currentView == View::GameIntroDecisionComment)
            getInteractiveDecisionAnswerString();
        else if (isCutSceneInteractiveDecision)
            getInteractiveDecisionString();
        else
            getDialogCutSceneString();
        break;
    case SceneType::TUTORIAL:
        getDialogCutSceneString();
        introTalkerName = talker(playerTalking ? nameOf(player) : nameOf(opponent));
        break;
    default:
        break;
    }
    return sb->toString();
}

// ---------------------------------------------------------------------------
// [SECTION] Dialogue, question and comment
// ---------------------------------------------------------------------------

void AppZEBKROX::getDialogCutSceneString() {
    const std::int32_t brand = brandOf(player);
    Ref<StringBuffer> b = currentCutSceneLine >= 0 ? compose(currentCutSceneFirstLine + currentCutSceneLine)
                                                   : initStringBuffer(nullptr);
    expandTag(b, 0, nameOf(player));
    expandTag(b, 1, venueName(brand));
    expandTag(b, 2, getString(brand == Venue::BRAND_1 ? CStrings::VENUE_VREK : CStrings::VENUE_ZORVANDE));
}

void AppZEBKROX::getInteractiveDecisionString() {
    const Decision* d = decisionOf(currentCutScene);
    initStringBuffer(d != nullptr ? getString(d->question) : nullptr);
}

void AppZEBKROX::getInteractiveDecisionAnswerString() {
    const Decision* d = decisionOf(currentCutScene);
    if (d == nullptr) {
        initStringBuffer(nullptr);
        return;
    }
    const std::int32_t answer = selectedIntroDecisionList;
    if (currentCutScene != CutScene::BRAND_CHOICE) {
        compose(d->comment + answer);
        return;
    }
    if (currentGameIntroDecisionComment != 0) {
        compose(BRAND_CHOICE_SECOND_COMMENT + answer);
        return;
    }
    // Answer 0 joins brand 1.
    Ref<StringBuffer> b = compose(d->comment);
    expandTag(b, 0, getString(answer == 0 ? CStrings::VENUE_ZORVANDE : CStrings::VENUE_VREK));
}

// ---------------------------------------------------------------------------
// [SECTION] Decisions
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getListItemCount_IntroDecisionList() {
    return 2;
}

AppZEBKROX::Ref<String> AppZEBKROX::getListItemLabel_IntroDecisionList(std::int32_t index) {
    const Decision* d = decisionOf(currentCutScene);
    return getString((d != nullptr ? d->labels : Text::ANSWER_YES) + index);
}

bool AppZEBKROX::hook_isMoreGameIntroDecisionComments() {
    return currentGameIntroDecisionComment < totalGameIntroDecisionComments - 1;
}

void AppZEBKROX::hook_nextGameIntroDecisionComment() {
    ++currentGameIntroDecisionComment;
    hook_nextIntroState();
}

// ---------------------------------------------------------------------------
// [SECTION] The event confirmation and the summary
// ---------------------------------------------------------------------------

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_EventConfirmation() {
    const std::int32_t s = selectedCawIndex;
    const std::int32_t stage = CAW_CAREER_PROGRESS[s];
    const bool progressed = CAW_CAREER_PROGRESSED[s];
    const bool brand1 = CAW_BRAND[s] == Venue::BRAND_1;
    std::int32_t id = Text::EVENT_MATCH;
    bool named = true;
    if (careerOpponentIndex == SECOND_EVENT_OPPONENT) {
        id = CAW_KAVORATH_MATCHES_PLAYED[s] == 1    ? Text::EVENT_SUMMER
             : CAW_BELDRAKON_MATCHES_PLAYED[s] == 1 ? Text::EVENT_SUMMER + 1
                                                    : Text::EVENT_SUMMER + 2;
    } else if (currentCutScene == CutScene::CAREER_OPENING) {
        id = Text::EVENT_CAREER_OPENING;
        named = false;
    } else if (currentCutScene == CutScene::BRAND_CHOICE) {
        id = Text::EVENT_BRAND_CHOICE;
        named = false;
    } else if (currentCutScene == CutScene::BRAND1_FIRST_MATCH) {
        id = Text::EVENT_BRAND1_FIRST_MATCH;
    } else if (currentCutScene == CutScene::BRAND0_FIRST_MATCH) {
        id = Text::EVENT_BRAND0_FIRST_MATCH;
    } else if (currentCutScene == CutScene::BRAND1_THIRD_LESSON) {
        id = Text::EVENT_BRAND1_LESSON;
    } else if (currentCutScene == CutScene::BRAND0_THIRD_LESSON) {
        id = Text::EVENT_BRAND0_LESSON;
    } else if (stage == STAGE_AFTER_BRAND_CHANGE && progressed) {
        return getString(brand1 ? CStrings::EVENT_CONFIRMATION_CUTSCENE_8_ZORVANDE
                                : CStrings::EVENT_CONFIRMATION_CUTSCENE_8_VREK);
    } else if (stage == STAGE_AFTER_SECOND_DECISION && progressed) {
        return getString(brand1 ? CStrings::EVENT_CONFIRMATION_CUTSCENE_10_ZORVANDE
                                : CStrings::EVENT_CONFIRMATION_CUTSCENE_10_VREK);
    } else {
        Ref<StringBuffer> b = compose(Text::EVENT_MATCH);
        expandTag(b, 0, nameOf(opponent));
        expandTag(b, 1, getString(Text::RULE_NAMES + matchRules));
        return b->toString();
    }
    Ref<StringBuffer> b = compose(id);
    if (named)
        expandTag(b, 0, CAW_NAME[s]);
    return b->toString();
}

AppZEBKROX::Ref<String> AppZEBKROX::getTextForView_Summary() {
    Ref<StringBuffer> b = compose(Text::SUMMARY_TEXT);
    expandTag(b, 0, nameOf(player));
    expandTag(b, 1, nameOf(opponent));
    expandTag(b, 2, getString(Text::DIFFICULTY_NAMES + difficultyLevel));
    expandTag(b, 3, getString(Text::RULE_NAMES + matchRules));
    expandTag(b, 4, venueName(matchVenue));
    return b->toString();
}

void AppZEBKROX::paintView_EventConfirmation() {
    paintTextBoxScreen(getString(Text::EVENT_TITLE), CUIBackground::CAREER, true);
    paintPointerFlash();
}

} // namespace defaultpkg

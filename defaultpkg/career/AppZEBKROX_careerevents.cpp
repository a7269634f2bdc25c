// Career events: what the next event of a created wrestler is (its scene, opponent,
// rules and venue, from its fame band and stage), the draws behind its opponents and
// rules, the two wrestlers built for it, and a new career in a slot.
//
// Every draw is a function of the slot's seed, its match count and its last opponent,
// so an event set up twice before a match is counted gives the same match.
//
// Sections:
//   [SECTION] The event
//   [SECTION] Draws
//   [SECTION] A new career

#include <array>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/match/Wrestler.h"
#include "java/lang/String.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Roster indexes: each brand's pool of four (and the one after the last, taken when
// the draw repeats the last opponent), the third brand's only wrestler, the champion.
constexpr std::int32_t BRAND_0_POOL = 0;
constexpr std::int32_t BRAND_1_POOL = 5;
constexpr std::int32_t AMATEUR_POOL = 12;
constexpr std::int32_t THIRD_BRAND_WRESTLER = 10;
constexpr std::int32_t CHAMPION = 11;

// The special match, which the player cannot win, is played at this difficulty.
constexpr std::int32_t SPECIAL_MATCH_DIFFICULTY = 3;

// The seed's range: 1000 to 268436454.
constexpr std::int32_t SEED_RANGE = 268435455;
constexpr std::int32_t SEED_FIRST = 1000;

// The multiplier of the event draws.
constexpr std::uint32_t DRAW_MULTIPLIER = 0xDEECE66Du;

constexpr std::array<std::int32_t, 5> DRAWN_RULES = {MatchRule::STREET_FIGHT, MatchRule::TIME_LIMIT,
                                                     MatchRule::SUBMISSION, MatchRule::TIMED_HOLDS,
                                                     MatchRule::KNOCKOUT};

// x = (k XOR 0xDEECE66D) * 0xDEECE66D + 11, modulo 2^32.
std::uint32_t seededDraw(std::int32_t k) {
    return (static_cast<std::uint32_t>(k) ^ DRAW_MULTIPLIER) * DRAW_MULTIPLIER + 11u;
}

struct Event {
    std::int32_t scene, venue;
};

void setEvent(std::int32_t opponent, std::int32_t rules, Event event) {
    A::careerOpponentIndex = opponent;
    A::matchRules = rules;
    A::matchVenue = event.venue;
    A::currentCutScene = event.scene;
}

// A drawn opponent of brand 0 or 1 under drawn rules.
void setDrawn(Event event) {
    const std::int32_t opponent = A::getRandomCareerOpponentNotThirdBrandNorAmateur();
    setEvent(opponent, A::getRandomCareerMatchRules(), event);
}

// An ordinary match against a wrestler of the slot's own brand.
void setOwnBrand(std::int32_t brand) {
    setEvent(A::getRandomCareerOpponentFromBrand(brand), MatchRule::STANDARD, {CutScene::MATCH_INTRO, brand});
}

// An amateur match at the training gym.
void setAmateur() {
    setEvent(A::getRandomCareerOpponentFromBrand(Venue::AMATEUR), MatchRule::STANDARD,
             {CutScene::AMATEUR_MATCH, Venue::AMATEUR});
}

// An annual event's band: its first match is the stage's own scene, the second (the
// venue counted once) against the third brand's wrestler under weapons rules, the
// rest drawn.
void setAnnualEvent(std::int32_t firstScene, std::int32_t venue, std::int32_t played) {
    if (A::CAW_CAREER_PROGRESS[A::selectedCawIndex] == firstScene)
        setDrawn({firstScene, venue});
    else if (played == 1)
        setEvent(THIRD_BRAND_WRESTLER, MatchRule::WEAPONS, {CutScene::MATCH_INTRO, venue});
    else
        setDrawn({CutScene::MATCH_INTRO, venue});
}

// A title match's band: the stage's title scene against the champion, else an
// ordinary match.
void setTitleEvent(std::int32_t titleScene, std::int32_t venue, std::int32_t brand) {
    if (A::CAW_CAREER_PROGRESS[A::selectedCawIndex] == titleScene)
        setEvent(CHAMPION, MatchRule::KNOCKOUT, {titleScene, venue});
    else
        setOwnBrand(brand);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The event
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_initCareerEvent() {
    const std::int32_t fame = CAW_FAME[selectedCawIndex];
    difficultyLevel = fame < fameMilestone(FameRow::DIFFICULTY_1)   ? 0
                      : fame < fameMilestone(FameRow::DIFFICULTY_2) ? 1
                                                                    : 2;
    setCurrentCareerParameters();
    initNormalWrestler(opponent, careerOpponentIndex);
    initCawWrestler(player, selectedCawIndex);
}

// The first row of the event table that applies; each band is delimited by the next
// of the stage thresholds, rows 17 to 24 of table 13.
void AppZEBKROX::setCurrentCareerParameters() {
    unbeatableSergeant = false;
    const std::int32_t s = selectedCawIndex;
    const std::int32_t fame = CAW_FAME[s];
    const std::int32_t stage = CAW_CAREER_PROGRESS[s];
    const std::int32_t brand = CAW_BRAND[s];
    auto below = [fame](std::int32_t row) { return fame < fameMilestone(row); };
    const bool brand1 = brand == Venue::BRAND_1;
    const std::int32_t firstBrandOpponent =
        brand1 ? CCharacterData::ROSTER_CHAR_BRANOK : CCharacterData::ROSTER_CHAR_TALVIRO;

    if (fame == 0) {
        setEvent(CHAMPION, MatchRule::TUTORIAL_1, {CutScene::CAREER_OPENING, Venue::AMATEUR});
    } else if (below(17)) {
        setAmateur();
    } else if (below(18)) {
        if (stage == CutScene::SPECIAL_MATCH_INTRO) {
            setEvent(CHAMPION, MatchRule::KNOCKOUT, {CutScene::SPECIAL_MATCH_INTRO, Venue::AMATEUR});
            difficultyLevel = SPECIAL_MATCH_DIFFICULTY;
            unbeatableSergeant = true;
        } else {
            setAmateur();
        }
    } else if (below(19)) {
        if (stage == CutScene::BRAND_CHOICE) {
            // The decision alone: the last event's opponent and rules stay.
            matchVenue = Venue::AMATEUR;
            currentCutScene = CutScene::BRAND_CHOICE;
        } else if (stage == CUTSCENE4_1 || stage == CUTSCENE5_1) {
            setEvent(firstBrandOpponent, MatchRule::STANDARD, {brand1 ? CUTSCENE4_1 : CUTSCENE5_1, brand});
        } else if (stage == CUTSCENE4_2_PART1 || stage == CUTSCENE5_2_PART1) {
            setEvent(firstBrandOpponent, MatchRule::TUTORIAL_3,
                     {brand1 ? CUTSCENE4_2_PART1 : CUTSCENE5_2_PART1, brand});
        } else {
            setOwnBrand(brand);
        }
    } else if (below(20)) {
        setAnnualEvent(CutScene::SUMMER_FIRST_MATCH, Venue::SUMMER_EVENT, CAW_KAVORATH_MATCHES_PLAYED[s]);
    } else if (below(21)) {
        setTitleEvent(CutScene::SUMMER_TITLE_INTRO, Venue::SUMMER_EVENT, brand);
    } else if (below(22)) {
        setAnnualEvent(CutScene::AUTUMN_FIRST_MATCH, Venue::AUTUMN_EVENT, CAW_BELDRAKON_MATCHES_PLAYED[s]);
    } else if (below(23)) {
        setTitleEvent(CutScene::AUTUMN_TITLE_INTRO, Venue::AUTUMN_EVENT, brand);
    } else if (below(24)) {
        setAnnualEvent(CutScene::WINTER_FIRST_MATCH, Venue::WINTER_EVENT, CAW_MAXOREON_MATCHES_PLAYED[s]);
    } else {
        setEvent(CHAMPION, MatchRule::KNOCKOUT, {CutScene::WINTER_TITLE_INTRO, Venue::WINTER_EVENT});
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Draws
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::getRandomCareerOpponentFromBrand(std::int32_t brand) {
    std::int32_t pool;
    switch (brand) {
    case Venue::BRAND_0:
        pool = BRAND_0_POOL;
        break;
    case Venue::BRAND_1:
        pool = BRAND_1_POOL;
        break;
    case Venue::THIRD_BRAND:
        return THIRD_BRAND_WRESTLER;
    case Venue::AMATEUR:
        pool = AMATEUR_POOL;
        break;
    default:
        return 0;
    }
    const std::int32_t s = selectedCawIndex;
    const std::int32_t k = wrapAdd(CAW_RANDOM_SEED[s], CAW_TOTAL_MATCH_COUNT[s]);
    const std::int32_t candidate = pool + static_cast<std::int32_t>(seededDraw(k) & 3u);
    return candidate == CAW_LAST_OPPONENT[s] ? candidate + 1 : candidate;
}

std::int32_t AppZEBKROX::getRandomCareerOpponentNotThirdBrandNorAmateur() {
    const std::int32_t s = selectedCawIndex;
    const std::int32_t parity = wrapAdd(CAW_TOTAL_MATCH_COUNT[s], CAW_RANDOM_SEED[s] / 2);
    return getRandomCareerOpponentFromBrand((parity & 1) == 0 ? Venue::BRAND_1 : Venue::BRAND_0);
}

std::int32_t AppZEBKROX::getRandomCareerMatchRules() {
    const std::int32_t s = selectedCawIndex;
    const std::int32_t k = wrapAdd(CAW_RANDOM_SEED[s] / 3, CAW_TOTAL_MATCH_COUNT[s]);
    const std::uint32_t x = seededDraw(k) & 0x7FFFFFFFu;
    return DRAWN_RULES[x % DRAWN_RULES.size()];
}

// ---------------------------------------------------------------------------
// [SECTION] A new career
// ---------------------------------------------------------------------------

void AppZEBKROX::initCareer() {
    const std::int32_t s = selectedCawIndex;
    Ref<String> name = findAvailableDefaultCawName();
    CAW_NAME[s] = name != nullptr ? name->trim()->toUpperCase() : Ref<String>(new String());

    for (Array<std::int32_t>* counter :
         {&CAW_FAME, &CAW_TOTAL_MATCH_COUNT, &CAW_TITLE_MATCH_COUNT, &CAW_MATCHES_WON, &CAW_TITLE_MATCHES_WON,
          &CAW_LONGEST_WIN_STREAK, &CAW_CURRENT_WIN_STREAK, &CAW_KAVORATH_MATCHES_PLAYED,
          &CAW_MAXOREON_MATCHES_PLAYED, &CAW_BELDRAKON_MATCHES_PLAYED})
        (*counter)[s] = 0;

    // The body's skin is colour entry shade 3 of colour 0; everything else the first
    // choice.
    constexpr std::int32_t SKIN = 1;
    constexpr std::int16_t FIRST_SKIN = 0x0300;
    const Array<std::int16_t>& body = CAW_BODY[s];
    for (std::int32_t i = 0; i < body->length; ++i)
        body[i] = i == SKIN ? FIRST_SKIN : 0;
    for (const Array<std::int16_t>* list : {&CAW_OUTFIT[s], &CAW_HAIR[s]})
        for (std::int32_t i = 0; i < (*list)->length; ++i)
            (*list)[i] = 0;
    for (const Array<std::int8_t>* list : {&CAW_TATTOO[s], &CAW_ITEM_NEW_UNLOCKS[s], &CAW_ATTRIBUTES[s]})
        for (std::int32_t i = 0; i < (*list)->length; ++i)
            (*list)[i] = 0;
    CAW_SIGNATURE_MOVE[s] = 0;

    constexpr std::int8_t NO_STYLE = 7;
    CAW_WRESTLING_STYLE[s] = NO_STYLE;
    CAW_BRAND[s] = Venue::AMATEUR;
    CAW_CAREER_PROGRESS[s] = CutScene::CAREER_OPENING;
    CAW_CAREER_PROGRESSED[s] = false;
    // The generator's smallest int has no positive counterpart; getPositiveRandom
    // folds it into the range like every other draw.
    CAW_RANDOM_SEED[s] = getPositiveRandom(SEED_RANGE) + SEED_FIRST;
    CAW_LAST_OPPONENT[s] = -1;

    initAttributes();
    setCawItemLocksFromFame(CAW_FAME[s], true);
    initCawWrestler(player, s);
}

} // namespace defaultpkg

// The end of a match: winner and loser in every mode, and in the career the match's
// fame, the slot's statistics, a title match's following scene, the annual events'
// venue counts and the items the new fame reaches. The statistics feed the next event,
// the fame of later matches, the journal and the rewards screen.

#include "defaultpkg/career/CareerLocal.h"
#include "defaultpkg/match/Wrestler.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The scenes before the three title matches; the result moves each one on to the
// scene of a won (+1) or a lost (+2) title.
bool isTitleMatch(std::int32_t scene) {
    return scene == CutScene::SUMMER_TITLE_BEFORE || scene == CutScene::AUTUMN_TITLE_BEFORE ||
           scene == CutScene::WINTER_TITLE_BEFORE;
}

// The career's part of a result, in this order: the fame (from the counters as they
// stood before this match), the statistics, the title scene, the venue, the unlocks.
void countCareerMatch(bool won) {
    const std::int32_t s = A::selectedCawIndex;
    A::fameTotal = A::calculateTotalFame();
    // At the cap the fame and the last award stay as they were.
    if (A::CAW_FAME[s] < fameMilestone(FameRow::CAP)) {
        A::lastGivenFame = A::fameTotal;
        A::CAW_FAME[s] = wrapAdd(A::CAW_FAME[s], A::fameTotal);
    }
    A::CAW_TOTAL_MATCH_COUNT[s] = wrapAdd(A::CAW_TOTAL_MATCH_COUNT[s], 1);
    if (won) {
        A::CAW_MATCHES_WON[s] = wrapAdd(A::CAW_MATCHES_WON[s], 1);
        A::CAW_CURRENT_WIN_STREAK[s] = wrapAdd(A::CAW_CURRENT_WIN_STREAK[s], 1);
    } else {
        A::CAW_CURRENT_WIN_STREAK[s] = 0;
    }
    A::CAW_LAST_OPPONENT[s] = static_cast<std::int8_t>(A::careerOpponentIndex);
    if (won && A::CAW_CURRENT_WIN_STREAK[s] > A::CAW_LONGEST_WIN_STREAK[s])
        A::CAW_LONGEST_WIN_STREAK[s] = A::CAW_CURRENT_WIN_STREAK[s];

    if (isTitleMatch(A::currentCutScene)) {
        A::CAW_TITLE_MATCH_COUNT[s] = wrapAdd(A::CAW_TITLE_MATCH_COUNT[s], 1);
        if (won)
            A::CAW_TITLE_MATCHES_WON[s] = wrapAdd(A::CAW_TITLE_MATCHES_WON[s], 1);
        A::currentCutScene += won ? 1 : 2;
    }

    switch (A::matchVenue) {
    case Venue::SUMMER_EVENT:
        A::CAW_KAVORATH_MATCHES_PLAYED[s] = wrapAdd(A::CAW_KAVORATH_MATCHES_PLAYED[s], 1);
        break;
    case Venue::AUTUMN_EVENT:
        A::CAW_BELDRAKON_MATCHES_PLAYED[s] = wrapAdd(A::CAW_BELDRAKON_MATCHES_PLAYED[s], 1);
        break;
    case Venue::WINTER_EVENT:
        A::CAW_MAXOREON_MATCHES_PLAYED[s] = wrapAdd(A::CAW_MAXOREON_MATCHES_PLAYED[s], 1);
        break;
    default:
        break;
    }

    A::unlockCawItemsByFame(A::CAW_FAME[s], true);
}

} // namespace

void AppZEBKROX::hook_setMatchWin() {
    winner = player;
    loser = opponent;
    if (hook_isCareerMode())
        countCareerMatch(true);
}

void AppZEBKROX::hook_setMatchLose() {
    winner = opponent;
    loser = player;
    if (hook_isCareerMode())
        countCareerMatch(false);
}

} // namespace defaultpkg

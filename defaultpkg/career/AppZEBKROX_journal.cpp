// The career journal of the selected created wrestler: a statistics page and an
// unlocks page under a section header, turned by its arrows.
//
// Sections:
//   [SECTION] Pages
//   [SECTION] The screen

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t JOURNAL_PAGES = 2;
constexpr std::int32_t STATISTICS_PAGE = 0;
constexpr std::int32_t UNLOCKS_PAGE = 1;

// The page's text with its tags {0}-{5} filled in.
A::Ref<java::lang::String> pageText(std::int32_t page, const std::int32_t (&values)[6]) {
    A::Ref<java::lang::StringBuffer> buffer =
        A::initStringBuffer(A::getString(Text::JOURNAL_PAGE_TEXTS + page));
    for (std::int32_t n = 0; n < 6; ++n)
        A::expandTag(buffer, n, java::lang::String::valueOf(values[n]));
    return buffer->toString();
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Pages
// ---------------------------------------------------------------------------

// The fame as a percentage of the highest milestone: 0 when the data hold no positive
// fame, and a damaged file's fame wraps as 32-bit ints do.
AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getStatisticsText() {
    const std::int32_t slot = selectedCawIndex;
    const std::int32_t percent = maxFame > 0 ? wrapMul(CAW_FAME[slot], 100) / maxFame : 0;
    return pageText(STATISTICS_PAGE,
                    {percent, CAW_MATCHES_WON[slot], CAW_TOTAL_MATCH_COUNT[slot], CAW_TITLE_MATCHES_WON[slot],
                     CAW_TITLE_MATCH_COUNT[slot], CAW_LONGEST_WIN_STREAK[slot]});
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getUnlocksText() {
    return pageText(UNLOCKS_PAGE,
                    {unlockedOutfitItemCount, totalOutfitItemCount, unlockedTattooItemCount,
                     totalTattooItemCount, unlockedSignatureMoveCount, totalSignatureMoveCount});
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getTextForView_Journal() {
    return selectedJournalList == STATISTICS_PAGE ? getStatisticsText() : getUnlocksText();
}

std::int32_t AppZEBKROX::getListItemCount_JournalList() {
    return JOURNAL_PAGES;
}

AppZEBKROX::Ref<java::lang::String> AppZEBKROX::getListItemLabel_JournalList(std::int32_t index) {
    return index >= 0 && index < JOURNAL_PAGES ? getString(Text::JOURNAL_PAGES + index) : nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] The screen
// ---------------------------------------------------------------------------

// The page turns through the section header; the tick only keeps it.
void AppZEBKROX::hook_tickJournal() {
    selectedJournalList = getSelectedItemInHorizontalList(Instance->getListItemCount_JournalList(),
                                                          selectedJournalList, Trigger::JOURNAL_PAGE);
}

void AppZEBKROX::paintView_Journal() {
    paintSectionTextBoxScreen(
        getString(Text::JOURNAL_TITLE), Instance->getListItemLabel_JournalList(selectedJournalList),
        selectedJournalList, Instance->getListItemCount_JournalList(), CUIBackground::CAREER);
    paintPointerFlash();
}

} // namespace defaultpkg

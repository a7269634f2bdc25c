#pragma once
// The career's local header: what the files of career/ (progression, events,
// results, fame, rewards and the career screens) share among themselves and nowhere
// else. The game class's members stay in AppZEBKROX.h, its statics in statics/.

#include <cstdint>

#include "defaultpkg/GameLocal.h"
#include "defaultpkg/match/MatchVocabulary.h"

namespace defaultpkg {

// ---------------------------------------------------------------------------
// Fame milestones (table 13, column 0)
// ---------------------------------------------------------------------------

// Rows 17-24 are the career's stage thresholds; some of them have a further role.
namespace FameRow {
enum : std::int32_t {
    DIFFICULTY_1 = 21, // from here the computer plays at difficulty 1
    DIFFICULTY_2 = 23, // and from here at 2
    CAP = 24,          // matches add no fame from here on
};
} // namespace FameRow

inline std::int32_t fameMilestone(std::int32_t row) {
    return AppZEBKROX::readDatabase(Table::FAME_MILESTONES, row, 0);
}

// A slot's fame, counters and seed come from the game file as they were saved, so a
// damaged file may hold any int: sums and products with them go through wrapAdd and
// wrapMul (match/MatchVocabulary.h), which wrap as 32-bit ints do instead of overflowing.

// FAME_STRING and fameStringLength for `fame`: ten digits with leading zeros, the
// length counting the significant ones (at least 1).
void fillFameString(std::int32_t fame);

// ---------------------------------------------------------------------------
// Brands and venues
// ---------------------------------------------------------------------------
// A brand is stored as the venue of its home arena.

namespace Venue {
enum : std::int32_t {
    BRAND_0 = 0,
    BRAND_1 = 1,
    THIRD_BRAND = 2,
    SUMMER_EVENT = 3, // counted in CAW_KAVORATH_MATCHES_PLAYED
    AUTUMN_EVENT = 4, // CAW_BELDRAKON_MATCHES_PLAYED
    WINTER_EVENT = 5, // CAW_MAXOREON_MATCHES_PLAYED
    AMATEUR = 6,      // the training gym, a new career's brand
};
} // namespace Venue

} // namespace defaultpkg

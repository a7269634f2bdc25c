#pragma once
// Checks of the career's base tables, which the game reads without checking:
//
// - table 10 (CAW_ITEMS), the created-wrestler item tree, has the layout the editor and
//   the rewards count on: the six groups 0-5 (parent -1), their lists 6-26 (CawItem of
//   defaultpkg/Ids.h), then the choices of the lists in list order, as many for a look
//   list as its catalogue in defaultpkg/statics/CawCatalogues.h has rows and the eleven
//   signature moves last; no parent chain loops (a loop would hang the unlocking);
// - an item of negative fame (never unlocked by fame itself) has an item of fame 0 or
//   more below it, else nothing could ever unlock it;
// - table 13 (FAME_MILESTONES) has 25 rows: the attribute milestones 0-15 ascending,
//   row 16 0 (unused), the career thresholds 17-24 ascending (row 24 is the fame cap),
//   every row but 16 positive and below 524,288 (the fame displays hold fame × 4096 in
//   an int);
// - the fame stars, the distinct positive fames of table 10 and of rows 0-15 and 17-24
//   of table 13, are at most 40 (the room of the star list);
// - table 17 (STYLE_ATTRIBUTES), a base table of group 0, has a row for each style
//   value 0-7, each a permutation of the attributes 0-7 (the two primaries, then the
//   order in which the automatic assignment fills the rest).
//
// A broken row throws bundle::Error naming the line that gave it.

#include "tools/bundle/Database.h"

namespace bundle {

constexpr int kFameMilestoneCount = 25;
constexpr int kFameStarRoom = 40;
constexpr int kFameLimit = 524288;
constexpr int kStyleRowCount = 8;
constexpr int kStyleColumnCount = 8; // the attributes 0-7

void checkCareerTables(const Database& database);

} // namespace bundle

#pragma once
// Checks of the match's base tables that the game reads without checking:
//
// - table 11 (ANIMATIONS) has 111 rows (animation ids 0-110), each a controller user id
//   other than 0 and 1 (those are the meshes'), a length of at least 1 ms and a looping
//   flag of 0 or 1;
// - table 16 (ACTION_STATES) has 92 rows (states 0-91), each a move of -1 (none) to 28
//   and a duration of -1 (the clip's length) or above 0 ms;
// - table 14 (MOVES) has 29 rows (moves 0-28), each a delay of 1-4000 ms, health and
//   stamina damages, stamina cost, special gain, knock and self-knock of 0-100 (the game
//   counts them x 10 on its 0-1000 scales) and recoveries of 0-5000 ms;
// - table 12 (ROSTER) has 17 rows (the roster), each a signature move of 0-10, a
//   style of 0-3, 5 or 6 (7 is the tutorial's) and eight attributes of 1-10 (the
//   computer's are scaled by the difficulty in a match).
//
// A broken row throws bundle::Error naming the line that gave it.

#include "tools/bundle/Database.h"

namespace bundle {

constexpr int kAnimationCount = 111;
constexpr int kActionStateCount = 92;
constexpr int kMoveCount = 29;
constexpr int kMoveColumns = 9;
constexpr int kRosterCount = 17;
constexpr int kAttributeCount = 8;

void checkMatchTables(const Database& database);

} // namespace bundle

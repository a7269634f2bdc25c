#pragma once
// What the game reads of its database tables, checked once when they are read from the
// bundle: a damaged file must stop the game with one line at start, not crash it or
// stop it on an assertion in the middle of a screen.
//
// The catalogue ("/dbmeta") must give every table a group of the resource-group
// table. The cells that name something the game looks up must name what exists:
// resource groups, view-handler targets (views, junctions), the transitions' keys (a
// view of the game and a trigger it raises: a command, an event or minus a game
// action), junction start rows, command slots, operations and predicates, thread
// slots, the moves of the action states and the signature moves of the roster, the
// item tree's parents (without a loop) and the attributes of the styles. A view with a
// timeout has its TIMEOUT transition and a loading view the two ends of its load:
// without them it is never left. Other cells (times, fames, damages, user
// ids) are read as they are. The rows and columns the game reads are checked where it
// reads them (readDatabase): the catalogue gives no count of what the game reads.
//
// Each check answers with the first fault as a short text ("table 7 row 12: resource
// group -39 is not in the resource-group table (49 groups)"), or an empty string.

#include <cstdint>
#include <string>

namespace defaultpkg::database_checks {

// The catalogue's groups; needs the resource-group table loaded.
std::string catalogueFault();
// The cells of table `table`, which must be loaded, against what they name.
std::string tableFault(std::int32_t table);

} // namespace defaultpkg::database_checks

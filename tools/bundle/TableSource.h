#pragma once
// Plain tables written as text (data/tables/*.tbl):
//
//   table <number or Table.NAME> <name>
//   file db | dbgame          (default db)
//   group <n or Group.NAME>   (default 0)
//   columns <width> ...       (bytes per column, 0 to 4)
//   rows <count>              (optional: the row count; default the last row given)
//   default <value> ...       (optional: the values of rows not given)
//   [<row>:] <value> ...      one row; without a key the row follows the previous one
//
// Values and row keys are numbers or names of the game's ids (Source.h), resource
// groups included (Group.NAME, from data/groups.txt).

#include <string>

#include "tools/bundle/Database.h"

namespace bundle {

// Reads one table source and adds it to the database.
void readTableSource(const std::string& path, Database& database);

} // namespace bundle

#pragma once
// The packed database files of the bundle, as the game reads them and the bundle
// builder writes them. All numbers are big-endian.
//
// "/dbmeta", the catalogue:
//   3 bytes    header, not read
//   1 byte     B, the number of base tables (in "/db"), unsigned
//   1 byte     G, the number of game tables (in "/dbgame"), unsigned
//   B+G table descriptors, in table order, each:
//     1 byte     C, the column count, unsigned
//     C bytes    the width of each column in bytes, 0 to 4
//     2 bytes    the row count, unsigned
//   B+G bytes  the resource group of each table, in table order (0 = always loaded)
//   anything after the last group byte is not read
//
// "/db" (tables 0 .. B-1) and "/dbgame" (tables B .. B+G-1), the table files:
//   4 bytes    header, not read
//   per table of the file, in order:
//     2 bytes    L, the number of data bytes, unsigned (so at most 65,535)
//     L bytes    the cells, column-major: column c holds rows x width(c) bytes and
//                starts after all earlier columns; row r of it is the width(c) bytes
//                at r x width(c). L must be at least rows x (sum of widths); more is
//                allowed and ignored.
//
// A cell is a big-endian integer of its column's width whose first byte is signed:
// widths 1, 2, 3 and 4 give signed 8-, 16-, 24- and 32-bit values; a width-0 column
// takes no bytes and reads 0 in every row.
//
// The tables that the view handler and the loader read before any resource-group
// load (tables 0 to 9) must be base tables of group 0. The view handler reads its
// tables by number: the view table (0) needs a row for every ViewId 0-99, the
// command table (1) one for every command 0-63 that a view offers, the junction
// start table (2) one for every junction target - 100, and every junction's list in
// table 3 must end with a candidate whose predicate always holds. Cells hold the
// values described with the view handler (AppZEBKROX_viewhandler.cpp, Ids.h).
//
// The reader (AppZEBKROX_database.cpp) refuses a catalogue that is cut short or has a
// width above 4, a table file that does not hold exactly its B or G tables, a table
// whose data is cut short or smaller than its layout, and cells that name what is not
// there (DatabaseChecks.h): the game then reports that it cannot start, naming the
// catalogue when the table file is whole in itself (its tables follow each other to
// its end) and the table file otherwise. A read of a table, row or column that the
// catalogue does not give ends the game in the same way, naming the catalogue.

#include <cstdint>

namespace defaultpkg::database_format {

inline constexpr std::int32_t METADATA_HEADER_BYTES = 3;
inline constexpr std::int32_t TABLE_FILE_HEADER_BYTES = 4;
inline constexpr std::int32_t MAX_COLUMN_WIDTH = 4;
inline constexpr std::int32_t MAX_TABLE_BYTES = 0xFFFF;
inline constexpr std::int32_t MAX_ROWS = 0xFFFF;
inline constexpr std::int32_t MAX_TABLES_PER_FILE = 0xFF;

} // namespace defaultpkg::database_format

/*
 * Keeps numbered tables of signed integer cells and turns them into the game's database files.
 * Tables are added by number, grown cell by cell with set, and checked by expect. write then
 * validates the whole numbering and builds a catalogue of every table's column widths, row counts
 * and groups. It also packs the base tables and the game tables into two separate table files,
 * each table column-major with a 16-bit length in front. Every check throws Error, naming the
 * source position of the table at fault where it has one.
 */
#include "tools/bundle/Database.h"

#include "defaultpkg/framework/DatabaseFormat.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace fmt = defaultpkg::database_format;

// Growing pads every new row with as many zero cells as there are column widths, so a write to row
// 5 of an empty table creates rows 0 to 5. at() then throws std::out_of_range when column is not
// below the width count.
void Table::set(std::size_t row, std::size_t column, std::int64_t value) {
    if (rows.size() <= row)
        rows.resize(row + 1, std::vector<std::int64_t>(widths.size(), 0));
    rows[row].at(column) = value;
}

// Writes column by column: all rows of column 0, then all rows of column 1, each cell as w
// big-endian bytes. A width of 0 accepts only the value 0 and writes nothing.
std::vector<std::uint8_t> Table::pack() const {
    std::vector<std::uint8_t> bytes;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int w = widths[c];
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::int64_t v = rows[r][c];
            // Cells are signed; unsigned values of the full width are accepted too, as
            // several fields (the once-operation, timeouts) are read unsigned.
            std::int64_t low = w == 0 ? 0 : -(std::int64_t{1} << (8 * w - 1));
            std::int64_t high = w == 0 ? 0 : (std::int64_t{1} << (8 * w)) - 1;
            // For a width of 1 the accepted range is -128 to 255, and for a width of 2 it is
            // -32768 to 65535, so a signed and an unsigned reading of the same bytes can both be
            // stored.
            if (v < low || v > high)
                throw Error(source + ": table " + name + ", row " + std::to_string(r) + ", column " +
                            std::to_string(c) + ": " + std::to_string(v) + " does not fit " +
                            std::to_string(w) + " byte(s)");
            // The cast to unsigned keeps the two's complement bits, so -1 in a 2-byte column
            // becomes FF FF.
            for (int b = w - 1; b >= 0; --b)
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * b)));
        }
    }
    // The limit is checked after packing, since the size is the sum of the widths times the row
    // count.
    if (bytes.size() > fmt::MAX_TABLE_BYTES)
        throw Error(source + ": table " + name + " holds " + std::to_string(bytes.size()) +
                    " bytes; a table holds at most 65,535");
    return bytes;
}

// Table numbers must be unique. The table is moved into the map, and the returned reference stays
// valid as further tables are added because std::map does not relocate its elements.
Table& Database::add(Table table) {
    if (tables_.count(table.number))
        throw Error(table.source + ": table " + std::to_string(table.number) +
                    " is defined twice (first at " + tables_[table.number].source + ")");
    int number = table.number;
    return tables_.emplace(number, std::move(table)).first->second;
}

// Returns null when no table has that number; otherwise a pointer into the map.
Table* Database::find(int number) {
    auto it = tables_.find(number);
    return it == tables_.end() ? nullptr : &it->second;
}

const Table& Database::expect(int number, std::size_t rows, std::size_t columns) const {
    auto found = tables_.find(number);
    if (found == tables_.end())
        throw Error("database: table " + std::to_string(number) + " is missing");
    const Table& table = found->second;
    // The row count must match exactly, so a table grown past the expected last row by set fails
    // here as well as one that is too short.
    if (table.rows.size() != rows)
        throw Error(table.source + ": table " + table.name + " has " + std::to_string(table.rows.size()) +
                    " rows, not " + std::to_string(rows));
    if (table.widths.size() != columns)
        throw Error(table.source + ": table " + table.name + " has " + std::to_string(table.widths.size()) +
                    " columns, not " + std::to_string(columns));
    return table;
}

void Database::write(const std::string& directory) const {
    std::vector<const Table*> base, game;
    int expected = 0;
    // std::map iterates in ascending number, so expected meets each number in turn. With tables 0,
    // 1 and 3 the check fails at 3 and reports 2 as missing.
    for (const auto& [number, table] : tables_) {
        if (number != expected)
            throw Error("database: table " + std::to_string(expected) +
                        " is missing (tables are numbered from 0 without gaps)");
        ++expected;
        // Once any game table has been seen, a later base table fails, so base tables always take
        // numbers 0 to k-1 and game tables take k onward.
        if (table.base && !game.empty())
            throw Error(table.source + ": base table " + std::to_string(number) + " follows a game table");
        if (number <= 9 && (!table.base || table.group != 0))
            throw Error(table.source + ": table " + std::to_string(number) +
                        " is read before any resource-group load: it must be a base table of group 0");
        // These limits keep the column count within a single catalogue byte and guard the row
        // count's two catalogue bytes.
        if (table.widths.size() > 255 || table.rows.size() > fmt::MAX_ROWS)
            throw Error(table.source + ": table " + table.name + " has too many columns or rows");
        for (int w : table.widths)
            if (w < 0 || w > fmt::MAX_COLUMN_WIDTH)
                throw Error(table.source + ": table " + table.name + ": column widths are 0 to 4");
        if (table.group < 0 || table.group > 255)
            throw Error(table.source + ": table " + table.name + ": groups are 0 to 255");
        (table.base ? base : game).push_back(&table);
    }
    if (base.size() > fmt::MAX_TABLES_PER_FILE || game.size() > fmt::MAX_TABLES_PER_FILE)
        throw Error("database: at most 255 tables per file");

    // Catalogue layout: 'KDB', the base and game table counts, then for each table in number order
    // its column count, each column width and its row count as two big-endian bytes. One group
    // byte per table follows after all of that.
    std::vector<std::uint8_t> meta = {'K', 'D', 'B', static_cast<std::uint8_t>(base.size()),
                                      static_cast<std::uint8_t>(game.size())};
    for (const auto& [number, table] : tables_) {
        meta.push_back(static_cast<std::uint8_t>(table.widths.size()));
        for (int w : table.widths)
            meta.push_back(static_cast<std::uint8_t>(w));
        meta.push_back(static_cast<std::uint8_t>(table.rows.size() >> 8));
        meta.push_back(static_cast<std::uint8_t>(table.rows.size()));
    }
    for (const auto& [number, table] : tables_)
        meta.push_back(static_cast<std::uint8_t>(table.group));

    // Each table file is 'KDBT' followed by every table's packed data, each prefixed with its byte
    // count as two big-endian bytes. pack has already held that count to the per-table limit.
    auto tableFile = [](const std::vector<const Table*>& tables) {
        std::vector<std::uint8_t> file = {'K', 'D', 'B', 'T'};
        for (const Table* t : tables) {
            std::vector<std::uint8_t> data = t->pack();
            file.push_back(static_cast<std::uint8_t>(data.size() >> 8));
            file.push_back(static_cast<std::uint8_t>(data.size()));
            file.insert(file.end(), data.begin(), data.end());
        }
        return file;
    };
    writeFile(directory + "/dbmeta", meta);
    writeFile(directory + "/db", tableFile(base));
    writeFile(directory + "/dbgame", tableFile(game));
}

} // namespace bundle

#pragma once
// The database the game reads: numbered tables of integer cells, packed into the
// catalogue "dbmeta" and the table files "db" (base tables) and "dbgame" (game
// tables) in the layout of defaultpkg/framework/DatabaseFormat.h.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bundle {

struct Table {
    int number = -1;
    std::string name;   // for messages
    std::string source; // "file:line" where it was defined
    bool base = true;   // in "db" (else "dbgame")
    int group = 0;      // resource group; 0 = always loaded
    std::vector<int> widths;
    std::vector<std::vector<std::int64_t>> rows; // rows[r][c]
    std::vector<std::string> rowSources = {};    // "file:line" that gave each row, where known

    // Where row `row` was given, else where the table was.
    const std::string& whereRow(std::size_t row) const {
        return row < rowSources.size() && !rowSources[row].empty() ? rowSources[row] : source;
    }

    // Sets a cell, growing the table with zero rows as needed.
    void set(std::size_t row, std::size_t column, std::int64_t value);
    // Column-major cells; throws Error when a value does not fit its column or the
    // data exceeds 65,535 bytes.
    std::vector<std::uint8_t> pack() const;
};

class Database {
public:
    // Throws Error when the number is taken.
    Table& add(Table table);
    Table* find(int number);
    const std::map<int, Table>& tables() const { return tables_; }
    // Table `number` for a check; throws Error unless it has `rows` rows of `columns`.
    const Table& expect(int number, std::size_t rows, std::size_t columns) const;

    // Checks numbering (base tables first, no gaps, tables 0-9 base and group 0) and
    // writes the three files into `directory`.
    void write(const std::string& directory) const;

private:
    std::map<int, Table> tables_;
};

} // namespace bundle

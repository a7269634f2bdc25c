#pragma once
// Builds the bundle's database files ("/dbmeta", "/db", "/dbgame") from small tables
// written row by row, in the layout of defaultpkg/framework/DatabaseFormat.h, for tests that
// drive the game's database reader and view handler. Values are stored in each
// column's width, big-endian, truncated to it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class VirtualPlatform;

class DatabaseFiles {
public:
    struct Table {
        std::vector<int> widths;
        std::vector<std::vector<std::int32_t>> rows; // rows[r][c]
        int group = 0;
    };

    // Appends a base table ("/db"); returns its number. Base tables must all be added
    // before the first game table.
    int addBaseTable(std::vector<int> widths, std::vector<std::vector<std::int32_t>> rows, int group = 0);
    // Appends a game table ("/dbgame"); returns its number.
    int addGameTable(std::vector<int> widths, std::vector<std::vector<std::int32_t>> rows, int group = 0);

    // Base tables 0 to `count` - 1 of one width-1 column, as the resource tables of the
    // loader are: each the rows given for it in `tables`, else empty.
    void addResourceTables(int count, const std::map<int, std::vector<std::vector<std::int32_t>>>& tables);
    // The rows of table 8 for these masks: each group's six mask bytes, one a row, in
    // group order; bit k of masks[g] is bit k % 8 of byte k / 8 of group g.
    static std::vector<std::vector<std::int32_t>> groupMaskRows(const std::vector<std::uint64_t>& masks);

    std::string metadata() const;
    std::string baseFile() const;
    std::string gameFile() const;
    // The cells of one table, column-major.
    static std::string tableData(const Table& table);

    // Writes the three files into the platform's bundle.
    void install(VirtualPlatform& platform) const;

    std::vector<Table> base;
    std::vector<Table> game;
};

} // namespace testing_support

/*
 * Serialises the tables held in base and game into three byte strings. metadata() gives the
 * counts, each table's widths and row count, then each table's group. baseFile() and gameFile()
 * give each table's cells behind a length prefix, and install() hands all three to the platform.
 * Table numbers run through base and then game, and every file lists tables in that order.
 */
#include "support/DatabaseFiles.h"

#include "support/VirtualPlatform.h"

namespace testing_support {

namespace {

void putBigEndian(std::string& out, std::int64_t value, int width) {
    // Writes the low `width` bytes, high byte first: 0x1234 at width 1 gives 34, and -1 at width 2
    // gives FF FF.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string tableFile(const std::vector<DatabaseFiles::Table>& tables) {
    std::string out = "KDB1"; // header, not read
    for (const DatabaseFiles::Table& table : tables) {
        std::string data = DatabaseFiles::tableData(table);
        // The two-byte prefix keeps only the low 16 bits of the data's size.
        putBigEndian(out, static_cast<std::int64_t>(data.size()), 2);
        out += data;
    }
    return out;
}

} // namespace

int DatabaseFiles::addBaseTable(std::vector<int> widths, std::vector<std::vector<std::int32_t>> rows,
                                int group) {
    base.push_back({std::move(widths), std::move(rows), group});
    return static_cast<int>(base.size()) - 1;
}

void DatabaseFiles::addResourceTables(int count,
                                      const std::map<int, std::vector<std::vector<std::int32_t>>>& tables) {
    // Each table takes the number base.size() has at that point, so they are 0 to count - 1 only
    // when no base table exists yet; keys of `tables` at or past count are ignored.
    for (int t = 0; t < count; ++t) {
        auto rows = tables.find(t);
        addBaseTable({1}, rows == tables.end() ? std::vector<std::vector<std::int32_t>>{} : rows->second);
    }
}

std::vector<std::vector<std::int32_t>> DatabaseFiles::groupMaskRows(const std::vector<std::uint64_t>& masks) {
    std::vector<std::vector<std::int32_t>> rows;
    // Bytes go low first and bits above 47 are dropped: mask 0x0102 yields rows 2, 1, 0, 0, 0, 0.
    for (std::uint64_t mask : masks)
        for (int byte = 0; byte < 6; ++byte)
            rows.push_back({static_cast<std::int32_t>((mask >> (8 * byte)) & 0xFF)});
    return rows;
}

int DatabaseFiles::addGameTable(std::vector<int> widths, std::vector<std::vector<std::int32_t>> rows,
                                int group) {
    game.push_back({std::move(widths), std::move(rows), group});
    // Game tables are numbered after all base tables: with three base tables the first game table
    // is 3, so a base table added later would renumber them.
    return static_cast<int>(base.size() + game.size()) - 1;
}

std::string DatabaseFiles::tableData(const Table& table) {
    std::string out;
    for (std::size_t c = 0; c < table.widths.size(); ++c) {
        // Column-major, with short rows padded by 0: widths {1, 2} and rows {{5, 300}, {7}} give
        // 05 07 01 2C 00 00.
        for (const std::vector<std::int32_t>& row : table.rows)
            putBigEndian(out, c < row.size() ? row[c] : 0, table.widths[c]);
    }
    return out;
}

std::string DatabaseFiles::metadata() const {
    std::string out = "KDM"; // header, not read
    // Counts and widths are single bytes, so values past 255 wrap.
    out.push_back(static_cast<char>(base.size()));
    out.push_back(static_cast<char>(game.size()));
    for (const std::vector<Table>* tables : {&base, &game}) {
        for (const Table& table : *tables) {
            out.push_back(static_cast<char>(table.widths.size()));
            for (int width : table.widths)
                out.push_back(static_cast<char>(width));
            putBigEndian(out, static_cast<std::int64_t>(table.rows.size()), 2);
        }
    }
    for (const std::vector<Table>* tables : {&base, &game}) {
        for (const Table& table : *tables)
            out.push_back(static_cast<char>(table.group));
    }
    return out;
}

std::string DatabaseFiles::baseFile() const {
    return tableFile(base);
}

std::string DatabaseFiles::gameFile() const {
    return tableFile(game);
}

void DatabaseFiles::install(VirtualPlatform& platform) const {
    platform.addResource("dbmeta", metadata());
    platform.addResource("db", baseFile());
    platform.addResource("dbgame", gameFile());
}

} // namespace testing_support

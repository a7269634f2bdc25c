/*
 * Reads one text table source into a single Table and adds it to the database. Each line's first
 * word chooses what it does: "table", "file", "group", "rows", "default" and "columns" set the
 * header, and any other word starts a row, which either carries a "n:" key or follows the previous
 * row. State carried across lines is whether columns were given, the next row number, the set of
 * rows given explicitly, the row count and the default values. The "table" line must come first,
 * and "columns" must come before "default" and before any row. After the loop, the row count pads
 * or bounds the rows, and the defaults fill every row that no line gave.
 */
#include "tools/bundle/TableSource.h"

#include <set>

#include "tools/bundle/Source.h"

namespace bundle {

void readTableSource(const std::string& path, Database& database) {
    std::vector<Line> lines = readLines(path);
    Table table;
    bool haveColumns = false;
    // Row that an unkeyed line fills: it starts at 0 and is always one past the last row written,
    // so "5: ..." followed by an unkeyed line puts that line at row 6.
    std::size_t nextRow = 0;
    // Rows written by a line, keyed or not; used both to reject a second line for the same row
    // and, after the loop, to pick which rows take the defaults.
    std::set<std::size_t> given;
    std::size_t rowCount = 0;
    std::vector<std::int64_t> defaults;
    std::string defaultsSource;
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        if (key == "table") {
            line.expectWords(3, "table <number> <name>");
            if (table.number >= 0)
                line.fail("one table per file");
            table.number = static_cast<int>(parseValue(line, line.words[1]));
            table.name = line.words[2];
            table.source = line.file + ":" + std::to_string(line.number);
        } else if (table.number < 0) {
            line.fail("a table file starts with: table <number> <name>");
        } else if (key == "file") {
            line.expectWords(2, "file db|dbgame");
            if (line.words[1] != "db" && line.words[1] != "dbgame")
                line.fail("file is db or dbgame");
            // base is true only for "db"; "dbgame" makes it false.
            table.base = line.words[1] == "db";
        } else if (key == "group") {
            line.expectWords(2, "group <n>");
            table.group = static_cast<int>(parseValueOf(line, "Group", line.words[1]));
        } else if (key == "rows") {
            line.expectWords(2, "rows <count>");
            std::int64_t n = parseNumber(line, line.words[1]);
            // The count has to fit the same 0 to 65,535 range that row keys are checked against.
            if (n < 0 || n > 0xFFFF)
                line.fail("a table has 0 to 65,535 rows");
            rowCount = static_cast<std::size_t>(n);
        } else if (key == "default") {
            // The default must give exactly one value per column; e.g. with "columns 1 2" it needs
            // three words, "default" and two values.
            if (!haveColumns || line.words.size() - 1 != table.widths.size())
                line.fail("default follows columns and gives one value per column");
            // A later default line replaces the earlier values instead of adding to them, and only
            // the last line's position is recorded as the source.
            defaults.clear();
            defaultsSource = line.file + ":" + std::to_string(line.number);
            for (std::size_t i = 1; i < line.words.size(); ++i)
                defaults.push_back(parseValue(line, line.words[i]));
        } else if (key == "columns") {
            if (haveColumns)
                line.fail("columns given twice");
            for (std::size_t i = 1; i < line.words.size(); ++i)
                table.widths.push_back(static_cast<int>(parseNumber(line, line.words[i])));
            haveColumns = true;
        } else {
            if (!haveColumns)
                line.fail("rows come after: columns <width> ...");
            std::size_t first = 0;
            std::size_t row = nextRow;
            // A first word ending in ':' is a row key, e.g. "12: 3 4" writes row 12 from words 1
            // on; otherwise the values start at word 0 and the row is nextRow.
            if (key.back() == ':') {
                std::int64_t at = parseValue(line, key.substr(0, key.size() - 1));
                if (at < 0 || at > 0xFFFF)
                    line.fail("row " + std::to_string(at) + " is outside 0 to 65,535");
                row = static_cast<std::size_t>(at);
                first = 1;
            }
            // A row needs exactly one value per column after any key.
            if (line.words.size() - first != table.widths.size())
                line.fail("the table has " + std::to_string(table.widths.size()) + " column(s)");
            if (!given.insert(row).second)
                line.fail("row " + std::to_string(row) + " is given twice");
            for (std::size_t c = 0; c < table.widths.size(); ++c)
                table.set(row, c, parseValue(line, line.words[first + c]));
            // Rows skipped by a key (e.g. "0:" then "5:") are filled with zeros up to the new row,
            // so later indexing by row stays in range.
            if (table.rows.size() <= row)
                table.rows.resize(row + 1, std::vector<std::int64_t>(table.widths.size(), 0));
            if (table.rowSources.size() <= row)
                table.rowSources.resize(row + 1);
            table.rowSources[row] = line.file + ":" + std::to_string(line.number);
            nextRow = row + 1;
        }
    }
    if (table.number < 0)
        throw Error(path + ": empty table file");
    // This check runs only when a row count was given; with no "rows" line, or "rows 0", the table
    // simply has as many rows as the highest row written.
    if (table.rows.size() > rowCount && rowCount > 0)
        throw Error(table.source + ": table " + table.name + " has rows beyond its row count");
    // A row count larger than the rows written pads the table with zero rows, which the defaults
    // below can then replace.
    if (table.rows.size() < rowCount)
        table.rows.resize(rowCount, std::vector<std::int64_t>(table.widths.size(), 0));
    // Keeps one source entry per row, including padded rows, which end up with an empty source
    // unless defaults fill them.
    table.rowSources.resize(table.rows.size());
    // Defaults replace every row not in given, both gaps left between keyed rows and rows padded
    // out to the row count; rows written explicitly keep their values.
    if (!defaults.empty())
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            if (!given.count(r)) {
                table.rows[r] = defaults;
                table.rowSources[r] = defaultsSource;
            }
    database.add(std::move(table));
}

} // namespace bundle

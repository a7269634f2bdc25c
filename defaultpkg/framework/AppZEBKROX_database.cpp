// Database files and table access: the catalogue "/dbmeta", the table files "/db"
// and "/dbgame" (layout in DatabaseFormat.h), and the cell reader every part of the
// game reads tables with.

#include "com/velmora/memory/HeapOwner.h"
#include "defaultpkg/framework/DatabaseChecks.h"
#include "defaultpkg/framework/DatabaseFormat.h"
#include "defaultpkg/framework/FrameworkLocal.h"
#include "java/io/PrintStream.h"
#include "java/lang/System.h"
#include "platform/Files.h"
#include "platform/ShellServices.h"

namespace defaultpkg {

using com::velmora::memory::ArrayReference;
namespace format = database_format;

namespace {

std::int32_t u8(const std::int8_t* bytes, std::int32_t at) {
    return bytes[at] & 0xFF;
}

std::int32_t u16(const std::int8_t* bytes, std::int32_t at) {
    return (u8(bytes, at) << 8) | u8(bytes, at + 1);
}

// The catalogue as parsed, before it is stored in the statics.
struct Catalogue {
    std::int32_t baseCount = 0;
    std::int32_t gameCount = 0;
    ArrayReference<ArrayReference<std::int8_t>> widths;
    ArrayReference<std::int16_t> rows;
    ArrayReference<std::int8_t> groups;
    std::int32_t unread = 0; // bytes after the last group byte, which nothing reads
};

// Parses `size` bytes of the catalogue; false when they are cut short or a width is
// outside 0..4.
bool parseCatalogue(const std::int8_t* bytes, std::int32_t size, Catalogue& out) {
    std::int32_t p = format::METADATA_HEADER_BYTES;
    if (size < p + 2)
        return false;
    out.baseCount = u8(bytes, p);
    out.gameCount = u8(bytes, p + 1);
    p += 2;
    std::int32_t n = out.baseCount + out.gameCount;
    out.widths = ArrayReference<ArrayReference<std::int8_t>>::create(n);
    out.rows = ArrayReference<std::int16_t>::create(n);
    for (std::int32_t t = 0; t < n; ++t) {
        if (p >= size)
            return false;
        std::int32_t columns = u8(bytes, p);
        if (p + columns + 3 > size)
            return false;
        auto widths = ArrayReference<std::int8_t>::create(columns);
        for (std::int32_t c = 0; c < columns; ++c) {
            std::int8_t width = bytes[p + 1 + c];
            if (width < 0 || width > format::MAX_COLUMN_WIDTH)
                return false;
            widths[c] = width;
        }
        out.widths[t] = widths;
        out.rows[t] = static_cast<std::int16_t>(u16(bytes, p + columns + 1));
        p += columns + 3;
    }
    if (p + n > size)
        return false;
    out.groups = ArrayReference<std::int8_t>::create(n);
    for (std::int32_t t = 0; t < n; ++t)
        out.groups[t] = bytes[p + t];
    out.unread = size - (p + n);
    return true;
}

// The bytes table `table` needs for its rows and column widths.
std::int64_t layoutBytes(std::int32_t table) {
    std::int64_t rowBytes = 0;
    ArrayReference<std::int8_t> widths = AppZEBKROX::_dbFieldLengths[table];
    for (std::int32_t c = 0; c < widths->length; ++c)
        rowBytes += widths[c];
    return rowBytes * (AppZEBKROX::_dbRowCounts[table] & 0xFFFF);
}

// Walks the tables of a file read into resourceBuffer.
class TableFileCursor {
public:
    explicit TableFileCursor(std::int32_t size) : size_(size), position_(format::TABLE_FILE_HEADER_BYTES) {}

    // The length of the table at the cursor, or -1 when the file ends before its data does.
    std::int32_t length() const {
        if (position_ < 0 || position_ + 2 > size_)
            return -1;
        std::int32_t length = u16(AppZEBKROX::resourceBuffer->elements, position_);
        return position_ + 2 + length <= size_ ? length : -1;
    }
    std::int32_t dataStart() const { return position_ + 2; }
    // Steps over the table at the cursor; a cursor past a cut-off table stays invalid.
    void next() {
        std::int32_t at = length();
        position_ = at < 0 ? -1 : position_ + 2 + at;
    }
    // Every table so far ended inside the file, the last one at its end.
    bool atEnd() const { return position_ == size_; }

private:
    std::int32_t size_;
    std::int32_t position_;
};

// Without its tables the game cannot start: says which file stopped it and in which
// folder it was looked for, and what in it is damaged when a check said (`fault`), and
// gives the shell the same words as the reason of the failed run.
void reportDatabaseFile(const AppZEBKROX::Ref<AppZEBKROX::String>& name, const std::string& fault = "") {
    host::Files& files = host::Files::current();
    const std::string file = name->substring(1)->toUtf8();
    const std::string& folder = files.bundleDirectory();
    const std::string path = folder + "/" + file;
    files.clearFailure();
    const std::string what = !fault.empty()          ? "is damaged"
                             : !files.exists(path)   ? "is missing"
                             : !files.openRead(path) ? "cannot be read (" + files.failure() + ")"
                                                     : "is damaged";
    const std::string message = "the database file \"" + file + "\" " + what + " in the bundle folder " +
                                folder + (fault.empty() ? "" : ": " + fault);
    reportProblem(message);
    host::ShellServices::current().noteFailure(message);
}

// The tables of `first` to `first + count - 1` that are loaded, against what the game
// reads of their cells; false, with `name` reported, at the first fault.
bool tableCellsHold(const AppZEBKROX::Ref<AppZEBKROX::String>& name, std::int32_t first, std::int32_t count) {
    for (std::int32_t table = first; table < first + count; ++table) {
        if (AppZEBKROX::_dbTables[table] == nullptr)
            continue;
        if (std::string fault = database_checks::tableFault(table); !fault.empty()) {
            reportDatabaseFile(name, fault);
            return false;
        }
    }
    return true;
}

// Whether the table file `name` holds exactly `count` tables, the last ending at its end.
bool tableFileHolds(const AppZEBKROX::Ref<AppZEBKROX::String>& name, std::int32_t count) {
    std::int32_t size = AppZEBKROX::loadResourceToResourceBuffer(AppZEBKROX::getResourceFile(name));
    if (size < format::TABLE_FILE_HEADER_BYTES)
        return false;
    TableFileCursor cursor(size);
    for (std::int32_t i = 0; i < count; ++i) {
        if (cursor.length() < 0)
            return false;
        cursor.next();
    }
    return cursor.atEnd();
}

// A table file that could not give its tables: when the file is whole in itself (its
// tables follow each other to its very end), the catalogue that described them is the
// damaged one; otherwise the table file is.
void reportTableFile(const AppZEBKROX::Ref<AppZEBKROX::String>& name) {
    std::int32_t size = AppZEBKROX::loadResourceToResourceBuffer(AppZEBKROX::getResourceFile(name));
    bool whole = false;
    if (size >= format::TABLE_FILE_HEADER_BYTES) {
        TableFileCursor cursor(size);
        while (cursor.length() >= 0 && !cursor.atEnd())
            cursor.next();
        whole = cursor.atEnd();
    }
    reportDatabaseFile(whole ? AppZEBKROX::_DATABASE_METADATA_NAME : name);
}

// A read of a table, row or column that the catalogue does not give, or of a table
// that is not loaded: every number the game reads by is its own, so the catalogue is
// damaged. Said once; the game ends with status 1 after the current step, and the
// read gives 0 until then.
std::int32_t catalogueMiss(const std::string& what) {
    if (!AppZEBKROX::_databaseFaultReported) {
        AppZEBKROX::_databaseFaultReported = true;
        reportDatabaseFile(AppZEBKROX::_DATABASE_METADATA_NAME, what);
        host::ShellServices::current().quit(1);
    }
    return 0;
}

} // namespace

void AppZEBKROX::releaseDatabase() {
    _dbTableCount = 0;
    _dbTableGameCount = 0;
    _dbTables = nullptr;
    _dbFieldLengths = nullptr;
    _dbRowCounts = nullptr;
    _dbResourceGroups = nullptr;
}

bool AppZEBKROX::_initializeDatabase() {
    std::int32_t size = loadResourceToResourceBuffer(getResourceFile(_DATABASE_METADATA_NAME));
    Catalogue catalogue;
    if (size < 0 || !parseCatalogue(resourceBuffer->elements, size, catalogue)) {
        reportDatabaseFile(_DATABASE_METADATA_NAME);
        releaseDatabase();
        return false;
    }
    if (catalogue.unread > 0)
        reportProblem("the database file \"dbmeta\" has " + std::to_string(catalogue.unread) +
                      " bytes after its table groups; they are not read");
    _dbTableCount = catalogue.baseCount;
    _dbTableGameCount = catalogue.gameCount;
    _dbFieldLengths = catalogue.widths;
    _dbRowCounts = catalogue.rows;
    _dbResourceGroups = catalogue.groups;
    _dbTables = ArrayReference<ArrayReference<std::int8_t>>::create(_dbTableCount + _dbTableGameCount);
    // A catalogue whose counts do not match the tables of "/db" would leave tables
    // that the game reads unloaded.
    if (!tableFileHolds(_DATABASE_RESOURCE_NAME, _dbTableCount) || !_loadDatabaseTables(0)) {
        reportTableFile(_DATABASE_RESOURCE_NAME);
        releaseDatabase();
        return false;
    }
    // What the game looks up by a number read from the tables must be there: the
    // catalogue's groups first, then the cells of the tables loaded.
    if (std::string fault = database_checks::catalogueFault(); !fault.empty()) {
        reportDatabaseFile(_DATABASE_METADATA_NAME, fault);
        releaseDatabase();
        return false;
    }
    if (!tableCellsHold(_DATABASE_RESOURCE_NAME, 0, _dbTableCount)) {
        releaseDatabase();
        return false;
    }
    return true;
}

bool AppZEBKROX::_loadDatabaseTables(std::int32_t game) {
    return loadTablesOfFile(game != 0, [](std::int32_t table) { return _dbResourceGroups[table] == 0; });
}

void AppZEBKROX::_loadDatabaseTables(Array<std::int8_t> groups) {
    bool game = groups != nullptr;
    bool complete = loadTablesOfFile(game, [&groups](std::int32_t table) {
        std::int32_t group = _dbResourceGroups[table] & 0xFF;
        return group == 0 || haveSameGroups(group, groups);
    });
    Ref<String> name = game ? _DATABASE_GAME_RESOURCE_NAME : _DATABASE_RESOURCE_NAME;
    if (!complete)
        reportTableFile(name);
    // A table that names what is not there ends the game, as a damaged table at start
    // does: the screens would read past the tables it indexes.
    const std::int32_t first = game ? _dbTableCount : 0;
    if (!tableCellsHold(name, first, game ? _dbTableGameCount : _dbTableCount))
        host::ShellServices::current().quit(1);
}

bool AppZEBKROX::loadTablesOfFile(bool game, const std::function<bool(std::int32_t table)>& wanted) {
    const com::velmora::memory::HeapOwner::Scope tables(com::velmora::memory::HeapOwner::TABLES);
    std::int32_t first = game ? _dbTableCount : 0;
    std::int32_t count = game ? _dbTableGameCount : _dbTableCount;
    Ref<String> name = game ? _DATABASE_GAME_RESOURCE_NAME : _DATABASE_RESOURCE_NAME;
    bool read = false;
    bool complete = true;
    TableFileCursor cursor(0);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t table = first + i;
        bool loaded = _dbTables[table] != nullptr;
        bool want = wanted(table);
        if (!loaded && want) {
            if (!read) {
                std::int32_t size = loadResourceToResourceBuffer(getResourceFile(name));
                if (size < 0)
                    return false;
                read = true;
                cursor = TableFileCursor(size);
                for (std::int32_t skipped = 0; skipped < i; ++skipped)
                    cursor.next();
            }
            std::int32_t length = cursor.length();
            if (length < 0 || length < layoutBytes(table)) {
                complete = false;
            } else {
                auto data = ArrayReference<std::int8_t>::create(length);
                java::lang::System::arraycopy(resourceBuffer, cursor.dataStart(), data, 0, length);
                _dbTables[table] = data;
            }
        } else if (loaded && !want) {
            _dbTables[table] = nullptr;
        }
        if (read)
            cursor.next();
    }
    // The file holds exactly the catalogue's tables.
    return complete && (!read || cursor.atEnd());
}

std::int32_t AppZEBKROX::readDatabase(std::int32_t table, std::int32_t row, std::int32_t column) {
    auto at = [&] { return "table " + std::to_string(table); };
    if (_dbTables == nullptr || table < 0 || table >= _dbTables->length)
        return catalogueMiss("the game reads " + at() + ", it lists " +
                             std::to_string(_dbTables == nullptr ? 0 : _dbTables->length) + " tables");
    if (_dbTables[table] == nullptr)
        return catalogueMiss(at() + " is not loaded when the game reads it (resource group " +
                             std::to_string(_dbResourceGroups[table] & 0xFF) + ")");
    std::int32_t rows = _dbRowCounts->elements[table] & 0xFFFF;
    const Array<std::int8_t>& widths = _dbFieldLengths->elements[table];
    if (row < 0 || row >= rows)
        return catalogueMiss(at() + " has " + std::to_string(rows) + " rows, the game reads row " +
                             std::to_string(row));
    if (column < 0 || column >= widths->length)
        return catalogueMiss(at() + " has " + std::to_string(widths->length) +
                             " columns, the game reads column " + std::to_string(column));
    const std::int8_t* width = widths->elements;
    std::int32_t offset = 0;
    for (std::int32_t c = 0; c < column; ++c)
        offset += width[c] * rows;
    std::int32_t w = width[column];
    if (w <= 0)
        return 0;
    offset += row * w;
    const std::int8_t* cell = _dbTables->elements[table]->elements + offset;
    std::int32_t value = cell[0];
    for (std::int32_t i = 1; i < w; ++i)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 8) | (cell[i] & 0xFF);
    return value;
}

} // namespace defaultpkg

// Database files from outside: the catalogue and the table files must be read
// within their bytes whatever they hold, and every cell of every table that loads
// must be readable. Input: a 2-byte little-endian catalogue length, the catalogue
// ("/dbmeta"), then the rest is both table files ("/db" and "/dbgame").

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "fuzz/Game.h"
#include "fuzz/Resources.h"
#include "platform/Files.h"

using defaultpkg::AppZEBKROX;
using fuzz_support::writeResource;

namespace {

volatile std::uint32_t cellSink; // keeps the reads

void readEveryCell() {
    std::int32_t tables = AppZEBKROX::_dbTableCount + AppZEBKROX::_dbTableGameCount;
    for (std::int32_t t = 0; t < tables; ++t) {
        if (AppZEBKROX::_dbTables[t] == nullptr)
            continue;
        std::int32_t rows = AppZEBKROX::_dbRowCounts[t] & 0xFFFF;
        std::int32_t columns = AppZEBKROX::_dbFieldLengths[t]->length;
        std::uint32_t sum = 0;
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < columns; ++c)
                sum += static_cast<std::uint32_t>(AppZEBKROX::readDatabase(t, r, c));
        }
        cellSink = sum;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        return true;
    }();
    (void)initialized;
    if (size < 2)
        return 0;
    std::size_t metaLength = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    writeResource("dbmeta", data + 2, metaLength);
    writeResource("db", data + 2 + metaLength, size - 2 - metaLength);
    writeResource("dbgame", data + 2 + metaLength, size - 2 - metaLength);
    if (AppZEBKROX::_initializeDatabase()) {
        AppZEBKROX::_loadDatabaseTables(1);
        readEveryCell();
    }
    AppZEBKROX::releaseDatabase();
    return 0;
}

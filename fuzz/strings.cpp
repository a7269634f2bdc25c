// The string file from outside: the index and the loader must stay within the file's
// bytes and the 533 string slots whatever the file holds. Input: the string file. The
// database gives every string the one group that the request loads, so every indexed
// string is decoded, and a second request releases them all.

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

// Base tables 0-8 of one width-1 column: table 5 gives every string group 1, table 8
// holds the masks of group 0 (nothing) and group 1 (bit 0); the others are empty.
void writeDatabase() {
    const int strings = AppZEBKROX::LOADED_STRING_COUNT;
    auto rowsOf = [&](int table) { return table == 5 ? strings : table == 8 ? 12 : 0; };
    std::string meta = "KDM";
    meta += {9, 0};
    for (int t = 0; t < 9; ++t)
        meta += {1, 1, static_cast<char>(rowsOf(t) >> 8), static_cast<char>(rowsOf(t))};
    meta += std::string(9, '\0');
    std::string db = "KDB1";
    for (int t = 0; t < 9; ++t) {
        std::string data(static_cast<std::size_t>(rowsOf(t)), t == 5 ? '\1' : '\0');
        if (t == 8)
            data[6] = 1;
        db += {static_cast<char>(data.size() >> 8), static_cast<char>(data.size())};
        db += data;
    }
    writeResource("dbmeta", meta);
    writeResource("db", db);
    writeResource("dbgame", "KDB1");
}

void load(std::int32_t group) {
    AppZEBKROX::_resourceGroupsToLoadLoader = AppZEBKROX::readResourceGroupFromDatabase(group);
    AppZEBKROX::_prepareStringResourceLoading();
    for (int step = 0; step <= AppZEBKROX::LOADED_STRING_COUNT; ++step) {
        AppZEBKROX::_openStringDataStreamIfNeeded();
        if (AppZEBKROX::_loadNextString())
            return;
    }
    __builtin_trap(); // one string per step: the loader must have finished
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        AppZEBKROX::Instance = new AppZEBKROX();
        writeDatabase();
        return AppZEBKROX::_initializeDatabase();
    }();
    if (!initialized)
        __builtin_trap();
    for (std::int32_t id = 0; id < AppZEBKROX::LOADED_STRING_COUNT; ++id) {
        AppZEBKROX::_stringOffsets[id] = 0;
        AppZEBKROX::_loadedStrings[id] = nullptr;
    }
    writeResource("kroxen", data, size);
    AppZEBKROX::_initStringSupport();
    load(1);
    load(0);
    return 0;
}

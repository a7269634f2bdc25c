// Saved records from outside (a damaged or foreign save): the input is record 1 of
// each of the three stores, restored through the driver, which must apply it only when
// it has its layout's length and values in range, and parsed directly by the three
// readers. Whatever was restored must serialise again. The created-wrestler slots come
// from the game's set-up over the item tree (table 10) as data/tables/10-caw-items.tbl
// builds it, and what a restore gave them must be usable: every slot's lock set, the
// look of a wrestler made from it and the unlock text are rebuilt from it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"
#include "fuzz/Game.h"
#include "platform/Files.h"
#include "tools/bundle/Database.h"
#include "tools/bundle/TableSource.h"

using defaultpkg::AppZEBKROX;

namespace {

void writeStore(const std::string& name, const std::uint8_t* data, std::size_t size) {
    host::Files& files = host::Files::current();
    std::string bytes = {1, static_cast<char>(size >> 8), static_cast<char>(size)};
    bytes.append(reinterpret_cast<const char*>(data), size);
    auto out = files.openWrite(files.documentsDirectory() + "/" + name + ".rs", false);
    out->write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    out->close();
}

// The database of tables 0-9 (empty) and the item tree, read by the game; then the
// created wrestlers' set-up.
void setUpItemTree() {
    bundle::Database database;
    for (int t = 0; t < 10; ++t)
        database.add(bundle::Table{t, "empty", "fuzz", true, 0, {1}, {}});
    bundle::readTableSource(KROX_SOURCE_DIR "/data/tables/10-caw-items.tbl", database);
    database.write(host::Files::current().bundleDirectory());
    if (!AppZEBKROX::_initializeDatabase())
        std::abort();
    AppZEBKROX::initializeCawEditorAndCaws();
}

// What the career and the editor build from a restored slot.
void useSlots() {
    for (int slot = 0; slot < AppZEBKROX::CAW_SLOTS; ++slot) {
        AppZEBKROX::selectedCawIndex = slot;
        AppZEBKROX::setCawItemLocksFromFame(AppZEBKROX::CAW_FAME[slot] / 2, false);
        AppZEBKROX::unlockCawItemsByFame(AppZEBKROX::CAW_FAME[slot], true);
        AppZEBKROX::markVisitedNewCawItems();
        AppZEBKROX::difficultyLevel = slot % 4;
        AppZEBKROX::initCawWrestler(slot % 2 == 0 ? AppZEBKROX::player : AppZEBKROX::opponent, slot);
    }
    for (int i = 0; i < 4; ++i)
        AppZEBKROX::REWARD_ICON_COUNT[i] = 1;
    AppZEBKROX::Instance->getTextForView_SomethingUnlocked();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        AppZEBKROX::Instance = new AppZEBKROX();
        setUpItemTree();
        AppZEBKROX::player->initParameters();
        AppZEBKROX::opponent->initParameters();
        return true;
    }();
    (void)initialized;
    if (size > 32767)
        return 0;

    // The direct reads below take any values: start each input from sound ones.
    AppZEBKROX::cawCount = 0;
    AppZEBKROX::_musicVolumeLevel = 3;
    AppZEBKROX::_effectVolumeLevel = 3;
    for (const char* store : {"kroxgd", "kroxkroxgf", "kroxkroxnu"})
        writeStore(store, data, size);
    for (auto key :
         {AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
        AppZEBKROX::restoreGameData(key);
    useSlots();
    // Only an options record in range is applied.
    if (AppZEBKROX::cawCount < 0 || AppZEBKROX::cawCount > AppZEBKROX::CAW_SLOTS ||
        AppZEBKROX::_musicVolumeLevel < 1 || AppZEBKROX::_musicVolumeLevel > 4)
        std::abort();
    // Whatever was applied serialises to its layout again.
    for (auto key :
         {AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
        if (AppZEBKROX::Instance->storePersistentData(key, AppZEBKROX::resourceBuffer, 0) !=
            AppZEBKROX::savedRecordLength(key))
            std::abort();

    // The readers themselves read fixed layouts within the resource buffer.
    std::memset(AppZEBKROX::resourceBuffer->elements, 0, 1024);
    std::memcpy(AppZEBKROX::resourceBuffer->elements, data, std::min<std::size_t>(size, 1024));
    for (auto key :
         {AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
        if (AppZEBKROX::Instance->restorePersistentData(key, AppZEBKROX::resourceBuffer, 0) !=
            AppZEBKROX::savedRecordLength(key))
            std::abort();
    useSlots();
    return 0;
}

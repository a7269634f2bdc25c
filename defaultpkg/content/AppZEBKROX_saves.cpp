// Saved data: the persistence driver between the game's state and its three record
// stores, the options, game-file and new-unlocks records, the save, restore and reset
// jobs that the loader runs as custom resources, and the screens around saving.
//
// Sections:
//   [SECTION] Reporting and byte helpers
//   [SECTION] Keeping damaged files
//   [SECTION] The persistence driver
//   [SECTION] Options record
//   [SECTION] Game file record
//   [SECTION] New-unlocks record
//   [SECTION] Jobs and hooks
//   [SECTION] Screens
//
// Each store holds one record, id 1, built in resourceBuffer from offset 0 and written
// whole on every save. A store is named Config::PROJECT_NAME + its key: "kroxgd",
// "kroxkroxgf" and "kroxkroxnu" (two keys already begin with the project name; saved
// games depend on these exact names). Records are big-endian, without header, version
// or checksum.
//
// Saved files come from outside. Only a store file that does not exist was never
// saved. A store file that cannot be read, or whose store is damaged (RecordStore::
// isDamaged: an empty file, a bad count byte, a record cut off), a record whose length
// is not its layout's, or an options record whose count or level is out of range, is
// not applied: the store's defaults apply, one line on stderr names the file (and why
// it cannot be read), and the file stays as it is; a damaged one until the next save
// replaces it with a whole store, after keeping it aside (see keepDamaged). While the
// game file cannot be read no slot is in use, whatever the options count: the slots
// would be the set-up's blanks, and a save would write them over the wrestlers the
// file may still hold. A documents folder that cannot be read or written is
// said once at start. A save counts only when the store reports the write and record 1
// reads back as built; the record store writes atomically (a new store with its
// record in one write), so a failed save leaves the previous record whole, and every
// failed save says why on stderr.
//
// The created wrestlers in use: the game file records their number itself, in bytes of
// slot 0's name that the name's readers skip, so the slots and their count change in
// one atomic write; the options keep a copy for older versions. A save that changes
// them writes the game file first, and at start the game file's count wins, so a kill
// between the two stores leaves the new slots or the old ones, never a mix. A game file
// from before the count leaves it to the options, and when the options cannot be read
// the slots up to the last one with a name are in use (a saved wrestler has a name):
// a damaged options file costs no created wrestler.

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "com/velmora/platform/io/File.h"
#include "com/velmora/platform/io/FileSystem.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/framework/Config.h"
#include "java/io/PrintStream.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"
#include "javax/microedition/rms/RecordStore.h"
#include "platform/Files.h"

namespace defaultpkg {

using com::velmora::platform::io::File;
using javax::microedition::rms::RecordStore;

namespace {

using Bytes = AppZEBKROX::Array<std::int8_t>;
using StringRef = AppZEBKROX::Ref<java::lang::String>;

// ---------------------------------------------------------------------------
// [SECTION] Reporting and byte helpers
// ---------------------------------------------------------------------------

std::string fileOf(const StringRef& key) {
    return "\"" + (Config::PROJECT_NAME + key)->toUtf8() + ".rs\"";
}

// The reason the files layer gave for its last failure since it was cleared, as
// " (reason)"; "" when it gave none.
std::string because() {
    const std::string& why = host::Files::current().failure();
    return why.empty() ? std::string() : " (" + why + ")";
}

// Whether the store file of `key` is there; UNKNOWN when the system will not say.
host::Files::Presence presenceOf(const StringRef& key) {
    StringRef name = Config::PROJECT_NAME + key + StringRef(new java::lang::String(u".rs"));
    return AppZEBKROX::Ref<File>(new File(name, false))->presence();
}

// ---------------------------------------------------------------------------
// [SECTION] Keeping damaged files
// ---------------------------------------------------------------------------
// Before a save replaces a damaged store file, the file is kept beside the stores as
// "<file>.damaged", or ".damaged.2", ".damaged.3", ... when that name is taken: names
// that open no store, and never one already taken. A file is kept once: a kept copy
// holding the same bytes is its copy. The copy is written whole to "<file>.damaged.tmp",
// synced and renamed to its name, and only then may the save replace the file, so a
// kill at any step leaves the damaged file where it was or its copy in place.

constexpr std::size_t COPY_BLOCK = 64 * 1024;

// The documents path of the store file of `key`; "" for a name the files refuse.
std::string storePath(const StringRef& key) {
    StringRef name = Config::PROJECT_NAME + key + StringRef(new java::lang::String(u".rs"));
    AppZEBKROX::Ref<File> file(new File(name, false));
    return file->path ? file->path->toUtf8() : std::string();
}

// Reads up to `n` bytes, fewer only at the end of the file; -1 on a failed read.
std::int64_t readFully(host::InputFile& in, char* buffer, std::int64_t n) {
    std::int64_t got = 0;
    while (got < n) {
        const std::int64_t r = in.read(buffer + got, n - got);
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

// Whether the files at `a` and `b` hold the same bytes; false when either cannot be read.
bool sameBytes(const std::string& a, const std::string& b) {
    host::Files& files = host::Files::current();
    if (files.size(a) != files.size(b))
        return false;
    std::unique_ptr<host::InputFile> left = files.openRead(a), right = files.openRead(b);
    if (!left || !right)
        return false;
    std::vector<char> x(COPY_BLOCK), y(COPY_BLOCK);
    for (;;) {
        const std::int64_t n = readFully(*left, x.data(), COPY_BLOCK);
        if (n < 0 || readFully(*right, y.data(), COPY_BLOCK) != n)
            return false;
        if (n == 0)
            return true;
        if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0)
            return false;
    }
}

// Where the damaged file at `path` is kept: its copy when one holds its bytes
// (`exists`), else the first free name. An empty path when the folder will not say.
struct KeptCopy {
    std::string path;
    bool exists;
};

KeptCopy keptCopyOf(const std::string& path) {
    host::Files& files = host::Files::current();
    for (int n = 1;; ++n) {
        const std::string kept = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        switch (files.presence(kept)) {
        case host::Files::Presence::MISSING:
            return {kept, false};
        case host::Files::Presence::UNKNOWN:
            return {std::string(), false};
        case host::Files::Presence::PRESENT:
            if (sameBytes(path, kept))
                return {kept, true};
            break;
        }
    }
}

// Copies `from` to `to` whole, synced; on failure removes what it wrote.
bool copyWhole(const std::string& from, const std::string& to) {
    host::Files& files = host::Files::current();
    std::unique_ptr<host::InputFile> in = files.openRead(from);
    if (!in)
        return false;
    std::unique_ptr<host::OutputFile> out = files.openWrite(to, false);
    if (!out)
        return false;
    std::vector<char> block(COPY_BLOCK);
    bool ok = true;
    for (;;) {
        const std::int64_t n = readFully(*in, block.data(), COPY_BLOCK);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!out->write(block.data(), n)) {
            ok = false;
            break;
        }
    }
    ok = ok && out->sync();
    ok = out->close() && ok;
    if (!ok)
        files.remove(to);
    return ok;
}

// Keeps the damaged store file of `key` aside (see above): the copy's path, or "" when
// it could not be kept (the files' failure says why).
std::string keepDamaged(const StringRef& key) {
    host::Files& files = host::Files::current();
    const std::string path = storePath(key);
    if (path.empty())
        return "";
    const KeptCopy kept = keptCopyOf(path);
    if (kept.path.empty() || kept.exists)
        return kept.path;
    const std::string temp = path + ".damaged.tmp";
    if (!copyWhole(path, temp))
        return "";
    if (!files.replace(temp, kept.path)) {
        files.remove(temp);
        return "";
    }
    return kept.path;
}

constexpr std::int32_t OPTIONS_LENGTH = 3;
constexpr std::int32_t NAME_UNITS = 12;
constexpr std::int32_t MAX_CAW_COUNT = AppZEBKROX::CAW_SLOTS;
constexpr std::int32_t MAX_VOLUME_LEVEL = 4;
// The required free space when the application properties give none.
constexpr const char16_t* DATA_SIZE_PROPERTY = u"MIDlet-Data-Size";
// The free-space predicate's own threshold, independent of the property.
constexpr long long SAVING_SPACE_THRESHOLD = 1000;

enum class Store { OPTIONS, GAME_FILE, NEW_UNLOCKS, NONE };

// The store a key selects, compared by content in this order.
Store storeOf(const StringRef& key) {
    if (!key)
        return Store::NONE;
    if (key->equals(AppZEBKROX::GAME_DATA_STORE))
        return Store::OPTIONS;
    if (key->equals(AppZEBKROX::GAME_FILE_STORE))
        return Store::GAME_FILE;
    if (key->equals(AppZEBKROX::GAME_NEW_UNLOCKS_STORE))
        return Store::NEW_UNLOCKS;
    return Store::NONE;
}

const char* describe(Store store) {
    switch (store) {
    case Store::OPTIONS:
        return "options";
    case Store::GAME_FILE:
        return "game";
    case Store::NEW_UNLOCKS:
        return "new-unlocks";
    default:
        return "record";
    }
}

// "the options file "kroxgd.rs"": how a line names a store's file.
std::string storeFile(const StringRef& key) {
    return "the " + std::string(describe(storeOf(key))) + " file " + fileOf(key);
}

void put8(const Bytes& b, std::int32_t& pos, std::int32_t v) {
    b[pos++] = static_cast<std::int8_t>(v);
}
void put16(const Bytes& b, std::int32_t& pos, std::int32_t v) {
    put8(b, pos, v >> 8);
    put8(b, pos, v);
}
void put32(const Bytes& b, std::int32_t& pos, std::int32_t v) {
    put16(b, pos, v >> 16);
    put16(b, pos, v);
}
std::int32_t get8(const Bytes& b, std::int32_t& pos) {
    return b[pos++];
}
std::int32_t getU8(const Bytes& b, std::int32_t& pos) {
    return get8(b, pos) & 0xFF;
}
std::int16_t get16(const Bytes& b, std::int32_t& pos) {
    std::int32_t high = getU8(b, pos);
    return static_cast<std::int16_t>(high << 8 | getU8(b, pos));
}
std::int32_t get32(const Bytes& b, std::int32_t& pos) {
    std::uint32_t high = static_cast<std::uint16_t>(get16(b, pos));
    return static_cast<std::int32_t>(high << 16 | static_cast<std::uint16_t>(get16(b, pos)));
}

// The values every reader of an options record relies on: at most five created
// wrestlers, a level the volume control knows.
bool optionsInRange(const Bytes& b) {
    std::int32_t count = b[0] & 0xFF;
    std::int32_t level = b[2];
    return count <= MAX_CAW_COUNT && level >= 0 && level <= MAX_VOLUME_LEVEL;
}

// "MIDlet-Data-Size" as a decimal number; 0, with one warning, when it is missing or
// not a number (the write itself must still succeed).
std::int64_t requiredDataSize() {
    static bool warned = false;
    StringRef text =
        AppZEBKROX::Instance->getAppProperty(StringRef(new java::lang::String(DATA_SIZE_PROPERTY)));
    std::string digits = text ? text->trim()->toUtf8() : std::string();
    bool negative = !digits.empty() && digits[0] == '-';
    std::size_t start = negative ? 1 : 0;
    bool valid = digits.size() > start && digits.size() - start <= 10;
    std::int64_t value = 0;
    for (std::size_t i = start; valid && i < digits.size(); ++i) {
        valid = digits[i] >= '0' && digits[i] <= '9';
        value = value * 10 + (digits[i] - '0');
    }
    valid = valid && value <= 0x7FFFFFFF;
    if (!valid) {
        if (!warned)
            reportProblem(
                text ? "the application property MIDlet-Data-Size is not a number; saving requires no "
                       "free space"
                     : "the application property MIDlet-Data-Size is missing; saving requires no free space");
        warned = true;
        return 0;
    }
    return negative ? -value : value;
}

// Record 1 of `store` holds exactly resourceBuffer[0, length).
bool readsBack(const AppZEBKROX::Ref<RecordStore>& store, std::int32_t length) {
    Bytes copy = Bytes::create(length + 1);
    if (store->getRecord(1, copy, 0) != length)
        return false;
    return length == 0 || std::memcmp(copy->elements, AppZEBKROX::resourceBuffer->elements,
                                      static_cast<std::size_t>(length)) == 0;
}

// The 32-bit statistics of a game-file slot, in record order.
std::array<AppZEBKROX::Array<std::int32_t>*, 10> cawStatistics() {
    using A = AppZEBKROX;
    return {&A::CAW_FAME,
            &A::CAW_TOTAL_MATCH_COUNT,
            &A::CAW_TITLE_MATCH_COUNT,
            &A::CAW_MATCHES_WON,
            &A::CAW_TITLE_MATCHES_WON,
            &A::CAW_LONGEST_WIN_STREAK,
            &A::CAW_CURRENT_WIN_STREAK,
            &A::CAW_KAVORATH_MATCHES_PLAYED,
            &A::CAW_MAXOREON_MATCHES_PLAYED,
            &A::CAW_BELDRAKON_MATCHES_PLAYED};
}

// A game-file slot's fields in record order, each handed to `io` by reference:
// io.name (twelve 32-bit units), io.i32, io.i16, io.i8 and io.flag (one byte). The
// measurer, the writer and the reader below all walk this one list. The slot's lists
// must exist (slotListsExist).
template <class IO> void slotFields(IO& io, std::int32_t slot) {
    using A = AppZEBKROX;
    io.name(A::CAW_NAME[slot]);
    for (A::Array<std::int32_t>* stat : cawStatistics())
        io.i32((*stat)[slot]);
    for (A::Array<A::Array<std::int16_t>>* list : {&A::CAW_BODY, &A::CAW_OUTFIT, &A::CAW_HAIR}) {
        const A::Array<std::int16_t>& entries = (*list)[slot];
        for (std::int32_t i = 0; i < entries->length; ++i)
            io.i16(entries[i]);
    }
    const A::Array<std::int8_t>& tattoo = A::CAW_TATTOO[slot];
    for (std::int32_t i = 0; i < tattoo->length; ++i)
        io.i8(tattoo[i]);
    io.i8(A::CAW_SIGNATURE_MOVE[slot]);
    const A::Array<std::int8_t>& attributes = A::CAW_ATTRIBUTES[slot];
    for (std::int32_t i = 0; i < attributes->length; ++i)
        io.i8(attributes[i]);
    io.i8(A::CAW_WRESTLING_STYLE[slot]);
    io.i8(A::CAW_BRAND[slot]);
    io.i8(A::CAW_CAREER_PROGRESS[slot]);
    io.flag(A::CAW_CAREER_PROGRESSED[slot]);
    io.i32(A::CAW_RANDOM_SEED[slot]);
    io.i8(A::CAW_LAST_OPPONENT[slot]);
}

// The lists whose lengths a slot's length depends on; the created-wrestler set-up
// makes them.
bool slotListsExist(std::int32_t slot) {
    using A = AppZEBKROX;
    if (!A::CAW_BODY || !A::CAW_OUTFIT || !A::CAW_HAIR || !A::CAW_TATTOO || !A::CAW_ATTRIBUTES)
        return false;
    return A::CAW_BODY[slot] && A::CAW_OUTFIT[slot] && A::CAW_HAIR[slot] && A::CAW_TATTOO[slot] &&
           A::CAW_ATTRIBUTES[slot];
}

struct SlotMeasurer {
    std::int32_t length = 0;
    void name(const StringRef&) { length += NAME_UNITS * 4; }
    void i32(std::int32_t) { length += 4; }
    void i16(std::int16_t) { length += 2; }
    void i8(std::int8_t) { length += 1; }
    void flag(bool) { length += 1; }
};

struct SlotWriter {
    const Bytes& buffer;
    std::int32_t pos;
    // One UTF-16 unit per 32-bit unit, spaces after the name's end.
    void name(const StringRef& name) {
        for (std::int32_t j = 0; j < NAME_UNITS; ++j)
            put32(buffer, pos, name && j < name->length() ? name->charAt(j) : u' ');
    }
    void i32(std::int32_t v) { put32(buffer, pos, v); }
    void i16(std::int16_t v) { put16(buffer, pos, v); }
    void i8(std::int8_t v) { put8(buffer, pos, v); }
    void flag(bool v) { put8(buffer, pos, v ? 1 : 0); }
};

struct SlotReader {
    const Bytes& buffer;
    std::int32_t pos;
    // The units keep their low 16 bits; the space padding is trimmed off, and with it
    // any blanks at the ends of the name itself.
    void name(StringRef& name) {
        AppZEBKROX::sb->setLength(0);
        for (std::int32_t j = 0; j < NAME_UNITS; ++j)
            AppZEBKROX::sb->append(static_cast<char16_t>(get32(buffer, pos)));
        name = AppZEBKROX::sb->toString()->trim();
    }
    void i32(std::int32_t& v) { v = get32(buffer, pos); }
    void i16(std::int16_t& v) { v = get16(buffer, pos); }
    void i8(std::int8_t& v) { v = static_cast<std::int8_t>(get8(buffer, pos)); }
    void flag(bool& v) { v = get8(buffer, pos) != 0; }
};

// The length of slot `slot` of the game file, -1 while one of its lists is missing.
std::int32_t gameFileSlotLength(std::int32_t slot) {
    if (!slotListsExist(slot))
        return -1;
    SlotMeasurer measurer;
    slotFields(measurer, slot);
    return measurer.length;
}

// The number of created wrestlers in use, in the top two bytes of slot 0's first name
// unit (which the name's readers skip): SLOTS_IN_USE_MARK, then the number. A game
// file written before the number holds 0, 0 there.
constexpr std::int8_t SLOTS_IN_USE_MARK = 0x4B;

// What a game file says of the slots in use: its own count (`counted`) or, for one
// written before the count, the slots up to the last that has a name; none when there
// is no game file; UNREADABLE when the game file cannot be read whole, NOT_SET_UP
// while the slots' lists are missing.
constexpr std::int32_t UNREADABLE = -1;
constexpr std::int32_t NOT_SET_UP = -2;
struct SlotsHeld {
    std::int32_t count;
    bool counted;
};

// `record` is a whole game-file record of the layout in memory.
SlotsHeld slotsHeldIn(const Bytes& record) {
    if (record[0] == SLOTS_IN_USE_MARK && record[1] >= 0 && record[1] <= MAX_CAW_COUNT)
        return {record[1], true};
    std::int32_t count = 0;
    std::int32_t start = 0;
    for (std::int32_t slot = 0; slot < AppZEBKROX::CAW_SLOTS; ++slot) {
        for (std::int32_t j = 0; j < NAME_UNITS; ++j) {
            std::int32_t pos = start + 4 * j + 2;
            // A name is what trimming leaves: a unit above the blank.
            if (static_cast<std::uint16_t>(get16(record, pos)) > u' ') {
                count = slot + 1;
                break;
            }
        }
        start += gameFileSlotLength(slot);
    }
    return {count, false};
}

SlotsHeld slotsInGameFile() {
    const std::int32_t length = AppZEBKROX::savedRecordLength(AppZEBKROX::GAME_FILE_STORE);
    if (length < 0)
        return {NOT_SET_UP, false};
    AppZEBKROX::Ref<RecordStore> store =
        RecordStore::openRecordStore(Config::PROJECT_NAME + AppZEBKROX::GAME_FILE_STORE, false);
    // No game file was ever saved: no slot holds a wrestler, whatever the options say.
    if ((!store && presenceOf(AppZEBKROX::GAME_FILE_STORE) == host::Files::Presence::MISSING) ||
        (store && !store->isDamaged() && store->getNumRecords() == 0))
        return {0, true};
    if (!store || store->isDamaged())
        return {UNREADABLE, false};
    Bytes record = Bytes::create(length + 1);
    const std::int32_t read = store->getRecord(1, record, 0);
    store->closeRecordStore();
    return read == length ? slotsHeldIn(record) : SlotsHeld{UNREADABLE, false};
}

// After the options are restored or defaulted: the game file's count wins, since it is
// written with the slots it counts; a game file without one gives the slots it holds
// when the options were not read; a game file that cannot be read gives none, since
// the slots hold nothing of it. Says, for the options' line, what was kept.
std::string reconcileCawCount(bool optionsRead) {
    const SlotsHeld held = slotsInGameFile();
    if (held.count == NOT_SET_UP)
        return "";
    if (held.count == UNREADABLE) {
        AppZEBKROX::cawCount = 0;
        return "";
    }
    if (optionsRead && !held.counted)
        return "";
    AppZEBKROX::cawCount = static_cast<std::int8_t>(held.count);
    if (optionsRead || held.count == 0)
        return "";
    return " (the game file's " + std::to_string(held.count) +
           (held.count == 1 ? " created wrestler is kept)" : " created wrestlers are kept)");
}

// Whether record 1 of `store` is one the game applies: of the layout's length and, for
// the options, in range. The record is left in `into`.
bool recordApplies(Store kind, const AppZEBKROX::Ref<RecordStore>& store, std::int32_t expected,
                   const Bytes& into) {
    const std::int32_t length = store->getRecord(1, into, 0);
    return length == expected && (kind != Store::OPTIONS || optionsInRange(into));
}

// Whether an open store holds what a restore refuses: a damaged file, or a record 1
// the game does not apply.
bool holdsDamage(Store kind, const AppZEBKROX::Ref<RecordStore>& store, std::int32_t expected) {
    if (store->isDamaged())
        return true;
    return store->getNumRecords() != 0 && !recordApplies(kind, store, expected, Bytes::create(expected + 1));
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] The persistence driver
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::savedRecordLength(Ref<String> key) {
    switch (storeOf(key)) {
    case Store::OPTIONS:
        return OPTIONS_LENGTH;
    case Store::GAME_FILE: {
        std::int32_t total = 0;
        for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
            std::int32_t length = gameFileSlotLength(slot);
            if (length < 0)
                return -1;
            total += length;
        }
        return total;
    }
    case Store::NEW_UNLOCKS: {
        std::int32_t total = 0;
        for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
            if (!CAW_ITEM_NEW_UNLOCKS || !CAW_ITEM_NEW_UNLOCKS[slot])
                return -1;
            total += CAW_ITEM_NEW_UNLOCKS[slot]->length;
        }
        return total;
    }
    default:
        return -1;
    }
}

bool AppZEBKROX::storeGameData(Ref<String> key) {
    Ref<String> name = Config::PROJECT_NAME + key;
    // Serialised before any test: the options writer clears isOptionsChanged even
    // when the write then fails.
    const std::int32_t expected = savedRecordLength(key);
    std::int32_t length = expected < 0 ? -1 : Instance->storePersistentData(key, resourceBuffer, 0);
    if (expected < 0 || length != expected) {
        reportProblem(storeFile(key) + " cannot be saved yet (its layout is not set up)");
        Instance->storingPersistentDataFailed(key);
        return false;
    }

    host::Files::current().clearFailure();
    Ref<RecordStore> store = RecordStore::openRecordStore(name, false);
    const bool missing = !store && presenceOf(key) == host::Files::Presence::MISSING;
    if (!store && !missing) {
        // Not replaced: what it holds may come back when it can be read.
        reportProblem(storeFile(key) + " cannot be saved: it cannot be read" + because() +
                      " and is left as it is");
        Instance->storingPersistentDataFailed(key);
        return false;
    }
    const std::int64_t required = requiredDataSize();
    const auto available = static_cast<std::int64_t>(com::velmora::platform::io::FileSystem::getFreeSpace());
    if (required > available) {
        if (store)
            store->closeRecordStore();
        reportProblem(storeFile(key) + " cannot be saved: the documents folder has " +
                      std::to_string(available) + " bytes free, a save needs " + std::to_string(required));
        Instance->storingPersistentDataFailed(key);
        return false;
    }
    // A damaged file may still hold what no save holds: it is kept aside first, and a
    // save that cannot keep it does not replace it.
    if (store && holdsDamage(storeOf(key), store, expected)) {
        host::Files::current().clearFailure();
        const std::string kept = keepDamaged(key);
        if (kept.empty()) {
            store->closeRecordStore();
            reportProblem(storeFile(key) + " is damaged and cannot be saved: a copy of it could not be kept" +
                          because() + ", and it is left as it is");
            Instance->storingPersistentDataFailed(key);
            return false;
        }
        reportProblem("the damaged " + std::string(describe(storeOf(key))) + " file " + fileOf(key) +
                      " is kept as " + kept + " before this save replaces it");
        host::Files::current().clearFailure();
    }
    bool written;
    if (missing) {
        // The store and its record in one write: a kill leaves no empty store.
        store = RecordStore::createRecordStore(name, resourceBuffer, 0, length);
        written = store && readsBack(store, length);
    } else {
        written = store->getNumRecords() != 0 ? store->setRecord(1, resourceBuffer, 0, length)
                                              : store->addRecord(resourceBuffer, 0, length) == 1;
        written = written && readsBack(store, length);
    }
    if (store)
        store->closeRecordStore();
    if (!written) {
        reportProblem(storeFile(key) + " could not be written" + because() +
                      (missing ? "; nothing was saved" : "; the previous save is kept"));
        Instance->storingPersistentDataFailed(key);
    }
    return written;
}

void AppZEBKROX::restoreGameData(Ref<String> key) {
    const Store kind = storeOf(key);
    host::Files::current().clearFailure();
    Ref<RecordStore> store = RecordStore::openRecordStore(Config::PROJECT_NAME + key, false);
    // Why a saved record was not applied; "" for one applied or never saved.
    std::string problem;
    bool unreadable = false;
    bool hidden = false; // the folder's own line at start said it
    bool applied = false;
    if (!store) {
        // Only a store that does not exist was never saved.
        const host::Files::Presence presence = presenceOf(key);
        unreadable = presence != host::Files::Presence::MISSING;
        if (unreadable)
            problem = "cannot be read" + because();
        hidden = documentsUnreadable && presence == host::Files::Presence::UNKNOWN;
    } else if (store->isDamaged()) {
        problem = "is damaged and was not read";
    } else if (store->getNumRecords() != 0) {
        const std::int32_t expected = savedRecordLength(key);
        if (expected < 0) {
            // The game file before the created-wrestler slots exist: the slots stay as
            // they are, and the file for a later start.
            store->closeRecordStore();
            return;
        }
        applied = recordApplies(kind, store, expected, resourceBuffer);
        if (!applied)
            problem = "is damaged and was not read";
    }
    if (store)
        store->closeRecordStore();
    if (applied)
        Instance->restorePersistentData(key, resourceBuffer, 0);
    else
        Instance->restoringPersistentDataFailed(key);
    const std::string kept = kind == Store::OPTIONS ? reconcileCawCount(applied) : std::string();
    if (problem.empty() || hidden)
        return;
    if (kind == Store::GAME_FILE)
        problem += ", so the created wrestlers could not be loaded";
    // A damaged file is replaced by the next save, which keeps it aside first; one that
    // cannot be read is not replaced.
    std::string after = ", and it is left as it is";
    if (!unreadable) {
        const std::string path = storePath(key);
        const KeptCopy copy = path.empty() ? KeptCopy{} : keptCopyOf(path);
        after = " until the next save replaces it" +
                (copy.path.empty() ? std::string() : ", which keeps it as " + copy.path + " first");
    }
    reportProblem(storeFile(key) + " " + problem + "; the defaults apply" + kept + after);
}

std::int32_t AppZEBKROX::storePersistentData(Ref<String> key, Array<std::int8_t> buffer,
                                             std::int32_t offset) {
    switch (storeOf(key)) {
    case Store::OPTIONS:
        return storeOptions(buffer, offset);
    case Store::GAME_FILE:
        return storeGameFile(buffer, offset);
    case Store::NEW_UNLOCKS:
        return storeNewUnlocks(buffer, offset);
    default:
        return 0;
    }
}

std::int32_t AppZEBKROX::restorePersistentData(Ref<String> key, Array<std::int8_t> buffer,
                                               std::int32_t offset) {
    switch (storeOf(key)) {
    case Store::OPTIONS:
        return restoreOptions(buffer, offset);
    case Store::GAME_FILE:
        return restoreGameFile(buffer, offset);
    case Store::NEW_UNLOCKS:
        return restoreNewUnlocks(buffer, offset);
    default:
        return 0;
    }
}

void AppZEBKROX::storingPersistentDataFailed(Ref<String>) {
    saveFailed = true;
}

void AppZEBKROX::restoringPersistentDataFailed(Ref<String> key) {
    switch (storeOf(key)) {
    case Store::OPTIONS:
        cloneCawCount = cawCount;
        cloneCheatsUsed = cheatsUsed;
        cawCount = 0;
        cheatsUsed = false;
        selectedDifficultyList = 0;
        selectedVenueList = 0;
        selectedMatchRulesList = 0;
        break;
    case Store::NEW_UNLOCKS:
        for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
            const Array<std::int8_t>& flags = CAW_ITEM_NEW_UNLOCKS[slot];
            if (flags)
                std::memset(flags->elements, 0, static_cast<std::size_t>(flags->length));
        }
        break;
    default:
        // The game file: the slots keep what the created-wrestler set-up gave them.
        break;
    }
}

bool AppZEBKROX::hook_isEnoughSpaceForSaving() {
    // The key alone names this store: it holds nothing and only proves that a store
    // can be made.
    host::Files& files = host::Files::current();
    files.clearFailure();
    Ref<RecordStore> store = RecordStore::openRecordStore(GAME_DATA_STORE, true);
    if (!store) {
        reportProblem("saving is not possible: no save can be made in the documents folder " +
                      files.documentsDirectory() + because());
        return false;
    }
    const long long available = store->getSizeAvailable();
    store->closeRecordStore();
    // Nothing stays behind: the store goes as soon as it has been made (or as soon as
    // one left by an earlier check is found), unless it somehow holds something.
    if (!store->isDamaged() && store->getNumRecords() == 0) {
        AppZEBKROX::Ref<File> file(
            new File(GAME_DATA_STORE + StringRef(new java::lang::String(u".rs")), false));
        if (file->path)
            files.remove(file->path->toUtf8());
        files.clearFailure();
    }
    if (available > SAVING_SPACE_THRESHOLD)
        return true;
    reportProblem("saving is not possible: the documents folder " + files.documentsDirectory() + " has " +
                  std::to_string(available) + " bytes free, a save needs more than " +
                  std::to_string(SAVING_SPACE_THRESHOLD));
    return false;
}

void AppZEBKROX::checkDocumentsFolder() {
    host::Files& files = host::Files::current();
    const std::string& folder = files.documentsDirectory();
    if (folder.empty())
        return;
    const std::string read = files.cannotRead(folder);
    const std::string write = files.cannotWrite(folder);
    documentsUnreadable = !read.empty();
    const std::string start = "the documents folder " + folder + " cannot be ";
    if (!read.empty() && !write.empty())
        reportProblem(start +
                      (read == write ? "read or written (" + read + ")"
                                     : "read (" + read + ") or written (" + write + ")") +
                      ": saved games there are not loaded and saves will fail");
    else if (!read.empty())
        reportProblem(start + "read (" + read + "): saved games there are not loaded");
    else if (!write.empty())
        reportProblem(start + "written (" + write + "): saves will fail there");
}

// ---------------------------------------------------------------------------
// [SECTION] Options record
// ---------------------------------------------------------------------------
// 3 bytes: created wrestlers in use, cheats used, the volume level (0 with music off).

std::int32_t AppZEBKROX::storeOptions(Array<std::int8_t> buffer, std::int32_t offset) {
    std::int32_t pos = offset;
    put8(buffer, pos, cawCount);
    put8(buffer, pos, cheatsUsed ? 1 : 0);
    put8(buffer, pos, _musicOn ? _musicVolumeLevel : 0);
    isOptionsChanged = false;
    return pos;
}

std::int32_t AppZEBKROX::restoreOptions(Array<std::int8_t> buffer, std::int32_t offset) {
    std::int32_t pos = offset;
    cawCount = static_cast<std::int8_t>(getU8(buffer, pos));
    cheatsUsed = get8(buffer, pos) != 0;
    // One level for music and effects alike; 0 leaves both as they are.
    std::int32_t level = get8(buffer, pos);
    setMusicVolumeLevel(level);
    setSoundEffectVolumeLevel(level);
    return pos;
}

// ---------------------------------------------------------------------------
// [SECTION] Game file record
// ---------------------------------------------------------------------------
// Five slots of 106 + 2(B + O + H) + T bytes, B, O, H and T being the lengths of the
// slot's body, outfit, hair and tattoo lists in memory: 3, 8, 4 and 4 from the item
// tree of the sample bundle, 140 bytes a slot. The first two bytes carry the number of
// slots in use (SLOTS_IN_USE_MARK); readers that do not know it skip them as part of
// the first name unit.

std::int32_t AppZEBKROX::storeGameFile(Array<std::int8_t> buffer, std::int32_t offset) {
    SlotWriter writer{buffer, offset};
    for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
        if (!slotListsExist(slot))
            return offset;
        slotFields(writer, slot);
    }
    if (cawCount >= 0 && cawCount <= MAX_CAW_COUNT) {
        buffer[offset] = SLOTS_IN_USE_MARK;
        buffer[offset + 1] = cawCount;
    }
    return writer.pos;
}

std::int32_t AppZEBKROX::restoreGameFile(Array<std::int8_t> buffer, std::int32_t offset) {
    SlotReader reader{buffer, offset};
    for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
        if (!slotListsExist(slot))
            return offset;
        slotFields(reader, slot);
    }
    return reader.pos;
}

// ---------------------------------------------------------------------------
// [SECTION] New-unlocks record
// ---------------------------------------------------------------------------
// Each slot's flag bytes whole, slot 0 first: item n is bit n % 8 of byte n / 8.

std::int32_t AppZEBKROX::storeNewUnlocks(Array<std::int8_t> buffer, std::int32_t offset) {
    std::int32_t pos = offset;
    for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
        const Array<std::int8_t>& flags = CAW_ITEM_NEW_UNLOCKS[slot];
        for (std::int32_t i = 0; i < flags->length; ++i)
            put8(buffer, pos, flags[i]);
    }
    return pos;
}

std::int32_t AppZEBKROX::restoreNewUnlocks(Array<std::int8_t> buffer, std::int32_t offset) {
    std::int32_t pos = offset;
    for (std::int32_t slot = 0; slot < CAW_SLOTS; ++slot) {
        const Array<std::int8_t>& flags = CAW_ITEM_NEW_UNLOCKS[slot];
        for (std::int32_t i = 0; i < flags->length; ++i)
            flags[i] = static_cast<std::int8_t>(get8(buffer, pos));
    }
    return pos;
}

// ---------------------------------------------------------------------------
// [SECTION] Jobs and hooks
// ---------------------------------------------------------------------------
// The loader runs each job as one low-priority custom resource. A failed store has set
// saveFailed, which the loader turns into trigger 93 at the end of the load; the jobs
// that roll back test their own writes, since saveFailed also holds the failures of
// earlier jobs of the same load.

namespace {

void rollBackCawCount() {
    AppZEBKROX::cawCount = AppZEBKROX::cloneCawCount;
    AppZEBKROX::cheatsUsed = AppZEBKROX::cloneCheatsUsed;
}

} // namespace

void AppZEBKROX::execute_storeOptions() {
    storeGameData(GAME_DATA_STORE);
}

void AppZEBKROX::execute_restoreOptions() {
    restoreGameData(GAME_DATA_STORE);
}

void AppZEBKROX::execute_storeGame() {
    storeGameData(GAME_FILE_STORE);
}

void AppZEBKROX::execute_restoreGame() {
    restoreGameData(GAME_FILE_STORE);
}

void AppZEBKROX::execute_storeNewUnlocks() {
    storeGameData(GAME_NEW_UNLOCKS_STORE);
}

void AppZEBKROX::execute_restoreNewUnlocks() {
    restoreGameData(GAME_NEW_UNLOCKS_STORE);
}

// The slots and the options together. The created-wrestler save and delete hooks
// have put the count and the cheats flag from before their change in the clones.
// A deletion also left the slots it moved in cawSlotsBeforeDelete: a failed store puts
// them back, so that memory is again what the unchanged game file holds, and the
// new-unlocks record written next in the same load writes the restored marks.
// The game file goes first: its one write changes the slots and their count, which a
// start trusts over the options' copy, so a kill before it leaves the old wrestlers
// and a kill after it the new ones.
void AppZEBKROX::execute_storeGameWithOptions() {
    if (!storeGameData(GAME_FILE_STORE)) {
        rollBackCawCount();
        restoreCawSlotsBackup();
        return;
    }
    if (!storeGameData(GAME_DATA_STORE)) {
        // The game file on disk holds the change: write it again as it was, so that
        // the failed save leaves both stores as they were.
        rollBackCawCount();
        restoreCawSlotsBackup();
        storeGameData(GAME_FILE_STORE);
        return;
    }
    cawSlotsBeforeDelete = nullptr;
}

// The count of 0 in the game file, then in the options: no slot is in use. The old
// slots stay in the game file, out of use, until a later save replaces them.
void AppZEBKROX::execute_resetGame() {
    cloneCawCount = cawCount;
    cloneCheatsUsed = cheatsUsed;
    cawCount = 0;
    cheatsUsed = false;
    selectedDifficultyList = 0;
    selectedVenueList = 0;
    selectedMatchRulesList = 0;
    if (!storeGameData(GAME_FILE_STORE)) {
        rollBackCawCount();
        return;
    }
    if (!storeGameData(GAME_DATA_STORE)) {
        rollBackCawCount();
        storeGameData(GAME_FILE_STORE);
    }
}

void AppZEBKROX::hook_initSaveGame() {
    hook_setLoadingBarTypeToMiddle();
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------
// The progress screens while a job runs and the messages around saving and resetting.
// The messages and the reset's progress draw the tap flash over the finished screen;
// the two saving progress screens do not.

void AppZEBKROX::paintView_SaveGame() {
    paintProgressScreen(nullptr, Text::SAVING, CUIBackground::BLANK);
}

void AppZEBKROX::paintView_ConfirmResetGame() {
    paintMessageScreen(getString(Text::OPTIONS_TITLE), CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_ResetGame() {
    paintProgressScreen(getString(Text::OPTIONS), Text::RESETTING, CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_SaveOptions() {
    paintProgressScreen(getString(Text::OPTIONS_TITLE), Text::SAVING, CUIBackground::MENU);
}

void AppZEBKROX::paintView_SaveGameFailed() {
    paintMessageScreen(nullptr, CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_SaveOptionsFailed() {
    paintMessageScreen(nullptr, CUIBackground::MENU);
    paintPointerFlash();
}

void AppZEBKROX::paintView_ResetGameFailed() {
    paintMessageScreen(getString(Text::OPTIONS), CUIBackground::MENU);
    paintPointerFlash();
}

} // namespace defaultpkg

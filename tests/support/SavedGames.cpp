/*
 * Writes and reads the game's saved stores in a documents folder by bringing the game's statics up
 * over the built sample bundle's database, copying SavedSlot values into and out of the game's
 * per-slot static arrays, and calling the game's own store and restore routines. GameSession holds
 * the statics and the files backend for one call. putSlot and takeSlot mirror each other, so a
 * written slot reads back equal. The two table queries open a session over a throwaway folder only
 * to read rows. Every entry point refuses while a game is initialized, because a session finalizes
 * the statics when it ends.
 */
#include "support/SavedGames.h"

#include <algorithm>
#include <filesystem>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "java/lang/String.h"
#include "platform/Files.h"
#include "support/SampleBundle.h"
#include "support/TempDirectory.h"

namespace testing_support {

namespace {

using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
template <class T> using Array = A::Array<T>;

constexpr int SLOTS = A::CAW_SLOTS;
constexpr int SKIN = 1;
constexpr std::int32_t FIRST_SKIN = 0x0300;
constexpr int MILESTONE_ROWS = 16;
constexpr int POINTS_PER_MILESTONE = 4;
constexpr int LAST_STAGE_BEFORE_STYLE = 13;
constexpr int UNUSED_ROW = 16;
constexpr int FIRST_TITLE_ROW = 17, LAST_TITLE_ROW = 24; // the career thresholds
const char* const STORES[] = {"kroxgd.rs", "kroxkroxgf.rs", "kroxkroxnu.rs"};

// The game's statics over the built bundle's database, documents in `documents`, for
// the life of the object; the created-wrestler slots set up as at start-up.
class GameSession {
public:
    explicit GameSession(const std::string& documents)
        : previous_(&host::Files::current()), files_(SampleBundle::directory(), documents) {
        host::Files::install(&files_);
        defaultpkg::StaticData::__clinit();
        A::Instance = new AppZEBKROX(); // reads the bundle's application properties
        // When the database cannot be read, ok stays false and the caw setup is skipped; callers
        // check ok before touching any slot.
        ok = A::_initializeDatabase();
        if (ok)
            A::initializeCawEditorAndCaws();
    }
    // The statics are finalized while this backend is still installed, and then the earlier one is
    // put back; files_ is destroyed only after this body, so the installed backend never refers to
    // a dead object.
    ~GameSession() {
        defaultpkg::StaticData::__clfinalize();
        host::Files::install(previous_);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok = false;

private:
    host::Files* previous_;
    host::PosixFiles files_;
};

// The ten statistics in record order, with the slot's fields they come from.
struct Statistic {
    // list points at the game's static per-slot array and field names the matching SavedSlot
    // member, so one table drives both putSlot and takeSlot.
    Array<std::int32_t>* list;
    std::int32_t SavedSlot::*field;
};
const Statistic STATISTICS[] = {
    {&A::CAW_FAME, &SavedSlot::fame},
    {&A::CAW_TOTAL_MATCH_COUNT, &SavedSlot::matches},
    {&A::CAW_TITLE_MATCH_COUNT, &SavedSlot::titleMatches},
    {&A::CAW_MATCHES_WON, &SavedSlot::matchesWon},
    {&A::CAW_TITLE_MATCHES_WON, &SavedSlot::titlesWon},
    {&A::CAW_LONGEST_WIN_STREAK, &SavedSlot::longestWinStreak},
    {&A::CAW_CURRENT_WIN_STREAK, &SavedSlot::currentWinStreak},
    {&A::CAW_KAVORATH_MATCHES_PLAYED, &SavedSlot::summerMatches},
    {&A::CAW_MAXOREON_MATCHES_PLAYED, &SavedSlot::winterMatches},
    {&A::CAW_BELDRAKON_MATCHES_PLAYED, &SavedSlot::autumnMatches},
};

// A look list from the slot's values: empty takes a new career's.
template <class T> std::string fill(const Array<T>& list, const std::vector<std::int32_t>& values,
                                    const char* what, int defaultAt) {
    // A non-empty vector must match the list's length exactly, for example three body values for a
    // three-entry list; otherwise the slot is rejected with this message.
    if (!values.empty() && static_cast<int>(values.size()) != list->length)
        return std::string("the ") + what + " list has " + std::to_string(list->length) + " entries, not " +
               std::to_string(values.size());
    for (int i = 0; i < list->length; ++i)
        list[i] = static_cast<T>(values.empty() ? (i == defaultAt ? FIRST_SKIN : 0) : values[i]);
    return "";
}
template <class T> std::vector<std::int32_t> values(const Array<T>& list) {
    return std::vector<std::int32_t>(list->elements, list->elements + list->length);
}

std::string putSlot(int s, const SavedSlot& slot) {
    A::CAW_NAME[s] = java::lang::String::fromUtf8(slot.name);
    for (const Statistic& stat : STATISTICS)
        (*stat.list)[s] = slot.*stat.field;
    // The braced list runs all four fill calls before any message is checked; only the first
    // problem is reported.
    for (const std::string& problem :
         {fill(A::CAW_BODY[s], slot.body, "body", SKIN), fill(A::CAW_OUTFIT[s], slot.outfit, "outfit", -1),
          fill(A::CAW_HAIR[s], slot.hair, "hair", -1), fill(A::CAW_TATTOO[s], slot.tattoo, "tattoo", -1)})
        if (!problem.empty())
            return "slot " + std::to_string(s) + ": " + problem;
    A::CAW_SIGNATURE_MOVE[s] = static_cast<std::int8_t>(slot.signatureMove);
    for (int i = 0; i < A::ATTRIBUTE_COUNT; ++i)
        A::CAW_ATTRIBUTES[s][i] = static_cast<std::int8_t>(slot.attributes[i]);
    A::CAW_WRESTLING_STYLE[s] = static_cast<std::int8_t>(slot.style);
    A::CAW_BRAND[s] = static_cast<std::int8_t>(slot.brand);
    A::CAW_CAREER_PROGRESS[s] = static_cast<std::int8_t>(slot.stage);
    A::CAW_CAREER_PROGRESSED[s] = slot.progressed;
    A::CAW_RANDOM_SEED[s] = slot.seed;
    A::CAW_LAST_OPPONENT[s] = static_cast<std::int8_t>(slot.lastOpponent);
    // New-item marks are a bit set with eight items per byte, so id 10 sets bit 2 of byte 1; OR
    // keeps the bits already there.
    const Array<std::int8_t>& marks = A::CAW_ITEM_NEW_UNLOCKS[s];
    for (std::int32_t id : slot.newItems) {
        // An id outside 0 to CAW_ITEM_COUNT-1 ends the slot with a message instead of indexing
        // past the mark bytes.
        if (id < 0 || id >= A::CAW_ITEM_COUNT)
            return "slot " + std::to_string(s) + ": no item " + std::to_string(id);
        marks[id >> 3] = static_cast<std::int8_t>(marks[id >> 3] | 1 << (id & 7));
    }
    return "";
}

SavedSlot takeSlot(int s) {
    SavedSlot slot;
    // A slot with no name object reads back as the empty string.
    slot.name = A::CAW_NAME[s] ? A::CAW_NAME[s]->toUtf8() : "";
    for (const Statistic& stat : STATISTICS)
        slot.*stat.field = (*stat.list)[s];
    slot.body = values(A::CAW_BODY[s]);
    slot.outfit = values(A::CAW_OUTFIT[s]);
    slot.hair = values(A::CAW_HAIR[s]);
    slot.tattoo = values(A::CAW_TATTOO[s]);
    slot.signatureMove = A::CAW_SIGNATURE_MOVE[s];
    for (int i = 0; i < A::ATTRIBUTE_COUNT; ++i)
        slot.attributes[i] = A::CAW_ATTRIBUTES[s][i];
    slot.style = A::CAW_WRESTLING_STYLE[s];
    slot.brand = A::CAW_BRAND[s];
    slot.stage = A::CAW_CAREER_PROGRESS[s];
    slot.progressed = A::CAW_CAREER_PROGRESSED[s];
    slot.seed = A::CAW_RANDOM_SEED[s];
    slot.lastOpponent = A::CAW_LAST_OPPONENT[s];
    // Every id's bit is tested in ascending order, so newItems comes back sorted and without
    // duplicates, whatever order write was given.
    for (int id = 0; id < A::CAW_ITEM_COUNT; ++id)
        if ((A::CAW_ITEM_NEW_UNLOCKS[s][id >> 3] >> (id & 7) & 1) != 0)
            slot.newItems.push_back(id);
    return slot;
}

} // namespace

std::string SavedGames::write(const std::string& documents, const SavedGame& game) {
    // GameSession resets the statics and finalizes them when it ends, which would tear down a live
    // game, so the call is refused.
    if (A::__initialized)
        return "a game is live in this process";
    if (game.slots.size() > static_cast<std::size_t>(SLOTS))
        return "more than five slots";
    // The slot count is checked first, so an oversized game leaves the disk untouched.
    std::filesystem::create_directories(documents);
    GameSession session(documents);
    if (!session.ok)
        return "the database of " + SampleBundle::directory() + " cannot be read";
    // The first bad slot ends the call before any store is written.
    for (int s = 0; s < static_cast<int>(game.slots.size()); ++s)
        if (std::string problem = putSlot(s, game.slots[s]); !problem.empty())
            return problem;
    A::cawCount = static_cast<std::int8_t>(game.slots.size());
    A::cheatsUsed = game.cheatsUsed;
    // Volume 0 turns the music off; read maps music-off back to 0.
    A::_musicOn = game.volumeLevel > 0;
    A::_musicVolumeLevel = game.volumeLevel;
    const struct {
        const A::Ref<java::lang::String>& key;
        const char* what;
    } stores[] = {{A::GAME_DATA_STORE, "options"},
                  {A::GAME_FILE_STORE, "game file"},
                  {A::GAME_NEW_UNLOCKS_STORE, "new unlocks"}};
    // A store the game reports as failed ends the call, and any stores written before it stay on
    // disk.
    for (const auto& store : stores)
        if (!A::storeGameData(store.key))
            return std::string("the ") + store.what + " could not be saved";
    return "";
}

std::optional<SavedGame> SavedGames::read(const std::string& documents, std::string* error) {
    auto fail = [error](const std::string& what) -> std::optional<SavedGame> {
        if (error)
            *error = what;
        return std::nullopt;
    };
    if (A::__initialized)
        return fail("a game is live in this process");
    // All three store files must exist before a session starts, so a partial folder is refused
    // rather than half restored.
    for (const char* store : STORES)
        if (!std::filesystem::exists(std::filesystem::path(documents) / store))
            return fail(std::string("no ") + store + " in " + documents);
    GameSession session(documents);
    if (!session.ok)
        return fail("the database of " + SampleBundle::directory() + " cannot be read");
    // The options come first because they carry cawCount, which the slot loop below depends on.
    A::restoreGameData(A::GAME_DATA_STORE);
    A::restoreGameData(A::GAME_FILE_STORE);
    A::restoreGameData(A::GAME_NEW_UNLOCKS_STORE);
    SavedGame game;
    game.cheatsUsed = A::cheatsUsed;
    game.volumeLevel = A::_musicOn ? A::_musicVolumeLevel : 0;
    // The loop is also bounded by SLOTS, so a stored count above the array size takes no extra
    // slots.
    for (int s = 0; s < A::cawCount && s < SLOTS; ++s)
        game.slots.push_back(takeSlot(s));
    return game;
}

std::int32_t SavedGames::attributePointsOwed(std::int32_t fame, std::int32_t stage) {
    if (A::__initialized)
        return -1;
    // Nothing is saved here; the folder only gives the session a documents path and is removed on
    // return.
    TempDirectory documents("owed");
    GameSession session(documents.string());
    if (!session.ok)
        return -1;
    std::int32_t points = 0;
    // The rows are walked in order and the walk stops at the first row above fame. With row fames
    // 0, 50 and 200, a fame of 120 reaches two rows for 8 points, and a stage of 14 adds 4 more
    // for 12.
    for (int row = 0; row < MILESTONE_ROWS; ++row) {
        if (A::readDatabase(defaultpkg::Table::FAME_MILESTONES, row, 0) > fame)
            break;
        points += POINTS_PER_MILESTONE;
    }
    if (stage > LAST_STAGE_BEFORE_STYLE)
        points += POINTS_PER_MILESTONE;
    return points;
}

std::int32_t SavedGames::titleStarWithItem(int row, std::int32_t clear) {
    if (A::__initialized || row < FIRST_TITLE_ROW || row > LAST_TITLE_ROW)
        return -1;
    TempDirectory documents("stars");
    GameSession session(documents.string());
    if (!session.ok)
        return -1;
    // The stars: the items' positive fames and the milestone rows', attributes first.
    std::vector<std::int32_t> items, milestones;
    for (std::int32_t id = 0; id < defaultpkg::CawItem::COUNT; ++id)
        if (const std::int32_t v = A::readDatabase(defaultpkg::Table::CAW_ITEMS, id, 0); v > 0)
            items.push_back(v);
    // UNUSED_ROW is skipped, so the first MILESTONE_ROWS entries are exactly rows 0-15 and the
    // rest are rows 17-24.
    for (int r = 0; r <= LAST_TITLE_ROW; ++r)
        if (r != UNUSED_ROW)
            milestones.push_back(A::readDatabase(defaultpkg::Table::FAME_MILESTONES, r, 0));
    const std::int32_t star = A::readDatabase(defaultpkg::Table::FAME_MILESTONES, row, 0);
    // The threshold qualifies only if some item unlocks at exactly its fame and no row from 0 to
    // 15 shares that fame.
    if (std::find(items.begin(), items.end(), star) == items.end() ||
        std::find(milestones.begin(), milestones.begin() + MILESTONE_ROWS, star) !=
            milestones.begin() + MILESTONE_ROWS)
        return -1;
    // Any other star within clear of it rejects it: with a star of 500 and clear 20, another star
    // at 485 gives -1 but one at 470 does not. Entries equal to the star, such as its own row, are
    // skipped.
    for (const auto* list : {&items, &milestones})
        for (std::int32_t v : *list)
            if (v != star && v >= star - clear && v <= star + clear)
                return -1;
    return star;
}

std::int32_t SavedGames::attributePointsUnassigned(const SavedSlot& slot) {
    std::int32_t assigned = 0;
    for (std::int32_t a : slot.attributes)
        assigned += a;
    // The result is negative when the attributes add up to more than the slot is owed.
    return attributePointsOwed(slot) - assigned;
}

} // namespace testing_support

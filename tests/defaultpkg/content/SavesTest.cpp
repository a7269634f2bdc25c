// Saved data on a temporary documents folder: the bytes of the options, game-file and
// new-unlocks records; the driver's store names, defaults, free-space rules and write
// checks; the validation of restored records; the save, restore and reset jobs with
// their rollbacks; and the jobs run by the real loader over the sample bundle's groups.
//
// The created-wrestler slot lists come from the set-up over the sample bundle's item
// tree: B = 3, O = 8, H = 4 and T = 4 entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "javax/microedition/rms/RecordStore.h"
#include "platform/Files.h"
#include "support/MediaPlatform.h"
#include "support/RecordingGraphics.h"
#include "support/SampleBundle.h"
#include "support/Strings.h"
#include "support/TempDirectory.h"
#include "support/Unprivileged.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using java::lang::String;
using javax::microedition::rms::RecordStore;
using krox::test::str;
namespace Trigger = defaultpkg::Trigger;
namespace fs = std::filesystem;

using Bytes = std::vector<int>;

constexpr int B = 3, O = 8, H = 4, T = 4;
// 106 fixed bytes per slot: 48 for the name, 40 for ten four-byte statistics, and 18 after the
// tattoos; with 2 bytes per body, outfit and hair entry and 1 per tattoo this gives 106 + 30 + 4 =
// 140.
constexpr int SLOT = 106 + 2 * (B + O + H) + T;

class SavesTest : public ::testing::Test {
protected:
    // Each test gets fresh statics, a configuration that declares 500 bytes of data size, and a
    // new instance; later restarts in these tests add the configuration before making the instance
    // in the same order.
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        platform.addResource("krox.cfg", "MIDlet-Name: krox\nMIDlet-Data-Size: 500\n");
        AppZEBKROX::Instance = new AppZEBKROX();
    }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    // The created wrestlers' set-up, as at start-up: empty names and zeroed lists.
    // The database is read once: reading it takes the resource buffer.
    void makeSlotLists() {
        if (!databaseRead) {
            testing_support::SampleBundle::installDatabase(platform);
            ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
            databaseRead = true;
        }
        // Each call resets the names and the slot lists, which is why calling it a second time
        // inside a test wipes the created wrestlers.
        AppZEBKROX::initializeCawEditorAndCaws();
    }
    // The first n bytes of the resource buffer, unsigned.
    static Bytes buffer(int n) {
        Bytes out;
        for (int i = 0; i < n; ++i)
            out.push_back(AppZEBKROX::resourceBuffer[i] & 0xFF);
        return out;
    }
    static void setBuffer(const Bytes& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            AppZEBKROX::resourceBuffer[static_cast<int>(i)] = static_cast<std::int8_t>(bytes[i]);
    }
    std::string path(const std::string& store) const {
        // A store called name lives in the documents folder as "name.rs"; the tests read and
        // damage these files directly.
        return platform.files.documentsDirectory() + "/" + store + ".rs";
    }
    bool exists(const std::string& store) const { return fs::exists(path(store)); }
    // The whole store file, or "" when it is missing.
    std::string file(const std::string& store) const {
        std::ifstream in(path(store), std::ios::binary);
        // When the file cannot be opened, the iterator range is empty and the result is "".
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A store file holding the given records.
    void writeStore(const std::string& store, const std::vector<Bytes>& records) {
        // The file format the tests write: one record-count byte, then for each record a
        // big-endian two-byte length and its bytes, so {{2, 0, 3}} becomes 01 00 03 02 00 03; more
        // than 255 records would wrap the count.
        std::string bytes(1, static_cast<char>(records.size()));
        for (const Bytes& r : records) {
            bytes += static_cast<char>(r.size() >> 8);
            bytes += static_cast<char>(r.size());
            for (int b : r)
                bytes += static_cast<char>(b);
        }
        std::ofstream(path(store), std::ios::binary) << bytes;
    }
    // Record 1 of a store, or {-1} when it cannot be read.
    Bytes record(const std::string& store) {
        // Opens without creating, so checking a store never brings it into being; 4096 bytes
        // exceed the longest record, which is 700 bytes.
        Reference<RecordStore> rs = RecordStore::openRecordStore(String::fromUtf8(store), false);
        if (!rs || rs->getNumRecords() < 1)
            return {-1};
        auto data = ArrayReference<std::int8_t>::create(4096);
        int n = rs->getRecord(1, data, 0);
        Bytes out;
        for (int i = 0; i < n; ++i)
            out.push_back(data[i] & 0xFF);
        return out;
    }
    int records(const std::string& store) {
        Reference<RecordStore> rs = RecordStore::openRecordStore(String::fromUtf8(store), false);
        // -1 means that the store could not be opened at all, as opposed to an open store with no
        // records.
        return rs ? rs->getNumRecords() : -1;
    }

    testing_support::MediaPlatform platform;
    // A new fixture is made for each test, so the database is read at most once per test.
    bool databaseRead = false;
};

// ---------------------------------------------------------------------------
// [SECTION] Options record
// ---------------------------------------------------------------------------

TEST_F(SavesTest, OptionsRecordIsCountCheatsAndLevel) {
    const struct {
        int cawCount;
        bool cheats, musicOn;
        int level;
        Bytes bytes;
    } cases[] = {
        {5, true, true, 3, {5, 1, 3}},
        {0, false, true, 1, {0, 0, 1}},
        {2, false, false, 4, {2, 0, 0}}, // music off stores level 0
    };
    for (const auto& c : cases) {
        AppZEBKROX::cawCount = static_cast<std::int8_t>(c.cawCount);
        AppZEBKROX::cheatsUsed = c.cheats;
        AppZEBKROX::_musicOn = c.musicOn;
        AppZEBKROX::_musicVolumeLevel = c.level;
        AppZEBKROX::isOptionsChanged = true;
        // The record is the count, a 0/1 cheats byte and the volume level, or 0 for the level when
        // music is off; the call returns the bytes written and clears the changed flag.
        EXPECT_EQ(AppZEBKROX::storeOptions(AppZEBKROX::resourceBuffer, 0), 3);
        EXPECT_EQ(buffer(3), c.bytes) << c.cawCount;
        EXPECT_FALSE(AppZEBKROX::isOptionsChanged);
    }
}

TEST_F(SavesTest, RestoringOptionsSetsBothLevelsAndLevelZeroKeepsThem) {
    AppZEBKROX::_musicVolumeLevel = 3;
    AppZEBKROX::_effectVolumeLevel = 3;
    // Count 4, a cheats byte of 7 and level 2.
    setBuffer({4, 7, 2}); // any non-zero cheats byte is true
    EXPECT_EQ(AppZEBKROX::restoreOptions(AppZEBKROX::resourceBuffer, 0), 3);
    EXPECT_EQ(AppZEBKROX::cawCount, 4);
    EXPECT_TRUE(AppZEBKROX::cheatsUsed);
    // One stored level sets both the music and the effect volume.
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 2);
    EXPECT_EQ(AppZEBKROX::_effectVolumeLevel, 2);

    // Level 0 leaves both volumes at the 2 set by the first restore.
    setBuffer({1, 0, 0});
    AppZEBKROX::restoreOptions(AppZEBKROX::resourceBuffer, 0);
    EXPECT_EQ(AppZEBKROX::cawCount, 1);
    EXPECT_FALSE(AppZEBKROX::cheatsUsed);
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 2);
    EXPECT_EQ(AppZEBKROX::_effectVolumeLevel, 2);
}

// ---------------------------------------------------------------------------
// [SECTION] Game file record
// ---------------------------------------------------------------------------

TEST_F(SavesTest, GameFileSlotsAreLaidOutAsDocumented) {
    // Without the slot lists the game file has no length at all, as a later test shows.
    makeSlotLists();
    EXPECT_EQ(SLOT, 140);
    // Five slots of 140 bytes each gives 700.
    EXPECT_EQ(AppZEBKROX::savedRecordLength(AppZEBKROX::GAME_FILE_STORE), 5 * SLOT);
    AppZEBKROX::CAW_NAME[1] = str(u"ACE");
    AppZEBKROX::CAW_FAME[1] = 0x01020304;
    AppZEBKROX::CAW_BELDRAKON_MATCHES_PLAYED[1] = -2;
    AppZEBKROX::CAW_BODY[1][0] = -1;
    AppZEBKROX::CAW_HAIR[1][1] = 0x1234;
    AppZEBKROX::CAW_TATTOO[1][3] = 9;
    AppZEBKROX::CAW_SIGNATURE_MOVE[1] = 7;
    AppZEBKROX::CAW_ATTRIBUTES[1][7] = 8;
    AppZEBKROX::CAW_LAST_OPPONENT[1] = 11;
    AppZEBKROX::CAW_RANDOM_SEED[1] = static_cast<std::int32_t>(0x80000001u);
    AppZEBKROX::CAW_CAREER_PROGRESSED[1] = true;
    EXPECT_EQ(AppZEBKROX::storeGameFile(AppZEBKROX::resourceBuffer, 0), 5 * SLOT);

    Bytes all = buffer(5 * SLOT);
    Bytes slot(all.begin() + SLOT, all.begin() + 2 * SLOT);
    // The name takes twelve four-byte units, each with its character code in the lowest byte:
    // "ACE" is 0x41, 0x43 and 0x45, followed by nine spaces (32).
    Bytes name(slot.begin(), slot.begin() + 48);
    Bytes expectedName = {0, 0, 0, 0x41, 0, 0, 0, 0x43, 0, 0, 0, 0x45};
    for (int i = 3; i < 12; ++i)
        expectedName.insert(expectedName.end(), {0, 0, 0, 32});
    EXPECT_EQ(name, expectedName);
    // Fame is the first statistic, stored big-endian at byte 48.
    EXPECT_EQ(Bytes(slot.begin() + 48, slot.begin() + 52), (Bytes{1, 2, 3, 4}));
    // The tenth statistic ends at 88; -2 is stored as FF FF FF FE.
    EXPECT_EQ(Bytes(slot.begin() + 84, slot.begin() + 88), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(Bytes(slot.begin() + 88, slot.begin() + 90), (Bytes{0xFF, 0xFF}));               // body 0
    // Hair follows 2-byte body and outfit entries: 88 + 2 * (3 + 8) = 110, and entry 1 is 2 bytes
    // further on.
    EXPECT_EQ(Bytes(slot.begin() + 88 + 2 * (B + O) + 2, slot.begin() + 88 + 2 * (B + O) + 4), // hair 1
              (Bytes{0x12, 0x34}));
    // 88 + 2 * 15 + 4 = 122 is where the fields after the tattoos begin.
    const int sig = 88 + 2 * (B + O + H) + T;
    EXPECT_EQ(slot[sig - 1], 9);  // last tattoo byte
    EXPECT_EQ(slot[sig], 7);      // signature move
    EXPECT_EQ(slot[sig + 8], 8);  // attribute 7
    EXPECT_EQ(slot[sig + 12], 1); // progressed
    // The seed 0x80000001 is stored big-endian; 0x80 shows the sign bit is kept.
    EXPECT_EQ(Bytes(slot.begin() + sig + 13, slot.begin() + sig + 17), (Bytes{0x80, 0, 0, 1})); // seed
    EXPECT_EQ(slot[sig + 17], 11); // last opponent
    // 122 + 18 = 140, so the last-opponent byte ends the slot.
    EXPECT_EQ(sig + 18, SLOT);
    // Slot 0, not in use, is written as well: an empty name is twelve spaces. The top
    // bytes of its first unit, which the name's readers skip, count the slots in use.
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 8), (Bytes{0x4B, 0, 0, 32, 0, 0, 0, 32}));
    // Only the second byte of the first unit changes, to the new count of 2; every other byte of
    // the 700 stays the same.
    AppZEBKROX::cawCount = 2;
    AppZEBKROX::storeGameFile(AppZEBKROX::resourceBuffer, 0);
    EXPECT_EQ(buffer(2), (Bytes{0x4B, 2}));
    Bytes counted = all;
    counted[1] = 2;
    EXPECT_EQ(buffer(5 * SLOT), counted);
}

TEST_F(SavesTest, GameFileReadsBackNamesAndSignedValues) {
    makeSlotLists();
    AppZEBKROX::CAW_NAME[0] = str(u"ACE");
    AppZEBKROX::CAW_NAME[1] = str(u"ABCDEFGHIJKL");  // twelve: no filler
    AppZEBKROX::CAW_NAME[2] = str(u"ABCDEFGHIJKLM"); // the thirteenth is dropped
    AppZEBKROX::CAW_NAME[3] = str(u" Mid Blank ");   // blanks at the ends are trimmed
    AppZEBKROX::CAW_RANDOM_SEED[4] = -123456789;
    AppZEBKROX::CAW_OUTFIT[4][3] = -1;
    AppZEBKROX::CAW_TATTOO[4][0] = -5;
    AppZEBKROX::CAW_WRESTLING_STYLE[4] = 3;
    AppZEBKROX::CAW_BRAND[4] = 2;
    AppZEBKROX::CAW_CAREER_PROGRESS[4] = 17;
    AppZEBKROX::CAW_MATCHES_WON[4] = 42;
    AppZEBKROX::storeGameFile(AppZEBKROX::resourceBuffer, 0);
    // Slot 1's last name byte is the twelfth letter, so twelve letters fill every unit and leave
    // no room for filler.
    EXPECT_EQ(buffer(SLOT + 48)[SLOT + 47], 'L');

    makeSlotLists(); // fresh lists and empty names
    // The reset keeps only names and lists empty, so these two values are zeroed by hand to make
    // the restore prove that it brings them back.
    AppZEBKROX::CAW_RANDOM_SEED[4] = 0;
    AppZEBKROX::CAW_MATCHES_WON[4] = 0;
    // The restore returns the number of bytes it consumed, the same 700 that the store wrote.
    EXPECT_EQ(AppZEBKROX::restoreGameFile(AppZEBKROX::resourceBuffer, 0), 5 * SLOT);
    EXPECT_EQ(AppZEBKROX::CAW_NAME[0]->toUtf8(), "ACE");
    EXPECT_EQ(AppZEBKROX::CAW_NAME[1]->toUtf8(), "ABCDEFGHIJKL");
    EXPECT_EQ(AppZEBKROX::CAW_NAME[2]->toUtf8(), "ABCDEFGHIJKL");
    EXPECT_EQ(AppZEBKROX::CAW_NAME[3]->toUtf8(), "Mid Blank");
    EXPECT_EQ(AppZEBKROX::CAW_RANDOM_SEED[4], -123456789);
    EXPECT_EQ(AppZEBKROX::CAW_OUTFIT[4][3], -1);
    EXPECT_EQ(AppZEBKROX::CAW_TATTOO[4][0], -5);
    EXPECT_EQ(AppZEBKROX::CAW_WRESTLING_STYLE[4], 3);
    EXPECT_EQ(AppZEBKROX::CAW_BRAND[4], 2);
    EXPECT_EQ(AppZEBKROX::CAW_CAREER_PROGRESS[4], 17);
    EXPECT_EQ(AppZEBKROX::CAW_MATCHES_WON[4], 42);
}

// Every field of the five slots, for comparing them whole.
std::vector<std::string> slotValues() {
    // Flattens every stored field of every slot into labelled strings, so comparing two snapshots
    // checks all of them at once.
    std::vector<std::string> out;
    auto add = [&out](const std::string& what, long long v) {
        out.push_back(what + "=" + std::to_string(v));
    };
    for (int slot = 0; slot < AppZEBKROX::CAW_SLOTS; ++slot) {
        const std::string at = std::to_string(slot);
        out.push_back(at + " " + AppZEBKROX::CAW_NAME[slot]->toUtf8());
        // Eleven 32-bit values per slot, including the seed.
        const AppZEBKROX::Array<std::int32_t>* statistics[] = {&AppZEBKROX::CAW_FAME,
                                                               &AppZEBKROX::CAW_TOTAL_MATCH_COUNT,
                                                               &AppZEBKROX::CAW_TITLE_MATCH_COUNT,
                                                               &AppZEBKROX::CAW_MATCHES_WON,
                                                               &AppZEBKROX::CAW_TITLE_MATCHES_WON,
                                                               &AppZEBKROX::CAW_LONGEST_WIN_STREAK,
                                                               &AppZEBKROX::CAW_CURRENT_WIN_STREAK,
                                                               &AppZEBKROX::CAW_KAVORATH_MATCHES_PLAYED,
                                                               &AppZEBKROX::CAW_MAXOREON_MATCHES_PLAYED,
                                                               &AppZEBKROX::CAW_BELDRAKON_MATCHES_PLAYED,
                                                               &AppZEBKROX::CAW_RANDOM_SEED};
        for (const auto* stat : statistics)
            add(at + " statistic", (*stat)[slot]);
        // The lengths come from each slot's own lists, so the snapshot follows whatever set-up
        // made them.
        for (const auto* list : {&AppZEBKROX::CAW_BODY, &AppZEBKROX::CAW_OUTFIT, &AppZEBKROX::CAW_HAIR})
            for (int i = 0; i < (*list)[slot]->length; ++i)
                add(at + " look", (*list)[slot][i]);
        for (const auto* list : {&AppZEBKROX::CAW_TATTOO, &AppZEBKROX::CAW_ATTRIBUTES})
            for (int i = 0; i < (*list)[slot]->length; ++i)
                add(at + " byte list", (*list)[slot][i]);
        for (const auto* value :
             {&AppZEBKROX::CAW_SIGNATURE_MOVE, &AppZEBKROX::CAW_WRESTLING_STYLE, &AppZEBKROX::CAW_BRAND,
              &AppZEBKROX::CAW_CAREER_PROGRESS, &AppZEBKROX::CAW_LAST_OPPONENT})
            add(at + " byte", (*value)[slot]);
        add(at + " progressed", AppZEBKROX::CAW_CAREER_PROGRESSED[slot]);
    }
    return out;
}

TEST_F(SavesTest, GameFileRoundTripsFiveSlotsAcrossAFreshStart) {
    makeSlotLists();
    ASSERT_EQ(AppZEBKROX::savedRecordLength(AppZEBKROX::GAME_FILE_STORE), 700);
    // Every value distinct, signed values negative where they can be.
    int v = 1;
    for (int slot = 0; slot < AppZEBKROX::CAW_SLOTS; ++slot) {
        AppZEBKROX::CAW_NAME[slot] = String::fromUtf8("SLOT " + std::to_string(slot));
        for (auto* stat : {&AppZEBKROX::CAW_FAME, &AppZEBKROX::CAW_MATCHES_WON, &AppZEBKROX::CAW_RANDOM_SEED,
                           &AppZEBKROX::CAW_BELDRAKON_MATCHES_PLAYED})
            (*stat)[slot] = v++ * 100003;
        for (auto* list : {&AppZEBKROX::CAW_BODY, &AppZEBKROX::CAW_OUTFIT, &AppZEBKROX::CAW_HAIR})
            for (int i = 0; i < (*list)[slot]->length; ++i)
                (*list)[slot][i] = static_cast<std::int16_t>(i == 1 ? -v++ : v++ * 257);
        for (auto* list : {&AppZEBKROX::CAW_TATTOO, &AppZEBKROX::CAW_ATTRIBUTES})
            for (int i = 0; i < (*list)[slot]->length; ++i)
                (*list)[slot][i] = static_cast<std::int8_t>(-(v++ % 100));
        AppZEBKROX::CAW_SIGNATURE_MOVE[slot] = static_cast<std::int8_t>(slot + 3);
        AppZEBKROX::CAW_BRAND[slot] = static_cast<std::int8_t>(slot);
        AppZEBKROX::CAW_LAST_OPPONENT[slot] = static_cast<std::int8_t>(-1 - slot);
        AppZEBKROX::CAW_CAREER_PROGRESSED[slot] = slot % 2 == 1;
    }
    const std::vector<std::string> saved = slotValues();
    ASSERT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_FILE_STORE));
    // The saved record of the game-file store holds exactly the five slots.
    EXPECT_EQ(record("kroxkroxgf").size(), 700u);

    // A fresh start: the statics anew, the database, the initialise hook's set-up.
    defaultpkg::StaticData::__clfinalize();
    defaultpkg::StaticData::__clinit();
    AppZEBKROX::Instance = new AppZEBKROX();
    ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    AppZEBKROX::Instance->hook_initialize();
    ASSERT_NE(slotValues(), saved);
    AppZEBKROX::restoreGameData(AppZEBKROX::GAME_FILE_STORE);
    EXPECT_EQ(slotValues(), saved);
}

TEST_F(SavesTest, WithoutSlotListsTheGameFileIsNeitherWrittenNorRead) {
    // -1 means that no slot lists are set up, so there is no length to save.
    EXPECT_EQ(AppZEBKROX::savedRecordLength(AppZEBKROX::GAME_FILE_STORE), -1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_FILE_STORE));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    // The refusal is reported on standard error, sets the failure flag and creates no store file.
    EXPECT_TRUE(AppZEBKROX::saveFailed);
    EXPECT_FALSE(exists("kroxkroxgf"));

    // A record of the correct length is still ignored: the restore leaves the name it would have
    // overwritten in place.
    writeStore("kroxkroxgf", {Bytes(5 * SLOT, 0x41)});
    AppZEBKROX::CAW_NAME[0] = str(u"KEPT");
    AppZEBKROX::restoreGameData(AppZEBKROX::GAME_FILE_STORE);
    EXPECT_EQ(AppZEBKROX::CAW_NAME[0]->toUtf8(), "KEPT");
}

// ---------------------------------------------------------------------------
// [SECTION] New-unlocks record
// ---------------------------------------------------------------------------

TEST_F(SavesTest, NewUnlocksAreFiveSlotsOfFourteenBytes) {
    // Five slots of 14 bytes each; a fresh start has no new unlocks, so every byte is zero.
    EXPECT_EQ(AppZEBKROX::storeNewUnlocks(AppZEBKROX::resourceBuffer, 0), 70);
    EXPECT_EQ(buffer(70), Bytes(70, 0));

    // Bit 106 is bit 2 of byte 13 in slot 2, which lands at 2 * 14 + 13 = 41 with the value 1 << 2
    // = 4.
    AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[2][106 / 8] |= 1 << (106 % 8);
    AppZEBKROX::storeNewUnlocks(AppZEBKROX::resourceBuffer, 0);
    Bytes expected(70, 0);
    expected[41] = 4;
    EXPECT_EQ(buffer(70), expected);

    AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[2][13] = 0;
    setBuffer(Bytes(70, 0));
    // Offset 15 is 14 + 1, that is, slot 1 byte 1.
    AppZEBKROX::resourceBuffer[15] = 0x55;
    EXPECT_EQ(AppZEBKROX::restoreNewUnlocks(AppZEBKROX::resourceBuffer, 0), 70);
    EXPECT_EQ(AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[1][1], 0x55);
    // The restore takes every byte from the buffer, so slot 2's byte 13 comes back as 0.
    EXPECT_EQ(AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[2][13], 0);
}

// ---------------------------------------------------------------------------
// [SECTION] The driver
// ---------------------------------------------------------------------------

TEST_F(SavesTest, StoreNamesAndKeyDispatch) {
    makeSlotLists();
    // The store files are "krox" followed by the key, and each holds one record of its key's
    // length: 3, 700 and 70 bytes.
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_FILE_STORE));
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_NEW_UNLOCKS_STORE));
    EXPECT_TRUE(exists("kroxgd"));
    EXPECT_TRUE(exists("kroxkroxgf"));
    EXPECT_TRUE(exists("kroxkroxnu"));
    EXPECT_EQ(record("kroxgd").size(), 3u);
    EXPECT_EQ(record("kroxkroxgf").size(), 5u * SLOT);
    EXPECT_EQ(record("kroxkroxnu").size(), 70u);
    // The free-space test makes the empty store named by the key alone and removes it,
    // and one an earlier check left behind: the three stores are all the folder holds.
    EXPECT_FALSE(exists("gd"));
    // The check succeeds and leaves no "gd" store behind.
    EXPECT_TRUE(AppZEBKROX::Instance->hook_isEnoughSpaceForSaving());
    EXPECT_FALSE(exists("gd"));
    // A stale "gd" store left by an earlier check is removed as well.
    writeStore("gd", {});
    EXPECT_TRUE(AppZEBKROX::Instance->hook_isEnoughSpaceForSaving());
    EXPECT_FALSE(exists("gd"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(platform.files.documentsDirectory()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kroxgd.rs", "kroxkroxgf.rs", "kroxkroxnu.rs"}));

    // Only the three keys, by content and case, select a record.
    auto key = [](const char16_t* s) { return str(s); };
    // The return value is the end offset, 10 + 3 = 13; an unmatched key gives 0 here, and for the
    // length an unknown key gives -1.
    EXPECT_EQ(AppZEBKROX::Instance->storePersistentData(key(u"gd"), AppZEBKROX::resourceBuffer, 10), 13);
    EXPECT_EQ(AppZEBKROX::Instance->storePersistentData(key(u"kroxnu"), AppZEBKROX::resourceBuffer, 0), 70);
    EXPECT_EQ(AppZEBKROX::Instance->storePersistentData(key(u"GD"), AppZEBKROX::resourceBuffer, 10), 0);
    // The store's file name is not a key.
    EXPECT_EQ(AppZEBKROX::Instance->restorePersistentData(key(u"kroxgd"), AppZEBKROX::resourceBuffer, 0), 0);
    EXPECT_EQ(AppZEBKROX::savedRecordLength(key(u"other")), -1);
}

TEST_F(SavesTest, MissingAndEmptyStoresGiveEachKeysDefaults) {
    makeSlotLists();
    // The first pass has no store files at all; the second has files that hold no records. Both
    // must give the same defaults.
    for (bool emptyStore : {false, true}) {
        if (emptyStore)
            for (const char* s : {"kroxgd", "kroxkroxgf", "kroxkroxnu"})
                writeStore(s, {});
        AppZEBKROX::cawCount = 3;
        AppZEBKROX::cheatsUsed = true;
        AppZEBKROX::selectedDifficultyList = 2;
        AppZEBKROX::selectedVenueList = 1;
        AppZEBKROX::selectedMatchRulesList = 4;
        AppZEBKROX::_musicVolumeLevel = 2;
        AppZEBKROX::CAW_NAME[0] = str(u"KEEP");
        AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[4][13] = 0x7F;
        AppZEBKROX::restoreGameData(AppZEBKROX::GAME_DATA_STORE);
        AppZEBKROX::restoreGameData(AppZEBKROX::GAME_FILE_STORE);
        AppZEBKROX::restoreGameData(AppZEBKROX::GAME_NEW_UNLOCKS_STORE);
        // After the options restore, the count and cheats are the defaults, the clone fields hold
        // the values from before the restore, and the three selected lists are 0.
        EXPECT_EQ(AppZEBKROX::cawCount, 0) << emptyStore;
        EXPECT_FALSE(AppZEBKROX::cheatsUsed);
        EXPECT_EQ(AppZEBKROX::cloneCawCount, 3);
        EXPECT_TRUE(AppZEBKROX::cloneCheatsUsed);
        EXPECT_EQ(AppZEBKROX::selectedDifficultyList + AppZEBKROX::selectedVenueList +
                      AppZEBKROX::selectedMatchRulesList,
                  0);
        // The level is kept, the created-wrestler name is kept because the game file has nothing
        // to apply, and the new unlocks are cleared.
        EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 2);
        EXPECT_EQ(AppZEBKROX::CAW_NAME[0]->toUtf8(), "KEEP");
        EXPECT_EQ(AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[4][13], 0);
    }
    // A restore never creates a store.
    EXPECT_FALSE(AppZEBKROX::saveFailed);
}

TEST_F(SavesTest, FirstSaveAppendsRecordOneAndTheNextReplacesIt) {
    AppZEBKROX::cawCount = 1;
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    // The first save adds record 1; the second rewrites it, so the count stays at 1.
    EXPECT_EQ(records("kroxgd"), 1);
    AppZEBKROX::cawCount = 2;
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    EXPECT_EQ(records("kroxgd"), 1);
    // Level 3 is what the fresh statics hold.
    EXPECT_EQ(record("kroxgd"), (Bytes{2, 0, 3}));

    // The round trip through the file.
    AppZEBKROX::cawCount = 0;
    AppZEBKROX::restoreGameData(AppZEBKROX::GAME_DATA_STORE);
    EXPECT_EQ(AppZEBKROX::cawCount, 2);
    EXPECT_FALSE(AppZEBKROX::saveFailed);
}

TEST_F(SavesTest, FreeSpaceRules) {
    // "MIDlet-Data-Size" is 500: equal saves, one byte less fails.
    platform.files.setFreeSpace(500);
    // 500 bytes free equals the declared data size, so the save goes ahead.
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    EXPECT_FALSE(AppZEBKROX::saveFailed);
    platform.files.setFreeSpace(499);
    AppZEBKROX::cawCount = 4;
    AppZEBKROX::isOptionsChanged = true;
    // With 499 bytes free the save fails; the flag was cleared because the record was built before
    // the space check, and the file keeps the first save with count 0.
    EXPECT_FALSE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    EXPECT_TRUE(AppZEBKROX::saveFailed);
    EXPECT_FALSE(AppZEBKROX::isOptionsChanged); // serialised before the test
    EXPECT_EQ(record("kroxgd"), (Bytes{0, 0, 3}));

    // The predicate has its own threshold: more than 1000 bytes.
    for (auto [space, enough] : {std::pair{1000, false}, {1001, true}, {0, false}}) {
        platform.files.setFreeSpace(space);
        EXPECT_EQ(AppZEBKROX::Instance->hook_isEnoughSpaceForSaving(), enough) << space;
    }
}

TEST_F(SavesTest, AMissingOrUnreadableDataSizeRequiresNothing) {
    // Neither a missing entry nor a non-numeric value declares a size, so with a single byte free
    // the save still goes ahead; anything printed to standard error is captured and dropped.
    for (const char* cfg : {"MIDlet-Name: krox\n", "MIDlet-Data-Size: lots\n", "MIDlet-Data-Size: 12x\n"}) {
        defaultpkg::StaticData::__clfinalize();
        defaultpkg::StaticData::__clinit();
        platform.addResource("krox.cfg", cfg);
        AppZEBKROX::Instance = new AppZEBKROX();
        platform.files.setFreeSpace(1);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE)) << cfg;
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(AppZEBKROX::saveFailed);
    }
}

TEST_F(SavesTest, AFailedWriteKeepsTheOldRecordAndFailsTheSave) {
    AppZEBKROX::cawCount = 1;
    ASSERT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    const std::string before = file("kroxgd");
    // failWritesAfter lets that many bytes through and fails the rest, cutting the new file at 0,
    // 2 or 5 bytes.
    for (int budget : {0, 2, 5}) { // the new file cut at any point
        platform.files.failWritesAfter(budget);
        AppZEBKROX::cawCount = 5;
        AppZEBKROX::saveFailed = false;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE)) << budget;
        // The report names the store file, and the old file stays byte for byte.
        EXPECT_NE(testing::internal::GetCapturedStderr().find("kroxgd.rs"), std::string::npos);
        EXPECT_TRUE(AppZEBKROX::saveFailed);
        EXPECT_EQ(file("kroxgd"), before);
    }
    // -1 lifts the limit, and the next save replaces the record normally.
    platform.files.failWritesAfter(-1);
    EXPECT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
    EXPECT_EQ(record("kroxgd"), (Bytes{5, 0, 3}));
}

TEST_F(SavesTest, DamagedRecordsGiveTheDefaultsAndStayUntouched) {
    makeSlotLists();
    const struct {
        const char* what;
        const char* store;
        Bytes record;
    } cases[] = {
        {"short options", "kroxgd", {2, 0}},
        {"long options", "kroxgd", {2, 0, 3, 0}},
        {"a count of 6", "kroxgd", {6, 0, 3}},
        {"a count of 255", "kroxgd", {255, 0, 3}},
        {"level 7", "kroxgd", {2, 0, 7}},
        {"level -1", "kroxgd", {2, 0, 255}},
        {"short game file", "kroxkroxgf", Bytes(5 * SLOT - 1, 0x41)},
        {"long game file", "kroxkroxgf", Bytes(5 * SLOT + 1, 0x41)},
        {"short unlocks", "kroxkroxnu", Bytes(69, 0x7F)},
        {"long unlocks", "kroxkroxnu", Bytes(71, 0x7F)},
    };
    // Each case damages one store: lengths other than exactly 3, 700 or 70, a count over 5, or a
    // level outside the stored range. Restoring all three keys must print exactly one line, which
    // names that store.
    for (const auto& c : cases) {
        writeStore(c.store, {c.record});
        const std::string before = file(c.store);
        AppZEBKROX::cawCount = 3;
        AppZEBKROX::_musicVolumeLevel = 2;
        AppZEBKROX::CAW_NAME[0] = str(u"KEEP");
        AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[0][0] = 1;
        testing::internal::CaptureStderr();
        for (auto key :
             {AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
            AppZEBKROX::restoreGameData(key);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(c.store) + ".rs"), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what;
        // Only the options store is present or damaged, so the count falls back to 0, while the
        // level and the name keep their values.
        EXPECT_EQ(AppZEBKROX::cawCount, 0) << c.what; // no options store or a damaged one
        EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 2) << c.what;
        EXPECT_EQ(AppZEBKROX::CAW_NAME[0]->toUtf8(), "KEEP") << c.what;
        // The unlocks are cleared whether their store is missing or damaged, and the damaged file
        // itself is never rewritten by a restore.
        EXPECT_EQ(AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[0][0], 0) << c.what;
        EXPECT_EQ(file(c.store), before) << c.what;
        fs::remove(path(c.store));
    }
}

TEST_F(SavesTest, DamagedStoreFilesAreReportedKeptUntilASaveAndThenWhole) {
    makeSlotLists();
    const struct {
        const char* store;
        AppZEBKROX::Ref<String> key;
        int length;
    } stores[] = {{"kroxgd", AppZEBKROX::GAME_DATA_STORE, 3},
                  {"kroxkroxgf", AppZEBKROX::GAME_FILE_STORE, 5 * SLOT},
                  {"kroxkroxnu", AppZEBKROX::GAME_NEW_UNLOCKS_STORE, 70}};
    const struct {
        const char* what;
        void (*damage)(std::string& file);
    } damages[] = {
        {"empty", [](std::string& f) { f.clear(); }},
        {"count byte 0", [](std::string& f) { f[0] = 0; }},
        {"count byte 0x90", [](std::string& f) { f[0] = static_cast<char>(0x90); }},
        {"length past the end", [](std::string& f) { f[2] = static_cast<char>(f[2] + 1); }},
    };
    for (const auto& st : stores) {
        for (const auto& d : damages) {
            const std::string what = std::string(st.store) + ", " + d.what;
            // A sound store of one zero-filled record: count 1, a two-byte length and the data.
            // The damages then empty the file, zero the count, set it to 0x90, or raise the low
            // length byte so the record claims one more byte than the file has.
            std::string bytes = {1, static_cast<char>(st.length >> 8), static_cast<char>(st.length)};
            bytes.append(static_cast<std::size_t>(st.length), '\0');
            d.damage(bytes);
            std::ofstream(path(st.store), std::ios::binary) << bytes;
            // Two starts: each says it once, and neither touches the file.
            for (int start = 0; start < 2; ++start) {
                AppZEBKROX::cawCount = 3;
                AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[0][0] = 1;
                testing::internal::CaptureStderr();
                for (auto key : {AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_FILE_STORE,
                                 AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
                    AppZEBKROX::restoreGameData(key);
                const std::string err = testing::internal::GetCapturedStderr();
                EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << ": " << err;
                EXPECT_NE(err.find(std::string("\"") + st.store + ".rs\" is damaged"), std::string::npos)
                    << what << ": " << err;
                EXPECT_EQ(AppZEBKROX::cawCount, 0) << what; // the options' defaults (none or damaged)
                EXPECT_EQ(file(st.store), bytes) << what;
            }
            // A save replaces it with a whole store of the one record.
            ASSERT_TRUE(AppZEBKROX::storeGameData(st.key)) << what;
            Reference<RecordStore> saved = RecordStore::openRecordStore(String::fromUtf8(st.store), false);
            ASSERT_TRUE(saved) << what;
            EXPECT_FALSE(saved->isDamaged()) << what;
            EXPECT_EQ(saved->getNumRecords(), 1) << what;
            // The new file is 1 count byte, 2 length bytes and the record.
            EXPECT_EQ(file(st.store).size(), 3u + static_cast<std::size_t>(st.length)) << what;
            testing::internal::CaptureStderr();
            AppZEBKROX::restoreGameData(st.key);
            // After the save the store reads silently.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << what;
            fs::remove(path(st.store));
        }
    }
}

// Before a save replaces a damaged store file, the file is kept beside the stores
// under a name that opens no store, byte for byte, and the lines say where: once for
// one damage (a save over the same bytes finds their copy), never over an earlier copy
// or another file of that name; a save that cannot keep it leaves it and fails.
TEST_F(SavesTest, ADamagedStoreFileIsKeptAsideOnceBeforeASaveReplacesIt) {
    makeSlotLists();
    const struct {
        const char* store;
        const char* what;
        AppZEBKROX::Ref<String> key;
        int length;
    } stores[] = {{"kroxgd", "options", AppZEBKROX::GAME_DATA_STORE, 3},
                  {"kroxkroxgf", "game", AppZEBKROX::GAME_FILE_STORE, 5 * SLOT},
                  {"kroxkroxnu", "new-unlocks", AppZEBKROX::GAME_NEW_UNLOCKS_STORE, 70}};
    auto bytesAt = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<missing>");
    };
    for (const auto& st : stores) {
        // The copy's name adds ".damaged" to the store file; numbered names follow it when that
        // name is taken.
        const std::string kept = path(st.store) + ".damaged";
        // A sound one-record store filled with 0x05, from which the damaged forms are made: the
        // first half, a count of 0x7F, and one trailing byte.
        std::string whole = {1, static_cast<char>(st.length >> 8), static_cast<char>(st.length)};
        whole.append(static_cast<std::size_t>(st.length), '\x05');
        const std::string half = whole.substr(0, whole.size() / 2);
        std::string counted = whole;
        counted[0] = 0x7F; // more records than it holds
        const std::string longer = whole + "x";
        auto save = [&](const std::string& damaged) {
            std::ofstream(path(st.store), std::ios::binary) << damaged;
            AppZEBKROX::saveFailed = false;
            testing::internal::CaptureStderr();
            const bool saved = AppZEBKROX::storeGameData(st.key);
            const std::string err = testing::internal::GetCapturedStderr();
            // The return value and the failure flag must agree, and a failure is prefixed so that
            // it cannot pass for a report.
            EXPECT_EQ(saved, !AppZEBKROX::saveFailed) << st.store;
            return saved ? err : "failed: " + err;
        };
        auto keptAs = [&](const std::string& copy) {
            return "krox: the damaged " + std::string(st.what) + " file \"" + st.store + ".rs\" is kept as " +
                   copy + " before this save replaces it\n";
        };

        // The start says where the save will keep it.
        std::ofstream(path(st.store), std::ios::binary) << half;
        testing::internal::CaptureStderr();
        AppZEBKROX::restoreGameData(st.key);
        const std::string boot = testing::internal::GetCapturedStderr();
        EXPECT_NE(boot.find("until the next save replaces it, which keeps it as " + kept + " first"),
                  std::string::npos)
            << boot;
        // The first save copies the damaged bytes to the base name and then writes a whole store.
        EXPECT_EQ(save(half), keptAs(kept)) << st.store;
        EXPECT_EQ(bytesAt(kept), half) << st.store;
        EXPECT_EQ(file(st.store).size(), whole.size()) << st.store << ": the save is in place";
        // The same bytes again: their copy is there already.
        EXPECT_EQ(save(half), keptAs(kept)) << st.store;
        EXPECT_FALSE(fs::exists(kept + ".2")) << st.store;
        // Another damage, with a file of the player's at the next name: both stay.
        std::ofstream(kept + ".2") << "mine";
        EXPECT_EQ(save(counted), keptAs(kept + ".3")) << st.store;
        EXPECT_EQ(bytesAt(kept), half) << st.store;
        EXPECT_EQ(bytesAt(kept + ".2"), "mine") << st.store;
        EXPECT_EQ(bytesAt(kept + ".3"), counted) << st.store;
        // A copy that cannot be written: nothing replaced, no part of a copy left.
        platform.files.failWritesAfter(2);
        EXPECT_EQ(save(longer), "failed: krox: the " + std::string(st.what) + " file \"" + st.store +
                                    ".rs\" is damaged and cannot be saved: a copy of it could not be kept "
                                    "(Input/output error), and it is left as it is\n")
            << st.store;
        platform.files.failWritesAfter(-1);
        EXPECT_EQ(file(st.store), longer) << st.store;
        EXPECT_FALSE(fs::exists(kept + ".4")) << st.store;
        EXPECT_FALSE(fs::exists(kept + ".tmp")) << st.store;
        // Once writes succeed again, the copy goes to ".4", the next free name.
        EXPECT_EQ(save(longer), keptAs(kept + ".4")) << st.store;
        EXPECT_EQ(bytesAt(kept + ".4"), longer) << st.store;
    }
    // No copy is taken for a store: the stores are the only ".rs" files.
    std::vector<std::string> storeFiles;
    for (const auto& e : fs::directory_iterator(platform.files.documentsDirectory()))
        if (e.path().extension() == ".rs")
            storeFiles.push_back(e.path().filename().string());
    std::sort(storeFiles.begin(), storeFiles.end());
    // Copies end in ".damaged" or a number, never ".rs", so they are never opened as stores.
    EXPECT_EQ(storeFiles, (std::vector<std::string>{"kroxgd.rs", "kroxkroxgf.rs", "kroxkroxnu.rs"}));
}

TEST_F(SavesTest, AStoreFileThatCannotBeReadIsReportedAndKept) {
    // A directory where the file belongs cannot be read as a store.
    fs::create_directory(path("kroxgd")); // a folder where the options file belongs
    testing::internal::CaptureStderr();
    AppZEBKROX::cawCount = 3;
    AppZEBKROX::restoreGameData(AppZEBKROX::GAME_DATA_STORE);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"kroxgd.rs\" cannot be read"), std::string::npos) << err;
    // The defaults apply, and the directory is left in place.
    EXPECT_EQ(AppZEBKROX::cawCount, 0);
    EXPECT_TRUE(fs::is_directory(path("kroxgd")));
}

// What the system refuses a user without permission, faked through the files backend
// (root ignores modes): a start says a folder it cannot use once, a store that cannot
// be read is said with the reason and never taken for one never saved, and a save that
// cannot be written says why and fails.
TEST_F(SavesTest, UnreadableAndUnwritableStoresAndFoldersAreSaid) {
    makeSlotLists();
    const std::string folder = platform.files.documentsDirectory();
    const std::string denied = " (Permission denied)";
    const std::string optionsUnread = "krox: the options file \"kroxgd.rs\" cannot be read" + denied +
                                      "; the defaults apply, and it is left as it is\n";
    const std::string gameUnread = "krox: the game file \"kroxkroxgf.rs\" cannot be read" + denied +
                                   ", so the created wrestlers could not be loaded; the defaults apply, and "
                                   "it is left as it is\n";
    const std::string unlocksUnread = "krox: the new-unlocks file \"kroxkroxnu.rs\" cannot be read" + denied +
                                      "; the defaults apply, and it is left as it is\n";
    auto notSaved = [&](const char* what, const char* file) {
        return "krox: the " + std::string(what) + " file \"" + file +
               ".rs\" cannot be saved: it cannot be read" + denied + " and is left as it is\n";
    };
    auto notWritten = [&](const char* what, const char* file) {
        return "krox: the " + std::string(what) + " file \"" + file + ".rs\" could not be written" + denied +
               "; the previous save is kept\n";
    };
    // The message of the space predicate when the folder cannot be used.
    const std::string noSave =
        "krox: saving is not possible: no save can be made in the documents folder " + folder + denied + "\n";
    // Per case: the paths to deny, whether the start-up check runs and what it prints, what the
    // restores print, the count they leave, and what each save and the predicate print, where ""
    // means success.
    const struct {
        const char* what;
        std::vector<std::string> readDenied, writeDenied;
        bool checkedAtStart;
        std::string start, restore;
        int cawCount;
        std::string saveOptions, saveGameFile, predicate;
    } cases[] = {
        {"an options file of mode 000",
         {path("kroxgd")},
         {},
         true,
         "",
         "krox: the options file \"kroxgd.rs\" cannot be read" + denied +
             "; the defaults apply (the game file's 2 created wrestlers are kept), and it is left as it is\n",
         2,
         notSaved("options", "kroxgd"),
         "",
         ""},
        {"a game file of mode 000", // its wrestlers are not there to be shown
         {path("kroxkroxgf")},
         {},
         true,
         "",
         gameUnread,
         0,
         "",
         notSaved("game", "kroxkroxgf"),
         ""},
        {"a folder of mode 555",
         {},
         {folder},
         true,
         "krox: the documents folder " + folder + " cannot be written" + denied + ": saves will fail there\n",
         "",
         2,
         notWritten("options", "kroxgd"),
         notWritten("game", "kroxkroxgf"),
         noSave},
        {"a folder of mode 000",
         {folder},
         {folder},
         true,
         "krox: the documents folder " + folder + " cannot be read or written" + denied +
             ": saved games there are not loaded and saves will fail\n",
         "",
         0,
         notSaved("options", "kroxgd"),
         notSaved("game", "kroxkroxgf"),
         noSave},
        {"a folder of mode 000 since the start",
         {folder},
         {folder},
         false,
         "",
         optionsUnread + gameUnread + unlocksUnread,
         0,
         notSaved("options", "kroxgd"),
         notSaved("game", "kroxkroxgf"),
         noSave},
    };
    for (const auto& c : cases) {
        // Every case starts with a fresh folder and three sound stores holding two named
        // wrestlers, written before any permission is denied.
        fs::remove_all(folder);
        fs::create_directories(folder);
        AppZEBKROX::cawCount = 2;
        AppZEBKROX::CAW_NAME[0] = str(u"ACE");
        AppZEBKROX::CAW_NAME[1] = str(u"BLAZE");
        for (auto key :
             {AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
            ASSERT_TRUE(AppZEBKROX::storeGameData(key)) << c.what;
        const std::string options = file("kroxgd"), gameFile = file("kroxkroxgf");
        for (const std::string& p : c.readDenied)
            platform.files.denyReading(p);
        for (const std::string& p : c.writeDenied)
            platform.files.denyWriting(p);
        // The flag the start-up check sets is shared between cases, so it is cleared here and once
        // more at the end.
        AppZEBKROX::documentsUnreadable = false;

        testing::internal::CaptureStderr();
        // In the last case the check does not run, so each restore reports its own unreadable file
        // and nothing mentions the folder.
        if (c.checkedAtStart)
            AppZEBKROX::checkDocumentsFolder();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.start) << c.what;
        testing::internal::CaptureStderr();
        for (auto key :
             {AppZEBKROX::GAME_DATA_STORE, AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_NEW_UNLOCKS_STORE})
            AppZEBKROX::restoreGameData(key);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.restore) << c.what;
        // When only the options are unreadable, the game file's two wrestlers are still loaded;
        // with the folder readable but not writable, both restores work.
        EXPECT_EQ(AppZEBKROX::cawCount, c.cawCount) << c.what;

        AppZEBKROX::cawCount = 2;
        const struct {
            AppZEBKROX::Ref<String> key;
            const std::string& expected;
        } saves[] = {{AppZEBKROX::GAME_DATA_STORE, c.saveOptions},
                     {AppZEBKROX::GAME_FILE_STORE, c.saveGameFile}};
        // A save reports only through its message: success exactly when nothing is printed, and
        // the flag set exactly when something is.
        for (const auto& save : saves) {
            AppZEBKROX::saveFailed = false;
            testing::internal::CaptureStderr();
            const bool saved = AppZEBKROX::storeGameData(save.key);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), save.expected) << c.what;
            EXPECT_EQ(saved, save.expected.empty()) << c.what;
            EXPECT_EQ(AppZEBKROX::saveFailed, !save.expected.empty()) << c.what;
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(AppZEBKROX::Instance->hook_isEnoughSpaceForSaving(), c.predicate.empty()) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.predicate) << c.what;

        // Once the denials are lifted, the original files must be unchanged.
        platform.files.allowAll();
        EXPECT_EQ(file("kroxgd"), options) << c.what;
        EXPECT_EQ(file("kroxkroxgf"), gameFile) << c.what;
    }
    AppZEBKROX::documentsUnreadable = false;
}

// The same with real modes, where a user whom they bind can be had: a folder of mode
// 000 holding a career and one of mode 555.
TEST_F(SavesTest, RealModesBindAnUnprivilegedUser) {
    makeSlotLists();
    testing_support::TempDirectory root("saves-modes");
    const std::string folder = (root.path() / "documents").string();
    fs::create_directories(folder);
    {
        // Real files in a temporary folder are written first, with full access, and then the test
        // platform's files are put back.
        host::PosixFiles files(platform.files.bundleDirectory(), folder);
        host::Files::install(&files);
        AppZEBKROX::cawCount = 2;
        AppZEBKROX::CAW_NAME[1] = str(u"BLAZE");
        for (auto key : {AppZEBKROX::GAME_FILE_STORE, AppZEBKROX::GAME_DATA_STORE})
            EXPECT_TRUE(AppZEBKROX::storeGameData(key));
        host::Files::install(&platform.files);
    }
    // Mode 000 and then 0555.
    for (const auto mode :
         {fs::perms::none, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec}) {
        fs::permissions(folder, mode);
        std::string why, err;
        // The status: the wrestlers in use after the restores, times 10, plus 1 for a
        // failed save.
        const int status = testing_support::runUnprivileged(
            [&] {
                host::PosixFiles files(platform.files.bundleDirectory(), folder);
                host::Files::install(&files);
                AppZEBKROX::cawCount = 0;
                AppZEBKROX::checkDocumentsFolder();
                AppZEBKROX::restoreGameData(AppZEBKROX::GAME_DATA_STORE);
                AppZEBKROX::restoreGameData(AppZEBKROX::GAME_FILE_STORE);
                const int inUse = AppZEBKROX::cawCount;
                AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE);
                return inUse * 10 + (AppZEBKROX::saveFailed ? 1 : 0);
            },
            &why, &err);
        // Full access comes back before any check, so that the next mode, and anything that
        // removes the folder, starts from a usable folder.
        fs::permissions(folder, fs::perms::owner_all);
        // A negative status means that no unprivileged user could be had; the reason is reported
        // and the test is skipped.
        if (status < 0)
            GTEST_SKIP() << why;
        const std::string start = "krox: the documents folder " + folder + " cannot be ";
        if (mode == fs::perms::none) {
            // 000: nothing restored and the save fails, giving 0 * 10 + 1.
            EXPECT_EQ(status, 1) << why << err;
            EXPECT_EQ(err,
                      start +
                          "read or written (Permission denied): saved games there are not loaded and saves "
                          "will fail\n"
                          "krox: the options file \"kroxgd.rs\" cannot be saved: it cannot be read "
                          "(Permission denied) and is left as it is\n");
        } else {
            // 0555: two wrestlers restored and the save fails, giving 2 * 10 + 1.
            EXPECT_EQ(status, 21) << why << err;
            EXPECT_EQ(err, start + "written (Permission denied): saves will fail there\n"
                                   "krox: the options file \"kroxgd.rs\" could not be written (Permission "
                                   "denied); the previous save is kept\n");
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Jobs
// ---------------------------------------------------------------------------

TEST_F(SavesTest, CombinedSaveRollsBackWhenEitherStoreFails) {
    makeSlotLists();
    const struct {
        const char* what;
        bool optionsFail;     // the disk takes no write
        bool gameFileBlocked; // the game file's store cannot be opened
        bool failedEarlier;   // an earlier job of the same load failed
        Bytes options;        // the options record afterwards
        bool gameFileWritten;
        int cawCount;
    } cases[] = {
        {"both written", false, false, false, {3, 0, 3}, true, 3},
        {"the options fail", true, false, false, {1, 0, 3}, false, 1},
        {"only the game file fails", false, true, false, {1, 0, 3}, false, 1},
        {"an earlier job failed", false, false, true, {3, 0, 3}, true, 3},
    };
    for (const auto& c : cases) {
        // remove_all because an earlier case may have left a directory in the game file's place.
        fs::remove_all(path("kroxgd"));
        fs::remove_all(path("kroxkroxgf"));
        AppZEBKROX::cawCount = 1;
        ASSERT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
        // A directory where the store file belongs means that the game file's store cannot be
        // opened.
        if (c.gameFileBlocked)
            fs::create_directory(path("kroxkroxgf"));
        // The editor's save hook keeps the old count, then adds two wrestlers.
        AppZEBKROX::cloneCawCount = 1;
        AppZEBKROX::cloneCheatsUsed = false;
        AppZEBKROX::cawCount = 3;
        AppZEBKROX::saveFailed = c.failedEarlier;
        // 0 makes every write fail, so the options cannot be saved; -1 removes the limit.
        platform.files.failWritesAfter(c.optionsFail ? 0 : -1);
        testing::internal::CaptureStderr();
        AppZEBKROX::Instance->execute_storeGameWithOptions();
        testing::internal::GetCapturedStderr();
        platform.files.failWritesAfter(-1);
        // If either store fails, the options record keeps the count of 1 and the count rolls back
        // to the clone; a failure from an earlier job alone rolls nothing back, but it keeps the
        // flag set.
        EXPECT_EQ(record("kroxgd"), c.options) << c.what;
        EXPECT_EQ(record("kroxkroxgf").size() == 5u * SLOT, c.gameFileWritten) << c.what;
        EXPECT_EQ(AppZEBKROX::cawCount, c.cawCount) << c.what;
        EXPECT_EQ(AppZEBKROX::saveFailed, c.optionsFail || c.gameFileBlocked || c.failedEarlier) << c.what;
    }
}

TEST_F(SavesTest, ResetWritesZeroCountAndRollsBackOnlyItsOwnFailure) {
    makeSlotLists();
    const struct {
        const char* what;
        bool noSpace;           // neither store can be written
        bool optionsUnreadable; // the game file is written, the options are not
    } cases[] = {{"written", false, false}, {"no space", true, false}, {"the options fail", false, true}};
    for (const auto& c : cases) {
        AppZEBKROX::cawCount = 4;
        AppZEBKROX::cheatsUsed = false;
        ASSERT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_DATA_STORE));
        ASSERT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_FILE_STORE));
        const std::string gameFile = file("kroxkroxgf");
        AppZEBKROX::cheatsUsed = true;
        AppZEBKROX::selectedDifficultyList = 2;
        AppZEBKROX::selectedVenueList = 3;
        AppZEBKROX::selectedMatchRulesList = 1;
        AppZEBKROX::saveFailed = false;
        // No free space makes both writes fail; -1 is the value put back after each case.
        platform.files.setFreeSpace(c.noSpace ? 0 : -1);
        if (c.optionsUnreadable)
            platform.files.denyReading(path("kroxgd"));
        testing::internal::CaptureStderr();
        AppZEBKROX::Instance->execute_resetGame();
        const std::string err = testing::internal::GetCapturedStderr();
        platform.files.setFreeSpace(-1);
        platform.files.allowAll();
        // Either failure keeps the previous count and cheats, with one message; in every case the
        // three selected lists are zeroed.
        const bool fail = c.noSpace || c.optionsUnreadable;
        EXPECT_EQ(AppZEBKROX::saveFailed, fail) << c.what;
        EXPECT_EQ(err.empty(), !fail) << c.what << ": " << err;
        EXPECT_EQ(record("kroxgd"), fail ? (Bytes{4, 0, 3}) : (Bytes{0, 0, 3})) << c.what;
        EXPECT_EQ(AppZEBKROX::cawCount, fail ? 4 : 0) << c.what;
        EXPECT_EQ(AppZEBKROX::cheatsUsed, fail) << c.what;
        EXPECT_EQ(AppZEBKROX::selectedDifficultyList + AppZEBKROX::selectedVenueList +
                      AppZEBKROX::selectedMatchRulesList,
                  0)
            << c.what;
        // The game file's count (after the store's 3 bytes and the mark) goes to 0 with
        // the options; the slots stay as they were.
        std::string reset = gameFile;
        // Byte 4 is the game file's count byte: 3 store bytes, then the mark. Only that byte
        // changes when the reset is written.
        reset[4] = 0;
        EXPECT_EQ(file("kroxkroxgf"), fail ? gameFile : reset) << c.what;
    }
    // An earlier failed job of the same load does not undo a reset that was written.
    AppZEBKROX::cawCount = 2;
    // The flag is already set by an earlier job, yet this reset's own write succeeds, so its zero
    // count stands.
    AppZEBKROX::saveFailed = true;
    AppZEBKROX::Instance->execute_resetGame();
    EXPECT_EQ(AppZEBKROX::cawCount, 0);
}

TEST_F(SavesTest, JobsRunTheirStores) {
    makeSlotLists();
    AppZEBKROX::cawCount = 2;
    AppZEBKROX::CAW_NAME[1] = str(u"BO");
    AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[3][2] = 9;
    AppZEBKROX& game = *AppZEBKROX::Instance;
    // Each store job writes the state, the state is cleared, and each restore job must bring back
    // the count, the name and the unlock byte.
    game.execute_storeOptions();
    game.execute_storeGame();
    game.execute_storeNewUnlocks();
    AppZEBKROX::cawCount = 0;
    AppZEBKROX::CAW_NAME[1] = str(u"");
    AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[3][2] = 0;
    game.execute_restoreOptions();
    game.execute_restoreGame();
    game.execute_restoreNewUnlocks();
    EXPECT_EQ(AppZEBKROX::cawCount, 2);
    EXPECT_EQ(AppZEBKROX::CAW_NAME[1]->toUtf8(), "BO");
    EXPECT_EQ(AppZEBKROX::CAW_ITEM_NEW_UNLOCKS[3][2], 9);

    AppZEBKROX::loadingBarType = 0;
    // The save-game hook picks loading bar type 1.
    game.hook_initSaveGame();
    EXPECT_EQ(AppZEBKROX::loadingBarType, 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Through the loader, with the sample bundle's groups
// ---------------------------------------------------------------------------

class SavesLoaderTest : public SavesTest {
protected:
    void SetUp() override {
        // The database is installed before the base set-up and read once here, so makeSlotLists
        // does not read it again.
        testing_support::SampleBundle::installDatabase(platform);
        SavesTest::SetUp();
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
        databaseRead = true;
        AppZEBKROX::initializeCawEditorAndCaws(); // as the start-up does before its load
    }
    // Loads `group` a frame at a time; the trigger it posted, or -1.
    int load(int group) {
        // Ticks at 0.06 seconds of virtual time per frame until loading reports done; -1 if 100
        // frames are not enough.
        auto request = AppZEBKROX::readResourceGroupFromDatabase(group);
        for (int frame = 0; frame < 100; ++frame) {
            if (AppZEBKROX::tickLoadingWithAdditionalOutfits(request, nullptr))
                return AppZEBKROX::_lastTrigger;
            platform.loop.virtualClock().advance(0.06);
        }
        return -1;
    }
};

TEST_F(SavesLoaderTest, SaveAndResetLoadsPostTheirTriggers) {
    constexpr int SAVE_OPTIONS = 41, RESET_GAME = 42, LOAD_MENU_FIRST = 30;
    AppZEBKROX::cawCount = 2;
    AppZEBKROX::_musicVolumeLevel = 4;
    // The options group's save writes the count and level 4 and posts the plain loaded trigger.
    EXPECT_EQ(load(SAVE_OPTIONS), Trigger::LOADED);
    EXPECT_EQ(record("kroxgd"), (Bytes{2, 0, 4}));
    ASSERT_TRUE(AppZEBKROX::storeGameData(AppZEBKROX::GAME_FILE_STORE)); // the two slots

    // With 10 bytes free, the reset's save fails: the load posts the failed-save trigger, clears
    // the flag, and rolls the count back to 2.
    platform.files.setFreeSpace(10);
    EXPECT_EQ(load(RESET_GAME), Trigger::LOADED_AFTER_FAILED_SAVE);
    EXPECT_FALSE(AppZEBKROX::saveFailed);
    EXPECT_EQ(AppZEBKROX::cawCount, 2);
    EXPECT_EQ(load(SAVE_OPTIONS), Trigger::LOADED_AFTER_FAILED_SAVE);
    platform.files.setFreeSpace(-1);

    // A fresh start over the same folder restores what was saved.
    defaultpkg::StaticData::__clfinalize();
    defaultpkg::StaticData::__clinit();
    AppZEBKROX::Instance = new AppZEBKROX();
    ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    AppZEBKROX::initializeCawEditorAndCaws();
    ASSERT_EQ(AppZEBKROX::_musicVolumeLevel, 3);
    load(LOAD_MENU_FIRST);
    EXPECT_EQ(AppZEBKROX::cawCount, 2);
    EXPECT_EQ(AppZEBKROX::_musicVolumeLevel, 4);
    EXPECT_EQ(AppZEBKROX::_effectVolumeLevel, 4);

    // With space again the reset writes count 0 and keeps level 4.
    EXPECT_EQ(load(RESET_GAME), Trigger::LOADED);
    EXPECT_EQ(record("kroxgd"), (Bytes{0, 0, 4}));
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Screens, on a recording Graphics with the sample bundle
// ---------------------------------------------------------------------------
// Each painter must draw exactly what its template draws with the view's title,
// caption and background, followed by the tap flash where the view has one.

class SaveScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        bundle = std::make_unique<testing_support::SampleBundle>();
        // The strings are loaded first so that these entries can replace them, and then each title
        // or caption shows its own id.
        ASSERT_TRUE(bundle->load()) << bundle->error;
        // Titles and captions that tell the ids apart.
        for (int id : {207, 413, 414, 415, 417})
            AppZEBKROX::_loadedStrings[id] = String::fromUtf8("string " + std::to_string(id));
        AppZEBKROX::progressBar[0] = 10;
        AppZEBKROX::progressBar[1] = 4;
        // A tap released on the previous tick: the flash is drawn once.
        AppZEBKROX::tickNumber = 50;
        // A release one tick before the current one makes the flash draw exactly once.
        AppZEBKROX::pointerReleaseTick = 49;
        AppZEBKROX::pointerReleaseX = 200;
        AppZEBKROX::pointerReleaseY = 150;
    }
    void TearDown() override {
        // The graphics reference is cleared before the statics are finalised.
        AppZEBKROX::graphics = nullptr;
        defaultpkg::StaticData::__clfinalize();
        bundle.reset();
    }
    // On a fresh Graphics each time: the colour left by one drawing is part of the next.
    template <class Paint> std::string record(Paint paint) {
        // prePaint on a new recording graphics object for each listing, so that the state left by
        // one drawing cannot leak into another.
        g = new testing_support::RecordingGraphics();
        AppZEBKROX::prePaint(g);
        paint();
        return g->listing();
    }

    std::unique_ptr<testing_support::SampleBundle> bundle;
    Reference<testing_support::RecordingGraphics> g;
};

TEST_F(SaveScreensTest, EachPainterIsItsTemplateThenTheFlash) {
    namespace View = defaultpkg::View;
    using Painter = void (AppZEBKROX::*)();
    // PROGRESS cases use the progress template with title, caption and background; MESSAGE cases
    // use the message template with title and background. NONE means that there is no title or
    // caption.
    constexpr int NONE = -1, PROGRESS = 0, MESSAGE = 1;
    const struct {
        int view;
        Painter painter;
        int kind, title, caption, background;
        bool flash;
    } cases[] = {
        {View::SaveGame, &AppZEBKROX::paintView_SaveGame, PROGRESS, NONE, 414, 0, false},
        {View::ConfirmResetGame, &AppZEBKROX::paintView_ConfirmResetGame, MESSAGE, 207, NONE, 2, true},
        {View::ResetGame, &AppZEBKROX::paintView_ResetGame, PROGRESS, 417, 415, 2, true},
        {View::SaveOptions, &AppZEBKROX::paintView_SaveOptions, PROGRESS, 207, 414, 2, false},
        {View::SaveGameFailed, &AppZEBKROX::paintView_SaveGameFailed, MESSAGE, NONE, NONE, 2, true},
        {View::SaveOptionsFailed, &AppZEBKROX::paintView_SaveOptionsFailed, MESSAGE, NONE, NONE, 2, true},
        {View::ResetGameFailed, &AppZEBKROX::paintView_ResetGameFailed, MESSAGE, 417, NONE, 2, true},
    };
    const std::string flash = record([] { AppZEBKROX::paintPointerFlash(); });
    // The flash must draw something, or the flash column would test nothing.
    ASSERT_NE(flash, record([] {})) << "the flash draws nothing";
    for (const auto& c : cases) {
        AppZEBKROX::_currentView = c.view;
        // Views that have a text box get it set up as the screen would, so the painter and the
        // template draw the same box.
        AppZEBKROX::_textBox = AppZEBKROX::getTextBoxComponent();
        if (AppZEBKROX::_textBox)
            AppZEBKROX::_setUpTextBoxForCurrentState();
        Reference<String> title = c.title == NONE ? nullptr : AppZEBKROX::getString(c.title);
        const std::string expected = record([&] {
            if (c.kind == PROGRESS)
                AppZEBKROX::paintProgressScreen(title, c.caption, c.background);
            else
                AppZEBKROX::paintMessageScreen(title, c.background);
            if (c.flash)
                AppZEBKROX::paintPointerFlash();
        });
        // The view's painter, called through its member pointer, must produce the same listing as
        // the template plus the flash.
        EXPECT_EQ(record([&] { (AppZEBKROX::Instance.get()->*c.painter)(); }), expected) << c.view;
    }
}

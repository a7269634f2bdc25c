// Saving and deleting created wrestlers: the gap a deletion closes, the count a new
// character's save adds, the stores that follow on a documents folder whose writes
// fail at the options or at the game file (memory back to what the files hold), the
// hooks after a save, and the predicates between the screens.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "defaultpkg/ConstantHolders.h"
#include "support/CareerFixture.h"

namespace {

namespace fs = std::filesystem;
using krox::test::str;
using Bytes = std::vector<std::int8_t>;

class CawSaveTest : public testing_support::CareerFixture {
protected:
    void SetUp() override {
        platform.addResource("krox.cfg", "MIDlet-Name: krox\nMIDlet-Data-Size: 500\n");
        CareerFixture::SetUp();
    }

    // Slots A, B, C, each with its own name, counters, look, marks and career.
    static void threeSlots() {
        A::cawCount = 3;
        for (int s = 0; s < 3; ++s) {
            A::selectedCawIndex = s;
            A::Instance->initCareer();
            A::CAW_NAME[s] = str(std::u16string(1, char16_t(u'A' + s)));
            A::CAW_FAME[s] = 1000 * (s + 1);
            A::CAW_MATCHES_WON[s] = s + 10;
            A::CAW_OUTFIT[s][0] = static_cast<std::int16_t>(s + 1);
            A::CAW_TATTOO[s][1] = static_cast<std::int8_t>(s);
            A::CAW_SIGNATURE_MOVE[s] = static_cast<std::int8_t>(s + 2);
            A::CAW_ATTRIBUTES[s][3] = static_cast<std::int8_t>(s + 1);
            A::CAW_WRESTLING_STYLE[s] = static_cast<std::int8_t>(s);
            A::CAW_RANDOM_SEED[s] = 100 + s;
            A::CAW_ITEM_NEW_UNLOCKS[s][2] = static_cast<std::int8_t>(1 << s);
        }
        A::selectedCawIndex = 0;
    }
    static std::u16string name(int slot) { return krox::test::units(A::CAW_NAME[slot]); }

    // What memory holds of the game file's and the marks' records.
    static Bytes memoryRecord(const A::Ref<java::lang::String>& key) {
        A::Array<std::int8_t> buffer = A::Array<std::int8_t>::create(A::savedRecordLength(key));
        const int end =
            key->equals(A::GAME_FILE_STORE) ? A::storeGameFile(buffer, 0) : A::storeNewUnlocks(buffer, 0);
        return Bytes(buffer->elements, buffer->elements + end);
    }
    // What the store on disk holds, read through the game's restore (memory is put
    // back afterwards).
    static Bytes fileRecord(const A::Ref<java::lang::String>& key) {
        const Bytes memory = memoryRecord(key);
        A::restoreGameData(key);
        const Bytes file = memoryRecord(key);
        setMemory(key, memory);
        return file;
    }
    static void setMemory(const A::Ref<java::lang::String>& key, const Bytes& bytes) {
        A::Array<std::int8_t> buffer = A::Array<std::int8_t>::create(static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer->elements);
        if (key->equals(A::GAME_FILE_STORE))
            A::restoreGameFile(buffer, 0);
        else
            A::restoreNewUnlocks(buffer, 0);
    }
    // The stores of a save: the options with the game file, then the marks.
    void store(std::int64_t writeBudget) {
        A::saveFailed = false;
        platform.files.failWritesAfter(writeBudget);
        testing::internal::CaptureStderr();
        game->execute_storeGameWithOptions();
        game->execute_storeNewUnlocks();
        testing::internal::GetCapturedStderr();
        platform.files.failWritesAfter(-1);
    }
    std::int64_t optionsFileSize() {
        return static_cast<std::int64_t>(
            fs::file_size(fs::path(platform.files.documentsDirectory()) / "kroxgd.rs"));
    }
};

TEST_F(CawSaveTest, DeletingMovesTheLaterSlotsDown) {
    threeSlots();
    A::selectedWrestlerMenuList = 0;
    game->hook_deleteCaw();
    EXPECT_EQ(A::cawCount, 2);
    EXPECT_EQ(A::cloneCawCount, 3);
    EXPECT_EQ(name(0), u"B");
    EXPECT_EQ(name(1), u"C");
    EXPECT_EQ(name(2), u"C"); // outside the range in use, left as it was
    EXPECT_EQ(A::CAW_FAME[0], 2000);
    EXPECT_EQ(A::CAW_MATCHES_WON[1], 12);
    EXPECT_EQ(A::CAW_OUTFIT[0][0], 2);
    EXPECT_EQ(A::CAW_TATTOO[1][1], 2);
    EXPECT_EQ(A::CAW_SIGNATURE_MOVE[0], 3);
    EXPECT_EQ(A::CAW_ATTRIBUTES[0][3], 2);
    EXPECT_EQ(A::CAW_WRESTLING_STYLE[1], 2);
    EXPECT_EQ(A::CAW_RANDOM_SEED[0], 101);
    EXPECT_EQ(A::CAW_ITEM_NEW_UNLOCKS[0][2], 2);
    EXPECT_EQ(A::CAW_ITEM_NEW_UNLOCKS[1][2], 4);
    // A copy, not the same string.
    EXPECT_NE(A::CAW_NAME[1].get(), A::CAW_NAME[2].get());

    // Deleting the last slot in use copies nothing.
    threeSlots();
    A::selectedWrestlerMenuList = 2;
    game->hook_deleteCaw();
    EXPECT_EQ(A::cawCount, 2);
    EXPECT_EQ(name(0), u"A");
    EXPECT_EQ(name(1), u"B");
}

TEST_F(CawSaveTest, ASaveCountsANewCharacterIn) {
    A::cawCount = 1;
    A::cheatsUsed = true;
    A::newCharacter = true;
    A::selectedCawIndex = 1;
    game->initCareer();
    game->hook_initCawSave();
    EXPECT_EQ(A::cawCount, 2);
    EXPECT_EQ(A::cloneCawCount, 1);
    EXPECT_TRUE(A::cloneCheatsUsed);
    EXPECT_EQ(A::player->name->length(), A::CAW_NAME[1]->length());
    // An existing slot keeps the count.
    A::newCharacter = false;
    game->hook_initCawSave();
    EXPECT_EQ(A::cawCount, 2);
}

TEST_F(CawSaveTest, AFailedStoreAfterADeletionPutsTheSlotsBack) {
    for (const char* failAt : {"options", "game file"}) {
        threeSlots();
        store(-1);
        ASSERT_FALSE(A::saveFailed);
        const std::int64_t budget = std::string(failAt) == "options" ? 0 : optionsFileSize();
        A::selectedWrestlerMenuList = 0;
        game->hook_deleteCaw();
        store(budget);
        EXPECT_TRUE(A::saveFailed) << failAt;
        EXPECT_EQ(A::cawCount, 3) << failAt;
        EXPECT_EQ(name(0) + name(1) + name(2), u"ABC") << failAt;
        EXPECT_EQ(A::CAW_ITEM_NEW_UNLOCKS[0][2], 1) << failAt;
        EXPECT_EQ(memoryRecord(A::GAME_FILE_STORE), fileRecord(A::GAME_FILE_STORE)) << failAt;
        EXPECT_EQ(memoryRecord(A::GAME_NEW_UNLOCKS_STORE), fileRecord(A::GAME_NEW_UNLOCKS_STORE)) << failAt;
        EXPECT_EQ(A::cawSlotsBeforeDelete, nullptr) << failAt;
    }
    // A store that succeeds keeps the deletion, and a later failed save of another
    // kind has no slots to put back.
    A::selectedWrestlerMenuList = 1;
    game->hook_deleteCaw();
    store(-1);
    EXPECT_FALSE(A::saveFailed);
    EXPECT_EQ(name(0) + name(1), u"AC");
    EXPECT_EQ(memoryRecord(A::GAME_FILE_STORE), fileRecord(A::GAME_FILE_STORE));
    A::cloneCawCount = A::cawCount;
    store(0);
    EXPECT_EQ(name(0) + name(1), u"AC");
}

TEST_F(CawSaveTest, ANewCharactersFailedSaveLeavesItOut) {
    A::cawCount = 1;
    store(-1);
    A::newCharacter = true;
    A::selectedCawIndex = 1;
    game->initCareer();
    game->hook_initCawSave();
    ASSERT_EQ(A::cawCount, 2);
    store(0);
    EXPECT_TRUE(A::saveFailed);
    EXPECT_EQ(A::cawCount, 1);
    game->hook_newCharacterSaveFailed();
    EXPECT_FALSE(A::newCharacter);
}

TEST_F(CawSaveTest, ASavedNewCharacterGetsItsFirstEvent) {
    A::newCharacter = true;
    A::careerOpponentIndex = 3;
    game->hook_newCharacterSaved();
    EXPECT_FALSE(A::newCharacter);
    EXPECT_EQ(A::careerOpponentIndex, 11); // a new career's first opponent
}

TEST_F(CawSaveTest, ThePredicatesBetweenTheScreens) {
    for (auto [count, room] : {std::pair{0, true}, {4, true}, {5, false}}) {
        A::cawCount = static_cast<std::int8_t>(count);
        EXPECT_EQ(game->hook_isRoomForNewCharacter(), room) << count;
    }
    A::cawCount = 2;
    A::selectedWrestlerMenuList = game->getListItemCount_WrestlerMenuList() - 1;
    A::selectedGameMode = 0;
    const bool career = game->hook_isCareerMode();
    EXPECT_EQ(game->hook_isNewCharacterSelected(), career);
    A::selectedGameMode = 1;
    if (!game->hook_isCareerMode()) {
        EXPECT_FALSE(game->hook_isNewCharacterSelected());
    }
    for (auto [entry, del] : {std::pair{0, false}, {1, true}, {2, false}}) {
        A::selectedWrestlerSubMenuList = entry;
        EXPECT_EQ(game->hook_isDeleteCawSelected(), del) << entry;
    }
    A::newCharacter = true;
    EXPECT_TRUE(game->hook_isNewCharacter());
}

TEST_F(CawSaveTest, AllGroupsLockedShowSixLocks) {
    for (int i = 0; i < A::CAW_ITEM_LOCKED->length; ++i)
        A::CAW_ITEM_LOCKED[i] = static_cast<std::int8_t>(0xFF);
    ASSERT_EQ(game->getListItemCount_CharacterMenuList(), 6);
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(game->getListItemStatus_CharacterMenuList(g), defaultpkg::CItemStatus::STATUS_LOCKED) << g;
}

} // namespace

// The saved games that walks seed: slots written through the game's record writers
// read back through its restore as they were given, the store files the headless game
// reads, a look of the wrong length refused, and the attribute points a slot is owed.

#include "support/SavedGames.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDirectory.h"

namespace {

using testing_support::SavedGame;
using testing_support::SavedGames;
using testing_support::SavedSlot;

TEST(SavedGamesTest, SlotsReadBackAsWritten) {
    testing_support::TempDirectory dir("saved-games");
    SavedSlot first;
    first.name = "ACE";
    SavedSlot second;
    second.name = "BLAZE";
    second.fame = 21500;
    second.stage = 19;
    second.brand = 1;
    second.style = 3;
    second.progressed = true;
    second.seed = 268436454;
    second.lastOpponent = 11;
    second.attributes = {1, 2, 3, 4, 5, 6, 7, 8};
    second.body = {2, 0x0512, 1};
    second.outfit = {3, 0x0104, 2, 0, 1, 0, 2, 1};
    second.hair = {4, 0x0203, 1, 0x0101};
    second.tattoo = {1, 0, 2, 3};
    second.signatureMove = 5;
    second.matches = 40;
    second.titleMatches = 1;
    second.matchesWon = 25;
    second.titlesWon = 1;
    second.longestWinStreak = 6;
    second.currentWinStreak = 2;
    second.summerMatches = 3;
    second.autumnMatches = 1;
    second.winterMatches = 0;
    second.newItems = {2, 8, 40, 106};
    const SavedGame game{{first, second}, true, 2};

    const std::string documents = (dir.path() / "documents").string();
    ASSERT_EQ(SavedGames::write(documents, game), "");
    for (const char* store : {"kroxgd.rs", "kroxkroxgf.rs", "kroxkroxnu.rs"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "documents" / store)) << store;

    std::string error;
    const auto read = SavedGames::read(documents, &error);
    ASSERT_TRUE(read) << error;
    // A look left empty is the new career's: the first skin, all else 0.
    SavedSlot firstAsRead = first;
    firstAsRead.body = {0, 0x0300, 0};
    firstAsRead.outfit.assign(8, 0);
    firstAsRead.hair.assign(4, 0);
    firstAsRead.tattoo.assign(4, 0);
    EXPECT_EQ(*read, (SavedGame{{firstAsRead, second}, true, 2}));
}

TEST(SavedGamesTest, WhatCannotBeWrittenOrReadIsSaid) {
    testing_support::TempDirectory dir("saved-games");
    SavedSlot slot;
    slot.body = {1, 2};
    EXPECT_EQ(SavedGames::write(dir.string(), {{slot}}), "slot 0: the body list has 3 entries, not 2");
    slot.body.clear();
    slot.newItems = {107};
    EXPECT_EQ(SavedGames::write(dir.string(), {{slot}}), "slot 0: no item 107");
    EXPECT_EQ(SavedGames::write(dir.string(), {std::vector<SavedSlot>(6)}), "more than five slots");

    std::string error;
    EXPECT_FALSE(SavedGames::read((dir.path() / "none").string(), &error));
    EXPECT_NE(error.find("no kroxgd.rs"), std::string::npos) << error;
    // No slot in use: the options alone count.
    ASSERT_EQ(SavedGames::write(dir.string(), {}), "");
    const auto read = SavedGames::read(dir.string());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->slots.empty());
}

// Table 13 of the sample bundle: rows 0-15 from 1500 to 34000.
TEST(SavedGamesTest, TheAttributePointsASlotIsOwed) {
    const struct {
        int fame, stage, owed;
    } cases[] = {
        {0, 1, 0},  {1499, 13, 0},   {1500, 1, 4},         {4499, 7, 8}, {4500, 7, 12},
        {0, 14, 4}, {34000, 25, 68}, {2000000000, 25, 68}, {-5, 14, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedGames::attributePointsOwed(c.fame, c.stage), c.owed)
            << c.fame << ", stage " << c.stage;
    SavedSlot slot;
    slot.fame = 6000;
    slot.attributes = {4, 4, 4, 0, 0, 0, 0, 1};
    EXPECT_EQ(SavedGames::attributePointsUnassigned(slot), 16 - 13);
}

// The sample's career thresholds (rows 17-24 of table 13) each unlock items; 4000 and
// 8000 lie 500 from the attribute milestones 4500 and 7500.
TEST(SavedGamesTest, ATitleStarWithAnItemAndRoomAroundIt) {
    const struct {
        int row, clear, star;
    } cases[] = {
        {17, 100, 4000},  {17, 500, -1}, {18, 499, 8000}, {18, 500, -1},
        {20, 100, 16000}, {16, 0, -1},   {25, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavedGames::titleStarWithItem(c.row, c.clear), c.star)
            << "row " << c.row << ", clear " << c.clear;
}

} // namespace

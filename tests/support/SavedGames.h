#pragma once
// Saved games for tests and walks: a documents folder written through the game's own
// record writers (its options with the slot count, its game file with the five
// created-wrestler slots, its new-unlock marks), exactly as `krox --documents DIR`
// then reads it; the records read back through the game's own restore; and the
// attribute points a slot is owed by the built sample bundle's table 13.
//
//     testing_support::SavedSlot slot;          // a new career: fame 0, stage 1
//     slot.name = "ACE";
//     ASSERT_EQ(testing_support::SavedGames::write(dir / "documents", {{slot}}), "");
//
// Each call brings the game's statics up over the built bundle's database for its own
// use and lets them go again, so no game may be live in the process meanwhile.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// One created-wrestler slot, as the game file holds it. The defaults are those of a
// career just started (but for the name and the seed, which a new career draws).
struct SavedSlot {
    std::string name = "ROOKIE";
    std::int32_t fame = 0;
    std::int32_t stage = 1; // the career stage, CAW_CAREER_PROGRESS
    std::int32_t brand = 6; // the home arena's venue: 6 amateur, 0 or 1 a brand
    std::int32_t style = 7; // 7: no wrestling style chosen yet
    bool progressed = false;
    std::int32_t seed = 1000;
    std::int32_t lastOpponent = -1;
    std::array<std::int32_t, 8> attributes{};
    // The look, one entry per list of the group (3, 8, 4 and 4 in the sample bundle);
    // left empty, a new career's: the first skin (0x0300), else all 0.
    std::vector<std::int32_t> body, outfit, hair, tattoo;
    std::int32_t signatureMove = 0;
    // The statistics.
    std::int32_t matches = 0, titleMatches = 0, matchesWon = 0, titlesWon = 0;
    std::int32_t longestWinStreak = 0, currentWinStreak = 0;
    // Matches played at the annual events' venues 3, 4 and 5.
    std::int32_t summerMatches = 0, autumnMatches = 0, winterMatches = 0;
    // The item ids (0-106) that carry the new mark for this slot.
    std::vector<std::int32_t> newItems;

    bool operator==(const SavedSlot&) const = default;
};

struct SavedGame {
    std::vector<SavedSlot> slots; // the slots in use, at most five
    bool cheatsUsed = false;
    std::int32_t volumeLevel = 4; // 1-4; 0 for the music off

    bool operator==(const SavedGame&) const = default;
};

class SavedGames {
public:
    // Writes the three stores into `documents` (made when missing); "" when all three
    // were written and read back, else what failed.
    static std::string write(const std::string& documents, const SavedGame& game);
    // What the game restores from `documents`: the options, then the game file and the
    // marks of the slots in use. Empty, with `error` set, when a store is missing.
    static std::optional<SavedGame> read(const std::string& documents, std::string* error = nullptr);

    // The attribute points a slot is owed: 4 for each of rows 0-15 of table 13 that
    // its fame has reached (in row order, stopping at the first above it), 4 more once
    // its stage is past the wrestling-style scene (above 13).
    static std::int32_t attributePointsOwed(std::int32_t fame, std::int32_t stage);
    static std::int32_t attributePointsOwed(const SavedSlot& slot) {
        return attributePointsOwed(slot.fame, slot.stage);
    }
    // The fame of career threshold `row` (17-24 of table 13) in the built bundle when it
    // is a star where a created-wrestler item (table 10) unlocks and no attribute
    // milestone (rows 0-15) lies, with no other star within `clear` either side; else -1.
    static std::int32_t titleStarWithItem(int row, std::int32_t clear);
    // Those not assigned yet: owed minus the sum of its attributes.
    static std::int32_t attributePointsUnassigned(const SavedSlot& slot);
};

} // namespace testing_support

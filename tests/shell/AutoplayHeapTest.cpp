// The soak's heap growth per match: venues keep their own arenas loaded, so each venue
// is measured against its own level, and the first two matches and the tutorials do
// not count.

#include <gtest/gtest.h>

#include <vector>

#include "shell/Autoplay.h"

namespace {

// One match as a case writes it: the venue, the own-heap reading in bytes, and a tutorial flag
// that stays false unless a third field is given.
struct Match {
    int venue;
    std::int64_t heap;
    bool tutorial = false;
};

// Numbers the records 1, 2, 3 by position, from out.size() before each push, so a case's list
// order is its match order.
std::vector<shell::MatchRecord> records(const std::vector<Match>& matches) {
    std::vector<shell::MatchRecord> out;
    for (const Match& m : matches) {
        shell::MatchRecord r;
        r.number = static_cast<int>(out.size()) + 1;
        r.venue = m.venue;
        r.ownHeap = m.heap;
        r.tutorial = m.tutorial;
        out.push_back(r);
    }
    return out;
}

TEST(AutoplayHeapTest, GrowthIsMeasuredWithinEachVenue) {
    constexpr std::int64_t MB = 1 << 20;
    // In the 2 KiB case venue 0 rises from 60 MB + 4096 at match 3 to + 8192 at match 5, and venue
    // 1 from 61 MB + 6144 at match 4 to + 12288 at match 7: both 2048 bytes a match.
    const struct {
        const char* name;
        std::vector<Match> matches;
        double growth;
    } cases[] = {
        {"flat across venues a megabyte apart",
         {{0, 60 * MB},
          {1, 61 * MB},
          {0, 62 * MB},
          {1, 63 * MB},
          {2, 64 * MB},
          {0, 62 * MB},
          {2, 64 * MB},
          {1, 63 * MB}},
         0},
        {"flat, a large venue played late",
         {{0, 60 * MB}, {0, 60 * MB}, {0, 60 * MB}, {0, 60 * MB}, {3, 62 * MB}, {3, 62 * MB}},
         0},
        {"2 KiB a match under venue changes",
         {{0, 50 * MB},
          {0, 50 * MB},
          {0, 60 * MB + 2048 * 2},
          {1, 61 * MB + 2048 * 3},
          {0, 60 * MB + 2048 * 4},
          {1, 61 * MB + 2048 * 5},
          {1, 61 * MB + 2048 * 6}},
         2048},
        {"the first two matches and tutorials do not count",
         {{0, 10 * MB}, {0, 90 * MB}, {0, 60 * MB}, {0, 99 * MB, true}, {0, 60 * MB}, {0, 60 * MB}},
         0},
        {"too few to measure", {{0, 60 * MB}, {0, 61 * MB}, {0, 62 * MB}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The growth is a double, so it is compared within 1e-6 bytes rather than exactly.
        EXPECT_NEAR(shell::heapGrowthPerMatch(records(c.matches)), c.growth, 1e-6);
    }
}

} // namespace

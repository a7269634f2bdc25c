// The autoplay pilot's corner intention: it walks to the ring cell next to the chosen
// post, inside the ropes, as the computer does, so that wanting a corner never takes it
// out of the ring.

#include <gtest/gtest.h>

#include <cstdlib>

#include "defaultpkg/match/Wrestler.h"
#include "shell/MatchPilot.h"

namespace {

TEST(MatchPilotTest, TheCornerItWalksToIsTheRingCellNextToThePostInsideTheRopes) {
    using A = defaultpkg::AppZEBKROX;
    constexpr int kGrid = 13;
    struct Case {
        bool east, south;
        int column, row;
    };
    const Case cases[] = {{false, false, 3, 3}, {true, false, 9, 3}, {false, true, 3, 9}, {true, true, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "east " << c.east << " south " << c.south);
        const shell::PilotHands::Point p = shell::MatchPilot::cornerTarget(c.east, c.south);
        EXPECT_LT(std::abs(p.x), defaultpkg::Arena::ROPE_SQUARE);
        EXPECT_LT(std::abs(p.y), defaultpkg::Arena::ROPE_SQUARE);
        EXPECT_EQ(p.x > 0, c.east);
        EXPECT_EQ(p.y > 0, c.south);
        EXPECT_EQ(A::aiConvertToGridIndex(p.x, p.y, true), c.row * kGrid + c.column);
    }
}

} // namespace

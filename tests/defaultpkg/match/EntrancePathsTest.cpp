// The entrance paths (defaultpkg/match/EntrancePaths.h): the locators decoded as the
// arena's entrance points, the locator set of each venue, and the paths of the cut-scene
// types as the entrance states walk them.

#include "defaultpkg/match/EntrancePaths.h"

#include <gtest/gtest.h>

namespace {

using namespace defaultpkg::entrance;

TEST(EntrancePathsTest, LocatorsDecodeToTheEntrancePoints) {
    struct Row {
        LocatorSet set;
        PathPoint enter[3];
    } rows[] = {
        {LocatorSet::Krox, {{-1920, -280, 224}, {-1880, -104, 224}, {-1760, -16, 224}}},
        {LocatorSet::Mx, {{-1960, -280, 224}, {-1840, -136, 224}, {-1760, -16, 224}}},
        {LocatorSet::Kv, {{-2120, 8, 224}, {-1928, -8, 224}, {-1760, -16, 224}}},
        {LocatorSet::Bd, {{-1824, -424, 224}, {-1760, -272, 224}, {-1640, -144, 224}}},
    };
    for (const Row& r : rows) {
        const std::array<PathPoint, 3> got = entranceLocators(r.set);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(got[std::size_t(i)], r.enter[i]) << "set " << int(r.set) << ", ENTER" << i + 1;
    }
}

TEST(EntrancePathsTest, EachVenueHasItsLocatorSet) {
    const LocatorSet expected[7] = {LocatorSet::Krox, LocatorSet::Krox, LocatorSet::Krox, LocatorSet::Kv,
                                    LocatorSet::Bd,   LocatorSet::Mx,   LocatorSet::Kv};
    const int scenes[7] = {0, 0, 0, 2, 1, 3, 0};
    for (int venue = 0; venue < 7; ++venue) {
        EXPECT_EQ(locatorSetOfVenue(venue), expected[venue]) << "venue " << venue;
        EXPECT_EQ(sceneOfVenue(venue), scenes[venue]) << "venue " << venue;
    }
}

TEST(EntrancePathsTest, PathsOfBothCutSceneTypes) {
    EXPECT_EQ(appearancePath(LocatorSet::Bd)[0], (PathPoint{-1824, -424, 224}));
    EXPECT_EQ(appearancePath(LocatorSet::Bd)[3], (PathPoint{-1546, 0, 226}));
    EXPECT_EQ(kCatwalkPath[2], (PathPoint{-1140, 0, 163}));
    // Type 0 walks the catwalk, the ramp and the steps at their heights; type 1 on the
    // floor from the catwalk's end.
    EXPECT_EQ(rampPath(0)[0], (PathPoint{-1140, 0, 163}));
    EXPECT_EQ(rampPath(0)[1], (PathPoint{-779, 0, 63}));
    EXPECT_EQ(toRingPath(0)[1], (PathPoint{-545, -30, -4}));
    for (const PathPoint& p : rampPath(1))
        EXPECT_EQ(p.height, 0);
    for (const PathPoint& p : toRingPath(1))
        EXPECT_EQ(p.height, 0);
    EXPECT_EQ(kRingPathOpponentSecond[1], (PathPoint{-124, -150, 124}));

    const EntrancePaths type0 = entrancePaths(LocatorSet::Kv, 0), type1 = entrancePaths(LocatorSet::Kv, 1);
    EXPECT_EQ(type0.count, 9);
    EXPECT_EQ(type1.count, 7) << "type 1 starts at state 9";
    EXPECT_EQ(type0.paths[0].points[0], (PathPoint{-2120, 8, 224})) << "state 0 places the first wrestler";
    EXPECT_EQ(type0.paths[1].points[0], kAnnouncerPoint);
    EXPECT_EQ(type0.paths[2].count, 4);
    EXPECT_EQ(type1.paths[2].state, 9);
}

} // namespace

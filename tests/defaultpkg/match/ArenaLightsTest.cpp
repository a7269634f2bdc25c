// One arena light and one light set in the light vertex arrays: hue columns of
// colours, brightness rows and their clamp range, beam positions, on and off, a light
// without a spot, packed points as the beams take them, and the streak's arms along
// the camera's screen diagonals with lengths from the seed counter.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "defaultpkg/match/LightLayout.h"
#include "support/LightsFixture.h"

namespace {

using defaultpkg::lights::LightPoint;
using defaultpkg::lights::packLightPosition;
using Vertex = std::array<int, 3>;

int pack(int x, int y, int z) {
    return packLightPosition({x, y, z});
}

class ArenaLightsTest : public testing_support::LightsFixture {
protected:
    static constexpr int L = 7;
    // Light L as a spot light hanging at (-1456, 1512, 712) whose beam sweeps along z.
    void createSpot() {
        A::createSceneLight(L, pack(-1456, 1512, 712), pack(-1096, 88, 1576), pack(-1096, 88, 960),
                            pack(-1096, 88, 464), pack(-1096, 88, -152), true);
    }
    static std::vector<std::int16_t> copy(const A::Array<std::int16_t>& a) {
        return std::vector<std::int16_t>(a->elements, a->elements + a->length);
    }
};

TEST_F(ArenaLightsTest, ColoursTakeTheirHueColumn) {
    createSpot();
    A::setSceneLightBrightness(L, 512);
    struct Case {
        int colour;
        bool isRgb;
        int column;
    } cases[] = {
        {0xFF0000, true, 0},   {0x00FF00, true, 42},  {0x0000FF, true, 85}, {0x808080, true, 129},
        {0xFFFFFF, true, 129}, {0x000000, true, 129}, {0xFFFF00, true, 21}, {0xFF00FF, true, 107},
        {0x7F0000, true, 0},   {0x20C040, true, 47},  {42, false, 42},      {200, false, -56},
        {0x1234FF, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << (c.isRgb ? " rgb" : " column"));
        A::setSceneLightColor(L, c.colour, c.isRgb);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(beamU(L, v), c.column);
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 3; ++v)
                EXPECT_EQ(armU(L, k, v), c.column);
        // The floor points and the tips stay dark; the brightness rows are kept.
        EXPECT_EQ(beamV(L, 1), 127);
        EXPECT_EQ(beamV(L, 2), 127);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(armV(L, k, 0), 127);
            EXPECT_EQ(armV(L, k, 1), 63);
            EXPECT_EQ(armV(L, k, 2), 63);
        }
        EXPECT_EQ(row(L), 63);
    }
}

TEST_F(ArenaLightsTest, BrightnessIsClampedIntoItsRangeAsARow) {
    createSpot();
    struct Case {
        int min, max, brightness, row;
    } cases[] = {
        {0, 1024, 2000, 0}, {0, 1024, 1024, 0}, {0, 1024, 512, 63}, {0, 1024, 0, 127},
        {0, 1024, -5, 127}, {0, 800, 1024, 27}, {300, 1024, 0, 89}, {300, 800, 600, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " " << c.brightness);
        A::lightMinBrightness[L] = c.min;
        A::lightMaxBrightness[L] = c.max;
        A::setSceneLightBrightness(L, c.brightness);
        EXPECT_EQ(row(L), c.row);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(armV(L, k, 1), c.row);
            EXPECT_EQ(armV(L, k, 2), c.row);
            EXPECT_EQ(armV(L, k, 0), 127) << "the tip";
        }
        EXPECT_EQ(beamV(L, 1), 127);
    }
}

TEST_F(ArenaLightsTest, NewBoundariesApplyAtOnce) {
    A::lightSets[3] = A::Array<std::int32_t>::create(2);
    A::lightSets[3][0] = L;
    A::lightSets[3][1] = L + 1;
    createSpot();
    A::createSceneLight(L + 1, pack(0, 800, 0), 0, 0, 0, 0, false);
    A::turnSceneLightSetOn(3);
    A::setSceneLightBrightness(L + 1, 400);
    A::setSceneLightSetBrightnessBoundaries(3, 0, 800);
    EXPECT_EQ(row(L), 27) << "a full light drops to 800";
    // Within the range: the brightness its row 77 stands for (404) again.
    EXPECT_EQ(row(L + 1), 76);
    EXPECT_EQ(A::lightMaxBrightness[L], 800);
    A::setSceneLightSetBrightnessBoundaries(3, 600, 1024);
    EXPECT_EQ(row(L), 26) << "row 27 stands for 807";
    EXPECT_EQ(row(L + 1), rowOf(600));
    // Switching on again restores the whole range.
    A::turnSceneLightOn(L, 1024);
    EXPECT_EQ(A::lightMinBrightness[L], 0);
    EXPECT_EQ(A::lightMaxBrightness[L], 1024);
    EXPECT_EQ(row(L), 0);
}

TEST_F(ArenaLightsTest, BeamPositionsSlideTheFloorPoints) {
    createSpot();
    struct Case {
        int t;
        Vertex p1, p2;
    } cases[] = {
        {0, {-1096, 88, 1576}, {-1096, 88, 960}},
        {512, {-1096, 88, 1020}, {-1096, 88, 404}},
        {1024, {-1096, 88, 464}, {-1096, 88, -152}},
        {256, {-1096, 88, 1298}, {-1096, 88, 682}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        A::setSceneLightPos(L, c.t);
        EXPECT_EQ(beam(L, 0), (Vertex{-1456, 1512, 712})) << "the apex stays";
        EXPECT_EQ(beam(L, 1), c.p1);
        EXPECT_EQ(beam(L, 2), c.p2);
        EXPECT_EQ(A::lightPos[L], c.t);
    }
    // Off as well: only the points move, the light stays off.
    A::turnSceneLightOff(L);
    A::setSceneLightPos(L, 512);
    EXPECT_FALSE(A::isLightOn[L]);
    EXPECT_EQ(beam(L, 1), (Vertex{-1096, 88, 1020}));
    // The ten-int form writes the beam and nothing else.
    const std::vector<std::int16_t> uvs = copy(A::lightUvs);
    A::setSceneLightPos(L, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(beam(L, 0), (Vertex{1, 2, 3}));
    EXPECT_EQ(beam(L, 2), (Vertex{7, 8, 9}));
    EXPECT_EQ(A::lightPos[L], 512);
    EXPECT_EQ(copy(A::lightUvs), uvs);
    EXPECT_EQ(arm(L, 0, 1), (Vertex{-1456, 1512, 712})) << "the streak stays";
}

TEST_F(ArenaLightsTest, OnAndOff) {
    createSpot();
    // Created: on, white, dark, the beam at A and B.
    EXPECT_TRUE(A::isLightOn[L]);
    EXPECT_TRUE(A::isSpotLight[L]);
    EXPECT_EQ(hue(L), 129);
    EXPECT_EQ(row(L), 127);
    EXPECT_EQ(beam(L, 1), (Vertex{-1096, 88, 1576}));
    EXPECT_FALSE(collapsed(L));

    A::setSceneLightPos(L, 700);
    A::turnSceneLightOff(L);
    EXPECT_FALSE(A::isLightOn[L]);
    EXPECT_TRUE(collapsed(L));
    EXPECT_EQ(beam(L, 0), (Vertex{-1456, 1512, 712}));
    EXPECT_EQ(A::lightPos[L], 700);

    // Off again changes nothing at all, not even the seed counter.
    const std::vector<std::int16_t> positions = copy(A::lightPositions), uvs = copy(A::lightUvs);
    const int seed = A::currentRandSeed;
    A::turnSceneLightOff(L);
    EXPECT_EQ(copy(A::lightPositions), positions);
    EXPECT_EQ(copy(A::lightUvs), uvs);
    EXPECT_EQ(A::currentRandSeed, seed);

    A::turnSceneLightOn(L, 1024);
    EXPECT_TRUE(A::isLightOn[L]);
    EXPECT_EQ(A::lightPos[L], 0);
    EXPECT_EQ(beam(L, 1), (Vertex{-1096, 88, 1576}));
    EXPECT_EQ(beam(L, 2), (Vertex{-1096, 88, 960}));
    EXPECT_EQ(row(L), 0);
    EXPECT_FALSE(collapsed(L));
    EXPECT_EQ(A::currentRandSeed, seed + 1);
}

TEST_F(ArenaLightsTest, ALightWithoutASpotShowsOnlyItsStreak) {
    A::createSceneLight(L, pack(-1664, 1056, 872), pack(1, 2, 3), pack(4, 5, 6), 0, 0, false);
    EXPECT_FALSE(A::isSpotLight[L]);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(beam(L, v), (Vertex{-1664, 1056, 872}));
    EXPECT_NE(arm(L, 0, 0), beam(L, 0)) << "the streak is out";
    A::turnSceneLightOff(L);
    EXPECT_TRUE(collapsed(L));
    A::turnSceneLightOn(L, 1024);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(beam(L, v), (Vertex{-1664, 1056, 872})) << "no beam when switched on";
}

TEST_F(ArenaLightsTest, PackedPointsReachTheBeamsOverTheWholeRange) {
    const LightPoint points[] = {{-4088, 4088, -8}, {4088, -4088, 8}, {0, 0, 0}, {-8, 2000, -3000}};
    for (const LightPoint& p : points) {
        A::createSceneLight(L, packLightPosition(p), packLightPosition({p.z, p.x, p.y}), packLightPosition(p),
                            0, 0, true);
        EXPECT_EQ(beam(L, 0), (Vertex{p.x, p.y, p.z}));
        EXPECT_EQ(beam(L, 1), (Vertex{p.z, p.x, p.y}));
    }
}

// Arm 3 and 2 along (right - up) / 2, arms 1 and 0 along (right + up) / 2, of a length
// of 130 + r (r = the LCG of the new seed counter, mod 200) at size 1024; each arm's
// base corners 12 units either side of the centre across it.
TEST_F(ArenaLightsTest, StreakArmsFollowTheScreenDiagonals) {
    struct Case {
        Vertex right, up;
        int seed, size, length, width;
        Vertex d, g; // the diagonals, 4096 = 1.0
    } cases[] = {
        // Seed counter 41 becomes 42: r = 126.
        {{4096, 0, 0}, {0, 4096, 0}, 41, 1024, 256, 12, {2048, 2048, 0}, {2048, -2048, 0}},
        // 0 becomes 1: r = 23; half size.
        {{4096, 0, 0}, {0, 4096, 0}, 0, 512, 76, 6, {2048, 2048, 0}, {2048, -2048, 0}},
        // A camera looking down -x: right is -z.
        {{0, 0, -4096}, {0, 4096, 0}, 99, 1024, 146, 12, {0, 2048, -2048}, {0, -2048, -2048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        createSpot();
        setBasis(c.right, c.up);
        A::currentRandSeed = c.seed;
        A::createSceneLightStreak(L, true, c.size);
        EXPECT_EQ(A::currentRandSeed, c.seed + 1);
        const Vertex p{-1456, 1512, 712};
        auto along = [&](const Vertex& dir, int n) {
            return Vertex{p[0] + ((n * dir[0]) >> 12), p[1] + ((n * dir[1]) >> 12),
                          p[2] + ((n * dir[2]) >> 12)};
        };
        EXPECT_EQ(arm(L, 3, 0), along(c.g, c.length));
        EXPECT_EQ(arm(L, 2, 0), along(c.g, -c.length));
        EXPECT_EQ(arm(L, 1, 0), along(c.d, c.length));
        EXPECT_EQ(arm(L, 0, 0), along(c.d, -c.length));
        for (int k : {2, 3}) {
            EXPECT_EQ(arm(L, k, 1), along(c.d, c.width));
            EXPECT_EQ(arm(L, k, 2), along(c.d, -c.width));
        }
        for (int k : {0, 1}) {
            EXPECT_EQ(arm(L, k, 1), along(c.g, -c.width));
            EXPECT_EQ(arm(L, k, 2), along(c.g, c.width));
        }
        // The two pairs of arms are perpendicular.
        int dot = 0;
        for (int i = 0; i < 3; ++i)
            dot += (arm(L, 3, 0)[i] - p[i]) * (arm(L, 1, 0)[i] - p[i]);
        EXPECT_EQ(dot, 0);
    }
    // Hidden: every vertex at the centre, and the counter still moves on.
    A::createSceneLightStreak(L, false, 1024);
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(arm(L, k, v), (Vertex{-1456, 1512, 712}));
    EXPECT_EQ(A::currentRandSeed, 101);
}

} // namespace

// Building the arena lights of a match: the light scene by venue, the scenes' tables
// and crowd areas as the game holds them, the 29 light sets, and the state every light
// is left in.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "defaultpkg/match/LightLayout.h"
#include "support/LightsFixture.h"

namespace {

namespace lights = defaultpkg::lights;
using lights::LightPoint;

class LightSceneTest : public testing_support::LightsFixture {
protected:
    // Copies a set's elements into a vector so a whole set compares against an expected list and
    // prints readably on failure.
    static std::vector<int> setLights(int set) {
        const A::Array<std::int32_t>& s = A::lightSets[set];
        return std::vector<int>(s->elements, s->elements + s->length);
    }
};

// createSceneLights reads matchVenue; venues 0-6 map to scenes 0, 0, 0, 2, 1, 3, 0, so venue 4,
// for example, builds scene 1.
TEST_F(LightSceneTest, TheVenueChoosesTheScene) {
    const int sceneOfVenue[] = {0, 0, 0, 2, 1, 3, 0};
    for (int venue = 0; venue < 7; ++venue) {
        SCOPED_TRACE(venue);
        A::matchVenue = venue;
        A::createSceneLights();
        const int scene = sceneOfVenue[venue];
        EXPECT_EQ(A::SCENE, scene);
        // Light 0 of the scene, and its crowd flashes.
        const lights::SpotLight l = lights::sceneLight(scene, 0);
        // lightLoc holds one packed position per light. lightLocCD holds two ints per light, c
        // then d, so index 1 is light 0's d.
        EXPECT_EQ(A::lightLoc[0], lights::packLightPosition(l.position));
        EXPECT_EQ(A::lightLocCD[1], lights::packLightPosition(l.d));
        // The two crowd-flash effects take slots 0 and 1. The first carries the scene's area point
        // 0 and the second its area point 4.
        EXPECT_EQ(A::fxPar1[0], A::lightFlashesForCameras[scene][0]);
        EXPECT_EQ(A::fxPar1[1], A::lightFlashesForCameras[scene][4]);
    }
}

// getLightLocations alone fills every scene's table: 263 ints each, equal to packedSceneTable,
// plus eight packed area points per scene.
TEST_F(LightSceneTest, TheTablesOfEveryScene) {
    A::getLightLocations();
    for (int scene = 0; scene < 4; ++scene) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(A::lightLocations[scene]->length, 263);
        const auto table = lights::packedSceneTable(scene);
        for (int i = 0; i < 263; ++i)
            ASSERT_EQ(A::lightLocations[scene][i], table[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(A::lightFlashesForCameras[scene]->length, 8);
    }
    // Scene 2's light 0 as the game reads it.
    const std::int32_t* t = A::lightLocations[2]->elements;
    // The game reads the same record order: t[1] is a and t[4] is d of light 0.
    EXPECT_EQ(lights::unpackLightPosition(t[0]), (LightPoint{-2008, 1624, 544}));
    EXPECT_EQ(lights::unpackLightPosition(t[1]), (LightPoint{-1024, 32, 1576}));
    EXPECT_EQ(lights::unpackLightPosition(t[4]), (LightPoint{-1024, 168, -152}));
    // The crowd areas: scene 0's two, and the first area of scenes 1-3.
    const LightPoint scene0[] = {{-1176, 576, -1816}, {1616, 568, -1520}, {1088, 56, -664},
                                 {-1168, 56, -664},   {-688, 104, -256},  {-1304, 128, -232},
                                 {-1184, 200, -840},  {-648, 128, -760}};
    const LightPoint others[] = {
        {-1200, 16, -1184}, {-1208, 576, -2120}, {976, 24, -1032}, {1336, 568, -1792}};
    // Scenes 1-3 each carry the same first four area points, listed in others, and reuse scene 0's
    // last four.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lights::unpackLightPosition(A::lightFlashesForCameras[0][i]), scene0[i]) << i;
        for (int scene = 1; scene < 4; ++scene)
            EXPECT_EQ(lights::unpackLightPosition(A::lightFlashesForCameras[scene][i]),
                      i < 4 ? others[i] : scene0[i])
                << scene << " " << i;
    }
    // The flashes table has a fifth row that stays all zero.
    EXPECT_EQ(A::lightFlashesForCameras[4][0], 0) << "the other rows are never read";
}

// Sets 0-8 group the spot lights in threes and twos. Sets 9-13 and 17-20 group plain lights, and
// 14-16 group the truss lights. Sets 21 and 22 split the six-light plain sets into first and
// second halves, with alternating lights of 43-57. Sets 23-28 pair each half of sets 9-11 with the
// matching half of sets 18-20.
TEST_F(LightSceneTest, TheLightSets) {
    A::createSceneLights();
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back(i);
        return v;
    };
    const std::vector<int> expected[29] = {
        {0, 1, 2},
        {3, 4, 5},
        {6, 7, 8},
        {9, 10, 11},
        {12, 13, 14},
        {15, 16, 17},
        {18, 19, 20},
        {21, 22},
        {23, 24},
        range(25, 30),
        range(31, 36),
        range(37, 42),
        range(43, 57),
        range(58, 63),
        range(64, 68),
        range(69, 73),
        range(74, 78),
        range(79, 84),
        range(85, 90),
        range(91, 96),
        range(97, 102),
        {25, 26, 27, 31, 32, 33, 37, 38, 39, 85, 86, 87, 91,
         92, 93, 97, 98, 99, 43, 45, 47, 49, 51, 53, 55, 57},
        {28, 29, 30,  34,  35,  36, 40, 41, 42, 88, 89, 90, 94,
         95, 96, 100, 101, 102, 44, 46, 48, 50, 52, 54, 56},
        {25, 26, 27, 85, 86, 87},
        {28, 29, 30, 88, 89, 90},
        {31, 32, 33, 91, 92, 93},
        {34, 35, 36, 94, 95, 96},
        {37, 38, 39, 97, 98, 99},
        {40, 41, 42, 100, 101, 102},
    };
    for (int set = 0; set < 29; ++set)
        EXPECT_EQ(setLights(set), expected[set]) << "set " << set;
}

// The state is dirtied before the rebuild: all three programs run in state 5, every lightPos is
// 300 and a twinkle effect exists. createSceneLights must undo all of it. Venue 3 builds scene 2,
// hence the comparison with sceneLight(2, ...).
TEST_F(LightSceneTest, EveryLightIsLeftWhiteDarkAndOff) {
    A::matchVenue = 3;
    for (int p = 0; p < 3; ++p) {
        A::lightProgramRunning[p] = true;
        A::lightProgramState[p] = 5;
    }
    for (int light = 0; light < 111; ++light)
        A::lightPos[light] = 300;
    A::fxCreate(A::FX_TWINKLE_LIGHT_SET, 2, 9, -1, 300, 200, 0);
    A::createSceneLights();
    for (int light = 0; light < 111; ++light) {
        SCOPED_TRACE(light);
        EXPECT_FALSE(A::isLightOn[light]);
        EXPECT_EQ(hue(light), 129);
        EXPECT_EQ(row(light), 127);
        // Only lights 0-102 are scene lights; 103-110 exist in the arrays but stay unbuilt.
        if (light < 103) {
            EXPECT_EQ(A::lightPos[light], 0);
            EXPECT_EQ(A::isSpotLight[light], light < 25 || (light >= 64 && light < 79));
            // Every beam starts collapsed, with its first vertex at the light's position.
            EXPECT_TRUE(collapsed(light));
            const lights::SpotLight l = lights::sceneLight(2, light);
            EXPECT_EQ(beam(light, 0), (Vertex{l.position.x, l.position.y, l.position.z}));
            // A plain light keeps no floor points.
            EXPECT_EQ(A::lightLocAB[2 * light + 1],
                      A::isSpotLight[light] ? lights::packLightPosition(l.b) : 0);
        } else {
            // The camera flashes' lights are not made here.
            EXPECT_FALSE(A::isSpotLight[light]);
            EXPECT_EQ(A::lightLoc[light], 0);
        }
    }
    // Rebuilding stops every program and resets its state to 0.
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(A::lightProgramRunning[p]);
        EXPECT_EQ(A::lightProgramState[p], 0);
    }
    // Only the two crowd-flash effects of the scene.
    EXPECT_EQ(A::fxType[0], A::FX_CAMERA_FLASHES);
    EXPECT_EQ(A::fxType[1], A::FX_CAMERA_FLASHES);
    EXPECT_EQ(A::fxPar5[1], 4);
    for (int slot = 2; slot < A::FX_SLOTS; ++slot)
        EXPECT_EQ(A::fxType[slot], 0);
}

} // namespace

// The arena light layout (defaultpkg/match/LightLayout.h) against the rules it is
// authored to: the telling rows as given, lights 64-78 the same in every scene with
// fixed beams, the spot lights on the towers beside the entrance and the truss lights
// over the ring, scenes 1-3 differing from scene 0 in 31, 82 and 82 lights, the packed
// tables' record layout, and the packing itself over its whole range.

#include "defaultpkg/match/LightLayout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace defaultpkg::lights;

// Each row gives light 0 of one scene as authored: its position and its four beam points a to d.
// SCOPED_TRACE tags any mismatch with the scene number.
TEST(LightLayoutTest, TheTellingRowsAreAsGiven) {
    struct Row {
        int scene, light;
        LightPoint position, a, b, c, d;
    } rows[] = {
        {0, 0, {-1456, 1512, 712}, {-1096, 88, 1576}, {-1096, 88, 960}, {-1096, 88, 464}, {-1096, 88, -152}},
        {1, 0, {-1536, 1872, 496}, {-1096, 88, 1576}, {-1096, 88, 960}, {-1096, 88, 464}, {-1096, 88, -152}},
        {2,
         0,
         {-2008, 1624, 544},
         {-1024, 32, 1576},
         {-1024, 32, 960},
         {-1024, 168, 464},
         {-1024, 168, -152}},
        {3, 0, {-1944, 1496, 792}, {-1096, 88, 1576}, {-1096, 88, 960}, {-1096, 88, 464}, {-1096, 88, -152}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("scene " + std::to_string(r.scene));
        const SpotLight l = sceneLight(r.scene, r.light);
        EXPECT_EQ(l.position, r.position);
        EXPECT_EQ(l.a, r.a);
        EXPECT_EQ(l.b, r.b);
        EXPECT_EQ(l.c, r.c);
        EXPECT_EQ(l.d, r.d);
    }
    // Light 64 is the first truss light. In every scene it has the same position and only two
    // distinct floor points, with c repeating a and d repeating b.
    for (int scene = 0; scene < kSceneCount; ++scene) {
        const SpotLight l = sceneLight(scene, 64);
        EXPECT_EQ(l.position, (LightPoint{-296, 1312, -904}));
        EXPECT_EQ(l.a, (LightPoint{-208, 280, -296}));
        EXPECT_EQ(l.b, (LightPoint{-192, 280, 296}));
        EXPECT_EQ(l.c, l.a);
        EXPECT_EQ(l.d, l.b);
    }
    // Light 25 is the first plain light after the 25 spot lights, and light 79 is the first light
    // after the truss lights 64-78, so each pins a group boundary in scene 0.
    EXPECT_EQ(sceneLight(0, 25).position, (LightPoint{-1664, 1056, 872}));
    EXPECT_EQ(sceneLight(0, 79).position, (LightPoint{-1688, 496, 304}));
    // The crowd areas of the camera flashes.
    EXPECT_EQ(kCameraFlashAreas[0][0], (LightPoint{-1176, 576, -1816}));
    EXPECT_EQ(kCameraFlashAreas[0][7], (LightPoint{-648, 128, -760}));
    // For scenes 1-3, only area point 1 and points 4-7 are pinned here; points 4-7 are copied from
    // scene 0.
    for (int scene = 1; scene < kSceneCount; ++scene) {
        EXPECT_EQ(kCameraFlashAreas[std::size_t(scene)][1], (LightPoint{-1208, 576, -2120}));
        for (int corner = 4; corner < 8; ++corner)
            EXPECT_EQ(kCameraFlashAreas[std::size_t(scene)][std::size_t(corner)],
                      kCameraFlashAreas[0][std::size_t(corner)]);
    }
}

// Per scene, the 25 spot lights must lie in the box x -2080..-992, y 232..2376. The truss lights
// must hang at heights 1232..1312. Lights that isSpotLight rejects get a check of their beam
// points.
TEST(LightLayoutTest, WhereTheLightsHang) {
    for (int scene = 0; scene < kSceneCount; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        for (int light = 0; light < 25; ++light) {
            const LightPoint p = sceneLight(scene, light).position;
            EXPECT_TRUE(p.x >= -2080 && p.x <= -992 && p.y >= 232 && p.y <= 2376) << "spot light " << light;
        }
        for (int light = 64; light < 79; ++light) {
            const SpotLight l = sceneLight(scene, light);
            EXPECT_TRUE(l.position.y >= 1232 && l.position.y <= 1312) << "truss light " << light;
            EXPECT_EQ(l.c, l.a);
            EXPECT_EQ(l.d, l.b);
        }
        // A plain light has no beam, so its a and d both equal its position; b and c are not
        // checked for these.
        for (int light = 0; light < kSceneLights; ++light)
            if (!isSpotLight(light)) {
                const SpotLight l = sceneLight(scene, light);
                EXPECT_TRUE(l.a == l.position && l.d == l.position) << "plain light " << light;
            }
    }
}

// For each scene, counts the lights whose position or any beam point differs from scene 0's; scene
// 0 against itself gives 0.
TEST(LightLayoutTest, ScenesDifferFromSceneZeroInTheirCountOfLights) {
    const int expected[kSceneCount] = {0, 31, 82, 82};
    for (int scene = 0; scene < kSceneCount; ++scene) {
        int differing = 0;
        for (int light = 0; light < kSceneLights; ++light) {
            const SpotLight a = sceneLight(0, light), b = sceneLight(scene, light);
            const bool same =
                a.position == b.position && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
            differing += same ? 0 : 1;
            // The truss lights must match scene 0 in every scene, so they never add to the count.
            if (light >= 64 && light < 79) {
                EXPECT_TRUE(same) << "scene " << scene << ", truss light " << light;
            }
        }
        EXPECT_EQ(differing, expected[scene]) << "scene " << scene;
    }
}

TEST(LightLayoutTest, TablesHoldTheRecordsInTheirOrder) {
    for (int scene = 0; scene < kSceneCount; ++scene) {
        const std::array<std::int32_t, kSceneTableLength> table = packedSceneTable(scene);
        // A spot-light record is five ints (position, a, b, c, d) and a plain light's is one. So
        // light 25 starts at 5*25 = 125, light 64 at 125 + 39 = 164, light 79 at 164 + 15*5 = 239
        // and light 102 at 239 + 23 = 262, which makes a table of 263 ints.
        auto at = [&](int light) {
            // Ints before the light's record: five per spot light, one per plain light.
            return light <= 25   ? 5 * light
                   : light <= 64 ? 125 + (light - 25)
                   : light <= 79 ? 164 + 5 * (light - 64)
                                 : 239 + (light - 79);
        };
        // These are the first and last light of each group, where a wrong offset in the table
        // would show first.
        for (int light : {0, 24, 25, 63, 64, 78, 79, 102}) {
            const SpotLight l = sceneLight(scene, light);
            const std::size_t i = static_cast<std::size_t>(at(light));
            EXPECT_EQ(unpackLightPosition(table[i]), l.position) << "light " << light;
            if (isSpotLight(light)) {
                // The fifth int of a spot record is d, which confirms the record's length and
                // field order.
                EXPECT_EQ(unpackLightPosition(table[i + 4]), l.d) << "light " << light;
            }
        }
        EXPECT_EQ(at(102) + 1, kSceneTableLength);
    }
    // Scene 0, light 0 as packed ints.
    EXPECT_EQ(packedSceneTable(0)[0], packLightPosition({-1456, 1512, 712}));
    // Each coordinate takes ten bits as a multiple of 8: x in the lowest bits, y from bit 10 and z
    // from bit 20. Bit 0x200 marks a negative value and the low nine bits hold its magnitude over
    // 8. Here 712/8 = 89 = 0x059, 1512/8 = 189 = 0x0BD, and -1456 gives 0x200 | 182.
    EXPECT_EQ(packLightPosition({-1456, 1512, 712}), 0x059 << 20 | 0x0BD << 10 | (0x200 | 0x0B6));
}

TEST(LightLayoutTest, PackedPositionsRoundTripOverTheWholeRange) {
    // Every multiple of 8 up to 4088 = 511*8, the largest nine-bit magnitude, must round-trip in
    // each field alone and in all three with mixed signs. ASSERT stops at the first failure rather
    // than flooding the output.
    for (std::int32_t v = -4088; v <= 4088; v += 8) {
        const LightPoint points[] = {{v, 0, 0}, {0, v, 0}, {0, 0, v}, {v, -v, v}};
        for (const LightPoint& p : points)
            ASSERT_EQ(unpackLightPosition(packLightPosition(p)), p) << v;
    }
    // -8 is the smallest negative step: the sign bit plus magnitude 1 in x's bits.
    EXPECT_EQ(packLightPosition({-8, 0, 0}), 0x201);
    EXPECT_EQ(packLightPosition({0, 0, -4088}), (0x200 | 511) << 20);
}

} // namespace

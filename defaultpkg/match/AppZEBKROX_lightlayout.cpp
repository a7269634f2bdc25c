// The arena lights of a match: the venue's light scene, the four scenes' tables of
// packed positions from the authored layout (LightLayout.h) with their crowd areas for
// the camera flashes, the 29 light sets the light programs drive, and building the
// lights 0-102 of the scene. Lights 103-110 are the camera flashes' own, placed by
// them frame by frame.

#include <array>
#include <initializer_list>

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// Venues with a light scene of their own; every other venue has scene 0.
constexpr std::int32_t VENUE_OF_SCENE_1 = 4;
constexpr std::int32_t VENUE_OF_SCENE_2 = 3;
constexpr std::int32_t VENUE_OF_SCENE_3 = 5;

constexpr std::int32_t SCENE_LIGHTS = lights::kSceneLights;
constexpr std::int32_t SPOT_RECORD = 5; // position, A, B, C, D

// The lights of each set in the order set operations visit them; the same in every
// scene. 0-8 the spot lights beside the entrance by three (7 and 8 by two), 9-11 the
// light wall on the +z side two rows each, 12 the stage front, 13 and 17 the pylons,
// 14-16 the truss over the ring, 18-20 the light wall on the -z side; 21 and 22 every
// other row of both walls with every other light of the stage front, 23-28 one row of
// each wall together.
constexpr std::array<std::initializer_list<std::int32_t>, A::LIGHT_SETS> LIGHT_SET_TABLE = {{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8},
    {9, 10, 11},
    {12, 13, 14},
    {15, 16, 17},
    {18, 19, 20},
    {21, 22},
    {23, 24},
    {25, 26, 27, 28, 29, 30},
    {31, 32, 33, 34, 35, 36},
    {37, 38, 39, 40, 41, 42},
    {43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57},
    {58, 59, 60, 61, 62, 63},
    {64, 65, 66, 67, 68},
    {69, 70, 71, 72, 73},
    {74, 75, 76, 77, 78},
    {79, 80, 81, 82, 83, 84},
    {85, 86, 87, 88, 89, 90},
    {91, 92, 93, 94, 95, 96},
    {97, 98, 99, 100, 101, 102},
    {25, 26, 27, 31, 32, 33, 37, 38, 39, 85, 86, 87, 91, 92, 93, 97, 98, 99, 43, 45, 47, 49, 51, 53, 55, 57},
    {28, 29, 30, 34, 35, 36, 40, 41, 42, 88, 89, 90, 94, 95, 96, 100, 101, 102, 44, 46, 48, 50, 52, 54, 56},
    {25, 26, 27, 85, 86, 87},
    {28, 29, 30, 88, 89, 90},
    {31, 32, 33, 91, 92, 93},
    {34, 35, 36, 94, 95, 96},
    {37, 38, 39, 97, 98, 99},
    {40, 41, 42, 100, 101, 102},
}};

std::int32_t sceneOfVenue(std::int32_t venue) {
    switch (venue) {
    case VENUE_OF_SCENE_1:
        return 1;
    case VENUE_OF_SCENE_2:
        return 2;
    case VENUE_OF_SCENE_3:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void AppZEBKROX::getLightLocations() {
    static constexpr std::array<std::array<std::int32_t, lights::kSceneTableLength>, lights::kSceneCount>
        tables = {lights::packedSceneTable(0), lights::packedSceneTable(1), lights::packedSceneTable(2),
                  lights::packedSceneTable(3)};
    for (std::int32_t scene = 0; scene < lights::kSceneCount; ++scene) {
        const auto& source = tables[static_cast<std::size_t>(scene)];
        Array<std::int32_t> table = Array<std::int32_t>::create(lights::kSceneTableLength);
        for (std::int32_t i = 0; i < lights::kSceneTableLength; ++i)
            table[i] = source[static_cast<std::size_t>(i)];
        lightLocations[scene] = table;

        const auto& corners = lights::kCameraFlashAreas[static_cast<std::size_t>(scene)];
        Array<std::int32_t> flashes = Array<std::int32_t>::create(static_cast<std::int32_t>(corners.size()));
        for (std::int32_t i = 0; i < flashes->length; ++i)
            flashes[i] = lights::packLightPosition(corners[static_cast<std::size_t>(i)]);
        lightFlashesForCameras[scene] = flashes;
    }
}

void AppZEBKROX::createSceneLights() {
    SCENE = sceneOfVenue(matchVenue);
    getLightLocations();
    const Array<std::int32_t>& table = lightLocations[SCENE];
    std::int32_t at = 0;
    for (std::int32_t light = 0; light < SCENE_LIGHTS; ++light) {
        if (lights::isSpotLight(light)) {
            createSceneLight(light, table[at], table[at + 1], table[at + 2], table[at + 3], table[at + 4],
                             true);
            at += SPOT_RECORD;
        } else {
            createSceneLight(light, table[at], 0, 0, 0, 0, false);
            at += 1;
        }
    }
    for (std::int32_t s = 0; s < LIGHT_SETS; ++s) {
        const std::initializer_list<std::int32_t>& members = LIGHT_SET_TABLE[static_cast<std::size_t>(s)];
        Array<std::int32_t> set = Array<std::int32_t>::create(static_cast<std::int32_t>(members.size()));
        std::int32_t i = 0;
        for (std::int32_t light : members)
            set[i++] = light;
        lightSets[s] = set;
    }
    resetSceneLightEffects();
    for (std::int32_t light = 0; light < LIGHT_COUNT; ++light) {
        setSceneLightColor(light, 0xFFFFFF, true);
        setSceneLightBrightness(light, 0);
        turnSceneLightOff(light);
    }
    for (std::int32_t program = 0; program < 3; ++program) {
        lightProgramRunning[program] = false;
        lightProgramState[program] = 0;
    }
}

} // namespace defaultpkg

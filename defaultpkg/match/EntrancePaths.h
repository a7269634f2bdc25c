#pragma once
// The paths the entering wrestlers walk in the entrance cut scenes, as points (x, y,
// height) in units of 128 match units (x and y on the floor, height up; the entrance is
// on the -x side, the ring floor 124 high). Shared by the game's entrance states and
// the bundle builder, which checks that the stage model has a walking surface under
// every path; it includes nothing of the runtime (the locators are CLocators' numbers).
//
// Cut-scene type 0 walks states 2 (the arena's three entrance locators, then the pose
// point at the top of the catwalk), 8 (along the catwalk), 9 (down the ramp), 10 (down
// the steps to the ring) and 12 (into place in the ring); type 1 starts at state 9 on
// the floor. State 0 places the first wrestler on the first locator and the announcer in
// the ring's centre.

#include <array>
#include <cstdint>

#include "defaultpkg/ConstantHolders.h"

namespace defaultpkg::entrance {

struct PathPoint {
    std::int32_t x = 0, y = 0, height = 0;
    constexpr bool operator==(const PathPoint&) const = default;
};

// A packed locator: x in bits 0-9, height in bits 10-19, y in bits 20-29, each a 9-bit
// magnitude / 8 with its top bit the sign (set = negative).
constexpr PathPoint decodeLocator(std::int32_t packed) {
    auto field = [](std::int32_t bits) { return (bits & 512 ? -1 : 1) * ((bits & 511) << 3); };
    return {field(packed), field(packed >> 20), field(packed >> 10)};
}

// The arena sets of entrance locators.
enum class LocatorSet : std::uint8_t { Krox, Mx, Kv, Bd };

constexpr std::array<PathPoint, 3> entranceLocators(LocatorSet set) {
    using L = CLocators;
    switch (set) {
    case LocatorSet::Mx:
        return {decodeLocator(L::LOCATOR_ENTRANCE_ENTER1_MX_KROX_TRANSLATE_I),
                decodeLocator(L::LOCATOR_ENTRANCE_ENTER2_MX_KROX_TRANSLATE_I),
                decodeLocator(L::LOCATOR_ENTRANCE_ENTER3_MX_KROX_TRANSLATE_I)};
    case LocatorSet::Kv:
        return {decodeLocator(L::LOCATOR_ENTRANCE_ENTER1_KV_KROX_TRANSLATE_I),
                decodeLocator(L::LOCATOR_ENTRANCE_ENTER2_KV_KROX_TRANSLATE_I),
                decodeLocator(L::LOCATOR_ENTRANCE_ENTER3_KV_KROX_TRANSLATE_I)};
    case LocatorSet::Bd:
        return {decodeLocator(L::LOCATOR_ENTRANCE_ENTER1_BD_KROX_TRANSLATE_I),
                decodeLocator(L::LOCATOR_ENTRANCE_ENTER2_BD_KROX_TRANSLATE_I),
                decodeLocator(L::LOCATOR_ENTRANCE_ENTER3_BD_KROX_TRANSLATE_I)};
    case LocatorSet::Krox:
        break;
    }
    return {decodeLocator(L::LOCATOR_ENTRANCE_ENTER1_KROX_TRANSLATE_I),
            decodeLocator(L::LOCATOR_ENTRANCE_ENTER2_KROX_TRANSLATE_I),
            decodeLocator(L::LOCATOR_ENTRANCE_ENTER3_KROX_TRANSLATE_I)};
}

// The light scene of a venue (0-6) and the locator set of its arena: scene 0 the plain
// set, except venue 6 (the training gym), which has the KV set; scene 1 BD, 2 KV, 3 MX.
constexpr int sceneOfVenue(int venue) {
    return venue == 3 ? 2 : venue == 4 ? 1 : venue == 5 ? 3 : 0;
}
constexpr LocatorSet locatorSet(int scene, int venue) {
    switch (scene) {
    case 1:
        return LocatorSet::Bd;
    case 2:
        return LocatorSet::Kv;
    case 3:
        return LocatorSet::Mx;
    default:
        return venue == 6 ? LocatorSet::Kv : LocatorSet::Krox;
    }
}
constexpr LocatorSet locatorSetOfVenue(int venue) {
    return locatorSet(sceneOfVenue(venue), venue);
}

// State 0: the announcer's one point in the ring's centre (the first wrestler's is the
// first locator of the arena's set).
constexpr PathPoint kAnnouncerPoint = {0, 0, 124};

// The pose point at the top of the catwalk, where state 2 ends and state 8 starts.
constexpr PathPoint kPosePoint = {-1546, 0, 226};

// State 2: the three locators, then the pose point.
constexpr std::array<PathPoint, 4> appearancePath(LocatorSet set) {
    const std::array<PathPoint, 3> l = entranceLocators(set);
    return {l[0], l[1], l[2], kPosePoint};
}

// State 8: along the catwalk to its end.
constexpr std::array<PathPoint, 3> kCatwalkPath = {
    {kPosePoint, {-1360, 0, 226}, {-1140, 0, CLocators::LOCATOR_CATWALK_END_TRANSLATE_Y_I}}};

// State 9: down the ramp; type 1 walks it on the floor.
constexpr std::array<PathPoint, 2> rampPath(int cutSceneType) {
    using L = CLocators;
    const bool floor = cutSceneType == 1;
    return {
        {{-1140, 0, floor ? L::LOCATOR_STAGE_ENTER2_TRANSLATE_Y_I : L::LOCATOR_CATWALK_END_TRANSLATE_Y_I},
         {-779, 0, floor ? L::LOCATOR_STAGE_ENTER2_TRANSLATE_Y_I : L::LOCATOR_STAGE_ENTER0_TRANSLATE_Y_I}}};
}

// State 10: down the steps to the ring; type 1 on the floor.
constexpr std::array<PathPoint, 3> toRingPath(int cutSceneType) {
    using L = CLocators;
    const bool floor = cutSceneType == 1;
    return {
        {{-779, 0, floor ? L::LOCATOR_STAGE_ENTER2_TRANSLATE_Y_I : L::LOCATOR_STAGE_ENTER0_TRANSLATE_Y_I},
         {-545, -30, floor ? L::LOCATOR_STAGE_ENTER2_TRANSLATE_Y_I : L::LOCATOR_STAGE_ENTER1_TRANSLATE_Y_I},
         {-392, -30, 0}}};
}

// State 12: into place in the ring, for the player entering, the opponent entering
// first and the opponent entering second (round the player).
constexpr std::array<PathPoint, 2> kRingPathPlayer = {{{-261, 0, 124}, {-124, 0, 124}}};
constexpr std::array<PathPoint, 2> kRingPathOpponentFirst = {{{-261, 0, 124}, {115, 0, 124}}};
constexpr std::array<PathPoint, 3> kRingPathOpponentSecond = {
    {{-261, 0, 124}, {-124, -150, 124}, {115, 0, 124}}};

// Every path a cut scene of `cutSceneType` (0 or 1) walks in an arena with `set`, each
// with the state that walks it, for checks over all of them (type 1 skips states 2-8).
struct EntrancePath {
    int state = 0;
    std::array<PathPoint, 4> points{};
    int count = 0;
};
struct EntrancePaths {
    std::array<EntrancePath, 9> paths{};
    int count = 0;
};

constexpr EntrancePaths entrancePaths(LocatorSet set, int cutSceneType) {
    EntrancePaths all;
    auto add = [&all](int state, const auto& points) {
        EntrancePath& p = all.paths[static_cast<std::size_t>(all.count++)];
        p.state = state;
        for (const PathPoint& point : points)
            p.points[static_cast<std::size_t>(p.count++)] = point;
    };
    add(0, std::array<PathPoint, 1>{entranceLocators(set)[0]});
    add(0, std::array<PathPoint, 1>{kAnnouncerPoint});
    if (cutSceneType != 1) {
        add(2, appearancePath(set));
        add(8, kCatwalkPath);
    }
    add(9, rampPath(cutSceneType));
    add(10, toRingPath(cutSceneType));
    add(12, kRingPathPlayer);
    add(12, kRingPathOpponentFirst);
    add(12, kRingPathOpponentSecond);
    return all;
}

} // namespace defaultpkg::entrance

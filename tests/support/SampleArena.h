#pragma once
// The arena of the built sample bundle loaded by the game's own loaders, for GL tests
// on SampleGameGLTest (whose files backend reads the bundle): the engine, a venue's
// stage textures with the lightmap and the beams' appearance, and a roster look on a
// wrestler with its texture built by the character loaders.
//
//     ASSERT_TRUE(testing_support::loadSampleEngine());
//     testing_support::loadSampleVenue(0);
//     testing_support::dressFromRoster(*A::player, 0);

#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"

namespace testing_support {

// Work calls of a stepped loader until it reports nothing missing (at most 1000).
template <class Load> void loadToEnd(Load load) {
    for (int i = 0; i < 1000 && load(true) > 0; ++i) {
    }
}

// True when every engine object came.
inline bool loadSampleEngine() {
    using A = defaultpkg::AppZEBKROX;
    loadToEnd(A::loadEngine);
    return A::m3gWorld && A::m3gStage && A::m3gStageAlpha && A::m3gCharacter && A::m3gAnims && A::m3gWeapon;
}

// The venue's stage as a match's load leaves it; the stage alpha is built again when
// the venue's group differs, as the loading view's set-up has it.
inline void loadSampleVenue(std::int32_t venue) {
    using A = defaultpkg::AppZEBKROX;
    A::matchVenue = venue;
    if (A::stageAlphaKey(venue) != A::m3gLoadedStageAlpha)
        A::m3gStageAlphaAppearance = nullptr;
    loadToEnd(A::loadStage);
}

// Roster look `entry` (0-16) on a wrestler: its piece list, submeshes and scale, and
// its texture built anew.
inline void dressFromRoster(defaultpkg::Wrestler& w, std::int32_t entry) {
    using A = defaultpkg::AppZEBKROX;
    const auto header = A::CHARACTERS[2 * entry];
    w.texturePieces = A::CHARACTERS[2 * entry + 1];
    w.submeshMask = header[0];
    w.characterValue = header[1];
    w.visible = true;
    if (w.isPlayer) {
        A::m3gCharacter1Texture = nullptr;
        loadToEnd(A::loadCharacter1);
    } else {
        A::m3gCharacter2Texture = nullptr;
        loadToEnd(A::loadCharacter2);
    }
}

} // namespace testing_support

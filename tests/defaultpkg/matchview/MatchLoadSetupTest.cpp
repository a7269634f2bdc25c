// The loading view's set-up before a match (operation 124): from the state a previous
// match's load left (every texture built, its keys written), what a change of
// wrestlers, venue or cut scene releases, who the extra cut-scene character becomes,
// and the loading bar's addition that the three loaders count for what is missing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/ArenaTest.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::m3g::Appearance;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Texture2D;

// The two values additionalModelPieces is expected to take; each case compares it with kHadrik to
// choose the texture table that additionalModelTextures must point at.
constexpr std::int32_t kHadrik = 0x10116808, kSuitman = 0x1011C108;

// Copies the values in order into a new array of the same length, used as a wrestler's
// texturePieces; pieces({2, -1, 11, -1}) gives four entries.
ArrayReference<std::int32_t> pieces(std::initializer_list<std::int32_t> values) {
    auto list = ArrayReference<std::int32_t>::create(static_cast<std::int32_t>(values.size()));
    std::int32_t i = 0;
    for (std::int32_t v : values)
        list[i++] = v;
    return list;
}

// Only the pointer's identity matters here: the tests compare textures by address, never by
// pixels.
Reference<Texture2D> texture() {
    return new Texture2D(new Image2D(Image2D::RGB, 1, 1));
}

// Each case starts from loaded(), so the hook_initLoadGame under test always meets the keys and
// resources that a finished previous load left behind.
class MatchLoadSetupTest : public testing_support::ArenaTest {
protected:
    using A = defaultpkg::AppZEBKROX;

    // What the previous match's load left for `venue` and `scene`: the set-up, then
    // every texture built as the loaders build them.
    void loaded(std::int32_t venue, std::int32_t scene) {
        // Clearing every held resource first makes this load start from nothing, so nothing from
        // the previous case leaks into the next.
        A::m3gCharacter1Texture = A::m3gCharacter2Texture = A::m3gAdditionalModelTexture = nullptr;
        A::m3gStageAlphaAppearance = nullptr;
        A::additionalModelPieces = 0;
        A::additionalModelTextures = nullptr;
        A::matchVenue = venue;
        A::currentCutScene = scene;
        // Six entries, the last a tint; the changed-tint case alters index 5 and expects the
        // player's texture released, so that entry feeds the key.
        A::player->texturePieces = pieces({0, -1, 9, -1, 20, 0x112233});
        A::opponent->texturePieces = pieces({2, -1, 11, -1});
        A::Instance->hook_initLoadGame();
        // Without build() the keys stay unwritten and the second call would see every resource
        // missing.
        build();
    }
    // Stands in for the three loaders: each resource is created only while null, and its key is
    // written only then, so after a partial release only what was released gets a fresh key.
    static void build() {
        A::m3gLoadedStage = A::matchVenue;
        if (!A::m3gStageAlphaAppearance) {
            A::m3gStageAlphaAppearance = new Appearance();
            A::m3gLoadedStageAlpha = A::stageAlphaKey(A::matchVenue);
        }
        if (!A::m3gLightmapAppearance)
            A::m3gLightmapAppearance = new Appearance();
        if (!A::m3gCharacter1Texture) {
            A::m3gCharacter1Texture = texture();
            // The key is taken from the list as it stands now; a later change to texturePieces
            // leaves it stale, which is what the next set-up must notice.
            A::m3gLoadedCharacter1Texture = A::calculateChecknum(A::player->texturePieces);
        }
        if (!A::m3gCharacter2Texture) {
            A::m3gCharacter2Texture = texture();
            A::m3gLoadedCharacter2Texture = A::calculateChecknum(A::opponent->texturePieces);
        }
        if (!A::m3gAdditionalModelTexture)
            A::m3gAdditionalModelTexture = texture();
    }
};

TEST_F(MatchLoadSetupTest, WhatANewMatchReleasesAndAdds) {
    struct Case {
        const char* name;
        int fromVenue, fromScene;
        void (*change)();
        // Each flag says whether that resource must be null after the second set-up.
        bool player, opponent, stageAlpha, extra; // released
        int addition;
        int extraPieces;
    };
    // Additions: a character 15 per piece pair + 15, the stage texture of a new venue
    // 15, the stage alpha 20, the extra character's texture 15 x (9 pairs + 1).
    const Case cases[] = {
        {"the same match again", 1, 0, [] {}, false, false, false, false, 0, kSuitman},
        {"a player without a piece list", 1, 0, [] { A::player->texturePieces = nullptr; }, true, false,
         false, false, 15, kSuitman},
        {"another opponent", 1, 0,
         [] {
             // Three piece pairs, so the addition is 3 × 15 + 15 = 60; the player with no list
             // gives 0 × 15 + 15 = 15.
             A::opponent->texturePieces = pieces({3, -1, 12, -1, 14, -1});
         },
         false, true, false, false, 60, kSuitman},
        {"a changed tint of the same pieces", 1, 0, [] { A::player->texturePieces[5] = 0x112234; }, true,
         false, false, false, 60, kSuitman},
        {"venue 0 to 2", 0, 0, [] { A::matchVenue = 2; }, false, false, false, true, 15 + 150, kSuitman},
        {"venue 1 to 0", 1, 0, [] { A::matchVenue = 0; }, false, false, false, true, 15 + 150, kSuitman},
        {"venue 2 to 5", 2, 0, [] { A::matchVenue = 5; }, false, false, true, true, 15 + 20 + 150, kSuitman},
        {"venue 2 to 3", 2, 0, [] { A::matchVenue = 3; }, false, false, true, true, 15 + 20 + 150, kSuitman},
        {"venue 3 to 4", 3, 0, [] { A::matchVenue = 4; }, false, false, false, true, 15 + 150, kSuitman},
        {"into the title band", 1, 0, [] { A::currentCutScene = 14; }, false, false, false, true, 150,
         kHadrik},
        {"within the title band", 1, 14, [] { A::currentCutScene = 28; }, false, false, false, false, 0,
         kHadrik},
        {"within, at another venue", 1, 20, [] { A::matchVenue = 0; }, false, false, false, false, 15,
         kHadrik},
        {"out of the title band", 1, 28, [] { A::currentCutScene = 29; }, false, false, false, true, 150,
         kSuitman},
    };
    // loaded() is rerun for every case, so one case's change never reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loaded(c.fromVenue, c.fromScene);
        // Only elements 0 and 2 are compared below, to prove that a kept resource is the same
        // object and was not rebuilt.
        const auto held = std::make_tuple(A::m3gCharacter1Texture, A::m3gCharacter2Texture,
                                          A::m3gStageAlphaAppearance, A::m3gAdditionalModelTexture);
        c.change();
        // The call under test, run after the change on top of the previous load's state.
        A::Instance->hook_initLoadGame();
        EXPECT_EQ(A::m3gCharacter1Texture == nullptr, c.player);
        EXPECT_EQ(A::m3gCharacter2Texture == nullptr, c.opponent);
        EXPECT_EQ(A::m3gStageAlphaAppearance == nullptr, c.stageAlpha);
        EXPECT_EQ(A::m3gAdditionalModelTexture == nullptr, c.extra);
        if (!c.player) {
            EXPECT_EQ(A::m3gCharacter1Texture, std::get<0>(held));
        }
        if (!c.stageAlpha) {
            EXPECT_EQ(A::m3gStageAlphaAppearance, std::get<2>(held));
        }
        EXPECT_EQ(A::progressBarAdd, c.addition);
        EXPECT_EQ(A::additionalModelPieces, c.extraPieces);
        // The table follows the piece value: kHadrik selects hadrikModelTextures, the other value
        // suitmanModelTextures.
        EXPECT_EQ(A::additionalModelTextures,
                  c.extraPieces == kHadrik ? A::hadrikModelTextures : A::suitmanModelTextures);
    }
}

// The suit takes the venue's tint in the shared recipe itself; at the same venue
// nothing is rebuilt.
TEST_F(MatchLoadSetupTest, TheSuitTakesTheVenuesTint) {
    // One tint per venue 0 to 6; venue 9 lies past the table and expects 0 at index 13.
    const std::int32_t tints[] = {0xB21412, 0x6581EA, 0x624186, 0x307672, 0x446F88, 0xF07405, 0xA69D93};
    loaded(0, 0);
    // 3 and 5 appear twice in a row, so the same-venue path, which releases nothing, is exercised
    // between changes.
    for (int venue : {3, 3, 6, 1, 5, 5, 2, 4, 0, 9}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        // Taken before matchVenue is overwritten; afterwards the comparison would always hold.
        const bool same = venue == A::matchVenue;
        A::matchVenue = venue;
        A::Instance->hook_initLoadGame();
        const std::int32_t tint = venue < 7 ? tints[venue] : 0;
        EXPECT_EQ(A::suitmanModelTextures[13], tint);
        EXPECT_EQ(A::additionalModelTextures, A::suitmanModelTextures);
        // Only a change of venue releases the extra character's texture, even though the tint is
        // rewritten every time.
        EXPECT_EQ(A::m3gAdditionalModelTexture == nullptr, !same);
        // Rebuilds what was released, so the next venue is compared against a complete load.
        build();
    }
}

} // namespace

// The set-up of the loading view before a match (operation 124): which textures the
// last match or a menu preview left can serve this one, which go, who the extra
// cut-scene character is, and how much the loaders still have to build. A texture
// released here is null until the view's loaders rebuild it; each of them builds
// only what is missing.

#include "defaultpkg/matchview/MatchViewLocal.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Texture2D.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

// The extra character's submeshes: the trainer of the title events, the suited
// official of every other scene.
constexpr std::int32_t HADRIK_PIECES = 0x10116808;
constexpr std::int32_t SUITMAN_PIECES = 0x1011C108;
constexpr std::int32_t FIRST_TITLE_SCENE = CutScene::SUMMER_FIRST_MATCH;
constexpr std::int32_t LAST_TITLE_SCENE = CutScene::WINTER_TITLE_LOST;
// The suit's tint: the seventh piece's tint entry of the recipe.
constexpr std::int32_t SUIT_TINT_ENTRY = 13;
constexpr std::int32_t SUIT_TINTS[] = {0xB21412, 0x6581EA, 0x624186, 0x307672, 0x446F88, 0xF07405, 0xA69D93};

std::int32_t suitTint(std::int32_t venue) {
    return venue >= 0 && venue < static_cast<std::int32_t>(std::size(SUIT_TINTS)) ? SUIT_TINTS[venue] : 0;
}

// The texture stays only when it was built from the wrestler's own piece list.
void keepOrRelease(const A::Ref<Wrestler>& wrestler, std::int64_t key, A::Ref<A::Texture2D>& texture) {
    const bool same = wrestler != nullptr && wrestler->texturePieces != nullptr &&
                      A::calculateChecknum(wrestler->texturePieces) == key;
    if (!same)
        texture = nullptr;
}

} // namespace

void AppZEBKROX::hook_initLoadGame() {
    keepOrRelease(player, m3gLoadedCharacter1Texture, m3gCharacter1Texture);
    keepOrRelease(opponent, m3gLoadedCharacter2Texture, m3gCharacter2Texture);

    if (stageAlphaKey(matchVenue) != m3gLoadedStageAlpha && m3gStageAlphaAppearance != nullptr)
        m3gStageAlphaAppearance = nullptr;

    if (currentCutScene >= FIRST_TITLE_SCENE && currentCutScene <= LAST_TITLE_SCENE) {
        if (additionalModelPieces != HADRIK_PIECES) {
            m3gAdditionalModelTexture = nullptr;
            additionalModelPieces = HADRIK_PIECES;
            additionalModelTextures = hadrikModelTextures;
        }
    } else {
        const std::int32_t tint = suitTint(matchVenue);
        const bool dressed = additionalModelPieces == SUITMAN_PIECES && additionalModelTextures != nullptr &&
                             additionalModelTextures->length > SUIT_TINT_ENTRY &&
                             additionalModelTextures[SUIT_TINT_ENTRY] == tint;
        if (!dressed) {
            additionalModelPieces = SUITMAN_PIECES;
            additionalModelTextures = suitmanModelTextures;
            // The shared recipe itself takes the venue's tint.
            suitmanModelTextures[SUIT_TINT_ENTRY] = tint;
            m3gAdditionalModelTexture = nullptr;
        }
    }

    setProgressBarAdd(loadStage(false) + loadCharacter1(false) + loadCharacter2(false));
}

} // namespace defaultpkg

// The two match characters share the engine's character mesh; what tells them apart
// is a 256 x 256 texture built from each one's TexturePieceList, one pair per loader
// step (custom resources 11 and 12), and cached under the CRC of that list, and the
// submeshes each shows. Also the wrestler menus' preview set-up and the extra
// cut-scene character who takes the opponent's place for a scene.
//
// A wrestler without a piece list (the tutorial's, a created one with no look yet)
// counts as an empty list: one step, a black texture.

#include <cstring>
#include <utility>

#include "defaultpkg/match/MatchLocal.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Texture2D;

constexpr std::int32_t SIZE = 256;
constexpr std::int32_t TEXTURE_STEP = 15;
constexpr std::int32_t PREVIEW_CAMERA_Y = 100, PREVIEW_CAMERA_DISTANCE = 250, PREVIEW_CAMERA_ANGLE = 200,
                       PREVIEW_LOOK_AT_Y = 100;

// The key of a texture built from `list`.
std::int64_t keyOf(const A::Array<std::int32_t>& list) {
    return A::calculateChecknum(list ? list : A::Array<std::int32_t>::create(0));
}

void wear(const A::Ref<Texture2D>& texture, std::int32_t mask) {
    if (A::m3gCharacterApp)
        A::m3gCharacterApp->setTexture(0, texture);
    showSubmeshes(A::m3gCharacter.get(), mask, A::m3gCharacterApp);
}

// The stepped loader of one character's texture.
std::int32_t loadCharacterTexture(std::int32_t step, Wrestler& wrestler, A::Ref<Texture2D>& texture,
                                  std::int64_t& key) {
    SteppedLoad load(step);
    load.piece(
        texture == nullptr, TEXTURE_STEP * (texturePairs(wrestler.texturePieces) + 1), TEXTURE_STEP, [&] {
            A::Ref<Image2D> image = characterTextureStep(wrestler.texturePieces, wrestler.skipKneePads);
            if (image == nullptr)
                return;
            key = keyOf(wrestler.texturePieces);
            texture = new Texture2D(image);
            texture->setBlending(Texture2D::FUNC_REPLACE);
            texture->setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR);
            wear(texture, wrestler.submeshMask);
        });
    return load.result();
}

} // namespace

std::int32_t texturePairs(const com::velmora::memory::ArrayReference<std::int32_t>& list) {
    return list ? list->length / 2 : 0;
}

com::velmora::memory::Reference<Image2D>
characterTextureStep(const com::velmora::memory::ArrayReference<std::int32_t>& list, bool skipKneePads) {
    const std::int32_t pairs = texturePairs(list);
    if (!A::characterTextureLoaded) {
        A::characterTextureLoaded = true;
        A::initTexturePieces(A::CHARACTER_TEXTURE_M3G, false, SIZE);
        A::skipKneePads = skipKneePads;
        // Pieces cover an RGB texture; with none, what the buffer held would show.
        if (pairs == 0)
            std::memset(A::textureBuffer->elements, 0, SIZE * SIZE * 3);
    } else if (A::texturePieceIndex < 2 * pairs) {
        A::loadTexturePiece(list[A::texturePieceIndex], list[A::texturePieceIndex + 1]);
        A::texturePieceIndex += 2;
    }
    if (A::texturePieceIndex < 2 * pairs)
        return nullptr;
    A::characterTextureLoaded = false;
    return new Image2D(Image2D::RGB, SIZE, SIZE, A::textureBuffer);
}

std::int32_t AppZEBKROX::loadM3GCharacter1(std::int32_t step) {
    return loadCharacterTexture(step, *player, m3gCharacter1Texture, m3gLoadedCharacter1Texture);
}

std::int32_t AppZEBKROX::loadM3GCharacter2(std::int32_t step) {
    return loadCharacterTexture(step, *opponent, m3gCharacter2Texture, m3gLoadedCharacter2Texture);
}

std::int32_t AppZEBKROX::loadCharacter1(bool work) {
    const std::int32_t step = work ? 0 : 1;
    return loadM3GCharacter1(step) - step;
}

std::int32_t AppZEBKROX::loadCharacter2(bool work) {
    const std::int32_t step = work ? 0 : 1;
    return loadM3GCharacter2(step) - step;
}

void AppZEBKROX::execute_loadCharacter1() {
    if (loadCharacter1(true) > 0)
        _forceCustomResourceReload = true;
}

void AppZEBKROX::execute_loadCharacter2() {
    if (loadCharacter2(true) > 0)
        _forceCustomResourceReload = true;
}

void AppZEBKROX::initLoadCharacter() {
    if (player->texturePieces && calculateChecknum(player->texturePieces) == m3gLoadedCharacter1Texture)
        wear(m3gCharacter1Texture, player->submeshMask);
    else
        m3gCharacter1Texture = nullptr;
    cawCameraY = PREVIEW_CAMERA_Y;
    cawCameraDistance = PREVIEW_CAMERA_DISTANCE;
    cawCameraAngle = PREVIEW_CAMERA_ANGLE;
    cawLookAtY = PREVIEW_LOOK_AT_Y;
    setProgressBarAdd(loadCharacter1(false));
}

void AppZEBKROX::switchSecondaryCharacter() {
    additionalModelSwitched = !additionalModelSwitched;
    std::swap(opponent->submeshMask, additionalModelPieces);
    std::swap(opponent->characterValue, additionalModelScale);
    std::swap(m3gCharacter2Texture, m3gAdditionalModelTexture);
}

// The threads never run here: every load is a step of the main loop.
void AppZEBKROX::runThread_CharacterModelLoader() {}

} // namespace defaultpkg

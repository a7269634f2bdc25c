// The stage for the venue of the match (custom resource 10): the stage texture from
// the venue's pieces, the stage-alpha texture with the lightmap, the light beams'
// appearance, and the extra cut-scene character's texture when a scene asks for one,
// as the pieces of a stepped loader (SteppedLoad, MatchLocal.h). Also the stadium
// parts each shot and venue show.
//
// The textures are made even when the stage meshes could not be loaded: the weapons
// take the stage texture, the beams the lightmap; only the missing meshes are skipped.

#include <cstdint>

#include "defaultpkg/match/MatchLocal.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;
using javax::microedition::m3g::Appearance;
using javax::microedition::m3g::CompositingMode;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Mesh;
using javax::microedition::m3g::PolygonMode;
using javax::microedition::m3g::Texture2D;

constexpr std::int32_t STAGE_SIZE = 512;
constexpr std::int32_t CHARACTER_SIZE = 256;
// Weights of the stage pieces; a texture built over several steps adds one step's.
namespace Weight {
constexpr std::int32_t STAGE_TEXTURE = 15, STAGE_ALPHA = 20, LIGHT_BEAMS = 1, TEXTURE_STEP = 15;
}
constexpr std::int32_t LIGHTMAP_COLUMNS = 272, LIGHTMAP_ROWS = 256;

struct Venue {
    std::int32_t pieces[4]; // after the ring pieces 3 and 4; -1 ends
    std::int32_t partsMask;
    std::int32_t alphaPartsMask;
    std::int32_t alphaPiece; // besides piece 0; -1 none
};

constexpr Venue VENUES[] = {
    {{5, 6, 7, -1}, 0x786, 0x7C2, 1},     {{8, 9, -1, -1}, 0x786, 0x7C2, 1},
    {{10, 11, -1, -1}, 0x786, 0x7C2, 1},  {{12, 13, 14, 15}, 0x642, 0x7D0, -1},
    {{16, 17, -1, -1}, 0x622, 0x7C8, -1}, {{9, 18, 19, -1}, 0x612, 0x7C4, 2},
    {{20, 21, -1, -1}, 0x80A, 0x7C0, -1},
};
constexpr std::int32_t VENUE_COUNT = sizeof(VENUES) / sizeof(VENUES[0]);

const Venue* venue(std::int32_t id) {
    return id >= 0 && id < VENUE_COUNT ? &VENUES[id] : nullptr;
}

A::Ref<CompositingMode> compositing(std::int32_t blending) {
    A::Ref<CompositingMode> mode(new CompositingMode());
    mode->setBlending(blending);
    return mode;
}

A::Ref<PolygonMode> polygonCulling(std::int32_t culling) {
    A::Ref<PolygonMode> mode(new PolygonMode());
    mode->setCulling(culling);
    return mode;
}

A::Ref<Texture2D> texture(const A::Ref<Image2D>& image, std::int32_t levelFilter, std::int32_t imageFilter) {
    A::Ref<Texture2D> texture(new Texture2D(image));
    texture->setBlending(Texture2D::FUNC_REPLACE);
    texture->setFiltering(levelFilter, imageFilter);
    return texture;
}

void buildStageTexture() {
    A::m3gLoadedStage = A::matchVenue;
    A::initTexturePieces(A::STAGE_TEXTURE_M3G, false, STAGE_SIZE);
    A::loadTexturePiece(3, -1);
    A::loadTexturePiece(4, -1);
    if (const Venue* v = venue(A::matchVenue)) {
        for (std::int32_t piece : v->pieces)
            if (piece >= 0)
                A::loadTexturePiece(piece, -1);
        A::stadiumPartsMask = v->partsMask;
        A::stadiumAlphaPartsMask = v->alphaPartsMask;
    }
    A::Ref<Texture2D> stage = texture(new Image2D(Image2D::RGB, STAGE_SIZE, STAGE_SIZE, A::textureBuffer),
                                      Texture2D::FILTER_BASE_LEVEL, Texture2D::FILTER_LINEAR);
    if (A::m3gStageAppearance) {
        A::m3gStageAppearance->setTexture(0, stage);
        A::Ref<PolygonMode> polygon(new PolygonMode());
        polygon->setPerspectiveCorrectionEnable(true);
        A::m3gStageAppearance->setPolygonMode(polygon);
        A::m3gStageAppearance->setCompositingMode(compositing(CompositingMode::REPLACE));
    }
    // The weapons are textured from the stage atlas.
    if (A::m3gWeaponAppearance == nullptr && A::m3gWeapon && A::m3gWeapon->getSubmeshCount() > 0)
        A::m3gWeaponAppearance = A::m3gWeapon->getAppearance(0);
    if (A::m3gWeaponAppearance)
        A::m3gWeaponAppearance->setTexture(0, stage);
}

void buildStageAlpha() {
    A::m3gLoadedStageAlpha = A::stageAlphaKey(A::matchVenue);
    A::m3gStageAlphaAppearance = new Appearance();
    A::initTexturePieces(A::STAGE_TEXTURE_M3G, true, STAGE_SIZE);
    A::loadTexturePiece(0, -1);
    if (const Venue* v = venue(A::matchVenue); v && v->alphaPiece >= 0)
        A::loadTexturePiece(v->alphaPiece, -1);
    A::generateLightmap();
    A::m3gStageAlphaAppearance->setTexture(
        0, texture(new Image2D(Image2D::RGBA, STAGE_SIZE, STAGE_SIZE, A::textureBuffer),
                   Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR));
    A::Ref<CompositingMode> cutOut = compositing(CompositingMode::REPLACE);
    cutOut->setAlphaThreshold(0.5f);
    A::m3gStageAlphaAppearance->setCompositingMode(cutOut);
    A::m3gStageAlphaAppearance->setPolygonMode(polygonCulling(PolygonMode::CULL_NONE));
}

// The beams read only the lightmap, the same for every venue, so they keep the first
// stage-alpha image when a later venue rebuilds it. Their coordinates fall on texel
// edges (column c at u = c / 256 of the 512 texels), the red column 0 and the brightest
// row 0 among them: a texture of their own over the image clamps at its edges, where
// the stage-alpha texture's repeat would blend in column 511 and row 511, which belong
// to the cut-outs, and dim the red and brightest beams.
void buildLightBeams() {
    A::m3gLightmapAppearance = new Appearance();
    A::Ref<Texture2D> lightmap = texture(A::m3gStageAlphaAppearance->getTexture(0)->getImage(),
                                         Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR);
    lightmap->setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_CLAMP);
    A::m3gLightmapAppearance->setTexture(0, lightmap);
    A::Ref<CompositingMode> additive = compositing(CompositingMode::ALPHA_ADD);
    additive->setDepthWriteEnable(false);
    A::m3gLightmapAppearance->setCompositingMode(additive);
    A::m3gLightmapAppearance->setPolygonMode(polygonCulling(PolygonMode::CULL_NONE));
}

void buildAdditionalModelTexture() {
    A::Ref<Image2D> image = characterTextureStep(A::additionalModelTextures, false);
    if (image)
        A::m3gAdditionalModelTexture = texture(image, Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR);
}

} // namespace

void showSubmeshes(Mesh* mesh, std::int32_t mask, const AppZEBKROX::Ref<Appearance>& appearance) {
    if (mesh == nullptr)
        return;
    for (std::int32_t i = 0; i < mesh->getSubmeshCount(); ++i) {
        const bool shown = i < 31 && (mask >> (i + 1) & 1) != 0;
        mesh->setAppearance(i, shown ? appearance : nullptr);
    }
}

std::int32_t AppZEBKROX::loadM3GStage(std::int32_t step) {
    SteppedLoad load(step);
    load.piece(matchVenue != m3gLoadedStage, Weight::STAGE_TEXTURE, Weight::STAGE_TEXTURE, buildStageTexture);
    load.piece(m3gStageAlphaAppearance == nullptr, Weight::STAGE_ALPHA, Weight::STAGE_ALPHA, buildStageAlpha);
    load.piece(m3gLightmapAppearance == nullptr, Weight::LIGHT_BEAMS, Weight::LIGHT_BEAMS, buildLightBeams);
    load.piece(additionalModelTextures != nullptr && m3gAdditionalModelTexture == nullptr,
               Weight::TEXTURE_STEP * (texturePairs(additionalModelTextures) + 1), Weight::TEXTURE_STEP,
               buildAdditionalModelTexture);
    return load.result();
}

std::int32_t AppZEBKROX::loadStage(bool work) {
    const std::int32_t step = work ? 0 : 1;
    return loadM3GStage(step) - step;
}

void AppZEBKROX::execute_loadStage() {
    if (loadStage(true) > 0)
        _forceCustomResourceReload = true;
}

std::int32_t AppZEBKROX::stageAlphaKey(std::int32_t venue) {
    if (venue >= 0 && venue <= 2)
        return 2;
    return venue == 5 ? 5 : -1;
}

void AppZEBKROX::generateLightmap() {
    std::uint8_t* pixels = reinterpret_cast<std::uint8_t*>(textureBuffer->elements);
    for (std::int32_t x = 0; x < LIGHTMAP_COLUMNS; ++x) {
        // The column's colour: a hue ramp of six sextants over 0-255, then greys.
        const std::int32_t f = (6 * x) & 255, s = (6 * x) >> 8;
        std::int32_t rgb[3];
        if (x >= 256) {
            rgb[0] = rgb[1] = rgb[2] = 255 - f;
        } else {
            const std::int32_t ramps[6][3] = {{255, f, 0},       {255 - f, 255, 0}, {0, 255, f},
                                              {0, 255 - f, 255}, {f, 0, 255},       {255, 0, 255 - f}};
            for (int c = 0; c < 3; ++c)
                rgb[c] = ramps[s][c];
        }
        for (std::int32_t y = 0; y < LIGHTMAP_ROWS; ++y) {
            // The top 64 rows whiten towards row 0; every row darkens downwards.
            const std::int32_t t = 256 - 4 * y;
            const std::int32_t w = y < 64 ? (3 * ((t * t) >> 8)) >> 2 : 0;
            std::uint8_t* p = pixels + (std::int64_t(y) * STAGE_SIZE + x) * 4;
            for (int c = 0; c < 3; ++c) {
                const std::int32_t whitened = rgb[c] + (((255 - rgb[c]) * w) >> 8);
                p[c] = static_cast<std::uint8_t>((whitened * (256 - y)) >> 8);
            }
            p[3] = 255;
        }
    }
}

void AppZEBKROX::updateStadiumVisibleParts() {
    showSubmeshes(m3gStage.get(), stadiumParts & stadiumPartsMask, m3gStageAppearance);
}

void AppZEBKROX::updateStadiumAlphaVisibleParts() {
    showSubmeshes(m3gStageAlpha.get(), stadiumAlphaParts & stadiumAlphaPartsMask, m3gStageAlphaAppearance);
}

} // namespace defaultpkg

// The stage loader on fixture files (the arena atlas of testing_support::arena, each
// piece one flat colour): the venue's stage texture, the stage-alpha texture with the
// lightmap, the light beams' appearance, the extra character's texture, the venue
// sequence with the stage-alpha key, the lightmap itself and the stadium parts shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/ArenaTest.h"

namespace {

namespace arena = testing_support::arena;
using javax::microedition::m3g::CompositingMode;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Mesh;
using javax::microedition::m3g::PolygonMode;
using javax::microedition::m3g::Texture2D;

std::uint32_t opaque(std::uint32_t rgb) {
    return 0xFF000000u | rgb;
}

class StageTest : public testing_support::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        if (HasFatalFailure())
            return;
        addArena();
        runToEnd(A::loadEngine);
        ASSERT_TRUE(A::m3gStage && A::m3gStageAlpha && A::m3gWeapon);
    }
    // The venue of the next match, with the stage-alpha appearance dropped when its key
    // changes, as the match loading view does.
    static void chooseVenue(int venue) {
        A::matchVenue = venue;
        if (A::stageAlphaKey(venue) != A::m3gLoadedStageAlpha)
            A::m3gStageAlphaAppearance = nullptr;
    }
    static Texture2D* stageTexture() { return A::m3gStageAppearance->getTexture(0).get(); }
    static Texture2D* stageAlphaTexture() { return A::m3gStageAlphaAppearance->getTexture(0).get(); }
    // The submeshes of `mesh` that have an appearance.
    static std::vector<int> shown(Mesh* mesh) {
        std::vector<int> out;
        for (int i = 0; i < mesh->getSubmeshCount(); ++i)
            if (mesh->getAppearance(i))
                out.push_back(i);
        return out;
    }
};

// Six pixels worked out by hand across the hue bands, the grey columns and the last row,
// the whole lightmap against the formula written out, and nothing outside columns
// 0-271 of rows 0-255 touched.
TEST_F(StageTest, Lightmap) {
    std::fill(A::textureBuffer->elements, A::textureBuffer->elements + A::textureBuffer->length,
              std::int8_t{0x5A});
    A::generateLightmap();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(A::textureBuffer->elements);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = bytes + (y * 512 + x) * 4;
        return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    EXPECT_EQ(at(0, 0), 0xFFBFBFFFu);
    EXPECT_EQ(at(128, 0), 0xBFFFFFFFu);
    EXPECT_EQ(at(0, 64), 0xBF0000FFu);
    EXPECT_EQ(at(43, 10), 0xF4F581FFu);
    EXPECT_EQ(at(256, 100), 0x9B9B9BFFu);
    EXPECT_EQ(at(271, 255), 0x000000FFu);
    EXPECT_EQ(at(272, 0), 0x5A5A5A5Au);
    EXPECT_EQ(at(0, 256), 0x5A5A5A5Au);

    std::uint32_t crc = 0xFFFFFFFFu; // CRC-32 of the area's bytes row by row
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 272; ++x) {
            const int h = 6 * x, f = h % 256;
            int c[3];
            switch (x >= 256 ? 6 : h / 256) {
            case 0:
                c[0] = 255, c[1] = f, c[2] = 0;
                break;
            case 1:
                c[0] = 255 - f, c[1] = 255, c[2] = 0;
                break;
            case 2:
                c[0] = 0, c[1] = 255, c[2] = f;
                break;
            case 3:
                c[0] = 0, c[1] = 255 - f, c[2] = 255;
                break;
            case 4:
                c[0] = f, c[1] = 0, c[2] = 255;
                break;
            case 5:
                c[0] = 255, c[1] = 0, c[2] = 255 - f;
                break;
            default:
                c[0] = c[1] = c[2] = 255 - 6 * (x - 256);
            }
            const int t = 256 - 4 * y, w = y < 64 ? 3 * (t * t / 256) / 4 : 0;
            std::uint32_t expected = 0;
            for (int k = 0; k < 3; ++k)
                expected = expected << 8 | (c[k] + (255 - c[k]) * w / 256) * (256 - y) / 256;
            ASSERT_EQ(at(x, y), expected << 8 | 0xFF) << x << ", " << y;
            for (int k = 0; k < 4; ++k) {
                crc ^= bytes[(y * 512 + x) * 4 + k];
                for (int b = 0; b < 8; ++b)
                    crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
            }
        }
    }
    EXPECT_EQ(crc ^ 0xFFFFFFFFu, 0xB3E528EDu);
}

TEST_F(StageTest, StadiumPartsOfTheShotAndTheVenue) {
    A::stadiumParts = A::stadiumAlphaParts = -1;
    const struct {
        int venue;
        std::vector<int> stage, alpha;
    } rows[] = {
        {6, {0, 2, 10}, {5, 6, 7, 8, 9}},
        {0, {0, 1, 6, 7, 8, 9}, {0, 5, 6, 7, 8, 9}},
        {3, {0, 5, 8, 9}, {3, 5, 6, 7, 8, 9}},
    };
    for (const auto& r : rows) {
        chooseVenue(r.venue);
        runToEnd(A::loadStage);
        A::updateStadiumVisibleParts();
        A::updateStadiumAlphaVisibleParts();
        EXPECT_EQ(shown(A::m3gStage.get()), r.stage) << "venue " << r.venue;
        EXPECT_EQ(shown(A::m3gStageAlpha.get()), r.alpha) << "venue " << r.venue;
        EXPECT_EQ(A::m3gStage->getAppearance(0), A::m3gStageAppearance.get());
        EXPECT_EQ(A::m3gStageAlpha->getAppearance(5), A::m3gStageAlphaAppearance.get());
    }
    A::stadiumParts = 0x1; // bit 0 shows nothing
    A::updateStadiumVisibleParts();
    EXPECT_TRUE(shown(A::m3gStage.get()).empty());
    // A venue outside 0-6: the ring pieces only, the masks as they were.
    chooseVenue(7);
    runToEnd(A::loadStage);
    EXPECT_EQ(A::stadiumPartsMask, 0x642);
    EXPECT_EQ(texel(stageTexture(), 10, 10), opaque(arena::stagePieceColour(3)));
}

// Venue 0, then 1 (the stage texture only), 3 (both; the stage alpha holds piece 0 and
// the lightmap), 5 (key 5).
TEST_F(StageTest, VenueSequence) {
    const struct {
        int venue;
        int count;                // loadStage(false) before
        std::vector<int> results; // of the work calls
        int progress;             // added
        bool stageAlphaRebuilt;
        int key;
        std::vector<std::pair<int, int>> stagePoints; // (x, y) -> the piece there, in order
        std::vector<int> stagePieces;
        int sign; // the stage-alpha piece in columns 272-511 of rows 0-255, -1 none
    } rows[] = {
        {0,
         36,
         {36, 21, 1, 0},
         36,
         true,
         2,
         {{10, 10}, {300, 10}, {10, 300}, {300, 300}, {10, 400}},
         {3, 4, 5, 6, 7},
         1},
        {1, 15, {15, 0}, 15, false, 2, {{10, 300}, {300, 300}, {10, 400}}, {8, 8, 9}, 1},
        {3,
         35,
         {35, 20, 0},
         35,
         true,
         -1,
         {{10, 300}, {300, 300}, {10, 400}, {300, 400}},
         {12, 13, 14, 15},
         -1},
        {5, 35, {35, 20, 0}, 35, true, 5, {{10, 300}, {300, 300}, {10, 400}}, {18, 19, 9}, 2},
    };
    Image2D* beams = nullptr;
    for (const auto& r : rows) {
        SCOPED_TRACE("venue " + std::to_string(r.venue));
        // Held, so that a new texture cannot take the old one's address.
        const A::Ref<Texture2D> alphaBefore(A::m3gStageAlphaAppearance ? stageAlphaTexture() : nullptr);
        chooseVenue(r.venue);
        EXPECT_EQ(A::loadStage(false), r.count);
        A::progressBar[1] = 0;
        EXPECT_EQ(runToEnd(A::loadStage), r.results);
        EXPECT_EQ(A::progressBar[1], r.progress);
        EXPECT_EQ(A::loadM3GStage(1), 1) << "everything current";
        EXPECT_EQ(A::m3gLoadedStage, r.venue);
        EXPECT_EQ(A::m3gLoadedStageAlpha, r.key);
        EXPECT_EQ(stageAlphaTexture() != alphaBefore.get(), r.stageAlphaRebuilt);
        for (std::size_t i = 0; i < r.stagePoints.size(); ++i)
            EXPECT_EQ(texel(stageTexture(), r.stagePoints[i].first, r.stagePoints[i].second),
                      opaque(arena::stagePieceColour(r.stagePieces[i])))
                << "piece " << r.stagePieces[i];
        EXPECT_EQ(texel(stageTexture(), 10, 10), opaque(arena::stagePieceColour(3)));
        EXPECT_EQ(texel(stageTexture(), 500, 250), opaque(arena::stagePieceColour(4)));
        EXPECT_EQ(texel(stageAlphaTexture(), 100, 300), opaque(arena::stagePieceColour(0)));
        EXPECT_EQ(texel(stageAlphaTexture(), 400, 100),
                  r.sign < 0 ? 0u : opaque(arena::stagePieceColour(r.sign)));
        EXPECT_EQ(texel(stageAlphaTexture(), 0, 0), 0xFFFFBFBFu) << "the lightmap";
        // The weapons are textured from the stage atlas; the beams keep the first
        // stage-alpha image (they read only the lightmap), in a texture of their own
        // clamped at its edges.
        EXPECT_EQ(A::m3gWeaponAppearance.get(), A::m3gWeapon->getAppearance(0));
        EXPECT_EQ(A::m3gWeaponAppearance->getTexture(0).get(), stageTexture());
        if (!beams)
            beams = stageAlphaTexture()->getImage().get();
        Texture2D* lightmap = A::m3gLightmapAppearance->getTexture(0).get();
        EXPECT_EQ(lightmap->getImage().get(), beams);
        EXPECT_EQ(lightmap->wrapS, Texture2D::WRAP_CLAMP);
        EXPECT_EQ(lightmap->wrapT, Texture2D::WRAP_CLAMP);
        EXPECT_EQ(lightmap->imageFilter, Texture2D::FILTER_LINEAR);
    }

    Texture2D* stage = stageTexture();
    EXPECT_EQ(stage->getImage()->getFormat(), Image2D::RGB);
    EXPECT_EQ(stage->getImage()->getWidth(), 512);
    EXPECT_EQ(stage->blending, Texture2D::FUNC_REPLACE);
    EXPECT_EQ(stage->levelFilter, Texture2D::FILTER_BASE_LEVEL);
    EXPECT_EQ(stage->imageFilter, Texture2D::FILTER_LINEAR);
    EXPECT_TRUE(A::m3gStageAppearance->getPolygonMode()->perspectiveCorrectionEnabled);
    EXPECT_EQ(A::m3gStageAppearance->getCompositingMode()->blending, CompositingMode::REPLACE);
    Texture2D* alpha = stageAlphaTexture();
    EXPECT_EQ(alpha->getImage()->getFormat(), Image2D::RGBA);
    EXPECT_EQ(alpha->levelFilter, Texture2D::FILTER_NEAREST);
    EXPECT_EQ(alpha->imageFilter, Texture2D::FILTER_LINEAR);
    EXPECT_EQ(A::m3gStageAlphaAppearance->getCompositingMode()->alphaThreshold, 0.5f);
    EXPECT_EQ(A::m3gStageAlphaAppearance->getPolygonMode()->culling, PolygonMode::CULL_NONE);
    auto* beamMode = A::m3gLightmapAppearance->getCompositingMode().get();
    EXPECT_EQ(beamMode->blending, CompositingMode::ALPHA_ADD);
    EXPECT_FALSE(beamMode->depthWriteEnabled);
    EXPECT_EQ(A::m3gLightmapAppearance->getPolygonMode()->culling, PolygonMode::CULL_NONE);
}

TEST_F(StageTest, TheExtraCharactersTextureTakesAStepAPair) {
    std::vector<std::optional<bundle::tex::Piece>> pieces(3);
    pieces[0] = arena::flatPiece(0, 0, 256, 256, 0x336699);
    pieces[2] = arena::flatPiece(0, 0, 8, 8, 0x800000, 0x800000);
    addFile("character.tex", bundle::tex::encode(pieces));
    runToEnd(A::loadStage);
    A::additionalModelTextures = A::Array<std::int32_t>::create(6);
    const std::int32_t list[] = {0, -1, 81, -1, 2, 0x00FF00};
    std::copy(std::begin(list), std::end(list), A::additionalModelTextures->elements);
    EXPECT_EQ(A::loadStage(false), 60);
    A::progressBar[1] = 0;
    EXPECT_EQ(runToEnd(A::loadStage), (std::vector<int>{60, 60, 60, 60, 0}));
    EXPECT_EQ(A::progressBar[1], 60);
    EXPECT_FALSE(A::characterTextureLoaded);
    Texture2D* t = A::m3gAdditionalModelTexture.get();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getImage()->getWidth(), 256);
    EXPECT_EQ(t->levelFilter, Texture2D::FILTER_LINEAR);
    EXPECT_EQ(t->imageFilter, Texture2D::FILTER_LINEAR);
    EXPECT_EQ(texel(t, 3, 3), 0xFF00FF00u) << "piece 2 tinted green";
    EXPECT_EQ(texel(t, 100, 100), 0xFF336699u);
    EXPECT_EQ(A::loadStage(false), 0) << "built: kept until the next request";
}

} // namespace

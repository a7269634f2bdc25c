#pragma once
// The arena of the sample bundle: "stage.m3g", "stage-alpha.m3g" and "stage.tex",
// generated from data/models/stage.txt and stage-alpha.txt (the geometry format of
// Models.h for models without bones: quads, boxes, tubes, the lamps of the light layout)
// and data/tex/stage.txt (the texture format of Textures.h).
//
// The frame is the wrestlers': world units = match units x 7.7e-5, y up, the ring's
// centre at the origin, the entrance on the -x side and the match camera on +z. Each
// model is one Mesh with user id 10 and an identity transform, written last; positions
// 16-bit at 1/512, texture coordinates texels of the 512 atlas at 1/512.
//
// stage.m3g: 11 submeshes sharing one Appearance (the game gives it the stage texture
// and hides a submesh by taking its appearance away): 0 the ring, 1 the entrance set of
// venues 0-2, 2 the training hall's doorway (venue 6), 3, 4, 5 the entrance sets of
// venues 5, 4, 3, 6 the truss, 7 the pylons, 8 the arena floor and barriers, 9 the
// crowd stands, 10 the training hall. stage-alpha.m3g: 10 submeshes without
// appearances: 0, 3, 2, 1 the cut-outs of venues 0-2, 3, 4, 5, 4 never shown, 5 the
// crowd seen in the match, 6-9 the backdrops of the camera shots.
//
// stage.tex: pieces 0-2 are the alpha texture's (0 rows 256-511, 1 for venues 0-2 and 2
// for venue 5 in columns 272-511 of rows 0-255; the game writes the lightmap into
// columns 0-271 of rows 0-255), 3 and 4 every venue's rows 0-255, 5-21 the venues' rows
// 256-511 (kVenues). All are drawn untinted.
//
// The builder's checks, each naming the file and line at fault: one root of the right
// class and id per file, written last; the submesh counts; texture coordinates inside
// the atlas, and in the alpha model outside the lightmap and inside the pieces of every
// venue that shows the submesh; every venue's stage pieces covering the whole texture,
// pieces 3 and 4 the weapons' rectangle, the alpha pieces nothing of the lightmap; a
// walking surface under every entrance path of every venue (StageWalkways.cpp).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/Fonts.h"
#include "tools/bundle/M3G.h"
#include "tools/bundle/ModelGeometry.h"
#include "tools/bundle/Textures.h"

namespace bundle::stage {

constexpr std::uint32_t kStageUserId = 10;
constexpr int kStageSubmeshes = 11;
constexpr int kStageAlphaSubmeshes = 10;
constexpr int kStagePieces = 22;
constexpr float kPositionScale = 1.0f / 512;
constexpr int kAtlas = 512;
// The lightmap the game draws into the alpha texture: columns 0-271 of rows 0-255.
constexpr int kLightmapWidth = 272, kLightmapHeight = 256;

// What each venue (0-6) shows and loads: the submesh masks (bit k + 1 = submesh k), the
// stage texture's pieces and the alpha texture's pieces.
struct Venue {
    std::uint32_t stageMask;
    std::uint32_t alphaMask;
    std::vector<int> stagePieces;
    std::vector<int> alphaPieces;
};
const std::array<Venue, 7>& venues();

struct StageFiles {
    models::Geometry stage, alpha;
    m3g::File stageFile, alphaFile;
};

// Builds both models from `directory` (data/models).
StageFiles buildStage(const std::string& directory);

// The checks above of the built models and the texture; `weaponsRegion` is the stage
// atlas rectangle the weapons model maps (x, y, w, h).
void checkStage(const StageFiles& files, const textures::Texture& texture,
                const std::array<int, 4>& weaponsRegion);

// The entrance paths' walking surfaces (StageWalkways.cpp): wherever a path of a venue's
// locator set (either cut-scene type) is above the floor, the highest upward face of
// the venue's stage submeshes under it, at most a step (0.2) above the path, lies at
// most a step below it. Throws naming the path and the line of the face nearest it
// (sunk below or raised above), or the file when nothing lies under the path.
void checkWalkways(const models::Geometry& stage);

// buildStage and the stage texture, checked and written as stage.m3g, stage-alpha.m3g
// and stage.tex into `out`.
StageFiles writeStage(const std::string& modelsDirectory, const std::string& texturePath,
                      const std::string& out, const CompiledFonts& fonts,
                      const std::array<int, 4>& weaponsRegion);

} // namespace bundle::stage

#pragma once
// Small arena model and texture files for the loading tests, written with the bundle
// builder's writers (tools/bundle/M3GWriter.h, TexEncoder.h) so the game's readers take
// them as they take the sample bundle's:
//
// - a mesh file: a Mesh with a user id and n submeshes sharing one Appearance,
//   optionally with AnimationControllers on tracks of the mesh, other objects carrying
//   user ids, or under a Group root;
// - the stage and stage-alpha models (Mesh 10 with 11 and 10 submeshes), the character
//   (Mesh 1, controllers 1000 + clip) and the weapons (Mesh 1, 3 submeshes, controllers
//   2-14);
// - stage.tex: pieces 0-21 in the arena atlas layout, each one flat colour
//   (stagePieceColour): 3 and 4 the left and right halves of rows 0-255, the venue
//   pieces covering rows 256-511 (venue 0: 5 left and 6 right of rows 256-383, 7 rows
//   384-511; 1: 8, 9; 2: 10, 11 as top and bottom halves; 3: 12-15 quarters; 4: 16, 17;
//   5: 18 and 19 the halves of rows 256-383 over 9; 6: 20, 21), stage-alpha piece 0 rows
//   256-511 and pieces 1 and 2 columns 272-511 of rows 0-255.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/bundle/M3G.h"
#include "tools/bundle/TexEncoder.h"

namespace testing_support::arena {

using Bytes = std::vector<std::uint8_t>;

struct MeshSpec {
    std::uint32_t userId = 1;
    int submeshes = 1;
    bool appearance = true; // one Appearance shared by every submesh, else none
    // AnimationControllers with these user ids, each on a track of the mesh.
    std::vector<std::uint32_t> controllers = {};
    float weight = 0; // of every controller, as the file gives it
    // KeyframeSequences with these user ids, reachable from the mesh (an id that names
    // something other than a controller).
    std::vector<std::uint32_t> sequences = {};
    // A Group with this user id as the root, holding the mesh; 0: the mesh is the root.
    std::uint32_t groupId = 0;
};

bundle::m3g::File meshFile(const MeshSpec& spec);
Bytes writeFile(const bundle::m3g::File& file);
// The first `size` bytes of a written file.
Bytes truncated(const bundle::m3g::File& file, std::size_t size);

// Character controllers 1000 + clip, as table 11 of the tests and the bundle name them.
Bytes characterModel(const std::vector<int>& clips, float weight = 0, int submeshes = 28);
Bytes weaponsModel(float weight = 0);
Bytes stageModel();
Bytes stageAlphaModel();

// The flat colour 0xRRGGBB of stage atlas piece `piece`.
std::uint32_t stagePieceColour(int piece);
std::vector<std::optional<bundle::tex::Piece>> stagePieces();
const Bytes& stageTexture(); // encoded once

// A flat piece of the texture at (x, y), w x h, in colour `rgb` with base `base`.
bundle::tex::Piece flatPiece(int x, int y, int w, int h, std::uint32_t rgb, std::uint32_t base = 0);

} // namespace testing_support::arena

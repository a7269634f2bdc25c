#pragma once
// Procedural M3G scenes for the tests and benchmarks of the 3D library (not part of
// the game's bundle). `krox_bundle --test-scenes DIR` writes each as <name>.m3g
// (one stored section) and <name>-zlib.m3g (one zlib section); the arm also as
// arm-split.m3g (a stored and a zlib section).
//
// Objects the tests look for carry the user ids below; every scene's only root is
// its World (the character's is its SkinnedMesh, as in the game's model files).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/M3G.h"

namespace bundle::scenes {

// A World (camera, background colour) holding a two-bone skinned box arm along +x
// from 0 to 2 with vertex colours: rings of 4 vertices at x = 0, 0.5, 1, 1.5, 2; the
// upper bone weights rings 0-2, the lower bone (at the elbow, x = 1) rings 2-4, so
// the elbow ring has both at 1:1. One controller drives a LOOP SLERP orientation
// track on the lower bone (0° at 0 ms to 90° about z at 1000 ms) and a LINEAR
// CONSTANT translation track on the upper bone ((0, 0, 0) to (0, 0.5, 0) over 1000 ms).
namespace arm {
constexpr std::uint32_t kWorld = 10, kCamera = 11, kBackground = 12, kMesh = 20, kSkeleton = 21,
                        kUpperBone = 22, kLowerBone = 23, kController = 30, kOrientationTrack = 31,
                        kTranslationTrack = 32, kOrientationKeys = 33, kTranslationKeys = 34,
                        kVertexBuffer = 40, kPositions = 41, kColors = 42, kStrips = 43, kAppearance = 44;
constexpr int kRings = 5, kRingVertices = 4;
constexpr float kPositionScale = 0.001f; // positions are stored in thousandths
} // namespace arm
m3g::File armScene();

// A World whose Group (component and general transform) holds a textured cube: 24
// vertices (positions and normals as bytes, colours, texture coordinates), submesh 0
// (faces +x, −x, +y; explicit strips) textured with a paletted 64 × 64 RGBA checker
// with transparent cells and an alpha threshold of 0.5, submesh 1 (faces −y, +z, −z;
// implicit strips from 12) with an unpaletted 16 × 16 RGB image and a Material whose
// emissive colour equals those faces' vertex colour. Both: CULL_BACK, linear fog.
namespace cube {
constexpr std::uint32_t kWorld = 10, kCamera = 11, kBackground = 12, kGroup = 13, kMesh = 20,
                        kVertexBuffer = 21, kChecker = 30, kGradient = 31, kCheckerTexture = 32,
                        kGradientTexture = 33, kFog = 34, kPolygonMode = 35, kCompositingMode = 36,
                        kMaterial = 37, kCheckerAppearance = 38, kGradientAppearance = 39,
                        kExplicitStrips = 40, kImplicitStrips = 41;
constexpr std::uint32_t kSubmesh1Color = 0x4080C0; // vertex colour and emissive colour of submesh 1
// Checker cell (8 × 8 texels) colours, RGBA: cell (cx + cy) % 3 = 0 white, 1 red, 2 transparent.
constexpr std::uint32_t kCheckerColors[3] = {0xFFFFFFFF, 0xFFFF0000, 0x00000000};
} // namespace cube
m3g::File cubeScene();

// A World with a Background image (a paletted 32 × 16 RGB image, crop (4, 2, 24, 12),
// REPEAT across, BORDER down), a scaled and an unscaled Sprite3D on a 16 × 16 RGBA
// image (the unscaled one's crop mirrored: width −16), exponential fog.
namespace sprite {
constexpr std::uint32_t kWorld = 10, kCamera = 11, kBackground = 12, kBackgroundImage = 13, kSpriteImage = 14,
                        kFog = 15, kCompositingMode = 16, kAppearance = 17, kScaled = 20, kUnscaled = 21,
                        kMirroredY = 22, kMirroredBoth = 23;
} // namespace sprite
m3g::File spriteScene();

// A character-sized skinned mesh that keeps the rules of the game's model files:
// `bones` bones in a binary tree, each a tube of `ringsPerBone` rings of `sides`
// vertices, weighted to its bone and (first ring) 1:1 to the parent bone; strips
// dealt round-robin to `submeshes` submeshes; `controllers` controllers, each with an
// orientation (SLERP), a translation and a uniform scale (LINEAR) track per bone, all
// LOOP, of `minKeys` to `maxKeys` keyframes. The defaults give 4,000 vertices and
// about 1 MB of objects. With a `textureSize`, every submesh is textured with one
// RGB image of that side stored inline without a palette (painted-looking: smooth
// colour fields with fine grain), which takes the model out of the game's own rules.
namespace character {
constexpr std::uint32_t kMesh = 2, kSkeleton = 3, kVertexBuffer = 4;
constexpr std::uint32_t kFirstBone = 10;         // bone i has user id 10 + i
constexpr std::uint32_t kFirstController = 1000; // controller c has user id 1000 + c
} // namespace character
struct CharacterShape {
    int bones = 16;
    int ringsPerBone = 25;
    int sides = 10;
    int submeshes = 28;
    int controllers = 111;
    int minKeys = 4;
    int maxKeys = 12;
    std::uint32_t seed = 1;
    int textureSize = 0; // a power of two, or 0 for none
};
m3g::File characterScene(const CharacterShape& shape = {});

// One object of every type 1-22 (with non-default fields), for round-trip tests:
// the object of type t has user id 100 + t. The World (122) is the only root.
m3g::File everyTypeScene();
constexpr std::uint32_t kEveryTypeFirstId = 100;

// Scenes that show where the OpenGL ES and the software paths draw different pictures,
// one cause each, written as paths-<name>.m3g. Each is a World (user id kWorld, the
// only root) with a background, a perspective camera and at most a few quads.
namespace paths {
constexpr std::uint32_t kWorld = 10;
// A quad in pale yellow vertex colours whose Appearance has a Material (emissive
// kEmissive) and no lights, beside one without a Material.
constexpr std::uint32_t kEmissive = 0x803020, kVertexColor = 0xF0E080;
m3g::File unlitMaterial();
// A quad seen from its origin that runs from 88 to 92 units away, under a far plane of
// 90 (near 0.1): the nearer half is drawn.
m3g::File farPlane();
// Three cards cut from the cells of a 2 x 2 texture atlas (64 x 64 RGBA, repeating):
// the top-left cell, the top-right one (whose right edge is the image's) and the
// top-left one mirrored, each edge exactly on a cell's edge.
m3g::File atlasEdges();
// Nothing but a background of kClearColor, whose channels show the clear colour's
// conversion.
constexpr std::uint32_t kClearColor = 0xB3FF40;
m3g::File clearColour();
} // namespace paths

struct NamedScene {
    std::string name;
    m3g::File file;
};
// arm, cube, sprite, character, every-type and the paths-* scenes.
std::vector<NamedScene> testScenes();

// Writes the files named at the top into `directory` (created when missing).
void writeTestScenes(const std::string& directory);

// Seeds of the fuzz targets by path under fuzz/corpus/: m3g/ (the small scenes stored,
// zlib and split, and a few damaged files) and tex/ (encoded textures behind the fuzz
// target's parameter prefix).
struct Seed {
    std::string path;
    std::vector<std::uint8_t> bytes;
};
std::vector<Seed> fuzzSeeds();

} // namespace bundle::scenes

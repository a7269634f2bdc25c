#pragma once
// M3G files shaped the way other tools' exporters write them, unlike the game's own
// model files: for the model viewer's tests and the loader's benchmark. What they have
// in common:
//
// - one zlib section holding every object, an authoring field naming the exporter,
//   user ids 0;
// - positions as 16-bit values quantised over the model's bounds (scale = the largest
//   half extent / 32767, bias = the centre of the bounds), normals as bytes, texture
//   coordinates as 16-bit values with a scale of 1 / 32767 (so 1.0 is 32767, a hair
//   past a texture's edge), explicit strips with 16-bit indices;
// - Appearances with a Material, Lights among the nodes, images inline (RGB and RGBA,
//   with and without a palette, luminance and alpha) or as external references to PNG
//   and M3G files named by their plain file name and kept beside the model.
//
// Each Model is a set of files: the first is the M3G file to view, the others lie
// beside it under their names.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/M3G.h"

namespace bundle::exported {

struct ModelFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct Model {
    std::string name;
    std::string what; // one line for test messages
    std::vector<ModelFile> files;
};

// crate:     no World and no camera: a textured box (an RGBA PNG beside it) and two
//            lights as root nodes
// lamps:     a World without an active camera: a box of 2 units, two lights 400 units
//            away and a camera that is not the active one
// images:    no World: a row of quads, one per image kind (RGB and RGBA with and
//            without a palette, LUMINANCE, LUMINANCE_ALPHA with a palette, ALPHA)
// sprites:   no World: a scaled and an unscaled sprite (one image inline, one a PNG
//            beside the file) around a small box
// far-plane: a World whose active camera's far plane passes through a long box
// library:   a box whose texture image is the object of another M3G file beside it
// character: textured-character below
std::vector<Model> models();

// The crate with its image named `reference` in the model file (the PNG itself stays
// "crate.png").
Model crate(const std::string& reference = "crate.png");

// A skinned, animated character with a 256 x 256 RGB texture inline, about 240 KB in
// one zlib section: the size and make-up of a character model from another exporter.
m3g::File texturedCharacter();

// The names of `model`'s files written into `directory`.
void writeModel(const Model& model, const std::string& directory);

} // namespace bundle::exported

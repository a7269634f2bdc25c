#pragma once
// The wrestlers' texture pieces: "character.tex" (TexEncoder.h), drawn from the readable
// source data/tex/character.txt ('#' starts a comment):
//
//   texture <size>                         the texture the pieces are drawn into
//   region <name> <x> <y> <w> <h>          where pieces of a kind may draw
//   shape <name>                           a named recipe for `draw` (Picture.h)
//   piece <id> <region> [<x> <y> <w> <h>] base 0xRRGGBB [own]
//     colours <name>=<value> ...           the piece's palette: a grey offset from the
//                                          base (0, +40, -25), or with `own` 0xRRGGBB;
//                                          "none" is transparent and always there
//     <recipe lines>                       Picture.h primitives in the piece's own
//                                          coordinates, over its palette
//     text <x> <y> <colour> <TEXT>         capitals of the match font's glyph sheet
//
// A tintable piece (no `own`) is drawn in greys around its base colour, so a tint moves
// every shade alike; `own` marks pieces the game never tints (35, 41, 43, 54) and piece
// 53, which it always tints white. The rectangle (default: the whole region) must lie
// in its region. Errors name the source line.
//
// The builder's checks (checkCharacterTexture): every piece of 0-89 present, the body
// pieces 0-2 covering every texel (an RGB texture is not cleared before the pieces are
// drawn), the pieces the game never tints marked `own`.

#include <optional>
#include <string>
#include <vector>

#include "tools/bundle/Fonts.h"
#include "tools/bundle/TexEncoder.h"

namespace bundle::textures {

constexpr int kCharacterPieces = 90;

struct Texture {
    std::string file;
    int size = 0;
    std::vector<std::optional<tex::Piece>> pieces; // by id
    std::vector<std::string> sources;              // "file:line" of each piece
    std::vector<bool> own;                         // drawn in its own colours
};

// Reads a texture source (character.txt here, the arena's stage.txt in Stage.h); `fonts`
// gives the glyphs of `text` lines (may be null when the source has none).
Texture readTexture(const std::string& path, const CompiledFonts* fonts);

// The checks above; throws Error naming the piece's line or the source.
void checkCharacterTexture(const Texture& texture);

// readTexture, checked and written as character.tex into `out`.
Texture writeCharacterTexture(const std::string& path, const std::string& out, const CompiledFonts& fonts);

} // namespace bundle::textures

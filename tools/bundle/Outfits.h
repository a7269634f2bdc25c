#pragma once
// The game's sprites ("outfits") from readable sources: data/outfits/*.txt, read in
// name order, is compiled into the outfit file "outfits" (image specs, 112 outfit
// records, recolouring palettes) and the image file "images" (the PNGs, one after
// another, each with its u16 length), in the layouts the game reads.
//
// Source blocks ('#' starts a comment; names of shapes and palettes are free words):
//
//   palette <name> [from <base>]     colours, index 0 first, one per line:
//     <entry> 0xRRGGBB | 0xAARRGGBB  with `from`, the base's entries come first and a
//                                    repeated entry name changes its colour in place,
//                                    so recolouring palettes line up with their base
//   shape <name>                     a recipe drawn by `draw` (Picture.h)
//     <primitives>
//   outfit <id> <Name>
//     anchor centre|top-left|top-centre|left-centre|bottom-right|<Graphics anchor bits>
//     offset <dx> <dy>               added to the drawing position (default 0 0)
//     duration <code>                frame duration code: bit 7 set = (code & 0x7F) x 10 ms
//     tile <w> <h>                   tile size (default 0 0: not a tile sheet)
//     frame <image> [transform <t>] [at <dx> <dy>]
//                                    explicit frames (drawRegion transform codes)
//     noframes                       no frames: drawing takes the time as image number
//     size <w> <h>                   size of the images that follow
//     colours <palette>              the palette the images that follow are drawn over
//                                    (it becomes each PNG's own PLTE)
//     recolour <palette>             the outfit's palette, applied to all its images
//                                    when loaded; without it the PNGs keep their own
//     image [<w> <h>]                a new image; its primitives follow
//     images of <id>                 the PNGs of another outfit, in its order
//     blank                          one shared 1 x 1 transparent image
//     external                       images handed over by another builder module
//                                    (handOver); a blank placeholder until then
//   unused <id or a-b> ...           outfits of one shared blank image each
//   sliced <id> <Name> <w> <h>       one picture cut into the quadrant outfits id to
//     colours <palette>              id + 3 (top-left, top-right, bottom-left,
//     <primitives>                   bottom-right), anchored top-left
//
// Without `frame` lines an outfit of one image has no frames, and one of M images has
// M frames of duration code 1 (unless `duration` says otherwise), frame f showing
// image f, so that a time argument t shows image t mod M either way.
//
// Every id 0 to 111 must be defined. Specs sharing a PNG (an `images of` with another
// `recolour`) come out next to each other, in data-index order, as the game's loader
// needs. The checks of checkOutfitTables run before anything is written.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/Picture.h"

namespace bundle {

constexpr int kOutfitCount = 112;
constexpr int kOwnColours = 0x7FFF; // palette index: the PNG keeps its own colours

// The compiled tables, as written; kept for the checks, tests and the contact sheet.
struct OutfitTables {
    struct Png {
        std::vector<std::uint8_t> bytes;
        std::string source; // "file:line" of what drew it
        // The pixels, for the contact sheet: palette indices with the PNG's own
        // colours (0xAARRGGBB), or 0xAARRGGBB pixels when `colours` is empty.
        int width = 0, height = 0;
        std::vector<std::uint8_t> indices;
        std::vector<std::uint32_t> colours;
        std::vector<std::uint32_t> argb;
    };
    struct Spec {
        int dataIndex = 0;
        int palette = kOwnColours;
        std::string source;
    };
    struct Record {
        std::vector<std::int16_t> values; // the OutfitRecord: 4F + M + 9 values
        std::string name;
        std::string source;
    };
    std::vector<Png> pngs;
    std::vector<Spec> specs;
    std::vector<Record> records; // by outfit id
    std::vector<Palette> palettes;
};

// Refuses tables the game cannot read as intended; throws Error naming the source of
// the first fault: specs out of data-index order or with gaps, a PNG shared by specs
// of which one keeps its own colours, a recolouring palette shorter than the PNG's
// PLTE or changing its transparency, a recoloured PNG without PLTE right after IHDR,
// a PNG that is not 8-bit non-interlaced RGB, palette or RGBA, has an empty chunk
// before IEND or is longer than 65,535 bytes, more than 112 outfits, a record index
// out of range, an outfit whose palette differs from that of a spec it lists.
void checkOutfitTables(const OutfitTables& tables);

// The two files' bytes.
std::vector<std::uint8_t> packOutfitFile(const OutfitTables& tables);
std::vector<std::uint8_t> packImageFile(const OutfitTables& tables);

// An image made by another module of the builder: the glyph sheets of the fonts.
struct HandedOverSheet {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes per pixel, rows top first
    int tileWidth = 0, tileHeight = 0;
    std::string source; // where it was made, for messages
};

class Outfits {
public:
    // Reads every *.txt of the directory, in name order.
    void readSources(const std::string& directory);
    void readSource(const std::string& path);

    // Gives an `external` outfit its one image, a tile sheet of the given tile size.
    // Throws Error when the outfit is not declared `external`.
    void handOver(int id, HandedOverSheet sheet);

    // Draws every image and compiles the tables; throws Error naming the source line
    // of a fault. The tables are checked.
    OutfitTables compile() const;

    // compile(), then "outfits" and "images" written into the directory; returns the
    // tables written.
    OutfitTables write(const std::string& bundleDirectory) const;

    struct Frame {
        int image = 0, transform = 0, dx = 0, dy = 0;
    };
    struct ImageSource {
        Line line;
        int width = 0, height = 0;
        std::string palette;
        Recipe recipe;
        // A quadrant of a sliced picture: the picture's index and the quadrant.
        int sliced = -1, quadrant = 0;
    };
    struct OutfitSource {
        int id = -1;
        std::string name;
        std::string pictureName; // of a sliced picture's first quadrant
        Line line;
        int anchor = 20, dx = 0, dy = 0, duration = -1, tileWidth = 0, tileHeight = 0;
        bool noFrames = false, blank = false, external = false;
        std::vector<Frame> frames;
        std::string recolour;
        std::vector<ImageSource> images;
        int imagesOf = -1;
        Line imagesOfLine;
    };
    struct SlicedSource {
        Line line;
        int width = 0, height = 0;
        std::string palette;
        Recipe recipe;
    };

private:
    std::map<std::string, Palette> palettes_;
    std::map<std::string, Recipe> shapes_;
    std::map<int, OutfitSource> outfits_;
    std::vector<SlicedSource> sliced_;
    std::map<int, HandedOverSheet> handedOver_;
};

// All outfits side by side over a dark checkerboard, each image recoloured as the
// game loads it, labelled with its id and name: a sheet for people to look at.
// Returns RGBA pixels and sets the size.
std::vector<std::uint8_t> renderContactSheet(const OutfitTables& tables, int& width, int& height);

} // namespace bundle

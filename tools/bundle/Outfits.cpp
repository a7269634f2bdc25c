/*
 * Turns the outfit sources into the game's outfit and image files. readSources parses every text
 * file into palettes, shapes, outfits and sliced pictures. handOver may then attach ready-made
 * images to outfits declared external. compile draws every image into a palette PNG and orders the
 * PNGs and their recolourings into specs, palettes and one record per outfit. checkOutfitTables
 * validates those tables, and write packs them into the "outfits" and "images" files. The maps of
 * outfits, palettes and shapes and the vector of sliced pictures are filled by reading and only
 * read by compiling.
 */
#include "tools/bundle/Outfits.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "defaultpkg/Ids.h"
#include "platform/PngWriter.h"

namespace bundle {

namespace fs = std::filesystem;

// [SECTION] Reading the sources

namespace {

// Words that an outfit block always treats as settings, even where isPrimitive also accepts them,
// so they close the current image rather than draw into it.
const char* const kOutfitKeywords[] = {"anchor",   "offset", "duration", "tile",     "frame",
                                       "noframes", "size",   "colours",  "recolour", "image",
                                       "images",   "blank",  "external"};

// Each of these starts a new block and ends whatever block was open.
bool isTopLevel(const std::string& word) {
    return word == "palette" || word == "shape" || word == "outfit" || word == "unused" || word == "sliced";
}

bool isOutfitKeyword(const std::string& word) {
    for (const char* k : kOutfitKeywords)
        if (word == k)
            return true;
    return false;
}

// Fails the line, naming `what`, when the value lies outside [low, high]; every caller passes
// bounds that fit in an int, so the cast keeps the value.
int integer(const Line& line, const std::string& word, std::int64_t low, std::int64_t high,
            const char* what) {
    std::int64_t v = parseNumber(line, word);
    if (v < low || v > high)
        line.fail(std::string(what) + " " + word + " is out of range " + std::to_string(low) + " to " +
                  std::to_string(high));
    return static_cast<int>(v);
}

int outfitId(const Line& line, const std::string& word) {
    return integer(line, word, 0, kOutfitCount - 1, "outfit id");
}

// Only the prefix "0x" with six or eight digits is accepted (a word of 8 or 10 characters); six
// digits get full alpha, so 0x336699 becomes 0xFF336699 while 0x80336699 is kept as written.
std::uint32_t colourValue(const Line& line, const std::string& word) {
    bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    if (!hex || (word.size() != 8 && word.size() != 10))
        line.fail("\"" + word + "\" is not a colour 0xRRGGBB or 0xAARRGGBB");
    auto v = static_cast<std::uint32_t>(parseNumber(line, word));
    return word.size() == 8 ? 0xFF000000u | v : v;
}

// The five names stand for fixed values; any other word must be a number from 0 to 63.
int anchorValue(const Line& line, const std::string& word) {
    if (word == "centre")
        return 3;
    if (word == "top-left")
        return 20;
    if (word == "left-centre")
        return 6;
    if (word == "top-centre")
        return 17;
    if (word == "bottom-right")
        return 40;
    return integer(line, word, 0, 63, "anchor");
}

std::string where(const Line& line) {
    return line.file + ":" + std::to_string(line.number);
}

} // namespace

// Paths are sorted so the files are read in the same order whatever order the directory lists them
// in; palettes made `from` a base and "defined twice" reports depend on that order.
void Outfits::readSources(const std::string& directory) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.path().extension() == ".txt")
            paths.push_back(entry.path().string());
    // With an error code the iterator ends at once on failure, so the loop adds nothing and the
    // failure is only seen here.
    if (ec)
        throw Error(directory + ": cannot read the outfit sources");
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths)
        readSource(path);
    // The outfits the game names must be these outfits here.
    for (const defaultpkg::IdName& code : defaultpkg::kOutfitNames) {
        // A name matches either the outfit's own name or, for the first quadrant of a sliced
        // picture, the picture's name.
        auto it = outfits_.find(code.id);
        bool named =
            it != outfits_.end() && (it->second.name == code.name || it->second.pictureName == code.name);
        if (!named)
            throw Error((it != outfits_.end() ? where(it->second.line) : directory) +
                        ": the game knows outfit " + std::to_string(code.id) + " as " +
                        std::string(code.name) +
                        " (defaultpkg/Ids.h); it must be defined with that number and name");
    }
}

// Works as a line-by-line state machine: `block` says what kind of lines follow and the three
// pointers say where they go. Pointers into std::map stay valid while other entries are added; the
// pointer into the vector of sliced pictures is reset at every top-level word, before the next
// push_back could move it.
void Outfits::readSource(const std::string& path) {
    enum class Block { None, Palette, Shape, Outfit, Sliced } block = Block::None;
    Palette* palette = nullptr;
    Recipe* recipe = nullptr; // where primitives go
    OutfitSource* outfit = nullptr;
    int imageWidth = 0, imageHeight = 0;
    std::string imagePalette;

    for (const Line& line : readLines(path)) {
        const std::vector<std::string>& w = line.words;
        const std::string& key = w[0];
        if (isTopLevel(key)) {
            recipe = nullptr;
            outfit = nullptr;
            palette = nullptr;
            block = Block::None;
            if (key == "palette") {
                // Accepts "palette <name>" or "palette <name> from <base>"; a copied base brings
                // its names and colours, which the block's entries then replace by name or extend.
                if (w.size() != 2 && !(w.size() == 4 && w[2] == "from"))
                    line.fail("expected: palette <name> [from <base>]");
                if (palettes_.count(w[1]))
                    line.fail("palette \"" + w[1] + "\" is defined twice");
                Palette p;
                if (w.size() == 4) {
                    auto base = palettes_.find(w[3]);
                    if (base == palettes_.end())
                        line.fail("unknown palette \"" + w[3] +
                                  "\" (a base comes before the palettes made from it)");
                    p = base->second;
                }
                p.name = w[1];
                p.source = where(line);
                // The assignment yields the map's own element, so later entries change the stored
                // palette and not the local copy.
                palette = &(palettes_[w[1]] = p);
                block = Block::Palette;
            } else if (key == "shape") {
                line.expectWords(2, "shape <name>");
                if (shapes_.count(w[1]))
                    line.fail("shape \"" + w[1] + "\" is defined twice");
                recipe = &shapes_[w[1]];
                block = Block::Shape;
            } else if (key == "outfit") {
                line.expectWords(3, "outfit <id> <Name>");
                int id = outfitId(line, w[1]);
                if (outfits_.count(id))
                    line.fail("outfit " + w[1] + " is defined twice (first at " + where(outfits_[id].line) +
                              ")");
                outfit = &outfits_[id];
                outfit->id = id;
                outfit->name = w[2];
                outfit->line = line;
                // Size and palette defaults for `image` start empty for every outfit and never
                // carry over from the one before.
                imageWidth = imageHeight = 0;
                imagePalette.clear();
                block = Block::Outfit;
            } else if (key == "unused") {
                if (w.size() < 2)
                    line.fail("expected: unused <id or a-b> ...");
                // Each word is an id or a range: "unused 5 7-9" defines 5, 7, 8 and 9 as blank
                // outfits with anchor 3; a range whose first id exceeds its last defines nothing.
                for (std::size_t i = 1; i < w.size(); ++i) {
                    // Without a dash, substr(0, npos) is the whole word.
                    auto dash = w[i].find('-');
                    int from = outfitId(line, w[i].substr(0, dash));
                    int to = dash == std::string::npos ? from : outfitId(line, w[i].substr(dash + 1));
                    for (int id = from; id <= to; ++id) {
                        if (outfits_.count(id))
                            line.fail("outfit " + std::to_string(id) + " is defined twice");
                        OutfitSource& o = outfits_[id];
                        o.id = id;
                        o.name = "Unused";
                        o.line = line;
                        o.anchor = 3;
                        o.blank = true;
                    }
                }
            } else { // sliced
                line.expectWords(5, "sliced <id> <Name> <w> <h>");
                int id = outfitId(line, w[1]);
                // The picture takes ids id to id + 3, so the last of them must still be below
                // kOutfitCount.
                if (id + 3 >= kOutfitCount)
                    line.fail("a sliced picture needs four outfit ids");
                SlicedSource s;
                s.line = line;
                s.width = integer(line, w[3], 2, 4096, "width");
                s.height = integer(line, w[4], 2, 4096, "height");
                if (s.width % 2 || s.height % 2)
                    line.fail("a sliced picture has an even width and height");
                // The quadrants are named after the picture with 0 to 3 appended and each takes
                // half the width and height; compile cuts quadrant q at column q % 2 and row q /
                // 2.
                for (int q = 0; q < 4; ++q) {
                    if (outfits_.count(id + q))
                        line.fail("outfit " + std::to_string(id + q) + " is defined twice");
                    OutfitSource& o = outfits_[id + q];
                    o.id = id + q;
                    o.name = w[2] + std::to_string(q);
                    if (q == 0)
                        o.pictureName = w[2];
                    o.line = line;
                    o.anchor = 20;
                    ImageSource image;
                    image.line = line;
                    image.width = s.width / 2;
                    image.height = s.height / 2;
                    // The index is taken before the push_back below, so it is the position this
                    // picture gets.
                    image.sliced = static_cast<int>(sliced_.size());
                    image.quadrant = q;
                    o.images.push_back(image);
                }
                sliced_.push_back(s);
                recipe = &sliced_.back().recipe;
                block = Block::Sliced;
            }
            continue;
        }

        switch (block) {
        case Block::None:
            line.fail("expected a block: palette, shape, outfit, unused or sliced");
        case Block::Palette: {
            line.expectWords(2, "<entry name> <0xRRGGBB or 0xAARRGGBB>");
            std::uint32_t colour = colourValue(line, w[1]);
            // A name already present, for example one inherited from a base, gets the new colour
            // at its old index; a new name is appended, up to 256 entries.
            int at = palette->find(key);
            if (at >= 0) {
                palette->colours[at] = colour;
            } else {
                if (palette->names.size() == 256)
                    line.fail("a palette holds at most 256 colours");
                palette->names.push_back(key);
                palette->colours.push_back(colour);
            }
            break;
        }
        case Block::Shape:
            recipe->push_back(parsePrimitive(line));
            break;
        case Block::Sliced:
            // In a sliced block only `colours` is a setting; every other line is a primitive of
            // the whole picture.
            if (key == "colours") {
                line.expectWords(2, "colours <palette>");
                sliced_.back().palette = w[1];
            } else {
                recipe->push_back(parsePrimitive(line));
            }
            break;
        case Block::Outfit: {
            OutfitSource& o = *outfit;
            // Primitives go into the image opened by the last `image`; any setting clears
            // `recipe`, so drawing after a setting needs a new `image` line.
            if (isPrimitive(key) && !isOutfitKeyword(key)) {
                if (!recipe)
                    line.fail("a drawing primitive outside an image (start one with \"image\")");
                recipe->push_back(parsePrimitive(line));
                break;
            }
            recipe = nullptr;
            if (key == "anchor") {
                line.expectWords(2, "anchor centre|top-left|left-centre|bottom-right|<bits>");
                o.anchor = anchorValue(line, w[1]);
            } else if (key == "offset") {
                line.expectWords(3, "offset <dx> <dy>");
                o.dx = integer(line, w[1], -32768, 32767, "offset");
                o.dy = integer(line, w[2], -32768, 32767, "offset");
            } else if (key == "duration") {
                line.expectWords(2, "duration <code>");
                o.duration = integer(line, w[1], 0, 255, "duration code");
            } else if (key == "tile") {
                line.expectWords(3, "tile <w> <h>");
                o.tileWidth = integer(line, w[1], 0, 65535, "tile width");
                o.tileHeight = integer(line, w[2], 0, 65535, "tile height");
            } else if (key == "frame") {
                if (w.size() < 2)
                    line.fail("expected: frame <image> [transform <t>] [at <dx> <dy>]");
                Frame f;
                f.image = integer(line, w[1], 0, 65535, "image");
                // Options may come in any order; a keyword without enough words after it fails the
                // line.
                for (std::size_t i = 2; i < w.size(); ++i) {
                    if (w[i] == "transform" && i + 1 < w.size()) {
                        f.transform = integer(line, w[++i], 0, 7, "transform");
                    } else if (w[i] == "at" && i + 2 < w.size()) {
                        f.dx = integer(line, w[i + 1], -32768, 32767, "offset");
                        f.dy = integer(line, w[i + 2], -32768, 32767, "offset");
                        i += 2;
                    } else {
                        line.fail("expected: frame <image> [transform <t>] [at <dx> <dy>]");
                    }
                }
                o.frames.push_back(f);
            } else if (key == "noframes") {
                line.expectWords(1, "noframes");
                o.noFrames = true;
            } else if (key == "size") {
                line.expectWords(3, "size <w> <h>");
                imageWidth = integer(line, w[1], 1, 4096, "width");
                imageHeight = integer(line, w[2], 1, 4096, "height");
            } else if (key == "colours") {
                line.expectWords(2, "colours <palette>");
                imagePalette = w[1];
            } else if (key == "recolour") {
                line.expectWords(2, "recolour <palette>");
                o.recolour = w[1];
            } else if (key == "image") {
                if (w.size() != 1 && w.size() != 3)
                    line.fail("expected: image [<w> <h>]");
                ImageSource image;
                image.line = line;
                // Without its own size an image uses the outfit's last `size`; width 0 can only
                // mean none was given, since `size` requires at least 1.
                image.width = w.size() == 3 ? integer(line, w[1], 1, 4096, "width") : imageWidth;
                image.height = w.size() == 3 ? integer(line, w[2], 1, 4096, "height") : imageHeight;
                if (image.width == 0)
                    line.fail("the image has no size (give \"size <w> <h>\" first)");
                if (imagePalette.empty())
                    line.fail("the image has no palette (give \"colours <palette>\" first)");
                image.palette = imagePalette;
                o.images.push_back(image);
                // This points into the outfit's vector of images; the next `image` clears it
                // before pushing, so it never outlives a reallocation.
                recipe = &o.images.back().recipe;
            } else if (key == "images") {
                if (w.size() != 3 || w[1] != "of")
                    line.fail("expected: images of <outfit id>");
                o.imagesOf = outfitId(line, w[2]);
                o.imagesOfLine = line;
            } else if (key == "blank") {
                line.expectWords(1, "blank");
                o.blank = true;
            } else if (key == "external") {
                line.expectWords(1, "external");
                o.external = true;
            } else {
                line.fail("unknown outfit setting \"" + key + "\"");
            }
            break;
        }
        }
    }
}

// Only outfits declared external take a sheet, whose pixels must be exactly width x height x 4
// bytes of RGBA; handing over the same id again replaces the earlier sheet.
void Outfits::handOver(int id, HandedOverSheet sheet) {
    auto it = outfits_.find(id);
    if (it == outfits_.end() || !it->second.external)
        throw Error(sheet.source + ": outfit " + std::to_string(id) + " is not declared \"external\"");
    if (sheet.width <= 0 || sheet.height <= 0 ||
        sheet.rgba.size() != static_cast<std::size_t>(sheet.width) * sheet.height * 4)
        throw Error(sheet.source + ": the image handed over for outfit " + std::to_string(id) +
                    " is malformed");
    handedOver_[id] = std::move(sheet);
}

// [SECTION] Compiling

namespace {

// An opaque-free 1 x 1 picture shared by blank outfits and external placeholders.
OutfitTables::Png blankPng(const std::string& source) {
    // One palette entry, fully transparent, at index 0.
    OutfitTables::Png png;
    png.width = png.height = 1;
    png.indices = {0};
    png.colours = {0x00000000};
    png.bytes = host::encodePalettePng(1, 1, png.indices.data(), png.colours);
    png.source = source;
    return png;
}

// The canvas indices and palette colours are kept beside the encoded bytes.
OutfitTables::Png palettePng(const Canvas& canvas, const Palette& palette, const std::string& source) {
    OutfitTables::Png png;
    png.width = canvas.width;
    png.height = canvas.height;
    png.indices = canvas.pixels;
    png.colours = palette.colours;
    png.bytes = host::encodePalettePng(canvas.width, canvas.height, canvas.pixels.data(), palette.colours);
    png.source = source;
    return png;
}

// A handed-over image: a palette PNG when it has at most 256 colours, else RGBA.
OutfitTables::Png sheetPng(const HandedOverSheet& sheet) {
    OutfitTables::Png png;
    png.width = sheet.width;
    png.height = sheet.height;
    png.source = sheet.source;
    std::map<std::uint32_t, int> index;
    std::vector<std::uint32_t> argb;
    // Each RGBA pixel is packed as ARGB. Distinct colours are collected only until the map holds
    // 257, which is enough to tell the test below that the limit is passed: 300 distinct colours
    // stop at 257 and give an RGBA PNG.
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        std::uint32_t c = std::uint32_t{sheet.rgba[i + 3]} << 24 | sheet.rgba[i] << 16 |
                          sheet.rgba[i + 1] << 8 | sheet.rgba[i + 2];
        argb.push_back(c);
        if (index.size() <= 256)
            index.emplace(c, 0);
    }
    if (index.size() <= 256) {
        // Palette slots follow ascending ARGB value because std::map iterates sorted, so the same
        // set of colours gives the same palette whatever the pixel order.
        for (auto& [colour, i] : index) {
            i = static_cast<int>(png.colours.size());
            png.colours.push_back(colour);
        }
        for (std::uint32_t c : argb)
            png.indices.push_back(static_cast<std::uint8_t>(index[c]));
        png.bytes = host::encodePalettePng(png.width, png.height, png.indices.data(), png.colours);
    } else {
        png.argb = argb;
        png.bytes = host::encodePng(png.width, png.height, sheet.rgba.data(), true);
    }
    return png;
}

} // namespace

// Draws every picture, then builds the specs, the palettes and the records from them, and checks
// the result before returning it.
OutfitTables Outfits::compile() const {
    auto paletteNamed = [&](const Line& line, const std::string& name) -> const Palette& {
        auto it = palettes_.find(name);
        if (it == palettes_.end())
            line.fail("unknown palette \"" + name + "\"");
        return it->second;
    };

    // Draw the sliced pictures whole, then every image, keyed by where it was written.
    std::vector<Canvas> slicedCanvases;
    // A sliced picture is drawn once at full size; its quadrants are cropped from this canvas
    // further down.
    for (const SlicedSource& s : sliced_) {
        if (s.palette.empty())
            s.line.fail("the sliced picture has no palette (give \"colours <palette>\")");
        Canvas canvas(s.width, s.height);
        drawRecipe(canvas, s.recipe, paletteNamed(s.line, s.palette), shapes_);
        slicedCanvases.push_back(std::move(canvas));
    }

    // Every outfit's own images become pictures; `images of` borrows them.
    std::vector<OutfitTables::Png> pictures;
    std::map<int, std::vector<int>> own; // outfit id -> picture indices
    // The blank picture is made on first need and shared by every blank outfit and every external
    // outfit without a sheet; its source is the first such outfit's line.
    int blank = -1;
    auto blankPicture = [&](const std::string& source) {
        if (blank < 0) {
            blank = static_cast<int>(pictures.size());
            pictures.push_back(blankPng(source));
        }
        return blank;
    };
    // Every id below kOutfitCount must be defined, even if only as unused.
    for (int id = 0; id < kOutfitCount; ++id) {
        auto it = outfits_.find(id);
        if (it == outfits_.end())
            throw Error("outfit sources: outfit " + std::to_string(id) +
                        " is not defined (list ids the game does not draw under \"unused\")");
        const OutfitSource& o = it->second;
        // Sliced quadrants count as having images, so they pass with exactly one kind.
        int kinds =
            (o.blank ? 1 : 0) + (o.external ? 1 : 0) + (o.imagesOf >= 0 ? 1 : 0) + (o.images.empty() ? 0 : 1);
        if (kinds != 1)
            o.line.fail("outfit " + std::to_string(id) +
                        " needs exactly one of: images, \"images of\", \"blank\", \"external\"");
        std::vector<int>& list = own[id];
        if (o.blank) {
            list.push_back(blankPicture(where(o.line)));
        } else if (o.external) {
            auto sheet = handedOver_.find(id);
            if (sheet == handedOver_.end()) {
                list.push_back(blankPicture(where(o.line)));
            } else {
                list.push_back(static_cast<int>(pictures.size()));
                pictures.push_back(sheetPng(sheet->second));
            }
        }
        for (const ImageSource& image : o.images) {
            list.push_back(static_cast<int>(pictures.size()));
            if (image.sliced >= 0) {
                const Canvas& whole = slicedCanvases[image.sliced];
                // For a 64 x 48 sliced picture, quadrant 3 is the 32 x 24 rectangle at x 32, y 24.
                int x = image.quadrant % 2 * image.width, y = image.quadrant / 2 * image.height;
                pictures.push_back(palettePng(whole.crop(x, y, image.width, image.height),
                                              paletteNamed(image.line, sliced_[image.sliced].palette),
                                              where(image.line)));
            } else {
                Canvas canvas(image.width, image.height);
                const Palette& palette = paletteNamed(image.line, image.palette);
                drawRecipe(canvas, image.recipe, palette, shapes_);
                pictures.push_back(palettePng(canvas, palette, where(image.line)));
            }
        }
    }
    // Follows the `images of` chain to the outfit that owns pictures and returns that owner's
    // list. A chain without a cycle visits fewer than kOutfitCount outfits, so reaching that many
    // hops means it loops.
    auto imagesOf = [&](const OutfitSource& o) -> const std::vector<int>& {
        const OutfitSource* from = &o;
        for (int hops = 0; from->imagesOf >= 0; ++hops) {
            if (hops == kOutfitCount)
                o.imagesOfLine.fail("\"images of\" goes round in a circle");
            from = &outfits_.at(from->imagesOf);
        }
        return own.at(from->id);
    };

    // Recolouring palettes, numbered in order of first use.
    OutfitTables tables;
    std::map<std::string, int> paletteIndex;
    // Returns kOwnColours for an outfit without `recolour`, else the palette's index in the
    // tables, assigned on first use. It is called for every outfit in the same id order in both
    // passes below, so the second pass only finds indices.
    auto outfitPalette = [&](const OutfitSource& o) {
        if (o.recolour.empty())
            return kOwnColours;
        auto it = paletteIndex.find(o.recolour);
        if (it != paletteIndex.end())
            return it->second;
        const Palette& p = paletteNamed(o.line, o.recolour);
        tables.palettes.push_back(p);
        return paletteIndex[o.recolour] = static_cast<int>(tables.palettes.size()) - 1;
    };

    // Specs: pictures in order of first use, each followed by its palettes in order of
    // first use, so that specs of one PNG are adjacent and data indices never skip.
    std::vector<int> pictureOrder;
    std::map<int, std::vector<int>> palettesOfPicture;
    std::map<int, std::string> firstSource;
    // Iterating the map goes by ascending id, so "first use" means the lowest outfit id using the
    // picture.
    for (const auto& [id, o] : outfits_) {
        int q = outfitPalette(o);
        for (int picture : imagesOf(o)) {
            auto& list = palettesOfPicture[picture];
            if (list.empty()) {
                pictureOrder.push_back(picture);
                firstSource[picture] = pictures[picture].source;
            }
            if (std::find(list.begin(), list.end(), q) == list.end())
                list.push_back(q);
        }
    }
    std::map<std::pair<int, int>, int> specOf;
    // A picture's data index is its position in the PNG list, and its specs are pushed together.
    // If picture 5 is first used with its own colours and then recoloured by palette 0, it becomes
    // PNG 0 with specs (0, own) and (0, 0).
    for (std::size_t d = 0; d < pictureOrder.size(); ++d) {
        int picture = pictureOrder[d];
        tables.pngs.push_back(pictures[picture]);
        for (int q : palettesOfPicture[picture]) {
            specOf[{picture, q}] = static_cast<int>(tables.specs.size());
            tables.specs.push_back({static_cast<int>(d), q, pictures[picture].source});
        }
    }

    // Records.
    for (const auto& [id, o] : outfits_) {
        int q = outfitPalette(o);
        const std::vector<int>& list = imagesOf(o);
        int m = static_cast<int>(list.size());
        std::vector<Frame> frames = o.frames;
        int duration = o.duration;
        // An outfit with several images, no frames and no `noframes` gets one frame per image in
        // order, with duration 1 unless one was given.
        if (frames.empty() && !o.noFrames && m > 1) {
            for (int f = 0; f < m; ++f)
                frames.push_back({f, 0, 0, 0});
            if (duration < 0)
                duration = 1;
        }
        for (const Frame& f : frames)
            if (f.image >= m)
                o.line.fail("a frame shows image " + std::to_string(f.image) + " of " + std::to_string(m));
        // The low seven bits of the duration must not all be zero, so 128 fails like 0.
        if (!frames.empty() && (duration < 0 || (duration & 0x7F) == 0))
            o.line.fail("an outfit with frames needs a duration above 0");
        int tileWidth = o.tileWidth, tileHeight = o.tileHeight;
        // A handed-over sheet's tile size replaces the one written in the source.
        if (auto sheet = handedOver_.find(id); sheet != handedOver_.end()) {
            tileWidth = sheet->second.tileWidth;
            tileHeight = sheet->second.tileHeight;
        }
        OutfitTables::Record r;
        r.name = o.name;
        r.source = where(o.line);
        // The record is q, anchor, duration, dx, dy, tile width, tile height, frame count, four
        // values per frame (image, transform, dx, dy), image count, then one spec index per image.
        // Values are stored as int16, so a tile width of 65535 is kept as -1 and read back as
        // unsigned.
        auto put = [&](int v) { r.values.push_back(static_cast<std::int16_t>(v)); };
        put(q);
        put(o.anchor);
        // A negative duration is written as 0.
        put(std::max(duration, 0));
        put(o.dx);
        put(o.dy);
        put(tileWidth);
        put(tileHeight);
        put(static_cast<int>(frames.size()));
        for (const Frame& f : frames) {
            put(f.image);
            put(f.transform);
            put(f.dx);
            put(f.dy);
        }
        put(m);
        for (int picture : list)
            put(specOf.at({picture, q}));
        tables.records.push_back(std::move(r));
    }
    checkOutfitTables(tables);
    return tables;
}

// Nothing is written unless compiling and checking succeed.
OutfitTables Outfits::write(const std::string& bundleDirectory) const {
    OutfitTables tables = compile();
    writeFile(bundleDirectory + "/outfits", packOutfitFile(tables));
    writeFile(bundleDirectory + "/images", packImageFile(tables));
    return tables;
}

// [SECTION] Checks

namespace {

// Reads four bytes as a big-endian unsigned value, the byte order of PNG fields.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

struct PngLayout {
    int colourType = -1;
    std::size_t plteLength = 0;     // 0: no PLTE right after IHDR
    std::vector<std::uint8_t> trns; // the tRNS data, if any
};

// The layout of a PNG the game's loader can take, or a sentence on why not.
PngLayout pngLayout(const std::vector<std::uint8_t>& b, std::string& fault) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngLayout layout;
    // The image file stores each PNG's length in 16 bits.
    if (b.size() > 65535) {
        fault = "is " + std::to_string(b.size()) + " bytes long, above the 65,535 its length field holds";
        return layout;
    }
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk: 4 bytes of length, 4 of type,
    // 13 of data and 4 of CRC.
    if (b.size() < 8 + 25 || !std::equal(kSignature, kSignature + 8, b.begin()) || be32(b, 8) != 13 ||
        be32(b, 12) != 0x49484452) {
        fault = "does not start with the PNG signature and IHDR";
        return layout;
    }
    // IHDR data begins at byte 16: width and height take 8 bytes, then come bit depth, colour
    // type, compression, filter and interlace.
    int depth = b[24], type = b[25], interlace = b[28];
    if (depth != 8 || interlace != 0 || (type != 2 && type != 3 && type != 6)) {
        fault = "is not an 8-bit, non-interlaced RGB, palette or RGBA image (depth " + std::to_string(depth) +
                ", colour type " + std::to_string(type) + ", interlace " + std::to_string(interlace) + ")";
        return layout;
    }
    layout.colourType = type;
    // Chunks are walked from the end of IHDR, each taking its data length plus 12; CRCs are not
    // checked.
    std::size_t at = 33;
    bool ended = false;
    while (!ended) {
        if (at + 12 > b.size()) {
            fault = "ends inside a chunk";
            return layout;
        }
        std::size_t length = be32(b, at);
        std::uint32_t chunk = be32(b, at + 4);
        // Written as a subtraction because the test above guarantees at + 12 fits, so the sum
        // cannot overflow.
        if (length > b.size() - at - 12) {
            fault = "ends inside a chunk";
            return layout;
        }
        ended = chunk == 0x49454E44; // IEND
        if (length == 0 && !ended) {
            fault = "has an empty chunk before IEND";
            return layout;
        }
        // PLTE counts only when it is the first chunk after IHDR.
        if (chunk == 0x504C5445 && at == 33) // PLTE
            layout.plteLength = length;
        if (chunk == 0x74524E53) // tRNS
            layout.trns.assign(b.begin() + at + 8, b.begin() + at + 8 + length);
        at += length + 12;
    }
    return layout;
}

} // namespace

// Throws an Error naming the source of the first fault found.
void checkOutfitTables(const OutfitTables& t) {
    auto fail = [](const std::string& source, const std::string& message) {
        throw Error(source + ": " + message);
    };
    int specCount = static_cast<int>(t.specs.size());
    int paletteCount = static_cast<int>(t.palettes.size());
    if (t.records.size() > kOutfitCount)
        fail(t.records[kOutfitCount].source, "more than 112 outfits");
    // Keeping the palette count below kOwnColours means that value never names a real palette.
    if (specCount > 65535 || paletteCount >= kOwnColours)
        throw Error("outfit sources: too many image specs or palettes");

    // Specs in data-index order without gaps, every PNG used.
    for (int i = 0; i < specCount; ++i) {
        const OutfitTables::Spec& s = t.specs[i];
        // Data indices start at 0 and rise by 0 or 1 from spec to spec, so each PNG's specs are
        // adjacent; with the test after the loop, every PNG has at least one spec.
        int expectedLow = i == 0 ? 0 : t.specs[i - 1].dataIndex;
        if (s.dataIndex != expectedLow && s.dataIndex != expectedLow + 1)
            fail(s.source, "image spec " + std::to_string(i) + " has data index " +
                               std::to_string(s.dataIndex) + " after " + std::to_string(expectedLow) +
                               " (specs must follow the PNGs in order)");
        if (i == 0 && s.dataIndex != 0)
            fail(s.source, "image spec 0 does not have data index 0");
        if (s.dataIndex >= static_cast<int>(t.pngs.size()))
            fail(s.source, "image spec " + std::to_string(i) + " names PNG " + std::to_string(s.dataIndex) +
                               " of " + std::to_string(t.pngs.size()));
        if (s.palette != kOwnColours && (s.palette < 0 || s.palette >= paletteCount))
            fail(s.source, "image spec " + std::to_string(i) + " names palette " + std::to_string(s.palette) +
                               " of " + std::to_string(paletteCount));
    }
    if (!t.pngs.empty() &&
        (specCount == 0 || t.specs.back().dataIndex != static_cast<int>(t.pngs.size()) - 1))
        fail(t.pngs.back().source, "a PNG that no image spec uses");

    // Every PNG, and every recolouring of one.
    for (int d = 0, first = 0; d < static_cast<int>(t.pngs.size()); ++d) {
        const OutfitTables::Png& png = t.pngs[d];
        std::string fault;
        PngLayout layout = pngLayout(png.bytes, fault);
        if (!fault.empty())
            fail(png.source, "the PNG " + fault);
        int last = first;
        while (last < specCount && t.specs[last].dataIndex == d)
            ++last;
        for (int i = first; i < last; ++i) {
            int q = t.specs[i].palette;
            if (q == kOwnColours) {
                // A PNG with its own colours must have only that one spec.
                if (last - first > 1)
                    fail(t.specs[i].source,
                         "a PNG shared by several image specs is recoloured by each of them, "
                         "but one keeps its own colours");
                continue;
            }
            const Palette& p = t.palettes[q];
            if (layout.colourType != 3 || layout.plteLength == 0)
                fail(png.source, "palette \"" + p.name + "\" recolours a PNG without PLTE right after IHDR");
            // A PLTE of 48 bytes holds 16 entries, so a recolouring palette needs at least 16
            // colours.
            if (p.colours.size() * 3 < layout.plteLength)
                fail(p.source, "palette \"" + p.name + "\" has " + std::to_string(p.colours.size()) +
                                   " colours, fewer than the " + std::to_string(layout.plteLength / 3) +
                                   " of the PNG drawn at " + png.source);
            for (std::size_t c = 0; c < layout.plteLength / 3; ++c) {
                // Entries beyond the tRNS data are opaque; recolouring must give each entry the
                // alpha the PNG already has.
                std::uint8_t own = c < layout.trns.size() ? layout.trns[c] : 0xFF;
                if ((p.colours[c] >> 24) != own)
                    fail(p.source, "palette \"" + p.name + "\" changes the transparency of colour \"" +
                                       p.names[c] + "\" of the PNG drawn at " + png.source +
                                       ", which recolouring keeps");
            }
        }
        first = last;
    }

    // Records.
    for (std::size_t n = 0; n < t.records.size(); ++n) {
        const OutfitTables::Record& r = t.records[n];
        const std::vector<std::int16_t>& v = r.values;
        auto value = [&](std::size_t i) { return static_cast<int>(static_cast<std::uint16_t>(v[i])); };
        // A record holds 9 + 4 x frames + images values: with 2 frames and 3 images, 20. The
        // middle test comes first so the image count is never read past the end.
        if (v.size() < 9 || v.size() < 8 + 4 * std::size_t(value(7)) + 1 ||
            v.size() != 9 + 4 * std::size_t(value(7)) + value(8 + 4 * value(7)))
            fail(r.source, "outfit " + std::to_string(n) + ": the record's counts do not match its length");
        int frames = value(7), images = value(8 + 4 * frames);
        if (images == 0)
            fail(r.source, "outfit " + std::to_string(n) + " has no image");
        if (value(0) != kOwnColours && value(0) >= paletteCount)
            fail(r.source, "outfit " + std::to_string(n) + " names palette " + std::to_string(value(0)) +
                               " of " + std::to_string(paletteCount));
        for (int f = 0; f < frames; ++f)
            if (value(8 + 4 * f) >= images)
                fail(r.source, "outfit " + std::to_string(n) + ": frame " + std::to_string(f) +
                                   " shows image " + std::to_string(value(8 + 4 * f)) + " of " +
                                   std::to_string(images));
        for (int m = 0; m < images; ++m) {
            int spec = value(9 + 4 * frames + m);
            if (spec >= specCount)
                fail(r.source, "outfit " + std::to_string(n) + " lists image spec " + std::to_string(spec) +
                                   " of " + std::to_string(specCount));
            // Every listed spec must carry the record's own palette.
            if (t.specs[spec].palette != value(0))
                fail(r.source, "outfit " + std::to_string(n) + " lists image spec " + std::to_string(spec) +
                                   ", which another outfit recolours differently");
        }
    }
}

// [SECTION] Writing

namespace {

// Writes the low 16 bits big-endian, so a negative value goes out as its two's complement.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

} // namespace

// The outfit file: a 3-byte header, the spec count, each spec as a zero byte and its data index,
// the record count and a zero byte, every record value in 16 bits, then each palette as its colour
// count, RGB triples, a count of alpha bytes and those bytes.
std::vector<std::uint8_t> packOutfitFile(const OutfitTables& t) {
    std::vector<std::uint8_t> out = {'O', 'F', 1}; // skipped by the game
    put16(out, static_cast<int>(t.specs.size()));
    for (const OutfitTables::Spec& s : t.specs) {
        out.push_back(0);
        put16(out, s.dataIndex);
    }
    put16(out, static_cast<int>(t.records.size()));
    out.push_back(0);
    for (const OutfitTables::Record& r : t.records) {
        const std::vector<std::int16_t>& v = r.values;
        // Frames are read as unsigned, matching the check, so the count is never negative.
        int frames = static_cast<std::uint16_t>(v[7]);
        for (int i = 0; i < 7; ++i)
            put16(out, v[i]);
        put16(out, frames);
        for (int i = 0; i < 4 * frames; ++i)
            put16(out, v[8 + i]);
        for (std::size_t i = 8 + 4 * frames; i < v.size(); ++i)
            put16(out, v[i]);
    }
    put16(out, static_cast<int>(t.palettes.size()));
    for (const Palette& p : t.palettes) {
        put16(out, static_cast<int>(p.colours.size()));
        std::size_t translucent = 0;
        for (std::size_t i = 0; i < p.colours.size(); ++i) {
            std::uint32_t c = p.colours[i];
            out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                   static_cast<std::uint8_t>(c)});
            // The alpha run ends at the last non-opaque colour: colours opaque, transparent,
            // opaque give 2 alpha bytes, and an all-opaque palette gives none.
            if ((c >> 24) != 0xFF)
                translucent = i + 1;
        }
        put16(out, static_cast<int>(translucent));
        for (std::size_t i = 0; i < translucent; ++i)
            out.push_back(static_cast<std::uint8_t>(p.colours[i] >> 24));
    }
    return out;
}

// The image file: a 5-byte header, then each PNG in data-index order with a 16-bit length in
// front, which pngLayout keeps to 65,535 bytes or fewer.
std::vector<std::uint8_t> packImageFile(const OutfitTables& t) {
    std::vector<std::uint8_t> out = {'I', 'M', 'G', 'S', 1}; // skipped by the game
    for (const OutfitTables::Png& png : t.pngs) {
        put16(out, static_cast<int>(png.bytes.size()));
        out.insert(out.end(), png.bytes.begin(), png.bytes.end());
    }
    return out;
}

} // namespace bundle

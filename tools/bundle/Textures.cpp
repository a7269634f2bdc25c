/*
 * Parses a texture source into pieces for the encoder. readTexture records regions and named
 * shapes, and collects each piece's rectangle, palette, recipe and text lines. Once every line is
 * read, it draws each piece on an indexed canvas and maps the indices to 0xAARRGGBB through the
 * piece's palette. Recipe, colours and text lines attach to the most recent piece or shape line.
 * checkCharacterTexture enforces the character texture's rules, and writeCharacterTexture runs the
 * read and the checks before writing the encoded file.
 */
#include "tools/bundle/Textures.h"

#include <algorithm>
#include <map>

#include "tools/bundle/Picture.h"
#include "tools/bundle/Source.h"

namespace bundle::textures {

namespace {

// Pieces the game draws in their own colours (never tinted), and the one it always
// tints white.
constexpr int kNeverTinted[] = {35, 41, 43, 54};
constexpr int kWhitePiece = 53;
// Each body piece must by itself draw every texel of the texture.
constexpr int kBodyPieces[] = {0, 1, 2};

struct RegionRect {
    std::string name;
    int x, y, w, h;
};

std::string where(const Line& line) {
    return line.file + ":" + std::to_string(line.number);
}

// Holds one piece line and the lines after it, kept until the whole file is read, so pieces can
// use shapes defined anywhere in the file.
struct PieceSource {
    Line line;
    int id = -1;
    int x = 0, y = 0, w = 0, h = 0;
    std::uint32_t base = 0;
    bool own = false;
    Palette palette;
    Recipe recipe;
    std::vector<Line> texts;
};

// Accepts three forms. "none" gives 0, which is transparent. 0xRRGGBB is allowed only for own
// pieces and is made opaque. Any other number is a grey offset added to every channel of the base,
// allowed only for tintable pieces. Example: base 0x806040 with +40 gives 0xFFA88868; with -70 the
// blue channel 0x40 - 70 falls below 0 and the line fails.
std::uint32_t parseColour(const Line& line, const PieceSource& piece, const std::string& value) {
    if (value == "none")
        return 0;
    if (value.rfind("0x", 0) == 0) {
        if (!piece.own)
            line.fail("a tintable piece gives its colours as grey offsets from the base (own pieces take "
                      "0xRRGGBB)");
        std::int64_t rgb = parseNumber(line, value);
        if (rgb < 0 || rgb > 0xFFFFFF)
            line.fail("colours are 0xRRGGBB");
        return 0xFF000000u | static_cast<std::uint32_t>(rgb);
    }
    if (piece.own)
        line.fail("an own-colour piece gives its colours as 0xRRGGBB");
    std::int64_t offset = parseNumber(line, value);
    if (offset < -255 || offset > 255)
        line.fail("a grey offset is -255 to 255");
    std::uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        std::int64_t c = ((piece.base >> shift) & 0xFF) + offset;
        if (c < 0 || c > 255)
            line.fail("offset " + value + " leaves 0-255 on a channel of the base colour");
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

// Draws `text` lines: capitals of a glyph sheet without its outline (characters 33-126
// are its glyphs 0.., 16 a row), each pixel with more than half alpha in the palette
// colour.
void drawText(const Line& line, const PieceSource& piece, const CompiledFonts* fonts, Canvas& canvas) {
    // The words are text, outfit, x, y, colour, then at least one word of text; the text words are
    // rejoined with single spaces.
    if (line.words.size() < 6)
        line.fail("text <outfit> <x> <y> <colour> <TEXT>");
    if (!fonts)
        line.fail("no glyph sheets here");
    std::int64_t outfit = parseNumber(line, line.words[1]);
    auto sheet = std::find_if(fonts->sheets.begin(), fonts->sheets.end(),
                              [&](const CompiledFonts::Sheet& s) { return s.outfit == outfit; });
    if (sheet == fonts->sheets.end())
        line.fail("outfit " + line.words[1] + " is not a glyph sheet of data/fonts.txt");
    const HandedOverSheet& s = sheet->plain;
    int x = static_cast<int>(parseNumber(line, line.words[2]));
    const int y = static_cast<int>(parseNumber(line, line.words[3]));
    int colour = piece.palette.find(line.words[4]);
    if (colour < 0)
        line.fail("unknown colour \"" + line.words[4] + "\"");
    std::string text;
    for (std::size_t i = 5; i < line.words.size(); ++i)
        text += (i > 5 ? " " : "") + line.words[i];
    for (char c : text) {
        if (c == ' ') {
            // A space advances a third of a tile without drawing.
            x += s.tileWidth / 3;
            continue;
        }
        if (c < 33 || c > 126)
            line.fail("text draws characters 33-126");
        // Glyph g sits at tile column g % kGlyphsPerRow and tile row g / kGlyphsPerRow. Example:
        // 'A' (65) is glyph 32, which with 16 glyphs a row is column 0, row 2.
        int glyph = c - 33, tx = (glyph % kGlyphsPerRow) * s.tileWidth,
            ty = (glyph / kGlyphsPerRow) * s.tileHeight;
        int ink = 0;
        for (int gy = 0; gy < s.tileHeight; ++gy)
            for (int gx = 0; gx < s.tileWidth; ++gx) {
                // This is the alpha byte of that texel in the RGBA sheet. Texels with alpha 127 or
                // less, or past the sheet's end, draw nothing.
                std::size_t at = (static_cast<std::size_t>(ty + gy) * s.width + tx + gx) * 4 + 3;
                if (at >= s.rgba.size() || s.rgba[at] <= 127)
                    continue;
                // ink ends one past the rightmost inked column, so each glyph advances by its own
                // width plus one blank column; a glyph without ink advances by one.
                ink = std::max(ink, gx + 1);
                int px = x + gx, py = y + gy;
                if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height)
                    line.fail("the text runs outside the piece");
                // The canvas holds palette indices, not colours.
                canvas.pixels[static_cast<std::size_t>(py) * canvas.width + px] =
                    static_cast<std::uint8_t>(colour);
            }
        x += ink + 1;
    }
}

} // namespace

Texture readTexture(const std::string& path, const CompiledFonts* fonts) {
    // Lines are handled in file order: a region needs the texture line before it, and a piece
    // needs its region before it.
    Texture t;
    t.file = path;
    std::vector<RegionRect> regions;
    std::map<std::string, Recipe> shapes;
    std::vector<PieceSource> sources;
    // recipe and piece point at the block now being read. A shape line clears piece, so colours
    // and text cannot follow a shape. Both pointers are set again on each piece line, because
    // push_back may move the elements of sources.
    Recipe* recipe = nullptr;
    PieceSource* piece = nullptr;
    for (const Line& line : readLines(path)) {
        const std::string& key = line.words[0];
        if (key == "texture") {
            line.expectWords(2, "texture <size>");
            t.size = static_cast<int>(parseNumber(line, line.words[1]));
            if (t.size < 1 || t.size > 2048)
                line.fail("a texture is 1 to 2048 texels wide");
        } else if (key == "region") {
            line.expectWords(6, "region <name> <x> <y> <w> <h>");
            RegionRect r{line.words[1], int(parseNumber(line, line.words[2])),
                         int(parseNumber(line, line.words[3])), int(parseNumber(line, line.words[4])),
                         int(parseNumber(line, line.words[5]))};
            if (t.size == 0 || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > t.size ||
                r.y + r.h > t.size)
                line.fail("the region lies outside the texture");
            regions.push_back(r);
        } else if (key == "shape") {
            line.expectWords(2, "shape <name>");
            // std::map keeps element addresses, so this pointer stays valid as more shapes are
            // added; naming a shape again appends to its recipe.
            recipe = &shapes[line.words[1]];
            piece = nullptr;
        } else if (key == "piece") {
            sources.push_back({});
            piece = &sources.back();
            piece->line = line;
            recipe = &piece->recipe;
            std::vector<std::string> w = line.words;
            // A trailing own is removed first. That leaves 5 words (rectangle taken from the
            // region) or 9 (an explicit rectangle).
            piece->own = w.back() == "own";
            if (piece->own)
                w.pop_back();
            if ((w.size() != 5 && w.size() != 9) || w[w.size() - 2] != "base")
                line.fail("piece <id> <region> [<x> <y> <w> <h>] base 0xRRGGBB [own]");
            piece->id = static_cast<int>(parseNumber(line, w[1]));
            if (piece->id < 0 || piece->id > 0xFFFF)
                line.fail("piece ids are 0 to 65,535");
            auto region = std::find_if(regions.begin(), regions.end(),
                                       [&](const RegionRect& r) { return r.name == w[2]; });
            if (region == regions.end())
                line.fail("unknown region \"" + w[2] + "\"");
            piece->x = region->x;
            piece->y = region->y;
            piece->w = region->w;
            piece->h = region->h;
            if (w.size() == 9) {
                piece->x = int(parseNumber(line, w[3]));
                piece->y = int(parseNumber(line, w[4]));
                piece->w = int(parseNumber(line, w[5]));
                piece->h = int(parseNumber(line, w[6]));
            }
            // The piece is checked against its region, which was already checked to lie inside the
            // texture.
            if (piece->w <= 0 || piece->h <= 0 || piece->x < region->x || piece->y < region->y ||
                piece->x + piece->w > region->x + region->w || piece->y + piece->h > region->y + region->h)
                line.fail("the piece lies outside region " + region->name);
            std::int64_t base = parseNumber(line, w.back());
            if (base < 0 || base > 0xFFFFFF)
                line.fail("the base colour is 0xRRGGBB");
            piece->base = static_cast<std::uint32_t>(base);
            // Palette index 0 is always none (colour 0), so named colours start at index 1.
            piece->palette.name = "piece " + w[1];
            piece->palette.source = where(line);
            piece->palette.names = {"none"};
            piece->palette.colours = {0};
        } else if (key == "colours") {
            if (!piece)
                line.fail("colours belong to a piece");
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                std::size_t eq = line.words[i].find('=');
                if (eq == std::string::npos || eq == 0)
                    line.fail("colours <name>=<value> ...");
                std::string name = line.words[i].substr(0, eq);
                if (piece->palette.find(name) >= 0)
                    line.fail("colour " + name + " is given twice");
                // With none at index 0, this leaves at most 254 named colours, so every index fits
                // a byte and stays within the encoder's 255-colour limit.
                if (piece->palette.names.size() >= 255)
                    line.fail("a piece has at most 254 colours");
                piece->palette.names.push_back(name);
                piece->palette.colours.push_back(parseColour(line, *piece, line.words[i].substr(eq + 1)));
            }
        } else if (key == "text") {
            if (!piece)
                line.fail("text belongs to a piece");
            piece->texts.push_back(line);
        } else if (isPrimitive(key)) {
            if (!recipe)
                line.fail("drawing belongs to a piece or a shape");
            recipe->push_back(parsePrimitive(line));
        } else {
            line.fail("unknown line \"" + key + "\"");
        }
    }
    if (t.size == 0)
        throw Error(path + ": the texture line is missing");
    // Pieces are built in source order. The three vectors grow together, so sources and own can be
    // indexed by any id that has a piece.
    for (PieceSource& p : sources) {
        if (static_cast<std::size_t>(p.id) >= t.pieces.size()) {
            t.pieces.resize(static_cast<std::size_t>(p.id) + 1);
            t.sources.resize(t.pieces.size());
            t.own.resize(t.pieces.size());
        }
        auto id = static_cast<std::size_t>(p.id);
        // A second piece with the same id fails on its own line and names the first.
        if (t.pieces[id])
            p.line.fail("piece " + std::to_string(p.id) + " is given twice (first at " + t.sources[id] + ")");
        Canvas canvas(p.w, p.h);
        // Text is drawn after the recipe, so it lies on top.
        drawRecipe(canvas, p.recipe, p.palette, shapes);
        for (const Line& text : p.texts)
            drawText(text, p, fonts, canvas);
        tex::Piece out;
        out.x = p.x;
        out.y = p.y;
        out.width = p.w;
        out.height = p.h;
        out.base = p.base;
        out.pixels.reserve(canvas.pixels.size());
        // Each index becomes its palette colour; index 0 becomes 0 (alpha 0), which the encoder
        // treats as transparent.
        for (std::uint8_t index : canvas.pixels)
            out.pixels.push_back(p.palette.colours[index]);
        t.pieces[id] = std::move(out);
        t.sources[id] = where(p.line);
        t.own[id] = p.own;
    }
    return t;
}

void checkCharacterTexture(const Texture& t) {
    // Presence of pieces 0-89 is checked first, so the fixed ids used below (all under 90) index
    // inside the vectors.
    for (int id = 0; id < kCharacterPieces; ++id)
        if (static_cast<std::size_t>(id) >= t.pieces.size() || !t.pieces[static_cast<std::size_t>(id)])
            throw Error(t.file + ": piece " + std::to_string(id) + " is missing (pieces 0-" +
                        std::to_string(kCharacterPieces - 1) + " are all needed)");
    for (int id : kBodyPieces) {
        // Each body piece is checked alone. The first gap is reported as (column, row) of its
        // row-major index: texel 130 in a 128-wide texture is (2, 1).
        std::vector<std::uint8_t> drawn = tex::coverage(t.pieces, {id}, t.size);
        auto gap = std::find(drawn.begin(), drawn.end(), 0);
        if (gap != drawn.end()) {
            auto texel = static_cast<int>(gap - drawn.begin());
            throw Error(t.sources[static_cast<std::size_t>(id)] + ": body piece " + std::to_string(id) +
                        " leaves texel (" + std::to_string(texel % t.size) + ", " +
                        std::to_string(texel / t.size) + ") undrawn; it must cover the whole texture");
        }
    }
    for (int id : kNeverTinted)
        if (!t.own[static_cast<std::size_t>(id)])
            throw Error(t.sources[static_cast<std::size_t>(id)] + ": piece " + std::to_string(id) +
                        " is never tinted, so it is drawn in its own colours (own)");
    const tex::Piece& white = *t.pieces[kWhitePiece];
    if (white.base != 0xFFFFFF)
        throw Error(t.sources[kWhitePiece] + ": piece 53 is always tinted white, so its base is 0xFFFFFF");
}

Texture writeCharacterTexture(const std::string& path, const std::string& out, const CompiledFonts& fonts) {
    // The checks run before the file is written, so a texture that fails them writes nothing.
    Texture t = readTexture(path, &fonts);
    checkCharacterTexture(t);
    writeFile(out + "/character.tex", tex::encode(t.pieces));
    return t;
}

} // namespace bundle::textures

/*
 * Compiles a fonts description into the game's font file and into glyph sheets handed to outfits.
 * readSources parses map lines, which are numbered character ranges, and slot lines, each a system
 * font request, a bitmap font, or a copy of an earlier slot. compileFonts turns each map set into
 * 64-character blocks of glyph numbers and each slot into a byte record. For bitmap slots it
 * rasterises glyphs with the host text renderer into a sheet of equal tiles and builds a
 * per-character advance map. packFontFile serialises the result big-endian, and checkGlyphCoverage
 * makes sure every bitmap slot has a glyph for each string and key character.
 */
#include "tools/bundle/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "platform/Text.h"

namespace bundle {

namespace {

// Character maps split the code space into blocks of 64; block b covers characters 64b to 64b+63.
constexpr int kBlock = 64;
// Glyph lookup results: kMissing when there is no glyph, kBlank for the space.
constexpr int kMissing = -2;
constexpr int kBlank = -1;
// The first byte of a font record, which tells system and bitmap records apart.
constexpr int kTypeSystem = 0;
constexpr int kTypeBitmap = 1;
// Columns of room left of the glyph's pen in the drawn line, so negative bearings show.
const std::u16string kPenPrefix = u"  ";

std::string where(const Line& line) {
    return line.file + ":" + std::to_string(line.number);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

class Writer {
public:
    // Bytes are appended big-endian. u8 and u16 keep only the low bits, while s8 and s16 first
    // check the signed range and throw when it is exceeded.
    void u8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void s8(int v, const char* what) {
        if (v < -128 || v > 127)
            throw Error(std::string("font file: ") + what + " " + std::to_string(v) + " does not fit a byte");
        u8(v & 0xFF);
    }
    void u16(int v) {
        u8(v >> 8);
        u8(v);
    }
    void s16(long v, const char* what) {
        if (v < -32768 || v > 32767)
            throw Error(std::string("font file: ") + what + " " + std::to_string(v) +
                        " does not fit 16 bits");
        // Masking keeps the two's complement bits, so -1 is written as FF FF.
        u16(static_cast<int>(v) & 0xFFFF);
    }
    // Layout: a 16-bit block count, then for each block a length byte. Unless that length is 0, a
    // start byte and that many signed glyph bytes follow, so an empty block is just the byte 0.
    void map(const CharacterMapData& m) {
        s16(static_cast<long>(m.blocks.size()), "block count");
        for (const MapBlock& block : m.blocks) {
            if (block.entries.empty()) {
                u8(0);
                continue;
            }
            if (block.entries.size() > 255 || block.start < 0 || block.start > 255)
                throw Error("font file: a block entry's start or length does not fit a byte");
            u8(static_cast<int>(block.entries.size()));
            u8(block.start);
            for (std::int8_t e : block.entries)
                u8(e);
        }
    }
    std::vector<std::uint8_t> bytes;
};

// ---------------------------------------------------------------------------
// Reading fonts.txt
// ---------------------------------------------------------------------------

struct MapSource {
    Line line;
    // A map line's inclusive character range; the map set number is its key in Sources.
    int first = 0, last = -1;
};

struct SlotSource {
    Line line;
    // Same copies the record of an earlier slot, named by same=.
    enum Kind { System, Bitmap, Same } kind = System;
    // Raw key=value text, parsed to a number only when a compile step asks for the key along with
    // its range.
    std::map<std::string, std::string> values;
    std::map<std::string, Line> lines;
};

// Allowed keys for system and bitmap slots; a same= slot accepts only the key same.
const std::set<std::string> kSystemKeys = {"request", "colour", "spacing", "offset"};
const std::set<std::string> kBitmapKeys = {"outfit", "size",   "colour",  "style",      "outline", "map",
                                           "top",    "bottom", "kerning", "max-height", "centre"};

struct Sources {
    std::map<int, MapSource> maps;
    std::map<int, SlotSource> slots;
};

Sources readSources(const std::string& path) {
    Sources sources;
    for (const Line& line : readLines(path)) {
        const std::string& keyword = line.words[0];
        if (keyword == "map") {
            line.expectWords(3, "map <set> <first>-<last>");
            int set = static_cast<int>(parseNumber(line, line.words[1]));
            if (set < 0 || set > 127)
                line.fail("a map set is numbered 0 to 127");
            const std::string& range = line.words[2];
            // The dash search starts at index 1, so a leading minus belongs to the first number
            // instead of being taken as the separator.
            std::size_t dash = range.find('-', 1);
            if (dash == std::string::npos)
                line.fail("expected a character range <first>-<last>");
            MapSource m{line, static_cast<int>(parseNumber(line, range.substr(0, dash))),
                        static_cast<int>(parseNumber(line, range.substr(dash + 1)))};
            if (m.first < 0 || m.last > 0xFFFF || m.first > m.last)
                line.fail("the range must run upwards within 0-65535");
            // Glyph numbers are c - first and must fit 0 to 127, so 128 characters, such as
            // 0x20-0x9F, is the largest range.
            if (m.last - m.first + 1 > 127 + 1)
                line.fail("a map set holds at most 128 glyphs (glyph numbers are signed bytes)");
            if (!sources.maps.emplace(set, m).second)
                line.fail("map set " + std::to_string(set) + " is defined twice");
        } else if (keyword == "slot") {
            if (line.words.size() < 3)
                line.fail("expected: slot <n> system|bitmap key=value ... or slot <n> same=<m>");
            int slot = static_cast<int>(parseNumber(line, line.words[1]));
            if (slot < 0 || slot >= kFontSlots)
                line.fail("slots are numbered 0 to 7");
            SlotSource s;
            s.line = line;
            std::size_t firstValue = 3;
            if (line.words[2] == "system") {
                s.kind = SlotSource::System;
            } else if (line.words[2] == "bitmap") {
                s.kind = SlotSource::Bitmap;
            } else if (line.words[2].rfind("same=", 0) == 0) {
                s.kind = SlotSource::Same;
                firstValue = 2;
            } else {
                line.fail("a slot is \"system\", \"bitmap\" or \"same=<slot>\"");
            }
            const std::set<std::string>& keys = s.kind == SlotSource::Bitmap ? kBitmapKeys : kSystemKeys;
            for (std::size_t i = firstValue; i < line.words.size(); ++i) {
                const std::string& word = line.words[i];
                std::size_t eq = word.find('=');
                if (eq == std::string::npos || eq == 0)
                    line.fail("expected key=value, not \"" + word + "\"");
                std::string key = word.substr(0, eq);
                // For a same slot the only allowed key is same; otherwise the kind's key set
                // decides.
                if (s.kind == SlotSource::Same ? key != "same" : !keys.count(key))
                    line.fail("unknown key \"" + key + "\"");
                if (!s.values.emplace(key, word.substr(eq + 1)).second)
                    line.fail("\"" + key + "\" is given twice");
            }
            // Each slot number may appear once, but slots may be listed in any order.
            if (!sources.slots.emplace(slot, s).second)
                line.fail("slot " + std::to_string(slot) + " is defined twice");
        } else {
            line.fail("expected \"map\" or \"slot\"");
        }
    }
    return sources;
}

// A missing key takes fallback, and fails when there is none; a present key must parse as a number
// from low to high inclusive.
int number(const SlotSource& s, const std::string& key, int low, int high, std::optional<int> fallback) {
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        if (!fallback)
            s.line.fail("\"" + key + "=\" is missing");
        return *fallback;
    }
    std::int64_t v = parseNumber(s.line, it->second);
    if (v < low || v > high)
        s.line.fail(key + " must lie within " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(v);
}

std::string word(const SlotSource& s, const std::string& key, const std::string& fallback) {
    auto it = s.values.find(key);
    return it == s.values.end() ? fallback : it->second;
}

// ---------------------------------------------------------------------------
// Rasterising
// ---------------------------------------------------------------------------

// One glyph's coverage, 0-255, in a box around its pen (column 0) and baseline (row 0).
struct GlyphInk {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    // Coordinates are relative to the pen and the baseline; anything outside the stored box reads
    // as no coverage.
    std::uint8_t at(int x, int y) const {
        x -= left;
        y -= top;
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return alpha[static_cast<std::size_t>(y) * width + x];
    }
};

GlyphInk rasterise(host::Text& text, const host::SystemFont& font, char16_t ch, int margin) {
    // The glyph is drawn after two spaces to leave room for ink left of its pen. The pen column is
    // the run's width minus the glyph's own width, which is the width of the prefix.
    std::u16string run = kPenPrefix + ch;
    std::u16string alone(1, ch);
    float pen =
        text.measure(font, run.data(), static_cast<int>(run.size())) - text.measure(font, alone.data(), 1);
    host::FontMetrics m = text.metrics(font);
    int penColumn = static_cast<int>(std::lround(pen));
    int baseline = static_cast<int>(std::lround(m.ascender));
    // The canvas is sized from the point size and the font metrics, plus 8 spare pixels in each
    // dimension, so that the ink fits on it.
    int width = penColumn + 4 * static_cast<int>(std::ceil(font.pointSize)) + 8;
    int height = baseline + static_cast<int>(std::ceil(-m.descender + m.leading)) + 8;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    text.draw(font, run.data(), static_cast<int>(run.size()), 0xFFFFFFFF, rgba.data(), width, height,
              width * 4);
    // The box of the drawn ink, widened by the outline's margin.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    GlyphInk ink;
    // A character with no ink, such as the space, returns a box of width 0, which callers skip.
    if (x1 < 0)
        return ink;
    // The margin widens the box by one pixel on every side to hold an outline; the copy below
    // leaves any part outside the canvas at 0.
    x0 -= margin;
    y0 -= margin;
    x1 += margin;
    y1 += margin;
    // The box is stored relative to pen and baseline: ink whose top row lies 7 rows above the
    // baseline has top = -7.
    ink.left = x0 - penColumn;
    ink.top = y0 - baseline;
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    ink.alpha.assign(static_cast<std::size_t>(ink.width) * ink.height, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x >= 0 && y >= 0 && x < width && y < height)
                ink.alpha[static_cast<std::size_t>(y - y0) * ink.width + (x - x0)] =
                    rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    return ink;
}

// The glyph in its colour over a one-pixel outline of another colour (when outlined):
// straight-alpha RGBA pixels, 0xAARRGGBB.
std::uint32_t composite(const GlyphInk& ink, int x, int y, std::uint32_t colour,
                        std::optional<std::uint32_t> outline) {
    std::uint32_t a = ink.at(x, y);
    // Without an outline the coverage becomes the alpha over a flat colour.
    if (!outline)
        return a << 24 | (colour & 0xFFFFFF);
    std::uint32_t o = 0;
    // o is the greatest coverage in the 3×3 neighbourhood, a one-pixel dilation of the glyph that
    // becomes the outline.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            o = std::max<std::uint32_t>(o, ink.at(x + dx, y + dy));
    // Source-over of the glyph on its outline.
    std::uint32_t outA = a * 255 + o * (255 - a); // scaled by 255
    // Fully uncovered pixels return transparent black, which also avoids dividing by zero below.
    if (outA == 0)
        return 0;
    std::uint32_t pixel = (outA + 127) / 255 << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        std::uint32_t c = (colour >> shift) & 0xFF, d = (*outline >> shift) & 0xFF;
        // Each channel is the alpha-weighted mix of glyph and outline colour, rounded. With a =
        // 128 and o = 255, outA is 65025, the alpha is 255 and each channel is about (128·c +
        // 127·d) / 255.
        std::uint32_t v = (c * a * 255 + d * o * (255 - a) + outA / 2) / outA;
        pixel |= std::min(v, 255u) << shift;
    }
    return pixel;
}

struct BitmapSlot {
    std::vector<std::int8_t> record;
    CharacterMapData widths;
    HandedOverSheet sheet;
};

// Builds one block per 64 characters, up to the block holding last; blocks wholly before first
// stay empty. For 32-126, block 0 starts at 32 with 32 entries and block 1 starts at 0 with 63
// entries.
CharacterMapData shapedMap(const MapSource& m, const std::vector<int>& values) {
    CharacterMapData map;
    for (int b = 0; b <= m.last / kBlock; ++b) {
        int from = std::max(m.first, b * kBlock), to = std::min(m.last, b * kBlock + kBlock - 1);
        MapBlock block;
        if (from <= to) {
            block.start = from - b * kBlock;
            // Values are narrowed to signed bytes; glyph numbers are at most 127 by the map check,
            // and compileBitmap rejects advances above 127.
            for (int c = from; c <= to; ++c)
                block.entries.push_back(static_cast<std::int8_t>(values[c - m.first]));
        }
        map.blocks.push_back(block);
    }
    return map;
}

BitmapSlot compileBitmap(const SlotSource& s, int set, const MapSource& m) {
    // outfit, size and colour are required; every other key has a default.
    const int outfit = number(s, "outfit", 0, kOutfitCount - 1, std::nullopt);
    const int size = number(s, "size", 6, 64, std::nullopt);
    const auto colour = static_cast<std::uint32_t>(number(s, "colour", 0, 0xFFFFFF, std::nullopt));
    const std::string style = word(s, "style", "plain");
    if (style != "plain" && style != "bold")
        s.line.fail("style is \"plain\" or \"bold\"");
    std::optional<std::uint32_t> outline;
    // The outline key is optional, and its colour is only parsed when it is present.
    if (s.values.count("outline"))
        outline = static_cast<std::uint32_t>(number(s, "outline", 0, 0xFFFFFF, 0));
    const int top = number(s, "top", -128, 127, 0);
    const int bottom = number(s, "bottom", -128, 127, 0);
    const int kerning = number(s, "kerning", -128, 127, 0);
    const int maxHeight = number(s, "max-height", 1, 255, 255);
    const std::string centre = word(s, "centre", "");
    if (!centre.empty() && centre != "caps")
        s.line.fail("centre is \"caps\"");

    host::Text& text = host::Text::current();
    const host::SystemFont* font =
        text.font(static_cast<float>(size), style == "bold" ? host::Text::BOLD : host::Text::PLAIN);
    if (font == nullptr)
        s.line.fail("the system font (DejaVu Sans) cannot be opened");
    // An outlined font widens every glyph box by one pixel to hold the outline.
    const int margin = outline ? 1 : 0;
    // A pixel more between outlined glyphs, so that an outline seldom falls on the ink
    // of the glyph before it.
    const int extraAdvance = margin;

    std::vector<GlyphInk> inks;
    std::vector<int> advances;
    int rowsAbove = 0, rowsBelow = 0, tileWidth = 1;
    for (int c = m.first; c <= m.last; ++c) {
        char16_t ch = static_cast<char16_t>(c);
        inks.push_back(rasterise(text, *font, ch, margin));
        const GlyphInk& ink = inks.back();
        // The advance is the glyph's rounded width plus the outline's extra pixel, and it must fit
        // a signed byte.
        advances.push_back(static_cast<int>(std::lround(text.measure(*font, &ch, 1))) + extraAdvance);
        if (advances.back() > 127)
            s.line.fail("a glyph's advance does not fit a byte");
        if (ink.width == 0)
            continue;
        // The tile extents cover every glyph's ink: rows above and below the baseline, and columns
        // from the pen to the furthest ink on the right.
        rowsAbove = std::max(rowsAbove, -ink.top);
        rowsBelow = std::max(rowsBelow, ink.top + ink.height);
        tileWidth = std::max(tileWidth, ink.left + ink.width);
    }
    // Rows added above the ink: none, or as many as centre the capitals.
    int pad = 0;
    // Tries pads from 0 to 3·size and keeps the first one that puts the H's middle closest to the
    // line's middle. With top = bottom = 0, 10 rows above, 3 below and an H from row -9 of height
    // 9, pad 0 gives |2·(0 − 6) + 1 + 10| = 1, no larger pad does better, and pad stays 0.
    if (centre == "caps") {
        if (u'H' < m.first || u'H' > m.last)
            s.line.fail("centre=caps needs the capital H among the map set's characters");
        const GlyphInk& h = inks[u'H' - m.first];
        int best = 1 << 30;
        for (int p = 0; p <= 3 * size; ++p) {
            int tileHeight = p + rowsAbove + rowsBelow;
            int height = tileHeight + top + bottom;
            int inkTop = p + rowsAbove + h.top, inkBottom = inkTop + h.height; // in the tile
            // Twice the distance from y to the ink's middle when drawn VCENTER at y.
            int off = std::abs(2 * (top - (height >> 1)) + inkTop + inkBottom);
            if (off < best) {
                best = off;
                pad = p;
            }
        }
    }
    const int tileHeight = pad + rowsAbove + rowsBelow;
    const int baselineRow = pad + rowsAbove;
    // The line height counts top and bottom as well as the tile.
    if (tileHeight + top + bottom > maxHeight)
        s.line.fail("the font is " + std::to_string(tileHeight + top + bottom) +
                    " pixels high (glyph cells of " + std::to_string(tileHeight) +
                    " rows), more than max-height " + std::to_string(maxHeight));
    if (tileWidth > 255 || tileHeight > 255)
        s.line.fail("the glyph cell is larger than 255 pixels");

    BitmapSlot slot;
    const int glyphs = m.last - m.first + 1;
    // Glyph g sits in tile column g % kGlyphsPerRow and tile row g / kGlyphsPerRow, so a short set
    // fills only one partial row.
    const int columns = std::min(glyphs, kGlyphsPerRow);
    const int rows = (glyphs + kGlyphsPerRow - 1) / kGlyphsPerRow;
    slot.sheet.width = columns * tileWidth;
    slot.sheet.height = rows * tileHeight;
    slot.sheet.tileWidth = tileWidth;
    slot.sheet.tileHeight = tileHeight;
    slot.sheet.source = where(s.line);
    slot.sheet.rgba.assign(static_cast<std::size_t>(slot.sheet.width) * slot.sheet.height * 4, 0);
    for (int g = 0; g < glyphs; ++g) {
        int x0 = g % kGlyphsPerRow * tileWidth, y0 = g / kGlyphsPerRow * tileHeight;
        for (int y = 0; y < tileHeight; ++y)
            for (int x = 0; x < tileWidth; ++x) {
                // Tile row baselineRow is ink row 0, so y - baselineRow makes tile rows
                // baseline-relative, and tile column x is pen-relative column x.
                std::uint32_t p = composite(inks[g], x, y - baselineRow, colour, outline);
                std::uint8_t* out =
                    &slot.sheet.rgba[(static_cast<std::size_t>(y0 + y) * slot.sheet.width + x0 + x) * 4];
                // The 0xAARRGGBB pixel is stored as R, G, B, A bytes.
                out[0] = static_cast<std::uint8_t>(p >> 16);
                out[1] = static_cast<std::uint8_t>(p >> 8);
                out[2] = static_cast<std::uint8_t>(p);
                out[3] = static_cast<std::uint8_t>(p >> 24);
            }
    }

    long sum = 0;
    for (int a : advances)
        sum += a;
    // The average advance is rounded to nearest: advances summing to 250 over 20 glyphs give (250
    // + 10) / 20 = 13.
    const int average = static_cast<int>((sum + glyphs / 2) / glyphs);
    const char16_t space = u' ';
    const int gap = static_cast<int>(std::lround(text.measure(*font, &space, 1)));
    // tileHeight - baselineRow equals rowsBelow, so l is minus the number of rows below the
    // baseline.
    const int l = -(tileHeight - baselineRow);
    auto byte = [](int v) { return static_cast<std::int8_t>(v); };
    // Byte 13 holds the map set, which glyphOf reads back; the outfit is written twice, each time
    // as a low byte and a high byte.
    slot.record = {byte(kTypeBitmap),
                   byte(average),
                   byte(gap),
                   byte(top),
                   byte(bottom),
                   byte(l),
                   0,
                   byte(outfit & 0xFF),
                   byte(outfit >> 8),
                   0,
                   byte(outfit & 0xFF),
                   byte(outfit >> 8),
                   1,
                   byte(set),
                   byte(kerning)};
    slot.widths = shapedMap(m, advances);
    return slot;
}

std::vector<std::int8_t> compileSystem(const SlotSource& s) {
    // A system record is seven bytes: type, request, colour as R, G and B, spacing and offset.
    const int request = number(s, "request", 0, 0x7F, std::nullopt);
    const int colour = number(s, "colour", 0, 0xFFFFFF, std::nullopt);
    const int spacing = number(s, "spacing", -128, 127, 0);
    const int offset = number(s, "offset", -128, 127, 0);
    return {static_cast<std::int8_t>(kTypeSystem),  static_cast<std::int8_t>(request),
            static_cast<std::int8_t>(colour >> 16), static_cast<std::int8_t>(colour >> 8),
            static_cast<std::int8_t>(colour),       static_cast<std::int8_t>(spacing),
            static_cast<std::int8_t>(offset)};
}

// The glyph the file gives ch in a bitmap record's map set; -2 when it has none.
int glyphOf(const FontFileData& file, const FontRecordData& record, char16_t ch) {
    // The space always counts as drawable, so text with spaces passes even when the map set leaves
    // the space out.
    if (ch == u' ')
        return kBlank;
    // Byte 13 of a bitmap record is the map set that compileBitmap wrote.
    int set = record.bytes[13];
    if (set < 0 || set >= static_cast<int>(file.sets.size()))
        return kMissing;
    int glyph = kMissing;
    const std::vector<MapBlock>& blocks = file.sets[set].glyphs.blocks;
    std::size_t b = ch / kBlock;
    if (b < blocks.size() && !blocks[b].entries.empty()) {
        // Entries start at the block's start offset. 'A' (65) falls in block 1 at offset 1; with a
        // map from 32 that block starts at 0, so entry 1 holds glyph 33.
        int entry = ch % kBlock - blocks[b].start;
        if (entry >= 0 && entry < static_cast<int>(blocks[b].entries.size()))
            glyph = blocks[b].entries[entry];
    }
    // Language overrides are applied after the block lookup, and a later override for the same
    // character replaces an earlier one.
    for (const std::vector<FontOverride>& language : file.sets[set].languages)
        for (const FontOverride& o : language)
            if (o.character == ch)
                glyph = o.glyph;
    return glyph;
}

bool isMarkup(char16_t c) {
    // These five characters are exempt from the glyph coverage check.
    return c == u'{' || c == u'}' || c == u'|' || c == 0x00AD || c == 0x200B;
}

} // namespace

std::vector<std::uint8_t> packFontFile(const FontFileData& file) {
    Writer w;
    // Three zero bytes come first, then the map set count as a signed byte, which allows at most
    // 127 sets.
    w.u8(0);
    w.u8(0);
    w.u8(0);
    w.s8(static_cast<int>(file.sets.size()), "map set count");
    for (const FontMapSet& set : file.sets) {
        // Each set begins with two zero bytes, then its glyph map, its accent map, and for each
        // language a count byte followed by four bytes per override.
        w.u16(0);
        w.map(set.glyphs);
        w.map(set.accents);
        for (const std::vector<FontOverride>& language : set.languages) {
            w.s8(static_cast<int>(language.size()), "override count");
            for (const FontOverride& o : language) {
                w.u16(o.character);
                w.u8(o.glyph);
                w.u8(o.accent);
            }
        }
    }
    w.s8(static_cast<int>(file.records.size()), "font record count");
    for (const FontRecordData& record : file.records) {
        // Each record is two zero bytes, its 16-bit length and its bytes, followed for bitmap
        // records by the advance map.
        w.u16(0);
        w.s16(static_cast<long>(record.bytes.size()), "record length");
        for (std::int8_t b : record.bytes)
            w.u8(b);
        if (record.widths)
            w.map(*record.widths);
    }
    return w.bytes;
}

CompiledFonts compileFonts(const std::string& path) {
    Sources sources = readSources(path);
    CompiledFonts fonts;
    std::map<int, int> setIndex; // map set number -> index in the file
    for (const auto& [number, m] : sources.maps) {
        // std::map yields map sets in ascending order, so this check demands they are numbered 0,
        // 1, 2 without gaps, and a set's index in the file equals its number.
        if (number != static_cast<int>(fonts.file.sets.size()))
            m.line.fail("map sets are numbered 0, 1, 2 ... without gaps");
        std::vector<int> glyphNumbers;
        // A set's glyph numbers run from 0 in character order, the same order in which
        // compileBitmap lays out the sheet's tiles.
        for (int c = m.first; c <= m.last; ++c)
            glyphNumbers.push_back(c - m.first);
        FontMapSet set;
        set.glyphs = shapedMap(m, glyphNumbers);
        set.languages.resize(1); // the game's single language, without overrides
        fonts.file.sets.push_back(set);
    }
    std::set<int> outfits;
    // Slots are compiled in ascending order, so a same= slot can copy a record that has already
    // been pushed.
    for (int slot = 0; slot < kFontSlots; ++slot) {
        auto it = sources.slots.find(slot);
        if (it == sources.slots.end())
            throw Error(path + ": slot " + std::to_string(slot) +
                        " is not defined (the game reads all eight)");
        const SlotSource& s = it->second;
        fonts.sources[slot] = where(s.line);
        FontRecordData record;
        if (s.kind == SlotSource::System) {
            record.bytes = compileSystem(s);
        } else if (s.kind == SlotSource::Same) {
            int other = number(s, "same", 0, kFontSlots - 1, std::nullopt);
            // Only a lower slot number can be named, so its record is already in the file. The
            // copy takes its bytes and widths, but no sheet is added for it.
            if (other >= slot)
                s.line.fail("same= names a slot defined above this one");
            record = fonts.file.records[other];
        } else {
            // Bitmap slots default to map set 0.
            int set = number(s, "map", 0, 127, 0);
            auto m = sources.maps.find(set);
            if (m == sources.maps.end())
                s.line.fail("map set " + std::to_string(set) + " is not defined");
            BitmapSlot bitmap = compileBitmap(s, set, m->second);
            int outfit = number(s, "outfit", 0, kOutfitCount - 1, std::nullopt);
            // No two bitmap slots may name the same outfit, so each outfit gets at most one sheet
            // here.
            if (!outfits.insert(outfit).second)
                s.line.fail("outfit " + std::to_string(outfit) + " already holds another slot's glyphs");
            record.bytes = bitmap.record;
            record.widths = bitmap.widths;
            HandedOverSheet plain = bitmap.sheet;
            // For an outlined slot, a second sheet is compiled with the outline removed; otherwise
            // the plain sheet is the same as the main one.
            if (s.values.count("outline")) {
                SlotSource withoutOutline = s;
                withoutOutline.values.erase("outline");
                plain = compileBitmap(withoutOutline, set, m->second).sheet;
            }
            fonts.sheets.push_back({outfit, bitmap.sheet, plain});
        }
        fonts.file.records.push_back(record);
    }
    return fonts;
}

void checkGlyphCoverage(const CompiledFonts& fonts, const std::vector<StringEntry>& strings,
                        const std::u16string& keys, const std::string& keysSource) {
    auto check = [&](char16_t ch, const std::string& what) {
        if (isMarkup(ch))
            return;
        for (int slot = 0; slot < kFontSlots; ++slot) {
            const FontRecordData& record = fonts.file.records[slot];
            // Records that are not bitmap records are skipped.
            if (record.bytes.empty() || record.bytes[0] != kTypeBitmap)
                continue;
            if (glyphOf(fonts.file, record, ch) == kMissing)
                throw Error(what + ": character U+" +
                            [&] {
                                char hex[8];
                                std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ch));
                                return std::string(hex);
                            }() +
                            " has no glyph in font slot " + std::to_string(slot) + " (" +
                            fonts.sources[slot] + ")");
        }
    };
    // String text is read byte by byte, and each byte is taken as the character with that code, 0
    // to 255.
    for (const StringEntry& s : strings)
        for (unsigned char c : s.text)
            check(static_cast<char16_t>(c), where(s.source) + ": string " + std::to_string(s.id));
    // Zero key entries are skipped.
    for (char16_t key : keys)
        if (key != 0)
            check(key, keysSource + ": keyboard key");
}

CompiledFonts writeFonts(const std::string& path, const std::string& bundleDirectory, Outfits& outfits) {
    CompiledFonts fonts = compileFonts(path);
    // The font file is written before the sheets are handed over, and the compiled fonts are
    // returned to the caller.
    writeFile(bundleDirectory + "/" + FONT_FILE_NAME, packFontFile(fonts.file));
    handOverSheets(fonts, outfits);
    return fonts;
}

// Each outfit receives only the main sheet; the plain sheet is not handed over here.
void handOverSheets(const CompiledFonts& fonts, Outfits& outfits) {
    for (const CompiledFonts::Sheet& sheet : fonts.sheets)
        outfits.handOver(sheet.outfit, sheet.sheet);
}

} // namespace bundle

#pragma once
// The game's eight font slots: data/fonts.txt compiled into the font file "fnt" and,
// for each bitmap slot, a glyph sheet handed to the outfits (Outfits::handOver). The
// glyphs are DejaVu Sans rasterised through the platform's text system (platform/Text.h)
// at build time; a slot's width map holds the glyphs' advances.
//
// fonts.txt ('#' starts a comment):
//
//   map <set> <first>-<last>        map set <set>: characters first..last take glyphs 0,
//                                   1, ... in order, written as one block entry per 64
//                                   characters; no accents, no language overrides
//   slot <n> system key=value ...   request=<font request bits> colour=0xRRGGBB
//                                   [spacing=<px>] [offset=<px>]
//   slot <n> bitmap key=value ...   outfit=<glyph outfit> size=<px> colour=0xRRGGBB
//                                   [style=plain|bold] [outline=0xRRGGBB] [map=<set>]
//                                   [top=<T>] [bottom=<B>] [kerning=<K>]
//                                   [max-height=<px>] [centre=caps]
//   slot <n> same=<m>               a copy of slot m's record (and width map)
//
// Every slot 0-7 needs a line and every bitmap slot's map set a `map` line. A bitmap
// record gets: W = the average advance of its glyphs, G = the advance of a space, the
// given T, B and K, L = -(the tile's rows below the baseline), the glyph outfit as both
// glyph and accent outfit (accents off), a width map of the map set's shape, and its
// map set. A glyph tile is one cell of the sheet (16 glyphs a row), the glyph's pen at
// its left edge; its rows run from the highest ink of any glyph to the lowest.
// centre=caps adds rows above so that a capital letter drawn VCENTER at y has its ink
// centred on y; max-height fails the build when the font's height TH + T + B is larger.
//
// The checks name the source line: slots and map sets defined once, values in range,
// glyph outfits distinct and among the outfits declared "external", the font present.
// checkGlyphCoverage names the string (file and line) with a character that some
// bitmap slot cannot draw.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/bundle/Outfits.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/Strings.h"

namespace bundle {

inline constexpr int kFontSlots = 8;
inline constexpr const char* FONT_FILE_NAME = "fnt";
inline constexpr int kGlyphsPerRow = 16;

// ---------------------------------------------------------------------------
// The font file as written
// ---------------------------------------------------------------------------

// One block entry of a character map: entries for characters block * 64 + start on;
// no entries = an absent block.
struct MapBlock {
    int start = 0;
    std::vector<std::int8_t> entries;
};
// A character map in the file; no blocks = an absent map (block count 0).
struct CharacterMapData {
    std::vector<MapBlock> blocks;
};
struct FontOverride {
    std::uint16_t character = 0;
    std::int8_t glyph = 0;
    std::int8_t accent = -1;
};
struct FontMapSet {
    CharacterMapData glyphs;
    CharacterMapData accents;
    std::vector<std::vector<FontOverride>> languages; // one list per language
};
struct FontRecordData {
    std::vector<std::int8_t> bytes;
    std::optional<CharacterMapData> widths; // written after the record when present
};
struct FontFileData {
    std::vector<FontMapSet> sets;
    std::vector<FontRecordData> records;
};

// The file's bytes: as given, so tests can write what the game must refuse; throws
// only when a count or length does not fit its field.
std::vector<std::uint8_t> packFontFile(const FontFileData& file);

// ---------------------------------------------------------------------------
// The compiled fonts
// ---------------------------------------------------------------------------

struct CompiledFonts {
    FontFileData file;
    std::string sources[kFontSlots]; // each slot's line, "file:line"
    struct Sheet {
        int outfit = 0;
        HandedOverSheet sheet;
        // The same glyphs without the slot's outline: what a texture paints when it
        // writes the font's letters in a colour of its own (Textures.h).
        HandedOverSheet plain;
    };
    std::vector<Sheet> sheets;
};

// Reads fonts.txt and rasterises the bitmap slots.
CompiledFonts compileFonts(const std::string& path);

// Throws Error naming the string's file and line when a character of one of `strings`
// (markup characters aside) or of `keys` (0 entries aside; named by `keysSource`) has no
// glyph in some bitmap slot.
void checkGlyphCoverage(const CompiledFonts& fonts, const std::vector<StringEntry>& strings,
                        const std::u16string& keys, const std::string& keysSource);

// Gives each bitmap slot's glyph sheet to its outfit.
void handOverSheets(const CompiledFonts& fonts, Outfits& outfits);

// compileFonts, "fnt" written into the bundle, the sheets handed to the outfits.
CompiledFonts writeFonts(const std::string& path, const std::string& bundleDirectory, Outfits& outfits);

} // namespace bundle

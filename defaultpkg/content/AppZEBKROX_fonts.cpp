// The eight font slots: the font file, system and bitmap fonts, text metrics and the
// drawing of one run of text.
//
// [SECTION] Reading the font file
// [SECTION] Font slots
// [SECTION] Text metrics
// [SECTION] Text runs
//
// The font file "/fnt" (big-endian): 3 bytes not read; S, the number of map sets (s8);
// per map set 2 bytes not read, the glyph map, the accent map, and per language a count
// K (s8) of 4-byte overrides (character u16, glyph s8, accent s8); F, the number of font
// records (s8); per record 2 bytes not read, its length N (s16), its N bytes and, for a
// bitmap record whose byte 12 is 1, its width map. A character map is a block count B
// (s16; none when B <= 0), then per block n (u8; 0 = absent) and, when n > 0, a start s
// (u8) and n entries for characters b * 64 + s onwards.
//
// A system record (byte 0 = 0, 7 bytes): font request bits, colour R G B, extra spacing
// between characters, y offset. A bitmap record (byte 0 = 1, 15 bytes): default width W,
// gap after a space G, top offset T, bottom margin B, baseline offset L, accent y offset,
// glyph outfit (u16 little-endian), accents on, accent outfit (u16 little-endian), width
// map follows, map set, kerning K. Glyph g of a bitmap font is the glyph outfit drawn at
// time g.
//
// The file is checked as it is read, since every byte of it becomes an index: reading
// stops at the end of the data and keeps what was read; records past the eighth are
// ignored; an override outside its map is skipped; a record shorter than its type needs
// or naming a map set the file lacks is dropped, and its slot, like a slot the file
// leaves without a record, draws nothing and measures 0. Each kind of fault is reported
// once on stderr with the file's name.

#include <algorithm>

#include "com/nokia/mid/ui/DirectUtils.h"
#include "com/velmora/memory/Array.h"
#include "com/velmora/memory/HeapOwner.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/content/ContentLocal.h"
#include "defaultpkg/content/TextMarkup.h"
#include "java/io/PrintStream.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"
#include "javax/microedition/lcdui/Font.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

using CharArray = com::velmora::memory::Array<char16_t>;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using CharacterMap = AppZEBKROX::CharacterMap;

namespace {

using FontRecord::TYPE_BITMAP;
using FontRecord::TYPE_SYSTEM;
constexpr std::int32_t SYSTEM_RECORD_BYTES = 7;
constexpr std::int32_t BITMAP_RECORD_BYTES = 15;
constexpr std::int32_t BLOCK_ENTRIES = 64;
constexpr std::int32_t GLYPH_DEFAULT = -2;
constexpr std::int32_t ACCENT_DEFAULT = -1;
constexpr std::int32_t MISSING_GLYPH_RGB = 0xFF0000;

// Bitmap record bytes.
constexpr std::int32_t W = 1, G = 2, T = 3, B = 4, L = 5, ACCENT_Y = 6, GLYPH_OUTFIT = 7, ACCENTS_ON = 9,
                       ACCENT_OUTFIT = 10, WIDTH_MAP_FOLLOWS = 12, MAP_SET = 13, K = FontRecord::KERNING;
// System record bytes.
constexpr std::int32_t REQUEST = 1, RED = 2, SPACING = 5, Y_OFFSET = 6;

// ---------------------------------------------------------------------------
// Texts: a String or an array of UTF-16 units
// ---------------------------------------------------------------------------

struct Units {
    const char16_t* data = nullptr;
    std::int32_t length = 0;
    String* string = nullptr;   // when the text is a String
    CharArray* array = nullptr; // when it is a character array
};

Units unitsOf(const Reference<java::lang::Object>& text) {
    Units u;
    if (text == nullptr)
        return u;
    if (text->instanceOf(String::CLASS_ID)) {
        u.string = static_cast<String*>(text.get());
        u.data = u.string->units();
        u.length = u.string->length();
    } else if (auto* array = dynamic_cast<CharArray*>(text.get())) {
        u.array = array;
        u.data = array->elements;
        u.length = array->length;
    }
    return u;
}

// The part of [offset, offset + length) that lies inside the text.
void clampRun(const Units& u, std::int32_t& offset, std::int32_t& length) {
    offset = std::clamp(offset, 0, u.length);
    length = std::clamp(length, 0, u.length - offset);
}

// ---------------------------------------------------------------------------
// Slots and their tables
// ---------------------------------------------------------------------------

ArrayReference<std::int8_t> recordOf(std::int32_t slot) {
    auto& fonts = AppZEBKROX::_fonts;
    if (fonts == nullptr || slot < 0 || slot >= fonts->length)
        return nullptr;
    return fonts[slot];
}

// The record's type; -1 for a slot without one.
std::int32_t typeOf(const ArrayReference<std::int8_t>& record) {
    return record == nullptr || record->length == 0 ? -1 : record[0];
}

Reference<Font> systemFontOf(std::int32_t slot) {
    auto& fonts = AppZEBKROX::_systemFonts;
    if (fonts == nullptr || slot < 0 || slot >= fonts->length)
        return nullptr;
    return fonts[slot];
}

CharacterMap mapOf(const ArrayReference<CharacterMap>& maps, std::int32_t index) {
    if (maps == nullptr || index < 0 || index >= maps->length)
        return nullptr;
    return maps[index];
}

CharacterMap glyphMapOf(const ArrayReference<std::int8_t>& record) {
    return mapOf(AppZEBKROX::_byteCharacterData, record[MAP_SET]);
}

CharacterMap accentMapOf(const ArrayReference<std::int8_t>& record) {
    return mapOf(AppZEBKROX::_accentedCharacterData, record[MAP_SET]);
}

CharacterMap widthMapOf(std::int32_t slot) {
    return mapOf(AppZEBKROX::_adjustedCharSpacingData, slot);
}

std::int32_t u16le(const ArrayReference<std::int8_t>& record, std::int32_t at) {
    return (record[at] & 0xFF) | (record[at + 1] & 0xFF) << 8;
}

// The block of ch, or null when the map does not cover it.
ArrayReference<std::int8_t> blockOf(const CharacterMap& map, char16_t ch) {
    std::int32_t block = ch >> 6;
    if (map == nullptr || block >= map->length)
        return nullptr;
    return map[block];
}

// The outfit record of a bitmap font's glyph outfit; null while the outfit table is not
// read or when the id lies past it.
ArrayReference<std::int16_t> glyphOutfitOf(const ArrayReference<std::int8_t>& record) {
    auto& outfits = AppZEBKROX::_outfitsShortData;
    std::int32_t id = u16le(record, GLYPH_OUTFIT);
    if (outfits == nullptr || id >= outfits->length)
        return nullptr;
    return outfits[id];
}

// Drawing an outfit without a record is a fault of the data layer; a font file naming
// such an outfit draws no glyphs instead.
bool hasOutfit(std::int32_t id) {
    auto& outfits = AppZEBKROX::_outfitsShortData;
    return outfits != nullptr && id < outfits->length && outfits[id] != nullptr;
}

// The glyph tile's width and height (outfit record values 5 and 6); 0 without a record.
std::int32_t tileSize(const ArrayReference<std::int8_t>& record, std::int32_t value) {
    ArrayReference<std::int16_t> outfit = glyphOutfitOf(record);
    if (outfit == nullptr || outfit->length <= value)
        return 0;
    return static_cast<std::uint16_t>(outfit[value]);
}

// ---------------------------------------------------------------------------
// Reading the font file
// ---------------------------------------------------------------------------

// Faults met while reading one font file, each reported once.
struct FontFileFaults {
    bool cutShort = false, extraRecords = false, badOverride = false, badBlock = false;
};

// Bounds-checked reads of resourceBuffer[0, end).
class FontData {
public:
    explicit FontData(std::int32_t end)
        : bytes_(AppZEBKROX::resourceBuffer->elements),
          end_(std::clamp(end, 0, AppZEBKROX::resourceBuffer->length)) {}

    bool has(std::int32_t pos, std::int32_t count) const {
        return pos >= 0 && count >= 0 && static_cast<std::int64_t>(pos) + count <= end_;
    }
    std::int32_t s8(std::int32_t pos) const { return bytes_[pos]; }
    std::int32_t u8(std::int32_t pos) const { return bytes_[pos] & 0xFF; }
    std::int32_t s16(std::int32_t pos) const { return static_cast<std::int16_t>(u8(pos) << 8 | u8(pos + 1)); }
    std::int32_t u16(std::int32_t pos) const { return u8(pos) << 8 | u8(pos + 1); }
    const std::int8_t* at(std::int32_t pos) const { return bytes_ + pos; }

private:
    const std::int8_t* bytes_;
    std::int32_t end_;
};

// Reads the map at pos into maps[index]; the position after it, or -1 when the data
// ends inside it (the blocks read so far stay).
std::int32_t readCharacterMap(const FontData& data, std::int32_t index, ArrayReference<CharacterMap> maps,
                              std::int32_t pos, std::int32_t defaultValue, FontFileFaults& faults) {
    if (!data.has(pos, 2))
        return -1;
    std::int32_t count = data.s16(pos);
    pos += 2;
    if (count <= 0)
        return pos;
    auto map = CharacterMap::create(count);
    if (maps != nullptr && index >= 0 && index < maps->length)
        maps[index] = map;
    for (std::int32_t b = 0; b < count; ++b) {
        if (!data.has(pos, 1))
            return -1;
        std::int32_t n = data.u8(pos);
        if (n == 0) {
            pos += 1;
            continue;
        }
        if (!data.has(pos, 2 + n))
            return -1;
        std::int32_t start = data.u8(pos + 1);
        auto block = ArrayReference<std::int8_t>::create(BLOCK_ENTRIES);
        std::fill(block->begin(), block->end(), static_cast<std::int8_t>(defaultValue));
        // Entries past the block's 64 have no character to belong to.
        std::int32_t kept = std::min(n, BLOCK_ENTRIES - std::min(start, BLOCK_ENTRIES));
        if (kept < n)
            faults.badBlock = true;
        std::copy_n(data.at(pos + 2), kept, block->begin() + std::min(start, BLOCK_ENTRIES));
        map[b] = block;
        pos += 2 + n;
    }
    return pos;
}

bool canUpdate(const CharacterMap& map, char16_t ch) {
    return map != nullptr && (ch >> 6) < map->length;
}

void reportFontFile(const Reference<String>& name, const char* problem) {
    reportProblem("font file " + name->toUtf8() + ": " + problem);
}

// A record the slot can use: long enough for its type, and a bitmap record's map set
// among those the file gave. Records of other types are kept: they draw nothing.
const char* recordFault(const ArrayReference<std::int8_t>& record, std::int32_t mapSets) {
    if (record->length == 0)
        return "is empty";
    if (record[0] == TYPE_SYSTEM && record->length < SYSTEM_RECORD_BYTES)
        return "is shorter than a system font's 7 bytes";
    if (record[0] == TYPE_BITMAP) {
        if (record->length < BITMAP_RECORD_BYTES)
            return "is shorter than a bitmap font's 15 bytes";
        if (record[MAP_SET] < 0 || record[MAP_SET] >= mapSets)
            return "names a map set the file does not have";
    }
    return nullptr;
}

Reference<Font> requestedFont(std::int32_t bits) {
    return Font::getFont(bits & 0x60, bits & 0x07, bits & 0x18);
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Reading the font file
// ---------------------------------------------------------------------------

void AppZEBKROX::_initFontSupport() {
    const com::velmora::memory::HeapOwner::Scope fonts(com::velmora::memory::HeapOwner::FONTS);
    Ref<String> name = getResourceFile(_FONTS_RESOURCE_NAME_PREFIX);
    std::int32_t size = loadResourceToResourceBuffer(name);
    FontFileFaults faults;
    std::int32_t mapSets = 0;
    std::int32_t unread = 0; // bytes after the last record
    if (size < 0) {
        reportFontFile(name, "missing or too large; only the platform's system fonts draw text");
    } else {
        const FontData data(size);
        std::int32_t p = -1;
        if (data.has(3, 1)) {
            mapSets = std::max(data.s8(3), 0);
            p = 4;
        }
        _byteCharacterData = Array<CharacterMap>::create(mapSets);
        _accentedCharacterData = Array<CharacterMap>::create(mapSets);
        const std::int32_t language = Instance->getSelectedLanguageIndex();
        const std::int32_t languages = Instance->getLanguageCount();
        for (std::int32_t set = 0; set < mapSets && p >= 0; ++set) {
            p = data.has(p, 2) ? readCharacterMap(data, set, _byteCharacterData, p + 2, GLYPH_DEFAULT, faults)
                               : -1;
            if (p >= 0)
                p = readCharacterMap(data, set, _accentedCharacterData, p, ACCENT_DEFAULT, faults);
            for (std::int32_t j = 0; j < languages && p >= 0; ++j) {
                if (!data.has(p, 1)) {
                    p = -1;
                    break;
                }
                std::int32_t count = std::max(data.s8(p), 0);
                p += 1;
                if (!data.has(p, 4 * count)) {
                    p = -1;
                    break;
                }
                for (std::int32_t e = 0; e < count && j == language; ++e) {
                    std::int32_t at = p + 4 * e;
                    auto ch = static_cast<char16_t>(data.u16(at));
                    const std::int32_t glyph = data.s8(at + 2), accent = data.s8(at + 3);
                    CharacterMap glyphs = _byteCharacterData[set], accents = _accentedCharacterData[set];
                    if (canUpdate(glyphs, ch))
                        _updateFontData(ch, glyphs, glyph, GLYPH_DEFAULT);
                    else
                        faults.badOverride = true;
                    // An absent accent map already answers "no accent" for every character.
                    if (canUpdate(accents, ch))
                        _updateFontData(ch, accents, accent, ACCENT_DEFAULT);
                    else if (accent != ACCENT_DEFAULT)
                        faults.badOverride = true;
                }
                p += 4 * count;
            }
        }

        std::int32_t records = 0;
        if (p >= 0) {
            if (data.has(p, 1)) {
                records = std::max(data.s8(p), 0);
                p += 1;
            } else {
                p = -1;
            }
        }
        _adjustedCharSpacingData = Array<CharacterMap>::create(FONT_SLOTS);
        if (records > FONT_SLOTS) {
            faults.extraRecords = true;
            records = FONT_SLOTS;
        }
        for (std::int32_t slot = 0; slot < records && p >= 0; ++slot) {
            std::int32_t length = data.has(p, 4) ? data.s16(p + 2) : -1;
            if (length < 0 || !data.has(p + 4, length)) {
                p = -1;
                break;
            }
            auto record = Array<std::int8_t>::create(length);
            std::copy_n(data.at(p + 4), length, record->begin());
            p += 4 + length;
            _fonts[slot] = record;
            if (length > WIDTH_MAP_FOLLOWS && record[0] == TYPE_BITMAP && record[WIDTH_MAP_FOLLOWS] == 1)
                p = readCharacterMap(data, slot, _adjustedCharSpacingData, p, record[W], faults);
        }
        if (p < 0)
            faults.cutShort = true;
        else
            unread = size - p;
    }

    if (faults.cutShort)
        reportFontFile(name, "cut short; what was read before its end is kept");
    if (unread > 0)
        reportFontFile(name,
                       (std::to_string(unread) + " bytes follow its last record; they are not read").c_str());
    if (faults.extraRecords)
        reportFontFile(name, "more than 8 font records; the records after the eighth are ignored");
    if (faults.badOverride)
        reportFontFile(name, "a language override lies outside its character map; it is skipped");
    if (faults.badBlock)
        reportFontFile(name, "a map block runs past its 64 characters; the entries past them are ignored");
    for (std::int32_t slot = 0; slot < FONT_SLOTS; ++slot) {
        Array<std::int8_t> record = _fonts[slot];
        if (record == nullptr) {
            reportFontFile(
                name,
                ("has no record for slot " + std::to_string(slot) + "; the slot draws nothing").c_str());
            continue;
        }
        if (const char* fault = recordFault(record, mapSets)) {
            reportFontFile(name, ("the record of slot " + std::to_string(slot) + " " + fault +
                                  "; the slot draws nothing")
                                     .c_str());
            _fonts[slot] = nullptr;
            _adjustedCharSpacingData[slot] = nullptr;
            continue;
        }
        if (record[0] == TYPE_SYSTEM)
            _systemFonts[slot] = requestedFont(record[REQUEST]);
    }
}

std::int32_t AppZEBKROX::_readFontData(std::int32_t index, Array<CharacterMap> maps, std::int32_t pos,
                                       std::int32_t defaultValue) {
    FontFileFaults faults;
    const FontData data(resourceBuffer->length);
    std::int32_t end = readCharacterMap(data, index, maps, pos, defaultValue, faults);
    return end < 0 ? resourceBuffer->length : end;
}

void AppZEBKROX::_updateFontData(char16_t ch, CharacterMap map, std::int32_t value,
                                 std::int32_t defaultValue) {
    if (!canUpdate(map, ch))
        return;
    Array<std::int8_t> block = map[ch >> 6];
    if (block == nullptr) {
        block = Array<std::int8_t>::create(BLOCK_ENTRIES);
        std::fill(block->begin(), block->end(), static_cast<std::int8_t>(defaultValue));
        map[ch >> 6] = block;
    }
    block[ch & 63] = static_cast<std::int8_t>(value);
}

// ---------------------------------------------------------------------------
// [SECTION] Font slots
// ---------------------------------------------------------------------------

void AppZEBKROX::_registerPlatformSystemFont(std::int32_t slot, std::int32_t rgb) {
    if (slot < 0 || slot >= FONT_SLOTS)
        return;
    auto record = Array<std::int8_t>::create(SYSTEM_RECORD_BYTES);
    record[RED] = static_cast<std::int8_t>(rgb >> 16);
    record[RED + 1] = static_cast<std::int8_t>(rgb >> 8);
    record[RED + 2] = static_cast<std::int8_t>(rgb);
    _fonts[slot] = record;
    _systemFonts[slot] = Font::getFont(0, 0, 0);
}

std::int32_t AppZEBKROX::getFontData(std::int32_t slot, std::int32_t field) {
    Array<std::int8_t> record = recordOf(slot);
    if (record == nullptr || field < 0 || field >= record->length)
        return 0;
    if ((field == GLYPH_OUTFIT || field == ACCENT_OUTFIT) && field + 1 < record->length)
        return u16le(record, field);
    return record[field];
}

void AppZEBKROX::_checkBitmapFonts() {
    for (;;) {
        _fontToCheck += 1;
        _fontCheckYOffset = 0;
        if (_fontToCheck > 7) {
            _fontToCheck = -1;
            _fontCheckString = nullptr;
            requestRepaint(true);
            return;
        }
        Array<std::int8_t> record = recordOf(_fontToCheck);
        if (typeOf(record) != TYPE_BITMAP || getOutfitImage(u16le(record, GLYPH_OUTFIT), 0) == nullptr ||
            getOutfitImage(u16le(record, ACCENT_OUTFIT), 0) == nullptr)
            continue;
        CharacterMap glyphs = glyphMapOf(record);
        Ref<java::lang::StringBuffer> covered = new java::lang::StringBuffer(BLOCK_ENTRIES);
        for (std::int32_t b = 0; glyphs != nullptr && b < glyphs->length; ++b) {
            Array<std::int8_t> block = glyphs[b];
            if (block == nullptr)
                continue;
            for (std::int32_t e = 0; e < BLOCK_ENTRIES; ++e)
                if (block[e] != -1 && block[e] != GLYPH_DEFAULT)
                    covered->append(static_cast<char16_t>(b * BLOCK_ENTRIES + e));
        }
        _fontCheckString = covered->toString();
        return;
    }
}

std::int32_t AppZEBKROX::drawString_CustomFont(std::int32_t, Ref<Graphics>, Ref<java::lang::Object>,
                                               std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                               std::int32_t) {
    return 0;
}

std::int32_t AppZEBKROX::charWidth_CustomFont(std::int32_t, char16_t) {
    return 0;
}

std::int32_t AppZEBKROX::stringWidth_CustomFont(std::int32_t, Ref<java::lang::Object>, std::int32_t,
                                                std::int32_t) {
    return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Text metrics
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::charWidth(std::int32_t slot, char16_t ch) {
    Array<std::int8_t> record = recordOf(slot);
    switch (typeOf(record)) {
    case TYPE_SYSTEM: {
        Ref<Font> font = systemFontOf(slot);
        return font == nullptr ? 0 : font->charWidth(ch);
    }
    case TYPE_BITMAP:
        return _charWidth_BitmapFont(record, widthMapOf(slot), ch, record[WIDTH_MAP_FOLLOWS] != 0);
    default:
        return 0;
    }
}

std::int32_t AppZEBKROX::charSpacing(std::int32_t slot, char16_t ch) {
    Array<std::int8_t> record = recordOf(slot);
    if (typeOf(record) != TYPE_BITMAP)
        return 0;
    return _charSpacing_BitmapFont(record, glyphMapOf(record), ch);
}

std::int32_t AppZEBKROX::_charWidth_BitmapFont(Array<std::int8_t> record, CharacterMap widthMap, char16_t ch,
                                               bool widthMapInUse) {
    if (ch == u' ')
        return 0;
    if (widthMapInUse) {
        if (Array<std::int8_t> block = blockOf(widthMap, ch))
            return block[ch & 63];
    }
    return record[W];
}

std::int32_t AppZEBKROX::_charSpacing_BitmapFont(Array<std::int8_t> record, CharacterMap glyphMap,
                                                 char16_t ch) {
    if (ch == u' ' || blockOf(glyphMap, ch) == nullptr)
        return record[G];
    return 0;
}

std::int32_t AppZEBKROX::_getGlyphForChar(CharacterMap glyphMap, char16_t ch) {
    if (ch == u' ')
        return -1;
    Array<std::int8_t> block = blockOf(glyphMap, ch);
    return block == nullptr ? GLYPH_DEFAULT : block[ch & 63];
}

std::int32_t AppZEBKROX::_getAccentForChar(CharacterMap accentMap, char16_t ch) {
    Array<std::int8_t> block = blockOf(accentMap, ch);
    return block == nullptr ? ACCENT_DEFAULT : block[ch & 63];
}

std::int32_t AppZEBKROX::getFontHeight(std::int32_t slot) {
    switch (typeOf(recordOf(slot))) {
    case TYPE_SYSTEM: {
        Ref<Font> font = systemFontOf(slot);
        return font == nullptr ? 0 : font->getHeight();
    }
    case TYPE_BITMAP:
        return _getFontHeight_BitmapFont(slot);
    default:
        return 0;
    }
}

std::int32_t AppZEBKROX::getBaselinePosition(std::int32_t slot) {
    Array<std::int8_t> record = recordOf(slot);
    switch (typeOf(record)) {
    case TYPE_SYSTEM: {
        Ref<Font> font = systemFontOf(slot);
        return font == nullptr ? 0 : font->getBaselinePosition() + record[Y_OFFSET];
    }
    case TYPE_BITMAP:
        return _getBaselinePosition_BitmapFont(slot);
    default:
        return 0;
    }
}

std::int32_t AppZEBKROX::_getFontHeight_BitmapFont(std::int32_t slot) {
    Array<std::int8_t> record = recordOf(slot);
    if (typeOf(record) != TYPE_BITMAP)
        return 0;
    return tileSize(record, 6) + record[T] + record[B];
}

std::int32_t AppZEBKROX::_getBaselinePosition_BitmapFont(std::int32_t slot) {
    Array<std::int8_t> record = recordOf(slot);
    if (typeOf(record) != TYPE_BITMAP)
        return 0;
    return tileSize(record, 6) + record[T] + record[L];
}

std::int32_t AppZEBKROX::substringWidth(std::int32_t slot, Ref<java::lang::Object> text, std::int32_t offset,
                                        std::int32_t length) {
    Array<std::int8_t> record = recordOf(slot);
    std::int32_t type = typeOf(record);
    if (type == TYPE_BITMAP)
        return _stringWidth_BitmapFont(slot, text, offset, length);
    if (type != TYPE_SYSTEM)
        return 0;
    Ref<Font> font = systemFontOf(slot);
    Units u = unitsOf(text);
    clampRun(u, offset, length);
    if (font == nullptr || length == 0)
        return 0;
    // Leading tags are not measured; tags later in the run are.
    std::int32_t p = offset;
    const std::int32_t end = offset + length;
    if (u.data[p] == TextMarkup::TAG_OPEN) {
        for (;;) {
            if (p + 1 >= end) {
                p = end; // a tag left open swallows the run
                break;
            }
            if (u.data[p + 1] != TextMarkup::TAG_CLOSE) {
                ++p;
                continue;
            }
            p += 2;
            if (p < end && u.data[p] == TextMarkup::TAG_OPEN)
                continue;
            break;
        }
    }
    std::int32_t n = end - p;
    if (n > 0 && u.data[p + n - 1] == u' ')
        --n;
    if (n <= 0)
        return 0;
    std::int32_t width =
        u.string != nullptr ? font->substringWidth(Ref<String>(u.string), p, n)
                            : font->charsWidth(ArrayReference<char16_t>(Reference<CharArray>(u.array)), p, n);
    return width + (n - 1) * record[SPACING];
}

std::int32_t AppZEBKROX::stringWidth(std::int32_t slot, Ref<java::lang::Object> text) {
    return substringWidth(slot, text, 0, unitsOf(text).length);
}

std::int32_t AppZEBKROX::_stringWidth_BitmapFont(std::int32_t slot, Ref<java::lang::Object> text,
                                                 std::int32_t offset, std::int32_t length) {
    Array<std::int8_t> record = recordOf(slot);
    Units u = unitsOf(text);
    clampRun(u, offset, length);
    if (typeOf(record) != TYPE_BITMAP || length == 0)
        return 0;
    CharacterMap widths = widthMapOf(slot), glyphs = glyphMapOf(record);
    const bool widthMapInUse = record[WIDTH_MAP_FOLLOWS] != 0;
    const std::int32_t kerning = record[K];
    const char16_t* run = u.data + offset;
    std::int32_t w = 0;
    char16_t prev = u' ';
    for (std::int32_t i = 0; i < length;) {
        char16_t ch = run[i];
        if (ch == TextMarkup::PARAGRAPH_END || TextMarkup::isInvisibleBreak(ch)) {
            ++i;
            continue;
        }
        if (ch == TextMarkup::TAG_OPEN) {
            while (i < length && run[i] != TextMarkup::TAG_CLOSE)
                ++i;
            ++i;
            continue;
        }
        w += _charWidth_BitmapFont(record, widths, ch, widthMapInUse) +
             _charSpacing_BitmapFont(record, glyphs, ch);
        if (ch == u' ' || i >= length - 1) {
            // The kerning taken after a word's last letter comes back at the space.
            if (ch == u' ' && prev != u' ')
                w += kerning;
        } else {
            w -= kerning;
        }
        prev = ch;
        ++i;
    }
    return w;
}

// ---------------------------------------------------------------------------
// [SECTION] Text runs
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::drawSubstring(std::int32_t slot, Ref<Graphics> g, Ref<java::lang::Object> text,
                                       std::int32_t offset, std::int32_t length, std::int32_t x,
                                       std::int32_t y, std::int32_t anchor) {
    if (g == nullptr)
        return 0;
    switch (typeOf(recordOf(slot))) {
    case TYPE_SYSTEM:
        return _drawSubstring_SystemFont(slot, g, text, offset, length, x, y, anchor);
    case TYPE_BITMAP:
        return _drawSubstring_BitmapFont(slot, g, text, offset, length, x, y, anchor);
    default:
        return 0;
    }
}

std::int32_t AppZEBKROX::drawString(std::int32_t slot, Ref<Graphics> g, Ref<String> text, std::int32_t x,
                                    std::int32_t y, std::int32_t anchor) {
    if (text == nullptr)
        return 0;
    return drawSubstring(slot, g, text, 0, text->length(), x, y, anchor);
}

std::int32_t AppZEBKROX::drawString(std::int32_t slot, Ref<String> text, std::int32_t x, std::int32_t y,
                                    std::int32_t anchor) {
    return drawString(slot, graphics, text, x, y, anchor);
}

std::int32_t AppZEBKROX::_drawSubstring_SystemFont(std::int32_t slot, Ref<Graphics> g,
                                                   Ref<java::lang::Object> text, std::int32_t offset,
                                                   std::int32_t length, std::int32_t x, std::int32_t y,
                                                   std::int32_t anchor) {
    Array<std::int8_t> record = recordOf(slot);
    Ref<Font> font = systemFontOf(slot);
    Units u = unitsOf(text);
    clampRun(u, offset, length);
    if (typeOf(record) != TYPE_SYSTEM || font == nullptr || length == 0)
        return 0;
    setColor(g, (record[RED] & 0xFF) << 16 | (record[RED + 1] & 0xFF) << 8 | (record[RED + 2] & 0xFF));
    g->setFont(font);
    if (anchor & Graphics::VCENTER) {
        anchor = (anchor ^ Graphics::VCENTER) | Graphics::TOP;
        y -= getFontHeight(slot) / 2;
    }
    y += record[Y_OFFSET];
    const std::int32_t spacing = record[SPACING];
    if (spacing == 0) {
        if (u.string != nullptr) {
            g->drawSubstring(Ref<String>(u.string), offset, length, x, y, anchor);
            return font->substringWidth(Ref<String>(u.string), offset, length);
        }
        ArrayReference<char16_t> chars{Reference<CharArray>(u.array)};
        g->drawChars(chars, offset, length, x, y, anchor);
        return font->charsWidth(chars, offset, length);
    }
    std::int32_t cx = x;
    for (std::int32_t i = offset; i < offset + length; ++i) {
        g->drawChar(u.data[i], cx, y, anchor);
        cx += font->charWidth(u.data[i]) + spacing;
    }
    return cx - x - spacing;
}

std::int32_t AppZEBKROX::_drawSubstring_BitmapFont(std::int32_t slot, Ref<Graphics> g,
                                                   Ref<java::lang::Object> text, std::int32_t offset,
                                                   std::int32_t length, std::int32_t x, std::int32_t y,
                                                   std::int32_t anchor) {
    Array<std::int8_t> record = recordOf(slot);
    Units u = unitsOf(text);
    clampRun(u, offset, length);
    if (typeOf(record) != TYPE_BITMAP || length == 0)
        return 0;
    const std::int32_t height = _getFontHeight_BitmapFont(slot);
    std::int32_t top = y + record[T];
    if (anchor & Graphics::RIGHT)
        x -= _stringWidth_BitmapFont(slot, text, offset, length);
    else if (anchor & Graphics::HCENTER)
        x += -_stringWidth_BitmapFont(slot, text, offset, length) >> 1; // the floor: 7 wide starts at x - 4
    if (anchor & Graphics::BOTTOM)
        top -= height;
    else if (anchor & Graphics::VCENTER)
        top -= height >> 1;
    else if (anchor & Graphics::BASELINE)
        top -= height - record[B];

    CharacterMap widths = widthMapOf(slot), glyphs = glyphMapOf(record), accents = accentMapOf(record);
    const bool widthMapInUse = record[WIDTH_MAP_FOLLOWS] != 0;
    const bool accentsOn = record[ACCENTS_ON] != 0;
    const std::int32_t kerning = record[K];
    const std::int32_t glyphOutfit = u16le(record, GLYPH_OUTFIT);
    const std::int32_t accentOutfit = u16le(record, ACCENT_OUTFIT);
    std::int32_t cx = x;
    std::int32_t prev = -1;
    for (std::int32_t i = offset; i < offset + length; ++i) {
        char16_t ch = u.data[i];
        if (ch == TextMarkup::SOFT_HYPHEN)
            continue;
        std::int32_t glyph = _getGlyphForChar(glyphs, ch);
        if (glyph == GLYPH_DEFAULT) {
            // The box shows the gap in the font; whatever is drawn next keeps the caller's colour.
            const std::int32_t color = g->getColor(), argbColor = _argbColor;
            setColor(g, MISSING_GLYPH_RGB);
            fillRect(g, cx, top, tileSize(record, 5), height);
            std::uint32_t alpha = static_cast<std::uint32_t>(color) >> 24;
            if (alpha == 0 || alpha == 0xFF)
                g->setColor(color & 0xFFFFFF);
            else
                com::nokia::mid::ui::DirectUtils::getDirectGraphics(g)->setARGBColor(color);
            _argbColor = argbColor;
        } else if (glyph == -1) {
            if (prev != -1)
                cx += kerning;
        } else {
            if (hasOutfit(glyphOutfit))
                drawOutfit(g, glyphOutfit, cx, top, glyph);
            if (accentsOn) {
                std::int32_t accent = _getAccentForChar(accents, ch);
                if (accent != ACCENT_DEFAULT && hasOutfit(accentOutfit))
                    drawOutfit(g, accentOutfit, cx, top + record[ACCENT_Y], accent);
            }
            if (i != offset + length - 1)
                cx -= kerning;
        }
        cx += _charWidth_BitmapFont(record, widths, ch, widthMapInUse) +
              _charSpacing_BitmapFont(record, glyphs, ch);
        prev = glyph;
    }
    return cx - x;
}

} // namespace defaultpkg

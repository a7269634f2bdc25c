#pragma once
// The game's texts: data/strings/en.txt compiled into the string file "kroxen" and
// data/strings/checks.txt into the developer string-check file "$check".
//
// en.txt, one entry per string id 0-532:
//
//   <id>: <text>
//   <id> [<n> ...]: <text>     the placeholders the code fills in; each must appear in
//                              the text, and the text may use no others
//   <id> (<speaker>): <text>   a cut scene's line and who says it: player, opponent,
//                              suit (the person in a suit standing in for the
//                              opponent) or panel (a question or an alert, no name);
//                              after the placeholders when both are given
//       <more text>            an indented line continues the text, joined by one space
//   # comment                  a line whose first non-blank character is '#'
//
// Texts are printable ASCII with the game's markup written literally: "|" ends a
// paragraph; the tags "{h}" (only at the start of a paragraph), "{c}", "{l}", "{i}",
// "{r}", "{t}" and "{p}"; placeholders "{}" (0) and "{0}" to "{99}". Braces pair up and
// no other tag exists. Default names (145-149) and selectable roster names (150-160)
// are 1 to 12 characters of A-Z, "." and "-", since typed names are compared with them.
//
// checks.txt, one check per line; the checks of one string form its record:
//
//   <id> <kind> <area> <font> [<second font>]
//
// kind 0 single line, 1 multi-line, 2 text box; area the string id of a text area
// (defaultpkg/content/TextAreas.h); fonts are slots 0-7; the second font (the font of "{h}"
// paragraphs, default the font itself) only for kinds 1 and 2.
//
// Errors name the source file and line (Source.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bundle/Source.h"

namespace bundle {

inline constexpr int STRING_COUNT = 533;
// "/" + the project name + the language code, without the slash.
inline constexpr const char* STRING_FILE_NAME = "kroxen";
inline constexpr const char* STRING_CHECK_FILE_NAME = "$check";

// Who says a cut scene's line (the mark of en.txt); None for other texts.
enum class Speaker : std::uint8_t { None, Player, Opponent, Suit, Panel };
// The mark's word; "" for None.
const char* speakerName(Speaker s);

struct StringEntry {
    int id = -1;
    std::string text;
    std::vector<int> placeholders;
    Line source; // the entry's first line (no words)
    Speaker speaker = Speaker::None;
};

// Reads en.txt: the syntax, id range, duplicates and the text rules above.
std::vector<StringEntry> readStrings(const std::string& path);
// Fails, naming the file, unless every id 0-532 has an entry.
void requireEveryString(const std::vector<StringEntry>& strings, const std::string& path);

// One entry of a string file: its id and its text already in modified UTF-8.
struct StringFileEntry {
    int id = 0;
    std::string bytes;
};

// The text as DataInputStream::readUTF reads it: UTF-16 units, U+0000 as two bytes.
std::string modifiedUtf8(std::u16string_view text);
// The string file: 3 bytes the reader skips, the entry count (u16), then per entry, in
// the order given: id (u16), L (u16), U (u16), the U bytes; L = U + 2. The game reads
// ids in ascending order; the order is left to the caller so that tests can write
// files the game must refuse. Throws when an id or a length does not fit 16 bits.
std::vector<std::uint8_t> packStringFile(const std::vector<StringFileEntry>& entries);

struct StringCheck {
    int kind = 0;
    int area = 0;
    int font = 0;
    int secondFont = 0;
};

struct StringCheckRecord {
    int id = 0;
    std::vector<StringCheck> checks;
};

// Reads checks.txt; every line must name a string of `strings`. Records come in
// ascending id order.
std::vector<StringCheckRecord> readStringChecks(const std::string& path,
                                                const std::vector<StringEntry>& strings);
// Records as int16 id, int8 count, per check int8 kind, uint8 area, int8 font and, for
// kinds 1 and 2, int8 second font; ended by the id -1.
std::vector<std::uint8_t> packStringChecks(const std::vector<StringCheckRecord>& records);

// <directory>/en.txt and checks.txt -> <out>/kroxen and <out>/$check. Returns the
// texts, by id, for the checks of other sources.
std::vector<StringEntry> writeStrings(const std::string& directory, const std::string& outDirectory);

} // namespace bundle

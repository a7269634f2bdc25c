#pragma once
// Reading the readable sources of the bundle: lines split into words, with the file
// and line for error messages, and names resolved to the game's id numbers.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bundle {

// A build error; what() is "file:line: message" (or "file: message").
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Line {
    std::string file;
    int number = 0;
    std::vector<std::string> words;

    // Throws Error naming this line.
    [[noreturn]] void fail(const std::string& message) const;
    // Throws unless the line has exactly n words.
    void expectWords(std::size_t n, const char* form) const;
};

// The non-blank lines of a file, '#' starting a comment; words split on whitespace.
std::vector<Line> readLines(const std::string& path);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A whole number written in decimal, hex (0x..) or with a sign; throws on anything else.
std::int64_t parseNumber(const Line& line, const std::string& word);

// Names of the game's ids: "View.MainMenu", "Operation.enterMenu", "Predicate.isX",
// "Trigger.TIMEOUT", "Command.BACK", "CommandSlot.PRIMARY", "Component.LIST",
// "ViewFlag.LIST_SELECTION", "Table.VIEWS", "Sound.CROWD", "Group.MATCH",
// "MatchRule.STANDARD", "CutScene.TUTORIAL_1", "Text.LOADING", "Outfit.ListUp",
// "CustomResource.STORE_OPTIONS", "CawItem.SHIRTS"; or a plain number. Throws when unknown.
std::int64_t parseValue(const Line& line, const std::string& word);

// The same within one kind: "MainMenu" for kind "View".
std::int64_t parseValueOf(const Line& line, const std::string& kind, const std::string& word);

// Names that a source defines for the others ("Group.MATCH" from data/groups.txt),
// found before those of defaultpkg/Ids.h. A new definition of a kind replaces the
// previous one; `file` is named when a name of the kind is unknown.
struct DefinedName {
    std::string name;
    std::int64_t value;
};
void defineNames(const std::string& kind, const std::string& file, std::vector<DefinedName> names);

} // namespace bundle

/*
 * Splits source files into lines of whitespace-separated words and turns words into numbers or
 * named ids, every error an Error naming the file and line. readLines drops everything after '#'
 * and skips lines left without words. parseValue splits "Kind.name" at the first dot and hands the
 * two parts to parseValueOf. That resolves a name first through the kinds registered by
 * defineNames, kept in a function-local static map, and otherwise through one list built once from
 * the defaultpkg tables. So a kind must be defined before any line naming it is parsed.
 */
#include "tools/bundle/Source.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "defaultpkg/Ids.h"

namespace bundle {

namespace {

// One entry of the flattened id list: the kind written before the dot, the name after it, and its
// number.
struct Named {
    std::string_view kind;
    std::string_view name;
    std::int64_t value;
};

// Every defaultpkg table is tagged with its kind, so the same name in two kinds stays apart;
// lookups scan the whole list in order.
std::vector<Named> buildNames() {
    using namespace defaultpkg;
    std::vector<Named> names;
    auto add = [&](std::string_view kind, const auto& table) {
        for (const IdName& entry : table)
            names.push_back({kind, entry.name, entry.id});
    };
    add("View", kViewNames);
    add("Operation", kOperationNames);
    add("Predicate", kPredicateNames);
    add("Trigger", kTriggerNames);
    add("Command", kCommandNames);
    add("CommandSlot", kCommandSlotNames);
    add("Component", kComponentNames);
    add("Table", kTableNames);
    add("Sound", kSoundNames);
    add("Group", kGroupNames);
    add("ViewFlag", kViewFlagNames);
    add("MatchRule", kMatchRuleNames);
    add("CutScene", kCutSceneNames);
    add("Text", kTextNames);
    add("Outfit", kOutfitNames);
    add("CustomResource", kCustomResourceNames);
    add("CawItem", kCawItemNames);
    return names;
}

const std::vector<Named>& names() {
    // Built on the first call and reused for the rest of the run.
    static const std::vector<Named> all = buildNames();
    return all;
}

struct DefinedKind {
    std::string file;
    std::vector<DefinedName> names;
};

// Once a kind is here, parseValueOf looks only here for it and fails rather than falling back to
// defaultpkg's names.
std::map<std::string, DefinedKind>& definedNames() {
    static std::map<std::string, DefinedKind> defined;
    return defined;
}

} // namespace

void Line::fail(const std::string& message) const {
    throw Error(file + ":" + std::to_string(number) + ": " + message);
}

void Line::expectWords(std::size_t n, const char* form) const {
    if (words.size() != n)
        fail(std::string("expected: ") + form);
}

std::string readFile(const std::string& path) {
    // Binary mode, so the bytes come back unchanged, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so this one test after the flush covers all
    // of them.
    if (!out.flush())
        throw Error(path + ": cannot write the file");
}

std::vector<Line> readLines(const std::string& path) {
    std::istringstream text(readFile(path));
    std::vector<Line> lines;
    std::string raw;
    int number = 0;
    while (std::getline(text, raw)) {
        // Blank and comment-only lines are counted too, so messages give the line number as the
        // file shows it.
        ++number;
        // Any '#' ends the line, including one inside a quoted title.
        std::istringstream in(raw.substr(0, raw.find('#')));
        Line line{path, number, {}};
        for (std::string word; in >> word;)
            line.words.push_back(word);
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::int64_t parseNumber(const Line& line, const std::string& word) {
    errno = 0;
    char* end = nullptr;
    // Base 0: "0x1F" is hex and "-5" is accepted; a leading 0 reads as octal, so "010" gives 8.
    long long value = std::strtoll(word.c_str(), &end, 0);
    // *end != 0 rejects trailing characters such as "12px"; ERANGE catches values beyond long
    // long.
    if (word.empty() || *end != 0 || errno == ERANGE)
        line.fail("\"" + word + "\" is not a number");
    return value;
}

std::int64_t parseValueOf(const Line& line, const std::string& kind, const std::string& word) {
    // A leading digit or sign means a number even after a kind, so "View.12" gives 12.
    if (!word.empty() &&
        (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+'))
        return parseNumber(line, word);
    auto defined = definedNames().find(kind);
    if (defined != definedNames().end()) {
        for (const DefinedName& n : defined->second.names)
            if (n.name == word)
                return n.value;
        line.fail("unknown " + kind + " \"" + word + "\" (names are those of " + defined->second.file + ")");
    }
    for (const Named& n : names())
        if (n.kind == kind && n.name == word)
            return n.value;
    // fail is [[noreturn]], so no value is returned after it.
    line.fail("unknown " + kind + " \"" + word + "\" (names are those of defaultpkg/Ids.h)");
}

void defineNames(const std::string& kind, const std::string& file, std::vector<DefinedName> names) {
    definedNames()[kind] = DefinedKind{file, std::move(names)};
}

std::int64_t parseValue(const Line& line, const std::string& word) {
    // "Group.MATCH" gives kind "Group" and name "MATCH"; a word without a dot must be a plain
    // number.
    auto dot = word.find('.');
    if (dot == std::string::npos)
        return parseNumber(line, word);
    return parseValueOf(line, word.substr(0, dot), word.substr(dot + 1));
}

} // namespace bundle

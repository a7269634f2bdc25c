/*
 * Compiles en.txt and checks.txt into the string file and the string-check file. readStrings reads
 * line by line, splits each head with parseHead and takeSpeaker, and joins indented continuation
 * lines onto the entry before. Only after the whole file is read does it run checkEntry on every
 * entry, because a later line can still change a text. writeStrings then requires all 533 ids,
 * reads the checks against the known ids, sorts the entries by id and packs both files with the
 * big-endian writers packStringFile and packStringChecks.
 */
#include "tools/bundle/Strings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "defaultpkg/content/TextAreas.h"

namespace bundle {

namespace {

constexpr int FIRST_NAME = 145; // default names 145-149, then the selectable roster 150-160
constexpr int LAST_NAME = 160;
constexpr std::size_t MAX_NAME_LENGTH = 12;
// Font slots run 0 to FONT_SLOTS - 1, and readStringChecks rejects any other font or second font.
constexpr int FONT_SLOTS = 8;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips spaces and tabs at both ends, and a trailing '\r' as well, so files with CRLF line ends
// read the same as LF ones.
std::string trim(const std::string& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && (isBlank(s[end - 1]) || s[end - 1] == '\r'))
        --end;
    return s.substr(begin, end - begin);
}

bool isDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The placeholders the text uses, after checking its characters and tags.
std::set<int> checkMarkup(const Line& where, const std::string& text) {
    // Placeholder numbers found in the text; "{}" counts as 0, so "{h}{} of {1}" yields {0, 1}.
    std::set<int> used;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The byte is read unsigned, so anything above 0x7E, such as a UTF-8 lead byte, fails here
        // rather than turning negative.
        if (c < 0x20 || c > 0x7E)
            where.fail("character " + std::to_string(c) + " at column " + std::to_string(i + 1) +
                       " is not printable ASCII");
        // A '}' met here is a stray one, because the close of a well-formed tag is skipped by the
        // jump at the loop's end.
        if (c == '}')
            where.fail("\"}\" without \"{\" at column " + std::to_string(i + 1));
        if (c != '{')
            continue;
        // Searching for either brace makes a nested '{' count as unclosed: in "{a{b}" the first
        // brace finds the '{' at column 3 and fails.
        std::size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string::npos || text[close] != '}')
            where.fail("\"{\" at column " + std::to_string(i + 1) + " is not closed");
        std::string tag = text.substr(i + 1, close - i - 1);
        if (tag.empty()) {
            used.insert(0);
        } else if (isDigits(tag)) {
            // The length test runs before std::stoi, so placeholders stay within 0 to 99 and stoi
            // cannot overflow.
            if (tag.size() > 2)
                where.fail("{" + tag + "}: a placeholder has one or two digits");
            used.insert(std::stoi(tag));
        } else if (tag == "h") {
            // "{h}" must sit at column 1 or right after "|": "x|{h}Title" passes and "x {h}"
            // fails.
            if (i != 0 && text[i - 1] != '|')
                where.fail("{h} only opens a paragraph (the text's start or after \"|\")");
        } else if (tag != "c" && tag != "l" && tag != "i" && tag != "r" && tag != "t" && tag != "p") {
            where.fail("unknown tag {" + tag + "}");
        }
        // Resumes after the closing brace, so a tag's contents are never scanned again as text.
        i = close;
    }
    return used;
}

void checkName(const Line& where, const std::string& text) {
    // Only A-Z, '.' and '-' pass, so lowercase letters, digits and spaces fail, as do an empty
    // text and a 13-character one.
    bool letters = std::all_of(text.begin(), text.end(),
                               [](char c) { return (c >= 'A' && c <= 'Z') || c == '.' || c == '-'; });
    if (text.empty() || text.size() > MAX_NAME_LENGTH || !letters)
        where.fail("a name is 1 to 12 characters of A-Z, \".\" and \"-\"");
}

void checkEntry(const StringEntry& entry) {
    std::set<int> used = checkMarkup(entry.source, entry.text);
    // The listed numbers form a set, so a number listed twice counts once. Both directions are
    // then checked: a listed number the text never uses fails, and so does a used number that is
    // not listed.
    std::set<int> listed(entry.placeholders.begin(), entry.placeholders.end());
    for (int n : listed)
        if (!used.count(n))
            entry.source.fail("placeholder {" + std::to_string(n) + "} is listed but not in the text");
    for (int n : used)
        if (!listed.count(n))
            entry.source.fail("placeholder {" + std::to_string(n) +
                              "} is not filled by the code (list it in [...])");
    // Only ids 145 to 160 are held to the name rules.
    if (entry.id >= FIRST_NAME && entry.id <= LAST_NAME)
        checkName(entry.source, entry.text);
}

// The speaker mark "(<speaker>)" at the end of a head, taken off it.
Speaker takeSpeaker(const Line& where, std::string& head) {
    head = trim(head);
    if (head.empty() || head.back() != ')')
        return Speaker::None;
    // The last '(' is taken, so in "12 (a) (suit)" the word is "suit" and "12 (a) " stays in the
    // head, where the id check rejects it.
    std::size_t open = head.rfind('(');
    if (open == std::string::npos)
        where.fail("\")\" without \"(\" before the colon");
    const std::string word = trim(head.substr(open + 1, head.size() - open - 2));
    // The mark is cut off, leaving "<id> [<n> ...]" for parseHead; the blank left behind is
    // trimmed there.
    head = head.substr(0, open);
    for (Speaker s : {Speaker::Player, Speaker::Opponent, Speaker::Suit, Speaker::Panel})
        if (word == speakerName(s))
            return s;
    where.fail("\"" + word + "\" is not a speaker (player, opponent, suit or panel)");
}

// "<id> [<n> ...] (<speaker>):" at the start of `raw`; the rest of the line goes to
// `text`.
StringEntry parseHead(const Line& where, const std::string& raw, std::string& text) {
    // The first ':' splits head from text, so a text may hold colons but an id, list or speaker
    // may not.
    std::size_t colon = raw.find(':');
    if (colon == std::string::npos)
        where.fail("expected: <id>: <text>  or  <id> [<placeholders>]: <text>");
    std::string head = raw.substr(0, colon);
    text = trim(raw.substr(colon + 1));
    StringEntry entry;
    entry.source = where;
    entry.speaker = takeSpeaker(where, head);
    std::size_t bracket = head.find('[');
    // With no '[' found, bracket is npos and the whole head is taken as the id.
    std::string id = trim(head.substr(0, bracket));
    // The size test runs before std::stoi so that a long run of digits cannot overflow it.
    if (!isDigits(id) || id.size() > 3 || std::stoi(id) >= STRING_COUNT)
        where.fail("\"" + id + "\" is not a string id (0 to 532)");
    entry.id = std::stoi(id);
    if (bracket != std::string::npos) {
        std::size_t end = head.find(']', bracket);
        // Anything but blanks after ']' fails, as in "7 [0] x: text".
        if (end == std::string::npos || !trim(head.substr(end + 1)).empty())
            where.fail("expected: <id> [<placeholders>]: <text>");
        // Numbers in the list are split on whitespace: "7 [0 1]: ..." lists 0 and 1, and "[]"
        // lists none.
        std::istringstream list(head.substr(bracket + 1, end - bracket - 1));
        for (std::string word; list >> word;) {
            if (!isDigits(word) || word.size() > 2)
                where.fail("\"" + word + "\" is not a placeholder number (0 to 99)");
            entry.placeholders.push_back(std::stoi(word));
        }
    }
    return entry;
}

} // namespace

const char* speakerName(Speaker s) {
    switch (s) {
    case Speaker::Player:
        return "player";
    case Speaker::Opponent:
        return "opponent";
    case Speaker::Suit:
        return "suit";
    case Speaker::Panel:
        return "panel";
    case Speaker::None:
        break;
    }
    return "";
}

std::vector<StringEntry> readStrings(const std::string& path) {
    std::istringstream in(readFile(path));
    std::vector<StringEntry> entries;
    std::map<int, int> lineOf;
    std::string raw;
    // Every line is counted, comments and blanks included, so error line numbers match the file.
    for (int number = 1; std::getline(in, raw); ++number) {
        Line where{path, number, {}};
        std::string content = trim(raw);
        // Blank and comment lines are skipped before the indent test, so an indented '#' line
        // never continues a text.
        if (content.empty() || content[0] == '#')
            continue;
        // Indentation is tested on raw, not on content. The trimmed words join the last entry's
        // text with one space, or start it when the head gave no text: "5:" followed by "  Hello"
        // gives "Hello".
        if (isBlank(raw[0])) {
            if (entries.empty())
                where.fail("an indented line continues a text, but no entry comes before it");
            std::string& text = entries.back().text;
            text += text.empty() ? content : " " + content;
            continue;
        }
        std::string text;
        StringEntry entry = parseHead(where, raw, text);
        entry.text = text;
        // lineOf keeps each id's first line, so a duplicate's error names where the id was given
        // first.
        auto [at, fresh] = lineOf.emplace(entry.id, number);
        if (!fresh)
            where.fail("string " + std::to_string(entry.id) + " is already given on line " +
                       std::to_string(at->second));
        entries.push_back(std::move(entry));
    }
    // Checks wait until every line is read, since a later continuation can still add to an entry's
    // text.
    for (const StringEntry& entry : entries)
        checkEntry(entry);
    return entries;
}

void requireEveryString(const std::vector<StringEntry>& strings, const std::string& path) {
    // parseHead keeps every id below STRING_COUNT, so indexing by id stays in bounds.
    std::vector<bool> present(STRING_COUNT);
    for (const StringEntry& entry : strings)
        present[static_cast<std::size_t>(entry.id)] = true;
    std::string missing;
    // Missing ids are listed in ascending order, for example "missing: 3, 17".
    for (int id = 0; id < STRING_COUNT; ++id)
        if (!present[static_cast<std::size_t>(id)])
            missing += (missing.empty() ? "" : ", ") + std::to_string(id);
    if (!missing.empty())
        throw Error(path + ": every string id 0 to 532 needs an entry; missing: " + missing);
}

// Each UTF-16 unit is encoded on its own, so a surrogate pair becomes two three-byte sequences. A
// zero unit takes the two-byte form C0 80; U+00E9 gives C3 A9 and U+20AC gives E2 82 AC.
std::string modifiedUtf8(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit != 0 && unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

std::vector<std::uint8_t> packStringFile(const std::vector<StringFileEntry>& entries) {
    if (entries.size() > 0xFFFF)
        throw Error("a string file holds at most 65,535 entries");
    // The three leading zero bytes are the ones the reader skips.
    std::vector<std::uint8_t> out{0, 0, 0};
    // Writes the low 16 bits of v, high byte first.
    auto u16 = [&](std::size_t v) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    u16(entries.size());
    for (const StringFileEntry& entry : entries) {
        if (entry.id < 0 || entry.id > 0xFFFF)
            throw Error("string id " + std::to_string(entry.id) + " does not fit 16 bits");
        // The cap of 0xFFFF - 2 keeps L = U + 2 within 16 bits. For example, id 5 with "Hi" packs
        // as 00 05, 00 04, 00 02, 'H', 'i'.
        if (entry.bytes.size() > 0xFFFF - 2)
            throw Error("string " + std::to_string(entry.id) + " is longer than 65,533 bytes");
        u16(static_cast<std::size_t>(entry.id));
        u16(entry.bytes.size() + 2);
        u16(entry.bytes.size());
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return out;
}

std::vector<StringCheckRecord> readStringChecks(const std::string& path,
                                                const std::vector<StringEntry>& strings) {
    std::set<int> known;
    for (const StringEntry& entry : strings)
        known.insert(entry.id);
    // Keyed by id, so records come out in ascending order. A string's checks are grouped even when
    // its lines lie apart in the file, and they keep file order within the record.
    std::map<int, StringCheckRecord> records;
    for (const Line& line : readLines(path)) {
        if (line.words.size() != 4 && line.words.size() != 5)
            line.fail("expected: <id> <kind> <area> <font> [<second font>]");
        auto number = [&](std::size_t i) { return static_cast<int>(parseNumber(line, line.words[i])); };
        int id = number(0);
        if (!known.count(id))
            line.fail("string " + std::to_string(id) + " does not exist");
        StringCheck check{number(1), number(2), number(3), 0};
        if (check.kind < 0 || check.kind > 2)
            line.fail("the kind is 0 (single line), 1 (multi-line) or 2 (text box)");
        // An area is accepted only when textAreaOf gives it a width other than 0xFFFF.
        if (defaultpkg::textAreaOf(check.area).width == 0xFFFF)
            line.fail("area " + std::to_string(check.area) +
                      " is not a text area (defaultpkg/content/TextAreas.h)");
        // With four words the second font is the font itself, so kinds 1 and 2 always have a
        // second font to write.
        check.secondFont = line.words.size() == 5 ? number(4) : check.font;
        if (check.kind == 0 && line.words.size() == 5)
            line.fail("a single-line check has one font");
        for (int font : {check.font, check.secondFont})
            if (font < 0 || font >= FONT_SLOTS)
                line.fail("a font is a slot 0 to 7");
        StringCheckRecord& record = records[id];
        record.id = id;
        // The count is written as one byte, and 127 is the most an int8 count holds.
        if (record.checks.size() == 127)
            line.fail("a string has at most 127 checks");
        record.checks.push_back(check);
    }
    std::vector<StringCheckRecord> out;
    for (auto& [id, record] : records)
        out.push_back(std::move(record));
    return out;
}

std::vector<std::uint8_t> packStringChecks(const std::vector<StringCheckRecord>& records) {
    std::vector<std::uint8_t> out;
    auto byte = [&](int v) { out.push_back(static_cast<std::uint8_t>(v)); };
    for (const StringCheckRecord& record : records) {
        // The id goes high byte first, and only its low 16 bits are kept.
        byte(record.id >> 8);
        byte(record.id);
        byte(static_cast<int>(record.checks.size()));
        for (const StringCheck& check : record.checks) {
            byte(check.kind);
            byte(check.area);
            byte(check.font);
            // Kind 0 writes three bytes per check and kinds 1 and 2 write four, so a reader must
            // know the kind to find the next check.
            if (check.kind != 0)
                byte(check.secondFont);
        }
    }
    // The two 0xFF bytes end the file; read as an int16 id they give -1.
    byte(0xFF);
    byte(0xFF);
    return out;
}

std::vector<StringEntry> writeStrings(const std::string& directory, const std::string& outDirectory) {
    const std::string textsPath = directory + "/en.txt";
    std::vector<StringEntry> strings = readStrings(textsPath);
    requireEveryString(strings, textsPath);
    std::vector<StringCheckRecord> checks = readStringChecks(directory + "/checks.txt", strings);

    // The game reads ids in ascending order, so the sort here sets the file's order and also the
    // order of the returned texts.
    std::sort(strings.begin(), strings.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::vector<StringFileEntry> entries;
    for (const StringEntry& entry : strings)
        entries.push_back({entry.id, entry.text}); // printable ASCII is its own modified UTF-8
    writeFile(outDirectory + "/" + STRING_FILE_NAME, packStringFile(entries));
    writeFile(outDirectory + "/" + STRING_CHECK_FILE_NAME, packStringChecks(checks));
    return strings;
}

} // namespace bundle

#include "tools/bundle/Source.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "defaultpkg/Ids.h"

namespace bundle {

namespace {

struct Named {
    std::string_view kind;
    std::string_view name;
    std::int64_t value;
};

std::vector<Named> buildNames() {
    using namespace defaultpkg;
    std::vector<Named> names;
    for (const IdName& v : kViewNames)
        names.push_back({"View", v.name, v.id});
    for (const IdName& v : kOperationNames)
        names.push_back({"Operation", v.name, v.id});
    for (const IdName& v : kPredicateNames)
        names.push_back({"Predicate", v.name, v.id});
    // The enums below have no name lists of their own; the values come from the header,
    // so a renamed or removed constant fails to compile here.
    const std::pair<std::string_view, std::int64_t> triggers[] = {
        {"TIMEOUT", Trigger::TIMEOUT},
        {"ANY_KEY", Trigger::ANY_KEY},
        {"VOLUME_CHANGED", Trigger::VOLUME_CHANGED},
        {"LOSE", Trigger::LOSE},
        {"WIN", Trigger::WIN},
        {"TUTORIAL_STEP", Trigger::TUTORIAL_STEP},
        {"TUTORIAL_STEP_NEXT", Trigger::TUTORIAL_STEP_NEXT},
        {"DIALOGUE_STEP", Trigger::DIALOGUE_STEP},
        {"MATCH_OUTRO_DONE", Trigger::MATCH_OUTRO_DONE},
        {"MATCH_OUTRO_CUT_SCENE", Trigger::MATCH_OUTRO_CUT_SCENE},
        {"GET_MORE_GAMES_READY", Trigger::GET_MORE_GAMES_READY},
        {"ABOUT_PAGE", Trigger::ABOUT_PAGE},
        {"CAREER_MENU_FIRST", Trigger::CAREER_MENU_FIRST},
        {"CAREER_MENU_SECOND", Trigger::CAREER_MENU_SECOND},
        {"CAREER_MENU_THIRD", Trigger::CAREER_MENU_THIRD},
        {"DIFFICULTY_PAGE", Trigger::DIFFICULTY_PAGE},
        {"RULES_PAGE", Trigger::RULES_PAGE},
        {"VENUE_PAGE", Trigger::VENUE_PAGE},
        {"LOAD_WRESTLER", Trigger::LOAD_WRESTLER},
        {"WRESTLING_STYLE_PAGE", Trigger::WRESTLING_STYLE_PAGE},
        {"JOURNAL_PAGE", Trigger::JOURNAL_PAGE},
        {"EDITOR_CHANGES_DONE", Trigger::EDITOR_CHANGES_DONE},
        {"COLOR_PICKED", Trigger::COLOR_PICKED},
        {"KEYBOARD_INPUT", Trigger::KEYBOARD_INPUT},
        {"LIST_ITEM_ACTIVATED", Trigger::LIST_ITEM_ACTIVATED},
        {"PLATFORM_INITIALIZED", Trigger::PLATFORM_INITIALIZED},
        {"LOADED", Trigger::LOADED},
        {"LOADED_AFTER_FAILED_SAVE", Trigger::LOADED_AFTER_FAILED_SAVE},
    };
    for (auto& [name, value] : triggers)
        names.push_back({"Trigger", name, value});
    const std::pair<std::string_view, std::int64_t> commands[] = {
        {"TEXT_BOX_MORE", Command::TEXT_BOX_MORE},
        {"VOLUME", Command::VOLUME},
        {"MUSIC", Command::MUSIC},
        {"EFFECTS", Command::EFFECTS},
        {"GET_MORE_GAMES", Command::GET_MORE_GAMES},
        {"SELECT", Command::SELECT},
        {"EXIT", Command::EXIT},
        {"CONTINUE", Command::CONTINUE},
        {"YES", Command::YES},
        {"NO", Command::NO},
        {"MORE", Command::MORE},
        {"BACK", Command::BACK},
        {"ACCEPT", Command::ACCEPT},
        {"START", Command::START},
        {"YES_ALTERNATIVE", Command::YES_ALTERNATIVE},
        {"NO_ALTERNATIVE", Command::NO_ALTERNATIVE},
        {"EMPTY", Command::EMPTY},
    };
    for (auto& [name, value] : commands)
        names.push_back({"Command", name, value});
    const std::pair<std::string_view, std::int64_t> slots[] = {
        {"PRIMARY", CommandSlot::PRIMARY},
        {"SECONDARY", CommandSlot::SECONDARY},
        {"MENU_ITEM", CommandSlot::MENU_ITEM},
        {"SECONDARY_ALTERNATIVE", CommandSlot::SECONDARY_ALTERNATIVE},
        {"KEY", CommandSlot::KEY},
        {"FIRE", CommandSlot::FIRE},
    };
    for (auto& [name, value] : slots)
        names.push_back({"CommandSlot", name, value});
    const std::pair<std::string_view, std::int64_t> components[] = {
        {"NONE", Component::NONE},
        {"TEXT_BOX", Component::TEXT_BOX},
        {"LIST", Component::LIST},
        {"LOADING", Component::LOADING},
    };
    for (auto& [name, value] : components)
        names.push_back({"Component", name, value});
    const std::pair<std::string_view, std::int64_t> tables[] = {
        {"VIEWS", Table::VIEWS},
        {"COMMANDS", Table::COMMANDS},
        {"JUNCTION_STARTS", Table::JUNCTION_STARTS},
        {"JUNCTIONS", Table::JUNCTIONS},
        {"TRANSITIONS", Table::TRANSITIONS},
        {"STRING_GROUPS", Table::STRING_GROUPS},
        {"OUTFIT_GROUPS", Table::OUTFIT_GROUPS},
        {"SOUNDS", Table::SOUNDS},
        {"RESOURCE_GROUPS", Table::RESOURCE_GROUPS},
        {"CUSTOM_RESOURCES", Table::CUSTOM_RESOURCES},
        {"CAW_ITEMS", Table::CAW_ITEMS},
        {"ANIMATIONS", Table::ANIMATIONS},
        {"ROSTER", Table::ROSTER},
        {"FAME_MILESTONES", Table::FAME_MILESTONES},
        {"MOVES", Table::MOVES},
        {"ACTION_STATES", Table::ACTION_STATES},
        {"STYLE_ATTRIBUTES", Table::STYLE_ATTRIBUTES},
    };
    for (auto& [name, value] : tables)
        names.push_back({"Table", name, value});
    return names;
}

const std::vector<Named>& names() {
    static const std::vector<Named> all = buildNames();
    return all;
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
    if (!out.flush())
        throw Error(path + ": cannot write the file");
}

std::vector<Line> readLines(const std::string& path) {
    std::istringstream text(readFile(path));
    std::vector<Line> lines;
    std::string raw;
    int number = 0;
    while (std::getline(text, raw)) {
        ++number;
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
    long long value = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end != 0 || errno == ERANGE)
        line.fail("\"" + word + "\" is not a number");
    return value;
}

std::int64_t parseValueOf(const Line& line, const std::string& kind, const std::string& word) {
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+'))
        return parseNumber(line, word);
    for (const Named& n : names())
        if (n.kind == kind && n.name == word)
            return n.value;
    line.fail("unknown " + kind + " \"" + word + "\" (names are those of defaultpkg/Ids.h)");
}

std::int64_t parseValue(const Line& line, const std::string& word) {
    auto dot = word.find('.');
    if (dot == std::string::npos)
        return parseNumber(line, word);
    return parseValueOf(line, word.substr(0, dot), word.substr(dot + 1));
}

} // namespace bundle

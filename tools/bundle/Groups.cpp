/*
 * Reads the resource-group file, in which `bit` lines name mask bits 0 to 47 and `group` lines,
 * numbered from 0 without gaps, list the bits each group sets. The result is a ResourceGroups, a
 * table added to the database with one single-byte row per mask byte, and the group names
 * registered as "Group" names. Group numbers and names must match defaultpkg's kGroupNames.
 * checkResourceGroups later takes that ResourceGroups and the finished database and throws Error
 * when a table, a loading view or a group-column row names an undefined group, or when a loading
 * view's group or a resident group lacks the bit RES.
 */
#include "tools/bundle/Groups.h"

#include <map>

#include "defaultpkg/Ids.h"
#include "tools/bundle/Source.h"

namespace bundle {

namespace {

// Bit n sits in mask byte n / 8 at position n % 8, so bit 13 is byte 1, position 5; bits 0 to 47
// fill exactly these six bytes.
constexpr int MASK_BYTES = 6;
constexpr int MASK_BITS = 8 * MASK_BYTES;
// Groups whose loads every start-up and the developer string check make.
constexpr int kResidentGroups[] = {defaultpkg::Group::PLATFORM, defaultpkg::Group::SPLASH,
                                   defaultpkg::Group::STRING_CHECK};

std::string where(const Line& line) {
    return line.file + ":" + std::to_string(line.number);
}

// Accepts a non-empty word of letters, digits and underscores that does not start with a digit:
// "RES_2" passes, "2RES" and "A-B" fail.
bool isName(const std::string& word) {
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])))
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

} // namespace

// False when RES was never defined (resBit stays negative) or the group is out of range, so
// callers need no bounds check first; with resBit 10 it tests byte 1, position 2.
bool ResourceGroups::holdsRes(std::int64_t group) const {
    if (resBit < 0 || group < 0 || group >= static_cast<std::int64_t>(groups.size()))
        return false;
    return (groups[static_cast<std::size_t>(group)].mask[resBit / 8] >> (resBit % 8)) & 1;
}

ResourceGroups readResourceGroups(const std::string& path, Database& database) {
    ResourceGroups out;
    out.source = path;
    std::map<std::string, int> bits;
    std::map<std::string, std::string> groupNames; // name -> where
    for (const Line& line : readLines(path)) {
        const auto& w = line.words;
        if (w[0] == "bit") {
            line.expectWords(3, "bit <NAME> <0-47>");
            // Group lines resolve bit names through `bits` as they are read, so a later bit line
            // could not reach groups already parsed.
            if (!out.groups.empty())
                line.fail("bits come before the groups");
            if (!isName(w[1]))
                line.fail("\"" + w[1] + "\" is not a name");
            std::int64_t bit = parseNumber(line, w[2]);
            if (bit < 0 || bit >= MASK_BITS)
                line.fail("bits are 0 to 47");
            // This loop refuses a second name for the same bit number; the emplace below refuses a
            // second definition of the same name.
            for (const auto& [name, b] : bits)
                if (b == bit)
                    line.fail("bit " + std::to_string(bit) + " is named twice (" + name + ")");
            if (!bits.emplace(w[1], static_cast<int>(bit)).second)
                line.fail("bit " + w[1] + " is defined twice");
            if (w[1] == "RES")
                out.resBit = static_cast<int>(bit);
        } else if (w[0] == "group") {
            if (w.size() < 3)
                line.fail("expected: group <number> <NAME> [<bit> ...]");
            std::int64_t number = parseNumber(line, w[1]);
            // Requiring the number to equal the count so far keeps each group's index in `groups`
            // equal to its number.
            if (number != static_cast<std::int64_t>(out.groups.size()))
                line.fail("group " + w[1] + " where group " + std::to_string(out.groups.size()) +
                          " comes next (groups are numbered from 0 without gaps)");
            // The loading view keeps its group in one byte of the component value (see
            // checkResourceGroups), which bounds numbers at 255.
            if (number > 255)
                line.fail("groups are 0 to 255");
            if (!isName(w[2]))
                line.fail("\"" + w[2] + "\" is not a name");
            // On failure the map already holds the first definition, so indexing it yields that
            // earlier place.
            if (!groupNames.emplace(w[2], where(line)).second)
                line.fail("group " + w[2] + " is defined twice (first at " + groupNames[w[2]] + ")");
            ResourceGroup group{w[2], {}, where(line)};
            for (std::size_t i = 3; i < w.size(); ++i) {
                auto bit = bits.find(w[i]);
                if (bit == bits.end())
                    line.fail("unknown bit \"" + w[i] + "\"");
                group.mask[bit->second / 8] |= static_cast<std::uint8_t>(1 << (bit->second % 8));
            }
            out.groups.push_back(group);
        } else {
            line.fail("expected \"bit <NAME> <0-47>\" or \"group <number> <NAME> [<bit> ...]\"");
        }
    }
    if (out.resBit < 0)
        throw Error(path + ": the bit RES is not defined");
    if (out.groups.empty())
        throw Error(path + ": no group is defined");
    // A known id beyond the defined groups is blamed on the file itself, since no group line
    // exists to name.
    for (const defaultpkg::IdName& code : defaultpkg::kGroupNames) {
        bool defined = code.id < static_cast<std::int32_t>(out.groups.size());
        if (!defined || out.groups[static_cast<std::size_t>(code.id)].name != code.name)
            throw Error((defined ? out.groups[static_cast<std::size_t>(code.id)].source : path) +
                        ": the game knows group " + std::to_string(code.id) + " as " +
                        std::string(code.name) +
                        " (defaultpkg/Ids.h); it must be defined with that number and name");
    }

    std::vector<DefinedName> names;
    Table table{defaultpkg::Table::RESOURCE_GROUPS, "ResourceGroupTable", path + ":1", true, 0, {1}, {}};
    // Group g's bytes become consecutive rows in byte order, each tagged with the group's own line
    // so errors point at it.
    for (std::size_t g = 0; g < out.groups.size(); ++g) {
        names.push_back({out.groups[g].name, static_cast<std::int64_t>(g)});
        for (std::uint8_t byte : out.groups[g].mask) {
            table.rows.push_back({byte});
            table.rowSources.push_back(out.groups[g].source);
        }
    }
    defineNames("Group", path, std::move(names));
    database.add(std::move(table));
    return out;
}

void checkResourceGroups(const ResourceGroups& groups, const Database& database) {
    const auto count = static_cast<std::int64_t>(groups.groups.size());
    // Throws unless 0 <= group < count; with three groups, group 3 is reported as outside 0 to 2.
    auto expectGroup = [&](std::int64_t group, const std::string& at, const std::string& what) {
        if (group < 0 || group >= count)
            throw Error(at + ": " + what + " names resource group " + std::to_string(group) + ", but " +
                        groups.source + " defines groups 0 to " + std::to_string(count - 1));
    };
    for (const auto& [number, table] : database.tables())
        expectGroup(table.group, table.source, "table " + table.name);
    for (const auto& [number, table] : database.tables()) {
        if (number == defaultpkg::Table::VIEWS) {
            for (std::size_t view = 0; view < table.rows.size(); ++view) {
                std::int64_t component = table.rows[view][2];
                // The low byte holds the component kind and the next byte the group: a value of
                // LOADING + 3 * 256 names group 3.
                if ((component & 0xFF) != defaultpkg::Component::LOADING)
                    continue;
                std::int64_t group = (component >> 8) & 0xFF;
                expectGroup(group, table.whereRow(view), "the loading view");
                // expectGroup has already confirmed the group exists, so the index into groups
                // below is in range.
                if (!groups.holdsRes(group))
                    throw Error(table.whereRow(view) + ": the loading view's group " + std::to_string(group) +
                                " (" + groups.groups[static_cast<std::size_t>(group)].name +
                                ") lacks the bit RES: its load would release the resident glyphs, buttons "
                                "and texts");
            }
        }
        // These four tables keep their group number in column 0; at(0) throws on a row with no
        // columns.
        if (number == defaultpkg::Table::STRING_GROUPS || number == defaultpkg::Table::OUTFIT_GROUPS ||
            number == defaultpkg::Table::SOUNDS || number == defaultpkg::Table::CUSTOM_RESOURCES) {
            for (std::size_t row = 0; row < table.rows.size(); ++row)
                expectGroup(table.rows[row].at(0), table.whereRow(row),
                            "row " + std::to_string(row) + " of table " + table.name);
        }
    }
    // Every start-up loads these groups, so they too must carry RES to keep the resident
    // resources.
    for (int group : kResidentGroups)
        if (!groups.holdsRes(group))
            throw Error(groups.groups[static_cast<std::size_t>(group)].source + ": group " +
                        std::to_string(group) + " (" + groups.groups[static_cast<std::size_t>(group)].name +
                        ") lacks the bit RES: its load would release the resident glyphs, buttons and texts");
}

} // namespace bundle

#pragma once
// The resource groups written as text (data/groups.txt): named mask bits, then every
// group with the bits of its mask.
//
//   bit <NAME> <0-47>                   bit k is bit k mod 8 of mask byte k div 8
//   group <number> <NAME> [<bit> ...]   no bits: the empty mask, which wants nothing
//
// Groups are numbered from 0 without gaps. They compile into database table 8 as one
// width-1 column holding each group's six mask bytes in group order (the game reads
// group g at bytes 6g to 6g + 5), and their names become usable in the other sources
// as Group.NAME. The groups that defaultpkg/Ids.h names must have the same numbers
// here.
//
// checkResourceGroups, once every table is in the database: every group number that
// a table's catalogue entry, a loading view (table 0) or a cell of tables 5, 6, 7 or 9
// gives must be one of these groups, and the groups of loading views and groups 1, 2
// and 48 must hold the bit RES, without which a load would release the resident
// glyphs, buttons and texts. Errors name the source line.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/Database.h"

namespace bundle {

struct ResourceGroup {
    std::string name;
    std::array<std::uint8_t, 6> mask{};
    std::string source; // "file:line"
};

struct ResourceGroups {
    std::vector<ResourceGroup> groups; // by number
    int resBit = -1;                   // the bit named RES
    std::string source;                // the file

    bool holdsRes(std::int64_t group) const;
};

// Reads the groups, defines their names (Group.NAME) for the other sources and adds
// table 8 to the database.
ResourceGroups readResourceGroups(const std::string& path, Database& database);

void checkResourceGroups(const ResourceGroups& groups, const Database& database);

} // namespace bundle

/*
 * Builds every wrestler look the bundle checks and tests each one against the character model and
 * texture. The statics macros expand inside lists into constants such as CHARACTERS, SHIRTS and
 * BODY_TYPES, each made of rows with a mask first and then piece values. rosterLooks and
 * catalogueLooks turn those rows into Look records, and extraCharacters supplies two fixed piece
 * lists. checkLooks joins all three and throws an Error at the first look that fails.
 */
#include "tools/bundle/Looks.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "defaultpkg/statics/CawCatalogues.h"
#include "defaultpkg/statics/Roster.h"

namespace bundle {

namespace {

// The statics lists' value helpers, for the builder: plain vectors of the values.
namespace lists {
using Values = std::vector<std::int64_t>;
using Rows = std::vector<Values>;
struct Tint {
    std::int32_t piece;
    std::int32_t rgb;
};
inline Tint tint(std::int32_t piece, std::int32_t rgb) {
    return {piece, rgb};
}
template <class... V> Values arrayOf(V... values) {
    return {static_cast<std::int64_t>(values)...};
}
template <class... R> Rows rowsOf(R... rows) {
    return {std::move(rows)...};
}
// A tinted piece adds two values, piece then colour, so piece lists hold (piece, tint) pairs and
// readers step by two.
inline void append(Values& list, Tint t) {
    list.push_back(t.piece);
    list.push_back(t.rgb);
}
// A bare piece is stored as a pair with tint -1, which keeps the pairs aligned.
inline void append(Values& list, std::int32_t piece) {
    append(list, Tint{piece, -1});
}
template <class... P> Values pieces(P... list) {
    Values v;
    (append(v, list), ...);
    return v;
}
// Each static becomes a const of the same name, built with the helpers above, and the run steps
// expand to nothing.
#define KROX_LOOKS_STATIC(type, name, value) const auto name = value;
#define KROX_LOOKS_RUN(...)
KROX_STATICS_CAW_CATALOGUES(KROX_LOOKS_STATIC, KROX_LOOKS_RUN)
KROX_STATICS_ROSTER(KROX_LOOKS_STATIC, KROX_LOOKS_RUN)
#undef KROX_LOOKS_STATIC
#undef KROX_LOOKS_RUN
} // namespace lists

// Formats a mask for messages; for example, 4096 gives 0x1000.
std::string hex(std::uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << v;
    return s.str();
}

// The distinct masks of a catalogue, each with the rows that have it.
std::vector<std::pair<std::uint32_t, std::vector<std::size_t>>> masksOf(const lists::Rows& rows) {
    std::vector<std::pair<std::uint32_t, std::vector<std::size_t>>> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Column 0 of each row is its mask. The linear search keeps masks in order of first
        // appearance, so each entry's first row is the lowest row with that mask.
        auto mask = static_cast<std::uint32_t>(rows[r][0]);
        auto found = std::find_if(out.begin(), out.end(), [&](const auto& m) { return m.first == mask; });
        if (found == out.end())
            out.push_back({mask, {r}});
        else
            found->second.push_back(r);
    }
    return out;
}

} // namespace

std::vector<Look> rosterLooks() {
    std::vector<Look> looks;
    // CHARACTERS alternates a mask row and a piece list for each character. The condition i + 1 <
    // size drops a trailing row that has no list.
    for (std::size_t i = 0; i + 1 < lists::CHARACTERS.size(); i += 2) {
        Look look{"defaultpkg/statics/Roster.h: CHARACTERS entry " + std::to_string(i / 2),
                  static_cast<std::uint32_t>(lists::CHARACTERS[i][0]),
                  {}};
        const auto& list = lists::CHARACTERS[i + 1];
        // Only the even positions are pieces; the odd positions are tints.
        for (std::size_t k = 0; k < list.size(); k += 2)
            look.pieces.push_back(static_cast<int>(list[k]));
        looks.push_back(look);
    }
    return looks;
}

std::size_t catalogueRowCount(std::string_view name) {
#define KROX_LOOKS_COUNT(type, list, value) {#list, lists::list.size()},
#define KROX_LOOKS_RUN(...)
    // Built once, on the first call; #list turns each catalogue's name into its key.
    static const std::map<std::string_view, std::size_t> counts = {
        KROX_STATICS_CAW_CATALOGUES(KROX_LOOKS_COUNT, KROX_LOOKS_RUN)};
#undef KROX_LOOKS_COUNT
#undef KROX_LOOKS_RUN
    auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
}

std::vector<Look> catalogueLooks() {
    using lists::Rows;
    // Catalogues ORed into the mask, with their names; facial hair is ANDed with the
    // face's word first, the body type's word ANDed last.
    const std::pair<const char*, const Rows*> ored[] = {
        {"SHIRTS", &lists::SHIRTS},
        {"PANTS", &lists::PANTS},
        {"FOOTWEARS", &lists::FOOTWEARS},
        {"MASKS", &lists::MASKS},
        {"PADS", &lists::PADS},
        {"GLOVES", &lists::GLOVES},
        {"HAIRS", &lists::HAIRS},
        {"TATTOO_LEFT_ARM", &lists::TATTOO_LEFT_ARM},
        {"TATTOO_RIGHT_ARM", &lists::TATTOO_RIGHT_ARM},
        {"TATTOO_BACK", &lists::TATTOO_BACK},
        {"TATTOO_FRONT", &lists::TATTOO_FRONT},
    };
    // Every piece of every row, given to the first look.
    std::vector<int> all;
    // Column 0 is the row's mask, so pieces start at column 1.
    auto addPieces = [&](const Rows& rows) {
        for (const auto& row : rows)
            for (std::size_t k = 1; k < row.size(); ++k)
                all.push_back(static_cast<int>(row[k]));
    };
    addPieces(lists::BODY_TYPES);
    addPieces(lists::FACES);
    addPieces(lists::FACIAL_HAIRS);
    for (const auto& [name, rows] : ored)
        addPieces(*rows);

    std::vector<Look> looks;
    // choice holds one digit per ORed catalogue, and each digit indexes that catalogue's distinct
    // masks in masks[c].
    std::vector<std::size_t> choice(std::size(ored), 0);
    std::vector<std::vector<std::pair<std::uint32_t, std::vector<std::size_t>>>> masks;
    for (const auto& [name, rows] : ored)
        masks.push_back(masksOf(*rows));
    const auto facialHairs = masksOf(lists::FACIAL_HAIRS);
    for (std::size_t body = 0; body < lists::BODY_TYPES.size(); ++body)
        for (std::size_t face = 0; face < lists::FACES.size(); ++face)
            for (const auto& [hairMask, hairRows] : facialHairs)
                for (bool more = true; more;) {
                    // Facial-hair bits outside FACIAL_HAIR_MASKS[face] are dropped before the
                    // catalogues are ORed in.
                    std::uint32_t mask =
                        static_cast<std::uint32_t>(lists::FACES[face][0]) |
                        (hairMask & static_cast<std::uint32_t>(lists::FACIAL_HAIR_MASKS[face]));
                    std::string name = "defaultpkg/statics/CawCatalogues.h: BODY_TYPES row " +
                                       std::to_string(body) + ", FACES row " + std::to_string(face) +
                                       ", FACIAL_HAIRS row " + std::to_string(hairRows[0]);
                    for (std::size_t c = 0; c < masks.size(); ++c) {
                        const auto& [m, rows] = masks[c][choice[c]];
                        mask |= m;
                        // A catalogue with a single distinct mask cannot tell looks apart, so it
                        // is left out of the name.
                        if (masks[c].size() > 1)
                            name += std::string(", ") + ored[c].first + " row " + std::to_string(rows[0]);
                    }
                    // ANDing last clears any bit the body type lacks, whichever catalogue set it.
                    mask &= static_cast<std::uint32_t>(lists::BODY_TYPES[body][0]);
                    // Only the first look carries every piece, so each piece is checked once
                    // rather than once per combination.
                    looks.push_back({name, mask, looks.empty() ? all : std::vector<int>{}});
                    // The next combination of the ORed catalogues' masks.
                    more = false;
                    // choice counts like an odometer, with catalogue 0 as the fastest digit.
                    // Suppose SHIRTS has 3 masks, PANTS has 2 and every other catalogue has 1. The
                    // loop then visits (0,0) (1,0) (2,0) (0,1) (1,1) (2,1), after which every
                    // digit wraps and more stays false. choice is back at zeros, ready for the
                    // next facial-hair mask.
                    for (std::size_t c = 0; c < masks.size() && !more; ++c) {
                        if (++choice[c] < masks[c].size())
                            more = true;
                        else
                            choice[c] = 0;
                    }
                }
    return looks;
}

const std::vector<ExtraCharacter>& extraCharacters() {
    // The function-local static keeps the returned reference valid. A tint of -1 matches what
    // pieces() stores for an untinted piece.
    static const std::vector<ExtraCharacter> extras = {
        {"hadrikModelTextures",
         0x10116808,
         {0, -1, 9, -1, 20, -1, 26, 0x353535, 44, -1, 31, 0x202020, 88, -1, 89, 0x000000, 87, 0x202020}},
        {"suitmanModelTextures",
         0x1011C108,
         {2, -1, 9, -1, 11, -1, 25, -1, 44, -1, 31, 0x111111, 88, -1, 89, 0x882222, 87, 0x111111}},
    };
    return extras;
}

void checkLooks(const models::ModelFiles& models, const textures::Texture& texture) {
    std::vector<Look> looks = rosterLooks();
    for (Look& look : catalogueLooks())
        looks.push_back(std::move(look));
    for (const ExtraCharacter& extra : extraCharacters()) {
        Look look{std::string("extra character ") + extra.staticName, extra.mask, {}};
        for (std::size_t k = 0; k < extra.pieceList.size(); k += 2)
            look.pieces.push_back(extra.pieceList[k]);
        looks.push_back(look);
    }
    const auto& submeshes = models.characterSubmeshes;
    for (const Look& look : looks) {
        std::vector<std::size_t> torsos, legs;
        for (std::size_t k = 0; k < submeshes.size(); ++k) {
            // Bit k + 1 of the mask shows submesh k, so mask 0x6 shows submeshes 0 and 1, and bit
            // 0 shows none.
            if (!((look.mask >> (k + 1)) & 1))
                continue;
            if (submeshes[k].role == models::Role::Torso)
                torsos.push_back(k);
            if (submeshes[k].role == models::Role::Legs)
                legs.push_back(k);
        }
        auto list = [](const std::vector<std::size_t>& v) {
            std::string s;
            for (std::size_t k : v)
                s += (s.empty() ? "" : ", ") + std::to_string(k);
            return s.empty() ? std::string("none") : s;
        };
        // Zero torsos fails, and so do two or more; the same holds for legs.
        if (torsos.size() != 1 || legs.size() != 1)
            throw Error(look.name + ": mask " + hex(look.mask) + " shows torso submeshes " + list(torsos) +
                        " and legs submeshes " + list(legs) + " of " + models.characterSource +
                        "; a look needs one of each");
        // A piece fails when it is negative, past the piece table, or at an empty slot.
        for (int piece : look.pieces)
            if (piece < 0 || static_cast<std::size_t>(piece) >= texture.pieces.size() ||
                !texture.pieces[static_cast<std::size_t>(piece)])
                throw Error(look.name + ": texture piece " + std::to_string(piece) + " is not in " +
                            texture.file);
    }
}

} // namespace bundle

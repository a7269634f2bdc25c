#pragma once
// The looks of the game's wrestlers as the bundle builder sees them: the 17 roster
// characters (CHARACTERS of defaultpkg/statics/Roster.h), every combination of the
// created-wrestler catalogues (defaultpkg/statics/CawCatalogues.h, combined as the
// editor combines them) and the two extra cut-scene characters. The statics lists are
// expanded here with builder-side arrayOf/rowsOf/pieces/tint, so the game and the
// builder read the same lines; the extra characters' masks and piece lists are set by
// game code, and this copy is compared with the initialised statics by a unit test.
//
// checkLooks: every look shows exactly one torso (or the jacket) and one legs submesh
// of the character model, and every piece it names is in the character texture.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bundle/Models.h"
#include "tools/bundle/Textures.h"

namespace bundle {

struct Look {
    std::string name; // for messages: where the look comes from
    std::uint32_t mask = 0;
    std::vector<int> pieces;
};

// The roster characters, one look per entry.
std::vector<Look> rosterLooks();
// Every combination of catalogue rows that gives a different mask, each with the
// pieces of every catalogue row (so each piece is met at least once).
std::vector<Look> catalogueLooks();
// The row count of the catalogue `name` of defaultpkg/statics/CawCatalogues.h
// ("SHIRTS"), 0 when there is no such catalogue: the choices of its editor list.
std::size_t catalogueRowCount(std::string_view name);
// The extra cut-scene characters: their masks and TexturePieceLists.
struct ExtraCharacter {
    const char* staticName; // the game's static with this piece list
    std::uint32_t mask;
    std::vector<std::int32_t> pieceList; // (piece, tint) pairs
};
const std::vector<ExtraCharacter>& extraCharacters();

void checkLooks(const models::ModelFiles& models, const textures::Texture& texture);

} // namespace bundle

#pragma once
// The wrestler models of the sample bundle: "character.m3g" and "weapons.m3g", generated
// from the readable sources in data/models/ ('#' starts a comment; positions in world
// units, y up, the origin at the feet, the figure facing +z, its left side at +x):
//
// character.txt and weapons.txt, the geometry
//   atlas <size>                          texture coordinates are texels of this square
//   region <name> <x> <y> <w> <h>         a rectangle of the atlas that uv may use
//   bone <name> <parent or -> <x> <y> <z> a bone and its joint in the bind pose; the
//                                         first is the root, parents come first
//   group <name> ... end                  primitives that submeshes `use`
//   submesh <k> <name> <role> [girth <f>] the primitives of submesh k up to the next
//                                         submesh or group; role is legs, torso, head
//                                         or part; girth scales radii and box widths
//   use <group>
//   tube <bone>[,<bone>...] from <x y z> to <x y z> radii <r> ... [ellipse <sx> <sz>]
//        [sides <n>] [blend <d>] uv <region> [<x> <y> <w> <h>] [mirror [<x> <y> <w> <h>]]
//                                         rings from `from` to `to` (radius 0 closes an
//                                         end), u around from the back seam with the
//                                         front (+z) in the middle, v along; each ring
//                                         follows the chain's bone whose joint precedes
//                                         it, blended 1:1 at a joint and back to one bone
//                                         within d of it
//   box <bone> at <x y z> size <sx sy sz> uv <region> [<x> <y> <w> <h>] [mirror [...]]
//                                         every face maps the whole rectangle
//   mirror                                also emits the copy reflected in x = 0, on the
//                                         bones whose names swap ".l" and ".r", with its
//                                         own rectangle when one is given
//
// Models without bones (the arena's stage.txt and stage-alpha.txt, Stage.h) name no
// bone in their primitives and may also use:
//   box ... [faces <+x -x +y -y +z -z ...>] [xuv|yuv|zuv <region> [<x> <y> <w> <h>]]
//        [shade <dv>]                     only those faces; faces along an axis with
//                                         their own rectangle; shade moves the z faces'
//                                         rectangle down by dv and the x faces' by 2 dv
//   quad <p0> <p1> <p2> <p3> uv <region> [<x> <y> <w> <h>] [tile <nu> <nv>] [mirror]
//                                         corners counter-clockwise seen from the side
//                                         shown, p0 on the rectangle's bottom left, p3
//                                         its top left; tile cuts it into nu x nv quads
//                                         each showing the whole rectangle
//   point <x y z> uv <region> [...]       one degenerate triangle
//   lamps <scene> <first> <last> uv <region> [...] [size <r>] [arm x|z <v>] [hang <y>]
//                                         a lamp at each of those lights of a light
//                                         scene (defaultpkg/match/LightLayout.h, x
//                                         0.0096) aimed at its beam (a plain light at
//                                         the ring), the rectangle's first three
//                                         quarters its housing and the last its lens; a
//                                         bar to the plane x or z = v, a rod up to y
// and, after any primitive, copies of what it emitted (in this order):
//   repeat <n> <dx dy dz>                 n in all, each moved by one more step
//   mirrorz                               the copy reflected in z = 0
//   turn 2|4                              the copies turned about the y axis by a half
//                                         or by each quarter
//
// clips.txt, the character's animations as key poses
//   pose <name> mirror <pose>             the pose reflected left for right (one line)
//   pose <name> [from <pose>]             rotations per bone in degrees about the
//     <bone> <rx> <ry> <rz>               parent's axes (applied x, then y, then z); x
//     move <dx> <dy> <dz>                 bends forward (limbs: backward); the pelvis's
//     ground                              offset; ground lifts or lowers the pelvis so
//   end                                   the lowest point of the body is on the floor
//                                         (not inherited by `from`; a mirror keeps it)
//   clip <animation id> <name> [like <id>] [mirror <id>]
//     <time in % of the clip's length> <pose>
//
// weapons.txt adds, for its one bone:
//   grip <x y z> <rx ry rz>               the weapon's place in the right hand's frame
//   hold <controller id> <animation id>   keys baked from the right hand in that clip
//   clip <controller id> <name> <length ms>
//     <time in %> <rx> <ry> <rz> <x> <y> <z>   free key poses of the bone
//
// Lengths and looping come from table 11, so model and table cannot disagree: a
// controller per clip with the table's user id, weight 0, active interval [0, E) for
// the table's E ms; an orientation track (SLERP) per bone and a translation track
// (LINEAR) on the root; looping clips end with their first key at E. One root per file:
// the SkinnedMesh with user id 1, written last; positions 16-bit at 1/8192, texture
// coordinates 16-bit texels at 1 / atlas size, 1 or 2 influences per vertex, one
// Appearance without material or texture shared by every submesh.
//
// Everything is checked as it is read, naming the source line: names, regions, the
// submesh count, rectangles inside their region and the atlas, table-11 clips
// (0 and 36 required), the weapon controllers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/Database.h"
#include "tools/bundle/M3G.h"
#include "tools/bundle/Source.h"

namespace bundle::models {

constexpr std::uint32_t kMeshUserId = 1;
constexpr int kCharacterSubmeshes = 28;
constexpr int kWeaponSubmeshes = 3;
// The weapon controllers the renderers look for.
constexpr std::uint32_t kWeaponControllers[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};

enum class Role : std::uint8_t { Part, Legs, Torso, Head };

struct SubmeshInfo {
    std::string name;
    Role role = Role::Part;
    std::string source; // "file:line"
};

struct ModelFiles {
    m3g::File character;
    m3g::File weapons;
    std::vector<SubmeshInfo> characterSubmeshes; // by submesh index
    std::string characterSource;                 // data/models/character.txt
    int characterAtlas = 0;                      // texels across
    int weaponsAtlas = 0;
    std::array<int, 4> weaponsRegion{}; // x, y, w, h in the stage atlas
};

// Builds both models from `directory` (data/models) with table 11.
ModelFiles buildModels(const std::string& directory, const Table& animations);

// buildModels, checked and written as character.m3g and weapons.m3g (zlib) into `out`.
ModelFiles writeModels(const std::string& directory, const Database& database, const std::string& out);

// The checks of a built character and weapons file (also run by writeModels): one root,
// the SkinnedMesh with user id 1 written last; the submesh counts; controller weights 0
// and E > 0; every table-11 id a controller of the character or no object; the twelve
// weapon controllers; texture coordinates inside the atlas.
void checkModels(const ModelFiles& models, const Table& animations);

} // namespace bundle::models

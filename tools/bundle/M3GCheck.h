#pragma once
// The rules a bundle::m3g::File (M3G.h) must keep for the game's M3G reader to accept
// it, checked before anything is written:
//
// - references name earlier objects (or 0 where the field may be empty) of the class
//   the field needs; external references stand for any class;
// - enumerations hold JSR-184 values; counts and lengths agree (vertex arrays,
//   keyframes, palettes and pixels, strips and indices, vertex ranges of skins);
// - images have sides 1-2048; textured images are powers of two of at most 2^20 texels;
// - a node has at most one parent (a group's child or a skinned mesh's skeleton), no
//   World is a child, and no tree is deeper than 256 levels; bones lie in the skeleton;
// - animation tracks target a property their object animates, with a fitting
//   component count, and tracks of one property on one object agree on it;
//   keyframe times do not decrease, valid ranges lie in the keyframes, LOOP has a
//   duration; orientation keys run the short way (consecutive dot products ≥ 0).
//
// Rules::gameModel adds the rules of the game's own model files: object types 1, 2, 3,
// 6, 8, 9, 11, 14, 16, 19, 20 and 21 only, no user parameters, one texture-coordinate
// array per vertex buffer, and animation controllers with user ids that are unique,
// never 0 or 1, and found first by a pre-order search by id from every root.

#include "tools/bundle/M3G.h"

namespace bundle::m3g {

struct Rules {
    bool gameModel = false;
};

// Throws bundle::Error naming the first object that breaks a rule, as
// "object 7 (AnimationTrack, user id 30): ...".
void check(const File& file, const Rules& rules = {});

// The number of components an animation of `property` may have on an object of
// `type` (bit n set: n components); 0 when that type does not animate the property.
std::uint32_t componentCountsFor(std::uint8_t type, std::uint32_t property);

} // namespace bundle::m3g

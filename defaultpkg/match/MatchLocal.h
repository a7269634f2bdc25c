#pragma once
// The match's local header: what the files of match/ (wrestlers, rules, the computer
// opponent, controls, arena loading, camera, lights, intros and cut scenes) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/GameLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/LightLayout.h"
#include "defaultpkg/match/MatchVocabulary.h"
#include "defaultpkg/match/Wrestler.h"

namespace javax::microedition::m3g {
class Appearance;
class Image2D;
class Mesh;
} // namespace javax::microedition::m3g

namespace defaultpkg {

// The arena lights' own generator: one step of a 32-bit LCG over a seed counter
// (currentRandSeed), so a light's streak or an effect's phase follows from its seed
// alone and never draws from the shared generator.
inline std::int32_t lightRandom(std::int32_t seed) {
    const std::uint32_t v = (static_cast<std::uint32_t>(seed) ^ 0xDEECE66Du) * 0xDEECE66Du + 11u;
    return static_cast<std::int32_t>(v);
}

// seed + n with 32-bit wrap-around.
inline std::int32_t nextLightSeed(std::int32_t seed, std::int32_t n = 1) {
    return wrapAdd(seed, n);
}

// Table 13, row 24: the fame at which a career stops counting.
inline std::int32_t fameCap() {
    return AppZEBKROX::readDatabase(Table::FAME_MILESTONES, 24, 0);
}

// The slot holding effect `id`, scanned from the last slot down; -1 once it has ended
// (its slot emptied or taken by another effect).
inline std::int32_t fxSlotOf(std::int32_t id) {
    for (std::int32_t slot = AppZEBKROX::FX_SLOTS - 1; slot >= 0; --slot)
        if (AppZEBKROX::fxType[slot] != 0 && AppZEBKROX::fxId[slot] == id)
            return slot;
    return -1;
}

// A cell of the move table (14).
inline std::int32_t moveValue(std::int32_t move, std::int32_t column) {
    return AppZEBKROX::readDatabase(Table::MOVES, move, column);
}

// --- intro ------------------------------------------------------------------------

// The clips (rows of table 11) the intro and the cut scenes give the wrestlers.
namespace IntroClip {
enum : std::int32_t {
    STANDING = 0,
    ENTER_RING = 68,
    WALK_1 = 80,
    ENTRANCE_WALK = 81,
    ENTRANCE_POSE = 82,
    EXTRA_IDLE = 83,    // the announcer's and the extra character's
    EXTRA_TALKING = 84, // the same talking
    RING_POSE = 85,
    TALKING = 86,
    WALK_2 = 87,
    WALK_3 = 88,
};
} // namespace IntroClip

inline bool isIntroWalk(std::int32_t clip) {
    return clip == IntroClip::WALK_1 || clip == IntroClip::WALK_2 || clip == IntroClip::WALK_3;
}

// The wrestler's clip has played once: its length in ticks is behind its clock.
inline bool introClipEnded(const Wrestler& w) {
    return msToTicks(w.animationLength) < (w.animationTime >> 8);
}

// _clock ms since `start`, with the clock's 32-bit wrap-around.
inline std::int32_t introElapsed(std::int32_t start) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(AppZEBKROX::getGlobalTime()) -
                                     static_cast<std::uint32_t>(start));
}

// --- engine -----------------------------------------------------------------------

// The stepped-load protocol the four arena loaders (engine, stage, character 1 and 2)
// share: their pieces in order, each with its missing test, its whole weight and what
// one work step adds to the loading bar's progress (progressBar[1]).
//
//     SteppedLoad load(step);
//     load.piece(A::m3gCamera == nullptr, 5, 5, makeCameraSet);
//     load.piece(A::m3gWorld == nullptr, 1, 0, makeWorld);
//     return load.result();
//
// A work call (step 0) performs one step of the first missing piece and adds that
// step's progress; every missing piece after it only adds its weight. So the result
// of a work call is 0 exactly when nothing was missing, and otherwise the performed
// piece's whole weight (a texture built over several steps counts all of its steps
// whatever its progress) plus the weights still missing; a count call (step 1)
// returns 1 plus the missing weights. Each missing test is taken when its piece comes,
// after the work of the pieces before it.
class SteppedLoad {
public:
    explicit SteppedLoad(std::int32_t step) : total_(step) {}

    template <class Work> void piece(bool missing, std::int32_t weight, std::int32_t progress, Work&& work) {
        if (!missing)
            return;
        if (total_ == 0) {
            work();
            AppZEBKROX::progressBar[1] += progress;
        }
        total_ += weight;
    }
    std::int32_t result() const { return total_; }

private:
    std::int32_t total_;
};

// --- stage ------------------------------------------------------------------------

// A SubmeshMask applied: submesh i of `mesh` shows `appearance` when bit i + 1 of `mask`
// is set, else nothing (bit 0 shows no submesh). Nothing for a null mesh.
void showSubmeshes(javax::microedition::m3g::Mesh* mesh, std::int32_t mask,
                   const com::velmora::memory::Reference<javax::microedition::m3g::Appearance>& appearance);

// --- characters -------------------------------------------------------------------

// Each step of a 256 x 256 RGB texture of character pieces: the first step starts the
// texture in textureBuffer (black when the list has no pairs), each further one draws
// the next (piece, tint) pair of `list` (null: no pairs). The step that ends the list
// returns the image, earlier steps null. A build takes pairs + 1 steps and may not
// overlap another (characterTextureLoaded and texturePieceIndex are shared).
com::velmora::memory::Reference<javax::microedition::m3g::Image2D>
characterTextureStep(const com::velmora::memory::ArrayReference<std::int32_t>& list, bool skipKneePads);
// The number of (piece, tint) pairs of a TexturePieceList; 0 for none.
std::int32_t texturePairs(const com::velmora::memory::ArrayReference<std::int32_t>& list);

} // namespace defaultpkg

#pragma once
// Shared fixture of the match view's painter tests: MatchFixture with stand-ins for
// the match's sprites (outfits 44-80 with as many images as the bundle's, each 1 x 1
// at its outfit's point, so drawnOutfits tells which image was drawn where), a
// system font in every slot, the match running (gameState 1) in view 5, tickNumber
// at 0, and frames that paint the way the match frame does, on a fresh recording
// inside the full-screen item frame, without the wrestlers' own logic:
//
//     tick();                       // clocks +60 ms, gameTick +2, tickNumber +1
//     paint([] { A::paintHud(); }); // then paint; g holds the calls
//     auto stars = drawn(76);
//
// A scripted generator (script) can take the place of the game's random numbers.

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "java/util/Random.h"
#include "support/MatchFixture.h"
#include "support/OutfitFixtures.h"

namespace testing_support {

// A generator that hands out planted values first, then its own sequence.
class ScriptedRandom final : public java::util::Random {
public:
    std::int32_t nextInt() override {
        if (planted.empty())
            return Random::nextInt();
        const std::int32_t v = planted.front();
        planted.pop_front();
        return v;
    }
    std::deque<std::int32_t> planted;
};

class MatchViewFixture : public MatchFixture {
protected:
    // The colours of the disc under a finger: over the action ring's offer, and over none.
    static constexpr int kDisc = static_cast<int>(0x9AFFFFFFu), kDisabledDisc = static_cast<int>(0x9AD82714u);
    // The string the tutorial tests plant as the tutorial's instruction.
    static constexpr int kInstruction = 300;

    void SetUp() override {
        MatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        resetOutfits(1024);
        // (outfit, images) of the match sprites the layers draw.
        const std::pair<int, int> standIns[] = {
            {44, 5}, {45, 5}, {46, 5}, {47, 5}, {48, 3}, {57, 1}, {58, 1},  {59, 1},  {60, 1},
            {61, 1}, {62, 4}, {63, 1}, {64, 1}, {65, 1}, {66, 1}, {67, 1},  {68, 42}, {70, 2},
            {71, 1}, {72, 1}, {73, 4}, {74, 4}, {75, 8}, {76, 5}, {77, 11}, {78, 2},  {80, 4}};
        for (const auto& [id, images] : standIns) {
            OutfitBuilder b;
            for (int i = 0; i < images; ++i)
                b.image(1, 1);
            b.install(id);
        }
        for (int slot = 0; slot < A::FONT_SLOTS; ++slot)
            A::_registerPlatformSystemFont(slot, 0xFFFFFF);
        A::gameState = 1;
        A::tickNumber = 0;
    }

    // The match frame's clocks move on by one frame.
    void tick() {
        A::_clock->_time += FRAME_MS;
        A::gameClock->_time += FRAME_MS;
        A::gameTick += 2;
        A::tickNumber += 1;
    }
    // Paints on a fresh recording inside the full-screen frame.
    template <class Paint> void paint(Paint body) {
        g->clear();
        A::prePaint(g);
        A::_enterScreenFrame(0, 0, A::SCREEN_WIDTH, A::SCREEN_HEIGHT);
        body();
        A::_endIf();
    }
    std::vector<DrawnOutfit> drawn(int outfit = -1) const { return drawnOutfits(*g, outfit); }

    // The game's random numbers come from a ScriptedRandom from now on.
    ScriptedRandom& script() {
        auto* r = new ScriptedRandom();
        r->setSeed(seed());
        defaultpkg::Clock::_Random = r;
        return *r;
    }
};

} // namespace testing_support

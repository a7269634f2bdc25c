// The painters of effect kinds 63-67 and emitSparkles on the match view's fixture:
// the effect hash, repeatable sparkles and where they may draw, bursts that draw
// nothing but still run their time, the pyro's projection through a hand-made
// camera, the game message's rise and the sliding message's slide, the run swipe,
// and emitSparkles' rhythm, glints and frame coordinates.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "defaultpkg/Ids.h"
#include "support/MatchViewFixture.h"
#include "support/Strings.h"

namespace {

using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::DrawnOutfit;
using A = AppZEBKROX;
namespace View = defaultpkg::View;

// Outfit numbers that drawn() filters the draw log by: the sparkle particles, the glints that
// emitSparkles draws, and the run swipe.
constexpr int kSparks = 44, kGlint = 48, kSwipe = 80;

class EffectPaintersTest : public testing_support::MatchViewFixture {
protected:
    // A sparkle burst of n sparks at (x, y) with spread parameter `spread`.
    static int sparkle(int x, int y, int n, int spread) {
        // lastActiveFx is read straight after fxCreate, so the helper returns this effect's slot;
        // any later fxCreate would overwrite that value.
        A::fxCreate(A::FX_SPARKLES, A::FX_LAYER_AFTER_HUD, x, y, n, spread, 0);
        return A::lastActiveFx;
    }
    // One match frame of the effects driver with the real painters.
    void effectsFrame() {
        // tick comes before the paint, so each call ages the effects by one frame. The sparkle
        // test counts these frames at 60 ms each: 19 frames reach 1140 ms and the 20th reaches
        // 1200 ms.
        tick();
        paint([] {
            // Both layers are painted in every frame, so an effect on either layer is drawn and
            // advanced.
            A::fxPaint(1);
            A::fxPaint(6);
        });
    }
    // Counts the slots of all FX_SLOTS that hold a sparkle, which is how the tests count the
    // bursts started so far.
    static int sparkleEffects() {
        int n = 0;
        for (int i = 0; i < A::FX_SLOTS; ++i)
            n += A::fxType[i] == A::FX_SPARKLES ? 1 : 0;
        return n;
    }
    std::vector<DrawCall> texts() const { return g->ofKind(DrawKind::Text); }
};

// fxHash reads currentRandSeed, steps it by one and returns a value derived from it, so the same
// seed always gives the same value.
TEST_F(EffectPaintersTest, TheEffectHash) {
    struct Case {
        std::int32_t seed, value;
    } cases[] = {{0, -713874425},
                 {1, 1916393294},
                 {-1, -1268774284}, // seed 0 after the step
                 {INT_MAX, 878709364},
                 {123456, -583381305}};
    for (const Case& c : cases) {
        A::currentRandSeed = c.seed;
        EXPECT_EQ(A::fxHash(), c.value) << "seed " << c.seed;
        // The expected seed is computed in unsigned arithmetic, so INT_MAX wraps to INT_MIN
        // without signed overflow.
        EXPECT_EQ(A::currentRandSeed, static_cast<std::int32_t>(static_cast<std::uint32_t>(c.seed) + 1u));
    }
    // The first call moves the seed from 0 to 1, so the second call must return the value listed
    // for seed 1 in the table.
    A::currentRandSeed = 0;
    A::fxHash();
    EXPECT_EQ(A::fxHash(), 1916393294) << "each draw steps the seed";
}

// The painter takes its randomness from the seed argument and not from currentRandSeed. Painting
// the same slot, progress and seed twice must therefore give identical rects and frames.
TEST_F(EffectPaintersTest, ASparkleRepeatsItsParticlesEveryFrame) {
    const int slot = sparkle(100, 80, 12, 300);
    auto sparks = [&](int progress, int seed) {
        paint([&] { A::paintFxSparkles(slot, progress, seed); });
        return drawn(kSparks);
    };
    const std::vector<DrawnOutfit> first = sparks(512, 777);
    ASSERT_EQ(first.size(), 12u) << "none burnt out half way";
    // The global seed is disturbed between the two paints to show that the painter does not read
    // it.
    A::currentRandSeed = 5; // whatever the lights left there
    const std::vector<DrawnOutfit> again = sparks(512, 777);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].rect, first[i].rect) << "spark " << i;
        EXPECT_EQ(again[i].index, first[i].index) << "spark " << i;
    }
    EXPECT_NE(sparks(512, 778)[0].rect, first[0].rect) << "another seed, other sparks";
    // At progress 0 every spark sits on the burst's origin (100, 80) with frame 0.
    for (const DrawnOutfit& d : sparks(0, 777)) {
        EXPECT_EQ(d.rect.x, 100);
        EXPECT_EQ(d.rect.y, 80);
        EXPECT_EQ(d.index, 0) << "at the start every spark is new";
    }
}

// Only the Rewards view draws sparks, and a count or spread of zero or below draws none. In every
// case the effect still lives until its 1200 ms run is over.
TEST_F(EffectPaintersTest, SparklesDrawOnlyOnTheRewardsScreenAndAlwaysEndAt1200Ms) {
    struct Case {
        const char* what;
        int view, count, spread;
        size_t sparksInFirstFrame;
    } cases[] = {
        {"on the rewards screen", View::Rewards, 12, 300, 12},
        {"in the match", View::Game, 12, 300, 0},
        {"no sparks", View::Rewards, 0, 300, 0},
        {"a negative count", View::Rewards, -3, 300, 0},
        {"no spread", View::Rewards, 12, 0, 0},
        {"a negative spread", View::Rewards, 12, -5, 0},
    };
    for (const Case& c : cases) {
        A::_currentView = c.view;
        const int slot = sparkle(240, 160, c.count, c.spread);
        effectsFrame();
        EXPECT_EQ(drawn(kSparks).size(), c.sparksInFirstFrame) << c.what;
        // Frames 2 to 19 bring the total to 19 frames, or 1140 ms, so the slot must still hold the
        // sparkle.
        for (int frame = 2; frame < 20; ++frame)
            effectsFrame();
        EXPECT_EQ(A::fxType[slot], A::FX_SPARKLES) << c.what << ": 1140 ms";
        effectsFrame();
        // A type of 0 marks a free slot.
        EXPECT_EQ(A::fxType[slot], 0) << c.what << ": freed at 1200 ms";
    }
}

TEST_F(EffectPaintersTest, EmitSparklesStartsABurstEveryFifthTickUnlessAskedAtOnce) {
    for (bool burst : {false, true}) {
        // Clears the slots between the two runs, so each run's count starts from zero.
        A::resetSceneLightEffects();
        // Without the burst flag, only ticks divisible by 5 (0 and 5) start a sparkle. With the
        // flag, every one of the ten calls starts one.
        for (A::tickNumber = 0; A::tickNumber < 10; ++A::tickNumber)
            paint([&] { A::emitSparkles(2, 10, 20, 1400, 200, burst); });
        EXPECT_EQ(sparkleEffects(), burst ? 10 : 2) << (burst ? "burst" : "ticks 0 and 5");
    }
}

TEST_F(EffectPaintersTest, GlintsNeedACountAndTheBurstIsStoredInTheEnclosingFrame) {
    struct Case {
        int countScale;
        bool glints;
    } cases[] = {{100, false}, {102, false}, {103, true}, {200, true}};
    for (const Case& c : cases) {
        int glints = 0;
        // Twenty paints give the random draw many tries, so a total of zero glints means the count
        // scale rules them out.
        for (int i = 0; i < 20; ++i) {
            paint([&] { A::emitSparkles(2, 10, 20, 1400, c.countScale, true); });
            glints += static_cast<int>(drawn(kGlint).size());
        }
        EXPECT_EQ(glints > 0, c.glints) << "count scale " << c.countScale;
    }

    // The frame opened by _if has its origin at (100, 50). The point (10, 20) given inside it is
    // stored as (110, 70), with the origin added.
    A::resetSceneLightEffects();
    paint([&] {
        A::_if(defaultpkg::element::pack(100, 50, 200, 100), 0, 0);
        A::emitSparkles(2, 10, 20, 1400, 200, true);
        A::_endIf();
    });
    ASSERT_EQ(sparkleEffects(), 1);
    int slot = 0;
    // The ASSERT above guarantees one sparkle slot exists, so this search ends.
    while (A::fxType[slot] != A::FX_SPARKLES)
        ++slot;
    EXPECT_EQ(A::fxPar1[slot], 110);
    EXPECT_EQ(A::fxPar2[slot], 70);
    EXPECT_EQ(A::fxPar3[slot], 1) << "12 x c / 10 with c = 1";
    EXPECT_GE(A::fxPar4[slot], 400) << "(r mod 128 + 200) x 16 / 8";
    // r mod 128 runs from 0 to 127, so the spread lies in 400..654.
    EXPECT_LT(A::fxPar4[slot], 656);
    EXPECT_EQ(A::fxLayer[slot], 2);
    for (const DrawnOutfit& d : drawn(kGlint)) {
        EXPECT_GE(d.rect.x, 106) << "glints in the open frame's coordinates";
        EXPECT_LE(d.rect.x, 113);
        EXPECT_GE(d.rect.y, 66);
        EXPECT_LE(d.rect.y, 73);
    }
}

TEST_F(EffectPaintersTest, TheSmallestRandomIntDrawsPositiveGlints) {
    // |INT_MIN| is INT_MIN: its remainders would be -48 (no glints) and -2 (no image).
    script().planted = std::deque<std::int32_t>(17, INT_MIN);
    // Tick 1 is not a multiple of 5 and the burst flag is off, so only glints are drawn and no
    // sparkle starts.
    A::tickNumber = 1; // no new burst
    paint([] { A::emitSparkles(2, 50, 60, 1400, 200, false); });
    const std::vector<DrawnOutfit> glints = drawn(kGlint);
    // 2^31 = 2147483648 gives 48 as its remainder by 100 and 2 by 3, which the expected glint
    // count and frame rely on.
    ASSERT_EQ(glints.size(), 4u) << "2^31 mod 100 = 48 passes every try";
    for (const DrawnOutfit& d : glints) {
        EXPECT_EQ(d.rect.x, 46);
        EXPECT_EQ(d.rect.y, 56);
        EXPECT_EQ(d.index, 2) << "2^31 mod 3";
    }
}

class PyroTest : public EffectPaintersTest {
protected:
    void SetUp() override {
        EffectPaintersTest::SetUp();
        if (HasFatalFailure())
            return;
        // A camera looking down +z from z = -1024: vx = x, vy = y, vz = z + 1024, and
        // at vz 1024 one unit is one pixel.
        A::cameraMatrix00 = A::cameraMatrix11 = A::cameraMatrix22 = 4096;
        A::cameraMatrix01 = A::cameraMatrix02 = A::cameraMatrix10 = A::cameraMatrix12 = 0;
        A::cameraMatrix20 = A::cameraMatrix21 = A::cameraMatrix03 = A::cameraMatrix13 = 0;
        A::cameraMatrix23 = 1024 * 4096;
        A::cameraPersFactor = 16384 * 1024;
        A::cameraUpX = A::cameraUpZ = 0;
        A::cameraUpY = 192;
    }
    // Packs a point into three 10-bit fields at bits 0, 10 and 20. Each field holds the magnitude
    // divided by 64 in its low 9 bits and the sign in bit 9. For example, pack(64, 128, 0) is 1 |
    // 2 << 10 = 2049, and x = -64 gives the field 1 | 512.
    static int pack(int x, int y, int z) {
        auto field = [](int v, int shift) { return ((v < 0 ? -v : v) / 64 | (v < 0 ? 512 : 0)) << shift; };
        return field(x, 0) | field(y, 10) | field(z, 20);
    }
    int explosion(int packed) {
        // The packed point goes in as the first parameter. The burst is drawn before the HUD.
        A::fxCreate(A::FX_PYRO_EXPLOSION, A::FX_LAYER_BEFORE_HUD, packed, 0, 100, 0, 2);
        return A::lastActiveFx;
    }
};

// Worked example for "ahead": (64, 128, 0) has vz 1024, so it lands at 240 + 64 = 304 and 160 -
// 128 = 32. Adding the up vector of 192 to y gives 160 - 320 = -160. At z = 1024, vz is 2048 and
// every offset halves.
TEST_F(PyroTest, TheBurstStartsWhereTheCameraSeesItsPoint) {
    struct Case {
        const char* what;
        int x, y, z;
        int screenX, screenY; // of the point, with (111, 99) left by an earlier one
        int upX, upY;         // of the point moved by the up vector
    } cases[] = {
        {"ahead", 64, 128, 0, 304, 32, 304, -160},
        {"signs", -64, -128, 0, 176, 288, 176, 96},
        {"twice as far", 128, 0, 1024, 304, 160, 304, 64},
        {"in the camera's plane", 64, 0, -1024, 111, 99, 0, 0},
    };
    for (const Case& c : cases) {
        A::screenLocationX = 111;
        A::screenLocationY = 99;
        // The up-moved point of the last row lies in the plane too: move it off.
        A::cameraUpZ = c.z == -1024 ? 64 * 250 : 0;
        const int slot = explosion(pack(c.x, c.y, c.z));
        paint([&] { A::paintFxPyroExplosion(slot, 0, 42); });
        const std::vector<DrawnOutfit> sparks = drawn();
        // At progress 0 all 30 particles are drawn on the projected point.
        ASSERT_EQ(sparks.size(), 30u) << c.what;
        for (const DrawnOutfit& d : sparks) {
            EXPECT_EQ(d.rect.x, c.screenX) << c.what;
            EXPECT_EQ(d.rect.y, c.screenY) << c.what;
            EXPECT_TRUE(d.outfit == 44 || d.outfit == 46) << c.what << ": fxPar4 or fxPar5 on 44";
        }
        // A point in the camera's plane is not projected, so the screen location keeps the (111,
        // 99) set before the paint and the up-moved point is not checked.
        if (c.z != -1024) {
            EXPECT_EQ(A::screenLocationX, c.upX) << c.what;
            EXPECT_EQ(A::screenLocationY, c.upY) << c.what;
        }
        // Frees the slot so the next case starts from an empty table.
        A::fxRemove(slot);
    }
}

TEST_F(PyroTest, AFarBurstIsSmaller) {
    // Same particles (same seed), an up vector of 200 pixels against one of 100.
    auto spread = [&](int up) {
        A::cameraUpY = up;
        const int slot = explosion(pack(0, 0, 0));
        // The point (0, 0, 0) projects to x = 240, so dx is each spark's offset from the centre.
        // The same seed 42 gives the same particles at both up lengths.
        paint([&] { A::paintFxPyroExplosion(slot, 400, 42); });
        A::fxRemove(slot);
        std::vector<int> dx;
        for (const DrawnOutfit& d : drawn())
            dx.push_back(d.rect.x - 240);
        return dx;
    };
    const std::vector<int> near = spread(200), far = spread(100);
    ASSERT_EQ(near.size(), far.size());
    ASSERT_FALSE(near.empty());
    for (std::size_t i = 0; i < near.size(); ++i)
        EXPECT_NEAR(near[i], 2 * far[i], 2) << "spark " << i;
}

TEST_F(EffectPaintersTest, AGameMessageRisesHoldsAndLeaves) {
    A::_loadedStrings[281] = krox::test::str(u"Great move!");
    A::_loadedStrings[288] = krox::test::str(u"Finisher!");
    struct Case {
        int progress, y;
    } cases[] = {{0, 387},  {100, 67 + 160 * 160 / 320}, {199, 67},   {200, 67},
                 {824, 67}, {900, 67 - 121 * 121 / 320}, {1024, -253}};
    for (const Case& c : cases) {
        paint([&] { A::paintFxGameMessage(c.progress, 281); });
        ASSERT_EQ(texts().size(), 1u) << "progress " << c.progress;
        EXPECT_EQ(texts()[0].y, c.y) << "progress " << c.progress;
        EXPECT_EQ(texts()[0].fontSlot, 2) << "below 288: the name font";
    }
    paint([] { A::paintFxGameMessage(500, 288); });
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].fontSlot, 1) << "from 288 on: the default font";

    struct Quiet {
        const char* what;
        int view, state, id;
    } quiet[] = {{"a negative id", View::Game, 1, -1},
                 {"outside the match view", View::Rewards, 1, 281},
                 {"a paused match", View::Game, 2, 281}};
    // Each quiet case must leave the draw log empty: no text and no other call.
    for (const Quiet& q : quiet) {
        A::_currentView = q.view;
        A::gameState = q.state;
        paint([&] { A::paintFxGameMessage(500, q.id); });
        EXPECT_TRUE(g->calls.empty()) << q.what;
    }
}

TEST_F(EffectPaintersTest, AMessageWithoutTextRunsItsTimeSilently) {
    // Id -1 has no text, yet a message effect is still created and gets an id.
    const int id = A::createFxGameMessage(-1);
    ASSERT_GE(id, 0);
    const int slot = A::lastActiveFx;
    for (int frame = 1; frame < 34; ++frame) {
        effectsFrame();
        ASSERT_TRUE(texts().empty());
    }
    EXPECT_EQ(A::fxType[slot], A::FX_GAME_MESSAGE) << "1980 ms";
    effectsFrame();
    EXPECT_EQ(A::fxType[slot], 0) << "freed at 2000 ms of the match clock";
    // A silent message plays no sound either.
    EXPECT_TRUE(sounds.plays.empty());
}

TEST_F(EffectPaintersTest, ASlidingMessageComesInFromTheRightAndLeavesToTheLeft) {
    A::fxDynamicStrings[3] = krox::test::str(u"Count");
    auto textX = [&](int progress) {
        paint([&] { A::paintFxMessageWithHorizontalSlide(progress, 3); });
        EXPECT_EQ(texts().size(), 1u) << "progress " << progress;
        // When nothing is drawn, -9999 makes the offset check fail instead of indexing an empty
        // vector.
        return texts().empty() ? -9999 : texts()[0].x;
    };
    // The x at progress 500, where the text rests, is the reference the offsets are measured from.
    const int rest = textX(500);
    struct Case {
        int progress, offset;
    } cases[] = {{0, 480},    {131, 480 - A::sin(64, 480)}, {262, 0}, {500, 0}, {761, 0}, {762, 0},
                 {1024, -480}};
    for (const Case& c : cases)
        EXPECT_EQ(textX(c.progress) - rest, c.offset) << "progress " << c.progress;
    // Entry 4 was never given a string, so nothing is drawn.
    paint([] { A::paintFxMessageWithHorizontalSlide(500, 4); });
    EXPECT_TRUE(texts().empty()) << "an empty text entry";
}

TEST_F(EffectPaintersTest, TheRunSwipeMovesInItsDirection) {
    struct Case {
        int direction, x, y;
    } cases[] = {{0, 120, 100}, {1, 100, 80}, {2, 80, 100}, {3, 100, 120}, {4, 100, 100}, {-1, 100, 100}};
    for (const Case& c : cases) {
        paint([&] { A::paintFxRunSwipe(300, 100, 100, c.direction); });
        const std::vector<DrawnOutfit> swipe = drawn(kSwipe);
        ASSERT_EQ(swipe.size(), 1u);
        EXPECT_EQ(swipe[0].rect.x, c.x) << "direction " << c.direction;
        EXPECT_EQ(swipe[0].rect.y, c.y) << "direction " << c.direction;
        // The frame index is checked only for the four real directions.
        if (c.direction >= 0 && c.direction < 4) {
            EXPECT_EQ(swipe[0].index, c.direction);
        }
    }
}

} // namespace

// The light effects as curves over the time since they started: strobes, fades with
// their delay, eased beam moves that leave lightPos to their end, the twinkle's period
// and per-slot phases, the chase order, and the crowd's camera flashes by probability
// and view. Brightness is read back through the rows it is drawn with.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defaultpkg/match/LightLayout.h"
#include "support/LightsFixture.h"

namespace {

namespace lights = defaultpkg::lights;

class LightEffectsTest : public testing_support::LightsFixture {
protected:
    void SetUp() override {
        LightsFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::matchVenue = 0;
        // matchVenue is set before the lights are created, so they are built with venue 0 chosen;
        // the per-test slots then start at 2.
        A::createSceneLights(); // slots 0 and 1: the crowd flashes
    }
    // The rows of set 0's lights (0, 1, 2).
    static std::vector<int> rows() { return {row(0), row(1), row(2)}; }
    // Takes the vector by value and turns each brightness into its row with rowOf, so an expected
    // list compares with rows() element by element and in the same quantised steps the lights are
    // drawn with.
    static std::vector<int> rowsOf(std::vector<int> brightness) {
        for (int& b : brightness)
            b = rowOf(b);
        return brightness;
    }
};

// One case is traced here: with on 605 and ramp 375 the pulse rises until 375, holds until 980 and
// falls until 1355, then starts again, so 1355 + 100 is 100 ms into the next rise: 100 * 1024 /
// 375 gives 273.
TEST_F(LightEffectsTest, StrobesAreDarkThenRampUpHoldAndRampDown) {
    struct Case {
        int on, off, ramp, elapsed, brightness;
    } cases[] = {
        // One triangle of 800 ms.
        {0, 0, 400, 0, 0},
        {0, 0, 400, 100, 256},
        {0, 0, 400, 400, 1024},
        {0, 0, 400, 600, 512},
        {0, 0, 400, 799, 3},
        {0, 0, 400, 800, 0},
        // Program 0's pulse: up over 375, full for 605.
        {605, 0, 375, 375, 1024},
        {605, 0, 375, 979, 1024},
        {605, 0, 375, 1167, 514},
        {605, 0, 375, 1355 + 100, 273},
        // Program 1's walk: dark for 460 first.
        {0, 460, 250, 459, 0},
        {0, 460, 250, 585, 512},
        {0, 460, 250, 710, 1024},
        {0, 460, 250, 835, 512},
        {0, 460, 250, 960, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << "/" << c.off << "/" << c.ramp << " at " << c.elapsed);
        // Each case creates its strobe in slot 2, drives it with the elapsed time directly, and
        // frees the slot afterwards so that the next case's strobe lands in slot 2 again.
        const int slot = 2;
        A::fxCreate(A::FX_STROBE_LIGHT, 2, 5, -1, c.on, c.off, c.ramp);
        A::fxDoStrobo(slot, 5, 0, c.elapsed);
        EXPECT_EQ(row(5), rowOf(c.brightness));
        A::fxRemove(slot);
    }
}

TEST_F(LightEffectsTest, AStrobedSetPulsesOnceAndEndsDark) {
    A::turnSceneLightSetOn(0);
    // An 800 ms pulse with a 400 ms ramp on each side: every 100 ms adds or takes away 1024 / 4 =
    // 256.
    A::createFxStroboSet(0, 800, 0, 0, 400);
    EXPECT_EQ(rows(), rowsOf({0, 0, 0})) << "dark from the start";
    const int expected[] = {256, 512, 768, 1024, 768, 512, 256};
    for (int b : expected) {
        frame(100);
        EXPECT_EQ(rows(), rowsOf({b, b, b})) << A::_clock->getTime();
    }
    // At 800 ms the pulse is over: the set is dark again and slot 2 is freed, so its fxType reads
    // 0.
    frame(100);
    EXPECT_EQ(rows(), rowsOf({0, 0, 0}));
    EXPECT_EQ(A::fxType[2], 0) << "ended";
}

// Before its 600 ms delay the set keeps 300. At 600 it jumps to 1000, then falls straight to 37
// over 400 ms: at 700, 1000 - 963 * 100 / 400 gives 759, and at 900 it gives 277.
TEST_F(LightEffectsTest, AFadeWaitsForItsDelayAndEndsOnItsTarget) {
    A::setSceneLightSetBrightness(0, 300);
    A::fxCreate(A::FX_FADE_LIGHT_SET, 2, 0, 400, 1000, 37, 600);
    struct Step {
        int time, brightness;
    } steps[] = {{100, 300}, {500, 300}, {599, 300}, {600, 1000},
                 {700, 759}, {900, 277}, {999, 39},  {1000, 37}};
    for (const Step& s : steps) {
        A::_clock->_time = s.time;
        A::fxPaint(6);
        EXPECT_EQ(rows(), rowsOf({s.brightness, s.brightness, s.brightness})) << s.time;
    }
    EXPECT_EQ(A::fxType[2], 0) << "ended after its delay and its length";
}

// The set moves to position 1024 over 1000 ms. The eased fractions are symmetric about the middle:
// 150 at a quarter and 1024 - 149 = 875 at three quarters. Light 0's near floor z is interpolated
// across the 1112 units between 1576 and 464.
TEST_F(LightEffectsTest, BeamMovesEaseAndLeaveLightPosToTheirEnd) {
    A::turnSceneLightSetOn(0);
    A::turnSceneLightOff(1);
    const Vertex off = beam(1, 1);
    A::fxCreate(A::FX_MOVE_LIGHT_SET, 2, 0, 1024, 1000, 0, 0);
    // Light 0's near floor point runs from z 1576 (A) to 464 (C).
    struct Step {
        int time, eased;
    } steps[] = {{0, 0}, {250, 150}, {500, 512}, {750, 875}, {999, 1024}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        A::_clock->_time = s.time;
        A::fxPaint(6);
        EXPECT_EQ(beam(0, 1)[2], 1576 - ((s.eased * 1112) >> 10));
        // lightPos keeps the start value while the move runs; only the end writes the target.
        EXPECT_EQ(A::lightPos[0], 0);
        EXPECT_EQ(beam(1, 1), off) << "a light that is off stays";
    }
    A::_clock->_time = 1000;
    A::fxPaint(6);
    // At the end all three lights, light 1 included although it is off and its beam never moved,
    // hold lightPos 1024.
    for (int light : {0, 1, 2})
        EXPECT_EQ(A::lightPos[light], 1024) << light;
    EXPECT_EQ(beam(0, 1), (Vertex{-1096, 88, 464}));

    // Back from where it stands.
    A::fxCreate(A::FX_MOVE_LIGHT, 2, 0, 512, 1000, 0, 0);
    A::_clock->_time = 1500;
    A::fxPaint(6);
    EXPECT_EQ(beam(0, 1)[2], 1576 - (((1024 - ((512 * 512) >> 10)) * 1112) >> 10));
}

// A flash to full once every 3 * 300 ms, decaying over 300 ms to the base 200; each
// light's phase follows from its slot and place in the set.
TEST_F(LightEffectsTest, TwinklesFlashOncePerPeriodWithAPhasePerSlotAndLight) {
    // Two twinkles of the same set in consecutive slots; their flash times differ per slot, as the
    // cases show.
    A::fxCreate(A::FX_TWINKLE_LIGHT_SET, 2, 0, -1, 300, 200, 0); // slot 2
    A::fxCreate(A::FX_TWINKLE_LIGHT_SET, 2, 0, -1, 300, 200, 0); // slot 3
    struct Case {
        int slot, light, flashAt;
    } cases[] = {{2, 0, 497}, {2, 1, 798}, {2, 2, 790}, {3, 0, 774}, {3, 1, 130}, {3, 2, 122}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << ", light " << c.light);
        struct Point {
            int elapsed, brightness;
        } points[] = {{c.flashAt - 1, 200},         {c.flashAt, 1024},      {c.flashAt + 150, 712},
                      {c.flashAt + 299, 204},       {c.flashAt + 300, 200}, {c.flashAt + 900, 1024},
                      {c.flashAt + 9000 + 150, 712}};
        for (const Point& p : points) {
            A::fxTwinkleLightSet(c.slot, 0, p.elapsed);
            EXPECT_EQ(row(c.light), rowOf(p.brightness)) << p.elapsed;
        }
        // Slot 2 leaves the seed at 1335 and slot 3 at 2001, so each slot's phases come back the
        // same on every call.
        EXPECT_EQ(A::currentRandSeed, c.slot * 666 + 3);
    }
}

// Each light is lit 100 ms after the one before it and fades over 150 ms: at 50 ms, 1024 - 1024 *
// 50 / 150 gives 683. The turn repeats every 300 ms, so 2950 is 250 ms into a turn: light 2, lit
// at 200, has faded 50 ms.
TEST_F(LightEffectsTest, AChaseLightsTheSetInTurn) {
    A::fxCreate(A::FX_CYCLE_LIGHT_SET, 2, 0, 3000, 100, 150, 0); // slot 2
    struct Step {
        int elapsed;
        std::vector<int> brightness;
    } steps[] = {
        {0, {1024, 0, 0}},     {50, {683, 0, 0}},     {100, {342, 1024, 0}},
        {200, {0, 342, 1024}}, {300, {1024, 0, 342}}, {2950, {0, 0, 683}},
    };
    for (const Step& s : steps) {
        A::fxCycleLightSet(2, 0, s.elapsed);
        EXPECT_EQ(rows(), rowsOf(s.brightness)) << s.elapsed;
    }
}

class CrowdFlashesTest : public LightEffectsTest {
protected:
    // The camera flashes use the eight lights 103 to 110.
    static std::vector<int> flashLightsOn() {
        std::vector<int> on;
        for (int light = 103; light < 111; ++light)
            if (A::isLightOn[light])
                on.push_back(light);
        return on;
    }
    // Within the bounding box of the area's corners.
    static bool inArea(const Vertex& p, int area) {
        // For each axis, the bounds start at 2^20 and -2^20 and close around the four corners
        // unpacked from the scene's area entry; the point must lie between them on all three axes.
        for (int axis = 0; axis < 3; ++axis) {
            int lo = 1 << 20, hi = -(1 << 20);
            for (int corner = 0; corner < 4; ++corner) {
                const lights::LightPoint c =
                    lights::unpackLightPosition(A::lightFlashesForCameras[A::SCENE][4 * area + corner]);
                const int v = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (p[static_cast<std::size_t>(axis)] < lo || p[static_cast<std::size_t>(axis)] > hi)
                return false;
        }
        return true;
    }
};

TEST_F(CrowdFlashesTest, NeverAtProbabilityZero) {
    A::cameraFlashProbability = 0;
    for (int view : {defaultpkg::View::GameIntro, defaultpkg::View::Game}) {
        A::_currentView = view;
        for (int i = 0; i < 100; ++i) {
            // One hundred 60 ms frames in each of the two views, with not one flash light switched
            // on.
            frame(60);
            ASSERT_TRUE(flashLightsOn().empty()) << "view " << view << ", frame " << i;
        }
    }
}

TEST_F(CrowdFlashesTest, EveryLightAtFullProbabilityForOneFrame) {
    A::cameraFlashProbability = 100000;
    const std::vector<int> all = {103, 104, 105, 106, 107, 108, 109, 110};
    for (int view : {defaultpkg::View::GameIntro, defaultpkg::View::Game}) {
        A::_currentView = view;
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(testing::Message() << "view " << view << ", frame " << i);
            frame(60);
            ASSERT_EQ(flashLightsOn(), all);
            for (int light : all) {
                // Lights 103 to 106 belong to area 0 and 107 to 110 to area 1. A flash is a point:
                // its second vertex stays at the origin.
                EXPECT_TRUE(inArea(beam(light, 0), light < 107 ? 0 : 1)) << light;
                EXPECT_EQ(beam(light, 1), (Vertex{0, 0, 0}));
                EXPECT_EQ(row(light), 0);
                EXPECT_EQ(hue(light), 129);
                // A half-size streak: arms of 65..164.
                const Vertex c = beam(light, 0), tip = arm(light, 1, 0);
                const int dx = tip[0] - c[0], dy = tip[1] - c[1];
                // dx equal to dy puts the arm's tip on the diagonal. Half of the 65 to 164 arm
                // range, rounded, gives the 32 to 82 bounds.
                EXPECT_TRUE(dx >= 32 && dx <= 82 && dx == dy) << dx << ", " << dy;
            }
            // In the match the lights of an area share the match clock's point.
            const bool shared = beam(103, 0) == beam(104, 0) && beam(104, 0) == beam(105, 0) &&
                                beam(105, 0) == beam(106, 0) && beam(107, 0) == beam(110, 0);
            // In the intro each light draws its own point, so equality is expected only in the
            // Game view.
            EXPECT_EQ(shared, view == defaultpkg::View::Game);
        }
    }
    // Gone in the next frame once the chance is 0.
    A::cameraFlashProbability = 0;
    frame(60);
    EXPECT_TRUE(flashLightsOn().empty());
    // The effect keeps slot 0 even while the chance is 0 and no light is flashing.
    EXPECT_EQ(A::fxType[0], A::FX_CAMERA_FLASHES) << "the flashes go on";
}

} // namespace

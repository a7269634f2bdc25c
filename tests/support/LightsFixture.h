#pragma once
// Shared fixture of the arena lights' tests: GameScreenTest with the game's statics,
// the shared generator seeded, both clocks at 0, the intro view current, and the
// camera basis of a camera looking down -z (right +x, up +y), which the streaks face
// until a test sets another.
//
// frame(ms) is one intro frame on stepped clocks: both clocks advance, the light
// programs tick, then the effects driver runs with masks 1 and 6.
//
// Readers of the light vertex arrays: beam(L, v) and arm(L, k, v) give vertex v of
// light L's beam or streak arm k as (x, y, z); row(L) the brightness row of the
// beam's apex, hue(L) its hue column.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "support/GameScreenTest.h"

namespace testing_support {

class LightsFixture : public GameScreenTest {
protected:
    using Vertex = std::array<int, 3>;

    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        defaultpkg::Clock::_Random->setSeed(1);
        A::_clock->_time = 0;
        A::gameClock->_time = 0;
        A::_currentView = defaultpkg::View::GameIntro;
        setBasis({4096, 0, 0}, {0, 4096, 0});
    }

    static void setBasis(Vertex right, Vertex up) {
        A::cameraRightX = right[0];
        A::cameraRightY = right[1];
        A::cameraRightZ = right[2];
        A::cameraUpX = up[0];
        A::cameraUpY = up[1];
        A::cameraUpZ = up[2];
    }

    static void frame(int ms) {
        A::_clock->_time += ms;
        A::gameClock->_time += ms;
        A::tickLightPrograms();
        A::fxPaint(1);
        A::fxPaint(6);
    }

    static Vertex beam(int light, int v) { return at(9 * light + 3 * v); }
    static Vertex arm(int light, int k, int v) { return at(999 + 36 * light + 9 * k + 3 * v); }
    static int beamU(int light, int v) { return A::lightUvs[6 * light + 2 * v]; }
    static int beamV(int light, int v) { return A::lightUvs[6 * light + 2 * v + 1]; }
    static int armU(int light, int k, int v) { return A::lightUvs[666 + 24 * light + 6 * k + 2 * v]; }
    static int armV(int light, int k, int v) { return A::lightUvs[666 + 24 * light + 6 * k + 2 * v + 1]; }
    static int row(int light) { return beamV(light, 0); }
    static int hue(int light) { return beamU(light, 0); }
    // The row a brightness of 0..1024 is drawn with.
    static int rowOf(int brightness) { return ((1024 - brightness) * 127) >> 10; }
    // Beam and streak are all at one point.
    static bool collapsed(int light) {
        const Vertex p = beam(light, 0);
        bool same = beam(light, 1) == p && beam(light, 2) == p;
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 3; ++v)
                same = same && arm(light, k, v) == p;
        return same;
    }

private:
    static Vertex at(int i) {
        return {A::lightPositions[i], A::lightPositions[i + 1], A::lightPositions[i + 2]};
    }
};

} // namespace testing_support

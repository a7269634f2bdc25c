// The match camera without the engine (m3gCamera and m3gTransform null, as in the
// match logic's tests and before any loading): the look-at basis of every shot, the
// perspective factor, easing, shake, the integer projection, the match shot's framing,
// zoom and move reactions, each shot's animated target over the intro progress on a
// settable clock, the stadium masks of a cut, and the outro's orbit aiming at the
// player in camera units. One test gives the camera engine objects and checks what
// reaches them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Transform.h"
#include "support/MatchFixture.h"

namespace {

using com::velmora::memory::Reference;
namespace View = defaultpkg::View;
using javax::microedition::m3g::Camera;
using javax::microedition::m3g::Transform;
using Values = std::array<int, 7>; // position x, y, z, look-at x, y, z, fov

// The perspective factor of a 40 degree field of view: 0x1400000 / tan in 4096ths
// (3435 from the table sine), shifted up by 10.
constexpr int kFactor40 = (0x1400000 / 3435) << 10;

// Fixture for camera tests on top of MatchFixture: it zeroes the camera, shake, screen and intro
// scalars and both intro flags so each test starts from the same state, and adds helpers that read
// the target and current placements, place a wrestler, pin the intro clock, and read the shaken
// eye and the integer projection matrix.
class CameraTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // A fatal failure in the base SetUp leaves the fixture half built, so the resets below are
        // skipped and the test stops there.
        if (HasFatalFailure())
            return;
        // Every test but the last runs the camera with no engine objects; the last one creates
        // them itself.
        ASSERT_EQ(A::m3gCamera, nullptr);
        ASSERT_EQ(A::m3gTransform, nullptr);
        // Scalars without an initial value keep what an earlier test of the process left.
        for (int* v :
             {&A::cameraPosX,           &A::cameraPosY,      &A::cameraPosZ,      &A::cameraLookAtX,
              &A::cameraLookAtY,        &A::cameraLookAtZ,   &A::cameraFov,       &A::cameraPersFactor,
              &A::cameraMatrix00,       &A::cameraMatrix01,  &A::cameraMatrix02,  &A::cameraMatrix03,
              &A::cameraMatrix10,       &A::cameraMatrix11,  &A::cameraMatrix12,  &A::cameraMatrix13,
              &A::cameraMatrix20,       &A::cameraMatrix21,  &A::cameraMatrix22,  &A::cameraMatrix23,
              &A::ticksSinceCameraSet,  &A::screenLocationX, &A::screenLocationY, &A::cameraShakeTick,
              &A::cameraShakeStartTick, &A::matchState,      &A::introState,      &A::introStateStartTime,
              &A::introStateDuration})
            *v = 0;
        // Both flags choose which wrestler an intro shot follows (see the shot table and the
        // entrance test), so they start false instead of keeping an earlier test's choice.
        A::isFirstWrestlerIntro = false;
        A::isOpponentIntro = false;
    }

    // The shot's animated target, the seven cameraValues in Values order, before any easing
    // towards it.
    static Values target() {
        Values v{};
        for (int i = 0; i < 7; ++i)
            v[static_cast<std::size_t>(i)] = A::cameraValues[i];
        return v;
    }
    // The eased placement the camera holds now, in the same order as target(), so the two compare
    // directly.
    static Values current() {
        return {A::cameraPosX,    A::cameraPosY,    A::cameraPosZ, A::cameraLookAtX,
                A::cameraLookAtY, A::cameraLookAtZ, A::cameraFov};
    }
    // Sets only the floor position and height the camera reads; the tests use a height of 15872
    // for a wrestler standing in the ring.
    static void place(Wrestler& w, int x, int y, int height) {
        w.x = x;
        w.y = y;
        w.height = height;
    }
    // The intro state `state`, lasting 1024 ms, `progress` ms into it.
    static void introAt(int state, int progress) {
        // With start 5000 and duration 1024, introAt(s, 512) puts _clock at 5512, half-way, so the
        // table rows at 0, 512 and 1024 are the start, middle and end of the state.
        A::introState = state;
        A::introStateStartTime = 5000;
        A::introStateDuration = 1024;
        A::_clock->_time = 5000 + progress;
    }
    // The eye of the last placement in camera units, shake included.
    static std::array<long, 2> eye() {
        // m3gCameraArray is a row-major 4x4 matrix, so entries 3 and 7 are the eye's x and y
        // translation; the engine gets camera units divided by 100 (400 becomes 4.0f in the last
        // test), hence the factor 100.
        return {std::lround(A::m3gCameraArray[3] * 100.0f), std::lround(A::m3gCameraArray[7] * 100.0f)};
    }
    // Three rows of four integer coefficients with the translation last in each row; row 2 yields
    // the depth cz from which the screen scale comes.
    static std::array<int, 12> matrix() {
        return {A::cameraMatrix00, A::cameraMatrix01, A::cameraMatrix02, A::cameraMatrix03,
                A::cameraMatrix10, A::cameraMatrix11, A::cameraMatrix12, A::cameraMatrix13,
                A::cameraMatrix20, A::cameraMatrix21, A::cameraMatrix22, A::cameraMatrix23};
    }
};

// ---------------------------------------------------------------------------
// The placement
// ---------------------------------------------------------------------------

TEST_F(CameraTest, EveryShotLooksThroughAnOrthonormalRightHandedBasis) {
    // Shots 11 and 17 are not in the list; a cut to either keeps the previous target and masks, as
    // ACutShowsTheShotsStadiumParts checks.
    const int shots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 19};
    for (int shot : shots) {
        // Each shot is checked at the start of intro state 4 and 700 of its 1024 ms in, so shots
        // that animate with the progress are seen at two placements.
        for (int progress : {0, 700}) {
            SCOPED_TRACE("shot " + std::to_string(shot) + " at " + std::to_string(progress));
            introAt(4, progress);
            A::setCamera(shot, 256);
            // With a blend of 256 one tick lands the eased placement exactly on the target (the
            // easing test's first row), so cameraPos below is the shot's own eye.
            A::tickCamera(256);
            // The basis vectors are integers with 4096 standing for length one, hence tolerances
            // of a few units.
            const double r[3] = {double(A::cameraRightX), double(A::cameraRightY), double(A::cameraRightZ)};
            const double u[3] = {double(A::cameraUpX), double(A::cameraUpY), double(A::cameraUpZ)};
            const double f[3] = {double(A::cameraForwardX), double(A::cameraForwardY),
                                 double(A::cameraForwardZ)};
            auto dot = [](const double* a, const double* b) {
                return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            };
            for (const double* v : {r, u, f})
                EXPECT_NEAR(std::sqrt(dot(v, v)), 4096, 3);
            // Each dot product is divided once by 4096 to come back to the 4096 scale, so a bound
            // of 3 means a cosine within about 0.0007 of zero.
            EXPECT_NEAR(dot(r, u) / 4096, 0, 3);
            EXPECT_NEAR(dot(r, f) / 4096, 0, 3);
            EXPECT_NEAR(dot(u, f) / 4096, 0, 3);
            // The cross product of two 4096-scaled vectors is 4096 times too large and is divided
            // once; a mirror-image basis would flip the sign of right and fail here.
            EXPECT_NEAR(r[0], 0 + (u[1] * f[2] - u[2] * f[1]) / 4096, 8) << "right = up x forward";
            EXPECT_NEAR(r[1], (u[2] * f[0] - u[0] * f[2]) / 4096, 8);
            EXPECT_NEAR(r[2], (u[0] * f[1] - u[1] * f[0]) / 4096, 8);
            EXPECT_GT(u[1], 0) << "up is up";
            // Forward points from the look-at point back to the camera.
            const double back[3] = {double(A::cameraPosX - A::cameraLookAtX),
                                    double(A::cameraPosY - A::cameraLookAtY),
                                    double(A::cameraPosZ - A::cameraLookAtZ)};
            // Dividing by the back vector's length and by 4096 gives the cosine between forward
            // and eye minus look-at; it must be 1, so the camera looks down its -z axis, as the
            // engine test also shows.
            EXPECT_NEAR(dot(f, back) / (4096 * std::sqrt(dot(back, back))), 1.0, 1e-3);
        }
    }
}

TEST_F(CameraTest, PerspectiveFactorByFieldOfView) {
    struct Row {
        int fov, factor;
    };
    // 320 / tan(fov) scaled by 16384, from the interpolated table sine.
    const Row rows[] = {
        {10240, kFactor40}, {12800, (0x1400000 / 4879) << 10}, {1024, (0x1400000 / 286) << 10}};
    for (const Row& row : rows) {
        // The eight-argument setCamera takes eye, look-at, field of view in 256ths of a degree and
        // blend: 10240 is 40 degrees, 12800 is 50 and 1024 is 4.
        A::setCamera(0, 100, 1000, 0, 100, 0, row.fov, 256);
        EXPECT_EQ(A::cameraPersFactor, row.factor) << "fov " << row.fov;
        // 5242880 is 320 * 16384; the factor truncates the quotient before shifting by 10, so it
        // is a multiple of 1024 and still lands within 0.2% of this value.
        const double exact = 5242880.0 / std::tan(row.fov / 256.0 * M_PI / 180.0);
        EXPECT_NEAR(A::cameraPersFactor / exact, 1.0, 0.002) << "fov " << row.fov;
    }
    // A field of view whose tangent comes to nothing keeps the last factor rather than
    // dividing by zero (the outro's cut on a camera never set: fov 0).
    A::setCamera(0, 100, 1000, 0, 100, 0, 0, 256);
    // The fov 0 call left the factor from the 4-degree row, the last one that set it.
    EXPECT_EQ(A::cameraPersFactor, (0x1400000 / 286) << 10);
    // With the target zeroed, as for a camera never given values, a cut to shot 17 does reach fov
    // 0, the case the kept factor above serves.
    A::cameraNum = 5;
    for (int i = 0; i < 7; ++i)
        A::cameraValues[i] = 0;
    A::setCamera(17, 256);
    EXPECT_EQ(A::cameraFov, 0);
}

TEST_F(CameraTest, EasingCoversTheBlendOfTheDistance) {
    struct Row {
        int from, to, blend;
        std::vector<int> steps; // the value after each call
    };
    // Each call moves every value by (gap * blend) >> 8: from 0 to 1000 at blend 100 that is
    // 100000 >> 8 = 390, then 610 * 100 >> 8 = 238 giving 628; going down, -100000 >> 8 floors to
    // -391, giving 609; at blend 1 a gap of 256 closes by one, then 255 >> 8 is 0.
    const Row rows[] = {
        {0, 1000, 256, {1000, 1000}},
        {-700, 2300, 256, {2300}},
        {0, 1000, 100, {390, 628, 773, 861}},
        {1000, 0, 100, {609, 371, 226, 137}},
        // An arithmetic shift: a gap of +1 or +2 is never closed, -1 and -2 are.
        {0, 2, 100, {0, 0, 0}},
        {0, 1, 100, {0, 0}},
        {0, -1, 100, {-1, -1}},
        {0, -2, 100, {-1, -2}},
        {10, 266, 1, {11, 11}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to) + " blend " +
                     std::to_string(row.blend));
        // A first call with blend 256 jumps all seven values to the row's start; the look-at 5 off
        // the eye and the fov 5000 above it make the seven values differ while sharing the same
        // expected step.
        A::setCamera(row.from, row.from, row.from, row.from + 5, row.from + 5, row.from + 5, row.from + 5000,
                     256);
        // Each further call towards `to` is one easing step; the row lists the value after each.
        for (int expected : row.steps) {
            A::setCamera(row.to, row.to, row.to, row.to + 5, row.to + 5, row.to + 5, row.to + 5000,
                         row.blend);
            EXPECT_EQ(current(), (Values{expected, expected, expected, expected + 5, expected + 5,
                                         expected + 5, expected + 5000}));
        }
    }
}

TEST_F(CameraTest, ShakeMovesTheEyeByEvenOffsetsWithinItsWindow) {
    // The shake window set below runs from tick 99 to 110, with gameTick 100 inside it.
    A::matchState = A::MATCH_STATE_STARTED;
    A::gameTick = 100;
    A::setCameraShake(-1, 11); // started a tick ago, k = 10 ticks left
    ASSERT_EQ(A::cameraShakeStartTick, 99);
    ASSERT_EQ(A::cameraShakeTick, 110);
    A::setCamera(1000, 300, 2000, 0, 100, 0, 10240, 256);
    // The unshaken projection, to show that shaking moves only the eye handed to the engine.
    const std::array<int, 12> steady = matrix();
    long low = 0, high = 0;
    // The offsets change between placements; over two thousand of them the loop must meet both
    // ends, -20 and 58, checked after it.
    for (int i = 0; i < 2000; ++i) {
        A::setCamera(1000, 300, 2000, 0, 100, 0, 10240, 256);
        const std::array<long, 2> e = eye();
        // Offsets are in camera units from the unshaken eye at (1000, 300); both are even and run
        // from -20 to 58, so the range leans towards +x and +y.
        for (long offset : {e[0] - 1000, e[1] - 300}) {
            ASSERT_EQ(offset % 2, 0) << offset;
            ASSERT_GE(offset, -20);
            ASSERT_LE(offset, 58);
            low = std::min(low, offset);
            high = std::max(high, offset);
        }
        // Only m3gCameraArray carries the shake; the integer matrix and cameraPosX, used for
        // screen locations, keep the steady placement.
        ASSERT_EQ(matrix(), steady) << "the projection keeps the unshaken position";
        ASSERT_EQ(A::cameraPosX, 1000);
    }
    EXPECT_EQ(low, -20);
    EXPECT_EQ(high, 58) << "leans up and to the right";

    struct Still {
        const char* why;
        int view, matchState, start, end;
    };
    // Each row stops the shake for one reason: the Pause view, matchState 0 or 2, or gameTick 100
    // not strictly between start and end, which the last two rows test from both sides.
    const Still still[] = {
        {"paused", View::Pause, 1, 99, 110},   {"before the match", View::Game, 0, 99, 110},
        {"match won", View::Game, 2, 99, 110}, {"not started yet", View::Game, 1, 100, 110},
        {"over", View::Game, 1, 90, 100},
    };
    for (const Still& s : still) {
        A::_currentView = s.view;
        A::matchState = s.matchState;
        A::cameraShakeStartTick = s.start;
        A::cameraShakeTick = s.end;
        for (int i = 0; i < 50; ++i) {
            A::setCamera(1000, 300, 2000, 0, 100, 0, 10240, 256);
            // Without shake the eye is exactly the placement, 1000 and 300 after the factor 100.
            ASSERT_EQ(eye(), (std::array<long, 2>{1000, 300})) << s.why;
        }
    }
}

TEST_F(CameraTest, ProjectionOfAWrestlerAtTheRingCentre) {
    // A level camera 1000 units in front of the ring centre at the height of a
    // wrestler's centre there ((15872 + 12000) * 7 / 1000 = 195).
    A::setCamera(0, 195, 1000, 0, 195, 0, 10240, 256);
    // For a level camera the rotation part is 5032 on the diagonal and each translation is the eye
    // coordinate scaled by 5032 >> 12 and then by -34133: 195 * 5032 >> 12 = 239, and 239 * 34133
    // = 8157787, the figure in the comment below.
    EXPECT_EQ(matrix(), (std::array<int, 12>{5032, 0, 0, 0, 0, 5032, 0, (195 * 5032 >> 12) * -34133, 0, 0,
                                             5032, (1000 * 5032 >> 12) * -34133}));
    ASSERT_EQ(A::cameraPersFactor, kFactor40);
    place(player(), 0, 0, 15872);
    // calculateScreenLocation writes the wrestler's screen position into screenLocationX and
    // screenLocationY, with (240, 160) at the centre.
    A::calculateScreenLocation(A::player);
    // cy = (5032 * (27872 >> 4) - 8157787) >> 12 = 148, cz = -10234, q = 610: the
    // camera's position runs at 34133 / 4096 / 16 of a match unit, a little above 7 /
    // 1000, so the centre shows 6 rows above the middle.
    EXPECT_EQ(A::screenLocationX, 240);
    EXPECT_EQ(A::screenLocationY, 160 + ((-610 * 148) >> 14));
    // Right and up on the floor are right and up on the screen.
    place(player(), 8000, 0, 15872);
    A::calculateScreenLocation(A::player);
    // At x 8000: 8000 >> 4 = 500, 5032 * 500 >> 12 = 614, and 610 * 614 >> 14 = 22, so the point
    // shows 22 columns right of the centre, at 262.
    EXPECT_EQ(A::screenLocationX, 240 + ((610 * (5032 * (8000 >> 4) >> 12)) >> 14));
    place(player(), 0, 0, 25872);
    A::calculateScreenLocation(A::player);
    // Ten thousand units higher moves the point up to row 125, 29 rows above its 154 at the lower
    // height.
    EXPECT_EQ(A::screenLocationY, 125);
    // A point level with the camera keeps the last location.
    const int x = A::screenLocationX, y = A::screenLocationY;
    // A zeroed depth row makes cz 0; the screen location must then stay as it was.
    A::cameraMatrix20 = A::cameraMatrix21 = A::cameraMatrix22 = A::cameraMatrix23 = 0;
    A::calculateScreenLocation(A::player);
    EXPECT_EQ(A::screenLocationX, x);
    EXPECT_EQ(A::screenLocationY, y);
}

// ---------------------------------------------------------------------------
// The match shot
// ---------------------------------------------------------------------------

TEST_F(CameraTest, TheMatchShotFramesBothWrestlers) {
    // Ten thousand apart in the ring: the distance term stays at its floor of 35000.
    place(player(), -5000, -3000, 15872);
    // The pair's midpoint is (0, -1000); its floor y times 7/1000 becomes the look-at z of -7.
    place(opponent(), 5000, 1000, 15872);
    // The current eye height that the target's height is pulled towards: (0 - 431) * 200 >> 8 =
    // -337, so the target y is 94.
    A::cameraPosY = 0;
    // Shot 5 is the match shot; getCameraDefaults fills cameraValues and, as checked below, the
    // zoom factor and the stadium masks.
    A::getCameraDefaults(5);
    const int y = 111 + 10000 / 500 + 300;
    EXPECT_EQ(target(), (Values{-5000 * 7 / 850, y + ((0 - y) * 200 >> 8), (35000 + 1000) * 7 / 1000 + 333, 0,
                                111 + 100, -1000 * 7 / 1000, 10240}));
    EXPECT_EQ(A::cameraDistFactor, 256) << "a zoom step is undone";
    // The same pair of masks the cut test lists for shot 5.
    EXPECT_EQ(A::stadiumParts, 3586);
    EXPECT_EQ(A::stadiumAlphaParts, 64);
    // A wrestler outside behind the ring lifts the camera to see it over the ring.
    place(opponent(), 5000, -50000, 0);
    opponent().collisionFlags = 0;
    A::getCameraDefaults(5);
    // The base height is now 55 rather than 111, and (79872 - 50000) / 100 = 298 is added, so the
    // height before easing is 55 + 20 + 298 + 300 = 673.
    EXPECT_EQ(A::cameraValues[1], 55 + 10000 / 500 + (79872 - 50000) / 100 + 300 + ((0 - 673) * 200 >> 8));
}

TEST_F(CameraTest, ZoomStepsKeepBothWrestlersOnScreen) {
    struct Row {
        const char* what;
        int factor, spread, offsetX, offsetY, expected;
    };
    // Both wrestlers shown offsetX, offsetY from the screen centre.
    const Row rows[] = {
        {"out past the side margin", 256, 200000, 168, 0, 260},
        {"at the side margin", 256, 200000, 167, 0, 256},
        {"inside the side margin", 256, 200000, 159, 0, 256},
        {"well inside", 256, 200000, 158, 105, 252},
        {"out past the top margin", 256, 200000, 0, 112, 260},
        {"at the top margin", 256, 200000, 0, 111, 256},
        {"inside the top margin", 256, 200000, 0, 106, 256},
        {"clamped out", 398, 200000, 300, 0, 400},
        {"clamped in", 102, 200000, 0, 0, 100},
        {"a close pair does not zoom in", 256, 10000, 0, 0, 256},
        {"nor out", 256, 10000, 300, 0, 256},
    };
    // One call steps the zoom factor by 4: out when a wrestler is past 167 columns or 111 rows
    // from the centre, in when both offsets stay within 158 and 105, clamped to 100..400, while a
    // pair only 10000 apart leaves it alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        place(player(), -row.spread / 2, 0, 15872);
        place(opponent(), row.spread / 2, 0, 15872);
        // A camera matrix that shows every point at the same place: cz = -1, q = 16384.
        for (int* m : {&A::cameraMatrix00, &A::cameraMatrix01, &A::cameraMatrix02, &A::cameraMatrix10,
                       &A::cameraMatrix11, &A::cameraMatrix12, &A::cameraMatrix20, &A::cameraMatrix21,
                       &A::cameraMatrix22})
            *m = 0;
        // With every rotation term zero the projection is only this translation, so with cz = -1
        // and q = 16384 the offsets come out on screen as given.
        A::cameraMatrix03 = row.offsetX << 12;
        // Negated because screen rows grow downwards while camera y grows up.
        A::cameraMatrix13 = -row.offsetY << 12;
        A::cameraMatrix23 = -4096;
        A::cameraPersFactor = 16384;
        A::cameraDistFactor = row.factor;
        A::getCameraDefaults(5);
        EXPECT_EQ(A::cameraDistFactor, row.expected);
        // Both wrestlers land on the same point, and the location left behind is the opponent's,
        // the last one projected.
        EXPECT_EQ(A::screenLocationX, 240 + row.offsetX) << "the opponent projected last";
        EXPECT_EQ(A::screenLocationY, 160 + row.offsetY);
    }
}

// A 200000 spread shown 300 columns off centre is past the side margin; tickCamera applies the
// shot's defaults and then its animation, each zooming out by 4, so 256 becomes 264.
TEST_F(CameraTest, FramingRunsTwiceAFrame) {
    place(player(), -100000, 0, 0);
    place(opponent(), 100000, 0, 0);
    A::cameraMatrix03 = 300 << 12;
    A::cameraMatrix23 = -4096;
    A::cameraPersFactor = 16384;
    A::cameraNum = 5;
    A::cameraDistFactor = 256;
    A::tickCamera(100);
    EXPECT_EQ(A::cameraDistFactor, 264) << "the shot's defaults and its animation each zoom";
}

TEST_F(CameraTest, MatchShotReactsToMoves) {
    // At their starting places the pair is too close to zoom, so each framing is alike.
    A::gameTick = 1000;
    A::cameraNum = 5;
    A::getCameraDefaults(5);
    // The framing with no move, against which each row's swing, lift and blend are measured.
    const Values framed = target();
    struct Row {
        const char* what;
        int playerState, opponentState, elapsed; // elapsed of a 100-tick player state
        int angle, lift, blend;
    };
    // Angles are in 512ths of a turn, lift adds to the target's eye height and blend is the eye's
    // easing in 256ths; a pin and a corner dive turn opposite ways and cancel together, and the
    // opponent's finisher, timed on the player's state, gives nothing at 100 of 100 ticks.
    const Row rows[] = {
        {"nothing", 0, 0, 0, 0, 0, 100},
        {"the player's finisher begins", 89, 0, 0, 140, 130, 10},
        {"half-way", 89, 0, 50, 105, 65, 30},
        {"the opponent's, on the player's clock", 0, 89, 100, 0, 0, 50},
        {"a pin", 61, 0, 0, 30, 50, 30},
        {"a hold", 0, 57, 0, 30, 50, 30},
        {"a dive", 41, 0, 0, -30, -50, 30},
        {"on the corner", 0, 40, 0, -30, -50, 30},
        {"a pin beside a corner", 61, 40, 0, 0, 0, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        player().state = row.playerState;
        opponent().state = row.opponentState;
        player().stateDuration = 100;
        player().stateStartTick = A::gameTick - row.elapsed;
        // The camera 2560 units to the side of its target shows the blend.
        A::cameraPosX = framed[0] + 2560;
        A::cameraPosY = 0;
        A::cameraPosZ = framed[2];
        A::tickCamera(100);
        const Values v = target();
        EXPECT_EQ(v[1], framed[1] + row.lift);
        EXPECT_EQ((std::array<int, 4>{v[3], v[4], v[5], v[6]}),
                  (std::array<int, 4>{framed[3], framed[4], framed[5], framed[6]}));
        const double r0 = std::hypot(framed[0] - framed[3], framed[2] - framed[5]);
        const double r1 = std::hypot(v[0] - v[3], v[2] - v[5]);
        // The swing turns the eye round the look-at point at its horizontal radius, leaving the
        // look-at and fov as framed.
        EXPECT_NEAR(r1, r0, 2) << "swung round the look-at point";
        // std::remainder wraps the difference of the two headings into -pi..pi before comparing.
        const double turn = std::remainder(std::atan2(v[2] - v[5], v[0] - v[3]) -
                                               std::atan2(framed[2] - framed[5], framed[0] - framed[3]),
                                           2 * M_PI);
        EXPECT_NEAR(turn, row.angle * 2 * M_PI / 512, 0.01) << "from +x towards +z";
        EXPECT_EQ(A::cameraPosX, framed[0] + 2560 + ((row.blend * (v[0] - framed[0] - 2560)) >> 8));
    }
}

// ---------------------------------------------------------------------------
// The shots
// ---------------------------------------------------------------------------

TEST_F(CameraTest, EachShotsTargetOverTheIntroProgress) {
    struct Row {
        int shot, introState;
        std::array<Values, 3> atProgress; // at 0, 512 and 1024 of 1024
        int ticksSinceCut = 0;
        bool firstWrestler = true;
    };
    // The player at its starting place is followed: (-111, 111, 0) in camera units.
    const Row rows[] = {
        {0,
         0,
         {{{1499, 1523, 2340, 0, 246, -2, 6400},
           {1499, 1523, 2290, 0, 246, -2, 6400},
           {1499, 1523, 2240, 0, 246, -2, 6400}}}},
        {1,
         0,
         {{{134, 600, 2300, -10, 291, -2, 2048},
           {134, 600, 2300, -10, 291, -2, 1024},
           {134, 600, 2300, -10, 291, -2, 1024}}}},
        {2,
         4,
         {{{-790, 931, 680, -1916, 876, -274, 15360},
           {-790, 631, 630, -1916, 601, -274, 15360},
           {-790, 331, 580, -1916, 326, -274, 3840}}}},
        {2,
         5,
         {{{-790, 331, 580, -1916, 326, -274, 3840},
           {-790, 331, 580, -1916, 326, -274, 3840},
           {-790, 331, 580, -1916, 326, -274, 3840}}}},
        {3,
         10,
         {{{-539, 222, 205, -151, 231, 0, 10240},
           {-539, 222, 205, -151, 231, 0, 10240},
           {-539, 222, 205, -151, 231, 0, 10240}}}},
        {3,
         11,
         {{{-539, 222, 205, -261, 224, 30, 12800},
           {-539, 222, 205, -261, 224, 30, 12800},
           {-539, 222, 205, -261, 224, 30, 12800}}}},
        {3,
         12,
         {{{-539, 222, 205, -201, 224, 30, 12800},
           {-539, 222, 205, -201, 224, 30, 12800},
           {-539, 222, 205, -201, 224, 30, 12800}}}},
        {4,
         13,
         {{{134, 600, 2300, -111, 241, 0, 3072},
           {134, 600, 2300, -111, 241, 0, 3712},
           {134, 600, 2300, -111, 241, 0, 4352}}}},
        {4,
         15,
         {{{134, 600, 2300, 0, 246, -2, 4352},
           {134, 600, 2300, 0, 246, -2, 4352},
           {134, 600, 2300, 0, 246, -2, 4352}}}},
        {7,
         0,
         {{{1499, 1523, 2260, -1065, 252, 63, 12800},
           {1499, 1523, 2260, -1065, 252, 63, 12800},
           {1499, 1523, 2260, -1065, 252, 63, 12800}}},
         40},
        {19,
         0,
         {{{1499, 1523, 2040, -1065, 252, 63, 12800},
           {1499, 1523, 2040, -1065, 252, 63, 12800},
           {1499, 1523, 2040, -1065, 252, 63, 12800}}},
         200},
        {9,
         5,
         {{{444, 578, 2, -1546, 356, 0, 2304},
           {444, 578, 2, -1546, 356, 0, 6912},
           {444, 578, 2, -1546, 356, 0, 11520}}}},
        {9,
         7,
         {{{444, 578, 2, -1546, 356, 0, 11520},
           {444, 578, 2, -1546, 356, 0, 11520},
           {444, 578, 2, -1546, 356, 0, 11520}}}},
        {9,
         2,
         {{{444, 458, 2, -1546, 306, 0, 20480},
           {444, 458, 2, -1546, 306, 0, 20480},
           {444, 458, 2, -1546, 306, 0, 20480}}},
         40,
         false},
        {10,
         0,
         {{{588, 288, 656, -111, 271, 80, 1792},
           {588, 288, 656, -111, 271, 80, 1792},
           {588, 288, 656, -111, 271, 80, 1792}}}},
        {12,
         0,
         {{{303, 291, 75, -86, 246, -3, 8960},
           {303, 291, 75, -86, 246, -3, 8192},
           {303, 291, 75, -86, 246, -3, 7424}}}},
        {13,
         0,
         {{{-317, 291, 79, 75, 251, 0, 8960},
           {-317, 291, 79, 75, 251, 0, 8192},
           {-317, 291, 79, 75, 251, 0, 7424}}}},
        {14,
         0,
         {{{734, 400, 2300, -111, 271, 0, 1024},
           {834, 400, 2300, -111, 271, 0, 1024},
           {934, 400, 2300, -111, 271, 0, 1024}}}},
        {15,
         0,
         {{{-1366, 400, 2300, 111, 271, 0, 768},
           {-1466, 400, 2300, 111, 271, 0, 768},
           {-1566, 400, 2300, 111, 271, 0, 768}}}},
        {16,
         0,
         {{{134, 600, 2300, 0, 246, -2, 6400},
           {134, 600, 2300, 0, 246, -2, 6144},
           {134, 600, 2300, 0, 246, -2, 5888}}}},
        // The outro's orbit (the player at the ring centre) and the credits' on _clock:
        // 5000, 5512 and 6024 ms.
        {17,
         0,
         {{{-120, 250, 160, 0, 238, 0, 12800},
           {-144, 250, 139, 0, 238, 0, 12800},
           {-152, 250, 130, 0, 238, 0, 12800}}}},
        {18,
         0,
         {{{963, 800, 530, 0, 300, 0, 12800},
           {929, 800, 588, 0, 300, 0, 12800},
           {891, 800, 644, 0, 300, 0, 12800}}}},
    };
    for (const Row& row : rows) {
        if (row.shot == 17)
            place(player(), 0, 0, 15872);
        A::isFirstWrestlerIntro = row.firstWrestler;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("shot " + std::to_string(row.shot) + " state " + std::to_string(row.introState) +
                         " progress " + std::to_string(512 * i));
            introAt(row.introState, 512 * i);
            A::setCamera(row.shot, 256);
            // The cut just made resets the count to 0, so setting it afterwards lets shots 7, 9
            // and 19 be checked that many ticks after their cut; the tick then adds one.
            A::ticksSinceCameraSet = row.ticksSinceCut;
            A::tickCamera(256);
            EXPECT_EQ(target(), row.atProgress[static_cast<std::size_t>(i)]);
            EXPECT_EQ(A::cameraNum, row.shot);
            EXPECT_EQ(A::ticksSinceCameraSet, row.ticksSinceCut + 1);
        }
    }
    // A state without a duration is at its end.
    A::introStateDuration = 0;
    A::setCamera(0, 256);
    A::tickCamera(256);
    EXPECT_EQ(A::cameraValues[2], 2240);
}

TEST_F(CameraTest, EntranceShotsFollowTheWrestlerBeingIntroduced) {
    // In camera units (140, -70) after the factor 7/1000, well apart from the player's (-111, 0).
    place(opponent(), 20000, -10000, 0);
    for (bool opponentIntro : {false, true})
        for (int view : {View::Game, View::GameIntro, View::EndingCredits, View::GameIntroDecision,
                         View::GameIntroDecisionComment}) {
            A::_currentView = view;
            A::isOpponentIntro = opponentIntro;
            A::getCameraDefaults(10);
            // The opponent is followed only in its own intro and only outside the Game view.
            const bool opponentFollowed = opponentIntro && view != View::Game;
            EXPECT_EQ(A::cameraValues[3], opponentFollowed ? 140 : -111) << "view " << view;
            EXPECT_EQ(A::cameraValues[5], opponentFollowed ? -70 : 0) << "view " << view;
        }
}

TEST_F(CameraTest, ACutShowsTheShotsStadiumParts) {
    struct Row {
        int shot, introState;
        bool firstWrestler;
        int stage, alpha;
    };
    const Row rows[] = {
        {0, 0, true, 3070, 318},  {1, 0, true, 3586, 62},    {2, 0, true, 2940, 62},
        {3, 0, true, 4094, 1086}, {4, 0, true, 2690, 126},   {5, 0, true, 3586, 64},
        {6, 0, true, 4094, 62},   {7, 0, true, 3070, 318},   {8, 0, true, 4094, 318},
        {9, 2, true, 380, 574},   {9, 2, false, 4094, 574},  {9, 3, false, 4094, 574},
        {9, 4, false, 380, 574},  {10, 0, true, 380, 62},    {12, 0, true, 4094, 574},
        {13, 0, true, 3714, 190}, {14, 0, true, 4094, 62},   {15, 0, true, 4094, 62},
        {16, 0, true, 4094, 62},  {18, 0, true, 4094, 1342}, {19, 0, true, 3070, 318},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("shot " + std::to_string(row.shot) + " state " + std::to_string(row.introState));
        A::introState = row.introState;
        A::isFirstWrestlerIntro = row.firstWrestler;
        // Even a cut to the current shot writes the masks again.
        A::cameraNum = row.shot;
        // Masks of -1 and a count of 9 make both the mask write and the reset to 0 visible.
        A::stadiumParts = A::stadiumAlphaParts = -1;
        A::ticksSinceCameraSet = 9;
        A::setCamera(row.shot, 256);
        EXPECT_EQ(A::stadiumParts, row.stage);
        EXPECT_EQ(A::stadiumAlphaParts, row.alpha);
        EXPECT_EQ(A::cameraNum, row.shot);
        EXPECT_EQ(A::ticksSinceCameraSet, 0);
    }
    // Shots 11 and 17 and unknown numbers keep the masks and the target.
    for (int shot : {11, 17, 20, -3}) {
        // Shot 3 sets masks 4094 and 1086 (as in the table); each later cut is checked against
        // those and against shot 3's target, while cameraNum still takes the new number.
        A::setCamera(3, 256);
        const Values before = target();
        A::setCamera(shot, 256);
        EXPECT_EQ(A::stadiumParts, 4094) << shot;
        EXPECT_EQ(A::stadiumAlphaParts, 1086) << shot;
        EXPECT_EQ(target(), before) << shot;
        EXPECT_EQ(A::cameraNum, shot);
    }
}

TEST_F(CameraTest, ACutTurnsTheStreaksOfTheLitLightsToTheNewView) {
    // lightPositions holds each light's points from index 999 in blocks of 36: 9 per arm k and 3
    // per vertex v.
    auto arm = [](int light, int k, int v) {
        const int at = 999 + 36 * light + 9 * k + 3 * v;
        return std::array<double, 3>{double(A::lightPositions[at]), double(A::lightPositions[at + 1]),
                                     double(A::lightPositions[at + 2])};
    };
    // Light 5's apex is (300, 900, -200), the point arm 1 is measured from below; light 6 mirrors
    // it in x and z.
    A::setSceneLightPos(5, 300, 900, -200, 200, 0, -100, 400, 0, -100);
    A::setSceneLightPos(6, -300, 900, 200, -200, 0, 100, -400, 0, 100);
    A::isLightOn[5] = true;
    A::isLightOn[6] = false;
    // The off light's arm before any cut, to show that no cut rewrites it.
    const std::array<double, 3> unlit = arm(6, 1, 0);
    for (int shot : {0, 2, 18, 5}) {
        SCOPED_TRACE("shot " + std::to_string(shot));
        A::setCamera(shot, 256);
        // Arm 1 runs from the beam's apex along the view's up-right diagonal.
        const std::array<double, 3> tip = arm(5, 1, 0);
        const double d[3] = {tip[0] - 300, tip[1] - 900, tip[2] + 200};
        const double diagonal[3] = {double(A::cameraRightX + A::cameraUpX),
                                    double(A::cameraRightY + A::cameraUpY),
                                    double(A::cameraRightZ + A::cameraUpZ)};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double along = (d[0] * diagonal[0] + d[1] * diagonal[1] + d[2] * diagonal[2]) /
                             (length * std::sqrt(diagonal[0] * diagonal[0] + diagonal[1] * diagonal[1] +
                                                 diagonal[2] * diagonal[2]));
        EXPECT_GT(length, 100);
        // A cosine above 0.99 keeps arm 1 within about 8 degrees of the diagonal for every shot.
        EXPECT_GT(along, 0.99);
        EXPECT_EQ(arm(6, 1, 0), unlit) << "a light that is off is left alone";
    }
}

TEST_F(CameraTest, TheOutroOrbitAimsAtThePlayerInCameraUnits) {
    // The player becomes a look-at of (70, -140) after the factor 7/1000; the eye and look-at
    // height equal the orbit row at progress 0 with the player at the centre, so only the look-at
    // follows the player.
    place(player(), 10000, -20000, 15872);
    A::_clock->_time = 5000;
    A::setCamera(17, 256);
    A::tickCamera(256);
    EXPECT_EQ(target(), (Values{-120, 250, 160, 70, 238, -140, 12800}));
    EXPECT_EQ(A::cameraLookAtX, 70);
    EXPECT_EQ(A::cameraLookAtZ, -140);
}

TEST_F(CameraTest, TheEngineCameraTakesThePlacement) {
    A::m3gCamera = new Camera();
    A::m3gTransform = new Transform();
    A::setCamera(400, 300, 1200, -100, 150, 20, 10240 + 128, 256);
    // 10240 + 128 is 10368 / 256 = 40.5 degrees; the aspect 1.5 is the ratio of the screen centre
    // 240 to 160 used above.
    EXPECT_FLOAT_EQ(A::m3gCamera->getFovy(), 40.5f);
    EXPECT_FLOAT_EQ(A::m3gCamera->getAspectRatio(), 1.5f);
    EXPECT_FLOAT_EQ(A::m3gCamera->getNear(), 1.0f);
    EXPECT_FLOAT_EQ(A::m3gCamera->getFar(), 1000.0f);
    Transform placed;
    A::m3gCamera->getCompositeTransform(placed);
    // Row-major m3gCameraArray against the column-major transform.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(placed.matrix[c * 4 + r], A::m3gCameraArray[r * 4 + c]) << r << ", " << c;
    // The eye (400, 300, 1200) in camera units reaches the engine divided by 100.
    EXPECT_FLOAT_EQ(A::m3gCameraArray[3], 4.0f);
    EXPECT_FLOAT_EQ(A::m3gCameraArray[7], 3.0f);
    EXPECT_FLOAT_EQ(A::m3gCameraArray[11], 12.0f);
    // The camera's -z axis looks at the look-at point.
    float x = 0, y = 0, z = -1;
    // The eye (4, 3, 12) to the look-at (-1, 1.5, 0.2) is (-5, -1.5, -11.8); the camera's -z axis,
    // turned by the placement, must point that way.
    placed.transformNormal(x, y, z);
    const float n = std::sqrt(5.0f * 5.0f + 1.5f * 1.5f + 11.8f * 11.8f);
    EXPECT_NEAR(x, -5.0f / n, 1e-5);
    EXPECT_NEAR(y, -1.5f / n, 1e-5);
    EXPECT_NEAR(z, -11.8f / n, 1e-5);
}

} // namespace

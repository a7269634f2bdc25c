// The match intro on the OpenGL ES path: the plain intro (cut scene 0) directed frame
// by frame on the application clock in the arena of venues 0 and 6, its camera shots
// and the entering wrestler drawn as a match frame draws them. Half-way through states
// 2, 4, 7, 9, 10 and 13 of the first wrestler's entrance, the wrestler must be on
// screen, its silhouette around the camera's own projection of where its path has put
// it.
//
// Frames are kept under $KROX_KEEP_FRAMES/intro/.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "defaultpkg/match/EntrancePaths.h"
#include "support/ArenaFrames.h"

namespace {

using testing_support::silhouette;
using testing_support::Silhouette;

// As the arena frames' bounds (ArenaFramesGLTest): the integer projection is narrower
// than GL's and the camera and the model scale match units a few per cent apart. The
// entrance's clips raise the arms (the walk of state 4, the poses of 7 and 13), which
// moves the centroid up by up to 30 px. A close shot (state 10's follows the wrestler
// down the steps) shows it larger than the screen: there the projection must only lie
// within the silhouette's bounds (grown by the same margins).
constexpr double kEntranceBoundX = 32, kEntranceBoundY = 34;
constexpr int kCloseShotHeight = 200;
// Shot 7 shows the whole arena: the wrestler atop the entrance is a few dozen pixels.
constexpr int kFewestPixels = 25;

class IntroFramesGLTest : public testing_support::ArenaFramesFixture {
protected:
    IntroFramesGLTest() : ArenaFramesFixture("intro") {}

    void SetUp() override {
        ArenaFramesFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::_currentView = defaultpkg::View::GameIntro;
        A::matchRules = 0;
        A::cameraFlashProbability = 0;
        A::additionalModelSwitched = false;
        A::_lastTrigger = defaultpkg::Trigger::NONE;
        A::_clock->_time = 1000;
        A::gameClock->_time = 1000;
    }

    static void introFrame() {
        A::_clock->_time += 60;
        A::gameClock->_time += 60;
        A::Instance->hook_tickGameIntro();
    }
};

TEST_F(IntroFramesGLTest, TheEnteringWrestlerAlongItsPath) {
    const std::set<int> looked = {2, 4, 7, 9, 10, 13};
    for (int venue : {0, 6}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        dressVenue(venue);
        A::SCENE = defaultpkg::entrance::sceneOfVenue(venue);
        A::createSceneLights();
        // The announcer's look (a roster look stands in for the extra character's), then
        // the wrestlers'; the opponent enters first.
        A::additionalModelSwitched = false;
        dressWrestler(*A::opponent, 5);
        A::additionalModelPieces = A::opponent->submeshMask;
        A::additionalModelScale = A::opponent->characterValue;
        A::m3gAdditionalModelTexture = A::m3gCharacter2Texture;
        dressWrestler(*A::player, 0);
        dressWrestler(*A::opponent, 3);
        A::launchCutScene(defaultpkg::CutScene::MATCH_INTRO);
        std::set<int> seen;
        int enteredAt = A::_clock->_time;
        int state = A::introState;
        for (int f = 0; f < 2000 && A::isFirstWrestlerIntro; ++f) {
            if (A::introState == 1 && A::_clock->_time - A::introStateStartTime >= 1000)
                A::Instance->hook_nextIntroState();
            else
                introFrame();
            if (A::introState != state) {
                state = A::introState;
                enteredAt = A::_clock->_time;
            }
            // Each state looked at half-way: through its time, or along the part of its
            // path being walked.
            const int span =
                A::introStateDuration > 0 ? A::introStateDuration : A::opponent->introPathPartDuration;
            const bool late = A::_clock->_time - enteredAt >= span / 2;
            if (!looked.count(state) || seen.count(state) || !late)
                continue;
            seen.insert(state);
            SCOPED_TRACE("state " + std::to_string(state) + ", shot " + std::to_string(A::cameraNum));
            showStadium();
            const host::Frame world = matchFrame(false, false);
            const host::Frame with = matchFrame(false, true);
            keepFrame(with, "venue" + std::to_string(venue) + "-state" + std::to_string(state));
            const Silhouette s = silhouette(with, world);
            ASSERT_GE(s.pixels, kFewestPixels) << "the entering wrestler is on screen";
            A::calculateScreenLocation(A::opponent);
            EXPECT_TRUE(A::screenLocationX >= s.left - kEntranceBoundX &&
                        A::screenLocationX <= s.right + kEntranceBoundX &&
                        A::screenLocationY >= s.top - kEntranceBoundY &&
                        A::screenLocationY <= s.bottom + kEntranceBoundY)
                << "(" << A::screenLocationX << ", " << A::screenLocationY << ") outside " << s.left << "-"
                << s.right << " x " << s.top << "-" << s.bottom;
            if (s.bottom - s.top >= kCloseShotHeight)
                continue;
            EXPECT_TRUE(s.left > 0 && s.right < kWidth - 1 && s.top > 0 && s.bottom < kHeight - 1)
                << "cut by the screen's edge: " << s.left << "-" << s.right << " x " << s.top << "-"
                << s.bottom;
            EXPECT_LE(std::abs(s.cx - A::screenLocationX), kEntranceBoundX) << "the centroid's column";
            EXPECT_LE(std::abs(s.cy - A::screenLocationY), kEntranceBoundY) << "the centroid's row";
        }
        EXPECT_EQ(seen, looked);
    }
}

} // namespace

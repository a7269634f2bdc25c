#pragma once
// Shared fixture of the GL tests that draw the arena as a match does before its HUD:
// the engine (loadEngine), a venue's stage (dressVenue) and a roster look on a wrestler
// (dressWrestler) through the game's own loaders over the built sample bundle, a pose
// (pose), the 3D pass of a match frame with or without each wrestler (matchFrame), and
// the silhouette of what a frame adds to another. Frames are kept under
// $KROX_KEEP_FRAMES/<folder>/.
//
// A wrestler's silhouette is the set of pixels that differ from the same frame drawn
// without it; the tests compare it with the camera's own integer projection of the
// wrestler (screenLocationX/Y of the point 12000 units above its floor).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GFixtures.h"
#include "support/SampleArena.h"
#include "support/SampleGameGLTest.h"

namespace testing_support {

using namespace javax::microedition::m3g;

// The pixels of `f` that differ from `base`: their bounds, count and centroid.
struct Silhouette {
    int left = 480, top = 320, right = -1, bottom = -1, pixels = 0;
    double cx = 0, cy = 0;
};

inline Silhouette silhouette(const host::Frame& f, const host::Frame& base) {
    Silhouette s;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            if ((f.pixel(x, y) & 0xFFFFFF) != (base.pixel(x, y) & 0xFFFFFF)) {
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
                s.top = std::min(s.top, y);
                s.bottom = std::max(s.bottom, y);
                s.cx += x;
                s.cy += y;
                ++s.pixels;
            }
    if (s.pixels > 0) {
        s.cx /= s.pixels;
        s.cy /= s.pixels;
    }
    return s;
}

class ArenaFramesFixture : public krox::test::SampleGameGLTest {
protected:
    using A = defaultpkg::AppZEBKROX;
    using Wrestler = defaultpkg::Wrestler;
    template <class T> using Reference = com::velmora::memory::Reference<T>;
    template <class T> using ArrayReference = com::velmora::memory::ArrayReference<T>;
    static constexpr int kWidth = 480, kHeight = 320;

    explicit ArenaFramesFixture(std::string folder = "arena") : folder_(std::move(folder)) {}

    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        loadEngine();
        ASSERT_FALSE(HasFailure());
        A::graphics = surface;
        A::_clock->_time = 0;
        A::gameTick = 0;
        keep = std::getenv("KROX_KEEP_FRAMES");
        if (keep)
            std::filesystem::create_directories(std::filesystem::path(keep) / folder_);
    }

    // The engine, a venue and roster looks through the game's own loaders.
    static void loadEngine() { ASSERT_TRUE(testing_support::loadSampleEngine()); }
    static void dressVenue(int venue) { testing_support::loadSampleVenue(venue); }
    // The stadium parts of the current shot and venue.
    static void showStadium() {
        A::updateStadiumVisibleParts();
        A::updateStadiumAlphaVisibleParts();
    }
    static void dressWrestler(Wrestler& w, int entry) { testing_support::dressFromRoster(w, entry); }

    struct Pose {
        int x, y, height, direction, animation, ticks;
        bool holdsWeapon = false;
    };
    static void pose(Wrestler& w, const Pose& p) {
        w.x = p.x;
        w.y = p.y;
        w.height = p.height;
        w.displayDirection = p.direction;
        w.animation = p.animation;
        w.animationLength = A::readDatabase(11, p.animation, 1);
        w.animationLoops = A::readDatabase(11, p.animation, 2) != 0;
        w.animationTime = p.ticks * 256;
        w.collisionFlags = p.height > 0 ? defaultpkg::CollisionFlag::IN_RING : 0;
        w.setProperty(defaultpkg::WrestlerProperty::HOLDS_WEAPON, p.holdsWeapon);
        w.weaponIndex = 0;
    }

    // The 3D pass of a match frame: the world, then the player and the opponent, each
    // drawn only when asked and visible; without `callRender` not even asked to draw.
    host::Frame matchFrame(bool withPlayer, bool withOpponent, bool callRender = true) {
        const bool playerVisible = A::player->visible, opponentVisible = A::opponent->visible;
        A::player->visible = playerVisible && withPlayer;
        A::opponent->visible = opponentVisible && withOpponent;
        surface->setClip(0, 0, kWidth, kHeight);
        A::m3gG->bindTarget(surface, true, Graphics3D::ANTIALIAS);
        A::m3gBg->setColor(0x0F100F);
        A::m3gBg->setColorClearEnable(true);
        A::m3gG->render(A::m3gWorld);
        if (callRender) {
            A::renderWrestler(A::player);
            A::renderWrestler(A::opponent);
        }
        A::m3gG->releaseTarget();
        A::player->visible = playerVisible;
        A::opponent->visible = opponentVisible;
        return frame();
    }

    void keepFrame(const host::Frame& f, const std::string& name) {
        if (keep) {
            EXPECT_TRUE(f.writePng((std::filesystem::path(keep) / folder_ / (name + ".png")).string()));
        }
    }

    const char* keep = nullptr;

private:
    std::string folder_;
};

} // namespace testing_support

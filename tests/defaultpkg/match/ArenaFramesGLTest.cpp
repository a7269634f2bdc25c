// The arena as a match draws it before its HUD, on the OpenGL ES path: the world and
// both wrestlers under the match camera, for every venue and a set of positions and
// clips, and the wrestlers where the entrance shots look for them; then the menus'
// 3D preview, and a created wrestler's look on the wrestler menu. The engine, the
// venues' stages and the wrestlers' textures come from the built sample bundle through
// the game's own loaders (support/SampleArena.h).
//
// A wrestler's silhouette is the set of pixels that differ from the same frame drawn
// without it. It must lie around the camera's own integer projection of the wrestler
// (screenLocationX/Y of the point 12000 units above its floor), and its lowest row
// near the projection of its floor point: the integer projection is about 13 %
// narrower than GL's, and the camera (7 / 1000, positions at 34133 / 65536 of a
// sixteenth) and the model (7.7e-5) scale match units a few per cent apart, so the
// bounds are the largest offsets measured over all venues, rounded up.
//
// Frames are kept under $KROX_KEEP_FRAMES/arena/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/EntrancePaths.h"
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
#include "support/ArenaFrames.h"
#include "support/SampleArena.h"
#include "support/SampleGameGLTest.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using defaultpkg::Wrestler;
using namespace javax::microedition::m3g;

namespace {

using A = AppZEBKROX;

using testing_support::silhouette;
using testing_support::Silhouette;

class ArenaFramesGLTest : public testing_support::ArenaFramesFixture {
protected:
    void SetUp() override {
        ArenaFramesFixture::SetUp();
        if (HasFatalFailure())
            return;
        A::visibleWeaponType = -1;
    }
};

// The bounds: just above the largest offsets measured over venues 0-6 and the cases
// below (31.3, 21.0 and 14 px). The side offset is largest near the screen's edges,
// where 13 % of the distance from the centre comes to 20-25 px; the centre of a
// wrestler holding a chair up lies higher; the lowest row lies below the projected
// floor by the 13 % and the feet standing in front of the model's origin.
constexpr double kCentreBoundX = 32, kCentreBoundY = 22, kFloorBound = 15;

TEST_F(ArenaFramesGLTest, WrestlersStandWhereTheCameraProjectsThem) {
    struct Case {
        const char* name;
        Pose player, opponent;
        bool standing = true;
    };
    const Case cases[] = {
        {"start", {-15872, 0, 15872, 0, 0, 10}, {15872, 0, 15872, 256, 0, 30}},
        {"walk-punch", {-30000, -20000, 15872, 40, 5, 7}, {5000, 12000, 15872, 300, 25, 9, true}},
        {"outside", {-60000, 40000, 0, 100, 32, 20}, {20000, -30000, 15872, 400, 2, 5}},
        {"far", {-79000, -70000, 0, 64, 0, 0}, {78000, 70000, 0, 320, 5, 3}},
        // Lying: the point above the floor is above the body; only the side is checked.
        {"down", {-10000, 20000, 15872, 200, 12, 10}, {25000, -5000, 15872, 450, 14, 10}, false},
    };
    dressWrestler(*A::player, 0);
    dressWrestler(*A::opponent, 3);
    A::_currentView = defaultpkg::View::Game;
    double largestX = 0, largestY = 0, largestFloor = 0;
    for (int venue = 0; venue < 7; ++venue) {
        dressVenue(venue);
        for (const Case& c : cases) {
            SCOPED_TRACE("venue " + std::to_string(venue) + ", " + c.name);
            pose(*A::player, c.player);
            pose(*A::opponent, c.opponent);
            // The match shot settled on the pair, then one frame's camera step.
            A::cameraDistFactor = 256;
            A::setCamera(5, 256);
            for (int i = 0; i < 30; ++i)
                A::tickCamera(100);
            showStadium();
            const host::Frame world = matchFrame(false, false);
            keepFrame(matchFrame(true, true), "venue" + std::to_string(venue) + "-" + c.name);
            for (bool isPlayer : {true, false}) {
                SCOPED_TRACE(isPlayer ? "player" : "opponent");
                Reference<Wrestler> w = isPlayer ? A::player : A::opponent;
                const Silhouette s = silhouette(matchFrame(isPlayer, !isPlayer), world);
                ASSERT_GT(s.pixels, 60) << "not drawn";
                A::calculateScreenLocation(w);
                const double dx = s.cx - A::screenLocationX, dy = s.cy - A::screenLocationY;
                A::calculateScreenLocation(w->x >> 4, w->height >> 4, w->y >> 4);
                const double dFloor = s.bottom - A::screenLocationY;
                largestX = std::max(largestX, std::abs(dx));
                EXPECT_LE(std::abs(dx), kCentreBoundX) << "the centroid's column";
                if (!c.standing)
                    continue;
                largestY = std::max(largestY, std::abs(dy));
                EXPECT_LE(std::abs(dy), kCentreBoundY) << "the centroid's row";
                // Outside the ring the barriers and the screen's edge may hide the feet.
                if (w->height == defaultpkg::Arena::RING_FLOOR_HEIGHT) {
                    largestFloor = std::max(largestFloor, std::abs(dFloor));
                    EXPECT_LE(std::abs(dFloor), kFloorBound) << "the lowest row";
                }
            }
        }
    }
    RecordProperty("largestCentreOffsetX", std::to_string(largestX));
    RecordProperty("largestCentreOffsetY", std::to_string(largestY));
    RecordProperty("largestFloorOffset", std::to_string(largestFloor));
}

TEST_F(ArenaFramesGLTest, AnInvisibleWrestlerDrawsNothing) {
    dressVenue(0);
    dressWrestler(*A::player, 0);
    dressWrestler(*A::opponent, 3);
    pose(*A::player, {-15872, 0, 15872, 0, 0, 10});
    pose(*A::opponent, {15872, 0, 15872, 256, 25, 9, true});
    A::setCamera(5, 256);
    showStadium();
    const host::Frame world = matchFrame(true, true, false);
    A::player->visible = false;
    A::opponent->visible = false;
    EXPECT_EQ(silhouette(matchFrame(true, true), world).pixels, 0);
    A::opponent->visible = true;
    EXPECT_GT(silhouette(matchFrame(true, true), world).pixels, 1000);
}

// The training gym's walls hide the crowd that the shots' masks show at every venue:
// under each shot that places the camera (11, 17 and 18 keep the one before), the
// frame is the same with the stage's alpha parts and without (kept as gym-shot<n>).
TEST_F(ArenaFramesGLTest, NoCrowdShowsAtTheTrainingGym) {
    dressVenue(6);
    A::player->visible = A::opponent->visible = false;
    const int masks = A::stadiumAlphaPartsMask;
    for (int shot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 19}) {
        SCOPED_TRACE("shot " + std::to_string(shot));
        A::setCamera(shot, 256);
        for (int i = 0; i < 200; ++i)
            A::tickCamera(100);
        showStadium();
        const host::Frame with = matchFrame(false, false);
        A::stadiumAlphaPartsMask = 0;
        showStadium();
        const Silhouette crowd = silhouette(with, matchFrame(false, false));
        A::stadiumAlphaPartsMask = masks;
        EXPECT_EQ(crowd.pixels, 0) << "at " << crowd.left << "-" << crowd.right << " x " << crowd.top << "-"
                                   << crowd.bottom;
        keepFrame(with, "gym-shot" + std::to_string(shot));
    }
    A::player->visible = A::opponent->visible = true;
}

TEST_F(ArenaFramesGLTest, EntranceShotsShowTheEnteringWrestler) {
    using namespace defaultpkg::entrance;
    dressWrestler(*A::player, 0);
    A::opponent->visible = false;
    A::_currentView = defaultpkg::View::GameIntro;
    struct Shot {
        const char* name;
        int shot, introState;
        bool firstWrestler;
        bool onStageTop; // at the pose point atop the entrance, else at the first locator
        int progress, ticks, pixels;
    };
    const Shot shots[] = {
        // State 2: the first wrestler steps out under shot 7, the second under shot 9.
        {"shot7", 7, 2, true, false, 0, 0, 25},
        {"shot7-later", 7, 2, true, false, 0, 150, 25},
        {"shot9", 9, 2, false, false, 0, 0, 25},
        // State 4: shot 2 follows the walk down from the locator to the stage top.
        {"shot2-start", 2, 4, true, false, 0, 0, 100},
        {"shot2-stage-top", 2, 4, true, true, 1024, 0, 8000},
    };
    for (int venue = 0; venue < 7; ++venue) {
        dressVenue(venue);
        for (const Shot& shot : shots) {
            SCOPED_TRACE("venue " + std::to_string(venue) + ", " + shot.name);
            const PathPoint at = shot.onStageTop ? kPosePoint : entranceLocators(locatorSetOfVenue(venue))[0];
            pose(*A::player, {at.x * 128, at.y * 128, at.height * 128, 0, 0, 0});
            A::introState = shot.introState;
            A::isFirstWrestlerIntro = shot.firstWrestler;
            A::introStateStartTime = 1000;
            A::introStateDuration = 1024;
            A::_clock->_time = 1000 + shot.progress;
            A::setCamera(shot.shot, 256);
            A::ticksSinceCameraSet = shot.ticks;
            A::tickCamera(256);
            showStadium();
            const host::Frame with = matchFrame(true, false);
            const Silhouette s = silhouette(with, matchFrame(false, false));
            EXPECT_GE(s.pixels, shot.pixels);
            EXPECT_TRUE(s.left > 0 && s.right < kWidth - 1 && s.top > 0 && s.bottom < kHeight - 1)
                << "cut by the screen's edge: " << s.left << "-" << s.right << " x " << s.top << "-"
                << s.bottom;
            keepFrame(with, "entrance-venue" + std::to_string(venue) + "-" + shot.name);
        }
    }
}

TEST_F(ArenaFramesGLTest, ThePreviewOverTheMenu) {
    constexpr std::uint32_t kMenu = 0x2040A0;
    dressWrestler(*A::player, 0);
    A::m3gCharacterApp->setTexture(0, A::m3gCharacter1Texture);
    for (std::int32_t k = 0; k < A::m3gCharacter->getSubmeshCount(); ++k)
        A::m3gCharacter->setAppearance(k, (A::player->submeshMask >> (k + 1)) & 1 ? A::m3gCharacterApp
                                                                                  : nullptr);
    auto menu = [&] {
        surface->setClip(0, 0, kWidth, kHeight);
        surface->setColor(static_cast<std::int32_t>(kMenu));
        surface->fillRect(0, 0, kWidth, kHeight);
    };
    menu();
    const host::Frame behind = frame();
    struct Count {
        int grey = 0, textured = 0, below = 0; // below: the figure's pixels under its floor row
    };
    // The figure stands on the floor 100 units below a level eye 250 away: row 271.
    constexpr int kFloorRow = 271;
    auto count = [&](const host::Frame& f) {
        Count c;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t p = f.pixel(x, y) & 0xFFFFFF;
                if (p == (behind.pixel(x, y) & 0xFFFFFF))
                    continue;
                const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                if (std::abs(r - 0xC8) <= 4 && std::abs(g - 0xC8) <= 4 && std::abs(b - 0xC8) <= 4)
                    ++c.grey;
                else
                    ++c.textured;
                if (y > kFloorRow + 4)
                    ++c.below;
            }
        return c;
    };
    struct Case {
        const char* name;
        int clip;
        bool untextured;
    };
    const Case cases[] = {
        {"standing", 0, false},
        {"standing-grey", 0, true},
        {"finisher", 89, false},
        {"finisher-grey", 89, true},
    };
    A::_clock->_time = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::cawAnimation = c.clip;
        menu();
        A::paintCAWEditorM3G(c.untextured);
        const host::Frame f = frame();
        keepFrame(f, std::string("preview-") + c.name);
        EXPECT_EQ(A::m3gCharacterApp->getTexture(0), A::m3gCharacter1Texture) << "the texture is put back";
        EXPECT_TRUE(near(f, kWidth - 3, 2, kMenu) && near(f, kWidth - 3, kHeight - 3, kMenu))
            << "the menu stays behind";
        const Count n = count(f);
        if (c.untextured) {
            EXPECT_GT(n.grey, 4000);
            EXPECT_LT(n.textured, n.grey / 20) << "a grey figure";
        } else {
            EXPECT_GT(n.textured, 4000) << "the wrestler's own colours";
        }
        if (c.clip == 0) {
            EXPECT_GT(n.below, 1500) << "the reflection under the feet";
        } else {
            EXPECT_GT(n.grey, 4000) << "the grey partner";
        }
    }
}

// A created wrestler on the career's wrestler menu: its texture built from its slot's
// look lists, shown in its colours; the new-wrestler entry shows the same model grey.
// Two looks differ where their choices do.
TEST_F(ArenaFramesGLTest, ACreatedWrestlersLookOnTheWrestlerMenu) {
    A::initializeCawEditorAndCaws();
    A::cawCount = 1;
    A::CAW_NAME[0] = new java::lang::String(u"ACE");
    A::selectedGameMode = 0;
    A::secondWrestlerMenuLevel = false;
    A::_currentView = defaultpkg::View::WrestlerMenu;
    A::cawCameraAngle = 200; // facing the camera
    A::_clock->_time = 1500;
    struct Look {
        const char* name;
        int shirt, shirtColor, pants, pantsColor, hair, hairColor;
    };
    // Colour entries are shade << 8 | main colour: main 1 shade 12 an orange red, main 5 a blue.
    const Look looks[] = {{"plain", 0, 0, 0, 0, 0, 0},
                          {"red-shirt-blue-pants", 0, 12 << 8 | 1, 1, 14 << 8 | 5, 2, 4}};
    auto paint = [&](bool model) {
        A::prePaint(surface);
        A::_enterScreenFrame(0, 0, kWidth, kHeight);
        A::cawCameraAngle = 200 - 2; // the painter turns it by 2
        A::paintWrestlerMenu(true, model);
        A::_endIf();
        A::postPaint();
        return frame();
    };
    struct Count {
        int changed = 0, grey = 0, red = 0, blue = 0;
    };
    auto count = [&](const host::Frame& f, const host::Frame& base) {
        Count c;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t p = f.pixel(x, y) & 0xFFFFFF;
                if (p == (base.pixel(x, y) & 0xFFFFFF))
                    continue;
                ++c.changed;
                const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                if (std::abs(r - g) <= 6 && std::abs(g - b) <= 6)
                    ++c.grey;
                if (r > g + 60 && r > b + 60)
                    ++c.red;
                if (b > r + 60 && b > g + 30)
                    ++c.blue;
            }
        return c;
    };
    std::vector<host::Frame> textured;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        A::CAW_OUTFIT[0][0] = static_cast<std::int16_t>(look.shirt);
        A::CAW_OUTFIT[0][1] = static_cast<std::int16_t>(look.shirtColor);
        A::CAW_OUTFIT[0][2] = static_cast<std::int16_t>(look.pants);
        A::CAW_OUTFIT[0][3] = static_cast<std::int16_t>(look.pantsColor);
        A::CAW_HAIR[0][0] = static_cast<std::int16_t>(look.hair);
        A::CAW_HAIR[0][1] = static_cast<std::int16_t>(look.hairColor);
        A::initCawWrestler(A::player, 0);
        ArrayReference<std::int32_t> list = A::player->texturePieces;
        ASSERT_TRUE(list);
        // Built and worn as the character loader does.
        A::m3gCharacter1Texture = nullptr;
        testing_support::loadToEnd(A::loadCharacter1);

        A::selectedWrestlerMenuList = 0;
        const host::Frame behind = paint(false);
        const host::Frame f = paint(true);
        keepFrame(f, std::string("caw-") + look.name);
        const Count n = count(f, behind);
        EXPECT_GT(n.changed, 4000) << "the figure";
        EXPECT_GT(n.changed - n.grey, n.changed / 2) << "in its own colours";
        if (look.shirtColor != 0) {
            EXPECT_GT(n.red, 300) << "the red shirt";
            EXPECT_GT(n.blue, 300) << "the blue pants";
        }
        textured.push_back(f);

        // The new-wrestler entry: the same model without its texture.
        A::selectedWrestlerMenuList = 1;
        const host::Frame grey = paint(true);
        keepFrame(grey, std::string("caw-") + look.name + "-new-entry");
        const Count g = count(grey, paint(false));
        EXPECT_GT(g.changed, 4000);
        EXPECT_LT(g.red + g.blue, g.changed / 50) << "a grey figure";
        EXPECT_EQ(A::m3gCharacterApp->getTexture(0), A::m3gCharacter1Texture) << "the texture is put back";
    }
    const Count between = count(textured[1], textured[0]);
    EXPECT_GT(between.red, 300) << "the second look's shirt where the first had its own";
}

} // namespace

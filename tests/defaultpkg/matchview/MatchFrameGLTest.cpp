// The match frame on the headless screen with the sample arena, loaded by the game's
// own loaders: a match frame (view 5) and an intro frame (view 9), each painted by its
// view painter. Outside the rectangles the 2D layers cover (taken from the same frame
// painted on a recording), the frame equals the 3D pass painted alone, so the 2D pass
// leaves the 3D image untouched; the layers' key pixels are where the HUD puts them;
// the intro's letterbox bands are black away from the buttons and the nameplate; GL
// reports no error. Frames are kept under $KROX_KEEP_FRAMES/match-frame/.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "platform/gl.h"
#include "support/RecordingGraphics.h"
#include "support/RecordingPass3D.h"
#include "support/SampleArena.h"
#include "support/SampleGameGLTest.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::Wrestler;
using java::lang::String;
using testing_support::DrawCall;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
using A = defaultpkg::AppZEBKROX;
namespace View = defaultpkg::View;

constexpr int kWidth = 480, kHeight = 320;

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.x + a.w, b.x + b.w), bt = std::min(a.y + a.h, b.y + b.h);
    return r > l && bt > t ? ScreenRect{l, t, r - l, bt - t} : ScreenRect{};
}

// The screen area a recorded call may have touched, two pixels wider each way: its
// frame's clip when a frame narrower than the screen was open, else its own extent
// (text, which records no size, a generous box round its anchor).
ScreenRect covered(const DrawCall& c) {
    const ScreenRect screen{0, 0, kWidth, kHeight};
    ScreenRect r;
    if (!(c.clip == screen)) {
        r = c.clip;
    } else if (!c.points.empty()) {
        int l = INT_MAX, t = INT_MAX, rt = INT_MIN, b = INT_MIN;
        for (std::size_t i = 0; i + 1 < c.points.size(); i += 2) {
            l = std::min(l, c.points[i]);
            rt = std::max(rt, c.points[i]);
            t = std::min(t, c.points[i + 1]);
            b = std::max(b, c.points[i + 1]);
        }
        r = {l, t, rt - l + 1, b - t + 1};
    } else if (c.rect.w > 0 && c.rect.h > 0) {
        r = c.rect;
    } else {
        r = {c.x - 240, c.y - 24, 480, 48};
    }
    r = {r.x - 2, r.y - 2, r.w + 4, r.h + 4};
    return intersect(r, screen);
}

class MatchFrameGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testing_support::loadSampleEngine());
        testing_support::loadSampleVenue(0);
        testing_support::dressFromRoster(*A::player, 0);
        testing_support::dressFromRoster(*A::opponent, 3);
        A::graphics = surface;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::_clock->_time = 0;
        A::gameClock->_time = 0;
        A::gameTick = 0;
        A::tickNumber = 10;
        A::player->name = new String(u"Kavorath");
        A::opponent->name = new String(u"Beldrakon");
        for (Wrestler* w : {A::player.get(), A::opponent.get()}) {
            w->countOutStartTick = -1;
            w->health = w->displayedHealth = 1000;
            w->stamina = w->displayedStamina = 1000;
        }
        pose(*A::player, -15872, 0, 0);
        pose(*A::opponent, 15872, 0, 256);
        A::weaponCount = 1;
        A::weaponState[0] = 1;
        A::weaponX[0] = 30000;
        A::weaponY[0] = 25000;
        A::weaponType[0] = 0;
        A::createSceneLights();
        keep = std::getenv("KROX_KEEP_FRAMES");
        if (keep)
            std::filesystem::create_directories(std::filesystem::path(keep) / "match-frame");
    }

    static void pose(Wrestler& w, int x, int y, int direction) {
        w.x = x;
        w.y = y;
        w.height = defaultpkg::Arena::RING_FLOOR_HEIGHT;
        w.displayDirection = direction;
        w.animation = 0;
        w.animationLength = A::readDatabase(11, 0, 1);
        w.animationLoops = true;
        w.animationTime = 2560;
        w.collisionFlags = defaultpkg::CollisionFlag::IN_RING;
    }
    // A camera shot settled where it aims.
    static void settle(int shot) {
        A::cameraDistFactor = 256;
        A::setCamera(shot, 256);
        for (int i = 0; i < 200; ++i)
            A::tickCamera(100);
        A::updateStadiumVisibleParts();
        A::updateStadiumAlphaVisibleParts();
    }

    // What the painter draws in 2D, from the same frame painted on a recording.
    std::vector<DrawCall> recorded(const std::function<void()>& painter) {
        Reference<RecordingGraphics> rec = new RecordingGraphics();
        {
            testing_support::RecordingPass3D pass(rec);
            A::prePaint(rec);
            painter();
        }
        A::graphics = surface;
        return rec->calls;
    }
    host::Frame painted(const std::function<void()>& painter) {
        A::prePaint(surface);
        painter();
        return frame();
    }
    host::Frame passAlone() {
        return painted([] {
            A::_enterScreenFrame(0, 0, kWidth, kHeight);
            A::paintGameM3G();
            A::_endIf();
        });
    }
    // Pixels outside every covered area that differ between the two frames.
    static int changedOutside(const host::Frame& a, const host::Frame& b,
                              const std::vector<ScreenRect>& areas) {
        int changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool inside = false;
                for (const ScreenRect& r : areas)
                    inside = inside || r.contains(x, y);
                if (!inside && (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                    ++changed;
            }
        return changed;
    }
    void keepFrame(const host::Frame& f, const std::string& name) const {
        if (keep) {
            EXPECT_TRUE(f.writePng((std::filesystem::path(keep) / "match-frame" / (name + ".png")).string()));
        }
    }

    const char* keep = nullptr;
};

TEST_F(MatchFrameGLTest, TheMatchFrame) {
    A::_currentView = View::Game;
    A::gameState = 1;
    A::matchState = A::MATCH_STATE_STARTED;
    settle(5);
    const auto painter = [] { A::Instance->paintView_Game(); };
    std::vector<ScreenRect> areas;
    for (const DrawCall& c : recorded(painter))
        areas.push_back(covered(c));
    while (glGetError() != GL_NO_ERROR) {
    }
    const host::Frame match = painted(painter);
    const host::Frame arena = passAlone();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    keepFrame(match, "match");
    keepFrame(arena, "match-3d");
    EXPECT_EQ(changedOutside(match, arena, areas), 0) << "the 2D pass drew outside its layers";
    int arenaPixels = 0;
    for (int y = 40; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            arenaPixels += (arena.pixel(x, y) & 0xFFFFFF) != 0x0F100F ? 1 : 0;
    EXPECT_GT(arenaPixels, kWidth * (kHeight - 40) / 2) << "the arena fills the frame";
    EXPECT_TRUE(near(match, 150, 3, 0x1E1E1E)) << "the HUD's band";
    EXPECT_TRUE(near(match, 150, 7, 0xC0C7CD)) << "its lower edge";
}

TEST_F(MatchFrameGLTest, TheIntroFrame) {
    A::_currentView = View::GameIntro;
    A::_entryTime = 0;
    A::_timeout = A::NO_TIMEOUT;
    A::_clock->_time = 1500;
    A::introNameplateAppearTime = 0; // the opponent's plate, resting
    A::battleDirection = 1;          // no struggle demonstration
    A::startLightProgram(2);
    A::introTBox = new defaultpkg::TextBox(defaultpkg::TextBox::TYPE_PIXEL);
    A::introTBox->_init(defaultpkg::element::pack(26, 60, 428, 64), 2, 1, defaultpkg::TextBox::NO_COMMAND);
    A::introTBox->_setText(new String(u"So you want to wrestle. Show me what you have."));
    A::introTBoxOn = true;
    A::introTalkerName = new String(u"Coach Veyra");
    settle(7);
    const auto painter = [] { A::Instance->paintView_GameIntro(); };
    std::vector<ScreenRect> areas, layers;
    for (const DrawCall& c : recorded(painter)) {
        areas.push_back(covered(c));
        // The letterbox's own bands are not what must stay off them.
        const bool band = c.kind == testing_support::DrawKind::FillRect && (c.color & 0xFFFFFF) == 0 &&
                          c.rect.w == kWidth && c.rect.h == 40;
        if (!band)
            layers.push_back(covered(c));
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    const host::Frame intro = painted(painter);
    const host::Frame arena = passAlone();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    keepFrame(intro, "intro");
    keepFrame(arena, "intro-3d");
    EXPECT_EQ(changedOutside(intro, arena, areas), 0) << "the 2D pass drew outside its layers";
    int blackChecked = 0;
    for (int y : {0, 20, 39, 280, 300, 319})
        for (int x = 0; x < kWidth; ++x) {
            bool onLayer = false;
            for (const ScreenRect& r : layers)
                onLayer = onLayer || r.contains(x, y);
            if (onLayer)
                continue;
            ++blackChecked;
            ASSERT_EQ(intro.pixel(x, y) & 0xFFFFFF, 0u) << "(" << x << ", " << y << ")";
        }
    EXPECT_GT(blackChecked, 6 * kWidth / 2);
    EXPECT_FALSE(near(intro, 240, 160, 0x000000)) << "the arena between the bands";
}

// The tutorial's bubble fully open over the match, and the hint page over the
// darkened match.
TEST_F(MatchFrameGLTest, TheTutorialBubbleAndTheHintPage) {
    A::_currentView = View::Game;
    A::gameState = 1;
    A::matchState = A::MATCH_STATE_STARTED;
    settle(5);
    A::tutorialState = 1;
    A::tutorialAction = defaultpkg::Text::LOADING;
    A::tutorialActionTick = 1024;
    A::tutorialActionHeight = 2 * A::getFontHeight(2);
    const host::Frame bubble = painted([] { A::Instance->paintView_Game(); });
    keepFrame(bubble, "tutorial-bubble");
    EXPECT_TRUE(near(bubble, 26, 54, 0xE3E3E3)) << "the rim";
    EXPECT_TRUE(near(bubble, 26, 55, 0x111111)) << "the body";

    A::_currentView = View::Hint;
    A::_setUpTextBoxForCurrentState();
    const host::Frame hint = painted([] { A::Instance->paintView_Hint(); });
    keepFrame(hint, "hint");
    EXPECT_TRUE(near(hint, 28, 62, 0x707070)) << "the text panel's light top edge";
}

} // namespace

// The splash sequence on the virtual clock with the sample bundle's images, drawn on a
// recording Graphics: when each image gives way to the next, what is released first,
// the end of the sequence and its continue button, the suspended frame, a missing
// image, and when the plain white and black screens draw.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/framework/Clock.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/PointerScript.h"
#include "support/RecordingGraphics.h"
#include "support/SampleGameTest.h"
#include "support/VirtualPlatform.h"

namespace {

using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using testing_support::DrawCall;
using testing_support::DrawKind;
using testing_support::RecordingGraphics;
using testing_support::ScreenRect;
using A = AppZEBKROX;

// The game with its splash operations logged ("load0", "unload0", ...) and its
// command changes counted.
class SplashGame : public AppZEBKROX {
public:
#define KROX_LOG_SPLASH(name, index)                                                                         \
    void loadSplash_##name() override {                                                                      \
        log.push_back("load" #index);                                                                        \
        AppZEBKROX::loadSplash_##name();                                                                     \
    }                                                                                                        \
    void unloadSplash_##name() override {                                                                    \
        log.push_back("unload" #index);                                                                      \
        AppZEBKROX::unloadSplash_##name();                                                                   \
    }
    KROX_LOG_SPLASH(ZEB, 0)
    KROX_LOG_SPLASH(Velmora, 1)
    KROX_LOG_SPLASH(Licensor, 2)
    KROX_LOG_SPLASH(Game, 3)
#undef KROX_LOG_SPLASH
    void _commandsChanged() override {
        ++commandChanges;
        AppZEBKROX::_commandsChanged();
    }
    std::vector<std::string> log;
    int commandChanges = 0;
};

using testing_support::kScreen;
constexpr ScreenRect kButton{146, 284, 188, 32};

class SplashTest : public testing_support::SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        if (HasFatalFailure())
            return;
        A::_initializeViewCommands();
        A::_currentView = defaultpkg::View::SplashScreen;
        A::_applicationSuperState = A::SUPER_STATE_RUNNING;
        A::_platformInitialized = true;
        touch.emplace(platform.loop);
    }
    void TearDown() override {
        touch.reset();
        SampleGameTest::TearDown();
    }
    AppZEBKROX* newGame() override { return game = new SplashGame(); }

    // One frame of the view: the pointer update, the painting, then 60 ms.
    void frame() {
        touch->onFrame = [&] {
            g->clear();
            A::_lastTrigger = defaultpkg::Trigger::NONE;
            A::_paintView(g);
        };
        touch->frame();
        touch->onFrame = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    int elapsed() const { return A::_clock->getTime() - A::_splashStartTime; }

    // The splash image drawn in the last frame, if any.
    std::optional<DrawCall> image() const {
        for (const DrawCall& c : g->calls)
            if (c.kind == DrawKind::DrawImage && c.image == A::splash && A::splash != nullptr)
                return c;
        return std::nullopt;
    }
    // Whether the last frame drew the continue button.
    bool button() const {
        for (const DrawCall& c : g->calls)
            if (c.clip.w > 0 && c.clip.x >= kButton.x && c.clip.y >= kButton.y &&
                c.clip.x + c.clip.w <= kButton.x + kButton.w && c.clip.y + c.clip.h <= kButton.y + kButton.h)
                return true;
        return false;
    }

    testing_support::VirtualPlatform platform;
    SplashGame* game = nullptr;
    std::optional<testing_support::PointerScript> touch;
};

TEST_F(SplashTest, EachSplashGivesWayOnTheFirstFrameAfterItsThreeSeconds) {
    A::Instance->hook_loadSplashScreen();
    ASSERT_EQ(game->log, (std::vector<std::string>{"load0"}));
    ASSERT_NE(A::splash, nullptr);
    int frames = 0;
    while (A::_splashToShow == 0 && frames < 100) {
        const int before = elapsed();
        frame();
        ++frames;
        // The publisher's band, centred on black, every frame it is shown.
        ASSERT_EQ(g->calls.front().kind, DrawKind::FillRect) << g->listing();
        EXPECT_EQ(g->calls.front().rect, kScreen);
        EXPECT_EQ(g->calls.front().color, static_cast<int>(0xFF000000));
        if (A::_splashToShow == 0) {
            EXPECT_LT(before, 3000) << "frame " << frames;
            auto drawn = image();
            ASSERT_TRUE(drawn.has_value()) << g->listing();
            EXPECT_EQ(drawn->rect, (ScreenRect{0, 123, 480, 74}));
        } else {
            EXPECT_GE(before, 3000) << "frame " << frames;
        }
    }
    EXPECT_GE(frames, 51); // 50 frames of 60 ms reach 3000 ms, give or take the clock's rounding
    EXPECT_LE(frames, 52);
    // The first image goes before the second is read; the timer restarts with it.
    EXPECT_EQ(game->log, (std::vector<std::string>{"load0", "unload0", "load1"}));
    EXPECT_EQ(elapsed(), 60);
    EXPECT_EQ(A::splash->getWidth(), 480);
    EXPECT_EQ(A::splash->getHeight(), 320);
    EXPECT_FALSE(A::_splashScreensShown);
}

TEST_F(SplashTest, AfterTheFourthTheSequenceEndsOnceAndTheButtonAppears) {
    A::Instance->hook_loadSplashScreen();
    int firstButton = -1, shownAt = -1;
    for (int f = 0; f < 300; ++f) {
        frame();
        if (A::_splashScreensShown && shownAt < 0)
            shownAt = f;
        if (button() && firstButton < 0)
            firstButton = f;
    }
    EXPECT_EQ(game->log, (std::vector<std::string>{"load0", "unload0", "load1", "unload1", "load2", "unload2",
                                                   "load3"}));
    EXPECT_EQ(A::_splashToShow, 3);
    ASSERT_GE(shownAt, 4 * 50);
    // The button from the frame after: the predicate holds once the frame has ended.
    EXPECT_EQ(firstButton, shownAt + 1);
    EXPECT_TRUE(button());
    EXPECT_EQ(game->commandChanges, 1);
    EXPECT_EQ(A::_currentCommands[defaultpkg::CommandSlot::PRIMARY], defaultpkg::Command::START);
    // The game's own image stays, with the button over it that starts the game.
    EXPECT_TRUE(image().has_value());
    touch->tap(240, 300);
    frame();
    frame();
    EXPECT_EQ(A::_lastTrigger, defaultpkg::Command::START);
}

TEST_F(SplashTest, NoButtonWhileThePlatformIsStillInitialising) {
    A::_platformInitialized = false;
    A::Instance->hook_loadSplashScreen();
    for (int f = 0; f < 260; ++f) {
        frame();
        EXPECT_FALSE(button()) << "frame " << f;
    }
    EXPECT_TRUE(A::_splashScreensShown);
    EXPECT_FALSE(A::Instance->hook_isPlatformInitializedAndSplashScreensShown());
    A::_platformInitialized = true;
    EXPECT_TRUE(A::Instance->hook_isPlatformInitializedAndSplashScreensShown());
    frame();
    EXPECT_TRUE(button());
}

TEST_F(SplashTest, WhileSuspendedTheSplashIsDrawnAndItsTimeStandsStill) {
    A::Instance->hook_loadSplashScreen();
    frames(10);
    const int before = elapsed();
    A::_applicationSuperState = A::SUPER_STATE_SUSPENDED;
    A::_clock->pause();
    for (int f = 0; f < 100; ++f) { // six seconds
        frame();
        EXPECT_TRUE(image().has_value()) << "frame " << f;
    }
    EXPECT_EQ(elapsed(), before);
    EXPECT_EQ(A::_splashToShow, 0);
    A::_applicationSuperState = A::SUPER_STATE_RUNNING;
    A::_clock->start();
    frames(38);
    EXPECT_EQ(A::_splashToShow, 0);
    frames(5);
    EXPECT_EQ(A::_splashToShow, 1);
}

TEST_F(SplashTest, AMissingImageIsReportedAndItsScreenKeepsItsTime) {
    A::VELMORA_SPLASH_FILE = new java::lang::String(u"/splash-missing.png");
    A::_splashToShow = 1;
    testing::internal::CaptureStderr();
    A::Instance->hook_loadSplashScreen();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/splash-missing.png"), std::string::npos) << err;
    EXPECT_EQ(A::splash, nullptr);
    frame();
    // Black, and nothing else: no image and, on this splash, no button.
    ASSERT_EQ(g->calls.size(), 1u) << g->listing();
    EXPECT_EQ(g->calls[0].rect, kScreen);
    while (A::_splashToShow == 1 && elapsed() < 4000) {
        const int before = elapsed();
        frame();
        EXPECT_EQ(A::_splashToShow, before >= 3000 ? 2 : 1) << before;
    }
    EXPECT_EQ(A::_splashToShow, 2);
    EXPECT_NE(A::splash, nullptr);
}

// The plain screens and the splash itself, with and without a full repaint and while
// suspended: the white ones (and the splash) only when a full repaint is due or the
// game is suspended, the black ones and the simple outro's white on every call.
TEST_F(SplashTest, PlainScreensDrawWhenTheirConditionHolds) {
    using Painter = void (AppZEBKROX::*)();
    struct Case {
        const char* name;
        Painter painter;
        int rgb;
        bool always;
    } cases[] = {
        {"InitialWait", &AppZEBKROX::paintView_InitialWait, 0xFFFFFF, false},
        {"StartSplashShow", &AppZEBKROX::paintView_StartSplashShow, 0xFFFFFF, false},
        {"EnterSplashScreens", &AppZEBKROX::paintView_EnterSplashScreens, 0xFFFFFF, false},
        {"SplashScreensShown", &AppZEBKROX::paintView_SplashScreensShown, 0x000000, true},
        {"Intro", &AppZEBKROX::paintView_Intro, 0x000000, true},
        {"SimpleOutro", &AppZEBKROX::paintView_SimpleOutro, 0xFFFFFF, true},
        {"SplashScreen", &AppZEBKROX::paintView_SplashScreen, 0x000000, false},
    };
    A::Instance->hook_loadSplashScreen();
    for (const Case& c : cases) {
        for (int state : {0, 1, 2}) { // no full repaint, a full repaint, suspended
            g->clear();
            A::prePaint(g);
            g->translate(10, 20); // a translation left in force: the screen is still covered
            A::_fullRepaintPublic = state == 1;
            A::_applicationSuperState = state == 2 ? A::SUPER_STATE_SUSPENDED : A::SUPER_STATE_RUNNING;
            (A::Instance.get()->*c.painter)();
            const bool drawn = c.always || state != 0;
            SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(state));
            if (!drawn) {
                EXPECT_TRUE(g->calls.empty()) << g->listing();
                continue;
            }
            ASSERT_FALSE(g->calls.empty());
            EXPECT_EQ(g->calls[0].kind, DrawKind::FillRect);
            EXPECT_EQ(g->calls[0].color, static_cast<int>(0xFF000000u | c.rgb));
            if (std::string(c.name) != "SimpleOutro") { // it fills the current frame, translated here
                EXPECT_EQ(g->calls[0].rect, kScreen);
            }
        }
    }
    A::_fullRepaintPublic = false;
    A::_applicationSuperState = A::SUPER_STATE_RUNNING;
}

} // namespace

// The windowed game on a virtual X server of its own, driven with xdotool as a user
// would drive it: a mouse click reaches the current screen as a touch in landscape
// coordinates, with one id for its press and its release; an uncovered window shows
// its last frame again without waking a paused game. Skipped where Xvfb or xdotool
// is missing. The autoplay pilot plays in the window by the same touch path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/AppCanvas.h"
#include "defaultpkg/match/Wrestler.h"
#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/lcdui/Display.h"
#include "platform/Files.h"
#include "platform/GLContext.h"
#include "platform/RunLoop.h"
#include "platform/WindowGLContext.h"
#include "shell/Application.h"
#include "shell/Autoplay.h"
#include "support/RealClock.h"
#include "support/VirtualDisplay.h"

namespace fs = std::filesystem;
using com::velmora::memory::Reference;

namespace {

struct Touch {
    char kind;
    int x, y, id;
};

// Stands in for the game's canvas once the game has started.
class RecordingCanvas final : public javax::microedition::lcdui::Canvas {
public:
    void pointerPressed(int x, int y, int id) override { touches.push_back({'p', x, y, id}); }
    void pointerDragged(int x, int y, int id) override { touches.push_back({'d', x, y, id}); }
    void pointerReleased(int x, int y, int id) override { touches.push_back({'r', x, y, id}); }
    void keyPressed(int code) override { keys.push_back({true, code}); }
    void keyReleased(int code) override { keys.push_back({false, code}); }
    std::vector<Touch> touches;
    std::vector<std::pair<bool, int>> keys; // (pressed, code)
};

// One step of a run: called every 20 ms of the run loop until it answers true, or
// until the real-clock tests' patience (support/RealClock.h) runs out.
struct Step {
    std::string what;
    std::function<bool()> done;
};

class WindowTouchTest : public testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new krox::test::VirtualDisplay(1024, 768); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        if (!display_->available())
            GTEST_SKIP() << display_->why();
        documents_ = fs::temp_directory_path() / ("krox-window-" + std::to_string(::getpid()));
        files_ = std::make_unique<host::PosixFiles>(std::string(KROX_BINARY_DIR) + "/shell/bundle",
                                                    documents_.string());
        host::Files::install(files_.get());
    }
    void TearDown() override {
        if (!files_)
            return;
        host::Files::install(nullptr);
        fs::remove_all(documents_);
    }

    // Runs the application through the steps, in order, once it has launched; a step
    // not done within kRealClockPatience ends the run. Returns the run's exit status.
    int run(shell::Application& app, std::vector<Step> steps) {
        host::RunLoop& loop = app.runLoop();
        std::size_t at = 0;
        double stepStart = 0;
        failed_.clear();
        // Launching happens inside run(), before the loop turns: this fires once the game is up.
        loop.addTimer(loop.clock().now() + 0.3, 0.02, [&] {
            if (at == steps.size())
                return;
            if (stepStart == 0)
                stepStart = loop.clock().now();
            if (steps[at].done()) {
                stepStart = 0;
                if (++at == steps.size())
                    loop.quit();
            } else if (loop.clock().now() - stepStart > krox::test::kRealClockPatience) {
                failed_ = steps[at].what;
                at = steps.size();
                loop.quit();
            }
        });
        return app.run();
    }
    // The step that did not finish, or "".
    const std::string& failedStep() const { return failed_; }

    static bool xdotool(const std::string& arguments, std::string* output = nullptr) {
        return display_->xdotool(arguments, output);
    }
    // The window's place and size as "x,y WxH".
    static std::string geometry(const std::string& id) { return display_->geometry(id); }
    // The window of the running game, once it has the focus ("" until then).
    static std::string windowId() {
        std::string id, focus;
        if (!xdotool("search --name '^krox$'", &id) || !xdotool("getwindowfocus", &focus))
            return "";
        id = id.substr(0, id.find('\n'));
        return focus.substr(0, focus.find('\n')) == id ? id : "";
    }
    // A step that lets `seconds` pass. SDL drops a click within 10 ms of taking the
    // focus (the click that focused the window), so input waits a little after it.
    static Step settle(double seconds = 0.1) {
        return {"time passes", [seconds, until = 0.0]() mutable {
                    const double now = host::RunLoop::main().clock().now();
                    if (until == 0)
                        until = now + seconds;
                    return now >= until;
                }};
    }

    static krox::test::VirtualDisplay* display_;
    fs::path documents_;
    std::unique_ptr<host::PosixFiles> files_;
    std::string failed_;
};

krox::test::VirtualDisplay* WindowTouchTest::display_ = nullptr;

TEST_F(WindowTouchTest, AClickArrivesAsALandscapeTouch) {
    Reference<RecordingCanvas> canvas(new RecordingCanvas);
    shell::WindowedApplication app(1); // 480 x 320, so window pixels are screen pixels
    std::string id;
    int status = run(app, {{"the window opens",
                            [&] {
                                javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(canvas);
                                id = windowId();
                                return !id.empty();
                            }},
                           settle(),
                           {"a click at window pixel (100, 50)",
                            [&] {
                                return xdotool("windowmove --sync " + id + " 0 0 mousemove --window " + id +
                                               " 100 50 mousedown 1 sleep 0.2 mouseup 1");
                            }},
                           {"the click arrives", [&] { return canvas->touches.size() >= 2; }}});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(failedStep(), "");
    const Touch& press = canvas->touches.front();
    const Touch& release = canvas->touches.back();
    EXPECT_EQ(press.kind, 'p');
    EXPECT_EQ(release.kind, 'r');
    EXPECT_EQ(press.x, 100);
    EXPECT_EQ(press.y, 50);
    EXPECT_EQ(release.id, press.id);
    EXPECT_GT(press.id, 0);
}

TEST_F(WindowTouchTest, AnUncoveredWindowWhilePausedShowsItsLastFrameOnceWithoutAGameTick) {
    shell::WindowedApplication app(1);
    std::string id;
    std::uint64_t presents = 0, presentsAfter = 0;
    std::int32_t tick = 0, tickAfter = 0;
    bool pausedAfter = false;
    auto windowPresents = [] {
        return static_cast<host::WindowGLContext*>(host::GLContext::current())->windowPresents();
    };
    auto paused = [] { return defaultpkg::AppZEBKROX::isApplicationSuspended(); };
    // Unmapping the window takes its focus, which pauses the game; mapping it again
    // (without a window manager nothing gives the focus back) uncovers it.
    int status = run(app, {{"the window opens",
                            [&] {
                                id = windowId();
                                return !id.empty() && defaultpkg::AppZEBKROX::tickNumber > 0;
                            }},
                           {"the window is hidden", [&] { return xdotool("windowunmap --sync " + id); }},
                           {"the game pauses",
                            [&] {
                                presents = windowPresents();
                                tick = defaultpkg::AppZEBKROX::tickNumber;
                                return paused();
                            }},
                           {"the window is shown again", [&] { return xdotool("windowmap --sync " + id); }},
                           {"the last frame is shown", [&] { return windowPresents() > presents; }},
                           {"a quarter second passes", [&, until = 0.0]() mutable {
                                double now = host::RunLoop::main().clock().now();
                                if (until == 0)
                                    until = now + 0.25;
                                presentsAfter = windowPresents();
                                tickAfter = defaultpkg::AppZEBKROX::tickNumber;
                                pausedAfter = paused();
                                return now >= until;
                            }}});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(failedStep(), "");
    EXPECT_EQ(presentsAfter, presents + 1);
    EXPECT_EQ(tickAfter, tick) << "the game ran a frame";
    EXPECT_TRUE(pausedAfter);
}

// The window shows the bundle's icon: the game's gold star on its red.
TEST_F(WindowTouchTest, TheWindowHasTheGamesIcon) {
    shell::WindowedApplication app(1);
    std::vector<std::uint32_t> icon;
    int status = run(app, {{"the window opens", [&] {
                                std::string id = windowId();
                                if (!id.empty())
                                    icon = display_->windowIcon(id);
                                return !icon.empty();
                            }}});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(failedStep(), "");
    ASSERT_EQ(icon.size(), 2u + 64 * 64);
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    EXPECT_EQ(icon[2 + 28 * 64 + 32], 0xFFFFD700u);
}

// Without a sound device the game runs, and says so once.
TEST_F(WindowTouchTest, NoSoundDeviceIsOneLineOnStderr) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    int status;
    {
        shell::WindowedApplication app(1);
        status = run(app, {{"the window opens", [&] { return !windowId().empty(); }}});
    }
    std::string output = testing::internal::GetCapturedStderr();
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(status, 0);
    const std::string line = "krox: no audio device: the game runs silent\n";
    const std::size_t at = output.find(line);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(line, at + 1), std::string::npos) << output;
}

TEST_F(WindowTouchTest, EscapeIsThePhonesBackKey) {
    Reference<RecordingCanvas> canvas(new RecordingCanvas);
    shell::WindowedApplication app(1);
    int status = run(app, {{"the window opens",
                            [&] {
                                javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(canvas);
                                return !windowId().empty();
                            }},
                           settle(),
                           {"Escape is pressed", [&] { return xdotool("key Escape"); }},
                           {"the key arrives", [&] { return canvas->keys.size() >= 2; }}});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(failedStep(), "");
    const int back = defaultpkg::AppCanvas::KEY_SOFT_RIGHT;
    EXPECT_EQ(canvas->keys, (std::vector<std::pair<bool, int>>{{true, back}, {false, back}}));
}

// F11 covers the display with the screen at the largest whole scale that fits
// (1024 x 768: scale 2, 960 x 640 at (32, 64)), where a click lands on what it is
// seen over; F11 again gives the window back its place and size.
TEST_F(WindowTouchTest, F11SwitchesFullscreenAndBack) {
    Reference<RecordingCanvas> canvas(new RecordingCanvas);
    shell::WindowedApplication app(1);
    std::string id, windowed, full, back;
    int status =
        run(app, {{"the window opens",
                   [&] {
                       javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(canvas);
                       id = windowId();
                       return !id.empty();
                   }},
                  settle(),
                  {"the window is placed", [&] { return xdotool("windowmove --sync " + id + " 10 20"); }},
                  {"F11",
                   [&] {
                       windowed = geometry(id);
                       return xdotool("key F11");
                   }},
                  {"the window covers the display", [&] { return (full = geometry(id)) == "0,0 1024x768"; }},
                  {"a click on screen pixel (100, 50)",
                   [&] {
                       return xdotool("mousemove " + std::to_string(32 + 2 * 100 + 1) + " " +
                                      std::to_string(64 + 2 * 50 + 1) + " click 1");
                   }},
                  {"the click arrives", [&] { return canvas->touches.size() >= 2; }},
                  {"F11 again", [&] { return xdotool("key F11"); }},
                  {"the window is back", [&] { return (back = geometry(id)) == windowed; }}});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(failedStep(), "") << "windowed " << windowed << ", fullscreen " << full << ", back " << back;
    EXPECT_EQ(windowed, "10,20 480x320");
    ASSERT_GE(canvas->touches.size(), 2u);
    EXPECT_EQ(canvas->touches[0].x, 100);
    EXPECT_EQ(canvas->touches[0].y, 50);
}

TEST_F(WindowTouchTest, FullscreenOptionOpensCoveringTheDisplayAndF11LeavesToAWindow) {
    shell::WindowedApplication app(0, true);
    std::string id, full, windowed;
    int status = run(app, {{"the window opens",
                            [&] {
                                id = windowId();
                                return !id.empty() && (full = geometry(id)) == "0,0 1024x768";
                            }},
                           {"F11", [&] { return xdotool("key F11"); }},
                           {"the window is in the middle",
                            [&] { return (windowed = geometry(id)) == "272,224 480x320"; }}});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(failedStep(), "") << "fullscreen " << full << ", windowed " << windowed;
}

// The pilot in the window (krox --autoplay with a display): its taps take the splash
// and the menus into the match on the real clock, and its joystick finger moves the
// player's wrestler there.
TEST_F(WindowTouchTest, TheAutoplayPilotPlaysInTheWindowByTouch) {
    using A = defaultpkg::AppZEBKROX;
    namespace View = defaultpkg::View;
    shell::AutoplayOptions options;
    options.seed = 1;
    options.setups = {{6, 0, 0, 0, 5}};
    options.skill = 2;
    options.tutorialEvery = 0;
    options.readIntros = false;
    shell::Autoplay pilot(options);
    shell::WindowedApplication app(1);
    pilot.playIn(app);
    auto in = [](int view) { return [view] { return A::_currentView == view; }; };
    int x = 0, y = 0;
    int status = run(app, {{"the splash shows", in(View::SplashScreen)},
                           {"the pilot takes Start: the main menu", in(View::MainMenu)},
                           {"the pilot takes the menus into the match",
                            [&] {
                                if (A::_currentView != View::Game || A::player == nullptr)
                                    return false;
                                x = A::player->x, y = A::player->y;
                                return true;
                            }},
                           {"the pilot walks the player's wrestler",
                            [&] { return std::abs(A::player->x - x) + std::abs(A::player->y - y) > 1024; }}});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(failedStep(), "");
    EXPECT_FALSE(pilot.failed()) << pilot.failure();
}

} // namespace

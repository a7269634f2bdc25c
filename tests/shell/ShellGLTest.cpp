// The shell on the headless backends, with the real game behind it: touches reach the
// current screen in landscape coordinates, and focus changes and audio interruptions
// freeze and resume timers, touches and the screen as the phone's lifecycle does.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Canvas.h"
#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/midlet/MIDlet.h"
#include "platform/AudioSession.h"
#include "platform/Files.h"
#include "platform/RunLoop.h"
#include "shell/Headless.h"
#include "shell/ShellServices.h"
#include "shell/kroxAppDelegate.h"
#include "shell/kroxView.h"

using com::velmora::memory::Reference;

namespace {

struct Event {
    std::string what;
    int x = 0, y = 0, id = 0;
    double at = 0; // seconds since the run started
};

// Takes the game canvas's place once the game is up, and records what reaches it.
class RecordingCanvas final : public javax::microedition::lcdui::Canvas {
public:
    explicit RecordingCanvas(double start) : start(start) {}
    void pointerPressed(int x, int y, int id) override { note("press", x, y, id); }
    void pointerDragged(int x, int y, int id) override { note("drag", x, y, id); }
    void pointerReleased(int x, int y, int id) override { note("release", x, y, id); }
    void showNotify() override { note("show", 0, 0, 0); }
    void note(const char* what, int x, int y, int id) {
        events.push_back({what, x, y, id, host::RunLoop::main().clock().now() - start});
    }
    double start;
    std::vector<Event> events;
};

class ShellGLTest : public testing::Test {
protected:
    void SetUp() override {
        documents = testing::TempDir() + "krox-shell-" + std::to_string(::getpid());
        files = std::make_unique<host::PosixFiles>(std::string(KROX_BINARY_DIR) + "/shell/bundle", documents);
        host::Files::install(files.get());
    }
    void TearDown() override {
        host::Files::install(nullptr);
        std::filesystem::remove_all(documents);
    }

    // Runs the game on `script`; `during` runs at the given time inside the run.
    void run(const std::string& script, double at = 0, std::function<void()> during = nullptr) {
        shell::HeadlessOptions options;
        std::string error;
        options.script = shell::parseScript(script, &error);
        ASSERT_EQ(error, "");
        shell::HeadlessApplication app(options);
        host::RunLoop& loop = app.runLoop();
        const double start = loop.clock().now();
        canvas = new RecordingCanvas(start);
        loop.addTimer(start + 0.2, 0, [this] {
            javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(canvas);
        });
        if (during)
            loop.addTimer(start + at, 0, during);
        EXPECT_EQ(app.run(), 0);
    }

    std::vector<Event> eventsNamed(const std::string& what) const {
        std::vector<Event> out;
        for (const Event& e : canvas->events)
            if (e.what == what)
                out.push_back(e);
        return out;
    }

    std::string documents;
    std::unique_ptr<host::PosixFiles> files;
    Reference<RecordingCanvas> canvas;
};

TEST(ShellTest, LandscapeRotationOfViewPoints) {
    struct Case {
        float tx, ty;
        int x, y;
    } cases[] = {{0, 0, 0, 320}, {319.7f, 479.9f, 479, 1}, {270, 100, 100, 50}, {0.5f, 0.5f, 0, 320}};
    for (const Case& c : cases) {
        int x, y;
        shell::kroxView::landscapeRotation(c.tx, c.ty, x, y);
        EXPECT_EQ(x, c.x) << c.tx << "," << c.ty;
        EXPECT_EQ(y, c.y) << c.tx << "," << c.ty;
    }
}

TEST_F(ShellGLTest, TouchesArriveInLandscapeWithStableIds) {
    run("0.5 down 1 100 50\n"
        "0.5 down 2 400 300\n" // a second finger
        "0.6 move 1 110 60\n"
        "0.7 up 1 110 60\n"
        "0.8 cancel 2\n" // released like an ended touch, where it last was
        "1 quit\n");
    std::vector<Event> expected = {{"press", 100, 50, 1},
                                   {"press", 400, 300, 2},
                                   {"drag", 110, 60, 1},
                                   {"release", 110, 60, 1},
                                   {"release", 400, 300, 2}};
    ASSERT_EQ(canvas->events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(canvas->events[i].what, expected[i].what) << i;
        EXPECT_EQ(canvas->events[i].id, expected[i].id) << i;
        EXPECT_EQ(canvas->events[i].x, expected[i].x) << i;
        EXPECT_EQ(canvas->events[i].y, expected[i].y) << i;
    }
}

TEST_F(ShellGLTest, ResignFreezesAndBecomeActiveResumesHalfASecondLater) {
    bool frozenWhileResigned = false;
    run("1.0 resign\n"
        "1.5 tap 10 10\n" // dropped: touches are ignored while resigned
        "2.0 activate\n"
        "3.0 tap 20 20\n"
        "3.5 quit\n",
        1.2, [&] { frozenWhileResigned = shell::isIgnoringTimer(); });
    EXPECT_TRUE(frozenWhileResigned);
    EXPECT_FALSE(shell::isIgnoringTimer());
    std::vector<Event> shows = eventsNamed("show");
    ASSERT_EQ(shows.size(), 1u); // not at launch, once after the activation
    EXPECT_NEAR(shows[0].at, 2.5, 1e-6);
    std::vector<Event> presses = eventsNamed("press");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 20);
}

// A run that ends while resigned (a window closed while it had no focus) leaves the
// next launch in the same process with its timers running.
TEST_F(ShellGLTest, ALaunchAfterARunThatEndedResignedRunsItsTimers) {
    run("1.0 resign\n"
        "1.2 quit\n");
    EXPECT_TRUE(shell::isIgnoringTimer());
    bool frozen = true;
    std::int32_t ticks = 0;
    run("1.5 quit\n", 1.4, [&] {
        frozen = shell::isIgnoringTimer();
        ticks = defaultpkg::AppZEBKROX::tickNumber;
    });
    EXPECT_FALSE(frozen);
    EXPECT_GT(ticks, 10) << "the game's main loop did not run";
}

TEST_F(ShellGLTest, AudioInterruptionPausesAndDeactivatesTheSession) {
    bool activeDuring = true, fadeOutDuring = true;
    run("1.0 interrupt begin\n"
        "1.5 interrupt end\n"
        "1.6 resign\n"
        "1.8 activate\n"
        "3 quit\n",
        1.2, [&] {
            activeDuring = host::AudioSession::current().isActive();
            fadeOutDuring = shell::kroxAppDelegate::_shouldFadeOutPlayers;
        });
    EXPECT_FALSE(activeDuring);
    EXPECT_FALSE(fadeOutDuring); // the players were disposed: the next resign does not fade them
    EXPECT_EQ(eventsNamed("show").size(), 1u);
    EXPECT_FALSE(shell::isIgnoringTimer());
}

// A screen that is not a canvas gets no show notification on resumption (it has none
// to get), whatever its object layout.
TEST_F(ShellGLTest, ResumingWithAScreenThatIsNoCanvasNotifiesNothing) {
    struct Screen final : javax::microedition::lcdui::Displayable {
        void sizeChanged(int, int) override { ++calls; }
        void keyDownEvent(int) override { ++calls; }
        void keyUpEvent(int) override { ++calls; }
        void resizeImpl(int, int) override { ++calls; }
        int calls = 0;
    };
    Reference<Screen> screen(new Screen);
    EXPECT_FALSE(screen->instanceOf(javax::microedition::lcdui::Canvas::CLASS_ID));
    run("1.0 resign\n"
        "1.5 activate\n"
        "2.5 quit\n",
        0.5, [&] { javax::microedition::lcdui::Display::getDisplay(nullptr)->setCurrent(screen); });
    EXPECT_EQ(screen->calls, 0);
    EXPECT_TRUE(eventsNamed("show").empty());
    EXPECT_TRUE(canvas->instanceOf(javax::microedition::lcdui::Canvas::CLASS_ID));
}

} // namespace

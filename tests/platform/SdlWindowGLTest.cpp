// The SDL window on a virtual X server of its own, driven by xdotool as a user would
// drive it: where clicks land in a window of another size, a press interrupted by a
// focus change, the keys, fullscreen. With the GL tests, because it opens real
// windows (SDL and the X libraries keep blocks until exit). Skipped where Xvfb or
// xdotool is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
#include "platform/Window.h"
#include "support/RealClock.h"
#include "support/VirtualDisplay.h"

namespace {

using Phase = host::TouchEvent::Phase;

// A touch as the shell turns it into a landscape pointer event.
struct Touch {
    Phase phase;
    int id, x, y;
};

class SdlWindowGLTest : public testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new krox::test::VirtualDisplay(1920, 1080); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void open(int scale) {
        if (!display_->available())
            GTEST_SKIP() << display_->why();
        std::string error;
        window = host::SdlWindow::open("krox test", scale, &error);
        ASSERT_NE(window, nullptr) << error;
        host::WindowHandler handler;
        handler.touch = [this](const host::TouchEvent& t) {
            touches.push_back({t.phase, t.id, static_cast<int>(t.y), 320 - static_cast<int>(t.x)});
        };
        handler.key = [this](const host::KeyEvent& k) { keys.push_back(k); };
        handler.focusLost = [this] { events.push_back("focus lost"); };
        handler.focusGained = [this] { events.push_back("focus gained"); };
        window->setHandler(std::move(handler));
        ASSERT_TRUE(display_->xdotool("search --sync --name '^krox test$'", &id));
        id = id.substr(0, id.find('\n'));
        ASSERT_TRUE(xdotool("windowmove --sync " + id + " 0 0"));
        ASSERT_TRUE(pumpUntil([&] { return focused(); })) << "the window never had the focus";
        settle();
    }

    bool xdotool(const std::string& arguments) { return display_->xdotool(arguments); }
    // The window's place and size on the server, "x,y WxH".
    std::string geometry() const { return display_->geometry(id); }

    // Delivers the window's events until `done` holds; false when the real-clock
    // tests' patience ran out first.
    bool pumpUntil(const std::function<bool()>& done) {
        return krox::test::waitOnRealClock(done, [&] { window->pump(loop, loop.clock().now() + 0.05); });
    }
    bool focused() const { return !events.empty() && events.back() == "focus gained"; }
    // SDL drops a click that comes within 10 ms of a focus change (the click that
    // focused the window): wait a little after one.
    void settle() {
        const double end = loop.clock().now() + 0.05;
        while (loop.clock().now() < end)
            window->pump(loop, end);
    }

    // The window pixel in the middle of landscape screen pixel (x, y).
    std::string at(int x, int y) const {
        const host::ScreenPlacement& p = window->placement();
        const int scale = p.width / 480;
        return std::to_string(p.x + x * scale + scale / 2) + " " +
               std::to_string(p.y + y * scale + scale / 2);
    }

    // Clicks at window pixel (x, y), then in the middle of the screen: once that
    // second click has arrived, so has whatever the first one reported.
    void clickThenMark(const std::string& windowPoint) {
        const std::size_t before = touches.size();
        ASSERT_TRUE(xdotool("mousemove --window " + id + " " + windowPoint + " click 1 mousemove --window " +
                            id + " " + at(240, 160) + " click 1"));
        ASSERT_TRUE(pumpUntil([&] {
            return touches.size() > before && touches.back().phase == Phase::Ended &&
                   touches.back().x == 240 && touches.back().y == 160;
        }));
    }

    static krox::test::VirtualDisplay* display_;
    host::RealRunLoop loop;
    std::unique_ptr<host::SdlWindow> window;
    std::string id;
    std::vector<Touch> touches;
    std::vector<host::KeyEvent> keys;
    std::vector<std::string> events;
};

krox::test::VirtualDisplay* SdlWindowGLTest::display_ = nullptr;

TEST_F(SdlWindowGLTest, InAWindowOfAnotherSizeAClickLandsOnWhatItIsSeenOverAndABarTakesNone) {
    open(1);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(xdotool("windowsize --sync " + id + " 1900 1000"));
    ASSERT_TRUE(pumpUntil([&] { return window->placement().width == 1440; }));
    // The picture at scale 3 from (230, 20); the back key's middle is landscape (36, 300).
    clickThenMark(std::to_string(230 + 36 * 3 + 1) + " " + std::to_string(20 + 300 * 3 + 1));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[0].phase, Phase::Began);
    EXPECT_EQ(touches[0].x, 36);
    EXPECT_EQ(touches[0].y, 300);
    EXPECT_EQ(touches[1].phase, Phase::Ended);
    EXPECT_EQ(touches[1].id, touches[0].id);

    touches.clear();
    clickThenMark("100 500"); // the left bar
    if (HasFatalFailure())
        return;
    ASSERT_EQ(touches.size(), 2u) << "the click on the bar reached the screen";
    EXPECT_EQ(touches[0].x, 240);
}

TEST_F(SdlWindowGLTest, APressInterruptedByAFocusChangeIsCancelledAndTheNextClickActs) {
    open(1);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Press, then the window goes away under the held button (as when a window
    // manager takes the pointer to switch windows): the release lands elsewhere.
    ASSERT_TRUE(xdotool("mousemove --window " + id + " " + at(100, 50) + " mousedown 1"));
    ASSERT_TRUE(pumpUntil([&] { return !touches.empty(); }));
    ASSERT_TRUE(xdotool("windowunmap --sync " + id + " mousemove 5 5 mouseup 1"));
    ASSERT_TRUE(pumpUntil([&] { return !focused(); }));
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, Phase::Began);
    EXPECT_EQ(touches[1].phase, Phase::Cancelled);
    EXPECT_EQ(touches[1].id, touches[0].id);
    EXPECT_EQ(touches[1].x, 100) << "a cancel ends where the finger was";
    EXPECT_EQ(touches[1].y, 50);

    ASSERT_TRUE(xdotool("windowmap --sync " + id + " windowfocus --sync " + id));
    ASSERT_TRUE(pumpUntil([&] { return focused(); }));
    settle();
    touches.clear();
    clickThenMark(at(300, 200));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(touches.size(), 4u) << "the first click after coming back was lost";
    EXPECT_EQ(touches[0].phase, Phase::Began);
    EXPECT_EQ(touches[0].x, 300);
    EXPECT_EQ(touches[1].phase, Phase::Ended);
}

// Leaving fullscreen gives back the size and place the player had given the window,
// not the size it opened at.
TEST_F(SdlWindowGLTest, LeavingFullscreenRestoresThePlayersSizeAndPlace) {
    open(1);
    if (IsSkipped() || HasFatalFailure())
        return;
    // The window learns of the move before the size (the server's events come in order).
    ASSERT_TRUE(xdotool("windowmove --sync " + id + " 30 40 windowsize --sync " + id + " 700 400"));
    ASSERT_TRUE(pumpUntil([&] { return window->placement().x == (700 - 480) / 2; }));
    ASSERT_EQ(geometry(), "30,40 700x400");
    window->setFullscreen(true);
    ASSERT_TRUE(pumpUntil([&] { return geometry() == "0,0 1920x1080"; })) << geometry();
    window->setFullscreen(false);
    EXPECT_TRUE(pumpUntil([&] { return geometry() == "30,40 700x400"; })) << geometry();
}

TEST_F(SdlWindowGLTest, TheIconIsTheWindowsIconOnTheServer) {
    open(1);
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<std::uint32_t> pixels(16 * 8);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
    window->setIcon(pixels.data(), 16, 8);
    settle();
    std::vector<std::uint32_t> icon = display_->windowIcon(id);
    ASSERT_EQ(icon.size(), 2 + pixels.size());
    EXPECT_EQ(icon[0], 16u);
    EXPECT_EQ(icon[1], 8u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), icon.begin() + 2));
}

} // namespace

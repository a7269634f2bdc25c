// The windowed context on a real window, on a virtual X server of its own (skipped
// where Xvfb or xdotool is missing).
#include "platform/WindowGLContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/RunLoop.h"
#include "platform/Window.h"
#include "platform/gl.h"
#include "support/RealClock.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace host::gl;

// A window of the given whole scale with its context and the screen's framebuffer.
class WindowGLContextGLTest : public testing::Test {
protected:
    // One virtual 1920 x 1080 display serves every test in the suite. It is created once before
    // the first test and deleted after the last.
    static void SetUpTestSuite() { display_ = new krox::test::VirtualDisplay(1920, 1080); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    // Skips when the display could not start. Otherwise it builds a window, its context and a
    // framebuffer whose colour attachment is the renderbuffer. That renderbuffer is bound before
    // allocateDrawableStorage, which names none, and the completeness check confirms the
    // attachment.
    void open(int scale) {
        if (!display_->available())
            GTEST_SKIP() << display_->why();
        std::string error;
        window = host::SdlWindow::open("krox test", scale, &error);
        ASSERT_NE(window, nullptr) << error;
        context = host::WindowGLContext::create(*window, &error);
        ASSERT_NE(context, nullptr) << error;
        glGenFramebuffersOES(1, &framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        ASSERT_TRUE(context->allocateDrawableStorage());
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    }

    // The GL objects exist only once a context was made, so they are deleted only then. The
    // context is released before the window it was created on.
    void TearDown() override {
        if (context) {
            glDeleteFramebuffersOES(1, &framebuffer);
            glDeleteRenderbuffersOES(1, &renderbuffer);
        }
        context.reset();
        window.reset();
    }

    // Delivers the window's events until `done` holds (a size the server gave it).
    bool pumpUntil(const std::function<bool()>& done) {
        // Each call makes its own run loop and pumps in 50 ms slices until `done` holds or the
        // real-clock wait gives up.
        host::RealRunLoop loop;
        return krox::test::waitOnRealClock(done, [&] { window->pump(loop, loop.clock().now() + 0.05); });
    }

    static krox::test::VirtualDisplay* display_;
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<host::WindowGLContext> context;
    GLuint framebuffer = 0, renderbuffer = 0;
};

krox::test::VirtualDisplay* WindowGLContextGLTest::display_ = nullptr;

TEST_F(WindowGLContextGLTest, PresentShowsThePortraitBufferTurnedIntoTheLandscapeWindow) {
    open(1);
    if (IsSkipped() || HasFatalFailure())
        return;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Covers x 310 to 319 and y 470 to 479, the last 10 columns and rows of the 320 x 480 buffer.
    glScissor(310, 470, 10, 10); // the portrait top-right corner: landscape top-left
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(context->present(framebuffer));

    host::Frame shown = context->grabWindow();
    ASSERT_FALSE(shown.empty());
    // A landscape window is 3:2, so width times 2 equals height times 3. The scale is then the
    // width divided by 480.
    EXPECT_EQ(shown.width * 2, shown.height * 3) << shown.width << " x " << shown.height;
    int scale = shown.width / 480;
    // Pixels read as ARGB. The red block spans 10 screen pixels, so 9 * scale lies inside it and
    // 10 * scale + 1 lies past it, on blue.
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(9 * scale, 9 * scale), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(10 * scale + 1, 0), 0xFF0000FFu);
    EXPECT_EQ(shown.pixel(shown.width - 1, shown.height - 1), 0xFF0000FFu);
}

// Fills the bound portrait buffer with pixels that differ from every neighbour, so
// any blend of neighbours in the window shows.
void drawNoise() {
    glEnable(GL_SCISSOR_TEST);
    // The fixed seed gives the same picture every run. Each linear congruential step colours the
    // upper row of one 2 x 2 block from the seed's bytes.
    std::uint32_t seed = 12345;
    for (int y = 0; y < 480; y += 2) {
        for (int x = 0; x < 320; x += 2) {
            seed = seed * 1664525u + 1013904223u;
            // Scissored clears set the pixels two at a time without drawing any geometry.
            glScissor(x, y, 2, 1);
            glClearColor(static_cast<float>(seed >> 24) / 255.0f,
                         static_cast<float>((seed >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((seed >> 8) & 0xFF) / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // The lower row takes inverted red, half green and blue from the column's low byte.
            glScissor(x, y + 1, 2, 1);
            glClearColor(1.0f - static_cast<float>(seed >> 24) / 255.0f, 0.5f,
                         static_cast<float>(x & 0xFF) / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(WindowGLContextGLTest, AWholeScaleShowsEveryScreenPixelAsAUniformBlock) {
    open(2);
    if (IsSkipped() || HasFatalFailure())
        return;
    drawNoise();
    // The picture is grabbed from the context before present, as the 480 x 320 landscape frame the
    // window is compared against.
    host::Frame screen = host::FrameGrabber::grab(*context);
    ASSERT_TRUE(context->present(framebuffer));
    host::Frame shown = context->grabWindow();
    ASSERT_EQ(shown.width, 960);
    ASSERT_EQ(shown.height, 640);
    // At scale 2 each screen pixel must fill its 2 x 2 block exactly. Any filtering would mix the
    // noise's neighbours and be counted here.
    int wrong = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    wrong += shown.pixel(2 * x + dx, 2 * y + dy) != screen.pixel(x, y);
    EXPECT_EQ(wrong, 0) << "window pixels that are not their screen pixel";
}

TEST_F(WindowGLContextGLTest, AWindowOfAnotherSizeShowsTheScreenAtAWholeScaleCentredOnBlack) {
    open(1);
    if (IsSkipped() || HasFatalFailure())
        return;
    std::string id;
    ASSERT_TRUE(display_->xdotool("search --sync --name '^krox test$'", &id));
    // The first line of the search output is the window id.
    ASSERT_TRUE(display_->xdotool("windowsize --sync " + id.substr(0, id.find('\n')) + " 1900 1000"));
    // 1900 / 480 and 1000 / 320 both round down to 3, so the picture is 1440 wide. Waiting for
    // that width means the window has taken its new size.
    ASSERT_TRUE(pumpUntil([&] { return window->placement().width == 1440; }));
    drawNoise();
    host::Frame screen = host::FrameGrabber::grab(*context);
    ASSERT_TRUE(context->present(framebuffer));
    host::Frame shown = context->grabWindow();
    ASSERT_EQ(shown.width, 1900);
    ASSERT_EQ(shown.height, 1000);
    // Scale 3: 1440 x 960 at (230, 20).
    EXPECT_EQ(window->placement().x, 230);
    EXPECT_EQ(window->placement().y, 20);
    EXPECT_EQ(window->placement().width, 1440);
    // x 229 and 1670 lie just left and right of the picture (230 + 1440), and y 19 and 980 just
    // above and below it (20 + 960).
    for (auto [x, y] : {std::pair{229, 500}, {1670, 500}, {900, 19}, {900, 980}, {0, 0}})
        EXPECT_EQ(shown.pixel(x, y), 0xFF000000u) << "bar at " << x << ", " << y;
    int wrong = 0;
    // Three pixels of each 3 x 3 block, top-left, centre and bottom-right, must each match the
    // screen pixel.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x)
            wrong += shown.pixel(230 + 3 * x + 1, 20 + 3 * y + 1) != screen.pixel(x, y) ||
                     shown.pixel(230 + 3 * x, 20 + 3 * y) != screen.pixel(x, y) ||
                     shown.pixel(230 + 3 * x + 2, 20 + 3 * y + 2) != screen.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

} // namespace

// The windowed context on a real window; skipped where no display is available (run
// the GL tests under xvfb-run to include it).
#include "platform/WindowGLContext.h"

#include <gtest/gtest.h>

#include "platform/Window.h"
#include "platform/gl.h"

namespace {

using namespace host::gl;

TEST(WindowGLContextGLTest, PresentShowsThePortraitBufferTurnedIntoTheLandscapeWindow) {
    if (!host::SdlWindow::displayAvailable())
        GTEST_SKIP() << "no display";
    std::string error;
    auto window = host::SdlWindow::open("krox test", 1, &error);
    ASSERT_NE(window, nullptr) << error;
    auto context = host::WindowGLContext::create(*window, &error);
    ASSERT_NE(context, nullptr) << error;

    GLuint framebuffer = 0, renderbuffer = 0;
    glGenFramebuffersOES(1, &framebuffer);
    glGenRenderbuffersOES(1, &renderbuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
    ASSERT_TRUE(context->allocateDrawableStorage());
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 renderbuffer);
    ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));

    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(310, 470, 10, 10); // the portrait top-right corner: landscape top-left
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(context->present(framebuffer));

    host::Frame shown = context->grabWindow();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.width * 2, shown.height * 3) << shown.width << " x " << shown.height;
    int scale = shown.width / 480;
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(9 * scale, 9 * scale), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(10 * scale + 1, 0), 0xFF0000FFu);
    EXPECT_EQ(shown.pixel(shown.width - 1, shown.height - 1), 0xFF0000FFu);
    glDeleteFramebuffersOES(1, &framebuffer);
    glDeleteRenderbuffersOES(1, &renderbuffer);
}

} // namespace

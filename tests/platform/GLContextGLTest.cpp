/*
 * Tests the headless GL context against a real framebuffer. Each test gets a framebuffer object
 * whose renderbuffer takes its storage from the context's 320 by 480 portrait drawable. The tests
 * paint rectangles with scissored clears and check what FrameGrabber, present and Frame::writePng
 * make of them. Grabbed frames are 480 by 320 landscape pictures turned from the portrait surface.
 * present counts each call and hands its observer the count as it stood before the call.
 */
#include "platform/gl.h"
#include "platform/FrameGrabber.h"
#include "platform/GLContext.h"
#include "platform/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "support/HeadlessGL.h"

namespace {

using namespace host::gl;

class GLContextGLTest : public krox::test::GLTest {
protected:
    void SetUp() override {
        // SetUp stops at once if the base class failed, so no GL call runs without a context.
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        glGenFramebuffersOES(1, &framebuffer);
        glGenRenderbuffersOES(1, &renderbuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
        // Storage must come from the drawable while the renderbuffer is bound, and before it is
        // attached. The completeness check then prints the status name if it fails.
        ASSERT_TRUE(context().allocateDrawableStorage());
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffer);
        GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        ASSERT_EQ(status, static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES)) << framebufferStatusName(status);
    }
    void TearDown() override {
        // TearDown deletes only objects that were made (nonzero ids), then binds framebuffer 0
        // again.
        if (framebuffer)
            glDeleteFramebuffersOES(1, &framebuffer);
        if (renderbuffer)
            glDeleteRenderbuffersOES(1, &renderbuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    }

    // Fills the portrait window rectangle (x, y from the bottom left) with a colour.
    void fillPortrait(int x, int y, int w, int h, float r, float g, float b) {
        // The scissor limits the clear to the rectangle. It is turned off again afterwards so
        // later clears cover the whole buffer unless they set their own.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
};

TEST_F(GLContextGLTest, HeadlessContextIsMesaWithTheExtensionsTheSurfaceNeeds) {
    EXPECT_TRUE(extensions().framebufferObject);
    EXPECT_NE(extensions().bindFramebuffer, nullptr);
    EXPECT_EQ(context().drawableWidth(), 320);
    EXPECT_EQ(context().drawableHeight(), 480);
    EXPECT_FALSE(context().renderer().empty());
    EXPECT_TRUE(hasExtension("GL_OES_framebuffer_object"));
    // Extension names are matched as whole words, so a prefix of a listed name is not found.
    EXPECT_FALSE(hasExtension("GL_OES_framebuffer")); // whole words only
    GLint width = 0, height = 0;
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &width);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 480);
}

TEST_F(GLContextGLTest, GrabbedFramesAreTurnedIntoTheLandscapePicture) {
    fillPortrait(0, 0, 320, 480, 0, 0, 0);
    // Landscape (0, 0) is the portrait top-right corner: window x 319, y 479.
    fillPortrait(319, 479, 1, 1, 1, 0, 0);
    // Landscape bottom-right (479, 319) is the portrait bottom-left: window (0, 0).
    fillPortrait(0, 0, 1, 1, 0, 1, 0);
    // Landscape (10, 20) is portrait column 320 - 1 - 20, row 10 from the top.
    fillPortrait(299, 469, 1, 1, 0, 0, 1);

    // Landscape pixel (x, y) comes from portrait column 319 - y and window row 479 - x. For
    // example, (10, 20) maps to column 299 and window row 469, which is the blue pixel painted
    // above.
    host::Frame frame = host::FrameGrabber::grab(context());
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 320);
    // pixel packs alpha, red, green and blue from high byte to low, so opaque red is 0xFFFF0000.
    EXPECT_EQ(frame.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame.pixel(479, 319), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel(10, 20), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(1, 0), 0xFF000000u);
    // A coordinate outside the frame gives 0 instead of reading past the pixels.
    EXPECT_EQ(frame.pixel(480, 0), 0u); // outside
}

TEST_F(GLContextGLTest, PresentCountsAndLetsTheObserverGrabThePresentedFrame) {
    fillPortrait(0, 0, 320, 480, 0, 0, 1);
    std::uint64_t before = context().presentCount();
    host::Frame seen;
    std::uint64_t seenIndex = 99;
    context().setPresentObserver([&](std::uint64_t index) {
        seenIndex = index;
        // The observer runs inside present, so its grab sees the frame being presented; it is
        // removed right after because it captures locals.
        seen = host::FrameGrabber::grab(context());
    });
    EXPECT_TRUE(context().present(framebuffer));
    context().setPresentObserver(nullptr);
    EXPECT_EQ(context().presentCount(), before + 1);
    EXPECT_EQ(seenIndex, before);
    EXPECT_EQ(seen.pixel(240, 160), 0xFF0000FFu);
}

TEST_F(GLContextGLTest, WithSkippingOnlyFramesThatChangedAreShownAndEveryFrameIsObserved) {
    context().setSkipsUnchangedFrames(true);
    int observed = 0;
    context().setPresentObserver([&](std::uint64_t) { ++observed; });
    const std::uint64_t shown = context().shownCount();
    auto present = [&] {
        EXPECT_TRUE(context().present(framebuffer));
        // This returns how many frames have been shown since the test began, not how many were
        // presented.
        return context().shownCount() - shown;
    };
    fillPortrait(0, 0, 320, 480, 0, 0, 1);
    EXPECT_EQ(present(), 1u) << "the first frame is shown";
    for (int i = 0; i < 100; ++i)
        fillPortrait(0, 0, 320, 480, 0, 0, 1); // painted again, the same
    EXPECT_EQ(present(), 1u);
    EXPECT_EQ(present(), 1u);
    fillPortrait(319, 0, 1, 1, 1, 1, 1); // one pixel
    EXPECT_EQ(present(), 2u) << "a change is shown at once";
    for (int frame = 0; frame < 100; ++frame) {
        fillPortrait(frame, 200, 1, 1, 1, 0, 0);
        present();
    }
    // The count traced: the first frame gives 1, the two unchanged repeats stay at 1, the
    // one-pixel change gives 2, and the 100 frames that each add a new pixel give 102. The final
    // unchanged present stays at 102. The observer sees all 1 + 2 + 1 + 100 + 1 = 105 presents.
    EXPECT_EQ(present(), 102u) << "every changed frame is shown; the last repeat is not";
    EXPECT_EQ(observed, 105);
    context().setSkipsUnchangedFrames(false);
    EXPECT_EQ(present(), 103u) << "without skipping, every frame";
    context().setPresentObserver(nullptr);
}

TEST_F(GLContextGLTest, AGrabbedFrameWrittenAsPngReadsBackTheSame) {
    fillPortrait(0, 0, 320, 480, 0.25f, 0.5f, 0.75f);
    fillPortrait(100, 200, 50, 30, 1, 1, 0);
    host::Frame frame = host::FrameGrabber::grab(context());
    std::string path = testing::TempDir() + "grab.png";
    ASSERT_TRUE(frame.writePng(path));

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
    // Equality with libpng's RGBA output means frame.rgba holds rows top first, four bytes per
    // pixel in R, G, B, A order.
    EXPECT_EQ(rgba, frame.rgba);
    std::remove(path.c_str());
}

} // namespace

/*
 * Checks GameCanvas both with a headless GL context and with none. With a context, the first
 * getGraphics call builds one Graphics, returns it again on later calls and publishes it as
 * OpenGL::instance. flushGraphics then presents the whole surface once, whatever rectangle it is
 * given, and never creates the GraphicsFlusher. A resize builds a new Graphics while the GL
 * renderbuffer stays allocated. With no context, flushGraphics hands the canvas's own frameBuffer
 * to GraphicsFlusher as a pending image.
 */
#include "javax/microedition/lcdui/game/GameCanvas.h"

#include <gtest/gtest.h>

#include "com/velmora/m3g/GraphicsFlusher.h"
#include "com/velmora/m3g/OpenGL.h"
#include "platform/FrameGrabber.h"
#include "support/HeadlessGL.h"

using com::velmora::m3g::GraphicsFlusher;
using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::game::GameCanvas;

namespace {

// The GLTest base supplies context(), which the tests use to count presents and grab the presented
// frame.
class GameCanvasGLTest : public krox::test::GLTest {};

TEST_F(GameCanvasGLTest, OneLazyOpenGLSurfaceFlushedWhole) {
    Reference<GameCanvas> canvas(new GameCanvas(false));
    EXPECT_EQ(canvas->getWidth(), 480);
    EXPECT_EQ(canvas->getHeight(), 320);
    // Right after construction no Graphics exists yet; the first getGraphics call creates it.
    EXPECT_EQ(canvas->graphics, nullptr);
    Reference<Graphics> g = canvas->getGraphics();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->instanceOf(Graphics::CLASS_ID));
    EXPECT_EQ(canvas->getGraphics(), g);
    EXPECT_EQ(OpenGL::instance, g.get());

    std::uint64_t before = context().presentCount();
    g->setColor(0x00FF00);
    g->fillRect(0, 0, 480, 320);
    canvas->flushGraphics(10, 10, 1, 1); // the rectangle is not used
    EXPECT_EQ(context().presentCount(), before + 1);
    // The bottom-right pixel reads as the green fill with an opaque 0xFF alpha byte, so the full
    // surface was presented and not the 1x1 rectangle.
    EXPECT_EQ(host::FrameGrabber::grab(context()).pixel(479, 319), 0xFF00FF00u);
    EXPECT_EQ(GraphicsFlusher::_instance, nullptr); // the software presenter stays idle
}

TEST_F(GameCanvasGLTest, ResizeBuildsANewSurfaceAndKeepsTheFramebufferAlive) {
    Reference<GameCanvas> canvas(new GameCanvas(false));
    Reference<Graphics> old = canvas->getGraphics();
    canvas->resizeImpl(480, 320);
    Reference<Graphics> g = canvas->getGraphics();
    EXPECT_NE(g, old);
    EXPECT_EQ(OpenGL::instance, g.get());
    // The old Graphics is released only after the new one is in place, and the renderbuffer handle
    // must still be nonzero for the red fill below to reach the grabbed frame.
    old = nullptr;
    EXPECT_NE(OpenGL::viewRenderbuffer, 0u);
    g->setColor(0xFF0000);
    g->fillRect(0, 0, 480, 320);
    g->flush();
    EXPECT_EQ(host::FrameGrabber::grab(context()).pixel(0, 0), 0xFFFF0000u);
}

TEST(GameCanvasWithoutGLTest, WithoutASurfaceTheFrameGoesToTheFlusher) {
    host::GLContext* installed = host::GLContext::current();
    // With no context installed the canvas takes its non-GL path. The previous context is
    // reinstalled only after the inner scope has destroyed the canvas.
    host::GLContext::install(nullptr);
    {
        Reference<GameCanvas> canvas(new GameCanvas(true));
        canvas->frameBuffer[0] = 0x123456;
        canvas->flushGraphics();
        ASSERT_NE(GraphicsFlusher::getInstance()->getPendingImage(), nullptr);
        EXPECT_EQ(GraphicsFlusher::getInstance()->getPendingImage()->pixels[0], 0x123456u);
        EXPECT_EQ(GraphicsFlusher::getInstance()->getPendingImage()->width, 480);
        // Deleting the flusher singleton leaves _instance null, which the GL test above expects
        // when it checks that the software presenter stays idle.
        GraphicsFlusher::deleteInstance();
    }
    host::GLContext::install(installed);
}

} // namespace

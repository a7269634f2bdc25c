// On the OpenGL ES path a sprite draws nothing, even with software buffers at hand.

#include <gtest/gtest.h>

#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "support/HeadlessGL.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace {

// Takes its setup from krox::test::GLTest in the headless GL support, so an OpenGL surface can be
// created without a window.
class Sprite3DGLTest : public krox::test::GLTest {};

TEST_F(Sprite3DGLTest, DrawsNothingOnTheGLPath) {
    std::vector<std::uint32_t> screen(16 * 16);
    Reference<OpenGL> surface(new OpenGL(screen.data(), 16, 16, 24, true, nullptr));
    // The draw only exercises the GL path if creating the surface set OpenGL::instance.
    ASSERT_NE(OpenGL::instance, nullptr);
    Reference<Graphics3D> g3d(new Graphics3D());
    g3d->setCamera(new Camera(), nullptr);
    std::vector<std::uint32_t> pixels(16 * 16, 0x12345678);
    std::vector<std::int16_t> depth(16 * 16, 0);
    // Software colour and depth buffers are provided as well, with byte strides: 16 pixels of 4
    // bytes give 64, and 16 depth values of 2 bytes give 32.
    g3d->targetPixels = pixels.data();
    g3d->depthBuffer = depth.data();
    g3d->bufferWidth = g3d->bufferHeight = 16;
    g3d->colorStride = 64;
    g3d->depthStride = 32;
    g3d->viewportWidth = g3d->viewportHeight = 16;
    Sprite3D sprite(false, krox::test::blankImage(4, 4), new Appearance());
    sprite.draw(g3d.get(), new Transform());
    // Every pixel still holds the fill value 0x12345678, so nothing reached the software buffer.
    for (std::uint32_t p : pixels)
        ASSERT_EQ(p, 0x12345678u);
    // Both buffers belong to the local vectors, and the pointers are dropped before g3d is
    // released.
    g3d->targetPixels = nullptr;
    g3d->depthBuffer = nullptr; // not the renderer's to free
}

} // namespace

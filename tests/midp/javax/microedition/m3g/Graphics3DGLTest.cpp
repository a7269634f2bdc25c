// Graphics3D on the real headless screen surface: target hand-over and release, the
// portrait viewport of full-screen and sub-rectangle clips, clearing between 2D
// drawing, and Light::enable, with the GL call recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../../com/velmora/m3g/OpenGLSurface.h"
#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Light.h"
#include "support/GLRecorder.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;
using krox::test::GLRecorder;
using namespace javax::microedition::m3g;

namespace {

class Graphics3DGLTest : public krox::test::SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        g3d = Graphics3D::getInstance();
    }
    void TearDown() override {
        // A test may end still bound, as the clip test does; releasing first lets the error check
        // below also cover the GL calls made by releaseTarget.
        if (g3d->isBound())
            g3d->releaseTarget();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The shared Graphics3D reference is dropped before the base class tears down its surface.
        g3d = nullptr;
        SurfaceGLTest::TearDown();
    }
    // Reads back the GL viewport as x, y, width, height, so bindTarget's mapping can be checked.
    static Graphics3D::Viewport viewport() {
        GLint v[4] = {};
        glGetIntegerv(GL_VIEWPORT, v);
        return {v[0], v[1], v[2], v[3]};
    }
    Reference<Graphics3D> g3d;
};

TEST_F(Graphics3DGLTest, BindMapsTheClipOntoThePortraitSurface) {
    struct Case {
        int x, y, w, h;
        Graphics3D::Viewport expected;
    } cases[] = {
        {0, 0, 480, 320, {0, 0, 320, 480}},
        {10, 20, 100, 50, {250, 370, 50, 100}},
    };
    // Clips are given in 480 x 320 landscape terms on a 320 x 480 portrait surface, so width and
    // height swap. Both cases fit x' = 320 - (y + h) and y' = 480 - (x + w); for (10, 20, 100, 50)
    // that gives 320 - 70 = 250 and 480 - 110 = 370, with size 50 x 100.
    for (const Case& c : cases) {
        surface->setClip(c.x, c.y, c.w, c.h);
        g3d->bindTarget(surface, true, Graphics3D::ANTIALIAS | Graphics3D::DITHER);
        Graphics3D::Viewport v = viewport();
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        // The viewport is the surface's scissor: the same mapping.
        GLint scissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        EXPECT_EQ(scissor[0], v.x);
        EXPECT_EQ(scissor[1], v.y);
        // The ANTIALIAS and DITHER hints passed to bindTarget are expected to switch on
        // multisampling and dithering.
        EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
        EXPECT_TRUE(glIsEnabled(GL_DITHER));
        EXPECT_EQ(GL::glState, 0);
        // Each case binds again, so the target must be released first.
        g3d->releaseTarget();
    }
    // A bind without hints must switch both features off again, not keep them from the last
    // binding; the fixture's TearDown releases this binding.
    g3d->bindTarget(surface, false, 0);
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
}

TEST_F(Graphics3DGLTest, ReleaseReturnsThe2DState) {
    g3d->bindTarget(surface, true, 0);
    // What a pass may leave on.
    GL::setState(GL::kDepthTestState, true);
    GL::setState(GL::kBlendState, true);
    GL::setState(GL::kCullFaceState, true);
    GL::setState(GL::kFogState, true);
    GL::setDepthMask(true);
    GL::setColorMask(true, false, true, false);
    GL::setShadeModel(GL_FLAT);
    GL::setPerspectiveCorrection(GL_NICEST);
    GL::setLightModel(GL_LIGHT_MODEL_TWO_SIDE, 1);
    GL::setTexture2D(true);
    g3d->releaseTarget();
    // Alpha test, polygon offset and lighting are checked too, though this test never turns them
    // on; release must leave every one of them off.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_FOG, GL_ALPHA_TEST, GL_POLYGON_OFFSET_FILL,
                       GL_TEXTURE_2D, GL_LIGHTING})
        EXPECT_FALSE(glIsEnabled(cap)) << std::hex << cap;
    GLboolean depthMask = GL_TRUE, colorMask[4] = {};
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    EXPECT_FALSE(depthMask);
    // The colour mask was left as (true, false, true, false); release must restore all four
    // channels.
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]);
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_FASTEST);
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &value);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(g3d->isBound());
    // 2D draws as before.
    surface->setColor(0x00FF00);
    // Filling after release shows that 2D drawing still reaches the surface.
    surface->fillRect(0, 0, 480, 320);
    EXPECT_TRUE(near(frame(), 240, 160, 0x00FF00));
}

TEST_F(Graphics3DGLTest, ClearsColourOnlyInsideTheClipAndDepthOnlyKeeps2D) {
    surface->setColor(0x203040);
    surface->fillRect(0, 0, 480, 320);
    Reference<Background> background(new Background());
    // Alpha 0xFF with RGB C0 80 40; only the RGB part is compared below.
    background->setColor(static_cast<std::int32_t>(0xFFC08040));
    surface->setClip(10, 20, 100, 50);
    g3d->bindTarget(surface, true, 0);
    g3d->clear(background);
    g3d->releaseTarget();
    // A depth-only clear (the editor's) keeps what 2D drew.
    background->setColorClearEnable(false);
    // The second clip is outside the first, so (250, 150) only shows whether the depth-only clear
    // painted over the 2D fill.
    surface->setClip(200, 100, 100, 100);
    g3d->bindTarget(surface, true, 0);
    g3d->clear(background);
    g3d->releaseTarget();
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 10, 20, 0xC08040, 2)); // channels go to GL as c << 8, a little under c / 255
    // (10, 20) and (109, 69) are the first and last pixels inside the 100 x 50 clip; (9, 20),
    // (110, 20) and (10, 70) lie just outside it.
    EXPECT_TRUE(near(f, 109, 69, 0xC08040, 2));
    EXPECT_TRUE(near(f, 9, 20, 0x203040));
    EXPECT_TRUE(near(f, 110, 20, 0x203040));
    EXPECT_TRUE(near(f, 10, 70, 0x203040));
    EXPECT_TRUE(near(f, 250, 150, 0x203040));
}

// A 4 x 4 RGBA image whose texel (x, y) is (60x, 60y, 200).
Reference<Image2D> texelGrid() {
    auto bytes = com::velmora::memory::ArrayReference<std::int8_t>::create(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int i = 4 * (y * 4 + x);
            // 180 and 200 do not fit in int8_t; the cast keeps the same low byte, which is read
            // back as an unsigned channel.
            bytes[i] = static_cast<std::int8_t>(60 * x);
            bytes[i + 1] = static_cast<std::int8_t>(60 * y);
            bytes[i + 2] = static_cast<std::int8_t>(200);
            bytes[i + 3] = static_cast<std::int8_t>(255);
        }
    // 4 x 4 texels, stored row by row, four bytes each.
    return new Image2D(Image2D::RGBA, 4, 4, bytes);
}

std::uint32_t texel(int x, int y) {
    // Packs the expected texel as 0xRRGGBB with the alpha dropped, for example texel(2, 1) = 120
    // << 16 | 60 << 8 | 200.
    return static_cast<std::uint32_t>(60 * x) << 16 | static_cast<std::uint32_t>(60 * y) << 8 | 200;
}

TEST_F(Graphics3DGLTest, ABackgroundImageFillsTheViewportByItsCropAndModes) {
    Reference<Background> background(new Background());
    background->setColor(0x00FF00);
    background->setImage(texelGrid());
    struct Sample {
        int x, y;
        std::uint32_t rgb;
    };
    struct Case {
        const char* what;
        int cropX, cropY, cropW, cropH, modeX, modeY;
        std::vector<Sample> samples;
    } cases[] = {
        // Texels 1-2 each way stretched over 480 x 320: 240 x 160 pixels a texel.
        {"crop inside the image",
         1,
         1,
         2,
         2,
         Background::BORDER,
         Background::BORDER,
         {{60, 40, texel(1, 1)}, {300, 40, texel(2, 1)}, {60, 200, texel(1, 2)}, {470, 310, texel(2, 2)}}},
        // Image x = -2 + px / 60, y = py / 80: REPEAT wraps, BORDER shows the clear colour.
        {"repeat across",
         -2,
         0,
         8,
         4,
         Background::REPEAT,
         Background::REPEAT,
         {{30, 40, texel(2, 0)}, {150, 40, texel(0, 0)}, {420, 280, texel(1, 3)}}},
        {"border across",
         -2,
         0,
         8,
         4,
         Background::BORDER,
         Background::REPEAT,
         {{30, 40, 0x00FF00}, {150, 40, texel(0, 0)}, {330, 120, texel(3, 1)}, {420, 280, 0x00FF00}}},
    };
    for (const Case& c : cases) {
        background->cropX = c.cropX;
        background->cropY = c.cropY;
        background->cropWidth = c.cropW;
        background->cropHeight = c.cropH;
        background->imageModeX = c.modeX;
        background->imageModeY = c.modeY;
        // Each case first paints the target black, so pixels left over from the previous case
        // cannot satisfy a sample.
        surface->setColor(0x000000);
        surface->fillRect(0, 0, 480, 320);
        g3d->bindTarget(surface, true, 0);
        g3d->clear(background);
        g3d->releaseTarget();
        host::Frame f = frame();
        for (const Sample& s : c.samples)
            EXPECT_TRUE(near(f, s.x, s.y, s.rgb, 2)) << c.what;
    }
}

TEST_F(Graphics3DGLTest, LightEnableSendsDirectionalLightsTowardsTheLight) {
    Reference<Light> light(new Light());
    light->setIntensity(2.0f);
    Transform turned;
    turned.postRotate(90, 1, 0, 0); // +z turned onto -y: the light shines along +y
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL transforms a light position by the current modelview, so an identity matrix is pushed
    // here and popped at the end.
    glLoadIdentity();
    light->enable(GL_LIGHT3, turned);
    GLfixed position[4] = {};
    glGetLightxv(GL_LIGHT3, GL_POSITION, position);
    EXPECT_NEAR(position[0], 0, 1);
    // The values are GLfixed 16.16, so -65536 is -1.0; with w = 0 the position is read as a
    // direction.
    EXPECT_NEAR(position[1], -65536, 1);
    EXPECT_NEAR(position[2], 0, 1);
    EXPECT_EQ(position[3], 0) << "a directional light";
    GLfixed diffuse[4] = {};
    glGetLightxv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    // 510 x 256 is the channel 255 doubled by intensity 2, then shifted left by 8.
    EXPECT_NEAR(diffuse[0], 510 * 256, 2); // 255 at intensity 2
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));

    // An omni light stands at the transform's origin.
    light->setMode(Light::OMNI);
    Transform moved;
    moved.postTranslate(1, 2, 3);
    light->enable(GL_LIGHT4, moved);
    glGetLightxv(GL_LIGHT4, GL_POSITION, position);
    EXPECT_NEAR(position[0], 65536, 1);
    EXPECT_NEAR(position[2], 3 * 65536, 1);
    // An omni light gets w = 1.0, which makes GL treat it as a point at the translation (1, 2, 3).
    EXPECT_NEAR(position[3], 65536, 1);
    // Both lights are switched off and the matrix is restored, so later tests do not inherit this
    // GL state.
    glDisable(GL_LIGHT3);
    glDisable(GL_LIGHT4);
    glPopMatrix();
}

} // namespace

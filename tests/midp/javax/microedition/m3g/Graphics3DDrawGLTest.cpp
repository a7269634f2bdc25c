// Drawing one submesh on the OpenGL ES path, with the GL call recorder on the real
// headless surface: the camera step, the appearance's state as GL receives it, what
// a second mesh with the same Appearance skips, and that a frame issues no state
// call that changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../../com/velmora/m3g/OpenGLSurface.h"
#include "com/velmora/m3g/GL.h"
#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/GLRecorder.h"

using com::velmora::m3g::GL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using krox::test::GLCall;
using krox::test::GLRecorder;
using namespace javax::microedition::m3g;

namespace {

// Builds an int16 array from ints, narrowing each value with a cast, so every value should fit in
// 16 bits.
ArrayReference<std::int16_t> shorts(std::initializer_list<int> values) {
    auto array = ArrayReference<std::int16_t>::create(static_cast<std::int32_t>(values.size()));
    std::int32_t i = 0;
    for (int v : values)
        array[i++] = static_cast<std::int16_t>(v);
    return array;
}

// A unit quad in the xy plane facing +z (counter-clockwise), textured corner to corner.
Reference<VertexBuffer> quad() {
    // Four vertices of three 16-bit components, so each corner takes 3 shorts of the 12 given.
    Reference<VertexArray> positions(new VertexArray(4, 3, 2));
    positions->set(0, 4, shorts({-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0}));
    Reference<VertexArray> texCoords(new VertexArray(4, 2, 2));
    texCoords->set(0, 4, shorts({0, 1, 1, 1, 0, 0, 1, 0}));
    Reference<VertexBuffer> vb(new VertexBuffer());
    // A scale of 1 and no bias leave the short positions and texture coordinates as given.
    vb->setPositions(positions, 1.0f, nullptr);
    vb->setTexCoords(0, texCoords, 1.0f, nullptr);
    return vb;
}

// An 8x8 RGB image created with no pixel data.
Reference<Texture2D> whiteTexture() {
    return new Texture2D(new Image2D(Image2D::RGB, 8, 8));
}

class Graphics3DDrawGLTest : public krox::test::SurfaceGLTest {
protected:
    // If the base fixture failed fatally, there is no surface to draw on, so the fixture leaves
    // its members unset.
    void SetUp() override {
        SurfaceGLTest::SetUp();
        if (HasFatalFailure())
            return;
        g3d = Graphics3D::getInstance();
        camera = new Camera();
        // The camera sits 5 units along +z, looking at the unit quad at the origin.
        camera->setPerspective(60, 1.5f, 1, 100);
        cameraToWorld = new Transform();
        cameraToWorld->postTranslate(0, 0, 5);
        vertices = quad();
        auto lengths = ArrayReference<std::int32_t>::create(1);
        lengths[0] = 4;
        // One strip of four indices from 0, which is two triangles covering the quad.
        strips = new TriangleStripArray(0, lengths);
    }
    void TearDown() override {
        // Releasing the target here lets the next test bind it again. The error check catches any
        // GL error the test left behind.
        if (g3d && g3d->isBound())
            g3d->releaseTarget();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        g3d = nullptr;
        SurfaceGLTest::TearDown();
    }
    // begin binds the full 480x320 clip with a depth buffer and no hints, then sets the camera.
    // Tests call draw only after this.
    void begin() {
        surface->setClip(0, 0, 480, 320);
        g3d->bindTarget(surface, true, 0);
        g3d->setCamera(camera, cameraToWorld);
    }
    // The default argument builds a new identity Transform on each call.
    void draw(const Reference<Appearance>& appearance, Reference<Transform> transform = new Transform()) {
        g3d->render(vertices, strips, appearance, transform);
    }
    static std::vector<GLCall> named(const GLRecorder& recorder, const std::string& name) {
        std::vector<GLCall> found;
        for (const GLCall& call : recorder.calls())
            if (call.name == name)
                found.push_back(call);
        return found;
    }
    static bool has(const GLRecorder& recorder, const std::string& text) {
        for (const GLCall& call : recorder.calls())
            if (call.text() == text)
                return true;
        return false;
    }

    Reference<Graphics3D> g3d;
    Reference<Camera> camera;
    Reference<Transform> cameraToWorld;
    Reference<VertexBuffer> vertices;
    Reference<TriangleStripArray> strips;
};

TEST_F(Graphics3DDrawGLTest, TheProjectionIsTheTurnTimesTheCameraProjection) {
    begin();
    draw(new Appearance());
    GLfloat projection[16] = {}, modelview[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    Transform expected;
    // The expected matrix is the camera projection times a -90° turn about z, because the surface
    // is portrait in GL. The same turn makes the 480x320 clip a 320x480 viewport, as checked
    // below.
    expected.postRotate(-90, 0, 0, 1);
    expected.mulLeft(*camera->getProjection());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected.matrix[i], 1e-5) << "element " << i;
    // The modelview is the view again after the mesh's own transform is popped.
    EXPECT_NEAR(modelview[14], -5, 1e-5);
    EXPECT_NEAR(modelview[0], 1, 1e-6);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 480);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(Graphics3DDrawGLTest, OnlyTheFirstMeshAfterSetCameraAppliesTheCamera) {
    // The clip (x 10, y 20, w 100, h 50) maps to a portrait viewport of x = 320 - (20 + 50) = 250,
    // y = 480 - (10 + 100) = 370, width 50 and height 100.
    surface->setClip(10, 20, 100, 50);
    g3d->bindTarget(surface, true, 0);
    g3d->setCamera(camera, cameraToWorld);
    Reference<Appearance> look(new Appearance());
    GLRecorder recorder;
    draw(look);
    // The first draw after setCamera loads the projection once: one depth range, and a switch to
    // GL_PROJECTION (0x1701) with the turn.
    EXPECT_EQ(named(recorder, "glDepthRangex").size(), 1u);
    EXPECT_TRUE(has(recorder, "glMatrixMode(0x1701)"));
    EXPECT_TRUE(has(recorder, "glRotatef(-90, 0, 0, 1)"));
    // The sub-rectangle's portrait viewport, as the surface maps its clip (bindTarget
    // set it already, so the cache issued nothing more).
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 250);
    EXPECT_EQ(viewport[1], 370);
    EXPECT_EQ(viewport[2], 50);
    EXPECT_EQ(viewport[3], 100);
    recorder.clear();
    // Later draws with the same camera skip that step but still draw, one glDrawElements each.
    draw(look);
    draw(look);
    EXPECT_EQ(named(recorder, "glDepthRangex").size(), 0u);
    EXPECT_FALSE(has(recorder, "glMatrixMode(0x1701)"));
    EXPECT_EQ(named(recorder, "glDrawElements").size(), 2u);
    recorder.clear();
    // Calling setCamera again brings the projection step back for the next draw.
    g3d->setCamera(camera, cameraToWorld);
    draw(look);
    EXPECT_EQ(named(recorder, "glDepthRangex").size(), 1u);
}

TEST_F(Graphics3DDrawGLTest, CullingAndWindingChooseTheCulledFace) {
    struct Case {
        int culling, winding;
        bool enabled;
        GLint face;
    } cases[] = {
        {PolygonMode::CULL_BACK, PolygonMode::WINDING_CCW, true, GL_BACK},
        {PolygonMode::CULL_FRONT, PolygonMode::WINDING_CCW, true, GL_FRONT},
        {PolygonMode::CULL_BACK, PolygonMode::WINDING_CW, true, GL_FRONT},
        {PolygonMode::CULL_FRONT, PolygonMode::WINDING_CW, true, GL_BACK},
        {PolygonMode::CULL_NONE, PolygonMode::WINDING_CCW, false, 0},
    };
    begin();
    for (const Case& c : cases) {
        Reference<PolygonMode> mode(new PolygonMode());
        mode->culling = c.culling;
        mode->winding = c.winding;
        Reference<Appearance> look(new Appearance());
        look->setPolygonMode(mode);
        draw(look);
        // CULL_NONE disables face culling, so the face mode is not read for that case.
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.enabled) << c.culling << " " << c.winding;
        if (c.enabled) {
            GLint face = 0;
            glGetIntegerv(GL_CULL_FACE_MODE, &face);
            EXPECT_EQ(face, c.face) << c.culling << " " << c.winding;
        }
    }
}

TEST_F(Graphics3DDrawGLTest, CompositingFogAndTheDepthTestReachGLAsStated) {
    begin();
    Reference<CompositingMode> cutout(new CompositingMode());
    // The alpha reference reads back as the threshold times 65535, truncated. Here 0.5 gives
    // 32767; at 784, a threshold of 1.0 gives 65535.
    cutout->setAlphaThreshold(0.5f);
    Reference<Fog> fog(new Fog());
    fog->mode = Fog::LINEAR;
    fog->nearDistance = 1.0f;
    fog->farDistance = 10.0f;
    fog->color = 0x102030;
    Reference<Appearance> fogged(new Appearance());
    fogged->setCompositingMode(cutout);
    fogged->setFog(fog);
    // GL holds what the calls gave (the cache may have skipped a call whose value an
    // earlier test of this program left set).
    auto fixedState = [](GLenum pname) {
        GLfixed value = 0;
        glGetFixedv(pname, &value);
        return value;
    };
    auto intState = [](GLenum pname) {
        GLint value = 0;
        glGetIntegerv(pname, &value);
        return value;
    };
    GLRecorder recorder;
    draw(fogged);
    EXPECT_EQ(fixedState(GL_ALPHA_TEST_REF), 32767) << recorder.listing();
    EXPECT_EQ(intState(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
    EXPECT_EQ(intState(GL_FOG_MODE), GL_LINEAR);
    // Fog distances read back in 16.16 fixed point: 1.0 is 65536 and 10.0 is 655360.
    EXPECT_EQ(fixedState(GL_FOG_START), 65536);
    EXPECT_EQ(fixedState(GL_FOG_END), 655360);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    // Equal depths pass, as on the software path: what lies on the far plane is drawn.
    EXPECT_EQ(intState(GL_DEPTH_FUNC), GL_LEQUAL);

    // The cutout is changed only after its draw. The next draw uses the separate blend mode, whose
    // ALPHA_ADD shows up as glBlendFunc(GL_SRC_ALPHA, GL_ONE).
    cutout->setAlphaThreshold(1.0f);
    Reference<Appearance> plain(new Appearance());
    Reference<CompositingMode> blend(new CompositingMode());
    blend->setBlending(CompositingMode::ALPHA_ADD);
    blend->setAlphaThreshold(1.0f);
    plain->setCompositingMode(blend);
    recorder.clear();
    draw(plain);
    EXPECT_EQ(fixedState(GL_ALPHA_TEST_REF), 65535) << recorder.listing();
    EXPECT_TRUE(has(recorder, "glBlendFunc(0x302, 0x1)"));
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "an Appearance without fog after a fogged one";
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // A target bound without depth buffer never tests or writes depth.
    g3d->releaseTarget();
    // After a rebind the camera must be set again before drawing.
    g3d->bindTarget(surface, false, 0);
    g3d->setCamera(camera, cameraToWorld);
    draw(fogged);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
}

TEST_F(Graphics3DDrawGLTest, MaterialsAndLightSlots) {
    begin();
    Reference<Material> tracking(new Material());
    // Vertex colour tracking turns on GL_COLOR_MATERIAL even while lighting is off because no
    // light is set.
    tracking->vertexColorTrackingEnabled = true;
    Reference<Appearance> look(new Appearance());
    look->setMaterial(tracking);
    draw(look);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL)) << "even with no light";
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // A light in slot 2 within the mesh's scope lights it; the others stay off.
    Reference<Light> light(new Light());
    // The light is placed straight into slot 2, so GL_LIGHT2 must light the mesh while slot 0
    // stays off. The recorder also checks that none of the calls is redundant.
    g3d->lights[2] = light;
    GLRecorder recorder;
    draw(look);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(recorder.redundantCalls().empty()) << recorder.listing();
    // Out of scope: no light counts.
    light->setScope(0);
    draw(look);
    // Once the light's scope is 0, lighting and slot 2 both go off again.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    g3d->resetLights();
    // Without a material nothing is lit and the shininess goes back to 0.
    draw(new Appearance());
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(Graphics3DDrawGLTest, ASecondMeshWithTheSameAppearanceSetsNoAppearanceState) {
    Reference<Appearance> look(new Appearance());
    Reference<PolygonMode> mode(new PolygonMode());
    mode->culling = PolygonMode::CULL_NONE;
    look->setPolygonMode(mode);
    Reference<CompositingMode> blend(new CompositingMode());
    blend->setBlending(CompositingMode::ALPHA);
    look->setCompositingMode(blend);
    look->setFog(new Fog());
    look->setMaterial(new Material());
    look->setTexture(0, whiteTexture());
    Reference<Group> group(new Group());
    // Two meshes share one Appearance. The second gets a fresh quad buffer, so only its transform
    // and vertex bindings should need new calls.
    for (int i = 0; i < 2; ++i) {
        auto submeshes = Mesh::IndexBuffers::create(1);
        submeshes[0] = strips;
        auto looks = Mesh::Appearances::create(1);
        looks[0] = look;
        Reference<Mesh> mesh(new Mesh(i == 0 ? vertices : quad(), submeshes, looks));
        mesh->setTranslation(static_cast<float>(i), 0, 0);
        group->addChild(mesh);
    }
    begin();
    GLRecorder recorder;
    g3d->render(group, nullptr);
    // The second glPushMatrix starts the second mesh's calls. The ASSERT guards against there
    // being fewer than two pushes, in which case second would stay 0.
    std::size_t second = 0, pushes = 0;
    for (std::size_t i = 0; i < recorder.calls().size(); ++i)
        if (recorder.calls()[i].name == "glPushMatrix" && ++pushes == 2)
            second = i;
    ASSERT_EQ(pushes, 2u) << recorder.listing();
    std::vector<std::string> after;
    for (std::size_t i = second; i < recorder.calls().size(); ++i)
        after.push_back(recorder.calls()[i].name);
    auto count = [&](const char* name) { return std::count(after.begin(), after.end(), name); };
    for (const char* appearanceCall :
         {"glMaterialxv", "glMaterialx", "glCullFace", "glShadeModel", "glHint", "glLightModelx",
          "glAlphaFuncx", "glBlendFunc", "glFogx", "glFogxv", "glBindTexture", "glTexEnvx", "glEnable",
          "glDisable", "glDepthMask", "glColorMask", "glPolygonOffsetx"})
        EXPECT_EQ(count(appearanceCall), 0) << appearanceCall << "\n" << recorder.listing();
    EXPECT_EQ(count("glMultMatrixf"), 1) << "its own transform with the buffer's scale and bias";
    EXPECT_GE(count("glBindBuffer"), 2) << "its own vertex buffer, then its strip";
    EXPECT_EQ(count("glDrawElements"), 1);
    EXPECT_EQ(count("glPopMatrix"), 1);
}

TEST_F(Graphics3DDrawGLTest, AppearancesSharingAttributesSetWhatDiffersAndTheUncachedCalls) {
    Reference<PolygonMode> mode(new PolygonMode());
    mode->culling = PolygonMode::CULL_NONE;
    Reference<CompositingMode> blend(new CompositingMode());
    blend->setBlending(CompositingMode::ALPHA);
    Reference<Material> material(new Material());
    Reference<Texture2D> texture = whiteTexture();
    Reference<Group> group(new Group());
    // Each Appearance shares the polygon mode, compositing mode, material and texture, so only the
    // fog colour differs between the two meshes.
    for (int i = 0; i < 2; ++i) {
        Reference<Appearance> look(new Appearance());
        look->setPolygonMode(mode);
        look->setCompositingMode(blend);
        look->setMaterial(material);
        look->setTexture(0, texture);
        Reference<Fog> fog(new Fog()); // a fog of its own, in another colour
        fog->color = i == 0 ? 0x102030 : 0x405060;
        look->setFog(fog);
        auto submeshes = Mesh::IndexBuffers::create(1);
        submeshes[0] = strips;
        auto looks = Mesh::Appearances::create(1);
        looks[0] = look;
        group->addChild(new Mesh(vertices, submeshes, looks));
    }
    begin();
    GLRecorder recorder;
    g3d->render(group, nullptr);
    std::size_t second = 0, pushes = 0;
    for (std::size_t i = 0; i < recorder.calls().size(); ++i)
        if (recorder.calls()[i].name == "glPushMatrix" && ++pushes == 2)
            second = i;
    ASSERT_EQ(pushes, 2u) << recorder.listing();
    std::vector<std::string> after;
    for (std::size_t i = second; i < recorder.calls().size(); ++i)
        after.push_back(recorder.calls()[i].name);
    auto count = [&](const char* name) { return std::count(after.begin(), after.end(), name); };
    // The second mesh issues only the fog colour that differs, plus the blend function, which is
    // sent again even though it is unchanged.
    EXPECT_EQ(count("glFogxv"), 1) << "the other fog colour\n" << recorder.listing();
    EXPECT_EQ(count("glBlendFunc"), 1) << "the blend function is not cached";
    for (const char* shared : {"glMaterialxv", "glMaterialx", "glShadeModel", "glLightModelx",
                               "glBindTexture", "glEnable", "glDisable", "glDepthMask", "glColorMask"})
        EXPECT_EQ(count(shared), 0) << shared << "\n" << recorder.listing();
}

// In immediate mode each render call sets up its whole Appearance, so the same blend is issued
// twice, unlike the shared case above.
TEST_F(Graphics3DDrawGLTest, EveryImmediateMeshSetsItsWholeAppearance) {
    Reference<Appearance> look(new Appearance());
    Reference<CompositingMode> blend(new CompositingMode());
    blend->setBlending(CompositingMode::ALPHA);
    look->setCompositingMode(blend);
    begin();
    GLRecorder recorder;
    draw(look);
    draw(look);
    // The blend function is issued whenever the appearance is set up.
    EXPECT_EQ(recorder.count("glBlendFunc"), 2u) << recorder.listing();
}

TEST_F(Graphics3DDrawGLTest, AFrameOf2DAnd3DIssuesNoStateCallThatChangesNothing) {
    Reference<Appearance> textured(new Appearance());
    textured->setTexture(0, whiteTexture());
    Reference<Appearance> blended(new Appearance());
    Reference<CompositingMode> blend(new CompositingMode());
    blend->setBlending(CompositingMode::ALPHA);
    blended->setCompositingMode(blend);
    blended->setFog(new Fog());
    Reference<Group> group(new Group());
    for (int i = 0; i < 4; ++i) {
        auto submeshes = Mesh::IndexBuffers::create(1);
        submeshes[0] = strips;
        auto looks = Mesh::Appearances::create(1);
        looks[0] = i % 2 ? blended : textured;
        Reference<Mesh> mesh(new Mesh(quad(), submeshes, looks));
        mesh->setTranslation(static_cast<float>(i) - 1.5f, 0, static_cast<float>(-i));
        group->addChild(mesh);
    }
    // Each frame clears in 2D, draws the four meshes in an antialiased 3D pass, then draws a 2D
    // rectangle and flushes.
    auto frame = [&] {
        surface->setClip(0, 0, 480, 320);
        surface->setColor(0x203040);
        surface->fillRect(0, 0, 480, 320);
        g3d->bindTarget(surface, true, Graphics3D::ANTIALIAS);
        g3d->setCamera(camera, cameraToWorld);
        g3d->render(group, nullptr);
        g3d->releaseTarget();
        surface->setColor(0xFFFFFF);
        surface->fillRect(10, 10, 100, 20);
        surface->flush();
    };
    frame(); // the first frame may set what earlier tests left
    GLRecorder recorder;
    frame();
    frame();
    // Four meshes over the two recorded frames give 8 draws.
    EXPECT_EQ(recorder.count("glDrawElements"), 8u);
    EXPECT_TRUE(recorder.redundantCalls().empty()) << recorder.listing();
}

// Where the context skips unchanged frames, a frame drawn from the frame log ends with
// an image, and the next starts with a 3D pass: a mesh without texture coordinates, a
// textured one, then 2D again. No draw reads an array outside the surface's memory or
// a buffer object that exists.
TEST_F(Graphics3DDrawGLTest, NoDrawAroundAPassReadsAnArrayOutsideLiveMemory) {
    using javax::microedition::lcdui::Image;
    // 16x16 texels mixing an opaque colour with a half-transparent one, so the image has alpha.
    ArrayReference<int> texels = ArrayReference<int>::create(16 * 16);
    for (int i = 0; i < 16 * 16; ++i)
        texels[i] = i % 3 ? static_cast<int>(0xFFFF0000u) : static_cast<int>(0x800000FFu);
    Reference<Image> image(new Image(texels, 16, 16));
    Reference<VertexArray> positions(new VertexArray(4, 3, 2));
    positions->set(0, 4, shorts({-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0}));
    Reference<VertexBuffer> bare(new VertexBuffer());
    bare->setPositions(positions, 1.0f, nullptr);
    Reference<Appearance> textured(new Appearance());
    textured->setTexture(0, whiteTexture());

    // With skipping on, the flush settles the surface first, and the undrawn count taken then is
    // the baseline for checking later that some frame was held back.
    context().setSkipsUnchangedFrames(true);
    surface->flush();
    const std::uint64_t undrawn = context().undrawnCount();
    GLRecorder recorder;
    // Every client array a draw reads must lie inside the surface's own memory. Each one that does
    // not is logged as an array fault.
    recorder.checkArrays(
        [this](const void* begin, std::size_t bytes) { return surface->drawsFrom(begin, bytes); });
    // Frames 0 to 3 are identical and may be skipped. Frame 4 adds a second image, and frame 5
    // first draws an untextured mesh and then a textured one.
    for (int i = 0; i < 6; ++i) {
        if (i == 5) {
            begin();
            g3d->render(bare, strips, new Appearance(), new Transform());
            draw(textured);
            g3d->releaseTarget();
        }
        surface->setClip(0, 0, 480, 320);
        surface->setColor(0x203040);
        surface->fillRect(0, 0, 480, 320);
        surface->drawImage(image, 100, 100, 0);
        if (i == 4) // the frames before settled: this one is drawn from the log
            surface->drawImage(image, 200, 100, 0);
        surface->flush();
    }
    context().setSkipsUnchangedFrames(false);
    EXPECT_GT(context().undrawnCount(), undrawn) << "no frame was held";
    // Only frame 5 draws meshes: the bare one and the textured one.
    EXPECT_EQ(recorder.count("glDrawElements"), 2u);
    EXPECT_EQ(recorder.arrayFaults(), std::vector<std::string>{});
}

} // namespace

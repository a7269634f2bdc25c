// The test scenes through Graphics3D on the real headless surface, between 2D
// drawing: where the cube's texture cells land, what the alpha test lets through,
// fog, depth, a sub-rectangle viewport and the arm's animation; frames compared with
// reference images.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../com/velmora/m3g/OpenGLSurface.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"
#include "platform/GLContext.h"
#include "support/Golden.h"
#include "tools/bundle/TestScenes.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
namespace cube = bundle::scenes::cube;

namespace {

Loader::ObjectArray loadScene(const std::string& name) {
    std::ifstream in(std::string(KROX_BINARY_DIR) + "/test-scenes/" + name + ".m3g", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        data[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(bytes[i]);
    return Loader::load(data, 0, data->length);
}

World* worldIn(const Loader::ObjectArray& roots) {
    for (std::int32_t i = 0; roots && i < roots->length; ++i)
        if (roots[i]->instanceOf(World::CLASS_ID))
            return static_cast<World*>(roots[i].get());
    return nullptr;
}

struct Pixel {
    float x, y; // landscape pixels
};

class Graphics3DSceneGLTest : public krox::test::SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        if (HasFatalFailure())
            return;
        g3d = Graphics3D::getInstance();
    }
    void TearDown() override {
        if (g3d && g3d->isBound())
            g3d->releaseTarget();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        g3d = nullptr;
        SurfaceGLTest::TearDown();
    }

    // Where a point of `node`'s coordinates lands on the landscape frame when `world`
    // is rendered with its active camera.
    static Pixel project(World* world, Node* node, float x, float y, float z) {
        Transform toWorld, cameraToWorld;
        node->getTransformTo(world, toWorld);
        world->getActiveCamera()->getTransformTo(world, cameraToWorld);
        Transform m(*world->getActiveCamera()->getProjection());
        cameraToWorld.invert();
        m.mulLeft(cameraToWorld);
        m.mulLeft(toWorld);
        m.transform(x, y, z);
        return {(x + 1) * 240, (1 - y) * 160};
    }

    Reference<Graphics3D> g3d;
};

// The cube's submesh-0 faces: +x, -x, +y as (normal, right, up); a face point at
// (a, b) in -1..1 is normal + a right + b up, with texture coordinates
// ((a + 1) / 2, (1 - b) / 2).
struct Face {
    float n[3], u[3], v[3];
};
const Face kCheckerFaces[3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                               {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                               {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};

TEST_F(Graphics3DSceneGLTest, TheCubeBetween2DLayers) {
    Loader::ObjectArray roots = loadScene("cube");
    World* world = worldIn(roots);
    ASSERT_TRUE(world) << Loader::errorMessage();
    Node* mesh = static_cast<Node*>(world->find(cube::kMesh).get());
    // The cube over a 2D backdrop: the world's clear keeps the colour (depth only).
    world->getBackground()->setColorClearEnable(false);
    const std::uint32_t backdrop = 0x406020;
    surface->setClip(0, 0, 480, 320);
    surface->setColor(backdrop);
    surface->fillRect(0, 0, 480, 320);
    g3d->bindTarget(surface, true, Graphics3D::ANTIALIAS);
    g3d->render(world);
    g3d->releaseTarget();
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 300, 480, 20);
    surface->setColor(0x000000);
    surface->drawString(new java::lang::String(u"3D between 2D"), 240, 302,
                        javax::microedition::lcdui::Graphics::HCENTER |
                            javax::microedition::lcdui::Graphics::TOP);
    std::uint64_t before = host::GLContext::current()->presentCount();
    surface->flush();
    EXPECT_EQ(host::GLContext::current()->presentCount(), before + 1) << "one frame, presented once";
    host::Frame f = frame();
    EXPECT_TRUE(testing_support::matchesGolden(f, "g3d-cube-between-2d", 2));

    // The centre of cell (cx, cy) on each face turned towards the camera: white,
    // red, or the backdrop through an alpha-tested cell. Fog greys with distance, so
    // white cells are compared by their balance and the transparent ones exactly.
    int facesSeen = 0, cellsChecked = 0;
    for (const Face& face : kCheckerFaces) {
        auto at = [&](float a, float b) {
            return project(world, mesh, face.n[0] + a * face.u[0] + b * face.v[0],
                           face.n[1] + a * face.u[1] + b * face.v[1],
                           face.n[2] + a * face.u[2] + b * face.v[2]);
        };
        Pixel o = at(-1, -1), r = at(1, -1), t = at(-1, 1);
        // Counter-clockwise on the screen (y down: negative area) faces the camera.
        float area = (r.x - o.x) * (t.y - o.y) - (r.y - o.y) * (t.x - o.x);
        if (area > -2000) // facing away or nearly edge-on
            continue;
        ++facesSeen;
        for (int cy = 1; cy < 7; ++cy)
            for (int cx = 1; cx < 7; ++cx) {
                float s = (cx * 8 + 4) / 64.0f, tt = (cy * 8 + 4) / 64.0f;
                Pixel p = at(2 * s - 1, 1 - 2 * tt);
                std::uint32_t got = f.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF;
                int red = got >> 16 & 0xFF, green = got >> 8 & 0xFF, blue = got & 0xFF;
                switch ((cx + cy) % 3) {
                case 0: // white, greyed by the fog
                    EXPECT_NEAR(red, green, 4) << cx << "," << cy;
                    EXPECT_GT(red, 0x90) << cx << "," << cy;
                    break;
                case 1: // red
                    EXPECT_GT(red, green + 40) << cx << "," << cy;
                    EXPECT_NEAR(green, blue, 4) << cx << "," << cy;
                    break;
                default: // transparent: the 2D behind
                    EXPECT_TRUE(near(f, static_cast<int>(p.x), static_cast<int>(p.y), backdrop, 2))
                        << cx << "," << cy;
                }
                ++cellsChecked;
            }
    }
    EXPECT_GE(facesSeen, 2);
    EXPECT_GT(cellsChecked, 50);
    EXPECT_TRUE(near(f, 20, 310, 0xFFFFFF)) << "2D drawn over the 3D pass";
}

// A square in the xy plane of a flat colour, for depth and fog tests.
Reference<Mesh> square(std::uint32_t color, Reference<Appearance> look) {
    auto values = ArrayReference<std::int16_t>::create(12);
    const int xyz[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    for (int i = 0; i < 12; ++i)
        values[i] = static_cast<std::int16_t>(xyz[i]);
    Reference<VertexArray> positions(new VertexArray(4, 3, 2));
    positions->set(0, 4, values);
    Reference<VertexBuffer> vb(new VertexBuffer());
    vb->setPositions(positions, 1.0f, nullptr);
    vb->setDefaultColor(static_cast<std::int32_t>(0xFF000000 | color));
    auto lengths = ArrayReference<std::int32_t>::create(1);
    lengths[0] = 4;
    auto strips = Mesh::IndexBuffers::create(1);
    strips[0] = new TriangleStripArray(0, lengths);
    auto looks = Mesh::Appearances::create(1);
    looks[0] = look;
    return new Mesh(vb, strips, looks);
}

TEST_F(Graphics3DSceneGLTest, DepthFogAndASubRectangleViewport) {
    Reference<Camera> camera(new Camera());
    camera->setPerspective(60, 1.5f, 1, 50);
    Reference<Transform> cameraToWorld(new Transform());
    cameraToWorld->postTranslate(0, 0, 5);
    Reference<Background> background(new Background());
    background->setColor(0x000000);
    surface->setClip(0, 0, 480, 320);
    surface->setColor(0x808080);
    surface->fillRect(0, 0, 480, 320);

    // The nearer of two overlapping squares wins, in either drawing order.
    Reference<Mesh> red = square(0xFF0000, new Appearance()), blue = square(0x0000FF, new Appearance());
    Reference<Transform> nearer(new Transform()), farther(new Transform());
    nearer->postTranslate(-0.5f, 0, 1);
    farther->postTranslate(0.5f, 0, 0);
    surface->setClip(0, 0, 240, 320);
    g3d->bindTarget(surface, true, 0);
    g3d->clear(background);
    g3d->setCamera(camera, cameraToWorld);
    g3d->render(red, nearer);
    g3d->render(blue, farther);
    g3d->releaseTarget();
    surface->setClip(240, 0, 240, 320);
    g3d->bindTarget(surface, true, 0);
    g3d->clear(background);
    g3d->setCamera(camera, cameraToWorld);
    g3d->render(blue, farther);
    g3d->render(red, nearer);
    g3d->releaseTarget();
    host::Frame f = frame();
    // Each half is a viewport of its own: 240 x 320 with the camera's 1.5 aspect,
    // so the squares are centred in their half; the overlap lies right of centre.
    EXPECT_TRUE(near(f, 130, 160, 0xFF0000, 2)) << "red in front, drawn first";
    EXPECT_TRUE(near(f, 370, 160, 0xFF0000, 2)) << "red in front, drawn last";
    EXPECT_TRUE(near(f, 5, 5, 0x000000, 2)) << "the left viewport's clear";

    // Fog deepens with distance: the same white square, linear fog 4 to 12 towards
    // black, nearer and farther.
    Reference<Appearance> fogged(new Appearance());
    Reference<Fog> fog(new Fog());
    fog->nearDistance = 4;
    fog->farDistance = 12;
    fogged->setFog(fog);
    Reference<Mesh> white = square(0xFFFFFF, fogged);
    Reference<Transform> at6(new Transform()), at9(new Transform());
    at6->postTranslate(-1.2f, 0, -1);
    at9->postTranslate(1.2f, 0, -4);
    // A sub-rectangle: only its pixels change.
    surface->setClip(100, 60, 280, 200);
    g3d->bindTarget(surface, true, 0);
    background->setColor(0x204060);
    g3d->clear(background);
    g3d->setCamera(camera, cameraToWorld);
    g3d->render(white, at6);
    g3d->render(white, at9);
    g3d->releaseTarget();
    f = frame();
    EXPECT_TRUE(testing_support::matchesGolden(f, "g3d-depth-fog-viewport", 2));
    EXPECT_TRUE(near(f, 5, 5, 0x000000, 2)) << "outside the rectangle: as before";
    EXPECT_TRUE(near(f, 475, 315, 0x000000, 2)) << "outside the rectangle: as before";
    EXPECT_TRUE(near(f, 105, 65, 0x204060, 2)) << "the rectangle's clear";
    EXPECT_TRUE(near(f, 374, 254, 0x204060, 2)) << "the rectangle's clear";
    // The rectangle is a viewport with the camera's aspect: its centre (240, 160).
    Pixel nearSquare = {240 - 1.2f * 1.1547f / 6 * 140, 160},
          farSquare = {240 + 1.2f * 1.1547f / 9 * 140, 160};
    std::uint32_t nearGrey = f.pixel(static_cast<int>(nearSquare.x), 160) & 0xFF;
    std::uint32_t farGrey = f.pixel(static_cast<int>(farSquare.x), 160) & 0xFF;
    // Eye distance 6 leaves 6/8 of white, 9 leaves 3/8.
    EXPECT_NEAR(nearGrey, 255 * 6 / 8, 6);
    EXPECT_NEAR(farGrey, 255 * 3 / 8, 6);
}

TEST_F(Graphics3DSceneGLTest, ADirectionalLightInASlotLightsTheFacesItShinesOn) {
    Loader::ObjectArray roots = loadScene("cube");
    World* world = worldIn(roots);
    ASSERT_TRUE(world) << Loader::errorMessage();
    auto* mesh = static_cast<Mesh*>(world->find(cube::kMesh).get());
    // Submesh 1 holds the +z face; white diffuse material, no texture.
    Reference<Appearance> matte(new Appearance());
    Reference<Material> white(new Material());
    white->diffuseColor = static_cast<std::int32_t>(0xFFFFFFFF);
    matte->setMaterial(white);
    Reference<Camera> camera(new Camera());
    camera->setPerspective(60, 1.5f, 1, 50);
    Reference<Transform> cameraToWorld(new Transform());
    cameraToWorld->postTranslate(0, 0, 5);
    Reference<Light> light(new Light()); // DIRECTIONAL, white
    auto centreWith = [&](float turnAboutY) {
        surface->setClip(0, 0, 480, 320);
        g3d->bindTarget(surface, true, 0);
        Reference<Background> black(new Background());
        g3d->clear(black);
        g3d->setCamera(camera, cameraToWorld);
        g3d->lights[0] = light;
        g3d->lightTransforms[0].setIdentity();
        g3d->lightTransforms[0].postRotate(turnAboutY, 0, 1, 0);
        g3d->render(mesh->vertexBuffer, mesh->indexBuffers[1], matte, new Transform());
        g3d->resetLights();
        g3d->releaseTarget();
        return frame().pixel(240, 160) & 0xFFFFFF;
    };
    // The light shines along its -z axis: unturned, straight onto the +z face.
    std::uint32_t lit = centreWith(0);
    EXPECT_NEAR(int(lit >> 16 & 0xFF), 255, 3);
    EXPECT_NEAR(int(lit & 0xFF), 255, 3);
    // Turned half round it shines on the back: only the (black) ambient is left.
    EXPECT_EQ(centreWith(180), 0u);
    // At 60 degrees, cos 60 of the light.
    std::uint32_t slanted = centreWith(60);
    EXPECT_NEAR(int(slanted & 0xFF), 128, 4);
}

TEST_F(Graphics3DSceneGLTest, TheArmBendsAsItsAnimationSays) {
    Loader::ObjectArray roots = loadScene("arm");
    World* world = worldIn(roots);
    ASSERT_TRUE(world) << Loader::errorMessage();
    auto frameAt = [&](int ms) {
        world->animate(ms);
        surface->setClip(0, 0, 480, 320);
        g3d->bindTarget(surface, true, 0);
        g3d->render(world);
        g3d->releaseTarget();
        return frame();
    };
    const std::uint32_t background = 0x203040;
    // World points: the lower arm's tip at rest, where it points at 500 ms (45
    // degrees up from the elbow, which has risen by 0.25), and above the upper arm.
    Pixel tipAtRest = project(world, world, 1.9f, 0, 0);
    Pixel tipBent = project(world, world, 1.6f, 0.85f, 0);
    Pixel aboveUpper = project(world, world, 0.5f, 0.3f, 0);
    host::Frame rest = frameAt(0);
    EXPECT_FALSE(near(rest, int(tipAtRest.x), int(tipAtRest.y), background, 8));
    EXPECT_TRUE(near(rest, int(tipBent.x), int(tipBent.y), background, 2));
    EXPECT_TRUE(near(rest, int(aboveUpper.x), int(aboveUpper.y), background, 2));
    host::Frame bent = frameAt(500);
    EXPECT_TRUE(near(bent, int(tipAtRest.x), int(tipAtRest.y), background, 2));
    EXPECT_FALSE(near(bent, int(tipBent.x), int(tipBent.y), background, 8));
    EXPECT_FALSE(near(bent, int(aboveUpper.x), int(aboveUpper.y), background, 8));
    EXPECT_TRUE(testing_support::matchesGolden(rest, "g3d-arm-0ms", 2));
    EXPECT_TRUE(testing_support::matchesGolden(bent, "g3d-arm-500ms", 2));
}

} // namespace

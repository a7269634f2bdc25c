// The software geometry pipeline on immediate meshes: flags, the screen reject, the
// near-plane clip, strip culling and unlit materials. The camera is the default one
// (parallel, identity projection): mesh (x, y) lands on pixel ((x + 1) w / 2,
// (1 - y) h / 2), and z from -1 (near) to 1 (far).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::Filler;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using namespace javax::microedition::m3g;

namespace {

class Graphics3DPipelineTest : public ::testing::Test {
protected:
    void start(int width, int height) {
        ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr);
        w = width, h = height;
        pixels.assign(std::size_t(w) * h, 0);
        graphics = new Graphics(pixels.data(), w, h, 24, false);
        g3d = new Graphics3D();
        g3d->bindTarget(graphics, true, 0);
        Reference<Background> b(new Background());
        g3d->clear(b);
        g3d->setCamera(new Camera(), nullptr);
    }
    void TearDown() override {
        if (g3d && g3d->isBound())
            g3d->releaseTarget();
        g3d = nullptr;
    }
    // A mesh of the points (thousandths), drawn as one strip.
    void draw(const std::vector<std::vector<int>>& points, Reference<Appearance> look, std::uint32_t colour) {
        const int n = int(points.size());
        Reference<VertexArray> positions(new VertexArray(n, 3, 2));
        auto values = ArrayReference<std::int16_t>::create(3 * n);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                values[3 * i + k] = std::int16_t(points[std::size_t(i)][std::size_t(k)]);
        positions->set(0, n, values);
        Reference<VertexBuffer> vb(new VertexBuffer());
        vb->setPositions(positions, 0.001f, nullptr);
        vb->setDefaultColor(std::int32_t(colour));
        auto lengths = ArrayReference<std::int32_t>::create(1);
        lengths[0] = n;
        Reference<TriangleStripArray> strip(new TriangleStripArray(0, lengths));
        g3d->render(vb, strip, look, nullptr);
    }
    void drawWithNormals(const std::vector<std::vector<int>>& points, Reference<VertexArray> normals,
                         Reference<Appearance> look) {
        const int n = int(points.size());
        Reference<VertexArray> positions(new VertexArray(n, 3, 2));
        auto values = ArrayReference<std::int16_t>::create(3 * n);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                values[3 * i + k] = std::int16_t(points[std::size_t(i)][std::size_t(k)]);
        positions->set(0, n, values);
        Reference<VertexBuffer> vb(new VertexBuffer());
        vb->setPositions(positions, 0.001f, nullptr);
        vb->normals = normals;
        auto lengths = ArrayReference<std::int32_t>::create(1);
        lengths[0] = n;
        Reference<TriangleStripArray> strip(new TriangleStripArray(0, lengths));
        g3d->render(vb, strip, look, nullptr, -1, nullptr);
    }
    std::uint32_t pixel(int x, int y) const { return g3d->targetPixels[y * w + x]; }
    int drawn() const {
        int count = 0;
        for (int i = 0; i < w * h; ++i)
            count += g3d->targetPixels[i] != 0;
        return count;
    }
    // Pixel x of a mesh x in thousandths, and the mesh x of a pixel.
    int meshX(double px) const { return int(std::lround((px * 2 / w - 1) * 1000)); }
    int meshY(double py) const { return int(std::lround((1 - py * 2 / h) * 1000)); }

    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    Reference<Graphics> graphics;
    Reference<Graphics3D> g3d;
};

TEST_F(Graphics3DPipelineTest, FlagsFromTheAppearance) {
    unsigned int threshold;
    std::int32_t offset;
    Reference<Appearance> a(new Appearance());
    EXPECT_EQ(Graphics3D::softwareFlags(a.get(), true, threshold, offset), 0x60027u);
    EXPECT_EQ(Graphics3D::softwareFlags(a.get(), false, threshold, offset), 0x60024u);
    Reference<CompositingMode> c(new CompositingMode());
    a->setCompositingMode(c);
    c->colorWriteEnabled = c->alphaWriteEnabled = false;
    EXPECT_EQ(Graphics3D::softwareFlags(a.get(), true, threshold, offset), 0x3u); // depth only
    c->colorWriteEnabled = c->alphaWriteEnabled = true;
    c->setAlphaThreshold(0.5f);
    const auto flags = Graphics3D::softwareFlags(a.get(), true, threshold, offset);
    EXPECT_EQ(threshold, 127u);
    EXPECT_EQ(flags & (Filler::FILL_BLEND | Filler::FILL_ALPHA_TEST),
              Filler::FILL_BLEND | Filler::FILL_ALPHA_TEST);
    c->setAlphaThreshold(0);
    c->colorWriteEnabled = false;
    c->depthOffsetUnits = 1;
    EXPECT_EQ(Graphics3D::softwareFlags(a.get(), true, threshold, offset) & Filler::FILL_BLEND,
              Filler::FILL_BLEND);
    EXPECT_EQ(offset, -65536);
    Reference<PolygonMode> p(new PolygonMode());
    p->shading = PolygonMode::SHADE_FLAT;
    a->setPolygonMode(p);
    EXPECT_EQ(Graphics3D::softwareFlags(a.get(), true, threshold, offset) & Filler::FILL_GOURAUD, 0u);
}

// Vertices at pixel x -5, 600 and 700 of a 480-wide target: drawn where it covers.
TEST_F(Graphics3DPipelineTest, ATriangleSpanningTheTargetIsDrawn) {
    start(480, 100);
    Reference<Appearance> look(new Appearance());
    look->setPolygonMode(new PolygonMode());
    look->polygonMode->culling = PolygonMode::CULL_NONE;
    draw({{meshX(-5), meshY(0), 0}, {meshX(600), meshY(100), 0}, {meshX(700), meshY(0), 0}}, look,
         0xFFFF0000);
    EXPECT_EQ(pixel(300, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(470, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(10, 90), 0u);
}

TEST_F(Graphics3DPipelineTest, NearPlaneClipsToAFanAndHidesWhatLiesBehind) {
    start(100, 100);
    Reference<Appearance> look(new Appearance());
    look->setPolygonMode(new PolygonMode());
    look->polygonMode->culling = PolygonMode::CULL_NONE;
    // One vertex far behind the near plane (z = -4): the part with z >= -1 is drawn, a
    // quadrilateral that reaches a quarter of the way towards it.
    draw({{-800, -800, 0}, {800, -800, 0}, {0, 800, -4000}}, look, 0xFF00FF00);
    const int quad = drawn();
    EXPECT_GT(quad, 0);
    EXPECT_EQ(pixel(50, 80) & 0xFFFFFF, 0x00FF00u); // near the front edge
    EXPECT_EQ(pixel(50, 15), 0u);                   // near the clipped vertex
    // The whole triangle would cover 80 x 80 / 2 = 3200 pixels; the kept part
    // 3200 x (1 - 0.75^2) = 1400.
    EXPECT_NEAR(quad, 1400, 60);

    Reference<Background> b(new Background());
    g3d->clear(b);
    draw({{-800, -800, -2000}, {800, -800, -2000}, {0, 800, -4000}}, look, 0xFF00FF00);
    EXPECT_EQ(drawn(), 0);
}

// The vertex records are kept between draws of one buffer: a new mesh transform, new
// positions and a new default colour each show in the next frame.
TEST_F(Graphics3DPipelineTest, KeptRecordsFollowTransformDataAndColour) {
    start(100, 100);
    Reference<Appearance> look(new Appearance());
    look->setPolygonMode(new PolygonMode());
    look->polygonMode->culling = PolygonMode::CULL_NONE;
    Reference<VertexArray> positions(new VertexArray(3, 3, 2));
    auto set = [&](int dx) {
        auto values = ArrayReference<std::int16_t>::create(9);
        const int points[9] = {-600, -600, 0, -200, -600, 0, -400, -200, 0};
        for (int i = 0; i < 9; ++i)
            values[i] = std::int16_t(points[i] + (i % 3 == 0 ? dx : 0));
        positions->set(0, 3, values);
    };
    set(0);
    Reference<VertexBuffer> vb(new VertexBuffer());
    vb->setPositions(positions, 0.001f, nullptr);
    vb->setDefaultColor(std::int32_t(0xFFFF0000u));
    auto lengths = ArrayReference<std::int32_t>::create(1);
    lengths[0] = 3;
    Reference<TriangleStripArray> strip(new TriangleStripArray(0, lengths));
    Reference<Background> b(new Background());
    auto frame = [&](Reference<Transform> t) {
        g3d->clear(b);
        g3d->render(vb, strip, look, t);
    };
    // Mesh x -0.4 lands on pixel 30, y -0.5 on pixel 75.
    frame(nullptr);
    EXPECT_EQ(pixel(30, 75) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(70, 75), 0u);
    Reference<Transform> moved(new Transform());
    moved->postTranslate(0.8f, 0, 0);
    frame(moved);
    EXPECT_EQ(pixel(30, 75), 0u);
    EXPECT_EQ(pixel(70, 75) & 0xFFFFFF, 0xFF0000u);
    set(800);
    frame(nullptr);
    EXPECT_EQ(pixel(30, 75), 0u);
    EXPECT_EQ(pixel(70, 75) & 0xFFFFFF, 0xFF0000u);
    vb->setDefaultColor(std::int32_t(0xFF0000FFu));
    frame(nullptr);
    EXPECT_EQ(pixel(70, 75) & 0xFFFFFF, 0x0000FFu);
}

// A strip of four vertices forms two triangles of opposite winding; the orientation
// flag makes both front faces.
TEST_F(Graphics3DPipelineTest, StripCullingAlternates) {
    start(100, 100);
    Reference<Appearance> look(new Appearance());
    // Counter-clockwise on screen (y up): (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5).
    const std::vector<std::vector<int>> quad = {
        {-500, -500, 0}, {500, -500, 0}, {-500, 500, 0}, {500, 500, 0}};
    draw(quad, look, 0xFF0000FF);
    EXPECT_NEAR(drawn(), 2500, 150);
    EXPECT_EQ(pixel(30, 70) & 0xFF, 0xFFu); // first triangle
    EXPECT_EQ(pixel(70, 30) & 0xFF, 0xFFu); // second
    Reference<Background> b(new Background());
    g3d->clear(b);
    look->setPolygonMode(new PolygonMode());
    look->polygonMode->culling = PolygonMode::CULL_FRONT;
    draw(quad, look, 0xFF0000FF);
    EXPECT_EQ(drawn(), 0);
}

TEST_F(Graphics3DPipelineTest, TextureFillSelection) {
    struct Row {
        int format, function, wrapS;
        bool perspective;
        int levelFilter;
        std::int32_t count;
        bool gouraud;
        com::velmora::m3g::FillerFlags extra;
    };
    const std::vector<Row> rows = {
        {Image2D::RGBA, Texture2D::FUNC_REPLACE, Texture2D::WRAP_REPEAT, false, Texture2D::FILTER_BASE_LEVEL,
         -1, false, 0},
        {Image2D::RGBA, Texture2D::FUNC_REPLACE, Texture2D::WRAP_CLAMP, false, Texture2D::FILTER_BASE_LEVEL,
         1, false, 0},
        {Image2D::LUMINANCE_ALPHA, Texture2D::FUNC_REPLACE, Texture2D::WRAP_REPEAT, false,
         Texture2D::FILTER_BASE_LEVEL, 1, false, 0},
        {Image2D::RGB, Texture2D::FUNC_REPLACE, Texture2D::WRAP_REPEAT, false, Texture2D::FILTER_BASE_LEVEL,
         1, true, 0},
        {Image2D::RGBA, Texture2D::FUNC_MODULATE, Texture2D::WRAP_REPEAT, true, Texture2D::FILTER_LINEAR, 1,
         true, Filler::FILL_PERSPECTIVE | Filler::FILL_MIPMAP},
    };
    for (const Row& row : rows) {
        Reference<Appearance> look(new Appearance());
        Reference<Texture2D> texture(new Texture2D(new Image2D(row.format, 4, 4)));
        texture->setBlending(row.function);
        texture->setWrapping(row.wrapS, Texture2D::WRAP_REPEAT);
        texture->setFiltering(row.levelFilter, Texture2D::FILTER_NEAREST);
        look->setTexture(0, texture);
        look->setPolygonMode(new PolygonMode());
        look->polygonMode->setPerspectiveCorrectionEnable(row.perspective);
        com::velmora::m3g::FillerFlags flags = Filler::FILL_GOURAUD;
        EXPECT_EQ(Graphics3D::softwareTexture(look.get(), flags), row.count)
            << row.format << " " << row.function;
        EXPECT_EQ(flags, (row.gouraud ? Filler::FILL_GOURAUD : 0u) | row.extra)
            << row.format << " " << row.function;
    }
    com::velmora::m3g::FillerFlags flags = 0;
    Reference<Appearance> plain(new Appearance());
    EXPECT_EQ(Graphics3D::softwareTexture(plain.get(), flags), 0);
}

// Linear white fog over black, its near and far distances at a quarter and three
// quarters of the depth range (z = -0.5 and 0.5).
TEST_F(Graphics3DPipelineTest, LinearFogByDepth) {
    start(100, 100);
    Reference<Appearance> look(new Appearance());
    Reference<Fog> fog(new Fog());
    Camera* camera = g3d->camera.get();
    const float n = camera->getNear(), f = camera->getFar();
    // Depth d (0 near .. f far) maps to the distance n + d (f - n) / f.
    fog->nearDistance = n + 0.25f * f * (f - n) / f;
    fog->farDistance = n + 0.75f * f * (f - n) / f;
    fog->color = 0xFFFFFF;
    look->setFog(fog);
    look->setPolygonMode(new PolygonMode());
    look->polygonMode->culling = PolygonMode::CULL_NONE;
    // Fog is computed per vertex and interpolated. Depth runs with y: a quad from
    // the fog's near to its far distance goes from clear to fogged; quads wholly
    // before its near distance or beyond its far one are clamped to clear and fogged.
    auto quad = [&](int z0, int z1) {
        Reference<Background> b(new Background());
        g3d->clear(b);
        draw({{-1000, -1000, z0}, {1000, -1000, z0}, {-1000, 1000, z1}, {1000, 1000, z1}}, look, 0xFF000000);
    };
    auto grey = [&](int y) { return int(pixel(50, y) & 0xFF); };
    quad(-500, 500);
    EXPECT_LE(grey(99), 4);
    EXPECT_GE(grey(0), 251);
    EXPECT_NEAR(grey(50), 128, 4);
    quad(-1000, -600);
    EXPECT_EQ(grey(0), 0);
    EXPECT_EQ(grey(99), 0);
    quad(600, 1000);
    EXPECT_EQ(grey(0), 255);
    EXPECT_EQ(grey(99), 255);
}

// One directional light shining down -z on a quad facing +z: the emissive colour plus
// the diffuse colour times the light's colour.
TEST_F(Graphics3DPipelineTest, DirectionalLightAddsTheDiffuseTerm) {
    start(100, 100);
    Reference<Appearance> look(new Appearance());
    Reference<Material> m(new Material());
    m->setColor(Material::EMISSIVE, 0x102030);
    m->setColor(Material::DIFFUSE, std::int32_t(0xFF808080));
    look->setMaterial(m);
    Reference<Light> light(new Light());
    light->setColor(0xFF8000);
    g3d->lights[0] = light;
    g3d->lightTransforms[0].setIdentity();
    const std::vector<std::vector<int>> quad = {
        {-500, -500, 0}, {500, -500, 0}, {-500, 500, 0}, {500, 500, 0}};
    Reference<VertexArray> normals(new VertexArray(4, 3, 2));
    auto values = ArrayReference<std::int16_t>::create(12);
    for (int i = 0; i < 4; ++i)
        values[3 * i + 2] = 127;
    normals->set(0, 4, values);
    drawWithNormals(quad, normals, look);
    // 0x10 + 0x80 x 1, 0x20 + 0x80 x 0.5, 0x30 + 0.
    const std::uint32_t got = pixel(50, 50);
    EXPECT_NEAR(int(got >> 16 & 0xFF), 0x90, 1);
    EXPECT_NEAR(int(got >> 8 & 0xFF), 0x60, 1);
    EXPECT_NEAR(int(got & 0xFF), 0x30, 1);
    // A light outside the mesh's scope adds nothing.
    light->setScope(0);
    Reference<Background> b(new Background());
    g3d->clear(b);
    drawWithNormals(quad, normals, look);
    EXPECT_EQ(pixel(50, 50) & 0xFFFFFF, 0x102030u);
}

TEST_F(Graphics3DPipelineTest, AMaterialWithoutLightsShowsItsEmissiveColour) {
    start(100, 100);
    Reference<Appearance> look(new Appearance());
    Reference<Material> m(new Material());
    m->setColor(Material::EMISSIVE, 0x204060);
    m->setColor(Material::DIFFUSE, std::int32_t(0x80FFFFFF));
    look->setMaterial(m);
    draw({{-500, -500, 0}, {500, -500, 0}, {-500, 500, 0}, {500, 500, 0}}, look, 0xFFFF0000);
    EXPECT_EQ(pixel(50, 50), 0x80204060u);
}

} // namespace

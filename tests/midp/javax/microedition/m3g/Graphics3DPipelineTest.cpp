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
#include "javax/microedition/m3g/Graphics3D.h"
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

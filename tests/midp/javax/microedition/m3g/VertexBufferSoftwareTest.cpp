// The software path's integer vertex transforms against the same transforms in float:
// screen positions in sixteenths of a pixel, clipZ with 12 fraction bits, eye
// positions with 8 and normals of length 256; twins copied through the duplicate
// map; results kept until the transform, the data or the vertex count changes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using Vertex = VertexBuffer::Vertex;

namespace {

// A perspective screen transform as Graphics3D builds it for a 480 x 320 target
// (60 degrees, near 1, far 100), looking from (0.3, -0.2, 6) down -z, turned a little.
Transform screenTransform() {
    const float n = 1, f = 100, t = 1 / std::tan(30 * 3.14159265f / 180), aspect = 1.5f;
    const float projection[16] = {t / aspect,           0, 0, 0,  0, t, 0, 0, 0, 0, -(f + n) / (f - n),
                                  -2 * f * n / (f - n), 0, 0, -1, 0};
    const float viewport[16] = {240, 0, 0, 240, 0, -160, 0, 160, 0, 0, 0.5f, 0.5f, 0, 0, 0, 1};
    Transform screen, p, view;
    screen.set(viewport);
    p.set(projection);
    screen.mulLeft(p);
    view.postRotate(20, 0.3f, 1, 0.1f);
    view.postTranslate(-0.3f, 0.2f, -6);
    screen.mulLeft(view);
    return screen;
}

struct Fixture {
    Reference<VertexArray> positions{new VertexArray(6, 3, 2)};
    Reference<VertexArray> normals{new VertexArray(6, 3, 1)};
    Reference<VertexBuffer> vb{new VertexBuffer()};
    std::vector<std::int16_t> points = {-3000, -2000, 1500, 3000, -2000, -900, 0,    2500,  400,
                                        -3000, -2000, 1500, 1234, 567,   -890, 3000, -2000, -900};
    ArrayReference<float> bias = ArrayReference<float>::create(3);

    Fixture() {
        auto values = ArrayReference<std::int16_t>::create(std::int32_t(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            values[std::int32_t(i)] = points[i];
        positions->set(0, 6, values);
        const std::int8_t n[18] = {0, 0, 127, 90, 0, 90, -50, 100, 30, 0, 127, 0, 10, -20, 120, 127, 0, 0};
        for (int i = 0; i < 18; ++i)
            normals->byteData[i] = n[i];
        bias[0] = 0.25f, bias[1] = -0.5f, bias[2] = 0.125f;
        vb->setPositions(positions, 0.001f, bias);
        vb->normals = normals;
    }
    // Mesh-space point of vertex v, in float.
    void mesh(int v, float& x, float& y, float& z) const {
        x = points[std::size_t(3 * v)] * 0.001f + bias[0];
        y = points[std::size_t(3 * v + 1)] * 0.001f + bias[1];
        z = points[std::size_t(3 * v + 2)] * 0.001f + bias[2];
    }
};

TEST(VertexBufferSoftwareTest, ScreenTransformAgreesWithFloat) {
    ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr);
    Fixture f;
    Transform screen = screenTransform();
    f.vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr);
    for (int v = 0; v < 6; ++v) {
        float x, y, z;
        f.mesh(v, x, y, z);
        const float* e = screen.matrix;
        const double cx = e[0] * x + e[4] * y + e[8] * z + e[12], cy = e[1] * x + e[5] * y + e[9] * z + e[13],
                     cz = e[2] * x + e[6] * y + e[10] * z + e[14],
                     cw = e[3] * x + e[7] * y + e[11] * z + e[15];
        const Vertex& r = f.vb->vertices[v];
        EXPECT_NEAR(r[Vertex::screenX], 16 * cx / cw, 1.0) << v;
        EXPECT_NEAR(r[Vertex::screenY], 16 * cy / cw, 1.0) << v;
        EXPECT_NEAR(r[Vertex::clipZ], 4096 * cz, 4096 * cz * 1e-4 + 64) << v;
        EXPECT_NEAR(double(r[Vertex::clipX]) / r[Vertex::clipW], 16 * cx / cw, 2.0) << v;
        EXPECT_EQ(std::uint32_t(r[Vertex::color]), 0xFFFFFFFFu);
    }
    // Vertices 3 and 5 repeat 0 and 1: copies of their twins.
    for (auto [twin, v] : {std::pair{0, 3}, {1, 5}})
        for (int k = Vertex::clipX; k <= Vertex::screenY; ++k)
            EXPECT_EQ(f.vb->vertices[v][k], f.vb->vertices[twin][k]);
}

TEST(VertexBufferSoftwareTest, ScreenPositionsKeptUntilSomethingChanges) {
    Fixture f;
    Transform screen = screenTransform();
    f.vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr);
    const int x = f.vb->vertices[2][Vertex::screenX];
    // Unchanged transform and data: the records are not written again.
    f.vb->vertices[2][Vertex::screenX] = 12345;
    f.vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr);
    EXPECT_EQ(f.vb->vertices[2][Vertex::screenX], 12345);
    // A new transform recomputes.
    Transform moved(screen);
    moved.postTranslate(0.5f, 0, 0);
    f.vb->transformToScreen(moved, 0, nullptr, true, false, 0, nullptr);
    EXPECT_NE(f.vb->vertices[2][Vertex::screenX], 12345);
    // So does a change of the data (a new version), back under the first transform.
    f.vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr);
    EXPECT_EQ(f.vb->vertices[2][Vertex::screenX], x);
    f.vb->vertices[2][Vertex::screenX] = 12345;
    auto one = ArrayReference<std::int16_t>::create(3);
    one[0] = 0, one[1] = 2500, one[2] = 400;
    f.positions->set(2, 1, one);
    f.vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr);
    EXPECT_EQ(f.vb->vertices[2][Vertex::screenX], x);
}

TEST(VertexBufferSoftwareTest, ColoursLightingSeedsAndTextureCoordinates) {
    Fixture f;
    f.vb->setDefaultColor(static_cast<std::int32_t>(0x80112233u));
    Reference<VertexArray> tex(new VertexArray(6, 2, 2));
    auto st = ArrayReference<std::int16_t>::create(12);
    for (int i = 0; i < 12; ++i)
        st[i] = std::int16_t(100 * i - 300);
    tex->set(0, 6, st);
    auto texBias = ArrayReference<float>::create(2);
    texBias[0] = 0.5f, texBias[1] = -0.25f;
    f.vb->setTexCoords(0, tex, 1 / 256.0f, texBias);
    Transform screen = screenTransform();
    const int units[1] = {0};
    f.vb->transformToScreen(screen, 1, units, true, true, 0xFF405060u, nullptr);
    for (int v = 0; v < 6; ++v) {
        const Vertex& r = f.vb->vertices[v];
        EXPECT_EQ(std::uint32_t(r[Vertex::color]), 0x80112233u);
        EXPECT_EQ(r[Vertex::litRed], 0x4000);
        EXPECT_EQ(r[Vertex::litGreen], 0x5000);
        EXPECT_EQ(r[Vertex::litBlue], 0x6000);
        EXPECT_EQ(r[Vertex::litAlpha], 0x8000); // the vertex alpha, colours tracked
        EXPECT_EQ(r[Vertex::s], int(std::lround((st[2 * v] / 256.0 + 0.5) * 65536)));
        EXPECT_EQ(r[Vertex::t], int(std::lround((st[2 * v + 1] / 256.0 - 0.25) * 65536)));
    }
    f.vb->transformToScreen(screen, 1, units, false, true, 0x7F405060u, nullptr);
    EXPECT_EQ(f.vb->vertices[0][Vertex::litAlpha], 0x7F00); // the base colour's alpha
}

TEST(VertexBufferSoftwareTest, ViewTransformAgreesWithFloat) {
    Fixture f;
    Transform modelview;
    modelview.postRotate(35, 1, 0.5f, -0.2f);
    modelview.postTranslate(-0.3f, 0.2f, -6);
    modelview.postScale(2, 2, 2);
    f.vb->transformToView(modelview, true, true, nullptr);
    for (int v = 0; v < 6; ++v) {
        float x, y, z;
        f.mesh(v, x, y, z);
        modelview.transform(x, y, z);
        const Vertex& r = f.vb->vertices[v];
        EXPECT_NEAR(r[Vertex::eyeX], 256 * x, 2) << v;
        EXPECT_NEAR(r[Vertex::eyeY], 256 * y, 2) << v;
        EXPECT_NEAR(r[Vertex::eyeZ], 256 * z, 2) << v;
        float nx = f.normals->byteData[3 * v], ny = f.normals->byteData[3 * v + 1],
              nz = f.normals->byteData[3 * v + 2];
        modelview.transformNormal(nx, ny, nz);
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        EXPECT_NEAR(r[Vertex::eyeNormalX], 256 * nx / length, 1) << v;
        EXPECT_NEAR(r[Vertex::eyeNormalY], 256 * ny / length, 1) << v;
        EXPECT_NEAR(r[Vertex::eyeNormalZ], 256 * nz / length, 1) << v;
    }
    // Kept while nothing changes; a new modelview recomputes.
    f.vb->vertices[1][Vertex::eyeX] = 7;
    f.vb->transformToView(modelview, true, true, nullptr);
    EXPECT_EQ(f.vb->vertices[1][Vertex::eyeX], 7);
    modelview.postTranslate(0, 0, 0.5f);
    f.vb->transformToView(modelview, true, false, nullptr);
    EXPECT_NE(f.vb->vertices[1][Vertex::eyeX], 7);
}

// Huge and non-finite transforms: every narrowing saturates (the sanitizer build
// catches a wrap or an out-of-range shift), and a record without w has no screen
// position of its own.
TEST(VertexBufferSoftwareTest, ExtremeTransforms) {
    Fixture f;
    for (float value : {1e30f, -1e30f, 1e-30f, std::nanf(""), INFINITY}) {
        Transform screen = screenTransform();
        screen.matrix[12] = value;
        screen.matrix[15] = value;
        screen.classMask = screen.computeMask();
        f.vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr);
        for (int v = 0; v < 6; ++v) {
            const Vertex& r = f.vb->vertices[v];
            if (r[Vertex::clipW] == 0) {
                EXPECT_EQ(r[Vertex::screenX], 0) << value;
                EXPECT_EQ(r[Vertex::screenY], 0) << value;
            }
        }
    }
}

} // namespace

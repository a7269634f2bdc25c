// VertexBuffer::updateBuffer on the headless screen surface with the GL call recorder:
// the 28-byte interleaved layout, the client arrays, the modelview product of the
// position scale and bias, the default colour, rebuilding only what changed, and the
// skinned form that keeps positions and normals in client memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../../../com/velmora/m3g/OpenGLSurface.h"
#include "com/velmora/m3g/GL.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/GLRecorder.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::GL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using krox::test::GLRecorder;
using namespace javax::microedition::m3g;

namespace {

// Writes byteData one value at a time after an int8 cast, so 0xFF-style values and negatives land
// as the same byte. Entries past the given values keep the array's initial content.
Reference<VertexArray> bytes(int vertices, int components, std::vector<int> values) {
    Reference<VertexArray> a(new VertexArray(vertices, components, 1));
    for (std::size_t i = 0; i < values.size(); ++i)
        a->byteData[i] = static_cast<std::int8_t>(values[i]);
    return a;
}

// Sixteen-bit arrays are filled through set() with a temporary int16 array that covers all
// vertices.
Reference<VertexArray> shorts(int vertices, int components, std::vector<int> values) {
    Reference<VertexArray> a(new VertexArray(vertices, components, 2));
    auto v = ArrayReference<std::int16_t>::create(std::int32_t(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        v[std::int32_t(i)] = static_cast<std::int16_t>(values[i]);
    a->set(0, vertices, v);
    return a;
}

// Appends v least significant byte first. The expected bytes are compared with a memcpy of glData,
// so this matches a little-endian host.
void le32(std::vector<std::uint8_t>& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// Binds Graphics3D to the surface and pushes an identity modelview, so tests that multiply the
// modelview leave nothing behind. TearDown pops it, releases the target and expects no pending GL
// error.
class VertexBufferGLTest : public krox::test::SurfaceGLTest {
protected:
    void SetUp() override {
        SurfaceGLTest::SetUp();
        // A failed base SetUp leaves g3d null, which makes TearDown skip the pop and the release.
        if (HasFatalFailure())
            return;
        g3d = Graphics3D::getInstance();
        g3d->bindTarget(surface, true, 0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
    }
    void TearDown() override {
        if (g3d) {
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            g3d->releaseTarget();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        g3d = nullptr;
        SurfaceGLTest::TearDown();
    }
    // Reads the current modelview in GL's column-major order: 0, 5 and 10 are the diagonal scale,
    // and 12 to 14 are the translation.
    static std::vector<float> modelview() {
        std::vector<float> m(16);
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }
    // Returns the argument text of each recorded call with the given name, in call order.
    static std::vector<std::string> calls(const GLRecorder& r, const std::string& name) {
        std::vector<std::string> found;
        for (const krox::test::GLCall& c : r.calls())
            if (c.name == name)
                found.push_back(c.arguments);
        return found;
    }
    Reference<Graphics3D> g3d;
};

TEST_F(VertexBufferGLTest, InterleavedLayoutAndClientArrays) {
    Reference<VertexBuffer> vb(new VertexBuffer());
    // Scale 1/256 on bytes is kept in the data itself: each stored position is 16.16 fixed point,
    // value x 256, so nothing goes onto the modelview.
    vb->setPositions(bytes(2, 3, {1, -2, 3, 127, -128, 0}), 1.0f / 256, nullptr);
    vb->normals = bytes(2, 3, {10, -20, 30, -127, 0, 127});
    vb->colors = bytes(2, 3, {-1, 0x40, 0x7F, 0x10, 0x20, 0x30}); // 3 components: alpha 255
    vb->setTexCoords(0, shorts(2, 2, {1, 2, -3, 4}), 1.0f / 256, nullptr);
    GLRecorder recorder;
    // No skinned mesh and normals wanted: the whole interleaved array is built and uploaded.
    vb->updateBuffer(g3d.get(), nullptr, true);

    // Each vertex takes 28 bytes: three int32 positions, three normal bytes and a zero pad, four
    // colour bytes, and two int32 texture coordinates. Normals -20 and -127 appear as 0xEC and
    // 0x81. Colour -1 appears as 0xFF, and the missing alpha is filled in as 0xFF.
    std::vector<std::uint8_t> expected;
    const int xyz[2][3] = {{1, -2, 3}, {127, -128, 0}};
    const std::uint8_t rest[2][8] = {{10, 0xEC, 30, 0, 0xFF, 0x40, 0x7F, 0xFF},
                                     {0x81, 0, 127, 0, 0x10, 0x20, 0x30, 0xFF}};
    const int st[2][2] = {{256, 512}, {-768, 1024}}; // 1/256 on 16-bit: component x 256
    for (int v = 0; v < 2; ++v) {
        for (int c = 0; c < 3; ++c)
            le32(expected, xyz[v][c] * 256); // byte positions shifted by 8
        expected.insert(expected.end(), rest[v], rest[v] + 8);
        le32(expected, st[v][0]);
        le32(expected, st[v][1]);
    }
    ASSERT_NE(vb->glData, nullptr);
    std::vector<std::uint8_t> built(expected.size());
    std::memcpy(built.data(), vb->glData, built.size());
    EXPECT_EQ(built, expected);

    ASSERT_NE(vb->bufferName, 0u);
    const std::string name = std::to_string(vb->bufferName);
    EXPECT_EQ(calls(recorder, "glBufferData").size(), 1u) << recorder.listing();
    // Two vertices of 28 bytes make 56, uploaded once to the array-buffer target; the binding read
    // below shows it stays bound.
    EXPECT_EQ(calls(recorder, "glBufferData")[0].rfind("0x8892, 56, ", 0), 0u);
    // The usage argument is GL_STATIC_DRAW.
    EXPECT_NE(calls(recorder, "glBufferData")[0].find(", 0x88E4"), std::string::npos);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(vb->bufferName));
    // Offsets into the buffer object, stride 28.
    void* pointer = nullptr;
    // With the buffer bound, the array pointers are byte offsets into it: positions at 0, normals
    // at 12, colours at 16 and texture coordinates at 20.
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, nullptr);
    glGetPointerv(GL_NORMAL_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), 12u);
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), 16u);
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), 20u);
    GLint stride = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    EXPECT_EQ(stride, 28);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        EXPECT_TRUE(glIsEnabled(array)) << array;
    EXPECT_TRUE(glIsEnabled(GL_RESCALE_NORMAL));
    // The recorder found no call that repeated state already in place.
    EXPECT_TRUE(recorder.redundantCalls().empty()) << recorder.listing();

    // Normals not wanted: the normal array goes off.
    vb->updateBuffer(g3d.get(), nullptr, false);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
}

TEST_F(VertexBufferGLTest, PositionScaleAndBiasGoOntoTheModelview) {
    const struct {
        const char* what;
        bool byteData;
        float scale;
        std::vector<float> bias;
        float diagonal; // 0: nothing multiplied
    } rows[] = {
        {"bytes at 0.5", true, 0.5f, {}, 128.0f},
        {"bytes at 1/256", true, 1.0f / 256, {}, 0},
        {"shorts at 1/65536", false, 1.0f / 65536, {}, 0},
        {"shorts at 0.001", false, 0.001f, {}, 65.536f},
        {"shorts at 1/65536 with a bias", false, 1.0f / 65536, {1, -2, 3}, 1.0f},
    };
    for (const auto& row : rows) {
        // Reset for each row, since the previous row's product would otherwise stay on the
        // modelview.
        glLoadIdentity();
        Reference<VertexBuffer> vb(new VertexBuffer());
        ArrayReference<float> bias;
        if (!row.bias.empty())
            bias = krox::test::floats(row.bias);
        vb->setPositions(row.byteData ? bytes(1, 3, {1, 2, 3}) : shorts(1, 3, {1, 2, 3}), row.scale, bias);
        GLRecorder recorder;
        vb->updateBuffer(g3d.get(), nullptr, true);
        EXPECT_EQ(recorder.count("glMultMatrixf"), row.diagonal != 0 ? 1u : 0u) << row.what;
        std::vector<float> m = modelview();
        const float d = row.diagonal != 0 ? row.diagonal : 1.0f;
        for (int i : {0, 5, 10})
            EXPECT_NEAR(m[std::size_t(i)], d, d * 1e-6) << row.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m[std::size_t(12 + i)], row.bias.empty() ? 0.0f : row.bias[std::size_t(i)]) << row.what;
    }
}

TEST_F(VertexBufferGLTest, DefaultColourWithoutAColourArray) {
    Reference<VertexBuffer> vb(new VertexBuffer());
    vb->setPositions(shorts(1, 3, {0, 0, 0}), 1, nullptr);
    // 0xFF336699 is ARGB. ALPHA 0.5 then makes alpha 0x80, and COLOR (1, 0, 0) replaces only the
    // RGB, keeping 0x80.
    vb->setDefaultColor(static_cast<std::int32_t>(0xFF336699));
    vb->updateProperty(AnimationTrack::ALPHA, krox::test::floats({0.5f}));
    EXPECT_EQ(static_cast<std::uint32_t>(vb->getDefaultColor()), 0x80336699u);
    vb->updateProperty(AnimationTrack::COLOR, krox::test::floats({1, 0, 0}));
    EXPECT_EQ(static_cast<std::uint32_t>(vb->getDefaultColor()), 0x80FF0000u);
    vb->updateBuffer(g3d.get(), nullptr, true);
    // Only positions are given, so every other client array stays off.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    // The current colour arrives as fixed point, with each 8-bit channel shifted up by 8. Red 0xFF
    // gives 0xFF00 / 65536, and alpha 0x80 gives 0x8000 / 65536, which is 0.5.
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_NEAR(color[0], 0xFF00 / 65536.0, 1e-4);
    EXPECT_NEAR(color[1], 0.0, 1e-4);
    EXPECT_NEAR(color[3], 0x8000 / 65536.0, 1e-4);
}

TEST_F(VertexBufferGLTest, OnlyWhatChangedIsBuiltAndUploaded) {
    Reference<VertexBuffer> vb(new VertexBuffer());
    vb->setPositions(shorts(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 1, nullptr);
    Reference<VertexArray> colors = bytes(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    vb->colors = colors;
    vb->updateBuffer(g3d.get(), nullptr, true);
    // A mark in the positions shows whether they are built again.
    vb->glData[0].x = 12345;
    {
        GLRecorder recorder;
        vb->updateBuffer(g3d.get(), nullptr, true);
        // Nothing changed, so nothing is uploaded and the marked position must survive.
        EXPECT_EQ(recorder.count("glBufferData"), 0u) << recorder.listing();
        EXPECT_TRUE(recorder.redundantCalls().empty()) << recorder.listing();
    }
    colors->byteData[0] = 99;
    // The version is bumped by hand after the direct write to byteData; the unchanged update above
    // shows uploads follow the versions.
    ++colors->version;
    {
        GLRecorder recorder;
        vb->updateBuffer(g3d.get(), nullptr, true);
        EXPECT_EQ(recorder.count("glBufferData"), 1u) << recorder.listing();
    }
    // The colour was rebuilt and uploaded once, while the surviving mark shows the positions were
    // not built again.
    EXPECT_EQ(vb->glData[0].color[0], 99);
    EXPECT_EQ(vb->glData[0].x, 12345);
    // A new vertex count builds everything.
    vb->setPositions(shorts(4, 3, std::vector<int>(12, 1)), 1, nullptr);
    vb->colors = bytes(4, 4, std::vector<int>(16, 2));
    vb->updateBuffer(g3d.get(), nullptr, true);
    // Going from three to four vertices rebuilds everything: the mark is gone, and x holds the raw
    // short 1, with its scale of 1 left for the modelview.
    EXPECT_EQ(vb->builtVertexCount, 4);
    EXPECT_EQ(vb->glData[0].x, 1);
}

TEST_F(VertexBufferGLTest, SkinnedPositionsAndNormalsStayInClientMemory) {
    // One bone translated by (1, 0, 0) and turned 90 degrees about z; both vertices
    // follow it fully.
    Reference<Group> skeleton(new Group());
    Reference<Group> bone(new Group());
    skeleton->addChild(bone);
    Reference<VertexBuffer> vb(new VertexBuffer());
    // With scale 0.001 the positions are (1, 0, 0) and (0, 2, 0).
    vb->setPositions(shorts(2, 3, {1000, 0, 0, 0, 2000, 0}), 0.001f, nullptr);
    vb->normals = bytes(2, 3, {127, 0, 0, 0, 0, 127});
    vb->colors = bytes(2, 4, std::vector<int>(8, 7));
    Reference<SkinnedMesh> skinned(new SkinnedMesh());
    skinned->init(vb, nullptr, nullptr);
    skinned->setSkeleton(skeleton);
    // The bone gets weight 1 over the two vertices starting at 0, so both follow it fully.
    skinned->addTransform(bone, 1, 0, 2);
    bone->setTranslation(1, 0, 0);
    bone->setOrientation(90, 0, 0, 1);

    GLRecorder recorder;
    vb->updateBuffer(g3d.get(), skinned.get(), true);
    // (1, 0, 0) turns to (0, 1, 0) and moves to (1, 1, 0); (0, 2, 0) to (-1, 0, 0).
    const double expected[2][3] = {{1, 1, 0}, {-1, 0, 0}};
    // Skinned positions come out as 16.16 fixed point with the scale already applied, hence the
    // division by 65536 and no glMultMatrixf below.
    const std::int32_t* xyz[2] = {&vb->glData[0].x, &vb->glData[1].x};
    for (int v = 0; v < 2; ++v)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(xyz[v][c] / 65536.0, expected[v][c], 0.002) << v << ", " << c;
    // Normals turned with the bone, at length 127: (1, 0, 0) -> (0, 127, 0).
    EXPECT_NEAR(vb->glData[0].normal[0], 0, 1);
    EXPECT_NEAR(vb->glData[0].normal[1], 127, 1);
    // (0, 0, 127) lies on the turning axis, so it stays exact.
    EXPECT_EQ(vb->glData[1].normal[2], 127);
    void* pointer = nullptr;
    // Positions are read from glData in client memory with no buffer bound for them, while colours
    // still come from the buffer object.
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<void*>(vb->glData));
    GLint binding = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BUFFER_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    glGetIntegerv(GL_COLOR_ARRAY_BUFFER_BINDING, &binding);
    EXPECT_EQ(binding, static_cast<GLint>(vb->bufferName));
    EXPECT_EQ(recorder.count("glMultMatrixf"), 0u);
    EXPECT_TRUE(recorder.redundantCalls().empty()) << recorder.listing();

    // Rendering bumps the versions: the skin is computed again, the buffer object
    // (colours only) is not uploaded again.
    ++vb->positions->version;
    ++vb->normals->version;
    bone->setOrientation(0, 0, 0, 1);
    recorder.clear();
    vb->updateBuffer(g3d.get(), skinned.get(), true);
    EXPECT_EQ(recorder.count("glBufferData"), 0u) << recorder.listing();
    // With the turn undone, (1, 0, 0) is only moved to (2, 0, 0), so a new skin was computed
    // although nothing was uploaded.
    EXPECT_NEAR(vb->glData[0].x / 65536.0, 2.0, 0.002);
}

// A look shows some of a mesh's alternative submeshes: only their vertices are skinned
// (the others keep what they held), and they come out as a skinning of every vertex
// gives them.
TEST_F(VertexBufferGLTest, OnlyTheDrawnSubmeshesVerticesAreSkinned) {
    Reference<Group> skeleton(new Group());
    Reference<Group> bone(new Group());
    skeleton->addChild(bone);
    Reference<VertexBuffer> vb(new VertexBuffer());
    std::vector<int> coordinates;
    for (int v = 0; v < 9; ++v)
        coordinates.insert(coordinates.end(), {100 * v, 50 * v, 7});
    // Vertex v sits at (100v, 50v, 7) x 0.01 = (v, 0.5v, 0.07).
    vb->setPositions(shorts(9, 3, coordinates), 0.01f, nullptr);
    // Submesh k is one strip over vertices 3k .. 3k + 2.
    auto submeshes = Mesh::IndexBuffers::create(3);
    for (int k = 0; k < 3; ++k)
        submeshes[k] =
            new TriangleStripArray(krox::test::ints({3 * k + 2, 3 * k, 3 * k + 1}), krox::test::ints({3}));
    Reference<SkinnedMesh> skinned(new SkinnedMesh());
    // The appearance slots start empty; only submeshes given an appearance below are drawn.
    skinned->init(vb, submeshes, Mesh::Appearances::create(3));
    skinned->setSkeleton(skeleton);
    skinned->addTransform(bone, 1, 0, 9);
    bone->setTranslation(1, 2, 3);
    Reference<Transform> identity(new Transform());
    // render needs a camera; the identity transform keeps world and camera space the same.
    g3d->setCamera(new Camera(), identity);

    // Submeshes 0 and 2 are drawn. Vertices 3 to 5 belong only to submesh 1, so they are left out
    // of this render.
    skinned->setAppearance(0, new Appearance());
    skinned->setAppearance(2, new Appearance());
    g3d->render(skinned, identity);
    ASSERT_NE(vb->glData, nullptr);
    // What skinning every vertex gives, with the bone matrices of that render.
    std::vector<InterleavedVertex> every(9);
    // every is skinned directly over all nine vertices and serves as the reference for glData.
    VertexBuffer::skinVertices(*skinned, *vb->positions, nullptr, 9, every.data());
    // Vertex 4 is (4, 2, 0.07); moved by (1, 2, 3) it has x 5 and y 4.
    EXPECT_NEAR(every[4].x / 65536.0, 5.0, 0.01); // (4, 2, 0.07) moved by (1, 2, 3)
    EXPECT_NEAR(every[4].y / 65536.0, 4.0, 0.01);
    auto same = [&](int v) {
        return vb->glData[v].x == every[std::size_t(v)].x && vb->glData[v].y == every[std::size_t(v)].y &&
               vb->glData[v].z == every[std::size_t(v)].z;
    };
    for (int v = 0; v < 9; ++v) {
        const bool drawn = v < 3 || v >= 6;
        EXPECT_EQ(same(v), drawn) << v;
        if (!drawn) {
            // Vertices that were not skinned keep their initial zero.
            EXPECT_EQ(vb->glData[v].x, 0) << v;
        }
    }
    // All three drawn: the middle ones too.
    skinned->setAppearance(1, new Appearance());
    g3d->render(skinned, identity);
    for (int v = 0; v < 9; ++v)
        EXPECT_TRUE(same(v)) << v;
}

} // namespace

// The test scenes drawn by both rendering paths at 480 x 320, each path loading the
// scene itself (images keep the layout of the path that read them), compared:
// - the silhouettes (pixels other than the clear colour) agree on at least 99.5 % of
//   the frame;
// - pixels more than one pixel away from an edge of the GL frame (a silhouette edge or
//   a texture-cell border: a neighbour differing by more than 24 in a channel) agree
//   within 8 per channel on at least 99 % and none differs by more than 32.
// The paths differ by design at edges (no sub-pixel correction, spans from floor(x),
// division by 256, 16-pixel perspective segments). The measured agreement is printed;
// on a failure (or with KROX_PATHS_WRITE=1) both frames and their difference are
// written to build/paths/.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/World.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "support/M3GFixtures.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TestScenes.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using namespace javax::microedition::m3g;
namespace scenes = bundle::scenes;

namespace {

using krox::test::kHeight;
using krox::test::kWidth;

Reference<World> loadWorld(const bundle::m3g::File& scene) {
    std::vector<std::uint8_t> bytes = bundle::m3g::write(scene);
    Loader::ObjectArray roots = krox::test::loadFile(bytes);
    EXPECT_TRUE(roots) << Loader::errorMessage();
    for (std::int32_t i = 0; roots && i < roots->length; ++i)
        if (roots[i]->instanceOf(World::CLASS_ID))
            return static_cast<World*>(roots[i].get());
    return nullptr;
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

struct Comparison {
    double silhouette = 0; // fraction of pixels whose silhouette agrees
    double interior = 0;   // fraction of compared interior pixels within 8
    int worst = 0;         // largest interior channel difference
    int compared = 0;
};

Comparison compare(const host::Frame& gl, const host::Frame& soft, std::uint32_t clear) {
    Comparison c;
    const int n = kWidth * kHeight;
    auto at = [](const host::Frame& f, int x, int y) { return f.pixel(x, y) & 0xFFFFFF; };
    int silhouetteAgrees = 0;
    std::vector<std::uint8_t> edge(std::size_t(n), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inGL = channelDifference(at(gl, x, y), clear) > 2;
            const bool inSoft = channelDifference(at(soft, x, y), clear) > 2;
            silhouetteAgrees += inGL == inSoft;
            const std::uint32_t p = at(gl, x, y);
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight &&
                    channelDifference(p, at(gl, nx, ny)) > 24)
                    edge[std::size_t(y * kWidth + x)] = 1;
            }
        }
    c.silhouette = double(silhouetteAgrees) / n;
    int within = 0;
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x) {
            bool nearEdge = false;
            for (int dy = -1; dy <= 1 && !nearEdge; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    nearEdge = nearEdge || edge[std::size_t((y + dy) * kWidth + x + dx)];
            if (nearEdge)
                continue;
            const int d = channelDifference(at(gl, x, y), at(soft, x, y));
            ++c.compared;
            within += d <= 8;
            c.worst = std::max(c.worst, d);
        }
    c.interior = c.compared ? double(within) / c.compared : 1;
    return c;
}

class PathsAgreeGLTest : public krox::test::SurfaceGLTest {
protected:
    // Renders the scene on the OpenGL ES path, then on the software path, after
    // `prepare` has set up each path's own copy of it.
    void check(const std::string& name, const bundle::m3g::File& scene,
               const std::function<void(World&)>& prepare = {}) {
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        // OpenGL ES path.
        Reference<World> world = loadWorld(scene);
        ASSERT_TRUE(world);
        if (prepare)
            prepare(*world);
        const std::uint32_t clear = std::uint32_t(world->getBackground()->getColor()) & 0xFFFFFF;
        surface->setClip(0, 0, kWidth, kHeight);
        g3d->bindTarget(surface, true, 0);
        g3d->render(world);
        g3d->releaseTarget();
        const host::Frame gl = frame();

        // Software path: no surface while the scene loads and renders.
        OpenGL* saved = OpenGL::instance;
        OpenGL::instance = nullptr;
        host::Frame soft;
        {
            Reference<World> copy = loadWorld(scene);
            if (copy && prepare)
                prepare(*copy);
            std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
            Reference<Graphics> graphics(new Graphics(pixels.data(), kWidth, kHeight, 24, false));
            if (copy) {
                g3d->bindTarget(graphics, true, 0);
                g3d->render(copy);
                g3d->releaseTarget();
            }
            soft.width = kWidth;
            soft.height = kHeight;
            for (std::uint32_t p : pixels)
                soft.rgba.insert(soft.rgba.end(),
                                 {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xFF});
        }
        OpenGL::instance = saved;

        const Comparison c = compare(gl, soft, clear);
        std::printf("[ paths    ] %s: silhouette %.3f %%, interior within 8: %.3f %% of %d, worst %d\n",
                    name.c_str(), 100 * c.silhouette, 100 * c.interior, c.compared, c.worst);
        const bool ok = c.silhouette >= 0.995 && c.interior >= 0.99 && c.worst <= 32;
        EXPECT_GE(c.silhouette, 0.995) << name;
        EXPECT_GE(c.interior, 0.99) << name;
        EXPECT_LE(c.worst, 32) << name;
        if (!ok || std::getenv("KROX_PATHS_WRITE")) {
            const std::filesystem::path dir = std::filesystem::path(KROX_BINARY_DIR) / "paths";
            std::filesystem::create_directories(dir);
            host::Frame diff = gl;
            for (std::size_t i = 0; i < diff.rgba.size(); ++i)
                if (i % 4 != 3)
                    diff.rgba[i] =
                        std::uint8_t(std::min(255, 4 * std::abs(int(gl.rgba[i]) - int(soft.rgba[i]))));
            gl.writePng((dir / (name + "-gl.png")).string());
            soft.writePng((dir / (name + "-software.png")).string());
            diff.writePng((dir / (name + "-diff.png")).string());
            std::printf("[ paths    ] frames written to %s\n", dir.string().c_str());
        }
    }
};

// With perspective correction, which the GL path always applies; the software path
// interpolates texture coordinates affinely without it, which moves the cells of
// large faces by several pixels.
TEST_F(PathsAgreeGLTest, Cube) {
    check("cube", scenes::cubeScene(), [](World& w) {
        static_cast<PolygonMode*>(w.find(std::int32_t(scenes::cube::kPolygonMode)).get())
            ->setPerspectiveCorrectionEnable(true);
    });
}

TEST_F(PathsAgreeGLTest, ArmAtThreeTimes) {
    for (int time : {0, 250, 750})
        check("arm-" + std::to_string(time) + "ms", scenes::armScene(),
              [time](World& w) { w.animate(time); });
}

// The background image alone (the GL path draws no sprites): REPEAT across and
// BORDER down as the scene has it, then BORDER both ways.
TEST_F(PathsAgreeGLTest, SpriteSceneBackground) {
    auto withoutSprites = [](World& w) {
        for (std::uint32_t id : {scenes::sprite::kScaled, scenes::sprite::kUnscaled,
                                 scenes::sprite::kMirroredY, scenes::sprite::kMirroredBoth})
            static_cast<Node*>(w.find(std::int32_t(id)).get())->setRenderingEnable(false);
    };
    check("sprite-background-repeat", scenes::spriteScene(), withoutSprites);
    check("sprite-background-border", scenes::spriteScene(), [&](World& w) {
        withoutSprites(w);
        w.getBackground()->imageModeX = Background::BORDER;
        w.getBackground()->cropX = -4;
        w.getBackground()->cropWidth = 40;
    });
}

// A World with a perspective camera at the origin (60 degrees, 1.5, near 1, far 100)
// looking down -z and one triangle of the given points (thousandths), drawn from both
// sides in a flat colour.
bundle::m3g::File triangleScene(const std::vector<std::array<int, 3>>& points) {
    namespace m3g = bundle::m3g;
    m3g::File f;
    m3g::Background background;
    background.backgroundColor = 0xFF102030;
    const m3g::Index bg = f.add(background);
    m3g::Camera camera;
    camera.projectionType = m3g::PERSPECTIVE;
    camera.fovy = 60;
    camera.aspectRatio = 1.5f;
    camera.near = 1;
    camera.far = 100;
    const m3g::Index eye = f.add(camera);
    m3g::VertexArray positions;
    for (const auto& p : points)
        for (int c : p)
            positions.values.push_back(static_cast<std::int16_t>(c));
    m3g::VertexBuffer vb;
    vb.positions = f.add(positions);
    vb.positionScale = 0.001f;
    vb.defaultColor = 0xFFE0A040;
    const m3g::Index buffer = f.add(vb);
    m3g::TriangleStripArray strip;
    strip.encoding = 0;
    strip.stripLengths = {3};
    const m3g::Index strips = f.add(strip);
    m3g::PolygonMode both;
    both.culling = m3g::CULL_NONE;
    m3g::Appearance look;
    look.polygonMode = f.add(both);
    m3g::Mesh mesh;
    mesh.vertexBuffer = buffer;
    mesh.submeshes = {{strips, f.add(look)}};
    const m3g::Index triangle = f.add(mesh);
    m3g::World world;
    world.children = {eye, triangle};
    world.activeCamera = eye;
    world.background = bg;
    f.add(world);
    return f;
}

// One vertex behind the camera: the near plane cuts the triangle into a quadrilateral.
TEST_F(PathsAgreeGLTest, TriangleCrossingTheNearPlane) {
    check("near-plane", triangleScene({{-3000, -2000, -5000}, {3000, -2000, -5000}, {0, 500, 2000}}));
}

// Vertices at pixel x -5, 600 and 700 (at the top, bottom and middle of the frame):
// two beyond the right edge, one just beyond the left.
TEST_F(PathsAgreeGLTest, TriangleSpanningTheScreen) {
    check("spanning", triangleScene({{-2652, 1386, -3000}, {3897, -1386, -3000}, {4979, 0, -3000}}));
}

} // namespace

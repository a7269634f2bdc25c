// The built bundle's arena drawn on the OpenGL ES path: stage.m3g and stage-alpha.m3g
// loaded through Loader::load, textured per venue with the stage and stage-alpha
// textures assembled from stage.tex by the game's piece decoder (the appearances as the
// stage loader makes them), the submeshes of each venue and shot shown by the venue's
// and the shot's masks, and each venue 0-6 rendered from cameras placed as the match
// shot and entrance shots 2, 7 and 9 place theirs (no wrestlers drawn). Check: from the
// farthest match camera (the wrestlers at opposite barriers, distance factor 400) and
// from the usual one (both at their starting places), the ring's centre shows the ring
// canvas.
//
// The sheet (a row per venue; the match shot, its far form, shots 2, 7 and 9, each at
// half size) is kept as content/arena-sheet.png under $KROX_KEEP_FRAMES, each frame at
// full size as content/arena/venue<v>-<shot>.png.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BundleTestFiles.h"
#include "defaultpkg/content/TexDecoder.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "support/M3GFixtures.h"
#include "support/SampleGameGLTest.h"
#include "tools/bundle/Stage.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace {

using krox::test::kHeight;
using krox::test::kWidth;
using krox::test::readBundleFile;

constexpr std::uint32_t kCanvas = 0xD6D2C8; // data/tex/stage.txt's ring canvas
constexpr float kRingTop = 1.222f;

struct Vec3 {
    float x, y, z;
};
Vec3 minus(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 unit(Vec3 a) {
    float n = std::sqrt(dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

// A camera as a shot places it: position, look-at point (world units = camera units x
// 0.01) and vertical field of view; the stage's and the stage alpha's shot masks.
struct Shot {
    const char* name;
    Vec3 eye, at;
    float fov;
    std::uint32_t stageParts, alphaParts;
};

// The match shot for the player at (px, py) and the opponent at (ox, oy) in match
// units, both standing `height` high, with `factor` as cameraDistFactor (the framing of
// the match shot, with its height settled).
Shot matchShot(const char* name, int px, int py, int ox, int oy, int height, int factor) {
    auto extra = [&](int x, int y) {
        return height == 0 && y < 0 && std::abs(x) < 34816 ? (y + 79872) / 100 : 0;
    };
    const int d = std::max(std::abs(((px - ox) * factor) >> 8), 35000);
    const float x = float(px * 7 / 850), z = float((d + std::max(py, oy)) * 7 / 1000 + 333);
    const float y =
        float(height * 7 / 1000 + std::abs(px - ox) / 500 + std::max(extra(px, py), extra(ox, oy)) + 300);
    const Vec3 at{float(((px + ox) >> 1) * 7 / 1000), float(height * 7 / 1000 + 100),
                  float(((py + oy) >> 1) * 7 / 1000)};
    return {name, {x * 0.01f, y * 0.01f, z * 0.01f}, {at.x * 0.01f, at.y * 0.01f, at.z * 0.01f}, 40, 3586,
            64};
}

std::vector<Shot> shots() {
    return {
        // Both wrestlers at their starting places in the ring.
        matchShot("match", -15872, 0, 15872, 0, 15872, 256),
        // At opposite barriers, zoomed out all the way.
        matchShot("match-far", -79872, 0, 79872, 0, 0, 400),
        // Shot 2 half-way through the walk down the entrance (intro progress 512).
        {"shot2", {-7.90f, 6.31f, 6.30f}, {-19.16f, 6.01f, -2.74f}, 60, 2940, 62},
        // Shot 7 after 150 frames.
        {"shot7", {14.99f, 15.23f, 20.40f}, {-10.65f, 2.52f, 0.63f}, 50, 3070, 318},
        // Shot 9 in the pose (state 7).
        {"shot9", {4.44f, 5.78f, 0.02f}, {-15.46f, 3.56f, 0.0f}, 45, 380, 574},
    };
}

class ArenaSheetGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        stage = load("stage.m3g", bundle::stage::kStageSubmeshes);
        alpha = load("stage-alpha.m3g", bundle::stage::kStageAlphaSubmeshes);
        ASSERT_TRUE(stage && alpha);
        tex = readBundleFile("stage.tex");
        ASSERT_FALSE(tex.empty());
        camera = new Camera();
        background = new Background();
        background->setColor(0x0F100F);
    }

    Reference<Mesh> load(const std::string& name, int submeshes) {
        Loader::ObjectArray roots = krox::test::loadFile(readBundleFile(name));
        EXPECT_TRUE(roots) << name << ": " << Loader::errorMessage();
        if (!roots)
            return nullptr;
        EXPECT_EQ(roots->length, 1) << name;
        EXPECT_TRUE(roots[0]->instanceOf(Mesh::CLASS_ID)) << name;
        EXPECT_EQ(roots[0]->getUserID(), 10) << name;
        auto* mesh = static_cast<Mesh*>(roots[0].get());
        EXPECT_EQ(mesh->getSubmeshCount(), submeshes) << name;
        return mesh;
    }

    // A 512 x 512 texture of the pieces, RGB or RGBA (cleared to transparent black).
    Reference<Texture2D> texture(const std::vector<int>& pieces, bool rgba) {
        const std::size_t bytes = 512u * 512u * (rgba ? 4u : 3u);
        auto pixels = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes));
        defaultpkg::TexturePieceFile file(tex.data(), tex.size());
        defaultpkg::TextureTarget target{reinterpret_cast<std::uint8_t*>(pixels->elements), bytes, 512, rgba};
        for (int piece : pieces)
            file.draw(piece, -1, target);
        Reference<Texture2D> t =
            new Texture2D(new Image2D(rgba ? Image2D::RGBA : Image2D::RGB, 512, 512, pixels));
        t->setBlending(Texture2D::FUNC_REPLACE);
        t->setFiltering(rgba ? Texture2D::FILTER_NEAREST : Texture2D::FILTER_BASE_LEVEL,
                        Texture2D::FILTER_LINEAR);
        return t;
    }

    // The appearances the stage loader gives the venue's two textures.
    void dress(int venue) {
        const bundle::stage::Venue& v = bundle::stage::venues()[static_cast<std::size_t>(venue)];
        stageApp = new Appearance();
        stageApp->setTexture(0, texture(v.stagePieces, false));
        Reference<PolygonMode> perspective = new PolygonMode();
        perspective->setPerspectiveCorrectionEnable(true);
        stageApp->setPolygonMode(perspective);
        Reference<CompositingMode> replace = new CompositingMode();
        replace->setBlending(CompositingMode::REPLACE);
        stageApp->setCompositingMode(replace);
        alphaApp = new Appearance();
        alphaApp->setTexture(0, texture(v.alphaPieces, true));
        Reference<CompositingMode> tested = new CompositingMode();
        tested->setBlending(CompositingMode::REPLACE);
        tested->setAlphaThreshold(0.5f);
        alphaApp->setCompositingMode(tested);
        Reference<PolygonMode> bothSides = new PolygonMode();
        bothSides->setCulling(PolygonMode::CULL_NONE);
        alphaApp->setPolygonMode(bothSides);
        stageMask = v.stageMask;
        alphaMask = v.alphaMask;
    }

    // The camera-to-world matrix of a look-at camera (as the game's lookAt builds it).
    static std::array<float, 16> lookAt(const Shot& s) {
        const Vec3 f = unit(minus(s.at, s.eye)), side = unit(cross(f, {0, 1, 0})), up = cross(side, f);
        return {side.x, up.x, -f.x, s.eye.x, side.y, up.y, -f.y, s.eye.y,
                side.z, up.z, -f.z, s.eye.z, 0,      0,    0,    1};
    }

    // Where a world point lands on the screen in a shot.
    static bool project(const Shot& s, Vec3 p, int& x, int& y) {
        const Vec3 f = unit(minus(s.at, s.eye)), side = unit(cross(f, {0, 1, 0})), up = cross(side, f);
        const Vec3 d = minus(p, s.eye);
        const float depth = dot(d, f);
        if (depth <= 0)
            return false;
        const float scale = float(kHeight / 2) / std::tan(s.fov * 3.14159265f / 360.0f) / depth;
        x = static_cast<int>(std::lround(kWidth / 2.0f + dot(d, side) * scale));
        y = static_cast<int>(std::lround(kHeight / 2.0f - dot(d, up) * scale));
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
    }

    host::Frame render(const Shot& s) {
        for (std::int32_t k = 0; k < stage->getSubmeshCount(); ++k)
            stage->setAppearance(k, (s.stageParts & stageMask) >> (k + 1) & 1 ? stageApp : nullptr);
        for (std::int32_t k = 0; k < alpha->getSubmeshCount(); ++k)
            alpha->setAppearance(k, (s.alphaParts & alphaMask) >> (k + 1) & 1 ? alphaApp : nullptr);
        camera->setPerspective(s.fov, 1.5f, 1.0f, 1000.0f);
        Reference<Transform> eye = new Transform();
        const std::array<float, 16> m = lookAt(s);
        eye->set(m.data());
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        surface->setClip(0, 0, kWidth, kHeight);
        g3d->bindTarget(surface, true, 0);
        g3d->clear(background);
        g3d->setCamera(camera, eye);
        g3d->render(stage, new Transform());
        g3d->render(alpha, new Transform());
        g3d->releaseTarget();
        return frame();
    }

    Reference<Mesh> stage, alpha;
    Reference<Appearance> stageApp, alphaApp;
    std::uint32_t stageMask = 0, alphaMask = 0;
    Reference<Camera> camera;
    Reference<Background> background;
    std::vector<std::uint8_t> tex;
};

TEST_F(ArenaSheetGLTest, EveryVenueFromTheMatchAndEntranceShots) {
    const std::vector<Shot> all = shots();
    constexpr int kCellWidth = kWidth / 2, kCellHeight = kHeight / 2;
    host::Frame sheet;
    sheet.width = kCellWidth * static_cast<int>(all.size());
    sheet.height = kCellHeight * 7;
    sheet.rgba.assign(std::size_t(sheet.width) * sheet.height * 4, 0xFF);
    const char* keep = std::getenv("KROX_KEEP_FRAMES");
    const std::filesystem::path out =
        keep ? std::filesystem::path(keep) / "content" : std::filesystem::path();
    if (keep)
        std::filesystem::create_directories(out / "arena");

    for (int venue = 0; venue < 7; ++venue) {
        dress(venue);
        for (std::size_t s = 0; s < all.size(); ++s) {
            SCOPED_TRACE("venue " + std::to_string(venue) + ", " + all[s].name);
            const host::Frame f = render(all[s]);
            if (s < 2) {
                int x = 0, y = 0;
                ASSERT_TRUE(project(all[s], {0, kRingTop, 0}, x, y));
                EXPECT_TRUE(near(f, x, y, kCanvas, 6)) << "the ring's centre is hidden";
            }
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x) {
                    const std::uint32_t p = f.pixel(2 * x, 2 * y);
                    std::uint8_t* to =
                        &sheet
                             .rgba[(std::size_t(venue * kCellHeight + y) * sheet.width + s * kCellWidth + x) *
                                   4];
                    to[0] = std::uint8_t(p >> 16), to[1] = std::uint8_t(p >> 8), to[2] = std::uint8_t(p);
                }
            if (keep) {
                EXPECT_TRUE(f.writePng(
                    (out / "arena" / ("venue" + std::to_string(venue) + "-" + all[s].name + ".png"))
                        .string()));
            }
        }
    }
    if (keep) {
        EXPECT_TRUE(sheet.writePng((out / "arena-sheet.png").string()));
    }
}

} // namespace

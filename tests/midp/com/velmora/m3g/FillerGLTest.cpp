// Untextured triangles against Mesa's OpenGL ES 1.1 on the headless context: the same
// scenes, flat (GL_FLAT, the last vertex's colour) and smooth, with depth tested by
// GL_GEQUAL after clearing to 0. Edge conventions differ, so coverage must agree on
// 99 % of the pixels and colours within 2 per channel away from the edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FillerCanvas.h"
#include "com/velmora/m3g/FillerCore.h"
#include "support/FillerTextures.h"
#include "support/GLFillTarget.h"
#include "support/HeadlessGL.h"

using com::velmora::m3g::Filler;
using krox::test::FillCanvas;
using krox::test::fillVertex;
using krox::test::FillVertex;
using krox::test::GLFillTarget;
using krox::test::GLFillVertex;

namespace {

constexpr int kW = 160, kH = 120;
constexpr std::uint32_t kClear = 0xFF000000;

struct Scene {
    const char* name;
    std::vector<FillVertex> vertices; // three per triangle, drawn in order
};

// Colours change by at most about half a step per pixel: the rasteriser's
// middle-row width rounds away from zero, its spans start without sub-pixel
// correction and its channels truncate, which together cost up to about two gradient
// steps plus one against an exact interpolation rounded to nearest.
std::vector<Scene> scenes() {
    // Depth sources: smaller w is nearer.
    return {
        {"one_large",
         {fillVertex(10, 8, 0xFF5080A0, 8192), fillVertex(150, 30, 0xC090A060, 8192),
          fillVertex(40, 112, 0x90607090, 8192)}},
        {"far_then_near",
         {fillVertex(5, 5, 0xFF507090, 40000), fillVertex(120, 10, 0xFF709050, 40000),
          fillVertex(20, 100, 0xFF907050, 40000), fillVertex(60, 30, 0xFFB0B0B0, 8192),
          fillVertex(155, 60, 0xFF8080A0, 8192), fillVertex(70, 115, 0xFFA08080, 8192)}},
        {"near_then_far",
         {fillVertex(60, 30, 0xFFB0B0B0, 8192), fillVertex(155, 60, 0xFF8080A0, 8192),
          fillVertex(70, 115, 0xFFA08080, 8192), fillVertex(5, 5, 0xFF507090, 40000),
          fillVertex(120, 10, 0xFF709050, 40000), fillVertex(20, 100, 0xFF907050, 40000)}},
        {"fan",
         {fillVertex(80, 60, 0xFFA0A0A0, 9000), fillVertex(0, 0, 0xFFA07070, 9000),
          fillVertex(160, 0, 0xFF70A070, 9000), fillVertex(80, 60, 0xFFA0A0A0, 12000),
          fillVertex(160, 120, 0xFF7070A0, 12000), fillVertex(0, 120, 0xFFA0A070, 12000)}},
    };
}

class FillerAgainstGL : public krox::test::GLTest {};

// Ours on the left, Mesa's on the right, kept when KROX_KEEP_FRAMES names a folder or
// (in the test temporary folder) when the test failed, whose message then names it.
void keepSideBySide(const std::string& name, FillCanvas& ours, const std::vector<std::uint32_t>& theirs) {
    std::vector<std::uint32_t> side(static_cast<std::size_t>(kW * 2 * kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            side[static_cast<std::size_t>(y * 2 * kW + x)] = ours.pixel(x, y);
            side[static_cast<std::size_t>(y * 2 * kW + kW + x)] =
                theirs[static_cast<std::size_t>(y * kW + x)];
        }
    const bool failed = ::testing::Test::HasFailure();
    const std::string path = krox::test::keepFrame("filler_vs_gl_" + name, side, kW * 2, failed);
    if (!path.empty() && failed)
        ADD_FAILURE() << "ours left, Mesa right: " << path;
}

// True when (x, y) is at least two pixels inside every triangle that covers any pixel
// near it, judged on the rasteriser's own coverage of each triangle alone.
std::vector<bool> interior(const Scene& scene) {
    std::vector<bool> inside(kW * kH, true);
    for (std::size_t i = 0; i + 2 < scene.vertices.size(); i += 3) {
        FillCanvas alone(kW, kH, kClear);
        alone.fillPolygon(scene.vertices[i], scene.vertices[i + 1], scene.vertices[i + 2], Filler::FILL_STORE,
                          0xFFFFFFFF);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool all = true, any = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        const bool covered =
                            nx >= 0 && ny >= 0 && nx < kW && ny < kH && alone.pixel(nx, ny) != kClear;
                        all = all && covered;
                        any = any || covered;
                    }
                if (any && !all)
                    inside[static_cast<std::size_t>(y * kW + x)] = false;
            }
    }
    return inside;
}

TEST_F(FillerAgainstGL, FlatAndSmoothTrianglesWithDepthMatchMesa) {
    GLFillTarget gl;
    std::string error;
    ASSERT_TRUE(gl.create(kW, kH, &error)) << error;
    for (const Scene& scene : scenes())
        for (bool smooth : {false, true}) {
            const unsigned int flags = Filler::FILL_STORE | Filler::FILL_DEPTH_TEST |
                                       Filler::FILL_DEPTH_STORE | (smooth ? Filler::FILL_GOURAUD : 0u);
            FillCanvas ours(kW, kH, kClear, 0);
            std::vector<GLFillVertex> glv;
            for (std::size_t i = 0; i + 2 < scene.vertices.size(); i += 3) {
                const FillVertex* v = &scene.vertices[i];
                ours.fillPolygon(v[0], v[1], v[2], flags,
                                 static_cast<std::uint32_t>(v[2][FillVertex::color]));
                for (int k = 0; k < 3; ++k)
                    glv.push_back(
                        GLFillTarget::vertex(v[k], com::velmora::m3g::fill::polygonDepth(v[k], 0, 0)));
            }
            gl.clear(kClear);
            gl.setState(true, smooth);
            gl.draw(glv);
            const std::vector<std::uint32_t> theirs = gl.read();
            ASSERT_TRUE(ours.canariesIntact());

            const std::vector<bool> inside = interior(scene);
            int agree = 0, compared = 0, worst = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const std::uint32_t a = ours.pixel(x, y),
                                        b = theirs[static_cast<std::size_t>(y * kW + x)];
                    agree += (a != kClear) == (b != kClear);
                    if (!inside[static_cast<std::size_t>(y * kW + x)] || a == kClear)
                        continue;
                    ++compared;
                    for (int shift = 0; shift <= 24; shift += 8)
                        worst =
                            std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                }
            const std::string what = std::string(scene.name) + (smooth ? " smooth" : " flat");
            EXPECT_GE(agree, kW * kH * 99 / 100) << what;
            EXPECT_GT(compared, kW * kH / 4) << what;
            EXPECT_LE(worst, 2) << what;
            RecordProperty(what + " coverage agreement", agree);
            RecordProperty(what + " worst channel difference", worst);
            keepSideBySide(std::string(scene.name) + (smooth ? "_smooth" : "_flat"), ours, theirs);
        }
}

// A perspective floor textured with GL_NEAREST through REPLACE, magnified (at most
// about one texel per pixel): every texel codes its column and row, and away from the
// edges ours and Mesa's agree within one texel on each axis (the segment
// interpolation and the pixel-centre conventions differ).
TEST_F(FillerAgainstGL, PerspectiveTexturedQuadSamplesTheSameTexels) {
    constexpr int kSize = 32;
    auto texel = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 8) << 16 |
               static_cast<std::uint32_t>(y * 8) << 8 | static_cast<std::uint32_t>(((x + y) & 1) * 0xFF);
    };
    krox::test::FillTexture texture(kSize, kSize, texel);
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            texels.push_back(texel(x, y));

    // A floor seen in perspective: the far edge (w = 12) a third as wide as the near
    // one (w = 4), texture coordinates from 0 to 1 on both axes.
    const FillVertex a = krox::test::texVertex(53.5, 40.25, 0, 0, 4096 * 12),
                     b = krox::test::texVertex(106.5, 40.25, 1, 0, 4096 * 12),
                     c = krox::test::texVertex(0, 119.75, 0, 1, 4096 * 4),
                     d = krox::test::texVertex(160, 119.75, 1, 1, 4096 * 4);
    const Scene scene{"floor", {a, b, c, b, d, c}};
    GLFillTarget gl;
    std::string error;
    ASSERT_TRUE(gl.create(kW, kH, &error)) << error;
    FillCanvas ours(kW, kH, kClear, 0);
    std::vector<GLFillVertex> glv;
    for (std::size_t i = 0; i < scene.vertices.size(); i += 3) {
        const FillVertex* v = &scene.vertices[i];
        ours.fillReplace(v[0], v[1], v[2], Filler::FILL_STORE | Filler::FILL_PERSPECTIVE, texture.slots);
        for (int k = 0; k < 3; ++k)
            glv.push_back(
                GLFillTarget::vertex(v[k], com::velmora::m3g::fill::polygonDepth(v[k], 0, 0), true));
    }
    gl.clear(kClear);
    gl.setState(false, false);
    gl.setTexture({texels}, kSize, kSize, GL_REPLACE);
    gl.draw(glv, true);
    gl.clearTexture();
    const std::vector<std::uint32_t> theirs = gl.read();

    const std::vector<bool> inside = interior(scene);
    int compared = 0, worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t p = ours.pixel(x, y), q = theirs[static_cast<std::size_t>(y * kW + x)];
            if (!inside[static_cast<std::size_t>(y * kW + x)] || p == kClear)
                continue;
            ++compared;
            for (int shift : {16, 8}) {
                const int d = std::abs(int((p >> shift) & 0xFF) / 8 - int((q >> shift) & 0xFF) / 8);
                worst = std::max(worst, std::min(d, kSize - d));
            }
        }
    RecordProperty("worst texel difference", worst);
    EXPECT_GT(compared, kW * kH / 3);
    EXPECT_LE(worst, 1);
    keepSideBySide("textured_floor", ours, theirs);
}

} // namespace

// The surface's light: a soft round light on the 2D frame that boxes standing on the
// floor shadow. The game itself draws no light; the operation belongs to the surface's
// interface.
//
// A light at (x, y) and height z with a radius, over boxes of five ints each (x, y,
// height, width, length in y):
// 1. radius x radius counts as painted (the canvas's coverage), whatever follows;
// 2. a light inside a box at least as high as itself draws nothing;
// 3. the depth buffer is cleared (within the clip), and every box that overlaps the
//    light's square is written into it with its shadow: the box's floor rectangle and,
//    for each of its edges, the quad swept as the corners move away from the light by
//    radius / distance (16.16) of their distance to it, so the shadow reaches past the
//    light's rim. Only depth is written (blend GL_ZERO, GL_ONE);
// 4. the fan of 16 triangles (22.5 degree steps) is drawn blended and depth-tested,
//    the current colour at the centre fading to alpha 0 at the rim: shadowed pixels
//    fail the test and keep what was under them.
// Depth test, depth writes, the blend function and the depth range are set back to what
// the batch drawing expects; switches go through the GL cache.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"

using com::velmora::memory::ArrayReference;

namespace com::velmora::m3g {

namespace {

constexpr int kBoxInts = 5;
// Floats of one box and its shadow: the floor rectangle and four edge quads, two
// triangles each.
constexpr int kBoxFloats = 5 * 6 * 2;

struct Point {
    std::int64_t x, y;
};

// `p` moved away from the light (lx, ly) by radius / distance of its distance, in 16.16.
Point extruded(Point p, std::int64_t lx, std::int64_t ly, std::int64_t radius) {
    const std::int64_t dx = p.x - lx, dy = p.y - ly;
    const auto distance = static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance == 0)
        return p;
    const std::int64_t factor = (radius << 16) / distance;
    return {p.x + ((dx * factor) >> 16), p.y + ((dy * factor) >> 16)};
}

} // namespace

void OpenGL::drawLight(int x, int y, int z, int radius, ArrayReference<int> boxes, int count) {
    activate();
    const std::int64_t side = radius;
    coverRect(static_cast<std::int64_t>(x) + translateX - side / 2,
              static_cast<std::int64_t>(y) + translateY - side / 2, side, side);
    const int available = boxes ? std::min(count, boxes->length) : 0;
    for (int k = 0; k + kBoxInts <= available; k += kBoxInts) {
        const int bx = boxes[k], by = boxes[k + 1], height = boxes[k + 2], width = boxes[k + 3],
                  length = boxes[k + 4];
        if (x >= bx && x - bx < width && y >= by && y - by < length && height >= z)
            return; // the light is inside the box
    }
    if (radius <= 0)
        return;
    closeBatch(); // also loads a changed clip into the scissor, which bounds the clear
    if (viewRenderbuffer == 0)
        return;
    endRepeat();

    // Depth from here: cleared to the far end, boxes and shadows written nearer.
    glDepthRangef(0, 1);
    glClearDepthf(1);
    GL::setDepthMask(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    GL::setState(GL::kDepthTestState, true);

    // Boxes and shadows into depth only: untextured, one colour, blended to leave the
    // colour buffer as it is.
    GL::setTexture2D(false);
    setGLFlags(kTexturing, false);
    GL::setTexCoordArray(false);
    if (glFlags & kColorArray) {
        glDisableClientState(GL_COLOR_ARRAY);
        setGLFlags(kColorArray, false);
    }
    if (!(glFlags & kBlendEnabled)) {
        glEnable(GL_BLEND);
        setGLFlags(kBlendEnabled, true);
    }
    glBlendFunc(GL_ZERO, GL_ONE);
    GL::setVertexPointer(2, GL_FLOAT, 0, vertexArray);
    const std::int64_t lx = static_cast<std::int64_t>(x) + translateX;
    const std::int64_t ly = static_cast<std::int64_t>(y) + translateY;
    auto put = [this](Point p) {
        vertexArray[batchFloatCount++] = static_cast<float>(p.x);
        vertexArray[batchFloatCount++] = static_cast<float>(p.y);
    };
    auto quad = [&put](Point a, Point b, Point c, Point d) {
        put(a), put(b), put(c);
        put(c), put(d), put(a);
    };
    auto drawShadows = [this] {
        if (batchFloatCount > 0)
            glDrawArrays(GL_TRIANGLES, 0, batchFloatCount / 2);
        batchFloatCount = 0;
    };
    for (int k = 0; k + kBoxInts <= available; k += kBoxInts) {
        const std::int64_t bx = static_cast<std::int64_t>(boxes[k]) + translateX;
        const std::int64_t by = static_cast<std::int64_t>(boxes[k + 1]) + translateY;
        const std::int64_t width = boxes[k + 3], length = boxes[k + 4];
        // Only boxes on the light's square matter.
        if (width <= 0 || length <= 0 || bx >= lx + side || bx + width <= lx - side || by >= ly + side ||
            by + length <= ly - side)
            continue;
        if (batchFloatCount + kBoxFloats > kBatchFloats)
            drawShadows();
        const Point corners[4] = {{bx, by}, {bx + width, by}, {bx + width, by + length}, {bx, by + length}};
        quad(corners[0], corners[1], corners[2], corners[3]);
        for (int e = 0; e < 4; ++e) {
            const Point a = corners[e], b = corners[(e + 1) % 4];
            quad(a, b, extruded(b, lx, ly, side), extruded(a, lx, ly, side));
        }
    }
    drawShadows();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL::setDepthMask(false);

    // The fan: the current colour at the centre fading to nothing at the rim, drawn at
    // once while the depth test holds the shadows out.
    const float cx = static_cast<float>(lx), cy = static_cast<float>(ly);
    const std::uint32_t centre = static_cast<std::uint32_t>(color), rim = centre & 0x00FFFFFFu;
    prepareBuffer(GL_TRIANGLES, 0, 6 * 16, centre & rim, true, true);
    constexpr float kStep = 0.39269908f; // 22.5 degrees
    const auto r = static_cast<float>(radius);
    for (int k = 0; k < 16; ++k) {
        addVertexColor(centre);
        addVertex(cx, cy);
        addVertexColor(rim);
        addVertex(cx + r * std::cos(k * kStep), cy - r * std::sin(k * kStep));
        addVertexColor(rim);
        addVertex(cx + r * std::cos((k + 1) * kStep), cy - r * std::sin((k + 1) * kStep));
    }
    closeBatch();
    GL::setState(GL::kDepthTestState, false);
}

} // namespace com::velmora::m3g

// The surface's 2D drawing operations: each makes its surface the active one, counts
// the canvas pixels it paints, asks prepareBuffer for room and writes its vertices
// (in landscape canvas pixels, translated) at the end of the batch.
//
// Coverage counts area that is painted: fills, gradients, images, RGB blocks and
// strips of triangles. Lines, outlines and text count nothing.
//
// [SECTION] Helpers
// [SECTION] Lines, rectangles, triangles, gradients
// [SECTION] Arcs and rounded rectangles
// [SECTION] Strips
// [SECTION] Images and RGB data
//
// The light (drawLight) is in OpenGLLight.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/Checks.h"
#include "javax/microedition/lcdui/Image.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Image;

namespace com::velmora::m3g {

// [SECTION] Helpers

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRoundRectStep = 0.19634954085f;     // 11.25 degrees
constexpr float kAngleUnitsToRadians = 0.012271847f; // 512 units per turn

// v + 0.5 truncated to an integer, as every arc and rounded-rectangle point is placed;
// far-off values are held where an int can keep them.
float roundedCoordinate(float v) {
    // Adding 0.5 then truncating toward zero rounds non-negative values to the nearest integer:
    // 10.6 becomes 11.1, then 11. For negatives, -1.3 becomes -0.8, then 0.
    v += 0.5f;
    // The comparison is negated so that NaN, which fails every comparison, is also held at -2e9
    // instead of reaching the int conversion, which is undefined outside int's range.
    if (!(v > -2.0e9f))
        return -2.0e9f;
    if (v > 2.0e9f)
        return 2.0e9f;
    return static_cast<float>(static_cast<int>(v));
}

// Takes a signed colour as its 32-bit pattern, so -1 becomes 0xFFFFFFFF and later shifts and masks
// on it are unsigned.
std::uint32_t argb(int value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

// [SECTION] Lines, rectangles, triangles, gradients

void OpenGL::drawLine(int x1, int y1, int x2, int y2) {
    // Lines add no coverage, so a frame built only from lines and outlines never counts as
    // covering the canvas. The two endpoints take 4 floats of an untextured GL_LINES batch in the
    // current colour.
    activate();
    prepareBuffer(GL_LINES, 0, 4, argb(color), false, false);
    float tx = static_cast<float>(translateX), ty = static_cast<float>(translateY);
    addVertex(x1 + tx, y1 + ty);
    addVertex(x2 + tx, y2 + ty);
}

void OpenGL::drawRect(int x, int y, int w, int h) {
    // Only negative sizes are rejected; a zero width or height still draws a collapsed outline.
    if (w < 0 || h < 0)
        return;
    activate();
    // The four sides are separate GL_LINES segments: 4 segments of 2 points of 2 floats make the
    // 16 floats.
    prepareBuffer(GL_LINES, 0, 16, argb(color), false, false);
    // The translation is added in 64 bits, so x + translateX cannot overflow int before the
    // conversion to float.
    float l = static_cast<float>(static_cast<std::int64_t>(x) + translateX);
    float t = static_cast<float>(static_cast<std::int64_t>(y) + translateY);
    float r = l + w, b = t + h;
    addVertex(l, t);
    addVertex(l, b);
    addVertex(l, b);
    addVertex(r, b);
    addVertex(r, b);
    addVertex(r, t);
    addVertex(r, t);
    addVertex(l, t);
}

void OpenGL::fillRect(int x, int y, int w, int h) {
    // Unlike drawRect, an empty rectangle draws nothing and covers nothing.
    if (w <= 0 || h <= 0)
        return;
    activate();
    std::int64_t left = static_cast<std::int64_t>(x) + translateX,
                 top = static_cast<std::int64_t>(y) + translateY;
    // Coverage is counted on the translated rectangle before the batch is touched.
    coverRect(left, top, w, h);
    // Two triangles, (l,t)(l,b)(r,t) and (r,b)(l,b)(r,t), share the bottom-left to top-right
    // diagonal: 6 vertices make 12 floats.
    prepareBuffer(GL_TRIANGLES, 0, 12, argb(color), false, false);
    float l = static_cast<float>(left), t = static_cast<float>(top), r = l + w, b = t + h;
    addVertex(l, t);
    addVertex(l, b);
    addVertex(r, t);
    addVertex(r, b);
    addVertex(l, b);
    addVertex(r, t);
}

void OpenGL::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    activate();
    float tx = static_cast<float>(translateX), ty = static_cast<float>(translateY);
    const float points[6] = {x1 + tx, y1 + ty, x2 + tx, y2 + ty, x3 + tx, y3 + ty};
    // The translated points sit in one array, so the coverage mask and the batch get the same
    // coordinates. Coverage is then published to PresentCoverage.
    coverConvex(points, 3);
    updatePresentCoverage();
    prepareBuffer(GL_TRIANGLES, 0, 6, argb(color), false, false);
    for (int k = 0; k < 3; ++k)
        addVertex(points[2 * k], points[2 * k + 1]);
}

void OpenGL::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
    // The colour goes through setARGBColor, and the triangle is drawn with whatever that leaves in
    // `color`.
    setARGBColor(argbColor);
    fillTriangle(x1, y1, x2, y2, x3, y3);
}

void OpenGL::fillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int c1, int c2, int c3) {
    activate();
    float tx = static_cast<float>(translateX), ty = static_cast<float>(translateY);
    const float points[6] = {x1 + tx, y1 + ty, x2 + tx, y2 + ty, x3 + tx, y3 + ty};
    coverConvex(points, 3);
    updatePresentCoverage();
    // Per-vertex colours force a blended batch. The batch colour is the bitwise AND of the three,
    // so its alpha byte is 0xFF only when all three are opaque; for example, 0xFF & 0x80 & 0xFF
    // gives 0x80.
    prepareBuffer(GL_TRIANGLES, 0, 6, argb(c1) & argb(c2) & argb(c3), true, true);
    const int colors[3] = {c1, c2, c3};
    for (int k = 0; k < 3; ++k) {
        // Each vertex gets its own colour entry, written just before the vertex itself.
        addVertexColor(argb(colors[k]));
        addVertex(points[2 * k], points[2 * k + 1]);
    }
}

void OpenGL::fillVerticalGradient(int x, int y, int w, int h, int top, int bottom) {
    // The top colour goes on the upper edge and the bottom colour on the lower edge.
    fillGradientRect(x, y, w, h, top, bottom, true);
}

void OpenGL::fillHorizontalGradient(int x, int y, int w, int h, int left, int right) {
    fillGradientRect(x, y, w, h, left, right, false);
}

// Two triangles whose corners take `first` on the top edge (vertical) or the left
// edge (horizontal) and `second` on the opposite one; GL interpolates between them.
void OpenGL::fillGradientRect(int x, int y, int w, int h, int first, int second, bool vertical) {
    if (w <= 0 || h <= 0)
        return;
    activate();
    std::int64_t left = static_cast<std::int64_t>(x) + translateX,
                 top = static_cast<std::int64_t>(y) + translateY;
    coverRect(left, top, w, h);
    // As in fillGradientTriangle, the batch is blended, has per-vertex colours, and carries the
    // AND of both colours.
    prepareBuffer(GL_TRIANGLES, 0, 12, argb(first) & argb(second), true, true);
    float l = static_cast<float>(left), t = static_cast<float>(top), r = l + w, b = t + h;
    const float corners[12] = {l, t, l, b, r, t, r, b, l, b, r, t};
    for (int k = 0; k < 6; ++k) {
        // A corner takes `first` when it lies on the starting edge: y equal to t for a vertical
        // gradient, x equal to l for a horizontal one. For a vertical red-to-blue fill, (l,t) and
        // (r,t) are red, and (l,b) and (r,b) are blue.
        bool nearEdge = vertical ? corners[2 * k + 1] == t : corners[2 * k] == l;
        addVertexColor(argb(nearEdge ? first : second));
        addVertex(corners[2 * k], corners[2 * k + 1]);
    }
}

// [SECTION] Arcs and rounded rectangles

namespace {

// The points of an arc: n + 1 points from `start` over `arc` degrees (already made
// non-negative), counter-clockwise on the screen, and the centre, all rounded.
struct ArcPoints {
    int n = 0;
    float cx = 0, cy = 0;
    float xy[2 * 33] = {};
};

ArcPoints arcPoints(float x, float y, int w, int h, std::int64_t start, std::int64_t arc) {
    ArcPoints p;
    // n is about one segment per 11.25 degrees, rounded up, at most 32. Arc 90 gives (2880 + 359)
    // / 360 = 8, arc 1 gives 1, and arc 0 gives 0, so nothing is drawn. Any arc over 360 is a full
    // circle of 32.
    p.n = arc > 360 ? 32 : static_cast<int>((32 * arc + 359) / 360);
    if (p.n == 0)
        return p;
    float halfW = w / 2.0f, halfH = h / 2.0f;
    float centreX = x + halfW, centreY = y + halfH;
    p.cx = roundedCoordinate(centreX);
    p.cy = roundedCoordinate(centreY);
    // Each step is the capped arc divided by n, so arc 90 with n = 8 steps 11.25 degrees, and
    // point n lands at start + arc.
    float step = static_cast<float>(std::min<std::int64_t>(arc, 360)) / p.n;
    for (int k = 0; k <= p.n; ++k) {
        float a = (static_cast<float>(start) + k * step) * kDegreesToRadians;
        p.xy[2 * k] = roundedCoordinate(centreX + halfW * std::cos(a));
        // Subtracting the sine keeps angles counter-clockwise on a screen whose y grows downwards,
        // so angle 90 is the top of the ellipse.
        p.xy[2 * k + 1] = roundedCoordinate(centreY - halfH * std::sin(a));
    }
    return p;
}

void normaliseArc(std::int64_t& start, std::int64_t& arc) {
    // A negative sweep becomes the same arc swept forwards from its other end: start 90, arc -45
    // becomes start 45, arc 45. The 64-bit values let -arc hold even for the most negative int.
    if (arc < 0) {
        start += arc;
        arc = -arc;
    }
}

// The 36 outline points of a rounded rectangle: four corners of 9 points each, from
// the top right counter-clockwise; consecutive points (cyclically) form its sides.
void roundRectOutline(float x, float y, int w, int h, int arcW, int arcH, float out[72]) {
    // The corner radii are half the arc width and half the arc height.
    float rx = arcW / 2.0f, ry = arcH / 2.0f;
    float right = x + w, bottom = y + h;
    // The corner centres are listed in output order: top right, top left, bottom left, bottom
    // right.
    const float centres[8] = {right - rx, y + ry,      x + rx,     y + ry,
                              x + rx,     bottom - ry, right - rx, bottom - ry};
    int k = 0;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= 8; ++i, ++k) {
            // Corner c spans c * 90 to c * 90 + 90 degrees in 8 steps of 11.25. Each corner starts
            // at the angle where the previous one ended, but on its own centre, so the segment
            // joining them is a straight side.
            float a = (corner * 8 + i) * kRoundRectStep;
            out[2 * k] = roundedCoordinate(centres[2 * corner] + rx * std::cos(a));
            out[2 * k + 1] = roundedCoordinate(centres[2 * corner + 1] - ry * std::sin(a));
        }
    }
}

} // namespace

void OpenGL::fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    // The angles are widened to 64 bits before normaliseArc, so start + arc and -arc cannot
    // overflow.
    std::int64_t start = startAngle, arc = arcAngle;
    normaliseArc(start, arc);
    activate();
    ArcPoints p = arcPoints(static_cast<float>(static_cast<std::int64_t>(x) + translateX),
                            static_cast<float>(static_cast<std::int64_t>(y) + translateY), w, h, start, arc);
    if (p.n == 0)
        return;
    // The arc is filled as a fan from the centre: segment k gives triangle (centre, point k, point
    // k + 1), and each triangle is added to coverage before any vertex is written.
    for (int k = 0; k < p.n; ++k) {
        const float triangle[6] = {p.cx,           p.cy, p.xy[2 * k], p.xy[2 * k + 1], p.xy[2 * k + 2],
                                   p.xy[2 * k + 3]};
        coverConvex(triangle, 3);
    }
    updatePresentCoverage();
    // n triangles of 3 vertices take 6 * n floats; with n at most 32 that is 192.
    prepareBuffer(GL_TRIANGLES, 0, 6 * p.n, argb(color), false, false);
    for (int k = 0; k < p.n; ++k) {
        addVertex(p.cx, p.cy);
        addVertex(p.xy[2 * k], p.xy[2 * k + 1]);
        addVertex(p.xy[2 * k + 2], p.xy[2 * k + 3]);
    }
}

void OpenGL::drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    std::int64_t start = startAngle, arc = arcAngle;
    normaliseArc(start, arc);
    activate();
    ArcPoints p = arcPoints(static_cast<float>(static_cast<std::int64_t>(x) + translateX),
                            static_cast<float>(static_cast<std::int64_t>(y) + translateY), w, h, start, arc);
    if (p.n == 0)
        return;
    // Only the curve is drawn: n segments of 4 floats each, with no lines to the centre.
    prepareBuffer(GL_LINES, 0, 4 * p.n, argb(color), false, false);
    for (int k = 0; k < p.n; ++k) {
        addVertex(p.xy[2 * k], p.xy[2 * k + 1]);
        addVertex(p.xy[2 * k + 2], p.xy[2 * k + 3]);
    }
}

void OpenGL::drawRoundRect(int x, int y, int w, int h, int arcW, int arcH) {
    if (w < 0 || h < 0)
        return;
    activate();
    float outline[72];
    roundRectOutline(static_cast<float>(static_cast<std::int64_t>(x) + translateX),
                     static_cast<float>(static_cast<std::int64_t>(y) + translateY), w, h, arcW, arcH,
                     outline);
    // 36 segments each join an outline point to the next, the last wrapping to the first. At 4
    // floats each that is 144 floats.
    prepareBuffer(GL_LINES, 0, 144, argb(color), false, false);
    for (int k = 0; k < 36; ++k) {
        int next = (k + 1) % 36;
        addVertex(outline[2 * k], outline[2 * k + 1]);
        addVertex(outline[2 * next], outline[2 * next + 1]);
    }
}

void OpenGL::fillRoundRect(int x, int y, int w, int h, int arcW, int arcH) {
    // A zero size draws nothing here, though drawRoundRect still outlines it.
    if (w < 1 || h < 1)
        return;
    activate();
    float left = static_cast<float>(static_cast<std::int64_t>(x) + translateX);
    float top = static_cast<float>(static_cast<std::int64_t>(y) + translateY);
    float outline[72];
    roundRectOutline(left, top, w, h, arcW, arcH, outline);
    // The fan's centre is rounded like the outline points.
    float cx = roundedCoordinate(left + w / 2.0f), cy = roundedCoordinate(top + h / 2.0f);
    for (int k = 0; k < 36; ++k) {
        int next = (k + 1) % 36;
        const float triangle[6] = {
            cx, cy, outline[2 * k], outline[2 * k + 1], outline[2 * next], outline[2 * next + 1]};
        coverConvex(triangle, 3);
    }
    updatePresentCoverage();
    // 36 fan triangles of 3 vertices at 2 floats each make 216 floats.
    prepareBuffer(GL_TRIANGLES, 0, 216, argb(color), false, false);
    for (int k = 0; k < 36; ++k) {
        int next = (k + 1) % 36;
        addVertex(cx, cy);
        addVertex(outline[2 * k], outline[2 * k + 1]);
        addVertex(outline[2 * next], outline[2 * next + 1]);
    }
}

// [SECTION] Strips

// Writes a strip of `count` points in batches of at most kBatchFloats floats; each
// batch after the first repeats the last `overlap` points of the one before, so a
// strip of any length is drawn whole. The batch is closed after each piece, so that
// nothing else joins the strip.
void OpenGL::writeTriangleStrip(const int* xs, const int* ys, int count, GLenum mode, int overlap) {
    // 2048 points fill one batch of 4096 floats.
    const int perBatch = kBatchFloats / 2;
    float tx = static_cast<float>(translateX), ty = static_cast<float>(translateY);
    int first = 0;
    while (true) {
        // With 5000 points and overlap 2, the pieces cover points 0-2047, 2046-4093 and 4092-4999.
        int n = std::min(count - first, perBatch);
        prepareBuffer(mode, 0, 2 * n, argb(color), false, false);
        for (int i = first; i < first + n; ++i)
            addVertex(xs[i] + tx, ys[i] + ty);
        // Closing after each piece draws it, so the next piece starts in an empty batch.
        closeBatch();
        if (first + n >= count)
            return;
        // Stepping back `overlap` points rejoins the pieces. A triangle strip needs 2, because its
        // next triangle uses the two previous points. A line strip needs 1, because its next
        // segment starts at the previous point.
        first += n - overlap;
    }
}

void OpenGL::fillTriangleStrip(ArrayReference<int> xs, ArrayReference<int> ys, int offset, int count) {
    activate();
    // One or two points still go to writeTriangleStrip, though they cover nothing and form no
    // triangle.
    if (count < 1)
        return;
    // Both coordinate arrays must hold offset + count entries. The end is computed in 64 bits so a
    // large offset cannot wrap.
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, xs->length);
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, ys->length);
    const int* px = xs->elements + offset;
    const int* py = ys->elements + offset;
    float tx = static_cast<float>(translateX), ty = static_cast<float>(translateY);
    // Triangle i of a strip is points i, i + 1 and i + 2, so count points give count - 2 triangles
    // to cover.
    for (int i = 0; i + 2 < count; ++i) {
        const float triangle[6] = {px[i] + tx,     py[i] + ty,     px[i + 1] + tx,
                                   py[i + 1] + ty, px[i + 2] + tx, py[i + 2] + ty};
        coverConvex(triangle, 3);
    }
    updatePresentCoverage();
    writeTriangleStrip(px, py, count, GL_TRIANGLE_STRIP, 2);
}

void OpenGL::drawLineStrip(ArrayReference<int> xs, ArrayReference<int> ys, int offset, int count) {
    activate();
    if (count < 1)
        return;
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, xs->length);
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, ys->length);
    writeTriangleStrip(xs->elements + offset, ys->elements + offset, count, GL_LINE_STRIP, 1);
}

void OpenGL::drawTriangleStrip(ArrayReference<int> xs, ArrayReference<int> ys, int offset, int count) {
    activate();
    // A single point has no edge; two points give just the closing segment.
    if (count < 2)
        return;
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, xs->length);
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + count, ys->length);
    const int* px = xs->elements + offset;
    const int* py = ys->elements + offset;
    float tx = static_cast<float>(translateX), ty = static_cast<float>(translateY);
    // Segment s < 2 (count - 2): (p i, p i+1) for even s, (p i, p i+2) for odd s, with
    // i = s / 2; the last segment closes the strip with (p count-2, p count-1).
    const std::int64_t segments = 2 * static_cast<std::int64_t>(count - 2) + 1;
    // 1024 segments of 4 floats fill a batch. With count 4, segments is 5: (0,1), (0,2), (1,2),
    // (1,3), then the closing (2,3). These are the edges of triangles 012 and 123.
    const std::int64_t perBatch = kBatchFloats / 4;
    for (std::int64_t first = 0; first < segments; first += perBatch) {
        std::int64_t n = std::min(segments - first, perBatch);
        prepareBuffer(GL_LINES, 0, static_cast<int>(4 * n), argb(color), false, false);
        for (std::int64_t s = first; s < first + n; ++s) {
            std::int64_t a, b;
            if (s < segments - 1) {
                a = s / 2;
                b = a + (s % 2 == 0 ? 1 : 2);
            } else {
                a = count - 2;
                b = count - 1;
            }
            addVertex(px[a] + tx, py[a] + ty);
            addVertex(px[b] + tx, py[b] + ty);
        }
    }
}

// [SECTION] Images and RGB data

namespace {

// Texture coordinates of the screen corners (top-left, top-right, bottom-left,
// bottom-right) per transform, as indices: 0 = s0/t0, 1 = s1/t1.
struct CornerCoords {
    std::uint8_t s[4], t[4];
};
// The table is indexed by transform & 7. For transforms 4 to 7, s runs down the screen and t runs
// across, which is why their destination box swaps width and height.
constexpr CornerCoords kTransformCoords[8] = {
    {{0, 1, 0, 1}, {0, 0, 1, 1}}, // 0 none
    {{0, 1, 0, 1}, {1, 1, 0, 0}}, // 1 mirror, rotate 180
    {{1, 0, 1, 0}, {0, 0, 1, 1}}, // 2 mirror
    {{1, 0, 1, 0}, {1, 1, 0, 0}}, // 3 rotate 180
    {{0, 0, 1, 1}, {0, 1, 0, 1}}, // 4 mirror, rotate 270
    {{0, 0, 1, 1}, {1, 0, 1, 0}}, // 5 rotate 90
    {{1, 1, 0, 0}, {0, 1, 0, 1}}, // 6 rotate 270
    {{1, 1, 0, 0}, {1, 0, 1, 0}}, // 7 mirror, rotate 90
};

// The anchor's offsets of a box of dw x dh from its anchor point.
void anchorOffsets(int anchor, int dw, int dh, int* dx, int* dy) {
    using javax::microedition::lcdui::Graphics;
    *dx = (anchor & Graphics::RIGHT) ? -dw : (anchor & Graphics::HCENTER) ? -(dw >> 1) : 0;
    *dy = (anchor & Graphics::BOTTOM) ? -dh : (anchor & Graphics::VCENTER) ? -(dh >> 1) : 0;
}

} // namespace

void OpenGL::addRegionQuad(Image& image, int srcX, int srcY, int w, int h, int transform,
                           const float corners[8]) {
    // The texture scale maps source pixels to texture coordinates, so s[0], s[1], t[0] and t[1]
    // are the source rectangle's edges in the texture.
    float sScale = image.getTextureScaleX(), tScale = image.getTextureScaleY();
    const float s[2] = {srcX * sScale, (static_cast<float>(srcX) + w) * sScale};
    const float t[2] = {srcY * tScale, (static_cast<float>(srcY) + h) * tScale};
    // Only the low three bits pick the entry, so any transform value stays inside the table.
    const CornerCoords& c = kTransformCoords[transform & 7];
    // Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    static constexpr int kPlain[6] = {0, 2, 1, 3, 2, 1};
    static constexpr int kSwapped[6] = {0, 1, 2, 3, 1, 2};
    // Both orders give the same two triangles, split along the top-right to bottom-left diagonal;
    // they differ only in vertex order.
    const int* order = (transform & 4) ? kSwapped : kPlain;
    for (int k = 0; k < 6; ++k) {
        int corner = order[k];
        addVertex(corners[2 * corner], corners[2 * corner + 1], s[c.s[corner]], t[c.t[corner]]);
    }
}

void OpenGL::drawImage(Reference<Image> image, int x, int y, int anchor) {
    // The whole image is drawn as an untransformed region, so drawRegion's size and anchor rules
    // apply.
    drawRegion(image, 0, 0, image->getWidth(), image->getHeight(), 0, x, y, anchor);
}

void OpenGL::drawRegion(Reference<Image> image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                        int anchor) {
    if (w <= 0 || h <= 0)
        return;
    activate();
    bool swapped = (transform & 4) != 0;
    // Bit 4 turns the region a quarter turn, so the box on screen is h wide and w high: a 20 x 10
    // region with transform 5 occupies 10 x 20.
    int dw = swapped ? h : w, dh = swapped ? w : h;
    int dx = 0, dy = 0;
    // The anchor applies to the box after the swap. RIGHT wins over HCENTER and BOTTOM over
    // VCENTER. A centred odd size rounds down, so dw = 5 with HCENTER gives dx = -2.
    anchorOffsets(anchor, dw, dh, &dx, &dy);
    std::int64_t left = static_cast<std::int64_t>(x) + translateX + dx;
    std::int64_t top = static_cast<std::int64_t>(y) + translateY + dy;
    coverRect(left, top, dw, dh);
    GLuint texture = image->getTexture();
    // An image without a texture draws nothing.
    if (texture == 0)
        return;
    // Opaque white leaves the texels unchanged, and blending is asked for only when the image has
    // alpha.
    prepareBuffer(GL_TRIANGLES, texture, 12, 0xFFFFFFFFu, image->hasAlpha(), false);
    float l = static_cast<float>(left), t = static_cast<float>(top), r = l + dw, b = t + dh;
    const float corners[8] = {l, t, r, t, l, b, r, b};
    addRegionQuad(*image, srcX, srcY, w, h, transform, corners);
}

void OpenGL::drawRegion(Reference<Image> image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                        int anchor, int scaleX, int scaleY, int angle, int alpha) {
    if (w <= 0 || h <= 0)
        return;
    activate();
    bool swapped = (transform & 4) != 0;
    int dw = swapped ? h : w, dh = swapped ? w : h;
    int dx = 0, dy = 0;
    anchorOffsets(anchor, dw, dh, &dx, &dy);
    // Scales are in 1/4096 units: 4096 draws at full size and 2048 at half size.
    float sx = scaleX / 4096.0f, sy = scaleY / 4096.0f;
    // At 512 units per turn, the negated angle makes a positive angle turn the image
    // counter-clockwise on the y-down screen. Angle 128 maps (1, 0) to (0, -1), a quarter turn.
    float theta = -static_cast<float>(angle) * kAngleUnitsToRadians;
    float cosT = std::cos(theta), sinT = std::sin(theta);
    float ox = static_cast<float>(static_cast<std::int64_t>(x) + translateX);
    float oy = static_cast<float>(static_cast<std::int64_t>(y) + translateY);
    // These are the anchored box's corners relative to the anchor point, which is also the centre
    // of scaling and rotation. The order is top-left, top-right, bottom-left, bottom-right.
    const float local[8] = {static_cast<float>(dx),      static_cast<float>(dy),
                            static_cast<float>(dx + dw), static_cast<float>(dy),
                            static_cast<float>(dx),      static_cast<float>(dy + dh),
                            static_cast<float>(dx + dw), static_cast<float>(dy + dh)};
    float corners[8];
    for (int k = 0; k < 4; ++k) {
        float a = local[2 * k] * sx, b = local[2 * k + 1] * sy;
        float px = ox + a * cosT - b * sinT, py = oy + a * sinT + b * cosT;
        // Truncated and kept to 16 bits, as the positions were stored.
        corners[2 * k] = static_cast<std::int16_t>(static_cast<int>(std::clamp(px, -2.0e9f, 2.0e9f)));
        corners[2 * k + 1] = static_cast<std::int16_t>(static_cast<int>(std::clamp(py, -2.0e9f, 2.0e9f)));
    }
    // The corners are reordered to go round the quad (top-left, top-right, bottom-right,
    // bottom-left), so the four points form a convex outline for coverage.
    const float outline[8] = {corners[0], corners[1], corners[2], corners[3],
                              corners[6], corners[7], corners[4], corners[5]};
    coverConvex(outline, 4);
    updatePresentCoverage();
    GLuint texture = image->getTexture();
    if (texture == 0)
        return;
    // The alpha argument becomes the alpha byte over white, so alpha 128 gives a batch colour of
    // 0x80FFFFFF.
    std::uint32_t white = (static_cast<std::uint32_t>(alpha) << 24) | 0xFFFFFFu;
    prepareBuffer(GL_TRIANGLES, texture, 12, white, image->hasAlpha(), false);
    addRegionQuad(*image, srcX, srcY, w, h, transform, corners);
}

void OpenGL::drawRGB(ArrayReference<int> rgb, int offset, int scanLength, int x, int y, int w, int h,
                     bool processAlpha) {
    if (w < 1 || h < 1)
        return;
    activate();
    std::int64_t left = static_cast<std::int64_t>(x) + translateX,
                 top = static_cast<std::int64_t>(y) + translateY;
    coverRect(left, top, w, h);
    // The pending batch is drawn before this block's texture is created and uploaded.
    closeBatch();
    // The block as R, G, B, A bytes, rows packed.
    std::vector<GLubyte> block(static_cast<std::size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        // The row start is computed in 64 bits and moves upwards through the array when scanLength
        // is negative. Each row's span is checked against the array before it is read.
        std::int64_t start = offset + static_cast<std::int64_t>(row) * scanLength;
        KROX_CHECK_RANGE(start, start + w, rgb->length);
        const int* source = rgb->elements + start;
        GLubyte* out = block.data() + static_cast<std::size_t>(row) * w * 4;
        for (int i = 0; i < w; ++i) {
            std::uint32_t c = argb(source[i]);
            // ARGB 0x80FF2010 unpacks to the bytes FF, 20, 10, 80.
            out[4 * i] = static_cast<GLubyte>(c >> 16);
            out[4 * i + 1] = static_cast<GLubyte>(c >> 8);
            out[4 * i + 2] = static_cast<GLubyte>(c);
            out[4 * i + 3] = static_cast<GLubyte>(c >> 24);
        }
    }
    // The block is uploaded at the texture's corner, and only that part of the texture is drawn.
    int textureWidth = Image::textureSize(w), textureHeight = Image::textureSize(h);
    GLuint texture = GL::createTexture(textureWidth, textureHeight);
    // When no texture can be made, the block is not drawn.
    if (texture == 0)
        return;
    GL::uploadTexture(texture, 0, 0, w, h, block.data());
    // Blended only when the block's alpha is to be honoured.
    drawTemporaryTexture(texture, left, top, w, h, textureWidth, textureHeight, processAlpha);
}

void OpenGL::drawTemporaryTexture(GLuint texture, std::int64_t left, std::int64_t top, int w, int h,
                                  int textureWidth, int textureHeight, bool blend) {
    // Opaque white under GL_MODULATE shows the texels unchanged.
    prepareBuffer(GL_TRIANGLE_STRIP, texture, 8, 0xFFFFFFFFu, blend, false);
    float l = static_cast<float>(left), t = static_cast<float>(top), r = l + w, b = t + h;
    // Texture coordinates reach only the uploaded part: w = 100 in a 128-wide texture gives s1 =
    // 0.78125.
    float s1 = static_cast<float>(w) / textureWidth, t1 = static_cast<float>(h) / textureHeight;
    // The strip order top-left, top-right, bottom-left, bottom-right forms the quad's two
    // triangles.
    addVertex(l, t, 0, 0);
    addVertex(r, t, s1, 0);
    addVertex(l, b, 0, t1);
    addVertex(r, b, s1, t1);
    // Closing draws the quad while the texture still exists, and keeps any later primitive out of
    // this texture's batch before it is deleted.
    closeBatch();
    GL::deleteTexture(texture);
}

} // namespace com::velmora::m3g

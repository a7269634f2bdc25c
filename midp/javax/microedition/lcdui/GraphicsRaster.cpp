// Software rasterisation of the 2D operations into the pixel memory of a Graphics,
// and the block copies of the software 3D renderer.
//
// Every operation picks the storage form once (unpacked words, packed halfwords for
// 12 and 16 bits, packed words for 18 and 24 bits) and runs an inner loop that only
// stores. Geometry is integer and 16.16 fixed point. The clip always lies inside the
// surface, so clipping to it keeps every store in bounds.
//
// [SECTION] Storage forms
// [SECTION] Rectangles and lines
// [SECTION] Circles and rounded rectangles
// [SECTION] Arcs
// [SECTION] Triangles
// [SECTION] RGB blocks
// [SECTION] Block copies
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "javax/microedition/lcdui/Graphics.h"

using com::velmora::memory::ArrayReference;

namespace javax::microedition::lcdui {

namespace {

// [SECTION] Storage forms

template <class P> struct Pen {
    P* pixels;
    std::ptrdiff_t stride;
    P value;

    P* row(int y) const { return pixels + y * stride; }
    void plot(int x, int y) const { row(y)[x] = value; }
    // Pixels [x0, x1) of row y.
    void span(int y, int x0, int x1) const { std::fill(row(y) + x0, row(y) + x1, value); }
};

// The pixel memory and clip of one call.
struct Surface {
    void* pixels;
    int width;
    int height;
    int bitsPerPixel;
    bool packed;
    int left, top, right, bottom; // the clip, right and bottom exclusive

    bool supported() const {
        return pixels &&
               (bitsPerPixel == 12 || bitsPerPixel == 16 || bitsPerPixel == 18 || bitsPerPixel == 24);
    }
    bool halfwords() const { return packed && bitsPerPixel <= 16; }
    bool inClip(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    // The stored form of a native colour.
    std::uint32_t stored(std::uint32_t native) const {
        if (!packed)
            return native;
        switch (bitsPerPixel) {
        case 18:
            return native & 0x3FFFF;
        case 24:
            return native & 0xFFFFFF;
        default:
            return native & 0xFFFF;
        }
    }

    // Runs fn with a pen of the storage form; nothing for an unsupported depth.
    template <class Fn> void withPen(std::uint32_t native, Fn&& fn) const {
        if (!supported())
            return;
        std::uint32_t value = stored(native);
        if (halfwords())
            fn(Pen<std::uint16_t>{static_cast<std::uint16_t*>(pixels), width,
                                  static_cast<std::uint16_t>(value)});
        else
            fn(Pen<std::uint32_t>{static_cast<std::uint32_t*>(pixels), width, value});
    }
};

#define KROX_SURFACE()                                                                                       \
    Surface {                                                                                                \
        pixels, width, height, bitsPerPixel, packed, clipLeft, clipTop, clipRight, clipBottom                \
    }

// Clamps a 64-bit coordinate into int range for comparisons with the clip.
int clampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

// Native colour of 0x..RRGGBB at a depth the caller has checked is supported.
std::uint32_t nativeOf(std::uint32_t rgb, int bitsPerPixel) {
    return Graphics::toNative(rgb, bitsPerPixel, 0);
}

// [SECTION] Rectangles and lines (helpers in surface coordinates)

template <class P> void horizontalRun(const Pen<P>& pen, const Surface& s, int y, int xa, int xb) {
    if (y < s.top || y >= s.bottom)
        return;
    int x0 = std::max(std::min(xa, xb), s.left);
    int x1 = std::min(std::max(xa, xb) + 1, s.right);
    if (x0 < x1)
        pen.span(y, x0, x1);
}

template <class P> void verticalRun(const Pen<P>& pen, const Surface& s, int x, int ya, int yb) {
    if (x < s.left || x >= s.right)
        return;
    int y0 = std::max(std::min(ya, yb), s.top);
    int y1 = std::min(std::max(ya, yb) + 1, s.bottom);
    for (int y = y0; y < y1; ++y)
        pen.plot(x, y);
}

// Narrows [t0, t1] (16.16, 0 at the first end, 0x10000 at the second) so that
// origin + t × delta stays on the inner side of `edge`; `low` says the edge is a lower
// bound. False when the interval becomes empty.
bool clipParameter(std::int64_t origin, std::int64_t delta, std::int64_t edge, bool low, std::int64_t& t0,
                   std::int64_t& t1) {
    if (delta == 0)
        return low ? origin >= edge : origin <= edge;
    std::int64_t t = ((edge - origin) << 16) / delta;
    bool entering = (delta > 0) == low;
    if (entering)
        t0 = std::max(t0, t);
    else
        t1 = std::min(t1, t);
    return t0 <= t1;
}

// The two-ended Bresenham walk between two in-clip points.
template <class P> void walkLine(const Pen<P>& pen, int xa, int ya, int xb, int yb) {
    bool xMajor = std::abs(xb - xa) >= std::abs(yb - ya);
    if (xMajor ? xa > xb : ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    int major = xMajor ? xb - xa : yb - ya;
    int minor = xMajor ? std::abs(yb - ya) : std::abs(xb - xa);
    int minorStep = xMajor ? (yb >= ya ? 1 : -1) : (xb >= xa ? 1 : -1);
    int error = (-major) >> 1;
    for (int i = (major >> 1) + 1; i > 0; --i) {
        pen.plot(xa, ya);
        pen.plot(xb, yb);
        error += minor;
        if (error > 0) {
            error -= major;
            if (xMajor) {
                ya += minorStep;
                yb -= minorStep;
            } else {
                xa += minorStep;
                xb -= minorStep;
            }
        }
        if (xMajor) {
            ++xa;
            --xb;
        } else {
            ++ya;
            --yb;
        }
    }
}

} // namespace

void Graphics::fillRect(int x, int y, int w, int h) {
    if (w < 1 || h < 1)
        return;
    const Surface s = KROX_SURFACE();
    std::int64_t ax = static_cast<std::int64_t>(x) + translateX,
                 ay = static_cast<std::int64_t>(y) + translateY;
    int x0 = clampInt(std::max<std::int64_t>(ax, s.left));
    int x1 = clampInt(std::min<std::int64_t>(ax + w, s.right));
    int y0 = clampInt(std::max<std::int64_t>(ay, s.top));
    int y1 = clampInt(std::min<std::int64_t>(ay + h, s.bottom));
    if (x0 >= x1 || y0 >= y1)
        return;
    s.withPen(nativeColor, [&](const auto& pen) {
        for (int row = y0; row < y1; ++row)
            pen.span(row, x0, x1);
    });
}

void Graphics::drawLine(int x1, int y1, int x2, int y2) {
    const Surface s = KROX_SURFACE();
    x1 += translateX;
    y1 += translateY;
    x2 += translateX;
    y2 += translateY;
    if (s.left >= s.right || s.top >= s.bottom)
        return;
    s.withPen(nativeColor, [&](const auto& pen) {
        if (x1 == x2) {
            verticalRun(pen, s, x1, y1, y2);
            return;
        }
        if (y1 == y2) {
            horizontalRun(pen, s, y1, x1, x2);
            return;
        }
        std::int64_t dx = static_cast<std::int64_t>(x2) - x1, dy = static_cast<std::int64_t>(y2) - y1;
        std::int64_t t0 = 0, t1 = 0x10000;
        if (!clipParameter(x1, dx, s.left, true, t0, t1) ||
            !clipParameter(x1, dx, s.right - 1, false, t0, t1) ||
            !clipParameter(y1, dy, s.top, true, t0, t1) ||
            !clipParameter(y1, dy, s.bottom - 1, false, t0, t1))
            return;
        // Rounding may leave an end a pixel outside; pulling it back keeps every store
        // inside the clip, since the walk stays in the box of its two ends.
        auto end = [&](std::int64_t t, int& x, int& y) {
            x = std::clamp(static_cast<int>(x1 + ((t * dx + 0x7000) >> 16)), s.left, s.right - 1);
            y = std::clamp(static_cast<int>(y1 + ((t * dy + 0x7000) >> 16)), s.top, s.bottom - 1);
        };
        int ax, ay, bx, by;
        end(t0, ax, ay);
        end(t1, bx, by);
        walkLine(pen, ax, ay, bx, by);
    });
}

void Graphics::drawVerticalLineNoTranslate(int x, int y1, int y2) {
    const Surface s = KROX_SURFACE();
    s.withPen(nativeColor, [&](const auto& pen) { verticalRun(pen, s, x, y1, y2); });
}

void Graphics::drawRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    const Surface s = KROX_SURFACE();
    int ax = x + translateX, ay = y + translateY;
    s.withPen(nativeColor, [&](const auto& pen) {
        horizontalRun(pen, s, ay, ax, ax + w);
        horizontalRun(pen, s, ay + h, ax, ax + w);
        verticalRun(pen, s, ax, ay, ay + h);
        verticalRun(pen, s, ax + w, ay, ay + h);
    });
}

// [SECTION] Circles and rounded rectangles

void Graphics::fillCircle(int cx, int cy, int r, int, int, int spreadX, int spreadY) {
    const Surface s = KROX_SURFACE();
    s.withPen(nativeColor, [&](const auto& pen) {
        // One midpoint octant gives both the cap rows (half-width dx at rows ±dy) and
        // the side rows (half-width dy at rows ±dx). Spans end one column before
        // cx + half-width + spreadX: fillRoundRect's middle band (a fillRect of width w)
        // ends there, and spans reaching that column would stand out of the right edge
        // by a pixel on the corner rows only.
        auto rows = [&](int halfWidth, int rowOffset) {
            horizontalRun(pen, s, cy - rowOffset, cx - halfWidth, cx + halfWidth + spreadX - 1);
            horizontalRun(pen, s, cy + rowOffset + spreadY, cx - halfWidth, cx + halfWidth + spreadX - 1);
        };
        horizontalRun(pen, s, cy, cx - r, cx + r + spreadX - 1);
        int dx = 0, dy = r;
        int d = (5 - 4 * r) >> 2;
        while (dx + 1 < dy) {
            rows(dx, dy);
            if (dx > 0)
                rows(dy, dx);
            if (d < 0) {
                d += 2 * dx + 3;
            } else {
                d += 2 * (dx - dy) + 5;
                --dy;
            }
            ++dx;
        }
        rows(dx, dy);
        rows(dy, dx);
    });
}

void Graphics::drawCircle(int cx, int cy, int r, int, int, int spreadX, int spreadY) {
    const Surface s = KROX_SURFACE();
    s.withPen(nativeColor, [&](const auto& pen) {
        auto point = [&](int ox, int oy) {
            int px = cx + ox + (ox > 0 ? spreadX : 0);
            int py = cy + oy + (oy > 0 ? spreadY : 0);
            if (s.inClip(px, py))
                pen.plot(px, py);
        };
        auto eight = [&](int a, int b) {
            point(a, b);
            point(-a, b);
            point(a, -b);
            point(-a, -b);
            point(b, a);
            point(-b, a);
            point(b, -a);
            point(-b, -a);
        };
        int f = 1 - r, ddy = -2 * r, ddx = 1;
        int a = 0, b = r;
        point(0, r);
        point(0, -r);
        point(r, 0);
        point(-r, 0);
        while (a < b) {
            if (f >= 0) {
                --b;
                ddy += 2;
                f += ddy;
            }
            ++a;
            ddx += 2;
            f += ddx;
            eight(a, b);
        }
    });
}

void Graphics::fillRoundRect(int x, int y, int w, int h, int arcW, int arcH) {
    if (arcW != arcH || w <= 0 || h <= 0)
        return;
    int r = arcW >> 1;
    fillCircle(x + r + translateX, y + r + translateY, r, 0, 0, w - arcW, h - arcW);
    fillRect(x, y + r, w, h - arcW + 1);
}

void Graphics::drawRoundRect(int x, int y, int w, int h, int arcW, int arcH) {
    if (arcW != arcH || w <= 0 || h <= 0)
        return;
    int r = arcW >> 1;
    drawCircle(x + r + translateX, y + r + translateY, r, 0, 0, w - arcW, h - arcW);
    const Surface s = KROX_SURFACE();
    int ax = x + translateX, ay = y + translateY;
    s.withPen(nativeColor, [&](const auto& pen) {
        horizontalRun(pen, s, ay, ax + r, ax + w - r);
        horizontalRun(pen, s, ay + h, ax + r, ax + w - r);
        verticalRun(pen, s, ax, ay + r, ay + h - r);
        verticalRun(pen, s, ax + w, ay + r, ay + h - r);
    });
}

// [SECTION] Arcs

namespace {

// Degrees to angle units of 2^32 per turn (90° falls 64 units short of a quarter).
constexpr std::uint32_t kDegree = 11930464;
constexpr std::uint32_t kQuarter = 0x40000000;

// The midpoint walk of an ellipse with radii rx, ry from the top row towards the
// centre row. For each of ry rows it reports (row, i, d) for every column offset i
// it plots, d being the walk's running angle from the vertical, then rowEnd(row, i)
// with the row's outermost offset.
template <class Plot, class RowEnd> void walkEllipse(int rx, int ry, Plot&& plot, RowEnd&& rowEnd) {
    std::int64_t k = rx == ry
                         ? 0x10000
                         : (static_cast<std::int64_t>(ry) * ry << 16) / (static_cast<std::int64_t>(rx) * rx);
    std::int64_t D = rx == 1 ? 0x40000000 : -(static_cast<std::int64_t>(ry) << 16);
    if (ry <= 3)
        D -= 0x20000;
    std::int64_t G = 5 * k;
    std::uint32_t columnStep = 0x20000000u / static_cast<std::uint32_t>(rx);
    std::uint32_t rowStep = 0x20000000u / static_cast<std::uint32_t>(ry);
    int i = 1;
    std::uint32_t d = 0;
    for (int row = 0, toGo = ry; row < ry; ++row, --toGo) {
        if (D > 0) {
            plot(row, i, d);
        } else {
            for (;;) {
                plot(row, i, d);
                if (i >= rx) {
                    D = 0x40000000;
                    break;
                }
                ++i;
                d += columnStep;
                D += G;
                G += 2 * k;
                if (D > 0)
                    break;
            }
        }
        rowEnd(row, i);
        d += rowStep;
        D += 0x10000 - 0x20000 * static_cast<std::int64_t>(toGo);
    }
}

} // namespace

void Graphics::drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    if (w < 1 || h < 1)
        return;
    if (w == 1 || h == 1) {
        fillRect(x, y, w, h);
        return;
    }
    if (arcAngle < 0) {
        startAngle += arcAngle;
        arcAngle = -arcAngle;
    }
    const Surface s = KROX_SURFACE();
    int rx = w >> 1, ry = h >> 1;
    int evenW = (w & 1) == 0, evenH = (h & 1) == 0;
    int cx = x + translateX + rx, cy = y + translateY + ry;
    int top = y + translateY, bottom = cy + ry - evenH;
    int leftColumn = x + translateX, rightColumn = cx + rx - evenW;
    bool full = arcAngle >= 360;
    std::uint32_t extent = static_cast<std::uint32_t>(arcAngle) * kDegree;
    std::uint32_t start = static_cast<std::uint32_t>(static_cast<std::int64_t>(startAngle) * kDegree);
    s.withPen(nativeColor, [&](const auto& pen) {
        auto point = [&](int px, int py, std::uint32_t theta) {
            if ((full || theta - start <= extent) && s.inClip(px, py))
                pen.plot(px, py);
        };
        if (!evenW) {
            point(cx, top, kQuarter);
            point(cx, bottom, 3 * kQuarter);
        }
        if (!evenH) {
            point(leftColumn, cy, 2 * kQuarter);
            point(rightColumn, cy, 0);
        }
        walkEllipse(
            rx, ry,
            [&](int row, int i, std::uint32_t d) {
                int right = cx + i - evenW, left = cx - i;
                point(right, top + row, kQuarter - d);
                point(left, top + row, kQuarter + d);
                point(right, bottom - row, 3 * kQuarter + d);
                point(left, bottom - row, 3 * kQuarter - d);
            },
            [](int, int) {});
    });
}

namespace {

// One boundary ray of a filled sector, as the half-plane on its counter-clockwise
// side, evaluated per row in doubled coordinates about the true centre.
struct Ray {
    double dx, dy;      // direction in the box's proportions
    std::int64_t slope; // x per row, 16.16
    bool horizontal;

    Ray(double degrees, int rx, int ry) {
        double theta = degrees * 0.01745329252;
        dx = rx * std::cos(theta);
        dy = ry * std::sin(theta);
        horizontal = std::fabs(dy) < 1e-9;
        slope = static_cast<std::int64_t>(dx * 65536.0 / (horizontal ? 1.0 : dy));
    }

    // For the row at doubled height v2 (up positive): the doubled columns u2 with
    // cross(direction, (u2, v2)) >= 0 (flip: <= 0), as [lo, hi].
    void range(std::int64_t v2, bool flip, std::int64_t& lo, std::int64_t& hi) const {
        constexpr std::int64_t kFar = std::int64_t(1) << 40;
        lo = -kFar;
        hi = kFar;
        if (horizontal) {
            bool inside = (dx * static_cast<double>(v2) >= 0) != flip || v2 == 0;
            if (!inside)
                lo = kFar;
            return;
        }
        // dx·v − dy·u >= 0  ⇔  u <= slope·v for dy > 0, u >= slope·v for dy < 0.
        std::int64_t boundary = slope * v2;
        bool upper = (dy > 0) != flip;
        if (upper)
            hi = boundary >> 16; // floor
        else
            lo = -((-boundary) >> 16); // ceil
    }
};

} // namespace

void Graphics::fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    if (w < 1 || h < 1)
        return;
    if (w == 1 || h == 1) {
        fillRect(x, y, w, h);
        return;
    }
    int start = arcAngle < 0 ? startAngle + arcAngle : startAngle;
    start %= 360;
    if (start < 0)
        start += 360;
    int extent = std::abs(arcAngle);
    if (extent == 0)
        return;
    const Surface s = KROX_SURFACE();
    int rx = w >> 1, ry = h >> 1;
    int evenW = (w & 1) == 0, evenH = (h & 1) == 0;
    int cx = x + translateX + rx, cy = y + translateY + ry;
    int top = y + translateY, bottom = cy + ry - evenH;

    bool whole = extent >= 360;
    Ray first(start, rx, ry), second(start + std::min(extent, 360), rx, ry);
    bool reflex = extent >= 180;
    // Doubled coordinates: the centre lies between two pixels on an even side.
    int centre2x = 2 * cx - evenW, centre2y = 2 * cy - evenH;

    s.withPen(nativeColor, [&](const auto& pen) {
        auto fillRow = [&](int py, int left, int right) { // right inclusive
            if (whole) {
                horizontalRun(pen, s, py, left, right);
                return;
            }
            std::int64_t v2 = centre2y - 2 * py;
            std::int64_t lo1, hi1, lo2, hi2;
            first.range(v2, false, lo1, hi1); // counter-clockwise of the start ray
            second.range(v2, true, lo2, hi2); // clockwise of the end ray
            auto column = [&](std::int64_t u2, bool low) {
                // Doubled column u2 to a pixel column: u2 = 2px − centre2x.
                std::int64_t sum = u2 + centre2x;
                std::int64_t px = low ? -((-sum) >> 1) : sum >> 1;
                return static_cast<int>(std::clamp<std::int64_t>(px, left - 1, right + 1));
            };
            auto part = [&](std::int64_t lo, std::int64_t hi) {
                int a = std::max(left, column(lo, true)), b = std::min(right, column(hi, false));
                if (a <= b)
                    horizontalRun(pen, s, py, a, b);
            };
            if (!reflex) {
                part(std::max(lo1, lo2), std::min(hi1, hi2));
            } else {
                part(lo1, hi1);
                part(lo2, hi2);
            }
        };
        // Each row's half-width comes from the same walk as drawArc.
        walkEllipse(
            rx, ry, [](int, int, std::uint32_t) {},
            [&](int row, int i) {
                fillRow(top + row, cx - i, cx + i - evenW);
                fillRow(bottom - row, cx - i, cx + i - evenW);
            });
        if (!evenH)
            fillRow(cy, x + translateX, cx + rx - evenW);
    });
}

// [SECTION] Triangles

void Graphics::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    const Surface s = KROX_SURFACE();
    x1 += translateX, y1 += translateY;
    x2 += translateX, y2 += translateY;
    x3 += translateX, y3 += translateY;
    if (y1 > y2)
        std::swap(x1, x2), std::swap(y1, y2);
    if (y2 > y3)
        std::swap(x2, x3), std::swap(y2, y3);
    if (y1 > y2)
        std::swap(x1, x2), std::swap(y1, y2);
    if (y1 == y3)
        return;
    auto step = [](std::int64_t xa, std::int64_t ya, std::int64_t xb, std::int64_t yb) -> std::int64_t {
        return yb == ya ? 0 : ((xb - xa) << 16) / (yb - ya);
    };
    std::int64_t longStep = step(x1, y1, x3, y3);
    std::int64_t longAtMiddle =
        (static_cast<std::int64_t>(x1) << 16) + longStep * (static_cast<std::int64_t>(y2) - y1);
    std::int64_t offset = longAtMiddle - (static_cast<std::int64_t>(x2) << 16);
    if (offset >= 0 && offset < 0x10000)
        return;
    bool longOnRight = offset > 0;
    int yBegin = std::max(y1, s.top), yEnd = std::min(y3, s.bottom);
    if (yBegin >= yEnd)
        return;
    std::int64_t upperStep = step(x1, y1, x2, y2), lowerStep = step(x2, y2, x3, y3);
    s.withPen(nativeColor, [&](const auto& pen) {
        for (int y = yBegin; y < yEnd; ++y) {
            std::int64_t fromTop = static_cast<std::int64_t>(y) - y1,
                         fromMiddle = static_cast<std::int64_t>(y) - y2;
            std::int64_t longX = (static_cast<std::int64_t>(x1) << 16) + longStep * fromTop;
            std::int64_t shortX = y < y2 ? (static_cast<std::int64_t>(x1) << 16) + upperStep * fromTop
                                         : (static_cast<std::int64_t>(x2) << 16) + lowerStep * fromMiddle;
            std::int64_t leftX = longOnRight ? shortX : longX, rightX = longOnRight ? longX : shortX;
            int x0 = clampInt(std::max<std::int64_t>(leftX >> 16, s.left));
            int xEnd = clampInt(std::min<std::int64_t>((rightX >> 16) + 1, s.right));
            if (x0 < xEnd)
                pen.span(y, x0, xEnd);
        }
    });
}

// [SECTION] RGB blocks

void Graphics::drawRGB(ArrayReference<int> rgb, int offset, int scanLength, int x, int y, int w, int h,
                       bool processAlpha) {
    if (w < 1 || h < 1)
        return;
    const Surface s = KROX_SURFACE();
    if (!s.supported())
        return;
    std::int64_t ax = static_cast<std::int64_t>(x) + translateX,
                 ay = static_cast<std::int64_t>(y) + translateY;
    int x0 = clampInt(std::max<std::int64_t>(ax, s.left)),
        x1 = clampInt(std::min<std::int64_t>(ax + w, s.right));
    int y0 = clampInt(std::max<std::int64_t>(ay, s.top)),
        y1 = clampInt(std::min<std::int64_t>(ay + h, s.bottom));
    if (x0 >= x1 || y0 >= y1)
        return;
    KROX_CHECK_NOT_NULL(rgb.get());
    // The first and last source elements read must lie in the array.
    KROX_CHECK_INDEX(offset + (x0 - ax) + (y0 - ay) * static_cast<std::int64_t>(scanLength), rgb->length);
    KROX_CHECK_INDEX(offset + (x1 - 1 - ax) + (y1 - 1 - ay) * static_cast<std::int64_t>(scanLength),
                     rgb->length);
    const int bits = bitsPerPixel == 12 ? 4 : bitsPerPixel == 16 ? 5 : bitsPerPixel == 18 ? 6 : 8;
    const std::uint32_t full = (1u << bits) - 1;
    // Red and blue blend as one group, green alone.
    const std::uint32_t greenMask = bitsPerPixel == 12   ? 0x0F0
                                    : bitsPerPixel == 16 ? 0x7E0
                                    : bitsPerPixel == 18 ? 0xFC0
                                                         : 0xFF00;
    const std::uint32_t colourMask = bitsPerPixel == 12   ? 0xFFF
                                     : bitsPerPixel == 16 ? 0xFFFF
                                     : bitsPerPixel == 18 ? 0x3FFFF
                                                          : 0xFFFFFF;
    const std::uint32_t redBlueMask = colourMask & ~greenMask;
    const std::uint32_t fullAlpha = nativeOf(0, bitsPerPixel) & 0xFF000000u;
    const int* source = rgb->elements;
    auto run = [&](auto* pixelsOfForm) {
        using P = std::remove_pointer_t<decltype(pixelsOfForm)>;
        for (int row = y0; row < y1; ++row) {
            const int* src = source + offset + (x0 - ax) + (row - ay) * static_cast<std::int64_t>(scanLength);
            P* dst = pixelsOfForm + static_cast<std::ptrdiff_t>(row) * width + x0;
            for (int i = 0; i < x1 - x0; ++i) {
                std::uint32_t argb = static_cast<std::uint32_t>(src[i]);
                std::uint32_t colour = s.stored(nativeOf(argb, bitsPerPixel));
                if (!processAlpha) {
                    dst[i] = static_cast<P>(colour);
                    continue;
                }
                std::uint32_t a = (argb >> 24) >> (8 - bits);
                if (a == 0)
                    continue;
                if (a == full) {
                    dst[i] = static_cast<P>(colour);
                    continue;
                }
                std::uint32_t d = dst[i] & colourMask, c = colour & colourMask;
                std::uint32_t rb = ((c & redBlueMask) * a + (d & redBlueMask) * (full + 1 - a)) >> bits;
                std::uint32_t g = ((c & greenMask) * a + (d & greenMask) * (full + 1 - a)) >> bits;
                std::uint32_t blended = (rb & redBlueMask) | (g & greenMask);
                dst[i] = static_cast<P>(packed ? blended : blended | fullAlpha);
            }
        }
    };
    if (s.halfwords())
        run(static_cast<std::uint16_t*>(pixels));
    else
        run(static_cast<std::uint32_t*>(pixels));
}

// [SECTION] Block copies

namespace {

// The stored form of a block-copy word 0x00RRGGBB: unpacked targets get 0xFF in the
// high byte whatever the depth.
struct BlitTarget {
    const Surface& s;
    std::uint32_t operator()(std::uint32_t rgb) const {
        std::uint32_t native = nativeOf(rgb, s.bitsPerPixel);
        return s.packed ? s.stored(native) : (native & 0x00FFFFFF) | 0xFF000000u;
    }
};

// Runs fn(pixels of the storage form) for the target rows and columns that lie on the
// surface: the copies ignore the clip, but never write outside the memory.
template <class Fn> void withTarget(const Surface& s, Fn&& fn) {
    if (!s.supported())
        return;
    if (s.halfwords())
        fn(static_cast<std::uint16_t*>(s.pixels));
    else
        fn(static_cast<std::uint32_t*>(s.pixels));
}

} // namespace

void Graphics::blit(const std::uint32_t* source, int x, int y, int w, int h) {
    const Surface s = KROX_SURFACE();
    if (!source || w < 1 || h < 1)
        return;
    int x0 = std::max(x, 0),
        x1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, width));
    int y0 = std::max(y, 0),
        y1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, height));
    BlitTarget convert{s};
    withTarget(s, [&](auto* target) {
        using P = std::remove_pointer_t<decltype(target)>;
        for (int row = y0; row < y1; ++row) {
            const std::uint32_t* src = source + static_cast<std::ptrdiff_t>(row - y) * w - x;
            P* dst = target + static_cast<std::ptrdiff_t>(row) * width;
            for (int col = x0; col < x1; ++col)
                dst[col] = static_cast<P>(convert(src[col]));
        }
    });
}

void Graphics::blit2x2(const std::uint32_t* source, int x, int y, int w, int h) {
    const Surface s = KROX_SURFACE();
    if (!source || w < 1 || h < 1)
        return;
    int x0 = std::max(x, 0),
        x1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, width));
    int y0 = std::max(y, 0),
        y1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, height));
    const std::ptrdiff_t sourceRow = 2 * static_cast<std::ptrdiff_t>(w);
    BlitTarget convert{s};
    withTarget(s, [&](auto* target) {
        using P = std::remove_pointer_t<decltype(target)>;
        for (int row = y0; row < y1; ++row) {
            const std::uint32_t* upper = source + 2 * (row - y) * sourceRow;
            const std::uint32_t* lower = upper + sourceRow;
            P* dst = target + static_cast<std::ptrdiff_t>(row) * width;
            for (int col = x0; col < x1; ++col) {
                std::ptrdiff_t i = 2 * static_cast<std::ptrdiff_t>(col - x);
                // Two low bits cleared per channel, so the four sums shift down cleanly.
                std::uint32_t sum = (upper[i] & 0xFCFCFC) + (upper[i + 1] & 0xFCFCFC) +
                                    (lower[i] & 0xFCFCFC) + (lower[i + 1] & 0xFCFCFC);
                dst[col] = static_cast<P>(convert(sum >> 2));
            }
        }
    });
}

void Graphics::blit1_2x1_2(const std::uint32_t* source, int x, int y, int w, int h) {
    const Surface s = KROX_SURFACE();
    // Each source pixel covers a 2 × 2 block; an odd last row or column has no source.
    w &= ~1;
    h &= ~1;
    if (!source || w < 2 || h < 2)
        return;
    int x0 = std::max(x, 0),
        x1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, width));
    int y0 = std::max(y, 0),
        y1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, height));
    const std::ptrdiff_t sourceRow = w / 2;
    BlitTarget convert{s};
    withTarget(s, [&](auto* target) {
        using P = std::remove_pointer_t<decltype(target)>;
        for (int row = y0; row < y1; ++row) {
            const std::uint32_t* src = source + ((row - y) >> 1) * sourceRow;
            P* dst = target + static_cast<std::ptrdiff_t>(row) * width;
            for (int col = x0; col < x1; ++col)
                dst[col] = static_cast<P>(convert(src[(col - x) >> 1]));
        }
    });
}

} // namespace javax::microedition::lcdui

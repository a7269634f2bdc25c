/*
 * Rasterises recipes, lists of drawing primitives parsed from source lines, into a Canvas of
 * palette indices. parsePrimitive checks each line's word count against kForms or one of the
 * special forms, reads numbers through number() and stores a star as the polygon it outlines.
 * drawRecipe hands a recipe to a Drawing, which walks it in order. A `draw` recurses into a named
 * shape with the mappings composed and the colour renames chained, and `clip` and `noclip` set the
 * clip for the rest of that recipe. Every other primitive colours the pixels whose centres, mapped
 * into its space, bandAt places inside; later primitives overwrite earlier ones and uncovered
 * pixels keep their values.
 */
#include "tools/bundle/Picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace bundle {

namespace {

// One row per fixed-layout primitive: the keyword, how many numbers follow it, how many colour
// words end it, and the usage text shown when the line does not fit.
struct Form {
    const char* kind;
    int numbersBefore; // numbers before the colours
    int colours;       // -1: two or more
    const char* usage;
};

// parsePrimitive requires exactly 1 + numbers + colours words, except for gradients (at least two
// colours) and clip (an optional fifth number, the radius); for example `rect 0 0 4 4 red` has the
// needed 6.
constexpr Form kForms[] = {
    {"fill", 0, 1, "fill <colour>"},
    {"rect", 4, 1, "rect <x> <y> <w> <h> <colour>"},
    {"rrect", 5, 1, "rrect <x> <y> <w> <h> <radius> <colour>"},
    {"circle", 3, 1, "circle <cx> <cy> <r> <colour>"},
    {"ring", 4, 1, "ring <cx> <cy> <inner r> <outer r> <colour>"},
    {"arc", 6, 1, "arc <cx> <cy> <inner r> <outer r> <from degrees> <to degrees> <colour>"},
    {"line", 5, 1, "line <x1> <y1> <x2> <y2> <width> <colour>"},
    {"vgrad", 4, -1, "vgrad <x> <y> <w> <h> <colour> <colour> ..."},
    {"hgrad", 4, -1, "hgrad <x> <y> <w> <h> <colour> <colour> ..."},
    {"clip", 4, 0, "clip <x> <y> <w> <h> [<radius>]"},
    {"noclip", 0, 0, "noclip"},
};

// The whole word must parse: an empty word, trailing text such as "12px", a value out of range,
// and inf or nan all fail the line.
double number(const Line& line, const std::string& word) {
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != 0 || errno == ERANGE || !std::isfinite(value))
        line.fail("\"" + word + "\" is not a number");
    return value;
}

// A picture point mapped into the space a primitive was written in.
struct Mapping {
    // An affine map as two rows (a, b, c; d, e, f): qx = a x + b y + c and qy = d x + e y + f; the
    // default is the identity.
    double m[6] = {1, 0, 0, 0, 1, 0};

    void apply(double x, double y, double& qx, double& qy) const {
        qx = m[0] * x + m[1] * y + m[2];
        qy = m[3] * x + m[4] * y + m[5];
    }
    // The mapping back (the linear part is a turn or a flip, so it inverts exactly).
    Mapping inverse() const {
        // The 2 x 2 inverse over the determinant, then the translation carried back through it.
        Mapping r;
        const double det = m[0] * m[4] - m[1] * m[3];
        r.m[0] = m[4] / det;
        r.m[1] = -m[1] / det;
        r.m[3] = -m[3] / det;
        r.m[4] = m[0] / det;
        r.m[2] = -(r.m[0] * m[2] + r.m[1] * m[5]);
        r.m[5] = -(r.m[3] * m[2] + r.m[4] * m[5]);
        return r;
    }
    // This mapping followed by `inner`.
    Mapping then(const Mapping& inner) const {
        // The result maps p to inner(this(p)), so a picture point goes through the outer recipe's
        // mapping first and then the shape's.
        Mapping r;
        r.m[0] = inner.m[0] * m[0] + inner.m[1] * m[3];
        r.m[1] = inner.m[0] * m[1] + inner.m[1] * m[4];
        r.m[2] = inner.m[0] * m[2] + inner.m[1] * m[5] + inner.m[2];
        r.m[3] = inner.m[3] * m[0] + inner.m[4] * m[3];
        r.m[4] = inner.m[3] * m[1] + inner.m[4] * m[4];
        r.m[5] = inner.m[3] * m[2] + inner.m[4] * m[5] + inner.m[5];
        return r;
    }
};

// The inverse of "turn about the centre (cx, cy), then move by (dx, dy)".
Mapping turnInverse(int turn, double cx, double cy, double dx, double dy) {
    // Inverse linear parts; y points down, so rot90 turns right into down.
    static const double kInverse[6][4] = {
        {1, 0, 0, 1},   // none
        {0, 1, -1, 0},  // rot90
        {-1, 0, 0, -1}, // rot180
        {0, -1, 1, 0},  // rot270
        {-1, 0, 0, 1},  // flipx
        {1, 0, 0, -1},  // flipy
    };
    // Rows are indexed by the turn numbers of `draw` (0 none to 5 flipy). Example, 16 x 16 canvas,
    // rot90, no move: the pixel centre (12.5, 8.5) reads the shape at (8.5, 3.5), so what the
    // shape has above the centre appears to its right.
    const double* r = kInverse[turn];
    Mapping m;
    double px = -cx - dx, py = -cy - dy; // q = R^-1 (p - c - d) + c
    m.m[0] = r[0];
    m.m[1] = r[1];
    m.m[2] = r[0] * px + r[1] * py + cx;
    m.m[3] = r[2];
    m.m[4] = r[3];
    m.m[5] = r[2] * px + r[3] * py + cy;
    return m;
}

std::uint32_t hash(std::int64_t x, std::int64_t y, std::int64_t seed) {
    // A fixed integer mix of cell and seed, so the same seed always gives the same pattern; only
    // the low 32 bits are returned.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                      static_cast<std::uint64_t>(seed) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

bool insidePolygon(const std::vector<double>& xy, double x, double y) {
    // Even-odd crossing test along a ray to the right: each edge that straddles y and crosses
    // right of x flips `inside`; an edge with yi == yj never straddles, so the division is never
    // by zero.
    bool inside = false;
    std::size_t n = xy.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The colour band (0 .. count-1) a primitive gives the point, or -1 outside it.
int bandAt(const Primitive& p, double x, double y) {
    const std::vector<double>& v = p.numbers;
    // Half-open: the rectangle covers x up to but not including x + w, so `rect 0 0 4 4` at the
    // top level covers exactly 16 pixel centres.
    auto inRect = [&] { return x >= v[0] && x < v[0] + v[2] && y >= v[1] && y < v[1] + v[3]; };
    if (p.kind == "fill")
        return 0;
    if (p.kind == "rect")
        return inRect() ? 0 : -1;
    if (p.kind == "rrect") {
        if (!inRect())
            return -1;
        // The nearest point of the rectangle shrunk by r on every side; the point is inside when
        // it lies within r of that point, which rounds only the corners.
        double r = v[4];
        double cx = std::clamp(x, v[0] + r, v[0] + v[2] - r), cy = std::clamp(y, v[1] + r, v[1] + v[3] - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? 0 : -1;
    }
    // Offsets from the centre (v[0], v[1]), used by the round kinds below.
    double dx = x - (v.size() > 1 ? v[0] : 0), dy = y - (v.size() > 1 ? v[1] : 0), d2 = dx * dx + dy * dy;
    if (p.kind == "circle")
        return d2 <= v[2] * v[2] ? 0 : -1;
    if (p.kind == "ring" || p.kind == "arc") {
        if (d2 < v[2] * v[2] || d2 > v[3] * v[3])
            return -1;
        if (p.kind == "ring")
            return 0;
        // With y pointing down a growing angle turns clockwise; `a` is the angle past `from`, in 0
        // to 360. Example: from 0 to 90, a point straight below the centre has angle 90, so a = 90
        // <= span 90 and it is inside.
        double angle = std::atan2(dy, dx) * 180.0 / M_PI; // clockwise on screen
        double from = std::fmod(v[4], 360.0), span = v[5] - v[4];
        // Adding 720 keeps the fmod argument positive: the angle is at least -180 and fmod(from)
        // is above -360.
        double a = std::fmod(angle - from + 720.0, 360.0);
        return span >= 360.0 || a <= span ? 0 : -1;
    }
    if (p.kind == "poly")
        return insidePolygon(v, x, y) ? 0 : -1;
    if (p.kind == "line") {
        double ax = v[0], ay = v[1], bx = v[2], by = v[3], half = v[4] / 2;
        double ux = bx - ax, uy = by - ay, length = std::sqrt(ux * ux + uy * uy);
        if (length == 0)
            return std::abs(x - ax) <= half && std::abs(y - ay) <= half ? 0 : -1;
        ux /= length;
        uy /= length;
        double along = (x - ax) * ux + (y - ay) * uy, across = -(x - ax) * uy + (y - ay) * ux;
        return along >= -half && along <= length + half && std::abs(across) <= half ? 0 : -1;
    }
    if (p.kind == "vgrad" || p.kind == "hgrad") {
        if (!inRect())
            return -1;
        int n = static_cast<int>(p.colours.size());
        // Hard bands, not blends: with 3 colours over a height of 9, y offsets 0 to 3 take band 0,
        // 3 to 6 band 1 and 6 to 9 band 2; the clamp keeps rounding within 0 to n-1.
        double f = p.kind == "vgrad" ? (y - v[1]) / v[3] : (x - v[0]) / v[2];
        return std::clamp(static_cast<int>(f * n), 0, n - 1);
    }
    if (p.kind == "noise") {
        if (!inRect())
            return -1;
        // One decision per unit cell of the primitive's space (the floor of the mapped point) with
        // seed v[5]; v[4] is per mille, so 250 sets about a quarter of the cells.
        std::uint32_t h = hash(static_cast<std::int64_t>(std::floor(x)),
                               static_cast<std::int64_t>(std::floor(y)), static_cast<std::int64_t>(v[5]));
        return h % 1000 < v[4] ? 0 : -1;
    }
    // Drawing handles clip, noclip and draw before it calls bandAt.
    return -1;
}

// What a primitive can touch in its own space (x0, y0, x1, y1), or false when it may
// touch anything (fill).
bool boundsOf(const Primitive& p, double box[4]) {
    const std::vector<double>& v = p.numbers;
    // The same x, y, w, h rectangle that bandAt tests.
    if (p.kind == "rect" || p.kind == "rrect" || p.kind == "vgrad" || p.kind == "hgrad" ||
        p.kind == "noise") {
        box[0] = v[0], box[1] = v[1], box[2] = v[0] + v[2], box[3] = v[1] + v[3];
        return true;
    }
    if (p.kind == "circle" || p.kind == "ring" || p.kind == "arc") {
        // Round kinds are boxed by their outer radius.
        const double r = p.kind == "circle" ? v[2] : v[3];
        box[0] = v[0] - r, box[1] = v[1] - r, box[2] = v[0] + r, box[3] = v[1] + r;
        return true;
    }
    if (p.kind == "line") {
        const double reach = v[4]; // beyond half the width times the square root of 2
        box[0] = std::min(v[0], v[2]) - reach, box[1] = std::min(v[1], v[3]) - reach;
        box[2] = std::max(v[0], v[2]) + reach, box[3] = std::max(v[1], v[3]) + reach;
        return true;
    }
    if (p.kind == "poly") {
        // The box starts at the polygon's first point and grows over every x,y pair.
        box[0] = box[2] = v[0], box[1] = box[3] = v[1];
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            box[0] = std::min(box[0], v[i]), box[2] = std::max(box[2], v[i]);
            box[1] = std::min(box[1], v[i + 1]), box[3] = std::max(box[3], v[i + 1]);
        }
        return true;
    }
    // A fill, or any kind not listed, may touch the whole canvas.
    return false;
}

bool insideClip(const Primitive& clip, double x, double y) {
    const std::vector<double>& v = clip.numbers;
    if (x < v[0] || x >= v[0] + v[2] || y < v[1] || y >= v[1] + v[3])
        return false;
    // The rrect rule of bandAt; the radius is 0 when the clip line gave none, which leaves a plain
    // half-open rectangle.
    double r = v[4];
    double cx = std::clamp(x, v[0] + r, v[0] + v[2] - r), cy = std::clamp(y, v[1] + r, v[1] + v[3] - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Draw state for one drawRecipe call: the canvas written, the palette colour names resolve
// against, and the named shapes a `draw` may use.
struct Drawing {
    Canvas& canvas;
    const Palette& palette;
    const std::map<std::string, Recipe>& shapes;
    std::set<std::string> open; // shapes being drawn, to refuse a shape that draws itself

    void draw(const Recipe& recipe, const Mapping& mapping, const std::vector<const Primitive*>& draws) {
        // The clip is local to this call: it applies to the rest of this recipe only, a nested
        // `draw` starts without one, and points are tested against it in this recipe's own space.
        const Primitive* clip = nullptr;
        for (const Primitive& p : recipe) {
            if (p.kind == "clip" || p.kind == "noclip") {
                clip = p.kind == "clip" ? &p : nullptr;
                continue;
            }
            if (p.kind == "draw") {
                auto shape = shapes.find(p.shape);
                if (shape == shapes.end())
                    p.line.fail("unknown shape \"" + p.shape + "\"");
                // `open` holds only the current chain, so a shape drawing another twice is
                // allowed, while A inside B inside A fails.
                if (open.count(p.shape))
                    p.line.fail("shape \"" + p.shape + "\" draws itself");
                // Turns are about the canvas centre, and a quarter turn of a non-square canvas
                // would not map it onto itself.
                if (p.turn == 1 || p.turn == 3) {
                    if (canvas.width != canvas.height)
                        p.line.fail("a quarter turn needs a square picture");
                }
                Mapping inner =
                    turnInverse(p.turn, canvas.width / 2.0, canvas.height / 2.0, p.at[0], p.at[1]);
                // The chain lists draws innermost first, so this draw goes to the front.
                std::vector<const Primitive*> chain = draws;
                chain.insert(chain.begin(), &p);
                open.insert(p.shape);
                draw(shape->second, mapping.then(inner), chain);
                open.erase(p.shape);
                continue;
            }
            // Colour names through the `draw` maps, innermost first.
            std::vector<std::uint8_t> indices;
            // Example: the shape says `a`, its own draw maps a=b and the outer draw maps b=red, so
            // red is looked up; taken outermost first, the name would end as b.
            for (std::string name : p.colours) {
                for (const Primitive* d : draws) {
                    auto to = d->colourMap.find(name);
                    if (to != d->colourMap.end())
                        name = to->second;
                }
                int index = palette.find(name);
                if (index < 0)
                    p.line.fail("palette \"" + palette.name + "\" has no colour \"" + name + "\"");
                indices.push_back(static_cast<std::uint8_t>(index));
            }
            // Only the pixels whose centres can map into the primitive's bounds: the
            // mappings are moves, quarter turns and flips, so the bounds map to a box.
            int x0 = 0, y0 = 0, x1 = canvas.width, y1 = canvas.height;
            double box[4];
            if (boundsOf(p, box)) {
                const Mapping back = mapping.inverse();
                double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
                for (int corner = 0; corner < 4; ++corner) {
                    double cx, cy;
                    back.apply(box[corner % 2 ? 2 : 0], box[corner / 2 ? 3 : 1], cx, cy);
                    lo[0] = std::min(lo[0], cx), hi[0] = std::max(hi[0], cx);
                    lo[1] = std::min(lo[1], cy), hi[1] = std::max(hi[1], cy);
                }
                // One pixel of margin on each side keeps rounding at the box edges from dropping
                // pixels; the range is then cut to the canvas.
                x0 = std::max(x0, static_cast<int>(std::floor(lo[0])) - 1);
                y0 = std::max(y0, static_cast<int>(std::floor(lo[1])) - 1);
                x1 = std::min(x1, static_cast<int>(std::ceil(hi[0])) + 1);
                y1 = std::min(y1, static_cast<int>(std::ceil(hi[1])) + 1);
            }
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    double qx, qy;
                    // Pixel centres are tested, mapped into the primitive's space.
                    mapping.apply(x + 0.5, y + 0.5, qx, qy);
                    int band = bandAt(p, qx, qy);
                    if (band >= 0 && clip && !insideClip(*clip, qx, qy))
                        band = -1;
                    // A pixel outside the primitive or the clip keeps what earlier primitives left
                    // there.
                    if (band >= 0)
                        canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x] = indices[band];
                }
            }
        }
    }
};

} // namespace

// Linear search: the first entry with that name wins, and -1 is returned when none has it.
int Palette::find(const std::string& entry) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == entry)
            return static_cast<int>(i);
    return -1;
}

bool isPrimitive(const std::string& keyword) {
    for (const Form& form : kForms)
        if (keyword == form.kind)
            return true;
    // Forms parsed outside kForms.
    return keyword == "poly" || keyword == "star" || keyword == "noise" || keyword == "draw";
}

Primitive parsePrimitive(const Line& line) {
    Primitive p;
    p.line = line;
    p.kind = line.words.at(0);
    const std::vector<std::string>& w = line.words;
    for (const Form& form : kForms) {
        if (p.kind != form.kind)
            continue;
        std::size_t numbers = form.numbersBefore;
        // A sixth word makes the clip rounded: `clip 0 0 16 16 4` has radius 4.
        if (p.kind == "clip" && w.size() == 6)
            numbers = 5; // with a radius
        // Gradients need at least two colours and may have more; every other form needs an exact
        // count.
        std::size_t need = 1 + numbers + (form.colours < 0 ? 2 : form.colours);
        if (w.size() < need || (form.colours >= 0 && w.size() != need))
            line.fail(std::string("expected: ") + form.usage);
        for (std::size_t i = 0; i < numbers; ++i)
            p.numbers.push_back(number(line, w[1 + i]));
        if (p.kind == "clip") {
            if (p.numbers.size() == 4)
                p.numbers.push_back(0);
            if (p.numbers[2] <= 0 || p.numbers[3] <= 0)
                line.fail("the width and height must be above 0");
            return p;
        }
        if (p.kind == "noclip")
            return p;
        // All words after the numbers are colour names; their count was checked above.
        p.colours.assign(w.begin() + 1 + numbers, w.end());
        bool sized = p.kind == "rect" || p.kind == "rrect" || p.kind == "vgrad" || p.kind == "hgrad";
        if (sized && (p.numbers[2] <= 0 || p.numbers[3] <= 0))
            line.fail("the width and height must be above 0");
        if ((p.kind == "ring" || p.kind == "arc") && p.numbers[2] > p.numbers[3])
            line.fail("the inner radius is above the outer one");
        return p;
    }
    if (p.kind == "poly") {
        // The colour word and at least three points.
        if (w.size() < 5)
            line.fail("expected: poly <colour> <x,y> <x,y> <x,y> ...");
        p.colours = {w[1]};
        for (std::size_t i = 2; i < w.size(); ++i) {
            // Split at the first comma; both halves must be numbers.
            auto comma = w[i].find(',');
            if (comma == std::string::npos)
                line.fail("\"" + w[i] + "\" is not a point x,y");
            p.numbers.push_back(number(line, w[i].substr(0, comma)));
            p.numbers.push_back(number(line, w[i].substr(comma + 1)));
        }
        return p;
    }
    if (p.kind == "star") { // stored as its polygon
        if (w.size() != 7)
            line.fail("expected: star <cx> <cy> <outer r> <inner r> <points> <colour>");
        double cx = number(line, w[1]), cy = number(line, w[2]), ro = number(line, w[3]),
               ri = number(line, w[4]);
        int points = static_cast<int>(number(line, w[5]));
        if (points < 2 || points > 64)
            line.fail("a star has 2 to 64 points");
        p.kind = "poly";
        p.colours = {w[6]};
        // 2 x points vertices, the outer radius on even k, starting straight up (angle -90 with y
        // down) and stepping 180/points degrees: a 5-point star has 10 vertices 36 degrees apart.
        for (int k = 0; k < 2 * points; ++k) {
            double a = -M_PI / 2 + k * M_PI / points, r = k % 2 ? ri : ro;
            p.numbers.push_back(cx + r * std::cos(a));
            p.numbers.push_back(cy + r * std::sin(a));
        }
        return p;
    }
    if (p.kind == "noise") {
        if (w.size() != 8)
            line.fail("expected: noise <x> <y> <w> <h> <colour> <per mille> <seed>");
        for (int i = 1; i <= 4; ++i)
            p.numbers.push_back(number(line, w[i]));
        p.colours = {w[5]};
        // `numbers` ends up as x, y, w, h, per mille, seed, the order bandAt and boundsOf read.
        p.numbers.push_back(number(line, w[6]));
        p.numbers.push_back(number(line, w[7]));
        return p;
    }
    if (p.kind == "draw") {
        if (w.size() < 2)
            line.fail(
                "expected: draw <shape> [at <dx> <dy>] [rot90|rot180|rot270|flipx|flipy] [<a>=<b> ...]");
        p.shape = w[1];
        // Turn numbers match the rows of turnInverse; 0 means none.
        static const char* kTurns[] = {"", "rot90", "rot180", "rot270", "flipx", "flipy"};
        for (std::size_t i = 2; i < w.size(); ++i) {
            const std::string& word = w[i];
            auto eq = word.find('=');
            if (word == "at") {
                // `at` needs two more words.
                if (i + 2 >= w.size())
                    line.fail("expected: at <dx> <dy>");
                p.at[0] = number(line, w[i + 1]);
                p.at[1] = number(line, w[i + 2]);
                i += 2;
            } else if (eq != std::string::npos && eq > 0 && eq + 1 < word.size()) {
                p.colourMap[word.substr(0, eq)] = word.substr(eq + 1);
            } else {
                bool known = false;
                for (int t = 1; t < 6; ++t)
                    if (word == kTurns[t]) {
                        if (p.turn != 0)
                            line.fail("one turn per draw");
                        p.turn = t;
                        known = true;
                    }
                if (!known)
                    line.fail("unknown draw option \"" + word + "\"");
            }
        }
        return p;
    }
    line.fail("unknown drawing primitive \"" + p.kind + "\"");
}

// Reads without bounds checks, so the w x h block at (x, y) must lie inside the canvas.
Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas part(w, h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            part.pixels[static_cast<std::size_t>(row) * w + column] =
                pixels[static_cast<std::size_t>(y + row) * width + x + column];
    return part;
}

void drawRecipe(Canvas& canvas, const Recipe& recipe, const Palette& palette,
                const std::map<std::string, Recipe>& shapes) {
    // Identity mapping, no enclosing draws and no open shapes; the canvas is not cleared first.
    Drawing drawing{canvas, palette, shapes, {}};
    drawing.draw(recipe, Mapping(), {});
}

} // namespace bundle

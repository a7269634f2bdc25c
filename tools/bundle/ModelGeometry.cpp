/*
 * Parses a line-based model description into a Geometry, builds its vertices and triangle strips,
 * writes them into an m3g::File, and poses a skeleton to skin vertices. readGeometry reads the
 * whole file first: the atlas, regions, bones, named groups, and the primitive lines of each
 * submesh. It then checks the result and passes each submesh's lines to a Builder, expanding any
 * `use` of a group along the way. Builder appends vertices to g.vertices and strips to g.strips,
 * and records a source line in g.stripSources under the same indices. addVertexBuffer and
 * addSubmeshes then turn a finished Geometry into m3g records. The quaternion helpers, frames and
 * skin place a posed skeleton's bones and move each vertex with up to two weighted bones.
 */
#include "tools/bundle/ModelGeometry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "defaultpkg/match/LightLayout.h"

namespace bundle::models {

// The word is accepted only if stof consumes all of it and the value is finite; anything else goes
// to line.fail. For example, "1.5x" stops with used = 3 of 4 characters, and "1e99" overflows
// float inside stof.
float parseFloat(const Line& line, const std::string& word) {
    try {
        std::size_t used = 0;
        float value = std::stof(word, &used);
        if (used == word.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    line.fail("\"" + word + "\" is not a number");
}

namespace {

// Divides by the scale, rounds to the nearest integer and rejects results outside int16. For
// example, 1.234 at scale 0.01 gives 123, while 400 at scale 0.01 gives 40000 and the error names
// `where` and the scale.
std::int16_t quantise(float v, float scale, const std::string& where) {
    long q = std::lround(v / scale);
    if (q < -32768 || q > 32767)
        throw Error(where + ": a value of " + std::to_string(v) + " does not fit 16 bits at scale " +
                    std::to_string(scale));
    return static_cast<std::int16_t>(q);
}

} // namespace

// Stores three quantised int16 positions per vertex, with positionScale recorded so the reader can
// scale back. u and v are kept as whole texels, and the texcoord scale of 1/atlas maps them into
// 0..1. For example, u = 128 in a 256 atlas becomes 0.5.
m3g::Index addVertexBuffer(m3g::File& f, const Geometry& g, float positionScale) {
    m3g::VertexArray positions, texCoords;
    positions.componentCount = 3;
    texCoords.componentCount = 2;
    for (const Vertex& v : g.vertices) {
        for (float c : v.position)
            positions.values.push_back(quantise(c, positionScale, g.file));
        texCoords.values.push_back(static_cast<std::int16_t>(std::lround(v.u)));
        texCoords.values.push_back(static_cast<std::int16_t>(std::lround(v.v)));
    }
    m3g::VertexBuffer vb;
    vb.positions = f.add(positions);
    vb.positionScale = positionScale;
    vb.texCoordArrays = {{f.add(texCoords), {0, 0, 0}, 1.0f / static_cast<float>(g.atlas)}};
    return f.add(vb);
}

// Builds one TriangleStripArray per entry of g.strips, in submesh order, and every submesh shares
// the one `appearance`.
std::vector<m3g::Submesh> addSubmeshes(m3g::File& f, const Geometry& g, m3g::Index appearance) {
    std::vector<m3g::Submesh> submeshes;
    for (const auto& strips : g.strips) {
        m3g::TriangleStripArray t;
        t.encoding = 130;
        for (const auto& strip : strips) {
            // Each strip's indices are concatenated and its length is recorded so the strips can
            // be separated again. For example, strips {0,1,2,3} and {4,5,6} give indices 0..6 with
            // lengths 4 and 3.
            t.indices.insert(t.indices.end(), strip.begin(), strip.end());
            t.stripLengths.push_back(static_cast<std::uint32_t>(strip.size()));
        }
        submeshes.push_back({f.add(t), appearance});
    }
    return submeshes;
}

namespace {

constexpr float kPi = 3.14159265358979f;

// "upperarm.l" <-> "upperarm.r"; other names stay.
std::string mirrorName(const std::string& name) {
    // Only a name whose second-last character is '.' and whose last is 'l' or 'r' swaps. "arm.x"
    // stays as it is, and ".l" stays because the size must exceed 2.
    if (name.size() > 2 && name[name.size() - 2] == '.') {
        char side = name.back();
        if (side == 'l' || side == 'r')
            return name.substr(0, name.size() - 1) + (side == 'l' ? "r" : "l");
    }
    return name;
}

// A primitive line split at its keywords: fields["from"] = {"0", "1", "0"}.
struct Fields {
    const Line* line = nullptr;
    std::map<std::string, std::vector<std::string>> values;

    // Words after the primitive's kind that come before any keyword collect under the empty key
    // (bone names or coordinates). Each keyword then starts its own list, and a repeated keyword
    // fails. For example, "tube hip,knee from 0 1 0 radii 1 1" gives ""={hip,knee}, from={0,1,0},
    // radii={1,1}.
    Fields(const Line& l, const std::set<std::string>& keywords) : line(&l) {
        std::string key = "";
        for (std::size_t i = 1; i < l.words.size(); ++i) {
            if (keywords.count(l.words[i])) {
                key = l.words[i];
                if (values.count(key))
                    l.fail(key + " is given twice");
                // Creates the entry even when no values follow, so has() is true for flag keywords
                // such as mirror and mirrorz.
                values[key];
            } else {
                values[key].push_back(l.words[i]);
            }
        }
    }
    bool has(const std::string& key) const { return values.count(key) != 0; }
    // Fails when the key is absent or its value count lies outside [min, max]. In the message, the
    // empty key is called the bone.
    const std::vector<std::string>& get(const std::string& key, std::size_t min, std::size_t max) const {
        auto found = values.find(key);
        if (found == values.end())
            line->fail("missing " + (key.empty() ? std::string("bone") : key));
        if (found->second.size() < min || found->second.size() > max)
            line->fail((key.empty() ? std::string("the bone") : key) + " takes " + std::to_string(min) +
                       (max != min ? " to " + std::to_string(max) : "") + " value(s)");
        return found->second;
    }
    Vec vec(const std::string& key) const {
        const auto& v = get(key, 3, 3);
        return {parseFloat(*line, v[0]), parseFloat(*line, v[1]), parseFloat(*line, v[2])};
    }
};

struct Rect {
    float x, y, w, h;
};

// The words that make copies of any primitive.
const std::set<std::string> kCopyKeywords = {"mirrorz", "turn", "repeat"};

// Takes the set by value and adds the copy keywords, so every primitive accepts repeat, mirrorz
// and turn.
std::set<std::string> withCopies(std::set<std::string> keywords) {
    keywords.insert(kCopyKeywords.begin(), kCopyKeywords.end());
    return keywords;
}

// Appends to the Geometry it is given, which must outlive it. primitive sets line_ and submesh_,
// which pushStrip reads for every strip it stores.
class Builder {
public:
    explicit Builder(Geometry& g) : g_(g) {}

    // Emits one primitive line (its mirror and its copies) into submesh `submesh`.
    void primitive(const Line& line, int submesh, float girth) {
        line_ = &line;
        submesh_ = submesh;
        // These marks bound what this line emits, so that copy duplicates only this line's
        // vertices and strips.
        const std::size_t firstVertex = g_.vertices.size();
        const std::size_t firstStrip = g_.strips[static_cast<std::size_t>(submesh)].size();
        const std::string& kind = line.words[0];
        std::unique_ptr<Fields> f;
        if (kind == "tube") {
            f = std::make_unique<Fields>(
                line, withCopies({"from", "to", "radii", "ellipse", "sides", "blend", "uv", "mirror"}));
            emitTube(*f, girth, false);
            // A `mirror` flag adds a second pass reflected in x = 0, using mirrored bone names and
            // rectangles.
            if (f->has("mirror"))
                emitTube(*f, girth, true);
        } else if (kind == "box") {
            f = std::make_unique<Fields>(
                line, withCopies({"at", "size", "uv", "mirror", "faces", "xuv", "yuv", "zuv", "shade"}));
            emitBox(*f, girth, false);
            if (f->has("mirror"))
                emitBox(*f, girth, true);
        } else if (kind == "quad" || kind == "point" || kind == "lamps") {
            // The quad, point and lamps emitters give their vertices a default Influence, so
            // skinned models reject them.
            if (skinned())
                line.fail(kind + " belongs to models without bones");
            if (kind == "quad") {
                f = std::make_unique<Fields>(line, withCopies({"uv", "tile", "mirror"}));
                emitQuad(*f, false);
                if (f->has("mirror"))
                    emitQuad(*f, true);
            } else if (kind == "point") {
                f = std::make_unique<Fields>(line, withCopies({"uv"}));
                emitPoint(*f);
            } else {
                f = std::make_unique<Fields>(line, withCopies({"uv", "arm", "hang", "size"}));
                emitLamps(*f);
            }
        } else {
            line.fail("unknown primitive \"" + kind + "\" (tube, box, quad, point, lamps, use)");
        }
        // Runs after the mirror pass, so repeat, mirrorz and turn also duplicate the mirrored
        // half.
        copy(*f, firstVertex, firstStrip);
    }

private:
    bool skinned() const { return !g_.skeleton.bones.empty(); }

    // For a mirrored pass, the .l/.r side of the name is swapped before the lookup. A name that is
    // not found fails.
    int bone(const Line& line, const std::string& name, bool mirrored) const {
        int b = g_.skeleton.find(mirrored ? mirrorName(name) : name);
        if (b < 0)
            line.fail("unknown bone \"" + (mirrored ? mirrorName(name) : name) + "\"");
        return b;
    }

    // The bone of a box (none in a static model, whose primitives name none).
    int boxBone(const Fields& f, bool mirrored) const {
        // A skinned box takes exactly one positional word, its bone.
        if (skinned())
            return bone(*f.line, f.get("", 1, 1)[0], mirrored);
        if (f.has(""))
            f.line->fail("a model without bones names no bone");
        return -1;
    }

    // The rectangle of `<key> <region> [x y w h]` (uv, or xuv, yuv and zuv for a box's
    // faces along one axis) or, mirrored, of `mirror [x y w h]` in the uv region.
    Rect rect(const Fields& f, bool mirrored, const std::string& key = "uv") const {
        const Line& line = *f.line;
        // Takes the region name plus an optional x y w h, so counts of 2 to 4 pass here but are
        // rejected below.
        const auto& uv = f.get(key, 1, 5);
        auto found = std::find_if(g_.regions.begin(), g_.regions.end(),
                                  [&](const Region& r) { return r.name == uv[0]; });
        if (found == g_.regions.end())
            line.fail("unknown region \"" + uv[0] + "\"");
        Rect r{float(found->x), float(found->y), float(found->w), float(found->h)};
        std::vector<std::string> numbers(uv.begin() + 1, uv.end());
        // A mirrored pass uses the four numbers of `mirror` when it has any. A bare `mirror`
        // reuses the uv rectangle, and 1 to 3 values fail in get.
        if (key == "uv" && mirrored && !f.get("mirror", 0, 4).empty())
            numbers = f.get("mirror", 4, 4);
        if (!numbers.empty()) {
            if (numbers.size() != 4)
                line.fail("a rectangle is <x> <y> <w> <h>");
            r = {parseFloat(line, numbers[0]), parseFloat(line, numbers[1]), parseFloat(line, numbers[2]),
                 parseFloat(line, numbers[3])};
        }
        // The rectangle must have a positive size and lie inside its region. For example, in a
        // region with x=0 and w=32, a rectangle with x=24 and w=16 ends at 40 and fails.
        if (r.w <= 0 || r.h <= 0 || r.x < found->x || r.y < found->y || r.x + r.w > found->x + found->w ||
            r.y + r.h > found->y + found->h)
            line.fail("the rectangle lies outside region " + found->name);
        return r;
    }

    // Reflection in the x = 0 plane negates x only.
    static Vec reflect(Vec v, bool mirrored) { return mirrored ? Vec{-v[0], v[1], v[2]} : v; }

    // Returns the new vertex's index, which strips refer to.
    std::uint32_t addVertex(Vec p, float u, float v, Influence influence) {
        g_.vertices.push_back({p, u, v, influence});
        return static_cast<std::uint32_t>(g_.vertices.size() - 1);
    }

    // stripSources is kept parallel to strips: entry s holds "file:number" of the line that made
    // strip s.
    void pushStrip(std::vector<std::uint32_t> strip) {
        g_.strips[static_cast<std::size_t>(submesh_)].push_back(std::move(strip));
        g_.stripSources[static_cast<std::size_t>(submesh_)].push_back(line_->file + ":" +
                                                                      std::to_string(line_->number));
    }

    // Reverses the facing of a ladder strip (pairs of vertices across it).
    static void flip(std::vector<std::uint32_t>& strip) {
        for (std::size_t i = 0; i + 1 < strip.size(); i += 2)
            std::swap(strip[i], strip[i + 1]);
    }

    // Appends the strip, reversed when its first proper triangle faces away from
    // `outside` (a point inside the primitive): counter-clockwise seen from outside.
    void addStrip(std::vector<std::uint32_t> strip, Vec inside) {
        // Looks for the first triangle with area. Zero-area ones, such as those at a zero-radius
        // ring, give no direction. If every triangle is degenerate, the strip is stored unchanged.
        for (std::size_t k = 0; k + 2 < strip.size(); ++k) {
            Vec a = g_.vertices[strip[k]].position, b = g_.vertices[strip[k + 1]].position,
                c = g_.vertices[strip[k + 2]].position;
            Vec n = cross(sub(b, a), sub(c, a));
            if (dot(n, n) < 1e-12f)
                continue;
            // In a strip, every second triangle is wound the other way, so its normal is negated
            // to match the strip's facing.
            if (k % 2)
                n = mul(n, -1);
            Vec centre = mul(add(add(a, b), c), 1.0f / 3);
            // A normal pointing from the triangle back toward the inside point means the strip
            // faces inward.
            if (dot(n, sub(centre, inside)) < 0)
                flip(strip);
            break;
        }
        pushStrip(std::move(strip));
    }

    // The copies of `repeat <n> <dx dy dz>` (moved by 1 .. n-1 steps), `mirrorz`
    // (reflected in z = 0) and `turn <2|4>` (turned about the y axis by a half or by each
    // quarter) of what the line emitted, in that order, each copying all made before it.
    void copy(const Fields& f, std::size_t firstVertex, std::size_t firstStrip) {
        auto& strips = g_.strips[static_cast<std::size_t>(submesh_)];
        auto& sources = g_.stripSources[static_cast<std::size_t>(submesh_)];
        // The copy keywords are limited to static models.
        if ((f.has("mirrorz") || f.has("turn") || f.has("repeat")) && skinned())
            f.line->fail("mirrorz, turn and repeat belong to models without bones");
        // Copies the vertices and strips emitted so far, moved by `move`.
        auto copyAll = [&](const std::vector<std::function<Vec(Vec)>>& moves, bool reflects) {
            // The ends are fixed before copying, so each move duplicates only what existed when
            // this call began, not the copies it makes itself.
            const std::size_t vertexEnd = g_.vertices.size(), stripEnd = strips.size();
            for (const auto& move : moves) {
                // offset shifts indices to the new copy. For example, with firstVertex 10 and
                // vertexEnd 14, the first move copies to 14.. with offset 4, so index 12 becomes
                // 16; the second move uses offset 8.
                const auto offset = static_cast<std::uint32_t>(g_.vertices.size() - firstVertex);
                for (std::size_t v = firstVertex; v < vertexEnd; ++v) {
                    Vertex moved = g_.vertices[v];
                    moved.position = move(moved.position);
                    g_.vertices.push_back(moved);
                }
                for (std::size_t s = firstStrip; s < stripEnd; ++s) {
                    std::vector<std::uint32_t> strip = strips[s];
                    for (std::uint32_t& index : strip)
                        index += offset;
                    // A reflection reverses winding, so reflected strips are flipped. Translations
                    // and turns keep their winding.
                    if (reflects)
                        flip(strip);
                    strips.push_back(std::move(strip));
                    // sources[s] is copied into a local before push_back, because the push may
                    // reallocate the vector that the reference points into.
                    std::string source = sources[s];
                    sources.push_back(std::move(source));
                }
            }
        };
        if (f.has("repeat")) {
            const auto& r = f.get("repeat", 4, 4);
            // n counts the original, so n − 1 moved copies are made. For example, "repeat 3 0 0 2"
            // adds copies moved by 2 and by 4 in z.
            const std::int64_t n = parseNumber(*f.line, r[0]);
            if (n < 2 || n > 256)
                f.line->fail("repeat makes 2 to 256 copies in all");
            const Vec step{parseFloat(*f.line, r[1]), parseFloat(*f.line, r[2]), parseFloat(*f.line, r[3])};
            std::vector<std::function<Vec(Vec)>> moves;
            for (std::int64_t k = 1; k < n; ++k) {
                const Vec by = mul(step, static_cast<float>(k));
                moves.push_back([by](Vec p) { return add(p, by); });
            }
            copyAll(moves, false);
        }
        if (f.has("mirrorz")) {
            // Called only to reject any values after mirrorz.
            f.get("mirrorz", 0, 0);
            copyAll({[](Vec p) { return Vec{p[0], p[1], -p[2]}; }}, true);
        }
        if (f.has("turn")) {
            const std::int64_t n = parseNumber(*f.line, f.get("turn", 1, 1)[0]);
            if (n != 2 && n != 4)
                f.line->fail("turn makes 2 or 4 copies round the y axis");
            // A half turn about y maps (x, z) to (−x, −z).
            const std::function<Vec(Vec)> half = [](Vec p) { return Vec{-p[0], p[1], -p[2]}; };
            if (n == 2)
                copyAll({half}, false);
            else
                copyAll({[](Vec p) {
                             // A quarter turn maps (1,0,0) to (0,0,−1). With the half turn and the
                             // three-quarter turn, which maps (1,0,0) to (0,0,1), `turn 4` adds
                             // three copies.
                             return Vec{p[2], p[1], -p[0]};
                         },
                         half,
                         [](Vec p) {
                             return Vec{-p[2], p[1], p[0]};
                         }},
                        false);
        }
    }

    void emitTube(const Fields& f, float girth, bool mirrored) {
        const Line& line = *f.line;
        std::vector<int> chain;
        if (skinned()) {
            // A skinned tube names a comma-separated chain of bones in a single word. For example,
            // "hip,knee,ankle" gives three bones in that order.
            const std::string& names = f.get("", 1, 1)[0];
            std::size_t start = 0;
            while (start <= names.size()) {
                std::size_t comma = std::min(names.find(',', start), names.size());
                chain.push_back(bone(line, names.substr(start, comma - start), mirrored));
                start = comma + 1;
            }
        } else if (f.has("")) {
            line.fail("a model without bones names no bone");
        }
        Vec from = reflect(f.vec("from"), mirrored), to = reflect(f.vec("to"), mirrored);
        std::vector<float> radii;
        // Each radius makes one ring, scaled by the submesh's girth, so there are 2 to 64 rings.
        for (const std::string& r : f.get("radii", 2, 64))
            radii.push_back(parseFloat(line, r) * girth);
        float ex = 1, ez = 1;
        if (f.has("ellipse")) {
            const auto& e = f.get("ellipse", 2, 2);
            ex = parseFloat(line, e[0]);
            ez = parseFloat(line, e[1]);
        }
        // sides is read as a float and truncated; it defaults to 12.
        int sides = f.has("sides") ? static_cast<int>(parseFloat(line, f.get("sides", 1, 1)[0])) : 12;
        if (sides < 3 || sides > 64)
            line.fail("sides are 3 to 64");
        float blend = f.has("blend") ? parseFloat(line, f.get("blend", 1, 1)[0]) : 0.05f;
        Rect r = rect(f, mirrored);

        Vec axis = sub(to, from);
        float length = std::sqrt(dot(axis, axis));
        if (length <= 0)
            line.fail("the tube has no length");
        Vec d = mul(axis, 1 / length);
        // front is perpendicular to the axis: +z with its component along d removed, or −y when
        // the axis runs within about 25° of z. For example, d = (0,−1,0) gives front = (0,0,1).
        Vec front = std::fabs(d[2]) > 0.9f ? Vec{0, -1, 0} : normalised(sub(Vec{0, 0, 1}, mul(d, d[2])));
        // The side axis is the figure's left (+x) for upright tubes, whichever way they run.
        Vec side = cross(front, d[1] > 0 ? mul(d, -1) : d);
        if (mirrored)
            side = mul(side, -1); // the reflected copy keeps the texture's left on its left

        // Each chain bone's joint along the axis.
        std::vector<float> at;
        // Each joint is projected onto the axis, measured from `from`.
        for (int b : chain)
            at.push_back(dot(sub(g_.skeleton.bones[static_cast<std::size_t>(b)].joint, from), d));

        const int rings = static_cast<int>(radii.size());
        std::vector<std::uint32_t> first(static_cast<std::size_t>(rings));
        for (int i = 0; i < rings; ++i) {
            // Rings are evenly spaced over rings − 1 intervals. There are at least two rings, so
            // the divisor is never zero.
            float s = length * static_cast<float>(i) / static_cast<float>(rings - 1);
            Influence influence;
            if (!chain.empty()) {
                std::size_t k = 0;
                // k is the last chain bone whose joint lies at or before s; rings before the first
                // joint still take the first bone.
                while (k + 1 < chain.size() && at[k + 1] <= s)
                    ++k;
                influence.bone[0] = chain[k];
                influence.weight[0] = 1;
                // At the ends of the chain, the distance is set to blend, so no blending happens
                // toward a bone that does not exist.
                float toPrevious = k > 0 ? s - at[k] : blend;
                float toNext = k + 1 < chain.size() ? at[k + 1] - s : blend;
                if (blend > 0 && (toPrevious < blend || toNext < blend)) {
                    bool previous = toPrevious <= toNext;
                    // The share falls from 0.5 at a joint to 0 at the blend distance. For example,
                    // with blend 0.05 and toNext 0.01, share = 0.5·(1−0.2) = 0.4, giving weights
                    // 0.6 and 0.4. Shares of 0.01 or less are dropped.
                    float share = 0.5f * (1 - (previous ? toPrevious : toNext) / blend);
                    if (share > 0.01f) {
                        influence.bone[1] = chain[previous ? k - 1 : k + 1];
                        influence.weight[0] = 1 - share;
                        influence.weight[1] = share;
                    }
                }
            }
            Vec centre = add(from, mul(d, s));
            // v runs down the figure.
            float along = static_cast<float>(i) / static_cast<float>(rings - 1);
            // A tube running up (d.y > 0) starts at the bottom of the rectangle, so v grows
            // downward in both directions.
            float v = r.y + r.h * (d[1] > 0 ? 1 - along : along);
            // Each ring has sides + 1 vertices, with the seam duplicated so that u runs fully from
            // r.x to r.x + r.w. theta starts at −π, which puts the seam at −front.
            for (int j = 0; j <= sides; ++j) {
                float theta = -kPi + 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
                Vec offset = add(mul(side, ex * std::sin(theta)), mul(front, ez * std::cos(theta)));
                std::uint32_t index =
                    addVertex(add(centre, mul(offset, radii[static_cast<std::size_t>(i)])),
                              r.x + r.w * static_cast<float>(j) / static_cast<float>(sides), v, influence);
                if (j == 0)
                    first[static_cast<std::size_t>(i)] = index;
            }
        }
        // Each ladder strip pairs ring i with ring i + 1. A span between two zero-radius rings
        // collapses to the axis and is skipped.
        for (int i = 0; i + 1 < rings; ++i) {
            if (radii[static_cast<std::size_t>(i)] == 0 && radii[static_cast<std::size_t>(i + 1)] == 0)
                continue;
            std::vector<std::uint32_t> strip;
            for (int j = 0; j <= sides; ++j) {
                strip.push_back(first[static_cast<std::size_t>(i)] + static_cast<std::uint32_t>(j));
                strip.push_back(first[static_cast<std::size_t>(i + 1)] + static_cast<std::uint32_t>(j));
            }
            float s = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(rings - 1);
            // The inside point is the middle of the span on the axis.
            addStrip(std::move(strip), add(from, mul(d, s)));
        }
    }

    void emitBox(const Fields& f, float girth, bool mirrored) {
        const Line& line = *f.line;
        int b = boxBone(f, mirrored);
        Vec c = reflect(f.vec("at"), mirrored), size = f.vec("size");
        // Girth widens x and z but not the height.
        size[0] *= girth;
        size[2] *= girth;
        if (size[0] <= 0 || size[1] <= 0 || size[2] <= 0)
            line.fail("a box has a positive size");
        const Rect whole = rect(f, mirrored);
        // Faces along each axis may take their own rectangle of the region; `shade <dv>`
        // moves the rectangle of the z faces down by dv and that of the x faces by twice
        // that, to darker swatches below the top's.
        Rect byAxis[3] = {f.has("xuv") ? rect(f, false, "xuv") : whole,
                          f.has("yuv") ? rect(f, false, "yuv") : whole,
                          f.has("zuv") ? rect(f, false, "zuv") : whole};
        if (f.has("shade")) {
            const float dv = parseFloat(line, f.get("shade", 1, 1)[0]);
            // The uv region has already been checked by rect, so the search finds it.
            const Region& region = *std::find_if(g_.regions.begin(), g_.regions.end(), [&](const Region& r) {
                return r.name == f.get("uv", 1, 5)[0];
            });
            // For example, with dv = 4 and a whole rectangle at y = 8, the z faces move to y = 12
            // and the x faces to y = 16. The y faces stay.
            byAxis[2].y += dv;
            byAxis[0].y += 2 * dv;
            if (byAxis[0].y + byAxis[0].h > float(region.y + region.h) || byAxis[2].y < float(region.y))
                line.fail("the shaded rectangles lie outside region " + region.name);
        }
        Influence influence;
        influence.bone[0] = b;
        // A static box gets bone −1 with weight 0, which skin skips.
        influence.weight[0] = b < 0 ? 0.0f : 1.0f;
        Vec h = mul(size, 0.5f);
        // Each face: its name, its outward axis and the directions of u and v on it.
        struct Face {
            const char* name;
            int axis;
            Vec normal, right, down;
        };
        // Each corner is c + h·(normal ± right ± down). For example, corner 0 of +z gives (c.x−hx,
        // c.y+hy, c.z+hz) at (r.x, r.y), the top left.
        const Face faces[] = {
            {"+z", 2, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {"-z", 2, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
            {"+x", 0, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {"-x", 0, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
            {"+y", 1, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {"-y", 1, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        };
        std::set<std::string> wanted;
        if (f.has("faces")) {
            for (const std::string& name : f.get("faces", 1, 6)) {
                if (std::none_of(std::begin(faces), std::end(faces),
                                 [&](const Face& face) { return name == face.name; }))
                    line.fail("faces are +x -x +y -y +z -z");
                // A mirrored box keeps the faces that look the same way from its side.
                std::string n = name;
                // Reflection swaps +x and −x. For example, `faces +x` on a mirrored pass keeps −x.
                if (mirrored && n[1] == 'x')
                    n[0] = n[0] == '+' ? '-' : '+';
                wanted.insert(n);
            }
        }
        for (const Face& face : faces) {
            // With no `faces` keyword, all six faces are built.
            if (!wanted.empty() && !wanted.count(face.name))
                continue;
            const Rect& r = byAxis[face.axis];
            std::vector<std::uint32_t> strip;
            for (int corner = 0; corner < 4; ++corner) {
                float a = corner % 2 ? 1.0f : -1.0f, e = corner / 2 ? 1.0f : -1.0f;
                Vec p = c;
                for (int k = 0; k < 3; ++k)
                    p[k] += h[k] * (face.normal[k] + a * face.right[k] + e * face.down[k]);
                // The corners go (−,−), (+,−), (−,+), (+,+), forming one 4-vertex strip whose
                // winding addStrip then fixes from the centre.
                strip.push_back(addVertex(p, r.x + r.w * (a + 1) / 2, r.y + r.h * (e + 1) / 2, influence));
            }
            addStrip(std::move(strip), c);
        }
    }

    // quad <p0> <p1> <p2> <p3>: corners counter-clockwise seen from the side it shows,
    // p0 taking the rectangle's bottom left and p3 its top left; `tile <nu> <nv>` cuts it
    // into nu x nv quads that each show the whole rectangle.
    void emitQuad(const Fields& f, bool mirrored) {
        const Line& line = *f.line;
        // The twelve positional words are the corners' x y z in order.
        const auto& words = f.get("", 12, 12);
        Vec p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = reflect({parseFloat(line, words[std::size_t(3 * k)]),
                            parseFloat(line, words[std::size_t(3 * k + 1)]),
                            parseFloat(line, words[std::size_t(3 * k + 2)])},
                           mirrored);
        int nu = 1, nv = 1;
        if (f.has("tile")) {
            const auto& t = f.get("tile", 2, 2);
            nu = static_cast<int>(parseNumber(line, t[0]));
            nv = static_cast<int>(parseNumber(line, t[1]));
            if (nu < 1 || nv < 1 || nu * nv > 4096)
                line.fail("a quad is cut into 1 to 4096 tiles");
        }
        const Rect r = rect(f, mirrored);
        // The point is bilinear: s runs along p0→p1 at the bottom and p3→p2 at the top, and t
        // blends from the bottom edge to the top.
        auto at = [&](float s, float t) {
            Vec bottom = add(p[0], mul(sub(p[1], p[0]), s)), top = add(p[3], mul(sub(p[2], p[3]), s));
            return add(bottom, mul(sub(top, bottom), t));
        };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const float s0 = float(i) / float(nu), s1 = float(i + 1) / float(nu);
                const float t0 = float(j) / float(nv), t1 = float(j + 1) / float(nv);
                // The corners go bottom-left, bottom-right, top-left, top-right. The bottom takes
                // r.y + r.h because v runs down the texture. The strip is stored as given, without
                // addStrip's check.
                std::vector<std::uint32_t> strip = {addVertex(at(s0, t0), r.x, r.y + r.h, {}),
                                                    addVertex(at(s1, t0), r.x + r.w, r.y + r.h, {}),
                                                    addVertex(at(s0, t1), r.x, r.y, {}),
                                                    addVertex(at(s1, t1), r.x + r.w, r.y, {})};
                if (mirrored) // the reflection turns the corners clockwise
                    flip(strip);
                pushStrip(std::move(strip));
            }
    }

    // point <x y z>: one degenerate triangle, for a submesh that must exist but shows
    // nothing.
    void emitPoint(const Fields& f) {
        const Line& line = *f.line;
        const auto& words = f.get("", 3, 3);
        // The point is not reflected and has no copies of its own apart from the copy keywords.
        const Vec p{parseFloat(line, words[0]), parseFloat(line, words[1]), parseFloat(line, words[2])};
        const Rect r = rect(f, false);
        std::uint32_t v = addVertex(p, r.x, r.y, {});
        pushStrip({v, v, v});
    }

    // lamps <scene> <first> <last>: a lamp at each of those lights of the light layout,
    // a can aimed at the middle of its beam's floor points (a plain light at the ring),
    // mapped with the rectangle's rows as housing (the first three quarters) and lens
    // (the last); `arm x|z <value>` adds a bar from the lamp to that plane, `hang <y>` a
    // rod up to that height, `size <radius>` sets the can's radius (0.2).
    void emitLamps(const Fields& f) {
        const Line& line = *f.line;
        const auto& range = f.get("", 3, 3);
        const std::int64_t scene = parseNumber(line, range[0]), first = parseNumber(line, range[1]),
                           last = parseNumber(line, range[2]);
        // Scene and light indices must lie within the light layout's counts.
        if (scene < 0 || scene >= defaultpkg::lights::kSceneCount)
            line.fail("light scenes are 0 to " + std::to_string(defaultpkg::lights::kSceneCount - 1));
        if (first < 0 || last < first || last >= defaultpkg::lights::kSceneLights)
            line.fail("lights are 0 to " + std::to_string(defaultpkg::lights::kSceneLights - 1));
        const Rect r = rect(f, false);
        const float radius = f.has("size") ? parseFloat(line, f.get("size", 1, 1)[0]) : 0.2f;
        if (radius <= 0 || radius > 1)
            line.fail("a lamp's radius is above 0 and at most 1");
        // Light layout coordinates are integers; kLightPositionScale converts them to model units.
        auto world = [](const defaultpkg::lights::LightPoint& p) {
            return Vec{float(p.x) * kLightPositionScale, float(p.y) * kLightPositionScale,
                       float(p.z) * kLightPositionScale};
        };
        for (auto light = static_cast<int>(first); light <= last; ++light) {
            const defaultpkg::lights::SpotLight l = defaultpkg::lights::sceneLight(int(scene), light);
            const Vec at = world(l.position);
            Vec target{0, 1.2f, 0};
            if (defaultpkg::lights::isSpotLight(light))
                target = mul(add(add(world(l.a), world(l.b)), add(world(l.c), world(l.d))), 0.25f);
            const Vec d = normalised(sub(target, at));
            // Rings along the can: the closed back, the body, the rim and the lens's centre.
            const float along[] = {-1.3f * radius, -1.2f * radius, 1.2f * radius, 1.2f * radius};
            const float radii[] = {0, radius * 0.85f, radius, 0};
            // The helper axis switches to x when d is nearly vertical, so that cross(d, up) stays
            // well defined.
            const Vec up = std::fabs(d[1]) > 0.9f ? Vec{1, 0, 0} : Vec{0, 1, 0};
            const Vec side = normalised(cross(d, up)), other = cross(side, d);
            constexpr int kSides = 8;
            std::uint32_t ring[4];
            for (int i = 0; i < 4; ++i) {
                const Vec centre = add(at, mul(d, along[i]));
                for (int j = 0; j <= kSides; ++j) {
                    const float theta = 2 * kPi * float(j) / float(kSides);
                    const Vec offset = add(mul(side, std::cos(theta)), mul(other, std::sin(theta)));
                    const std::uint32_t index =
                        addVertex(add(centre, mul(offset, radii[i])), r.x + r.w * float(j) / float(kSides),
                                  r.y + r.h * (i < 3 ? 0.25f * float(i) + 0.125f : 0.95f), {});
                    if (j == 0)
                        ring[i] = index;
                }
            }
            // The three strips are the back cap, the body and the lens disc.
            for (int i = 0; i < 3; ++i) {
                std::vector<std::uint32_t> strip;
                for (int j = 0; j <= kSides; ++j) {
                    strip.push_back(ring[i] + std::uint32_t(j));
                    strip.push_back(ring[i + 1] + std::uint32_t(j));
                }
                addStrip(std::move(strip), add(at, mul(d, 0.5f * (along[i] + along[i + 1]))));
            }
            const float bar = radius * 0.3f;
            // Bars sample only the housing quarter of the rectangle.
            const Rect housing{r.x, r.y, r.w, r.h * 0.25f};
            // A bar along one axis, without its end faces (they are inside the lamp and
            // the structure).
            auto rod = [&](Vec from, Vec to, int axis) {
                // The bar's box spans both endpoints, grown by `bar` on every axis. For example,
                // with at = (1,3,0), hang 5 and bar 0.06, lo = (0.94,2.94,−0.06) and hi =
                // (1.06,5.06,0.06).
                const Vec lo{std::min(from[0], to[0]) - bar, std::min(from[1], to[1]) - bar,
                             std::min(from[2], to[2]) - bar};
                const Vec hi{std::max(from[0], to[0]) + bar, std::max(from[1], to[1]) + bar,
                             std::max(from[2], to[2]) + bar};
                emitPlainBox(mul(add(lo, hi), 0.5f), sub(hi, lo), housing, axis);
            };
            if (f.has("arm")) {
                const auto& arm = f.get("arm", 2, 2);
                if (arm[0] != "x" && arm[0] != "z")
                    line.fail("arm x|z <value>");
                const int axis = arm[0] == "x" ? 0 : 2;
                Vec end = at;
                // The arm ends at the same point, with only the chosen coordinate replaced.
                end[axis] = parseFloat(line, arm[1]);
                rod(at, end, axis);
            }
            if (f.has("hang")) {
                const float top = parseFloat(line, f.get("hang", 1, 1)[0]);
                // The hanging height must lie strictly above the lamp.
                if (top <= at[1])
                    line.fail("a lamp hangs from above it");
                rod(at, {at[0], top, at[2]}, 1);
            }
        }
    }

    // A box of a static model with one rectangle on every face but the two along
    // `openAxis`.
    void emitPlainBox(Vec c, Vec size, const Rect& r, int openAxis) {
        const Vec h = mul(size, 0.5f);
        const Vec normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (const Vec& n : normals) {
            // Faces whose normal lies along openAxis are skipped, so four faces remain.
            if (n[static_cast<std::size_t>(openAxis)] != 0)
                continue;
            // Two axes across the face.
            const Vec a = n[0] != 0 ? Vec{0, 1, 0} : Vec{1, 0, 0};
            const Vec b = cross(n, a);
            std::vector<std::uint32_t> strip;
            for (int corner = 0; corner < 4; ++corner) {
                const float s = corner % 2 ? 1.0f : -1.0f, t = corner / 2 ? 1.0f : -1.0f;
                Vec p = c;
                for (int k = 0; k < 3; ++k)
                    p[k] += h[k] * (n[k] + s * a[k] + t * b[k]);
                strip.push_back(addVertex(p, r.x + r.w * (s + 1) / 2, r.y + r.h * (t + 1) / 2, {}));
            }
            addStrip(std::move(strip), c);
        }
    }

    // The Geometry being filled, which must outlive the Builder.
    Geometry& g_;
    // The primitive line being emitted; pushStrip records its file and number with each strip.
    const Line* line_ = nullptr;
    int submesh_ = 0;
};

} // namespace

// A linear scan that returns the first bone with the name, or −1.
int Skeleton::find(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

Geometry readGeometry(const std::string& path, int submeshCount, Skinning skinning) {
    Geometry g;
    g.file = path;
    // The three per-submesh vectors are sized to submeshCount, so index k means the same submesh
    // in each of them.
    g.strips.resize(static_cast<std::size_t>(submeshCount));
    g.stripSources.resize(static_cast<std::size_t>(submeshCount));
    g.submeshes.resize(static_cast<std::size_t>(submeshCount));
    std::map<std::string, std::vector<Line>> groups;
    // A submesh's lines are kept with its girth and emitted only after the whole file is read, so
    // they can use groups defined later.
    struct Pending {
        int submesh;
        float girth;
        std::vector<Line> lines;
    };
    std::vector<Pending> pending;
    // Points to the current group's lines or to the latest submesh's lines. It is null before
    // either appears and after `end`, where a primitive line fails.
    std::vector<Line>* into = nullptr;
    std::string group;
    for (const Line& line : readLines(path)) {
        const std::string& key = line.words[0];
        if (key == "atlas") {
            line.expectWords(2, "atlas <size>");
            g.atlas = static_cast<int>(parseNumber(line, line.words[1]));
            if (g.atlas < 1 || g.atlas > 4096)
                line.fail("the atlas is 1 to 4096 texels wide");
        } else if (key == "region") {
            line.expectWords(6, "region <name> <x> <y> <w> <h>");
            Region r{line.words[1], int(parseNumber(line, line.words[2])),
                     int(parseNumber(line, line.words[3])), int(parseNumber(line, line.words[4])),
                     int(parseNumber(line, line.words[5]))};
            // Regions are checked against the atlas size, so the atlas line must come first.
            if (g.atlas == 0)
                line.fail("regions follow the atlas line");
            if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > g.atlas || r.y + r.h > g.atlas)
                line.fail("the region lies outside the " + std::to_string(g.atlas) + " atlas");
            g.regions.push_back(r);
        } else if (key == "bone") {
            line.expectWords(6, "bone <name> <parent or -> <x> <y> <z>");
            if (skinning == Skinning::Static)
                line.fail("this model has no bones");
            Bone b{line.words[1], -1,
                   Vec{parseFloat(line, line.words[3]), parseFloat(line, line.words[4]),
                       parseFloat(line, line.words[5])},
                   line.file + ":" + std::to_string(line.number)};
            if (g.skeleton.find(b.name) >= 0)
                line.fail("bone " + b.name + " is given twice");
            // A parent must be a bone given earlier, and only the first bone may be the root "-".
            // This keeps parents before their children in the list, which frames relies on.
            if (line.words[2] != "-") {
                b.parent = g.skeleton.find(line.words[2]);
                if (b.parent < 0)
                    line.fail("the parent \"" + line.words[2] + "\" is not a bone given before");
            } else if (!g.skeleton.bones.empty()) {
                line.fail("only the first bone is the root");
            }
            g.skeleton.bones.push_back(b);
        } else if (key == "group") {
            line.expectWords(2, "group <name>");
            group = line.words[1];
            if (groups.count(group))
                line.fail("group " + group + " is given twice");
            // References to std::map elements stay valid when more groups are inserted.
            into = &groups[group];
        } else if (key == "end") {
            if (group.empty())
                line.fail("end closes a group");
            group.clear();
            into = nullptr;
        } else if (key == "submesh") {
            // Word counts of 3, 4 and 6 are allowed, so girth needs a role before it. For example,
            // "submesh 0 body girth 1.2" has 5 words and fails.
            if (line.words.size() < 3 || line.words.size() > 6 || line.words.size() == 5)
                line.fail("submesh <k> <name> [<role>] [girth <f>]");
            if (!group.empty())
                line.fail("group " + group + " has no end");
            std::int64_t k = parseNumber(line, line.words[1]);
            if (k < 0 || k >= submeshCount)
                line.fail("submeshes are 0 to " + std::to_string(submeshCount - 1));
            SubmeshInfo& info = g.submeshes[static_cast<std::size_t>(k)];
            // A non-empty source marks a submesh that has already been given.
            if (!info.source.empty())
                line.fail("submesh " + std::to_string(k) + " is given twice");
            const std::string role = line.words.size() > 3 ? line.words[3] : "part";
            info = {line.words[2],
                    role == "legs"    ? Role::Legs
                    : role == "torso" ? Role::Torso
                    : role == "head"  ? Role::Head
                    : role == "part"  ? Role::Part
                                      : (line.fail("roles are legs, torso, head and part"), Role::Part),
                    line.file + ":" + std::to_string(line.number)};
            float girth = 1;
            if (line.words.size() == 6) {
                if (line.words[4] != "girth")
                    line.fail("submesh <k> <name> [<role>] [girth <f>]");
                girth = parseFloat(line, line.words[5]);
            }
            pending.push_back({int(k), girth, {}});
            // into is reset at every submesh line, so a later push onto pending never leaves it
            // pointing into moved storage.
            into = &pending.back().lines;
        } else if (key == "tube" || key == "box" || key == "quad" || key == "point" || key == "lamps" ||
                   key == "use") {
            if (!into)
                line.fail(key + " belongs to a submesh or a group");
            into->push_back(line);
        } else {
            // Lines with an unrecognised key are kept in g.extra instead of failing.
            g.extra.push_back(line);
        }
    }
    if (!group.empty())
        throw Error(path + ": group " + group + " has no end");
    if (g.atlas == 0)
        throw Error(path + ": the atlas line is missing");
    if (skinning == Skinning::Skinned && g.skeleton.bones.empty())
        throw Error(path + ": at least one bone is needed");
    // Every index from 0 to submeshCount − 1 must have a submesh line.
    for (int k = 0; k < submeshCount; ++k)
        if (g.submeshes[static_cast<std::size_t>(k)].source.empty())
            throw Error(path + ": submesh " + std::to_string(k) + " is missing (" +
                        std::to_string(submeshCount) + " are needed)");
    Builder builder(g);
    // Groups may use other groups, a few levels deep (so a group cannot use itself).
    std::function<void(const std::vector<Line>&, const Pending&, int)> emit =
        [&](const std::vector<Line>& lines, const Pending& p, int depth) {
            for (const Line& line : lines) {
                if (line.words[0] != "use") {
                    builder.primitive(line, p.submesh, p.girth);
                    continue;
                }
                line.expectWords(2, "use <group>");
                auto found = groups.find(line.words[1]);
                if (found == groups.end())
                    line.fail("unknown group \"" + line.words[1] + "\"");
                // A group that uses itself fails here once the depth reaches 4.
                if (depth >= 4)
                    line.fail("groups use each other more than 4 levels deep");
                emit(found->second, p, depth + 1);
            }
        };
    // Submeshes are emitted in the order their lines appear, not by index k.
    for (const Pending& p : pending) {
        std::size_t before = g.vertices.size();
        emit(p.lines, p, 0);
        // A submesh whose lines add no vertex fails.
        if (g.vertices.size() == before)
            throw Error(g.submeshes[static_cast<std::size_t>(p.submesh)].source +
                        ": the submesh draws nothing");
    }
    // The total vertex count must fit in 16 bits.
    if (g.vertices.size() > 0xFFFF)
        throw Error(path + ": " + std::to_string(g.vertices.size()) + " vertices, more than 65,535");
    return g;
}

// ---------------------------------------------------------------------------

Quat operator*(Quat a, Quat b) {
    // A Hamilton product with components in (x, y, z, w) order. Through rotate, a*b applies b
    // first and then a.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Computes v + 2w(u×v) + u×(2u×v), which rotates v by a unit quaternion.
Vec rotate(Quat q, Vec v) {
    Vec u{q.x, q.y, q.z};
    Vec t = mul(cross(u, v), 2);
    return add(add(v, mul(t, q.w)), cross(u, t));
}

Quat fromEuler(float rx, float ry, float rz) {
    auto about = [](float degrees, int axis) {
        // The angle is in degrees, and the quaternion uses half of it. For example, 90° about y
        // gives w = y ≈ 0.7071.
        float h = degrees * kPi / 360.0f;
        Quat q;
        q.w = std::cos(h);
        (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    // The product Rz·Ry·Rx rotates about x first, then y, then z.
    return about(rz, 2) * about(ry, 1) * about(rx, 0);
}

Quat slerp(Quat a, Quat b, float s) {
    // When the dot product is negative, b is negated so the interpolation takes the shorter arc.
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1;
    if (d < 0) {
        d = -d;
        sign = -1;
    }
    // The clamp keeps sinOmega above zero for nearly equal inputs. At s = 0 the weights are 1 and
    // 0, so the result is a.
    d = std::min(d, 0.99999f);
    double omega = std::acos(d);
    double sinOmega = std::sin(omega);
    float wa = static_cast<float>(std::sin((1 - s) * omega) / sinOmega);
    float wb = static_cast<float>(std::sin(s * omega) / sinOmega) * sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

BoneFrames frames(const Skeleton& skeleton, const Pose& pose) {
    BoneFrames f;
    const std::size_t n = skeleton.bones.size();
    f.rotation.resize(n);
    f.origin.resize(n);
    for (std::size_t b = 0; b < n; ++b) {
        const Bone& bone = skeleton.bones[b];
        // A root takes its pose rotation and the pose's root translation.
        if (bone.parent < 0) {
            f.rotation[b] = pose.rotation[b];
            f.origin[b] = pose.rootTranslation;
        } else {
            auto p = static_cast<std::size_t>(bone.parent);
            // A child composes its parent's frame with its own rotation and places its origin at
            // the parent's origin plus the rotated bind-pose offset between the two joints. For
            // this, parents must come earlier in the list.
            f.rotation[b] = f.rotation[p] * pose.rotation[b];
            f.origin[b] = add(f.origin[p], rotate(f.rotation[p], sub(bone.joint, skeleton.bones[p].joint)));
        }
    }
    return f;
}

// Each bone with an index of 0 or more moves the vertex's offset from that bone's bind joint into
// the bone's posed frame. The results are averaged by weight, so 0.6/0.4 blends proportionally.
Vec skin(const Geometry& geometry, const BoneFrames& frames, const Vertex& vertex) {
    Vec out{};
    float total = 0;
    for (int k = 0; k < 2; ++k) {
        int b = vertex.influence.bone[k];
        if (b < 0)
            continue;
        auto i = static_cast<std::size_t>(b);
        Vec local = sub(vertex.position, geometry.skeleton.bones[i].joint);
        out = add(out,
                  mul(add(frames.origin[i], rotate(frames.rotation[i], local)), vertex.influence.weight[k]));
        total += vertex.influence.weight[k];
    }
    // When no bone has weight, as in static models, the bind position is returned unchanged.
    return total > 0 ? mul(out, 1 / total) : vertex.position;
}

} // namespace bundle::models

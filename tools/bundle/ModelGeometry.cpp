#include "tools/bundle/ModelGeometry.h"

#include <algorithm>
#include <functional>
#include <set>

namespace bundle::models {

namespace {

constexpr float kPi = 3.14159265358979f;

// "upperarm.l" <-> "upperarm.r"; other names stay.
std::string mirrorName(const std::string& name) {
    if (name.size() > 2 && name[name.size() - 2] == '.') {
        char side = name.back();
        if (side == 'l' || side == 'r')
            return name.substr(0, name.size() - 1) + (side == 'l' ? "r" : "l");
    }
    return name;
}

float number(const Line& line, const std::string& word) {
    try {
        std::size_t used = 0;
        float value = std::stof(word, &used);
        if (used == word.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    line.fail("\"" + word + "\" is not a number");
}

// A primitive line split at its keywords: fields["from"] = {"0", "1", "0"}.
struct Fields {
    const Line* line = nullptr;
    std::map<std::string, std::vector<std::string>> values;

    Fields(const Line& l, const std::set<std::string>& keywords) : line(&l) {
        std::string key = "";
        for (std::size_t i = 1; i < l.words.size(); ++i) {
            if (keywords.count(l.words[i])) {
                key = l.words[i];
                if (values.count(key))
                    l.fail(key + " is given twice");
                values[key];
            } else {
                values[key].push_back(l.words[i]);
            }
        }
    }
    bool has(const std::string& key) const { return values.count(key) != 0; }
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
        return {number(*line, v[0]), number(*line, v[1]), number(*line, v[2])};
    }
};

struct Rect {
    float x, y, w, h;
};

class Builder {
public:
    explicit Builder(Geometry& g) : g_(g) {}

    // Emits one primitive line (and its mirror) into submesh `submesh`.
    void primitive(const Line& line, int submesh, float girth) {
        const std::string& kind = line.words[0];
        if (kind == "tube") {
            Fields f(line, {"from", "to", "radii", "ellipse", "sides", "blend", "uv", "mirror"});
            emitTube(f, submesh, girth, false);
            if (f.has("mirror"))
                emitTube(f, submesh, girth, true);
        } else if (kind == "box") {
            Fields f(line, {"at", "size", "uv", "mirror"});
            emitBox(f, submesh, girth, false);
            if (f.has("mirror"))
                emitBox(f, submesh, girth, true);
        } else {
            line.fail("unknown primitive \"" + kind + "\" (tube, box, use)");
        }
    }

private:
    int bone(const Line& line, const std::string& name, bool mirrored) const {
        int b = g_.skeleton.find(mirrored ? mirrorName(name) : name);
        if (b < 0)
            line.fail("unknown bone \"" + (mirrored ? mirrorName(name) : name) + "\"");
        return b;
    }

    // The rectangle of `uv <region> [x y w h]` or, mirrored, of `mirror [x y w h]`.
    Rect rect(const Fields& f, bool mirrored) const {
        const Line& line = *f.line;
        const auto& uv = f.get("uv", 1, 5);
        auto found = std::find_if(g_.regions.begin(), g_.regions.end(),
                                  [&](const Region& r) { return r.name == uv[0]; });
        if (found == g_.regions.end())
            line.fail("unknown region \"" + uv[0] + "\"");
        Rect r{float(found->x), float(found->y), float(found->w), float(found->h)};
        std::vector<std::string> numbers(uv.begin() + 1, uv.end());
        if (mirrored && !f.get("mirror", 0, 4).empty())
            numbers = f.get("mirror", 4, 4);
        if (!numbers.empty()) {
            if (numbers.size() != 4)
                line.fail("a rectangle is <x> <y> <w> <h>");
            r = {number(line, numbers[0]), number(line, numbers[1]), number(line, numbers[2]),
                 number(line, numbers[3])};
        }
        if (r.w <= 0 || r.h <= 0 || r.x < found->x || r.y < found->y || r.x + r.w > found->x + found->w ||
            r.y + r.h > found->y + found->h)
            line.fail("the rectangle lies outside region " + found->name);
        return r;
    }

    static Vec reflect(Vec v, bool mirrored) { return mirrored ? Vec{-v[0], v[1], v[2]} : v; }

    std::uint32_t addVertex(Vec p, float u, float v, Influence influence) {
        g_.vertices.push_back({p, u, v, influence});
        return static_cast<std::uint32_t>(g_.vertices.size() - 1);
    }

    // Appends the strip, reversed when its first proper triangle faces away from
    // `outside` (a point inside the primitive): counter-clockwise seen from outside.
    void addStrip(int submesh, std::vector<std::uint32_t> strip, Vec inside) {
        for (std::size_t k = 0; k + 2 < strip.size(); ++k) {
            Vec a = g_.vertices[strip[k]].position, b = g_.vertices[strip[k + 1]].position,
                c = g_.vertices[strip[k + 2]].position;
            Vec n = cross(sub(b, a), sub(c, a));
            if (dot(n, n) < 1e-12f)
                continue;
            if (k % 2)
                n = mul(n, -1);
            Vec centre = mul(add(add(a, b), c), 1.0f / 3);
            if (dot(n, sub(centre, inside)) < 0)
                for (std::size_t i = 0; i + 1 < strip.size(); i += 2)
                    std::swap(strip[i], strip[i + 1]);
            break;
        }
        g_.strips[static_cast<std::size_t>(submesh)].push_back(std::move(strip));
    }

    void emitTube(const Fields& f, int submesh, float girth, bool mirrored) {
        const Line& line = *f.line;
        std::vector<int> chain;
        {
            const std::string& names = f.get("", 1, 1)[0];
            std::size_t start = 0;
            while (start <= names.size()) {
                std::size_t comma = std::min(names.find(',', start), names.size());
                chain.push_back(bone(line, names.substr(start, comma - start), mirrored));
                start = comma + 1;
            }
        }
        Vec from = reflect(f.vec("from"), mirrored), to = reflect(f.vec("to"), mirrored);
        std::vector<float> radii;
        for (const std::string& r : f.get("radii", 2, 64))
            radii.push_back(number(line, r) * girth);
        float ex = 1, ez = 1;
        if (f.has("ellipse")) {
            const auto& e = f.get("ellipse", 2, 2);
            ex = number(line, e[0]);
            ez = number(line, e[1]);
        }
        int sides = f.has("sides") ? static_cast<int>(number(line, f.get("sides", 1, 1)[0])) : 12;
        if (sides < 3 || sides > 64)
            line.fail("sides are 3 to 64");
        float blend = f.has("blend") ? number(line, f.get("blend", 1, 1)[0]) : 0.05f;
        Rect r = rect(f, mirrored);

        Vec axis = sub(to, from);
        float length = std::sqrt(dot(axis, axis));
        if (length <= 0)
            line.fail("the tube has no length");
        Vec d = mul(axis, 1 / length);
        Vec front = std::fabs(d[2]) > 0.9f ? Vec{0, -1, 0} : normalised(sub(Vec{0, 0, 1}, mul(d, d[2])));
        // The side axis is the figure's left (+x) for upright tubes, whichever way they run.
        Vec side = cross(front, d[1] > 0 ? mul(d, -1) : d);
        if (mirrored)
            side = mul(side, -1); // the reflected copy keeps the texture's left on its left

        // Each chain bone's joint along the axis.
        std::vector<float> at;
        for (int b : chain)
            at.push_back(dot(sub(g_.skeleton.bones[static_cast<std::size_t>(b)].joint, from), d));

        const int rings = static_cast<int>(radii.size());
        std::vector<std::uint32_t> first(static_cast<std::size_t>(rings));
        for (int i = 0; i < rings; ++i) {
            float s = length * static_cast<float>(i) / static_cast<float>(rings - 1);
            Influence influence;
            std::size_t k = 0;
            while (k + 1 < chain.size() && at[k + 1] <= s)
                ++k;
            influence.bone[0] = chain[k];
            influence.weight[0] = 1;
            float toPrevious = k > 0 ? s - at[k] : blend;
            float toNext = k + 1 < chain.size() ? at[k + 1] - s : blend;
            if (blend > 0 && (toPrevious < blend || toNext < blend)) {
                bool previous = toPrevious <= toNext;
                float share = 0.5f * (1 - (previous ? toPrevious : toNext) / blend);
                if (share > 0.01f) {
                    influence.bone[1] = chain[previous ? k - 1 : k + 1];
                    influence.weight[0] = 1 - share;
                    influence.weight[1] = share;
                }
            }
            Vec centre = add(from, mul(d, s));
            // v runs down the figure.
            float along = static_cast<float>(i) / static_cast<float>(rings - 1);
            float v = r.y + r.h * (d[1] > 0 ? 1 - along : along);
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
        for (int i = 0; i + 1 < rings; ++i) {
            if (radii[static_cast<std::size_t>(i)] == 0 && radii[static_cast<std::size_t>(i + 1)] == 0)
                continue;
            std::vector<std::uint32_t> strip;
            for (int j = 0; j <= sides; ++j) {
                strip.push_back(first[static_cast<std::size_t>(i)] + static_cast<std::uint32_t>(j));
                strip.push_back(first[static_cast<std::size_t>(i + 1)] + static_cast<std::uint32_t>(j));
            }
            float s = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(rings - 1);
            addStrip(submesh, std::move(strip), add(from, mul(d, s)));
        }
    }

    void emitBox(const Fields& f, int submesh, float girth, bool mirrored) {
        const Line& line = *f.line;
        int b = bone(line, f.get("", 1, 1)[0], mirrored);
        Vec c = reflect(f.vec("at"), mirrored), size = f.vec("size");
        size[0] *= girth;
        size[2] *= girth;
        if (size[0] <= 0 || size[1] <= 0 || size[2] <= 0)
            line.fail("a box has a positive size");
        Rect r = rect(f, mirrored);
        Influence influence;
        influence.bone[0] = b;
        influence.weight[0] = 1;
        Vec h = mul(size, 0.5f);
        // Each face: its outward axis and the directions of u and v on it.
        struct Face {
            Vec normal, right, down;
        };
        const Face faces[] = {
            {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
            {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        };
        for (const Face& face : faces) {
            std::vector<std::uint32_t> strip;
            for (int corner = 0; corner < 4; ++corner) {
                float a = corner % 2 ? 1.0f : -1.0f, e = corner / 2 ? 1.0f : -1.0f;
                Vec p = c;
                for (int k = 0; k < 3; ++k)
                    p[k] += h[k] * (face.normal[k] + a * face.right[k] + e * face.down[k]);
                strip.push_back(addVertex(p, r.x + r.w * (a + 1) / 2, r.y + r.h * (e + 1) / 2, influence));
            }
            addStrip(submesh, std::move(strip), c);
        }
    }

    Geometry& g_;
};

} // namespace

int Skeleton::find(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

Geometry readGeometry(const std::string& path, int submeshCount) {
    Geometry g;
    g.file = path;
    g.strips.resize(static_cast<std::size_t>(submeshCount));
    g.submeshes.resize(static_cast<std::size_t>(submeshCount));
    std::map<std::string, std::vector<Line>> groups;
    struct Pending {
        int submesh;
        float girth;
        std::vector<Line> lines;
    };
    std::vector<Pending> pending;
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
            if (g.atlas == 0)
                line.fail("regions follow the atlas line");
            if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > g.atlas || r.y + r.h > g.atlas)
                line.fail("the region lies outside the " + std::to_string(g.atlas) + " atlas");
            g.regions.push_back(r);
        } else if (key == "bone") {
            line.expectWords(6, "bone <name> <parent or -> <x> <y> <z>");
            Bone b{line.words[1], -1,
                   Vec{number(line, line.words[3]), number(line, line.words[4]), number(line, line.words[5])},
                   line.file + ":" + std::to_string(line.number)};
            if (g.skeleton.find(b.name) >= 0)
                line.fail("bone " + b.name + " is given twice");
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
            into = &groups[group];
        } else if (key == "end") {
            if (group.empty())
                line.fail("end closes a group");
            group.clear();
            into = nullptr;
        } else if (key == "submesh") {
            if (line.words.size() != 4 && line.words.size() != 6)
                line.fail("submesh <k> <name> <role> [girth <f>]");
            if (!group.empty())
                line.fail("group " + group + " has no end");
            std::int64_t k = parseNumber(line, line.words[1]);
            if (k < 0 || k >= submeshCount)
                line.fail("submeshes are 0 to " + std::to_string(submeshCount - 1));
            SubmeshInfo& info = g.submeshes[static_cast<std::size_t>(k)];
            if (!info.source.empty())
                line.fail("submesh " + std::to_string(k) + " is given twice");
            const std::string& role = line.words[3];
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
                    line.fail("submesh <k> <name> <role> [girth <f>]");
                girth = number(line, line.words[5]);
            }
            pending.push_back({int(k), girth, {}});
            into = &pending.back().lines;
        } else if (key == "tube" || key == "box" || key == "use") {
            if (!into)
                line.fail(key + " belongs to a submesh or a group");
            into->push_back(line);
        } else {
            g.extra.push_back(line);
        }
    }
    if (!group.empty())
        throw Error(path + ": group " + group + " has no end");
    if (g.atlas == 0 || g.skeleton.bones.empty())
        throw Error(path + ": an atlas line and at least one bone are needed");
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
                if (depth >= 4)
                    line.fail("groups use each other more than 4 levels deep");
                emit(found->second, p, depth + 1);
            }
        };
    for (const Pending& p : pending) {
        std::size_t before = g.vertices.size();
        emit(p.lines, p, 0);
        if (g.vertices.size() == before)
            throw Error(g.submeshes[static_cast<std::size_t>(p.submesh)].source +
                        ": the submesh draws nothing");
    }
    if (g.vertices.size() > 0xFFFF)
        throw Error(path + ": " + std::to_string(g.vertices.size()) + " vertices, more than 65,535");
    return g;
}

// ---------------------------------------------------------------------------

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec rotate(Quat q, Vec v) {
    Vec u{q.x, q.y, q.z};
    Vec t = mul(cross(u, v), 2);
    return add(add(v, mul(t, q.w)), cross(u, t));
}

Quat fromEuler(float rx, float ry, float rz) {
    auto about = [](float degrees, int axis) {
        float h = degrees * kPi / 360.0f;
        Quat q;
        q.w = std::cos(h);
        (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    return about(rz, 2) * about(ry, 1) * about(rx, 0);
}

Quat slerp(Quat a, Quat b, float s) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1;
    if (d < 0) {
        d = -d;
        sign = -1;
    }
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
        if (bone.parent < 0) {
            f.rotation[b] = pose.rotation[b];
            f.origin[b] = pose.rootTranslation;
        } else {
            auto p = static_cast<std::size_t>(bone.parent);
            f.rotation[b] = f.rotation[p] * pose.rotation[b];
            f.origin[b] = add(f.origin[p], rotate(f.rotation[p], sub(bone.joint, skeleton.bones[p].joint)));
        }
    }
    return f;
}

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
    return total > 0 ? mul(out, 1 / total) : vertex.position;
}

} // namespace bundle::models

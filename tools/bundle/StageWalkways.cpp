// The walking surfaces under the entrance paths (Stage.h): the game moves an entering
// wrestler along its path's straight parts and trusts the stage model to have a floor
// there, so a stage, catwalk, ramp or step that misses the path's height leaves the
// wrestler floating or sunk. Paths come from defaultpkg/match/EntrancePaths.h.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "defaultpkg/match/EntrancePaths.h"
#include "tools/bundle/Stage.h"

namespace bundle::stage {

namespace {

// World units per unit of a path point (128 match units).
constexpr float kPathUnit = 128 * 7.7e-5f;
// A step's height: how far the surface may stand from the path.
constexpr float kStep = 0.2f;
// Samples along a path's parts, in world units.
constexpr float kSampleSpacing = 0.05f;
constexpr float kCell = 0.5f;

struct Face {
    models::Vec a, b, c;
    const std::string* source;
};

// The upward faces of a venue's submeshes, bucketed by floor cells.
class Surfaces {
public:
    Surfaces(const models::Geometry& g, std::uint32_t mask) {
        for (std::size_t k = 0; k < g.strips.size(); ++k) {
            if (!(mask >> (k + 1) & 1))
                continue;
            for (std::size_t s = 0; s < g.strips[k].size(); ++s) {
                const auto& strip = g.strips[k][s];
                for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
                    models::Vec a = g.vertices[strip[i]].position, b = g.vertices[strip[i + 1]].position,
                                c = g.vertices[strip[i + 2]].position;
                    if (i % 2)
                        std::swap(a, b);
                    const models::Vec n = models::cross(models::sub(b, a), models::sub(c, a));
                    const float length = std::sqrt(models::dot(n, n));
                    if (length < 1e-9f || n[1] < 0.5f * length)
                        continue; // degenerate, or not a face one walks on
                    add({a, b, c, &g.stripSources[k][s]});
                }
            }
        }
    }

    // The faces over (x, z) nearest `top` from below (at most `top` high) and from above,
    // as their heights and faces.
    struct Nearest {
        std::optional<std::pair<float, const Face*>> below, above;
    };
    Nearest around(float x, float z, float top) const {
        Nearest n;
        auto found = cells_.find(cell(x, z));
        if (found == cells_.end())
            return n;
        for (const Face& f : found->second) {
            std::optional<float> y = heightAt(f, x, z);
            if (!y)
                continue;
            if (*y <= top && (!n.below || *y > n.below->first))
                n.below = std::make_pair(*y, &f);
            if (*y > top && (!n.above || *y < n.above->first))
                n.above = std::make_pair(*y, &f);
        }
        return n;
    }

private:
    static std::pair<int, int> cell(float x, float z) {
        return {static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))};
    }

    void add(const Face& f) {
        const auto lo = cell(std::min({f.a[0], f.b[0], f.c[0]}), std::min({f.a[2], f.b[2], f.c[2]}));
        const auto hi = cell(std::max({f.a[0], f.b[0], f.c[0]}), std::max({f.a[2], f.b[2], f.c[2]}));
        for (int i = lo.first; i <= hi.first; ++i)
            for (int j = lo.second; j <= hi.second; ++j)
                cells_[{i, j}].push_back(f);
    }

    // The face's height over (x, z), when the point lies on it (seen from above).
    static std::optional<float> heightAt(const Face& f, float x, float z) {
        const float d = (f.b[2] - f.c[2]) * (f.a[0] - f.c[0]) + (f.c[0] - f.b[0]) * (f.a[2] - f.c[2]);
        if (std::fabs(d) < 1e-9f)
            return std::nullopt;
        const float wa = ((f.b[2] - f.c[2]) * (x - f.c[0]) + (f.c[0] - f.b[0]) * (z - f.c[2])) / d;
        const float wb = ((f.c[2] - f.a[2]) * (x - f.c[0]) + (f.a[0] - f.c[0]) * (z - f.c[2])) / d;
        const float wc = 1 - wa - wb;
        constexpr float kEdge = -1e-4f;
        if (wa < kEdge || wb < kEdge || wc < kEdge)
            return std::nullopt;
        return wa * f.a[1] + wb * f.b[1] + wc * f.c[1];
    }

    std::map<std::pair<int, int>, std::vector<Face>> cells_;
};

const char* setName(defaultpkg::entrance::LocatorSet set) {
    using defaultpkg::entrance::LocatorSet;
    switch (set) {
    case LocatorSet::Mx:
        return "MX";
    case LocatorSet::Kv:
        return "KV";
    case LocatorSet::Bd:
        return "BD";
    case LocatorSet::Krox:
        break;
    }
    return "KROX";
}

std::string describe(int venue, int type, const defaultpkg::entrance::EntrancePath& path) {
    std::string text = "the state " + std::to_string(path.state) + " path";
    for (int i = 0; i < path.count; ++i) {
        const auto& p = path.points[static_cast<std::size_t>(i)];
        text += (i ? " - (" : " (") + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                std::to_string(p.height) + ")";
    }
    return text + " of venue " + std::to_string(venue) + " (" +
           setName(defaultpkg::entrance::locatorSetOfVenue(venue)) + " locators, cut-scene type " +
           std::to_string(type) + ")";
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

} // namespace

void checkWalkways(const models::Geometry& stage) {
    for (int venue = 0; venue < static_cast<int>(venues().size()); ++venue) {
        const Surfaces surfaces(stage, venues()[static_cast<std::size_t>(venue)].stageMask);
        const auto set = defaultpkg::entrance::locatorSetOfVenue(venue);
        for (int type = 0; type <= 1; ++type) {
            const defaultpkg::entrance::EntrancePaths paths = defaultpkg::entrance::entrancePaths(set, type);
            for (int n = 0; n < paths.count; ++n) {
                const auto& path = paths.paths[static_cast<std::size_t>(n)];
                auto probe = [&](float x, float z, float height) {
                    if (height <= 0)
                        return; // on the floor
                    const std::string where = "(" + number(x) + ", " + number(z) + ")";
                    const Surfaces::Nearest near = surfaces.around(x, z, height + kStep);
                    if (near.below && near.below->first >= height - kStep)
                        return;
                    // Name the face nearest the path: one sunk below it or one raised over it.
                    const bool raised = near.above && (!near.below || near.above->first - height <
                                                                          height - near.below->first);
                    const auto& face = raised ? near.above : near.below;
                    if (!face)
                        throw Error(stage.file + ": nothing to walk on at " + where + " under " +
                                    describe(venue, type, path) + " at height " + number(height));
                    throw Error(*face->second->source + ": the walking surface at " + where + " lies " +
                                number(std::fabs(height - face->first)) + (raised ? " above " : " below ") +
                                describe(venue, type, path) + " at height " + number(height));
                };
                for (int i = 0; i < path.count; ++i) {
                    const auto& a = path.points[static_cast<std::size_t>(i)];
                    if (path.count == 1) {
                        probe(float(a.x) * kPathUnit, float(a.y) * kPathUnit, float(a.height) * kPathUnit);
                        break;
                    }
                    if (i + 1 == path.count)
                        break;
                    const auto& b = path.points[static_cast<std::size_t>(i + 1)];
                    const float dx = float(b.x - a.x) * kPathUnit, dz = float(b.y - a.y) * kPathUnit;
                    const int samples = 1 + static_cast<int>(std::sqrt(dx * dx + dz * dz) / kSampleSpacing);
                    for (int s = 0; s <= samples; ++s) {
                        const float t = float(s) / float(samples);
                        probe((float(a.x) + t * float(b.x - a.x)) * kPathUnit,
                              (float(a.y) + t * float(b.y - a.y)) * kPathUnit,
                              (float(a.height) + t * float(b.height - a.height)) * kPathUnit);
                    }
                }
            }
        }
    }
}

} // namespace bundle::stage

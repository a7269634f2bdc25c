/*
 * Reads a text file of poses and animation clips for one character and turns it into Clips whose
 * key times are in milliseconds. ClipReader walks the lines once: pose blocks set bone rotations
 * and a root offset, may copy or mirror an earlier pose, and close with end, while clip lines open
 * a key list or copy an earlier clip, optionally mirrored. After the walk, each clip's percentages
 * are scaled by the length in its animation table row, looping clips are closed, ground poses are
 * lowered onto the floor, and the required animation ids are checked. sample then interpolates a
 * built clip at any millisecond.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "tools/bundle/ModelGeometry.h"

namespace bundle::models {

namespace {

// The clips the game cannot do without, or whose absence its fallbacks fill badly.
constexpr int kRequiredClips[] = {0, 36, 5, 8, 12, 14, 32, 83, 89, 90};

// Swaps a trailing .l or .r suffix, so "arm.l" becomes "arm.r"; any other name, including a bare
// ".l", comes back unchanged.
std::string mirrorName(const std::string& name) {
    if (name.size() > 2 && name[name.size() - 2] == '.' && (name.back() == 'l' || name.back() == 'r'))
        return name.substr(0, name.size() - 1) + (name.back() == 'l' ? "r" : "l");
    return name;
}

// ground asks resolved() to shift the pose so its lowest skinned vertex sits at y = 0.
struct PoseSource {
    Pose pose;
    bool ground = false;
};

// One key line before scaling: its percentage, the pose it names and the line to blame in later
// errors.
struct KeySource {
    float percent;
    std::string pose;
    Line line;
};

class ClipReader {
public:
    ClipReader(const Geometry& g, const Table& animations) : g_(g), table_(animations) {}

    std::vector<Clip> read(const std::string& path) {
        std::vector<Line> lines = readLines(path);
        PoseSource* pose = nullptr;
        std::string poseName;
        // The id whose key lines are being read, or -1 when no key line may follow.
        int clip = -1;
        for (const Line& line : lines) {
            const std::string& key = line.words[0];
            if (key == "pose") {
                if (pose)
                    line.fail("pose " + poseName + " has no end");
                // A pose line ends any open clip, so key lines after the pose cannot attach to
                // that clip.
                clip = -1;
                poseName = line.words.size() > 1 ? line.words[1] : "";
                if (line.words.size() != 2 && line.words.size() != 4)
                    line.fail("pose <name> [from <pose>] [mirror <pose>]");
                if (poses_.count(poseName))
                    line.fail("pose " + poseName + " is given twice");
                PoseSource p;
                // A new pose starts with identity rotations for every bone and the root at its
                // bind joint.
                p.pose.rotation.assign(g_.skeleton.bones.size(), Quat{});
                p.pose.rootTranslation = g_.skeleton.bones[0].joint;
                if (line.words.size() == 4) {
                    const PoseSource& base = find(line, line.words[3]);
                    if (line.words[2] == "from") {
                        p = base;
                        p.ground = false; // each pose says whether it stands on the floor
                    } else if (line.words[2] == "mirror")
                        p = mirrored(base);
                    else
                        line.fail("pose <name> [from <pose>] [mirror <pose>]");
                }
                // std::map nodes do not move when later poses are inserted, so this pointer stays
                // valid until the pose's end line.
                pose = &(poses_[poseName] = p);
                if (line.words.size() == 4 && line.words[2] == "mirror")
                    pose = nullptr; // complete as it is: no body, no end
            } else if (key == "end") {
                if (!pose)
                    line.fail("end closes a pose");
                pose = nullptr;
            } else if (pose) {
                if (key == "ground") {
                    line.expectWords(1, "ground");
                    pose->ground = true;
                } else if (key == "move") {
                    line.expectWords(4, "move <dx> <dy> <dz>");
                    // move is relative to the root joint, so move 0 0 0 puts the root back at its
                    // bind position.
                    pose->pose.rootTranslation =
                        add(g_.skeleton.bones[0].joint,
                            Vec{parseFloat(line, line.words[1]), parseFloat(line, line.words[2]),
                                parseFloat(line, line.words[3])});
                } else {
                    line.expectWords(4, "<bone> <rx> <ry> <rz>");
                    int b = g_.skeleton.find(key);
                    if (b < 0)
                        line.fail("unknown bone \"" + key + "\"");
                    pose->pose.rotation[static_cast<std::size_t>(b)] =
                        fromEuler(parseFloat(line, line.words[1]), parseFloat(line, line.words[2]),
                                  parseFloat(line, line.words[3]));
                }
            } else if (key == "clip") {
                clip = startClip(line);
            } else if (clip >= 0) {
                line.expectWords(2, "<time in %> <pose>");
                float percent = parseFloat(line, key);
                auto& keys = sources_[clip];
                // Percentages must rise strictly within 0 to 100; equal percentages fail here,
                // while equal milliseconds are caught later in build.
                if (percent < 0 || percent > 100 || (!keys.empty() && percent <= keys.back().percent))
                    line.fail("key times rise from 0 to at most 100 %");
                // Only checks that the pose already exists; its rotations are looked up when build
                // resolves the key.
                find(line, line.words[1]);
                keys.push_back({percent, line.words[1], line});
            } else {
                line.fail("a key belongs to a clip; poses and clips start with pose or clip");
            }
        }
        // A pose left open at the end of the file is reported against the file, since no line
        // closes it.
        if (pose)
            throw Error(path + ": pose " + poseName + " has no end");
        std::vector<Clip> clips;
        for (auto& [id, keys] : sources_)
            clips.push_back(build(id, keys));
        // Checked after all clips are built, so a missing required clip is reported against its
        // row of table 11.
        for (int id : kRequiredClips)
            if (!sources_.count(id))
                throw Error(table_.whereRow(static_cast<std::size_t>(id)) + ": animation " +
                            std::to_string(id) + " needs a clip in " + path);
        return clips;
    }

private:
    const PoseSource& find(const Line& line, const std::string& name) {
        auto found = poses_.find(name);
        if (found == poses_.end())
            line.fail("unknown pose \"" + name + "\" (poses come before their use)");
        return found->second;
    }

    // Each bone takes the rotation of its left/right counterpart with y and z negated, reflecting
    // it in the x = 0 plane; the root's x is reflected about the bind joint, so joint x 0 with
    // root x 0.3 gives −0.3.
    PoseSource mirrored(const PoseSource& p) const {
        PoseSource m = p;
        const Vec root = g_.skeleton.bones[0].joint;
        for (std::size_t b = 0; b < g_.skeleton.bones.size(); ++b) {
            int other = g_.skeleton.find(mirrorName(g_.skeleton.bones[b].name));
            Quat q = p.pose.rotation[static_cast<std::size_t>(other)];
            m.pose.rotation[b] = {q.x, -q.y, -q.z, q.w}; // reflected in x = 0
        }
        m.pose.rootTranslation[0] = 2 * root[0] - p.pose.rootTranslation[0];
        return m;
    }

    int startClip(const Line& line) {
        if (line.words.size() != 3 && line.words.size() != 5)
            line.fail("clip <animation id> <name> [like <id>] [mirror <id>]");
        std::int64_t id = parseNumber(line, line.words[1]);
        // Clip ids are row indices of the animation table, so the table's row count bounds them.
        if (id < 0 || id >= static_cast<std::int64_t>(table_.rows.size()))
            line.fail("animation ids are the rows of table 11, 0 to " +
                      std::to_string(table_.rows.size() - 1));
        if (sources_.count(int(id)))
            line.fail("clip " + std::to_string(id) + " is given twice");
        // The name and file:line are recorded first, because build reports its errors against
        // them.
        names_[int(id)] = {line.words[2], line.file + ":" + std::to_string(line.number)};
        // Creating the entry now means a later clip line with the same id is caught by the count
        // check above.
        auto& keys = sources_[int(id)];
        if (line.words.size() == 5) {
            std::int64_t other = parseNumber(line, line.words[4]);
            auto found = sources_.find(int(other));
            // found->first == id rejects a clip copying itself, which would otherwise find the
            // empty entry just created.
            if (found == sources_.end() || found->first == id)
                line.fail("clip " + std::to_string(other) + " is not given before");
            keys = found->second;
            if (line.words[3] == "mirror") {
                // Mirrored copies point at "~"-prefixed poses, built once and shared by every clip
                // that mirrors the same pose.
                for (KeySource& k : keys) {
                    std::string name = "~" + k.pose;
                    if (!poses_.count(name))
                        poses_[name] = mirrored(poses_.at(k.pose));
                    k.pose = name;
                }
            } else if (line.words[3] != "like") {
                line.fail("clip <animation id> <name> [like <id>] [mirror <id>]");
            }
            return -1; // no keys of its own
        }
        return int(id);
    }

    // The pose with its ground applied (cached by name).
    const Pose& resolved(const std::string& name) {
        auto found = resolved_.find(name);
        if (found != resolved_.end())
            return found->second;
        PoseSource p = poses_.at(name);
        // The pose is skinned over every vertex and the root lowered by the smallest y; if the
        // lowest vertex sits at −0.05, the root rises by 0.05.
        if (p.ground) {
            BoneFrames f = frames(g_.skeleton, p.pose);
            float lowest = std::numeric_limits<float>::max();
            for (const Vertex& v : g_.vertices)
                lowest = std::min(lowest, skin(g_, f, v)[1]);
            p.pose.rootTranslation[1] -= lowest;
        }
        // Cached under the pose name, so each pose is grounded at most once however many keys use
        // it.
        return resolved_[name] = p.pose;
    }

    Clip build(int id, const std::vector<KeySource>& keys) {
        const auto& row = table_.rows[static_cast<std::size_t>(id)];
        const auto& [name, source] = names_.at(id);
        if (keys.empty())
            throw Error(source + ": clip " + std::to_string(id) + " has no keys");
        // Clips must start at 0 % so sample has a pose for time 0.
        if (keys.front().percent != 0)
            keys.front().line.fail("a clip's first key is at 0 %");
        // Column 1 of the animation row is the clip length in milliseconds and column 2 the
        // looping flag.
        const int length = static_cast<int>(row[1]);
        const bool loops = row[2] == 1;
        Clip clip{id, name, source, {}};
        // Percent becomes milliseconds by rounding: a key at 25 % of a 1200 ms clip lands on 300.
        for (const KeySource& k : keys)
            clip.keys.push_back(
                {static_cast<int>(std::lround(k.percent * length / 100.0f)), resolved(k.pose)});
        // A looping clip must return to its first pose: a last key at 100 % must name that pose,
        // and otherwise a copy of the first pose is appended at the full length.
        if (loops) {
            const KeySource& last = keys.back();
            if (last.percent == 100 && last.pose != keys.front().pose)
                last.line.fail("a looping clip ends on its first pose");
            if (last.percent != 100)
                clip.keys.push_back({length, clip.keys.front().pose});
        }
        // Close percentages can round to one millisecond, e.g. 0 % and 0.5 % of a 50 ms clip both
        // land on 0; when k is the appended loop key, the error is pinned on the last source line.
        for (std::size_t k = 1; k < clip.keys.size(); ++k)
            if (clip.keys[k].time <= clip.keys[k - 1].time)
                keys[std::min(k, keys.size() - 1)].line.fail("two keys fall on one millisecond of the " +
                                                             std::to_string(length) + " ms clip");
        return clip;
    }

    const Geometry& g_;
    const Table& table_;
    std::map<std::string, PoseSource> poses_;
    std::map<std::string, Pose> resolved_;
    std::map<int, std::vector<KeySource>> sources_;
    std::map<int, std::pair<std::string, std::string>> names_;
};

} // namespace

std::vector<Clip> readClips(const std::string& path, const Geometry& character, const Table& animations) {
    return ClipReader(character, animations).read(path);
}

// Needs a non-empty key list, which build guarantees; times before the first key or after the last
// return those keys' poses unchanged.
Pose sample(const Clip& clip, int time) {
    const auto& keys = clip.keys;
    if (time <= keys.front().time)
        return keys.front().pose;
    if (time >= keys.back().time)
        return keys.back().pose;
    std::size_t k = 0;
    // The scan stops because time is below the last key's time, leaving k on the segment that
    // contains time.
    while (keys[k + 1].time <= time)
        ++k;
    // s is the fraction through the segment: keys at 0 and 400 ms sampled at 100 give s = 0.25.
    float s = static_cast<float>(time - keys[k].time) / static_cast<float>(keys[k + 1].time - keys[k].time);
    Pose p = keys[k].pose;
    // Rotations are slerped per bone, while the root translation below is blended linearly with
    // the same s.
    for (std::size_t b = 0; b < p.rotation.size(); ++b)
        p.rotation[b] = slerp(keys[k].pose.rotation[b], keys[k + 1].pose.rotation[b], s);
    for (int c = 0; c < 3; ++c)
        p.rootTranslation[static_cast<std::size_t>(c)] =
            (1 - s) * keys[k].pose.rootTranslation[static_cast<std::size_t>(c)] +
            s * keys[k + 1].pose.rootTranslation[static_cast<std::size_t>(c)];
    return p;
}

} // namespace bundle::models

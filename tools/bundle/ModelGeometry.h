#pragma once
// The pieces Models.cpp builds the model files from: small vector and quaternion maths,
// the skeleton, the skinned geometry of data/models/ (ModelGeometry.cpp) and the key
// poses and clips (ModelClips.cpp). Internal to the bundle builder.

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/Models.h"
#include "tools/bundle/Source.h"

namespace bundle::models {

using Vec = std::array<float, 3>;

inline Vec add(Vec a, Vec b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vec sub(Vec a, Vec b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec mul(Vec a, float s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline float dot(Vec a, Vec b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Vec cross(Vec a, Vec b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vec normalised(Vec a) {
    float n = std::sqrt(dot(a, a));
    return n > 0 ? mul(a, 1 / n) : a;
}

// x, y, z, w as the file stores orientations.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};
Quat operator*(Quat a, Quat b);
Vec rotate(Quat q, Vec v);
// Rotation by rx about x, then ry about y, then rz about z (degrees).
Quat fromEuler(float rx, float ry, float rz);
// The runtime's interpolation: the short arc, nearly equal keys kept apart.
Quat slerp(Quat a, Quat b, float s);

struct Bone {
    std::string name;
    int parent = -1;
    Vec joint{};
    std::string source;
};

struct Skeleton {
    std::vector<Bone> bones;
    int find(const std::string& name) const; // -1 when unknown
};

struct Influence {
    int bone[2] = {-1, -1};
    float weight[2] = {0, 0};
};

struct Vertex {
    Vec position{};
    float u = 0, v = 0; // texels
    Influence influence;
};

struct Region {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

// What a geometry source gives: the skeleton (none in a static model), the atlas and
// the vertices with one strip list per submesh, each strip with the source line that
// made it.
struct Geometry {
    std::string file;
    int atlas = 0;
    std::vector<Region> regions;
    Skeleton skeleton;
    std::vector<Vertex> vertices;
    std::vector<std::vector<std::vector<std::uint32_t>>> strips; // [submesh][strip] indices
    std::vector<std::vector<std::string>> stripSources;          // [submesh][strip] "file:line"
    std::vector<SubmeshInfo> submeshes;
    std::vector<Line> extra; // lines the geometry reader does not know, for the caller
};

// Skinned models (character.txt, weapons.txt) have bones, and every primitive names
// the bones it follows; static models (stage.txt, stage-alpha.txt) have none and their
// primitives name no bone.
enum class Skinning : std::uint8_t { Skinned, Static };

// Reads a geometry source; `submeshCount` submeshes, each given once.
Geometry readGeometry(const std::string& path, int submeshCount, Skinning skinning = Skinning::Skinned);

// A number of a source line; throws naming the line when the word is not one.
float parseFloat(const Line& line, const std::string& word);

// The geometry's vertices as a VertexBuffer added to `f`, after its two arrays: 16-bit
// positions at `positionScale` (throws naming the source when one does not fit) and
// the texture coordinates of its atlas. Returns the buffer's index.
m3g::Index addVertexBuffer(m3g::File& f, const Geometry& g, float positionScale);
// One TriangleStripArray per submesh of the geometry added to `f`, each a submesh with
// `appearance` (0 for none) in the order of the geometry's submeshes.
std::vector<m3g::Submesh> addSubmeshes(m3g::File& f, const Geometry& g, m3g::Index appearance);

// World units per unit of the arena lights' positions (defaultpkg/match/LightLayout.h).
constexpr float kLightPositionScale = 0.0096f;

// A pose: the local rotation of every bone and the root's translation.
struct Pose {
    std::vector<Quat> rotation;
    Vec rootTranslation{};
};

// World (mesh-space) transforms of the bones in a pose.
struct BoneFrames {
    std::vector<Quat> rotation;
    std::vector<Vec> origin;
};
BoneFrames frames(const Skeleton& skeleton, const Pose& pose);
// Where a vertex goes in a pose.
Vec skin(const Geometry& geometry, const BoneFrames& frames, const Vertex& vertex);

struct Key {
    int time = 0; // ms
    Pose pose;
};
struct Clip {
    int id = 0;
    std::string name;
    std::string source;
    std::vector<Key> keys;
};

// Reads clips.txt for the animation ids of table 11 (lengths and looping from it).
std::vector<Clip> readClips(const std::string& path, const Geometry& character, const Table& animations);

// The pose of a clip at `time` ms, interpolated as the runtime does.
Pose sample(const Clip& clip, int time);

} // namespace bundle::models

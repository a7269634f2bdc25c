/*
 * Checks the M3G scene files made by the bundle tool's test-scene generator. Each named scene must
 * pass m3g::check and have exactly one root with an expected user id. The files in the build tree
 * must match what the generator writes now, byte for byte. The other tests look inside single
 * scenes through byId, which finds an object by type and user id: the arm's two-bone skin and its
 * shared controller, the cube's emissive submesh and palettes, the character's size, and the
 * every-type scene's one object per type.
 */
#include <gtest/gtest.h>

#include <set>

#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/Source.h"
#include "tools/bundle/TestScenes.h"

namespace m3g = bundle::m3g;
namespace scenes = bundle::scenes;

namespace {

// The result of find is dereferenced directly, so i must name an object in f.
std::uint32_t userIdOf(const m3g::File& f, m3g::Index i) {
    return m3g::common(*f.find(i))->userID;
}

// Returns the first object of type T with that user id; the throw instead fails the calling test
// with the id in its message.
template <typename T> const T& byId(const m3g::File& f, std::uint32_t id) {
    for (const m3g::Object& o : f.objects)
        if (const T* t = std::get_if<T>(&o); t && t->userID == id)
            return *t;
    throw std::runtime_error("no object with user id " + std::to_string(id));
}

} // namespace

TEST(TestScenesTest, EachSceneIsValidWithItsExpectedRoot) {
    // at() throws for a scene name missing from this map, so each scene from testScenes needs an
    // expected root here. The every-type root is kEveryTypeFirstId + 22, the object of type 22,
    // since ids there are the first id plus the type.
    const std::map<std::string, std::uint32_t> root = {{"arm", scenes::arm::kWorld},
                                                       {"cube", scenes::cube::kWorld},
                                                       {"sprite", scenes::sprite::kWorld},
                                                       {"character", scenes::character::kMesh},
                                                       {"every-type", scenes::kEveryTypeFirstId + 22},
                                                       {"paths-unlit-material", scenes::paths::kWorld},
                                                       {"paths-far-plane", scenes::paths::kWorld},
                                                       {"paths-atlas-edges", scenes::paths::kWorld},
                                                       {"paths-clear-colour", scenes::paths::kWorld}};
    for (const scenes::NamedScene& scene : scenes::testScenes()) {
        // Only the character scene is checked with the Rules flag set.
        EXPECT_NO_THROW(m3g::check(scene.file, m3g::Rules{scene.name == "character"})) << scene.name;
        std::vector<m3g::Index> roots = m3g::roots(scene.file);
        ASSERT_EQ(roots.size(), 1u) << scene.name;
        EXPECT_EQ(userIdOf(scene.file, roots[0]), root.at(scene.name)) << scene.name;
    }
}

// The build writes the scenes into the build tree; they must be what the generator
// gives now.
TEST(TestScenesTest, TheBuildTreeHoldsTheCurrentScenes) {
    // KROX_BINARY_DIR is the build tree, where the build has written the scenes.
    const std::string dir = std::string(KROX_BINARY_DIR) + "/test-scenes/";
    auto bytes = [](const std::string& path) {
        std::string s = bundle::readFile(path);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    const m3g::File arm = scenes::armScene();
    EXPECT_EQ(bytes(dir + "arm.m3g"), m3g::write(arm));
    EXPECT_EQ(bytes(dir + "cube-zlib.m3g"), m3g::write(scenes::cubeScene(), m3g::Compression::Zlib));
    std::vector<std::uint8_t> split = bytes(dir + "arm-split.m3g");
    // A section starts with its compression byte and then its length as a little-endian 32-bit
    // number. Only the low two bytes are read, which is enough while each section stays below 64
    // KiB.
    auto sectionLength = [&](std::size_t at) { return std::size_t(split[at + 1] | split[at + 2] << 8); };
    // The first section starts after the 12-byte file identifier, and the second right after the
    // first.
    const std::size_t first = 12 + sectionLength(12), second = first + sectionLength(first);
    EXPECT_EQ(split[first], 0); // first scene section stored, second zlib
    EXPECT_EQ(split[second], 1);
    // The two sections must end exactly at the end of the file.
    EXPECT_EQ(second + sectionLength(second), split.size());
}

TEST(TestScenesTest, ArmBendsAtTheElbowUnderOneController) {
    using namespace scenes::arm;
    const m3g::File f = scenes::armScene();
    const auto& mesh = byId<m3g::SkinnedMesh>(f, kMesh);
    ASSERT_EQ(mesh.transformReferences.size(), 2u);
    const auto& upper = mesh.transformReferences[0];
    const auto& lower = mesh.transformReferences[1];
    EXPECT_EQ(userIdOf(f, upper.transformNode), kUpperBone);
    EXPECT_EQ(userIdOf(f, lower.transformNode), kLowerBone);
    // Exactly the elbow ring (x = 1) is shared, 1:1.
    EXPECT_EQ(upper.firstVertex + upper.vertexCount - lower.firstVertex, std::uint32_t(kRingVertices));
    EXPECT_EQ(upper.weight, lower.weight);
    const auto& positions = byId<m3g::VertexArray>(f, kPositions);
    // Every shared vertex lies at x = 1 once its stored position is scaled by kPositionScale.
    for (std::uint32_t v = lower.firstVertex; v < upper.firstVertex + upper.vertexCount; ++v)
        EXPECT_EQ(positions.values[3 * v] * kPositionScale, 1.0f);

    const auto& bend = byId<m3g::KeyframeSequence>(f, kOrientationKeys);
    EXPECT_EQ(bend.interpolation, m3g::SLERP);
    EXPECT_EQ(bend.repeatMode, m3g::LOOP);
    EXPECT_EQ(bend.times, (std::vector<std::int32_t>{0, 1000}));
    // Each key is a quaternion of four floats, so values[6] and values[7] are the z and w of the
    // second key, the one at time 1000.
    EXPECT_NEAR(bend.values[6], 0.7071068f, 1e-6); // 90° about z: (0, 0, sin 45°, cos 45°)
    EXPECT_NEAR(bend.values[7], 0.7071068f, 1e-6);
    const auto& control = byId<m3g::AnimationController>(f, kController);
    // Both tracks must point at the one controller.
    for (std::uint32_t id : {kOrientationTrack, kTranslationTrack})
        EXPECT_EQ(userIdOf(f, byId<m3g::AnimationTrack>(f, id).animationController), control.userID);
    EXPECT_EQ(byId<m3g::AnimationTrack>(f, kOrientationTrack).propertyID, m3g::P_ORIENTATION);
    EXPECT_EQ(byId<m3g::Group>(f, kLowerBone).animationTracks.size(), 1u);
}

TEST(TestScenesTest, CubeSubmeshOneIsDrawnInItsEmissiveColour) {
    using namespace scenes::cube;
    const m3g::File f = scenes::cubeScene();
    const auto& mesh = byId<m3g::Mesh>(f, kMesh);
    const auto& buffer = byId<m3g::VertexBuffer>(f, kVertexBuffer);
    const auto& colors = std::get<m3g::VertexArray>(*f.find(buffer.colors));
    const auto& strips = std::get<m3g::TriangleStripArray>(*f.find(mesh.submeshes[1].indexBuffer));
    // In M3G the high bit of the encoding byte marks explicit indices, so a value below 128 means
    // the indices run on from startIndex.
    EXPECT_LT(strips.encoding, 128); // implicit
    // The first 12 vertices of submesh 1 carry four colour components each; R, G and B are packed
    // into 0xRRGGBB to compare with the material's emissive colour.
    for (std::uint32_t v = strips.startIndex; v < strips.startIndex + 12; ++v) {
        std::uint32_t rgb = std::uint8_t(colors.values[4 * v]) << 16 |
                            std::uint8_t(colors.values[4 * v + 1]) << 8 |
                            std::uint8_t(colors.values[4 * v + 2]);
        EXPECT_EQ(rgb, byId<m3g::Material>(f, kMaterial).emissiveColor);
    }
    const auto& checker = byId<m3g::Image2D>(f, kChecker);
    EXPECT_EQ(checker.palette.size(), 12u); // 3 entries B, G, R, A
    EXPECT_EQ(checker.palette[8 + 3], 0);   // the transparent entry
    EXPECT_TRUE(byId<m3g::Image2D>(f, kGradient).palette.empty());
    EXPECT_EQ(byId<m3g::CompositingMode>(f, kCompositingMode).alphaThreshold, 128);
    const auto& group = byId<m3g::Group>(f, kGroup);
    EXPECT_TRUE(group.hasComponentTransform && group.hasGeneralTransform);
}

TEST(TestScenesTest, CharacterHasTheSizeOfAGameCharacter) {
    const m3g::File f = scenes::characterScene();
    // minKeys starts at 99 so that the first sequence sets it.
    std::size_t controllers = 0, bones = 0, minKeys = 99, maxKeys = 0;
    for (const m3g::Object& o : f.objects) {
        controllers += std::holds_alternative<m3g::AnimationController>(o);
        if (const auto* g = std::get_if<m3g::Group>(&o))
            bones += g->userID >= scenes::character::kFirstBone;
        if (const auto* k = std::get_if<m3g::KeyframeSequence>(&o)) {
            minKeys = std::min(minKeys, k->times.size());
            maxKeys = std::max(maxKeys, k->times.size());
        }
    }
    EXPECT_EQ(controllers, 111u);
    EXPECT_EQ(bones, 16u);
    EXPECT_EQ(minKeys, 4u);
    EXPECT_EQ(maxKeys, 12u);
    const auto& mesh = byId<m3g::SkinnedMesh>(f, scenes::character::kMesh);
    EXPECT_EQ(mesh.submeshes.size(), 28u);
    const auto& buffer = byId<m3g::VertexBuffer>(f, scenes::character::kVertexBuffer);
    EXPECT_EQ(m3g::vertexCount(std::get<m3g::VertexArray>(*f.find(buffer.positions))), 4000u);
    // The uncompressed size of the whole written file must lie between 900,000 and 1,300,000
    // bytes.
    const std::size_t size = m3g::write(f).size();
    EXPECT_GT(size, 900'000u);
    EXPECT_LT(size, 1'300'000u);

    scenes::CharacterShape small;
    small.bones = 3;
    small.controllers = 2;
    small.submeshes = 40; // more than strips: the rest get a triangle each
    EXPECT_NO_THROW(m3g::check(scenes::characterScene(small), m3g::Rules{true}));
}

TEST(TestScenesTest, EveryTypeOnceWithItsUserId) {
    const m3g::File f = scenes::everyTypeScene();
    std::set<int> types;
    for (const m3g::Object& o : f.objects) {
        int type = m3g::typeOf(o);
        // The user id is kEveryTypeFirstId plus the object's type number; the type name makes a
        // failure readable.
        EXPECT_EQ(m3g::common(o)->userID, scenes::kEveryTypeFirstId + type) << m3g::typeName(type);
        EXPECT_TRUE(types.insert(type).second) << m3g::typeName(type);
    }
    // A failed insert means a type came twice; 22 distinct types must appear in all.
    EXPECT_EQ(types.size(), 22u);
}

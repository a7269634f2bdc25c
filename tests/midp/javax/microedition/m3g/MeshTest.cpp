// Vertex arrays, vertex buffers and meshes without GL: the duplicate-vertex map, the
// file reads and what they reject, the bone-influence table, queueing, duplication
// and picking.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "javax/microedition/m3g/AnimationTrack.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/MorphingMesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// The objects go into one section, so the first of them is object 2 in the file, as the numbering
// of quad shows. The whole array is loaded from offset 0.
Loader::ObjectArray load(const std::vector<M3GObject>& objects) {
    Bytes file = m3gFile({{objects}});
    auto data = toArray(file);
    return Loader::load(data, 0, data->length);
}

// Searches each root's subtree with find and returns the first match, or null when roots is null
// or nothing matches. The raw pointer stays valid only while roots holds its references.
Object3D* withId(const Loader::ObjectArray& roots, std::int32_t id) {
    for (std::int32_t i = 0; roots && i < roots->length; ++i)
        if (Reference<Object3D> found = roots[i]->find(id))
            return found.get();
    return nullptr;
}

// [SECTION] Objects as the file lays them out

M3GObject vertexArray(int size, int count, int encoding, int vertices, const std::vector<int>& values,
                      std::uint32_t id = 0) {
    // Object type 20 takes component size, component count, encoding and vertex count, then the
    // values. Values are written as u8 when size is 1 and as u16 otherwise. The masks turn
    // negative ints into two's complement, so -4 becomes 0xFC in a byte.
    M3GFields f;
    f.object3D(id).u8(size).u8(count).u8(encoding).u16(vertices);
    for (int v : values)
        size == 1 ? f.u8(v & 0xFF) : f.u16(v & 0xFFFF);
    return {20, f.bytes};
}

struct TexCoordRef {
    int array;
    float scale;
};

M3GObject vertexBuffer(int positions, int normals, int colors, std::vector<TexCoordRef> texCoords = {},
                       std::uint32_t id = 0) {
    M3GFields f;
    // A default colour of 0xFF808080, then the positions index with a zero bias and scale 1, then
    // the normals and colours indices. An index of 0 is what the rejection table uses for a
    // missing array.
    f.object3D(id).rgba(0xFF808080).index(positions).f32(0).f32(0).f32(0).f32(1).index(normals).index(colors);
    // The texture coordinate count comes before the entries, and each entry has a zero bias and
    // its own scale.
    f.u32(std::int64_t(texCoords.size()));
    for (const TexCoordRef& t : texCoords)
        f.index(t.array).f32(0).f32(0).f32(0).f32(t.scale);
    return {21, f.bytes};
}

// Implicit strips from `first`.
M3GObject strips(int first, std::vector<int> lengths) {
    // Object type 11: first is the starting vertex, and each length covers that many consecutive
    // vertices.
    M3GFields f;
    f.object3D().u8(0).u32(first).u32(std::int64_t(lengths.size()));
    for (int l : lengths)
        f.u32(l);
    return {11, f.bytes};
}

// This is the prefix shared by plain (14), morphing (15) and skinned (16) meshes: the Object3D,
// Transformable and Node fields, the vertex buffer index, and one (index buffer, appearance) pair
// per submesh.
M3GFields meshFields(int buffer, std::vector<std::pair<int, int>> submeshes, std::uint32_t id) {
    M3GFields f;
    f.object3D(id).transformable().node().index(buffer).u32(std::int64_t(submeshes.size()));
    for (auto [indexBuffer, appearance] : submeshes)
        f.index(indexBuffer).index(appearance);
    return f;
}

M3GObject mesh(int buffer, std::vector<std::pair<int, int>> submeshes, std::uint32_t id = 0) {
    return {14, meshFields(buffer, std::move(submeshes), id).bytes};
}

struct Bone {
    int node;
    std::int64_t first, count;
    int weight;
};

// After the mesh prefix, each skinned mesh gets the skeleton index, then one (node, first vertex,
// vertex count, weight) entry per bone.
M3GObject skinnedMesh(int buffer, std::vector<std::pair<int, int>> submeshes, int skeleton,
                      std::vector<Bone> bones, std::uint32_t id = 0) {
    M3GFields f = meshFields(buffer, std::move(submeshes), id);
    f.index(skeleton).u32(std::int64_t(bones.size()));
    for (const Bone& b : bones)
        f.index(b.node).u32(b.first).u32(b.count).u32(b.weight);
    return {16, f.bytes};
}

// Every morphing mesh has the one submesh strips object 4 with no appearance, then (vertex buffer
// index, weight) per target.
M3GObject morphingMesh(int buffer, std::vector<std::pair<int, float>> targets, std::uint32_t id = 0) {
    M3GFields f = meshFields(buffer, {{4, 0}}, id);
    f.u32(std::int64_t(targets.size()));
    for (auto [target, weight] : targets)
        f.index(target).f32(weight);
    return {15, f.bytes};
}

// Objects 2-4: four positions, a buffer over them, one strip of all four (morphing
// meshes use it as their one submesh).
std::vector<M3GObject> quad(std::vector<M3GObject> more) {
    // Object 2 holds four 3-component 16-bit vertices, all ones. Object 3 is a buffer with 2 as
    // positions and no normals or colours. Object 4 is one strip over vertices 0 to 3. Objects in
    // more are numbered from 5.
    std::vector<M3GObject> objects = {vertexArray(2, 3, 0, 4, std::vector<int>(12, 1)), vertexBuffer(2, 0, 0),
                                      strips(0, {4})};
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// A skinned mesh over a skeleton `levels` groups deep (objects from 5 on).
std::vector<M3GObject> deepSkeleton(int levels) {
    // Object 5 is an empty group, and each later group holds the one before it. For example, with
    // levels 3: group 6 holds 5, group 7 holds 6, 7 is the skeleton, and the skinned mesh is
    // object 8.
    std::vector<M3GObject> more = {m3g::group({})};
    for (int i = 1; i < levels; ++i)
        more.push_back(m3g::group({5 + i - 1}));
    more.push_back(skinnedMesh(3, {{4, 0}}, 5 + levels - 1, {}));
    return quad(more);
}

// [SECTION] VertexArray

TEST(VertexArray, DuplicateMapNamesTheLowestEqualVertex) {
    // Vertices 3 and 7 are equal; 5 differs from them only in its last component.
    std::vector<int> values = {0, 0, 1, 1, 2, 2, 9, -4, 3, 3, 9, -3, 4, 4, 9, -4};
    // Eight byte-sized 2-component vertices. Vertex 3 and vertex 7 are both (9, -4), and vertex 5
    // is (9, -3).
    Loader::ObjectArray roots = load({vertexArray(1, 2, 0, 8, values, 5)});
    ASSERT_TRUE(roots) << Loader::errorMessage();
    auto* array = static_cast<VertexArray*>(withId(roots, 5));
    // Made when the software path first asks, not when read.
    EXPECT_TRUE(array->referenceIndicesDirty);
    EXPECT_EQ(array->referenceIndices, nullptr);
    array->updateReferenceIndices();
    EXPECT_FALSE(array->referenceIndicesDirty);
    // Every vertex maps to itself except 7, which maps to 3, the lower index of the equal pair.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 3};
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(array->referenceIndices[v], expected[v]) << v;
}

// Array 5 is bytes and array 6 is shorts, both delta-encoded. Array 7 is shorts stored plainly at
// the int16 extremes.
TEST(VertexArray, ReadDecodesAndSetsPrecision) {
    // Delta encoding wraps per component: 100 then 100 more is -56 in a byte.
    Loader::ObjectArray roots = load({vertexArray(1, 2, 1, 2, {100, 5, 100, -10}, 5),
                                      vertexArray(2, 2, 1, 2, {30000, 1, 30000, -2}, 6),
                                      vertexArray(2, 3, 0, 1, {-32768, 0, 32767}, 7)});
    ASSERT_TRUE(roots) << Loader::errorMessage();
    auto* bytes = static_cast<VertexArray*>(withId(roots, 5));
    EXPECT_EQ(bytes->get(0, 0), 100);
    EXPECT_EQ(bytes->get(1, 0), -56);
    EXPECT_EQ(bytes->get(1, 1), -5);
    EXPECT_EQ(bytes->precisionBits, 8);
    EXPECT_EQ(bytes->version, 1);
    auto* shorts = static_cast<VertexArray*>(withId(roots, 6));
    // 30000 + 30000 = 60000 wraps to -5536 in 16 bits. The second component is 1 + (-2) = -1.
    EXPECT_EQ(shorts->get(1, 0), static_cast<std::int16_t>(60000));
    EXPECT_EQ(shorts->get(1, 1), -1);
    // Per this test, bytes read with precision 8 and shorts with 15, and each read array has
    // version 1.
    EXPECT_EQ(shorts->precisionBits, 15);
    auto* plain = static_cast<VertexArray*>(withId(roots, 7));
    EXPECT_EQ(plain->get(0, 0), -32768);
    EXPECT_EQ(plain->get(0, 2), 32767);
}

TEST(VertexArray, SetCopiesAndDuplicateShares) {
    Reference<VertexArray> array(new VertexArray(3, 2, 2));
    EXPECT_EQ(array->precisionBits, 0);
    auto values = ArrayReference<std::int16_t>::create(4);
    values[0] = 7;
    values[1] = 8;
    values[2] = 7;
    values[3] = 8;
    // Writes vertices 1 and 2 as (7, 8) each, so vertex 2 duplicates vertex 1. The write also
    // bumps version to 1 and sets precision 15.
    array->set(1, 2, values);
    EXPECT_EQ(array->version, 1);
    EXPECT_EQ(array->precisionBits, 15);
    EXPECT_EQ(array->get(2, 1), 8);
    array->updateReferenceIndices();
    EXPECT_EQ(array->referenceIndices[2], 1);
    // The copy reads the same values and the same duplicate map, but its version and precision
    // start again at 0.
    Reference<VertexArray> copy(static_cast<VertexArray*>(array->getDublicate().get()));
    EXPECT_EQ(copy->get(1, 0), 7);
    EXPECT_EQ(copy->referenceIndices[2], 1);
    EXPECT_EQ(copy->version, 0);
    EXPECT_EQ(copy->precisionBits, 0);
}

TEST(VertexArray, TheDuplicateMapIsTheSortedWalks) {
    // Random arrays of every component count and size, small values so that many
    // vertices have twins: each vertex names the lowest index among its equals, as the
    // stable merge sort of the indices and a walk over its runs of equal vertices say.
    std::uint32_t seed = 7;
    // A linear congruential generator with a fixed seed, so every run sees the same arrays.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int size : {1, 2})
        for (int components : {2, 3, 4, 5}) {
            const std::int32_t count = 700;
            Reference<VertexArray> array(new VertexArray(count, components, size));
            for (std::int32_t i = 0; i < count * components; ++i) {
                // next() >> 30 is 0 to 3, so most values are -2 to 1 and equal vertices are
                // common. Every third component is moved by -32760, near the int16 minimum. For
                // size 1 the int8 cast keeps only the low byte.
                const auto value = static_cast<std::int16_t>(int(next() >> 30) - 2 + (i % 3 ? 0 : -32760));
                if (size == 1)
                    array->byteData[i] = static_cast<std::int8_t>(value);
                else
                    array->shortData[i] = value;
            }
            // The data was written straight into byteData and shortData rather than through set,
            // so the map is marked dirty by hand before rebuilding it.
            array->referenceIndicesDirty = true;
            array->updateReferenceIndices();
            // Sorts the identity index list with the class's own sort into sorted, using work as
            // scratch.
            std::vector<std::int32_t> sorted(count), work(count);
            for (std::int32_t v = 0; v < count; ++v)
                work[std::size_t(v)] = v;
            if (size == 1)
                VertexArray::sortByteComponents(array->byteData, components, sorted.data(), work.data(),
                                                count);
            else
                VertexArray::sortShortComponents(array->shortData, components, sorted.data(), work.data(),
                                                 count);
            // first is the first vertex of the current run of equal vertices. The sort is stable,
            // so first is the lowest index in its run, and every vertex in the run must map to it.
            // twins counts the vertices that are not the first of their run.
            int twins = 0;
            std::int32_t first = sorted[0];
            for (std::int32_t i = 0; i < count; ++i) {
                const std::int32_t v = sorted[std::size_t(i)];
                bool equal = true;
                for (int c = 0; c < components; ++c)
                    equal = equal && array->get(v, c) == array->get(first, c);
                if (!equal)
                    first = v;
                twins += first != v;
                ASSERT_EQ(array->referenceIndices[v], first)
                    << size << " x " << components << ": vertex " << v;
            }
            // Requiring more than 50 twins makes sure each of the eight shapes actually tests the
            // duplicate case.
            EXPECT_GT(twins, 50) << size << " x " << components;
        }
}

// [SECTION] VertexBuffer

TEST(VertexBuffer, RecordsComeWithTheSoftwarePathAndGrowOnlyForMoreVertices) {
    Reference<VertexBuffer> vb(new VertexBuffer());
    Transform screen;
    // Runs the software transform with an identity Transform. This is the step that allocates the
    // per-vertex records.
    auto transform = [&] { vb->transformToScreen(screen, 0, nullptr, true, false, 0, nullptr); };
    vb->setTexCoords(0, new VertexArray(30, 2, 2), 1, nullptr);
    EXPECT_EQ(vb->vertices, nullptr); // nothing for the OpenGL ES path
    transform();
    // Capacity is sized from the vertex count at the first transform, here the 30 texture
    // coordinates.
    VertexBuffer::Vertex* first = vb->vertices;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vb->vertexCapacity, 30);
    // Positions are now the first array present, so the count drops to 20. That fits in the
    // 30-record block, so no reallocation happens.
    vb->setPositions(new VertexArray(20, 3, 2), 1, nullptr);
    transform();
    EXPECT_EQ(vb->vertices, first); // 20 keeps the block
    vb->setPositions(new VertexArray(40, 3, 2), 1, nullptr);
    transform();
    EXPECT_EQ(vb->vertexCapacity, 40); // 40 after 30 grows it
    EXPECT_EQ(vb->getVertexCount(), 40);
    // The count is that of the first array present.
    vb->setPositions(nullptr, 1, nullptr);
    // With positions gone, the texture coordinates' 30 vertices give the count again.
    EXPECT_EQ(vb->getVertexCount(), 30);
    // A bias given to setTexCoords is copied, a null one keeps the previous.
    vb->setTexCoords(0, new VertexArray(30, 2, 2), 2, floats({0.5f, 0.25f}));
    // The bias array from the call above. The next call passes null and must keep this same array
    // while still taking the new scale, 3.
    ArrayReference<float> kept = vb->texCoordBias;
    vb->setTexCoords(0, new VertexArray(30, 2, 2), 3, nullptr);
    EXPECT_EQ(vb->texCoordBias.get(), kept.get());
    EXPECT_EQ(vb->texCoordBias[1], 0.25f);
    EXPECT_EQ(vb->texCoordScale, 3.0f);
}

// [SECTION] Reading buffers and meshes

TEST(MeshRead, RejectsWhatTheBuffersAndSkinsCannotUse) {
    const std::vector<int> six(6, 1);
    // Each row gives a file that must fail to load and the errorKey expected. For example, "a
    // strip past the vertices" covers vertices 1 to 4 of a 4-vertex buffer. "vertices past 2^32"
    // starts at vertex 4 with a count of 0xFFFFFFFF, so the sum overflows 32 bits. "a skeleton in
    // a group" gives object 5 a parent before the mesh claims it.
    const struct {
        const char* what;
        std::vector<M3GObject> objects;
        const char* key;
    } rows[] = {
        {"component size 3", {vertexArray(3, 2, 0, 1, {})}, "enumeration"},
        {"one component", {vertexArray(1, 1, 0, 1, {1})}, "count"},
        {"five components", {vertexArray(1, 5, 0, 1, {1, 2, 3, 4, 5})}, "count"},
        {"encoding 2", {vertexArray(1, 2, 2, 1, {1, 2})}, "enumeration"},
        {"arrays of different counts",
         {vertexArray(2, 3, 0, 2, six), vertexArray(1, 3, 0, 1, {1, 2, 3}), vertexBuffer(2, 3, 0)},
         "count"},
        {"positions of two components", {vertexArray(2, 2, 0, 3, six), vertexBuffer(2, 0, 0)}, "count"},
        {"16-bit colours", {vertexArray(2, 3, 0, 2, six), vertexBuffer(0, 0, 2)}, "class"},
        {"texture coordinates of four",
         {vertexArray(1, 4, 0, 1, {1, 2, 3, 4}), vertexBuffer(0, 0, 0, {{2, 1}})},
         "count"},
        {"a mesh without a vertex buffer", quad({mesh(0, {{4, 0}})}), "null"},
        {"a mesh without submeshes", quad({mesh(3, {})}), "count"},
        {"a null index buffer", quad({mesh(3, {{0, 0}})}), "null"},
        {"a strip past the vertices", quad({strips(1, {4}), mesh(3, {{5, 0}})}), "index"},
        {"a null bone", quad({m3g::group({}), skinnedMesh(3, {{4, 0}}, 5, {{0, 0, 4, 1}})}), "null"},
        {"a bone outside the skeleton",
         quad({m3g::group({}), m3g::group({}), skinnedMesh(3, {{4, 0}}, 5, {{6, 0, 4, 1}})}), "parent"},
        {"vertices past the buffer", quad({m3g::group({}), skinnedMesh(3, {{4, 0}}, 5, {{5, 2, 3, 1}})}),
         "count"},
        {"vertices past 2^32", quad({m3g::group({}), skinnedMesh(3, {{4, 0}}, 5, {{5, 4, 0xFFFFFFFF, 1}})}),
         "count"},
        {"a skeleton in a group", quad({m3g::group({}), m3g::group({5}), skinnedMesh(3, {{4, 0}}, 5, {})}),
         "parent"},
        {"a skeleton of 256 levels below its mesh", deepSkeleton(256), "depth"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(load(row.objects)) << row.what;
        // Asserting a non-null key first stops the loop at the first row whose error left no key.
        ASSERT_NE(Loader::errorKey(), nullptr) << row.what;
        EXPECT_STREQ(Loader::errorKey(), row.key) << row.what << ": " << Loader::errorMessage();
    }
}

// deepSkeleton(255) loads where deepSkeleton(256) fails with "depth", so the limit sits between
// them.
TEST(MeshRead, ASkeletonOf255LevelsLoads) {
    EXPECT_TRUE(load(deepSkeleton(255))) << Loader::errorMessage();
}

TEST(MeshRead, BuffersKeepUnitZeroAndSkinsTheirWeights) {
    // 2 positions, 3 and 4 texture coordinates (the second array is resolved and
    // dropped), 5 the buffer, 6 strips, 7 a bone in 8 the skeleton, 9 the skinned mesh
    // with one reference of weight 0 and one of 3.
    Loader::ObjectArray roots = load(
        {vertexArray(2, 3, 0, 4, std::vector<int>(12, 1)), vertexArray(1, 2, 0, 4, std::vector<int>(8, 2), 3),
         vertexArray(1, 2, 0, 4, std::vector<int>(8, 3), 4), vertexBuffer(2, 0, 0, {{3, 0.5f}, {4, 2}}, 5),
         strips(0, {4}), m3g::group({}, 7), m3g::group({7}, 8),
         skinnedMesh(5, {{6, 0}}, 8, {{7, 0, 4, 0}, {7, 1, 2, 3}}, 9)});
    ASSERT_TRUE(roots) << Loader::errorMessage();
    ASSERT_EQ(roots->length, 1);
    auto* skinned = static_cast<SkinnedMesh*>(roots[0].get());
    VertexBuffer* buffer = skinned->getVertexBuffer().get();
    // Only the first texture coordinate array, object 3 with scale 0.5, is kept on the buffer.
    // Object 4 is read but not attached.
    EXPECT_EQ(buffer->texCoords->getUserID(), 3);
    EXPECT_EQ(buffer->texCoordScale, 0.5f);
    EXPECT_EQ(buffer->getDefaultColor(), static_cast<std::int32_t>(0xFF808080));
    EXPECT_EQ(buffer->getVertexCount(), 4);
    EXPECT_EQ(buffer->vertices, nullptr); // the software path makes the records
    EXPECT_EQ(skinned->getSkeleton()->getParent(), skinned);
    // The bone reference of weight 0 covers vertices 0 to 3 and still sizes the table to 4. Only
    // the weight-3 reference, covering vertices 1 and 2, puts the bone into a slot.
    ASSERT_EQ(skinned->boneInfluenceCount, 4);
    Node* bone = static_cast<Node*>(skinned->find(7).get());
    for (int v = 0; v < 4; ++v) {
        const bool weighted = v == 1 || v == 2;
        EXPECT_EQ(skinned->boneInfluences[v].bones[0], weighted ? bone : nullptr) << v;
        // A single nonzero influence normalises to the whole 256. Vertices 0 and 3 keep a null
        // bone and 0.
        EXPECT_EQ(skinned->boneInfluences[v].normalizedWeights[0], weighted ? 256 : 0) << v;
    }
    // The skeleton is reparented under the skinned mesh, and the mesh becomes the owner of the
    // bone's rest transform.
    EXPECT_EQ(bone->restTransformOwner, skinned);
}

TEST(MeshRead, VertexRecordsCountAgainstTheBudget) {
    // 1,000 vertices: 7 KB of array, 112 KB of software and GL records for the buffer.
    const std::vector<M3GObject> objects = {vertexArray(1, 3, 0, 1000, std::vector<int>(3000, 1)),
                                            vertexBuffer(2, 0, 0)};
    // The budget is global to Loader. At 100000 bytes the vertex records push this load over the
    // limit. Resetting it to 0 lets the same load through, and leaves no limit behind for the
    // other tests.
    Loader::setMemoryBudget(100000);
    EXPECT_FALSE(load(objects));
    EXPECT_STREQ(Loader::errorKey(), "budget");
    EXPECT_NE(Loader::errorMessage().find("vertex records"), std::string::npos) << Loader::errorMessage();
    Loader::setMemoryBudget(0);
    EXPECT_TRUE(load(objects)) << Loader::errorMessage();
}

TEST(MeshRead, MorphTargetsAndTheirWeights) {
    Loader::ObjectArray roots = load(quad({morphingMesh(3, {{3, 0.5f}, {3, 0.25f}}, 9)}));
    ASSERT_TRUE(roots) << Loader::errorMessage();
    auto* morphing = static_cast<MorphingMesh*>(withId(roots, 9));
    ASSERT_EQ(morphing->getMorphTargetCount(), 2);
    EXPECT_EQ(morphing->getWeight(1), 0.25f);
    // A weight array shorter than the target count sets target 0 to 0.25 and zeroes target 1. The
    // base weight becomes 1 − 0.25 − 0 = 0.75.
    morphing->updateProperty(AnimationTrack::MORPH_WEIGHTS, floats({0.25f}));
    EXPECT_EQ(morphing->getWeight(0), 0.25f);
    EXPECT_EQ(morphing->getWeight(1), 0.0f);
    EXPECT_EQ(morphing->baseWeight, 0.75f);
}

// [SECTION] Bone influences

TEST(SkinnedMesh, InfluencesNormaliseToTheirShareOf256) {
    Reference<SkinnedMesh> skinned(new SkinnedMesh());
    Reference<Group> skeleton(new Group());
    Reference<Node> a(new Group()), b(new Group()), c(new Group()), d(new Group());
    for (auto* bone : {&a, &b, &c, &d})
        skeleton->addChild(*bone);
    skinned->setSkeleton(skeleton);
    // Each step adds one bone to vertex 0 only (first 0, count 1) and lists the two slots expected
    // afterwards. With b: a 100 and b 300 give 100/400·256 = 64 and 300/400·256 = 192. With c: c
    // replaces a, the smaller at 100, and 200/500·256 = 102.4 and 300/500·256 = 153.6 truncate to
    // 102 and 153. A later weight of 200 or 100 is not above the smaller slot's 200, so nothing
    // changes.
    const struct {
        Node* bone;
        int weight;
        Node* bones[2];
        int normalized[2];
    } steps[] = {
        {a.get(), 100, {a.get(), nullptr}, {256, 0}},   {b.get(), 300, {a.get(), b.get()}, {64, 192}},
        {c.get(), 200, {c.get(), b.get()}, {102, 153}}, // replaces the smaller, 100
        {d.get(), 200, {c.get(), b.get()}, {102, 153}}, // not above the smaller: unchanged
        {d.get(), 100, {c.get(), b.get()}, {102, 153}},
    };
    for (const auto& step : steps) {
        skinned->addTransform(step.bone, step.weight, 0, 1);
        const BoneInfluence& entry = skinned->boneInfluences[0];
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(entry.bones[k], step.bones[k]) << step.weight << " slot " << k;
            EXPECT_EQ(entry.normalizedWeights[k], step.normalized[k]) << step.weight << " slot " << k;
        }
    }
}

TEST(SkinnedMesh, NeedWeightsGrowsToTwiceAndClears) {
    Reference<SkinnedMesh> skinned(new SkinnedMesh());
    skinned->needWeights(10);
    EXPECT_EQ(skinned->boneInfluenceCount, 10);
    for (int v = 0; v < 10; ++v)
        skinned->boneInfluences[v].weights[0] = 7;
    // 12 is above the current 10, so the table grows to twice that, 20. The first 10 entries keep
    // their weights, and the new ones start zeroed with null bones.
    skinned->needWeights(12);
    ASSERT_EQ(skinned->boneInfluenceCount, 20);
    for (int v = 0; v < 20; ++v) {
        EXPECT_EQ(skinned->boneInfluences[v].weights[0], v < 10 ? 7 : 0) << v;
        EXPECT_EQ(skinned->boneInfluences[v].bones[0], nullptr) << v;
    }
    // 15 fits in 20, so nothing changes. 50 is above twice 20, so the table grows straight to 50.
    skinned->needWeights(15);
    EXPECT_EQ(skinned->boneInfluenceCount, 20);
    skinned->needWeights(50);
    EXPECT_EQ(skinned->boneInfluenceCount, 50);
}

// [SECTION] Queueing and duplication

Reference<VertexBuffer> squareBuffer() {
    // (0, 0), (1, 0), (0, 1), (1, 1) at z = 0, in units of 1/2 (scale 0.5).
    Reference<VertexArray> positions(new VertexArray(4, 3, 2));
    // Stored in units of the 0.5 scale, so a stored 2 is 1.0 in the mesh.
    auto values = ArrayReference<std::int16_t>::create(12);
    const std::int16_t xyz[12] = {0, 0, 0, 2, 0, 0, 0, 2, 0, 2, 2, 0};
    for (int i = 0; i < 12; ++i)
        values[i] = xyz[i];
    positions->set(0, 4, values);
    Reference<VertexBuffer> buffer(new VertexBuffer());
    buffer->setPositions(positions, 0.5f, nullptr);
    return buffer;
}

// Every submesh gets its own TriangleStripArray over the same index and length arrays, and its own
// Appearance.
Reference<Mesh> squareMesh(int submeshes) {
    auto indices = ArrayReference<std::int32_t>::create(4);
    for (int i = 0; i < 4; ++i)
        indices[i] = i;
    auto lengths = ArrayReference<std::int32_t>::create(1);
    lengths[0] = 4;
    auto strips = Mesh::IndexBuffers::create(submeshes);
    auto looks = Mesh::Appearances::create(submeshes);
    for (int i = 0; i < submeshes; ++i) {
        strips[i] = new TriangleStripArray(indices, lengths);
        looks[i] = new Appearance();
    }
    return new Mesh(squareBuffer(), strips, looks);
}

TEST(Mesh, QueuesSubmeshesWithAnAppearance) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    Reference<Mesh> m = squareMesh(3);
    // Submesh 1 loses its appearance and is not queued, which leaves two items: submeshes 0 and 2.
    // Submesh 2 carries its layer of 4.
    m->setAppearance(1, nullptr);
    m->getAppearance(2)->setLayer(4);
    Reference<Transform> placed(new Transform());
    m->render(g3d.get(), placed);
    ASSERT_EQ(g3d->itemCount, 2);
    EXPECT_EQ(g3d->items[0]->submesh, 0);
    EXPECT_EQ(g3d->items[1]->submesh, 2);
    EXPECT_EQ(g3d->items[1]->layer, 4);
    EXPECT_EQ(g3d->items[1]->mesh, m.get());
    EXPECT_EQ(g3d->items[1]->transform.get(), placed.get());
    EXPECT_EQ(g3d->items[1]->skinnedMesh, nullptr);
    // Graphics3D is a shared instance, so the queued transforms and the count are cleared before
    // the next test uses it.
    for (std::int32_t i = 0; i < g3d->itemCount; ++i)
        g3d->items[i]->transform = nullptr;
    g3d->itemCount = 0;
}

TEST(Mesh, SkinnedMeshesQueueThemselvesAndTheMeshesOnTheirBones) {
    // A skinned square whose skeleton, moved up by 5, carries a plain square.
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    Reference<Mesh> body = squareMesh(1);
    Reference<SkinnedMesh> skinned(new SkinnedMesh());
    skinned->init(body->getVertexBuffer(), body->indexBuffers, body->appearances);
    Reference<Group> skeleton(new Group());
    skeleton->setTranslation(0, 0, 5);
    Reference<Mesh> attached = squareMesh(1);
    skeleton->addChild(attached);
    skinned->setSkeleton(skeleton);
    // The positions version is recorded before rendering. Skinning the mesh again on render is
    // what raises it by one.
    const std::int32_t version = skinned->getVertexBuffer()->positions->version;

    skinned->render(g3d.get(), new Transform());
    ASSERT_EQ(g3d->itemCount, 2);
    EXPECT_EQ(g3d->items[0]->skinnedMesh, skinned.get());
    EXPECT_EQ(g3d->items[1]->mesh, attached.get());
    EXPECT_EQ(g3d->items[1]->skinnedMesh, nullptr);
    // The attached square is queued with its bone's placement, whose z translation of 5 is in
    // matrix element 14.
    EXPECT_EQ(g3d->items[1]->transform->matrix[14], 5.0f);
    EXPECT_EQ(skinned->getVertexBuffer()->positions->version, version + 1); // skinned again
    for (std::int32_t i = 0; i < g3d->itemCount; ++i)
        g3d->items[i]->transform = nullptr;
    g3d->itemCount = 0;

    // Picking tests the bones' meshes, not the skinned triangles.
    RayIntersection hit;
    // The ray starts at (0.25, 0.25, 10) and points along -z. The attached square lies at z 5, so
    // the hit is 5 away.
    skinned->pick(-1, 0.25f, 0.25f, 10, 0, 0, -1, &hit, nullptr);
    EXPECT_EQ(hit.intersected.get(), attached.get());
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    // With picking off on the skeleton, the same ray hits nothing at all.
    skeleton->setPickingEnable(false);
    RayIntersection none;
    skinned->pick(-1, 0.25f, 0.25f, 10, 0, 0, -1, &none, nullptr);
    EXPECT_EQ(none.intersected.get(), nullptr);
}

TEST(Mesh, SkinnedMeshesDuplicateIntoPlainMeshesSharingTheArrays) {
    Reference<Mesh> plain = squareMesh(2);
    Reference<SkinnedMesh> skinned(new SkinnedMesh());
    skinned->init(plain->getVertexBuffer(), plain->indexBuffers, plain->appearances);
    skinned->setSkeleton(new Group());
    // The copy is a plain Mesh on the same vertex buffer. Clearing appearance 0 on the copy also
    // clears it on the skinned mesh, because the index buffer and appearance arrays are shared
    // rather than copied.
    Reference<Object3D> copy = skinned->duplicate();
    EXPECT_FALSE(copy->instanceOf(SkinnedMesh::CLASS_ID));
    ASSERT_TRUE(copy->instanceOf(Mesh::CLASS_ID));
    auto* mesh = static_cast<Mesh*>(copy.get());
    EXPECT_EQ(mesh->getVertexBuffer().get(), plain->getVertexBuffer().get());
    mesh->setAppearance(0, nullptr);
    EXPECT_EQ(skinned->getAppearance(0), nullptr); // the arrays are shared
    EXPECT_EQ(mesh->getIndexBuffer(1), plain->getIndexBuffer(1));
}

// [SECTION] Picking

TEST(Mesh, RayTriangleIntersect) {
    // Triangle (0,0,0), (1,0,0), (0,1,0): edges (1,0,0) and (0,1,0).
    const struct {
        // The edges are (1,0,0) and (0,1,0) with vertex 0 at the origin. Each row gives a ray
        // origin and direction and the expected ray parameter, and a negative value means no hit.
        // t is measured in direction lengths, so an origin at z 3 with direction (0,0,-2) gives
        // 1.5.
        float o[3], d[3], t;
    } rows[] = {
        {{0.25f, 0.25f, 1}, {0, 0, -1}, 1.0f}, {{0.25f, 0.25f, 3}, {0, 0, -2}, 1.5f},
        {{1, 1, 1}, {0, 0, -1}, -1.0f},        // outside: u + v > 1
        {{-0.1f, 0.2f, 1}, {0, 0, -1}, -1.0f}, // u < 0
        {{0.2f, 0.2f, 1}, {1, 0, 0}, -1.0f},   // parallel to the plane
        {{0.25f, 0.25f, 1}, {0, 0, 1}, -1.0f}, // pointing away
    };
    for (const auto& row : rows) {
        float t = rayTriangleIntersect(1, 0, 0, 0, 1, 0, row.d[0], row.d[1], row.d[2], row.o[0], row.o[1],
                                       row.o[2]);
        if (row.t < 0)
            EXPECT_LT(t, 0.0f) << row.o[0] << ", " << row.o[1];
        else
            EXPECT_FLOAT_EQ(t, row.t) << row.o[0] << ", " << row.o[1];
    }
}

TEST(Mesh, PickCullsByTheStripsAlternatingWinding) {
    // The strip 0, 1, 2, 3 of the unit square at z = 0: triangle 0 (0, 1, 2) and
    // triangle 1 (1, 2, 3), both counter-clockwise seen from +z once the strip's
    // alternation is counted. Rays at each triangle from above and from below.
    const struct {
        int culling;
        int winding;
        bool fromAbove, fromBelow;
    } rows[] = {
        {PolygonMode::CULL_BACK, PolygonMode::WINDING_CCW, true, false},
        {PolygonMode::CULL_FRONT, PolygonMode::WINDING_CCW, false, true},
        {PolygonMode::CULL_BACK, PolygonMode::WINDING_CW, false, true},
        {PolygonMode::CULL_NONE, PolygonMode::WINDING_CCW, true, true},
        {0, 0, true, false}, // no polygon mode: the default one
    };
    for (const auto& row : rows) {
        Reference<Mesh> m = squareMesh(1);
        // A culling value of 0 marks the row that leaves the appearance without a polygon mode.
        if (row.culling) {
            Reference<PolygonMode> mode(new PolygonMode());
            mode->culling = row.culling;
            mode->winding = row.winding;
            m->getAppearance(0)->polygonMode = mode;
        }
        // x = y = 0.25 lies in triangle 0 and x = y = 0.75 in triangle 1, so each rule is checked
        // against both windings of the strip.
        for (float x : {0.25f, 0.75f}) {
            for (bool above : {true, false}) {
                RayIntersection hit;
                // The ray starts 2 above or below the plane and points back toward it. Which side
                // gets a hit follows from the culling and winding in the row: for example, back
                // culling with clockwise winding hits only from below.
                m->pick(-1, x, x, above ? 2.0f : -2.0f, 0, 0, above ? -1.0f : 1.0f, &hit, nullptr);
                const bool expected = above ? row.fromAbove : row.fromBelow;
                EXPECT_EQ(hit.intersected.get() == m.get(), expected)
                    << "culling " << row.culling << " winding " << row.winding << " x " << x << " above "
                    << above;
                if (expected) {
                    EXPECT_EQ(hit.submeshIndex, 0);
                    // The ray parameter, the same in the stored units (z = 2 is 4 units
                    // away along a direction of length 2).
                    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
                }
            }
        }
    }
}

} // namespace

// VertexBuffer::skinVertices in every loop form the processor runs (one vertex at a
// time, eight at a time in AVX2): the same records bit for bit, over random meshes with
// runs of every length, one and two bones per vertex, 16-bit and byte positions, byte,
// 16-bit and no normals, and bones scaled far enough that some matrices shift left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace {

constexpr std::int32_t kVertices = 997; // runs end at every offset of a block of eight

struct Mesh {
    Reference<Group> skeleton{new Group()};
    std::vector<Reference<Group>> bones;
    Reference<SkinnedMesh> mesh{new SkinnedMesh()};
};

// Bones in a chain and a fan, weighted at rest and then posed at random; the last one
// scaled 3000 times, so its matrices (and the runs blended with it) take the shifts
// of the one-at-a-time loop alone.
Mesh makeMesh(std::mt19937& random) {
    Mesh m;
    for (int b = 0; b < 7; ++b) {
        Reference<Group> bone(new Group());
        (b % 2 && !m.bones.empty() ? m.bones.back() : m.skeleton)->addChild(bone);
        m.bones.push_back(bone);
    }
    m.mesh->setSkeleton(m.skeleton);
    // Runs of 1 to 40 vertices, each on one bone or two with a weight of its own.
    std::uniform_int_distribution<int> length(1, 40), bone(0, 6), weight(1, 9);
    for (std::int32_t v = 0; v < kVertices;) {
        const std::int32_t n = std::min(length(random), kVertices - v);
        m.mesh->addTransform(m.bones[static_cast<std::size_t>(bone(random))], weight(random), v, n);
        if (random() % 3)
            m.mesh->addTransform(m.bones[static_cast<std::size_t>(bone(random))], weight(random), v, n);
        v += n;
    }
    m.mesh->needWeights(kVertices);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (std::size_t b = 0; b < m.bones.size(); ++b) {
        m.bones[b]->setTranslation(unit(random) * 0.2f, unit(random) * 0.2f, unit(random) * 0.2f);
        m.bones[b]->setOrientation(unit(random) * 180, unit(random), unit(random), 1);
        const float s = b == 6 ? 3000.0f : 1 + unit(random) * 0.5f;
        m.bones[b]->setScale(s, s, s);
    }
    // What VertexBuffer::skin does: the skinning pass with 16 input bits.
    Transform scale;
    scale.setIdentity();
    scale.matrix[0] = scale.matrix[5] = scale.matrix[10] = 1.0f / 4096;
    scale.classMask = scale.computeMask();
    m.mesh->skinMatrix.setIdentity();
    m.mesh->calculateFinalSkinMatrix(scale, 16);
    return m;
}

Reference<VertexArray> randomArray(std::mt19937& random, std::int32_t componentSize) {
    Reference<VertexArray> a(new VertexArray(kVertices, 3, componentSize));
    for (std::int32_t i = 0; i < 3 * kVertices; ++i) {
        const auto r = static_cast<std::uint32_t>(random());
        if (componentSize == 1)
            a->byteData[i] = static_cast<std::int8_t>(r);
        else
            a->shortData[i] = static_cast<std::int16_t>(r);
    }
    return a;
}

// The records of one variant; bytes the skinning does not write keep 0xA5.
std::vector<InterleavedVertex> skinWith(VertexBuffer::SkinningVariant variant, const SkinnedMesh& mesh,
                                        const VertexArray& positions, const VertexArray* normals) {
    std::vector<InterleavedVertex> out(kVertices);
    std::memset(out.data(), 0xA5, out.size() * sizeof(InterleavedVertex));
    EXPECT_TRUE(VertexBuffer::useSkinningVariant(variant));
    VertexBuffer::skinVertices(mesh, positions, normals, kVertices, out.data());
    return out;
}

TEST(SkinningVariantsTest, EveryLoopGivesTheSameRecords) {
    const VertexBuffer::SkinningVariant chosen = VertexBuffer::skinningVariant();
    std::mt19937 random(22);
    const Mesh m = makeMesh(random);
    const Reference<VertexArray> shortPositions = randomArray(random, 2),
                                 bytePositions = randomArray(random, 1);
    const Reference<VertexArray> byteNormals = randomArray(random, 1), shortNormals = randomArray(random, 2);
    int compared = 0;
    for (const VertexArray* positions : {shortPositions.get(), bytePositions.get()})
        for (const VertexArray* normals :
             std::vector<const VertexArray*>{byteNormals.get(), shortNormals.get(), nullptr}) {
            const std::string what = std::string(positions->byteData ? "byte" : "16-bit") + " positions, " +
                                     (!normals            ? "no"
                                      : normals->byteData ? "byte"
                                                          : "16-bit") +
                                     " normals";
            const std::vector<InterleavedVertex> generic =
                skinWith(VertexBuffer::SkinningVariant::Generic, *m.mesh, *positions, normals);
            // Every form the processor runs, against the one-at-a-time loop.
            for (VertexBuffer::SkinningVariant v : {VertexBuffer::SkinningVariant::Avx2}) {
                if (!VertexBuffer::useSkinningVariant(v))
                    continue;
                const std::vector<InterleavedVertex> other = skinWith(v, *m.mesh, *positions, normals);
                for (std::int32_t i = 0; i < kVertices; ++i)
                    ASSERT_EQ(std::memcmp(&generic[std::size_t(i)], &other[std::size_t(i)],
                                          sizeof(InterleavedVertex)),
                              0)
                        << what << ", variant " << int(v) << ": vertex " << i << " x "
                        << other[std::size_t(i)].x << " for " << generic[std::size_t(i)].x;
                ++compared;
            }
            // The records are not trivial: positions spread, normals of length 127.
            EXPECT_NE(generic[1].x, generic[2].x) << what;
            if (normals) {
                const std::int8_t* n = generic[3].normal;
                const int squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
                EXPECT_NEAR(squared, 127 * 127, 3 * 127) << what;
            } else {
                EXPECT_EQ(static_cast<std::uint8_t>(generic[3].normal[0]), 0xA5) << what;
            }
        }
    RecordProperty("comparedForms", compared);
    EXPECT_TRUE(VertexBuffer::useSkinningVariant(chosen));
}

} // namespace

// CPU skinning of the test scenes' two-bone arm (TestScenes.h) against a reference in
// double precision: each vertex = the sum over its bones of weight x (bone to mesh in
// the current pose) x (mesh to bone at rest) x the stored position scaled and biased.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "javax/microedition/m3g/Group.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/M3GFixtures.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TestScenes.h"

using javax::microedition::m3g::InterleavedVertex;
using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Node;
using javax::microedition::m3g::SkinnedMesh;
using javax::microedition::m3g::Transformable;
using javax::microedition::m3g::VertexBuffer;
namespace m3g = bundle::m3g;
namespace scenes = bundle::scenes;

namespace {

// Column-major like Transform: element (row r, column c) at 4c + r.
using Mat = std::array<double, 16>;

// Value-initialised to all zeros, then the diagonal entries 0, 5, 10 and 15 (index 4c + r with r
// == c) are set to one.
Mat identity() {
    Mat m{};
    m[0] = m[5] = m[10] = m[15] = 1;
    return m;
}

// Entry (r, c) is row r of a times column c of b, both read column-major. Applied to a column
// vector, the product runs b first and then a. That is why callers put a parent's matrix on the
// left.
Mat mul(const Mat& a, const Mat& b) {
    Mat m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    return m;
}

// T R S M of a node's own fields.
Mat composite(const Transformable& t) {
    // Every factor starts as the identity, so a node without a general transform contributes
    // nothing there. Translation fills the last column (12, 13, 14) and scale fills the diagonal
    // (0, 5, 10).
    Mat translate = identity(), rotate = identity(), scale = identity(), general = identity();
    for (int i = 0; i < 3; ++i) {
        translate[12 + i] = t.translation[i];
        scale[5 * i] = t.scale[i];
    }
    double x = t.orientation.x, y = t.orientation.y, z = t.orientation.z, w = t.orientation.w;
    // Dividing by the quaternion's length makes a non-unit orientation a pure rotation. Without
    // it, the matrix below would also scale.
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    x /= n, y /= n, z /= n, w /= n;
    // Each line fills one row of the rotation: indices 0, 4 and 8 are row 0 across columns 0 to 2,
    // and so on for rows 1 and 2.
    rotate[0] = 1 - 2 * (y * y + z * z), rotate[4] = 2 * (x * y - z * w), rotate[8] = 2 * (x * z + y * w);
    rotate[1] = 2 * (x * y + z * w), rotate[5] = 1 - 2 * (x * x + z * z), rotate[9] = 2 * (y * z - x * w);
    rotate[2] = 2 * (x * z - y * w), rotate[6] = 2 * (y * z + x * w), rotate[10] = 1 - 2 * (x * x + y * y);
    if (t.generalTransform)
        for (int i = 0; i < 16; ++i)
            general[std::size_t(i)] = t.generalTransform->matrix[i];
    // A point goes through the general matrix first, then scale, then rotation, then translation.
    return mul(mul(mul(translate, rotate), scale), general);
}

// Bone to mesh: the composites from the skeleton down to the bone.
Mat boneToMesh(Node* bone, const SkinnedMesh* mesh) {
    // The walk climbs from the bone through its parents and stops at the mesh or at a node with no
    // parent. Each ancestor is multiplied on the left, so the mesh's own transform is left out.
    // For a bone under an upper bone under the mesh, the result is composite(upper) x
    // composite(bone).
    Mat m = identity();
    for (Node* n = bone; n && n != mesh; n = n->getParent())
        m = mul(composite(*n), m);
    return m;
}

Mat inverse(const Mat& m) {
    // Gauss-Jordan with partial pivoting (poses may scale).
    Mat a = m, inv = identity();
    for (int c = 0; c < 4; ++c) {
        // The pivot is the row at or below the diagonal whose entry in column c has the largest
        // magnitude. This keeps the division below from using a tiny number when a pose scales.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[4 * c + r]) > std::fabs(a[4 * c + pivot]))
                pivot = r;
        // Whole rows c and pivot are swapped across all four columns (index 4k + row). The swap is
        // done in both matrices, so the same row operations turn inv from the identity into the
        // inverse.
        for (int k = 0; k < 4; ++k) {
            std::swap(a[4 * k + c], a[4 * k + pivot]);
            std::swap(inv[4 * k + c], inv[4 * k + pivot]);
        }
        // After this division the diagonal entry of row c becomes one.
        const double d = a[4 * c + c];
        for (int k = 0; k < 4; ++k) {
            a[4 * k + c] /= d;
            inv[4 * k + c] /= d;
        }
        // Column c is cleared in every other row, above the diagonal as well as below. After all
        // four columns, a is the identity and inv holds the inverse.
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double f = a[4 * c + r];
            for (int k = 0; k < 4; ++k) {
                a[4 * k + r] -= f * a[4 * k + c];
                inv[4 * k + r] -= f * inv[4 * k + c];
            }
        }
    }
    return inv;
}

TEST(Skinning, TheArmFollowsADoublePrecisionReference) {
    const m3g::File file = scenes::armScene();
    // If the file held more than one skinned mesh, the loop would keep the last one. Its transform
    // references supply the bones and weights.
    const m3g::SkinnedMesh* model = nullptr;
    for (const m3g::Object& o : file.objects)
        if (const auto* s = std::get_if<m3g::SkinnedMesh>(&o))
            model = s;
    ASSERT_NE(model, nullptr);
    // The scene is written and loaded back, so the check covers the mesh exactly as the runtime
    // loader builds it.
    const std::vector<std::uint8_t> bytes = m3g::write(file);
    Loader::ObjectArray roots = krox::test::loadFile(bytes);
    ASSERT_TRUE(roots) << Loader::errorMessage();
    // The mesh is found by its user ID under the first root.
    auto* mesh = static_cast<SkinnedMesh*>(roots[0]->find(scenes::arm::kMesh).get());
    ASSERT_NE(mesh, nullptr);
    VertexBuffer* vb = mesh->getVertexBuffer().get();
    const std::int32_t n = vb->getVertexCount();
    ASSERT_EQ(n, scenes::arm::kRings * scenes::arm::kRingVertices);

    // Each vertex's bones and weights from the model, and each bone's rest inverse.
    std::vector<std::map<Node*, double>> weights(static_cast<std::size_t>(n));
    std::map<Node*, Mat> restInverse;
    // Each reference's node is found through the file object's user ID in the loaded tree. The
    // rest inverse is taken before any animate call, so it comes from the loaded fields. Weights
    // accumulate with +=, so overlapping references add up on shared vertices.
    for (const m3g::TransformReference& r : model->transformReferences) {
        auto* bone = static_cast<Node*>(
            roots[0]->find(std::int32_t(m3g::common(*file.find(r.transformNode))->userID)).get());
        ASSERT_NE(bone, nullptr);
        restInverse[bone] = inverse(boneToMesh(bone, mesh));
        for (std::uint32_t v = r.firstVertex; v < r.firstVertex + r.vertexCount; ++v)
            weights[v][bone] += r.weight;
    }
    int twoBones = 0;
    // Each vertex's weights are normalised to sum to one; for example, weights 2 and 2 become 0.5
    // and 0.5. The count of vertices with exactly two bones must equal one ring.
    for (auto& w : weights) {
        double sum = 0;
        for (auto& [bone, weight] : w)
            sum += weight;
        for (auto& [bone, weight] : w)
            weight /= sum;
        twoBones += w.size() == 2;
    }
    EXPECT_EQ(twoBones, scenes::arm::kRingVertices); // the elbow ring

    const double tolerance = 0.005 * 2.0; // 0.5 % of the arm's length
    std::vector<InterleavedVertex> out(static_cast<std::size_t>(n));
    for (int time : {0, 150, 500, 875, 1000, 1700}) {
        roots[0]->animate(time);
        vb->skin(*mesh, true, out.data());
        // Each bone's pose maps rest mesh space to bone space and then back to mesh space in the
        // current pose. At rest it is the identity, so a vertex stays at its stored position.
        std::map<Node*, Mat> pose;
        for (auto& [bone, inverse] : restInverse)
            pose[bone] = mul(boneToMesh(bone, mesh), inverse);
        for (std::int32_t v = 0; v < n; ++v) {
            // With w = 1, the pose matrix's last column adds its translation.
            double p[4] = {0, 0, 0, 1};
            // Each stored component is dequantised as the value times positionScale plus that
            // axis's positionBias.
            for (int c = 0; c < 3; ++c)
                p[c] = vb->positions->get(v, c) * double(vb->positionScale) + vb->positionBias[c];
            // The expected position is the weighted sum of rows 0 to 2 of each bone's pose applied
            // to p.
            double expected[3] = {0, 0, 0};
            for (auto& [bone, weight] : weights[std::size_t(v)])
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 4; ++k)
                        expected[r] += weight * pose[bone][std::size_t(4 * k + r)] * p[k];
            // The skinned output is 16.16 fixed point, so dividing by 65536 gives mesh units; for
            // example, 131072 is 2.0.
            const std::int32_t got[3] = {out[std::size_t(v)].x, out[std::size_t(v)].y, out[std::size_t(v)].z};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c] / 65536.0, expected[c], tolerance)
                    << "time " << time << " vertex " << v << " (" << weights[std::size_t(v)].size()
                    << " bones) axis " << c;
        }
    }
}

} // namespace

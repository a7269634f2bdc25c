/*
 * Checks Transform against a double-precision reference built here: matrices are copied out
 * column-major, multiplied and inverted in doubles, and each result must match within a relative
 * tolerance. After every operation the classMask must claim no zero or one that the elements lack.
 * The shortcut products (pure translation chains, s_mulRight, st_mulRight) must equal the plain
 * product. It also bounds the fixed-point elements from Transform::Ints and checks each mask bit
 * against its written-out condition.
 */
#include "javax/microedition/m3g/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "com/velmora/memory/ArrayReference.h"

using com::velmora::memory::ArrayReference;
using javax::microedition::m3g::Transform;

namespace {

// Column-major like Transform, in double precision.
using Matrix = std::array<double, 16>;

// Widens the sixteen floats to doubles in the same column-major order.
Matrix of(const Transform& t) {
    Matrix m;
    for (int i = 0; i < 16; ++i)
        m[i] = t.matrix[i];
    return m;
}

// Returns a times b, where element 4 * c + row is column c, row row.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[4 * c + row] += a[4 * k + row] * b[4 * c + k];
    return r;
}

// Gauss-Jordan with partial pivoting.
Matrix inverse(const Matrix& m) {
    // Rows are read transposed from column-major input, with the identity beside them. After
    // elimination the right half is the inverse, which is read back column-major.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[4 * c + r];
            a[r][4 + c] = r == c;
        }
    for (int c = 0; c < 4; ++c) {
        // Swaps up the row with the largest entry in this column before dividing by it.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        std::swap(a[c], a[pivot]);
        double p = a[c][c];
        for (double& v : a[c])
            v /= p;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= f * a[c][k];
            }
    }
    Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            r[4 * c + row] = a[row][4 + c];
    return r;
}

Matrix translation(double x, double y, double z) {
    // Column-major, so x, y and z sit in elements 12 to 14.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

void expectNear(const Transform& t, const Matrix& m, double tolerance, const char* what) {
    for (int i = 0; i < 16; ++i)
        ASSERT_NEAR(t.matrix[i], m[i], tolerance * (1 + std::fabs(m[i]))) << what << " element " << i;
}

// Every bit the mask sets must hold for the elements.
void expectMaskHonest(const Transform& t, const char* what) {
    // The mask may leave clear a bit that the elements would allow, but may not set one that they
    // break.
    ASSERT_EQ(t.classMask & ~t.computeMask(), 0)
        << what << std::hex << " mask 0x" << t.classMask << " elements allow 0x" << t.computeMask();
}

// Transform::set takes row-major values, so the columns are transposed on the way in.
Transform fromColumns(const Matrix& m) {
    Transform t;
    float rowMajor[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rowMajor[4 * r + c] = float(m[4 * c + r]);
    t.set(rowMajor);
    return t;
}

// A fixed seed gives every run the same matrices, with values in [-2, 2].
struct RandomMatrices {
    std::mt19937 random{1234};
    std::uniform_real_distribution<float> value{-2.0f, 2.0f};
    Transform general() {
        Matrix m;
        for (double& v : m)
            v = value(random);
        return fromColumns(m);
    }
    Transform affine() {
        Transform t = general();
        // Zeroing elements 3, 7 and 11 and setting 15 to 1 removes the projective row. The mask is
        // recomputed because the elements were written directly.
        t.matrix[3] = t.matrix[7] = t.matrix[11] = 0;
        t.matrix[15] = 1;
        t.classMask = t.computeMask();
        return t;
    }
    Transform pureTranslation() {
        Transform t;
        t.postTranslate(value(random), value(random), value(random));
        return t;
    }
    // No projective part, element 15 not 1.
    Transform scaledW() {
        Transform t = affine();
        t.matrix[15] = 2.0f;
        t.classMask = t.computeMask();
        return t;
    }
    Transform diagonalW() {
        // Identity except that element 15 is 2.
        Transform t;
        t.matrix[15] = 2.0f;
        t.classMask = t.computeMask();
        return t;
    }
};

TEST(Transform, EdgeCases) {
    Transform t;
    // A new transform is the identity, with all twelve mask bits set.
    EXPECT_EQ(t.classMask, 0xFFF);
    t.postScale(3, 4, 5);
    t.setIdentity();
    EXPECT_EQ(t.classMask, 0xFFF);
    EXPECT_EQ(t.compare(Transform()), 0);

    const struct {
        const char* what;
        void (*apply)(Transform&);
        std::int32_t mask;
    } masks[] = {
        {"translate 1 2 3", [](Transform& m) { m.postTranslate(1, 2, 3); }, 0x8F7},
        {"translate 1 0 0", [](Transform& m) { m.postTranslate(1, 0, 0); }, 0xEF7},
        {"scale 2 2 2", [](Transform& m) { m.postScale(2, 2, 2); }, 0xF8F},
        {"zero quaternion", [](Transform& m) { m.postRotateQuat(0, 0, 0, 0); }, 0xFFF},
        {"zero axis", [](Transform& m) { m.postRotate(30, 0, 0, 0); }, 0xFFF},
    };
    for (auto& c : masks) {
        Transform m;
        c.apply(m);
        EXPECT_EQ(m.classMask, c.mask) << c.what;
        // 0xF7 is every low bit but bit 3: an identity upper 3 x 3 with element 15 equal to 1. It
        // is false only for the scale.
        EXPECT_EQ((m.classMask & 0xF7) == 0xF7, c.mask != 0xF8F) << c.what;
    }
    Transform moved;
    moved.postTranslate(1, 2, 3);
    EXPECT_EQ(moved.matrix[12], 1);
    EXPECT_EQ(moved.matrix[13], 2);
    EXPECT_EQ(moved.matrix[14], 3);

    // Row-major input.
    auto rows = ArrayReference<float>::create(16);
    const float values[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        rows[i] = values[i];
    Transform loaded;
    // Row-major 5, 6 and 7 in the last column land in elements 12 to 14.
    loaded.set(rows);
    EXPECT_EQ(loaded.matrix[12], 5);
    EXPECT_EQ(loaded.matrix[13], 6);
    EXPECT_EQ(loaded.matrix[14], 7);
    EXPECT_EQ(loaded.matrix[3], 0);
    EXPECT_EQ(loaded.classMask, 0x8F7);

    // The zero matrix inverts to the identity.
    Transform zero;
    const float zeros[16] = {};
    zero.set(zeros);
    // All the zero bits and none of the one bits are set: 0xF0F.
    EXPECT_EQ(zero.classMask, 0xF0F);
    zero.invert();
    EXPECT_EQ(zero.compare(Transform()), 0);
    EXPECT_EQ(zero.classMask, 0xFFF);

    // +0.0 and -0.0 differ bit for bit; the mask counts both as 0.
    Transform negativeZero;
    negativeZero.matrix[4] = -0.0f;
    negativeZero.classMask = negativeZero.computeMask();
    EXPECT_EQ(negativeZero.classMask, 0xFFF);
    EXPECT_NE(negativeZero.compare(Transform()), 0);
    // compare tells the two apart and yields 0x80000000, the bit pattern of -0.0f.
    EXPECT_EQ(negativeZero.compare(Transform()), std::int32_t(0x80000000u));

    // w' = 0 leaves the point.
    Transform projective;
    // Element 15 of 0, with the rest of row 3 zero, gives w' = 0 for any point.
    projective.matrix[15] = 0;
    float x = 1, y = 2, z = 3;
    projective.transform(x, y, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);

    // The axis length does not matter; (1, 0, 0) turns to (0, 1, 0).
    Transform a, b;
    // An axis of length 2 gives the same matrix as an axis of length 1.
    a.postRotate(90, 0, 0, 1);
    b.postRotate(90, 0, 0, 2);
    EXPECT_EQ(a.compare(b), 0);
    x = 1, y = 0, z = 0;
    a.transform(x, y, z);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    EXPECT_NEAR(z, 0, 1e-6);

    // A pure translation times a matrix with element 15 = 2 and no projective part:
    // element 15 comes out 2, so bit 7 must stay clear.
    Transform pure;
    pure.postTranslate(1, 2, 3);
    Transform w2;
    w2.matrix[15] = 2;
    w2.classMask = w2.computeMask();
    // Bit 11 is set because there is no projective part, and bit 7 is clear because element 15 is
    // not 1.
    EXPECT_EQ(w2.classMask & 0x880, 0x800);
    pure.mulRight(w2);
    EXPECT_EQ(pure.matrix[15], 2);
    EXPECT_EQ(pure.classMask & 0x080, 0);
    expectMaskHonest(pure, "translation x w2");
}

TEST(Transform, AgreesWithDoublePrecision) {
    RandomMatrices r;
    for (int i = 0; i < 500; ++i) {
        Transform a = r.general(), b = r.general();
        Transform left(a);
        // mulLeft(b) leaves a times b, while mulRight(b) leaves b times a.
        left.mulLeft(b);
        expectNear(left, product(of(a), of(b)), 1e-5, "mulLeft");
        expectMaskHonest(left, "mulLeft");

        Transform right(a);
        right.mulRight(b);
        expectNear(right, product(of(b), of(a)), 1e-5, "mulRight");

        Matrix exact = inverse(of(a));
        double largest = 0;
        for (double v : exact)
            largest = std::max(largest, std::fabs(v));
        // The inverse is compared only when no element of the exact inverse exceeds 50, since
        // float rounding grows with its size.
        if (largest < 50) { // well conditioned
            Transform inv;
            inv.invert(a);
            expectNear(inv, exact, 1e-3, "invert");
            expectMaskHonest(inv, "invert");
        }

        float tx = r.value(r.random), ty = r.value(r.random), tz = r.value(r.random);
        Transform translated(a);
        translated.postTranslate(tx, ty, tz);
        expectNear(translated, product(of(a), translation(tx, ty, tz)), 1e-5, "postTranslate");

        Transform scaled(a);
        scaled.postScale(tx, ty, tz);
        expectNear(scaled, product(of(a), Matrix{tx, 0, 0, 0, 0, ty, 0, 0, 0, 0, tz, 0, 0, 0, 0, 1}), 1e-5,
                   "postScale");

        // A rotation about a random axis: the axis stays, lengths stay, and the
        // quaternion of the same rotation gives the same matrix.
        float angle = r.value(r.random) * 180;
        Transform rotation;
        rotation.postRotate(angle, tx, ty, tz);
        double length = std::sqrt(double(tx) * tx + double(ty) * ty + double(tz) * tz);
        float ax = float(tx / length), ay = float(ty / length), az = float(tz / length);
        float px = ax, py = ay, pz = az;
        rotation.transform(px, py, pz);
        EXPECT_NEAR(px, ax, 1e-5);
        EXPECT_NEAR(py, ay, 1e-5);
        EXPECT_NEAR(pz, az, 1e-5);
        // Half the angle in radians is the degrees times pi over 360. The quaternion is the unit
        // axis times sin h, with w = cos h.
        double h = angle * M_PI / 360;
        Transform quat;
        quat.postRotateQuat(float(ax * std::sin(h)), float(ay * std::sin(h)), float(az * std::sin(h)),
                            float(std::cos(h)));
        expectNear(quat, of(rotation), 1e-5, "postRotateQuat");
        // Each column of the rotation's upper 3 x 3 keeps unit length.
        for (int c = 0; c < 3; ++c) {
            const float* column = rotation.matrix + 4 * c;
            EXPECT_NEAR(column[0] * column[0] + column[1] * column[1] + column[2] * column[2], 1.0, 1e-5);
        }
    }
}

// Chains of mulRight take the short path whenever the running product is a pure
// translation; whatever the path, the result is the plain product.
TEST(Transform, MulRightChainsEqualThePlainProduct) {
    RandomMatrices r;
    for (int chain = 0; chain < 300; ++chain) {
        // Each chain starts as a pure translation, so the short path is open on the first step.
        Transform t = r.pureTranslation();
        Matrix expected = of(t);
        for (int step = 0; step < 6; ++step) {
            Transform next;
            switch (r.random() % 5) {
            case 0:
                next = r.general();
                break;
            case 1:
                next = r.pureTranslation();
                break;
            case 2:
                next = r.scaledW();
                break;
            case 3:
                next = r.diagonalW();
                break;
            default:
                next = r.affine();
                break;
            }
            t.mulRight(next);
            // mulRight puts the new matrix on the left of the running product.
            expected = product(of(next), expected);
            expectMaskHonest(t, "mulRight chain");
            // The tolerance scales with the largest element, because products over six steps can
            // grow large.
            double scale = 0;
            for (double v : expected)
                scale = std::max(scale, std::fabs(v));
            for (int i = 0; i < 16; ++i)
                ASSERT_NEAR(t.matrix[i], expected[i], 1e-4 * (1 + scale))
                    << "chain " << chain << " step " << step;
        }
    }
}

TEST(Transform, ScaleShortcutsEqualThePlainProduct) {
    RandomMatrices r;
    for (int i = 0; i < 300; ++i) {
        Transform other = i % 2 ? r.general() : r.affine();
        // Every third round sy is exactly 1, so a unit scale component is covered too.
        float sx = r.value(r.random), sy = i % 3 ? r.value(r.random) : 1.0f, sz = r.value(r.random);

        Transform scale;
        scale.postScale(sx, sy, sz);
        Transform s(scale);
        // s_mulRight acts on a scale-only transform and st_mulRight below on translation then
        // scale. Both are compared with other times the original.
        s.s_mulRight(other);
        expectNear(s, product(of(other), of(scale)), 1e-6, "s_mulRight");
        expectMaskHonest(s, "s_mulRight");

        Transform st;
        st.postTranslate(r.value(r.random), r.value(r.random), r.value(r.random));
        st.postScale(sx, sy, sz);
        Matrix expected = product(of(other), of(st));
        st.st_mulRight(other);
        expectNear(st, expected, 1e-5, "st_mulRight");
        expectMaskHonest(st, "st_mulRight");
    }
    // A matrix whose element 15 is 2 and which has no projective part: the product's
    // element 15 is 2 and its mask must not claim 1.
    Transform st;
    st.postTranslate(1, 2, 3);
    Transform w2;
    w2.matrix[15] = 2;
    w2.classMask = w2.computeMask();
    st.st_mulRight(w2);
    EXPECT_EQ(st.matrix[15], 2);
    expectMaskHonest(st, "st_mulRight w2");
}

TEST(Transform, TransformNormalUsesTheUpperLeft) {
    Transform t;
    t.postTranslate(10, 20, 30);
    t.postScale(2, 3, 4);
    // transformNormal uses only the upper 3 x 3, so (1, 1, 1) scales to (2, 3, 4). transform also
    // adds the translation, which gives (12, 23, 34).
    float x = 1, y = 1, z = 1;
    t.transformNormal(x, y, z);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(z, 4);
    x = 1, y = 1, z = 1;
    t.transform(x, y, z);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 23);
    EXPECT_EQ(z, 34);
}

TEST(Transform, IntsProductsFitAndSumsWrap) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> magnitude(-6.0f, 6.0f);
    std::uniform_real_distribution<float> sign(-1.0f, 1.0f);
    for (int bits : {8, 15}) {
        // Inputs use up to 8 or 15 bits plus a sign, so their magnitude is at most 255 or 32767.
        std::int64_t maxInput = (std::int64_t(1) << bits) - 1;
        std::uniform_int_distribution<std::int64_t> input(-maxInput, maxInput);
        int wrapped = 0, checked = 0;
        for (int i = 0; i < 2000; ++i) {
            Transform t;
            float rowMajor[16];
            for (float& v : rowMajor)
                v = std::copysign(std::exp2(magnitude(random)), sign(random));
            if (i % 4 == 0)
                rowMajor[12] = rowMajor[13] = rowMajor[14] = 0, rowMajor[15] = 1;
            t.set(rowMajor);
            Transform::Ints ints;
            ints.calc(t, bits);
            EXPECT_EQ(ints.shiftZOut, ints.shiftZ - 12);
            for (int k = 0; k < 20; ++k) {
                std::int64_t in[3] = {input(random), input(random), input(random)};
                for (int row = 0; row < 4; ++row) {
                    // Each row has its own scale: x and y use shiftXY, z uses shiftZ, and w uses
                    // shiftWOut + shiftXY - 4.
                    int shift = row < 2    ? ints.shiftXY
                                : row == 2 ? ints.shiftZ
                                           : ints.shiftWOut + ints.shiftXY - 4;
                    std::int64_t exactSum = ints.elements[12 + row];
                    std::uint32_t wrappingSum = std::uint32_t(ints.elements[12 + row]);
                    // Each translation element and each product must stay below 2^30 in magnitude,
                    // but the four terms together can still pass 2^31.
                    ASSERT_LT(std::llabs(ints.elements[12 + row]), std::int64_t(1) << 30);
                    double reference = t.matrix[12 + row];
                    double inputSum = 1;
                    for (int c = 0; c < 3; ++c) {
                        std::int64_t p = std::int64_t(ints.elements[4 * c + row]) * in[c];
                        ASSERT_LT(std::llabs(p), std::int64_t(1) << 30) << "row " << row;
                        exactSum += p;
                        wrappingSum += std::uint32_t(std::int32_t(p));
                        reference += double(t.matrix[4 * c + row]) * double(in[c]);
                        inputSum += double(std::llabs(in[c]));
                    }
                    // When the exact sum leaves 32 bits, it must still match the wrapping 32-bit
                    // sum, and such rows are not compared with the reference.
                    if (exactSum != std::int32_t(exactSum)) {
                        ++wrapped;
                        ASSERT_EQ(wrappingSum, std::uint32_t(exactSum));
                        continue;
                    }
                    ++checked;
                    ASSERT_EQ(std::int32_t(wrappingSum), exactSum);
                    double scaled = std::ldexp(reference, shift);
                    // Otherwise the integer result must lie within the sum of input magnitudes
                    // plus 1 of the float reference scaled by 2^shift.
                    ASSERT_LE(std::fabs(double(exactSum) - scaled), inputSum * 1.0001) << "row " << row;
                }
            }
        }
        // More than 1000 unwrapped rows must have been checked for each bit width.
        EXPECT_GT(checked, 1000);
        (void)wrapped;
    }
}

} // namespace

TEST(Transform, MaskBitsFollowTheirElements) {
    // Each bit against its conditions written out, over matrices of zeros of both
    // signs, ones and other values, NaN included.
    auto reference = [](const float* e) {
        // Tests for zero with ==, so -0.0 counts as zero and NaN never does.
        auto zero = [&](std::initializer_list<int> at) {
            for (int i : at)
                if (e[i] != 0.0f)
                    return false;
            return true;
        };
        std::int32_t mask = 0;
        // Bits 0 to 3 are the column groups ending with elements 12 to 14, bits 4 to 7 are
        // elements 0, 5, 10 and 15 equal to 1, and bits 8 to 11 are the row groups.
        const bool bits[12] = {zero({1, 2, 3}),  zero({4, 6, 7}),  zero({8, 9, 11}), zero({12, 13, 14}),
                               e[0] == 1.0f,     e[5] == 1.0f,     e[10] == 1.0f,    e[15] == 1.0f,
                               zero({4, 8, 12}), zero({1, 9, 13}), zero({2, 6, 14}), zero({3, 7, 11})};
        for (int b = 0; b < 12; ++b)
            mask |= bits[b] ? 1 << b : 0;
        return mask;
    };
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, std::nanf("")};
    std::mt19937 random(7);
    Transform t;
    for (int round = 0; round < 2000; ++round) {
        // The first 1000 rounds draw only 0, -0 and 1, so whole groups match often; the later
        // rounds add -1, 0.5 and NaN.
        for (float& e : t.matrix)
            e = values[random() % (round < 1000 ? 3 : 6)];
        ASSERT_EQ(t.computeMask(), reference(t.matrix)) << "round " << round;
    }
    t.setIdentity();
    // The identity gives kIdentityMask.
    EXPECT_EQ(t.computeMask(), Transform::kIdentityMask);
}

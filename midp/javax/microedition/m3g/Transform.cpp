/*
 * Holds a 4 x 4 float matrix stored column by column (element 4 x column + row) together with
 * classMask, whose bits record proved facts about the matrix. Those facts are zero off-diagonal
 * entries per column and per row, a zero translation, and ones on the diagonal. Each method that
 * writes the matrix either recomputes classMask with computeMask or derives it from the operands'
 * masks, so the two stay in step. mulRight and its st_ and s_ variants compute other x this, with
 * shortcuts that read only parts of this; mulLeft and the post* methods multiply on the right.
 * Ints turns the matrix into per-row fixed-point integers with their shifts.
 */
#include "javax/microedition/m3g/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "com/velmora/m3g/Utils.h"

using com::velmora::m3g::Utils;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

// Column-major and row-major orders give the same identity.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool one(float v) {
    // An exact test, matching the bit test computeMask uses for the diagonal bits.
    return v == 1.0f;
}

} // namespace

Transform::Transform() {
    setIdentity();
}

Transform::Transform(const Transform& other) : java::lang::Object() {
    set(other);
}

Transform& Transform::operator=(const Transform& other) {
    set(other);
    return *this;
}

Transform::~Transform() = default;

void Transform::setIdentity() {
    std::memcpy(matrix, kIdentity, sizeof matrix);
    classMask = kIdentityMask;
}

void Transform::set(const Transform& other) {
    // Copying onto itself is skipped, since nothing would change.
    if (&other == this)
        return;
    std::memcpy(matrix, other.matrix, sizeof matrix);
    classMask = other.classMask;
}

void Transform::set(Reference<Transform> other) {
    set(*other);
}

void Transform::set(ArrayReference<float> rowMajor) {
    KROX_ASSERT(rowMajor->length >= 16, "Transform::set needs 16 floats");
    set(rowMajor->elements);
}

void Transform::set(const float* a) {
    // Transposes into storage order: a[1], row 0 column 1, goes to matrix[4].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[4 * c + r] = a[4 * r + c];
    classMask = computeMask();
}

std::int32_t Transform::computeMask() const {
    // Without branches: a zero of either sign has no bits but the sign bit, a one
    // has exactly the bits of 1.0f.
    std::uint32_t b[16];
    std::memcpy(b, matrix, sizeof b);
    // Shifting left drops the sign bit, so +0.0f and -0.0f (0x80000000) both count as zero.
    auto z = [&b](int i) { return static_cast<std::int32_t>((b[i] << 1) == 0); };
    auto o = [&b](int i) { return static_cast<std::int32_t>(b[i] == 0x3F800000u); };
    const std::int32_t z1 = z(1), z2 = z(2), z3 = z(3), z4 = z(4), z6 = z(6), z7 = z(7);
    const std::int32_t z8 = z(8), z9 = z(9), z11 = z(11), z12 = z(12), z13 = z(13), z14 = z(14);
    // Bits 0 to 2 are columns 0 to 2 with zero off-diagonals, bit 3 a zero translation, and bits 4
    // to 7 elements 0, 5, 10 and 15 equal to 1. Bits 8 to 10 are rows 0 to 2 with zero
    // off-diagonals, and bit 11 zeros at elements 3, 7 and 11. The identity gives 0xFFF; a nonzero
    // pure translation gives 0x8F7.
    return (z1 & z2 & z3) | (z4 & z6 & z7) << 1 | (z8 & z9 & z11) << 2 | (z12 & z13 & z14) << 3 | o(0) << 4 |
           o(5) << 5 | o(10) << 6 | o(15) << 7 | (z4 & z8 & z12) << 8 | (z1 & z9 & z13) << 9 |
           (z2 & z6 & z14) << 10 | (z3 & z7 & z11) << 11;
}

void Transform::product(const Transform& a, const Transform& b, float out[16]) {
    // The result goes to a temporary first because out may be the matrix of a or of b, as it is
    // when multiply passes this.
    float r[16];
    // Column c of the result is a times column c of b.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r[4 * c + row] = a.matrix[row] * b.matrix[4 * c] + a.matrix[4 + row] * b.matrix[4 * c + 1] +
                             a.matrix[8 + row] * b.matrix[4 * c + 2] +
                             a.matrix[12 + row] * b.matrix[4 * c + 3];
    std::memcpy(out, r, sizeof r);
}

void Transform::multiply(const Transform& a, const Transform& b) {
    product(a, b, matrix);
    classMask = computeMask();
}

void Transform::mulLeft(const Transform& other) {
    // The result is this x other, so other acts first on a point.
    multiply(*this, other);
}

void Transform::mulRight(const Transform& other) {
    // 0xF7 means the upper 3 x 3 is the identity and the bottom row is (0, 0, 0, 1), so this is a
    // pure translation.
    if ((classMask & 0xF7) != 0xF7) {
        multiply(other, *this);
        return;
    }
    // this = [I t; 0 1]: the product is other with its last column replaced by
    // other x (t, 1).
    const float* o = other.matrix;
    float tx = matrix[12], ty = matrix[13], tz = matrix[14];
    // Other's first three columns are copied unchanged, so its bits 0 to 2, 4 to 6 and 11 (mask
    // 0x877) still hold. Bits 3 and 8 to 10 involve the new last column and are dropped.
    std::memcpy(matrix, o, 12 * sizeof(float));
    matrix[12] = o[0] * tx + o[4] * ty + o[8] * tz + o[12];
    matrix[13] = o[1] * tx + o[5] * ty + o[9] * tz + o[13];
    matrix[14] = o[2] * tx + o[6] * ty + o[10] * tz + o[14];
    matrix[15] = o[3] * tx + o[7] * ty + o[11] * tz + o[15];
    // Bit 7 from the new element 15 itself: other's bit 11 alone does not make it 1.
    classMask = (other.classMask & 0x877) | (one(matrix[15]) ? 0x080 : 0);
}

// Reads only elements 0, 5, 10 and 12 to 14 of this, so the result equals other x this when this
// is a scale plus translation with bottom row (0, 0, 0, 1).
void Transform::st_mulRight(const Transform& other) {
    const float* o = other.matrix;
    float s0 = matrix[0], s1 = matrix[5], s2 = matrix[10];
    float tx = matrix[12], ty = matrix[13], tz = matrix[14];
    const std::int32_t c = classMask, d = other.classMask;
    for (int row = 0; row < 4; ++row) {
        matrix[row] = o[row] * s0;
        matrix[4 + row] = o[4 + row] * s1;
        matrix[8 + row] = o[8 + row] * s2;
    }
    // The new last column is other x (tx, ty, tz, 1).
    matrix[12] = o[0] * tx + o[4] * ty + o[8] * tz + o[12];
    matrix[13] = o[1] * tx + o[5] * ty + o[9] * tz + o[13];
    matrix[14] = o[2] * tx + o[6] * ty + o[10] * tz + o[14];
    matrix[15] = o[3] * tx + o[7] * ty + o[11] * tz + o[15];
    std::int32_t diagonal = (c >> 4) & 0x7;
    // A column bit or diagonal bit survives only where other has it and this's diagonal element on
    // that axis is 1. Bits 3 and 8 to 10 are never set.
    std::int32_t mask = (d & 0x7 & diagonal) | (d & 0x70 & (diagonal << 4));
    // Bit 11 is kept only when other's bottom row is zero and this's element 15 is 1.
    if ((d & 0x800) && (c & 0x080))
        mask |= 0x800;
    if (one(matrix[15]))
        mask |= 0x080;
    classMask = mask;
}

// Reads only elements 0, 5 and 10 of this and takes other's last column as it is, so the result
// equals other x this when this is a diagonal scale with no translation and element 15 = 1.
void Transform::s_mulRight(const Transform& other) {
    const float* o = other.matrix;
    float s0 = matrix[0], s1 = matrix[5], s2 = matrix[10];
    for (int row = 0; row < 4; ++row) {
        matrix[row] = o[row] * s0;
        matrix[4 + row] = o[4 + row] * s1;
        matrix[8 + row] = o[8 + row] * s2;
        matrix[12 + row] = o[12 + row];
    }
    // Each group of four mask bits keeps other's bit j only where this has diagonal bit j. A scale
    // of (2, 1, 1) clears diagonal bit 0, so other's bits 0, 4 and 8 go.
    std::int32_t diagonal = (classMask >> 4) & 0xF;
    classMask = other.classMask & (diagonal | (diagonal << 4) | (diagonal << 8));
}

void Transform::postTranslate(float tx, float ty, float tz) {
    // mulLeft puts t on the right of this, so the translation acts before the existing transform.
    Transform t;
    t.matrix[12] = tx;
    t.matrix[13] = ty;
    t.matrix[14] = tz;
    t.classMask = 0; // promises nothing: multiply reads no mask
    mulLeft(t);
}

void Transform::postScale(float sx, float sy, float sz) {
    // As with the translation, the scale acts before the existing transform.
    Transform t;
    t.matrix[0] = sx;
    t.matrix[5] = sy;
    t.matrix[10] = sz;
    t.classMask = 0; // promises nothing: multiply reads no mask
    mulLeft(t);
}

void Transform::postRotate(float angle, float x, float y, float z) {
    float length = std::sqrt(x * x + y * y + z * z);
    // No axis, no rotation (the quaternion form treats a zero quaternion alike).
    if (length == 0.0f)
        return;
    // A unit axis skips the divisions.
    if (length != 1.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    // Degrees to radians: 90 becomes about 1.5708.
    float radians = angle * 0.017453292f;
    float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    float k = 1.0f - c;
    Transform t;
    float* e = t.matrix;
    // Axis-angle rotation stored by column: 90 degrees about z gives e[0] = 0, e[1] = 1 and e[4] =
    // -1, so x maps onto y.
    e[0] = c + x * x * k;
    e[1] = x * y * k + z * s;
    e[2] = x * z * k - y * s;
    e[4] = x * y * k - z * s;
    e[5] = c + y * y * k;
    e[6] = y * z * k + x * s;
    e[8] = x * z * k + y * s;
    e[9] = y * z * k - x * s;
    e[10] = c + z * z * k;
    t.classMask = 0; // promises nothing: multiply reads no mask
    mulLeft(t);
}

void Transform::postRotateQuat(float x, float y, float z, float w) {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    Transform t;
    // A zero quaternion leaves t as the identity, so only the mask is recomputed.
    if (n != 0.0f) {
        x /= n;
        y /= n;
        z /= n;
        w /= n;
        float* e = t.matrix;
        // For (0, 0, 0, 1) after normalising, every element is that of the identity.
        e[0] = 1 - 2 * (y * y + z * z);
        e[1] = 2 * (x * y + z * w);
        e[2] = 2 * (x * z - y * w);
        e[4] = 2 * (x * y - z * w);
        e[5] = 1 - 2 * (x * x + z * z);
        e[6] = 2 * (y * z + x * w);
        e[8] = 2 * (x * z + y * w);
        e[9] = 2 * (y * z - x * w);
        e[10] = 1 - 2 * (x * x + y * y);
    }
    t.classMask = 0; // promises nothing: multiply reads no mask
    mulLeft(t);
}

void Transform::invert() {
    // The inversion runs on a copy of this.
    Transform source(*this);
    invert(source);
}

void Transform::invert(const Transform& source) {
    // Each inv element is a 3 x 3 cofactor of the source, already placed at its transposed
    // position.
    const float* m = source.matrix;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant is expanded along the first column, elements 0 to 3, against their
    // cofactors.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A singular matrix becomes the identity, and no error is reported.
    if (det == 0.0f) {
        setIdentity();
        return;
    }
    float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        matrix[i] = inv[i] * scale;
    classMask = computeMask();
}

void Transform::transform(float& x, float& y, float& z) const {
    const float* e = matrix;
    // The projective w of the point.
    float w = e[3] * x + e[7] * y + e[11] * z + e[15];
    // When w is 0 the point is returned unchanged.
    if (w == 0.0f)
        return;
    float nx = e[0] * x + e[4] * y + e[8] * z + e[12];
    float ny = e[1] * x + e[5] * y + e[9] * z + e[13];
    float nz = e[2] * x + e[6] * y + e[10] * z + e[14];
    float r = 1.0f / w;
    x = nx * r;
    y = ny * r;
    z = nz * r;
}

void Transform::transformNormal(float& x, float& y, float& z) const {
    const float* e = matrix;
    // Uses the upper 3 x 3 only, with no translation and no renormalising.
    float nx = e[0] * x + e[4] * y + e[8] * z;
    float ny = e[1] * x + e[5] * y + e[9] * z;
    float nz = e[2] * x + e[6] * y + e[10] * z;
    x = nx;
    y = ny;
    z = nz;
}

std::int32_t Transform::compare(const Transform& other) const {
    for (int i = 0; i < 16; ++i) {
        // Bit patterns are compared, so +0 and -0 differ while equal NaN patterns match.
        std::uint32_t a = Utils::floatBits(matrix[i]), b = Utils::floatBits(other.matrix[i]);
        // For unequal patterns the unsigned difference is never 0, so the result is 0 exactly when
        // all 16 patterns match.
        if (a != b)
            return static_cast<std::int32_t>(a - b);
    }
    return 0;
}

void Transform::Ints::calc(const Transform& source, int inputBits) {
    const float* e = source.matrix;
    auto convertRow = [&](int row, int shift) {
        for (int c = 0; c < 4; ++c)
            elements[4 * c + row] = Utils::floatToIntShifted(e[4 * c + row], shift);
    };
    // Rows 0 and 1 share the smaller of their two shifts, so x and y come out on one scale.
    int a = Utils::getMatrixRowShift(e[0], e[4], e[8], e[12], inputBits);
    int b = Utils::getMatrixRowShift(e[1], e[5], e[9], e[13], inputBits);
    shiftXY = std::min(a, b);
    convertRow(0, shiftXY);
    convertRow(1, shiftXY);
    shiftZ = Utils::getMatrixRowShift(e[2], e[6], e[10], e[14], inputBits);
    convertRow(2, shiftZ);
    int w = Utils::getMatrixRowShift(e[3], e[7], e[11], e[15], inputBits);
    convertRow(3, w);
    // The output shifts are derived from the row shifts: for w, shiftWOut combines w's shift with
    // shiftXY.
    shiftZOut = shiftZ - 12;
    shiftWOut = w - shiftXY + 4;
}

} // namespace javax::microedition::m3g

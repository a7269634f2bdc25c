#pragma once
// Transform: the 4x4 matrix of the 3D library, 16 floats in OpenGL's column-major
// order (element N is row N % 4, column N / 4), so the renderer hands it to GL as it
// is. Points are column vectors: a product A x B applies B to a point first.
//
// classMask records which elements are known to be 0 or 1 (exact float comparisons,
// -0.0 counting as 0); a set bit promises its condition, a clear bit promises nothing:
//   bit 0..2   column 0, 1, 2 has nothing off the diagonal (elements 1,2,3 / 4,6,7 / 8,9,11)
//   bit 3      no translation (12, 13, 14)
//   bit 4..7   element 0, 5, 10, 15 is 1
//   bit 8..10  row 0, 1, 2 has nothing off the diagonal (4,8,12 / 1,9,13 / 2,6,14)
//   bit 11     no projective part (3, 7, 11)
// The identity has 0xFFF. A matrix with (classMask & 0xF7) == 0xF7 is a pure
// translation, and mulRight takes a short path for it.
//
// Everything works in place and allocates nothing; the post operations and invert()
// use one temporary on the stack.
//
// Transform::Ints is the fixed-point copy the software pipeline and CPU skinning
// multiply integer coordinates with: element N = floor(eN * 2^shift of N's row),
// the shift of each row chosen by Utils::getMatrixRowShift so that every product of
// an element with an input of inputBits magnitude bits stays below 2^30. Row sums of
// four such products can still pass 2^31; users add them in unsigned 32-bit
// arithmetic, which wraps.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace javax::microedition::m3g {

class Transform : public java::lang::Object {
public:
    struct Ints {
        std::int32_t elements[16];
        std::int32_t shiftXY;   // rows 0 and 1
        std::int32_t shiftZ;    // row 2
        std::int32_t shiftZOut; // shiftZ - 12
        std::int32_t shiftWOut; // shift of row 3 - shiftXY + 4

        void calc(const Transform& source, int inputBits);
    };

    static constexpr std::int32_t kIdentityMask = 0xFFF;

    Transform();
    // Copies the elements and the mask; the copy has its own count.
    Transform(const Transform& other);
    Transform& operator=(const Transform& other);
    ~Transform() override;

    void setIdentity();
    void set(const Transform& other);
    void set(com::velmora::memory::Reference<Transform> other);
    // 16 floats in row-major order (the M3G file's order); the mask is recomputed.
    void set(com::velmora::memory::ArrayReference<float> rowMajor);
    void set(const float* rowMajor);

    // this = this x other (other acts on points first).
    void mulLeft(const Transform& other);
    // this = other x this (this acts on points first).
    void mulRight(const Transform& other);
    // mulRight for a this that holds only a diagonal scale and a translation, with
    // bottom row (0, 0, 0, 1); its other elements are not read.
    void st_mulRight(const Transform& other);
    // mulRight for a this that is a diagonal scale (bottom row (0, 0, 0, 1)).
    void s_mulRight(const Transform& other);

    // mulLeft with a translation, scale or rotation: the new transformation acts on
    // points before the existing one.
    void postTranslate(float tx, float ty, float tz);
    void postScale(float sx, float sy, float sz);
    // angle in degrees, counter-clockwise about the axis; a zero axis changes nothing.
    void postRotate(float angle, float ax, float ay, float az);
    // The quaternion is normalised first; a zero quaternion changes nothing.
    void postRotateQuat(float qx, float qy, float qz, float qw);

    // The inverse by cofactors; a singular matrix (determinant exactly 0) gives the
    // identity.
    void invert();
    void invert(const Transform& source);

    // Maps a point with division by w; w' = 0 leaves the point unchanged.
    void transform(float& x, float& y, float& z) const;
    // Maps a direction through the upper-left 3x3 (no translation, no division).
    void transformNormal(float& x, float& y, float& z) const;
    // 0 when the 16 elements are equal bit for bit (+0.0 and -0.0 differ); otherwise
    // the first difference of the bit patterns taken as ints, this - other, wrapping.
    // The mask is not compared.
    std::int32_t compare(const Transform& other) const;

    // The mask that the elements satisfy.
    std::int32_t computeMask() const;
    // The 16 elements of a x b alone, computed as every product here is (out may be
    // the elements of a or b).
    static void product(const Transform& a, const Transform& b, float out[16]);

    float matrix[16];
    std::int32_t classMask;

private:
    // this = a x b, with a and b read whole before this is written (either may be this).
    void multiply(const Transform& a, const Transform& b);
};

} // namespace javax::microedition::m3g

#pragma once
// Quaternion: an orientation as four floats (x, y, z, w), a plain value rather than a
// counted object. The default is the identity rotation (0, 0, 0, 1).

namespace com::velmora::m3g {

class Quaternion {
public:
    Quaternion() : x(0), y(0), z(0), w(1) {}
    // Copies x, y, z, w from q[0..3].
    explicit Quaternion(const float* q) : x(q[0]), y(q[1]), z(q[2]), w(q[3]) {}

    // The rotation of angle degrees about the axis; the axis is made unit length
    // unless it is shorter than 0.00001 (then it is used as it is).
    void setAngleAxis(float angle, float ax, float ay, float az);
    // Unit length; a quaternion whose squared length is at most 0.00001 becomes the
    // identity.
    void normalize();
    bool isIdentity() const { return x == 0 && y == 0 && z == 0 && w == 1; }

    float x, y, z, w;
};

} // namespace com::velmora::m3g

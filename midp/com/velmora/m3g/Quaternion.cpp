/*
 * Builds a rotation quaternion from an angle in degrees and an axis, and rescales a quaternion to
 * unit length, falling back to the identity when its squared length is near zero.
 */
#include "com/velmora/m3g/Quaternion.h"

#include <cmath>

namespace com::velmora::m3g {

void Quaternion::setAngleAxis(float angle, float ax, float ay, float az) {
    float length = std::sqrt(ax * ax + ay * ay + az * az);
    if (length > 0.00001f) {
        ax /= length;
        ay /= length;
        az /= length;
    }
    // Degrees to radians (pi/180), halved, because a quaternion holds the sine and cosine of half
    // the angle; 180 degrees gives half = pi/2, so w = 0 and (x, y, z) is the unit axis.
    float half = angle * 0.017453292f * 0.5f;
    float s = std::sin(half);
    x = ax * s;
    y = ay * s;
    z = az * s;
    w = std::cos(half);
}

void Quaternion::normalize() {
    float n = x * x + y * y + z * z + w * w;
    // The negated test also catches NaN, which fails every comparison, so a NaN quaternion becomes
    // the identity too.
    if (!(n > 0.00001f)) {
        x = y = z = 0;
        w = 1;
        return;
    }
    float length = std::sqrt(n);
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

} // namespace com::velmora::m3g

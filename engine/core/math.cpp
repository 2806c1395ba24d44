/*
 * Turns quaternions into Euler degrees and look directions into quaternions.
 */
#include "engine/core/math.h"

#include <cmath>

namespace k9 {

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, which must read as 0.
    if (a >= 359.9999f) a = 0;
    return a;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Matches QuatFromEuler: R = Ry * Rx * Rz.
    Mat4 m = glm::mat4_cast(q);
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90, y and z turn about the same axis, so z becomes 0 and y takes both: x
        // 90, y 50, z 20 comes back as y 30.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // Forward parallel to up leaves no sideways direction to derive, so X stands in.
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace k9

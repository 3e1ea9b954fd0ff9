// Rotations as unit quaternions. Euler angles are in degrees and apply Z first, then X, then Y;
// LookRotation points local +Z along forward, keeping local +Y as close to up as possible.
#pragma once

#include "platform/math/vector.h"

namespace cubi {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Inverse(Quaternion q);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);  // degrees between two rotations
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;  // rotate a vector
    constexpr bool operator==(const Quaternion&) const = default;
    Quaternion Normalized() const;
    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) gives this rotation.
    Vector3 EulerAngles() const;
};

}  // namespace cubi

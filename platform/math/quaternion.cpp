// Quaternion algebra and conversions to and from Euler angles (order Z, X, Y).
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace cubi {

// Composes, builds and blends rotations. A product applies its right-hand factor first, which
// gives Euler its Z, X, Y order, and EulerAngles solves that same product backwards. LookRotation
// builds three axes and leaves the conversion to FromBasis, or uses FromToRotation when up is no
// help. Since q and -q are one rotation, Lerp, Slerp and Angle each handle the sign of the dot
// product.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // This short form of q * v * inverse(q) holds for unit quaternions only.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-8f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // Quaternions store half the angle: 90 degrees about Y gives (0, 0.7071, 0, 0.7071).
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    return qy * qx * qz;
}

static Quaternion FromBasis(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
    // Columns of the rotation matrix are the rotated axes.
    float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch first finds a component that is well away from zero, because the rest are
    // divided by s, four times that component. A half turn about X has trace -1, so the second
    // branch runs with s = 4 and gives (1, 0, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 f = from.Normalized(), t = to.Normalized();
    float d = Vector3::Dot(f, t);
    if (d > 0.999999f) return Identity();
    // For opposite vectors the cross product and 1 + d both vanish, so a perpendicular axis is
    // picked for the half turn. Right is no use when f lies along X, and Up takes over.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), f);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), f);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(f, t);
    // Adding 1 to the cosine gives the half-angle quaternion without trigonometry: +Z to +X yields
    // (0, 1, 0, 1), normalised to 90 degrees about Y.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 x = Vector3::Cross(up, z);
    // With up parallel to forward, or zero, the roll is undefined, so the shortest turn from +Z is
    // used.
    if (x.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), z);
    x = x.Normalized();
    Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::Inverse(Quaternion q) {
    // Dividing by the squared length keeps this a true inverse for quaternions that aren't unit
    // length.
    float n = Dot(q, q);
    if (n < 1e-12f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Negating b keeps its rotation but blends the shorter way round.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) nears zero here and dividing by it would lose precision; over so small an arc a
    // straight blend is nearly the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Differences below about
    // 0.16 degrees read as 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative can round to 360 itself, which must not leave the [0, 360)
    // range.
    if (r >= 359.9999f) r = 0.0f;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Rotation matrix elements needed for R = Ry * Rx * Rz.
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // With X at 90 degrees either way, the elements used above shrink towards zero, and Y and
        // Z turn about the same axis. The whole turn goes to Y and Z is reported as 0.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace cubi

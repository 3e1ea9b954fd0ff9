// Vector helpers that are more than one line.
#include "platform/math/vector.h"

#include <algorithm>

#include "platform/math/mathf.h"

namespace cubi {

// Length-based Vector3 helpers and its text form. Normalized returns zero for vectors no longer
// than 1e-5, so callers can test for that instead of meeting infinities. SmoothDamp works through
// the velocity its caller keeps between calls.
Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3::Zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // The zero test keeps d / dist defined even when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.SqrMagnitude();
    // Shortening the whole vector caps the speed without bending the path, as clamping each
    // component would.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the original target.
    if (Vector3::Dot(originalTo - current, output - originalTo) > 0) {
        // The dot product turns positive once output lies beyond the target in the direction of
        // travel.
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3::Zero();
    }
    return output;
}

std::string ToString(Vector3 v) {
    char buf[96];
    // Bounded by buf, so very long numbers are cut off, not written past its end.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace cubi

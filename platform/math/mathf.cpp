// Scalar helpers.
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace cubi::Mathf {

// Stateless float functions that build on one another: Lerp and InverseLerp limit their fraction
// through Clamp01, and DeltaAngle takes its wrapping from Repeat. What SmoothDamp remembers
// between steps is the velocity its caller hands back.
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    // An empty range gives 0 rather than a division by zero.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    // floor rounds down, so negatives wrap upwards: -90 over 360 gives 270. Clamp catches rounding
    // past either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes the shorter turn of -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of e^-x, within (0, 1] for x >= 0.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Capping the distance still to cover is what enforces maxSpeed.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

}  // namespace cubi::Mathf

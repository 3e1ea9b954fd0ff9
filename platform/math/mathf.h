// Scalar helpers: clamping, interpolation and the critically damped smoothing the camera and UI use.
#pragma once

namespace cubi::Mathf {

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Angle in degrees wrapped into (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
bool Approximately(float a, float b);
// Critically damped spring towards target; velocity is carried between calls by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace cubi::Mathf

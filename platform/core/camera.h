// Cameras: projection, viewport and culling data, and the conversions between screen, viewport and
// world. Screen pixels start at the bottom-left; the viewport rectangle is in fractions of the screen.
#pragma once

#include "platform/math/matrix.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"

namespace cubi {

class Object;

struct Camera {
    enum class Clear { SolidColor, Gradient, DepthOnly, Nothing };

    bool enabled = true;
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};
    float depth = 0.0f;
    unsigned cullingMask = 0xFFFFFFFFu;
    Clear clearFlags = Clear::SolidColor;
    Color backgroundColor{0.08f, 0.12f, 0.18f, 1};
    Color backgroundColor2{0.02f, 0.04f, 0.08f, 1};  // bottom colour of a gradient clear
    float aspectOverride = 0.0f;                     // 0: from the viewport in pixels
    // Moves the image by this much in normalised device units (2 spans the view) without turning the
    // camera, so what it looks at can sit off the centre of the viewport.
    Vector2 lensShift{0, 0};

    Object* owner = nullptr;

    Rect pixelRect() const;
    float aspect() const;
    Matrix4x4 viewMatrix() const;  // world to a view space looking along -Z (GL convention)
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;  // z = distance in front of the camera
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z = distance in front of the camera
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
};

// The enabled camera tagged "MainCamera" that is active, or the first active enabled camera.
Camera* MainCamera();

}  // namespace cubi

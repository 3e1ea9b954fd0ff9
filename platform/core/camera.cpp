// Camera projection and the screen/viewport/world conversions.
#include "platform/core/camera.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"

namespace cubi {

// Turns world points into viewport fractions and screen pixels and back, and picks the scene's
// main camera. Going forward, a point passes through the view matrix, the projection matrix and
// the divide by w, then is scaled into the pixel rectangle. Going back, a screen point becomes a
// viewport fraction, then an offset in camera space that the owner's pose carries into the world.
// Both directions depend on aspect() and lensShift, so a change to one must be mirrored in the
// other.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::viewMatrix() const {
    // Our world looks along +Z; GL view space looks along -Z, so flip Z after the inverse transform.
    Matrix4x4 worldToCam =
        owner ? Matrix4x4::TRS(owner->position(), owner->rotation(), Vector3::One()).Inverse()
              : Matrix4x4::Identity();
    return Matrix4x4::Scale({1, 1, -1}) * worldToCam;
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    if (orthographic) {
        float a = aspect();
        p = Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                             nearClipPlane, farClipPlane);
    } else {
        p = Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    }
    if (lensShift.x == 0 && lensShift.y == 0) return p;
    // Multiplying on the left adds lensShift times w to clip x and y, so after the divide the
    // offset is the same at any depth.
    return Matrix4x4::Translate({lensShift.x, lensShift.y, 0}) * p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = viewMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1);
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
            screen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    // Point at distance vp.z in front of the camera along the ray through the viewport point.
    float ndcX = vp.x * 2 - 1 - lensShift.x, ndcY = vp.y * 2 - 1 - lensShift.y;
    Vector3 local;
    if (orthographic) {
        float a = aspect();
        local = {ndcX * orthographicSize * a, ndcY * orthographicSize, vp.z};
    } else {
        // Half the view height at distance 1. For 60 degrees it is about 0.577, so with no lens
        // shift viewport y = 1 at distance 10 lies 5.77 units above the axis.
        float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        local = {ndcX * t * aspect() * vp.z, ndcY * t * vp.z, vp.z};
    }
    return owner ? owner->position() + owner->rotation() * local : local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    Vector3 nearP = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    // A second point one unit deeper gives the direction, whether rays spread (perspective) or run
    // parallel (orthographic).
    Vector3 farP = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return {nearP, (farP - nearP).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 vp = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({vp.x, vp.y});
}

Camera* MainCamera() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    World::Current().ForEach([&](Object& o) {
        if (!o.camera || !o.camera->enabled || !o.activeInHierarchy()) return;
        if (!first) first = o.camera.get();
        if (!tagged && o.tag == "MainCamera") tagged = o.camera.get();
    });
    return tagged ? tagged : first;
}

}  // namespace cubi

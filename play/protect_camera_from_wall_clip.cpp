// The distance step of the camera rig: probe from the pivot back towards the camera, ease the distance
// towards the nearest obstacle, then hold it within [closestDistance1, starting distance].
#include "play/protect_camera_from_wall_clip.h"

#include <algorithm>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/math/mathf.h"
#include "platform/services/time.h"
#include "play/pivot_based_camera_rig.h"

namespace cubi {

float ProtectCameraFromWallClip::closestDistance1 = 0.5f;

void ProtectCameraFromWallClip::RegisterStatics() {
    Statics::Register("ProtectCameraFromWallClip.closestDistance1", &closestDistance1);
}

void ProtectCameraFromWallClip::Start() {
    Object* cam = FindCameraBelow(gameObject());
    m_Cam = cam;
    m_Pivot = cam ? cam->parent() : nullptr;
    m_OriginalDist = m_CurrentDist = cam ? cam->localPosition().Magnitude() : 0.0f;
}

// The engine has no physics bodies, so the tag of the collider's own object stands for the body's tag.
bool ProtectCameraFromWallClip::IsObstacle(const Object* object, const Collider* collider) const {
    if (!object) return false;
    if (collider && collider->isTrigger) return false;
    return object->tag != dontClipTag;
}

void ProtectCameraFromWallClip::LateUpdate() {
    Object* cam = m_Cam.get();
    Object* pivot = m_Pivot.get();
    if (!cam || !pivot) return;

    float targetDist = m_OriginalDist;
    const Vector3 forward = pivot->forward();
    m_Ray.origin = pivot->position() + forward * sphereCastRadius;
    m_Ray.direction = -forward;

    bool initialIntersect = false;
    for (Object* o : Physics::OverlapSphere(m_Ray.origin, sphereCastRadius)) {
        if (IsObstacle(o, o->collider.get())) {
            initialIntersect = true;
            break;
        }
    }
    if (initialIntersect) {
        m_Ray.origin = m_Ray.origin + forward * sphereCastRadius;
        m_Hits = Physics::RaycastAll(m_Ray, m_OriginalDist - sphereCastRadius);
    } else {
        m_Hits = Physics::SphereCastAll(m_Ray, sphereCastRadius, m_OriginalDist + sphereCastRadius);
    }
    std::stable_sort(m_Hits.begin(), m_Hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });

    float nearest = std::numeric_limits<float>::infinity();
    bool hitSomething = false;
    for (const RaycastHit& h : m_Hits) {
        if (h.distance < nearest && IsObstacle(h.object, h.collider)) {
            nearest = h.distance;
            targetDist = -pivot->InverseTransformPoint(h.point).z;
            hitSomething = true;
        }
    }
    protecting_ = hitSomething;

    m_CurrentDist = Mathf::SmoothDamp(m_CurrentDist, targetDist, m_MoveVelocity,
                                      m_CurrentDist > targetDist ? clipMoveTime : returnTime,
                                      std::numeric_limits<float>::infinity(), Time::deltaTime);
    // The lower bound is tested first: with a zoom beyond the starting distance the camera sits exactly
    // at the zoom distance. The upper bound never undercuts the lower one: after a large zoom-in step
    // the eased value can lie between the two, and capping it at the (shorter) starting distance would
    // put the camera inside the shape for a frame.
    if (m_CurrentDist < closestDistance1)
        m_CurrentDist = closestDistance1;
    else if (m_CurrentDist > m_OriginalDist)
        m_CurrentDist = std::max(m_OriginalDist, closestDistance1);
    cam->SetLocalPosition({0.0f, 0.0f, -m_CurrentDist});
}

}  // namespace cubi

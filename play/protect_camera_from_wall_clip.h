// Keeps the rig's camera between its pivot and whatever stands behind the pivot, and never nearer than
// closestDistance1, which the play scene and the selection screens use as the zoom.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/ray.h"
#include "platform/physics/physics.h"

namespace cubi {

class ProtectCameraFromWallClip : public Behaviour {
  public:
    static float closestDistance1;  // lower bound of the camera's distance behind the pivot
    static void RegisterStatics();

    float clipMoveTime = 0.05f;  // smoothing time when the camera moves in
    float returnTime = 0.4f;     // smoothing time when it moves out
    float sphereCastRadius = 0.1f;
    std::string dontClipTag = "Player";  // objects with this tag are never obstacles

    ObjectRef m_Cam;
    ObjectRef m_Pivot;
    float m_OriginalDist = 0.0f;
    float m_CurrentDist = 0.0f;
    float m_MoveVelocity = 0.0f;
    Ray m_Ray;
    std::vector<RaycastHit> m_Hits;
    bool protecting() const { return protecting_; }

    void Start() override;
    void LateUpdate() override;

  private:
    bool IsObstacle(const Object* object, const Collider* collider) const;
    bool protecting_ = false;
};

}  // namespace cubi

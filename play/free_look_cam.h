// The orbit camera: the rig turns about the vertical axis and the pivot tilts, driven by two statics
// that the play input and the selection screens write each frame.
#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "play/pivot_based_camera_rig.h"

namespace cubi {

class FreeLookCam : public PivotBasedCameraRig {
  public:
    // Turn input: yaw per frame divided by the turn speed. Writers set 0 to stop; the rig never resets it.
    static float RotXVal;
    // Tilt input: tilt change per frame divided by the turn speed (positive lowers the tilt), or the tilt
    // target when auto-return is on.
    static float RotYVal;
    // Listed among the shared camera statics; the rig's distance is closestDistance1's, so nothing
    // reads this one. Kept (and registered) so scripts naming it find it.
    static float Distance;
    static void RegisterStatics();

    float m_MoveSpeed = 1.0f;
    float m_TurnSpeed = 1.5f;
    float m_TurnSmoothing = 0.1f;  // 0: rotations jump to their targets
    float m_TiltMax = 75.0f;
    float m_TiltMin = 45.0f;  // the tilt goes down to -m_TiltMin
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;

    float m_LookAngle = 0.0f;
    float m_TiltAngle = 0.0f;
    Vector3 m_PivotEulers;
    Quaternion m_PivotTargetRot;
    Quaternion m_TransformTargetRot;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void FollowTarget(float deltaTime) override;

    void HandleRotationMovement();
    // Puts the view at a yaw and a tilt (clamped to the tilt limits) at once, without easing; for tools
    // that aim at a tile the way a player would turn the view to it.
    void SnapTo(float lookAngle, float tiltAngle);
};

}  // namespace cubi

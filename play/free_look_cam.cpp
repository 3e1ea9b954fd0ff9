// Orbit rig: yaw on the rig object, tilt on the pivot, both eased towards their targets.
#include "play/free_look_cam.h"

#include <algorithm>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/services/time.h"

namespace cubi {

// Each unpaused frame, the yaw and tilt inputs change two stored angles, from which target
// rotations are built for the rig and its pivot to ease towards. Since the angles persist,
// HintView can turn the view just by writing them. Awake has to run first, because the pivot's
// starting yaw and roll are kept in its tilt rotations.
float FreeLookCam::RotXVal = 0.0f;
float FreeLookCam::RotYVal = 0.0f;
float FreeLookCam::Distance = 0.0f;

void FreeLookCam::RegisterStatics() {
    Statics::Register("FreeLookCam.RotXVal", &RotXVal);
    Statics::Register("FreeLookCam.RotYVal", &RotYVal);
    Statics::Register("FreeLookCam.Distance", &Distance);
}

void FreeLookCam::Awake() {
    PivotBasedCameraRig::Awake();
    Input::cursorLocked = m_LockCursor;
    if (Object* pivot = m_Pivot.get()) {
        m_PivotEulers = pivot->rotation().EulerAngles();
        m_PivotTargetRot = pivot->localRotation();
    }
    m_TransformTargetRot = gameObject().localRotation();
}

void FreeLookCam::Update() {
    PivotBasedCameraRig::Update();
    HandleRotationMovement();
    if (m_LockCursor && Input::GetMouseButtonUp(0)) Input::cursorLocked = true;
}

void FreeLookCam::OnDestroy() {
    // The rig going away must not leave the pointer captured.
    Input::cursorLocked = false;
}

void FreeLookCam::FollowTarget(float deltaTime) {
    Object* target = m_Target.get();
    if (!target) return;
    Object& rig = gameObject();
    // Closes a share of the remaining gap, not a fixed distance: speed 1 and a 0.02 s frame give
    // 2%. The clamp keeps a long frame's share at 1.
    rig.SetPosition(
        Vector3::Lerp(rig.position(), target->position(), Mathf::Clamp01(deltaTime * m_MoveSpeed)));
}

void FreeLookCam::HandleRotationMovement() {
    // Yaw input is added per frame without delta time, so without this return the view would go on
    // turning while paused.
    if (Time::timeScale < std::numeric_limits<float>::denorm_min()) return;  // paused
    const float x = RotXVal;
    const float y = RotYVal;

    m_LookAngle += x * m_TurnSpeed;
    m_TransformTargetRot = Quaternion::Euler(0.0f, m_LookAngle, 0.0f);

    // With auto-return the input sets the tilt directly: at the default limits 0.5 gives -22.5,
    // -0.5 gives 37.5 and 0 levels it. Otherwise input accumulates between the limits.
    if (m_VerticalAutoReturn)
        m_TiltAngle = y > 0 ? -m_TiltMin * std::min(y, 1.0f) : m_TiltMax * std::min(-y, 1.0f);
    else
        m_TiltAngle = Mathf::Clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);

    m_PivotTargetRot = Quaternion::Euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);

    Object* pivot = m_Pivot.get();
    Object& rig = gameObject();
    if (m_TurnSmoothing > 0) {
        // A larger m_TurnSmoothing turns faster, although 0 skips easing altogether.
        const float t = m_TurnSmoothing * Time::deltaTime;
        if (pivot) pivot->SetLocalRotation(Quaternion::Slerp(pivot->localRotation(), m_PivotTargetRot, t));
        rig.SetLocalRotation(Quaternion::Slerp(rig.localRotation(), m_TransformTargetRot, t));
    } else {
        if (pivot) pivot->SetLocalRotation(m_PivotTargetRot);
        rig.SetLocalRotation(m_TransformTargetRot);
    }
}

void FreeLookCam::SnapTo(float lookAngle, float tiltAngle) {
    // The stored angles change along with the rotations, so the next HandleRotationMovement
    // carries on from here instead of easing back.
    m_LookAngle = lookAngle;
    m_TiltAngle = Mathf::Clamp(tiltAngle, -m_TiltMin, m_TiltMax);
    m_TransformTargetRot = Quaternion::Euler(0.0f, m_LookAngle, 0.0f);
    m_PivotTargetRot = Quaternion::Euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);
    gameObject().SetLocalRotation(m_TransformTargetRot);
    if (Object* pivot = m_Pivot.get()) pivot->SetLocalRotation(m_PivotTargetRot);
}

}  // namespace cubi

// Timed camera steps. The sideways counters keep the camera within a band of steps either way.
#include "play/camera_proc.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/object.h"
#include "platform/services/log.h"
#include "platform/services/time.h"

namespace cubi {

// A request sets a countdown and a speed, and Update moves the camera by speed times frame time
// while that countdown is above zero. Apart from CamZoom1, a request made while its own countdown
// runs is dropped, so a held control gives separate steps.
void CameraProc::CamMoveX(float v) {
    if (CamMoveXTime > 0) return;
    if (v > 0 && CamMoveXCount >= 30) return;
    // Below -29 means -30 for an integer, so the band is -30 to 30. A v of 0 takes the negative
    // branch and uses up a step without moving.
    if (v <= 0 && CamMoveXCount < -29) return;
    CamMoveXCount += v > 0 ? 1 : -1;
    CamMoveXTime = 0.01f;
    CamMoveXSpeed = 0.4f * v;
}

void CameraProc::CamMoveY(float v) {
    if (CamMoveYTime > 0) return;
    if (v > 0 && CamMoveYCount >= 35) return;
    if (v <= 0 && CamMoveYCount < -34) return;
    CamMoveYCount += v > 0 ? 1 : -1;
    CamMoveYTime = 0.01f;
    CamMoveYSpeed = 0.6f * v;
}

void CameraProc::CamZoom(float v) {
    if (CamZoomTime > 0) return;
    if (v > 0 && CamZoomVal >= 30) return;
    if (v <= 0 && CamZoomVal <= -70) return;
    // Input is capped at 5 either way and scaled by sign: 8 gives 3, -8 gives -2.5. Limits are
    // tested before adding, so CamZoomVal can go from 29 to 32.
    const float s = v > 0 ? std::min(v, 5.0f) * 0.6f : std::max(v, -5.0f) * 0.5f;
    CamZoomTime = 0.02f;
    CamZoomIOSpeed = s;
    CamZoomVal += s;
}

// Replaces a zoom in progress and ignores the range, yet still adds to the CamZoomVal that CamZoom
// tests.
void CameraProc::CamZoom1(float v) {
    CamZoomIOSpeed = v;
    CamZoomTime = 0.12f;
    CamZoomVal += v;
}

void CameraProc::CamRotX(float v) {
    if (CamRotXTime > 0) return;
    CamRotXTime = 0.15f;
    TargetXSpeed = 10.0f * v;
}

void CameraProc::CamRotY(float v) {
    Log::Info(fmt::format("YYY {}", v));
    if (CamRotYTime > 0) return;
    CamRotYTime = 0.15f;
    TargetYSpeed = 10.0f * v;
}

void CameraProc::Update() {
    const float dt = Time::deltaTime;
    Object& self = gameObject();
    if (CamRotXTime > 0) {
        CamRotXTime -= dt;
        // Without a target there is nothing to turn about.
        if (Object* t = target.get()) self.RotateAround(t->position(), Vector3::Up(), dt * TargetXSpeed);
    }
    if (CamZoomTime > 0) {
        CamZoomTime -= dt;
        self.Translate(Vector3::Forward() * (dt * CamZoomIOSpeed));
    }
    if (CamMoveXTime > 0) {
        CamMoveXTime -= dt;
        self.Translate(Vector3::Right() * (-dt * CamMoveXSpeed));
    }
    if (CamMoveYTime > 0) {
        CamMoveYTime -= dt;
        self.Translate(Vector3::Up() * (-dt * CamMoveYSpeed));
    }
}

}  // namespace cubi

// Input checks of the play scene. Every countdown here is lowered only while it is >= 0, so it rests
// just below 0 once it has run out.
#include "play/play_input.h"

#include <cmath>

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/time.h"
#include "platform/ui/ui_events.h"
#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi {

namespace {

// The primary pointer: the first touch on touch screens, the mouse otherwise.
struct Pointer {
    bool down = false;
    bool up = false;
    Vector2 position;
    float axisX = 0, axisY = 0;
};

Pointer ReadPointer() {
    Pointer p;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        p.down = t.phase == TouchPhase::Began;
        p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.position = t.position;
        p.axisX = t.deltaPosition.x * PlayInput::kAxisPerPixel;
        p.axisY = t.deltaPosition.y * PlayInput::kAxisPerPixel;
        return p;
    }
    p.down = Input::GetMouseButtonDown(0);
    p.up = Input::GetMouseButtonUp(0);
    p.position = Input::mousePosition();
    p.axisX = Input::GetAxis("Mouse X");
    p.axisY = Input::GetAxis("Mouse Y");
    return p;
}

float& Distance() {
    return ProtectCameraFromWallClip::closestDistance1;
}

}  // namespace

void PlayInput::CheckKeyboard() {
    if (Input::GetKeyDown(Key::PageUp) && Distance() > 3) Distance() -= 0.35f;
    if (Input::GetKeyDown(Key::PageDown) && Distance() < 30) Distance() += 0.35f;
}

void PlayInput::Checkray(bool startRunFlag) {
    if (!startRunFlag) return;
    if (CheckRayTime >= 0) {
        CheckRayTime -= Time::deltaTime;
        return;
    }
    if (MakeCube::BusyTime > 0 || MakeCube::RepTime > 0) return;
    if (Input::touchCount() > 1) return;
    const Pointer p = ReadPointer();
    if (!p.down) return;
    // A press on a button of the HUD belongs to the button, not to the tile drawn behind it.
    if (UIEvents::HitTest(p.position.x, p.position.y)) return;

    MouseDownFlag = true;
    MoveEnableTime = 0.1f;
    CheckRayTime = 0.15f;
    CheckTouchTime = 0.15f;

    Object* camObject = _camPlayer.get();
    if (!camObject || !camObject->camera) return;
    _ray = camObject->camera->ScreenPointToRay(p.position);
    if (Physics::Raycast(_ray, _rayhit, _fDistance) && _rayhit.object)
        SendMessage(CubeManager.get(), "SeledObject", _rayhit.object->name());
}

void PlayInput::CheckMouse() {
    const Pointer p = ReadPointer();
    if (p.up) {
        if (MouseDownFlag) {
            CheckRayTime = 0.25f;
            MoveEnableVal = 0.15f;
            MoveEnableTime = 0.15f;
        }
        MouseDownFlag = false;
    }
    if (CheckTouchTime >= 0) {
        CheckTouchTime -= Time::deltaTime;
        return;
    }
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel > 0 && Distance() > 8) Distance() -= 0.225f;
    if (wheel < 0 && Distance() < 16) Distance() += 0.225f;

    if (!MouseDownFlag || MoveEnableTime > 0) {
        FreeLookCam::RotXVal = 0;
        FreeLookCam::RotYVal = 0;
        return;
    }
    const float x = p.axisX, y = p.axisY;
    if (std::fabs(x) > MoveEnableVal && std::fabs(x) < 7.5f) FreeLookCam::RotXVal = x * 1.1f;
    if (std::fabs(y) > MoveEnableVal && std::fabs(y) < 7.5f) FreeLookCam::RotYVal = y * 0.75f;
    MoveEnableVal = 0.05f;
}

void PlayInput::CheckTouch() {
    if (CheckTouchTime >= 0) CheckTouchTime -= Time::deltaTime;
    const int touches = Input::touchCount();
    if (touches != 2) {
        ScrZoom = false;
        return;
    }
    const float d = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    if (!ScrZoom) {
        ScrTouchDistanceo = d;
        ScrZoom = true;
        return;
    }
    const float c = d - ScrTouchDistanceo;
    if (std::fabs(c) <= 1.85f) return;  // small changes add up against the kept reference
    const float before = Distance();
    if (c > 0 && before > 8) Distance() = before - 0.02f * c;
    if (c < 0 && before < 100) Distance() = before - 0.02f * c;
    ScrTouchDistanceo = d;
}

}  // namespace cubi

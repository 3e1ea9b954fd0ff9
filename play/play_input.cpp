// Input checks of the play scene. Every countdown here is lowered only while it is >= 0, so it rests
// just below 0 once it has run out.
#include "play/play_input.h"

#include <algorithm>
#include <cmath>

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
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
    pressedName.clear();
    pressPosition = p.position;
    pressDragged = false;

    Object* camObject = _camPlayer.get();
    if (!camObject || !camObject->camera) return;
    _ray = camObject->camera->ScreenPointToRay(p.position);
    if (Physics::Raycast(_ray, _rayhit, _fDistance) && _rayhit.object) pressedName = _rayhit.object->name();
}

void PlayInput::EaseWheel() {
    if (wheelPending == 0) return;
    // What is left of the notches lands evenly over what is left of the easing time.
    const float share = wheelTimeLeft > Time::deltaTime ? Time::deltaTime / wheelTimeLeft : 1.0f;
    const float step = wheelPending * share;
    Distance() += step;
    wheelPending -= step;
    wheelTimeLeft -= Time::deltaTime;
    if (share >= 1.0f) wheelPending = 0;
}

void PlayInput::CheckMouse() {
    const Pointer p = ReadPointer();
    EaseWheel();
    if (MouseDownFlag && !pressDragged) {
        const float slop = kTapSlop * static_cast<float>(std::min(Screen::width, Screen::height));
        if (Vector2::Distance(p.position, pressPosition) > std::max(slop, 4.0f)) pressDragged = true;
    }
    if (p.up) {
        if (MouseDownFlag) {
            CheckRayTime = 0.25f;
            MoveEnableVal = 0.15f;
            MoveEnableTime = 0.15f;
            // A tap takes the tile it went down on; the board may have become busy since the press.
            if (!pressDragged && !pressedName.empty() && MakeCube::BusyTime <= 0 && MakeCube::RepTime <= 0)
                SendMessage(CubeManager.get(), "SeledObject", pressedName);
        }
        pressedName.clear();
        MouseDownFlag = false;
    }
    if (CheckTouchTime >= 0) {
        CheckTouchTime -= Time::deltaTime;
        return;
    }
    // Each notch sets a step towards its bound, counted from where the easing is heading.
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    const float heading = Distance() + wheelPending;
    if (wheel > 0 && heading > 8) {
        wheelPending = std::max(heading - kWheelStep, 8.0f) - Distance();
        wheelTimeLeft = kWheelEaseSeconds;
    }
    if (wheel < 0 && heading < 16) {
        wheelPending = std::min(heading + kWheelStep, 16.0f) - Distance();
        wheelTimeLeft = kWheelEaseSeconds;
    }

    if (!MouseDownFlag || MoveEnableTime > 0) {
        FreeLookCam::RotXVal = 0;
        FreeLookCam::RotYVal = 0;
        return;
    }
    // A grab, not a joystick: a pointer held still stops the view. Jumps too large for a hand (a
    // finger lifted and put down elsewhere) repeat the last frame's turn instead of flinging the view.
    const float x = p.axisX, y = p.axisY;
    if (std::fabs(x) <= MoveEnableVal)
        FreeLookCam::RotXVal = 0;
    else if (std::fabs(x) < 7.5f)
        FreeLookCam::RotXVal = x * 1.1f;
    if (std::fabs(y) <= MoveEnableVal)
        FreeLookCam::RotYVal = 0;
    else if (std::fabs(y) < 7.5f)
        FreeLookCam::RotYVal = y * 0.75f;
    MoveEnableVal = 0.05f;
}

void PlayInput::CheckTouch() {
    if (CheckTouchTime >= 0) CheckTouchTime -= Time::deltaTime;
    const int touches = Input::touchCount();
    if (touches != 2) {
        ScrZoom = false;
        return;
    }
    pressedName.clear();  // a pinch never takes a tile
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

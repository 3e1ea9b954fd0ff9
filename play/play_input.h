// The play scene's input checks: tap selection, release, wheel and drag, zoom keys and the two-finger
// pinch. The play controller calls them once per frame, in a fixed order, while play runs. Input leaves
// through three ways only: "SeledObject" to the board, and the camera rig's turn and distance statics.
#pragma once

#include "platform/core/handle.h"
#include "platform/math/ray.h"
#include "platform/physics/physics.h"

namespace cubi {

class PlayInput {
  public:
    float CheckRayTime = 0.0f;     // hold-off of tap selection
    float CheckTouchTime = 0.0f;   // hold-off of dragging and wheel zoom after a press
    float MoveEnableTime = 0.15f;  // hold-off of dragging; the controller counts it down
    float MoveEnableVal = 0.12f;   // dead zone of the drag axes
    bool MouseDownFlag = false;    // a press was accepted and the pointer is still down
    float _fDistance = 200.0f;     // length of the selection ray
    Ray _ray;
    RaycastHit _rayhit;
    bool ScrZoom = false;            // a pinch is in progress
    float ScrTouchDistanceo = 0.0f;  // finger distance the pinch compares against, pixels
    ObjectRef _camPlayer;            // camera object the taps are cast through
    ObjectRef CubeManager;           // the board object

    void CheckKeyboard();
    void Checkray(bool startRunFlag);
    void CheckMouse();
    void CheckTouch();

    // Axis units per pixel of pointer movement, as the engine's mouse axes count them.
    static constexpr float kAxisPerPixel = 0.1f;
};

}  // namespace cubi

// The play scene's input checks: tap selection, release, wheel and drag, zoom keys and the two-finger
// pinch. The play controller calls them once per frame, in a fixed order, while play runs. Input leaves
// through three ways only: "SeledObject" to the board, and the camera rig's turn and distance statics.
#pragma once

#include <string>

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

    // A press names the tile under it; the name goes to the board on release, unless the press became
    // a drag on the way: turning the view must not take a tile.
    std::string pressedName;
    Vector2 pressPosition;
    bool pressDragged = false;
    // Wheel zoom not yet applied: each notch adds a step here and the distance eases through it.
    float wheelPending = 0.0f;
    float wheelTimeLeft = 0.0f;

    void CheckKeyboard();
    void Checkray(bool startRunFlag);
    void CheckMouse();
    void CheckTouch();

    // Axis units per pixel of pointer movement, as the engine's mouse axes count them.
    static constexpr float kAxisPerPixel = 0.1f;
    // One wheel notch: about 8 % of the zoom range (8 to 30), eased in over a few frames.
    static constexpr float kWheelStep = 1.75f;
    static constexpr float kWheelEaseSeconds = 0.1f;
    // How far a press may wander, as a fraction of the screen's shorter side, and still be a tap.
    static constexpr float kTapSlop = 0.012f;

  private:
    void EaseWheel();
};

}  // namespace cubi

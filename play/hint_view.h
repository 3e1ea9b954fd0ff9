// Turns the view to a hint. The pair a hint marks is often at the back of the shape or under other
// tiles; when a hint appears, the view eases round (within the rig's tilt limits) to the side from
// which both of its tiles are least hidden, so the player sees the pair without hunting for it.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

class FreeLookCam;
class MakeCube;

namespace play {

// How much of a tile a camera at this point sees: the share of sample points on the tile's surface that
// a ray from the camera reaches before anything else (0 to 1). Counting stops once `enough` is seen.
float VisibleShare(Vector3 cameraPosition, const Object& tile, float enough = 1.0f);

struct ViewAngles {
    float look = 0;  // yaw, degrees
    float tilt = 0;  // degrees, positive looks down
};

// Camera position of an orbit rig at this pivot, view and distance.
Vector3 OrbitCameraPosition(Vector3 pivot, ViewAngles view, float distance);

// The view within the tilt limits from which the less visible of the two tiles shows most; among equal
// views the one nearest to `from`. Yaws come out within 180 degrees of from.look, so easing there takes
// the short way round.
ViewAngles BestViewOf(const Object& a, const Object& b, Vector3 pivot, float distance, ViewAngles from,
                      float tiltMin, float tiltMax);

class HintView : public Behaviour {
  public:
    ObjectRef rig;    // the orbit rig with its FreeLookCam
    ObjectRef board;  // the object holding the board

    void LateUpdate() override;

  private:
    ObjectRef shownHint_;  // the hint marker the view last turned to
};

}  // namespace play
}  // namespace cubi

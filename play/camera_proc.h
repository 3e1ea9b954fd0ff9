// Short timed camera moves: sideways and vertical steps, zoom steps and turns about a target, each
// started by an operation and carried out over the next few frames.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class CameraProc : public Behaviour {
  public:
    ObjectRef target;  // turns go about the vertical axis through this object

    float CamMoveXTime = 0, CamMoveXSpeed = 0;
    int CamMoveXCount = 0;
    float CamMoveYTime = 0, CamMoveYSpeed = 0;
    int CamMoveYCount = 0;
    float CamZoomTime = 0, CamZoomIOSpeed = 0, CamZoomVal = 0;
    float CamRotXTime = 0, TargetXSpeed = 0;
    float CamRotYTime = 0, TargetYSpeed = 0;

    void Update() override;

    void CamMoveX(float v);
    void CamMoveY(float v);
    void CamZoom(float v);
    void CamZoom1(float v);
    void CamRotX(float v);
    void CamRotY(float v);
};

}  // namespace cubi

// A rig whose camera hangs below a pivot: the rig object turns, the pivot tilts, the camera looks on.
#pragma once

#include "platform/core/handle.h"
#include "play/abstract_target_follower.h"

namespace cubi {

class Object;

class PivotBasedCameraRig : public AbstractTargetFollower {
  public:
    ObjectRef m_Cam;    // the camera's object
    ObjectRef m_Pivot;  // its parent

    void Awake() override;
};

// The first object at or below root (depth first) that carries a camera, or null.
Object* FindCameraBelow(Object& root);

}  // namespace cubi
